/*
 * Supplies the drawing helpers that all framed controls share: a canvas adapter for the frame
 * painters, the scheme and theme colours, a lazily bound visual-style library with a per-class
 * cache of opened theme handles, the drop-down arrow glyph, font and text helpers, monitor lookups
 * and system version tests. A static object runs at load. It installs the system-colour resolver
 * that the colour arithmetic needs, then reads the display depth and the scheme once. Every
 * fm_themes call gets its handle from the cache, which returns null unless Enabled holds. After a
 * change of theme, ForgetOpened must run so that handles of the old theme are closed and opened
 * again. The version tests all read one cached TFmWindowsVersion.
 */
#include "framed/FmCommon.h"

#include <uxtheme.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Registry.h"

// Row index into XPSchemeColors. ReadXPColorScheme only returns 0, 1 or 2, so the index stays in
// range.
uint8_t XPColorScheme = 0;
// Stays true until the module start replaces it with DetectFullColorDisplay.
bool FullColorDisplay = true;

// Rows follow the index from ReadXPColorScheme, where any unrecognised name gives 0. The gradient,
// group and frame helpers below pick columns from these rows.
const TColor XPSchemeColors[3][3] = {
    {RGBColor(227, 239, 255), RGBColor(153, 187, 234), RGBColor(87, 127, 191)},
    {RGBColor(255, 255, 237), RGBColor(184, 199, 146), RGBColor(127, 161, 119)},
    {RGBColor(249, 249, 255), RGBColor(189, 188, 208), RGBColor(159, 159, 177)},
};

namespace {

// Adapts the platform's ColorToRGB to the resolver signature. ResolveColor masks its result to 24
// bits.
uint32_t ResolveSystemColor(TColor color) { return ColorToRGB(color); }

// Module start: system colours resolve through the platform, then the
// scheme and the display depth are read once.
struct TModuleStart {
  // Runs during static initialisation of this file. Until it has run, colour arithmetic resolves
  // every system colour to 0.
  TModuleStart() {
    // Installed first so that the lighten, darken and HSL helpers can turn system colours such as
    // clBtnFace into RGB.
    SetSystemColorResolver(ResolveSystemColor);
    FullColorDisplay = DetectFullColorDisplay();
    XPColorScheme = ReadXPColorScheme();
  }
} moduleStart;

}  // namespace

// --- Frame surface ------------------------------------------------------------------

TCanvasFrameSurface::TCanvasFrameSurface(TCanvas* canvas) : canvas_(canvas) { canvas_->Pen()->SetWidth(1); }

// Sets the pen style to solid on every call, because callers may leave another style on the
// canvas. The width stays at the 1 that the constructor set.
void TCanvasFrameSurface::Line(int x0, int y0, int x1, int y1, TColor color) {
  canvas_->Pen()->SetStyle(psSolid);
  canvas_->Pen()->SetColor(color);
  canvas_->MoveTo(x0, y0);
  canvas_->LineTo(x1, y1);
}

void TCanvasFrameSurface::Pixel(int x, int y, TColor color) { canvas_->SetPixel(x, y, color); }

// --- Scheme and theme colours ---------------------------------------------------------

uint8_t ReadXPColorScheme() {
  TRegIniFile ini("\\Software\\Microsoft\\Windows\\CurrentVersion", KEY_READ);
  // The name is upper-cased before the comparisons, so its stored casing does not matter. A
  // missing value reads as empty and falls through to scheme 0.
  const String name = UpperCase(ini.ReadString("ThemeManager", "ColorName", ""));
  if (name == "HOMESTEAD") return 1;
  if (name == "METALLIC") return 2;
  return 0;
}

bool DetectFullColorDisplay() {
  HDC dc = GetDC(nullptr);
  // GetDeviceCaps reports NUMCOLORS as -1 for displays deeper than 8 bits per pixel.
  const bool full = GetDeviceCaps(dc, NUMCOLORS) == -1;
  ReleaseDC(nullptr, dc);
  return full;
}

