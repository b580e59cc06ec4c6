// Field buffer items and their text form.
#include "tabledb/FieldBuffers.h"

#include <stdexcept>

#include <cstring>

#include "platform/DateTime.h"
#include "platform/Numbers.h"

const void* TFieldBufferItem::LoadedBlob() const {
  TMemoryStream* stream = Stream();
  if (!stream) return nullptr;
  // Seek(0, soCurrent) in Load fills a deferred blob that a record read left unloaded; a plain
  // memory stream already holds its value, so it is read as is.
  if (auto* deferred = dynamic_cast<TTomeDeferredBlob*>(stream)) deferred->Load();
  return stream->Memory();
}

int64_t TFieldBufferItem::ValueSize() const {
  // Non-blob values are read by their declared width. A blob's size is its stream's size after
  // loading, or 0 when the item has no stream.
  if (!IsBlob()) return fieldSize_;
  TMemoryStream* stream = Stream();
  if (!stream) return 0;
  if (auto* deferred = dynamic_cast<TTomeDeferredBlob*>(stream)) deferred->Load();
  return stream->Size();
}

namespace {

template <class T>
T ValueAt(const void* p) {
  // memcpy reads the value at any alignment within the record buffer.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The characters before the first NUL, never past the end of the value.
String TextUpToNul(const void* p, size_t size) {
  if (size == 0) return String();  // an empty stream has no memory at all
  const char* s = static_cast<const char*>(p);
  const void* nul = std::memchr(s, 0, size);
  return String(s, nul ? static_cast<const char*>(nul) - s : size);
}

}  // namespace

String TFieldBufferItem::AsText() const {
  if (IsBlob()) {
    const void* value = ValueRef();
    return value ? TextUpToNul(value, size_t(ValueSize())) : String();
  }
  if (buffer_ == nullptr) return String();
  try {
    switch (fieldType_) {
      // Clamping a negative field size to 0 keeps the size_t cast from growing huge.
      case 1: case 23: case 24: case 35: return TextUpToNul(buffer_, size_t(std::max(fieldSize_, 0)));
      case 2: return IntToStr(ValueAt<int16_t>(buffer_));
      case 3: case 14: return IntToStr(ValueAt<int32_t>(buffer_));
      case 4: return IntToStr(ValueAt<uint16_t>(buffer_));
      case 5: return ValueAt<int16_t>(buffer_) != 0 ? "True" : "False";
      case 6: case 7: return FloatToStr(ValueAt<double>(buffer_));
      // The int32 is the time stamp's date part, with time 0; case 10 puts it in the time part
      // with date DateDelta.
      case 9: return DateToStr(TimeStampToDateTime(TTimeStamp{0, ValueAt<int32_t>(buffer_)}));
      case 10: return TimeToStr(TimeStampToDateTime(TTimeStamp{ValueAt<int32_t>(buffer_), DateDelta}));
      case 11: return DateTimeToStr(TimeStampToDateTime(MSecsToTimeStamp(ValueAt<double>(buffer_))));
      case 25: return IntToStr(ValueAt<int64_t>(buffer_));
      default: return String();
    }
  } catch (const std::exception&) {
    return String();
  }
}

void TFieldBuffers::Reserve() {
  // Add calls this only when size equals capacity: once when empty, then again only after kRoom
  // items.
  if (!items_.empty()) throw std::length_error("TFieldBuffers: more items than a table has fields");
  items_.reserve(kRoom);
}
