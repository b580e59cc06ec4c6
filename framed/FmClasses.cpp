/*
 * Builds the streaming tables of the framed controls. Each class function returns a static
 * TClassInfo that is built on its first call and holds the class name, its parent's table, its
 * published properties in read order with defaults and stored-when tests, a factory, and in some
 * cases a handler that reads property names from older forms. Row order matters because several
 * setters rewrite other properties. FmModulesStart and FmModulesStop share a counter, so the first
 * start registers every table and the last stop unregisters them.
 */
#include "framed/FmClasses.h"

#include "framed/FmBHints.h"
#include "framed/FmBckgnd.h"
#include "framed/FmEdit.h"
#include "framed/FmLabel.h"
#include "framed/FmPanel.h"
#include "framed/FmPopups.h"
#include "framed/FmPrgres.h"
#include "platform/ui/ControlClasses.h"

namespace {

template <class C>
TComponentFactory FmMake() {
  // A captureless lambda that creates C with the given owner, so a table can create instances of
  // its own class.
  return [](TComponent* owner) -> TComponent* { return new C(owner); };
}

// The index of each name is the TFmHintCorner value it stands for, so the list must keep the
// enum's order from hcLowerRight to hcNone.
const std::vector<String> kFmHintCornerNames = {"hcLowerRight", "hcLowerLeft", "hcUpperLeft", "hcUpperRight",
                                                 "hcNone"};

template <class C, class G, class S>
TPropInfo FmFrameStyleEx(String name, G get, S set, TFrameStyleEx def) {
  // Frame-style rows all share kFmFrameStyleExNames, so only the name, the accessors and the
  // default differ between them.
  return EnumProp<C>(std::move(name), get, set, def, kFmFrameStyleExNames);
}

std::vector<TPropInfo> Joined(std::vector<TPropInfo> a, std::vector<TPropInfo> b) {
  // a's rows come first and b's follow in order, so a class's own rows are read before the
  // controller rows appended to it. Both vectors are taken by value, which lets the rows be moved.
  for (TPropInfo& p : b) a.push_back(std::move(p));
  return a;
}

}  // namespace

// --- Labels --------------------------------------------------------------------------

