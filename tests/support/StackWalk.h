// The frames of a thread's context under Windows (x86-64), innermost
// first, walked by the unwind data of each module; for the crash trace of
// the test programs and the benches' samples of where a thread stands.
// Allocates nothing: it runs with a fault pending or a thread stopped that
// may hold the heap's lock.
#pragma once

#include <windows.h>

namespace stack_walk {

// Hands each frame's instruction address to each, at most most frames.
template <class Each>
void WalkFrames(CONTEXT c, int most, Each each) {
  for (int i = 0; i < most && c.Rip; ++i) {
    each(c.Rip);
    DWORD64 base = 0;
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(c.Rip, &base, nullptr);
    if (!function) {
      // A leaf function: its return address is on top of the stack.
      c.Rip = *reinterpret_cast<DWORD64*>(c.Rsp);
      c.Rsp += 8;
      continue;
    }
    void* handlerData = nullptr;
    DWORD64 frame = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, c.Rip, function, &c, &handlerData, &frame, nullptr);
  }
}

}  // namespace stack_walk
