// The open popups and the three thread hooks that close them.
//
// A drop-down must go away when the user works anywhere else, and focus
// loss alone does not say so (a popup that does not take the focus never
// has it). The module keeps the popups that are open, oldest first, and
// watches every window of the UI thread: the call-window-procedure hook sees
// windows closing, hiding, moving and losing activation; the get-message
// hook keeps Alt keys from the owner form's menu; the mouse hook closes the
// popups a click lands outside of. The hooks live as long as the module and
// do nothing while no popup is open, except that the activation messages
// are held back while a closing popup hands the activation back to its
// owner form. They run inside other windows' message processing, so
// everything they call runs re-entrantly.
#include <algorithm>
#include <functional>
#include <map>

#include "foundation/vxContainer.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/MdiForms.h"

namespace {

std::vector<TvxCustomPopupWindow*>* openPopups = nullptr;
HHOOK callWndProcHook = nullptr;
HHOOK getMessageHook = nullptr;
HHOOK mouseHook = nullptr;
bool popupShowing = false;
int popupActivationLock = 0;

// The hooks of vxSwallowNextMessage still waiting for their message, one
// per window.
std::map<HWND, TvxWindowProcLinkedObject*>& SwallowHooks() {
  static std::map<HWND, TvxWindowProcLinkedObject*> hooks;
  return hooks;
}

// Takes the swallow's hook off wnd; any hook added since stays.
void EndSwallow(HWND wnd) {
  auto& hooks = SwallowHooks();
  auto it = hooks.find(wnd);
  if (it == hooks.end()) return;
  TvxWindowProcLinkedObject* hook = it->second;
  hooks.erase(it);
  if (TvxWindowProcController* procs = vxGetWindowProcController()) procs->UnhookWindowProc(hook);
}

int PopupCount() { return openPopups ? int(openPopups->size()) : 0; }
TvxCustomPopupWindow* PopupAt(int index) { return (*openPopups)[size_t(index)]; }

TWinControl* AsWinControl(TControl* control) { return dynamic_cast<TWinControl*>(control); }

HWND ControlWindow(TControl* control) {
  TWinControl* w = AsWinControl(control);
  return w && w->HandleAllocated() ? w->Handle() : nullptr;
}

bool IsDescendantWindow(HWND parent, HWND wnd) { return parent && wnd && parent != wnd && IsChild(parent, wnd); }

void ClosePopup(TvxCustomPopupWindow* popup) { popup->HidePopup(); }

// The popup at index goes with every popup opened after it, newest first.
void ClosePopupsFrom(int index) {
  while (PopupCount() > index) ClosePopup(PopupAt(PopupCount() - 1));
}

// WM_CLOSE of wnd: the first popup it concerns decides.
void HandleCloseMessage(HWND wnd) {
  for (int i = 0; i < PopupCount(); ++i) {
    TvxCustomPopupWindow* popup = PopupAt(i);
    if (popup->IsDestroying()) continue;
    TControl* owner = popup->OwnerControl();
    if (popup->HandleAllocated() && popup->Handle() == wnd) {
      if (!popup->CloseQuery()) return;
      popup->HidePopup();
      if (!popup->IsOpen() && popup->TakesFocus() && owner && !owner->IsDestroying())
        if (HWND top = vxFirstNonChildAncestor(ControlWindow(owner))) SendMessageA(top, WM_CLOSE, 0, 0);
      return;
    }
    if (popup->TakesFocus() || (owner && owner->IsDestroying())) continue;
    TCustomForm* form = owner ? GetParentForm(owner) : nullptr;
    if (!form || !form->HandleAllocated() || form->Handle() == wnd) popup->HidePopup();
    return;
  }
}

// A hidden window: the newest popup whose owner it is goes, with every
// popup opened after it.
void HandleHiddenWindow(HWND wnd) {
  for (int i = PopupCount() - 1; i >= 0; --i) {
    TvxCustomPopupWindow* popup = PopupAt(i);
    TControl* owner = popup->OwnerControl();
    if (popup->IsDestroying() || !owner || owner->IsDestroying() || ControlWindow(owner) != wnd) continue;
    ClosePopupsFrom(i);
    return;
  }
}

void HandleAppDeactivation() {
  for (bool closed = true; closed;) {
    closed = false;
    for (int i = 0; i < PopupCount(); ++i) {
      TvxCustomPopupWindow* popup = PopupAt(i);
      TCustomForm* form = popup->OwnerControl() ? GetParentForm(popup->OwnerControl()) : nullptr;
      if (form && form->HandleAllocated()) PostMessageA(form->Handle(), WM_NCACTIVATE, FALSE, 0);
      const bool activeFocusPopup = popup->TakesFocus() && Screen && Screen->ActiveForm() == popup;
      if (activeFocusPopup || (popup->HandleAllocated() && !IsWindowEnabled(popup->Handle()))) continue;
      ClosePopup(popup);
      if (TvxContainer* container = dynamic_cast<TvxContainer*>(popup->OwnerControl())) container->FocusStateChanged();
      closed = true;
      break;
    }
  }
}

void HandleMovedWindow(HWND wnd) {
  for (bool closed = true; closed;) {
    closed = false;
    for (int i = 0; i < PopupCount(); ++i) {
      TvxCustomPopupWindow* popup = PopupAt(i);
      TWinControl* owner = AsWinControl(popup->OwnerControl());
      if (popup->IsDestroying() || !popup->HandleAllocated() || !owner || owner->IsDestroying() ||
          ControlWindow(owner) != wnd || vxControlWindowVisible(owner))
        continue;
      ClosePopup(popup);
      closed = true;
      break;
    }
  }
}

bool IsOwnerFormOfOpenPopup(HWND wnd) {
  for (int i = 0; i < PopupCount(); ++i) {
    TControl* owner = PopupAt(i)->OwnerControl();
    TCustomForm* form = owner ? GetParentForm(owner) : nullptr;
    if (form && form->HandleAllocated() && form->Handle() == wnd) return true;
  }
  return false;
}

// A button press the mouse hook heard, and whether the popups claimed it
// (it is then dropped).
struct TPressHeard {
  const MOUSEHOOKSTRUCT& Hook;
  UINT Msg;
  bool Swallow = false;
};

// The hooks' work, message by message. A hook hears every message of the
// thread's windows and takes those it has work for through a table, as a
// control does (platform/MessageTables.h).

// The call-window-procedure hook: sent to a window.
void ActivationChanging(CWPSTRUCT& m) {
  if (popupActivationLock != 0) vxSwallowNextMessage(m.hwnd);
}

void Destroying(CWPSTRUCT& m) {
  for (int i = 0; i < PopupCount(); ++i) {
    TvxCustomPopupWindow* popup = PopupAt(i);
    if (!popup->IsDestroying() && popup->HandleAllocated() && popup->Handle() == m.hwnd) {
      popup->Close();
      break;
    }
  }
}

void Closing(CWPSTRUCT& m) { HandleCloseMessage(m.hwnd); }

void Showing(CWPSTRUCT& m) {
  if (!m.wParam) HandleHiddenWindow(m.hwnd);
}

void AppActivating(CWPSTRUCT& m) {
  if (!m.wParam) HandleAppDeactivation();
}

void Moved(CWPSTRUCT& m) { HandleMovedWindow(m.hwnd); }

// The owner form keeps an active caption while its popup is open.
void CaptionActivating(CWPSTRUCT& m) {
  if (!m.wParam && (popupShowing || IsOwnerFormOfOpenPopup(m.hwnd))) vxSwallowNextMessage(m.hwnd);
}

// The get-message hook: an Alt key is kept from the owner form's menu while
// a popup is open, unless the newest popup navigates with it.
void SystemKeyDown(MSG& msg) {
  TvxCustomPopupWindow* newest = PopupAt(PopupCount() - 1);
  if ((!newest->TakesFocus() || !newest->RunsModalLoop()) && !newest->IsPopupNavigationKey(uint16_t(msg.wParam)))
    msg.message = WM_NULL;
}

LRESULT CALLBACK CallWndProcHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    CWPSTRUCT& m = *reinterpret_cast<CWPSTRUCT*>(lParam);
    using B = TBaseCall;
    using E = TMessageFunctionEntry<CWPSTRUCT>;
    static constexpr E always[] = {
        {CM_ACTIVATE, B::Instead, &ActivationChanging},
        {CM_DEACTIVATE, B::Instead, &ActivationChanging},
    };
    static constexpr E whilePopupsOpen[] = {
        {WM_DESTROY, B::Instead, &Destroying},
        {WM_CLOSE, B::Instead, &Closing},
        {WM_SHOWWINDOW, B::Instead, &Showing},
        {WM_ACTIVATEAPP, B::Instead, &AppActivating},
        {WM_WINDOWPOSCHANGED, B::Instead, &Moved},
        {WM_NCACTIVATE, B::Instead, &CaptionActivating},
    };
    RunMessageTable(always, m.message, m, [] {});
    if (PopupCount() > 0) RunMessageTable(whilePopupsOpen, m.message, m, [] {});
  }
  return CallNextHookEx(callWndProcHook, code, wParam, lParam);
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && PopupCount() > 0) {
    MSG& msg = *reinterpret_cast<MSG*>(lParam);
    static constexpr TMessageFunctionEntry<MSG> table[] = {{WM_SYSKEYDOWN, TBaseCall::Instead, &SystemKeyDown}};
    RunMessageTable(table, msg.message, msg, [] {});
  }
  return CallNextHookEx(getMessageHook, code, wParam, lParam);
}

