/*
 * Attaches window controllers to framework windows as they are created and re-skins them whenever
 * a skin controller changes. A thread hook on WH_CALLWNDPROC sees each WM_CREATE and passes the
 * window to the helper. The helper drops windows that opt out or belong to another process, asks
 * for a controller class, and has the registry create or reuse a controller. Each controller
 * chooses a painter, possibly through its MDI parent, and chains into the window procedure only
 * when skinning is active. The module state is counted: the first initialize builds the hook,
 * registry and helper, and the last finalize tears them down.
 */
#include "skins/vdSkinsForm.h"

#include "skins/vdSkinsFlatScrollBars.h"

#include <algorithm>
#include <vector>

#include "skins/vdSkinsFormControls.h"
#include "skins/vdSkinsFormController.h"
#include "skins/vdSkinsLookAndFeelPainter.h"
#include "platform/ui/Frames.h"
#include "platform/ui/MdiForms.h"

namespace {

// The module's state, reached only through State(). The helper and the registry are null outside
// the counted lifetime, and code that uses them checks for that.
struct TModuleState {
  std::vector<TvdSkinController*> controllers;
  std::unique_ptr<TvdSkinFormControllers> registry;
  std::unique_ptr<TvdSkinWinControllerHelper> helper;
  // The window hook, for the life of the module.
  HHOOK hook = nullptr;
  // Set on initialize and read by vdChooseControllerClass, which returns null while it is unset.
  TvdSkinWinControllerClass (*chooseControllerClass)(HWND) = nullptr;
  int refCount = 0;
};

TModuleState& State() {
  static TModuleState state;
  return state;
}

// The buffer starts zeroed, so the result is empty if nothing is copied; class names longer than
// the buffer come back truncated.
String WindowClassName(HWND wnd) {
  char name[256] = {};
  GetClassNameA(wnd, name, sizeof name);
  return name;
}

// What the window hook does with a message sent to window.
struct TSkinHookCall {
  HWND Window;

  // Attachment goes through the helper, which may defer it until the window is complete.
  void Created(TMessage&) { State().helper->RequestAttach(Window); }
  void MDIChildCreated(TMessage&) { State().helper->RequestAttach(Window); }
  // A destroy message whose WParam is non-zero is passed by without detaching.
  void Destroyed(TMessage& m) {
    if (m.WParam == 0) State().helper->Detach(Window);
  }
  void Activated(TMessage&) { TvdSkinWinControllerHelper::NotifyMDIFrame(Window); }
};

// The next hook is called first and its result is always returned unchanged; this hook only
// observes messages. Messages that are not HC_ACTION are ignored, and so is everything once the
// helper is gone, which covers a hook still firing during teardown.
LRESULT CALLBACK SkinHookProc(int code, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallNextHookEx(State().hook, code, wParam, lParam);
  if (code != HC_ACTION || !State().helper) return result;
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
  using B = TBaseCall;
  using H = TSkinHookCall;
  // Only these six messages reach TSkinHookCall; the empty fallback given to RunMessageTable means
  // any other message does nothing here.
  static constexpr TMessageEntry<H> table[] = {
      {WM_CREATE, B::Instead, &H::Created},
      {WM_MDICREATE, B::Instead, &H::MDIChildCreated},
      {WM_DESTROY, B::Instead, &H::Destroyed},
      {WM_MDIDESTROY, B::Instead, &H::Destroyed},
      {WM_CHILDACTIVATE, B::Instead, &H::Activated},
      {WM_MDIACTIVATE, B::Instead, &H::Activated},
  };
  TSkinHookCall call{cwp->hwnd};
  TMessage m{cwp->message, cwp->wParam, cwp->lParam, 0};
  RunMessageTable(&call, table, m.Msg, m, [] {});
  return result;
}

// The address of each instantiation serves as a controller "class": calling it creates that
// controller type for the window.
template <class T>
std::unique_ptr<TvdSkinWinController> Make(HWND wnd) {
  return std::make_unique<T>(wnd);
}

// MDI client windows have no framework control, so they are tested before the control lookup.
// Windows the framework does not know, and controls that draw their own skin, get no class.
TvdSkinWinControllerClass ChooseControllerClass(HWND wnd) {
  if (TvdSkinWinController::IsMDIClient(wnd)) return Make<TvdSkinFormController>;
  TWinControl* control = TWinControl::FindControl(wnd);
  // A control that draws itself with the skin needs no controller.
  if (!control || Supports<IvxSkinSupport>(control)) return nullptr;
  // A later hit replaces an earlier one.
  TvdSkinWinControllerClass result = nullptr;
  // The checks are not exclusive: a form whose class name is "TPanel" ends with the panel
  // controller.
  if (dynamic_cast<TCustomForm*>(control)) result = Make<TvdSkinFormController>;
  if (dynamic_cast<TCustomFrame*>(control)) result = Make<TvdSkinFrameController>;
  if (SameText(control->ClassName(), "TButton")) result = Make<TvdSkinButtonController>;
  if (SameText(control->ClassName(), "TPanel")) result = Make<TvdSkinPanelController>;
  return result;
}

}  // namespace

