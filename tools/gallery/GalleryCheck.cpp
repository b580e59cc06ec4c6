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
// - Every "<sheet>.texts.txt" lists every text the sheet shows, where the
//   gallery saw it drawn (tools/gallery/TextRecorder.h): each must read
//   against its ground at 2:1 and show whole (a
//   text cut short by its cell's edge loses letters; an ellipsis is drawn
//   as the shorter text it is).
// - Every two skins' sheets ("skin_<name>.png") must differ in at least
//   kMinSkinDifference of their pixels, so that no skin passes for another.
// What may fail all the same is listed once, in kExceptions.
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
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

// A text or a probe that may fail. Sheet is a pattern of sheet names (as
// the shell matches file names); Subject likewise, of a text as drawn or a
// probe's "what".
enum class TExcuse {
  ByDesign,  // what the sheet shows is meant so
  Pending,   // mended on a branch not merged yet: goes with its merge
  Open,      // a known fault no branch mends yet: reported on every run
};

struct TException {
  const char* Sheet;
  const char* Subject;
  TExcuse Excuse;
  const char* Why;
};

// Texts in the system's selection colours and in its disabled text colour
// (given by each texts file's "selection" and "disabled" lines), texts a
// disabled window draws, and texts in an area a sheet declares a disabled
// control's ("disabled x y w h" in its probes) need no entry: a disabled
// control's text is greyed so that it reads less, and the highlight is
// the user's choice.
constexpr TException kExceptions[] = {
    // By design.
    {"basecontrol", "G*", TExcuse::ByDesign, "the content under the built-in bars is scrolled partway, so cut"},
    {"blob_edit", "First line of the memo", TExcuse::ByDesign, "the face shows what fits of the memo's first line"},
    {"foundation", "Rotated", TExcuse::ByDesign, "a text turned by the world transform: its box is not its extent"},
    {"framed", "Raised", TExcuse::ByDesign, "the raised effect's light copy lies over the text's upper left edge"},
    {"framed", "Shadow", TExcuse::ByDesign, "the shadow effect's grey lies under the text's rows"},
    {"painter_base_buttons", "the push button normal and pressed 0", TExcuse::ByDesign,
     "the base painter draws no push button: both cells are hatched"},
    {"maskedit_standard", "the spin edit plain and with its upper button hot", TExcuse::ByDesign,
     "the Standard look has no hot look"},
    {"calc_*", "M[CR]", TExcuse::ByDesign, "the memory keys are disabled while the memory is empty"},
    {"maskedit_flat", "the spin edit plain and with its upper button hot", TExcuse::ByDesign,
     "the Flat look does not hot-track its buttons, and an editor button shows hot only where its look does"},
    {"painter_native_*_headers", "the plain header and the one with the pressed look 0", TExcuse::ByDesign,
     "the native painter's pressed look draws nothing; a pressed section takes the theme's pressed state"},
    {"framed", "www.example.org", TExcuse::ByDesign,
     "a link is drawn in the colour it is given, by default the system's selection colour (2.80:1 on the face)"},
    {"framed", "*%", TExcuse::ByDesign,
     "a progress text is in the bar's colour beside the bar, the system's selection colour by default (3.06:1 on "
     "white)"},
    {"framed_containers", "Properties", TExcuse::ByDesign,
     "a dock grabber's caption is in the scheme's inactive caption text colour (2.36:1 on its band)"},
    {"framed_containers", "Output", TExcuse::ByDesign, "as Properties"},
    {"framed_containers", "Log", TExcuse::ByDesign, "as Properties"},
    {"framed_containers", "r", TExcuse::ByDesign, "a dock grabber's close glyph is in its caption's colour"},
    {"painter_office11_headers", "the header section normal and disabled 0", TExcuse::ByDesign,
     "an Office 2003 section draws its text in the colour it is given, disabled or not"},
    {"skin_*", "the header normal and disabled*", TExcuse::ByDesign,
     "a skin's header writes its caption in the colour it is given and draws its element in the disabled state, "
     "which a skin without a disabled header picture draws as its normal one"},
    {"painter_native_themed_headers", "the header section normal and disabled 0", TExcuse::ByDesign,
     "the theme's header item has no disabled state: a disabled section is drawn as a normal one"},
    {"checkbox", "Native: the unchecked square's outline", TExcuse::ByDesign,
     "the native look draws the theme's own box, whose ring the theme chooses (Wine's light theme: 2.0:1)"},
    {"editor_[!b]*", "hot-flat buttons, hot: Go", TExcuse::ByDesign,
     "a hot hot-flat button's caption is the window colour on the shadow grey"},
    {"editor_[!b]*", "Go", TExcuse::ByDesign, "a hot hot-flat button's caption is the window colour on the shadow grey"},
    {"checkbox", "*: the unchecked square's outline", TExcuse::ByDesign,
     "the flat and ultra-flat squares' outline is the shadow grey on the face"},
    {"checkbox", "Transparent", TExcuse::ByDesign, "a skin's caption colour stays on what shows through the box"},
    {"shell", "Modified", TExcuse::ByDesign,
     "a list column is its characters times the width of \"X\" wide: a wider header is cut with an ellipsis"},
    {"shell", "*/*/*", TExcuse::ByDesign, "as Modified: a date wider than its column is cut with an ellipsis"},
    // Open: a fault found by this check and mended by no one yet (none now).
};

