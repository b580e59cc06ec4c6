// Feeds arbitrary stored values to the table database's codecs: the ZLIB
// module's decoder and each cipher's decrypt path, through the managers a
// database file uses.
//
// ZLIB values are checked against zlib's own inflate, driven here apart from
// the module: four bytes of size (little-endian; negative for a value stored
// as it is, in as many bytes as the minus says), then a zlib stream that
// inflates to exactly that size, ends with a good checksum and fills the
// value to its last byte. The module must take exactly what that reading
// takes, into the same bytes, and refuse the rest leaving nothing behind;
// what it decoded must encode into a value that zlib's inflate reads back
// to the same bytes.
// A cipher's value must decrypt to as many bytes and encrypt back to itself.
//
// Input: byte 0 picks the codec (0 ZLIB, 1 Blowfish, 2 Twofish, 3 Gost),
// byte 1 the chaining mode byte, byte 2 the password length; then the
// password and the stored value.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "tabledb/Compress_Zlib.h"
#include "tabledb/EncryptBase.h"
#include "tabledb/TomeDBRegistry.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(TMemoryStream& s) { return {s.Memory(), s.Memory() + s.Size()}; }

void Check(bool ok) {
  if (!ok) std::abort();
}

// The stored value's plain bytes, read with zlib's API; nothing when the
// value is not a sound one.
std::optional<Bytes> Reference(const uint8_t* data, size_t size) {
  if (size == 0) return Bytes{};
  if (size < 4) return std::nullopt;
  const int32_t header = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                 uint32_t(data[3]) << 24);
  const uint8_t* body = data + 4;
  const size_t rest = size - 4;
  if (header == 0 || header == INT32_MIN) return std::nullopt;
  if (header < 0) {
    if (size_t(-int64_t(header)) != rest) return std::nullopt;
    return Bytes(body, body + rest);
  }
  // A deflate stream cannot inflate to more than 1032 times its size (a
  // 258-byte match in two bits): a larger claim is refused unread.
  if (uint64_t(header) > uint64_t(rest) * 1032) return std::nullopt;
  Bytes out(size_t(header) + 1);  // one byte more shows a stream that runs on
  z_stream z{};
  if (inflateInit(&z) != Z_OK) std::abort();
  z.next_in = const_cast<Bytef*>(body);
  z.avail_in = uInt(rest);
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int ret = inflate(&z, Z_FINISH);
  const bool sound = ret == Z_STREAM_END && z.total_out == uLong(header) && z.avail_in == 0;
  inflateEnd(&z);
  if (!sound) return std::nullopt;
  out.resize(size_t(header));
  return out;
}

void FuzzZlib(const uint8_t* data, size_t size) {
  const std::optional<Bytes> expected = Reference(data, size);
  TCompressMgr mgr(nullptr);
  mgr.SetAlgoName("ZLIB");
  TMemoryStream stored, plain;
  stored.WriteBuffer(data, int64_t(size));
  try {
    mgr.DecodeStream(&stored, &plain, -1);
  } catch (const Exception&) {
    Check(!expected);
    Check(plain.Size() == 0);  // a refused value leaves nothing behind
    return;
  }
  Check(expected && Contents(plain) == *expected);
  TMemoryStream again;
  mgr.EncodeStream(&plain, &again, -1);
  const Bytes encoded = Contents(again);
  const std::optional<Bytes> back = Reference(encoded.data(), encoded.size());
  Check(back && *back == *expected);
}

void FuzzCipher(const char* name, uint8_t mode, const uint8_t* data, size_t size) {
  size_t keyLength = size > 0 ? std::min<size_t>(data[0], size - 1) : 0;
  String key(reinterpret_cast<const char*>(data + 1), keyLength);
  data += 1 + keyLength;
  size -= std::min(size, 1 + keyLength);

  TEncryptMgr mgr(nullptr);
  mgr.SetAlgoName(name);
  mgr.InitKey(key);
  try {
    mgr.SetMode(mode);
  } catch (const EEncryptException&) {
    Check(mode > ecmECB);
    return;
  }
  TMemoryStream stored, plain, again;
  stored.WriteBuffer(data, int64_t(size));
  mgr.DecodeStream(&stored, &plain, -1);
  Check(plain.Size() == int64_t(size));
  mgr.EncodeStream(&plain, &again, -1);
  Check(Contents(again) == Contents(stored));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const char* const kCiphers[] = {"Blowfish", "Twofish", "Gost"};
  uint8_t codec = data[0] % 4;
  if (codec == 0)
    FuzzZlib(data + 1, size - 1);
  else
    FuzzCipher(kCiphers[codec - 1], data[1], data + 2, size - 2);
  return 0;
}
