// Every skin is drawn from a palette of a few seed colours and two style
// values (corner radius and gloss); every element gets a picture of a shape
// that suits what it is (button, frame, panel, line, glyph...) in the states
// that the painters ask for, cut into parts with margins that keep its
// corners and edges unstretched.
#include "SkinPainter.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "tools/ColorContrast.h"

namespace {

struct TSeed {
  const char* Skin;
  uint32_t Window, Face, Accent, Caption, Text;
  int Radius;
  double Gloss;  // 0 flat .. 1 strong highlight on the upper half
};

// window, face, accent (hot and selection), caption, text
const TSeed kSeeds[] = {
    {"Black", 0x2B2B2B, 0x4A4A4A, 0xF0A030, 0x161616, 0xE8E8E8, 3, 0.5},
    {"Blue", 0xC2D6F2, 0xA4C3EC, 0xFFC84B, 0x2E5FB0, 0x0F3470, 3, 0.6},
    {"Caramel", 0xF2E6D0, 0xE4C896, 0xF7B84B, 0x9A5F27, 0x4A2C0E, 4, 0.5},
    {"Coffee", 0xE8DCCB, 0xB89B7A, 0xD8A060, 0x5A3E2B, 0x2E1E12, 3, 0.3},
    {"Darkroom", 0x3C3C3C, 0x575757, 0xD05A4A, 0x222222, 0xDDDDDD, 1, 0.1},
    {"DarkSide", 0x2E3238, 0x474E58, 0x5D9CEC, 0x1B1E23, 0xD8DEE6, 3, 0.3},
    {"Foggy", 0xE2E8EF, 0xC4D0DF, 0x87A9D4, 0x8FA3BE, 0x2B3440, 7, 0.15},
    {"GlassOceans", 0xD8EEF2, 0x9CCFD9, 0x38B0C8, 0x1F7A8C, 0x0F3A44, 5, 0.8},
    {"iMaginary", 0xF4F4FA, 0xE2E2EE, 0xB0A8E0, 0x8780BD, 0x30304A, 4, 0.5},
    {"Lilian", 0xF5EEF5, 0xE4CDE4, 0xD08AD0, 0x9E5E9E, 0x4A1F4A, 5, 0.5},
    {"LiquidSky", 0xE6F2FB, 0xAFD4F0, 0x4FA9E8, 0x2C7CC4, 0x0D3A66, 6, 0.9},
    {"LondonLiquidSky", 0xE9EDF1, 0xB9C9D8, 0x5C8CB8, 0x3E5F80, 0x1E2F40, 5, 0.7},
    {"McSkin", 0xD4D4D4, 0xBDBDBD, 0x2F86E0, 0x5E5E5E, 0x101010, 7, 1.0},
    {"MoneyTwins", 0xD9E5F2, 0xA7C0DE, 0x5B9BD5, 0x2F527F, 0x10243D, 1, 0.2},
    {"Office2007Black", 0xD4D7DC, 0xB8BCC4, 0xFFC85A, 0x33373D, 0x1B1B1B, 3, 0.6},
    {"Office2007Blue", 0xDFE9F5, 0xC4DAF2, 0xFFD55A, 0x6E9AD3, 0x15428B, 3, 0.6},
    {"Office2007Green", 0xE4EEDC, 0xC9DDB8, 0xFFD55A, 0x6F9A4E, 0x274A17, 3, 0.6},
    {"Office2007Pink", 0xF7E4EC, 0xEDC3D4, 0xFFD55A, 0xCC6F95, 0x5A1E36, 3, 0.6},
    {"Office2007Silver", 0xE9EBEF, 0xD3D8E0, 0xFFD55A, 0x9BA5B5, 0x2B2F36, 3, 0.6},
    {"Office2010Black", 0xC6C6C6, 0x8E8E8E, 0xFFD36B, 0x3F3F3F, 0x111111, 2, 0.3},
    {"Office2010Blue", 0xC6D7EC, 0xEAF2FC, 0xF5C04A, 0xA9C4E6, 0x1E395B, 1, 0.0},
    {"Office2010Silver", 0xFFFFFF, 0xEEF0F3, 0xF7C861, 0xD7DCE2, 0x3B3B3B, 0, 0.0},
    {"Pumpkin", 0xF5E6D3, 0xF2A65A, 0xFF8C1A, 0x4E3019, 0x2B1A0A, 4, 0.6},
    {"Seven", 0xE8EFF8, 0xDDE6F0, 0x7DB6E8, 0x5D8FCB, 0x1A2B3C, 4, 0.7},
    {"Sharp", 0xE4E4E4, 0xCFCFCF, 0x3C78C8, 0x2A2A2A, 0x000000, 0, 0.0},
    {"Silver", 0xECECEC, 0xD0D0D0, 0xA8B8CC, 0x878787, 0x222222, 3, 0.6},
    {"Springtime", 0xF1F8EA, 0xC8E6A8, 0x8CCB5E, 0x5A983A, 0x22401A, 5, 0.6},
    {"Stardust", 0x2F3547, 0x4A5370, 0xB8C4FF, 0x1A1F2E, 0xE4E8F8, 4, 0.5},
    {"Summer2008", 0xFFF8DC, 0xFFE08A, 0xFFB020, 0xDA7418, 0x4A2A00, 5, 0.7},
    {"Valentine", 0xFDEEF0, 0xF5B8C4, 0xE84A6A, 0xB01E3A, 0x4A0A18, 5, 0.6},
    {"Xmas2008Blue", 0xE4ECF6, 0xB4CCE8, 0xD02030, 0x1E4A88, 0x0A1F40, 4, 0.6},
    {"defaultuserskindata", 0xF0F0F0, 0xE1E1E1, 0x99C2EA, 0x6A8CB0, 0x000000, 2, 0.2},
};

TRgb Rgb(uint32_t v) { return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255}; }

double Luma(TRgb c) { return (0.299 * c.R + 0.587 * c.G + 0.114 * c.B) / 255.0; }

// What text colours are chosen for: a little over the guidelines' 4.5, for
// the gloss over a face's upper part and the text's smoothed strokes.
constexpr double kTextContrast = colorcontrast::kNormalText + 0.5;

uint32_t Packed(TRgb c) { return uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B; }

TRgb Unpacked(uint32_t c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255}; }

// The colours every element is drawn with, derived from the seed.
struct TPalette {
  TRgb Window, Face, Accent, Caption, Text;
  TRgb Border, Light, Pressed, Disabled, DisabledText, CaptionText, Content, ContentText, Selection;
  int Radius;
  double Gloss;
  bool Dark;
};

