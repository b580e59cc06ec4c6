// A read-only stream over a resource of a module (a form, a bitmap, a skin).
#pragma once

#include <windows.h>

#include "platform/Streams.h"

QE_DECLARE_EXCEPTION(EResNotFound, Exception);

class TResourceStream : public TStream {
 public:
  // Raises EResNotFound "Resource %s not found". Names compare without
  // regard to case, as the system does.
  TResourceStream(HINSTANCE instance, const String& name, const char* type);
  TResourceStream(HINSTANCE instance, int id, const char* type);
  // A stream over bytes that lie in a resource of the program's own module
  // (a part of one already found).
  TResourceStream(const uint8_t* data, int64_t size) : data_(data), size_(size) {}

  int64_t Read(void* buffer, int64_t count) override;
  // Raises EStreamError "Can't write to a read-only resource stream".
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return size_; }
  const uint8_t* Memory() const { return data_; }
  // The program's own resources last as long as it runs; a library's may go
  // with it.
  const uint8_t* LastingMemory() override;

 private:
  void Initialize(HINSTANCE instance, const char* name, const char* type, const String& shownName);

  // The module; nil for a stream over bytes of the program's own.
  HINSTANCE instance_ = nullptr;
  const uint8_t* data_ = nullptr;
  int64_t size_ = 0;
  int64_t position_ = 0;
};