// Closes a popup for a click outside it, with the showing flag set and its
// close-request depth raised (both undone also on failure); first runs ask,
// which may claim the click.
void ClosePopupForClick(TvxCustomPopupWindow* popup, const std::function<void()>& ask = nullptr) {
  const bool wasShowing = popupShowing;
  popupShowing = true;
  popup->ChangeCloseRequestDepth(1);
  try {
    if (ask) ask();
    popup->HidePopup();
  } catch (...) {
    popupShowing = wasShowing;
    popup->ChangeCloseRequestDepth(-1);
    throw;
  }
  popupShowing = wasShowing;
  popup->ChangeCloseRequestDepth(-1);
}

// Closes every popup a click at point on wnd lies outside of (leftClient:
// a left press or double click in a client area). True when a popup
// claimed the click (PreviewPopupMessage) and it is to be dropped.
bool HandleOutsideClick(HWND wnd, UINT msg, TPoint point, bool leftClient) {
  bool pass = true;
  for (int i = 0; i < PopupCount();) {
    TvxCustomPopupWindow* popup = PopupAt(i);
    TControl* owner = popup->OwnerControl();
    TCustomForm* ownerForm = owner ? GetParentForm(owner) : nullptr;
    auto ownerFormPopup = dynamic_cast<TvxCustomPopupWindow*>(ownerForm);
    if ((popup->TakesFocus() && !(Screen && Screen->ActiveForm() == popup)) || vxControlOwnsWindow(popup, wnd, true)) {
      ++i;
      continue;
    }
    if (!vxWindowInOwnerForm(owner, wnd) && !(ownerFormPopup && !ownerFormPopup->IsOpen())) {
      if (!vxWindowInMdiFamily(popup, wnd)) {
        ++i;
        continue;
      }
      // A click elsewhere in the MDI frame of the owner's child form.
      pass = pass && !popup->PreviewPopupMessage(wnd, msg, point, vxCurrentShiftState());
      ClosePopupForClick(popup);
      i = 0;
      continue;
    }
    const TShiftState shift = vxCurrentShiftState();
    bool onOwner = false;
    TWinControl* ownerWindowed = AsWinControl(owner);
    if (ownerWindowed && (vxControlOwnsWindow(ownerWindowed, wnd, true)) && leftClient &&
        vxIsPointInRect(popup->GetOwnerScreenBounds(), point)) {
      onOwner = true;
      popup->PreviewPopupMessage(wnd, msg, point, shift);
    }
    ClosePopupForClick(popup, [&] {
      if (pass && !onOwner) pass = !popup->PreviewPopupMessage(wnd, msg, point, shift);
    });
    if (onOwner && (owner->IsDestroying() || !owner->Visible())) pass = false;
    i = 0;
  }
  return !pass;
}

