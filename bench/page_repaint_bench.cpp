// Where a wizard page's repaint goes, under Wine (outside CI): the wizard's
// main window made in process, skinned in "Black", and for each page
// (welcome, agreement, parameters) the whole window repainted as
// bench/startup.sh repaints it, then each of its windows alone (its own
// paint, without its children's), and each windowless control of the
// pages alone (its rectangle of its parent repainted). A plain window with
// as many standard controls as the page shows windows is repainted in the
// same rounds, the peer. On the welcome and agreement pages the same
// windows are also repainted by their controls' drawing operations alone, the floor
// (see "The floor" below). The kinds of repaint alternate in rounds, which
// of them goes first alternating too, and the medians count; the load
// average is printed. On the welcome page, the steps of its smooth labels'
// paint and the two halves of a push button's; at the end, what the skin
// canvas's drawing beyond a window's client area costs, what a bitmap made
// for one paint costs by its kind, and what each question put to a device
// costs. Targets: each page's whole repaint at most 1.2x its floor; every
// page under 16 ms a whole repaint (bench/startup.sh holds it too).
//   page_repaint_bench [REPAINTS] [ROUNDS] [plain|skinned [CLASS]]   (default
//   100 repaints, 5 rounds; "plain": the skin controller gone, the forms in
//   their own look; CLASS: only the windows and controls of that class)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "foundation/vdCore.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxButtons.h"
#include "foundation/vxControlsBase.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxModules.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Image.h"
#include "shell/vxShellCommon.h"
#include "skins/vdSkinsCoreDraw.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsForm.h"
#include "skins/vdSkinsFormController.h"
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
  bool Floor = false;  // repainted by their controls' drawing operations alone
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

// --- The floor -----------------------------------------------------------------------
//
// The page's own windows repainted by their controls' drawing operations
// alone: for the floor's repaints each window of the page gets a window
// procedure of the bench's in place of its own, which answers the system's
// paint messages by calling the drawing operations of that window's control
// directly, with the buffers those paints are made through, and hands every
// other message to the window's own procedure. What it leaves out is what
// lies between the system's message and those operations in ours. The
// operations are the libraries' own, so that the floor makes the calls they
// make, the few that a mend adds inside them included.
// - A skinned form (the main window, a page): the non-client area by its
//   controller's layout and painter (WM_NCPAINT), the client background by
//   its painter (WM_ERASEBKGND), and on WM_PAINT its windowless controls,
//   each clipped to its bounds with the origin moved there: a picture drawn
//   from its bitmap, a smooth label's PaintTo.
// - A push button (owner-drawn): its owner drawing (CN_DRAWITEM) into a
//   buffer of the window's size (the button is double-buffered), copied to
//   the window.
// - A base control: on Windows 7 its paint through a 24-bit bitmap of the
//   update rectangle, background erased and painted there with the bitmap's
//   DC, copied to the window.
// - A native edit inside a control: the system's edit procedure.
// - Any other window (the panel of the work area): its own procedure.

struct TFloorWindow {
  WNDPROC Own = nullptr;
  TWinControl* Control = nullptr;
  TvdSkinFormController* Skin = nullptr;
  WNDPROC System = nullptr;  // the native control's class procedure
};

std::map<HWND, TFloorWindow>& FloorWindows() {
  static std::map<HWND, TFloorWindow> windows;
  return windows;
}

// A buffer kept for the floor's owner-drawn buttons (the platform keeps one
// for its double-buffered windows too).
struct TFloorBuffer {
  ~TFloorBuffer() {
    if (DC) DeleteDC(DC);
    if (Bitmap) DeleteObject(Bitmap);
  }
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  SIZE Size{};
  HDC For(HDC compatible, int width, int height) {
    if (!DC) DC = CreateCompatibleDC(compatible);
    if (width > Size.cx || height > Size.cy) {
      Size = {std::max(width, int(Size.cx)), std::max(height, int(Size.cy))};
      HBITMAP grown = CreateCompatibleBitmap(compatible, Size.cx, Size.cy);
      SelectObject(DC, grown);
      if (Bitmap) DeleteObject(Bitmap);
      Bitmap = grown;
    }
    return DC;
  }
} floorBuffer;