TClass TFmLabelClass() {
  using C = TFmLabel;
  // Rotation before Angle, Angle before CenterPoint: a rotation resets the
  // angle and the centre. CondenseCaption before AutoSize: it switches the
  // auto-size off.
  static const TClassInfo info(
      "TFmLabel", TLabelClass(),
      Joined({StoredWhen<C>(IntegerProp<C>("Color", &C::Color, &C::SetColor, clBtnFace),
                            [](const C& c) { return !c.ParentColor(); }),
              BooleanProp<C>("WordWrap", &C::WordWrap, &C::SetWordWrap, false),
              BooleanProp<C>("ShowAccelChar", &C::ShowAccelChar, &C::SetShowAccelChar, true),
              EnumProp<C>("Rotation", &C::Rotation, &C::SetRotation, roNone, {"roNone", "roFlat", "roCurve"}),
              IntegerProp<C>("Angle", &C::Angle, &C::SetAngle, 0),
              EnumProp<C>("CenterPoint", &C::CenterPoint, &C::SetCenterPoint, cpCenter,
                          {"cpUpperLeft", "cpUpperCenter", "cpUpperRight", "cpLeftCenter", "cpCenter", "cpRightCenter",
                           "cpLowerLeft", "cpLowerCenter", "cpLowerRight"}),
              BooleanProp<C>("Blinking", &C::Blinking, &C::SetBlinking, false),
              IntegerProp<C>("BlinkColor", &C::BlinkColor, &C::SetBlinkColor, clHighlight),
              IntegerProp<C>("BlinkIntervalOff", &C::BlinkIntervalOff, &C::SetBlinkIntervalOff, 500),
              IntegerProp<C>("BlinkIntervalOn", &C::BlinkIntervalOn, &C::SetBlinkIntervalOn, 500),
              IntegerProp<C>("BevelWidth", &C::BevelWidth, &C::SetBevelWidth, 1),
              IntegerProp<C>("BorderColor", &C::BorderColor, &C::SetBorderColor, clBtnFace),
              FmFrameStyleEx<C>("BorderInner", &C::BorderInner, &C::SetBorderInner, fsNone),
              FmFrameStyleEx<C>("BorderOuter", &C::BorderOuter, &C::SetBorderOuter, fsNone),
              SetOfProp<C>("BorderSides", &C::BorderSides, &C::SetBorderSides, sdAllSides, kFmSideNames),
              IntegerProp<C>("BorderHighlight", &C::BorderHighlight, &C::SetBorderHighlight, clBtnHighlight),
              IntegerProp<C>("BorderShadow", &C::BorderShadow, &C::SetBorderShadow, clBtnShadow),
              IntegerProp<C>("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 0),
              EnumProp<C>("CondenseCaption", &C::CondenseCaption, &C::SetCondenseCaption, ccNone,
                          {"ccNone", "ccAtEnd", "ccWithinPath"}),
              // A condensed caption turns the auto-size off: stored when it
              // is off, and when it is on again over a condensed caption.
              StoredWhen<C>(BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize),
                            [](const C& c) { return !c.AutoSize() || c.CondenseCaption() != ccNone; }),
              IntegerProp<C>("FlatColor", &C::FlatColor, &C::SetFlatColor, clBtnShadow),
              IntegerProp<C>("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment, 30),
              IntegerProp<C>("FlyByColor", &C::FlyByColor, &C::SetFlyByColor, clHighlight),
              BooleanProp<C>("FlyByEnabled", &C::FlyByEnabled, &C::SetFlyByEnabled, false),
              EnumProp<C>("Layout", &C::Layout, &C::SetLayout, tlTop, {"tlTop", "tlCenter", "tlBottom"}),
              BooleanProp<C>("LightTextStyle", &C::LightTextStyle, &C::SetLightTextStyle, false),
              IntegerProp<C>("HighlightColor", &C::HighlightColor, &C::SetHighlightColor, clBtnHighlight),
              IntegerProp<C>("ShadowColor", &C::ShadowColor, &C::SetShadowColor, clBtnShadow),
              IntegerProp<C>("ShadowDepth", &C::ShadowDepth, &C::SetShadowDepth, 2),
              IntegerProp<C>("TextMargin", &C::TextMargin, &C::SetTextMargin, 0),
              EnumProp<C>("TextStyle", &C::TextStyle, &C::SetTextStyle, tsNormal, kFmTextStyleNames)},
             FmControllerProperties<C>()),
      FmMake<TFmLabel>(),
      // Earlier versions stored the frame's sides under another name.
      [](TPersistent&, TFiler& filer) { filer.DefineProperty("FrameSides", TFmOldPropReader::ReadSet, {}, false); });
  // The table is built once and lives for the program, so every call returns the same pointer.
  // Registration and unregistration rely on this to act on the same classes.
  return &info;
}

TClass TFmURLLabelClass() {
  using C = TFmURLLabel;
  // The parent is the label's table, so a link keeps every label row. The rows here add the link's
  // own properties and redeclare Cursor and ParentFont with the defaults a link has.
  static const TClassInfo info(
      "TFmURLLabel", TFmLabelClass(),
      {IntegerProp<C>("Cursor", &C::Cursor, &C::SetCursor, crFmHandPoint),
       BooleanProp<C>("ParentFont", &C::ParentFont, &C::SetParentFont, false),
       StringProp<C>("URL", &C::URL, &C::SetURL), BooleanProp<C>("Visited", &C::Visited, &C::SetVisited, false),
       IntegerProp<C>("VisitedColor", &C::VisitedColor, &C::SetVisitedColor, 0x800080),
       IntegerProp<C>("UnvisitedColor", &C::UnvisitedColor, &C::SetUnvisitedColor, clHighlight)},
      FmMake<TFmURLLabel>());
  return &info;
}

// --- Panels --------------------------------------------------------------------------

TClass TFmCustomPanelClass() {
  using C = TFmCustomPanel;
  // Panels default to BevelOuter bvNone and BorderOuter fsRaised. The controller rows are appended
  // after the panel's own rows.
  static const TClassInfo info(
      "TFmCustomPanel", TCustomPanelClass(),
      Joined(
          {EnumProp<C>("BevelOuter", &C::BevelOuter, &C::SetBevelOuter, bvNone,
                       {"bvNone", "bvLowered", "bvRaised", "bvSpace"}),
           BooleanProp<C>("UseDockManager", &C::UseDockManager, &C::SetUseDockManager, true),
           EnumProp<C>("AlignmentVertical", &C::AlignmentVertical, &C::SetAlignmentVertical, avCenter,
                       {"avTop", "avCenter", "avBottom"}),
           FmFrameStyleEx<C>("BorderInner", &C::BorderInner, &C::SetBorderInner, fsNone),
           FmFrameStyleEx<C>("BorderOuter", &C::BorderOuter, &C::SetBorderOuter, fsRaised),
           SetOfProp<C>("BorderSides", &C::BorderSides, &C::SetBorderSides, sdAllSides, kFmSideNames),
           IntegerProp<C>("BorderColor", &C::BorderColor, &C::SetBorderColor, clBtnFace),
           IntegerProp<C>("BorderHighlight", &C::BorderHighlight, &C::SetBorderHighlight, clBtnHighlight),
           IntegerProp<C>("BorderShadow", &C::BorderShadow, &C::SetBorderShadow, clBtnShadow),
           IntegerProp<C>("FlatColor", &C::FlatColor, &C::SetFlatColor, clBtnShadow),
           IntegerProp<C>("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment, 30),
           EnumProp<C>("GradientColorStyle", &C::GradientColorStyle, &C::SetGradientColorStyle, gcsSystem,
                       {"gcsSystem", "gcsMSOffice", "gcsCustom"}),
           IntegerProp<C>("GradientColorStart", &C::GradientColorStart, &C::SetGradientColorStart, clWhite),
           IntegerProp<C>("GradientColorStop", &C::GradientColorStop, &C::SetGradientColorStop, clBtnFace),
           EnumProp<C>("GradientDirection", &C::GradientDirection, &C::SetGradientDirection, gdHorizontalEnd,
                       kFmGradientDirectionNames),
           IntegerProp<C>("GridColor", &C::GridColor, &C::SetGridColor, clBtnShadow),
           EnumProp<C>("GridStyle", &C::GridStyle, &C::SetGridStyle, gsDots,
                       {"gsDots", "gsDottedLines", "gsSolidLines"}),
           IntegerProp<C>("GridXSize", &C::GridXSize, &C::SetGridXSize, 8),
           IntegerProp<C>("GridYSize", &C::GridYSize, &C::SetGridYSize, 8),
           BooleanProp<C>("PaintClientArea", &C::PaintClientArea, &C::SetPaintClientArea, true),
           BooleanProp<C>("ShowGrid", &C::ShowGrid, &C::SetShowGrid, false),
           IntegerProp<C>("TextMargin", &C::TextMargin, &C::SetTextMargin, 0),
           IntegerProp<C>("TextMarginVertical", &C::TextMarginVertical, &C::SetTextMarginVertical, 0),
           BooleanProp<C>("Transparent", &C::Transparent, &C::SetTransparent, false),
           EnumProp<C>("VisualStyle", &C::VisualStyle, &C::SetVisualStyle, vsWinXP,
                       {"vsClassic", "vsWinXP", "vsGradient"}),
           BooleanProp<C>("WordWrap", &C::WordWrap, &C::SetWordWrap, true),
           BooleanProp<C>("ShowDockClientCaptions", &C::ShowDockClientCaptions, &C::SetShowDockClientCaptions, true)},
          FmControllerProperties<C>()),
      FmMake<TFmCustomPanel>(),
      // Earlier versions stored the sides and the theme switch, now gone,
      // and gradients as a switch of their own, now a visual style.
      [](TPersistent& instance, TFiler& filer) {
        // The cast is sound because this handler is attached only to the TFmCustomPanel table.
        auto& panel = static_cast<C&>(instance);
        // With an empty writer and false, these names are read when an old form holds them and are
        // not written back. FrameSides and ThemeAware are read and dropped.
        filer.DefineProperty("FrameSides", TFmOldPropReader::ReadSet, {}, false);
        filer.DefineProperty("ThemeAware", TFmOldPropReader::ReadBoolean, {}, false);
        filer.DefineProperty(
            "UseGradients",
            [&panel](TReader& r) {
              // The boolean is read in every case so the reader moves past it. True becomes the
              // gradient visual style; false leaves VisualStyle as stored or at its default
              // vsWinXP.
              if (r.ReadBoolean()) panel.SetVisualStyle(vsGradient);
            },
            {}, false);
      });
  return &info;
}

TClass TFmPanelClass() {
  // TFmPanel adds no rows, so it streams exactly the custom panel's properties under its own name.
  static const TClassInfo info("TFmPanel", TFmCustomPanelClass(), {}, FmMake<TFmPanel>());
  return &info;
}

TClass TFmCustomGroupBoxClass() {
  using C = TFmCustomGroupBox;
  // The group box redeclares panel rows with its own defaults: AlignmentVertical avTop instead of
  // avCenter, and BorderOuter fsNone instead of fsRaised. CaptionFont is written only when the box
  // has a font of its own.
  static const TClassInfo info(
      "TFmCustomGroupBox", TFmCustomPanelClass(),
      {EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taLeftJustify, kAlignmentNames),
       EnumProp<C>("AlignmentVertical", &C::AlignmentVertical, &C::SetAlignmentVertical, avTop,
                   {"avTop", "avCenter", "avBottom"}),
       FmFrameStyleEx<C>("BorderInner", &C::BorderInner, &C::SetBorderInner, fsNone),
       FmFrameStyleEx<C>("BorderOuter", &C::BorderOuter, &C::SetBorderOuter, fsNone),
       EnumProp<C>("GroupStyle", &C::GroupStyle, &C::SetGroupStyle, gsFlat,
                   {"gsStandard", "gsCustom", "gsTopLine", "gsFlat", "gsBanner", "gsUnderline"}),
       IntegerProp<C>("BannerHeight", &C::BannerHeight, &C::SetBannerHeight, 0),
       StoredWhen<C>(ObjectProp<C>("CaptionFont", &C::CaptionFont), [](const C& c) { return c.CaptionFontIsOwn(); }),
       BooleanProp<C>("ShowCheckBox", &C::ShowCheckBox, &C::SetShowCheckBox, false),
       BooleanProp<C>("EnableControlsOnCheck", &C::EnableControlsOnCheck, &C::SetEnableControlsOnCheck, true),
       BooleanProp<C>("Checked", &C::Checked, &C::SetChecked, true)},
      FmMake<TFmCustomGroupBox>());
  return &info;
}

TClass TFmGroupBoxClass() {
  static const TClassInfo info("TFmGroupBox", TFmCustomGroupBoxClass(), {}, FmMake<TFmGroupBox>());
  return &info;
}

// --- Edits ---------------------------------------------------------------------------

TClass TFmCustomEditClass() {
  using C = TFmCustomEdit;
  // Color is the normal state's colour, whatever state's colour shows
  // (a disabled edit shows DisabledColor); FocusColor is not stored while
  // it looks like it.
  auto controlled = [](TPropInfo row, TFmFrameControllerProperty setting) {
    // Each controlled row is paired with the frame-controller setting of the same name, for
    // example FrameColor with fcpFrameColor, through FmUnlessControlled.
    return FmUnlessControlled<C>(std::move(row), setting);
  };
  // ColorToRGB makes the FocusColor test compare actual colours. For example, FocusColor clWindow
  // with a normal colour of clWindow is not written, while FocusColor clYellow over clWindow is
  // written. Ctl3D follows FrameVisible and is written only when not taken from the parent.
  static const TClassInfo info(
      "TFmCustomEdit", TCustomMaskEditClass(),
      Joined(
          {controlled(StoredWhen<C>(IntegerProp<C>("Color", &C::NormalColor, &C::SetColor, clWindow),
                                    [](const C& c) { return !c.ParentColor(); }),
                      fcpColor),
           controlled(BooleanProp<C>("ParentColor", &C::ParentColor, &C::SetParentColor, false), fcpParentColor),
           EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taLeftJustify, kAlignmentNames),
           controlled(IntegerProp<C>("DisabledColor", &C::DisabledColor, &C::SetDisabledColor, clBtnFace),
                      fcpDisabledColor),
           controlled(StoredWhen<C>(IntegerProp<C>("FocusColor", &C::FocusColor, &C::SetFocusColor, clWindow),
                                    [](const C& c) { return ColorToRGB(c.FocusColor()) != ColorToRGB(c.NormalColor()); }),
                      fcpFocusColor),
           controlled(IntegerProp<C>("FrameColor", &C::FrameColor, &C::SetFrameColor, clBtnShadow), fcpFrameColor),
           controlled(IntegerProp<C>("FrameHotColor", &C::FrameHotColor, &C::SetFrameHotColor, clBtnShadow),
                      fcpFrameHotColor),
           controlled(BooleanProp<C>("FrameHotTrack", &C::FrameHotTrack, &C::SetFrameHotTrack, false),
                      fcpFrameHotTrack),
           controlled(
               EnumProp<C>("FrameHotStyle", &C::FrameHotStyle, &C::SetFrameHotStyle, fsFlatBold, kFmFrameStyleNames),
               fcpFrameHotStyle),
           controlled(SetOfProp<C>("FrameSides", &C::FrameSides, &C::SetFrameSides, sdAllSides, kFmSideNames),
                      fcpFrameSides),
           controlled(EnumProp<C>("FrameStyle", &C::FrameStyle, &C::SetFrameStyle, fsFlat, kFmFrameStyleNames),
                      fcpFrameStyle),
           controlled(FmFrameVisible<C>(), fcpFrameVisible),
           // After FrameVisible, which turns it on: an edit without the
           // edge keeps it off.
           StoredWhen<C>(BooleanProp<C>("Ctl3D", &C::Ctl3D, &C::SetCtl3D, true),
                         [](const C& c) { return !c.ParentCtl3D(); }),
           controlled(EnumProp<C>("FramingPreference", &C::FramingPreference, &C::SetFramingPreference, fpXPThemes,
                                  {"fpCustomFraming", "fpXPThemes"}),
                      fcpFramingPreference),
           BooleanProp<C>("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false),
           controlled(IntegerProp<C>("ReadOnlyColor", &C::ReadOnlyColor, &C::SetReadOnlyColor, clInfoBk),
                      fcpReadOnlyColor),
           controlled(
               BooleanProp<C>("ReadOnlyColorOnFocus", &C::ReadOnlyColorOnFocus, &C::SetReadOnlyColorOnFocus, false),
               fcpReadOnlyColorOnFocus),
           BooleanProp<C>("TabOnEnter", &C::TabOnEnter, &C::SetTabOnEnter, false),
           BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, true),
           StringProp<C>("TextHint", &C::TextHint, &C::SetTextHint),
           BooleanProp<C>("TextHintVisibleOnFocus", &C::TextHintVisibleOnFocus, &C::SetTextHintVisibleOnFocus, false)},
          FmControllerProperties<C>()),
      FmMake<TFmCustomEdit>(),
      [](TPersistent& instance, TFiler& filer) { FmDefineOldFrameProperties(static_cast<C&>(instance), filer); });
  // The old frame names are handled by FmDefineOldFrameProperties with the edit itself, so the
  // handler casts the instance to the edit class.
  return &info;
}

