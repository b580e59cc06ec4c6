#include "platform/ui/ResourceStream.h"

#include <algorithm>
#include <cstring>

TResourceStream::TResourceStream(HINSTANCE instance, const String& name, const char* type) {
  Initialize(instance, name.c_str(), type, name);
}

TResourceStream::TResourceStream(HINSTANCE instance, int id, const char* type) {
  Initialize(instance, MAKEINTRESOURCEA(id), type, IntToStr(id));
}

void TResourceStream::Initialize(HINSTANCE instance, const char* name, const char* type, const String& shownName) {
  HRSRC info = FindResourceA(instance, name, type);
  HGLOBAL handle = info ? LoadResource(instance, info) : nullptr;
  if (!handle) throw EResNotFound(Format("Resource %s not found", {shownName}));
  instance_ = instance;
  // Resources stay mapped as long as their module: nothing to free.
  data_ = static_cast<const uint8_t*>(LockResource(handle));
  size_ = SizeofResource(instance, info);
}

const uint8_t* TResourceStream::LastingMemory() {
  return !instance_ || instance_ == GetModuleHandleA(nullptr) ? data_ : nullptr;
}

namespace {

// A skin element's record is some 60 fields of 1 to 8 bytes, read one by
// one: those are copied here, where the C runtime's copy would cost a call
// and, under Wine, a string move instruction per field.
void CopyBytes(void* to, const uint8_t* from, int64_t count) {
  switch (count) {
    case 1: std::memcpy(to, from, 1); break;
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: std::memcpy(to, from, size_t(count));
  }
}

}  // namespace

int64_t TResourceStream::Read(void* buffer, int64_t count) {
  int64_t n = std::clamp<int64_t>(size_ - position_, 0, std::max<int64_t>(count, 0));
  if (n > 0) CopyBytes(buffer, data_ + position_, n);
  position_ += n;
  return n;
}

int64_t TResourceStream::Write(const void*, int64_t) {
  throw EStreamError("Can't write to a read-only resource stream");
}

int64_t TResourceStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : size_;
  position_ = std::max<int64_t>(base + offset, 0);
  return position_;
}
