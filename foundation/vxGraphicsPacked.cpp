// The packed bitmap record, the pixel operations, the blend formula and the
// Lanczos3 resampler (see the header for the record's layout).
#include "foundation/vxGraphicsPacked.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Errors.h"

namespace {

const char* const kMalformed = "Invalid packed bitmap data";

uint32_t ReadLE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void PutLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool SameBlock(const uint8_t* data, size_t a, size_t b, int blockSize) {
  return std::memcmp(data + a * size_t(blockSize), data + b * size_t(blockSize), size_t(blockSize)) == 0;
}

// The platform data begin with their own byte count: once those four bytes
// are out, nothing may be decoded past the count.
size_t EffectiveLimit(const std::vector<uint8_t>& out, size_t limit) {
  if (out.size() < 4) return limit;
  const int32_t count = int32_t(ReadLE32(out.data()));
  if (count < 0) throw EReadError(kMalformed);
  return std::min(limit, size_t(count) + 4);
}

}  // namespace

int vxPackedBlockSize(int bitsPerPixel) { return std::max(1, bitsPerPixel / 8); }

// Greedy encoder: at each position a repeat run is taken when the next block equals the current
// one, otherwise a literal run; every run covers 1 to 125 blocks. Bytes after the last whole block
// are not encoded, so callers pass size as a multiple of blockSize.
void vxEncodeRuns(const uint8_t* data, size_t size, int blockSize, std::vector<uint8_t>& out) {
  const size_t blocks = size / size_t(blockSize);
  size_t pos = 0;
  while (pos < blocks) {
    size_t count = 1;
    if (pos + 1 < blocks && SameBlock(data, pos, pos + 1, blockSize)) {
      while (pos + count < blocks && count < vxPackedMaxRun && SameBlock(data, pos, pos + count, blockSize)) ++count;
      out.push_back(uint8_t(count));
      // A repeat run stores its block once, after the control byte without the flag.
      out.insert(out.end(), data + pos * blockSize, data + (pos + 1) * blockSize);
    } else {
      // A literal run ends one block before two equal neighbours, which
      // start the next repeat run.
      while (pos + count < blocks && count < vxPackedMaxRun) {
        // Trace for blocks A B C C: count reaches 3, then blocks 2 and 3 match, so count drops to
        // 2. The result is literal A B, then repeat C twice. The first comparison always differs
        // (the repeat branch was not taken), so count never falls below 1.
        if (SameBlock(data, pos + count - 1, pos + count, blockSize)) {
          --count;
          break;
        }
        ++count;
      }
      // count is at most 125, so it fits in the low seven bits beside the 0x80 flag.
      out.push_back(uint8_t(vxPackedLiteralFlag | count));
      out.insert(out.end(), data + pos * blockSize, data + (pos + count) * blockSize);
    }
    pos += count;
  }
}

// Each control byte is followed by its stored bytes, so a truncated run is caught before any copy.
// With block 2, control 0x83 reads 6 bytes and writes 6, while control 0x05 reads 2 bytes and
// writes 10.
void vxDecodeRuns(const uint8_t* runs, size_t size, int blockSize, size_t limit, std::vector<uint8_t>& out) {
  const size_t block = size_t(blockSize);
  size_t p = 0;
  while (p < size) {
    const uint8_t control = runs[p++];
    // n may be 0: a literal then reads nothing, and a repeat reads one block and writes nothing.
    const size_t n = control & 0x7F;
    const bool literal = (control & vxPackedLiteralFlag) != 0;
    const size_t stored = literal ? n * block : block;
    if (size - p < stored) throw EReadError(kMalformed);
    // Checks the output a run would produce, n blocks, against the room left under the limit
    // before inserting anything. This also raises on a negative leading count once four bytes are
    // out.
    if (n * block > EffectiveLimit(out, limit) - out.size()) throw EReadError(kMalformed);
    if (literal) {
      out.insert(out.end(), runs + p, runs + p + stored);
    } else {
      for (size_t i = 0; i < n; ++i) out.insert(out.end(), runs + p, runs + p + block);
    }
    p += stored;
    // The run may have completed the leading count: check against it too.
    if (out.size() > EffectiveLimit(out, limit)) throw EReadError(kMalformed);
  }
}

