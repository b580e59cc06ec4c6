#include "framed/FmPopups.h"

#include <algorithm>
#include <cmath>

#include "framed/FmGrafx.h"
#include "platform/Numbers.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ModalLoop.h"

namespace {

// Theme part of the push button (the popup looks like an edit field).
constexpr int BP_PUSHBUTTON = 1, PBS_NORMAL = 1, PBS_PRESSED = 3;

const char* const kCaptions[kCalculatorCells] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                  ".", "+", "-", "*", "\xF7", "C", "=", "", ""};

}  // namespace

// --- Colours ---------------------------------------------------------------------------------

void TFmCalculatorColors::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TFmCalculatorColors*>(source);
  if (!other) return TPersistent::Assign(source);
  for (int i = 0; i < 8; ++i) SetColor(i, other->colors_[i]);
}

TColor TFmCalculatorColors::GetColor(int index) const { return index >= 0 && index < 8 ? colors_[index] : clNone; }

void TFmCalculatorColors::SetColor(int index, TColor color) {
  if (index < 0 || index >= 8) return;
  colors_[index] = color;
  if (owner_) owner_->Invalidate();
}

// --- Calculator ------------------------------------------------------------------------------

TFmCalculator::TFmCalculator(TComponent* owner) : TFmCustomPanel(owner) {
  SetControlStyle(ControlStyle() & ~(csAcceptsControls | csSetCaption | csDoubleClicks));
  SetColor(clWindow);
  SetFlatColorAdjustment(0);
  SetBorderOuter(fsLowered);
  SetTabStop(true);
  SetAutoSize(true);
  MeasureAndSize();
}

TFmCalculator::~TFmCalculator() = default;

bool TFmCalculator::Themed() const { return themeAware_ && fm_themes::Enabled(); }

void TFmCalculator::MeasureAndSize() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SIZE size{};
  GetTextExtentPoint32A(dc, "0", 1, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  digitHeight_ = size.cy;
  AdjustAutoSize();
  Invalidate();
}

// Its keys' square, whatever its children.
bool TFmCalculator::AutoSizeExtent(int& width, int& height) {
  width = height = CalculatorAutoSize(digitHeight_);
  return true;
}

void TFmCalculator::SetResult(double value) {
  if (value == engine_.Result()) return;
  engine_.SetResult(value);
  Invalidate();
}

void TFmCalculator::SetBoldButtons(bool value) {
  if (boldButtons_ == value) return;
  boldButtons_ = value;
  Invalidate();
}

void TFmCalculator::SetThemeAware(bool value) {
  if (themeAware_ == value) return;
  themeAware_ = value;
  Invalidate();
}

void TFmCalculator::SetIsPopup(bool value) {
  isPopup_ = value;
  Invalidate();
}

TFmCalculatorLayout TFmCalculator::Layout() { return LayoutCalculator(ClientRect().Width(), BorderOuter(), isPopup_); }

// In the error state only Clear acts: equals then tells no change, and the
// set key accepts nothing.
void TFmCalculator::PressCell(int cell) {
  const bool acts = !engine_.Error() || cell == ccClear;
  engine_.Press(cell);
  Invalidate();
  if (!acts) return;
  if (cell == ccEquals) Change();
  if (cell == ccSet && isPopup_) SetBtnClick();
}

void TFmCalculator::Change() {
  if (OnChange) OnChange(this);
}

void TFmCalculator::SetBtnClick() {
  if (isPopup_ && OnSetBtnClick) OnSetBtnClick(this);
}

int TFmCalculator::CellAt(int x, int y) {
  const TFmCalculatorLayout l = Layout();
  for (int i = kCalculatorCells - 1; i >= 0; --i)
    if (l.Cells[i].Contains(TPoint(x, y))) return i;
  return kNoCell;
}

void TFmCalculator::SetHotKey(int index) {
  if (hotKey_ == index) return;
  const bool wasDown = hotKey_ == pressedKey_, isDown = index == pressedKey_;
  hotKey_ = index;
  if (wasDown != isDown && HandleAllocated()) {
    RECT r = pressedRect_;
    InvalidateRect(Handle(), &r, FALSE);
  }
}