TClass TFmEditClass() {
  // TFmEdit adds no rows, so it streams exactly the custom edit's properties.
  static const TClassInfo info("TFmEdit", TFmCustomEditClass(), {}, FmMake<TFmEdit>());
  return &info;
}

TClass TFmCalculatorColorsClass() {
  using C = TFmCalculatorColors;
  // A name's position is the index passed to GetColor and SetColor. For example, "OperatorBtns" is
  // slot 3, so reordering the names would swap stored colours.
  static const char* const names[] = {"NumberFont",  "NumberBtns",  "OperatorFont", "OperatorBtns",
                                      "CommandFont", "CommandBtns", "DisplayFont",  "Display"};
  // The immediately called lambda builds the rows once, while the static is initialised. These
  // rows have no defaults given.
  static const TClassInfo info("TFmCalculatorColors", TPersistentClass(), [] {
    std::vector<TPropInfo> rows;
    // The bound 8 matches the eight names. Each getter and setter captures its own i by value, so
    // each row keeps its own slot after the loop ends.
    for (int i = 0; i < 8; ++i)
      rows.push_back(IntegerProp<C>(
          names[i], [i](const C& c) { return c.GetColor(i); }, [i](C& c, TColor v) { c.SetColor(i, v); }));
    return rows;
  }());
  return &info;
}

