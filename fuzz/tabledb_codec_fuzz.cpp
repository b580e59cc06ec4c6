// Feeds arbitrary stored values to the table database's codecs: the ZLIB
// module's decoder and each cipher's decrypt path, through the managers a
// database file uses.
//
// ZLIB values are checked against zlib's own inflate, driven here apart from
// the module: four bytes of size (little-endian; negative for a value stored
// as it is, in as many bytes as the minus says), then a zlib stream that
// inflates to exactly that size, with a good checksum unless the value
// ends before it; what follows the stream's end is not read. The module
// must take exactly what that reading takes, into the same bytes, and
// refuse the rest leaving nothing behind;
// what it decoded must encode into a value that zlib's inflate reads back
// to the same bytes.
// A cipher's value must decrypt to as many bytes and encrypt back to itself.
// Blowfish and GOST values are also decrypted and encrypted apart from the
// modules (CipherReference.h): the key is the password's SHA-0 digest, the
// starting feedback the key's encryption of a block of FF bytes, and the
// five chaining modes run over nettle's Blowfish and a GOST checked against
// libgcrypt's, and a Twofish written from the published algorithm, checked
// against nettle's, with the database's two departures (its key schedule
// and round count) switched on; the module must give the same bytes both
// ways.
// The digests (MD4, RIPEMD-160, SHA-0, CRC-32 and the 16-bit XOR sum) are
// compared with nettle's MD4 and RIPEMD-160, the SHA-0 written here, zlib's
// CRC-32 and the sum's rule, with the input added in two pieces, under each
// block engine the processor offers.
// A finding names the codec, mode, password and the bytes that differ.
//
// Input: byte 0 picks the codec (0 ZLIB, 1 Blowfish, 2 Twofish, 3 Gost,
// 4 digests); for a cipher byte 1 is the chaining mode byte, byte 2 the
// password length, then the password and the stored value; for the digests
// byte 1 is where the input is cut in two, then the input.
#include <nettle/md4.h>
#include <nettle/ripemd160.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/CipherReference.h"
#include "tabledb/Compress_Zlib.h"
#include "tabledb/EncryptBase.h"
#include "tabledb/Hash_CheckSum.h"
#include "tabledb/Hash_SHA.h"
#include "tabledb/TomeDBRegistry.h"