TPalette MakePalette(const TSeed& s) {
  TPalette p;
  p.Window = Rgb(s.Window);
  p.Face = Rgb(s.Face);
  p.Accent = Rgb(s.Accent);
  p.Caption = Rgb(s.Caption);
  p.Text = Rgb(s.Text);
  p.Dark = Luma(p.Window) < 0.45;
  p.Border = p.Dark ? Darker(p.Face, 0.55) : Darker(p.Face, 0.38);
  p.Light = Lighter(p.Face, p.Dark ? 0.18 : 0.55);
  p.Pressed = Darker(Mix(p.Face, p.Accent, 0.8), 0.08);
  p.Disabled = Mix(p.Face, p.Window, 0.6);
  p.DisabledText = Mix(p.Text, p.Window, 0.55);
  p.CaptionText = Luma(p.Caption) < 0.55 ? TRgb{255, 255, 255, 255} : Darker(p.Caption, 0.75);
  p.Content = p.Dark ? Darker(p.Window, 0.25) : TRgb{255, 255, 255, 255};
  p.ContentText = p.Dark ? Lighter(p.Text, 0.2) : Darker(p.Text, 0.3);
  p.Selection = p.Dark ? Darker(p.Accent, 0.25) : Mix(p.Accent, TRgb{255, 255, 255, 255}, 0.25);
  // A dark skin's selection holds white text: a light accent (Stardust's
  // lavender, Black's amber) is darkened until that text reads.
  for (int step = 0; p.Dark && step < 20 && colorcontrast::Contrast(0xFFFFFF, Packed(p.Selection)) < kTextContrast;
       ++step)
    p.Selection = Darker(p.Selection, 0.06);
  p.Radius = s.Radius;
  p.Gloss = s.Gloss;
  return p;
}

// The colour nearest wanted that reads on every colour of a ground that
// runs from light to dark (colorcontrast::ReadableOn).
TRgb ReadableOn(TRgb light, TRgb dark, TRgb wanted, double needed = kTextContrast) {
  return Unpacked(colorcontrast::ReadableOn(Packed(light), Packed(dark), Packed(wanted), needed));
}

// An inactive caption's ground, and its title: dimmed toward that ground
// as far as it still reads on the whole of the caption's gradient. Under
// dark text the ground is the caption mixed with the window, moved away
// from the text until the text, dimmed, can read. Under light text (a dark
// skin's caption) it is flat, without the shine, and a step lighter than
// the active caption, toward the face: dark grounds a few levels apart
// look alike, and a dimmed title cannot read on a shine.
bool LightCaptionText(const TPalette& p) { return colorcontrast::Luminance(Packed(p.CaptionText)) > 0.18; }
double InactiveCaptionLift(const TPalette& p) { return LightCaptionText(p) ? 0.06 : 0.18 + 0.3 * p.Gloss; }
TRgb InactiveCaptionLightest(const TPalette& p, TRgb base) { return Lighter(base, InactiveCaptionLift(p)); }
TRgb InactiveCaptionBase(const TPalette& p) {
  if (LightCaptionText(p)) return Mix(p.Caption, p.Face, 0.5);
  TRgb base = Mix(p.Caption, p.Window, 0.55);
  for (int step = 0; step < 12; ++step) {
    if (colorcontrast::Contrast(Packed(p.CaptionText), Packed(Darker(base, 0.12))) >= kTextContrast + 2) break;
    base = Lighter(base, 0.1);
  }
  return base;
}
TRgb InactiveCaptionText(const TPalette& p) {
  const TRgb base = InactiveCaptionBase(p);
  // One more than other texts: a shine may lie over the caption's top.
  return ReadableOn(InactiveCaptionLightest(p, base), Darker(base, 0.12),
                    Mix(p.CaptionText, p.Caption, LightCaptionText(p) ? 0.3 : 0.45), kTextContrast + 1);
}

const TSeed& SeedOf(const char* skin) {
  for (const TSeed& s : kSeeds)
    if (std::strcmp(s.Skin, skin) == 0) return s;
  return kSeeds[sizeof kSeeds / sizeof kSeeds[0] - 1];
}

// --- Shapes -------------------------------------------------------------------------

// fDefault is the default button's face (the skins' "active" state).
enum TFace { fNormal, fHot, fPressed, fDisabled, fDefault };
constexpr TvdSkinElementStates kButtonStates = vdSkinStates({esNormal, esHot, esPressed, esDisabled});

// The rows of a face's rim that keep their size when the face is
// stretched to a control's height.
int FaceMargin(int radius) { return std::max(3, radius + 1); }

// Whether a skin's button captions are light (ButtonText).
bool LightButtonText(const TPalette& p) { return colorcontrast::Luminance(Packed(p.Text)) > 0.18; }

// A glossy face: lighter upper half, the base colour below, a rim and a thin
// inner highlight. The shine covers the upper half, or under a light
// caption only the rim's top rows: a short button's caption fills nearly
// its height, and white on the shine's lower rows read at 3.9:1 on a
// 17-pixel button; the rim's rows lie above any caption's ink.
void DrawFace(TCanvas& c, int x, int y, int w, int h, const TPalette& p, TRgb base, TRgb border, int radius) {
  TRgb top = Lighter(base, 0.25 + 0.35 * p.Gloss), bottom = Darker(base, 0.08 + 0.1 * p.Gloss);
  c.RoundRect(x, y, w, h, radius, top, bottom, border);
  if (p.Gloss > 0 && h > 6) {
    TRgb shine = WithAlpha(TRgb{255, 255, 255, 255}, uint8_t(40 + 90 * p.Gloss));
    const int shineHeight = LightButtonText(p) ? FaceMargin(radius) - 1 : (h - 2) / 2;
    c.RoundRect(x + 1, y + 1, w - 2, shineHeight, std::max(0, radius - 1), shine, WithAlpha(shine, 20),
                WithAlpha(shine, 0));
  }
  c.Line(x + radius + 1, y + 1.5, x + w - radius - 1, y + 1.5, 1, WithAlpha(p.Light, 150));
}

// The band of a face's gradient (DrawFace) that a caption stands on: its
// middle three fifths, where a small key's text ("*" sits high) reaches
// too.
void TextBand(const TPalette& p, TRgb base, TRgb& light, TRgb& dark) {
  const TRgb top = Lighter(base, 0.25 + 0.35 * p.Gloss), bottom = Darker(base, 0.08 + 0.1 * p.Gloss);
  light = Mix(top, bottom, 0.2);
  dark = Mix(top, bottom, 0.8);
}

