// QE_ASSERT(condition): an invariant stated where breaking it would cost
// data (a write without the lock, a window used off its thread, a buffer
// read past its layout, a directory that no longer matches its entries).
// A broken one prints the condition, file and line and aborts: going on
// would write what is wrong.
//
// Checked where QE_ASSERTS is defined: the sanitizer and fuzz builds, and
// any build configured with -DQE_ASSERTS=ON. Elsewhere the condition is
// compiled but never evaluated, so it costs nothing and cannot rot.
#pragma once

[[noreturn]] void QeAssertFailed(const char* condition, const char* file, int line);

#ifdef QE_ASSERTS
#define QE_ASSERT(condition) ((condition) ? void(0) : QeAssertFailed(#condition, __FILE__, __LINE__))
#else
#define QE_ASSERT(condition) void(sizeof(!(condition)))
#endif
