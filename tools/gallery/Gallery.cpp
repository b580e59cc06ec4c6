// The gallery program: draws every registered sheet on a borderless page at
// the screen's top-left corner and saves the screen's picture of it.
//   gallery [SHEET...]   (all sheets when none is named)
// Sheets of a look of their own are drawn by a child gallery started under
// that look ("--look=themed" or "--look=classic" first on its command line):
// the system's theme library reads the prefix's values once, as it loads.
#include "tools/gallery/Gallery.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "foundation/vxModules.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsFormController.h"
#include "tools/driver/Driver.h"
#include "tools/driver/VisualStyles.h"
#include "tools/gallery/TextRecorder.h"

namespace gallery {
namespace {

struct TSheet {
  TSheetBuilder Build;
  TSheetLook Look;
};

std::map<String, TSheet>& Sheets() {
  static std::map<String, TSheet> sheets;
  return sheets;
}

const char* LookOption(TSheetLook look) { return look == TSheetLook::Themed ? "--look=themed" : "--look=classic"; }

// Draws the named sheets of a look in a child gallery under that look.
void SaveSheetsInChild(TSheetLook look, const std::vector<String>& names) {
  if (names.empty()) return;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  String line = LookOption(look);
  for (const String& name : names) line += " " + name;
  driver::PrefixVisualStyles styles(look == TSheetLook::Themed);
  driver::StartOptions options;
  options.CommandLine = line;
  options.WaitForInput = false;
  driver::Program child(path, options);
  constexpr uint32_t kTimeoutMs = 120000;
  if (child.WaitForExit(kTimeoutMs) != 0) throw Exception(String("the sheets of ") + LookOption(look) + " failed");
}

// The pairs of areas of the sheet being built that must differ, as lines
// of the probes file.
std::vector<String>& Probes() {
  static std::vector<String> probes;
  return probes;
}

void SaveProbes(const String& name) {
  const String path = name + ".probes.txt";
  std::remove(path.c_str());
  if (Probes().empty()) return;
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) throw Exception("cannot write " + path);
  for (const String& line : Probes()) std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
  Probes().clear();
}

// Every text the sheet shows, for the check over the sheets to measure
// against its ground: "text x y w h ink ground size cut state what", colours as
// RRGGBB, ground "-" where the text has none of its own; first the
// system's selection colours and its disabled text colour, which the
// check takes as they are.
void SaveTexts(const String& name, const RECT& page) {
  const String path = name + ".texts.txt";
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) throw Exception("cannot write " + path);
  const auto rgb = [](COLORREF c) { return unsigned(GetRValue(c)) << 16 | unsigned(GetGValue(c)) << 8 | GetBValue(c); };
  std::fprintf(file, "selection %06X %06X\n", rgb(GetSysColor(COLOR_HIGHLIGHTTEXT)), rgb(GetSysColor(COLOR_HIGHLIGHT)));
  std::fprintf(file, "disabled %06X\n", rgb(GetSysColor(COLOR_GRAYTEXT)));
  for (const TDrawnText& t : RecordedTexts(page)) {
    char ground[8] = "-";
    if (t.HasGround) std::snprintf(ground, sizeof ground, "%06X", rgb(t.Ground));
    std::fprintf(file, "text %ld %ld %ld %ld %06X %s %s %s %s %s\n", t.Bounds.left, t.Bounds.top,
                 t.Bounds.right - t.Bounds.left, t.Bounds.bottom - t.Bounds.top, rgb(t.Ink), ground,
                 t.Large ? "large" : "normal", t.Cut ? "cut" : "whole", t.Disabled ? "disabled" : "enabled",
                 t.Text.c_str());
  }
  std::fclose(file);
}

// What look a sheet shows, named on its title line: from the painter or
// skin its name ends in, or, for a sheet of every look, as its rows do.
String LookOfSheet(const String& name) {
  static const std::pair<const char*, const char*> kPainters[] = {
      {"base", "the base painter (what each painter starts from)"},
      {"standard", "the Standard look"},
      {"flat", "the Flat look"},
      {"ultraflat", "the UltraFlat look"},
      {"office11", "the Office11 look in its blue scheme"},
      {"native_themed", "the native theme, visual styles on"},
      {"native_classic",
       "the native theme, visual styles off: with no theme part to draw, it draws as the Standard look, so "
       "these cells match that look's by design"},
      {"native", "the native theme"},
      {"black", "the Black skin"},
  };
  const auto endsWith = [&](const String& end) {
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0 &&
           name[name.size() - end.size() - 1] == '_';
  };
  if (name.rfind("skin_", 0) == 0 && name != "skin_elements") return "the " + name.substr(5) + " skin";
  if (name == "painters_office11_blue") return "the Office11 look in its blue scheme";
  if (name.rfind("painter_office11_", 0) == 0) return "the Office11 look in the system's colours";
  if (name.rfind("painter_", 0) == 0) {
    for (const auto& [painter, look] : kPainters)
      if (name.compare(8, std::strlen(painter) + 1, String(painter) + "_") == 0) return look;
  }
  for (const auto& [painter, look] : kPainters)
    if (endsWith(painter)) return look;
  if (name == "foundation" || name == "glyphs" || name == "controls")
    return "no look: the foundation's own drawing";
  if (name == "framed" || name == "framed_containers") return "the framed controls' own styles, one per cell";
  if (name == "skinned_forms") return "the Black skin";
  if (name == "skin_elements") return "four skins' elements, each row names its skin";
  return "every look, each row or column named";
}