// Whether the skin's text reads on a button face of colour base.
bool TextReads(const TPalette& p, TRgb base) {
  TRgb light, dark;
  TextBand(p, base, light, dark);
  return std::min(colorcontrast::Contrast(Packed(p.Text), Packed(light)),
                  colorcontrast::Contrast(Packed(p.Text), Packed(dark))) >= kTextContrast;
}

// A button face of the colour wanted, or the nearest on the way to black
// or white (away from the skin's text) on which the skin's text reads: the
// painters write every button's caption in the one text colour, whatever
// the state, so a face keeps its hue and gives up lightness (or darkness).
TRgb FaceReadingText(const TPalette& p, TRgb wanted) {
  const TRgb away = colorcontrast::Luminance(Packed(p.Text)) > 0.18 ? TRgb{0, 0, 0, 255} : TRgb{255, 255, 255, 255};
  for (int step = 0; step <= 20; ++step)
    if (const TRgb base = Mix(wanted, away, step / 20.0); TextReads(p, base)) return base;
  return away;
}

TRgb FaceColor(const TPalette& p, TFace f) {
  const bool lightText = colorcontrast::Luminance(Packed(p.Text)) > 0.18;
  switch (f) {
    // Under light text the hot face takes more of the accent, as dark as
    // the text needs, and the pressed face goes darker than the normal one
    // with a tint of the accent: the light faces of the other skins would
    // leave the text no room.
    case fHot:
      return FaceReadingText(p, lightText ? Mix(p.Face, p.Accent, 0.7) : Mix(Lighter(p.Face, 0.35), p.Accent, 0.5));
    case fPressed:
      return FaceReadingText(p, lightText ? Mix(Darker(p.Face, 0.6), p.Accent, 0.15) : p.Pressed);
    case fDisabled: return p.Disabled;
    default: return FaceReadingText(p, p.Face);
  }
}

TRgb BorderColor(const TPalette& p, TFace f) {
  if (f == fDisabled) return Mix(p.Border, p.Window, 0.5);
  // A pressed button is rimmed in the accent itself: where the text keeps
  // the hot and pressed faces equally dark (a dark skin), the rim tells
  // them apart.
  if (f == fPressed) return p.Accent;
  if (f == fHot || f == fDefault) return Darker(Mix(p.Border, p.Accent, 0.5), 0.1);
  return p.Border;
}

// A caption or glyph on a button face of a state reads on it.
TRgb TextOnFace(const TPalette& p, TFace f, TRgb wanted, double needed = kTextContrast) {
  TRgb light, dark;
  TextBand(p, FaceColor(p, f), light, dark);
  return ReadableOn(light, dark, wanted, needed);
}

// A button's caption in its normal state. A light caption is white: a
// short button's caption fills nearly its height, and its upper rows lie
// under the face's shine, which lifts the ground past where the skin's
// grey reads.
TRgb ButtonText(const TPalette& p) { return LightButtonText(p) ? TRgb{255, 255, 255, 255} : p.Text; }

TRgb GlyphColor(const TPalette& p, TFace f) {
  return f == fDisabled ? p.DisabledText : f == fNormal ? p.Text : TextOnFace(p, f, p.Text);
}

enum TGlyph { gNone, gUp, gDown, gLeft, gRight, gClose, gMinimize, gMaximize, gRestore, gHelp, gPlus, gMinus,
              gCheck, gDot, gPin };

void DrawGlyph(TCanvas& c, TGlyph g, double x, double y, double w, double h, TRgb ink) {
  double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) * 0.28;
  switch (g) {
    case gUp: c.Triangle(cx - s, cy + s / 2, cx + s, cy + s / 2, cx, cy - s / 2 - 1, ink); break;
    case gDown: c.Triangle(cx - s, cy - s / 2, cx + s, cy - s / 2, cx, cy + s / 2 + 1, ink); break;
    case gLeft: c.Triangle(cx + s / 2, cy - s, cx + s / 2, cy + s, cx - s / 2 - 1, cy, ink); break;
    case gRight: c.Triangle(cx - s / 2, cy - s, cx - s / 2, cy + s, cx + s / 2 + 1, cy, ink); break;
    case gClose:
      c.Line(cx - s, cy - s, cx + s, cy + s, 1.8, ink);
      c.Line(cx - s, cy + s, cx + s, cy - s, 1.8, ink);
      break;
    case gMinimize: c.Fill(int(cx - s), int(cy + s - 2), int(2 * s + 1), 2, ink); break;
    case gMaximize:
      c.Frame(int(cx - s), int(cy - s), int(2 * s + 1), int(2 * s + 1), ink);
      c.Fill(int(cx - s), int(cy - s), int(2 * s + 1), 2, ink);
      break;
    case gRestore:
      c.Frame(int(cx - s + 2), int(cy - s), int(2 * s - 1), int(2 * s - 1), ink);
      c.Frame(int(cx - s), int(cy - s + 2), int(2 * s - 1), int(2 * s - 1), ink);
      c.Fill(int(cx - s), int(cy - s + 2), int(2 * s - 1), 2, ink);
      break;
    case gHelp:
      c.Line(cx - s * 0.6, cy - s * 0.5, cx, cy - s, 1.6, ink);
      c.Line(cx, cy - s, cx + s * 0.6, cy - s * 0.5, 1.6, ink);
      c.Line(cx + s * 0.6, cy - s * 0.5, cx, cy + s * 0.2, 1.6, ink);
      c.Disc(cx, cy + s, 1.1, ink);
      break;
    case gPlus:
      c.Fill(int(cx - s), int(cy) - 1, int(2 * s + 1), 2, ink);
      c.Fill(int(cx) - 1, int(cy - s), 2, int(2 * s + 1), ink);
      break;
    case gMinus: c.Fill(int(cx - s), int(cy) - 1, int(2 * s + 1), 2, ink); break;
    case gCheck:
      c.Line(cx - s, cy, cx - s * 0.25, cy + s * 0.8, 2, ink);
      c.Line(cx - s * 0.25, cy + s * 0.8, cx + s, cy - s * 0.9, 2, ink);
      break;
    case gDot: c.Disc(cx, cy, s * 0.8, ink); break;
    case gPin:
      c.Line(cx, cy - s, cx, cy + s, 1.5, ink);
      c.Fill(int(cx - s), int(cy - s * 0.2), int(2 * s), 2, ink);
      break;
    case gNone: break;
  }
}

// --- Element builders -------------------------------------------------------------------

struct TBuilder {
  const TPalette& p;
  TvdSkinElement& e;

  void SetPicture(TvdSkinImage& image, const TCanvas& c) {
    TvdSkinPicture picture;
    picture.LoadFromBytes(vdSkinPngEncode(c.ToPixels()));
    image.SetPicture(std::move(picture));
  }