void TFmCalculator::SetPressedKey(int index) {
  pressedKey_ = index;
  if (HandleAllocated()) {
    RECT r = pressedRect_;
    InvalidateRect(Handle(), &r, FALSE);
  }
}

void TFmCalculator::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TFmCustomPanel::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (!isPopup_ && Visible() && !IsDesigning() && CanFocus()) SetFocus();
  SetHotKey(ClientRect().Contains(TPoint(x, y)) || TRect(0, 0, Width(), Height()).Contains(TPoint(x, y)) ? CellAt(x, y)
                                                                                                        : kNoCell);
  pressedRect_ = hotKey_ == kNoCell ? TRect() : Layout().Cells[hotKey_];
  SetPressedKey(hotKey_);
}

void TFmCalculator::MouseMove(TShiftState shift, int x, int y) {
  TFmCustomPanel::MouseMove(shift, x, y);
  SetHotKey(CellAt(x, y));
}

void TFmCalculator::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TFmCustomPanel::MouseUp(button, shift, x, y);
  if (button == mbLeft) SetPressedKey(kNoCell);
}

void TFmCalculator::Click() {
  // The click comes before the release: it acts while the key is down.
  if (pressedKey_ != hotKey_ || pressedKey_ == ccDisplay) return;
  PressCell(pressedKey_);
  Repaint();
  TFmCustomPanel::Click();
}

void TFmCalculator::KeyDown(uint16_t& key, TShiftState shift) {
  TFmCustomPanel::KeyDown(key, shift);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return PressCell(key - VK_NUMPAD0);
  if (key == VK_DECIMAL) return PressCell(ccDecimal);
  if (key == VK_RETURN) {
    if (isPopup_) {
      engine_.Settle();
      Invalidate();
      return SetBtnClick();
    }
    return PressCell(ccEquals);
  }
  const char c = char(MapVirtualKeyA(key, MAPVK_VK_TO_CHAR) & 0xFF);
  if (!c) return;
  const int cell = CalculatorCellForChar(c, (shift & ssShift) != 0, FormatSettings().DecimalSeparator);
  if (cell != kNoCell) PressCell(cell);
}

void TFmCalculator::Paint() {
  TCanvas* c = Canvas();
  TColor line;
  if (Themed()) {
    line = GetThemePartColor(0);
    TCanvasFrameSurface s(c);
    const TRect inside = PaintBoxOutline(s, TRect(0, 0, Width(), Height()), line);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(inside);
  } else {
    TFmCustomPanel::Paint();
    line = FlatColor();
  }
  c->Font()->Assign(Font());
  if (boldButtons_) c->Font()->SetStyle(c->Font()->Style() | fsBold);
  const TFmCalculatorLayout l = Layout();
  for (int i = 0; i < kCalculatorCells; ++i) {
    if (i == ccSet && !isPopup_) continue;
    if (i == ccDisplay) PaintDisplay(c, l.Cells[i], line);
    else PaintKey(c, l.Cells[i], i);
  }
}

void TFmCalculator::PaintDisplay(TCanvas* c, const TRect& r, TColor lineColor) {
  TCanvasFrameSurface s(c);
  TRect inside = PaintBoxOutline(s, r, lineColor);
  if (Focused()) inside = PaintBoxOutline(s, inside, LightenColor(lineColor, 40));
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(colors_.Display());
  c->Font()->SetColor(colors_.DisplayFont());
  const String text = engine_.DisplayText(FormatSettings());
  const int width = c->TextWidth(text);
  const int x = inside.Right - 2 - width, y = inside.Top + (inside.Height() - digitHeight_) / 2;
  SetTextAlign(c->Handle(), TA_LEFT | TA_TOP);
  c->TextRect(inside, x, y, text);
}

