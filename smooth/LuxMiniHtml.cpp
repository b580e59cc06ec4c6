#include "smooth/LuxMiniHtml.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace {

constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string UpperText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

// Leading digits as a number; anything else counts 0. Large values stop at
// a bound that no screen reaches, so that sums of them cannot overflow.
int LeadingNumber(std::string_view s) {
  constexpr int kLimit = 1000000;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = std::min(kLimit, value * 10 + (c - '0'));
  }
  return value;
}

// --- Entities ----------------------------------------------------------------------------

struct TEntity {
  std::string_view Name;  // without '&' and ';'
  char Character;         // Windows-1252
};
// Replaced in the whole text, tags too, until none is left.
constexpr std::array<TEntity, 9> kTextEntities{{{"amp", '&'},
                                                {"quot", '"'},
                                                {"sect", '\xA7'},
                                                {"permil", '\x89'},
                                                {"reg", '\xAE'},
                                                {"copy", '\xA9'},
                                                {"para", '\xB6'},
                                                {"trade", '\x99'},
                                                {"euro", '\x80'}}};
// Replaced in text runs.
constexpr std::array<TEntity, 3> kRunEntities{{{"nbsp", ' '}, {"lt", '<'}, {"gt", '>'}}};

// The run entity at text[at] (an '&'): its character and length, or 0.
size_t MatchEntity(std::string_view text, size_t at, char& character) {
  for (const TEntity& e : kRunEntities) {
    const size_t length = e.Name.size() + 2;
    if (text.size() - at >= length && text.compare(at + 1, e.Name.size(), e.Name) == 0 &&
        text[at + 1 + e.Name.size()] == ';') {
      character = e.Character;
      return length;
    }
  }
  return 0;
}

// The text entities replaced until none is left, in one pass: only the '&'
// that "&amp;" leaves can start a new one, with what follows it, so each
// ';' need only be looked at once, against the text since the last '&'.
// "&amp;lt;" becomes "&lt;", which a run then shows as "<".
void ReplaceTextEntities(std::string_view source, std::string& out) {
  size_t amp = std::string::npos;  // the last '&' of out
  for (const char c : source) {
    out += c;
    if (c == '&') {
      amp = out.size() - 1;
      continue;
    }
    if (c != ';' || amp == std::string::npos) continue;
    const std::string_view name = std::string_view(out).substr(amp + 1, out.size() - amp - 2);
    const auto e = std::find_if(kTextEntities.begin(), kTextEntities.end(),
                                [name](const TEntity& entity) { return entity.Name == name; });
    if (e == kTextEntities.end()) continue;
    out.resize(amp);
    out += e->Character;
    amp = e->Character == '&' ? out.size() - 1 : std::string::npos;
  }
}

// The text between the first pair of double quotes from `from` on (a
// missing closing quote: up to the end).
std::string_view QuotedValue(std::string_view tag, size_t from) {
  const size_t quote = tag.find('"', from);
  if (quote == std::string_view::npos) return {};
  const size_t end = tag.find('"', quote + 1);
  return tag.substr(quote + 1, end == std::string_view::npos ? std::string_view::npos : end - quote - 1);
}

// Where upper-case `name` first occurs in text, letters compared without
// case.
size_t FindNoCase(std::string_view text, std::string_view name) {
  if (name.empty()) return 0;
  if (name.size() > text.size()) return std::string_view::npos;
  // Only where the first letter matches are the others compared.
  const char first = name[0], firstLower = Lower(first);
  const size_t last = text.size() - name.size();
  for (size_t i = 0; i <= last; ++i) {
    if (text[i] != first && text[i] != firstLower) continue;
    size_t k = 1;
    while (k < name.size() && Upper(text[i + k]) == name[k]) ++k;
    if (k == name.size()) return i;
  }
  return std::string_view::npos;
}

// Whether text is upper-case `name`, letters compared without case.
bool EqualNoCase(std::string_view text, std::string_view name) {
  return text.size() == name.size() &&
         std::equal(text.begin(), text.end(), name.begin(), [](char c, char n) { return Upper(c) == n; });
}

// The value of the attribute whose name (of `length` letters) stands at
// tag[at]: see HtmlAttribute. A name without a quote after it gives an
// empty value that still points into the tag, so that it reads as present.
std::string_view AttributeValueAt(std::string_view tag, size_t at, size_t length) {
  if (tag.find('"', at + length) == std::string_view::npos) return tag.substr(tag.size());
  return QuotedValue(tag, at + length);
}