  void Layout(TvdSkinImage& image, TvdSkinElementStates states, TRect margins, TvdSkinStretchMode stretch,
              TvdSkinImageLayout layout = ilHorizontal) {
    image.SetStates(states);
    image.SetMargins(margins);
    image.SetStretch(stretch);
    image.SetImageLayout(layout);
  }

  // A strip of images x faces parts of w x h, each drawn by draw(canvas, x,
  // y, image index, face).
  template <typename F>
  TCanvas Strip(int w, int h, int images, const std::vector<TFace>& faces, F draw) {
    TCanvas c(w * images * int(faces.size()), h);
    int x = 0;
    for (int i = 0; i < images; ++i)
      for (TFace f : faces) {
        draw(c, x, 0, i, f);
        x += w;
      }
    return c;
  }

  // A button face in each state; withDefault adds the default button's
  // face: the normal one ringed inside its rim in the accent colour.
  void Button(int w, int h, int radius, TGlyph glyph = gNone, bool withDefault = false) {
    std::vector<TFace> faces{fNormal, fHot, fPressed, fDisabled};
    if (withDefault) faces.push_back(fDefault);
    TCanvas c = Strip(w, h, 1, faces, [&](TCanvas& c, int x, int y, int, TFace f) {
      DrawFace(c, x, y, w, h, p, FaceColor(p, f), BorderColor(p, f), radius);
      if (f == fDefault)
        c.RoundRect(x + 1, y + 1, w - 2, h - 2, std::max(0, radius - 1), WithAlpha(p.Accent, 0), WithAlpha(p.Accent, 0),
                    p.Accent);
      DrawGlyph(c, glyph, x, y, w, h, GlyphColor(p, f));
    });
    const int m = FaceMargin(radius);
    Layout(e.Image(), withDefault ? TvdSkinElementStates(kButtonStates | vdSkinStates({esActive})) : kButtonStates,
           TRect(m, m, m, m), smStretch);
    SetPicture(e.Image(), c);
    e.SetTextColor(ToColorRef(ButtonText(p)));
  }

  void CaptionButton(TGlyph glyph, int size) {
    bool close = glyph == gClose;
    TCanvas c = Strip(size, size, 1, {fNormal, fHot, fPressed, fDisabled}, [&](TCanvas& c, int x, int y, int, TFace f) {
      TRgb ink = f == fDisabled ? Mix(p.CaptionText, p.Caption, 0.5) : p.CaptionText;
      if (f == fHot || f == fPressed) {
        TRgb base = close ? TRgb{212, 64, 52, 255} : Mix(p.Caption, p.Accent, 0.6);
        if (f == fPressed) base = Darker(base, 0.2);
        DrawFace(c, x, y, size, size, p, base, Darker(base, 0.35), std::min(3, p.Radius));
        ink = ReadableOn(Lighter(base, 0.2), base, TRgb{255, 255, 255, 255});
      } else {
        c.RoundRect(x + 1, y + 1, size - 2, size - 2, std::min(3, p.Radius), WithAlpha(p.Light, 40),
                    WithAlpha(p.Light, 10), WithAlpha(p.CaptionText, 60));
      }
      DrawGlyph(c, glyph, x, y, size, size, ink);
    });
    Layout(e.Image(), kButtonStates, TRect(3, 3, 3, 3), smStretch);
    SetPicture(e.Image(), c);
  }

  // Caption of a form: inactive (esNormal) and active (esActive) parts.
  void Caption(int height, bool ribbon) {
    int w = 32;
    TCanvas c(w * 2, height);
    for (int i = 0; i < 2; ++i) {
      bool active = i == 1;
      TRgb base = active ? p.Caption : InactiveCaptionBase(p);
      int r = p.Radius > 0 ? p.Radius + 3 : 0;
      c.RoundRect(i * w, 0, w, height + r + 1, r, Lighter(base, active ? 0.18 + 0.3 * p.Gloss : InactiveCaptionLift(p)),
                  Darker(base, 0.12), Darker(base, 0.45));
      if (p.Gloss > 0 && (active || !LightCaptionText(p)))
        c.VerticalGradient(i * w + 2, 2, w - 4, height / 2 - 1, WithAlpha(TRgb{255, 255, 255, 255}, uint8_t(70 * p.Gloss)),
                           WithAlpha(TRgb{255, 255, 255, 255}, 0));
      c.Fill(i * w, height - 1, w, 1, Darker(base, 0.3));
    }
    Layout(e.Image(), vdSkinStates({esNormal, esActive}), TRect(p.Radius + 6, 6, p.Radius + 6, 3), smStretch);
    SetPicture(e.Image(), c);
    e.SetTextColor(ToColorRef(p.CaptionText));
    e.SetContentOffset(TRect(6, 2, 6, 2));
    if (!ribbon) e.Properties().Add<TvdSkinIntegerProperty>("FontDelta")->SetValue(1);
    e.Properties().AddColor("TextColorInactive", ToColorRef(InactiveCaptionText(p)));
  }

  // A side of a form frame, inactive and active: left and right are 4 wide,
  // the bottom 4 high.
  void FrameSide(bool vertical) {
    int w = vertical ? 4 : 16, h = vertical ? 16 : 4;
    TCanvas c(w * 2, h);
    for (int i = 0; i < 2; ++i) {
      TRgb base = i == 1 ? p.Caption : Mix(p.Caption, p.Window, 0.55);
      TRgb outer = Darker(base, 0.45);
      c.Fill(i * w, 0, w, h, Darker(base, 0.1));
      if (vertical) {
        c.Fill(i * w, 0, 1, h, outer);
        c.Fill(i * w + w - 1, 0, 1, h, Darker(base, 0.25));
      } else {
        c.Fill(i * w, h - 1, w, 1, outer);
        c.Fill(i * w, 0, 1, h, outer);
        c.Fill(i * w + w - 1, 0, 1, h, outer);
      }
    }
    Layout(e.Image(), vdSkinStates({esNormal, esActive}), vertical ? TRect(0, 2, 0, 2) : TRect(3, 0, 3, 0),
           smStretch);
    SetPicture(e.Image(), c);
  }

  void Panel(TRgb fill, TRgb border, int radius, bool gradient) {
    int size = 2 * radius + 12;
    TCanvas c(size, size);
    TRgb top = gradient ? Lighter(fill, 0.2) : fill, bottom = gradient ? Darker(fill, 0.06) : fill;
    c.RoundRect(0, 0, size, size, radius, top, bottom, border);
    int m = radius + 2;
    Layout(e.Image(), vdSkinStates({esNormal}), TRect(m, m, m, m), smStretch);
    SetPicture(e.Image(), c);
    e.SetContentOffset(TRect(m, m, m, m));
  }