TClass TFmNumericEditClass() {
  using C = TFmNumericEdit;
  // The numeric edit redeclares Alignment as right-justified over TFmEdit's rows. Text's
  // stored-when test always returns false, so Text is never written while Value carries the
  // number.
  static const TClassInfo info(
      "TFmNumericEdit", TFmEditClass(),
      {EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taRightJustify, kAlignmentNames),
       BooleanProp<C>("AllowBlank", &C::AllowBlank, &C::SetAllowBlank, false),
       BooleanProp<C>("BeepOnInvalidKey", &C::BeepOnInvalidKey, &C::SetBeepOnInvalidKey, true),
       BooleanProp<C>("AllowScientificNotation", &C::AllowScientificNotation, &C::SetAllowScientificNotation, true),
       FloatProp<C>("BlankValue", &C::BlankValue, &C::SetBlankValue),
       BooleanProp<C>("CheckRange", &C::CheckRange, &C::SetCheckRange, false),
       BooleanProp<C>("IntegersOnly", &C::IntegersOnly, &C::SetIntegersOnly, true),
       FloatProp<C>("Min", &C::Min, &C::SetMin), FloatProp<C>("Max", &C::Max, &C::SetMax),
       StringProp<C>("DisplayFormat", &C::DisplayFormat, &C::SetDisplayFormat),
       BooleanProp<C>("CalculatorVisible", &C::CalculatorVisible, &C::SetCalculatorVisible, false),
       BooleanProp<C>("CalculatorBoldButtons", &C::CalculatorBoldButtons, &C::SetCalculatorBoldButtons, false),
       ObjectProp<C>("CalculatorColors", &C::CalculatorColors),
       // The value and its text last: the format and the bounds above
       // rewrite them. The text is the value as the format shows it, the
       // value's decimals kept behind it: it is read (an older form may
       // hold it), never written.
       FloatProp<C>("Value", &C::Value, &C::SetValue),
       StoredWhen<C>(StringProp<C>("Text", &C::Text, &C::SetText), [](const C&) { return false; })},
      FmMake<TFmNumericEdit>());
  return &info;
}