// --- TvdSkinController ----------------------------------------------------------------

TvdSkinController::TvdSkinController(TComponent* owner) : TvxLookAndFeelController(owner) {
  // Joining the list before re-skinning lets this controller's handlers take part in the very
  // first pass.
  State().controllers.push_back(this);
  UpdateAllControllers();
}

TvdSkinController::~TvdSkinController() {
  // Marked first, so that the re-skinning below passes this controller by.
  Destroying();
  UpdateAllControllers();
  // Removal comes last; until then CanSkinControlByControllers passes this controller by because
  // it is already marked as destroying.
  auto& list = State().controllers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Re-skins once the streamed properties are in place, so values read from a stream take effect.
void TvdSkinController::Loaded() {
  TvxLookAndFeelController::Loaded();
  UpdateAllControllers();
}

void TvdSkinController::HandleLookAndFeelChange(TvxLookAndFeel* sender, TvxLookAndFeelValues changedValues) {
  TvxLookAndFeelController::HandleLookAndFeelChange(sender, changedValues);
  UpdateAllControllers();
}

void TvdSkinController::HandleLookAndFeelDestroy(TvxLookAndFeel* sender) {
  TvxLookAndFeelController::HandleLookAndFeelDestroy(sender);
  UpdateAllControllers();
}

// A reset controller leaves the process-wide switch on.
void TvdSkinController::ResetToDefaults() {
  TvxLookAndFeelController::ResetToDefaults();
  SetUseSkins(true);
}

bool TvdSkinController::UseSkins() const { return vxUseSkins; }

// Setting the value it already has returns early, so nothing is repainted. The look-and-feels
// refresh before the window controllers do.
void TvdSkinController::SetUseSkins(bool value) {
  if (vxUseSkins == value) return;
  vxUseSkins = value;
  if (TvxLookAndFeel* root = vxGetLookAndFeelRoot()) root->RefreshAll();
  UpdateAllControllers();
}

// Does nothing without a form or a handler.
void TvdSkinController::DoPopupSysMenu(TCustomForm* form, HMENU sysMenu) {
  if (form && OnPopupSysMenu) OnPopupSysMenu(this, form, sysMenu);
}

// With no handler every control is skinned; a null control never is.
bool TvdSkinController::DoSkinControl(TWinControl* control) {
  if (!control) return false;
  bool useSkin = true;
  if (OnSkinControl) OnSkinControl(this, control, useSkin);
  return useSkin;
}

// useSkin starts false when skins are off or the native style is chosen. It still goes through
// DoSkinForm, so an OnSkinForm handler can turn skinning back on or change the name.
TvxLookAndFeelPainterClass TvdSkinController::GetFormSkinPainter(TCustomForm* form) {
  if (!FormAcceptsSkin(form)) return nullptr;
  String skinName = SkinName();
  bool useSkin = UseSkins() && !NativeStyle();
  return DoSkinForm(form, skinName, useSkin);
}

// Null when the handler clears useSkin or empties the name, when there is no painter registry,
// when the name is unknown, or when the named painter is not a skin painter.
TvxLookAndFeelPainterClass TvdSkinController::DoSkinForm(TCustomForm* form, String& skinName, bool& useSkin) {
  if (!form) return nullptr;
  if (OnSkinForm) OnSkinForm(this, form, skinName, useSkin);
  if (!useSkin || skinName.empty()) return nullptr;
  TvxExtendedStylePainters* painters = vxGetStylePainterRegistry();
  TvxLookAndFeelPainterClass painter = nullptr;
  if (!painters || !painters->FindPainterByName(skinName, painter)) return nullptr;
  return vdIsSkinPainter(painter) ? painter : nullptr;
}

int vdSkinControllerCount() { return int(State().controllers.size()); }
// at() throws std::out_of_range for an index outside the list.
TvdSkinController* vdSkinControllerAt(int index) { return State().controllers.at(size_t(index)); }

// Does nothing before the module starts or while the application is being destroyed. Every painter
// and parent link is reset before any controller refreshes, so no refresh reads a parent link that
// is about to be reset.
void UpdateAllControllers() {
  TvdSkinFormControllers* registry = State().registry.get();
  if (!registry || (Application && Application->IsDestroying())) return;
  for (int i = 0; i < registry->Count(); ++i) registry->Items(i)->ResetSkinPainter();
  for (int i = 0; i < registry->Count(); ++i) registry->Items(i)->Refresh();
}

bool FormAcceptsSkin(TCustomForm* form) {
  if (!form) return false;
  // SendMessageA waits for the answer; any non-zero reply excludes the form. Asking for Handle()
  // may require the form to have a window.
  return SendMessageA(form->Handle(), vxSkinExclusionQueryMessage, 0, 0) == 0;
}

// Asks the newest controller first, skips destroying ones, and stops at the first yes. Example:
// with A (older, no handler) and B (newer, handler says no), B gives false, then A gives true, so
// the control is skinned. With no live controller, the process-wide switch decides.
bool CanSkinControlByControllers(TWinControl* control) {
  if (!control) return false;
  bool result = vxUseSkins;
  const auto& list = State().controllers;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->IsDestroying()) continue;
    result = (*it)->DoSkinControl(control);
    if (result) break;
  }
  return result;
}