// Upper-case attribute names that a tag reads together and, for each byte,
// the names that may start with it in either case: the other bytes are
// passed over at one look-up each.
template <size_t N>
struct TAttributeNames {
  static_assert(N <= 8);
  std::array<std::string_view, N> Names;
  std::array<uint8_t, 256> Starts{};
  constexpr explicit TAttributeNames(const std::array<std::string_view, N>& names) : Names(names) {
    for (size_t n = 0; n < N; ++n) {
      Starts[uint8_t(names[n][0])] |= uint8_t(1u << n);
      Starts[uint8_t(Lower(names[n][0]))] |= uint8_t(1u << n);
    }
  }
};

// The values of several attributes, as HtmlAttribute finds them, in one
// pass over the tag: each name's first occurrence counts.
template <size_t N>
std::array<std::string_view, N> TagAttributes(std::string_view tag, const TAttributeNames<N>& set) {
  std::array<std::string_view, N> values{};
  unsigned wanted = (1u << N) - 1;
  for (size_t i = 0; i < tag.size() && wanted != 0; ++i) {
    for (unsigned candidates = set.Starts[uint8_t(tag[i])] & wanted; candidates != 0; candidates &= candidates - 1) {
      const unsigned n = unsigned(std::countr_zero(candidates));
      const std::string_view name = set.Names[n];
      if (name.size() > tag.size() - i) continue;
      size_t k = 1;
      while (k < name.size() && Upper(tag[i + k]) == name[k]) ++k;
      if (k < name.size()) continue;
      values[n] = AttributeValueAt(tag, i, name.size());
      wanted &= ~(1u << n);
    }
  }
  return values;
}

// --- Tags --------------------------------------------------------------------------------

struct TTagName {
  std::string_view Name;
  THtmlTag Tag;
};
constexpr std::array<TTagName, 22> kTagNames{{{"A", THtmlTag::A},       {"B", THtmlTag::B},
                                              {"BODY", THtmlTag::Body}, {"BR", THtmlTag::Br},
                                              {"BLINK", THtmlTag::Blink}, {"E", THtmlTag::E},
                                              {"FONT", THtmlTag::Font}, {"HI", THtmlTag::Hi},
                                              {"HR", THtmlTag::Hr},     {"I", THtmlTag::I},
                                              {"IND", THtmlTag::Ind},   {"IMG", THtmlTag::Img},
                                              {"LI", THtmlTag::Li},     {"OFS", THtmlTag::Ofs},
                                              {"P", THtmlTag::P},       {"S", THtmlTag::S},
                                              {"SHAD", THtmlTag::Shad}, {"SUB", THtmlTag::Sub},
                                              {"SUP", THtmlTag::Sup},   {"U", THtmlTag::U},
                                              {"UL", THtmlTag::Ul},     {"Z", THtmlTag::Z}}};

void ParseTagName(THtmlToken& token) {
  std::string_view t = token.Text;
  size_t i = 0;
  if (i < t.size() && t[i] == '/') {
    token.Closing = true;
    ++i;
  }
  size_t end = i;
  while (end < t.size() && ((t[end] >= 'A' && t[end] <= 'Z') || (t[end] >= 'a' && t[end] <= 'z'))) ++end;
  const std::string_view name = t.substr(i, end - i);
  for (const TTagName& n : kTagNames)
    if (EqualNoCase(name, n.Name)) token.Tag = n.Tag;
}

// An attribute's colour: "#RRGGBB" (in either case) or a colour name.
TColor AttributeColor(std::string_view value) {
  if (value.empty() || value[0] != '#') return HtmlColorByName(value);
  // The hex reader wants upper case; it looks at "#RRGGBB" only.
  std::array<char, 7> upper{};
  const size_t n = std::min(value.size(), upper.size());
  std::transform(value.begin(), value.begin() + std::ptrdiff_t(n), upper.begin(), Upper);
  return HtmlHexColor(std::string_view(upper.data(), n));
}

}  // namespace

bool ReplaceFirstNoCase(std::string_view find, std::string_view replacement, std::string& text) {
  if (find.empty()) return false;
  const size_t at = FindNoCase(text, UpperText(find));
  if (at == std::string_view::npos) return false;
  text.replace(at, find.size(), replacement);
  return true;
}