// The mouse hook: a press outside the popups (a left press in a client
// area may land on the owner of a popup).
void HearPress(TPressHeard& p, bool leftClient) {
  try {
    p.Swallow = HandleOutsideClick(p.Hook.hwnd, p.Msg, TPoint(p.Hook.pt.x, p.Hook.pt.y), leftClient);
  } catch (...) {
    HandleControlException(nullptr);
  }
}
void Press(TPressHeard& p) { HearPress(p, false); }
void LeftClientPress(TPressHeard& p) { HearPress(p, true); }

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && PopupCount() > 0) {
    using B = TBaseCall;
    static constexpr TMessageFunctionEntry<TPressHeard> presses[] = {
        {WM_LBUTTONDOWN, B::Instead, &LeftClientPress}, {WM_LBUTTONDBLCLK, B::Instead, &LeftClientPress},
        {WM_RBUTTONDOWN, B::Instead, &Press},           {WM_RBUTTONDBLCLK, B::Instead, &Press},
        {WM_MBUTTONDOWN, B::Instead, &Press},           {WM_MBUTTONDBLCLK, B::Instead, &Press},
        {WM_NCLBUTTONDOWN, B::Instead, &Press},         {WM_NCLBUTTONDBLCLK, B::Instead, &Press},
        {WM_NCRBUTTONDOWN, B::Instead, &Press},         {WM_NCRBUTTONDBLCLK, B::Instead, &Press},
        {WM_NCMBUTTONDOWN, B::Instead, &Press},         {WM_NCMBUTTONDBLCLK, B::Instead, &Press},
    };
    TPressHeard heard{*reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam), UINT(wParam)};
    RunMessageTable(presses, heard.Msg, heard, [] {});
    if (heard.Swallow) return 1;
  }
  return CallNextHookEx(mouseHook, code, wParam, lParam);
}