// A window with no controller in the registry reports false.
bool IsSkinActiveForWindow(HWND wnd) {
  TvdSkinFormControllers* registry = vdSkinFormControllers();
  TvdSkinWinController* c = registry ? registry->FindByHandle(wnd) : nullptr;
  return c && c->IsSkinActive();
}

bool vdIsSkinPainter(TvxLookAndFeelPainterClass painter) {
  return dynamic_cast<const TvdSkinLookAndFeelPainter*>(painter) != nullptr;
}

// --- TvdSkinWinController -------------------------------------------------------------

TvdSkinWinController::TvdSkinWinController(HWND wnd) : handle_(wnd), control_(TWinControl::FindControl(wnd)) {}

// Children's links to this controller are cleared first so none points at it after it is gone. The
// window procedure is unhooked last, since the hooked lambda captures this.
TvdSkinWinController::~TvdSkinWinController() {
  ForgetAsParent();
  vxStopMouseTracking(this);
  UnhookWindowProc();
}

// Climbs the parent chain, e.g. MDI child to MDI client to frame form, so the whole chain uses the
// frame's painter.
TvxLookAndFeelPainterClass TvdSkinWinController::GetSkinPainter() const {
  return parentController_ ? parentController_->GetSkinPainter() : skinPainter_;
}

