// The ZLIB module: deflate with a 15-bit window in zlib format, through
// 64 KB pieces in and out. Progress follows the input: encoding reports after
// each full piece of output, decoding after each piece of input read until
// the value's bytes are out.
//
// A stored header is never trusted to size anything: inflate output grows
// piece by piece. A value is refused unless it holds what its header says: a
// plain value exactly its -h bytes, a compressed one a zlib stream that
// inflates to exactly h bytes, no more, and whose checksum, when the value
// holds it, is right. What lies after the end of the stream is not read.
#include "tabledb/Compress_Zlib.h"

#include <zlib.h>

#include <climits>
#include <vector>

namespace {

constexpr size_t kPieceSize = 64 * 1024;
constexpr int kHeaderSize = 4;

int ZlibLevel(uint8_t level) {
  switch (level) {
    case 0: return Z_BEST_COMPRESSION;
    case 1: return Z_DEFAULT_COMPRESSION;
    case 2:
    case 3: return Z_BEST_SPEED;
    default: return Z_NO_COMPRESSION;
  }
}

void ClearStream(TStream& s) {
  s.SetSize(0);
  s.SetPosition(0);
}

void WriteHeader(TStream& target, int32_t header) {
  uint8_t bytes[kHeaderSize];
  for (int i = 0; i < kHeaderSize; ++i) bytes[i] = uint8_t(uint32_t(header) >> (8 * i));
  target.WriteBuffer(bytes, kHeaderSize);
}

int32_t ReadHeader(TStream& source) {
  uint8_t bytes[kHeaderSize];
  source.ReadBuffer(bytes, kHeaderSize);
  uint32_t v = 0;
  for (int i = 0; i < kHeaderSize; ++i) v |= uint32_t(bytes[i]) << (8 * i);
  return int32_t(v);
}

// A piece of the stream binding, kept from value to value.
uint8_t* Piece(std::vector<uint8_t>& buffer) {
  buffer.resize(kPieceSize);
  return buffer.data();
}

[[noreturn]] void CorruptValue(std::string_view fmt, std::initializer_list<FormatArg> args) {
  throw EDecompressionError(Format(fmt, args));
}

}  // namespace

struct TCompAlgo_Zlib::TStreams {
  z_stream deflater{}, inflater{};
  int deflaterLevel = 0;
  bool hasDeflater = false, hasInflater = false;
  ~TStreams() {
    if (hasDeflater) deflateEnd(&deflater);
    if (hasInflater) inflateEnd(&inflater);
  }
  // A stream ready for a new value at level; an error leaves none.
  z_stream& Deflater(int level) {
    if (hasDeflater && deflaterLevel != level) {
      deflateEnd(&deflater);
      hasDeflater = false;
    }
    if (hasDeflater) {
      if (deflateReset(&deflater) == Z_OK) return deflater;
      deflateEnd(&deflater);
      hasDeflater = false;
    }
    deflater = z_stream{};
    if (deflateInit(&deflater, level) != Z_OK) throw ECompressionError("error");
    hasDeflater = true;
    deflaterLevel = level;
    return deflater;
  }
  z_stream& Inflater() {
    if (hasInflater) {
      if (inflateReset(&inflater) == Z_OK) return inflater;
      inflateEnd(&inflater);
      hasInflater = false;
    }
    inflater = z_stream{};
    if (inflateInit(&inflater) != Z_OK) throw EDecompressionError("error");
    hasInflater = true;
    return inflater;
  }
};

TCompAlgo_Zlib::TCompAlgo_Zlib(TObject* owner) : TCompressAlgo(owner), streams_(std::make_unique<TStreams>()) {}

TCompAlgo_Zlib::~TCompAlgo_Zlib() = default;

void TCompAlgo_Zlib::EncodeStream(TStream* source, TStream* target, int64_t) {
  total_ = source->Size();
  ClearStream(*target);
  if (total_ == 0) return;
  if (total_ > INT32_MAX) throw ECompressionError(Format("Value of %d bytes is too large to compress", {total_}));
  int32_t n = int32_t(total_);

  WriteHeader(*target, n);
  source->SetPosition(0);
  Deflate(*source, *target);
  target->SetPosition(0);
  if (target->Size() - kHeaderSize < n) return;

  // Deflate did not shrink the value: store it as it is.
  ClearStream(*target);
  WriteHeader(*target, -n);
  target->CopyFrom(*source, 0);
}

