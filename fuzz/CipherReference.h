// References for the table database's digests and ciphers, apart from its
// modules: SHA-0 written here from the standard as first published (the
// schedule without its rotation), a GOST block cipher written from the
// algorithm with the S-boxes of the GOST R 34.11-94 test parameter set, and
// the chaining modes as the database's values use them, and Twofish written
// from the published algorithm with the database's two departures as a
// switch. Each is checked at start-up against published test vectors, or
// against an outside library (Blowfish from nettle, GOST from libgcrypt,
// Twofish without its departures from nettle).
#pragma once

#include <gcrypt.h>
#include <nettle/blowfish.h>
#include <nettle/twofish.h>

#include <algorithm>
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

// Twofish from the published algorithm: the q0 and q1 permutations built
// from their 4-bit tables, the MDS matrix over x^8+x^6+x^5+x^3+1, the RS
// code over x^8+x^6+x^3+x^2+1, keys of 16, 24 or 32 bytes (a shorter one
// padded with zeros). The database's variant has the odd expanded-key words
// ROL(A + (B shr 1), 9) and 15 double rounds: the round with the pair
// K(8+2i), K(9+2i), then the round with K(10+2i), K(11+2i).
class Twofish {
 public:
  Twofish(const uint8_t* key, size_t length, bool variant) {
    static const Tables tables;
    t_ = &tables;
    const size_t padded = length <= 16 ? 16 : length <= 24 ? 24 : 32;
    uint8_t m[32] = {};
    std::memcpy(m, key, std::min(length, padded));
    k_ = int(padded / 8);
    uint32_t me[4], mo[4];
    for (int i = 0; i < k_; ++i) {
      me[i] = Word(m + 8 * i);
      mo[i] = Word(m + 8 * i + 4);
      // The S-box key words, last first.
      s_[k_ - 1 - i] = Rs(m + 8 * i);
    }
    for (int i = 0; i < 20; ++i) {
      const uint32_t a = H(uint32_t(2 * i) * 0x01010101u, me);
      const uint32_t b = Rol(H(uint32_t(2 * i + 1) * 0x01010101u, mo), 8);
      key_[2 * i] = a + b;
      key_[2 * i + 1] = Rol(variant ? a + (b >> 1) : a + 2 * b, 9);
    }
    if (variant) {
      for (int i = 0; i < 15; ++i) pairs_.push_back(8 + 2 * i), pairs_.push_back(10 + 2 * i);
    } else {
      for (int r = 0; r < 16; ++r) pairs_.push_back(8 + 2 * r);
    }
  }

