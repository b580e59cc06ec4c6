// The check-box editor: a square that is unchecked, checked or grayed with
// a caption beside it. The three states map onto edit values of any type
// (ValueUnchecked, ValueChecked, ValueGrayed); the user toggles it with the
// mouse, the Space key or the caption's accelerator, and every toggle goes
// through Toggle. The square is drawn by the look-and-feel painter of the
// control (skin, theme or drawn frame).
#pragma once

#include <memory>

#include "editors/vxComboBox.h"
#include "editors/vxEdit.h"
#include "editors/vxEditStyles.h"
#include "editors/vxEditViewData.h"
#include "editors/vxTextEditView.h"
#include "foundation/vxClasses.h"
#include "platform/ui/Actions.h"
#include "foundation/vxLookAndFeelPainters.h"

// How a grayed state is drawn.
enum TvxCheckBoxNullValueShowingStyle { nssUnchecked, nssInactive, nssGrayedChecked };

// The interaction state of the square.
enum TvxCheckBoxBoxState { cbbsNormal, cbbsHot, cbbsPressed, cbbsDisabled };

// The Button theme's check-box state: check state x 4 + box state + 1.
int vxCheckThemeState(TvxCheckBoxState state, TvxCheckBoxBoxState box);

// The cell of a user glyph strip of count cells that shows a state: the
// cells form sets of 3 (three-state, or a count divisible by 3 or odd) or
// 2, the plain ones first, then the same pressed. A cell beyond the strip
// falls back to one inside it, so that any count of 1 or more is safe.
int vxCheckGlyphCellIndex(TvxCheckBoxState state, TvxCheckBoxBoxState box, bool threeState, int count);
// A strip is drawn only when it has count cells at least one pixel wide.
bool vxCheckGlyphUsable(const TBitmap* glyph, int count);

// The frame style of a border style: hot tracking with the box hot or
// focused raises it one step (none to flat, single to thick, flat to 3-D).
TvxEditBorderStyle vxCheckBoxFrameStyle(TvxEditBorderStyle border, bool hotTracked);

// The check mark of the drawn squares, a monochrome mask of the system
// check-box size: black where the system's unchecked and checked cells
// differ, white where they agree. vxBuildCheckMarkMask makes a new one
// from the system's check-box bitmap (nil when there is none);
// vxLoadCheckMarkMask keeps it for the process, at module start.
HBITMAP vxBuildCheckMarkMask();
void vxLoadCheckMarkMask();
void vxFreeCheckMarkMask();
HBITMAP vxCheckMarkMask();

// Draws the square in r, over background when fill is set: a cell of the
// user glyph strip when it is usable; else the skin's check box in the
// button state of box; else, native, the theme's; else a frame in the
// frame style (a single or thick one in frameColor, the flat ones lit
// when focused or in design) and the editor's own mark (the mask in the
// flat looks, the system's check-box drawing in the others). A grayed
// state is drawn unchecked with nssUnchecked.
void vxDrawCheckBoxSquare(TvxCanvas* canvas, const TRect& r, TvxCheckBoxState state, TvxCheckBoxBoxState box,
                          TBitmap* glyph, int glyphCount, TvxEditBorderStyle frameStyle, bool native,
                          TColor frameColor, TColor background, bool fill, bool designMode, bool focused,
                          bool threeStateGlyph, TvxLookAndFeelPainterClass skinPainter,
                          TvxCheckBoxNullValueShowingStyle nullStyle);

// The size of the square: a usable glyph cell, else the skin's check box,
// else the theme's when the Button class draws themed, else the system's.
TSize vxCheckMarkSize(const TBitmap* glyph, int glyphCount, TvxLookAndFeelPainterClass skinPainter, bool native);

// How far inside the square its drawn frame begins: none for a native,
// glyph or skinned square, else 2 less the frame style's border width.
int vxCheckBoxFrameInset(TvxEditBorderStyle frameStyle, bool native, bool hasGlyph, bool skinned);

// The caption in its rectangle, in font and colour, with the canvas text
// flags; etched as disabled text unless enabledLook.
void vxDrawCheckBoxCaption(TvxCanvas* canvas, const String& caption, const TRect& r, const TFont* font,
                           TColor color, TvxTextFlags flags, bool enabledLook);

class TvxCustomCheckBoxViewInfo;

