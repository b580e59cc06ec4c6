// The radio group editor and what it is built from:
// - the caption items (a caption and a tag) and the button group: a group
//   box (vxGroupBox.h) with one child button per item, in columns, whose
//   arrow keys move between the buttons;
// - the look-and-feel radio button: the system's button made owner-drawn,
//   so that the painters draw its circle in the normal, hot, pressed and
//   disabled states;
// - the radio group: its edit value is the Value of the checked item (its
//   caption when it has none, DefaultValue when none is checked).
//
// The columns, the placement, the arrow keys and the value mapping are the
// portable rules of vxGroupBoxRules.h.
//
// Files: vxRadioGroup.cpp (items, button group, radio group),
// vxRadioGroupButton.cpp (the radio button and the group's buttons),
// vxRadioGroupView.cpp (the groups' view data and view info, which paint
// the buttons where no child buttons show).
#pragma once

#include <memory>
#include <vector>

#include "editors/vxCheckBox.h"
#include "editors/vxComboBox.h"
#include "editors/vxFilterControlUtils.h"
#include "editors_ext/vxGroupBox.h"
#include "platform/ui/Buttons.h"

class TvxCustomButtonGroupProperties;
class TvxCustomRadioGroup;

// --- Caption items -----------------------------------------------------------------------------

// TvxCaptionItem and TvxCaptionItems: editors/vxCheckBox.h.

// --- Button group ------------------------------------------------------------------------------

// The operation a button-group item reports.
enum TvxButtonGroupChange { bgcAdd, bgcDelete, bgcChanged };

class TvxButtonGroupItem : public TvxCaptionItem {
 public:
  explicit TvxButtonGroupItem(TCollection* collection) : TvxCaptionItem(collection) {}
  const char* ClassName() const override { return "TvxButtonGroupItem"; }
  // Enabled, then the caption-item fields.
  void Assign(const TPersistent* source) override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);

 private:
  bool enabled_ = true;
};

TClass TvxButtonGroupItemClass();

// The items of a button group. Each change reaches the owning properties
// as a change signal, with the item's index and the operation kept for
// the group to read while the signal runs.
class TvxButtonGroupItems : public TvxCaptionItems {
 public:
  TvxButtonGroupItems(TvxCustomButtonGroupProperties* owner, TCollectionItemFactory factory);
  const char* ClassName() const override { return "TvxButtonGroupItems"; }
  TvxButtonGroupItem* Items(int index) const {
    return static_cast<TvxButtonGroupItem*>(TCollection::Items(index));
  }

  bool IsReportingChange() const { return reporting_; }
  int ChangedIndex() const { return changedIndex_; }
  TvxButtonGroupChange ChangeOperation() const { return operation_; }

 protected:
  void Notify(TCollectionItem* item, TCollectionNotification action) override;
  void HandleItemUpdate(TCollectionItem* item) override;

 private:
  void ReportChange(int index, TvxButtonGroupChange operation);

  TvxCustomButtonGroupProperties* properties_;
  int changedIndex_ = -1;
  TvxButtonGroupChange operation_ = bgcChanged;
  bool reporting_ = false;
  bool pending_ = false;
};

class TvxCustomButtonGroupProperties : public TvxCustomGroupBoxProperties {
 public:
  explicit TvxCustomButtonGroupProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  ~TvxCustomButtonGroupProperties() override;
  static TvxCustomEditPropertiesClass ClassInfo();
  // From other button-group properties: the editor's settings, then
  // Columns, the items and WordWrap, in one bracket.
  void Assign(const TPersistent* source) override;

