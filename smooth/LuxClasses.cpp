#include "smooth/LuxClasses.h"

#include "platform/ui/ControlClasses.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxSmoothLabel.h"
#include "smooth/LuxSmoothSplashScreen.h"

namespace {

const std::vector<String> kGradientTypeNames{"gtSolid",  "gtRadial", "gtVertical", "gtHorizontal",
                                             "gtForwardDiagonal", "gtBackwardDiagonal", "gtAngle",
                                             "gtHatch",  "gtPath",   "gtTexture",  "gtNone"};
const std::vector<String> kPicturePositionNames{"ppTopLeft",    "ppTopCenter",    "ppTopRight",   "ppBottomLeft",
                                                "ppBottomCenter", "ppBottomRight", "ppTiled",      "ppStretched",
                                                "ppCenterLeft", "ppCenterCenter", "ppCenterRight", "ppCustom"};
const std::vector<String> kPictureModeNames{"pmStretch", "pmNormal"};

// The setter of a plain data member.
template <auto Member>
auto Store() {
  return [](auto& instance, auto value) { instance.*Member = value; };
}

}  // namespace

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
       IntegerProp<C>("HatchStyle", &C::HatchStyle, &C::SetHatchStyle, HatchStyleHorizontal),
       IntegerProp<C>("HatchStyleMirror", &C::HatchStyleMirror, &C::SetHatchStyleMirror, HatchStyleHorizontal),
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
  return &info;
}

TClass TLuxSmoothLabelCaptionClass() {
  using C = TLuxSmoothLabelCaption;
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
       ObjectProp<C>("Fill", &C::Fill), ObjectProp<C>("Caption", &C::Caption),
       ObjectProp<C>("CaptionShadow", &C::CaptionShadow),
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

// The splash's own settings and its background fill; its content objects
// are set by the program at run time.
TClass TLuxSmoothSplashScreenClass() {
  using C = TLuxSmoothSplashScreen;
  static const TClassInfo info(
      "TLuxSmoothSplashScreen", TComponentClass(),
      {BooleanProp<C>("AutoShow", &C::AutoShow, Store<&C::AutoShow>(), true),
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
       BooleanProp<C>("StayOnTop", &C::StayOnTop, &C::SetStayOnTop, true)},
      [](TComponent* owner) -> TComponent* { return new TLuxSmoothSplashScreen(owner); });
  return &info;
}

void LuxRegisterClasses() {
  RegisterControlClasses();
  RegisterPersistentClasses({TGDIPFillClass(), TLuxSmoothLabelCaptionClass(), TLuxSmoothLabelClass(), TLuxGDIPPictureClass(),
                             TPictureItemClass(), TGDIPPictureContainerClass(), TLuxSmoothSplashScreenClass()});
}