TColor HtmlColorByName(std::string_view name) {
  struct TNamed {
    std::string_view Name;
    uint32_t Value;
  };
  static constexpr TNamed kNames[] = {
      {"clred", 0x0000FF},           {"clblack", 0x000000},         {"clblue", 0xFF0000},
      {"clgreen", 0x008000},         {"claqua", 0xFFFF00},          {"clyellow", 0x00FFFF},
      {"clfuchsia", 0xFF00FF},       {"clwhite", 0xFFFFFF},         {"cllime", 0x00FF00},
      {"clsilver", 0xC0C0C0},        {"clgray", 0x808080},          {"clolive", 0x008080},
      {"clnavy", 0x800000},          {"clpurple", 0x800080},        {"clteal", 0x808000},
      {"clmaroon", 0x000080},        {"clbackground", 0xFF000001},  {"clactivecaption", 0xFF000002},
      {"clinactivecaption", 0xFF000003}, {"clmenu", 0xFF000004},    {"clwindow", 0xFF000005},
      {"clwindowframe", 0xFF000006}, {"clmenutext", 0xFF000007},    {"clwindowtext", 0xFF000008},
      {"clcaptiontext", 0xFF000009}, {"clactiveborder", 0xFF00000A}, {"clinactiveborder", 0xFF00000B},
      {"clappworkspace", 0xFF00000C}, {"clhighlight", 0xFF00000D},  {"clhighlighttext", 0xFF00000E},
      {"clbtnface", 0xFF00000F},     {"clbtnshadow", 0xFF000010},   {"clgraytext", 0xFF000011},
      {"clbtntext", 0xFF000012},     {"clinactivecaptiontext", 0xFF000013}, {"clbtnhighlight", 0xFF000014},
      {"cl3ddkshadow", 0xFF000015},  {"cl3dlight", 0xFF000016},     {"clinfotext", 0xFF000017},
      {"clinfobk", 0xFF000018}};
  for (const TNamed& n : kNames)
    if (n.Name.size() == name.size() &&
        std::equal(name.begin(), name.end(), n.Name.begin(), [](char c, char l) { return Lower(c) == l; }))
      return TColor(n.Value);
  return 0;
}

TColor HtmlHexColor(std::string_view text) {
  // Each digit at or above 'A' counts as its code minus 55, any other as its
  // code minus 48; missing digits count 0.
  auto digit = [&](size_t i) -> int {
    if (i >= text.size()) return 0;
    const int c = uint8_t(text[i]);
    return c >= 'A' ? c - 55 : c - 48;
  };
  // A pair out of 0-255 (a digit outside 0-F) carries into the next byte,
  // as the sum RR + GG * 256 + BB * 65536 gives it.
  auto pair = [&](size_t i) { return int64_t(16 * digit(i) + digit(i + 1)); };
  return TColor(uint32_t(pair(1) + pair(3) * 256 + pair(5) * 65536));
}

std::string_view HtmlAttribute(std::string_view tag, std::string_view name) {
  const size_t at = FindNoCase(tag, name);
  return at == std::string_view::npos ? std::string_view() : AttributeValueAt(tag, at, name.size());
}

std::vector<THtmlToken> TokenizeMiniHtml(std::string_view source, bool wordWrap) {
  // The text made ready once: its entities replaced, "<#" for a lone '#'
  // (the first such pair loses its '<', and the first '>' after it goes
  // too), LF dropped and CR as "<BR>", all before tags are told from text.
  std::string prepared;
  std::string_view text = source;
  if (source.find_first_of("&#\r\n") != std::string_view::npos) {
    std::string decoded;
    std::string_view from = source;
    if (source.find('&') != std::string_view::npos) {
      decoded.reserve(source.size());
      ReplaceTextEntities(source, decoded);
      from = decoded;
    }
    std::string escaped;
    if (const size_t hash = from.find("<#"); hash != std::string_view::npos) {
      escaped.assign(from);
      escaped.erase(hash, 1);
      if (const size_t close = escaped.find('>', hash + 1); close != std::string::npos) escaped.erase(close, 1);
      from = escaped;
    }
    prepared.reserve(from.size());
    for (const char c : from) {
      if (c == '\r') prepared += "<BR>";
      else if (c != '\n') prepared += c;
    }
    text = prepared;
  }

  // Each token starts at a '<', or after a blank or a tag: room for
  // all of them at once spares the copies of a growing vector.
  std::vector<THtmlToken> tokens;
  tokens.reserve(1 + 2 * size_t(std::count_if(text.begin(), text.end(), [](char c) { return c == '<' || c == ' '; })));
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<') {
      if (i + 1 == text.size()) break;  // a lone '<' at the end
      // A tag without its '>' runs to the end of the text.
      size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos) close = text.size();
      THtmlToken& t = tokens.emplace_back();
      t.IsTag = true;
      t.Text.assign(text.substr(i + 1, close - i - 1));
      t.Offset = uint32_t(i);
      ParseTagName(t);
      i = close + 1;
    } else {
      THtmlToken& t = tokens.emplace_back();
      t.Offset = uint32_t(i);
      // Plain stretches are appended whole; entities between them.
      size_t start = i;
      auto flush = [&] { t.Text.append(text.substr(start, i - start)); };
      while (i < text.size() && text[i] != '<') {
        const char d = text[i];
        char decoded;
        size_t length = 0;
        if (d == '&' && (length = MatchEntity(text, i, decoded)) != 0) {
          flush();
          t.Text += decoded;
          i += length;
          start = i;
          continue;
        }
        ++i;
        if (d == ' ' && wordWrap) {
          t.EndsWithBlank = true;
          break;
        }
      }
      flush();
    }
  }
  return tokens;
}

