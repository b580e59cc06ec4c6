// The texts of a sheet, recorded as they are drawn. Each loaded module's
// import table is pointed at our own text and copy calls, which note what
// they draw and then call the system's. Where GDI draws into a bitmap
// selected in a memory device context, the texts stay with that bitmap (in
// its pixels) until a copy takes them elsewhere; on a window's device
// context they are in screen pixels, and only where the window shows.
#include "tools/gallery/TextRecorder.h"

#include <tlhelp32.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace gallery {
namespace textrecorder {

// What a target (the screen, or one bitmap) holds.
std::map<HBITMAP, std::vector<TDrawnText>>& Targets() {
  static std::map<HBITMAP, std::vector<TDrawnText>> targets;
  return targets;
}
std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}

bool IsMemoryDC(HDC dc) { return GetObjectType(dc) == OBJ_MEMDC; }

// The screen is the target keyed by no bitmap.
HBITMAP TargetOf(HDC dc) { return IsMemoryDC(dc) ? HBITMAP(GetCurrentObject(dc, OBJ_BITMAP)) : nullptr; }

// A rectangle of logical units in dc as pixels of its target.
RECT ToTarget(HDC dc, RECT r) {
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  LPtoDP(dc, corners, 2);
  RECT out{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
           std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
  if (!IsMemoryDC(dc)) {
    POINT origin{};
    GetDCOrgEx(dc, &origin);
    OffsetRect(&out, origin.x, origin.y);
  }
  return out;
}

// What of a window's device context shows on the screen, in screen pixels:
// its visible region (without the children it clips) cut by its clipping.
class TShown {
 public:
  explicit TShown(HDC dc) : region_(CreateRectRgn(0, 0, 0, 0)) {
    if (GetRandomRgn(dc, region_, SYSRGN) != 1) SetRectRgn(region_, -32768, -32768, 32767, 32767);
    RECT clip{};
    if (GetClipBox(dc, &clip) == ERROR) return;
    const RECT box = ToTarget(dc, clip);
    HRGN clipped = CreateRectRgnIndirect(&box);
    CombineRgn(region_, region_, clipped, RGN_AND);
    DeleteObject(clipped);
  }
  ~TShown() { DeleteObject(region_); }
  TShown(const TShown&) = delete;
  TShown& operator=(const TShown&) = delete;

  bool HasCentreOf(const RECT& r) const { return PtInRegion(region_, (r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  bool HasAllOf(const RECT& r) const {
    HRGN rest = CreateRectRgnIndirect(&r);
    const int kind = CombineRgn(rest, rest, region_, RGN_DIFF);
    DeleteObject(rest);
    return kind == NULLREGION;
  }
  RECT Box() const {
    RECT box{};
    GetRgnBox(region_, &box);
    return box;
  }

 private:
  HRGN region_;
};

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Paint that covers an area (target pixels) takes the texts under it away;
// on a window, only where the window shows.
void Cover(HDC dc, const RECT& area) {
  std::vector<TDrawnText>& texts = Targets()[TargetOf(dc)];
  if (IsMemoryDC(dc)) {
    std::erase_if(texts, [&](const TDrawnText& t) { return Inside(t.Bounds, area); });
    return;
  }
  const TShown shown(dc);
  std::erase_if(texts, [&](const TDrawnText& t) { return Inside(t.Bounds, area) && shown.HasAllOf(t.Bounds); });
}

// A window that is disabled, or lies in one, draws its texts greyed.
bool InDisabledWindow(HDC dc) {
  for (HWND window = WindowFromDC(dc); window; window = GetParent(window))
    if (!IsWindowEnabled(window)) return true;
  return false;
}

// Puts a text on its target: on a window, where the window shows it.
void Put(HDC dc, TDrawnText text) {
  if (IsMemoryDC(dc)) {
    if (!IsRectEmpty(&text.Bounds)) Targets()[TargetOf(dc)].push_back(std::move(text));
    return;
  }
  const TShown shown(dc);
  if (!shown.HasCentreOf(text.Bounds)) return;
  text.Disabled = text.Disabled || InDisabledWindow(dc);
  const LONG width = text.Bounds.right - text.Bounds.left;
  const RECT box = shown.Box();
  IntersectRect(&text.Bounds, &text.Bounds, &box);
  text.Cut = text.Cut || width - (text.Bounds.right - text.Bounds.left) > 2;
  Targets()[nullptr].push_back(std::move(text));
}

// The texts of a bitmap that lie in source, moved and scaled as source is
// onto target.
std::vector<TDrawnText> TextsIn(HBITMAP bitmap, const RECT& source, const RECT& target) {
  std::vector<TDrawnText> moved;
  const auto it = Targets().find(bitmap);
  if (it == Targets().end() || source.right == source.left || source.bottom == source.top) return moved;
  const auto mapX = [&](LONG x) {
    return LONG(target.left + MulDiv(x - source.left, target.right - target.left, source.right - source.left));
  };
  const auto mapY = [&](LONG y) {
    return LONG(target.top + MulDiv(y - source.top, target.bottom - target.top, source.bottom - source.top));
  };
  for (const TDrawnText& t : it->second) {
    if (!Inside(t.Bounds, source)) continue;
    TDrawnText copy = t;
    copy.Bounds = {mapX(t.Bounds.left), mapY(t.Bounds.top), mapX(t.Bounds.right), mapY(t.Bounds.bottom)};
    moved.push_back(std::move(copy));
  }
  return moved;
}

// Copies of a source area (logical units of src) to a destination area
// (logical units of dest) carry the texts of the source along.
void Carry(HDC dest, const RECT& to, HDC src, const RECT& from) {
  const RECT target = ToTarget(dest, to);
  std::vector<TDrawnText> carried;
  if (src && IsMemoryDC(src)) carried = TextsIn(TargetOf(src), ToTarget(src, from), target);
  Cover(dest, target);
  for (TDrawnText& t : carried) Put(dest, std::move(t));
}

// A text as the sheets' files hold it: in the program's code page, on one
// line.
String Narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  String narrow(size_t(size), ' ');
  WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
  for (char& c : narrow)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return narrow;
}

bool IsLarge(HDC dc) {
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc, &metrics)) return false;
  const int em = metrics.tmHeight - metrics.tmInternalLeading;
  return em >= 24 || (3 * em >= 56 && metrics.tmWeight >= FW_BOLD);
}

// Notes a text GDI is about to draw at (x, y) of size extent.
void Note(HDC dc, int x, int y, UINT options, const RECT* clip, const std::wstring& text, SIZE extent) {
  if (text.find_first_not_of(L" \t\r\n") == std::wstring::npos) return;
  // A turned text's box is not its extent's: it is left to the sheets'
  // own probes.
  LOGFONTW font{};
  if (GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) && font.lfEscapement % 3600 != 0) return;
  const UINT align = GetTextAlign(dc);
  if (align & TA_UPDATECP) {
    POINT at{};
    GetCurrentPositionEx(dc, &at);
    x = at.x, y = at.y;
  }
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  if ((align & TA_CENTER) == TA_CENTER)
    x -= extent.cx / 2;
  else if (align & TA_RIGHT)
    x -= extent.cx;
  if ((align & TA_BASELINE) == TA_BASELINE)
    y -= metrics.tmAscent;
  else if (align & TA_BOTTOM)
    y -= extent.cy;
  const RECT whole{x, y, x + extent.cx, y + extent.cy};
  RECT bounds = whole;
  if (clip && (options & ETO_CLIPPED)) IntersectRect(&bounds, &bounds, clip);
  RECT clipBox{};
  if (const int kind = GetClipBox(dc, &clipBox); kind == SIMPLEREGION || kind == COMPLEXREGION)
    IntersectRect(&bounds, &bounds, &clipBox);
  if (IsRectEmpty(&bounds)) return;
  TDrawnText drawn;
  drawn.Text = Narrow(text);
  drawn.Bounds = ToTarget(dc, bounds);
  // Cut: a few pixels of a glyph's overhang may go, a letter may not.
  constexpr int kOverhang = 2;
  drawn.Cut = bounds.left - whole.left > kOverhang || whole.right - bounds.right > kOverhang;
  drawn.Ink = GetTextColor(dc);
  const bool opaqueRect = clip && (options & ETO_OPAQUE) && Inside(bounds, *clip);
  drawn.HasGround = opaqueRect || GetBkMode(dc) == OPAQUE;
  drawn.Ground = GetBkColor(dc);
  drawn.Large = IsLarge(dc);
  drawn.Disabled = false;
  Put(dc, std::move(drawn));
}

