// The calculator control: the 27 buttons of the calculator's arithmetic
// (vxCalcEngine) drawn with the control's painter and pressed with the
// mouse and the keyboard. It shows no number itself: the number it works
// on is the text of its host, reached through GetDisplayText and
// SetDisplayText, which a host overrides.
#pragma once

#include <windows.h>

#include <array>
#include <functional>

#include "editors_ext/vxCalcEngine.h"
#include "foundation/vxControlsBase.h"
#include "foundation/vxLookAndFeelPainters.h"

// One button: where it is, how it shows and its caption.
struct TvxButtonInfo {
  TRect Bounds;
  bool Down = false;    // shown pressed
  bool Grayed = false;  // shown disabled, and the mouse does not press it
  TvxCalcButtonKind Kind = cbNone;
  String Text;
};
using TCalcButtons = std::array<TvxButtonInfo, kvxCalcButtonCount>;

using TvxCalcButtonClickEvent = std::function<void(TObject* sender, TvxCalcButtonKind& button)>;
using TvxCalcHidePopupEvent = std::function<void(TObject* sender, int reason)>;

class TvxCustomCalculator : public TvxControl, public TvxCalcEngine {
 public:
  explicit TvxCustomCalculator(TComponent* owner);
  const char* ClassName() const override { return "TvxCustomCalculator"; }

  // With AutoFontSize the buttons and their font grow with the control;
  // without, the buttons are two lines of the font high.
  bool AutoFontSize() const { return autoFontSize_; }
  void SetAutoFontSize(bool value);
  // bsSingle gives a sunken edge (none in a popup).
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  bool ShowFocusRect() const { return showFocusRect_; }
  void SetShowFocusRect(bool value);
  bool IsPopup() const { return isPopup_; }

  const TvxCalcLayout& Layout() const { return layout_; }
  const TvxButtonInfo& Button(TvxCalcButtonKind kind) const { return buttons_[kind]; }
  // The button at a client point (cbNone between buttons).
  TvxCalcButtonKind ButtonAt(int x, int y) const;
  TvxCalcButtonKind HotButton() const { return hotButton_; }
  TvxCalcButtonKind PressedButton() const { return pressedButton_; }
  TvxCalcButtonKind KeyButton() const { return keyButton_; }

  void CopyToClipboard();
  void PasteFromClipboard();

  // The painter the buttons are drawn with: the look-and-feel's.
  virtual TvxLookAndFeelPainterClass GetPainter() { return CurrentPainter(); }
  virtual void HidePopup(TObject* sender, int reason);

  TvxCalcButtonClickEvent OnButtonClick;
  TNotifyEvent OnDisplayChange;
  TNotifyEvent OnResult;
  TvxCalcHidePopupEvent OnHidePopup;

 protected:
  // The arithmetic's hooks.
  void ButtonClicking(TvxCalcButtonKind& button) override;
  void DisplayChanged() override;
  void ResultShown() override;
  void MemoryChanged() override;
  void Beep() override;

  void AdjustWindowParams(TCreateParams& params) override;
  void PaintControl() override;
  void HandleResize() override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseMove(TShiftState shift, int x, int y) override;
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void NotifyMouseLeave(TControl* control) override;
  bool CanFocusOnClick() override { return !isPopup_ && TvxControl::CanFocusOnClick(); }
  void FocusStateChanged() override;
  void FontPropertyChanged() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void Dispatch(TMessage& message) override;

  bool isPopup_ = false;

 private:
  void CalcSize();
  void UpdateMemoryButtons();
  void InvalidateButton(TvxCalcButtonKind kind);
  void PressKeyButton(TvxCalcButtonKind kind);
  TvxButtonState ButtonState(TvxCalcButtonKind kind);
  void HandleEnabledChanged(TMessage&) { Invalidate(); }

  TvxCalcLayout layout_;
  TCalcButtons buttons_;
  bool autoFontSize_ = true;
  TBorderStyle borderStyle_ = bsNone;
  bool showFocusRect_ = true;
  TvxCalcButtonKind hotButton_ = cbNone;
  TvxCalcButtonKind pressedButton_ = cbNone;
  TvxCalcButtonKind keyButton_ = cbNone;
  bool tracking_ = false;
  bool sizing_ = false;
};
