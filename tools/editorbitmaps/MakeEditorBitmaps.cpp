// Draws the extended editors' small pictures and writes each as a 24-bit
// BMP into the output folder:
//
//   make_editor_bitmaps OUTPUT_FOLDER
//
// The image editor's menu images (cut, copy, paste, delete, load, save) and
// the BLOB editor's face icons: blob, memo, picture and OLE object, each
// empty (a dashed outline) and with data (filled). All are 16 x 16; the
// magenta background is what the image lists take as transparent.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "tools/GeneratedFiles.h"

namespace {

constexpr int kSize = 16;
constexpr uint32_t kClear = 0xFF00FF;  // 0xRRGGBB
constexpr uint32_t kInk = 0x202020;
constexpr uint32_t kPaper = 0xFFFFFF;
constexpr uint32_t kBlue = 0x2050C0;
constexpr uint32_t kYellow = 0xF0C030;
constexpr uint32_t kRed = 0xC02020;
constexpr uint32_t kGreen = 0x30A040;
constexpr uint32_t kGrey = 0x909090;

struct Picture {
  uint32_t Pixels[kSize][kSize];

  Picture() {
    for (auto& row : Pixels)
      for (uint32_t& p : row) p = kClear;
  }
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && x < kSize && y >= 0 && y < kSize) Pixels[y][x] = c;
  }
  void Fill(int l, int t, int r, int b, uint32_t c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Set(x, y, c);
  }
  // An outline, dashed when asked.
  void Frame(int l, int t, int r, int b, uint32_t c, bool dashed = false) {
    for (int x = l; x < r; ++x)
      if (!dashed || x % 2 == 0) Set(x, t, c), Set(x, b - 1, c);
    for (int y = t; y < b; ++y)
      if (!dashed || y % 2 == 0) Set(l, y, c), Set(r - 1, y, c);
  }
  void Line(int x0, int y0, int x1, int y1, uint32_t c) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
      Set(x0 + (x1 - x0) * i / (steps ? steps : 1), y0 + (y1 - y0) * i / (steps ? steps : 1), c);
  }
  // A page with text lines.
  void Page(int l, int t, int r, int b) {
    Fill(l, t, r, b, kPaper);
    Frame(l, t, r, b, kInk);
    for (int y = t + 2; y < b - 2; y += 2) Line(l + 2, y, r - 3, y, kGrey);
  }
};

Picture Cut() {
  Picture p;
  p.Line(4, 1, 9, 9, kInk);
  p.Line(11, 1, 6, 9, kInk);
  p.Frame(2, 9, 7, 14, kBlue);
  p.Frame(9, 9, 14, 14, kBlue);
  return p;
}

Picture Copy() {
  Picture p;
  p.Page(1, 1, 10, 11);
  p.Page(6, 5, 15, 15);
  return p;
}

Picture Paste() {
  Picture p;
  p.Fill(2, 2, 12, 15, kYellow);
  p.Frame(2, 2, 12, 15, kInk);
  p.Fill(5, 1, 9, 4, kGrey);
  p.Page(7, 7, 15, 15);
  return p;
}

Picture Delete() {
  Picture p;
  for (int d = 0; d < 2; ++d) {
    p.Line(3 + d, 3, 12 + d, 12, kRed);
    p.Line(12 + d, 3, 3 + d, 12, kRed);
  }
  return p;
}

Picture Load() {
  Picture p;
  p.Fill(1, 4, 7, 6, kYellow);
  p.Fill(1, 5, 14, 14, kYellow);
  p.Frame(1, 5, 14, 14, kInk);
  p.Line(8, 1, 12, 1, kGreen);
  p.Line(12, 1, 12, 4, kGreen);
  return p;
}

Picture Save() {
  Picture p;
  p.Fill(1, 1, 15, 15, kBlue);
  p.Frame(1, 1, 15, 15, kInk);
  p.Fill(4, 2, 12, 7, kPaper);
  p.Fill(5, 10, 11, 15, kGrey);
  return p;
}

// The BLOB face icons: a sign of the kind in a box, the box dashed when the
// value is empty.
enum Kind { Blob, Memo, Pict, Ole };

Picture Face(Kind kind, bool data) {
  Picture p;
  const uint32_t box = data ? kInk : kGrey;
  if (data) p.Fill(1, 1, 15, 15, kPaper);
  p.Frame(1, 1, 15, 15, box, !data);
  switch (kind) {
    case Blob:
      for (int y = 4; y < 12; y += 3)
        for (int x = 4; x < 12; x += 3) p.Fill(x, y, x + 2, y + 2, data ? kBlue : kGrey);
      break;
    case Memo:
      for (int y = 4; y < 12; y += 2) p.Line(4, y, y % 4 ? 11 : 9, y, data ? kInk : kGrey);
      break;
    case Pict:
      p.Fill(4, 4, 12, 12, data ? 0x80B0F0 : kClear);
      p.Line(4, 11, 7, 7, data ? kGreen : kGrey);
      p.Line(7, 7, 11, 11, data ? kGreen : kGrey);
      p.Fill(9, 4, 11, 6, data ? kYellow : kGrey);
      break;
    case Ole:
      p.Frame(4, 4, 12, 12, data ? kRed : kGrey);
      p.Fill(6, 6, 10, 10, data ? kRed : kClear);
      break;
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_editor_bitmaps OUTPUT_FOLDER\n");
    return 2;
  }
  const struct {
    const char* File;
    Picture Image;
  } bitmaps[] = {
      {"vxmenuimage_cut.bmp", Cut()},         {"vxmenuimage_copy.bmp", Copy()},
      {"vxmenuimage_paste.bmp", Paste()},     {"vxmenuimage_delete.bmp", Delete()},
      {"vxmenuimage_load.bmp", Load()},       {"vxmenuimage_save.bmp", Save()},
      {"vxbmblob_blob_null.bmp", Face(Blob, false)}, {"vxbmblob_blob.bmp", Face(Blob, true)},
      {"vxbmblob_memo_null.bmp", Face(Memo, false)}, {"vxbmblob_memo.bmp", Face(Memo, true)},
      {"vxbmblob_pict_null.bmp", Face(Pict, false)}, {"vxbmblob_pict.bmp", Face(Pict, true)},
      {"vxbmblob_ole_null.bmp", Face(Ole, false)},   {"vxbmblob_ole.bmp", Face(Ole, true)},
  };
  for (const auto& b : bitmaps) {
    const std::string path = std::string(argv[1]) + "/" + b.File;
    const Picture& image = b.Image;
    const auto pixelAt = [&](int x, int y) { return image.Pixels[y][x]; };
    if (!generated::WriteFile(path, generated::EncodeBmp24(kSize, kSize, pixelAt))) {
      std::fprintf(stderr, "make_editor_bitmaps: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
