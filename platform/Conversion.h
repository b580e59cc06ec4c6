// Converters of text-file formats: what a rich edit's file transfers go
// through. Reading, a converter fills the control's buffer from the file's
// stream; writing, it takes the control's bytes and writes them to the
// stream, each in its own format. TConversion passes the bytes unchanged;
// a converter of another format derives from it and translates.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Streams.h"

class TConversion;

// A converter class: it makes the converters of its kind. Two converters
// are of one class when they were made by the same descriptor.
struct TConversionClass {
  std::unique_ptr<TConversion> (*Create)();
};

class TConversion {
 public:
  virtual ~TConversion() = default;
  // The pass-through class.
  static const TConversionClass* ClassInfo();

  // Fills buffer with at most count bytes of the stream; answers how many
  // (0 at the end of the stream).
  virtual int ConvertReadStream(TStream& stream, uint8_t* buffer, int count);
  // Writes the count bytes of buffer to the stream; answers how many it
  // took.
  virtual int ConvertWriteStream(TStream& stream, const uint8_t* buffer, int count);
};
