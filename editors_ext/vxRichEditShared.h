// What the rich editor's files share (vxRichEdit.cpp: the lines, the
// properties, the view and the editor; vxRichEditInner.cpp: the native rich
// edit inside it and its embedded objects): the module's hidden edits and
// converter and clipboard registries, and the character-format helpers.
#pragma once

#include <richedit.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "editors_ext/vxRichEdit.h"
#include "platform/ColorContrast.h"

namespace rich_edit_shared {

// The events the rich edit reports to its parent: changes, keys, size
// requests, selection, protected text, input language and IME, object
// positions and links.
constexpr LPARAM kRichEditEventMask =
    ENM_CHANGE | ENM_KEYEVENTS | ENM_REQUESTRESIZE | ENM_SELCHANGE | ENM_PROTECTED | 0x00800000 /* IME change */ |
    0x01000000 /* language change */ | 0x02000000 /* object positions */ | ENM_LINK;
static_assert(kRichEditEventMask == 0x07AD0001);

// The module's two hidden rich edits: one renders off screen, one turns
// rich text into plain text. Made on first use, freed at module end.
struct THiddenRichEdits {
  std::unique_ptr<TvxRichInnerEdit> Paint, Convert;
};

inline THiddenRichEdits& HiddenRichEdits() {
  static THiddenRichEdits helpers;
  return helpers;
}

inline std::unique_ptr<TvxRichInnerEdit> vxCreateHiddenRichEdit() {
  auto edit = std::make_unique<TvxRichInnerEdit>(nullptr);
  edit->SetParentWindow(vxGetMessageWindow()->Handle());
  edit->HandleNeeded();
  SendMessageA(edit->Handle(), EM_SETEVENTMASK, 0, 0);
  return edit;
}

inline TvxRichInnerEdit& HiddenRichEdit(std::unique_ptr<TvxRichInnerEdit>& slot) {
  if (!slot) slot = vxCreateHiddenRichEdit();
  return *slot;
}

// The converter classes by file extension, looked up from the first: those
// registered, then the two the module starts with, of which "txt" is the
// default.
struct TConversionFormat {
  String Extension;
  const TConversionClass* ConversionClass;
};

inline std::vector<TConversionFormat>& ConversionFormats() {
  static std::vector<TConversionFormat> formats{{"txt", TConversion::ClassInfo()}, {"rtf", TConversion::ClassInfo()}};
  return formats;
}

constexpr size_t kBuiltInConversionFormats = 2;

inline const TConversionClass* ConversionClassOf(const String& fileName) {
  const std::vector<TConversionFormat>& formats = ConversionFormats();
  String extension = ExtractFileExt(fileName);
  if (!extension.empty()) extension.erase(0, 1);
  extension = LowerCase(extension);
  for (const TConversionFormat& format : formats)
    if (format.Extension == extension) return format.ConversionClass;
  return formats[formats.size() - kBuiltInConversionFormats].ConversionClass;
}

inline TvxRichEditClipboardFormats& ClipboardFormats() {
  static TvxRichEditClipboardFormats formats;
  return formats;
}

inline String WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  String text(size_t(std::max(length, 0)), '\0');
  if (length > 0) text.resize(size_t(GetWindowTextA(window, text.data(), length + 1)));
  return text;
}

// A text colour as the control holds it: an RGB value, or kAutoColor, the
// automatic colour, which shows as the system's window-text colour and is
// written as no colour of the text's own.
constexpr COLORREF kAutoColor = CLR_DEFAULT;

// The undo depth a rich edit starts with; this edit sets no other, so a
// hold of the undo record gives it back.
constexpr WPARAM kUndoLimit = 100;

inline COLORREF ColorOfFormat(const CHARFORMATA& format) {
  return format.dwEffects & CFE_AUTOCOLOR ? kAutoColor : format.crTextColor;
}

inline void SetFormatColor(CHARFORMATA& format, COLORREF color) {
  format.dwMask |= CFM_COLOR;
  if (color == kAutoColor)
    format.dwEffects |= CFE_AUTOCOLOR;
  else
    format.crTextColor = color;
}