// --- The open-popup list --------------------------------------------------------------------

}  // namespace

void vxChangePopupActivationLock(bool lock) {
  popupActivationLock += lock ? 1 : -1;
}

bool vxPopupActivationLocked() { return popupActivationLock != 0; }

void vxRegisterOpenPopup(TvxCustomPopupWindow* popup) {
  if (!popup || !openPopups || vxIsPopupWindowOpen(popup)) throw EAssertionFailed("Popup registered twice");
  openPopups->push_back(popup);
}

void vxUnregisterOpenPopup(TvxCustomPopupWindow* popup) {
  if (!popup || !vxIsPopupWindowOpen(popup)) throw EAssertionFailed("Popup is not open");
  openPopups->erase(std::find(openPopups->begin(), openPopups->end(), popup));
}

bool vxIsPopupWindowOpen(TControl* control) {
  return openPopups && std::find(openPopups->begin(), openPopups->end(), control) != openPopups->end();
}

int vxOpenPopupCount() { return PopupCount(); }
TvxCustomPopupWindow* vxOpenPopup(int index) { return PopupAt(index); }

bool vxPopupShowing() { return popupShowing; }
void vxSetPopupShowing(bool value) { popupShowing = value; }

void vxSwallowNextMessage(HWND wnd) {
  // A second swallow before the first message came swallows nothing more.
  if (!wnd || SwallowHooks().count(wnd)) return;
  TvxWindowProcController* procs = vxGetWindowProcController();
  if (!procs) return;  // finalising: no window is hooked any more
  SwallowHooks()[wnd] = procs->HookHandleWindowProc(wnd, [wnd](TMessage& m) {
    EndSwallow(wnd);
    m.Result = 1;
  });
}

// --- Window containment ------------------------------------------------------------------------

bool vxControlOwnsWindow(TWinControl* control, HWND wnd, bool deep) {
  if (!control || !control->HandleAllocated()) return false;
  return control->Handle() == wnd || (deep && vxIsWindowInsideControl(control, wnd));
}

