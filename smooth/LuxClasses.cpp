/*
 * Builds the streaming descriptions of the smooth components and registers them. Each class
 * function fills one function-local static TClassInfo with the class name, its parent's
 * description, one row per published property and, for components, a factory taking the owner.
 * Each row names a property, its getter and setter, and for most a stored default. LuxClassTables
 * gathers every description into one list. LuxModulesStart and LuxModulesStop share a counter, so
 * the classes are registered on the first start and unregistered on the matching last stop.
 */
#include "smooth/LuxClasses.h"

#include "platform/ui/ControlClasses.h"
#include "platform/ui/ImageLists.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxGDIPWrappers.h"
#include "smooth/LuxSmoothLabel.h"
#include "smooth/LuxSmoothSplashScreen.h"

namespace {

// Shared by the fill's GradientType and GradientMirrorType rows, the label caption and the splash
// heading, so a change here reaches all four properties.
const std::vector<String> kGradientTypeNames{"gtSolid",  "gtRadial", "gtVertical", "gtHorizontal",
                                             "gtForwardDiagonal", "gtBackwardDiagonal", "gtAngle",
                                             "gtHatch",  "gtPath",   "gtTexture",  "gtNone"};
// Used by both of the fill's position rows, BackGroundPicturePosition and PicturePosition.
const std::vector<String> kPicturePositionNames{"ppTopLeft",    "ppTopCenter",    "ppTopRight",   "ppBottomLeft",
                                                "ppBottomCenter", "ppBottomRight", "ppTiled",      "ppStretched",
                                                "ppCenterLeft", "ppCenterCenter", "ppCenterRight", "ppCustom"};
// Used by the fill's two aspect-mode rows.
const std::vector<String> kPictureModeNames{"pmStretch", "pmNormal"};
// Used by the fill's HatchStyle and HatchStyleMirror rows and by the caption and heading hatch
// rows.
const std::vector<String> kHatchStyleNames{
    "HatchStyleHorizontal", "HatchStyleVertical", "HatchStyleForwardDiagonal", "HatchStyleBackwardDiagonal",
    "HatchStyleCross", "HatchStyleDiagonalCross", "HatchStyle05Percent", "HatchStyle10Percent",
    "HatchStyle20Percent", "HatchStyle25Percent", "HatchStyle30Percent", "HatchStyle40Percent",
    "HatchStyle50Percent", "HatchStyle60Percent", "HatchStyle70Percent", "HatchStyle75Percent",
    "HatchStyle80Percent", "HatchStyle90Percent", "HatchStyleLightDownwardDiagonal",
    "HatchStyleLightUpwardDiagonal", "HatchStyleDarkDownwardDiagonal", "HatchStyleDarkUpwardDiagonal",
    "HatchStyleWideDownwardDiagonal", "HatchStyleWideUpwardDiagonal", "HatchStyleLightVertical",
    "HatchStyleLightHorizontal", "HatchStyleNarrowVertical", "HatchStyleNarrowHorizontal",
    "HatchStyleDarkVertical", "HatchStyleDarkHorizontal", "HatchStyleDashedDownwardDiagonal",
    "HatchStyleDashedUpwardDiagonal", "HatchStyleDashedHorizontal", "HatchStyleDashedVertical",
    "HatchStyleSmallConfetti", "HatchStyleLargeConfetti", "HatchStyleZigZag", "HatchStyleWave",
    "HatchStyleDiagonalBrick", "HatchStyleHorizontalBrick", "HatchStyleWeave", "HatchStylePlaid",
    "HatchStyleDivot", "HatchStyleDottedGrid", "HatchStyleDottedDiamond", "HatchStyleShingle",
    "HatchStyleTrellis", "HatchStyleSphere", "HatchStyleSmallGrid", "HatchStyleSmallCheckerBoard",
    "HatchStyleLargeCheckerBoard", "HatchStyleOutlinedDiamond", "HatchStyleSolidDiamond", "HatchStyleTotal"};
const std::vector<String> kItemLocationNames{"ilTopLeft",    "ilTopCenter",    "ilTopRight", "ilBottomLeft",
                                             "ilBottomCenter", "ilBottomRight", "ilCustom"};

// The version of the component: read from a form and ignored, never
// written.
template <class C>
TPropInfo VersionProp() {
  // The predicate ignores the instance and answers false for every object, so no component using
  // this row ever writes a version. Loading still goes through C::SetVersion.
  return StoredWhen<C>(StringProp<C>("Version", &C::Version, &C::SetVersion), [](const C&) { return false; });
}

// The setter of a plain data member.
template <auto Member>
auto Store() {
  // For members that have no setter. The lambda assigns straight into the member. Nothing compares
  // the old value and no change event fires, unlike the fill's setters, which skip equal values
  // and call Changed.
  return [](auto& instance, auto value) { instance.*Member = value; };
}

}  // namespace

