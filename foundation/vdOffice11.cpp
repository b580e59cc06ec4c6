// The portable half of the Office11 colour schemes: detection from what
// the theme service reports, the scheme tables and the fallback formulas,
// and the layouts of the software gradient and of the grip dots.
#include "foundation/vdOffice11.h"

#include <algorithm>
#include <string>

namespace {

// The theme file whose colour variants the tables describe; later systems
// name other files but keep the colour names.
constexpr std::u16string_view kLunaThemeFile = u"LUNA.MSSTYLES";
// From this major version on, the theme file name is no longer checked; below it, only a file
// named like kLunaThemeFile can give a scheme.
constexpr uint32_t kAnyThemeFileFromVersion = 6;

// Pairs a colour name, written in upper case, with its scheme; vdOffice11SchemeOf compares it
// against the upper-cased reported name, so new entries must also be upper case.
struct TSchemeName {
  std::u16string_view name;
  TvdOffice11Scheme scheme;
};
constexpr TSchemeName kSchemeNames[] = {
    {u"NORMALCOLOR", vdo11Blue}, {u"HOMESTEAD", vdo11Olive}, {u"METALLIC", vdo11Silver}};

// Only ASCII a to z are changed, so the colour and file names match case-insensitively for ASCII
// letters alone.
std::u16string UpperAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return out;
}

// Keeps the text after the last backslash, slash or colon, so u"C:\\Themes\\luna.msstyles" gives
// u"luna.msstyles"; a path with none of them is returned whole.
std::u16string_view FileNameOf(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"\\/:");
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// Colours are laid out as FromChannels builds them: shift 0 reads red, 8 green, 16 blue.
int Channel(TvdRGBColor color, int shift) { return int((uint32_t(color) >> shift) & 0xFF); }

// Each channel must already be in 0..255, since a larger value would spill into the next channel;
// the callers clamp first.
TvdRGBColor FromChannels(int r, int g, int b) { return TvdRGBColor(r | g << 8 | b << 16); }

int Clamp(int value) { return std::clamp(value, 0, 255); }

// The three known variants in scheme order (1 blue, 2 olive, 3 silver). The
// header shade is a mix of the two colours given here.
struct TSchemeTable {
  TvdOffice11Colors colors;
  TvdRGBColor headerShade1, headerShade2;
};
// Indexed by scheme minus one in vdOffice11ColorsFor, so the order must follow the scheme values.
// HeaderShade is left out here and filled from the two shades.
constexpr TSchemeTable kSchemeTables[3] = {
    {{.GradientBegin = 0xFEECDD, .GradientEnd = 0xE2A981, .Face = 0xF5BE9E, .LightFace = 0xF9DAC3,
      .GripDark = 0x764127, .GripLight = 0xFFFFFF, .DarkLine = 0xCB8C6A, .LightLine = 0xFFF9F1,
      .Shadow = 0xC9662A, .LightText = 0xFFFFFF, .Border = 0x962D00, .SelectionFrame = 0x800000,
      .Hot1 = 0xCCF4FF, .Hot2 = 0x91D0FF, .Pressed1 = 0x8ED3FF, .Pressed2 = 0x4E91FE, .Glyph = 0x000000,
      .DisabledGlyph = 0x8D8D8D, .GroupRow = 0xFBDABE, .SelectedDay = 0x94E6FB, .SchedulerBackground = 0xFADAC4,
      .SchedulerFrame = 0x962D00, .GroupRowContent = 0xC9EEFD, .GroupRowText = 0xB96837,
      .GroupRowSeparator = 0xE0A47B},
     0x913500, 0xE0A47B},
    {{.GradientBegin = 0xDEF7F4, .GradientEnd = 0x91C6B7, .Face = 0xA7D9D9, .LightFace = 0xE4F0F2,
      .GripDark = 0x335E51, .GripLight = 0xFFFFFF, .DarkLine = 0x588060, .LightLine = 0xDEF7F4,
      .Shadow = 0x5E8674, .LightText = 0xFFFFFF, .Border = 0x5E8D75, .SelectionFrame = 0x385D3F,
      .Hot1 = 0xCCF4FF, .Hot2 = 0x91D0FF, .Pressed1 = 0x8ED3FF, .Pressed2 = 0x4E91FE, .Glyph = 0x000000,
      .DisabledGlyph = 0x8D8D8D, .GroupRow = 0x91BAAF, .SelectedDay = 0x94E6FB, .SchedulerBackground = 0xE4F1F2,
      .SchedulerFrame = 0x588060, .GroupRowContent = 0xC9EEFD, .GroupRowText = 0x548973,
      .GroupRowSeparator = 0x8FC4B5},
     0x6B7760, 0x8FC4B5},
    {{.GradientBegin = 0xFAF4F3, .GradientEnd = 0xB59799, .Face = 0xE5D7D7, .LightFace = 0xF7F3F3,
      .GripDark = 0x755454, .GripLight = 0xFFFFFF, .DarkLine = 0x8F6D6E, .LightLine = 0xFFFFFF,
      .Shadow = 0x99797A, .LightText = 0xFFFFFF, .Border = 0x947C7C, .SelectionFrame = 0x6F4B4B,
      .Hot1 = 0xCCF4FF, .Hot2 = 0x91D0FF, .Pressed1 = 0x8ED3FF, .Pressed2 = 0x4E91FE, .Glyph = 0x000000,
      .DisabledGlyph = 0x8D8D8D, .GroupRow = 0xEBE5E5, .SelectedDay = 0x94E6FB, .SchedulerBackground = 0xF7F3F3,
      .SchedulerFrame = 0x947C7C, .GroupRowContent = 0xC9EEFD, .GroupRowText = 0x916F70,
      .GroupRowSeparator = 0xB09193},
     0x927476, 0xB09193},
};