// The system's calls, as the import tables held them.
struct TSystem {
  decltype(&ExtTextOutW) TextW;
  decltype(&ExtTextOutA) TextA;
  decltype(&TextOutW) PlainW;
  decltype(&TextOutA) PlainA;
  decltype(&BitBlt) Blt;
  decltype(&StretchBlt) Stretch;
  decltype(&PatBlt) Pat;
  decltype(&FillRect) Fill;
  decltype(&GdiAlphaBlend) Alpha;
  decltype(&GdiTransparentBlt) Transparent;
};

template <typename F>
F Call(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

TSystem& System() {
  static TSystem system = [] {
    HMODULE gdi = GetModuleHandleA("gdi32.dll"), user = GetModuleHandleA("user32.dll");
    TSystem s{};
    s.TextW = Call<decltype(s.TextW)>(gdi, "ExtTextOutW");
    s.TextA = Call<decltype(s.TextA)>(gdi, "ExtTextOutA");
    s.PlainW = Call<decltype(s.PlainW)>(gdi, "TextOutW");
    s.PlainA = Call<decltype(s.PlainA)>(gdi, "TextOutA");
    s.Blt = Call<decltype(s.Blt)>(gdi, "BitBlt");
    s.Stretch = Call<decltype(s.Stretch)>(gdi, "StretchBlt");
    s.Pat = Call<decltype(s.Pat)>(gdi, "PatBlt");
    s.Fill = Call<decltype(s.Fill)>(user, "FillRect");
    s.Alpha = Call<decltype(s.Alpha)>(gdi, "GdiAlphaBlend");
    s.Transparent = Call<decltype(s.Transparent)>(gdi, "GdiTransparentBlt");
    return s;
  }();
  return system;
}

SIZE Extent(HDC dc, UINT options, const INT* dx, const std::wstring& text) {
  SIZE extent{};
  if (options & ETO_GLYPH_INDEX)
    GetTextExtentPointI(dc, reinterpret_cast<WORD*>(const_cast<wchar_t*>(text.data())), int(text.size()), &extent);
  else
    GetTextExtentPoint32W(dc, text.data(), int(text.size()), &extent);
  if (dx) {
    const int step = options & ETO_PDY ? 2 : 1;
    LONG width = 0;
    for (size_t i = 0; i < text.size(); ++i) width += dx[i * step];
    extent.cx = width;
  }
  return extent;
}

BOOL WINAPI TextW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
  {
    std::lock_guard guard(Lock());
    if (rect && (options & ETO_OPAQUE)) Cover(dc, ToTarget(dc, *rect));
    if (text && count) {
      const std::wstring wide(text, count);
      Note(dc, x, y, options, rect, wide, Extent(dc, options, dx, wide));
    }
  }
  return System().TextW(dc, x, y, options, rect, text, count, dx);
}

