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
#include "foundation/vxLookAndFeelPainters.h"

// How a grayed state is drawn.
enum TvxCheckBoxNullValueShowingStyle { nssUnchecked, nssInactive, nssGrayedChecked };

// The interaction state of the square.
enum TvxCheckBoxBoxState { cbbsNormal, cbbsHot, cbbsPressed, cbbsDisabled };

// The Button theme's check-box state: check state x 4 + box state + 1.
int vxCheckThemeState(TvxCheckBoxState state, TvxCheckBoxBoxState box);

// The cell of a user glyph strip of count cells that shows a state: the
// strip holds unchecked, checked and grayed, then the same three pressed.
// A cell beyond the strip falls back to one inside it, so that any count
// of 1 or more is safe.
int vxCheckGlyphCellIndex(TvxCheckBoxState state, TvxCheckBoxBoxState box, int count);
// A strip is drawn only when it has count cells at least one pixel wide.
bool vxCheckGlyphUsable(const TBitmap* glyph, int count);

// How a square that neither a skin nor the theme draws is framed: the
// frame style follows the editor's border style, a single or thick frame
// takes Color, and the flat frames light up when focused or in design.
struct TvxCheckBoxFrame {
  TvxEditBorderStyle Style = ebs3D;
  TColor Color = clBtnShadow;
  bool DesignMode = false;
  bool Focused = false;
};

// The frame style of a border style: hot tracking with the box hot or
// focused raises it one step (none to flat, single to thick, flat to 3-D).
TvxEditBorderStyle vxCheckBoxFrameStyle(TvxEditBorderStyle border, bool hotTracked);

// The check mark of the drawn squares, a monochrome mask of the system
// check-box size: black where the system's unchecked and checked cells
// differ, white where they agree. Made at module start; nil before.
void vxLoadCheckMarkMask();
void vxFreeCheckMarkMask();
HBITMAP vxCheckMarkMask();

// Draws the square in r: the background first when fill is set, then a
// cell of the user glyph strip when it is usable; else, with a frame, the
// frame and a mark of the editor's own (the mask in the flat looks, the
// system's check-box drawing in the others); else the painter's (skin or
// theme) check box in the button state of box. A grayed state is drawn
// unchecked with nssUnchecked and as an inactive square with nssInactive.
void vxDrawCheckBoxSquare(TvxCanvas* canvas, const TRect& r, TvxCheckBoxState state, TvxCheckBoxBoxState box,
                          TvxLookAndFeelPainterClass painter, TColor background, bool fill,
                          TvxCheckBoxNullValueShowingStyle nullStyle, TBitmap* glyph = nullptr,
                          int glyphCount = 0, const TvxCheckBoxFrame* frame = nullptr);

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
  TBitmap* Glyph();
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
  // The edit value of a state; Empty for anything but the three states.
  Variant StateValue(int state) const;

  bool NeedsEditValueComparison() override { return true; }
  bool AreEditValuesEqual(const Variant& a, const Variant& b) override;
  String GetDisplayTextFor(const Variant& value, bool full, bool flag) override;
  bool IsActivationChar(char ch) override { return ch == ' '; }
  bool IsEditValueValid(const Variant& value) override;
  bool CanRestoreValueOnEnter() override { return true; }
  bool SupportsValidation() override { return true; }
  bool IsChangeHandledByInnerEdit() override { return true; }
  // A check box is laid out with no editor border.
  TvxCustomEditViewDataClass GetViewDataClass() override;

 private:
  bool IsNewStateValue(const Variant& value, bool nullAllowed) const;

  bool allowGrayed_ = false;
  bool immediatePost_ = false;
  std::unique_ptr<TBitmap> glyph_;
  int glyphCount_ = 6;
  TvxCheckBoxNullValueShowingStyle nullStyle_ = nssGrayedChecked;
  String displayChecked_ = "True";
  String displayUnchecked_ = "False";
  String displayGrayed_;
  Variant valueChecked_ = true;
  Variant valueUnchecked_ = false;
  Variant valueGrayed_ = Null();
};

class TvxCustomCheckBox : public TvxCustomEdit {
 public:
  explicit TvxCustomCheckBox(TComponent* owner, TvxCustomEditClass cls = ClassInfo());
  static TvxCustomEditClass ClassInfo();
  TvxCustomCheckBoxProperties* CheckProperties() const;

  TvxCheckBoxState State();
  // Refused for a read-only editor when the user toggles.
  void SetState(TvxCheckBoxState value);
  // True only for cbsChecked.
  bool Checked() { return State() == cbsChecked; }
  void SetChecked(bool value) { SetState(value ? cbsChecked : cbsUnchecked); }
  // The user's toggle: unchecked to grayed (AllowGrayed) or checked,
  // checked to unchecked, grayed to checked; OnClick, OnChange, then
  // posting with ImmediatePost.
  virtual void Toggle();

  // The square's state now: disabled, pressed (left button held inside
  // after a press inside, or Space held), hot (the mouse over it), normal.
  TvxCheckBoxBoxState BoxState();
  // Layout in client coordinates: the square, the caption area and the
  // focus rectangle (empty unless focused).
  TRect CheckRect();
  TRect CaptionRect();
  TRect FocusRect() { return FocusRect(Focused()); }
  TRect FocusRect(bool focused);
  // The painter that draws the square: the skin's, the theme's or the
  // look-and-feel's.
  TvxLookAndFeelPainterClass CheckPainter();
  // Whether the square is the editor's own drawing (neither skin nor
  // theme), and then its frame.
  bool DrawsOwnSquare();
  TvxCheckBoxFrame SquareFrame(bool focused);

  void Dispatch(TMessage& message) override;
  bool UsesParentColorByDefault() override { return true; }
  bool UsesFramedWindowRegion() override { return false; }
  int GetPainterEditState() override { return Enabled() ? 0 : 1; }

 protected:
  void StoreEditValue(const Variant& v) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyUp(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyPress(char& key) override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseMove(TShiftState shift, int x, int y) override;
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoExit() override;
  void TextPropertyChanged() override;
  void PaintControl() override;
  void NotifyMouseEnter(TControl* control) override;
  void NotifyMouseLeave(TControl* control) override;

 private:
  void CMDialogChar(TMessage& m);
  void TrackMouse(int x, int y);
  // Repaints when the square's look changed.
  void RefreshBox();

  bool spaceHeld_ = false;
  bool mousePressed_ = false;
  bool mouseInside_ = false;
  TvxCheckBoxBoxState paintedBox_ = cbbsNormal;
};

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
void vxCheckBoxInitialize();
void vxCheckBoxFinalize();