// The rich edit's default character format takes a font (its face, height
// and style) and, when given, a text colour; the window-text colour is
// the automatic one. Text formatted otherwise keeps its own format.
inline void SetDefaultCharFormat(HWND window, HFONT font, const TColor* textColor) {
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  LOGFONTA logFont{};
  if (font && GetObjectA(font, sizeof logFont, &logFont)) {
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
    format.dwEffects = (logFont.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (logFont.lfItalic ? CFE_ITALIC : 0) |
                       (logFont.lfUnderline ? CFE_UNDERLINE : 0) | (logFont.lfStrikeOut ? CFE_STRIKEOUT : 0);
    HDC screen = GetDC(nullptr);
    format.yHeight = MulDiv(std::abs(logFont.lfHeight), 1440, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    format.bCharSet = logFont.lfCharSet;
    lstrcpynA(format.szFaceName, logFont.lfFaceName, LF_FACESIZE);
  }
  if (textColor) {
    const COLORREF color = COLORREF(ColorToRGB(*textColor));
    SetFormatColor(format, color == GetSysColor(COLOR_WINDOWTEXT) ? kAutoColor : color);
  }
  SendMessageA(window, EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(&format));
}

inline COLORREF DefaultTextColor(HWND window) {
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SendMessageA(window, EM_GETCHARFORMAT, SCF_DEFAULT, LPARAM(&format));
  return ColorOfFormat(format);
}

// The format changes this edit makes on its own are none of the user's:
// the drawing, the events and the undo record are held meanwhile, and the
// selection is kept.
class TFormatHold {
 public:
  explicit TFormatHold(HWND window) : window_(window) {
    SendMessageA(window_, EM_EXGETSEL, 0, LPARAM(&selection_));
    events_ = SendMessageA(window_, EM_SETEVENTMASK, 0, 0);
    SendMessageA(window_, WM_SETREDRAW, 0, 0);
    SendMessageA(window_, EM_SETUNDOLIMIT, 0, 0);
  }
  ~TFormatHold() {
    SendMessageA(window_, EM_SETUNDOLIMIT, kUndoLimit, 0);
    SendMessageA(window_, EM_EXSETSEL, 0, LPARAM(&selection_));
    SendMessageA(window_, WM_SETREDRAW, 1, 0);
    SendMessageA(window_, EM_SETEVENTMASK, 0, events_);
  }
  TFormatHold(const TFormatHold&) = delete;
  TFormatHold& operator=(const TFormatHold&) = delete;

 private:
  HWND window_;
  CHARRANGE selection_{};
  LRESULT events_ = 0;
};

using TCharRanges = std::vector<CHARRANGE>;

inline void SetRangeColor(HWND window, const CHARRANGE& range, COLORREF color) {
  SendMessageA(window, EM_EXSETSEL, 0, LPARAM(&range));
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SetFormatColor(format, color);
  SendMessageA(window, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&format));
}

// Walks [start, end) in ranges of one colour each, calling onRun(range,
// colour) in text order: a range of one colour is taken whole, a mixed one
// is halved.
template <typename OnRun>
void ForEachColorRun(HWND window, LONG start, LONG end, const OnRun& onRun) {
  CHARRANGE range{start, end};
  SendMessageA(window, EM_EXSETSEL, 0, LPARAM(&range));
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SendMessageA(window, EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&format));
  if (format.dwMask & CFM_COLOR) return onRun(range, ColorOfFormat(format));
  if (end - start <= 1) return;
  const LONG middle = start + (end - start) / 2;
  ForEachColorRun(window, start, middle, onRun);
  ForEachColorRun(window, middle, end, onRun);
}

// Notes the ranges of colour color in [start, end). A range that goes on
// from the last one noted lengthens it.
inline void FindColorRanges(HWND window, LONG start, LONG end, COLORREF color, TCharRanges& found) {
  ForEachColorRun(window, start, end, [&](const CHARRANGE& range, COLORREF runColor) {
    if (runColor != color) return;
    if (!found.empty() && found.back().cpMax == range.cpMin)
      found.back().cpMax = range.cpMax;
    else
      found.push_back(range);
  });
}

// Gives the text of colour from colour to, and returns the ranges changed.
// The range runs one past the text, over the document's last paragraph
// mark, whose format is written with the text.
inline TCharRanges RecolorText(HWND window, COLORREF from, COLORREF to) {
  TCharRanges found;
  if (from == to) return found;
  GETTEXTLENGTHEX ask{GTL_DEFAULT, CP_ACP};
  const LONG length = std::max(LONG(SendMessageA(window, EM_GETTEXTLENGTHEX, WPARAM(&ask), 0)), 0L);
  TFormatHold hold(window);
  FindColorRanges(window, 0, length + 1, from, found);
  for (const CHARRANGE& range : found) SetRangeColor(window, range, to);
  return found;
}

// Text that goes into the control takes the default colour of that moment
// as its own, so the colour an editor's state and look show it in would be
// written with it. For the span of a writing, the text of the colour shown
// takes the automatic colour back.
class TAutoColorSpan {
 public:
  TAutoColorSpan(HWND window, COLORREF shown)
      : window_(window), shown_(shown), ranges_(RecolorText(window, shown, kAutoColor)) {}
  ~TAutoColorSpan() {
    if (ranges_.empty()) return;
    TFormatHold hold(window_);
    for (const CHARRANGE& range : ranges_) SetRangeColor(window_, range, shown_);
  }
  TAutoColorSpan(const TAutoColorSpan&) = delete;
  TAutoColorSpan& operator=(const TAutoColorSpan&) = delete;