// The stored defaults match the fill's member initialisers, so a fill left as constructed writes
// none of those rows. ColorMirror, ColorMirrorTo, BorderColor, Rounding and ShadowOffset have no
// default. GradientType, GradientMirrorType and Glow pass std::nullopt as theirs. The two pictures
// are given only a getter, so these rows have no setter that could replace the owned picture
// objects.
TClass TGDIPFillClass() {
  using C = TGDIPFill;
  // Rows without a default are always written.
  static const TClassInfo info(
      "TGDIPFill", TPersistentClass(),
      {IntegerProp<C>("Color", &C::Color, &C::SetColor, 0xC0C0C0),
       IntegerProp<C>("ColorTo", &C::ColorTo, &C::SetColorTo, clGray),
       IntegerProp<C>("ColorMirror", &C::ColorMirror, &C::SetColorMirror),
       IntegerProp<C>("ColorMirrorTo", &C::ColorMirrorTo, &C::SetColorMirrorTo),
       OrdinalProp<C>("GradientType", TPropKind::Enum, &C::GradientType, &C::SetGradientType, std::nullopt,
                      kGradientTypeNames),
       OrdinalProp<C>("GradientMirrorType", TPropKind::Enum, &C::GradientMirrorType, &C::SetGradientMirrorType,
                      std::nullopt, kGradientTypeNames),
       EnumProp<C>("HatchStyle", &C::HatchStyle, &C::SetHatchStyle, HatchStyleHorizontal, kHatchStyleNames),
       EnumProp<C>("HatchStyleMirror", &C::HatchStyleMirror, &C::SetHatchStyleMirror, HatchStyleHorizontal,
                   kHatchStyleNames),
       BooleanProp<C>("BackGroundPictureAspectRatio", &C::BackGroundPictureAspectRatio,
                      &C::SetBackGroundPictureAspectRatio, false),
       EnumProp<C>("BackGroundPictureMode", &C::BackGroundPictureMode, &C::SetBackGroundPictureMode, pmOutsideFill,
                   {"pmInsideFill", "pmOutsideFill"}),
       ObjectProp<C>("BackGroundPicture", &C::BackGroundPicture),
       EnumProp<C>("BackGroundPicturePosition", &C::BackGroundPicturePosition, &C::SetBackGroundPicturePosition,
                   ppTopLeft, kPicturePositionNames),
       IntegerProp<C>("BackGroundPictureLeft", &C::BackGroundPictureLeft, &C::SetBackGroundPictureLeft, 0),
       IntegerProp<C>("BackGroundPictureTop", &C::BackGroundPictureTop, &C::SetBackGroundPictureTop, 0),
       EnumProp<C>("BackGroundPictureAspectMode", &C::BackGroundPictureAspectMode,
                   &C::SetBackGroundPictureAspectMode, pmStretch, kPictureModeNames),
       ObjectProp<C>("Picture", &C::Picture),
       EnumProp<C>("PicturePosition", &C::PicturePosition, &C::SetPicturePosition, ppTopLeft, kPicturePositionNames),
       IntegerProp<C>("PictureLeft", &C::PictureLeft, &C::SetPictureLeft, 0),
       IntegerProp<C>("PictureTop", &C::PictureTop, &C::SetPictureTop, 0),
       EnumProp<C>("PictureSize", &C::PictureSize, &C::SetPictureSize, psOriginal, {"psOriginal", "psCustom"}),
       IntegerProp<C>("PictureWidth", &C::PictureWidth, &C::SetPictureWidth, 50),
       IntegerProp<C>("PictureHeight", &C::PictureHeight, &C::SetPictureHeight, 50),
       BooleanProp<C>("PictureAspectRatio", &C::PictureAspectRatio, &C::SetPictureAspectRatio, false),
       EnumProp<C>("PictureAspectMode", &C::PictureAspectMode, &C::SetPictureAspectMode, pmStretch,
                   kPictureModeNames),
       IntegerProp<C>("Opacity", &C::Opacity, &C::SetOpacity, 255),
       IntegerProp<C>("OpacityTo", &C::OpacityTo, &C::SetOpacityTo, 255),
       IntegerProp<C>("OpacityMirror", &C::OpacityMirror, &C::SetOpacityMirror, 255),
       IntegerProp<C>("OpacityMirrorTo", &C::OpacityMirrorTo, &C::SetOpacityMirrorTo, 255),
       IntegerProp<C>("BorderColor", &C::BorderColor, &C::SetBorderColor),
       IntegerProp<C>("BorderOpacity", &C::BorderOpacity, &C::SetBorderOpacity, 255),
       IntegerProp<C>("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 1),
       IntegerProp<C>("Rounding", &C::Rounding, &C::SetRounding),
       EnumProp<C>("RoundingType", &C::RoundingType, &C::SetRoundingType, rtBoth,
                   {"rtNone", "rtTop", "rtBottom", "rtBoth", "rtLeft", "rtRight"}),
       IntegerProp<C>("ShadowColor", &C::ShadowColor, &C::SetShadowColor, clGray),
       IntegerProp<C>("ShadowOffset", &C::ShadowOffset, &C::SetShadowOffset),
       EnumProp<C>("ShadowType", &C::ShadowType, &C::SetShadowType, stRightBottom,
                   {"stRightBottom", "stBottom", "stSurround"}),
       IntegerProp<C>("Angle", &C::Angle, &C::SetAngle, 0),
       OrdinalProp<C>("Glow", TPropKind::Enum, &C::Glow, &C::SetGlow, std::nullopt,
                      {"gmNone", "gmGradient", "gmRadial", "gmRadialGradient"}),
       IntegerProp<C>("GlowGradientColor", &C::GlowGradientColor, &C::SetGlowGradientColor, 0xFFFFFF),
       IntegerProp<C>("GlowRadialColor", &C::GlowRadialColor, &C::SetGlowRadialColor, 0xFFFFFF)});
  // The info is built on the first call only, since it is a function-local static. Every call
  // answers the same address, which stays valid for the rest of the program. The same holds for
  // every class function below.
  return &info;
}

// ColorStart and ColorEnd have no default. OpacityStart and OpacityEnd default to 255 and
// GradientType to gtSolid.
TClass TLuxSmoothLabelCaptionClass() {
  using C = TLuxSmoothLabelCaption;
  // Font and Picture are reached through getters only, like the other object rows.
  static const TClassInfo info(
      "TLuxSmoothLabelCaption", TPersistentClass(),
      {EnumProp<C>("Location", &C::Location, &C::SetLocation, plTopLeft,
                   {"plTopLeft", "plTopCenter", "plTopRight", "plCenterLeft", "plCenterCenter", "plCenterRight",
                    "plBottomLeft", "plBottomCenter", "plBottomRight", "plCustom"}),
       IntegerProp<C>("Left", &C::Left, &C::SetLeft, 0), IntegerProp<C>("Top", &C::Top, &C::SetTop, 0),
       ObjectProp<C>("Font", &C::Font), ObjectProp<C>("Picture", &C::Picture),
       IntegerProp<C>("ColorStart", &C::ColorStart, &C::SetColorStart),
       IntegerProp<C>("ColorEnd", &C::ColorEnd, &C::SetColorEnd),
       IntegerProp<C>("OpacityStart", &C::OpacityStart, &C::SetOpacityStart, 255),
       IntegerProp<C>("OpacityEnd", &C::OpacityEnd, &C::SetOpacityEnd, 255),
       EnumProp<C>("GradientType", &C::GradientType, &C::SetGradientType, gtSolid, kGradientTypeNames),
       EnumProp<C>("HatchStyle", &C::HatchStyle, &C::SetHatchStyle, HatchStyleHorizontal, kHatchStyleNames),
       // The text last: a new text sizes an auto-sized label by the font.
       StringProp<C>("Text", &C::Text, &C::SetText)});
  return &info;
}

TClass TLuxSmoothLabelClass() {
  using C = TLuxSmoothLabel;
  // The factory is how a loader makes a label: it hands the owner to the TLuxSmoothLabel
  // constructor and answers the new object as a TComponent.
  static const TClassInfo info(
      "TLuxSmoothLabel", TGraphicControlClass(),
      // Caption is the caption object here, no text.
      {BooleanProp<C>("AutoShadowCaption", &C::AutoShadowCaption, &C::SetAutoShadowCaption, true),
       ObjectProp<C>("Fill", &C::Fill), ObjectProp<C>("Caption", &C::Caption),
       ObjectProp<C>("CaptionShadow", &C::CaptionShadow),
       BooleanProp<C>("CaptionShadowVisible", &C::CaptionShadowVisible, &C::SetCaptionShadowVisible, false),
       IntegerProp<C>("CaptionShadowOffsetLeft", &C::CaptionShadowOffsetLeft, &C::SetCaptionShadowOffsetLeft, 1),
       IntegerProp<C>("CaptionShadowOffsetTop", &C::CaptionShadowOffsetTop, &C::SetCaptionShadowOffsetTop, 1),
       BooleanProp<C>("Transparent", &C::Transparent, &C::SetTransparent, true),
       BooleanProp<C>("WordWrap", &C::WordWrap, &C::SetWordWrap, false),
       EnumProp<C>("TextRendering", &C::TextRendering, &C::SetTextRendering, tAntiAlias, {"tAntiAlias", "tClearType"}),
       BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, false), VersionProp<C>()},
      [](TComponent* owner) -> TComponent* { return new TLuxSmoothLabel(owner); });
  return &info;
}

