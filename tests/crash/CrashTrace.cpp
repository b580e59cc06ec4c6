// Linked into every Windows test program: a program that faults prints the
// call stack of the fault (each frame's address and module) before Wine
// ends it, so that a crash seen once in a test run can be read afterwards
// with addr2line -f -C -e PROGRAM ADDRESS (the function: the optimised
// builds carry symbols but no line tables).
#include <windows.h>

#include <cstdio>

#include "../support/StackWalk.h"

namespace {

void PrintFrame(DWORD64 address) {
  HMODULE module = nullptr;
  char name[MAX_PATH] = "?";
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(address), &module))
    GetModuleFileNameA(module, name, sizeof name);
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') base = p + 1;
  std::fprintf(stderr, "  at 0x%llx %s\n", static_cast<unsigned long long>(address), base);
}

LONG CALLBACK TraceFault(EXCEPTION_POINTERS* e) {
  const DWORD code = e->ExceptionRecord->ExceptionCode;
  if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_ILLEGAL_INSTRUCTION &&
      code != EXCEPTION_STACK_OVERFLOW && code != EXCEPTION_INT_DIVIDE_BY_ZERO)
    return EXCEPTION_CONTINUE_SEARCH;
  static LONG once = 0;
  if (InterlockedExchange(&once, 1)) return EXCEPTION_CONTINUE_SEARCH;
  std::fprintf(stderr, "fault 0x%08lx, call stack:\n", code);
  stack_walk::WalkFrames(*e->ContextRecord, 48, PrintFrame);
  std::fflush(stderr);
  return EXCEPTION_CONTINUE_SEARCH;
}

const bool installed = AddVectoredExceptionHandler(1, TraceFault) != nullptr;

}  // namespace
