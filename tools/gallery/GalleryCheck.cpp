// The check over the picture sheets (a host program): reads the sheets that
// the gallery saved and fails when what should look different does not.
//   gallerycheck DIR SKIN,SKIN,...
// - Every "<sheet>.probes.txt" the gallery wrote beside a sheet lists pairs
//   of areas of that sheet that must differ (a grayed check box against an
//   unchecked one, an edit button with its glyph against a plain one), one
//   pair a line: "ax ay aw ah bx by bw bh what".
// - A line "readable x y w h needed what" asks the text in that area to
//   read: its contrast against what lies behind it (tools/ColorContrast.h)
//   at least needed.
// - Every two skins' sheets ("skin_<name>.png") must differ in at least
//   kMinSkinDifference of their pixels, so that no skin passes for another.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "skins/vdSkinPng.h"
#include "tools/ColorContrast.h"

namespace {

namespace fs = std::filesystem;

// A pixel counts as different when a channel moves by more than this: the
// sheets' anti-aliased text and the skins' near-identical greys stay apart
// from what a person sees as another colour.
constexpr int kChannelTolerance = 8;
constexpr double kMinSkinDifference = 0.05;

struct TArea {
  int X, Y, W, H;
};

TvdSkinPixels ReadPng(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("missing sheet " + path.filename().string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return vdSkinPngDecode(bytes);
}

bool PixelsDiffer(const uint8_t* a, const uint8_t* b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > kChannelTolerance) return true;
  return false;
}

bool AreasDiffer(const TvdSkinPixels& sheet, const TArea& a, const TArea& b) {
  if (a.W != b.W || a.H != b.H) return true;
  for (int y = 0; y < a.H; ++y)
    for (int x = 0; x < a.W; ++x) {
      const auto at = [&](int px, int py) { return &sheet.Rgba[(size_t(py) * sheet.Width + px) * 4]; };
      if (a.X + x >= sheet.Width || b.X + x >= sheet.Width || a.Y + y >= sheet.Height || b.Y + y >= sheet.Height)
        continue;
      if (PixelsDiffer(at(a.X + x, a.Y + y), at(b.X + x, b.Y + y))) return true;
    }
  return false;
}

// A sheet as the contrast measure reads pictures.
struct TSheetPicture {
  const TvdSkinPixels& Sheet;
  int Width, Height;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &Sheet.Rgba[(size_t(y) * Sheet.Width + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

// A readability probe's fault, or an empty string.
std::string CheckReadable(const TvdSkinPixels& sheet, const std::string& line) {
  std::istringstream in(line.substr(std::string("readable ").size()));
  TArea a{};
  double needed = 0;
  in >> a.X >> a.Y >> a.W >> a.H >> needed;
  std::string what;
  std::getline(in >> std::ws, what);
  if (in.fail() && !in.eof()) throw std::runtime_error("bad probe line: " + line);
  const colorcontrast::Reading reading =
      colorcontrast::Read(TSheetPicture{sheet, sheet.Width, sheet.Height}, a.X, a.Y, a.X + a.W, a.Y + a.H);
  char fault[160] = "";
  if (!reading.HasText)
    std::snprintf(fault, sizeof fault, "no text in %s", what.c_str());
  else if (reading.Contrast < needed)
    std::snprintf(fault, sizeof fault, "%s reads at %.2f:1 on #%06X", what.c_str(), reading.Contrast,
                  reading.Background);
  return fault;
}

double DifferentShare(const TvdSkinPixels& a, const TvdSkinPixels& b) {
  if (a.Width != b.Width || a.Height != b.Height) return 1;
  size_t differ = 0;
  for (size_t i = 0; i < a.Rgba.size(); i += 4) differ += PixelsDiffer(&a.Rgba[i], &b.Rgba[i]);
  return double(differ) / double(size_t(a.Width) * size_t(a.Height));
}

int CheckProbes(const fs::path& dir) {
  int faults = 0;
  const std::string suffix = ".probes.txt";
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string sheetName = name.substr(0, name.size() - suffix.size());
    const TvdSkinPixels sheet = ReadPng(dir / (sheetName + ".png"));
    std::ifstream probes(entry.path());
    std::string line;
    while (std::getline(probes, line)) {
      if (line.rfind("readable ", 0) == 0) {
        const std::string fault = CheckReadable(sheet, line);
        if (fault.empty()) continue;
        std::fprintf(stderr, "%s: %s\n", sheetName.c_str(), fault.c_str());
        ++faults;
        continue;
      }
      std::istringstream in(line);
      TArea a{}, b{};
      in >> a.X >> a.Y >> a.W >> a.H >> b.X >> b.Y >> b.W >> b.H;
      std::string what;
      std::getline(in >> std::ws, what);
      if (!in.eof() && in.fail()) throw std::runtime_error("bad probe line in " + name + ": " + line);
      if (AreasDiffer(sheet, a, b)) continue;
      std::fprintf(stderr, "%s: %s look the same\n", sheetName.c_str(), what.c_str());
      ++faults;
    }
  }
  return faults;
}

int CheckSkinsApart(const fs::path& dir, const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  std::vector<TvdSkinPixels> sheets;
  for (const std::string& name : names) sheets.push_back(ReadPng(dir / ("skin_" + name + ".png")));
  int faults = 0;
  for (size_t i = 0; i < sheets.size(); ++i)
    for (size_t j = i + 1; j < sheets.size(); ++j) {
      const double share = DifferentShare(sheets[i], sheets[j]);
      if (share >= kMinSkinDifference) continue;
      std::fprintf(stderr, "skins %s and %s differ in only %.1f%% of their sheets' pixels\n", names[i].c_str(),
                   names[j].c_str(), 100 * share);
      ++faults;
    }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gallerycheck DIR SKIN,SKIN,...\n");
    return 2;
  }
  try {
    const int faults = CheckProbes(argv[1]) + CheckSkinsApart(argv[1], argv[2]);
    return faults == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gallerycheck: %s\n", e.what());
    return 1;
  }
}