// A picture stores its image file's bytes as they are.
TClass TLuxGDIPPictureClass() {
  // No property rows and no factory; only the define-properties callback is given. That callback
  // casts the instance to TLuxGDIPPicture, so this description may only be used for pictures.
  static const TClassInfo info("TLuxGDIPPicture", TPersistentClass(), {}, {}, [](TPersistent& instance, TFiler& filer) {
    // Reading and writing both pass through here, with the filer deciding the direction.
    DefineGraphicData(static_cast<TLuxGDIPPicture&>(instance), filer);
  });
  return &info;
}

TClass TPictureItemClass() {
  using C = TPictureItem;
  // Name has no default, so every item writes it. Tag is written only when it is not 0.
  static const TClassInfo info("TPictureItem", TCollectionItemClass(),
                               {StringProp<C>("Name", &C::Name, &C::SetName),
                                IntegerProp<C>("Tag", &C::Tag, &C::SetTag, 0), ObjectProp<C>("Picture", &C::Picture)});
  return &info;
}

TClass TGDIPPictureContainerClass() {
  using C = TGDIPPictureContainer;
  // Items is the collection of TPictureItem rows described above.
  static const TClassInfo info("TGDIPPictureContainer", TComponentClass(),
                               {ObjectProp<C>("Items", &C::Items), VersionProp<C>()},
                               [](TComponent* owner) -> TComponent* { return new TGDIPPictureContainer(owner); });
  return &info;
}

