/*
 * Pass-through conversion: the class descriptor creates plain TConversion objects, and reads and
 * writes hand the bytes straight to the stream, answering the count the stream reports.
 */
#include "platform/Conversion.h"

const TConversionClass* TConversion::ClassInfo() {
  static const TConversionClass info{[]() -> std::unique_ptr<TConversion> { return std::make_unique<TConversion>(); }};
  return &info;
}

int TConversion::ConvertReadStream(TStream& stream, uint8_t* buffer, int count) {
  return int(stream.Read(buffer, count));
}

int TConversion::ConvertWriteStream(TStream& stream, const uint8_t* buffer, int count) {
  return int(stream.Write(buffer, count));
}
