/*
 * Skinned painting for buttons and panels, plus a frame controller drawn like a form. Each custom
 * controller hooks its window procedure with a message table and sends painting messages to its
 * own Paint while the skin is active. Its painter wraps the device context in a TCanvas and a
 * TvxCanvas and takes the look-and-feel painter through the controller. A view info reads live
 * window state such as bounds, enabled, focus and hover for that painter. Descendant constructors
 * install their own view info through SetViewInfo, which also rebuilds the painter that points at
 * it.
 */
#include "skins/vdSkinsFormControls.h"

#include "foundation/vxGeometry.h"
#include "foundation/vxGraphics.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Panel.h"

namespace {

// BeginPaint and EndPaint of a control painter around a scope.
class TPaintScope {
 public:
  // Pairs BeginPaint with EndPaint so an owned DC is released even on an early return or
  // exception; copying is deleted so EndPaint runs only once.
  TPaintScope(TvdSkinCustomControlPainter* painter, HDC dc) : painter_(painter) { painter_->BeginPaint(dc); }
  ~TPaintScope() { painter_->EndPaint(); }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;

 private:
  TvdSkinCustomControlPainter* painter_;
};

// The registered controller of the window's parent form, when the program
// lets the control be skinned.
TvdSkinWinController* ParentFormController(TvdSkinWinController* self) {
  // Without a VCL control there is no parent form to search, so no controller and no skin painter.
  TWinControl* control = self->Control();
  if (!control) return nullptr;
  TCustomForm* form = GetParentForm(control);
  // The form itself is excluded, and a form without a handle cannot be looked up, so both give no
  // controller.
  if (!form || form == control || !form->HandleAllocated() || !vdSkinFormControllers()) return nullptr;
  if (!self->CanSkinControl()) return nullptr;
  return vdSkinFormControllers()->FindByHandle(form->Handle());
}

}  // namespace

// --- View infos -------------------------------------------------------------------------------

TRect TvdSkinCustomControlViewInfo::GetBounds() const {
  // Bounds are window-relative, with the origin at 0,0 and the size of the whole window rectangle,
  // because the painter draws on a window DC (DCX_WINDOW) and not only the client area.
  const TRect r = vxWindowScreenRectOrEmpty(Controller->Handle());
  return {0, 0, r.Width(), r.Height()};
}

bool TvdSkinCustomControlViewInfo::IsEnabled() const { return IsWindowEnabled(Controller->Handle()); }
bool TvdSkinCustomControlViewInfo::IsFocused() const { return GetFocus() == Controller->Handle(); }

// Hot only when this window is the topmost one under the cursor; a child window over it, or a
// failed GetCursorPos, gives false.
bool TvdSkinCustomControlViewInfo::IsHot() const {
  POINT cursor{};
  return GetCursorPos(&cursor) && WindowFromPoint(cursor) == Controller->Handle();
}

TvdSkinButtonViewInfo::TvdSkinButtonViewInfo(TvdSkinCustomController* controller)
    : TvdSkinCustomControlViewInfo(controller) {
  if (TWinControl* control = controller->Control()) Caption = control->Text();
  UpdateState();
}