// --- The splash's content -------------------------------------------------------------

// An owned sub-object held as a plain data member.
template <class C, auto Member>
TPropInfo MemberObjectProp(String name) {
  // The getter answers the address of a member held inside C itself. The sub-object lives and dies
  // with its owner, and no setter exists.
  return ObjectProp<C>(std::move(name), [](C& c) { return &(c.*Member); });
}

TClass TSplashHeadingTextClass() {
  using C = TSplashHeadingText;
  // Text and Font keep their own accessors. Every other row is stored directly through Store. The
  // defaults (PosX 10, PosY 100, ColorStart clBlack, GradientType gtVertical) describe a new
  // heading.
  static const TClassInfo info(
      "TSplashHeadingText", TPersistentClass(),
      {StringProp<C>("Text", &C::Text, &C::SetText), ObjectProp<C>("Font", &C::Font),
       EnumProp<C>("Location", &C::Location, Store<&C::Location>(), ilTopLeft, kItemLocationNames),
       IntegerProp<C>("PosX", &C::PosX, Store<&C::PosX>(), 10), IntegerProp<C>("PosY", &C::PosY, Store<&C::PosY>(), 100),
       IntegerProp<C>("ColorStart", &C::ColorStart, Store<&C::ColorStart>(), clBlack),
       IntegerProp<C>("ColorEnd", &C::ColorEnd, Store<&C::ColorEnd>(), clNone),
       IntegerProp<C>("OpacityStart", &C::OpacityStart, Store<&C::OpacityStart>(), 255),
       IntegerProp<C>("OpacityEnd", &C::OpacityEnd, Store<&C::OpacityEnd>(), 255),
       EnumProp<C>("GradientType", &C::GradientType, Store<&C::GradientType>(), gtVertical, kGradientTypeNames),
       EnumProp<C>("HatchStyle", &C::HatchStyle, Store<&C::HatchStyle>(), HatchStyleHorizontal, kHatchStyleNames),
       IntegerProp<C>("Angle", &C::Angle, Store<&C::Angle>(), 0), ObjectProp<C>("Picture", &C::Picture)});
  return &info;
}

