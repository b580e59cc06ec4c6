// A library that carries the GDI+ wrappers: the test loads it to see what
// their module's finalisation does inside a library.
#include <windows.h>

#include "smooth/LuxGDIPWrappers.h"

extern "C" __declspec(dllexport) int StartedAfterFinalisation() {
  LuxGDIPWrappersInitialize();
  LuxGDIPWrappersFinalize();
  return LuxGDIPWrappersStarted() ? 1 : 0;
}