bool vxIsWindowInsideControl(TWinControl* control, HWND wnd) {
  if (!control || !wnd || !control->HandleAllocated() || control->Handle() == wnd) return false;
  if (IsDescendantWindow(control->Handle(), wnd)) return true;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TWinControl* child = AsWinControl(control->Controls(i));
    if (!child || !child->HandleAllocated()) continue;
    if (child->Handle() == wnd || vxIsWindowInsideControl(child, wnd) || IsDescendantWindow(child->Handle(), wnd))
      return true;
  }
  auto insidePopup = [wnd](TvxCustomPopupWindow* q) {
    return (q->HandleAllocated() && q->Handle() == wnd) || vxIsWindowInsideControl(q, wnd);
  };
  if (dynamic_cast<TvxCustomPopupWindow*>(control))
    for (int i = 0; i < PopupCount(); ++i) {
      TvxCustomPopupWindow* q = PopupAt(i);
      if (q != control && q->OwnerControl() && GetParentForm(q->OwnerControl()) == control && insidePopup(q))
        return true;
    }
  for (int i = 0; i < PopupCount(); ++i) {
    TvxCustomPopupWindow* q = PopupAt(i);
    if (q != control && q->OwnerControl() == control && insidePopup(q)) return true;
  }
  return false;
}

bool vxWindowInOwnerForm(TControl* control, HWND wnd) {
  TCustomForm* form = control ? GetParentForm(control) : nullptr;
  if (!form) return false;
  const bool owns = vxControlOwnsWindow(form, wnd, true);
  if (owns || form->Parent()) return owns;
  if (!form->HandleAllocated()) return false;
  HWND top = form->Handle();
  while (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(top);
    if (!parent) break;
    top = parent;
  }
  if (top == form->Handle()) return owns;
  return wnd == top || IsDescendantWindow(top, wnd);
}

bool vxWindowInMdiFamily(TvxCustomPopupWindow* popup, HWND wnd) {
  TControl* owner = popup ? popup->OwnerControl() : nullptr;
  auto* form = owner ? dynamic_cast<TMdiChildForm*>(GetParentForm(owner)) : nullptr;
  if (!form || !form->HandleAllocated()) return false;
  HWND client = GetParent(form->Handle());
  if (wnd == client) return true;
  TMdiForm* frame = FindMdiFrameOfClient(client);
  if (!frame) return false;
  if (wnd == frame->Handle()) return true;
  for (TMdiChildForm* child : frame->MDIChildren())
    if (child != form && vxControlOwnsWindow(child, wnd, true)) return true;
  return vxControlOwnsWindow(frame, wnd, false);
}

HWND vxFirstNonChildAncestor(HWND wnd) {
  for (; wnd; wnd = GetParent(wnd))
    if (!(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD)) return wnd;
  return nullptr;
}

bool vxControlWindowVisible(TWinControl* control) {
  return control && control->HandleAllocated() && IsWindowVisible(control->Handle());
}

// --- Module ---------------------------------------------------------------------------------

void vxContainerInitialize() {
  // Made with the module, which empties it as it stops (see vdCoreInitialize).
  SwallowHooks();
  vxBindScrollBarInfoEntry();
  GroupDescendentsWith(TvxStyleControllerClass(), TControlClass());
  RegisterPersistentClasses(
      {TvxStyleControllerClass(), TvxContainerStyleClassInfo(), TvxContainerClass(), TvxCustomInnerListBoxClass()});
  openPopups = new std::vector<TvxCustomPopupWindow*>;
  // The hooks stay for the life of the module; they do nothing while no
  // popup is open but swallow the activation messages the lock holds back.
  vxInstallThreadHook(callWndProcHook, WH_CALLWNDPROC, CallWndProcHook);
  vxInstallThreadHook(getMessageHook, WH_GETMESSAGE, GetMessageHook);
  vxInstallThreadHook(mouseHook, WH_MOUSE, MouseHook);
}

void vxContainerFinalize() {
  vxRemoveThreadHook(mouseHook);
  vxRemoveThreadHook(getMessageHook);
  vxRemoveThreadHook(callWndProcHook);
  while (!SwallowHooks().empty()) EndSwallow(SwallowHooks().begin()->first);
  UnregisterPersistentClass(TvxCustomInnerListBoxClass());
  UnregisterPersistentClass(TvxContainerClass());
  UnregisterPersistentClass(TvxContainerStyleClassInfo());
  UnregisterPersistentClass(TvxStyleControllerClass());
  delete openPopups;
  openPopups = nullptr;
}
