#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/ui/ControlsShared.h"
#include "platform/ui/Docking.h"
#include "platform/ui/Forms.h"

// --- TWinControl: children, tab order, focus ------------------------------------------

void TWinControl::InsertControl(TControl* control) {
  if (control->parent_) control->parent_->RemoveControl(control);
  control->parent_ = this;
  controls_.push_back(control);
  if (control->IsWindowed()) {
    auto* w = static_cast<TWinControl*>(control);
    tabList_.push_back(w);
    // A top-level window cannot become a child: it is made again below us.
    w->parentWindow_ = nullptr;
    w->DestroyHandle();
  }
  if (control->ParentColor()) control->Perform(CM_PARENTCOLORCHANGED);
  if (control->ParentFont()) control->Perform(CM_PARENTFONTCHANGED);
  if (control->ParentShowHint()) control->Perform(CM_PARENTSHOWHINTCHANGED);
  if (control->ParentBiDiMode()) control->Perform(CM_PARENTBIDIMODECHANGED);
  control->Perform(CM_PARENTCTL3DCHANGED);
  control->UpdateAnchorRules();
  if (control->IsWindowed()) static_cast<TWinControl*>(control)->UpdateShowing();
  control->Invalidate();
  Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  if (control->parent_ != this) return;
  control->Invalidate();
  if (controls_shared::mouseControl == control) controls_shared::mouseControl = nullptr;
  if (control->IsWindowed()) {
    auto* w = static_cast<TWinControl*>(control);
    if (TCustomForm* form = GetParentForm(this)) form->ControlDestroyed(w);
    tabList_.erase(std::find(tabList_.begin(), tabList_.end(), w));
    // A window cannot outlive its parent window: it is made again under the
    // next parent.
    w->DestroyHandle();
  }
  controls_.erase(std::find(controls_.begin(), controls_.end(), control));
  control->parent_ = nullptr;
  Realign();
}

bool TWinControl::ContainsControl(TControl* control) const {
  for (TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!allowWinControls && c->IsWindowed()) continue;
    if (!c->Visible() || (!allowDisabled && !c->Enabled())) continue;
    if (!c->BoundsRect().Contains(p)) continue;
    TPoint local{p.X - c->Left(), p.Y - c->Top()};
    if (c->Perform(CM_HITTEST, 0, MAKELPARAM(local.X, local.Y)) != 0) return c;
  }
  return nullptr;
}

int TWinControl::TabOrder() const {
  if (!parent_) return -1;
  auto& list = parent_->tabList_;
  return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!parent_) return;
  auto& list = parent_->tabList_;
  list.erase(std::find(list.begin(), list.end(), this));
  order = std::clamp(order, 0, int(list.size()));
  list.insert(list.begin() + order, this);
}

