/*
 * Prints the failed condition with its file and line, flushes stderr, then aborts.
 */
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

void QeAssertFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", condition, file, line);
  std::fflush(stderr);
  std::abort();
}