  void Encrypt(uint8_t* block) const {
    uint32_t r[4];
    for (int i = 0; i < 4; ++i) r[i] = Word(block + 4 * i) ^ key_[i];
    for (const int p : pairs_) {
      const uint32_t t0 = G(r[0]), t1 = G(Rol(r[1], 8));
      const uint32_t f0 = t0 + t1 + key_[p], f1 = t0 + 2 * t1 + key_[p + 1];
      const uint32_t n2 = Ror(r[2] ^ f0, 1), n3 = Rol(r[3], 1) ^ f1;
      r[2] = r[0], r[3] = r[1], r[0] = n2, r[1] = n3;
    }
    const uint32_t out[4] = {r[2] ^ key_[4], r[3] ^ key_[5], r[0] ^ key_[6], r[1] ^ key_[7]};
    for (int i = 0; i < 4; ++i) Put(block + 4 * i, out[i]);
  }
  void Decrypt(uint8_t* block) const {
    uint32_t r[4];
    for (int i = 0; i < 4; ++i) r[i] = Word(block + 4 * i) ^ key_[4 + i];
    for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it) {
      const uint32_t t0 = G(r[0]), t1 = G(Rol(r[1], 8));
      const uint32_t f0 = t0 + t1 + key_[*it], f1 = t0 + 2 * t1 + key_[*it + 1];
      const uint32_t n2 = Rol(r[2], 1) ^ f0, n3 = Ror(r[3] ^ f1, 1);
      r[2] = r[0], r[3] = r[1], r[0] = n2, r[1] = n3;
    }
    const uint32_t out[4] = {r[2] ^ key_[0], r[3] ^ key_[1], r[0] ^ key_[2], r[1] ^ key_[3]};
    for (int i = 0; i < 4; ++i) Put(block + 4 * i, out[i]);
  }

 private:
  struct Tables {
    uint8_t q[2][256];
    Tables() {
      static const uint8_t kT[2][4][16] = {
          {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
           {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
           {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
           {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
          {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
           {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
           {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
           {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}}};
      auto ror4 = [](int x) { return ((x >> 1) | (x << 3)) & 15; };
      for (int n = 0; n < 2; ++n)
        for (int x = 0; x < 256; ++x) {
          int a = x >> 4, b = x & 15;
          int a1 = a ^ b, b1 = (a ^ ror4(b) ^ (8 * a)) & 15;
          int a2 = kT[n][0][a1], b2 = kT[n][1][b1];
          int a3 = a2 ^ b2, b3 = (a2 ^ ror4(b2) ^ (8 * a2)) & 15;
          q[n][x] = uint8_t(16 * kT[n][3][b3] + kT[n][2][a3]);
        }
    }
  };
  static uint32_t Word(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  static void Put(uint8_t* p, uint32_t w) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(w >> (8 * i));
  }
  static uint32_t Ror(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
  // a times b in GF(2^8) reduced by poly.
  static uint8_t Mul(uint8_t a, uint8_t b, unsigned poly) {
    unsigned r = 0, x = a;
    for (; b; b >>= 1, x <<= 1) {
      if (x & 0x100) x ^= poly;
      if (b & 1) r ^= x;
    }
    return uint8_t(r);
  }
  static uint32_t Rs(const uint8_t* m) {
    static const uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                      {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                      {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                      {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t y = 0;
      for (int j = 0; j < 8; ++j) y ^= Mul(kRs[i][j], m[j], 0x14D);
      out |= uint32_t(y) << (8 * i);
    }
    return out;
  }
  uint32_t H(uint32_t x, const uint32_t* l) const {
    const auto& q = t_->q;
    uint8_t y[4];
    for (int i = 0; i < 4; ++i) y[i] = uint8_t(x >> (8 * i));
    auto b = [](uint32_t w, int i) { return uint8_t(w >> (8 * i)); };
    if (k_ == 4) {
      y[0] = q[1][y[0]] ^ b(l[3], 0), y[1] = q[0][y[1]] ^ b(l[3], 1);
      y[2] = q[0][y[2]] ^ b(l[3], 2), y[3] = q[1][y[3]] ^ b(l[3], 3);
    }
    if (k_ >= 3) {
      y[0] = q[1][y[0]] ^ b(l[2], 0), y[1] = q[1][y[1]] ^ b(l[2], 1);
      y[2] = q[0][y[2]] ^ b(l[2], 2), y[3] = q[0][y[3]] ^ b(l[2], 3);
    }
    y[0] = q[1][q[0][q[0][y[0]] ^ b(l[1], 0)] ^ b(l[0], 0)];
    y[1] = q[0][q[0][q[1][y[1]] ^ b(l[1], 1)] ^ b(l[0], 1)];
    y[2] = q[1][q[1][q[0][y[2]] ^ b(l[1], 2)] ^ b(l[0], 2)];
    y[3] = q[0][q[1][q[1][y[3]] ^ b(l[1], 3)] ^ b(l[0], 3)];
    static const uint8_t kMds[4][4] = {
        {0x01, 0xEF, 0x5B, 0x5B}, {0x5B, 0xEF, 0xEF, 0x01}, {0xEF, 0x5B, 0x01, 0xEF}, {0xEF, 0x01, 0xEF, 0x5B}};
    uint32_t z = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t v = 0;
      for (int j = 0; j < 4; ++j) v ^= Mul(kMds[i][j], y[j], 0x169);
      z |= uint32_t(v) << (8 * i);
    }
    return z;
  }
  uint32_t G(uint32_t x) const { return H(x, s_); }

  const Tables* t_;
  int k_;
  uint32_t s_[4] = {}, key_[40];
  std::vector<int> pairs_;
};

// Twofish from nettle: the published cipher, keyed with the key bytes.
inline void NettleTwofish(const uint8_t* key, size_t length, uint8_t* block) {
  twofish_ctx ctx;
  twofish_set_key(&ctx, length, key);
  twofish_encrypt(&ctx, 16, block, block);
}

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