void NoteNarrow(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  std::lock_guard guard(Lock());
  if (rect && (options & ETO_OPAQUE)) Cover(dc, ToTarget(dc, *rect));
  if (!text || !count || (options & ETO_GLYPH_INDEX)) return;
  const int size = MultiByteToWideChar(CP_ACP, 0, text, int(count), nullptr, 0);
  std::wstring wide(size_t(size), L' ');
  MultiByteToWideChar(CP_ACP, 0, text, int(count), wide.data(), size);
  SIZE extent{};
  GetTextExtentPoint32A(dc, text, int(count), &extent);
  if (dx) extent = Extent(dc, options & ETO_PDY, dx, std::wstring(count, L' '));
  Note(dc, x, y, options, rect, wide, extent);
}

BOOL WINAPI TextA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  NoteNarrow(dc, x, y, options, rect, text, count, dx);
  return System().TextA(dc, x, y, options, rect, text, count, dx);
}

BOOL WINAPI PlainA(HDC dc, int x, int y, LPCSTR text, int count) {
  NoteNarrow(dc, x, y, 0, nullptr, text, UINT(std::max(count, 0)), nullptr);
  return System().PlainA(dc, x, y, text, count);
}

BOOL WINAPI PlainW(HDC dc, int x, int y, LPCWSTR text, int count) {
  if (text && count > 0) {
    std::lock_guard guard(Lock());
    const std::wstring wide(text, size_t(count));
    Note(dc, x, y, 0, nullptr, wide, Extent(dc, 0, nullptr, wide));
  }
  return System().PlainW(dc, x, y, text, count);
}

