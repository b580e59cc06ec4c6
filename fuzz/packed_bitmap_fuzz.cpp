// The packed bitmap reader on arbitrary bytes, against the record's rules
// read here apart from it: a ten-byte header (the count of bytes after it,
// "XDBM", version 1 or 2), for version 2 the block size and a prefix copied
// as it is, then runs (a control byte: with bit 0x80 a literal of that many
// blocks, else one block repeated so many times). What the reader takes
// must be exactly what the rules decode from the bytes, and it must pack
// again, for each block size, into the very bytes the rules' encoder makes
// (repeats of equal blocks, literals of differing ones, at most 125 blocks
// a run), which read back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "foundation/vxGraphicsPacked.h"
#include "fuzz/BitmapReference.h"
#include "platform/Errors.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// The record the rules write for data in blocks of b bytes.
Bytes Encode(const Bytes& data, size_t b) {
  const size_t prefix = data.size() % b;
  Bytes payload = {uint8_t(b), uint8_t(prefix)};
  payload.insert(payload.end(), data.begin(), data.begin() + std::ptrdiff_t(prefix));
  const uint8_t* blocks = data.data() + prefix;
  const size_t n = (data.size() - prefix) / b;
  auto same = [&](size_t i, size_t j) { return std::equal(blocks + i * b, blocks + i * b + b, blocks + j * b); };
  auto put = [&](size_t from, size_t count) { payload.insert(payload.end(), blocks + from * b, blocks + (from + count) * b); };
  for (size_t i = 0; i < n;) {
    if (i + 1 == n) {
      payload.push_back(0x81);
      put(i, 1);
      break;
    }
    size_t count = 1;
    if (same(i + 1, i)) {
      while (i + count < n && count < 125 && same(i + count, i)) ++count;
      payload.push_back(uint8_t(count));
      put(i, 1);
    } else {
      size_t j = i + 1;
      while (j < n && count < 125) {
        if (same(j, j - 1)) {
          --count;
          break;
        }
        ++count;
        ++j;
      }
      payload.push_back(uint8_t(0x80 | count));
      put(i, count);
    }
    i += count;
  }
  Bytes record = {uint8_t(payload.size()), uint8_t(payload.size() >> 8), uint8_t(payload.size() >> 16),
                  uint8_t(payload.size() >> 24), 'X', 'D', 'B', 'M', 2, 0};
  record.insert(record.end(), payload.begin(), payload.end());
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream in;
  in.WriteBuffer(data, int64_t(size));
  in.SetPosition(0);
  std::vector<uint8_t> decoded;
  try {
    if (!vxReadPackedBitmapData(in, decoded)) {
      if (in.Position() != 0) Fail("a stream without the signature is left moved");
      if (size >= 10 && data[4] == 'X' && data[5] == 'D' && data[6] == 'B' && data[7] == 'M')
        Fail("a record with the signature is not read as one");
      return 0;
    }
  } catch (const EReadError&) {
    return 0;  // the reader's own limits may refuse more than the rules do
  }
  const std::optional<Bytes> expected = bitmap_reference::DecodePacked(data, size);
  if (!expected) Fail("the reader takes a record that the rules do not decode");
  if (decoded != *expected) Fail("the reader decodes otherwise than the rules");
  for (int blockSize = 1; blockSize <= 4; ++blockSize) {
    TMemoryStream out;
    vxWritePackedBitmapData(out, decoded.data(), decoded.size(), blockSize);
    if (out.Bytes() != Encode(decoded, size_t(blockSize))) Fail("the writer packs otherwise than the rules");
    out.SetPosition(0);
    std::vector<uint8_t> again;
    if (!vxReadPackedBitmapData(out, again) || again != decoded) Fail("a packed record does not read back");
  }
  return 0;
}