// The focus rectangle of a laid-out check box, empty unless it is focused
// and shows one: stand-alone (or with its caption in place) beside a
// caption that is not centred, or in place, centred, with paint flag 16.
// Centred it is the client rectangle less a pixel; else it frames the
// caption area (fullFocusRect) or the text in it.
TRect vxCalcCheckBoxFocusRect(TvxCanvas* canvas, const TvxCustomCheckBoxViewInfo& info, bool inplace,
                              bool showsCaptionInplace, bool fullFocusRect);

class TvxCustomCheckBoxProperties : public TvxCustomEditProperties {
 public:
  explicit TvxCustomCheckBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value);
  bool ImmediatePost() const { return immediatePost_; }
  void SetImmediatePost(bool value);
  // A strip of user-drawn squares, GlyphCount cells wide; made on first
  // use. A count below 1 is refused.
  TBitmap* GetGlyph();
  TBitmap* GlyphIfAny() const { return glyph_.get(); }
  void SetGlyph(const TBitmap* value);
  int GlyphCount() const { return glyphCount_; }
  void SetGlyphCount(int value);
  TvxCheckBoxNullValueShowingStyle NullStyle() const { return nullStyle_; }
  void SetNullStyle(TvxCheckBoxNullValueShowingStyle value);
  String DisplayChecked() const { return displayChecked_; }
  void SetDisplayChecked(const String& value);
  String DisplayUnchecked() const { return displayUnchecked_; }
  void SetDisplayUnchecked(const String& value);
  String DisplayGrayed() const { return displayGrayed_; }
  void SetDisplayGrayed(const String& value);
  // A form stream carries a display text only when it differs, ignoring
  // case, from the resource text of its state.
  bool ShouldStoreDisplayChecked() const;
  bool ShouldStoreDisplayUnchecked() const;
  bool ShouldStoreDisplayGrayed() const;
  // The focus rectangle covers the whole caption area, not the text.
  bool FullFocusRect() const { return fullFocusRect_; }
  void SetFullFocusRect(bool value);
  // The caption wraps.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool value);
  // In place, the square follows Alignment instead of being centred.
  bool UseAlignmentWhenInplace() const { return useAlignmentWhenInplace_; }
  void SetUseAlignmentWhenInplace(bool value);
  // The caption of older streams: moved to the control's Caption at the
  // next properties change, and never written.
  const String& Caption() const { return caption_; }
  void SetCaption(const String& value);
  bool IsCaptionAssigned() const { return captionAssigned_; }
  void ClearCaptionAssigned() { captionAssigned_ = false; }
  // Whether the caption is painted in place (never here; descendants may).
  virtual bool ShowsCaptionInplace() { return false; }

  // A new checked or unchecked value is taken while loading, else only
  // when it is not Null and exactly equals none of the three values; the
  // grayed value likewise, but it may be Null. A refused value is ignored.
  const Variant& ValueChecked() const { return valueChecked_; }
  void SetValueChecked(const Variant& value);
  const Variant& ValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(const Variant& value);
  const Variant& ValueGrayed() const { return valueGrayed_; }
  void SetValueGrayed(const Variant& value);
  // Sets all three when they differ pairwise and the checked and unchecked
  // ones are not Null.
  void SetStateValues(const Variant& checked, const Variant& unchecked, const Variant& grayed);

  // Checked when value equals ValueChecked, unchecked when it equals
  // ValueUnchecked, else grayed (Null, Empty and unknown values).
  TvxCheckBoxState GetCheckState(const Variant& value) const;
  // The value equals none of the three state values: it reads as grayed.
  bool IsUnknownValue(const Variant& value) const;
  // The edit value of a state; Empty for anything but the three states.
  Variant StateValue(int state) const;

  bool NeedsEditValueComparison() override { return true; }
  bool AreEditValuesEqual(const Variant& a, const Variant& b) override;
  int GetValueOptions() override { return TvxCustomEditProperties::GetValueOptions() | 2; }
  uint16_t GetSupportedFeatures() override { return 0x5AD; }
  // The check state of the value (GetCheckState), as an integer.
  Variant PrepareDisplayValue(const Variant& value, bool focused) override;
  String GetDisplayTextFor(const Variant& value, bool full, bool flag) override;
  bool IsActivationChar(char ch) override { return ch == ' '; }
  bool IsEditValueValid(const Variant& value) override;
  bool CanRestoreValueOnEnter() override { return true; }
  bool SupportsValidation() override { return true; }
  bool IsChangeHandledByInnerEdit() override { return true; }
  TvxCustomEditClass GetEditControlClass() override;
  // A check box is laid out with no editor border.
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;

 private:
  bool IsNewStateValue(const Variant& value, bool nullAllowed) const;

  bool allowGrayed_ = false;
  bool immediatePost_ = false;
  std::unique_ptr<TBitmap> glyph_;
  int glyphCount_ = 6;
  TvxCheckBoxNullValueShowingStyle nullStyle_ = nssGrayedChecked;
  bool fullFocusRect_ = false;
  bool multiLine_ = false;
  bool useAlignmentWhenInplace_ = false;
  String caption_;
  bool captionAssigned_ = false;
  String displayChecked_ = "True";
  String displayUnchecked_ = "False";
  String displayGrayed_;
  Variant valueChecked_ = true;
  Variant valueUnchecked_ = false;
  Variant valueGrayed_ = Null();
};