bool Matches(const char* pattern, const std::string& name) { return fnmatch(pattern, name.c_str(), 0) == 0; }

const TException* ExceptionFor(const std::string& sheet, const std::string& subject) {
  for (const TException& e : kExceptions)
    if (Matches(e.Sheet, sheet) && Matches(e.Subject, subject)) return &e;
  return nullptr;
}

// Reports a fault unless the table excuses it; returns the faults counted.
int Fault(const std::string& sheet, const std::string& subject, const std::string& message) {
  if (const TException* e = ExceptionFor(sheet, subject)) {
    if (e->Excuse != TExcuse::ByDesign)
      std::fprintf(stderr, "%s: %s: %s\n", sheet.c_str(), e->Excuse == TExcuse::Pending ? "pending" : "open",
                   message.c_str());
    return 0;
  }
  std::fprintf(stderr, "%s: %s\n", sheet.c_str(), message.c_str());
  return 1;
}

// A line of a file the gallery wrote, without the carriage return the
// Windows side ends it with.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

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

// A readability probe's subject and fault (empty when it reads).
std::pair<std::string, std::string> CheckReadable(const TvdSkinPixels& sheet, const std::string& line) {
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
  return {what, fault};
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
    while (ReadLine(probes, line)) {
      if (line.rfind("disabled ", 0) == 0) continue;
      if (line.rfind("readable ", 0) == 0) {
        const auto [what, fault] = CheckReadable(sheet, line);
        if (!fault.empty()) faults += Fault(sheetName, what, fault);
        continue;
      }
      std::istringstream in(line);
      TArea a{}, b{};
      in >> a.X >> a.Y >> a.W >> a.H >> b.X >> b.Y >> b.W >> b.H;
      std::string what;
      std::getline(in >> std::ws, what);
      if (!in.eof() && in.fail()) throw std::runtime_error("bad probe line in " + name + ": " + line);
      if (AreasDiffer(sheet, a, b)) continue;
      faults += Fault(sheetName, what, what + " look the same");
    }
  }
  return faults;
}

// A text as the gallery saw it drawn.
struct TText {
  TArea Area{};
  uint32_t Ink = 0;
  bool HasGround = false;
  uint32_t Ground = 0;
  bool Large = false;
  bool Cut = false;
  bool Disabled = false;
  std::string Text;
};

TText ParseText(const std::string& line) {
  std::istringstream in(line.substr(std::string("text ").size()));
  TText t;
  std::string ground, size, cut, state;
  in >> t.Area.X >> t.Area.Y >> t.Area.W >> t.Area.H >> std::hex >> t.Ink >> ground >> size >> cut >> state;
  std::getline(in >> std::ws, t.Text);
  if (in.fail() && !in.eof()) throw std::runtime_error("bad text line: " + line);
  t.HasGround = ground != "-";
  if (t.HasGround) t.Ground = uint32_t(std::stoul(ground, nullptr, 16));
  t.Large = size == "large";
  t.Cut = cut == "cut";
  t.Disabled = state == "disabled";
  return t;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kChannelTolerance) return false;
  return true;
}