namespace fm_themes {
namespace {

// The few entry points of the visual-style library that the framed
// controls use, bound from the system folder on first use.
struct TThemeLibrary {
  // Stays null when the system folder cannot be read or the library fails to load. Every entry
  // point then stays null, so Complete is false.
  HMODULE module = nullptr;
  decltype(&::IsThemeActive) IsThemeActive = nullptr;
  decltype(&::OpenThemeData) OpenThemeData = nullptr;
  decltype(&::CloseThemeData) CloseThemeData = nullptr;
  decltype(&::DrawThemeBackground) DrawThemeBackground = nullptr;
  decltype(&::GetThemeColor) GetThemeColor = nullptr;
  decltype(&::GetThemeTextExtent) GetThemeTextExtent = nullptr;
  decltype(&::DrawThemeText) DrawThemeText = nullptr;
  decltype(&::GetThemeBool) GetThemeBool = nullptr;
  decltype(&::GetThemeMargins) GetThemeMargins = nullptr;
  decltype(&::IsThemeBackgroundPartiallyTransparent) IsThemeBackgroundPartiallyTransparent = nullptr;

  // The library is loaded by its full system-folder path, not by bare name.
  TThemeLibrary() {
    char path[MAX_PATH];
    const UINT n = GetSystemDirectoryA(path, MAX_PATH);
    // Rejects a failed call (0), and any path that leaves fewer than 16 characters free for the
    // appended file name. n counts the characters without the terminator.
    if (n == 0 || n >= MAX_PATH - 16) return;
    module = LoadLibraryA((String(path) + "\\uxtheme.dll").c_str());
    if (!module) return;
    // An export that is missing leaves its pointer null.
    Bind(IsThemeActive, "IsThemeActive");
    Bind(OpenThemeData, "OpenThemeData");
    Bind(CloseThemeData, "CloseThemeData");
    Bind(DrawThemeBackground, "DrawThemeBackground");
    Bind(GetThemeColor, "GetThemeColor");
    Bind(GetThemeTextExtent, "GetThemeTextExtent");
    Bind(DrawThemeText, "DrawThemeText");
    Bind(GetThemeBool, "GetThemeBool");
    Bind(GetThemeMargins, "GetThemeMargins");
    Bind(IsThemeBackgroundPartiallyTransparent, "IsThemeBackgroundPartiallyTransparent");
  }
  template <typename F>
  void Bind(F& f, const char* name) {
    // The double cast through void* turns the FARPROC into the exact function-pointer type of the
    // member.
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  // Only these five are required. The other entry points are tested for null by each caller before
  // use.
  bool Complete() const {
    return IsThemeActive && OpenThemeData && CloseThemeData && DrawThemeBackground && GetThemeColor;
  }
};

TThemeLibrary& Library() {
  static TThemeLibrary library;
  return library;
}

// The theme data of each class, opened on first use and kept until the
// theme changes: opening parses the theme's data, which a paint cannot
// afford at every part it draws.
class TOpenedThemes {
 public:
  // Closes any handles still open when statics are destroyed.
  ~TOpenedThemes() { Forget(); }
  // Searches linearly by class name; the list holds one entry per class asked for. A failed open
  // is not stored, so a class that the theme lacks is tried again on every call.
  HTHEME Get(const wchar_t* themeClass) {
    // Checked before the cache, so turning the theme off stops all themed drawing even while
    // handles of the old theme remain listed.
    if (!Enabled()) return nullptr;
    for (const auto& [name, theme] : opened_)
      if (name == themeClass) return theme;
    HTHEME theme = Library().OpenThemeData(nullptr, themeClass);
    // The class name is copied into a wstring, so the caller's pointer need not outlive the call.
    if (theme) opened_.emplace_back(themeClass, theme);
    return theme;
  }
  // Without this call after a theme change, Get keeps returning handles of the old theme.
  void Forget() {
    for (const auto& entry : opened_) Library().CloseThemeData(entry.second);
    opened_.clear();
  }