// The sheet's title line, under its page: its name and its look.
constexpr int kTitleHeight = 16;

void SaveSheet(const String& name, const TSheetBuilder& build) {
  Probes().clear();
  StartRecordingTexts();
  auto page = std::make_unique<TForm>(nullptr);
  page->SetBorderStyle(bsNone);
  page->SetBounds(0, 0, kPageWidth, kPageHeight + kTitleHeight);
  new TPaintedArea(page.get(), TRect(0, kPageHeight, kPageWidth, kPageHeight + kTitleHeight),
                   [title = name + ": " + LookOfSheet(name)](TCanvas* canvas) {
                     canvas->Brush()->SetColor(clWindow);
                     canvas->FillRect(TRect(0, 0, kPageWidth, kTitleHeight));
                     Caption(canvas, 6, 1, title, clWindowText);
                   });
  page->SetColor(clBtnFace);
  // Sheets read their controls' layout as they make them, which the
  // controls work out with their windows.
  page->HandleNeeded();
  build(page.get());
  page->Show();
  SetWindowPos(page->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Application->ProcessMessages();
  UpdateWindow(page->Handle());
  RecordEditTexts(page->Handle());
  driver::SaveWindowPng(page->Handle(), name + ".png");
  SaveProbes(name);
  SaveTexts(name, {0, 0, kPageWidth, kPageHeight + kTitleHeight});
  // Closed as a form is, hidden before its controls go: a window that goes
  // from a hidden page leaves nothing to repaint behind it.
  page->Hide();
}

}  // namespace

bool RegisterSheet(const char* name, TSheetBuilder builder, TSheetLook look) {
  Sheets()[name] = {std::move(builder), look};
  return true;
}

TPaintedArea::TPaintedArea(TWinControl* parent, const TRect& bounds, std::function<void(TCanvas*)> paint)
    : TGraphicControl(parent), paint_(std::move(paint)) {
  SetParent(parent);
  SetBoundsRect(bounds);
}

void ExpectDifferent(const TRect& a, const TRect& b, const String& what) {
  char line[96];
  std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d ", a.Left, a.Top, a.Width(), a.Height(), b.Left, b.Top,
                b.Width(), b.Height());
  Probes().push_back(String(line) + what);
}

void ExpectReadable(const TRect& text, double needed, const String& what) {
  char line[96];
  std::snprintf(line, sizeof line, "readable %d %d %d %d %.2f ", text.Left, text.Top, text.Width(), text.Height(),
                needed);
  Probes().push_back(String(line) + what);
}

void ExpectDisabled(const TRect& area) {
  char line[96];
  std::snprintf(line, sizeof line, "disabled %d %d %d %d", area.Left, area.Top, area.Width(), area.Height());
  Probes().push_back(line);
}

void Caption(TCanvas* canvas, int x, int y, const String& text, TColor color) {
  canvas->Font()->SetName("Tahoma");
  canvas->Font()->SetHeight(-11);
  canvas->Font()->SetColor(color);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(x, y, text);
}

namespace {

// The modules that sheets start run until the gallery's own modules stop,
// and stop before them, the skinned forms' hook first: the skins' pictures
// and the hook need the foundation's GDI+ and theme bindings.
struct TSheetModules {
  std::unique_ptr<TvdSkinModules> Skins;
  std::unique_ptr<TvdSkinsFormModule> SkinnedForms;
  ~TSheetModules() { Stop(); }
  void Stop() {
    SkinnedForms.reset();
    Skins.reset();
  }
};

TSheetModules& SheetModules() {
  static TSheetModules modules;
  return modules;
}

}  // namespace

void StartSkins() {
  TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  TvxLookAndFeelPainterClass black = nullptr;
  if (!SheetModules().Skins && !(registry && registry->FindPainterByName("Black", black)))
    SheetModules().Skins = std::make_unique<TvdSkinModules>();
}

void StartSkinnedForms() {
  StartSkins();
  if (!SheetModules().SkinnedForms) SheetModules().SkinnedForms = std::make_unique<TvdSkinsFormModule>();
}

}  // namespace gallery

int main(int argc, char** argv) {
  using gallery::TSheetLook;
  Application->Initialize();
  try {
    // A child draws its look's sheets; the first gallery draws the prefix's
    // and hands the others to children.
    int first = 1;
    TSheetLook look = TSheetLook::Prefix;
    for (TSheetLook own : {TSheetLook::Themed, TSheetLook::Classic})
      if (argc > 1 && String(argv[1]) == gallery::LookOption(own)) look = own, first = 2;
    std::map<TSheetLook, std::vector<String>> others;
    {
      // The sheets draw as a program does: theme manager, painters' shared
      // resources and all, started once the application exists.
      TvxFoundationModules modules;
      TvxEditorsModules editors;
      struct TStopSheetModules {
        ~TStopSheetModules() { gallery::SheetModules().Stop(); }
      } stopSheetModules;
      for (const auto& [name, sheet] : gallery::Sheets()) {
        bool wanted = argc <= first;
        for (int i = first; i < argc; ++i) wanted = wanted || name == argv[i];
        if (!wanted) continue;
        if (sheet.Look == look)
          gallery::SaveSheet(name, sheet.Build);
        else if (look == TSheetLook::Prefix)
          others[sheet.Look].push_back(name);
      }
    }
    for (const auto& [other, names] : others) gallery::SaveSheetsInChild(other, names);
  } catch (const Exception& e) {
    std::fprintf(stderr, "gallery: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