// Used when there is no themed scheme. Each mix is passed through nearest; SelectedDay and the
// plain system colours are not.
TvdOffice11Colors FallbackColors(const TvdOffice11SystemColors& s, const TvdNearestColor& nearest) {
  // percent weighs c1, and the rest goes to c2: with a BtnFace red of 192 and a Window red of 255,
  // mix(..., 22) gives 42 + 199 = 241.
  auto mix = [&](TvdRGBColor c1, TvdRGBColor c2, int percent) { return nearest(vdMixRGB(c1, c2, percent)); };
  // The three percentages weigh face, highlight and window. A negative share, as in Hot, subtracts
  // some face, and vdBlendRGB clamps each channel.
  auto blend = [&](int pf, int ph, int pw) { return vdBlendRGB(s.BtnFace, s.Highlight, s.Window, pf, ph, pw); };
  TvdOffice11Colors c;
  c.GradientBegin = mix(s.BtnFace, s.Window, 22);
  c.GradientEnd = mix(s.BtnFace, s.Window, 96);
  c.Face = s.BtnFace;
  c.LightFace = mix(s.BtnFace, s.Window, 20);
  c.GripDark = mix(s.BtnShadow, s.Window, 76);
  c.GripLight = s.Window;
  c.DarkLine = mix(s.BtnShadow, s.Window, 70);
  c.LightLine = 0xFFFFFF;
  c.Shadow = s.BtnShadow;
  c.LightText = s.BtnHighlight;
  c.Border = s.BtnShadow;
  c.SelectionFrame = s.Highlight;
  c.Hot1 = c.Hot2 = nearest(blend(-2, 30, 72));
  c.Pressed1 = c.Pressed2 = nearest(blend(14, 44, 40));
  c.Glyph = s.BtnText;
  c.DisabledGlyph = s.GrayText;
  c.GroupRow = s.BtnFace;
  c.SelectedDay = blend(41, 11, 48);
  c.SchedulerBackground = c.Face;
  c.SchedulerFrame = s.BtnShadow;
  c.GroupRowContent = s.BtnFace;
  c.GroupRowText = s.BtnShadow;
  c.GroupRowSeparator = s.BtnShadow;
  c.HeaderShade = mix(s.BtnShadow, s.BtnFace, 50);
  return c;
}

// The one shared colour state. vdOffice11Store replaces it as a whole, and the reference globals
// below read through it.
struct TOffice11State {
  TvdOffice11Scheme scheme = vdo11None;
  bool themed = false;
  TvdOffice11Colors colors;
};

// A function-local static is built on first use, so the references below, bound during static
// initialisation, find it constructed whatever the order of translation units.
TOffice11State& Office11() {
  static TOffice11State state;
  return state;
}

}  // namespace

// Gives none without styles, or before kAnyThemeFileFromVersion with another theme file; otherwise
// the colour name picks the scheme, so u"normalcolor" gives vdo11Blue and any unknown name gives
// none.
TvdOffice11Scheme vdOffice11SchemeOf(bool stylesAvailable, std::u16string_view themeFile,
                                     std::u16string_view colorName, uint32_t majorVersion) {
  if (!stylesAvailable) return vdo11None;
  if (UpperAscii(FileNameOf(themeFile)) != kLunaThemeFile && majorVersion < kAnyThemeFileFromVersion)
    return vdo11None;
  const std::u16string color = UpperAscii(colorName);
  for (const TSchemeName& known : kSchemeNames)
    if (color == known.name) return known.scheme;
  return vdo11None;
}