  // Values below 1 become 1.
  int Columns() const { return columns_; }
  void SetColumns(int value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  TvxButtonGroupItems* Items() const { return items_.get(); }
  void SetItems(const TvxButtonGroupItems& value) { items_->Assign(&value); }

  // Three items, A, B and C, in three columns.
  std::unique_ptr<TvxCustomEditProperties> CreateSameClassInstance() const override;
  // The columns the items are laid out in.
  virtual int GetColumnCount();
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  int GetValueOptions() override;
  uint16_t GetSupportedFeatures() override;

 protected:
  virtual std::unique_ptr<TvxButtonGroupItems> CreateItems();
  // Made by the most derived class's constructor.
  void MakeItems() { items_ = CreateItems(); }

 private:
  int columns_ = 1;
  std::unique_ptr<TvxButtonGroupItems> items_;
  bool wordWrap_ = false;
};

// The button group's layout: the group box's, and a view of every button.
// Where no child buttons show (painted by a host, or as a copy), the view
// info paints the buttons itself.
class TvxButtonGroupViewInfo : public TvxGroupBoxViewInfo {
 public:
  const char* ClassName() const override { return "TvxButtonGroupViewInfo"; }
  void PaintContents(TvxCanvas* canvas) override;
  void ShiftBy(int dx, int dy) override;
  // One button: its background unless transparent, its glyph, its caption.
  void PaintButton(TvxCanvas* canvas, const TvxGroupBoxButtonViewInfo& button);
  virtual void DrawButtonCaption(TvxCanvas* canvas, const TvxGroupBoxButtonViewInfo& button) {}
  virtual void DrawButtonGlyph(TvxCanvas* canvas, const TvxGroupBoxButtonViewInfo& button) {}
  virtual bool IsButtonBackgroundTransparent(const TvxGroupBoxButtonViewInfo& button) { return false; }
  // The buttons' view infos are group-box button view infos.
  TvxEditButtonViewInfoClass GetButtonViewInfoClass() override;
  TvxGroupBoxButtonViewInfo& GroupButton(size_t index) const { return *GroupButtons.at(index); }

  std::vector<std::unique_ptr<TvxGroupBoxButtonViewInfo>> GroupButtons;
  TSize GlyphSize;
  // The group's hot and pressed buttons, -1 for none. Kept apart from the
  // editor's button indices, which the editor takes for its own buttons
  // (a press there is handled and clicked as one of them).
  int HotButtonIndex = -1;
  int PressedButtonIndex = -1;
  // taRightJustify: the glyph left of the caption.
  TAlignment GlyphAlignment = taRightJustify;
  // The captions' text flags (the view data's GetDrawTextFlags).
  TvxTextFlags TextFlags = vxGroupButtonTextFlags(false);
};

// Lays the buttons out in their columns inside the group box's client
// area, each with its caption, state and glyph place.
class TvxButtonGroupViewData : public TvxGroupBoxViewData {
 public:
  using TvxGroupBoxViewData::TvxGroupBoxViewData;
  const char* ClassName() const override { return "TvxButtonGroupViewData"; }
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  // The indent of the buttons and the width the columns give up.
  virtual void GetButtonMetrics(int& indent, int& widthReduction) {
    indent = 0;
    widthReduction = 0;
  }
  virtual TSize GetGlyphSize(TvxButtonGroupViewInfo& viewInfo) { return {}; }
  // Beside the glyph and caption of a button, what auto size reckons with:
  // the gap between them and the width the group adds once; for a width
  // given, what the width gains (or loses) and the caption's indent.
  struct TCaptionMetrics {
    int Gap = 0, ExtraWidth = 0, WidthAdjustment = 0, CaptionIndent = 0;
  };
  virtual TCaptionMetrics GetCaptionMetrics(TvxButtonGroupViewInfo&) { return {}; }
  virtual TRect GetCaptionMargins() { return TRect(); }
  // The style every button's view takes.
  virtual TvxEditButtonStyle GetButtonStyle(const TvxButtonGroupViewInfo& viewInfo) { return btsDefault; }
  // The captions' text flags: a single line, except that the captions wrap
  // (with WordWrap) while auto size measures them within a width given.
  virtual TvxTextFlags GetDrawTextFlags();
  // The look-and-feel's native style, where the platform draws themed.
  virtual bool IsNativeStyle();
  // For auto size: the widest caption with its glyph in every column,
  // each row as high as a caption line or a glyph.
  void CalcContentSize(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                       TSize& size) override;