// --- Calculator and popups -----------------------------------------------------------

TClass TFmCalculatorClass() {
  using C = TFmCalculator;
  // The calculator is a custom panel with its own defaults: Color clWindow, written only when not
  // taken from the parent, a lowered outer border, and FlatColorAdjustment 0.
  static const TClassInfo info(
      "TFmCalculator", TFmCustomPanelClass(),
      {StoredWhen<C>(IntegerProp<C>("Color", &C::Color, &C::SetColor, clWindow),
                     [](const C& c) { return !c.ParentColor(); }),
       FmFrameStyleEx<C>("BorderOuter", &C::BorderOuter, &C::SetBorderOuter, fsLowered),
       IntegerProp<C>("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment, 0),
       BooleanProp<C>("TabStop", &C::TabStop, &C::SetTabStop, true),
       BooleanProp<C>("BoldButtons", &C::BoldButtons, &C::SetBoldButtons, false),
       ObjectProp<C>("CalculatorColors", &C::CalculatorColors),
       BooleanProp<C>("ThemeAware", &C::ThemeAware, &C::SetThemeAware, true),
       FloatProp<C>("Result", &C::Result, &C::SetResult),
       BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, true)},
      FmMake<TFmCalculator>());
  // Result is written with the calculator, so a form restores the number it held.
  return &info;
}

