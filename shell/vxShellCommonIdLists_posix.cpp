/*
 * Backs the list memory with the C heap's malloc and free.
 */
#include <cstdlib>

#include "shell/vxShellCommonIdLists.h"

void* vxPidlAllocate(size_t size) { return std::malloc(size); }

void vxPidlRelease(void* memory) { std::free(memory); }