 private:
  HWND window_;
  COLORREF shown_;
  TCharRanges ranges_;
};

// Notes the colours that the text in [start, end) is written in, the
// automatic one too, each once.
inline void FindTextColors(HWND window, LONG start, LONG end, std::vector<COLORREF>& found) {
  ForEachColorRun(window, start, end, [&](const CHARRANGE&, COLORREF color) {
    if (std::find(found.begin(), found.end(), color) == found.end()) found.push_back(color);
  });
}

// The colour a text colour shows in: the automatic one is the system's
// window-text colour.
inline COLORREF SeenColor(COLORREF color) { return color == kAutoColor ? GetSysColor(COLOR_WINDOWTEXT) : color; }

inline void SetDefaultColor(HWND window, COLORREF color) {
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SetFormatColor(format, color);
  SendMessageA(window, EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(&format));
}

// The text of colour from, and the default format when it is of that
// colour, in colour to.
inline void ShowColorAs(HWND window, COLORREF from, COLORREF to) {
  if (from == to) return;
  if (DefaultTextColor(window) == from) SetDefaultColor(window, to);
  RecolorText(window, from, to);
}

// The document's colours as the editor shows them on its background. A
// text colour that does not read there (a dark red written for white
// paper, or the automatic black, on a dark skin's content) is shown
// darkened or lightened until it reads at 2:1, and so is the default
// format's colour, in which new text comes; the document keeps its
// colours: the text is written out in them (TOwnColorSpan). Each shown
// colour is one no other text of the document has, so that it leads back
// to its own.
using TShownColors = std::vector<std::pair<COLORREF, COLORREF>>;  // shown, own

// The text back in the document's own colours.
inline void ShowOwnColors(HWND window, TShownColors& shown) {
  for (const auto& [shownColor, own] : shown) ShowColorAs(window, shownColor, own);
  shown.clear();
}

// Shows the text in colours that read on background, from the document's
// own colours; the document is not marked modified.
inline void ShowReadableColors(HWND window, COLORREF background, TShownColors& shown) {
  const LRESULT modified = SendMessageA(window, EM_GETMODIFY, 0, 0);
  ShowOwnColors(window, shown);
  std::vector<COLORREF> colors;
  {
    TFormatHold hold(window);
    GETTEXTLENGTHEX ask{GTL_DEFAULT, CP_ACP};
    const LONG length = std::max(LONG(SendMessageA(window, EM_GETTEXTLENGTHEX, WPARAM(&ask), 0)), 0L);
    FindTextColors(window, 0, length + 1, colors);
  }
  const COLORREF defaultColor = DefaultTextColor(window);
  if (std::find(colors.begin(), colors.end(), defaultColor) == colors.end()) colors.push_back(defaultColor);
  const auto taken = [&](COLORREF c) {
    return std::find(colors.begin(), colors.end(), c) != colors.end() ||
           std::any_of(shown.begin(), shown.end(), [c](const auto& pair) { return pair.first == c; });
  };
  for (const COLORREF own : colors) {
    const COLORREF seen = SeenColor(own);
    const COLORREF nearest = colorcontrast::ReadableOnBgr(background, background, seen, colorcontrast::kLegible);
    if (nearest == seen) continue;
    // A step of the red channel's lowest bits sets it apart from the rest.
    COLORREF readable = nearest;
    for (COLORREF step = 1; taken(readable) && step < 8; ++step) readable = nearest ^ step;
    ShowColorAs(window, own, readable);
    shown.push_back({readable, own});
  }
  SendMessageA(window, EM_SETMODIFY, modified, 0);
}

// For the span of a writing, the text shown in other colours is in the
// document's own again.
class TOwnColorSpan {
 public:
  TOwnColorSpan(HWND window, const TShownColors& shown) : window_(window), shown_(shown) {
    for (const auto& [shownColor, own] : shown_) ShowColorAs(window_, shownColor, own);
  }
  ~TOwnColorSpan() {
    for (const auto& [shownColor, own] : shown_) ShowColorAs(window_, own, shownColor);
  }
  TOwnColorSpan(const TOwnColorSpan&) = delete;
  TOwnColorSpan& operator=(const TOwnColorSpan&) = delete;

 private:
  HWND window_;
  const TShownColors& shown_;
};

}  // namespace rich_edit_shared
