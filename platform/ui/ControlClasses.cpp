/*
 * Builds the class tables that let controls, fonts and pictures be written to and read from form
 * streams and have properties set by name. Each table function builds a function-local static
 * TClassInfo on its first call and returns its address after that. A table holds the class name,
 * the parent class's table, property descriptors and, for most controls, a factory that creates an
 * instance for an owner. TBitmap and TPicture instead pass a callback that defines a binary "Data"
 * property. RegisterControlClasses hands all the tables to the registry, and ReadComponentTree
 * reads a stream while placing each new control on the windowed control that encloses it.
 */
#include "platform/ui/ControlClasses.h"

#include "platform/FormStreams.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollingControls.h"

// Shared by several tables below: alignment by the check box, radio button, panel and label;
// border style by the edit, panel and form.
const std::vector<String> kAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<String> kBorderStyleNames = {"bsNone",   "bsSingle",     "bsSizeable",
                                               "bsDialog", "bsToolWindow", "bsSizeToolWin"};
// Names for the members of TFont's Style set; the Style property below uses them.
const std::vector<String> kFontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// --- Fonts and pictures -------------------------------------------------------------

TClass TFontClass() {
  using F = TFont;
  // A function-local static is built once, on the first call, and C++ makes that first build
  // thread-safe. Orientation and Pitch pass explicit defaults (0 and fpDefault). Style passes
  // std::nullopt in the default slot.
  static const TClassInfo info(
      "TFont", TPersistentClass(),
      {IntegerProp<F>("Charset", &F::Charset, &F::SetCharset), IntegerProp<F>("Color", &F::Color, &F::SetColor),
       IntegerProp<F>("Height", &F::Height, &F::SetHeight), StringProp<F>("Name", &F::Name, &F::SetName),
       IntegerProp<F>("Orientation", &F::Orientation, &F::SetOrientation, 0),
       EnumProp<F>("Pitch", &F::Pitch, &F::SetPitch, fpDefault, {"fpDefault", "fpVariable", "fpFixed"}),
       SetOfProp<F>("Style", &F::Style, &F::SetStyle, std::nullopt, kFontStyleNames)});
  // Each call returns the address of the same static table.
  return &info;
}

namespace {

// Looks up a registered graphic factory by class name. An unregistered name throws EReadError
// instead of returning null, so the caller can dereference the result without a check.
std::unique_ptr<TGraphic> NewGraphicOfClass(const String& name) {
  if (TGraphicFactory factory = TPicture::FindGraphicClass(name)) return factory();
  throw EReadError("Unknown picture class %s", {name});
}

// The name is stored as one length byte followed by exactly that many characters, with no
// terminator; ReadBuffer is skipped when the length is zero.
String ReadClassName(TStream& stream) {
  uint8_t length = stream.ReadValue<uint8_t>();
  String name(length, '\0');
  if (length) stream.ReadBuffer(name.data(), length);
  return name;
}

// The writer puts the graphic's class name in front of its own data, so the reader can tell which
// graphic type to create before loading the bytes. Data is stored only when the picture has a
// graphic and that graphic is not empty.
void DefinePictureData(TPicture& picture, TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data",
      [&picture](TStream& s) {
        // The class name must be read first because it picks the factory; the bytes that follow
        // belong to that graphic's LoadFromStream.
        std::unique_ptr<TGraphic> graphic = NewGraphicOfClass(ReadClassName(s));
        graphic->LoadFromStream(s);
        // The graphic was built and loaded in full before it is handed to the picture.
        picture.SetGraphic(graphic.get());
      },
      [&picture](TStream& s) {
        // The write order here (length byte, name bytes, then the graphic's own stream) mirrors
        // the reader above.
        const String name = picture.Graphic()->ClassName();
        // The length is narrowed to one byte, matching the single byte ReadClassName reads back.
        const uint8_t length = uint8_t(name.size());
        s.WriteBuffer(&length, 1);
        s.WriteBuffer(name.data(), length);
        picture.Graphic()->SaveToStream(s);
      },
      picture.Graphic() && !picture.Graphic()->Empty());
}

}  // namespace

// Unlike a picture's Data, this one has no class name in front of the bytes; the owner's property
// already fixes the graphic's type. Empty graphics are not stored.
void DefineGraphicData(TGraphic& graphic, TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data", [&graphic](TStream& s) { graphic.LoadFromStream(s); },
      [&graphic](TStream& s) { graphic.SaveToStream(s); }, !graphic.Empty());
}