// --- Layout ------------------------------------------------------------------------------

namespace {

enum class TAlign : uint8_t { Left, Center, Right };

// Everything a tag can change, carried from one line to the next.
struct TState {
  TMiniHtmlFont Font;
  TColor Background = kHtmlNoColor;
  bool Sub = false, Sup = false, Shadow = false, Error = false, Hidden = false;
  bool InAnchor = false;
  std::string AnchorName;
  int AnchorCount = 0;
  int ListLevel = 0;
  int Offset = 0;  // OFS
  TAlign Align = TAlign::Left;
  int Indent = 0;
  // What closing tags put back.
  TColor AnchorColor = 0, AnchorBackground = kHtmlNoColor;
  TColor FontColor = 0, FontBackground = kHtmlNoColor;
  TColor HiColor = 0, HiBackground = kHtmlNoColor;
  TColor ParagraphBackground = kHtmlNoColor;
};

// What measuring one line found.
struct TLine {
  size_t End = 0;  // token after the line
  // Width: what the runs, images and bullets add up to (an indent raises it),
  // or the furthest x reached when that lies further (an offset moved
  // forward, a bullet's picture wider than its indent), so that the line's
  // record holds all it draws.
  int Width = 0, Height = 0, SubExtra = 0, SupExtra = 0, Tallest = 0;
  int Sum = 0;  // the widths added up alone
  bool Content = false;  // a run or an image
  bool Broken = false;   // ended by a tag (BR, HR, ...) rather than by the text
};

constexpr int kBulletIndent = 12;

// The attributes each tag reads. " COLOR" with its blank, so that BGCOLOR
// does not count as it.
constexpr TAttributeNames<2> kBodyAttributes({"BGCOLOR", "BGCOLORTO"});
constexpr TAttributeNames<4> kFontAttributes({"FACE", " COLOR", "BGCOLOR", "SIZE"});
constexpr TAttributeNames<3> kParagraphAttributes({"ALIGN", "INDENT", "BGCOLORTO"});
// An IMG with "WRAP" anywhere in it gives its line the text's height: the
// value found for it is not null then, though it may be empty.
constexpr TAttributeNames<4> kImageAttributes({"SRC", "WIDTH", "HEIGHT", "WRAP"});
constexpr TAttributeNames<3> kItemAttributes({"TYPE", " COLOR", "NAME"});
constexpr size_t kMostAttributes = 4;
constexpr TColor kHighlight = TColor(0xFF00000D), kHighlightText = TColor(0xFF00000E);
constexpr TColor kErrorColor = 0x0000FF;

class TLayout {
 public:
  TLayout(std::string_view text, const TMiniHtmlParams& params, TMiniHtmlMeasurer& measurer)
      : params_(params), measurer_(measurer), tokens_(TokenizeMiniHtml(text, params.WordWrap)) {
    BuildUnderlineMarks();
  }

  TMiniHtmlLayout Run() {
    TState state;
    state.Font = params_.Font;
    state.FontColor = state.AnchorColor = state.HiColor = params_.Font.Color;
    // Mostly one thing to draw per run, image, bullet or rule: room for them
    // at once (not for every token: a text of tags alone draws nothing).
    if (!params_.MeasureOnly)
      result_.Ops.reserve(8 + size_t(std::count_if(tokens_.begin(), tokens_.end(), [](const THtmlToken& t) {
                            return !t.IsTag || t.Tag == THtmlTag::Img || t.Tag == THtmlTag::Li || t.Tag == THtmlTag::Hr;
                          })));
    const int lineLeft = params_.Rect.Left + 1;
    int y = params_.Rect.Top, total = 0;
    size_t pos = 0;
    while (pos < tokens_.size()) {
      const TState before = state;
      const int startOffset = state.Offset;
      TLine line = Step(pos, tokens_.size(), state, false, 0, 0, TLine{});
      if (line.End <= pos) line.End = pos + 1;  // every line takes a token
      if (!line.Content && line.Broken && line.Height == 0) line.Height = GhHeight(before.Font);
      if (line.End < tokens_.size()) line.Height += params_.LineSpacing;
      int left = lineLeft + startOffset;
      const int right = params_.Rect.Right;
      if (state.Align == TAlign::Right) left = std::max(left, right - line.Width);
      else if (state.Align == TAlign::Center && right - left - line.Width > 0) left += (right - left - line.Width) / 2;
      left += state.Indent;
      const int full = line.Height + line.SubExtra + line.SupExtra;
      result_.Lines.push_back({{left, y, left + line.Width, y + full}, line.Height, line.SubExtra, line.SupExtra,
                               line.Tallest, result_.Ops.size()});
      if (!params_.MeasureOnly) {
        state = before;
        Step(pos, line.End, state, true, left, y, line);
      }
      result_.Width = std::max(result_.Width, line.Width);
      total += full;
      y += full;
      pos = line.End;
      if (!params_.MeasureOnly && y + GhHeight(state.Font) > params_.Rect.Bottom) break;
    }
    result_.Height = (total > 0 ? total : GhHeight(params_.Font)) + 2;
    return std::move(result_);
  }

