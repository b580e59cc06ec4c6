// Where a wizard page's repaint goes, under Wine (outside CI): the wizard's
// main window made in process, skinned in "Black", and for each page
// (welcome, agreement, parameters) the whole window repainted as
// bench/startup.sh repaints it, then each of its windows alone (its own
// paint, without its children's), and each windowless control of the
// pages alone (its rectangle of its parent repainted). A plain window with
// as many standard controls as the page shows windows is repainted in the
// same rounds, the peer. The kinds of repaint alternate in rounds, which
// of them goes first alternating too, and the medians count; the load
// average is printed. On the welcome page, the steps of its smooth labels'
// paint and the two halves of a push button's; at the end, what a bitmap
// made for one paint costs by its kind, and what each question put to a
// device costs. Target (bench/startup.sh holds it too): every page under
// 16 ms a whole repaint.
//   page_repaint_bench [REPAINTS] [ROUNDS] [plain|skinned [CLASS]]   (default
//   100 repaints, 5 rounds; "plain": the skin controller gone, the forms in
//   their own look; CLASS: only the windows and controls of that class)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxModules.h"
#include "shell/vxShellCommon.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsForm.h"
#include "smooth/LuxGDIPWrappers.h"
#include "smooth/LuxSmoothLabel.h"
#include "tools/fixtures/WizardForms.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds per repaint of a rectangle of the window (the whole window
// when rect is null), with or without its children.
double RepaintMs(HWND wnd, const RECT* rect, bool children, int repaints) {
  Application->ProcessMessages();
  const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | (rect ? 0 : RDW_FRAME) |
                     (children ? RDW_ALLCHILDREN : RDW_NOCHILDREN);
  const auto start = Clock::now();
  for (int i = 0; i < repaints; ++i) RedrawWindow(wnd, rect, nullptr, flags);
  GdiFlush();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repaints;
}

// One thing a page's repaint is split into.
struct TPart {
  std::string Name;
  HWND Wnd;
  RECT Rect;
  bool Whole;  // the whole window with its children
  std::vector<double> Ms;
};

std::string WindowName(HWND wnd) {
  char cls[64] = {};
  GetClassNameA(wnd, cls, sizeof cls);
  RECT r{};
  GetClientRect(wnd, &r);
  return std::string(cls) + " " + std::to_string(r.right) + "x" + std::to_string(r.bottom);
}

void AddWindows(HWND parent, std::vector<TPart>& parts) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    parts.push_back({WindowName(w), w, {}, false, {}});
    AddWindows(w, parts);
  }
}

// The windowless controls of a windowed control and of its windowed
// children, each as a rectangle of its parent's window.
void AddGraphicControls(TWinControl* parent, std::vector<TPart>& parts) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    if (!control->Visible()) continue;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
      AddGraphicControls(windowed, parts);
      continue;
    }
    const TRect b = control->BoundsRect();
    parts.push_back({std::string("  ") + control->ClassName() + " " + std::to_string(b.Width()) + "x" +
                         std::to_string(b.Height()) + " (on its parent)",
                     parent->Handle(), RECT{b.Left, b.Top, b.Right, b.Bottom}, false, {}});
  }
}