// Version 2 layout. For size 1030 and B 4, P is 2: those two bytes are stored raw, then 1028 bytes
// (257 blocks) are run-length coded.
void vxWritePackedBitmapData(TStream& stream, const uint8_t* data, size_t size, int blockSize) {
  const size_t prefix = size % size_t(blockSize);
  std::vector<uint8_t> payload = {uint8_t(blockSize), uint8_t(prefix)};
  payload.insert(payload.end(), data, data + prefix);
  vxEncodeRuns(data + prefix, size - prefix, blockSize, payload);
  uint8_t header[vxPackedHeaderSize];
  // The header's count is the payload length alone, excluding the ten header bytes.
  PutLE32(header, uint32_t(payload.size()));
  std::memcpy(header + 4, vxPackedSignature, 4);
  header[8] = uint8_t(vxPackedVersion);
  header[9] = uint8_t(vxPackedVersion >> 8);
  stream.WriteBuffer(header, sizeof header);
  stream.WriteBuffer(payload.data(), int64_t(payload.size()));
}

// Reads and checks the header, bounds the payload by the bytes left in the stream, then decodes by
// version into data. Data is cleared first, and on an exception it may hold a partial result.
bool vxReadPackedBitmapData(TStream& stream, std::vector<uint8_t>& data) {
  const int64_t start = stream.Position();
  uint8_t header[vxPackedHeaderSize];
  // A short read or a foreign signature is not an error. The stream is rewound so the caller can
  // read the same bytes as unpacked data.
  if (stream.Read(header, sizeof header) != int64_t(sizeof header) ||
      std::memcmp(header + 4, vxPackedSignature, 4) != 0) {
    stream.SetPosition(start);
    return false;
  }
  const int32_t count = int32_t(ReadLE32(header));
  const int version = header[8] | header[9] << 8;
  // Rejected before allocation, so a huge or negative count never sizes the buffer.
  if (count < 0 || count > stream.Size() - stream.Position()) throw EReadError(kMalformed);
  std::vector<uint8_t> payload(size_t(count), 0);
  stream.ReadBuffer(payload.data(), count);
  data.clear();
  // Nothing can decode to more than 125 blocks of 4 bytes per two bytes.
  const size_t limit = payload.size() * (vxPackedMaxRun * 4 / 2 + 1) + 4;
  if (version == 1) {
    // Version 1 has no B and P bytes: the whole payload is runs of one-byte blocks.
    vxDecodeRuns(payload.data(), payload.size(), 1, limit, data);
  } else if (version == 2) {
    if (payload.size() < 2) throw EReadError(kMalformed);
    const int blockSize = payload[0];
    const size_t prefix = payload[1];
    // B must be 1..4 and P below B, and the payload must hold the P raw bytes after the two header
    // bytes.
    if (blockSize < 1 || blockSize > 4 || prefix >= size_t(blockSize) || payload.size() - 2 < prefix)
      throw EReadError(kMalformed);
    data.insert(data.end(), payload.begin() + 2, payload.begin() + 2 + std::ptrdiff_t(prefix));
    vxDecodeRuns(payload.data() + 2 + prefix, payload.size() - 2 - prefix, blockSize, limit, data);
  } else {
    throw EReadError(kMalformed);
  }
  // With fewer than four bytes decoded this checks nothing; otherwise it raises on a negative
  // count.
  EffectiveLimit(data, limit);  // a negative count of the platform data
  return true;
}