// The program name's and version's fonts differ from a new heading's: they
// are written whatever they hold.
TClass TBasicProgramInfoClass() {
  using C = TBasicProgramInfo;
  static const TClassInfo info(
      "TBasicProgramInfo", TPersistentClass(),
      {BooleanProp<C>("AutoLoad", &C::AutoLoad, Store<&C::AutoLoad>(), true),
       MemberObjectProp<C, &C::ProgramName>("ProgramName"), MemberObjectProp<C, &C::ProgramVersion>("ProgramVersion"),
       StringProp<C>("CopyRight", &C::CopyRight, Store<&C::CopyRight>()),
       ObjectProp<C>("CopyRightFont", &C::CopyRightFont),
       EnumProp<C>("CopyRightLocation", &C::CopyRightLocation, Store<&C::CopyRightLocation>(), ilTopLeft,
                   kItemLocationNames),
       IntegerProp<C>("CopyRightPosX", &C::CopyRightPosX, Store<&C::CopyRightPosX>(), 10),
       IntegerProp<C>("CopyRightPosY", &C::CopyRightPosY, Store<&C::CopyRightPosY>(), 130)});
  return &info;
}

TClass TSplashItemClass() {
  using C = TSplashItem;
  // ImageIndex defaults to -1, so an item with no image index set writes no index.
  static const TClassInfo info(
      "TSplashItem", TCollectionItemClass(),
      {StringProp<C>("Text", &C::Text, Store<&C::Text>()), ObjectProp<C>("Font", &C::Font),
       ObjectProp<C>("Picture", &C::Picture),
       IntegerProp<C>("ImageIndex", &C::ImageIndex, Store<&C::ImageIndex>(), -1),
       IntegerProp<C>("PosX", &C::PosX, Store<&C::PosX>(), 80), IntegerProp<C>("PosY", &C::PosY, Store<&C::PosY>(), 130),
       IntegerProp<C>("Tag", &C::Tag, Store<&C::Tag>(), 0)});
  return &info;
}

TClass TSplashListItemClass() {
  using C = TSplashListItem;
  // HTMLText goes through its setter. Tag is stored directly.
  static const TClassInfo info("TSplashListItem", TCollectionItemClass(),
                               {StringProp<C>("HTMLText", &C::HTMLText, &C::SetHTMLText),
                                IntegerProp<C>("Tag", &C::Tag, Store<&C::Tag>(), 0)});
  return &info;
}

TClass TListItemsRectClass() {
  using C = TListItemsRect;
  // A list area of 300 by 200 at (30, 150) writes none of its four rows.
  static const TClassInfo info(
      "TListItemsRect", TPersistentClass(),
      {IntegerProp<C>("Left", &C::Left, Store<&C::Left>(), 30), IntegerProp<C>("Top", &C::Top, Store<&C::Top>(), 150),
       IntegerProp<C>("Width", &C::Width, Store<&C::Width>(), 300),
       IntegerProp<C>("Height", &C::Height, Store<&C::Height>(), 200)});
  return &info;
}

