// Draws the painters' indicator bitmaps as BMP files: the six grid row
// indicators (24-bit, 8 x 9, black on white; white is their transparent
// colour) and the Office11 expand box's two faces (8-bit, 11 x 11). The
// shapes are fixed pixel drawings, so every build writes the same bytes.
//
//   make_indicator_bitmaps OUTPUT_DIR
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/GeneratedFiles.h"

namespace {

struct Picture {
  int width, height;
  // Rows from the top; each pixel 0xRRGGBB.
  std::vector<uint32_t> pixels;
};

// '#' black, anything else white.
Picture FromRows(const std::vector<std::string>& rows) {
  Picture p{int(rows[0].size()), int(rows.size()), {}};
  for (const std::string& row : rows)
    for (char c : row) p.pixels.push_back(c == '#' ? 0x000000 : 0xFFFFFF);
  return p;
}

bool WriteBmp(const std::string& path, const Picture& p) {
  return generated::WriteFile(path, generated::EncodeBmp24(p.width, p.height, [&](int x, int y) {
                                return p.pixels[size_t(y * p.width + x)];
                              }));
}

struct Named {
  const char* file;
  Picture picture;
};

std::vector<Named> Bitmaps() {
  return {
      {"vx_arrow.bmp", FromRows({"........", "..#.....", "..##....", "..###...", "..####..", "..###...", "..##....",
                                 "..#.....", "........"})},
      {"vx_edit.bmp", FromRows({"........", ".##.##..", "...#....", "...#....", "...#....", "...#....", "...#....",
                                ".##.##..", "........"})},
      {"vx_insert.bmp", FromRows({"........", "...#....", ".#.#.#..", "..###...", ".#####..", "..###...",
                                  ".#.#.#..", "...#....", "........"})},
      {"vx_multidot.bmp", FromRows({"........", "........", "........", "...##...", "..####..", "..####..",
                                    "...##...", "........", "........"})},
      {"vx_multiarrow.bmp", FromRows({"........", "#.......", "##......", "###.##..", "####.##.", "###.##..",
                                      "##......", "#.......", "........"})},
      {"vx_filter.bmp", FromRows({"........", "#######.", ".#####..", "..###...", "...#....", "...#....",
                                  "...#....", "...#....", "........"})},
  };
}

// The expand box: a framed face, lighter above than below, with a minus
// (expanded) or a plus. The painter blends its four corner pixels into
// what lies below at every draw.
std::vector<uint8_t> ExpandBox(bool expanded) {
  enum : uint8_t { kFaceTop, kFaceBottom, kFrame, kSign };
  constexpr int kSize = 11, kLast = kSize - 1, kMiddle = kSize / 2;
  return generated::EncodeBmp8(kSize, kSize, {0xFFFFFF, 0xDCE4EC, 0x4E6A82, 0x000000}, [&](int x, int y) {
    if (x == 0 || y == 0 || x == kLast || y == kLast) return kFrame;
    const bool bar = y == kMiddle && x >= 3 && x <= kLast - 3;
    const bool stem = !expanded && x == kMiddle && y >= 3 && y <= kLast - 3;
    if (bar || stem) return kSign;
    return y <= kMiddle ? kFaceTop : kFaceBottom;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_indicator_bitmaps OUTPUT_DIR\n");
    return 2;
  }
  auto fail = [](const std::string& path) {
    std::fprintf(stderr, "make_indicator_bitmaps: cannot write %s\n", path.c_str());
    return 1;
  };
  const std::string dir = argv[1];
  for (const Named& n : Bitmaps())
    if (!WriteBmp(dir + "/" + n.file, n.picture)) return fail(dir + "/" + n.file);
  for (bool expanded : {true, false}) {
    const std::string path = dir + (expanded ? "/vd_expand_minus.bmp" : "/vd_expand_plus.bmp");
    if (!generated::WriteFile(path, ExpandBox(expanded))) return fail(path);
  }
  return 0;
}