// The old hook is removed while its link still matches the old window; Refresh then hooks the new
// window if skinning is active.
void TvdSkinWinController::BindHandle(HWND wnd) {
  UnhookWindowProc();
  handle_ = wnd;
  control_ = TWinControl::FindControl(wnd);
  Refresh();
}

bool TvdSkinWinController::IsSkinActive() const { return GetSkinPainter() != nullptr; }

// An MDI child takes the painter of its MDI client, and the client, which
// has no form of its own, that of its frame form.
TvdSkinWinController* TvdSkinWinController::FindParentController(HWND wnd) {
  // Only MDI children and MDI clients have a parent controller. The parent window must already
  // have a controller in the registry, or the result is null.
  if (!(IsMDIChild(wnd) || IsMDIClient(wnd)) || !vdSkinFormControllers()) return nullptr;
  return vdSkinFormControllers()->FindByHandle(GetParent(wnd));
}

bool TvdSkinWinController::CanSkinControl() { return CanSkinControlByControllers(control_); }

void TvdSkinWinController::CallDefaultWindowProc(TMessage& message) {
  if (windowProcLink_) vxCallPreviousWindowProc(windowProcLink_, message);
}

// Always unhooks first, so a window is chained at most once. A framework control is hooked through
// the control, and a bare window through its handle.
void TvdSkinWinController::HookWindowProc() {
  UnhookWindowProc();
  if (!handle_ || !CanHookWindow()) return;
  TvxWindowProcController* procs = vxGetWindowProcController();
  if (!procs) return;
  TWndMethod proc = [this](TMessage& m) { WndProc(m); };
  windowProcLink_ = control_ ? procs->HookControlWindowProc(control_, proc) : procs->HookHandleWindowProc(handle_, proc);
}

// Linear over the registry, since children keep only raw pointers to their parent.
void TvdSkinWinController::ForgetAsParent() {
  TvdSkinFormControllers* registry = vdSkinFormControllers();
  if (!registry) return;
  for (int i = 0; i < registry->Count(); ++i)
    if (registry->Items(i)->parentController_ == this) registry->Items(i)->parentController_ = nullptr;
}

// Without a handle or a link there is nothing to remove; the link is cleared even when no
// window-procedure controller exists.
void TvdSkinWinController::UnhookWindowProc() {
  if (!handle_ || !windowProcLink_) return;
  if (TvxWindowProcController* procs = vxGetWindowProcController()) procs->UnhookWindowProc(windowProcLink_);
  windowProcLink_ = nullptr;
}