void PaintGraphicControlsFloor(TWinControl* parent, HDC dc) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    if (!control->Visible() || dynamic_cast<TWinControl*>(control)) continue;
    const TRect b = control->BoundsRect();
    const RECT bounds{b.Left, b.Top, b.Right, b.Bottom};
    if (!RectVisible(dc, &bounds)) continue;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
    OffsetWindowOrgEx(dc, -b.Left, -b.Top, nullptr);
    if (auto* label = dynamic_cast<TLuxSmoothLabel*>(control)) {
      // One canvas for every paint, as a control keeps its own.
      static TCanvas canvas;
      canvas.SetHandle(dc);
      label->PaintTo(&canvas);
      canvas.SetHandle(nullptr);
    } else if (auto* image = dynamic_cast<TImage*>(control)) {
      TBitmap* bitmap = image->Picture()->Bitmap();
      StretchBlt(dc, 0, 0, bitmap->Width(), bitmap->Height(), bitmap->Canvas()->Handle(), 0, 0, bitmap->Width(),
                 bitmap->Height(), SRCCOPY);
    }
    RestoreDC(dc, saved);
  }
}

LRESULT PaintFloor(HWND wnd, const TFloorWindow& w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(wnd, &ps);
  if (w.Skin) {
    PaintGraphicControlsFloor(w.Control, dc);
  } else if (auto* button = dynamic_cast<TvxButton*>(w.Control)) {
    RECT client;
    GetClientRect(wnd, &client);
    HDC buffer = floorBuffer.For(dc, client.right, client.bottom);
    const int saved = SaveDC(buffer);
    DRAWITEMSTRUCT item{ODT_BUTTON, UINT(GetDlgCtrlID(wnd)), 0, ODA_DRAWENTIRE,
                        UINT((GetFocus() == wnd ? ODS_FOCUS : 0) | (IsWindowEnabled(wnd) ? 0 : ODS_DISABLED)), wnd,
                        buffer, client, 0};
    button->Perform(CN_DRAWITEM, 0, LPARAM(&item));
    RestoreDC(buffer, saved);
    BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
  } else if (dynamic_cast<TvxControl*>(w.Control) && vdOSWin7()) {
    const TRect update(ps.rcPaint);
    TvxBitmap bitmap(TvxBitmap::CreateForRect, update);
    bitmap.Canvas()->Lock();
    HDC bitmapDC = bitmap.Canvas()->Handle();
    bitmap.VxCanvas()->ApplyWindowOrigin(update.TopLeft());
    w.Control->Perform(WM_ERASEBKGND, WPARAM(bitmapDC), LPARAM(bitmapDC));
    w.Control->Perform(WM_PAINT, WPARAM(bitmapDC), 0);
    BitBlt(dc, update.Left, update.Top, update.Width(), update.Height(), bitmapDC, update.Left, update.Top, SRCCOPY);
    bitmap.Canvas()->Unlock();
  }
  EndPaint(wnd, &ps);
  return 0;
}

LRESULT CALLBACK FloorProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const TFloorWindow& w = FloorWindows().at(wnd);
  if (w.System) return CallWindowProcA(w.System, wnd, msg, wParam, lParam);
  const bool own = !w.Skin && !dynamic_cast<TvxButton*>(w.Control) &&
                   !(dynamic_cast<TvxControl*>(w.Control) && vdOSWin7());
  if (own) return CallWindowProcA(w.Own, wnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCPAINT:
      if (!w.Skin) break;
      w.Skin->CalculateNonClient();
      w.Skin->PaintNonClient(nullptr);
      return 0;
    case WM_ERASEBKGND:
      if (w.Skin) {
        const int saved = SaveDC(HDC(wParam));
        w.Skin->PaintClientBackground(HDC(wParam));
        RestoreDC(HDC(wParam), saved);
      }
      return 1;
    case WM_PAINT:
      return PaintFloor(wnd, w);
  }
  return CallWindowProcA(w.Own, wnd, msg, wParam, lParam);
}