void TWinControl::SetTabStop(bool value) {
  if (tabStop_ == value) return;
  tabStop_ = value;
  if (handle_) {
    LONG style = GetWindowLongA(handle_, GWL_STYLE);
    SetWindowLongA(handle_, GWL_STYLE, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  for (TWinControl* child : tabList_) child->CollectTabOrder(list);
}

void TWinControl::CollectTabOrder(std::vector<TWinControl*>& list) {
  list.push_back(this);
  GetTabOrderList(list);
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = int(list.size());
  int start = int(std::find(list.begin(), list.end(), current) - list.begin());
  if (start == n) start = goForward ? n - 1 : 0;
  int i = start;
  for (int step = 0; step < n; ++step) {
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[i];
    if (c == current) break;
    if (!c->CanFocus() || (checkTabStop && !c->TabStop())) continue;
    if (checkParent && c->Parent() != this) continue;
    return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop);
  if (next) next->SetFocus();
}

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (form) form->FocusControl(this);
  else if (handle_) ::SetFocus(handle_);
}

bool TWinControl::Showing() { return handle_ && IsWindowVisible(handle_); }

void TWinControl::SetCtl3D(bool value) {
  parentCtl3D_ = false;
  ChangeCtl3D(value);
}

void TWinControl::ChangeCtl3D(bool value) {
  if (ctl3D_ == value) return;
  ctl3D_ = value;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool value) {
  if (parentCtl3D_ == value) return;
  parentCtl3D_ = value;
  if (value && Parent()) Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
  for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (parentCtl3D_ && Parent()) ChangeCtl3D(Parent()->Ctl3D());
}

// A request at a screen point ((-1, -1) from the keyboard) that lies in
// area (client coordinates) runs DoContextPopup, then the control's own
// menu, at the pointer or, from the keyboard, at the client origin.
// Answers whether either took it.
bool TControl::TakeContextPopup(TPoint screen, const TRect& area) {
  if (IsDesigning()) return false;
  const bool fromKeyboard = screen.X == -1 && screen.Y == -1;
  const TPoint p = fromKeyboard ? screen : ScreenToClient(screen);
  if (!fromKeyboard && !area.Contains(p)) return false;
  bool handled = false;
  DoContextPopup(p, handled);
  if (handled) return true;
  TPopupMenu* menu = GetPopupMenu();
  if (!menu || !menu->AutoPopup()) return false;
  const TPoint at = fromKeyboard ? ClientToScreen(TPoint(0, 0)) : screen;
  menu->SetPopupComponent(this);
  menu->Popup(at.X, at.Y);
  return true;
}

// A request from the pointer over a graphic child is the child's first
// (it has no window the system could ask). What the child left, and a
// request from the keyboard or over the window's client area, is the
// control's; what neither took (a request over the frame, a control
// without a menu) goes on: the system hands it to the parent. The window's
// own client area, not ClientRect, which a descendant may narrow to its
// content (the request over an editor's button is the editor's).
void TWinControl::WMContextMenu(TMessage& m) {
  const TPoint screen = m.Point();
  const bool fromKeyboard = screen.X == -1 && screen.Y == -1;
  if (!fromKeyboard && m.Result == 0)
    if (TControl* child = ControlAtPos(ScreenToClient(screen), false, false))
      m.Result = child->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
  if (m.Result == 0 && TakeContextPopup(screen, TWinControl::ClientRect())) m.Result = 1;
  if (m.Result == 0) DefaultHandler(m);
}

void TWinControl::SetVisible(bool visible) {
  if (Visible() == visible) return;
  TControl::SetVisible(visible);
  UpdateShowing();
}

void TWinControl::SetParent(TWinControl* parent) {
  TControl::SetParent(parent);
}

void TWinControl::SetEnabled(bool enabled) {
  if (Enabled() == enabled) return;
  TControl::SetEnabled(enabled);
  if (handle_) EnableWindow(handle_, enabled);
}

// The window itself is scaled first, its children then, all under one
// alignment: the children's anchors then measure from the new size.
void TWinControl::ChangeScale(int m, int d) {
  if (m == d || d == 0) return;
  DisableAlign();
  try {
    TControl::ChangeScale(m, d);
    for (TControl* c : std::vector<TControl*>(controls_)) c->ChangeScale(m, d);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

void TWinControl::ScaleBy(int m, int d) {
  const int left = Left(), top = Top();
  ChangeScale(m, d);
  if (m != d && d != 0) SetBounds(left, top, Width(), Height());
}

namespace {

TAlign MirroredAlign(TAlign align) {
  if (align == alLeft) return alRight;
  if (align == alRight) return alLeft;
  return align;
}

// A control held by one side only is held by the other; held by both, or
// by neither, it stays so.
TAnchors MirroredAnchors(TAnchors anchors) {
  const TAnchors sides = anchors & (akLeft | akRight);
  if (sides == akLeft || sides == akRight) anchors ^= akLeft | akRight;
  return anchors;
}

}  // namespace

// All children move under one alignment, so that the aligned ones are laid
// out once, from their mirrored sides.
void TWinControl::FlipChildren(bool allLevels) {
  if (controls_.empty()) return;
  TRect area = ClientRect();
  AdjustClientRect(area);
  DisableAlign();
  try {
    for (TControl* c : std::vector<TControl*>(controls_)) {
      c->SetAlign(MirroredAlign(c->Align()));
      c->SetAnchors(MirroredAnchors(c->Anchors()));
      c->SetBounds(area.Left + area.Right - c->Left() - c->Width(), c->Top(), c->Width(), c->Height());
      if (allLevels && c->IsWindowed()) static_cast<TWinControl*>(c)->FlipChildren(true);
    }
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

// --- TWinControl: input method ---------------------------------------------------------

void TWinControl::SetImeMode(TImeMode value) {
  if (imeMode_ == value) return;
  imeMode_ = value;
  if (handle_ && GetFocus() == handle_) SetIme();
}

void TWinControl::SetImeName(const String& value) {
  if (imeName_ == value) return;
  imeName_ = value;
  if (handle_ && GetFocus() == handle_) SetIme();
}

namespace {

// The keyboard layout whose input method the system describes as name.
HKL FindImeLayout(const String& name) {
  const int count = GetKeyboardLayoutList(0, nullptr);
  std::vector<HKL> layouts(size_t(std::max(count, 0)));
  if (count <= 0 || GetKeyboardLayoutList(count, layouts.data()) != count) return nullptr;
  for (HKL layout : layouts) {
    if (!ImmIsIME(layout)) continue;
    char description[256] = {};
    const UINT length = ImmGetDescriptionA(layout, description, sizeof description - 1);
    if (length && SameText(String(description, length), name)) return layout;
  }
  return nullptr;
}

// The conversion mode each opening mode asks for.
DWORD ConversionOf(TImeMode mode) {
  switch (mode) {
    case imSAlpha: return IME_CMODE_ALPHANUMERIC;
    case imAlpha: return IME_CMODE_ALPHANUMERIC | IME_CMODE_FULLSHAPE;
    case imHira: return IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    case imSKata: return IME_CMODE_NATIVE | IME_CMODE_KATAKANA;
    case imKata: return IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE;
    case imChinese: return IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    case imSHanguel: return IME_CMODE_NATIVE;
    default: return IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;  // imHanguel
  }
}

}  // namespace

void TWinControl::SetIme() {
  if (!handle_) return;
  if (!imeName_.empty())
    if (HKL layout = FindImeLayout(imeName_)) ActivateKeyboardLayout(layout, 0);
  // A window given its context back before any other mode applies.
  if (imeMode_ != imDisable && detachedIme_) {
    ImmAssociateContext(handle_, detachedIme_);
    detachedIme_ = nullptr;
  }
  if (imeMode_ == imDontCare) return;
  if (imeMode_ == imDisable) {
    if (HIMC context = ImmAssociateContext(handle_, nullptr)) detachedIme_ = context;
    return;
  }
  HIMC context = ImmGetContext(handle_);
  if (!context) return;
  ImmSetOpenStatus(context, imeMode_ != imClose);
  if (imeMode_ != imClose && imeMode_ != imOpen) {
    DWORD conversion = 0, sentence = 0;
    ImmGetConversionStatus(context, &conversion, &sentence);
    ImmSetConversionStatus(context, ConversionOf(imeMode_), sentence);
  }
  ImmReleaseContext(handle_, context);
}

void TWinControl::Broadcast(TMessage& m) {
  for (size_t i = 0; i < controls_.size(); ++i) {
    controls_[i]->windowProc_(m);
    if (m.Result != 0) return;
  }
}

// --- TWinControl: bounds and alignment ---------------------------------------------------

void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (!handle_) return TControl::SetBounds(left, top, width, height);
  CheckNewSize(width, height);
  if (left != left_ || top != top_ || width != width_ || height != height_) {
    // The window's move has the parent lay out its anchored children
    // again, this one among them: its rules hold the bounds asked for, or
    // it would be put back where it was.
    SetAnchorRules(TRect(left, top, left + width, top + height));
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  UpdateAnchorRules();
}

// Takes the bounds from the window after the system moved or sized it.
void TWinControl::UpdateBounds() {
  RECT r{};
  GetWindowRect(handle_, &r);
  HWND parentWnd = GetParent(handle_);
  if ((GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) && parentWnd) MapWindowPoints(nullptr, parentWnd, (POINT*)&r, 2);
  TControl::ChangeBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Without a window the client area is what the frame leaves of the bounds,
// asked through the message a window would get, so that a control that
// draws its own frame answers as it will with one.
TRect TWinControl::ClientRect() {
  RECT r{};
  if (handle_) {
    GetClientRect(handle_, &r);
    return TRect(r);
  }
  r = {0, 0, Width(), Height()};
  Perform(WM_NCCALCSIZE, FALSE, LPARAM(&r));
  return TRect(0, 0, std::max<int>(r.right - r.left, 0), std::max<int>(r.bottom - r.top, 0));
}

// The system's part of a frame: border, caption, menu bar and scroll bars,
// from the styles the window would be made with.
void TWinControl::ExcludeSystemFrame(RECT& rect) {
  struct MeasuringFrame {
    MeasuringFrame() { ++controls_shared::framesMeasured; }
    ~MeasuringFrame() { --controls_shared::framesMeasured; }
  };
  TCreateParams p;
  {
    MeasuringFrame measuring;
    CreateParams(p);
  }
  RECT frame{};
  AdjustWindowRectEx(&frame, p.Style, (p.Style & WS_CHILD) ? FALSE : HasMenuBar(), p.ExStyle);
  rect.left -= frame.left;
  rect.top -= frame.top;
  rect.right -= frame.right;
  rect.bottom -= frame.bottom;
  if (p.Style & WS_VSCROLL) {
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    (p.ExStyle & WS_EX_LEFTSCROLLBAR) ? rect.left += bar : rect.right -= bar;
  }
  if (p.Style & WS_HSCROLL) rect.bottom -= GetSystemMetrics(SM_CYHSCROLL);
}

TPoint TWinControl::ClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(Handle(), &p);
  return TPoint(p);
}

void TWinControl::EnableAlign() {
  if (--alignLevel_ == 0 && realignPending_) Realign();
}

void TWinControl::Realign() {
  if (alignLevel_ > 0 || IsDestroying()) {
    realignPending_ = true;
    return;
  }
  realignPending_ = false;
  TRect r = ClientRect();
  AdjustClientRect(r);
  DisableAlign();
  AlignControls(nullptr, r);
  --alignLevel_;
}

// Lays out the aligned children in the order top, bottom, left, right,
// client, each taking its strip from what remains of r; then moves the
// anchored children so that their anchored sides keep their distances.
void TWinControl::AlignControls(TControl* control, TRect& r) {
  static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign a : order) {
    for (TControl* c : controls_) {
      if (c->Align() != a || !c->Visible()) continue;
      switch (a) {
        case alTop:
          c->ChangeBounds(r.Left, r.Top, r.Width(), c->Height());
          r.Top += c->Height();
          break;
        case alBottom:
          c->ChangeBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
          r.Bottom -= c->Height();
          break;
        case alLeft:
          c->ChangeBounds(r.Left, r.Top, c->Width(), r.Height());
          r.Left += c->Width();
          break;
        case alRight:
          c->ChangeBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
          r.Right -= c->Width();
          break;
        default: c->ChangeBounds(r.Left, r.Top, r.Width(), r.Height()); break;
      }
      if (c->IsWindowed()) {
        auto* w = static_cast<TWinControl*>(c);
        if (w->handle_)
          SetWindowPos(w->handle_, nullptr, c->Left(), c->Top(), c->Width(), c->Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
  }
  TRect client = ClientRect();
  for (TControl* c : controls_) {
    TAnchors a = c->Anchors();
    if (c->Align() != alNone || (a & (akRight | akBottom)) == 0) continue;
    if (c->anchorBase_.cx == 0 && c->anchorBase_.cy == 0) continue;
    TRect b = c->anchorBounds_;
    int dw = client.Width() - c->anchorBase_.cx, dh = client.Height() - c->anchorBase_.cy;
    if (a & akRight) {
      if (a & akLeft) b.Right += dw;
      else b.Left += dw, b.Right += dw;
    }
    if (a & akBottom) {
      if (a & akTop) b.Bottom += dh;
      else b.Top += dh, b.Bottom += dh;
    }
    c->ChangeBounds(b.Left, b.Top, b.Width(), b.Height());
    if (c->IsWindowed() && static_cast<TWinControl*>(c)->handle_)
      SetWindowPos(static_cast<TWinControl*>(c)->handle_, nullptr, b.Left, b.Top, b.Width(), b.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}