// Raster operations that replace what lies under them.
bool Replaces(DWORD rop) {
  return rop == SRCCOPY || rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == NOTSRCCOPY;
}

BOOL WINAPI Blt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  {
    std::lock_guard guard(Lock());
    if (Replaces(rop)) Carry(dest, {x, y, x + w, y + h}, src, {sx, sy, sx + w, sy + h});
  }
  return System().Blt(dest, x, y, w, h, src, sx, sy, rop);
}

BOOL WINAPI Stretch(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  {
    std::lock_guard guard(Lock());
    if (Replaces(rop)) Carry(dest, {x, y, x + w, y + h}, src, {sx, sy, sx + sw, sy + sh});
  }
  return System().Stretch(dest, x, y, w, h, src, sx, sy, sw, sh, rop);
}

BOOL WINAPI Pat(HDC dc, int x, int y, int w, int h, DWORD rop) {
  {
    std::lock_guard guard(Lock());
    if (Replaces(rop)) Cover(dc, ToTarget(dc, {x, y, x + w, y + h}));
  }
  return System().Pat(dc, x, y, w, h, rop);
}

int WINAPI Fill(HDC dc, const RECT* rect, HBRUSH brush) {
  {
    std::lock_guard guard(Lock());
    if (rect) Cover(dc, ToTarget(dc, *rect));
  }
  return System().Fill(dc, rect, brush);
}

BOOL WINAPI Alpha(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION f) {
  {
    std::lock_guard guard(Lock());
    if (f.SourceConstantAlpha == 255 && !(f.AlphaFormat & AC_SRC_ALPHA))
      Carry(dest, {x, y, x + w, y + h}, src, {sx, sy, sx + sw, sy + sh});
  }
  return System().Alpha(dest, x, y, w, h, src, sx, sy, sw, sh, f);
}

BOOL WINAPI Transparent(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
  {
    std::lock_guard guard(Lock());
    Carry(dest, {x, y, x + w, y + h}, src, {sx, sy, sx + sw, sy + sh});
  }
  return System().Transparent(dest, x, y, w, h, src, sx, sy, sw, sh, key);
}

// Points every import of a system call in module at our own.
void Redirect(HMODULE module, const std::vector<std::pair<void*, void*>>& calls) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
  const auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d)
    for (auto* slot = reinterpret_cast<void**>(base + d->FirstThunk); *slot; ++slot)
      for (const auto& [system, own] : calls) {
        if (*slot != system) continue;
        DWORD was = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was);
        *slot = own;
        VirtualProtect(slot, sizeof *slot, was, &was);
      }
}

void RedirectEveryModule() {
  const TSystem& s = System();
  const std::vector<std::pair<void*, void*>> calls = {
      {reinterpret_cast<void*>(s.TextW), reinterpret_cast<void*>(&TextW)},
      {reinterpret_cast<void*>(s.TextA), reinterpret_cast<void*>(&TextA)},
      {reinterpret_cast<void*>(s.PlainW), reinterpret_cast<void*>(&PlainW)},
      {reinterpret_cast<void*>(s.PlainA), reinterpret_cast<void*>(&PlainA)},
      {reinterpret_cast<void*>(s.Blt), reinterpret_cast<void*>(&Blt)},
      {reinterpret_cast<void*>(s.Stretch), reinterpret_cast<void*>(&Stretch)},
      {reinterpret_cast<void*>(s.Pat), reinterpret_cast<void*>(&Pat)},
      {reinterpret_cast<void*>(s.Fill), reinterpret_cast<void*>(&Fill)},
      {reinterpret_cast<void*>(s.Alpha), reinterpret_cast<void*>(&Alpha)},
      {reinterpret_cast<void*>(s.Transparent), reinterpret_cast<void*>(&Transparent)},
  };
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  if (snapshot == INVALID_HANDLE_VALUE) return;
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
    Redirect(entry.hModule, calls);
  CloseHandle(snapshot);
}

}  // namespace textrecorder