// The check box's settings as a form keeps them: the published ones of
// the check box properties.
class TvxCheckBoxProperties : public TvxCustomCheckBoxProperties {
 public:
  explicit TvxCheckBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomCheckBoxProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// The check box's layout and look, filled by its view data with or
// without a control: a host paints a check box in place through it. It
// keeps the caption as the text view keeps its text (Text, TextRect,
// TextOutFlags, Font, TextColor).
class TvxCustomCheckBoxViewInfo : public TvxCustomTextEditViewInfo {
 public:
  const char* ClassName() const override { return "TvxCustomCheckBoxViewInfo"; }
  // The box and check states, then the editor's.
  void CopyFrom(const TvxContainerViewInfo& source) override;
  // The background, the square, the caption and the focus frame.
  void PaintContents(TvxCanvas* canvas) override;
  void DrawTextContent(TvxCanvas* canvas) override;
  // The check rectangle when the box or the check state differs.
  std::unique_ptr<TvxRegion> ChangedRegionSince(const TvxContainerViewInfo& previous) override;
  bool HasHotPart() override { return true; }
  bool IsPointOnActivePart(TPoint) override { return true; }
  String GetHintTextAt(TPoint) override { return String(); }
  void ShiftBy(int dx, int dy) override;
  bool InvalidateChangedPartsInRect(TWinControl* control, const TRect& inner,
                                    const TvxCustomEditViewInfo* previous) override;
  bool NeedsFullRepaintOnStateChange() override { return false; }
  // Also keeps the box state as the previous one.
  void RememberButtonStates() override;
  // The caption is drawn in its colour, not etched.
  bool IsCaptionEnabledLook() const;

  TAlignment CaptionAlignment = taLeftJustify;
  int FrameInset = 0;
  TvxEditBorderStyle FrameStyle = ebsNone;
  TColor FrameColor = clBtnShadow;
  TBitmap* Glyph = nullptr;  // the properties', not owned
  int GlyphCount = 0;
  TvxCheckBoxBoxState PrevBoxState = cbbsNormal;
  TRect CheckRect;
  TvxCheckBoxBoxState BoxState = cbbsNormal;
  TRect FocusRect;
  bool HasGlyph = false;
  bool CaptionColorAssigned = false;
  // The caption takes the painter's editor text colour, moved only where
  // that cannot be read on what lies under it.
  bool TextColorFromSkin = false;
  TvxCheckBoxNullValueShowingStyle NullStyle = nssGrayedChecked;
  TvxCheckBoxState CheckState = cbsUnchecked;
};

// Lays a check box out: the square beside its caption, the box state from
// the mouse and the Space key, the focus rectangle and the measure. It
// works with a control (Edit set) or for a host that paints in place.
class TvxCustomCheckBoxViewData : public TvxCustomEditViewData {
 public:
  using TvxCustomEditViewData::TvxCustomEditViewData;
  const char* ClassName() const override { return "TvxCustomCheckBoxViewData"; }
  TvxEditBorderStyle GetEffectiveBorderStyle() override { return ebsNone; }
  TRect GetBorderExtent() override { return IsInplace() ? InplaceOffsets : TRect(); }
  bool IsShadowDrawn() override { return false; }
  void CompleteViewInfo(TvxCustomEditViewInfo& viewInfo) override;
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
  void GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits, TSize& minContentSize,
                                  TvxCustomEditViewInfo& viewInfo, TSize& extents) override;
  // The canvas text flags of the caption.
  virtual TvxTextFlags GetCaptionTextFlags();