  // A group box frame with a caption band on the top.
  void GroupPanel(bool caption) {
    int size = 24, r = std::max(2, p.Radius);
    TCanvas c(size, size);
    c.RoundRect(0, 0, size, size, r, caption ? Mix(p.Face, p.Caption, 0.35) : p.Window,
                caption ? p.Face : Mix(p.Window, p.Face, 0.3), p.Border);
    Layout(e.Image(), vdSkinStates({esNormal}), TRect(r + 3, r + 3, r + 3, r + 3), smStretch);
    SetPicture(e.Image(), c);
    e.SetContentOffset(TRect(6, 4, 6, 4));
    e.SetTextColor(ToColorRef(caption ? p.Text : p.ContentText));
  }

  void Line(bool vertical) {
    int w = vertical ? 2 : 8, h = vertical ? 8 : 2;
    TCanvas c(w, h);
    TRgb dark = Darker(p.Window, p.Dark ? 0.4 : 0.22), light = Lighter(p.Window, 0.6);
    if (vertical) {
      c.Fill(0, 0, 1, h, dark);
      c.Fill(1, 0, 1, h, light);
    } else {
      c.Fill(0, 0, w, 1, dark);
      c.Fill(0, 1, w, 1, light);
    }
    Layout(e.Image(), vdSkinStates({esNormal}), TRect(), smStretch);
    SetPicture(e.Image(), c);
  }

  // A glyph in the four button faces, never resized, into the element's
  // Image or, for the glyphs that a painter draws over a button of its
  // own, into its Glyph.
  void Glyph(TGlyph glyph, int size, int images = 1, bool asGlyph = false) {
    static const TGlyph kPairs[][2] = {{gPlus, gMinus}};
    TCanvas c = Strip(size, size, images, {fNormal, fHot, fPressed, fDisabled}, [&](TCanvas& c, int x, int y, int i, TFace f) {
      TRgb ink = f == fHot ? Darker(Mix(p.Text, p.Accent, 0.6), 0.1) : f == fDisabled ? p.DisabledText : p.Text;
      // Over a button the hot glyph stands on the hot face, which is light
      // in every skin: it takes a dark shade of that face. Hot or pressed,
      // it reads on its face.
      if (asGlyph && f == fHot) {
        const TRgb face = FaceColor(p, fHot);
        ink = TextOnFace(p, f, Luma(face) > 0.5 ? Darker(face, 0.7) : Lighter(face, 0.8));
      }
      if (asGlyph && f == fPressed) ink = TextOnFace(p, f, ink);
      DrawGlyph(c, images == 2 ? kPairs[0][i] : glyph, x, y, size, size, ink);
    });
    TvdSkinImage& target = asGlyph ? e.Glyph() : e.Image();
    Layout(target, kButtonStates, TRect(), smNoResize);
    SetPicture(target, c);
  }

  // The close button: a button face that stretches, and its cross in the
  // Glyph at its own size, so that no corner of the face cuts through it.
  void CloseButton(int w, int h, int radius) {
    Button(w, h, radius);
    Glyph(gClose, 14, 1, true);
  }

  // The data navigator's glyphs: the moves along a horizontal strip
  // (first, prior page, prior, next, next page, last) and the edits along
  // a vertical one (insert, delete, edit, post, cancel, refresh).
  void Navigator(bool edits) {
    constexpr int kSize = 12, kCount = 6;
    TCanvas c(edits ? kSize : kSize * kCount, edits ? kSize * kCount : kSize);
    const TRgb ink = p.Text;
    for (int i = 0; i < kCount; ++i) {
      const double x = edits ? 0 : i * kSize, y = edits ? i * kSize : 0, half = kSize / 2.0;
      if (edits) {
        static const TGlyph kEdits[] = {gPlus, gMinus, gUp, gCheck, gClose, gDot};
        DrawGlyph(c, kEdits[i], x - 2, y - 2, kSize + 4, kSize + 4, ink);
        continue;
      }
      const bool back = i < 3;
      const TGlyph arrow = back ? gLeft : gRight;
      switch (i) {
        case 0: case 5:  // first, last: a bar at the end
          DrawGlyph(c, arrow, x + (back ? 1 : -1), y, kSize, kSize, ink);
          c.Fill(int(x) + (back ? 2 : kSize - 4), int(y) + 3, 2, kSize - 6, ink);
          break;
        case 1: case 4:  // a page: two arrows
          DrawGlyph(c, arrow, x - half / 2, y, kSize, kSize, ink);
          DrawGlyph(c, arrow, x + half / 2, y, kSize, kSize, ink);
          break;
        default: DrawGlyph(c, arrow, x, y, kSize, kSize, ink);
      }
    }
    Layout(e.Image(), vdSkinStates({esNormal}), TRect(), smNoResize, edits ? ilVertical : ilHorizontal);
    SetPicture(e.Image(), c);
    e.SetImageCount(kCount);
  }

  // Check box: unchecked, checked, grayed; radio button: off, on.
  void Check(bool radio) {
    int size = 13, images = radio ? 2 : 3;
    TCanvas c = Strip(size, size, images, {fNormal, fHot, fPressed, fDisabled}, [&](TCanvas& c, int x, int y, int i, TFace f) {
      // On a dark skin the box sits on a darker content colour: its rim is
      // lighter than the face, or it would vanish, and its fill lightens
      // only a little downward, so that the rim reads (3:1) on both.
      TRgb border = !p.Dark                         ? BorderColor(p, f)
                    : f == fHot || f == fPressed    ? p.Accent
                    : f == fDisabled                ? Mix(p.Face, p.Window, 0.4)
                                                    : Lighter(p.Face, 0.45);
      TRgb fill = f == fPressed ? Mix(p.Content, p.Accent, 0.35) : f == fHot ? Mix(p.Content, p.Accent, 0.15)
                  : f == fDisabled                                ? p.Disabled
                                                                  : p.Content;
      TRgb ink = f == fDisabled ? p.DisabledText : p.Dark ? p.Accent : Darker(p.Caption, 0.2);
      int r = radio ? size / 2 : std::min(2, p.Radius);
      c.RoundRect(x, y, size, size, r, Darker(fill, 0.06), Lighter(fill, p.Dark ? 0.15 : 0.3), border);
      if (radio && i == 1) DrawGlyph(c, gDot, x, y, size, size, ink);
      if (!radio && i == 1) DrawGlyph(c, gCheck, x, y, size, size, ink);
      if (!radio && i == 2) c.Fill(x + 3, y + 3, size - 6, size - 6, WithAlpha(ink, 150));
    });
    Layout(e.Image(), kButtonStates, TRect(), smNoResize);
    SetPicture(e.Image(), c);
    e.SetImageCount(images);
    e.SetTextColor(ToColorRef(p.Text));
  }