void StartRecordingTexts() {
  std::lock_guard guard(textrecorder::Lock());
  textrecorder::Targets().clear();
  textrecorder::RedirectEveryModule();
}

namespace textrecorder {

BOOL CALLBACK NoteEditText(HWND window, LPARAM) {
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  // An edit answers with its limit; no other window has one.
  if (!IsWindowVisible(window) || SendMessageA(window, EM_GETLIMITTEXT, 0, 0) == 0 ||
      (style & (ES_MULTILINE | ES_PASSWORD)))
    return TRUE;
  const int length = GetWindowTextLengthW(window);
  if (length == 0) return TRUE;
  std::wstring text(size_t(length) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(window, text.data(), length + 1)));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, HFONT(SendMessageA(window, WM_GETFONT, 0, 0)));
  const bool editable = IsWindowEnabled(window) && !(style & ES_READONLY);
  SendMessageA(GetParent(window), editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(window));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.data(), int(text.size()), &extent);
  RECT client{};
  GetClientRect(window, &client);
  const DWORD margins = DWORD(SendMessageA(window, EM_GETMARGINS, 0, 0));
  POINT at{client.left + LOWORD(margins), client.top};
  ClientToScreen(window, &at);
  TDrawnText drawn;
  drawn.Text = Narrow(text);
  const LONG room = client.right - LOWORD(margins) - HIWORD(margins);
  drawn.Bounds = {at.x, at.y, at.x + std::min<LONG>(extent.cx, room), at.y + std::min<LONG>(extent.cy, client.bottom)};
  // A selection shows in the system's colours; a part selected, in two.
  DWORD first = 0, last = 0;
  SendMessageA(window, EM_GETSEL, WPARAM(&first), LPARAM(&last));
  const bool whole = first == 0 && last >= DWORD(text.size());
  if (first != last && !whole) {
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return TRUE;
  }
  drawn.Ink = whole ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(dc);
  drawn.HasGround = true;
  drawn.Ground = whole ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(dc);
  drawn.Large = IsLarge(dc);
  drawn.Cut = false;
  drawn.Disabled = false;
  for (HWND w = window; w; w = GetParent(w)) drawn.Disabled = drawn.Disabled || !IsWindowEnabled(w);
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  if (!IsRectEmpty(&drawn.Bounds)) Targets()[nullptr].push_back(std::move(drawn));
  return TRUE;
}

}  // namespace textrecorder

void RecordEditTexts(HWND root) {
  std::lock_guard guard(textrecorder::Lock());
  EnumChildWindows(root, textrecorder::NoteEditText, 0);
}

std::vector<TDrawnText> RecordedTexts(const RECT& area) {
  std::lock_guard guard(textrecorder::Lock());
  std::vector<TDrawnText> texts;
  for (const TDrawnText& t : textrecorder::Targets()[nullptr]) {
    RECT inside{};
    if (!IntersectRect(&inside, &t.Bounds, &area)) continue;
    const auto key = [](const TDrawnText& d) {
      return std::tie(d.Text, d.Bounds.left, d.Bounds.top, d.Bounds.right, d.Bounds.bottom, d.Ink);
    };
    if (std::any_of(texts.begin(), texts.end(), [&](const TDrawnText& o) { return key(o) == key(t); })) continue;
    TDrawnText kept = t;
    kept.Bounds = inside;
    texts.push_back(kept);
  }
  return texts;
}

}  // namespace gallery