 private:
  int GhHeight(const TMiniHtmlFont& font) { return measurer_.MeasureRun("gh", font).Height; }

  // The attributes `names` of tag t, read from the tag each time, so that
  // drawing a line reads them again as measuring it did.
  template <size_t N>
  std::array<std::string_view, N> Attributes(const THtmlToken& t, const TAttributeNames<N>& names) {
    static_assert(N <= kMostAttributes);
    return TagAttributes(t.Text, names);
  }

  // For each token, whether the next blank of the text after it comes
  // before the next closing anchor: an underlined run then takes a "_", so
  // that the underline crosses the blank. One pass from the end.
  void BuildUnderlineMarks() {
    const bool underlines = std::any_of(tokens_.begin(), tokens_.end(), [](const THtmlToken& t) {
      return t.IsTag && (t.Tag == THtmlTag::A || t.Tag == THtmlTag::U);
    });
    if (!underlines) return;
    continues_.assign(tokens_.size(), false);
    bool blankFirst = false;  // of the tokens after the current one, a blank comes before any "</A"
    for (size_t i = tokens_.size(); i-- > 0;) {
      continues_[i] = blankFirst;
      const THtmlToken& t = tokens_[i];
      if (t.IsTag && t.Tag == THtmlTag::A && t.Closing) blankFirst = false;
      else if (!t.IsTag && t.Text.find(' ') != std::string::npos) blankFirst = true;
    }
  }

  // One line from token `from`, up to `limit`: measures (draw false) or
  // draws at (left, top) with the measured line. Returns the measurement.
  TLine Step(size_t from, size_t limit, TState& st, bool draw, int left, int top, const TLine& measured) {
    TLine line;
    const int available = params_.Rect.Right - (params_.Rect.Left + 1 + st.Offset);
    int x = 0;  // from the line's start
    bool endsWithBlank = false, bullet = false;
    size_t i = from;
    for (; i < limit; ++i) {
      const THtmlToken& t = tokens_[i];
      if (!t.IsTag) {
        // Hidden text counts in the line's height, and takes no room.
        const THtmlSize size = measurer_.MeasureRun(t.Text, st.Font);
        line.Height = std::max(line.Height, size.Height);
        line.Tallest = std::max(line.Tallest, size.Height);
        if (st.Sub && line.SubExtra < size.Height / 4) line.SubExtra = size.Height / 2;
        if (st.Sup && line.SupExtra < size.Height / 4) line.SupExtra = size.Height / 2;
        if (st.Hidden) continue;
        const bool fits = line.Sum + size.Width <= available || !params_.WordWrap || !endsWithBlank ||
                          size.Width >= available;
        if (!draw && !fits && i > from) break;
        if (draw) DrawRun(t, i, st, left + x, top, size, measured);
        else result_.PlainText += t.Text;
        x += size.Width;
        line.Sum += size.Width;
        line.Width = std::max({line.Width, x, line.Sum});
        line.Content = true;
        endsWithBlank = t.EndsWithBlank;
        continue;
      }
      TTagCall call{t, st, draw, left, top, x, line, measured, available, i > from, bullet};
      Tag(call);
      if (call.Waits) break;
      line.Width = std::max({line.Width, x, line.Sum});
      if (call.Ends) {
        line.Broken = true;
        ++i;
        break;
      }
    }
    line.End = i;
    return line;
  }

  void DrawRun(const THtmlToken& t, size_t index, const TState& st, int x, int top, THtmlSize size,
               const TLine& line) {
    int y = top;
    if (st.Sup) y -= line.SupExtra / 2;
    if (st.Sub) y += line.SubExtra / 2;
    std::string text = t.Text;
    if ((st.Font.Style & kHtmlUnderline) && !continues_.empty() && continues_[index]) text += '_';
    if (st.Shadow) {
      TMiniHtmlOp& shadow = AddText(text, st.Font, kHtmlNoColor, x + params_.ShadowOffset, y + params_.ShadowOffset);
      shadow.Font.Color = params_.ShadowColor;
    }
    AddText(std::move(text), st.Font, st.Background, x, y);
    if (st.Error && size.Width > 0) {
      // A zig-zag of 2-pixel segments between 4 and 2 pixels above the
      // bottom, across the run rounded up to whole segments.
      TMiniHtmlOp& op = result_.Ops.emplace_back();
      op.Kind = okZigZag;
      op.X = x;
      op.Y = top + line.Height - 4;
      op.Width = (size.Width + 1) / 2 * 2;
      op.Height = 2;
      op.Color = kErrorColor;
    }
    HitTest(st, x, y, size);
  }