  // The calendar's clock: the dial with its hour marks (the painter draws
  // the hands over it in the face's text colour), and a glass that only
  // lightens its upper half, so the hands show through.
  void Clock(bool glass) {
    const int size = 64;
    const double centre = size / 2.0, radius = size / 2.0 - 1;
    TCanvas c(size, size);
    if (glass) {
      c.Disc(centre, centre * 0.72, radius * 0.62, WithAlpha(TRgb{255, 255, 255, 255}, uint8_t(p.Dark ? 28 : 46)));
    } else {
      c.Disc(centre, centre, radius, p.Border);
      c.Disc(centre, centre, radius - 2, p.Content);
      for (int mark = 0; mark < 12; ++mark) {
        const double angle = mark * 3.14159265358979 / 6;
        c.Disc(centre + std::sin(angle) * (radius - 7), centre - std::cos(angle) * (radius - 7),
               mark % 3 == 0 ? 2.2 : 1.3, p.ContentText);
      }
      e.SetTextColor(ToColorRef(p.Dark ? p.Accent : Darker(p.Caption, 0.2)));
    }
    Layout(e.Image(), vdSkinStates({esNormal}), TRect(), smStretch);
    SetPicture(e.Image(), c);
  }

  // The four arrow buttons of scroll bars: up, down, left, right.
  void ScrollButton() {
    int size = 17;
    static const TGlyph kArrows[] = {gUp, gDown, gLeft, gRight};
    TCanvas c = Strip(size, size, 4, {fNormal, fHot, fPressed, fDisabled}, [&](TCanvas& c, int x, int y, int i, TFace f) {
      if (f != fNormal) DrawFace(c, x, y, size, size, p, FaceColor(p, f), BorderColor(p, f), std::min(2, p.Radius));
      else c.RoundRect(x, y, size, size, std::min(2, p.Radius), Lighter(p.Face, 0.3), p.Face, Mix(p.Border, p.Face, 0.4));
      DrawGlyph(c, kArrows[i], x, y, size, size, GlyphColor(p, f));
    });
    Layout(e.Image(), kButtonStates, TRect(3, 3, 3, 3), smStretch);
    SetPicture(e.Image(), c);
    e.SetImageCount(4);
  }

  void ScrollThumb(bool vertical) {
    int w = vertical ? 17 : 24, h = vertical ? 24 : 17;
    TCanvas c = Strip(w, h, 1, {fNormal, fHot, fPressed, fDisabled}, [&](TCanvas& c, int x, int y, int, TFace f) {
      DrawFace(c, x + (vertical ? 1 : 0), y + (vertical ? 0 : 1), w - (vertical ? 2 : 0), h - (vertical ? 0 : 2), p,
               FaceColor(p, f), BorderColor(p, f), std::min(3, p.Radius));
    });
    Layout(e.Image(), kButtonStates, vertical ? TRect(3, 5, 3, 5) : TRect(5, 3, 5, 3), smStretch);
    SetPicture(e.Image(), c);
  }

  void ScrollTrack(bool vertical) {
    int w = vertical ? 17 : 8, h = vertical ? 8 : 17;
    TCanvas c(w * 2, h);
    for (int i = 0; i < 2; ++i) {
      TRgb base = i == 0 ? Mix(p.Window, p.Face, 0.35) : Mix(p.Face, p.Accent, 0.3);
      if (vertical) c.HorizontalGradient(i * w, 0, w, h, Darker(base, 0.06), Lighter(base, 0.15));
      else c.VerticalGradient(i * w, 0, w, h, Darker(base, 0.06), Lighter(base, 0.15));
    }
    Layout(e.Image(), vdSkinStates({esNormal, esPressed}), TRect(), smStretch);
    SetPicture(e.Image(), c);
  }

  void Grip() {
    int size = 12;
    TCanvas c(size, size);
    for (int row = 0; row < 3; ++row)
      for (int col = 2 - row; col < 3; ++col) {
        c.Fill(3 + col * 3, 3 + row * 3, 2, 2, Lighter(p.Window, 0.7));
        c.Fill(2 + col * 3, 2 + row * 3, 2, 2, Darker(p.Face, 0.4));
      }
    Layout(e.Image(), vdSkinStates({esNormal}), TRect(), smNoResize);
    SetPicture(e.Image(), c);
  }

  void Progress(bool chunk, bool vertical) {
    int size = 12;
    TCanvas c(size, size);
    if (chunk) {
      TRgb a = p.Dark ? p.Accent : Mix(p.Accent, p.Caption, 0.3);
      if (vertical) c.HorizontalGradient(0, 0, size, size, Lighter(a, 0.35), Darker(a, 0.1));
      else c.VerticalGradient(0, 0, size, size, Lighter(a, 0.35), Darker(a, 0.1));
      Layout(e.Image(), vdSkinStates({esNormal}), TRect(1, 1, 1, 1), smStretch);
    } else {
      c.RoundRect(0, 0, size, size, std::min(2, p.Radius), Darker(p.Content, 0.06), p.Content, p.Border);
      Layout(e.Image(), vdSkinStates({esNormal}), TRect(3, 3, 3, 3), smStretch);
      e.SetContentOffset(TRect(2, 2, 2, 2));
    }
    SetPicture(e.Image(), c);
  }

  void Icon(int size) {
    TCanvas c(size, size);
    int r = std::max(2, size / 6);
    c.RoundRect(0, 0, size, size, r, Lighter(p.Caption, 0.3), Darker(p.Caption, 0.15), Darker(p.Caption, 0.5));
    int inner = size / 5;
    c.RoundRect(inner, inner + size / 8, size - 2 * inner, size - 2 * inner - size / 8, std::max(1, r / 2),
                Lighter(p.Window, 0.2), p.Window, Darker(p.Face, 0.3));
    c.Disc(size * 0.68, size * 0.62, size * 0.14, p.Accent);
    Layout(e.Image(), vdSkinStates({esNormal}), TRect(), smNoResize);
    SetPicture(e.Image(), c);
  }