TClass TFmCustomPopupClass() {
  using C = TFmCustomPopup;
  // A popup defaults to hidden through Visible false, with a 2-pixel border and the fsPopup outer
  // style.
  static const TClassInfo info(
      "TFmCustomPopup", TFmCustomPanelClass(),
      {IntegerProp<C>("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 2),
       FmFrameStyleEx<C>("BorderOuter", &C::BorderOuter, &C::SetBorderOuter, fsPopup),
       IntegerProp<C>("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment, 0),
       BooleanProp<C>("Visible", &C::Visible, &C::SetVisible, false)},
      FmMake<TFmCustomPopup>());
  return &info;
}

TClass TFmPopupPanelClass() {
  using C = TFmPopupPanel;
  // The popup panel defaults to right-justified text and auto-size on.
  static const TClassInfo info(
      "TFmPopupPanel", TFmCustomPopupClass(),
      {EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taRightJustify, kAlignmentNames),
       BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, true)},
      FmMake<TFmPopupPanel>());
  return &info;
}

// --- Progress bar and separator -------------------------------------------------------

TClass TFmCustomProgressBarClass() {
  using C = TFmCustomProgressBar;
  // The stored-when test for ShowPercent writes it only when it differs from the value BarStyle
  // implies, which is on except for bsLED. For example, an LED bar with ShowPercent false is not
  // written, while a traditional bar with ShowPercent false is written.
  static const TClassInfo info(
      "TFmCustomProgressBar", TGraphicControlClass(),
      Joined({IntegerProp<C>("BackColor", &C::BackColor, &C::SetBackColor, clWhite),
              IntegerProp<C>("BackColorStop", &C::BackColorStop, &C::SetBackColorStop, clBtnFace),
              IntegerProp<C>("BarColor", &C::BarColor, &C::SetBarColor, clHighlight),
              // After BarColor, which sets the font's colour: a font of
              // another colour reads back as it was written.
              StoredWhen<C>(ObjectProp<C>("Font", &C::Font), [](const C& c) { return !c.ParentFont(); }),
              IntegerProp<C>("BarColorStop", &C::BarColorStop, &C::SetBarColorStop, clHotLight),
              EnumProp<C>("BarStyle", &C::BarStyle, &C::SetBarStyle, bsTraditional,
                          {"bsTraditional", "bsLED", "bsGradient"}),
              IntegerProp<C>("BevelWidth", &C::BevelWidth, &C::SetBevelWidth, 1),
              IntegerProp<C>("BorderColor", &C::BorderColor, &C::SetBorderColor, clBtnFace),
              FmFrameStyleEx<C>("BorderInner", &C::BorderInner, &C::SetBorderInner, fsNone),
              FmFrameStyleEx<C>("BorderOuter", &C::BorderOuter, &C::SetBorderOuter, fsLowered),
              IntegerProp<C>("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 0),
              IntegerProp<C>("FlatColor", &C::FlatColor, &C::SetFlatColor, clBtnShadow),
              IntegerProp<C>("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment, 30),
              EnumProp<C>("GradientDirection", &C::GradientDirection, &C::SetGradientDirection, gdHorizontalCenter,
                          kFmGradientDirectionNames),
              IntegerProp<C>("InteriorOffset", &C::InteriorOffset, &C::SetInteriorOffset, 0),
              IntegerProp<C>("NumSegments", &C::NumSegments, &C::SetNumSegments, 20),
              EnumProp<C>("Orientation", &C::Orientation, &C::SetOrientation, orHorizontal, kFmOrientationNames),
              IntegerProp<C>("TotalParts", &C::TotalParts, &C::SetTotalParts, 0),
              IntegerProp<C>("PartsComplete", &C::PartsComplete, &C::SetPartsComplete, 0),
              IntegerProp<C>("Percent", &C::Percent, &C::SetPercent, 0),
              BooleanProp<C>("ShowParts", &C::ShowParts, &C::SetShowParts, false),
              // BarStyle gives ShowPercent its value: stored when it differs.
              StoredWhen<C>(BooleanProp<C>("ShowPercent", &C::ShowPercent, &C::SetShowPercent),
                            [](const C& c) { return c.ShowPercent() != (c.BarStyle() != bsLED); }),
              BooleanProp<C>("ThemeAware", &C::ThemeAware, &C::SetThemeAware, true)},
             FmControllerProperties<C>()),
      FmMake<TFmCustomProgressBar>());
  // Like the label and panel tables, this one appends the frame-controller rows after the bar's
  // own rows.
  return &info;
}

TClass TFmProgressBarClass() {
  // TFmProgressBar adds no rows to the custom bar's table.
  static const TClassInfo info("TFmProgressBar", TFmCustomProgressBarClass(), {}, FmMake<TFmProgressBar>());
  return &info;
}

// Width and Height are copied from TControl's table and placed after Orientation. SetOrientation
// swaps the bounds only outside loading, so the stored size read last stands.
TClass TFmSeparatorClass() {
  using C = TFmSeparator;
  // The orientation before the bounds: a new orientation swaps them.
  static const TClassInfo info(
      "TFmSeparator", TGraphicControlClass(),
      {BooleanProp<C>("ParentColor", &C::ParentColor, &C::SetParentColor, true),
       IntegerProp<C>("HighlightColor", &C::HighlightColor, &C::SetHighlightColor, clHighlight),
       EnumProp<C>("HighlightLocation", &C::HighlightLocation, &C::SetHighlightLocation, hlCenter,
                   {"hlCenter", "hlUpperLeft", "hlLowerRight"}),
       BooleanProp<C>("ShowGradient", &C::ShowGradient, &C::SetShowGradient),
       EnumProp<C>("Orientation", &C::Orientation, &C::SetOrientation, orHorizontal, kFmOrientationNames),
       *TControlClass()->FindProperty("Width"), *TControlClass()->FindProperty("Height")},
      FmMake<TFmSeparator>());
  return &info;
}

// --- Balloon hints ---------------------------------------------------------------------

TClass TFmBalloonBitmapsClass() {
  using C = TFmBalloonBitmaps;
  // Each corner row has only a getter: the bitmap object is reached through Bitmap(c) and streamed
  // in place, with c captured by value per row.
  auto corner = [](const char* name, TFmHintCorner c) {
    return ObjectProp<C>(name, [c](const C& b) { return b.Bitmap(c); });
  };
  // The four corner rows follow the TFmHintCorner order. TransparentColor defaults to clOlive.
  static const TClassInfo info(
      "TFmBalloonBitmaps", TPersistentClass(),
      {corner("LowerRight", hcLowerRight), corner("LowerLeft", hcLowerLeft), corner("UpperLeft", hcUpperLeft),
       corner("UpperRight", hcUpperRight),
       IntegerProp<C>("TransparentColor", &C::TransparentColor, &C::SetTransparentColor, clOlive)});
  return &info;
}

TClass TFmBalloonHintsClass() {
  using C = TFmBalloonHints;
  // The pauses are the application's: stored only where there is one.
  auto withApplication = [](TPropInfo row) {
    // Application is tested as a pointer, so the pauses are written only when an application
    // object exists. Otherwise the rows are skipped.
    return StoredWhen<C>(std::move(row), [](const C&) { return Application; });
  };
  // The balloon hints default to the hcUpperRight corner, a 100-pixel caption width and a
  // CenterThreshold of 80.
  static const TClassInfo info(
      "TFmBalloonHints", TComponentClass(),
      {EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taLeftJustify, kAlignmentNames),
       ObjectProp<C>("Bitmaps", &C::Bitmaps),
       IntegerProp<C>("CaptionWidth", &C::CaptionWidth, &C::SetCaptionWidth, 100),
       IntegerProp<C>("CenterThreshold", &C::CenterThreshold, &C::SetCenterThreshold, 80),
       IntegerProp<C>("Color", &C::Color, &C::SetColor, clInfoBk),
       IntegerProp<C>("FrameColor", &C::FrameColor, &C::SetFrameColor, cl3DDkShadow),
       EnumProp<C>("Corner", &C::Corner, &C::SetCorner, hcUpperRight, kFmHintCornerNames),
       ObjectProp<C>("Font", &C::Font), withApplication(IntegerProp<C>("HintPause", &C::HintPause, &C::SetHintPause)),
       withApplication(IntegerProp<C>("HintShortPause", &C::HintShortPause, &C::SetHintShortPause)),
       BooleanProp<C>("ShowBalloon", &C::ShowBalloon, &C::SetShowBalloon, true)},
      FmMake<TFmBalloonHints>(),
      // Earlier versions had a balloon style and a shadow switch.
      [](TPersistent&, TFiler& filer) {
        // As with the panel's old names, BalloonStyle and Shadow are read and dropped and never
        // written.
        filer.DefineProperty("BalloonStyle", TFmOldPropReader::ReadIdent, {}, false);
        filer.DefineProperty("Shadow", TFmOldPropReader::ReadBoolean, {}, false);
      });
  return &info;
}

TClass TFmCustomHintWindowClass() {
  using C = TFmCustomHintWindow;
  // The hint window mirrors the balloon hints' rows, except that FrameColor defaults to clInfoText
  // here and to cl3DDkShadow on the balloon hints.
  static const TClassInfo info(
      "TFmCustomHintWindow", TCustomControlClass(),
      {IntegerProp<C>("CaptionWidth", &C::CaptionWidth, &C::SetCaptionWidth, 100),
       IntegerProp<C>("CenterThreshold", &C::CenterThreshold, &C::SetCenterThreshold, 80),
       IntegerProp<C>("FrameColor", &C::FrameColor, &C::SetFrameColor, clInfoText),
       EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taLeftJustify, kAlignmentNames),
       EnumProp<C>("Corner", &C::Corner, &C::SetCorner, hcUpperRight, kFmHintCornerNames),
       BooleanProp<C>("ShowBalloon", &C::ShowBalloon, &C::SetShowBalloon, true)},
      FmMake<TFmCustomHintWindow>());
  return &info;
}