void TFmCalculator::PaintKey(TCanvas* c, TRect r, int index) {
  const bool down = index == pressedKey_ && index == hotKey_;
  const int group = index <= ccDecimal ? 0 : index <= ccDivide ? 1 : 2;
  const TColor face = colors_.GetColor(2 * group + 1), font = colors_.GetColor(2 * group);
  HDC dc = c->Handle();
  bool themed = Themed();
  if (themed) {
    const TRect grown(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    themed = fm_themes::DrawPart(dc, L"BUTTON", BP_PUSHBUTTON, down ? PBS_PRESSED : PBS_NORMAL, grown);
  }
  if (!themed) {
    TCanvasFrameSurface s(c);
    const TFrameStyleEx outer = BorderOuter();
    const bool flat = outer == fsFlat || outer == fsFlatBold || outer == fsFlatRounded;
    TRect inside;
    if (face == clBtnFace) {
      inside = down ? PaintTwoRingButtonEdge(s, r, true) : flat ? PaintFrameStyle(s, r, fsFlat) : PaintTwoRingButtonEdge(s, r, false);
    } else {
      inside = down ? PaintTintedButtonEdges(s, r, face, true)
               : flat ? PaintTintedFrameStyle(s, r, face, fsFlat)
                      : PaintTintedButtonEdges(s, r, face, false);
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(face);
    c->FillRect(inside);
    if (down) r = TRect(r.Left + 2, r.Top + 2, r.Right + 2, r.Bottom + 2);
  }
  SetBkMode(dc, TRANSPARENT);
  c->Font()->SetColor(font);
  ::SetTextColor(dc, ColorToRGB(font));
  RECT text = r;
  if (index != ccSet) {
    DrawTextA(dc, kCaptions[index], -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // The set key: the check mark of the symbol font.
  TFont mark;
  mark.Assign(Font());
  mark.SetName("Marlett");
  mark.SetSize(Font()->Size() + 4);
  mark.SetStyle(0);
  HGDIOBJ old = SelectObject(dc, mark.Handle());
  DrawTextA(dc, "5", 1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
}

void TFmCalculator::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TFmCalculator;
  static constexpr TMessageEntry<C> table[] = {
      {WM_GETDLGCODE, B::Instead, &C::WMGetDlgCode},
      {WM_ERASEBKGND, B::Instead, &C::WMEraseBkgnd},
      {WM_SETFOCUS, B::Before, &C::FocusMoved},
      {WM_KILLFOCUS, B::Before, &C::FocusMoved},
      {CM_FONTCHANGED, B::Before, &C::CMFontChanged},
  };
  DispatchMessageTable<TFmCustomPanel>(this, table, m);
}

void TFmCalculator::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS; }

void TFmCalculator::WMEraseBkgnd(TMessage& m) { m.Result = 1; }

void TFmCalculator::FocusMoved(TMessage&) { Invalidate(); }

void TFmCalculator::CMFontChanged(TMessage&) { MeasureAndSize(); }

// --- Popups ----------------------------------------------------------------------------------

TFmCustomPopup::TFmCustomPopup(TComponent* owner) : TFmCustomPanel(owner) {
  SetBorderWidth(2);
  SetBorderOuter(fsPopup);
  SetFlatColorAdjustment(0);
  SetVisible(false);
}

void TFmCustomPopup::Paint() {
  if (fm_themes::Enabled() &&
      fm_themes::DrawPart(Canvas()->Handle(), L"EDIT", fm_themes::EP_EDITTEXT, fm_themes::ETS_DISABLED, TRect(0, 0, Width(), Height())))
    return;
  TFmCustomPanel::Paint();
}

TFmPopupPanel::TFmPopupPanel(TComponent* owner) : TFmCustomPopup(owner) {
  SetAlignment(taRightJustify);
  SetBounds(0, 0, 100, 100);
  SetControlStyle(ControlStyle() | csAcceptsControls);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetAutoSize(true);
}

TFmPopupPanel::~TFmPopupPanel() = default;

void TFmPopupPanel::ClosePopup() {
  if (!popup_) return;
  popup_->SetCancelled(false);
  PostMessageA(popup_->Handle(), WM_FMCLOSEPOPUP, 0, 0);
}

void TFmPopupPanel::DestroyWnd() {
  ClosePopup();
  TFmCustomPopup::DestroyWnd();
}

bool TFmPopupPanel::PopupAt(TControl* control, int x, int y) {
  if (popup_) return false;
  control_ = control;
  TCustomForm* form = GetParentForm(this);
  TWinControl* active = form ? form->ActiveControl() : nullptr;
  // However the popup ends, even by a handler's failure, the focus goes
  // back where it was and the panel forgets the control and the popup. The
  // popup itself stays until its close message comes, or goes with the panel.
  const auto finish = [&] {
    if (GetActiveWindow() && active && active->CanFocus()) active->SetFocus();
    control_ = nullptr;
    popup_ = nullptr;
  };
  bool accepted = false;
  try {
    if (OnPopup) OnPopup(this);
    HandleNeeded();
    RecreateWnd();
    HandleNeeded();
    popup_ = new TFmPopup(this, control);
    accepted = popup_->Show(x, y);
    if (OnClose) OnClose(this);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return accepted;
}

// A popup freed by its close message while a handler of OnClose still runs
// is no longer the current one.
void TFmPopupPanel::Notification(TComponent* component, TOperation operation) {
  TFmCustomPopup::Notification(component, operation);
  if (operation == opRemove && component == popup_) popup_ = nullptr;
}

TFmPopup::TFmPopup(TFmPopupPanel* panel, TControl* ownerControl)
    : TFmCustomPopup(panel), panel_(panel), ownerControl_(ownerControl) {
  if (TCustomForm* form = GetParentForm(panel)) SetParentWindow(form->Handle());
  SetColor(panel->Color());
  Font()->Assign(panel->Font());
  SetCtl3D(false);
  SetHint(panel->Hint());
  SetShowHint(panel->ShowHint());
  SetBorderOuter(panel->BorderOuter());
  SetFlatColor(panel->FlatColor());
}

void TFmPopup::CreateParams(TCreateParams& p) {
  TFmCustomPopup::CreateParams(p);
  p.Style = WS_POPUP;
  p.ExStyle = 0;
}

void TFmPopup::MoveChildren(TWinControl* from, TWinControl* to) {
  for (int i = from->ControlCount() - 1; i >= 0; --i) from->Controls(i)->SetParent(to);
}

void TFmPopup::PostClose() { PostMessageA(Handle(), WM_FMCLOSEPOPUP, 0, 0); }

// Hidden, the popup lets go of the form it was shown for; its window stays
// for the close message that frees it.
void TFmPopup::Hide() {
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  MoveChildren(this, panel_);
  SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT, 0);
}

bool TFmPopup::Show(int x, int y) {
  TRect owner;
  if (auto* windowed = dynamic_cast<TWinControl*>(ownerControl_)) {
    RECT r;
    GetWindowRect(windowed->Handle(), &r);
    owner = TRect(r);
  } else {
    const TRect b = ownerControl_->BoundsRect();
    const TPoint tl = ownerControl_->Parent()->ClientToScreen(TPoint(b.Left, b.Top));
    owner = TRect(tl.X, tl.Y, tl.X + b.Width(), tl.Y + b.Height());
  }
  MoveChildren(panel_, this);
  for (int i = 0; i < ControlCount(); ++i) {
    auto* c = dynamic_cast<TWinControl*>(Controls(i));
    if (c && c->Enabled() && c->Visible()) {
      focusTarget_ = c;
      break;
    }
  }
  ::SetFocus(panel_->Handle());

  const int width = panel_->Width(), height = panel_->Height();
  int left, top;
  if (x == -1 && y == -1) {
    top = owner.Bottom;
    switch (panel_->Alignment()) {
      case taLeftJustify: left = owner.Left; break;
      case taRightJustify: left = owner.Right - width; break;
      default: left = (owner.Left + owner.Right - width) / 2; break;
    }
  } else {
    left = owner.Left + x;
    top = owner.Top + y;
  }
  const TMonitor monitor = Screen->MonitorFromPoint(TPoint(left, top));
  const TRect work = monitor.Handle ? monitor.WorkareaRect : Screen->WorkAreaRect();
  if (left + width > work.Right) left = work.Right - width;
  if (top + height > work.Bottom) top = owner.Top - height;
  left = std::max(left, int(work.Left));
  top = std::max(top, int(work.Top));
  SetBounds(left, top, width, height);
  SetWindowPos(Handle(), HWND_TOP, left, top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetVisible(true);
  cancelled_ = true;
  return RunUntilClosed();
}

// The popup holds the user until its close message comes (accepted unless
// cancelled), a focus leaves a window, a press lands outside it, or another
// program takes the foreground: as a system drop-down, it goes then and
// leaves the value. Its keys come to it wherever the focus is.
bool TFmPopup::RunUntilClosed() {
  HWND self = Handle();
  bool closed = false, dismissed = false, focusLeft = false;
  // The close message ends the loop from the head of the queue and stays
  // there: dispatched, it frees the popup. One taken all the same (posted
  // while the loop took the message before it) goes back. A focus that
  // leaves ends it the same way, its message left queued.
  const auto closeAhead = [&] {
    if (NextMessageIs(self, WM_FMCLOSEPOPUP)) closed = true;
    if (NextMessageIs(WM_KILLFOCUS)) focusLeft = true;
    return closed || focusLeft;
  };
  const auto closing = [&](const MSG& msg) {
    if (msg.hwnd != self) return TModalAction::Pass;
    closed = true;
    PostClose();
    return TModalAction::End;
  };
  // A press outside dismisses and goes nowhere else.
  const auto pressing = [&](const MSG& msg) {
    if (msg.hwnd == self || IsChild(self, msg.hwnd)) return TModalAction::Pass;
    dismissed = true;
    return TModalAction::End;
  };
  const auto keying = [self](const MSG& msg) {
    SendMessageA(self, msg.message, msg.wParam, msg.lParam);
    return TModalAction::Drop;
  };
  TModalLoop loop;
  loop.Running = [&] { return !dismissed && !closeAhead(); };
  loop.Messages = {{WM_FMCLOSEPOPUP, 0, TModalAction::Pass, closing},
                   {WM_KEYFIRST, WM_KEYLAST, TModalAction::Drop, keying}};
  for (UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,
                     WM_MBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN})
    loop.Messages.push_back({press, 0, TModalAction::End, pressing});
  loop.OnDeactivate = [&] { dismissed = true; };
  loop.Run();
  Hide();
  if (closed) return !cancelled_;
  if (!focusLeft) PostClose();
  return false;
}

void TFmPopup::WndProc(TMessage& m) {
  using B = TBaseCall;
  using P = TFmPopup;
  // Every keyboard message goes to the focus target.
  static constexpr TMessageEntry<P> table[] = {
      {WM_MOUSEACTIVATE, B::Instead, &P::WMMouseActivate},
      {WM_NCACTIVATE, B::Instead, &P::WMNCActivate},
      {WM_SYSCOMMAND, B::Instead, &P::WMSysCommand},
      {WM_FMCLOSEPOPUP, B::Instead, &P::WMClosePopup},
      {WM_KEYDOWN, B::Instead, &P::WMKeyDown},
      {WM_KEYUP, B::Instead, &P::PassKey},
      {WM_CHAR, B::Instead, &P::PassKey},
      {WM_DEADCHAR, B::Instead, &P::PassKey},
      {WM_SYSKEYDOWN, B::Instead, &P::PassKey},
      {WM_SYSKEYUP, B::Instead, &P::PassKey},
      {WM_SYSCHAR, B::Instead, &P::PassKey},
      {WM_SYSDEADCHAR, B::Instead, &P::PassKey},
      {WM_UNICHAR, B::Instead, &P::PassKey},
  };
  RunMessageTable(this, table, m.Msg, m, [this, &m] { TFmCustomPopup::WndProc(m); });
}

void TFmPopup::WMMouseActivate(TMessage& m) { m.Result = MA_NOACTIVATE; }

void TFmPopup::WMNCActivate(TMessage& m) { m.Result = 0; }

void TFmPopup::WMSysCommand(TMessage&) { PostClose(); }

void TFmPopup::WMClosePopup(TMessage&) { delete this; }

void TFmPopup::WMKeyDown(TMessage& m) {
  if (m.WParam == VK_ESCAPE) PostClose();
  PassKey(m);
}

// The keys go to the window procedure of the first control that takes
// them, as if it had the focus; with no such control, the popup's own
// window handles them as any window would. A control of this framework
// raises its key events (KeyDown, KeyPress and their handlers) from the
// notification that comes before the key itself: the key goes to the
// target's window procedure as that notification first, and as itself
// when the events left it.
void TFmPopup::PassKey(TMessage& m) {
  if (!focusTarget_) {
    DefaultHandler(m);
    return;
  }
  m.Result = focusTarget_->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
  if (m.Result == 0) focusTarget_->WindowProc()(m);
}