  // Six row indicator glyphs: arrow, star, pencil, asterisk, ...
  void Indicators() {
    int size = 10;
    TCanvas c(size * 6, size);
    TRgb ink = p.Text;
    DrawGlyph(c, gRight, 0, 0, size, size, ink);
    DrawGlyph(c, gPlus, size, 0, size, size, ink);
    DrawGlyph(c, gDot, size * 2, 0, size, size, ink);
    DrawGlyph(c, gCheck, size * 3, 0, size, size, ink);
    DrawGlyph(c, gClose, size * 4, 0, size, size, ink);
    DrawGlyph(c, gMinus, size * 5, 0, size, size, ink);
    Layout(e.Image(), vdSkinStates({esNormal}), TRect(), smNoResize);
    SetPicture(e.Image(), c);
    e.SetImageCount(6);
  }
};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

TGlyph ArrowOf(const std::string& name) {
  if (Contains(name, "Up") || Contains(name, "Top")) return gUp;
  if (Contains(name, "Left") || Contains(name, "Prev")) return gLeft;
  if (Contains(name, "Right") || Contains(name, "Next")) return gRight;
  if (Contains(name, "Pin")) return gPin;
  if (Contains(name, "Close")) return gClose;
  return gDown;
}

TGlyph CaptionGlyphOf(const std::string& name) {
  if (Contains(name, "Help")) return gHelp;
  if (Contains(name, "Minimize")) return gMinimize;
  if (Contains(name, "Maximize")) return gMaximize;
  if (Contains(name, "Restore")) return gRestore;
  return gClose;
}

void BuildElement(const TPalette& p, const std::string& group, const std::string& name, TvdSkinElement& e) {
  TBuilder b{p, e};
  bool vertical = Contains(name, "Vert") || Contains(name, "Left") || Contains(name, "Right");
  if (name == "SkinIcon") return b.Icon(16);
  if (name == "SkinIconLarge") return b.Icon(48);
  if (name == "FormContent") {
    e.SetColor(ToColorRef(p.Window));
    e.SetTextColor(ToColorRef(p.Text));
    return;
  }
  if (name == "FormCaption" || name == "SmallFormCaption") return b.Caption(name == "SmallFormCaption" ? 20 : 28, group == "Ribbon");
  if (Contains(name, "FrameLeft") || Contains(name, "FrameRight")) return b.FrameSide(true);
  if (Contains(name, "FrameBottom")) return b.FrameSide(false);
  if (group == "Form" || Contains(name, "MDIButton"))
    return b.CaptionButton(CaptionGlyphOf(name), name == "SmallFormButtonClose" ? 14 : 18);
  if (name == "Checkbox" || name == "PopupMenuCheck") return b.Check(false);
  if (name == "RadioButton") return b.Check(true);
  if (name == "ClockFace" || name == "ClockGlass") return b.Clock(name == "ClockGlass");
  if (name == "ScrollButton") return b.ScrollButton();
  if (name == "ScrollThumbVert") return b.ScrollThumb(true);
  if (name == "ScrollThumbHorz") return b.ScrollThumb(false);
  if (name == "ScrollContentVert") return b.ScrollTrack(true);
  if (name == "ScrollContentHorz") return b.ScrollTrack(false);
  if (name == "PlusMinus") return b.Glyph(gPlus, 9, 2), e.SetImageCount(2);
  if (name == "IndicatorImages") return b.Indicators();
  if (Contains(name, "SizeGrip")) return b.Grip();
  if (Contains(name, "ProgressChunk")) return b.Progress(true, vertical);
  if (Contains(name, "ProgressBorder")) return b.Progress(false, vertical);
  if (name == "Navigator" || name == "NavigatorVert") return b.Navigator(name == "NavigatorVert");
  // The edit buttons' glyphs go where the painter reads them, over the
  // button it draws.
  if (name == "ComboButtonGlyph" || Contains(name, "Spin")) return b.Glyph(ArrowOf(name), 12, 1, true);
  if (Contains(name, "Glyph") || Contains(name, "Arrow") || name == "DockWindowButtonGlyphs")
    return b.Glyph(ArrowOf(name), 9);
  if (Contains(name, "Separator") || Contains(name, "Line") || Contains(name, "Splitter") ||
      name == "AppointmentRightBorder")
    return b.Line(vertical);
  if (Contains(name, "GroupPanel")) return b.GroupPanel(Contains(name, "Caption"));
  if (name == "CloseButton") return b.CloseButton(24, 22, p.Radius);
  if (name == "Button" || Contains(name, "EditorButton") || Contains(name, "CloseButton"))
    return b.Button(group == "Ribbon" ? 22 : 24, 22, p.Radius, Contains(name, "Close") ? gClose : gNone,
                    name == "Button" && group == "Common");
  bool tab = Contains(name, "Tab") && !Contains(name, "Pane") && !Contains(name, "Panel") &&
             !Contains(name, "Background");
  // A header is short and its caption fills most of its height, the upper
  // half too, where a face's shine lies: a light caption cannot read on
  // that, so under light text the headers (and the filler after the last
  // one) have no shine. The header's colour is what the painter answers
  // for the skin's headers.
  if (name == "Header" || name == "HeaderSpecial") {
    TPalette header = p;
    if (colorcontrast::Luminance(Packed(p.Text)) > 0.18) header.Gloss = 0;
    TBuilder{header, e}.Button(20, 20, std::min(p.Radius, 3));
    if (name == "Header") e.SetColor(ToColorRef(p.Face));
    return;
  }
  if (tab || Contains(name, "Button") || Contains(name, "Header") || Contains(name, "Item") ||
      Contains(name, "Link") || Contains(name, "Thumb") || name == "Category" || name == "RowHeader" ||
      name == "GroupRow" || name == "FooterCell" || name == "KeyTip" || Contains(name, "Selected"))
    return b.Button(20, 20, std::min(p.Radius, 3));
  bool framed = Contains(name, "Border") || Contains(name, "Window") || Contains(name, "Popup") ||
                Contains(name, "Pane") || Contains(name, "Client") || Contains(name, "Record");
  TRgb fill = Contains(name, "Bar") || Contains(name, "Menu") || Contains(name, "Dock") ? p.Face
              : Contains(name, "Content") || name == "AllDayArea" || Contains(name, "Appointment") ? p.Content
                                                                                                  : p.Window;
  b.Panel(fill, framed ? p.Border : Darker(fill, 0.18), framed ? std::min(p.Radius, 4) : 0, !framed);
  e.SetTextColor(ToColorRef(p.Text));
}