TClass TBitmapClass() {
  // TBitmap has no published properties; its whole content travels through the Data callback. The
  // static_cast assumes the registry calls this callback only for TBitmap instances.
  static const TClassInfo info("TBitmap", TPersistentClass(), {}, {}, [](TPersistent& instance, TFiler& filer) {
    DefineGraphicData(static_cast<TBitmap&>(instance), filer);
  });
  return &info;
}

TClass TPictureClass() {
  // Forwards to DefinePictureData; the cast assumes the instance is a TPicture, as this table is
  // registered for.
  static const TClassInfo info("TPicture", TPersistentClass(), {}, {}, [](TPersistent& instance, TFiler& filer) {
    DefinePictureData(static_cast<TPicture&>(instance), filer);
  });
  return &info;
}

// --- Controls ---------------------------------------------------------------------

namespace {

// Returns a factory that creates a C with the given owner. Every concrete control table below
// passes one; tables built without it (TControl, TCustomForm) get no factory from this file.
template <class C>
TComponentFactory Make() {
  return [](TComponent* owner) -> TComponent* { return new C(owner); };
}

// ImeMode identifier names, used only by the windowed-control table below.
const std::vector<String> kImeModeNames = {"imDisable", "imClose", "imOpen",    "imDontCare", "imSAlpha",   "imAlpha",
                                          "imHira",    "imSKata", "imKata",    "imChinese",  "imSHanguel", "imHanguel"};

// The properties every control shares. StoredWhen wraps a property with a predicate that decides
// whether it is written at all. BiDiMode, Color, Font and ShowHint are written only while the
// matching Parent* flag is false. Constraints is written only when it holds a limit other than
// zero.
std::vector<TPropInfo> ControlProperties() {
  using C = TControl;
  return {
      IntegerProp<C>("Left", &C::Left, &C::SetLeft),
      IntegerProp<C>("Top", &C::Top, &C::SetTop),
      IntegerProp<C>("Width", &C::Width, &C::SetWidth),
      IntegerProp<C>("Height", &C::Height, &C::SetHeight),
      EnumProp<C>("Align", &C::Align, &C::SetAlign, alNone,
                  {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}),
      SetOfProp<C>("Anchors", &C::Anchors, &C::SetAnchors, akLeft | akTop, {"akLeft", "akTop", "akRight", "akBottom"}),
      StoredWhen<C>(EnumProp<C>("BiDiMode", &C::BiDiMode, &C::SetBiDiMode, bdLeftToRight,
                                {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}),
                    [](const C& c) { return !c.ParentBiDiMode(); }),
      BooleanProp<C>("ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode, true),
      StringProp<C>("Caption", &C::Caption, &C::SetCaption),
      StoredWhen<C>(IntegerProp<C>("Color", &C::Color, &C::SetColor, clWindow),
                    [](const C& c) { return !c.ParentColor(); }),
      BooleanProp<C>("ParentColor", &C::ParentColor, &C::SetParentColor, false),
      StoredWhen<C>(ObjectProp<C>("Font", &C::Font), [](const C& c) { return !c.ParentFont(); }),
      BooleanProp<C>("ParentFont", &C::ParentFont, &C::SetParentFont, true),
      IntegerProp<C>("Cursor", &C::Cursor, &C::SetCursor, crDefault),
      EnumProp<C>("DragMode", &C::DragMode, &C::SetDragMode, dmManual, {"dmManual", "dmAutomatic"}),
      IntegerProp<C>("DragCursor", &C::DragCursor, &C::SetDragCursor, crDrag),
      ComponentProp<C>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu),
      ComponentProp<C>("Action", &C::Action, &C::SetAction),
      BooleanProp<C>("Enabled", &C::Enabled, &C::SetEnabled, true),
      StringProp<C>("Hint", &C::Hint, &C::SetHint),
      StoredWhen<C>(BooleanProp<C>("ShowHint", &C::ShowHint, &C::SetShowHint),
                    [](const C& c) { return !c.ParentShowHint(); }),
      BooleanProp<C>("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true),
      BooleanProp<C>("Visible", &C::Visible, &C::SetVisible, true),
      EnumProp<C>("DragKind", &C::DragKind, &C::SetDragKind, dkDrag, {"dkDrag", "dkDock"}),
      StoredWhen<C>(ObjectProp<C>("Constraints", &C::Constraints), [](const C& c) { return !c.Constraints()->Empty(); }),
      EnumProp<C>("HelpType", &C::HelpType, &C::SetHelpType, htContext, {"htKeyword", "htContext"}),
      StringProp<C>("HelpKeyword", &C::HelpKeyword, &C::SetHelpKeyword),
      IntegerProp<C>("HelpContext", &C::HelpContext, &C::SetHelpContext, 0),
  };
}

// The properties added for windowed controls. TabOrder is written only when the control has a
// parent, and Ctl3D only when it does not follow its parent. TabStop defaults to false here, and
// the edit, button-control and list-box tables restate it with a default of true.
std::vector<TPropInfo> WinControlProperties() {
  using C = TWinControl;
  return {
      StoredWhen<C>(IntegerProp<C>("TabOrder", &C::TabOrder, &C::SetTabOrder), [](const C& c) { return c.Parent(); }),
      BooleanProp<C>("TabStop", &C::TabStop, &C::SetTabStop, false),
      StoredWhen<C>(BooleanProp<C>("Ctl3D", &C::Ctl3D, &C::SetCtl3D, true),
                    [](const C& c) { return !c.ParentCtl3D(); }),
      BooleanProp<C>("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D, true),
      BooleanProp<C>("DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered, false),
      BooleanProp<C>("DockSite", &C::DockSite, &C::SetDockSite, false),
      BooleanProp<C>("UseDockManager", &C::UseDockManager, &C::SetUseDockManager, false),
      EnumProp<C>("ImeMode", &C::ImeMode, &C::SetImeMode, imDontCare, kImeModeNames),
      StringProp<C>("ImeName", &C::ImeName, &C::SetImeName),
  };
}

}  // namespace

// All four limits default to 0; in TSizeConstraints::Apply a maximum of 0 means no upper limit,
// and a minimum of 0 changes nothing.
TClass TSizeConstraintsClass() {
  using S = TSizeConstraints;
  static const TClassInfo info("TSizeConstraints", TPersistentClass(),
                               {IntegerProp<S>("MaxHeight", &S::MaxHeight, &S::SetMaxHeight, 0),
                                IntegerProp<S>("MaxWidth", &S::MaxWidth, &S::SetMaxWidth, 0),
                                IntegerProp<S>("MinHeight", &S::MinHeight, &S::SetMinHeight, 0),
                                IntegerProp<S>("MinWidth", &S::MinWidth, &S::SetMinWidth, 0)});
  return &info;
}

// No factory is passed, unlike the descendant tables; the inherited component table and the shared
// control properties form this level.
TClass TControlClass() {
  static const TClassInfo info("TControl", TComponentClass(), ControlProperties());
  return &info;
}

TClass TWinControlClass() {
  // Adds the windowed properties on top of the TControl table through the parent-class chain.
  static const TClassInfo info("TWinControl", TControlClass(), WinControlProperties(), Make<TWinControl>());
  return &info;
}

TClass TCustomControlClass() {
  // Adds no properties of its own; it exists for the factory and as the parent of the panel
  // tables.
  static const TClassInfo info("TCustomControl", TWinControlClass(), {}, Make<TCustomControl>());
  return &info;
}

TClass TGraphicControlClass() {
  // The parent of the label and image tables; adds only a factory.
  static const TClassInfo info("TGraphicControl", TControlClass(), {}, Make<TGraphicControl>());
  return &info;
}

// --- Edits ------------------------------------------------------------------------

TClass TCustomEditClass() {
  using C = TCustomEdit;
  // UnpublishedProp("Caption") hides the inherited Caption, so an edit's text travels as Text.
  // PasswordChar goes through lambdas as an unsigned byte, so characters above 127 are written as
  // 128 to 255 rather than as negative numbers; '*' is written as 42.
  static const TClassInfo info(
      "TCustomEdit", TWinControlClass(),
      {UnpublishedProp("Caption"), StringProp<C>("Text", &C::Text, &C::SetText),
       BooleanProp<C>("TabStop", &C::TabStop, &C::SetTabStop, true),
       BooleanProp<C>("AutoSelect", &C::AutoSelect, &C::SetAutoSelect, true),
       EnumProp<C>("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, bsSingle, kBorderStyleNames),
       EnumProp<C>("CharCase", &C::CharCase, &C::SetCharCase, ecNormal, {"ecNormal", "ecUpperCase", "ecLowerCase"}),
       IntegerProp<C>("MaxLength", &C::MaxLength, &C::SetMaxLength, 0),
       IntegerProp<C>(
           "PasswordChar", [](const C& c) { return uint8_t(c.PasswordChar()); },
           [](C& c, uint8_t v) { c.SetPasswordChar(char(v)); }, 0),
       BooleanProp<C>("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false),
       BooleanProp<C>("OEMConvert", &C::OEMConvert, &C::SetOEMConvert, false),
       BooleanProp<C>("HideSelection", &C::HideSelection, &C::SetHideSelection, true)},
      Make<TCustomEdit>());
  return &info;
}

TClass TEditClass() {
  // Inherits every property of TCustomEdit and adds only the factory.
  static const TClassInfo info("TEdit", TCustomEditClass(), {}, Make<TEdit>());
  return &info;
}

TClass TCustomMaskEditClass() {
  using C = TCustomMaskEdit;
  // The mask before the text: the text is taken through it.
  static const TClassInfo info(
      "TCustomMaskEdit", TCustomEditClass(),
      {StringProp<C>("EditMask", &C::EditMask, &C::SetEditMask), StringProp<C>("Text", &C::Text, &C::SetText)},
      Make<TCustomMaskEdit>());
  return &info;
}

TClass TCustomMemoClass() {
  using C = TCustomMemo;
  // The memo hides Text, so its content travels only through the Lines string list. It also
  // restates AutoSelect with a default of false, overriding the edit's default of true.
  static const TClassInfo info(
      "TCustomMemo", TCustomEditClass(),
      {UnpublishedProp("Text"), BooleanProp<C>("AutoSelect", &C::AutoSelect, &C::SetAutoSelect, false),
       ObjectProp<C>("Lines", &C::Lines),
       EnumProp<C>("ScrollBars", &C::ScrollBars, &C::SetScrollBars, ssNone,
                   {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}),
       BooleanProp<C>("WantReturns", &C::WantReturns, &C::SetWantReturns, true),
       BooleanProp<C>("WantTabs", &C::WantTabs, &C::SetWantTabs, false),
       BooleanProp<C>("WordWrap", &C::WordWrap, &C::SetWordWrap, true)},
      Make<TCustomMemo>());
  return &info;
}

TClass TMemoClass() {
  // Inherits every memo property and adds only a factory.
  static const TClassInfo info("TMemo", TCustomMemoClass(), {}, Make<TMemo>());
  return &info;
}

// --- Buttons and lists ----------------------------------------------------------------

TClass TButtonControlClass() {
  using C = TButtonControl;
  // Button-style controls default their colour to clBtnFace instead of clWindow, and store it only
  // while they do not follow the parent's colour.
  static const TClassInfo info("TButtonControl", TWinControlClass(),
                               {StoredWhen<C>(IntegerProp<C>("Color", &C::Color, &C::SetColor, clBtnFace),
                                              [](const C& c) { return !c.ParentColor(); }),
                                BooleanProp<C>("TabStop", &C::TabStop, &C::SetTabStop, true)},
                               Make<TButtonControl>());
  return &info;
}

TClass TButtonClass() {
  using C = TButton;
  // ModalResult is stored as a plain integer with a default of 0.
  static const TClassInfo info("TButton", TButtonControlClass(),
                               {BooleanProp<C>("Cancel", &C::Cancel, &C::SetCancel, false),
                                BooleanProp<C>("Default", &C::Default, &C::SetDefault, false),
                                IntegerProp<C>("ModalResult", &C::ModalResult, &C::SetModalResult, 0)},
                               Make<TButton>());
  return &info;
}

TClass TCheckBoxClass() {
  using C = TCheckBox;
  // A check box follows its parent's colour by default (ParentColor true), unlike the
  // button-control base.
  static const TClassInfo info(
      "TCheckBox", TButtonControlClass(),
      {BooleanProp<C>("ParentColor", &C::ParentColor, &C::SetParentColor, true),
       EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taRightJustify, kAlignmentNames),
       BooleanProp<C>("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed, false),
       EnumProp<C>("State", &C::State, &C::SetState, cbUnchecked, {"cbUnchecked", "cbChecked", "cbGrayed"})},
      Make<TCheckBox>());
  return &info;
}

TClass TRadioButtonClass() {
  using C = TRadioButton;
  // TabStop is restated with a default of false, overriding the true of TButtonControl.
  static const TClassInfo info(
      "TRadioButton", TButtonControlClass(),
      {EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taRightJustify, kAlignmentNames),
       BooleanProp<C>("Checked", &C::Checked, &C::SetChecked, false),
       BooleanProp<C>("TabStop", &C::TabStop, &C::SetTabStop, false)},
      Make<TRadioButton>());
  return &info;
}

TClass TListBoxClass() {
  using C = TListBox;
  // Items is an object property, so the list's strings are written through the string-list class's
  // own table.
  static const TClassInfo info(
      "TListBox", TWinControlClass(),
      {BooleanProp<C>("TabStop", &C::TabStop, &C::SetTabStop, true),
       EnumProp<C>("Style", &C::Style, &C::SetStyle, lbStandard,
                   {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual"}),
       BooleanProp<C>("MultiSelect", &C::MultiSelect, &C::SetMultiSelect, false),
       BooleanProp<C>("Sorted", &C::Sorted, &C::SetSorted, false), ObjectProp<C>("Items", &C::Items)},
      Make<TListBox>());
  return &info;
}

// --- Panel, label, image ----------------------------------------------------------------

TClass TCustomPanelClass() {
  using C = TCustomPanel;
  // A plain local vector, used only while the static table below is built on the first call; it
  // supplies the names for both bevel properties.
  const std::vector<String> bevels = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
  // A panel defaults to a raised outer bevel, no inner bevel, centred text and no border style.
  static const TClassInfo info(
      "TCustomPanel", TCustomControlClass(),
      {StoredWhen<C>(IntegerProp<C>("Color", &C::Color, &C::SetColor, clBtnFace),
                     [](const C& c) { return !c.ParentColor(); }),
       EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taCenter, kAlignmentNames),
       EnumProp<C>("BevelInner", &C::BevelInner, &C::SetBevelInner, bvNone, bevels),
       EnumProp<C>("BevelOuter", &C::BevelOuter, &C::SetBevelOuter, bvRaised, bevels),
       IntegerProp<C>("BevelWidth", &C::BevelWidth, &C::SetBevelWidth, 1),
       IntegerProp<C>("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 0),
       EnumProp<C>("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, bsNone, kBorderStyleNames),
       BooleanProp<C>("FullRepaint", &C::FullRepaint, &C::SetFullRepaint, true),
       BooleanProp<C>("Locked", &C::Locked, &C::SetLocked, false),
       BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, false)},
      Make<TCustomPanel>());
  return &info;
}

TClass TPanelClass() {
  // Inherits every panel property and adds only a factory.
  static const TClassInfo info("TPanel", TCustomPanelClass(), {}, Make<TPanel>());
  return &info;
}

TClass TCustomLabelClass() {
  using C = TCustomLabel;
  // A label follows its parent's colour and sizes itself to its text by default. FocusControl is a
  // component reference, written by name.
  static const TClassInfo info(
      "TCustomLabel", TGraphicControlClass(),
      {BooleanProp<C>("ParentColor", &C::ParentColor, &C::SetParentColor, true),
       EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, taLeftJustify, kAlignmentNames),
       BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, true),
       ComponentProp<C>("FocusControl", &C::FocusControl, &C::SetFocusControl),
       EnumProp<C>("Layout", &C::Layout, &C::SetLayout, tlTop, {"tlTop", "tlCenter", "tlBottom"}),
       BooleanProp<C>("ShowAccelChar", &C::ShowAccelChar, &C::SetShowAccelChar, true),
       BooleanProp<C>("Transparent", &C::Transparent, &C::SetTransparent, false),
       BooleanProp<C>("WordWrap", &C::WordWrap, &C::SetWordWrap, false)},
      Make<TCustomLabel>());
  return &info;
}

TClass TLabelClass() {
  // Inherits every label property and adds only a factory.
  static const TClassInfo info("TLabel", TCustomLabelClass(), {}, Make<TLabel>());
  return &info;
}

TClass TImageClass() {
  using C = TImage;
  // Picture is an object property, so the image's graphic is written through TPictureClass and its
  // Data callback.
  static const TClassInfo info(
      "TImage", TGraphicControlClass(),
      {BooleanProp<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, false),
       BooleanProp<C>("Center", &C::Center, &C::SetCenter, false), ObjectProp<C>("Picture", &C::Picture),
       BooleanProp<C>("Proportional", &C::Proportional, &C::SetProportional, false),
       BooleanProp<C>("Stretch", &C::Stretch, &C::SetStretch, false),
       BooleanProp<C>("Transparent", &C::Transparent, &C::SetTransparent, false)},
      Make<TImage>());
  return &info;
}

// --- Forms -----------------------------------------------------------------------------

TClass TCustomFormClass() {
  using C = TCustomForm;
  // A form is stored hidden by default (Visible false) and has no factory in this table.
  // PixelsPerInch passes no default.
  static const TClassInfo info(
      "TCustomForm", TWinControlClass(),
      {StoredWhen<C>(IntegerProp<C>("Color", &C::Color, &C::SetColor, clBtnFace),
                     [](const C& c) { return !c.ParentColor(); }),
       BooleanProp<C>("Visible", &C::Visible, &C::SetVisible, false),
       ComponentProp<C>("ActiveControl", &C::ActiveControl, &C::SetActiveControl),
       EnumProp<C>("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, bsSizeable, kBorderStyleNames),
       EnumProp<C>("DefaultMonitor", &C::DefaultMonitor, &C::SetDefaultMonitor, dmActiveForm,
                   {"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"}),
       BooleanProp<C>("KeyPreview", &C::KeyPreview, &C::SetKeyPreview, false),
       IntegerProp<C>("PixelsPerInch", &C::PixelsPerInch, &C::SetPixelsPerInch),
       BooleanProp<C>("Scaled", &C::Scaled, &C::SetScaled, true),
       EnumProp<C>("Position", &C::Position, &C::SetPosition, poDesigned,
                   {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                    "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}),
       EnumProp<C>("WindowState", &C::WindowState, &C::SetWindowState, wsNormal,
                   {"wsNormal", "wsMinimized", "wsMaximized"})});
  return &info;
}

TClass TFormClass() {
  // The concrete form table adds only the factory.
  static const TClassInfo info("TForm", TCustomFormClass(), {}, Make<TForm>());
  return &info;
}

// --- Menus -----------------------------------------------------------------------------

// A popup menu travels as a component that controls name; its items are
// the program's to build.
TClass TPopupMenuClass() {
  using C = TPopupMenu;
  // Only the alignment and the AutoPopup flag are stored.
  static const TClassInfo info(
      "TPopupMenu", TComponentClass(),
      {EnumProp<C>("Alignment", &C::Alignment, &C::SetAlignment, paLeft, {"paLeft", "paRight", "paCenter"}),
       BooleanProp<C>("AutoPopup", &C::AutoPopup, &C::SetAutoPopup, true)},
      Make<TPopupMenu>());
  return &info;
}

namespace {

// An action travels as a component that controls name (Action); its
// settings are the program's.
TClass TActionClass() {
  static const TClassInfo info("TAction", TComponentClass(), {}, Make<TAction>());
  return &info;
}

}  // namespace

// Registers the constraint and scrolling-control tables, then the string lists, graphics,
// controls, menus, image lists and the action, as two lists.
void RegisterControlClasses() {
  RegisterPersistentClasses(
      {TSizeConstraintsClass(), TControlScrollBarClass(), TScrollingWinControlClass(), TScrollBoxClass()});
  RegisterPersistentClasses({TStringsClass(),         TStringListClass(),      TFontClass(),
                             TBitmapClass(),          TPictureClass(),         TControlClass(),
                             TWinControlClass(),      TCustomControlClass(),   TGraphicControlClass(),
                             TCustomEditClass(),      TEditClass(),            TCustomMaskEditClass(),
                             TCustomMemoClass(),      TMemoClass(),            TButtonControlClass(),
                             TButtonClass(),          TCheckBoxClass(),        TRadioButtonClass(),
                             TListBoxClass(),         TCustomPanelClass(),     TPanelClass(),
                             TCustomLabelClass(),     TLabelClass(),           TImageClass(),
                             TCustomFormClass(),      TFormClass(),            TPopupMenuClass(),
                             TCustomImageListClass(), TDragImageListClass(),   TImageListClass(),
                             TActionClass()});
}

// Reads root and its children from the stream. Each component created along the way is also placed
// under its enclosing component where that makes sense.
void ReadComponentTree(TStream& stream, TComponent& root) {
  TReader reader(stream);
  // Runs for each created child. Only a control nested in a windowed control gets a parent; menus,
  // actions, image lists and controls nested in something other than a windowed control stay owned
  // only, because one of the dynamic_casts yields null.
  reader.OnCreateComponent = [](TComponent& child, TComponent& enclosing) {
    auto* control = dynamic_cast<TControl*>(&child);
    auto* parent = dynamic_cast<TWinControl*>(&enclosing);
    if (control && parent) control->SetParent(parent);
  };
  // The hook has to be set before this call, because components are created while the root is
  // read.
  reader.ReadRootComponent(root);
}