namespace {

// The platform's bitmap data: a 32-bit byte count, then a bitmap file of
// that many bytes.
void ReadPlatformBitmapData(TStream& stream, const std::function<void(TStream* file)>& load) {
  const int32_t count = stream.ReadValue<int32_t>();
  const int64_t start = stream.Position();
  // The count must be non-negative and fit in what is left of the stream.
  if (count < 0 || count > stream.Size() - start) throw EReadError("Stream read error");
  // load sees an empty bitmap as nullptr. Otherwise it gets the stream positioned just after the
  // count.
  load(count == 0 ? nullptr : &stream);
  // Moves past the file whatever load consumed, so the caller always ends after the data.
  stream.SetPosition(start + count);
}

}  // namespace

// Tries the packed record first, which rewinds when absent, then falls back to the raw layout at
// the same position. A packed record is decoded into a memory stream that starts with the same
// count and file. That stream is local, so load must not keep the pointer after it returns.
void vxReadBitmapData(TStream& stream, const std::function<void(TStream* file)>& load) {
  std::vector<uint8_t> data;
  if (!vxReadPackedBitmapData(stream, data)) return ReadPlatformBitmapData(stream, load);
  TMemoryStream unpacked;
  unpacked.WriteBuffer(data.data(), int64_t(data.size()));
  unpacked.SetPosition(0);
  ReadPlatformBitmapData(unpacked, load);
}

void vxWriteBitmapData(TStream& stream, const uint8_t* file, size_t size, int packBlockSize) {
  const uint32_t n = uint32_t(size);
  // The count is written little-endian in front of the file. This is the layout
  // ReadPlatformBitmapData parses, and the one the packed record wraps.
  std::vector<uint8_t> data = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  data.insert(data.end(), file, file + size);
  if (packBlockSize > 0) vxWritePackedBitmapData(stream, data.data(), data.size(), packBlockSize);
  else stream.WriteBuffer(data.data(), int64_t(data.size()));
}

// --- Pixel operations ----------------------------------------------------------------

namespace {

// Shift 24 gives alpha, 16 red, 8 green and 0 blue.
inline int Channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }
inline uint32_t MakePixel(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
// a*b/c rounded to nearest, for the non-negative values used here.
inline int MulDivRound(int a, int b, int c) { return (a * b + c / 2) / c; }

uint32_t Lighten(uint32_t p) {
  const int a = Channel(p, 24), r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
  // An opaque pixel moves each colour 30% of the way to white: red 100 becomes 100 + (465+5)/10 =
  // 147. Any other pixel has all four channels, alpha included, scaled by 200/255: alpha 128
  // becomes 100.
  if (a == 255)
    return MakePixel(a, r + MulDivRound(255 - r, 3, 10), g + MulDivRound(255 - g, 3, 10), b + MulDivRound(255 - b, 3, 10));
  return MakePixel(MulDivRound(a, 200, 255), MulDivRound(r, 200, 255), MulDivRound(g, 200, 255), MulDivRound(b, 200, 255));
}

uint32_t AverageGray(uint32_t p) {
  // Truncating mean with alpha kept: 10, 20 and 31 give 61/3 = 20.
  const int v = (Channel(p, 16) + Channel(p, 8) + Channel(p, 0)) / 3;
  return MakePixel(Channel(p, 24), v, v, v);
}

}  // namespace

// Only the background test uses all 32 bits. The colour list is matched against the pixel's low 24
// bits, so an entry with a nonzero top byte never matches. A null list leaves only the background
// test.
bool TvxPixelTransparency::IsTransparent(uint32_t pixel) const {
  if (pixel == bkColor) return true;
  if (!colors) return false;
  return std::find(colors->begin(), colors->end(), pixel & 0xFFFFFF) != colors->end();
}

uint8_t vxRoundClampChannel(float value) {
  const float rounded = std::nearbyint(value);
  // The negated test also sends NaN to 0.
  if (!(rounded > 0)) return 0;
  return rounded > 255 ? 255 : uint8_t(rounded);
}

