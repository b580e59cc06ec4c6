// References for the table database's digests and ciphers, apart from its
// modules: SHA-0 written here from the standard as first published (the
// schedule without its rotation), a GOST block cipher written from the
// algorithm with the S-boxes of the GOST R 34.11-94 test parameter set, and
// the chaining modes as the database's values use them. Each is checked at
// start-up against published test vectors, or against an outside library
// (Blowfish from nettle, GOST from libgcrypt).
#pragma once

#include <gcrypt.h>
#include <nettle/blowfish.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace cipher_reference {

using Bytes = std::vector<uint8_t>;

inline uint32_t Rol(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// SHA-0: 80 steps over a schedule W(t) = W(t-3) ^ W(t-8) ^ W(t-14) ^ W(t-16).
inline std::array<uint8_t, 20> Sha0(const uint8_t* data, size_t size) {
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  Bytes m(data, data + size);
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  const uint64_t bits = uint64_t(size) * 8;
  for (int i = 7; i >= 0; --i) m.push_back(uint8_t(bits >> (8 * i)));
  for (size_t at = 0; at < m.size(); at += 64) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
      w[t] = uint32_t(m[at + 4 * t]) << 24 | uint32_t(m[at + 4 * t + 1]) << 16 | uint32_t(m[at + 4 * t + 2]) << 8 |
             m[at + 4 * t + 3];
    for (int t = 16; t < 80; ++t) w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
      uint32_t f, k;
      if (t < 20)
        f = (b & c) | (~b & d), k = 0x5A827999;
      else if (t < 40)
        f = b ^ c ^ d, k = 0x6ED9EBA1;
      else if (t < 60)
        f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
      else
        f = b ^ c ^ d, k = 0xCA62C1D6;
      const uint32_t temp = Rol(a, 5) + f + e + k + w[t];
      e = d, d = c, c = Rol(b, 30), b = a, a = temp;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }
  std::array<uint8_t, 20> out;
  for (int i = 0; i < 20; ++i) out[size_t(i)] = uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
  return out;
}

// GOST 28147-89, basic mode, with the test parameter set's S-boxes (the
// first substitutes the lowest four bits).
class Gost {
 public:
  explicit Gost(const uint8_t key[32]) {
    for (int i = 0; i < 8; ++i)
      k_[i] = uint32_t(key[4 * i]) | uint32_t(key[4 * i + 1]) << 8 | uint32_t(key[4 * i + 2]) << 16 |
              uint32_t(key[4 * i + 3]) << 24;
  }
  void Encrypt(uint8_t* block) const { Run(block, true); }
  void Decrypt(uint8_t* block) const { Run(block, false); }

 private:
  uint32_t Step(uint32_t n, uint32_t key) const {
    static const uint8_t kBoxes[8][16] = {
        {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
        {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
        {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
        {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
        {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
        {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
        {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
        {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
    };
    const uint32_t sum = n + key;
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i) out |= uint32_t(kBoxes[i][(sum >> (4 * i)) & 15]) << (4 * i);
    return Rol(out, 11);
  }
  void Run(uint8_t* block, bool encrypt) const {
    uint32_t n1 = uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 | uint32_t(block[3]) << 24;
    uint32_t n2 = uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    for (int round = 0; round < 32; ++round) {
      // Encryption: K0..K7 three times, then K7..K0; decryption the reverse.
      const int r = encrypt ? round : 31 - round;
      const int key = r < 24 ? r % 8 : 7 - r % 8;
      const uint32_t t = n1;
      n1 = n2 ^ Step(n1, k_[key]);
      n2 = t;
    }
    const uint32_t out[2] = {n2, n1};
    for (int w = 0; w < 2; ++w)
      for (int i = 0; i < 4; ++i) block[4 * w + i] = uint8_t(out[w] >> (8 * i));
  }
  uint32_t k_[8];
};

// A block cipher as the chaining modes see it: encrypt and decrypt a block
// in place.
struct BlockCipher {
  size_t size;
  std::function<void(uint8_t*)> encrypt, decrypt;
};

// The five chaining modes over a whole value from the feedback F; decoding
// when decode is set.
inline Bytes Chain(const BlockCipher& c, uint8_t mode, Bytes f, const Bytes& in, bool decode) {
  const size_t b = c.size;
  Bytes out = in, t(b);
  size_t at = 0;
  auto x = [&](uint8_t* dst, const uint8_t* a, const uint8_t* k, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = a[i] ^ k[i];
  };
  switch (mode) {
    case 0:  // feedback xor
    case 1:  // CBC
      for (; at + b <= in.size(); at += b) {
        uint8_t* o = out.data() + at;
        const uint8_t* i = in.data() + at;
        if (decode) {
          std::memcpy(o, i, b);
          c.decrypt(o);
          x(o, o, f.data(), b);
        } else {
          x(o, i, f.data(), b);
          c.encrypt(o);
        }
        const uint8_t* cipher = decode ? i : o;
        if (mode == 0)
          x(f.data(), f.data(), cipher, b);
        else
          std::memcpy(f.data(), cipher, b);
      }
      if (at < in.size()) {
        t = f;
        c.encrypt(t.data());
        x(out.data() + at, in.data() + at, t.data(), in.size() - at);
      }
      break;
    case 2:  // CFB, a byte at a time
    case 3:  // OFB, a byte at a time
      for (; at < in.size(); ++at) {
        t = f;
        c.encrypt(t.data());
        out[at] = in[at] ^ t[0];
        const uint8_t next = mode == 3 ? t[0] : decode ? in[at] : out[at];
        std::memmove(f.data(), f.data() + 1, b - 1);
        f[b - 1] = next;
      }
      break;
    case 4:  // each block alone
      for (; at + b <= in.size(); at += b) (decode ? c.decrypt : c.encrypt)(out.data() + at);
      break;
    default:
      break;
  }
  return out;
}

// The starting feedback of a value: E(FF...FF).
inline Bytes Vector(const BlockCipher& c) {
  Bytes v(c.size, 0xFF);
  c.encrypt(v.data());
  return v;
}

inline std::string HexOf(const uint8_t* p, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += kDigits[p[i] >> 4], s += kDigits[p[i] & 15];
  return s;
}

// Blowfish from nettle, keyed with the key bytes as they are.
struct Blowfish {
  blowfish_ctx ctx;
  explicit Blowfish(const Bytes& key) { blowfish_set_key(&ctx, key.size(), key.data()); }
  BlockCipher Block() {
    return {8, [this](uint8_t* b) { blowfish_encrypt(&ctx, 8, b, b); },
            [this](uint8_t* b) { blowfish_decrypt(&ctx, 8, b, b); }};
  }
};

// GOST with the test parameter set from libgcrypt.
inline void GcryptGost(const uint8_t key[32], uint8_t* block, bool encrypt) {
  static const bool ready = gcry_check_version(nullptr) != nullptr;
  (void)ready;
  gcry_cipher_hd_t h;
  if (gcry_cipher_open(&h, GCRY_CIPHER_GOST28147, GCRY_CIPHER_MODE_ECB, 0) ||
      gcry_cipher_setkey(h, key, 32) ||
      gcry_cipher_ctl(h, GCRYCTL_SET_SBOX, const_cast<char*>("1.2.643.2.2.30.0"), 0) ||
      (encrypt ? gcry_cipher_encrypt(h, block, 8, nullptr, 0) : gcry_cipher_decrypt(h, block, 8, nullptr, 0)))
    std::abort();
  gcry_cipher_close(h);
}

}  // namespace cipher_reference