  void HitTest(const TState& st, int x, int y, THtmlSize size) {
    if (!st.InAnchor || result_.OnAnchor) return;
    if (params_.HitX >= x && params_.HitX < x + size.Width && params_.HitY >= y && params_.HitY < y + size.Height) {
      result_.OnAnchor = true;
      result_.Anchor = st.AnchorName;
    }
  }

  TMiniHtmlOp& AddText(std::string text, const TMiniHtmlFont& font, TColor background, int x, int y) {
    TMiniHtmlOp& op = result_.Ops.emplace_back();
    op.Kind = okText;
    op.Text = std::move(text);
    op.Font = font;
    op.Background = background;
    op.X = x;
    op.Y = y;
    return op;
  }

  void AddLine(int x, int y, int dx, int dy, TColor color) {
    TMiniHtmlOp& op = result_.Ops.emplace_back();
    op.Kind = okLine;
    op.X = x;
    op.Y = y;
    op.Width = dx;
    op.Height = dy;
    op.Color = color;
  }

  // One tag as the line meets it: the tag, what it may change, and where
  // the line stands. Its handler sets Ends when the tag ends the line, and
  // Waits when the tag must wait for the next line (an image that does not
  // fit, a second bullet).
  struct TTagCall {
    const THtmlToken& T;
    TState& St;
    bool Draw;
    int Left, Top;
    int& X;
    TLine& Line;
    const TLine& Measured;
    int Available;
    bool NotFirst;
    bool& Bullet;
    bool Ends = false, Waits = false;
  };

  void Tag(TTagCall& c) {
    const bool closing = c.T.Closing;
    TState& st = c.St;
    switch (c.T.Tag) {
      case THtmlTag::A: return Anchor(c);
      case THtmlTag::B: return SetStyle(st, kHtmlBold, !closing);
      case THtmlTag::I: return SetStyle(st, kHtmlItalic, !closing);
      case THtmlTag::U: return SetStyle(st, kHtmlUnderline, !closing);
      case THtmlTag::S: return SetStyle(st, kHtmlStrikeOut, !closing);
      case THtmlTag::Body: return Body(c);
      case THtmlTag::Br: c.Ends = !closing; return;  // "</BR>" is no tag of the markup
      case THtmlTag::Blink:
        if (closing) st.Font.Color = params_.Font.Color;
        else if (!params_.SuppressBlink) st.Font.Color = 0xFFFFFF;
        return;
      case THtmlTag::E: st.Error = !closing && c.Draw; return;
      case THtmlTag::Font: return closing ? FontEnd(c) : FontStart(c);
      case THtmlTag::Hi: return Highlight(c);
      case THtmlTag::Hr: return Rule(c);
      case THtmlTag::Ind:
        if (!closing) {
          const int n = LeadingNumber(HtmlAttribute(c.T.Text, "X"));
          if (c.Line.Sum < n) c.Line.Sum = c.X = n;
        }
        return;
      case THtmlTag::Img:
        if (!closing) c.Waits = !Image(c.T, st, c.Draw, c.Left, c.Top, c.X, c.Line, c.Available, c.NotFirst);
        return;
      case THtmlTag::Li: return ListItem(c);
      case THtmlTag::Ofs:
        st.Offset = closing ? 0 : LeadingNumber(HtmlAttribute(c.T.Text, "X"));
        if (!closing) c.X = st.Offset;
        return;
      case THtmlTag::P: return Paragraph(c);
      case THtmlTag::Shad: st.Shadow = !closing; return;
      case THtmlTag::Sub:
      case THtmlTag::Sup:
        if (closing) st.Sub = st.Sup = false;
        else (c.T.Tag == THtmlTag::Sub ? st.Sub : st.Sup) = true;
        return;
      case THtmlTag::Ul: return List(c);
      case THtmlTag::Z: st.Hidden = !closing; return;
      case THtmlTag::Unknown: return;
    }
  }