// Colours and values that the painters read from groups and elements.
void AddValues(const TPalette& p, TvdSkin& skin) {
  auto color = [&](const char* group, const char* name, TRgb c) {
    skin.GetGroupByName(group)->Properties().AddColor(name, ToColorRef(c));
  };
  color("Form", "TextColorInactive", InactiveCaptionText(p));
  color("Form", "TextShadowColor", Darker(p.Caption, 0.5));
  color("Editors", "TextColor", p.ContentText);
  color("Editors", "TextDisabledColor", p.DisabledText);
  color("Editors", "TextInactiveColor", p.ContentText);
  color("Editors", "TextReadOnlyColor", p.ContentText);
  color("Editors", "BackgroundColor", p.Content);
  color("Editors", "BackgroundDisabledColor", Mix(p.Content, p.Window, 0.6));
  color("Editors", "BackgroundInactiveColor", p.Content);
  color("Editors", "BackgroundReadOnlyColor", Mix(p.Content, p.Window, 0.3));
  // A link stands on the content: the caption's or the accent's hue, made
  // to read there (a light skin's pale caption does not, on white).
  color("Editors", "HyperLinkTextColor",
        ReadableOn(p.Content, p.Content, p.Dark ? Lighter(p.Accent, 0.2) : Darker(p.Caption, 0.2)));
  color("Editors", "ProgressBarEmptyTextColor", p.ContentText);
  color("Editors", "ProgressBarFilledTextColor", p.CaptionText);
  // The calendar's cells read on the content colour; a selected day in
  // the selection's colours, the other months' days faded.
  color("Editors", "CalendarDayTextColor", p.ContentText);
  color("Editors", "CalendarTodayTextColor", p.ContentText);
  // The faded days still read; a selected day's text is white or the
  // skin's, whichever reads on the selection, and a selection neither reads
  // on goes toward black until white does.
  color("Editors", "CalendarInactiveDayTextColor",
        ReadableOn(p.Content, p.Content, Mix(p.ContentText, p.Content, 0.55)));
  color("Editors", "CalendarHolidayTextColor", p.Dark ? TRgb{240, 110, 100, 255} : TRgb{200, 30, 30, 255});
  const TRgb white{255, 255, 255, 255};
  const bool whiteDay = Luma(p.Selection) < 0.55;
  const TRgb dayText = whiteDay ? white : p.Text;
  TRgb selectedDay = p.Selection;
  for (int step = 0; step < 20 && colorcontrast::Contrast(Packed(dayText), Packed(selectedDay)) < kTextContrast; ++step)
    selectedDay = whiteDay ? Darker(selectedDay, 0.06) : Lighter(selectedDay, 0.1);
  color("Editors", "CalendarSelectedDayColor", selectedDay);
  color("Editors", "CalendarSelectedDayTextColor", dayText);
  color("Editors", "CalendarSeparatorColor", Mix(p.ContentText, p.Content, 0.7));
  color("Editors", "CalendarTodayFrameColor", p.Accent);
  color("Bars", "DisabledTextColor", p.DisabledText);
  TvdSkinElement* button = skin.GetGroupByName("Common")->GetElementByName("Button");
  button->Properties().AddColor("DisabledText", ToColorRef(p.DisabledText));
  // The hot and pressed faces are light on a dark skin too (the accent
  // shows through): their captions are chosen to read on them.
  button->Properties().AddColor("TextColorHot", ToColorRef(TextOnFace(p, fHot, p.Dark ? p.Text : Darker(p.Text, 0.2))));
  button->Properties().AddColor("TextColorPressed", ToColorRef(TextOnFace(p, fPressed, p.Text)));
  // The calculator's keys are push buttons: each group of keys keeps its
  // hue (editing maroon, memory and arithmetic red, digits blue,
  // scientific navy), made to read on the skin's button face. Their
  // captions are small (a lone "*" a few pixels high): they are held to
  // the guidelines' stricter 7:1.
  const std::pair<const char*, TRgb> calcColors[] = {
      {"CalcEditEditingOperationTextColor", TRgb{128, 0, 0, 255}},
      {"CalcEditMemoryOperationTextColor", TRgb{255, 0, 0, 255}},
      {"CalcEditDigitTextColor", TRgb{0, 0, 255, 255}},
      {"CalcEditArithmeticOperationTextColor", TRgb{255, 0, 0, 255}},
      {"CalcEditScientificOperationTextColor", TRgb{0, 0, 128, 255}}};
  for (const auto& [name, hue] : calcColors) color("Editors", name, TextOnFace(p, fNormal, hue, 7.0));
  button->Properties().AddColor("TextColorDisabled", ToColorRef(p.DisabledText));
  skin.GetGroupByName("Editors")->GetElementByName("EditorButton")->Properties().Add<TvdSkinBooleanProperty>(
      "MergeBorders");
}

}  // namespace

std::unique_ptr<TvdSkin> BuildSkin(const TSkinEntry& entry) {
  TPalette p = MakePalette(SeedOf(entry.Name));
  auto skin = std::make_unique<TvdSkin>(entry.Name);
  skin->BeginUpdate();
  TRgb header = Mix(p.Face, p.Window, 0.3);
  // An edit's frame: on a dark skin a light rim, as the content is darker
  // than the window.
  TRgb containerBorder = p.Dark ? Lighter(p.Face, 0.2) : p.Border;
  const TRgb colors[] = {containerBorder, p.Accent, p.Content, p.Content, Mix(p.Content, p.Face, 0.25), p.ContentText,
                         p.Text, p.Accent, header, p.Text, p.Window, p.Selection,
                         ReadableOn(p.Selection, p.Selection, p.Dark ? TRgb{255, 255, 255, 255} : p.Text)};
  for (size_t i = 0; i < SkinColorNames().size(); ++i) skin->Colors().AddColor(SkinColorNames()[i], ToColorRef(colors[i]));
  skin->Properties().Add<TvdSkinWideStringProperty>("DisplayName")->SetValue(entry.DisplayName);
  if (!IsUserSkin(entry)) skin->Properties().Add<TvdSkinStringProperty>("SkinGroupName")->SetValue(entry.GroupName);
  for (const TGroupEntry& g : GroupEntries()) {
    TvdSkinControlGroup* group = skin->AddGroup(g.Name);
    for (const char* name : g.Elements)
      if (SkinHasElement(entry, g.Name, name)) BuildElement(p, g.Name, name, *group->AddElement(name));
  }
  AddValues(p, *skin);
  skin->EndUpdate();
  return skin;
}

std::vector<uint8_t> DefaultSkinIcon(bool large) {
  TPalette p = MakePalette(SeedOf("defaultuserskindata"));
  TvdSkinElement element(nullptr, "SkinIcon");
  TBuilder{p, element}.Icon(large ? 48 : 16);
  return element.Image().Picture().Bytes();
}
