// The published properties of the skin objects: what an object inspector
// shows and what a form that holds a skin object writes. A skin's own
// stream (vdSkinsStream.cpp) does not go through these tables.
#include "skins/vdSkinsCore.h"

namespace {

// Read, shown, never written: a form cannot set it.
template <class C, class G>
TPropInfo ReadOnlyString(const char* name, G get) {
  // The setter ignores its value and the stored-when test always returns false. An inspector shows
  // the string, but a form never writes it, and a value read into it changes nothing.
  return StoredWhen<C>(StringProp<C>(name, get, [](C&, const String&) {}), [](const C&) { return false; });
}

// A colour is published as an integer property, with def handed on as the default that IntegerProp
// receives.
template <class C>
TPropInfo ColorProp(const char* name, TColor (C::*get)() const, void (C::*set)(TColor), TColor def) {
  return IntegerProp<C>(name, get, set, def);
}

// One side of the rectangle a rectangle value holds.
template <int32_t TRect::*Side>
TPropInfo RectValueSide(const char* name) {
  using C = TvdSkinRectProperty;
  // The getter reads one field of Value() through the member pointer Side. A form sets one side at
  // a time, so the setter copies the whole rectangle, changes that field and stores the rectangle
  // back. For example, setting Top to 5 on (1, 2, 3, 4) calls SetValue with (1, 5, 3, 4). The
  // default is 0.
  return IntegerProp<C>(
      name, [](const C& c) { return c.Value().*Side; },
      [](C& c, int32_t v) {
        TRect r = c.Value();
        r.*Side = v;
        c.SetValue(r);
      },
      0);
}

// This is the size counterpart of RectValueSide. Setting cx to 8 on a size of (3, 4) stores (8,
// 4), and cy is left as it was.
template <int32_t TSize::*Side>
TPropInfo SizeValueSide(const char* name) {
  using C = TvdSkinSizeProperty;
  return IntegerProp<C>(
      name, [](const C& c) { return c.Value().*Side; },
      [](C& c, int32_t v) {
        TSize s = c.Value();
        s.*Side = v;
        c.SetValue(s);
      },
      0);
}

// This is the factory that each property class info holds, so that a property of type T can be
// created for an owner and a name.
template <class T>
std::unique_ptr<TvdSkinProperty> MakeProperty(TPersistent* owner, const String& name) {
  return std::make_unique<T>(owner, name);
}

// The side index is passed to b's operator[] and the border found there is published as a nested
// object. Its own Color and Thin then appear under Left, Top, Right or Bottom.
TPropInfo BorderSide(const char* name, int side) {
  return ObjectProp<TvdSkinBorders>(name, [side](TvdSkinBorders& b) -> TPersistent* { return &b[side]; });
}

}  // namespace

// Each class function builds its table once, as a function-local static, on its first call and
// returns its address. The parent is given by calling the parent's own function, so a base table
// always exists before a derived one. At this level only Name is published.
TClass TvdSkinCustomPersistentObjectClass() {
  using C = TvdSkinCustomPersistentObject;
  static const TClassInfo info("TvdSkinCustomPersistentObject", TPersistentClass(),
                               {StringProp<C>("Name", &C::Name, &C::SetName)});
  return &info;
}

TClass TvdSkinPersistentClass() {
  // This class publishes no properties of its own, only what its parent's table holds.
  static const TClassInfo info("TvdSkinPersistent", TvdSkinCustomPersistentObjectClass());
  return &info;
}

TClass TvdSkinClass() {
  using C = TvdSkin;
  // Version follows the same pattern as ReadOnlyString, but for a float: its setter discards the
  // value and it is never stored.
  static const TClassInfo info(
      "TvdSkin", TvdSkinPersistentClass(),
      {ReadOnlyString<C>("DisplayName", &C::DisplayName),
       StoredWhen<C>(FloatProp<C>("Version", &C::Version, [](C&, double) {}), [](const C&) { return false; })});
  return &info;
}

TClass TvdSkinControlGroupClass() {
  static const TClassInfo info("TvdSkinControlGroup", TvdSkinPersistentClass());
  return &info;
}

TClass TvdSkinElementClass() {
  using C = TvdSkinElement;
  // The defaults here are an Alpha of 255, an ImageCount of 1, and vdSkinColorDefault for both
  // colours. Borders, Glyph and Image are published as the element's own member objects by
  // reference. ContentOffset and MinSize are published through their accessor objects.
  static const TClassInfo info(
      "TvdSkinElement", TvdSkinPersistentClass(),
      {IntegerProp<C>("Alpha", &C::Alpha, &C::SetAlpha, 255),
       ObjectProp<C>("Borders", [](C& c) -> TPersistent* { return &c.Borders(); }),
       IntegerProp<C>("Color", &C::Color, &C::SetColor, vdSkinColorDefault),
       ObjectProp<C>("ContentOffset", &C::ContentOffsetObject),
       ObjectProp<C>("Glyph", [](C& c) -> TPersistent* { return &c.Glyph(); }),
       ObjectProp<C>("Image", [](C& c) -> TPersistent* { return &c.Image(); }),
       IntegerProp<C>("ImageCount", &C::ImageCount, &C::SetImageCount, 1),
       ObjectProp<C>("MinSize", &C::MinSizeObject),
       IntegerProp<C>("TextColor", &C::TextColor, &C::SetTextColor, vdSkinColorDefault)});
  return &info;
}