// How a text reads, and on what. Where its ink shows, the ink against its
// own ground, or against each row's most common colour that is not ink
// (the weakest rows but a quarter, as tools/ColorContrast.h reads: a row
// may cross a frame line). Where the ink shows nowhere (the text was
// blended in, or painted over), what the pixels show.
colorcontrast::Reading MeasureText(const TSheetPicture& picture, const TText& t) {
  const int left = std::max(0, t.Area.X), top = std::max(0, t.Area.Y);
  const int right = std::min(picture.Width, t.Area.X + t.Area.W), bottom = std::min(picture.Height, t.Area.Y + t.Area.H);
  bool inkShows = false;
  for (int y = top; y < bottom && !inkShows; ++y)
    for (int x = left; x < right && !inkShows; ++x) inkShows = Near(picture.At(x, y), t.Ink);
  if (!inkShows) return colorcontrast::Read(picture, left, top, right, bottom);
  colorcontrast::Reading reading;
  reading.HasText = true;
  if (t.HasGround) {
    reading.Background = t.Ground;
    reading.Contrast = colorcontrast::Contrast(t.Ink, t.Ground);
    return reading;
  }
  std::vector<std::pair<double, uint32_t>> rows;
  for (int y = top; y < bottom; ++y) {
    std::map<uint32_t, int> counts;
    for (int x = left; x < right; ++x)
      if (const uint32_t c = picture.At(x, y); !Near(c, t.Ink)) ++counts[c];
    if (counts.empty()) continue;
    const uint32_t ground =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    rows.emplace_back(colorcontrast::Contrast(t.Ink, ground), ground);
  }
  if (rows.empty()) {
    reading.HasText = false;
    return reading;
  }
  std::sort(rows.begin(), rows.end());
  std::tie(reading.Contrast, reading.Background) = rows[rows.size() / 4];
  return reading;
}

int CheckTexts(const fs::path& dir) {
  int faults = 0;
  const std::string suffix = ".texts.txt";
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string sheetName = name.substr(0, name.size() - suffix.size());
    const TvdSkinPixels sheet = ReadPng(dir / (sheetName + ".png"));
    const TSheetPicture picture{sheet, sheet.Width, sheet.Height};
    std::ifstream file(entry.path());
    uint32_t selectionText = 0, selection = 0, disabled = 0;
    std::vector<TText> texts;
    for (std::string line; ReadLine(file, line);) {
      if (line.rfind("selection ", 0) == 0)
        std::istringstream(line.substr(10)) >> std::hex >> selectionText >> selection;
      else if (line.rfind("disabled ", 0) == 0)
        std::istringstream(line.substr(9)) >> std::hex >> disabled;
      else
        texts.push_back(ParseText(line));
    }
    // A text drawn again a few pixels aside, later, was an effect under
    // it (an emboss, a raised edge, a shadow): the last copy is the text.
    const auto isEffect = [&](size_t i) {
      return std::any_of(texts.begin() + std::ptrdiff_t(i) + 1, texts.end(), [&](const TText& o) {
        const int dx = std::abs(o.Area.X - texts[i].Area.X), dy = std::abs(o.Area.Y - texts[i].Area.Y);
        return o.Text == texts[i].Text && dx == dy && dx >= 1 && dx <= 3;
      });
    };
    // The areas the sheet declares a disabled control's.
    std::vector<TArea> disabledAreas;
    if (std::ifstream probes(dir / (sheetName + ".probes.txt")); probes)
      for (std::string line; ReadLine(probes, line);)
        if (line.rfind("disabled ", 0) == 0) {
          TArea a{};
          std::istringstream(line.substr(9)) >> a.X >> a.Y >> a.W >> a.H;
          disabledAreas.push_back(a);
        }
    const auto inDisabledArea = [&](const TText& t) {
      const int x = t.Area.X + t.Area.W / 2, y = t.Area.Y + t.Area.H / 2;
      return std::any_of(disabledAreas.begin(), disabledAreas.end(),
                         [&](const TArea& a) { return x >= a.X && x < a.X + a.W && y >= a.Y && y < a.Y + a.H; });
    };
    for (size_t i = 0; i < texts.size(); ++i) {
      const TText& t = texts[i];
      if (isEffect(i)) continue;
      if (t.Cut) faults += Fault(sheetName, t.Text, "\"" + t.Text + "\" is cut short");
      if (t.Ink == disabled || t.Disabled || inDisabledArea(t)) continue;
      const colorcontrast::Reading reading = MeasureText(picture, t);
      const double needed = colorcontrast::kLegible;
      if (!reading.HasText || reading.Contrast >= needed) continue;
      if (t.Ink == selectionText && reading.Background == selection) continue;
      char fault[400];
      std::snprintf(fault, sizeof fault, "\"%s\" at %d,%d reads at %.2f:1 (#%06X on #%06X)", t.Text.c_str(),
                    t.Area.X, t.Area.Y, reading.Contrast, t.Ink, reading.Background);
      faults += Fault(sheetName, t.Text, fault);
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
      char fault[160];
      std::snprintf(fault, sizeof fault, "skins %s and %s differ in only %.1f%% of their sheets' pixels",
                    names[i].c_str(), names[j].c_str(), 100 * share);
      faults += Fault("skin_" + names[i], "skin_" + names[j], fault);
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
    const int faults = CheckProbes(argv[1]) + CheckTexts(argv[1]) + CheckSkinsApart(argv[1], argv[2]);
    return faults == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gallerycheck: %s\n", e.what());
    return 1;
  }
}