// Factor 255 with an opaque colour gives k 1 and e 0, so the colour replaces the pixel. The
// disabled look uses factor 238 and alpha 192: k is about 0.933 and e about 0.297. Channel 100
// over 200 gives 93.3 + 59.5, rounded to 153, and alpha 192 over 255 gives 179.2 + 75.8 = 255.
uint32_t vxBlendColorOverPixel(uint32_t color, uint32_t pixel, int factor) {
  const float k = float(factor) / 255.0f;
  const float alpha = float(Channel(color, 24));
  const float e = 1.0f - k * alpha / 255.0f;
  auto mix = [&](int shift) { return vxRoundClampChannel(k * float(Channel(color, shift)) + e * float(Channel(pixel, shift))); };
  return MakePixel(vxRoundClampChannel(k * alpha + e * float(Channel(pixel, 24))), mix(16), mix(8), mix(0));
}

uint32_t vxGrayPixel(uint32_t pixel, float wr, float wg, float wb) {
  // With the luma weights, red 200, green 100 and blue 50 give 59.8 + 58.7 + 5.7 = 124.2, which
  // rounds to 124. Alpha is kept.
  const int v = vxRoundClampChannel(float(Channel(pixel, 16)) * wr + float(Channel(pixel, 8)) * wg + float(Channel(pixel, 0)) * wb);
  return MakePixel(Channel(pixel, 24), v, v, v);
}

void vxApplyPixelOperation(uint32_t* pixels, size_t count, int operation, const TvxPixelTransparency& transparency,
                           uint32_t shadowPixel) {
  // The disabled look: the shadow colour at alpha 192, blended at 238.
  const uint32_t shadow = (shadowPixel & 0xFFFFFF) | 0xC0000000u;
  // Transparency is always tested on the pixel's value before the operation changes it.
  for (size_t i = 0; i < count; ++i) {
    uint32_t& p = pixels[i];
    switch (operation) {
      case vxpoLighten:
        if (!transparency.IsTransparent(p)) p = Lighten(p);
        break;
      case vxpoShadowGray:
        if (!transparency.IsTransparent(p)) p = vxBlendColorOverPixel(shadow, vxGrayPixel(p, 0.299f, 0.587f, 0.114f), 238);
        break;
      case vxpoAverageGray:
        if (!transparency.IsTransparent(p)) p = AverageGray(p);
        break;
      case vxpoOpaque:
        // Applies to every pixel, transparent ones included.
        p |= 0xFF000000u;
        break;
      case vxpoMask:
        p = transparency.IsTransparent(p) ? 0xFFFFFFFFu : 0;
        break;
      case vxpoGray:
        if (!transparency.IsTransparent(p)) p = vxGrayPixel(p, 0.299f, 0.587f, 0.114f);
        break;
      case vxpoGreenGray:
        if (!transparency.IsTransparent(p)) p = vxGrayPixel(p, 0.0729f, 0.7146f, 0.2125f);
        break;
      case vxpoSolidAlpha:
        // Only alpha exactly 0 changes; partly transparent pixels keep their alpha.
        if (!transparency.IsTransparent(p) && (p >> 24) == 0) p |= 0xFF000000u;
        break;
      case vxpoFillBk:
        // Every pixel then equals bkColor, so all of them test as transparent afterwards.
        p = transparency.bkColor;
        break;
      case vxpoClearAlpha:
        p &= 0x00FFFFFFu;
        break;
      // An unknown operation returns at the first pixel, leaving the array unchanged.
      default:
        return;
    }
  }
}

// --- Lanczos3 resampling -----------------------------------------------------------