// Computes a times b over c in 64 bits, rounded half away from zero, and gives -1 when c is 0. A
// negative divisor moves its sign to the product: vdMulDiv(7,1,2) is 4 and vdMulDiv(-7,1,2) is -4.
int vdMulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = int64_t(a) * b;
  int64_t divisor = c;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  const int64_t half = divisor / 2;
  return int((product >= 0 ? product + half : product - half) / divisor);
}

// Each channel's two shares are rounded separately before being added, so the sum can reach 256:
// mixing 255 with 255 at 50 gives 128 + 128, which is clamped to 255.
TvdRGBColor vdMixRGB(TvdRGBColor color1, TvdRGBColor color2, int percent) {
  // A percentage outside 0..100 weighs one colour negatively: the channel
  // is kept at 0 rather than borrowing from its neighbour.
  auto mix = [&](int shift) {
    return Clamp(vdMulDiv(Channel(color1, shift), percent, 100) + vdMulDiv(Channel(color2, shift), 100 - percent, 100));
  };
  return FromChannels(mix(0), mix(8), mix(16));
}

// A pure black or pure white face returns highlight unchanged, whatever the percentages. The
// percentages need not add up to 100 (the fallback's Pressed uses 98).
TvdRGBColor vdBlendRGB(TvdRGBColor face, TvdRGBColor highlight, TvdRGBColor window, int facePercent,
                       int highlightPercent, int windowPercent) {
  if (face == 0 || face == 0xFFFFFF) return highlight;
  auto blend = [&](int shift) {
    return Clamp(vdMulDiv(Channel(face, shift), facePercent, 100) +
                 vdMulDiv(Channel(highlight, shift), highlightPercent, 100) +
                 vdMulDiv(Channel(window, shift), windowPercent, 100));
  };
  return FromChannels(blend(0), blend(8), blend(16));
}

TvdOffice11Colors vdOffice11ColorsFor(TvdOffice11Scheme scheme, bool themed, const TvdOffice11SystemColors& system,
                                      const TvdNearestColor& nearest) {
  // A scheme outside 1..3, or an unthemed system, takes the formulas from the system colours
  // instead of a table.
  if (!themed || scheme == vdo11None || scheme > vdo11Silver) return FallbackColors(system, nearest);
  const TSchemeTable& table = kSchemeTables[scheme - 1];
  TvdOffice11Colors colors = table.colors;
  // The header shade is the halfway mix of the table's two shades, passed through nearest like the
  // fallback mixes.
  colors.HeaderShade = nearest(vdMixRGB(table.headerShade1, table.headerShade2, 50));
  return colors;
}

void vdOffice11Store(TvdOffice11Scheme scheme, bool themed, const TvdOffice11Colors& colors) {
  // Replaces scheme, themed flag and colours together, so every reference below sees the new
  // values on its next read.
  Office11() = {scheme, themed, colors};
}
// These references are bound to the shared state, not to copies, so they follow each later store.
const TvdOffice11Scheme& vdOffice11Scheme = Office11().scheme;
const bool& vdOffice11Themed = Office11().themed;
TvdOffice11Scheme vdCurrentOffice11Scheme() { return vdOffice11Scheme; }
bool vdIsOffice11Themed() { return vdOffice11Themed; }
const TvdOffice11Colors& vdOffice11Colors() { return Office11().colors; }

// One reference for each colour field; each reads the stored value at the time of use.
const TvdRGBColor& vdOffice11GradientBeginColor = Office11().colors.GradientBegin;
const TvdRGBColor& vdOffice11GradientEndColor = Office11().colors.GradientEnd;
const TvdRGBColor& vdOffice11FaceColor = Office11().colors.Face;
const TvdRGBColor& vdOffice11LightFaceColor = Office11().colors.LightFace;
const TvdRGBColor& vdOffice11GripDarkColor = Office11().colors.GripDark;
const TvdRGBColor& vdOffice11GripLightColor = Office11().colors.GripLight;
const TvdRGBColor& vdOffice11DarkLineColor = Office11().colors.DarkLine;
const TvdRGBColor& vdOffice11LightLineColor = Office11().colors.LightLine;
const TvdRGBColor& vdOffice11ShadowColor = Office11().colors.Shadow;
const TvdRGBColor& vdOffice11LightTextColor = Office11().colors.LightText;
const TvdRGBColor& vdOffice11BorderColor = Office11().colors.Border;
const TvdRGBColor& vdOffice11SelectionFrameColor = Office11().colors.SelectionFrame;
const TvdRGBColor& vdOffice11HotColor1 = Office11().colors.Hot1;
const TvdRGBColor& vdOffice11HotColor2 = Office11().colors.Hot2;
const TvdRGBColor& vdOffice11PressedColor1 = Office11().colors.Pressed1;
const TvdRGBColor& vdOffice11PressedColor2 = Office11().colors.Pressed2;
const TvdRGBColor& vdOffice11GlyphColor = Office11().colors.Glyph;
const TvdRGBColor& vdOffice11DisabledGlyphColor = Office11().colors.DisabledGlyph;
const TvdRGBColor& vdOffice11GroupRowColor = Office11().colors.GroupRow;
const TvdRGBColor& vdOffice11SelectedDayColor = Office11().colors.SelectedDay;
const TvdRGBColor& vdOffice11SchedulerBackgroundColor = Office11().colors.SchedulerBackground;
const TvdRGBColor& vdOffice11SchedulerFrameColor = Office11().colors.SchedulerFrame;
const TvdRGBColor& vdOffice11GroupRowContentColor = Office11().colors.GroupRowContent;
const TvdRGBColor& vdOffice11GroupRowTextColor = Office11().colors.GroupRowText;
const TvdRGBColor& vdOffice11GroupRowSeparatorColor = Office11().colors.GroupRowSeparator;
const TvdRGBColor& vdOffice11HeaderShadeColor = Office11().colors.HeaderShade;