  // A: a link, drawn underlined in the link colour (the hover colours for
  // the anchor under the pointer); its end puts back what it found.
  void Anchor(TTagCall& c) {
    TState& st = c.St;
    if (c.T.Closing) {
      st.InAnchor = false;
      st.Font.Style &= uint8_t(~kHtmlUnderline);
      st.Font.Color = st.AnchorColor;
      st.Background = st.AnchorBackground;
      return;
    }
    ++st.AnchorCount;
    st.InAnchor = true;
    st.AnchorName = QuotedValue(c.T.Text, 0);
    st.AnchorColor = st.Font.Color;
    st.AnchorBackground = st.Background;
    st.Font.Style |= kHtmlUnderline;
    st.Font.Color = params_.URLColor;
    if (c.Draw && st.AnchorCount == params_.HoverAnchor) {
      if (params_.HoverColor != kHtmlNoColor) st.Font.Color = params_.HoverColor;
      if (params_.HoverBackground != kHtmlNoColor) st.Background = params_.HoverBackground;
    }
  }

  void Body(TTagCall& c) {
    if (c.T.Closing) {
      c.St.Font.Color = params_.Font.Color;
    } else if (c.Draw) {
      const auto [background, gradient] = Attributes(c.T, kBodyAttributes);
      if (!background.empty()) c.St.Background = AttributeColor(background);
      if (!gradient.empty()) c.St.Background = kHtmlNoColor;
    }
  }

  void FontStart(TTagCall& c) {
    TState& st = c.St;
    st.FontColor = st.Font.Color;
    st.FontBackground = st.Background;
    const auto [face, color, background, size] = Attributes(c.T, kFontAttributes);
    if (!face.empty()) st.Font.Name = UpperText(face);
    if (!color.empty()) st.Font.Color = AttributeColor(color);
    if (c.Draw && !background.empty()) st.Background = AttributeColor(background);
    if (!size.empty()) {
      static constexpr int kSizes[] = {8, 10, 12, 14, 16};
      const int n = LeadingNumber(size);
      // A font of no size does not measure (its runs come back narrower than
      // nothing), and past 1000 points a run's extent soon overflows.
      st.Font.Size = n >= 1 && n <= 5 ? kSizes[n - 1] : std::max(1, std::min(n, 1000));
    }
  }

  void FontEnd(TTagCall& c) {
    TState& st = c.St;
    st.Font.Name = params_.Font.Name;
    st.Font.Size = params_.Font.Size;
    if (c.Draw) {
      st.Font.Color = st.FontColor;
      st.Background = st.FontBackground;
    }
  }

  // HI: the system's highlight colours, when drawing only.
  void Highlight(TTagCall& c) {
    TState& st = c.St;
    if (!c.Draw) return;
    if (c.T.Closing) {
      st.Font.Color = st.HiColor;
      st.Background = st.HiBackground;
      return;
    }
    st.HiColor = st.Font.Color;
    st.HiBackground = st.Background;
    st.Font.Color = kHighlightText;
    st.Background = kHighlight;
  }

  // HR: a rule across the whole width under the line, which it ends.
  void Rule(TTagCall& c) {
    if (c.T.Closing) return;
    if (c.Draw) AddLine(params_.Rect.Left, c.Top + c.Measured.Height + 1, params_.Rect.Right - params_.Rect.Left, 0, 0);
    c.Ends = true;
  }

  // LI: a bullet, one to a line; its end ends the line.
  void ListItem(TTagCall& c) {
    if (c.T.Closing) {
      c.Ends = true;
      return;
    }
    if (c.Bullet && c.NotFirst) {
      c.Waits = true;
      return;
    }
    c.Bullet = true;
    Bullet(c.T, c.St, c.Draw, c.Left, c.Top, c.X, c.Line);
  }

  void Paragraph(TTagCall& c) {
    TState& st = c.St;
    if (c.T.Closing) {
      st.Background = st.ParagraphBackground;
      c.Ends = true;
      return;
    }
    st.ParagraphBackground = st.Background;
    const auto [alignText, indent, gradient] = Attributes(c.T, kParagraphAttributes);
    const std::string align = UpperText(alignText);
    if (align.find("RIGHT") != std::string::npos) st.Align = TAlign::Right;
    if (align.find("LEFT") != std::string::npos) st.Align = TAlign::Left;
    if (align.find("CENTER") != std::string::npos) st.Align = TAlign::Center;
    if (!indent.empty()) st.Indent = LeadingNumber(indent);
    if (!gradient.empty()) st.Background = kHtmlNoColor;
  }

  // UL: one list level deeper, and the line ends; an end beyond the levels
  // opened ends an underline instead.
  void List(TTagCall& c) {
    TState& st = c.St;
    if (!c.T.Closing) {
      ++st.ListLevel;
      c.Ends = true;
    } else if (st.ListLevel > 0) {
      --st.ListLevel;
    } else {
      st.Font.Style &= uint8_t(~kHtmlUnderline);
    }
  }

  static void SetStyle(TState& st, uint8_t bit, bool on) {
    st.Font.Style = on ? uint8_t(st.Font.Style | bit) : uint8_t(st.Font.Style & ~bit);
  }

