#include "smooth/LuxClasses.h"

#include "platform/ui/ControlClasses.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxSmoothLabel.h"

TClass TLuxSmoothLabelCaptionClass() {
  using C = TLuxSmoothLabelCaption;
  static const TClassInfo info(
      "TLuxSmoothLabelCaption", TPersistentClass(),
      {EnumProp<C>("Location", &C::Location, &C::SetLocation, plTopLeft,
                   {"plTopLeft", "plTopCenter", "plTopRight", "plCenterLeft", "plCenterCenter", "plCenterRight",
                    "plBottomLeft", "plBottomCenter", "plBottomRight", "plCustom"}),
       IntegerProp<C>("Left", &C::Left, &C::SetLeft, 0), IntegerProp<C>("Top", &C::Top, &C::SetTop, 0),
       ObjectProp<C>("Font", &C::Font), IntegerProp<C>("ColorStart", &C::ColorStart, &C::SetColorStart),
       IntegerProp<C>("ColorEnd", &C::ColorEnd, &C::SetColorEnd),
       IntegerProp<C>("OpacityStart", &C::OpacityStart, &C::SetOpacityStart, 255),
       IntegerProp<C>("OpacityEnd", &C::OpacityEnd, &C::SetOpacityEnd, 255),
       EnumProp<C>("GradientType", &C::GradientType, &C::SetGradientType, gtSolid,
                   {"gtSolid", "gtRadial", "gtVertical", "gtHorizontal", "gtForwardDiagonal", "gtBackwardDiagonal",
                    "gtAngle", "gtHatch", "gtPath", "gtTexture", "gtNone"}),
       IntegerProp<C>("HatchStyle", &C::HatchStyle, &C::SetHatchStyle, 0),
       // The text last: a new text sizes an auto-sized label by the font.
       StringProp<C>("Text", &C::Text, &C::SetText)});
  return &info;
}

TClass TLuxSmoothLabelClass() {
  using C = TLuxSmoothLabel;
  static const TClassInfo info(
      "TLuxSmoothLabel", TGraphicControlClass(),
      // Caption is the caption object here, no text.
      {BooleanProp<C>("AutoShadowCaption", &C::AutoShadowCaption, &C::SetAutoShadowCaption, true),
       ObjectProp<C>("Caption", &C::Caption), ObjectProp<C>("CaptionShadow", &C::CaptionShadow),
       BooleanProp<C>("CaptionShadowVisible", &C::CaptionShadowVisible, &C::SetCaptionShadowVisible, false),
       IntegerProp<C>("CaptionShadowOffsetLeft", &C::CaptionShadowOffsetLeft, &C::SetCaptionShadowOffsetLeft, 1),
       IntegerProp<C>("CaptionShadowOffsetTop", &C::CaptionShadowOffsetTop, &C::SetCaptionShadowOffsetTop, 1),
       BooleanProp<C>("Transparent", &C::Transparent, &C::SetTransparent, true),
       BooleanProp<C>("WordWrap", &C::WordWrap, &C::SetWordWrap, false),
       EnumProp<C>("TextRendering", &C::TextRendering, &C::SetTextRendering, tAntiAlias, {"tAntiAlias", "tClearType"}),
       BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, false)},
      [](TComponent* owner) -> TComponent* { return new TLuxSmoothLabel(owner); });
  return &info;
}

// A picture stores its image file's bytes as they are.
TClass TLuxGDIPPictureClass() {
  static const TClassInfo info("TLuxGDIPPicture", TPersistentClass(), {}, {}, [](TPersistent& instance, TFiler& filer) {
    DefineGraphicData(static_cast<TLuxGDIPPicture&>(instance), filer);
  });
  return &info;
}

TClass TPictureItemClass() {
  using C = TPictureItem;
  static const TClassInfo info("TPictureItem", TCollectionItemClass(),
                               {StringProp<C>("Name", &C::Name, &C::SetName),
                                IntegerProp<C>("Tag", &C::Tag, &C::SetTag, 0), ObjectProp<C>("Picture", &C::Picture)});
  return &info;
}

TClass TGDIPPictureContainerClass() {
  using C = TGDIPPictureContainer;
  static const TClassInfo info("TGDIPPictureContainer", TComponentClass(), {ObjectProp<C>("Items", &C::Items)},
                               [](TComponent* owner) -> TComponent* { return new TGDIPPictureContainer(owner); });
  return &info;
}

void LuxRegisterClasses() {
  RegisterControlClasses();
  RegisterPersistentClasses({TLuxSmoothLabelCaptionClass(), TLuxSmoothLabelClass(), TLuxGDIPPictureClass(),
                             TPictureItemClass(), TGDIPPictureContainerClass()});
}