// The peer: a plain window of the main window's client size with count
// standard controls in a grid, each with a text and the dialog font.
HWND MakePeer(int count) {
  const HWND main = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", "peer",
                                    WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 112, 144, 790, 467,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  const HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
  static const char* const classes[] = {"EDIT", "STATIC", "BUTTON"};
  static const DWORD styles[] = {WS_BORDER | ES_AUTOHSCROLL, SS_LEFT, BS_PUSHBUTTON};
  for (int i = 0; i < count; ++i) {
    const HWND control = CreateWindowExA(0, classes[i % 3], "Quincaillerie Amrani", WS_CHILD | WS_VISIBLE | styles[i % 3],
                                         2 + (i % 6) * 130, 2 + (i / 6) * 25, 126, 22, main, nullptr,
                                         GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
  }
  return main;
}

// Microseconds per run of step, over runs.
template <class TStep>
double StepUs(int runs, TStep step) {
  const auto start = Clock::now();
  for (int i = 0; i < runs; ++i) step();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / runs;
}

// The welcome page's smooth labels, each painted whole into a bitmap of its
// size, and the GDI+ steps of a caption's paint one by one (made and freed
// as the paint makes them), the drawing with the caption's vertical
// gradient in the measured box.
void SplitSmoothLabels(int runs) {
  std::printf("welcome page's smooth labels, microseconds a run (%d runs):\n", runs);
  for (TLuxSmoothLabel* label : {Form_Welcome->LuxSmoothLabel1, Form_Welcome->LuxSmoothLabel2,
                                 Form_Welcome->LuxSmoothLabel3}) {
    TBitmap surface;
    surface.SetPixelFormat(pf32bit);
    surface.SetSize(label->Width(), label->Height());
    TCanvas* canvas = surface.Canvas();
    HDC dc = canvas->Handle();
    TLuxSmoothLabelCaption& caption = *label->Caption();
    const String& text = caption.Text();
    const TGPRectF column(0, 0, float(label->Width() - 1), 100000);
    const double paint = StepUs(runs, [&] { label->PaintTo(canvas); });
    const double graphics = StepUs(runs, [&] { TGPGraphics g(dc); });
    const double family = StepUs(runs, [&] { TGPFontFamily::ForFont(caption.Font()->Name()); });
    TGPGraphics g(dc);
    const std::unique_ptr<TGPFontFamily> face = TGPFontFamily::ForFont(caption.Font()->Name());
    const double fontAndFormat = StepUs(runs, [&] {
      TGPStringFormat format(0);
      TGPFont font(face.get(), float(caption.Font()->Size()), FontStyleRegular, UnitPoint);
    });
    TGPStringFormat format(0);
    TGPFont font(face.get(), float(caption.Font()->Size()), FontStyleRegular, UnitPoint);
    TGPRectF box;
    const double measure = StepUs(runs, [&] { g.MeasureString(text, &font, column, &format, box); });
    g.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    const double draw = StepUs(runs, [&] {
      TGPLinearGradientBrush brush(TGPPointF(0, 0), TGPPointF(0, box.Height), 0xFFFFE09F, 0xFF754F00);
      g.DrawString(text, &font, TGPRectF(0, 0, box.Width, box.Height), &format, &brush);
    });
    std::printf("  %dx%d, %d characters: whole paint %.0f; graphics %.0f, font family %.0f, font and format %.0f, "
                "measure %.0f, brush and drawing %.0f\n",
                label->Width(), label->Height(), int(text.size()), paint, graphics, family, fontAndFormat, measure,
                draw);
  }
}

// A push button's paint in its two halves, into a bitmap of its size: the
// parent's background drawn behind it (siblings too), and the painter's
// face.
void SplitButton(TvxButton* button, int runs) {
  TBitmap surface;
  surface.SetPixelFormat(pf24bit);
  surface.SetSize(button->Width(), button->Height());
  TvxCanvas canvas(surface.Canvas());
  const TRect r(0, 0, button->Width(), button->Height());
  TvxLookAndFeelPainterClass painter = button->LookAndFeel()->ActivePainter();
  const double ground = StepUs(runs, [&] { vxDrawParentBackgroundBehind(button, &canvas, r, true); });
  const double face = StepUs(runs, [&] {
    painter->PaintPushButton(&canvas, r, "", vxbsNormal, true, clDefault, clBlack, false, false);
  });
  std::printf("a push button %dx%d, microseconds a run (%d runs): the parent's background behind it %.0f, the "
              "painter's face %.0f\n",
              button->Width(), button->Height(), runs, ground, face);
}

// What each question a paint may put to a device costs, on the screen and
// on a memory DC.
void DeviceQuestionCosts(int runs, HDC screen, HDC memory) {
  std::printf("a device question, microseconds a run (%d runs), screen / memory DC:\n", runs);
  const struct {
    const char* Name;
    int Index;
  } caps[] = {{"BITSPIXEL", BITSPIXEL}, {"TECHNOLOGY", TECHNOLOGY}, {"NUMCOLORS", NUMCOLORS},
              {"PLANES", PLANES}, {"RASTERCAPS", RASTERCAPS}, {"SIZEPALETTE", SIZEPALETTE}};
  for (const auto& cap : caps)
    std::printf("  GetDeviceCaps %s: %.1f / %.1f\n", cap.Name, StepUs(runs, [&] { GetDeviceCaps(screen, cap.Index); }),
                StepUs(runs, [&] { GetDeviceCaps(memory, cap.Index); }));
  std::printf("  GetObjectType: %.1f / %.1f\n", StepUs(runs, [&] { GetObjectType(screen); }),
              StepUs(runs, [&] { GetObjectType(memory); }));
  // The depth of the memory DC's own bitmap is not the device's answer:
  // a memory DC reports the display it is compatible with.
  BITMAP selected{};
  const double own = StepUs(runs, [&] { GetObjectA(GetCurrentObject(memory, OBJ_BITMAP), sizeof selected, &selected); });
  std::printf("  the memory DC's bitmap's own depth: %.1f (%d bits, where the device says %d)\n", own,
              selected.bmBitsPixel, GetDeviceCaps(memory, BITSPIXEL));
}

// What a bitmap made for one paint and freed after it costs here, by its
// kind, at the sizes the pages' paints make: a DIB section (fresh memory,
// every page of it touched by the first drawing), one over a section kept
// from run to run, and a bitmap compatible with the display (memory the
// graphics driver reuses), each made, filled white in whole and freed.
void BitmapCosts(int runs) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  std::printf("a bitmap made, filled and freed, microseconds a run (%d runs):\n", runs);
  for (const SIZE size : {SIZE{97, 28}, SIZE{629, 400}, SIZE{634, 402}}) {
    const auto fillAndFree = [&](HBITMAP bitmap) {
      const HGDIOBJ old = SelectObject(dc, bitmap);
      PatBlt(dc, 0, 0, size.cx, size.cy, WHITENESS);
      SelectObject(dc, old);
      DeleteObject(bitmap);
    };
    for (const WORD bits : {WORD(24), WORD(32)}) {
      BITMAPINFO info{};
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
      // Over fresh memory and over pixel memory kept from run to run (a
      // section the bitmap is made over), filled white as a new bitmap is
      // and not touched at all.
      const HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                DWORD(size.cx * size.cy * 4), nullptr);
      double us[2][2];
      for (const int kept : {0, 1})
        for (const int filled : {0, 1})
          us[kept][filled] = StepUs(runs, [&] {
            void* pixels = nullptr;
            const HBITMAP bitmap =
                CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, kept ? section : nullptr, 0);
            if (filled)
              fillAndFree(bitmap);
            else
              DeleteObject(bitmap);
          });
      CloseHandle(section);
      std::printf("  %ldx%ld, %d bits: DIB section %.0f (unfilled %.0f), over kept memory %.0f (unfilled %.0f)\n",
                  size.cx, size.cy, bits, us[0][1], us[0][0], us[1][1], us[1][0]);
    }
    const double compatible = StepUs(runs, [&] { fillAndFree(CreateCompatibleBitmap(screen, size.cx, size.cy)); });
    std::printf("  %ldx%ld, the display's depth: compatible bitmap %.0f\n", size.cx, size.cy, compatible);
  }
  DeviceQuestionCosts(runs, screen, dc);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace

int main(int argc, char** argv) {
  const int repaints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  TvxEditorsExtModules editorsExt;
  TvdSkinModules skins;
  TvdSkinsFormModule skinnedForms;
  Application->Initialize();

  Form_Main = new TForm_Main(Application);
  const bool plain = argc > 3 && std::string(argv[3]) == "plain";
  if (plain) delete Form_Main->vdSkinController1;
  Form_Main->Show();
  const HWND main = Form_Main->Handle();
  const char* pages[] = {"welcome", "agreement", "parameters"};
  for (int page = 0; page < 3; ++page) {
    if (page == 1) {
      Form_Main->Btn_NextClick(nullptr);
    } else if (page == 2) {
      Form_Main->CB_Accept->SetChecked(true);
      Form_Main->Btn_NextClick(nullptr);
    }
    std::vector<TPart> parts;
    parts.push_back({"whole window", main, {}, true, {}});
    parts.push_back({WindowName(main) + " (its own paint)", main, {}, false, {}});
    AddWindows(main, parts);
    AddGraphicControls(Form_Main, parts);
    // A class named after the look keeps that class's parts alone (to
    // profile one control's paint).
    if (argc > 4)
      std::erase_if(parts, [&](const TPart& part) { return part.Name.find(argv[4]) == std::string::npos; });
    int windows = 0;
    for (const TPart& part : parts) windows += part.Rect.right == 0 && !part.Whole ? 1 : 0;
    const HWND peer = MakePeer(windows);
    parts.push_back({"peer: a plain window with " + std::to_string(windows) + " standard controls", peer, {}, true, {}});
    for (TPart& part : parts) RepaintMs(part.Wnd, part.Rect.right ? &part.Rect : nullptr, part.Whole, 5);
    for (int round = 0; round < rounds; ++round)
      for (size_t k = 0; k < parts.size(); ++k) {
        TPart& part = parts[(k + round) % parts.size()];
        part.Ms.push_back(RepaintMs(part.Wnd, part.Rect.right ? &part.Rect : nullptr, part.Whole, repaints));
      }
    DestroyWindow(peer);
    char load[64] = {};
    if (FILE* f = std::fopen("Z:\\proc\\loadavg", "r")) {
      if (!std::fgets(load, sizeof load, f)) load[0] = 0;
      std::fclose(f);
    }
    std::printf("%s page, %s, load %.14s, medians of %d rounds of %d repaints:\n", pages[page], plain ? "unskinned" : "skinned", load, rounds,
                repaints);
    for (const TPart& part : parts) std::printf("  %7.2f ms  %s\n", Median(part.Ms), part.Name.c_str());
    if (parts.front().Whole)
      std::printf("  whole window %.2fx the peer (target under 16 ms)\n",
                  Median(parts.front().Ms) / Median(parts.back().Ms));
    if (page == 0) SplitSmoothLabels(repaints);
    if (page == 0) SplitButton(Form_Main->Btn_Next, repaints);
  }
  FreeWizardForms();
  BitmapCosts(repaints);
  return 0;
}
