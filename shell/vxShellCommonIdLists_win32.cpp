// The item identifier lists' memory under Windows: the shell allocator,
// asked for once and shared by every thread (it is thread-safe).
#include <windows.h>
#include <shlobj.h>

#include <mutex>

#include "shell/vxShellCommonIdLists.h"

namespace {

std::mutex allocatorMutex;
IMalloc* allocator = nullptr;

}  // namespace

IMalloc* vxShellAllocator() {
  std::lock_guard<std::mutex> lock(allocatorMutex);
  if (!allocator && FAILED(SHGetMalloc(&allocator))) allocator = nullptr;
  return allocator;
}

void vxShellReleaseAllocator() {
  std::lock_guard<std::mutex> lock(allocatorMutex);
  if (allocator) allocator->Release();
  allocator = nullptr;
}

void* vxPidlAllocate(size_t size) {
  IMalloc* shellAllocator = vxShellAllocator();
  return shellAllocator ? shellAllocator->Alloc(size) : nullptr;
}

void vxPidlRelease(void* memory) {
  if (IMalloc* shellAllocator = vxShellAllocator()) shellAllocator->Free(memory);
}