TClass TSplashListItemsSettingsClass() {
  using C = TSplashListItemsSettings;
  // Rect is a member object of this class. It is written with TListItemsRect's rows, so its own
  // defaults apply.
  static const TClassInfo info(
      "TSplashListItemsSettings", TPersistentClass(),
      {MemberObjectProp<C, &C::Rect>("Rect"), IntegerProp<C>("Space", &C::Space, Store<&C::Space>(), 8),
       ObjectProp<C>("HTMLFont", &C::HTMLFont),
       IntegerProp<C>("HTMLURLColor", &C::HTMLURLColor, Store<&C::HTMLURLColor>(), 0xFF0000),
       IntegerProp<C>("HTMLShadowColor", &C::HTMLShadowColor, Store<&C::HTMLShadowColor>(), 0x808080),
       IntegerProp<C>("HTMLShadowOffset", &C::HTMLShadowOffset, Store<&C::HTMLShadowOffset>(), 5)});
  return &info;
}

// A new text's location is the top left, but the stored default is the
// centre left: a text at the top left is always written.
TClass TLuxSplashHTMLTextClass() {
  using C = TLuxSplashHTMLText;
  // The URL and shadow defaults here (0xFF0000, 0x808080, 5) are the same as the list settings'
  // HTML defaults.
  static const TClassInfo info(
      "TLuxSplashHTMLText", TPersistentClass(),
      {StringProp<C>("Text", &C::Text, &C::SetText), ObjectProp<C>("Font", &C::Font),
       EnumProp<C>("Location", &C::Location, &C::SetLocation, cpCenterLeft,
                   {"cpTopLeft", "cpTopCenter", "cpTopRight", "cpCenterLeft", "cpCenterCenter", "cpCenterRight",
                    "cpBottomLeft", "cpBottomCenter", "cpBottomRight", "cpCustom"}),
       IntegerProp<C>("Left", &C::Left, &C::SetLeft, 0), IntegerProp<C>("Top", &C::Top, &C::SetTop, 0),
       IntegerProp<C>("URLColor", &C::URLColor, &C::SetURLColor, 0xFF0000),
       IntegerProp<C>("ShadowColor", &C::ShadowColor, &C::SetShadowColor, 0x808080),
       IntegerProp<C>("ShadowOffset", &C::ShadowOffset, &C::SetShadowOffset, 5)});
  return &info;
}

TClass TLuxSplashTopLayerItemClass() {
  using C = TLuxSplashTopLayerItem;
  // Align defaults to alCustom, the last of the seven names. Fill and HTMLText are written as
  // nested objects with the rows of TGDIPFill and TLuxSplashHTMLText.
  static const TClassInfo info(
      "TLuxSplashTopLayerItem", TCollectionItemClass(),
      {BooleanProp<C>("Visible", &C::Visible, &C::SetVisible, true),
       EnumProp<C>("Align", &C::Align, &C::SetAlign, alCustom,
                   {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}),
       IntegerProp<C>("Left", &C::Left, &C::SetLeft, 0), IntegerProp<C>("Top", &C::Top, &C::SetTop, 0),
       IntegerProp<C>("Width", &C::Width, &C::SetWidth, 100), IntegerProp<C>("Height", &C::Height, &C::SetHeight, 100),
       ObjectProp<C>("Fill", &C::Fill), ObjectProp<C>("HTMLText", &C::HTMLText)});
  return &info;
}

TClass TLuxSplashTopLayerItemsClass() {
  // A collection with no property rows of its own. It uses the two-argument constructor, so no
  // rows and no factory are passed.
  static const TClassInfo info("TLuxSplashTopLayerItems", TCollectionClass());
  return &info;
}