 protected:
  // Set while the content is measured within a given width.
  bool IsMeasuringWithinWidth() const { return measuringWithinWidth_; }
  virtual void SetupButtons(TvxButtonGroupViewInfo& viewInfo);
  // Every button's index, colour, themed and transparent flags and state:
  // hot under the pointer with no button held, pressed while the left
  // button goes down or stays held on it; a group inside another control
  // shows no pointer states of its own. The hot and pressed indices are
  // recorded, and a group with a hot or pressed button is hot. previous
  // holds the states the buttons had.
  void SetupButtonStates(TvxButtonGroupViewInfo& viewInfo, TPoint p, int buttonCode, TShiftState shift,
                         const std::vector<int>& previous);
  // What a button's state brings with it; nothing here.
  virtual void SetupButtonState(TvxButtonGroupViewInfo& viewInfo, TvxGroupBoxButtonViewInfo& button) {}
  virtual void PlaceButtons(TvxButtonGroupViewInfo& viewInfo);

 private:
  bool measuringWithinWidth_ = false;
};

// A group box holding one child button per item, in columns. The derived
// class makes the buttons and gives them their meaning.
class TvxCustomButtonGroup : public TvxCustomGroupBox {
 public:
  explicit TvxCustomButtonGroup(TComponent* owner, TvxCustomEditClass cls, bool inplace = false);
  ~TvxCustomButtonGroup() override;

  TvxCustomButtonGroupProperties* ButtonGroupProperties() {
    return static_cast<TvxCustomButtonGroupProperties*>(ResolveActiveProperties());
  }
  int ButtonCount() const { return int(buttons_.size()); }
  TWinControl* Buttons(int index) const { return buttons_.at(size_t(index)); }
  int IndexOfButton(const TWinControl* button) const;
  int RowCount();

  bool AllowsNonClientCaption() override { return false; }
  // AutoSize sizes the group to its items, except inside another control.
  bool IsAutoSizeActive() override { return TvxCustomEdit::IsAutoSizeActive(); }
  bool IsButtonsAutoWidth() override { return true; }
  bool UsesOwnTabOrder() override { return AcceleratorFocus(); }
  // Activated by a press in its host: the button under the point gets the
  // press (or the release) at its centre.
  void ActivateInplaceByMouse(TShiftState shift, int x, int y, std::unique_ptr<TvxCustomEditData>& data) override;
  // The group counts as focused when it or (standalone) a button is.
  bool IsFocusedWithInner() override;
  // The value is the drawing handle of one of the buttons.
  bool OwnsPaintDC(HDC dc) override;
  // The device context button index draws on.
  virtual HDC GetButtonDrawingHandle(int index) = 0;

 protected:
  // Each button takes the bounds its view in the view info has.
  virtual void PositionButtons();
  virtual TWinControl* CreateButton() = 0;
  virtual void InitButton(TWinControl* button);
  // A button's clicks are its own; a group that makes them its own says so.
  void InnerClicked(TWinControl* inner, bool twice) override {}
  virtual void SyncButtonCount(int count);
  virtual void ApplyButtonColor();
  virtual void SyncButtons();

  void HandlePropertiesChange(TObject* sender) override;
  void ApplyStyleToControl(TObject* sender) override;
  bool RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void CreateContainerHandle() override;
  void ReadState(TReader& reader) override;
  void CursorPropertyChanged() override;
  void HandleEnabledChange() override;

  bool forwardingMouse_ = false;

 private:
  std::vector<TWinControl*> buttons_;
};

// --- Radio button ------------------------------------------------------------------------------

// The look-and-feel radio button's published properties, as form streams
// hold them.
TClass TvxRadioButtonClass();

// The look-and-feel radio button. State codes: 0 disabled, 1 hot, 2 normal,
// 3 pressed.
class TvxRadioButton : public TRadioButton, public IvxMouseTrackingCaller {
 public:
  explicit TvxRadioButton(TComponent* owner);
  ~TvxRadioButton() override;
  const char* ClassName() const override { return "TvxRadioButton"; }