// The floor's procedures go in for every visible window of the tree under
// wnd, and out again.
void InstallFloor(HWND wnd) {
  TFloorWindow w;
  w.Control = TWinControl::FindControl(wnd);
  if (TvdSkinFormControllers* controllers = vdSkinFormControllers())
    if (auto* skin = dynamic_cast<TvdSkinFormController*>(controllers->FindByHandle(wnd)); skin && skin->IsSkinActive())
      w.Skin = skin;
  WNDCLASSA native{};
  if (dynamic_cast<TCustomEdit*>(w.Control) && GetClassInfoA(nullptr, "EDIT", &native)) w.System = native.lpfnWndProc;
  w.Own = WNDPROC(GetWindowLongPtrA(wnd, GWLP_WNDPROC));
  FloorWindows()[wnd] = w;
  SetWindowLongPtrA(wnd, GWLP_WNDPROC, LONG_PTR(&FloorProc));
  for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) InstallFloor(child);
}

void RemoveFloor() {
  for (const auto& [wnd, w] : FloorWindows()) SetWindowLongPtrA(wnd, GWLP_WNDPROC, LONG_PTR(w.Own));
  FloorWindows().clear();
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

// What drawing beyond a window's client area costs the skin canvas, on the
// main window's DC (its frame lies outside the client): a paint begun and
// ended over a strip of the bottom frame, the caption band and the whole
// window, through the canvas's buffer for such drawing, beside the 32-bit
// buffer of a device that asks for one at the same places.
void BeyondClientCosts(HWND wnd, int runs) {
  RECT w;
  GetWindowRect(wnd, &w);
  const int width = w.right - w.left, height = w.bottom - w.top;
  HDC dc = GetWindowDC(wnd);
  std::printf("a skin canvas's paint beyond the client area, microseconds a run (%d runs):\n", runs);
  for (const TRect r : {TRect(0, height - 4, width, height), TRect(0, 0, width, 24), TRect(0, 0, width, height)}) {
    std::vector<double> canvasUs, bufferUs;
    for (int round = 0; round < 5; ++round) {
      canvasUs.push_back(StepUs(runs, [&] {
        TvdSkinCanvas canvas;
        canvas.BeginPaint(dc, r);
        canvas.EndPaint();
      }));
      bufferUs.push_back(StepUs(runs, [&] { TvdGPBufferedGraphics graphics(dc, r); }));
    }
    std::printf("  %dx%d: the canvas's buffer %.0f, a 32-bit buffer %.0f\n", r.Width(), r.Height(), Median(canvasUs),
                Median(bufferUs));
  }
  ReleaseDC(wnd, dc);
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
    // The floor is made for the welcome and agreement pages, whose
    // windowless controls it draws.
    const bool floor = page < 2 && parts.front().Whole;
    if (floor)
      parts.push_back(
          {"floor: the same windows repainted by their controls' drawing operations alone", main, {}, true, {}, true});
    const HWND peer = MakePeer(windows);
    parts.push_back({"peer: a plain window with " + std::to_string(windows) + " standard controls", peer, {}, true, {}});
    const auto repaint = [&](TPart& part, int count) {
      if (part.Floor) InstallFloor(part.Wnd);
      const double ms = RepaintMs(part.Wnd, part.Rect.right ? &part.Rect : nullptr, part.Whole, count);
      if (part.Floor) RemoveFloor();
      return ms;
    };
    for (TPart& part : parts) repaint(part, 5);
    for (int round = 0; round < rounds; ++round)
      for (size_t k = 0; k < parts.size(); ++k) {
        TPart& part = parts[(k + round) % parts.size()];
        part.Ms.push_back(repaint(part, repaints));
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
    if (floor)
      std::printf("  whole window %.2fx the floor (target 1.2x at most)\n",
                  Median(parts.front().Ms) / Median(parts[parts.size() - 2].Ms));
    if (page == 0) SplitSmoothLabels(repaints);
    if (page == 0) SplitButton(Form_Main->Btn_Next, repaints);
  }
  BeyondClientCosts(main, repaints);
  FreeWizardForms();
  BitmapCosts(repaints);
  return 0;
}