namespace {

float Sinc(float x) {
  // Returning 1 at 0 avoids the 0/0 of the normalised sinc sin(pi x)/(pi x).
  if (x == 0.0f) return 1.0f;
  const float px = std::numbers::pi_v<float> * x;
  return std::sin(px) / px;
}

// The Lanczos window is zero for |x| >= 3, which bounds the taps to three source pixels on each
// side at width 1.
float Lanczos3(float x) { return std::fabs(x) < 3.0f ? Sinc(x) * Sinc(x / 3.0f) : 0.0f; }

// Mirrors j into 0..n-1: about 0 on the left, about n - 1/2 on the right,
// reflected again as often as a wide filter on a short line needs.
int MirrorIndex(int64_t j, int n) {
  if (n == 1) return 0;
  // With n 5: j -2 becomes 2, j 5 becomes 4 (the edge pixel repeats), and j 7 becomes 2. j -7
  // becomes 7, then 2.
  for (;;) {
    if (j < 0) {
      j = -j;
    } else if (j >= n) {
      j = 2 * int64_t(n) - 1 - j;
    } else {
      return int(j);
    }
  }
}

}  // namespace

float vxResampleScale(int sourceLength, int destLength) {
  if (sourceLength == 1) return float(destLength);
  if (destLength == 1) return 1.0f / float(sourceLength);
  // Aligns both end pixels. Ten source pixels to 19 gives 18/9 = 2, so destination 18 samples
  // source 9.
  return float(destLength - 1) / float(sourceLength - 1);
}

TContributorList vxBuildContributors(int sourceLength, int destLength, float scale) {
  // Upscaling keeps the kernel one source pixel wide. Downscaling widens it to 1/scale, so scale
  // 0.5 gives width 2 and radius 6. The weights are divided by the width.
  const float width = scale >= 1.0f ? 1.0f : 1.0f / scale;
  const float radius = 3.0f * width;
  TContributorList list(size_t(std::max(destLength, 0)));
  std::vector<int64_t> taps;
  std::vector<float> weights;
  for (int i = 0; i < destLength; ++i) {
    // The destination pixel's position in source coordinates.
    const float centre = float(i) / scale;
    taps.clear();
    weights.clear();
    float total = 0;
    const int64_t first = int64_t(std::floor(centre - radius)), last = int64_t(std::ceil(centre + radius));
    for (int64_t j = first; j <= last; ++j) {
      const float w = Lanczos3((centre - float(j)) / width) / width;
      // Taps past the window, where Lanczos3 returns exactly 0, are dropped.
      if (w == 0.0f) continue;
      taps.push_back(j);
      weights.push_back(w);
      total += w;
    }
    TContributors& c = list[size_t(i)];
    // A total that is zero, negative or NaN falls back to one tap at the nearest mirrored pixel
    // with the full weight.
    if (!(total > 0.0f)) {
      c.contributors.push_back({MirrorIndex(int64_t(std::lround(centre)), sourceLength), 256});
      continue;
    }
    // Normalised to 256 and rounded on the running sum, so that the integer
    // weights add up to exactly 256 however many taps a wide filter has.
    double running = 0;
    int given = 0;
    for (size_t t = 0; t < taps.size(); ++t) {
      // Raw weights 85.4, 85.4 and 85.2 give running sums 85.4, 170.8 and 256. These round to 85,
      // 171 and 256, so the steps are 85, 86 and 85.
      running += double(weights[t]) * 256.0 / double(total);
      const int upTo = int(std::nearbyint(running));
      const int w = upTo - given;
      given = upTo;
      // Negative lobe weights are kept; only steps that round to zero are dropped.
      if (w == 0) continue;
      // Mirroring can make several taps of one list name the same source pixel.
      c.contributors.push_back({MirrorIndex(taps[t], sourceLength), w});
    }
  }
  return list;
}