TClass TGDIPSplashProgressClass() {
  using C = TGDIPSplashProgress;
  // Minimum, Maximum, Step and Position are float rows without a default, so they are always
  // written. The two fills are TGDIPFill objects written with the fill rows.
  static const TClassInfo info(
      "TGDIPSplashProgress", TPersistentClass(),
      {ObjectProp<C>("BackGroundFill", &C::BackGroundFill), ObjectProp<C>("ProgressFill", &C::ProgressFill),
       ObjectProp<C>("Font", &C::Font), ObjectProp<C>("ProgressFont", &C::ProgressFont),
       StringProp<C>("ValueFormat", &C::ValueFormat, &C::SetValueFormat),
       EnumProp<C>("ValueType", &C::ValueType, &C::SetValueType, vtAbsolute, {"vtPercentage", "vtAbsolute"}),
       EnumProp<C>("ValuePosition", &C::ValuePosition, &C::SetValuePosition, vpCenter,
                   {"vpProgressCenter", "vpProgressRight", "vpCenter", "vpLeft", "vpRight", "vpCustom"}),
       IntegerProp<C>("ValuePositionLeft", &C::ValuePositionLeft, &C::SetValuePositionLeft, 0),
       IntegerProp<C>("ValuePositionTop", &C::ValuePositionTop, &C::SetValuePositionTop, 0),
       BooleanProp<C>("ValueVisible", &C::ValueVisible, &C::SetValueVisible, false),
       BooleanProp<C>("Shadows", &C::Shadows, &C::SetShadows, true),
       BooleanProp<C>("Overlays", &C::Overlays, &C::SetOverlays, true),
       BooleanProp<C>("Visible", &C::Visible, &C::SetVisible, false),
       IntegerProp<C>("Left", &C::Left, &C::SetLeft, 50), IntegerProp<C>("Top", &C::Top, &C::SetTop, 100),
       IntegerProp<C>("Width", &C::Width, &C::SetWidth, 300), IntegerProp<C>("Height", &C::Height, &C::SetHeight, 17),
       FloatProp<C>("Minimum", &C::Minimum, &C::SetMinimum), FloatProp<C>("Maximum", &C::Maximum, &C::SetMaximum),
       FloatProp<C>("Step", &C::Step, &C::SetStep), FloatProp<C>("Position", &C::Position, &C::SetPosition)});
  return &info;
}

// The bar as a control of its own: its appearance first, which places it,
// then the range and the position.
TClass TLuxSplashProgressBarClass() {
  using C = TLuxSplashProgressBar;
  // Appearance is reached through a getter only. GlowAnimation and ProgressAnimation are written
  // only when true.
  static const TClassInfo info(
      "TLuxSplashProgressBar", TGraphicControlClass(),
      {ObjectProp<C>("Appearance", &C::Appearance), FloatProp<C>("Minimum", &C::Minimum, &C::SetMinimum),
       FloatProp<C>("Maximum", &C::Maximum, &C::SetMaximum), FloatProp<C>("Step", &C::Step, &C::SetStep),
       FloatProp<C>("Position", &C::Position, &C::SetPosition),
       BooleanProp<C>("GlowAnimation", &C::GlowAnimation, &C::SetGlowAnimation, false),
       BooleanProp<C>("ProgressAnimation", &C::ProgressAnimation, &C::SetProgressAnimation, false),
       VersionProp<C>()},
      [](TComponent* owner) -> TComponent* { return new TLuxSplashProgressBar(owner); });
  return &info;
}