namespace {

// Every framed class a form holds, the frame controller's among them.
const std::vector<TClass>& FmClassTables() {
  // The vector is built once. Each parent table is listed before the classes built on it, and the
  // controller and registry-file tables close the list.
  static const std::vector<TClass> classes = {
      TFmLabelClass(),          TFmURLLabelClass(),          TFmCustomPanelClass(),     TFmPanelClass(),
      TFmCustomGroupBoxClass(), TFmGroupBoxClass(),          TFmCustomEditClass(),      TFmEditClass(),
      TFmCalculatorColorsClass(), TFmNumericEditClass(),     TFmCalculatorClass(),      TFmCustomPopupClass(),
      TFmPopupPanelClass(),     TFmCustomProgressBarClass(), TFmProgressBarClass(),     TFmSeparatorClass(),
      TFmBalloonBitmapsClass(), TFmBalloonHintsClass(),      TFmCustomHintWindowClass(), TFmFrameControllerClass(),
      TFmRegIniFileClass()};
  return classes;
}

// The number of starts not yet matched by a stop.
int modulesStarted = 0;

}  // namespace

void FmRegisterClasses() {
  // The platform's control classes are registered first, then each framed table in list order.
  RegisterControlClasses();
  for (TClass cls : FmClassTables()) RegisterPersistentClass(cls);
}

void FmModulesStart() {
  // Only the call that finds the count at 0 registers. With two starts, the first registers and
  // moves the count from 0 to 1, and the second only counts to 2.
  if (modulesStarted++ == 0) FmRegisterClasses();
}

void FmModulesStop() {
  // The decrement comes first. With a count of 2, the first stop leaves 1 and returns, and the
  // second reaches 0 and unregisters.
  if (--modulesStarted > 0) return;
  // FmClassTables returns the same static vector of pointers, so the classes unregistered are the
  // ones that were registered.
  for (TClass cls : FmClassTables()) UnregisterPersistentClass(cls);
}