// SWP_FRAMECHANGED makes the window recompute and repaint its non-client area, while the other
// flags keep size, position, Z order and activation unchanged.
void TvdSkinWinController::RefreshFrame() {
  if (handle_)
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Only the own painter is cleared; the parent link is looked up again, so GetSkinPainter may still
// return a painter through the parent.
void TvdSkinWinController::ResetSkinPainter() {
  skinPainter_ = nullptr;
  parentController_ = FindParentController(handle_);
}

// The order matters: hook first so the frame recalculation and redraw already go through the
// skinned procedure.
void TvdSkinWinController::Refresh() {
  HookWindowProc();
  RefreshFrame();
  Redraw(HasGraphicChildren());
}

// The frame and all child windows are included; updateNow paints at once instead of waiting for
// WM_PAINT.
void TvdSkinWinController::Redraw(bool updateNow) {
  if (!handle_) return;
  RedrawWindow(handle_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | (updateNow ? RDW_UPDATENOW : 0));
}

// True for any child that is not a windowed control, i.e. one painted by its parent.
bool TvdSkinWinController::HasGraphicChildren() const {
  if (!control_) return false;
  for (int i = 0; i < control_->ControlCount(); ++i)
    if (!dynamic_cast<TWinControl*>(control_->Controls(i))) return true;
  return false;
}

// Uses this controller's own painter, not the parent's, so a controller that inherits its painter
// reports false.
bool TvdSkinWinController::GetSkinName(String& name) const {
  name.clear();
  TvxExtendedStylePainters* painters = vxGetStylePainterRegistry();
  return skinPainter_ && painters && painters->FindNameOfPainter(skinPainter_, name);
}

bool TvdSkinWinController::IsMDIChild(HWND wnd) {
  return dynamic_cast<TMdiChildForm*>(TWinControl::FindControl(wnd)) != nullptr;
}

// Compared by name because the MDI client has no framework control to test.
bool TvdSkinWinController::IsMDIClient(HWND wnd) { return SameText(WindowClassName(wnd), "MDICLIENT"); }

bool TvdSkinWinController::IsStandardFormClass(HWND wnd) {
  const String name = WindowClassName(wnd);
  return SameText(name, "TMessageForm") || SameText(name, "TForm");
}

// Null before initialize and after a finalize has cleared nothing, i.e. whenever no chooser is
// set.
TvdSkinWinControllerClass vdChooseControllerClass(HWND wnd) {
  return State().chooseControllerClass ? State().chooseControllerClass(wnd) : nullptr;
}

// --- The registry ---------------------------------------------------------------------

TvdSkinWinController* TvdSkinFormControllers::FindByHandle(HWND wnd) const {
  // A linear search; a window has at most one controller here because AttachController checks
  // before adding.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Handle() == wnd) return Items(i);
  return nullptr;
}

// A null control matches nothing, so windows without a framework control are never reused by
// control.
TvdSkinWinController* TvdSkinFormControllers::FindByControl(TControl* control) const {
  if (!control) return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Control() == control) return Items(i);
  return nullptr;
}

TvdSkinFormControllers* vdSkinFormControllers() { return State().registry.get(); }

// Nothing happens when the window already has a controller. A control that recreated its window
// has a new handle but the same control, so FindByHandle misses, FindByControl hits, and the old
// controller is moved to the new window.
void AttachController(TvdSkinWinControllerClass cls, HWND wnd) {
  TvdSkinFormControllers* registry = vdSkinFormControllers();
  if (!registry || registry->FindByHandle(wnd)) return;
  TvdSkinWinController* controller = registry->FindByControl(TWinControl::FindControl(wnd));
  if (controller) {
    // The control made a new window; its destruction was not seen.
    controller->BindHandle(wnd);
  } else {
    // The registry owns its items, so ownership passes to it via release().
    std::unique_ptr<TvdSkinWinController> created = cls(wnd);
    controller = created.get();
    controller->SetParentController(controller->FindParentController(wnd));
    registry->Add(created.release());
  }
  controller->ResolveSkinPainter();
  controller->Refresh();
}

// FreeAndRemove destroys the controller, which unhooks it from the window.
void DetachControllerOfWindow(HWND wnd) {
  TvdSkinFormControllers* registry = vdSkinFormControllers();
  if (TvdSkinWinController* c = registry ? registry->FindByHandle(wnd) : nullptr) registry->FreeAndRemove(c);
}

// --- TvdSkinWinControllerHelper -------------------------------------------------------------

// Every window is asked whether it opts out; the class choice then leaves
// windows that are neither the framework's nor MDI clients alone.
void TvdSkinWinControllerHelper::RequestAttach(HWND wnd) {
  // A non-zero reply to the opt-out query keeps the window unskinned. Unicode windows and MDI
  // clients are attached later through a message posted to the helper's own window; all others are
  // attached at once.
  if (SendMessageA(wnd, vdSkinOptOutMessage, 0, 0) != 0) return;
  if (IsWindowUnicode(wnd) || TvdSkinWinController::IsMDIClient(wnd))
    PostMessageA(Handle(), vdSkinAttachMessage, 0, LPARAM(wnd));
  else
    Attach(wnd);
}