  TvxCustomCheckBoxProperties* CheckBoxProperties() const;
  // The control holds the Space key down.
  bool IsSpaceKeyHeld() const;

 protected:
  // The caption area: the client rectangle less the text offsets.
  void CompleteViewInfoWithTextArea(TvxCustomCheckBoxViewInfo& info);

 private:
  TAlignment EffectiveAlignment(const TvxCustomCheckBoxViewInfo& info);
  TvxCheckBoxBoxState CalcBoxState(const TvxCustomCheckBoxViewInfo& info, TPoint p, int buttonCode,
                                   TShiftState shift);
  // Whether the Button class draws themed for this look and feel.
  bool IsNativeCheck();
  TRect CalcFocusRect(TvxCanvas* canvas, const TvxCustomCheckBoxViewInfo& info);
};

// The style of a check box: no editor border is drawn.
class TvxCheckBoxStyle : public TvxEditStyle {
 public:
  using TvxEditStyle::TvxEditStyle;
  const char* ClassName() const override { return "TvxCheckBoxStyle"; }
  bool DrawsBorder() override { return false; }
};
TClass TvxCheckBoxStyleClass();

class TvxCustomCheckBox : public TvxCustomEdit {
 public:
  explicit TvxCustomCheckBox(TComponent* owner, TvxCustomEditClass cls = ClassInfo());
  static TvxCustomEditClass ClassInfo();
  TvxCustomCheckBoxProperties* CheckProperties() const;

  TvxCheckBoxState GetState();
  // The edit value of a state (0 unchecked, 1 checked, 2 grayed) from the
  // active properties; Empty for anything else.
  void NormalizeEditValue(const Variant& state, Variant& value, bool focused) override;
  // Refused for a read-only editor when the user toggles. While the box is
  // read from a stream the state is kept and applied once it is loaded.
  void SetState(TvxCheckBoxState value);
  // True only for cbsChecked.
  bool GetChecked() { return GetState() == cbsChecked; }
  void SetChecked(bool value) { SetState(value ? cbsChecked : cbsUnchecked); }
  // The user's toggle: unchecked to grayed (AllowGrayed) or checked,
  // checked to unchecked, grayed to checked; OnClick, OnChange, then
  // posting with ImmediatePost.
  virtual void Toggle();
  // A form stream carries State unless a linked action gives the same.
  bool ShouldStoreState();

  // The square's state now: disabled, pressed (left button held inside
  // after a press inside, or Space held), hot (the mouse over it), normal.
  TvxCheckBoxBoxState BoxState();
  bool IsSpaceKeyHeld() const { return spaceHeld_; }
  // Layout in client coordinates, from the view info laid out now: the
  // square, the caption area and the focus rectangle (empty unless
  // focused).
  TRect CheckRect();
  TRect CaptionRect();
  TRect FocusRect();
  TvxCustomCheckBoxViewInfo* CheckViewInfo() const;

  bool UsesParentColorByDefault() override { return true; }
  // Stand-alone, the window is cut to the frame bounds: a transparent
  // border's margin is the parent's to paint.
  bool UsesFramedWindowRegion() override { return !IsEmbeddedEditor(); }
  int GetPainterEditState() override { return Enabled() ? 0 : 1; }
  TvxContainerStyleValues GetUnsupportedStyleValues() override;
  TvxEditSizeProperties GetAutoSizeConstraints() override;
  // Unchecked.
  void ResetToDefaultValue() override;
  // Native and stand-alone, with ParentBackground and not Transparent: the
  // parent's themed background shows behind the box.
  bool NeedsParentBackground() override;
  // Native with a transparent border, the frame lies 2 pixels inside.
  TRect GetFrameBounds() override;