void TCompAlgo_Zlib::Deflate(TStream& source, TStream& target) {
  z_stream& z = streams_->Deflater(ZlibLevel(level_));
  z.next_in = nullptr;  // a value that failed may have left input behind
  z.avail_in = 0;
  uint8_t* in = Piece(in_);
  uint8_t* out = Piece(out_);
  int flush = Z_NO_FLUSH;
  z.next_out = out;
  z.avail_out = uInt(kPieceSize);
  for (;;) {
    if (z.avail_in == 0 && flush == Z_NO_FLUSH) {
      int64_t got = source.Read(in, int64_t(kPieceSize));
      z.next_in = in;
      z.avail_in = uInt(got);
      if (got <= 0) flush = Z_FINISH;
    }
    int ret = deflate(&z, flush);
    if (ret == Z_STREAM_ERROR) throw ECompressionError("error");
    if (z.avail_out == 0) {
      target.WriteBuffer(out, int64_t(kPieceSize));
      z.next_out = out;
      z.avail_out = uInt(kPieceSize);
      DoEncodeProgress(ProgressPercent(int64_t(z.total_in), total_));
    }
    if (ret == Z_STREAM_END) break;
  }
  target.WriteBuffer(out, int64_t(kPieceSize - z.avail_out));
}

void TCompAlgo_Zlib::DecodeStream(TStream* source, TStream* target, int64_t) {
  total_ = source->Size();
  ClearStream(*target);
  if (total_ == 0) return;
  try {
    source->SetPosition(0);
    int32_t header = ReadHeader(*source);
    int64_t rest = total_ - kHeaderSize;
    // No encoder writes either: an empty value has no header at all, and
    // no value has 2^31 bytes.
    if (header == 0 || header == INT32_MIN) CorruptValue("Invalid compressed value header %d", {header});
    if (header < 0) {
      if (-int64_t(header) != rest)
        CorruptValue("Stored value of %d bytes holds %d bytes", {-int64_t(header), rest});
      target->CopyFrom(*source, rest);
    } else {
      Inflate(*source, *target, header);
    }
    target->SetPosition(0);
  } catch (...) {
    ClearStream(*target);
    throw;
  }
}

// Pieces of the source are read, and reported, until size bytes are out.
// When the stream's end has not been met by then, the rest of the value is
// read without a report, to see that nothing more comes out and that the
// checksum holds; a value cut right after its last byte keeps its bytes.
void TCompAlgo_Zlib::Inflate(TStream& source, TStream& target, int32_t size) {
  z_stream& z = streams_->Inflater();
  z.next_in = nullptr;
  z.avail_in = 0;
  uint8_t* in = Piece(in_);
  uint8_t* out = Piece(out_);
  int64_t consumed = kHeaderSize;
  for (int ret = Z_OK; ret != Z_STREAM_END;) {
    if (z.avail_in == 0) {
      const bool whole = int64_t(z.total_out) == size;
      int64_t got = source.Read(in, int64_t(kPieceSize));
      if (got <= 0 && whole) break;
      if (got <= 0) throw EReadError("Stream read error");  // the zlib stream ends early
      z.next_in = in;
      z.avail_in = uInt(got);
      consumed += got;
      if (!whole) DoDecodeProgress(ProgressPercent(consumed, total_));
    }
    z.next_out = out;
    z.avail_out = uInt(kPieceSize);
    ret = inflate(&z, Z_NO_FLUSH);
    if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) throw EDecompressionError("error");
    if (int64_t(z.total_out) > size)
      CorruptValue("Compressed value inflates beyond its size of %d bytes", {size});
    target.WriteBuffer(out, int64_t(kPieceSize - z.avail_out));
  }
  if (int64_t(z.total_out) < size) throw EReadError("Stream read error");
}