// Windows of other processes are dropped, as are windows for which no controller class is chosen.
// The size-state message is posted after attaching, so the controller handles it once the window
// is set up.
void TvdSkinWinControllerHelper::Attach(HWND wnd) {
  if (!wnd) return;
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid != GetCurrentProcessId()) return;
  TvdSkinWinControllerClass cls = vdChooseControllerClass(wnd);
  if (!cls) return;
  AttachController(cls, wnd);
  PostMessageA(wnd, vdSkinUpdateSizeStateMessage, 0, 0);
}

// The MDI frame is told after the controller is gone, so its repaint no longer sees that child.
void TvdSkinWinControllerHelper::Detach(HWND wnd) {
  DetachControllerOfWindow(wnd);
  NotifyMDIFrame(wnd);
}

// Acts only when the window's parent is an MDI client; the frame is the client's parent.
void TvdSkinWinControllerHelper::NotifyMDIFrame(HWND wnd) {
  HWND parent = GetParent(wnd);
  if (!parent || !TvdSkinWinController::IsMDIClient(parent)) return;
  if (HWND frame = GetParent(parent)) PostMessageA(frame, vdSkinRefreshMDIFrameMessage, 0, 0);
}

// Every message other than the attach request falls through to the message window's own handling.
void TvdSkinWinControllerHelper::HandleMessage(TMessage& message) {
  using H = TvdSkinWinControllerHelper;
  static constexpr TMessageEntry<H> table[] = {
      {vdSkinAttachMessage, TBaseCall::Instead, &H::WMAttach},
  };
  RunMessageTable(this, table, message.Msg, message, [this, &message] { TvxMessageWindow::HandleMessage(message); });
}

// The window was posted in LParam by RequestAttach.
void TvdSkinWinControllerHelper::WMAttach(TMessage& message) { Attach(message.LParamWindow()); }

TvdSkinWinControllerHelper* vdSkinWinControllerHelper() { return State().helper.get(); }

// --- The module -------------------------------------------------------------------------

void vdSkinsFormInitialize() {
  // Counted: only the first call sets up, later ones just count.
  TModuleState& s = State();
  if (s.refCount++ > 0) return;
  // The helper exists before the hook is installed, because the hook passes new windows to it.
  // Windows created before the registry exists are not attached, since AttachController returns
  // early without a registry.
  s.chooseControllerClass = ChooseControllerClass;
  vdReplaceFlatScrollBarEntries();
  s.helper = std::make_unique<TvdSkinWinControllerHelper>();
  vxInstallThreadHook(s.hook, WH_CALLWNDPROC, SkinHookProc);
  s.registry = std::make_unique<TvdSkinFormControllers>();
  RegisterPersistentClass(TvdSkinControllerClass());
}

void vdSkinsFormFinalize() {
  TModuleState& s = State();
  // Calls beyond the count do nothing; only the last matching call tears down. The hook goes
  // before the registry is emptied, so no window can be attached during teardown.
  if (s.refCount == 0 || --s.refCount > 0) return;
  UnregisterPersistentClass(TvdSkinControllerClass());
  vdRestoreFlatScrollBarEntries();
  vxRemoveThreadHook(s.hook);
  // Freeing a controller unhooks it; the registry is gone only afterwards,
  // so that freed controllers can still clear their children's links.
  if (s.registry) s.registry->RemoveAllItems();
  s.registry.reset();
  // The helper goes last; the hook, which was its only caller, is already gone.
  s.helper.reset();
}

// --- Stream descriptor ------------------------------------------------------------------------

TClass TvdSkinControllerClass() {
  using C = TvdSkinController;
  // The descriptor lets a stream name the class "TvdSkinController": the look-and-feel
  // controller's properties, plus UseSkins with a default of true, and a factory that creates it
  // with an owner.
  static const TClassInfo info("TvdSkinController", TvxLookAndFeelControllerClass(),
                               {BooleanProp<C>("UseSkins", &C::UseSkins, &C::SetUseSkins, true)},
                               [](TComponent* owner) -> TComponent* { return new TvdSkinController(owner); });
  return &info;
}