namespace {

// Sums carry weights of 256 = 1.0, so >>8 truncates back to a byte. 32767 gives 127, 70000 is
// capped at 255 and -300 becomes 0. sum[ch] returns to byte ch of the value.
inline uint32_t PackSums(const int32_t* sum) {
  uint32_t p = 0;
  for (int ch = 0; ch < 4; ++ch) {
    const int32_t v = sum[ch] < 0 ? 0 : std::min<int32_t>(255, sum[ch] >> 8);
    p |= uint32_t(v) << (8 * ch);
  }
  return p;
}

// sums[k] += weight * bytes[k] for k below n: the vertical pass's inner
// loop, sixteen bytes a step where SSE2 is there. Each byte is widened to
// a 32-bit lane whose upper half is zero, so that the 16-bit multiply-add
// gives the exact product.
void AddWeightedRow(int32_t* sums, const uint8_t* bytes, size_t n, int32_t weight) {
  size_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // madd reads the low 16 bits as signed, so a weight such as -20 (0xFFEC) still multiplies as
  // -20. Weights must fit in a signed 16-bit range.
  const __m128i w = _mm_set1_epi32(weight & 0xFFFF);
  // Sixteen bytes is four pixels per step.
  for (; k + 16 <= n; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
    const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
    // The four parts hold bytes 0-3, 4-7, 8-11 and 12-15 as 32-bit lanes, matching sums[k..k+15].
    const __m128i parts[4] = {_mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero),
                              _mm_unpacklo_epi16(hi, zero), _mm_unpackhi_epi16(hi, zero)};
    for (int q = 0; q < 4; ++q) {
      __m128i* s = reinterpret_cast<__m128i*>(sums + k + 4 * size_t(q));
      _mm_storeu_si128(s, _mm_add_epi32(_mm_loadu_si128(s), _mm_madd_epi16(parts[q], w)));
    }
  }
#endif
  // The scalar loop finishes the bytes after the last full step, or does all of them without SSE2.
  for (; k < n; ++k) sums[k] += weight * bytes[k];
}

}  // namespace

// Separable resample: each row goes through the horizontal taps into a dw by sh buffer, then each
// output row is summed from that buffer's rows. Each pass clamps to bytes, so the intermediate is
// already 8-bit.
void vxLanczosResample(const uint32_t* source, int sw, int sh, uint32_t* dest, int dw, int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const TContributorList horizontal = vxBuildContributors(sw, dw, vxResampleScale(sw, dw));
  const TContributorList vertical = vxBuildContributors(sh, dh, vxResampleScale(sh, dh));

  // Horizontal pass: sw x sh into dw x sh.
  std::vector<uint32_t> work(size_t(dw) * size_t(sh));
  for (int y = 0; y < sh; ++y) {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(source + size_t(y) * size_t(sw));
    uint32_t* out = work.data() + size_t(y) * size_t(dw);
    for (int x = 0; x < dw; ++x) {
      const TContributors& c = horizontal[size_t(x)];
      int32_t sum[4] = {0, 0, 0, 0};
      for (const TContributor& t : c.contributors) {
        // Indices are whole pixels, four bytes each, and each channel is weighted separately.
        const uint8_t* p = row + size_t(t.pixel) * 4;
        const int32_t w = t.weight;
        sum[0] += w * p[0];
        sum[1] += w * p[1];
        sum[2] += w * p[2];
        sum[3] += w * p[3];
      }
      out[x] = PackSums(sum);
    }
  }

  // Vertical pass, a whole row of sums at a time so that the work rows are
  // read in order.
  std::vector<int32_t> sums(size_t(dw) * 4);
  for (int y = 0; y < dh; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const TContributors& c = vertical[size_t(y)];
    for (const TContributor& t : c.contributors) {
      // Vertical tap indices name rows of the work buffer, not of the source.
      const uint8_t* row = reinterpret_cast<const uint8_t*>(work.data() + size_t(t.pixel) * size_t(dw));
      AddWeightedRow(sums.data(), row, sums.size(), t.weight);
    }
    uint32_t* out = dest + size_t(y) * size_t(dw);
    for (int x = 0; x < dw; ++x) out[x] = PackSums(sums.data() + size_t(x) * 4);
  }
}