 protected:
  void StoreEditValue(const Variant& v) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyUp(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyPress(char& key) override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseMove(TShiftState shift, int x, int y) override;
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // A press and a release inside toggle: the box went from pressed to hot
  // in a recalculation that a mouse event started.
  void ContainerStateChanged() override;
  // Losing the focus ends a Space press without toggling.
  void DoExit() override;
  void TextPropertyChanged() override;
  void PaintControl() override;
  void HandlePropertiesChange(TObject* sender) override;
  void Loaded() override;
  bool CanClickWhileLoading() override { return IsDataStorageBound(); }
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TControlActionLinkClass GetActionLinkClass() override;
  void Dispatch(TMessage& message) override;
  void NotifyMouseEnter(TControl* control) override;
  void NotifyMouseLeave(TControl* control) override;

 private:
  void HandleDialogChar(TMessage& m);
  // The release never makes a click of the platform's own: a click is
  // the toggle's.
  void HandleLButtonUp(TMessage& m);
  bool IsNativeBox();
  // What shows behind a native box follows the parent.
  void HandleParentColorChanged(TMessage& m);
  void TrackMouse(int x, int y);
  // Repaints the square when its look changed.
  void RefreshBox();
  // Lays the view info out for the moment (the mouse as the box tracks it).
  void LayOut();
  void InvalidateCheckRect();
  void ApplyAutoSize();

  bool spaceHeld_ = false;
  bool mousePressed_ = false;
  bool mouseInside_ = false;
  bool loading_ = false;
  bool stateSetWhileLoading_ = false;
  TvxCheckBoxState loadedState_ = cbsUnchecked;
  TvxCheckBoxBoxState paintedBox_ = cbbsNormal;
};

// The caption colour for r of canvas, where its background is already
// painted: preferred, unless it cannot be read there at all (under 2:1),
// then the nearest colour that reads.
TColor vxCheckBoxCaptionColor(TvxCanvas* canvas, const TRect& r, TColor preferred);

// Sets the box's Checked without OnClick and with change events held.
void vxCheckBoxSetCheckedLocked(TvxCustomCheckBox* box, bool value);

// The link of a check box to an action: the action's Checked sets the box
// (unless the box is grayed) without firing OnClick.
class TvxCheckBoxActionLink : public TControlActionLink {
 public:
  explicit TvxCheckBoxActionLink(TControl* client) : TControlActionLink(client) {}
  const char* ClassName() const override { return "TvxCheckBoxActionLink"; }
  TvxCustomCheckBox* CheckBox() const { return static_cast<TvxCustomCheckBox*>(Client()); }
  // A custom action, and a client that is not grayed.
  bool IsCheckedLinked() const;
  void SetChecked(bool value) override;
};

// Collection items with a caption and a tag, for the group editors.
class TvxCaptionItem : public TCollectionItem {
 public:
  explicit TvxCaptionItem(TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TvxCaptionItem"; }
  void Assign(const TPersistent* source) override;

  const String& Caption() const { return caption_; }
  // A new caption re-sorts a sorted collection, else reports the change.
  void SetCaption(const String& value);
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t value);

 private:
  String caption_;
  intptr_t tag_ = 0;
};

// Caption items, sorted (when Sorted) by caption, ignoring case as the
// locale compares.
class TvxCaptionItems : public TvxOwnedInterfacedCollection {
 public:
  TvxCaptionItems(TPersistent* owner, TCollectionItemFactory factory)
      : TvxOwnedInterfacedCollection(owner, std::move(factory)) {}
  const char* ClassName() const override { return "TvxCaptionItems"; }
  TvxCaptionItem* Items(int index) const { return static_cast<TvxCaptionItem*>(TCollection::Items(index)); }
  TvxCaptionItem* GetCaptionItem(int index) const { return Items(index); }
  const String& GetItemCaption(int index) const { return Items(index)->Caption(); }

 protected:
  int CompareOrder(TCollectionItem* item1, TCollectionItem* item2) override;
};

TClass TvxCaptionItemClass();

class TvxCheckBox : public TvxCustomCheckBox {
 public:
  explicit TvxCheckBox(TComponent* owner) : TvxCustomCheckBox(owner, ClassInfo()) {}
  static TvxCustomEditClass ClassInfo();
};

// How a filter row types a check box's value: a fixed list of the checked
// and the unchecked value's texts, in that order; no choice is Null. Only
// the equality operators (1, 2, 9, 10) apply.
class TvxFilterCheckBoxHelper : public TvxFilterComboBoxHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  void PrepareFilterProperties(TvxCustomEditProperties* properties, const TvxCustomEditProperties& source,
                               bool keep) const override;
  void GetFilterValueAndText(TvxCustomEdit* edit, TvxCustomEditProperties* properties, String& text,
                             Variant& value) const override;
  void ApplyFilterValue(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                        const Variant& value) const override;
  TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass type, bool extended) const override;
  bool IsDisplayValueUsed() const override { return true; }
};

// Module start and end: the check box's properties and filter helper in
// the editors' registries, and the check-mark mask.
void vxCheckBoxModuleInitialize();
void vxCheckBoxModuleFinalize();
