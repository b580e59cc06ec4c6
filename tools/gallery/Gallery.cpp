// The gallery program: draws every registered sheet on a borderless page at
// the screen's top-left corner and saves the screen's picture of it.
//   gallery [SHEET...]   (all sheets when none is named)
// Sheets of a look of their own are drawn by a child gallery started under
// that look ("--look=themed" or "--look=classic" first on its command line):
// the system's theme library reads the prefix's values once, as it loads.
#include "tools/gallery/Gallery.h"

#include <cstdio>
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

void SaveSheet(const String& name, const TSheetBuilder& build) {
  Probes().clear();
  auto page = std::make_unique<TForm>(nullptr);
  page->SetBorderStyle(bsNone);
  page->SetBounds(0, 0, kPageWidth, kPageHeight);
  page->SetColor(clBtnFace);
  // Sheets read their controls' layout as they make them, which the
  // controls work out with their windows.
  page->HandleNeeded();
  build(page.get());
  page->Show();
  SetWindowPos(page->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Application->ProcessMessages();
  UpdateWindow(page->Handle());
  driver::SaveWindowPng(page->Handle(), name + ".png");
  SaveProbes(name);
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