  bool Image(const THtmlToken& t, const TState& st, bool draw, int left, int top, int& x, TLine& line, int available,
             bool notFirst) {
    TMiniHtmlImage image;
    const auto [source, widthText, heightText, wrap] = Attributes(t, kImageAttributes);
    const std::string_view head = source;
    auto startsWith = [head](std::string_view prefix) { return EqualNoCase(head.substr(0, prefix.size()), prefix); };
    THtmlSize size;
    bool found;
    if (startsWith("IDX:")) {
      image.Kind = TMiniHtmlImage::ImageList;
      image.Index = LeadingNumber(source.substr(4));
      found = measurer_.ImageSize(image, size);
    } else if (startsWith("SSYS:") || startsWith("LSYS:")) {
      image.Kind = Upper(source[0]) == 'S' ? TMiniHtmlImage::SmallIcon : TMiniHtmlImage::LargeIcon;
      image.Source.assign(source.substr(5));
      found = measurer_.ImageSize(image, size);
    } else if (source.find(':') == std::string_view::npos) {
      image.Source.assign(source);
      found = measurer_.ImageSize(image, size);
      const int w = LeadingNumber(widthText), h = LeadingNumber(heightText);
      if (found && w >= 1 && h >= 1) size = {w, h};
    } else {
      found = false;
    }
    if (!found) return true;
    if (!draw && notFirst && x + size.Width > available && size.Width < available) return false;
    if (draw) {
      TMiniHtmlOp& op = result_.Ops.emplace_back();
      op.Kind = okImage;
      op.X = left + x;
      op.Y = top;
      op.Width = size.Width;
      op.Height = size.Height;
      op.Image = int(result_.Images.size());
      result_.Images.push_back(std::move(image));
      HitTest(st, left + x, top, size);
    }
    x += size.Width;
    line.Sum += size.Width;
    line.Content = true;
    line.Height = std::max(line.Height, size.Height);
    line.Tallest = std::max(line.Tallest, size.Height);
    if (wrap.data() != nullptr) line.Height = GhHeight(st.Font);
    return true;
  }

  void Bullet(const THtmlToken& t, const TState& st, bool draw, int left, int top, int& x, TLine& line) {
    // Outside a list (level 0) a bullet stands 12 pixels left of where it
    // is met, but never before the line's start, out of the rectangle.
    const int level = st.ListLevel;
    x = std::max(0, x + kBulletIndent * level - kBulletIndent);
    line.Sum += kBulletIndent * level;
    const auto [typeText, colorText, name] = Attributes(t, kItemAttributes);
    const std::string type = UpperText(typeText);
    const TColor color = colorText.empty() ? kHtmlNoColor : AttributeColor(colorText);
    if (type == "IMAGE") {
      // A picture wider than the indent widens the line when measuring as
      // much as when drawing, or the drawn line outgrows the measured one.
      TMiniHtmlImage image;
      image.Source.assign(name);
      THtmlSize size;
      if (!measurer_.ImageSize(image, size)) {
        x += kBulletIndent;
        return;
      }
      if (draw && !st.Hidden) {
        TMiniHtmlOp& op = result_.Ops.emplace_back();
        op.Kind = okImage;
        op.X = left + x;
        op.Y = top + 2;
        op.Width = size.Width;
        op.Height = size.Height;
        op.Image = int(result_.Images.size());
        result_.Images.push_back(std::move(image));
      }
      x += std::max(size.Width, kBulletIndent);
      return;
    }
    if (draw && !st.Hidden) {
      if (type == "SQUARE" || type == "CIRCLE") {
        TMiniHtmlOp& op = result_.Ops.emplace_back();
        op.Kind = type == "SQUARE" ? okSquare : okCircle;
        op.X = left + x;
        op.Y = top + 2;
        op.Width = op.Height = 8;
        op.Color = color == kHtmlNoColor ? st.Font.Color : color;
      } else {
        TMiniHtmlFont symbol = st.Font;
        symbol.Name = "Symbol";
        if (color != kHtmlNoColor) symbol.Color = color;
        AddText(std::string(1, level % 2 ? '\xB7' : 'o'), symbol, kHtmlNoColor, left + x, top);
      }
    }
    x += kBulletIndent;
  }

  const TMiniHtmlParams& params_;
  TMiniHtmlMeasurer& measurer_;
  std::vector<THtmlToken> tokens_;
  std::vector<bool> continues_;
  TMiniHtmlLayout result_;
};

}  // namespace

TMiniHtmlLayout LayoutMiniHtml(std::string_view text, const TMiniHtmlParams& params, TMiniHtmlMeasurer& measurer) {
  return TLayout(text, params, measurer).Run();
}
