#include "vxClasses.h"

void vxInstallThreadHook(HHOOK& hook, int hookType, HOOKPROC proc) {
  if (hook) throw EAssertionFailed("Assertion failed (vxInstallThreadHook: the hook is installed already)");
  hook = SetWindowsHookExA(hookType, proc, nullptr, GetCurrentThreadId());
}

void vxRemoveThreadHook(HHOOK& hook) {
  if (!hook) return;
  UnhookWindowsHookEx(hook);
  hook = nullptr;
}