namespace {

namespace cr = cipher_reference;
using Bytes = std::vector<uint8_t>;

Bytes Contents(TMemoryStream& s) { return {s.Memory(), s.Memory() + s.Size()}; }

std::string Hex(const Bytes& b) {
  std::string text = cr::HexOf(b.data(), std::min<size_t>(b.size(), 48));
  if (b.size() > 48) text += "...";
  return text + " (" + std::to_string(b.size()) + " bytes)";
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

void Check(bool ok, const char* what, const Bytes& input, const Bytes& got = {}, const Bytes& expected = {}) {
  if (ok) return;
  Fail(std::string(what) + "\n  input    " + Hex(input) + "\n  got      " + Hex(got) + "\n  expected " +
       Hex(expected));
}

// The references agree with the published vectors, once.
void CheckReferences() {
  static const bool checked = [] {
    const auto sha0 = cr::Sha0(reinterpret_cast<const uint8_t*>("abc"), 3);
    if (cr::HexOf(sha0.data(), 20) != "0164B8A914CD2A5E74C4F7FF082C4D97F1EDF880") Fail("the SHA-0 reference");
    for (const uint8_t fill : {0x00, 0xFF}) {
      cr::Blowfish bf(Bytes(8, fill));
      uint8_t block[8];
      std::memset(block, fill, 8);
      bf.Block().encrypt(block);
      if (cr::HexOf(block, 8) != (fill ? "51866FD5B85ECB8A" : "4EF997456198DD78")) Fail("the Blowfish reference");
    }
    uint8_t key[32], a[8], b[8];
    for (int i = 0; i < 32; ++i) key[i] = uint8_t(i * 37 + 5);
    for (int i = 0; i < 8; ++i) a[i] = b[i] = uint8_t(i * 91);
    cr::Gost(key).Encrypt(a);
    cr::GcryptGost(key, b, true);
    if (std::memcmp(a, b, 8) != 0) Fail("the GOST reference");
    // Twofish without the database's departures: the published vector of
    // the zero key, and nettle's cipher for each key length.
    uint8_t zero[16] = {};
    cr::Twofish(zero, 16, false).Encrypt(zero);
    if (cr::HexOf(zero, 16) != "9F589F5CF6122C32B6BFEC2F2AE8C35A") Fail("the Twofish reference");
    for (const size_t length : {16, 20, 24, 32}) {
      uint8_t x[16], y[16];
      for (int i = 0; i < 16; ++i) x[i] = y[i] = uint8_t(i * 13 + length);
      cr::Twofish ours(key, length, false);
      ours.Encrypt(x);
      cr::NettleTwofish(key, length, y);
      if (std::memcmp(x, y, 16) != 0) Fail("the Twofish reference against nettle's");
      ours.Decrypt(x);
      for (int i = 0; i < 16; ++i)
        if (x[i] != uint8_t(i * 13 + length)) Fail("the Twofish reference's decryption");
      cr::Twofish variant(key, length, true);
      variant.Encrypt(x);
      variant.Decrypt(x);
      for (int i = 0; i < 16; ++i)
        if (x[i] != uint8_t(i * 13 + length)) Fail("the database's Twofish reference's decryption");
    }
    return true;
  }();
  (void)checked;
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
  // 258-byte match in two bits): a larger claim cannot be met.
  if (uint64_t(header) > uint64_t(rest) * 1032) return std::nullopt;
  Bytes out(size_t(header) + 1);  // one byte more shows a stream that runs on
  z_stream z{};
  if (inflateInit(&z) != Z_OK) std::abort();
  z.next_in = const_cast<Bytef*>(body);
  z.avail_in = uInt(rest);
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int ret = inflate(&z, Z_FINISH);
  // The stream ends, or the value ends right after the stream's last byte.
  const bool ended = ret == Z_STREAM_END || (ret == Z_BUF_ERROR && z.avail_in == 0);
  const bool sound = ended && z.total_out == uLong(header);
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
  const Bytes input(data, data + size);
  try {
    mgr.DecodeStream(&stored, &plain, -1);
  } catch (const Exception&) {
    Check(!expected, "ZLIB refuses a value that zlib reads", input, {}, expected.value_or(Bytes{}));
    // A refused value leaves nothing behind.
    Check(plain.Size() == 0, "ZLIB leaves bytes behind a refused value", input, Contents(plain));
    return;
  }
  Check(expected.has_value(), "ZLIB takes a value that zlib refuses", input, Contents(plain));
  Check(Contents(plain) == *expected, "ZLIB decodes otherwise than zlib", input, Contents(plain), *expected);
  TMemoryStream again;
  mgr.EncodeStream(&plain, &again, -1);
  const Bytes encoded = Contents(again);
  const std::optional<Bytes> back = Reference(encoded.data(), encoded.size());
  Check(back && *back == *expected, "ZLIB encodes what zlib does not read back", *expected, encoded,
        back.value_or(Bytes{}));
}

// The cipher apart from the module.
std::optional<cr::BlockCipher> Reference(const char* name, const String& password, std::optional<cr::Blowfish>& bf,
                                         std::optional<cr::Gost>& gost, std::optional<cr::Twofish>& twofish) {
  const auto digest = cr::Sha0(reinterpret_cast<const uint8_t*>(password.data()), password.size());
  if (std::string(name) == "Blowfish") {
    bf.emplace(Bytes(digest.begin(), digest.end()));
    return bf->Block();
  }
  if (std::string(name) == "Gost") {
    uint8_t key[32] = {};
    std::memcpy(key, digest.data(), digest.size());
    gost.emplace(key);
    const cr::Gost* g = &*gost;
    return cr::BlockCipher{8, [g](uint8_t* b) { g->Encrypt(b); }, [g](uint8_t* b) { g->Decrypt(b); }};
  }
  if (std::string(name) == "Twofish") {
    twofish.emplace(digest.data(), digest.size(), true);
    const cr::Twofish* t = &*twofish;
    return cr::BlockCipher{16, [t](uint8_t* b) { t->Encrypt(b); }, [t](uint8_t* b) { t->Decrypt(b); }};
  }
  return std::nullopt;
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
    if (mode <= ecmECB) Fail(std::string(name) + " refuses the chaining mode " + std::to_string(mode));
    return;
  }
  const std::string what = std::string(name) + ", mode " + std::to_string(mode) + ", password " +
                           cr::HexOf(reinterpret_cast<const uint8_t*>(key.data()), key.size()) + ": ";
  TMemoryStream stored, plain, again, encoded;
  stored.WriteBuffer(data, int64_t(size));
  const Bytes value(data, data + size);
  mgr.DecodeStream(&stored, &plain, -1);
  Check(plain.Size() == int64_t(size), (what + "decrypts to another length").c_str(), value, Contents(plain));
  mgr.EncodeStream(&plain, &again, -1);
  Check(Contents(again) == value, (what + "does not encrypt back to the stored value").c_str(), Contents(plain),
        Contents(again), value);
  std::optional<cr::Blowfish> bf;
  std::optional<cr::Gost> gost;
  std::optional<cr::Twofish> twofish;
  const std::optional<cr::BlockCipher> block = Reference(name, key, bf, gost, twofish);
  if (!block) return;
  const Bytes vector = cr::Vector(*block);
  const Bytes expected = cr::Chain(*block, mode, vector, value, true);
  Check(Contents(plain) == expected, (what + "decrypts otherwise than the reference").c_str(), value,
        Contents(plain), expected);
  // The stored bytes taken as a plain value.
  stored.SetPosition(0);
  mgr.EncodeStream(&stored, &encoded, -1);
  const Bytes sealed = cr::Chain(*block, mode, vector, value, false);
  Check(Contents(encoded) == sealed, (what + "encrypts otherwise than the reference").c_str(), value,
        Contents(encoded), sealed);
}

// Each digest over the input added in two pieces, against its reference.
void FuzzDigests(uint8_t cut, const uint8_t* data, size_t size) {
  const Bytes input(data, data + size);
  const size_t first = size ? cut % (size + 1) : 0;
  auto digest = [&](THash& hash, bool pieces) {
    hash.Init();
    if (pieces) {
      hash.Calc(data, int64_t(first));
      hash.Calc(data + first, int64_t(size - first));
    } else {
      hash.Calc(data, int64_t(size));
    }
    hash.Done();
    return Bytes(hash.DigestKey(), hash.DigestKey() + hash.DigestKeySize());
  };
  Bytes expected(16);
  md4_ctx md4;
  md4_init(&md4);
  md4_update(&md4, size, data);
  md4_digest(&md4, 16, expected.data());
  THash_MD4 ourMd4;
  Check(digest(ourMd4, true) == expected, "MD4 differs from nettle's", input, digest(ourMd4, true), expected);
  expected.resize(20);
  ripemd160_ctx ripemd;
  ripemd160_init(&ripemd);
  ripemd160_update(&ripemd, size, data);
  ripemd160_digest(&ripemd, 20, expected.data());
  THash_RipeMD160 ourRipemd;
  Check(digest(ourRipemd, true) == expected, "RIPEMD-160 differs from nettle's", input, digest(ourRipemd, true),
        expected);
  const auto sha0 = cr::Sha0(data, size);
  const uint32_t crc = uint32_t(crc32(0, data, uInt(size)));
  const Bytes crcBytes = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
  for (const THashEngine engine : {THashEngine::Portable, THashEngine::ProcessorExtensions}) {
    if (SelectShaEngine(engine)) {
      THash_SHA sha;
      Check(digest(sha, true) == Bytes(sha0.begin(), sha0.end()), "SHA-0 differs from the reference", input,
            digest(sha, true), Bytes(sha0.begin(), sha0.end()));
    }
    if (SelectCRC32Engine(engine)) {
      THash_CRC32 ours;
      Check(digest(ours, true) == crcBytes, "CRC-32 differs from zlib's", input, digest(ours, true), crcBytes);
    }
  }
  SelectShaEngine(THashEngine::ProcessorExtensions);
  SelectCRC32Engine(THashEngine::ProcessorExtensions);
  // The sum, over one piece: an odd first byte counts in the piece it ends.
  if (size >= 2) {
    uint32_t sum = 0;
    size_t at = 0;
    if (size % 2) sum ^= uint32_t(data[0]) | uint32_t(data[1]) << 8, at = 1;
    for (; at + 1 < size; at += 2) sum = cr::Rol(sum, 5) ^ (uint32_t(data[at]) | uint32_t(data[at + 1]) << 8);
    const Bytes sumBytes = {uint8_t(sum), uint8_t(sum >> 8), uint8_t(sum >> 16), uint8_t(sum >> 24)};
    THash_XOR32 ours;
    Check(digest(ours, false) == sumBytes, "the XOR sum differs from its rule", input, digest(ours, false),
          sumBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CheckReferences();
  static const char* const kCiphers[] = {"Blowfish", "Twofish", "Gost"};
  uint8_t codec = data[0] % 5;
  if (codec == 0)
    FuzzZlib(data + 1, size - 1);
  else if (codec == 4)
    FuzzDigests(data[1], data + 2, size - 2);
  else
    FuzzCipher(kCiphers[codec - 1], data[1], data + 2, size - 2);
  return 0;
}