TClass TvdSkinImageClass() {
  using C = TvdSkinImage;
  // The defaults here are gmHorizontal, ilHorizontal and smStretch for the enums, vdSkinColorNone
  // for both gradient colours, and 0 for States. The enum and set names given here are the words
  // that a form writes for those values.
  static const TClassInfo info(
      "TvdSkinImage", TPersistentClass(),
      {EnumProp<C>("Gradient", &C::Gradient, &C::SetGradient, gmHorizontal,
                   {"gmHorizontal", "gmVertical", "gmForwardDiagonal", "gmBackwardDiagonal"}),
       IntegerProp<C>("GradientBeginColor", &C::GradientBeginColor, &C::SetGradientBeginColor, vdSkinColorNone),
       IntegerProp<C>("GradientEndColor", &C::GradientEndColor, &C::SetGradientEndColor, vdSkinColorNone),
       EnumProp<C>("ImageLayout", &C::ImageLayout, &C::SetImageLayout, ilHorizontal, {"ilHorizontal", "ilVertical"}),
       ObjectProp<C>("Margins", &C::MarginsObject),
       SetOfProp<C>("States", &C::States, &C::SetStates, 0,
                    {"esNormal", "esHot", "esPressed", "esDisabled", "esActive", "esFocused", "esDroppedDown",
                     "esChecked", "esHotCheck", "esActiveDisabled", "esCheckPressed"}),
       EnumProp<C>("Stretch", &C::Stretch, &C::SetStretch, smStretch, {"smStretch", "smTile", "smNoResize"})});
  return &info;
}

TClass TvdSkinPropertyClass() {
  static const TClassInfo info("TvdSkinProperty", TvdSkinCustomPersistentObjectClass());
  return &info;
}

// Property classes use TvdSkinPropertyClassInfo. Besides the table, it carries MakeProperty of the
// concrete type as that class's factory.
const TvdSkinPropertyClassInfo* TvdSkinIntegerPropertyClass() {
  using C = TvdSkinIntegerProperty;
  static const TvdSkinPropertyClassInfo info("TvdSkinIntegerProperty", TvdSkinPropertyClass(),
                                             {IntegerProp<C>("Value", &C::Value, &C::SetValue, 0)}, MakeProperty<C>);
  return &info;
}

const TvdSkinPropertyClassInfo* TvdSkinBooleanPropertyClass() {
  using C = TvdSkinBooleanProperty;
  static const TvdSkinPropertyClassInfo info("TvdSkinBooleanProperty", TvdSkinPropertyClass(),
                                             {BooleanProp<C>("Value", &C::Value, &C::SetValue, false)},
                                             MakeProperty<C>);
  return &info;
}

const TvdSkinPropertyClassInfo* TvdSkinColorClass() {
  using C = TvdSkinColor;
  static const TvdSkinPropertyClassInfo info("TvdSkinColor", TvdSkinPropertyClass(),
                                             {IntegerProp<C>("Value", &C::Value, &C::SetValue, vdSkinColorDefault)},
                                             MakeProperty<C>);
  return &info;
}

const TvdSkinPropertyClassInfo* TvdSkinRectPropertyClass() {
  // A rectangle value is published as four integer fields rather than as one object, and each
  // field defaults to 0.
  static const TvdSkinPropertyClassInfo info(
      "TvdSkinRectProperty", TvdSkinPropertyClass(),
      {RectValueSide<&TRect::Left>("Left"), RectValueSide<&TRect::Top>("Top"), RectValueSide<&TRect::Right>("Right"),
       RectValueSide<&TRect::Bottom>("Bottom")},
      MakeProperty<TvdSkinRectProperty>);
  return &info;
}

const TvdSkinPropertyClassInfo* TvdSkinSizePropertyClass() {
  // A size value is published as two integer fields, cx and cy, and each defaults to 0.
  static const TvdSkinPropertyClassInfo info("TvdSkinSizeProperty", TvdSkinPropertyClass(),
                                             {SizeValueSide<&TSize::cx>("cx"), SizeValueSide<&TSize::cy>("cy")},
                                             MakeProperty<TvdSkinSizeProperty>);
  return &info;
}

const TvdSkinPropertyClassInfo* TvdSkinStringPropertyClass() {
  using C = TvdSkinStringProperty;
  static const TvdSkinPropertyClassInfo info("TvdSkinStringProperty", TvdSkinPropertyClass(),
                                             {StringProp<C>("Value", &C::Value, &C::SetValue)}, MakeProperty<C>);
  return &info;
}

const TvdSkinPropertyClassInfo* TvdSkinWideStringPropertyClass() {
  // This class adds no table of its own. Value is published by the string property class, its
  // parent, while the factory creates the wide-string type.
  static const TvdSkinPropertyClassInfo info("TvdSkinWideStringProperty", TvdSkinStringPropertyClass(), {},
                                             MakeProperty<TvdSkinWideStringProperty>);
  return &info;
}

TClass TvdSkinBorderClass() {
  using C = TvdSkinBorder;
  // A border that was never set has the colour vdSkinColorNone and a Thin of 1.
  static const TClassInfo info("TvdSkinBorder", TvdSkinPropertyClass(),
                               {IntegerProp<C>("Color", &C::Color, &C::SetColor, vdSkinColorNone),
                                IntegerProp<C>("Thin", &C::Thin, &C::SetThin, 1)});
  return &info;
}

TClass TvdSkinBordersClass() {
  // The indices 0 to 3 that go to BorderSide select Left, Top, Right and Bottom in that order.
  static const TClassInfo info("TvdSkinBorders", TvdSkinPropertyClass(),
                               {BorderSide("Left", 0), BorderSide("Top", 1), BorderSide("Right", 2),
                                BorderSide("Bottom", 3)});
  return &info;
}