// Priority is pressed, then hot, then default or normal; SetState then turns any of these into
// disabled for a disabled window.
void TvdSkinButtonViewInfo::UpdateState() {
  TvxButtonState state = IsDefault ? vxbsDefault : vxbsNormal;
  if (SendMessageA(Controller->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED)
    state = vxbsPressed;
  else if (IsHot())
    state = vxbsHot;
  SetState(state);
}

// Redraws only on a real change, so repeated mouse moves with the same state cause no repainting.
void TvdSkinButtonViewInfo::SetState(TvxButtonState state) {
  if (!IsEnabled()) state = vxbsDisabled;
  if (state == State) return;
  State = state;
  if (Controller->IsSkinActive()) Controller->Redraw(true);
}

void TvdSkinButtonViewInfo::SetDefault(bool value) {
  if (IsDefault == value) return;
  IsDefault = value;
  UpdateState();
}

bool TvdSkinButtonViewInfo::IsMultiLine() const {
  return GetWindowLongA(Controller->Handle(), GWL_STYLE) & BS_MULTILINE;
}

// --- The control painter ----------------------------------------------------------------------

TvdSkinCustomControlPainter::TvdSkinCustomControlPainter(TvdSkinCustomControlViewInfo* viewInfo)
    : viewInfo_(viewInfo), vxCanvas_(std::make_unique<TvxCanvas>(&canvas_)) {}

TvdSkinCustomControlPainter::~TvdSkinCustomControlPainter() = default;

// A null DC means the painter gets its own cached window DC, which EndPaint releases; a DC that is
// passed in is only borrowed and never released here. Every BeginPaint must be matched by
// EndPaint.
void TvdSkinCustomControlPainter::BeginPaint(HDC dc) {
  ownsDC_ = dc == nullptr;
  HWND wnd = viewInfo_->Controller->Handle();
  dc_ = ownsDC_ ? GetDCEx(wnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE) : dc;
  canvas_.SetHandle(dc_);
}

void TvdSkinCustomControlPainter::EndPaint() {
  // The canvas is detached before the DC is released so it keeps no handle that is no longer
  // valid.
  canvas_.SetHandle(nullptr);
  if (ownsDC_ && dc_) ReleaseDC(viewInfo_->Controller->Handle(), dc_);
  dc_ = nullptr;
  ownsDC_ = false;
}

TvxLookAndFeelPainterClass TvdSkinCustomControlPainter::SkinPainter() const {
  return viewInfo_->Controller->GetSkinPainter();
}

void TvdSkinCustomControlPainter::DrawParentBackground(bool withSiblings) {
  if (TWinControl* control = viewInfo_->Controller->Control())
    vxDrawParentBackgroundBehind(control, vxCanvas_.get(), viewInfo_->GetBounds(), withSiblings);
}

// The skin paints only the button face, with an empty caption; the text is drawn here so that word
// wrapping and the button's own font can be used.
void TvdSkinCustomControlPainter::DrawButton(const String& caption, const TRect& r, TvxButtonState state,
                                             bool multiLine, TFont* font) {
  TvxLookAndFeelPainterClass painter = SkinPainter();
  if (!painter) return;
  painter->PaintPushButton(vxCanvas_.get(), r, "", state, true, clDefault, clDefault, false);
  if (caption.empty()) return;
  canvas_.Brush()->SetStyle(bsClear);
  if (font) canvas_.Font()->Assign(font);
  canvas_.Font()->SetColor(painter->ButtonGlyphColor(state, clDefault));
  HDC dc = canvas_.Handle();
  SetBkMode(dc, TRANSPARENT);
  RECT rc = r;
  // DT_VCENTER works only with DT_SINGLELINE, so wrapped text is centred by hand below.
  UINT format = DT_CENTER | (multiLine ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  if (multiLine) {
    // Centre the wrapped block vertically.
    RECT measure = rc;
    DrawTextA(dc, caption.c_str(), int(caption.size()), &measure, format | DT_CALCRECT);
    const int height = measure.bottom - measure.top;
    // Example: a 40-pixel button with a 26-pixel wrapped block moves the top down by 7, and the
    // bottom is set to top plus 26.
    rc.top += (r.Height() - height) / 2;
    rc.bottom = rc.top + height;
  }
  DrawTextA(dc, caption.c_str(), int(caption.size()), &rc, format);
}

void TvdSkinCustomControlPainter::DrawFocusRect(const TRect& r) {
  // The frame is drawn with a solid brush, after DrawButton left the brush clear for its text.
  canvas_.Brush()->SetStyle(bsSolid);
  vxCanvas_->DrawFocusFrame(r);
}

// --- TvdSkinCustomController ------------------------------------------------------------------------

TvdSkinCustomController::TvdSkinCustomController(HWND wnd) : TvdSkinWinController(wnd) {
  SetViewInfo(std::make_unique<TvdSkinCustomControlViewInfo>(this));
}

TvdSkinCustomController::~TvdSkinCustomController() {
  // Unhooking first stops further messages from reaching a controller whose painter and view info
  // are being destroyed. The painter goes before the view info because it holds a raw pointer to
  // it.
  UnhookWindowProc();
  painter_.reset();
  viewInfo_.reset();
}

void TvdSkinCustomController::SetViewInfo(std::unique_ptr<TvdSkinCustomControlViewInfo> viewInfo) {
  // The new painter is built against the incoming view info before ownership moves. The assignment
  // destroys the old painter, which pointed at the old view info, before that view info is
  // replaced.
  painter_ = std::make_unique<TvdSkinCustomControlPainter>(viewInfo.get());
  viewInfo_ = std::move(viewInfo);
}

TvdSkinWinController* TvdSkinCustomController::FindParentController(HWND) { return ParentFormController(this); }

void TvdSkinCustomController::WndProc(TMessage& message) {
  using C = TvdSkinCustomController;
  static constexpr TMessageEntry<C> table[] = {
      {WM_PAINT, TBaseCall::Instead, &C::PaintSkinned},
      {WM_ERASEBKGND, TBaseCall::Instead, &C::EraseSkinned},
  };
  // Messages not in the table go straight to the base procedure.
  RunMessageTable(this, table, message.Msg, message, [this, &message] { TvdSkinWinController::WndProc(message); });
}

void TvdSkinCustomController::PaintSkinned(TMessage& message) {
  // With the skin inactive, or when WMPaint declines, the window paints itself as usual.
  if (!IsSkinActive() || !WMPaint(message)) TvdSkinWinController::WndProc(message);
}

void TvdSkinCustomController::EraseSkinned(TMessage& message) {
  if (!IsSkinActive() || !WMEraseBkgnd(message)) TvdSkinWinController::WndProc(message);
}

bool TvdSkinCustomController::WMEraseBkgnd(TMessage& message) {
  // Result 1 reports the background as erased, so the window does not fill it before the skinned
  // paint covers it.
  message.Result = 1;
  return true;
}

bool TvdSkinCustomController::WMPaint(TMessage& message) {
  // A message that already carries a DC is painted into it directly, without BeginPaint.
  if (message.DC()) {
    Paint(message.DC());
    return true;
  }
  PAINTSTRUCT ps{};
  // BeginPaint and the EndPaint in the guard below validate the update region; without them the
  // window would keep receiving WM_PAINT.
  HDC dc = ::BeginPaint(Handle(), &ps);
  struct TEnd {
    HWND Wnd;
    PAINTSTRUCT* Ps;
    ~TEnd() { ::EndPaint(Wnd, Ps); }
  } end{Handle(), &ps};
  Paint(dc);
  return true;
}

// --- TvdSkinButtonController ----------------------------------------------------------------

TvdSkinButtonController::TvdSkinButtonController(HWND wnd) : TvdSkinCustomController(wnd) {
  // Replaces the plain view info installed by the base constructor with a button view info, and
  // with it the painter.
  SetViewInfo(std::make_unique<TvdSkinButtonViewInfo>(this));
}

void TvdSkinButtonController::WndProc(TMessage& message) {
  using B = TBaseCall;
  using C = TvdSkinButtonController;
  // Enable, push-state and mouse messages all recompute the visual state; text and UI-state
  // changes repaint.
  static constexpr TMessageEntry<C> table[] = {
      {CM_FOCUSCHANGED, B::After, &C::CMFocusChanged},
      {WM_ENABLE, B::Before, &C::UpdateState},
      {BM_SETSTATE, B::Before, &C::UpdateState},
      {WM_MOUSEMOVE, B::Before, &C::UpdateState},
      {WM_MOUSEHOVER, B::Before, &C::UpdateState},
      {WM_MOUSELEAVE, B::Before, &C::UpdateState},
      {CM_MOUSELEAVE, B::Before, &C::UpdateState},
      {WM_SETTEXT, B::Before, &C::WMSetText},
      {WM_UPDATEUISTATE, B::Before, &C::WMUpdateUIState},
  };
  RunMessageTable(this, table, message.Msg, message, [this, &message] { TvdSkinCustomController::WndProc(message); });
}

// A focused button is drawn as the default one; with the focus elsewhere
// the form's default button is.
void TvdSkinButtonController::CMFocusChanged(TMessage& message) {
  // LParam carries the newly focused control.
  auto* focused = message.LParamAs<TWinControl>();
  auto* button = dynamic_cast<TButton*>(Control());
  if (dynamic_cast<TButton*>(focused))
    ButtonViewInfo()->SetDefault(focused == Control());
  else
    ButtonViewInfo()->SetDefault(button && button->Default());
}

void TvdSkinButtonController::UpdateState(TMessage&) { ButtonViewInfo()->UpdateState(); }

void TvdSkinButtonController::WMSetText(TMessage& message) {
  // A null text pointer is stored as an empty caption. The skinned button is repainted at once
  // through its own DC.
  ButtonViewInfo()->Caption = message.Text() ? message.Text() : "";
  if (IsSkinActive()) Paint(nullptr);
}

void TvdSkinButtonController::WMUpdateUIState(TMessage& message) {
  // Only setting or clearing UI-state flags, such as focus and accelerator cues, triggers a
  // repaint.
  if (IsSkinActive() && (message.UIStateAction() == UIS_SET || message.UIStateAction() == UIS_CLEAR)) Paint(nullptr);
}

void TvdSkinButtonController::MouseLeave() { ButtonViewInfo()->UpdateState(); }

void TvdSkinButtonController::Paint(HDC dc) {
  TvdSkinButtonViewInfo* info = ButtonViewInfo();
  TvdSkinCustomControlPainter* painter = Painter();
  // The scope stays open until the end of Paint, so the background, face, text and focus frame all
  // go to the same DC.
  TPaintScope scope(painter, dc);
  const TRect bounds = info->GetBounds();
  painter->DrawParentBackground();
  painter->DrawButton(info->Caption, bounds, info->State, info->IsMultiLine(), Control() ? Control()->Font() : nullptr);
  // The focus frame sits 4 pixels inside the button on every side.
  if (info->IsFocused()) painter->DrawFocusRect(vxInflatedRect(bounds, -4, -4));
}

// --- TvdSkinPanelController -----------------------------------------------------------------

TvdSkinPanelController::TvdSkinPanelController(HWND wnd) : TvdSkinCustomController(wnd) {}

void TvdSkinPanelController::WndProc(TMessage& message) {
  using C = TvdSkinPanelController;
  // WM_PRINTCLIENT is handled as well, so drawing into an off-screen DC (for example a parent
  // drawing its children) also gets the skin.
  static constexpr TMessageEntry<C> table[] = {
      {WM_PRINTCLIENT, TBaseCall::Instead, &C::PrintClientSkinned},
      {CM_COLORCHANGED, TBaseCall::After, &C::CMColorChanged},
  };
  RunMessageTable(this, table, message.Msg, message, [this, &message] { TvdSkinCustomController::WndProc(message); });
}

void TvdSkinPanelController::PrintClientSkinned(TMessage& message) {
  // If WMPrintClient declines, the panel's own procedure handles the message.
  if (!IsSkinActive() || !WMPrintClient(message)) TvdSkinCustomController::WndProc(message);
}

void TvdSkinPanelController::CMColorChanged(TMessage&) {
  if (IsSkinActive()) Redraw(false);
}

bool TvdSkinPanelController::WMPaint(TMessage& message) {
  // Guards against re-entry: a paint that arrives while one is in progress returns false and is
  // left to the base procedure. The guard object clears the flag on every exit.
  if (painting_) return false;
  painting_ = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{painting_};
  return TvdSkinCustomController::WMPaint(message);
}

bool TvdSkinPanelController::WMPrintClient(TMessage& message) {
  // A message whose Result is already 1 is left to the base procedure.
  if (message.Result == 1) return false;
  // With PRF_CHECKVISIBLE set, a hidden panel is not drawn.
  if ((message.LParam & PRF_CHECKVISIBLE) && !IsWindowVisible(Handle())) return false;
  return WMPaint(message);
}

void TvdSkinPanelController::Paint(HDC dc) {
  auto* panel = dynamic_cast<TCustomPanel*>(Control());
  TvxLookAndFeelPainterClass skin = GetSkinPainter();
  // A non-panel control or a missing skin painter draws nothing, so the window is left unpainted.
  if (!panel || !skin) return;
  TvdSkinCustomControlPainter* painter = Painter();
  TPaintScope scope(painter, dc);
  TvxCanvas* canvas = painter->VxCanvas();
  const TRect r = ViewInfo()->GetBounds();
  // ParentBackground shows what lies behind the panel, without siblings. The default button face
  // colour gets the skin's group panel. Any other colour gets a group-box background in that
  // colour.
  if (panel->ControlStyle() & csParentBackground)
    painter->DrawParentBackground(false);
  else if (panel->Color() == clBtnFace)
    skin->PaintGroupPanel(canvas, r, false);
  else
    skin->PaintGroupBoxBackground(canvas, panel, r, panel->Color(), panel->Color());
  if (panel->BevelInner() != bvNone || panel->BevelOuter() != bvNone) skin->PaintGroupPanelBorder(canvas, r);

  TCanvas* c = painter->Canvas();
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(panel->Font());
  // The skin's text colour replaces only the default window-text colour, so a colour the program
  // chose is kept.
  if (panel->Font()->Color() == clWindowText && skin->GroupPanelTextColor() != clDefault)
    c->Font()->SetColor(skin->GroupPanelTextColor());
  const String caption = panel->Caption();
  HDC target = c->Handle();
  SetBkMode(target, TRANSPARENT);
  // Indexed by the panel's Alignment value, so this order must follow that enumeration: left,
  // right, centre.
  static constexpr UINT alignment[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  RECT rc = r;
  DrawTextA(target, caption.c_str(), int(caption.size()), &rc,
            panel->DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | alignment[panel->Alignment()]));
  c->Brush()->SetStyle(bsSolid);
  // Draws the panel's non-windowed child controls onto the same DC after the caption.
  panel->PaintControls(target);
}

// --- TvdSkinFrameController ----------------------------------------------------------------

TvdSkinWinController* TvdSkinFrameController::FindParentController(HWND) { return ParentFormController(this); }

bool TvdSkinFrameController::HasParentBackground() const {
  // A frame without a VCL control counts as having no parent background.
  return Control() && (Control()->ControlStyle() & csParentBackground);
}

void TvdSkinFrameController::PaintClientBackground(HDC dc) {
  // Without ParentBackground the client is filled the way a form's is.
  if (!HasParentBackground()) {
    TvdSkinFormController::PaintClientBackground(dc);
    return;
  }
  // The form painter is opened on the given DC only for this drawing and closed right after it.
  FormPainter()->BeginPaint(dc);
  vxDrawParentBackgroundBehind(Control(), FormPainter()->VxCanvas(), NonClientInfo()->Layout().ClientRect(), false);
  FormPainter()->EndPaint();
}

void TvdSkinFrameController::WMWindowPosChanged(TMessage& message) {
  TvdSkinFormController::WMWindowPosChanged(message);
  const WINDOWPOS* pos = &message.WindowPos();
  // A move or resize changes what lies behind the frame. The redraw message is posted rather than
  // sent, so the background is drawn again after the position change has finished.
  if (HasParentBackground() && (!(pos->flags & SWP_NOSIZE) || !(pos->flags & SWP_NOMOVE)))
    PostMessageA(Handle(), vdSkinRedrawMessage, 0, 0);
}