// Makes n = min(extent, vdMaxGradientBands) bands. Band i ends at start plus the rounded
// (i+1)·extent/n, so the last ends exactly at end: extent 10 with n 4 gives ends 3, 5, 8, 10. The
// colours step linearly from color1 to color2, so reds 0 to 255 give 0, 85, 170, 255. An empty or
// inverted rect gives no bands.
std::vector<TvdGradientBand> vdGradientBands(const TRect& rect, TvdRGBColor color1, TvdRGBColor color2,
                                             bool horizontal) {
  std::vector<TvdGradientBand> bands;
  const int start = horizontal ? rect.Left : rect.Top;
  const int end = horizontal ? rect.Right : rect.Bottom;
  const int extent = end - start;
  const int n = std::min(extent, vdMaxGradientBands);
  if (n <= 0) return bands;
  auto channel = [&](int i, int shift) {
    const int from = Channel(color1, shift);
    // One band has no second colour to reach: it is color1 alone.
    return n == 1 ? from : from + vdMulDiv(i, Channel(color2, shift) - from, n - 1);
  };
  int bandStart = start;
  for (int i = 0; i < n && bandStart < end; ++i) {
    const int bandEnd = start + vdMulDiv(i + 1, extent, n);
    // A band of no width is skipped, but bandStart still moves on, so the next band starts where
    // this one would have ended.
    if (bandEnd > bandStart) {
      const TRect band = horizontal ? TRect(bandStart, rect.Top, bandEnd, rect.Bottom)
                                    : TRect(rect.Left, bandStart, rect.Right, bandEnd);
      bands.push_back({band, FromChannels(channel(i, 0), channel(i, 8), channel(i, 16))});
    }
    bandStart = bandEnd;
  }
  return bands;
}

// Places 4-pixel cells along the rect's height when horizontal (at its Left) or along its width
// otherwise (at its Top). A remainder of 0 or 1 becomes the starting offset, and a larger one is
// halved: Top 0 and Bottom 18 leave 2, so the cells start at 1 and give 1, 5, 9, 13. The do-while
// returns at least one cell even for an empty rect.
std::vector<TPoint> vdOffice11GripDotCells(const TRect& rect, bool horizontal) {
  constexpr int kCell = 4;
  const int first = horizontal ? rect.Top : rect.Left;
  const int last = horizontal ? rect.Bottom : rect.Right;
  const int rest = (last - first) % kCell;
  int at = first + (rest < 2 ? rest : rest / 2);
  std::vector<TPoint> cells;
  do {
    cells.push_back(horizontal ? TPoint(rect.Left, at) : TPoint(at, rect.Top));
    at += kCell;
  } while (at + kCell <= last);
  return cells;
}

// Three rows of dots at the bottom-right corner. Each row sits 4 pixels higher and starts 4 pixels
// further right: the 12-, 8- and 4-pixel strips give 3, 2 and 1 cells, six dots in a triangle.
std::vector<TPoint> vdOffice11SizeGripCells(const TRect& rect) {
  std::vector<TPoint> cells;
  TRect strip(rect.Right - 12, rect.Bottom - 3, rect.Right, rect.Bottom);
  for (int row = 0; row < 3; ++row) {
    for (const TPoint& cell : vdOffice11GripDotCells(strip, false)) cells.push_back(cell);
    strip.Left += 4;
    strip.Top -= 4;
    strip.Bottom -= 4;
  }
  return cells;
}
