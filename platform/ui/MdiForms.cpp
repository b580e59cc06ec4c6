#include "platform/ui/MdiForms.h"

namespace {

// The identifier of the first child in the Window menu's list.
constexpr UINT kFirstChildMenuId = 0xFF00;

}  // namespace

TMdiForm::TMdiForm(TComponent* owner) : TForm(owner) {}

void TMdiForm::CreateWnd() {
  TForm::CreateWnd();
  CLIENTCREATESTRUCT ccs{windowMenu_, kFirstChildMenuId};
  TRect r = ClientRect();
  clientHandle_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                  WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, r.Right,
                                  r.Bottom, handle_, nullptr, GetModuleHandleA(nullptr), &ccs);
  if (!clientHandle_) throw EOSError("Cannot create the MDI client window", GetLastError());
  // The bar made with the frame's window goes to the client now.
  if (Menu()) RefreshMenuBar();
}

void TMdiForm::DestroyWnd() {
  clientHandle_ = nullptr;  // goes with the frame's window
  TForm::DestroyWnd();
}

// Without its window, the frame does none of what the window would.
void TMdiForm::DefaultHandler(TMessage& m) {
  if (handle_) TForm::DefaultHandler(m);
}

// The system's frame procedure sizes the client with the frame and routes
// the Window menu's commands to the children.
LRESULT TMdiForm::DefaultWindowProc(const TMessage& m) {
  return DefFrameProcA(handle_, clientHandle_, m.Msg, m.WParam, m.LParam);
}

std::vector<TMdiChildForm*> TMdiForm::MDIChildren() const {
  std::vector<TMdiChildForm*> children;
  if (!clientHandle_) return children;
  for (HWND w = GetWindow(clientHandle_, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (auto* child = dynamic_cast<TMdiChildForm*>(TWinControl::FindControl(w))) children.push_back(child);
  return children;
}

TMdiChildForm* TMdiForm::ActiveMDIChild() const {
  if (!clientHandle_) return nullptr;
  HWND active = HWND(SendMessageA(clientHandle_, WM_MDIGETACTIVE, 0, 0));
  return dynamic_cast<TMdiChildForm*>(TWinControl::FindControl(active));
}

void TMdiForm::Tile(bool horizontal) {
  if (clientHandle_) SendMessageA(clientHandle_, WM_MDITILE, horizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TMdiForm::Cascade() {
  if (clientHandle_) SendMessageA(clientHandle_, WM_MDICASCADE, 0, 0);
}

void TMdiForm::ArrangeIcons() {
  if (clientHandle_) SendMessageA(clientHandle_, WM_MDIICONARRANGE, 0, 0);
}

void TMdiForm::Next() {
  if (clientHandle_) SendMessageA(clientHandle_, WM_MDINEXT, 0, 0);
}

void TMdiForm::Previous() {
  if (clientHandle_) SendMessageA(clientHandle_, WM_MDINEXT, 0, 1);
}

void TMdiForm::SetWindowMenu(HMENU menu) {
  windowMenu_ = menu;
  windowMenuItem_ = nullptr;
  if (clientHandle_) SetMenuBar(GetMenu(handle_));
}

void TMdiForm::SetWindowMenu(TMenuItem* item) {
  windowMenu_ = nullptr;
  windowMenuItem_ = item;
  if (clientHandle_) SetMenuBar(GetMenu(handle_));
}

HMENU TMdiForm::WindowMenuHandle() const { return windowMenuItem_ ? windowMenuItem_->Handle() : windowMenu_; }

// The client puts the bar on the frame and lists the children in the
// Window menu of that bar.
void TMdiForm::SetMenuBar(HMENU bar) {
  if (!clientHandle_) return TForm::SetMenuBar(bar);
  SendMessageA(clientHandle_, WM_MDISETMENU, WPARAM(bar), LPARAM(WindowMenuHandle()));
  SendMessageA(clientHandle_, WM_MDIREFRESHMENU, 0, 0);
  DrawMenuBar(handle_);
}

void TMdiForm::MergeChildMenu(TMdiChildForm* child) {
  if (!Menu()) return;
  Menu()->Merge(child ? child->Menu() : nullptr);
  RefreshMenuBar();
}

// A key down goes to the frame's client when it comes from a window inside
// one of its children (not from a popup they own: parents only, no owners).
bool TApplication::IsMDIMsg(MSG& msg) {
  TMdiForm* frame = nullptr;
  for (HWND w = msg.hwnd; w && !frame; w = GetAncestor(w, GA_PARENT))
    frame = FindMdiFrameOfClient(GetAncestor(w, GA_PARENT));
  return frame && TranslateMDISysAccel(frame->ClientHandle(), &msg);
}

TMdiForm* FindMdiFrameOfClient(HWND client) {
  if (!client) return nullptr;
  auto* frame = dynamic_cast<TMdiForm*>(TWinControl::FindControl(GetParent(client)));
  return frame && frame->ClientHandle() == client ? frame : nullptr;
}

TMdiChildForm::TMdiChildForm(TComponent* owner, TMdiForm* frame) : TForm(owner), frame_(frame) {}

// While the child's window stands, so does its frame's.
TMdiChildForm::~TMdiChildForm() {
  TMdiForm* frame = HandleAllocated() ? Frame() : nullptr;
  if (frame && frame->Menu() && Menu() && frame->Menu()->Merged() == Menu()) frame->MergeChildMenu(nullptr);
}

void TMdiChildForm::MenuChanged() {
  TMdiForm* frame = HandleAllocated() ? Frame() : nullptr;
  if (frame && frame->ActiveMDIChild() == this) frame->MergeChildMenu(this);
}

void TMdiChildForm::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TMdiChildForm> table[] = {
      {WM_MDIACTIVATE, TBaseCall::Before, &TMdiChildForm::WMMDIActivate},
  };
  DispatchMessageTable<TForm>(this, table, m);
}

// The client tells the child it leaves (WParam) and the child it activates
// (LParam); the frame's bar follows the one activated, or the frame alone
// when none is.
void TMdiChildForm::WMMDIActivate(TMessage& m) {
  TMdiForm* frame = Frame();
  if (!frame) return;
  if (m.LParamWindow() == handle_)
    frame->MergeChildMenu(this);
  else if (!m.LParamWindow())
    frame->MergeChildMenu(nullptr);
}

TMdiForm* TMdiChildForm::Frame() const {
  if (frame_) return frame_;
  return Application ? dynamic_cast<TMdiForm*>(Application->MainForm()) : nullptr;
}

// A window made with WS_EX_MDICHILD in the client is an MDI child: the
// client activates it and keeps it in the Window menu; the system's child
// procedure answers what the form leaves.
void TMdiChildForm::CreateParams(TCreateParams& p) {
  TForm::CreateParams(p);
  TMdiForm* frame = Frame();
  if (!frame) throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
  frame->HandleNeeded();
  p.WndParent = frame->ClientHandle();
  p.Style = (p.Style & ~WS_POPUP) | WS_CHILD | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  p.ExStyle |= WS_EX_MDICHILD;
  p.WindowClass.lpfnWndProc = DefMDIChildProcA;
}

void TMdiChildForm::BringToFront() {
  TMdiForm* frame = Frame();
  if (frame && frame->ClientHandle() && HandleAllocated())
    SendMessageA(frame->ClientHandle(), WM_MDIACTIVATE, WPARAM(Handle()), 0);
}