// The splash's own settings, its background fill and its content.
TClass TLuxSmoothSplashScreenClass() {
  using C = TLuxSmoothSplashScreen;
  // The splash is a plain component with a factory. TextRendering's default is given as int64_t
  // because the hint is a scoped enumeration, which does not convert to an integer on its own.
  // PictureContainer and Images are component rows with setters. Most of the other scalar settings
  // are stored directly through Store.
  static const TClassInfo info(
      "TLuxSmoothSplashScreen", TComponentClass(),
      {BooleanProp<C>("AutoShow", &C::AutoShow, Store<&C::AutoShow>(), true),
       ObjectProp<C>("BasicProgramInfo", &C::BasicProgramInfo), ObjectProp<C>("Items", &C::Items),
       ObjectProp<C>("ListItems", &C::ListItems), ObjectProp<C>("ListItemsSettings", &C::ListItemsSettings),
       ObjectProp<C>("TopLayerItems", &C::TopLayerItems), ObjectProp<C>("ProgressBar", &C::ProgressBar),
       BooleanProp<C>("AutoAdaptPictureSize", &C::AutoAdaptPictureSize, Store<&C::AutoAdaptPictureSize>(), true),
       BooleanProp<C>("CloseOnMainFormShow", &C::CloseOnMainFormShow, Store<&C::CloseOnMainFormShow>(), true),
       BooleanProp<C>("CloseOnTimeout", &C::CloseOnTimeout, Store<&C::CloseOnTimeout>(), false),
       IntegerProp<C>("TimeOut", &C::TimeOut, Store<&C::TimeOut>(), 1000), ObjectProp<C>("Fill", &C::Fill),
       IntegerProp<C>("PictureGap", &C::PictureGap, Store<&C::PictureGap>(), 5),
       ComponentProp<C>("PictureContainer", &C::PictureContainer, &C::SetPictureContainer),
       EnumProp<C>("DisplayStyle", &C::DisplayStyle, Store<&C::DisplayStyle>(), dsFadeInOut,
                   {"dsNormal", "dsFadeInOut"}),
       EnumProp<C>("DisplayLocation", &C::DisplayLocation, Store<&C::DisplayLocation>(), dlCenter,
                   {"dlFixedPos", "dlCenter"}),
       IntegerProp<C>("DisplayPosX", &C::DisplayPosX, Store<&C::DisplayPosX>(), 0),
       IntegerProp<C>("DisplayPosY", &C::DisplayPosY, Store<&C::DisplayPosY>(), 0),
       IntegerProp<C>("Width", &C::Width, Store<&C::Width>(), 600),
       IntegerProp<C>("Height", &C::Height, Store<&C::Height>(), 400),
       IntegerProp<C>("MaxOpacity", &C::MaxOpacity, Store<&C::MaxOpacity>(), 255),
       EnumProp<C>("TextRendering", &C::TextRendering, &C::SetTextRendering,
                   int64_t(TLuxSmoothSplashScreenTextRenderingHint::tClearType),
                   {"tAntiAlias", "tAntiAliasGridFit", "tClearType"}),
       BooleanProp<C>("StayOnTop", &C::StayOnTop, &C::SetStayOnTop, true),
       ComponentProp<C>("Images", &C::Images, &C::SetImages), VersionProp<C>()},
      [](TComponent* owner) -> TComponent* { return new TLuxSmoothSplashScreen(owner); });
  return &info;
}

namespace {

// Built on the first call, which also builds each class's info. Registration and unregistration
// both walk this same list, so a class added here is handled by both.
const std::vector<TClass>& LuxClassTables() {
  static const std::vector<TClass> classes = {
      TGDIPFillClass(),           TLuxSmoothLabelCaptionClass(), TLuxSmoothLabelClass(),
      TLuxGDIPPictureClass(),     TPictureItemClass(),           TGDIPPictureContainerClass(),
      TSplashHeadingTextClass(),  TBasicProgramInfoClass(),      TSplashItemClass(),
      TSplashListItemClass(),     TListItemsRectClass(),         TSplashListItemsSettingsClass(),
      TLuxSplashHTMLTextClass(),  TLuxSplashTopLayerItemClass(), TLuxSplashTopLayerItemsClass(),
      TGDIPSplashProgressClass(), TLuxSplashProgressBarClass(),  TLuxSmoothSplashScreenClass()};
  return classes;
}

// Starts minus stops. Registration happens only when it goes from 0 to 1, and unregistration only
// when it returns to 0.
int modulesStarted = 0;

}  // namespace

// The control classes are registered before the smooth tables, each time this runs.
void LuxRegisterClasses() {
  RegisterControlClasses();
  // Registers each table in LuxClassTables order.
  for (TClass cls : LuxClassTables()) RegisterPersistentClass(cls);
}

void LuxModulesStart() {
  // This runs on every start, not only the first, so each start needs a matching stop to finalise
  // the wrappers as often.
  LuxGDIPWrappersInitialize();
  // The post-increment compares the old count. Two starts take it from 0 to 1 to 2 and register
  // only on the first.
  if (modulesStarted++ == 0) LuxRegisterClasses();
}

void LuxModulesStop() {
  // The pre-decrement compares the new count. After two starts, the first stop leaves 1 and keeps
  // the classes, and the second reaches 0 and unregisters them.
  if (--modulesStarted == 0)
    for (TClass cls : LuxClassTables()) UnregisterPersistentClass(cls);
  // Runs on every stop after any unregistering, pairing with the initialise in each start.
  LuxGDIPWrappersFinalize();
}