 private:
  std::vector<std::pair<std::wstring, HTHEME>> opened_;
};

TOpenedThemes& OpenedThemes() {
  static TOpenedThemes themes;
  return themes;
}

}  // namespace

// Complete is tested first, so IsThemeActive is never called through a null pointer.
bool Enabled() {
  TThemeLibrary& lib = Library();
  return lib.Complete() && lib.IsThemeActive();
}

void ForgetOpened() { OpenedThemes().Forget(); }

namespace {

// Theme property ids (the system's kPropBorderOnly and TMT_SIZINGMARGINS;
// its header of them clashes with names the framed edit declares).
constexpr int kPropBorderOnly = 2203;
constexpr int kPropSizingMargins = 3601;

// True when a part that draws only its border (a group box's frame) has
// nothing to draw in what the DC lets through: the paint lies wholly inside
// the part's sizing margins. Drawing it anyway scales the whole image, which
// costs milliseconds for a large part on every small repaint inside it.
bool ClipInsideBorderOnlyPart(HTHEME theme, HDC dc, int part, int state, const RECT& rc) {
  // Both entry points are optional. Without them the part is simply drawn.
  const TThemeLibrary& lib = Library();
  if (!lib.GetThemeBool || !lib.GetThemeMargins) return false;
  BOOL borderOnly = FALSE;
  // Parts that are not border-only paint inside their margins too, so they are never skipped.
  if (FAILED(lib.GetThemeBool(theme, part, state, kPropBorderOnly, &borderOnly)) || !borderOnly) return false;
  MARGINS m{};
  if (FAILED(lib.GetThemeMargins(theme, dc, part, state, kPropSizingMargins, nullptr, &m))) return false;
  RECT clip;
  // If the clip box cannot be read, the part is drawn normally.
  if (GetClipBox(dc, &clip) == ERROR) return false;
  // Example: rc is 0,0,200,100 and every margin is 8. A clip box of 10,10,50,50 lies within 8..192
  // by 8..92, so the result is true and DrawPart succeeds without drawing.
  return clip.left >= rc.left + m.cxLeftWidth && clip.right <= rc.right - m.cxRightWidth &&
         clip.top >= rc.top + m.cyTopHeight && clip.bottom <= rc.bottom - m.cyBottomHeight;
}

}  // namespace

// Also false when the optional entry point is missing. Callers then treat the part as see-through.
bool PartIsOpaque(const wchar_t* themeClass, int part, int state) {
  HTHEME theme = OpenedThemes().Get(themeClass);
  return theme && Library().IsThemeBackgroundPartiallyTransparent &&
         !Library().IsThemeBackgroundPartiallyTransparent(theme, part, state);
}

// Returns true when the paint was skipped as lying wholly inside a border-only part's margins.
// Returns false when no theme handle is available or drawing failed.
bool DrawPart(HDC dc, const wchar_t* themeClass, int part, int state, const TRect& r) {
  HTHEME theme = OpenedThemes().Get(themeClass);
  if (!theme) return false;
  RECT rc = r;
  if (ClipInsideBorderOnlyPart(theme, dc, part, state, rc)) return true;
  return SUCCEEDED(Library().DrawThemeBackground(theme, dc, part, state, &rc, nullptr));
}

// On failure, color is left as the caller set it. This lets callers preset their fallback, as
// GetThemePartColor does with clBtnFace.
bool PartColor(const wchar_t* themeClass, int part, int state, int property, TColor& color) {
  HTHEME theme = OpenedThemes().Get(themeClass);
  if (!theme) return false;
  COLORREF c = 0;
  if (FAILED(Library().GetThemeColor(theme, part, state, property, &c))) return false;
  color = TColor(c);
  return true;
}

bool TextExtent(HDC dc, const wchar_t* themeClass, int part, int state, const String& text, SIZE& size) {
  HTHEME theme = OpenedThemes().Get(themeClass);
  if (!theme || !Library().GetThemeTextExtent) return false;
  // The theme functions take UTF-16 text, so the ANSI text is converted first. Its length is
  // passed explicitly as wide.size().
  const WideString wide = AnsiToWide(text);
  RECT extent{};
  if (FAILED(Library().GetThemeTextExtent(theme, dc, part, state, reinterpret_cast<const wchar_t*>(wide.c_str()),
                                          int(wide.size()), DT_SINGLELINE, nullptr, &extent)))
    return false;
  // Only the size of the returned extent is kept. DT_SINGLELINE measures the text as one line.
  size = SIZE{extent.right - extent.left, extent.bottom - extent.top};
  return true;
}

bool DrawPartText(HDC dc, const wchar_t* themeClass, int part, int state, const String& text, UINT format,
                  const TRect& r) {
  HTHEME theme = OpenedThemes().Get(themeClass);
  if (!theme || !Library().DrawThemeText) return false;
  const WideString wide = AnsiToWide(text);
  RECT rc = r;
  // format is passed through unchanged as the first flag word. The second flag word is 0.
  return SUCCEEDED(Library().DrawThemeText(theme, dc, part, state, reinterpret_cast<const wchar_t*>(wide.c_str()),
                                           int(wide.size()), format, 0, &rc));
}

}  // namespace fm_themes

// Maps kind 0..7 to a fixed entry of parts and reads that theme colour. An out-of-range kind gives
// clWhite. No active theme gives clBtnFace, and so does a failed lookup, because PartColor leaves
// the preset colour in place.
TColor GetThemePartColor(int kind) {
  struct TPart {
    const wchar_t* themeClass;
    int part, state, property;
  };
  static const TPart parts[] = {
      {L"EDIT", 0, 2, 3801},        {L"EXPLORERBAR", 5, 1, 3803}, {L"EXPLORERBAR", 9, 1, 3803},
      {L"EXPLORERBAR", 5, 1, 3802}, {L"EXPLORERBAR", 0, 2, 3810}, {L"EXPLORERBAR", 12, 1, 3802},
      {L"BUTTON", 4, 1, 3803},      {L"SPIN", 0, 2, 3801},
  };
  // The bound 7 matches the eight entries of parts. Adding an entry needs this check widened too.
  if (kind < 0 || kind > 7) return clWhite;
  if (!fm_themes::Enabled()) return clBtnFace;
  TColor color = clBtnFace;
  const TPart& p = parts[kind];
  fm_themes::PartColor(p.themeClass, p.part, p.state, p.property, color);
  return color;
}

namespace {

// Office colours apply only while a theme is active. Otherwise even gcsMSOffice falls back to
// colours derived from the system colours.
bool OfficeScheme(TFmGradientColorStyle style) { return style == gcsMSOffice && fm_themes::Enabled(); }

}  // namespace

void GetSchemeGradientColors(TFmGradientColorStyle style, TColor& startColor, TColor& stopColor) {
  if (OfficeScheme(style)) {
    startColor = XPSchemeColors[XPColorScheme][0];
    stopColor = XPSchemeColors[XPColorScheme][1];
  } else {
    startColor = clWindow;
    // Lowers the HSL lightness of the button face by 10 on the 0..240 scale.
    stopColor = DarkenColor(clBtnFace, 10);
  }
}

TColor GetSchemeFrameColor(TFmGradientColorStyle style) {
  return OfficeScheme(style) ? XPSchemeColors[XPColorScheme][2] : LightenColor(clBtnShadow, 30);
}

void GetSchemeGroupColors(TFmGradientColorStyle style, TColor& frameColor, TColor& fillColor, TColor& lineColor) {
  if (OfficeScheme(style)) {
    // In the office scheme the frame and the line share the medium colour.
    frameColor = lineColor = XPSchemeColors[XPColorScheme][1];
    fillColor = XPSchemeColors[XPColorScheme][0];
  } else {
    frameColor = DarkenColor(clBtnFace, 20);
    fillColor = clWindow;
    lineColor = DarkenColor(clBtnFace, 40);
  }
}

// --- Drop-down arrow ---------------------------------------------------------------------

namespace {

// The arrow colour of the themed combo box: a pixel of its button.
TColor ThemedArrowColor() {
  // The bitmap is a pixel wider and taller than the 16x20 rectangle drawn into it. The colour is
  // read at (8,10), the centre of that rectangle.
  TBitmap probe;
  probe.SetSize(17, 21);
  TColor color = cl3DDkShadow;
  if (fm_themes::DrawPart(probe.Canvas()->Handle(), L"COMBOBOX", 1, 1, TRect(0, 0, 16, 20)))
    color = probe.Canvas()->Pixel(8, 10);
  // A colour close to clWindow (hue within 20 and lightness within 60, per ColorsAreClose) is
  // replaced by cl3DDkShadow.
  return ColorsAreClose(color, clWindow) ? cl3DDkShadow : color;
}

}  // namespace

void PaintDropDownArrow(TCanvas* canvas, const TRect& r, int arrowStyle, bool enabled) {
  // On systems from code 7 onward, style 2 is used whatever the caller asked for.
  if (IsWindowsAtLeast(7)) arrowStyle = 2;
  const TColor oldBrush = canvas->Brush()->Color();
  const TPenStyle oldPen = canvas->Pen()->Style();
  TColor color = clBtnShadow;
  // Disabled arrows stay clBtnShadow in every style. Enabled style 1 takes the themed pixel. Other
  // enabled styles use black, or cl3DDkShadow when the current brush is close to black.
  if (enabled && arrowStyle == 1) color = ThemedArrowColor();
  else if (enabled) color = ColorsAreClose(oldBrush, clBlack) ? cl3DDkShadow : clBlack;
  canvas->Brush()->SetColor(color);
  // A clear pen makes the polygons fill with the brush alone, with no outline.
  canvas->Pen()->SetStyle(psClear);
  const int cx = r.Left + r.Width() / 2;
  // Example: Top 0 and Height 16 give cy 7 (8 minus 1 for an even height), and Height 15 gives cy
  // 7 as well.
  const int cy = r.Top + r.Height() / 2 - (r.Height() % 2 == 0 ? 1 : 0);
  if (arrowStyle == 0) {
    const TPoint p[] = {{cx, cy + 2}, {cx - 3, cy - 2}, {cx + 4, cy - 2}};
    canvas->Polygon(p, 3);
  } else if (arrowStyle == 1) {
    const TPoint p[] = {{cx, cy + 4}, {cx - 4, cy - 1}, {cx - 3, cy - 3}, {cx, cy + 1}, {cx + 3, cy - 3}, {cx + 5, cy - 1}};
    canvas->Polygon(p, 6);
  } else {
    const TPoint p[] = {{cx + 1, cy + 3}, {cx - 2, cy - 1}, {cx + 5, cy - 1}};
    canvas->Polygon(p, 3);
  }
  // Restores the pen style and brush colour that this function changed; nothing else on the canvas
  // is touched.
  canvas->Pen()->SetStyle(oldPen);
  canvas->Brush()->SetColor(oldBrush);
}

// --- Fonts and text ---------------------------------------------------------------------

HFONT CreateRotatedFont(TFont* font, int angleDegrees) {
  // Builds a LOGFONT from the font's height, style, charset, pitch and name. The returned HFONT is
  // a new GDI object, which the caller must delete.
  LOGFONTA lf{};
  lf.lfHeight = font->Height();
  // Escapement counts tenths of a degree, so 90 becomes 900.
  lf.lfEscapement = angleDegrees * 10;
  lf.lfWeight = (font->Style() & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font->Style() & fsItalic) != 0;
  lf.lfUnderline = (font->Style() & fsUnderline) != 0;
  lf.lfStrikeOut = (font->Style() & fsStrikeOut) != 0;
  lf.lfCharSet = font->Charset();
  // Any pitch other than variable or fixed maps to 0, the default pitch.
  lf.lfPitchAndFamily = font->Pitch() == fpVariable ? VARIABLE_PITCH : font->Pitch() == fpFixed ? FIXED_PITCH : 0;
  // lstrcpynA cuts the name to fit the face-name buffer and always terminates it.
  lstrcpynA(lf.lfFaceName, font->Name().c_str(), LF_FACESIZE);
  return CreateFontIndirectA(&lf);
}

bool IsTrueTypeFont(TFont* font) {
  HDC dc = GetDC(nullptr);
  // The font is selected into the screen DC only long enough to read its metrics. The old object
  // is selected back before the DC is released.
  HGDIOBJ old = SelectObject(dc, font->Handle());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

int DrawTextIn(TCanvas* canvas, const String& text, TRect& r, UINT format) {
  RECT rc = r;
  // A length of -1 draws the text up to its terminator. The rectangle is written back to r, which
  // is why r is a reference; with DT_CALCRECT in format, this gives the measured size.
  const int height = DrawTextA(canvas->Handle(), text.c_str(), -1, &rc, format);
  r = TRect(rc);
  return height;
}

void DrawTextCentered(TCanvas* canvas, const String& text, const TRect& r) {
  // Draws through a copy, so the caller's rectangle is left unchanged.
  TRect copy = r;
  DrawTextIn(canvas, text, copy, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void RedrawFrameIfVisible(HWND window, const TRect& r) {
  HDC dc = GetDC(window);
  RECT clip;
  const int kind = GetClipBox(dc, &clip);
  ReleaseDC(window, dc);
  // NULLREGION means no part of the window is visible, so no redraw is requested.
  if (kind == NULLREGION || kind == ERROR) return;
  RECT rc = r;
  // RDW_FRAME makes the invalidation include the non-client area within r.
  RedrawWindow(window, &rc, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

TRect GetMonitorWorkRect(const TMonitor& monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // The return value is ignored. On failure info stays zeroed, giving an empty rectangle.
  GetMonitorInfoA(monitor.Handle, &info);
  return TRect(info.rcWork);
}

TRect GetMonitorRect(const TMonitor& monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(monitor.Handle, &info);
  return TRect(info.rcMonitor);
}

TMonitor FindMonitorAt(TPoint p) {
  // The first monitor in Screen's order whose rectangle holds the point wins.
  for (const TMonitor& m : Screen->Monitors())
    if (GetMonitorRect(m).Contains(p)) return m;
  return TMonitor{};
}

// --- Versions ---------------------------------------------------------------------------

TFmWindowsVersion& FmWindowsVersion() {
  // The lambda runs once, on the first call.
  static TFmWindowsVersion version = [] {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    return TFmWindowsVersion{info.dwPlatformId == VER_PLATFORM_WIN32_NT, int(info.dwMajorVersion),
                             int(info.dwMinorVersion)};
  }();
  return version;
}

bool IsWindows40() { return FmWindowsVersion().Major == 4 && FmWindowsVersion().Minor == 0; }

bool IsWindowsVersion(int code) {
  const TFmWindowsVersion& v = FmWindowsVersion();
  const bool nt = v.NT, w9x = !v.NT;
  // Each code matches one exact platform and version pair. The 9x family is told apart by minor 0,
  // 10 or 90. Codes 0 and 1 also accept majors below 4, and any unknown code gives false.
  switch (code) {
    case 0: return w9x && v.Major <= 4 && v.Minor == 0;
    case 1: return nt && v.Major <= 4;
    case 2: return w9x && v.Major == 4 && v.Minor == 10;
    case 3: return w9x && v.Major == 4 && v.Minor == 90;
    case 4: return nt && v.Major == 5 && v.Minor == 0;
    case 5: return nt && v.Major == 5 && v.Minor == 1;
    case 6: return nt && v.Major == 5 && v.Minor == 2;
    case 7: return nt && v.Major == 6 && v.Minor == 0;
    case 8: return nt && v.Major == 6 && v.Minor == 1;
    default: return false;
  }
}

bool IsWindowsAtLeast(int code) {
  const TFmWindowsVersion& v = FmWindowsVersion();
  const bool nt = v.NT;
  // Codes 0, 2 and 3 ignore the platform, so NT systems satisfy them; codes 1 and 4..8 require NT.
  // Example: NT 5.1 makes code 5 true and code 6 false, since its minor is not above 1.
  switch (code) {
    case 0: return v.Major >= 4;
    case 1: return nt && v.Major >= 4;
    case 2: return v.Major > 4 || (v.Major == 4 && v.Minor >= 10);
    case 3: return v.Major > 4 || (v.Major == 4 && v.Minor >= 90);
    case 4: return nt && v.Major > 4;
    case 5: return nt && ((v.Major == 5 && v.Minor > 0) || v.Major > 5);
    case 6: return nt && ((v.Major == 5 && v.Minor > 1) || v.Major > 5);
    case 7: return nt && v.Major > 5;
    case 8: return nt && (v.Major > 6 || (v.Major == 6 && v.Minor >= 1));
    default: return false;
  }
}

// Any alignment other than right or centre gives DT_LEFT.
UINT AlignmentFlag(TAlignment alignment) {
  return alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
}

// ccNone, or any other value, gives 0, which means no ellipsis.
UINT CondenseFlag(TFmCondenseCaption condense) {
  return condense == ccAtEnd ? DT_END_ELLIPSIS : condense == ccWithinPath ? DT_PATH_ELLIPSIS : 0;
}