  // Never at design time.
  bool Focused() override { return !IsDesigning() && TRadioButton::Focused(); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  TvxLookAndFeel* LookAndFeel() const { return lookAndFeel_.get(); }
  void SetLookAndFeel(const TvxLookAndFeel& value) { lookAndFeel_->Assign(&value); }
  // A popup menu or a component with the popup-menu interface; anything
  // else is stored as none.
  TComponent* PopupMenu() const { return PopupMenuComponent(); }
  void SetPopupMenu(TComponent* value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  int ButtonState() const { return state_; }
  const TRect& ButtonRect() const { return buttonRect_; }

  // Draws the button into dc (background, circle, caption), as for the
  // system's owner-draw request.
  void DrawOn(HDC dc, bool focusOnly);

  // IvxMouseTrackingCaller.
  void MouseTrackingLeave() override;

  void Dispatch(TMessage& message) override;

 protected:
  virtual void ShrinkCaptionRect(TRect& rect, bool themed);
  virtual bool ShowPopupMenuAt(TComponent* menu, int x, int y);
  virtual void FillBackground();
  virtual void DrawCaption(TvxCanvas* canvas, bool themed);
  virtual bool IsEmbedded() { return false; }
  virtual bool NeedsThemedParentBackground();
  virtual bool IsThemed();
  virtual bool IsTransparentDrawn() { return transparent_ && !IsEmbedded(); }
  virtual bool HasTransparentBackground() { return NeedsThemedParentBackground() || IsTransparentDrawn(); }
  virtual void LookAndFeelChanged() { Invalidate(); }
  virtual void DrawButton(bool focusOnly);
  virtual void UpdateState(int mouseButton, TShiftState shift, TPoint p);
  // The group a button belongs to answers for its look; none here.
  virtual TvxCustomRadioGroup* OwningGroup() { return nullptr; }
  void RefreshStateFromCursor();
  TvxCanvas* ButtonCanvas() const { return canvas_.get(); }
  // Where the circle goes: vertically centred, at the caption's side.
  TRect PlaceButtonRect(TSize extent, bool themed);

  void CreateParams(TCreateParams& params) override;
  void DoEnter() override;
  // OnContextPopup first; unless it handled the request, the popup menu
  // shows at the point (at the client origin from the keyboard).
  void DoContextPopup(TPoint mousePos, bool& handled) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void EnabledChanged() override;
  void NotifyMouseEnter(TControl* control) override;
  void NotifyMouseLeave(TControl* control) override;

 private:
  void MouseLeft();
  void CNDrawItem(TMessage& m);
  void CNMeasureItem(TMessage& m);
  void CNKeyDown(TMessage& m);
  void WMLButtonDown(TMessage& m);
  void WMEraseBkgnd(TMessage& m);
  void WMWindowPosChanged(TMessage& m);
  void CMInvalidate(TMessage& m);
  void BMSetCheck(TMessage& m);

  // Points at the DC of each owner-draw request.
  std::unique_ptr<TvxPaintCanvas> canvas_;
  std::unique_ptr<TvxLookAndFeel> lookAndFeel_;
  TRect buttonRect_;
  int state_ = 2;
  bool transparent_ = false;
  bool wordWrap_ = false;
};

// --- Radio group ---------------------------------------------------------------------------------

class TvxRadioGroupItem : public TvxButtonGroupItem {
 public:
  explicit TvxRadioGroupItem(TCollection* collection) : TvxButtonGroupItem(collection) {}
  const char* ClassName() const override { return "TvxRadioGroupItem"; }
  // Value first, then the button-group item fields.
  void Assign(const TPersistent* source) override;

  const Variant& Value() const { return value_; }
  // An equal value of the same type changes nothing.
  void SetValue(const Variant& value);

 private:
  Variant value_ = Null();
};

TClass TvxRadioGroupItemClass();

// The radio group's items: a button-group collection of radio-group
// items.
class TvxRadioGroupItems : public TvxButtonGroupItems {
 public:
  explicit TvxRadioGroupItems(TvxCustomButtonGroupProperties* owner);
  const char* ClassName() const override { return "TvxRadioGroupItems"; }
  TvxRadioGroupItem* Items(int index) const { return static_cast<TvxRadioGroupItem*>(TCollection::Items(index)); }
};

class TvxCustomRadioGroupProperties : public TvxCustomButtonGroupProperties {
 public:
  // The editor these properties make: TvxRadioGroup.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomRadioGroupProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  // The button-group assignment, then DefaultCaption and DefaultValue.
  void Assign(const TPersistent* source) override;

  TvxRadioGroupItems* Items() const { return static_cast<TvxRadioGroupItems*>(TvxCustomButtonGroupProperties::Items()); }
  TvxRadioGroupItem* Item(int index) const { return Items()->Items(index); }
  const String& DefaultCaption() const { return defaultCaption_; }
  void SetDefaultCaption(const String& value);
  const Variant& DefaultValue() const { return defaultValue_; }
  void SetDefaultValue(const Variant& value);

  // The checked item of a value, -1 for none; and back.
  int ItemIndexOfValue(const Variant& value) const;
  Variant ValueOfItemIndex(int index) const;

  int GetColumnCount() override;
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  bool IsChangeHandledByInnerEdit() override { return true; }
  bool NeedsEditValueComparison() override { return true; }
  bool AreEditValuesEqual(const Variant& a, const Variant& b) override;
  String GetDisplayTextFor(const Variant& value, bool full, bool flag) override;
  uint16_t GetSupportedFeatures() override;
  bool CanRestoreValueOnEnter() override { return true; }
  Variant PrepareDisplayValue(const Variant& value, bool focused) override;

 protected:
  std::unique_ptr<TvxButtonGroupItems> CreateItems() override;

 private:
  String defaultCaption_;
  Variant defaultValue_ = Null();
};

class TvxRadioGroupProperties : public TvxCustomRadioGroupProperties {
 public:
  explicit TvxRadioGroupProperties(TPersistent* owner) : TvxCustomRadioGroupProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// The theme state of a radio button of a group: by its state (0 disabled,
// 1 normal, 2 pressed, 3 hot) and its check.
int vxRadioGroupThemeState(int state, bool checked);

// The button style of a radio group's buttons: embedded, the one of the
// group's look-and-feel kind; standalone, ultra-flat or Office11 for the
// style's border of those names, else by the border the group paints
// (3-D for none and 3-D, flat for single, thick and flat).
TvxEditButtonStyle vxRadioGroupButtonStyle(bool embedded, TvxLookAndFeelKind groupKind,
                                           TvxContainerBorderStyle paintedBorder, TvxContainerBorderStyle styleBorder);
// The look-and-feel kind a button style draws in.
TvxLookAndFeelKind vxLookAndFeelKindOfButtonStyle(TvxEditButtonStyle style);

// One radio button of a group as the group's view info lays it out:
// painted by the group and not themed, the circle stands 1 pixel right.
class TvxRadioGroupButtonViewInfo : public TvxGroupBoxButtonViewInfo {
 public:
  const char* ClassName() const override { return "TvxRadioGroupButtonViewInfo"; }
  TRect GetGlyphRect(TSize glyphSize, TAlignment alignment, bool isPaintCopy) const override;
};

// The radio group's layout: the checked item and the painter of the
// circles.
class TvxCustomRadioGroupViewInfo : public TvxButtonGroupViewInfo {
 public:
  const char* ClassName() const override { return "TvxCustomRadioGroupViewInfo"; }
  // The circle, checked for ItemIndex, in the button's state.
  void DrawButtonGlyph(TvxCanvas* canvas, const TvxGroupBoxButtonViewInfo& button) override;
  // The caption beside the circle in the view info's font and text colour.
  void DrawButtonCaption(TvxCanvas* canvas, const TvxGroupBoxButtonViewInfo& button) override;
  bool IsButtonBackgroundTransparent(const TvxGroupBoxButtonViewInfo& button) override;
  // Radio-group button view infos.
  TvxEditButtonViewInfoClass GetButtonViewInfoClass() override;

  int ItemIndex = -1;
  TvxLookAndFeelPainterClass GlyphPainter = nullptr;
  bool Themed = false;
};

// The paint flag a radio group's view data gives a view info that takes
// a value while the content is measured within a given width.
constexpr uint8_t vxepfMeasuredWithinWidth = 2;

class TvxCustomRadioGroupViewData : public TvxButtonGroupViewData {
 public:
  using TvxButtonGroupViewData::TvxButtonGroupViewData;
  const char* ClassName() const override { return "TvxCustomRadioGroupViewData"; }
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  // The checked item of value (the first for a view data without value),
  // and the measuring paint flag while measuring within a given width.
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
  // Indent 6 and reduction 6 standalone, 1 and 2 embedded.
  void GetButtonMetrics(int& indent, int& widthReduction) override;
  TSize GetGlyphSize(TvxButtonGroupViewInfo& viewInfo) override;
  // Gap 7 and indent 3, or 5 and 1 by a themed circle; 6 more standalone,
  // 1 embedded; a width given loses 6 standalone, 5 embedded.
  TCaptionMetrics GetCaptionMetrics(TvxButtonGroupViewInfo& viewInfo) override;
  TvxEditButtonStyle GetButtonStyle(const TvxButtonGroupViewInfo& viewInfo) override;

 protected:
  // A themed button takes the radio part of the button theme in the state
  // its own state and the check give.
  void SetupButtonState(TvxButtonGroupViewInfo& viewInfo, TvxGroupBoxButtonViewInfo& button) override;

 private:
  // The painter of the circles: the theme's or a skin's when the group
  // has one, else that of the kind the buttons' style draws in.
  TvxLookAndFeelPainterClass GlyphPainter(const TvxButtonGroupViewInfo& viewInfo);
};

// One radio button of a group: it reports being checked to the group,
// hands its keys and mouse to it, and draws as the group's look says.
class TvxCustomRadioGroupButton : public TvxRadioButton, public IvxContainerInnerControl {
 public:
  TvxCustomRadioGroupButton(TvxCustomRadioGroup* group);
  const char* ClassName() const override { return "TvxCustomRadioGroupButton"; }

  void SetChecked(bool value) override;
  // Checks or unchecks the button without telling the group.
  void SetCheckedQuietly(bool value);
  // The device context the button's canvas draws on, none outside its
  // painting.
  HDC CanvasHandle() const {
    TCanvas* canvas = ButtonCanvas()->Canvas();
    return canvas->HandleAllocated() ? canvas->Handle() : nullptr;
  }
  bool CanFocus() override;

  TWinControl* GetControl() override { return this; }
  TWinControl* GetControlContainer() override;

  void Dispatch(TMessage& message) override;

 protected:
  bool IsEmbedded() override;
  bool NeedsThemedParentBackground() override;
  bool IsThemed() override;
  bool IsTransparentDrawn() override;
  // Also when the group's view info draws its background through an event.
  bool HasTransparentBackground() override;
  // The group's event-drawn background, shifted to the button, or the
  // button's own fill.
  void FillBackground() override;
  // Under a skin the button is drawn into a bitmap over the group's
  // skinned background, then copied onto itself.
  void DrawButton(bool focusOnly) override;
  TvxCustomRadioGroup* OwningGroup() override { return group_; }
  void DoEnter() override;
  void DoExit() override;
  void KeyPress(char& key) override;

 private:
  bool BeganGroupDrag();
  void WMLButtonDown(TMessage& m);
  void WMLButtonDblClk(TMessage& m);
  void BNClicked(TMessage& m);

  TvxCustomRadioGroup* group_;
  bool mousePressing_ = false;
  bool notifyingSuppressed_ = false;
  bool inClickCommand_ = false;
};

class TvxCustomRadioGroup : public TvxCustomButtonGroup {
 public:
  explicit TvxCustomRadioGroup(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  static TvxCustomEditClass ClassInfo();

  TvxCustomRadioGroupProperties* GetActiveProperties() {
    return static_cast<TvxCustomRadioGroupProperties*>(ResolveActiveProperties());
  }
  TvxCustomRadioGroupButton* RadioButton(int index) const {
    return static_cast<TvxCustomRadioGroupButton*>(Buttons(index));
  }

  // The checked button's index (-1 for none); the stored index while
  // loading or designing.
  int ItemIndex();
  // Clamped to -1 .. buttons - 1 and stored as the item's value.
  void SetItemIndex(int value);
  String GetDisplayText() override;
  // The value of the item at the index display (DefaultValue for -1).
  void NormalizeEditValue(const Variant& display, Variant& value, bool editingFormat) override;
  // No item checked: the edit value becomes DefaultValue.
  void ResetToDefaultValue() override;
  // While an update lasts, ItemIndex is kept and read as it is while
  // loading; its end applies it as the end of loading does.
  void Updating() override;
  void Updated() override;
  // The checked button takes the focus when it can; otherwise the group.
  void SetFocus() override;
  // False while one of the buttons has the focus.
  bool FocusIsInside() override;
  // In its host the checked button (the first when none is) takes the
  // focus.
  void ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) override;
  void CollectTabOrder(std::vector<TWinControl*>& list) override;
  // The buttons drag, and take the parent's background, as the group does.
  void SetDragMode(TDragMode value) override;
  void SetDragKind(TDragKind value) override;
  void HandleParentBackgroundSwitch() override;
  // Its buttons are its own, as its scroll bars are.
  bool IsInternalScrollControl(TControl* control) override;
  // Its buttons stand where its columns put them: they are never mirrored.
  void FlipChildren(bool) override {}

  // A button of the group became checked by the user.
  void ButtonChecked(TvxCustomRadioGroupButton* button);

  void Dispatch(TMessage& message) override;

 protected:
  void StoreEditValue(const Variant& v) override;
  // Not while a skinned button draws the group's background into its
  // bitmap.
  bool NeedsDataCopyPaint() override;
  // Stores v, brings the buttons in line with its item and reports the
  // change; forced brings them in line even when the index is the same.
  void StoreGroupValue(const Variant& v, bool forced);
  TWinControl* CreateButton() override;
  HDC GetButtonDrawingHandle(int index) override;
  void SyncButtons() override;
  void ApplyButtonColor() override;
  // At the end of loading and of an update: the edit value becomes
  // DefaultValue (unless bound to data), then ItemIndex the stored index.
  void Loaded() override;
  // Designed on a themed parent's background, it repaints whole.
  void HandleResize() override;
  // A button keeps its own keys; in place it takes Tab too, unless Ctrl is
  // held, and embedded the arrows.
  LRESULT InnerDialogCodes(TWinControl* inner, LRESULT own) override;
  // A button's click is the group's, unless the group is being loaded,
  // read or updated; a button's double click is not.
  void InnerClicked(TWinControl* inner, bool twice) override;

 private:
  int CheckedButtonIndex() const;
  void AlignButtonsWith(int index, bool forced);
  void CMCtl3DChanged(TMessage& m);
  bool IsLoadingOrUpdating();
  void ApplyStoredItemIndex();

  int storedItemIndex_ = -1;
  bool drawingButtonBackground_ = false;
  friend class TvxCustomRadioGroupButton;
};

class TvxRadioGroup : public TvxCustomRadioGroup {
 public:
  explicit TvxRadioGroup(TComponent* owner, bool inplace = false) : TvxCustomRadioGroup(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxRadioGroupProperties* Properties() const {
    return static_cast<TvxRadioGroupProperties*>(TvxCustomEdit::Properties());
  }
};

// Edits a radio group's value in a filter as a fixed-list combo box of
// the item captions, compared for equality only. The properties the
// reading and applying take are the radio group's.
class TvxFilterRadioGroupHelper : public TvxFilterComboBoxHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  // The combo box's items become the captions, in order; a fixed list
  // without the radio group's default-values provider and handlers.
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
  // The combo box's item -1 gives DefaultValue and DefaultCaption; any
  // other the item's Value (Null stays Null) and its caption.
  void GetFilterValueAndText(TvxCustomEdit* edit, TvxCustomEditProperties* properties, String& text,
                             Variant& value) const override;
  TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass type, bool extended) const override;
  // The combo box's item becomes the one of value.
  void ApplyFilterValue(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                        const Variant& value) const override;
  bool IsDisplayValueUsed() const override { return true; }
};

// Module start: registers the radio group's properties with the
// edit-properties registry, unless they are there already, and its filter
// helper. Module end takes the helper back; the registry entry stays.
void vxRegisterRadioGroup();
void vxUnregisterRadioGroup();
