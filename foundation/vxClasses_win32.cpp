/*
 * Installs and removes a Windows hook for the current thread, held in a handle the caller owns,
 * and counts initialisations of the module's class registration: the first call registers, and the
 * matching last finalisation unregisters.
 */
#include "vxClasses.h"

#include "platform/ui/ControlClasses.h"

void vxInstallThreadHook(HHOOK& hook, int hookType, HOOKPROC proc) {
  if (hook) throw EAssertionFailed("Assertion failed (vxClasses, line 2575)");
  hook = SetWindowsHookExA(hookType, proc, nullptr, GetCurrentThreadId());
}

void vxRemoveThreadHook(HHOOK& hook) {
  if (!hook) return;
  UnhookWindowsHookEx(hook);
  hook = nullptr;
}

// --- Module ---------------------------------------------------------------------------------

namespace {
int classesInitCount = 0;
}

// The library's components stream like controls: they join the class group
// of TControl.
void vxClassesInitialize() {
  // Every call counts, so each vxClassesInitialize needs one matching vxClassesFinalize; only the
  // call that finds zero sets up the class group.
  if (classesInitCount++ > 0) return;
  StartClassGroup(TControlClass());
  GroupDescendentsWith(TvxComponentClass(), TControlClass());
  RegisterPersistentClass(TvxComponentClass());
}

void vxClassesFinalize() {
  if (--classesInitCount == 0) UnregisterPersistentClass(TvxComponentClass());
}
