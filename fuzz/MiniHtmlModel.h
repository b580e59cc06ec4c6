// The mini-HTML layout worked out apart from the layout code, from the
// markup's rules, straight on the prepared text: entities replaced until a
// pass changes nothing, "<#" for a lone '#', LF dropped and CR as "<BR>";
// then line by line, a run being the text before the next '<' (after the
// next blank, with word wrap), a tag running to the next '>'. It gives the
// layout's size, lines, plain text, the anchor at the hit point and every
// operation drawn: each run's text, font, background and place, shadows,
// zig-zags, images, bullets and rules.
//
// Where the rules leave a result open, the model takes the reading the
// README names; where the layout goes its own way on purpose (a bullet
// with a picture, a font size of 0 or past 1000, numbers
// past a million, a closing A that would set the base colour over another),
// it gives no answer (Unknown).
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "smooth/LuxMiniHtml.h"

namespace mini_html_model {

struct Unknown {};

inline char Up(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
inline std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Up(c);
  return out;
}

// Replaces every occurrence of `from` by `to`, left to right.
inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// The text made ready for the line loop.
inline std::string Prepare(std::string_view source) {
  std::string text(source);
  static constexpr std::array<std::pair<std::string_view, char>, 9> kEntities{{{"&amp;", '&'},
                                                                              {"&quot;", '"'},
                                                                              {"&sect;", '\xA7'},
                                                                              {"&permil;", '\x89'},
                                                                              {"&reg;", '\xAE'},
                                                                              {"&copy;", '\xA9'},
                                                                              {"&para;", '\xB6'},
                                                                              {"&trade;", '\x99'},
                                                                              {"&euro;", '\x80'}}};
  if (text.find('&') != std::string::npos) {
    for (bool changed = true; changed;) {
      changed = false;
      for (const auto& [name, c] : kEntities) {
        const size_t at = Upper(text).find(Upper(name));  // names match in any case
        if (at == std::string::npos) continue;
        text.replace(at, name.size(), 1, c);
        changed = true;
      }
    }
  }
  if (const size_t hash = text.find("<#"); hash != std::string::npos) {
    text.erase(hash, 1);
    if (const size_t close = text.find('>', hash + 1); close != std::string::npos) text.erase(close, 1);
  }
  std::string out;
  for (char c : text) {
    if (c == '\n') continue;
    if (c == '\r') out += "<BR>";
    else out += c;
  }
  return out;
}

// Leading digits as a number, 0 without them.
inline int Number(std::string_view s) {
  long value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 1000000) throw Unknown{};
  }
  return int(value);
}

inline TColor NamedColor(std::string_view name) {
  static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
      {"clred", 0x0000FF},          {"clblack", 0x000000},           {"clblue", 0xFF0000},
      {"clgreen", 0x008000},        {"claqua", 0xFFFF00},            {"clyellow", 0x00FFFF},
      {"clfuchsia", 0xFF00FF},      {"clwhite", 0xFFFFFF},           {"cllime", 0x00FF00},
      {"clsilver", 0xC0C0C0},       {"clgray", 0x808080},            {"clolive", 0x008080},
      {"clnavy", 0x800000},         {"clpurple", 0x800080},          {"clteal", 0x808000},
      {"clmaroon", 0x000080},       {"clbackground", 0xFF000001},    {"clactivecaption", 0xFF000002},
      {"clinactivecaption", 0xFF000003}, {"clmenu", 0xFF000004},     {"clwindow", 0xFF000005},
      {"clwindowframe", 0xFF000006}, {"clmenutext", 0xFF000007},     {"clwindowtext", 0xFF000008},
      {"clcaptiontext", 0xFF000009}, {"clactiveborder", 0xFF00000A}, {"clinactiveborder", 0xFF00000B},
      {"clappworkspace", 0xFF00000C}, {"clhighlight", 0xFF00000D},   {"clhighlighttext", 0xFF00000E},
      {"clbtnface", 0xFF00000F},    {"clbtnshadow", 0xFF000010},     {"clgraytext", 0xFF000011},
      {"clbtntext", 0xFF000012},    {"clinactivecaptiontext", 0xFF000013}, {"clbtnhighlight", 0xFF000014},
      {"cl3ddkshadow", 0xFF000015}, {"cl3dlight", 0xFF000016},       {"clinfotext", 0xFF000017},
      {"clinfobk", 0xFF000018}};
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  for (const auto& [n, v] : kNames)
    if (n == lower) return TColor(v);
  return 0;
}

// A colour value of the upper-cased tag: "#RRGGBB" or a name.
inline TColor Color(std::string_view value) {
  if (value.empty() || value[0] != '#') return NamedColor(value);
  if (value.size() < 7) throw Unknown{};
  auto digit = [&](size_t i) { return uint8_t(value[i]) >= 'A' ? int(uint8_t(value[i])) - 55 : int(uint8_t(value[i])) - 48; };
  // RR + GG * 256 + BB * 65536, each pair 16 * d1 + d2 whatever its digits.
  long long color = 0;
  for (int k = 0; k < 3; ++k) color += (16LL * digit(1 + 2 * k) + digit(2 + 2 * k)) << (8 * k);
  return TColor(uint32_t(color));
}

// A tag's attribute: found by position in the upper-cased tag, its value
// between the first pair of double quotes after the name, wherever they
// stand (none: present, and empty).
struct Attribute {
  bool present = false;
  std::string value;  // from the tag as written
};
inline Attribute FindAttribute(std::string_view tag, std::string_view name) {
  const std::string upper = Upper(tag);
  const size_t at = upper.find(name);
  if (at == std::string::npos) return {};
  const size_t i = tag.find('"', at + name.size());
  if (i == std::string::npos) return {true, {}};
  // Without its closing quote, a value runs to the tag's end.
  const size_t end = std::min(tag.find('"', i + 1), tag.size());
  return {true, std::string(tag.substr(i + 1, end - i - 1))};
}

struct Measurer {
  virtual ~Measurer() = default;
  virtual THtmlSize Run(std::string_view text, const TMiniHtmlFont& font) = 0;
  virtual bool Image(const TMiniHtmlImage& image, THtmlSize& size) = 0;
};

enum class Align { Left, Center, Right };

struct State {
  TMiniHtmlFont font;
  TColor background = kHtmlNoColor;
  bool sub = false, sup = false, shadow = false, error = false, hidden = false, inAnchor = false;
  std::string anchorName;
  int anchors = 0, level = 0, indent = 0, offset = 0;
  Align align = Align::Left;
  TColor anchorColor = 0, anchorBackground = kHtmlNoColor, fontColor = 0, fontBackground = kHtmlNoColor;
  TColor hiColor = 0, hiBackground = kHtmlNoColor, paragraphBackground = kHtmlNoColor;
};

class Layout {
 public:
  Layout(std::string_view source, const TMiniHtmlParams& params, Measurer& measurer)
      : p_(params), m_(measurer), text_(Prepare(source)) {
    Tokenize();
    State st;
    st.font = p_.Font;
    st.anchorColor = st.fontColor = st.hiColor = p_.Font.Color;
    int y = p_.Rect.Top, total = 0;
    for (size_t pos = 0; pos < tokens_.size();) {
      const State before = st;
      Line line = Step(pos, tokens_.size(), st, false, 0, 0, {});
      // A line of tags alone that a tag ends is as high as "gh".
      if (!line.content && line.broken && line.height == 0) line.height = Gh(before.font);
      if (line.end < tokens_.size()) line.height += p_.LineSpacing;
      // A line starts the offset OFS left for it right of the first place.
      int left = p_.Rect.Left + 1 + before.offset;
      const int right = p_.Rect.Right;
      if (st.align == Align::Right) left = std::max(left, right - line.width);
      if (st.align == Align::Center && right - left - line.width > 0) left += (right - left - line.width) / 2;
      left += st.indent;
      const int full = line.height + line.sub + line.sup;
      lines.push_back({{left, y, left + line.width, y + full}, line.height, line.sub, line.sup, 0, ops.size()});
      if (!p_.MeasureOnly) {
        st = before;
        Step(pos, line.end, st, true, left, y, line);
      }
      width = std::max(width, line.width);
      total += full;
      y += full;
      pos = line.end;
      if (!p_.MeasureOnly && y + Gh(st.font) > p_.Rect.Bottom) break;
    }
    height = (total > 0 ? total : Gh(p_.Font)) + 2;
  }

  int width = 0, height = 0;
  std::vector<TMiniHtmlLine> lines;  // Tallest left 0: the layout's own
  std::vector<TMiniHtmlOp> ops;
  std::vector<TMiniHtmlImage> images;
  std::string plain, anchor;
  bool onAnchor = false;

 private:
  struct Token {
    bool tag;
    std::string text;  // a run decoded, or a tag's text
    bool closingAnchor = false;
    bool blank = false;  // a run holding a blank
    // A run that ends at a blank as written: "&nbsp;" gives a blank that
    // is no place to wrap.
    bool breaks = false;
  };
  struct Line {
    size_t end = 0;
    // sum: the widths of runs, images and bullets added up, an indent
    // raising it; width: that, or the furthest x reached when further (the
    // layout's line holds all it draws).
    int width = 0, height = 0, sub = 0, sup = 0, sum = 0;
    bool content = false, broken = false;
  };

  int Gh(const TMiniHtmlFont& font) { return m_.Run("gh", font).Height; }

  void Tokenize() {
    const std::string& t = text_;
    for (size_t i = 0; i < t.size();) {
      if (t[i] == '<') {
        if (i + 1 == t.size()) break;  // a lone '<' at the end
        const size_t close = std::min(t.find('>', i + 1), t.size());
        Token token{true, t.substr(i + 1, close - i - 1)};
        bool closing;
        token.closingAnchor = TagName(token.text, closing) == "A" && closing;
        tokens_.push_back(std::move(token));
        i = close + 1;
        continue;
      }
      size_t end = std::min(t.find('<', i), t.size());
      if (p_.WordWrap) end = std::min(end, std::min(t.find(' ', i), t.size() - 1) + 1);
      std::string run = t.substr(i, end - i);
      const bool breaks = run.back() == ' ';
      run = ReplaceAll(ReplaceAll(ReplaceAll(std::move(run), "&nbsp;", " "), "&lt;", "<"), "&gt;", ">");
      const bool blank = run.find(' ') != std::string::npos;
      tokens_.push_back({false, std::move(run), false, blank, breaks});
      i = end;
    }
    // Whether a blank of the text comes before the next "</A" after each token.
    underscore_.assign(tokens_.size(), false);
    bool blankFirst = false;
    for (size_t i = tokens_.size(); i-- > 0;) {
      underscore_[i] = blankFirst;
      if (tokens_[i].closingAnchor) blankFirst = false;
      else if (!tokens_[i].tag && tokens_[i].blank) blankFirst = true;
    }
  }

  static std::string TagName(std::string_view tag, bool& closing) {
    size_t i = 0;
    closing = !tag.empty() && tag[0] == '/';
    if (closing) ++i;
    size_t end = i;
    while (end < tag.size() && ((tag[end] >= 'A' && tag[end] <= 'Z') || (tag[end] >= 'a' && tag[end] <= 'z'))) ++end;
    return Upper(tag.substr(i, end - i));
  }

  Line Step(size_t from, size_t limit, State& st, bool draw, int left, int top, const Line& measured) {
    Line line;
    const int available = p_.Rect.Right - (p_.Rect.Left + 1 + st.offset);
    int x = 0;
    bool endsWithBlank = false, bullet = false;
    size_t i = from;
    for (; i < limit; ++i) {
      const Token& t = tokens_[i];
      if (!t.tag) {
        // Hidden text is measured for the line's height, and takes no room.
        const THtmlSize size = m_.Run(t.text, st.font);
        line.height = std::max(line.height, size.Height);
        if (st.sub && line.sub < size.Height / 4) line.sub = size.Height / 2;
        if (st.sup && line.sup < size.Height / 4) line.sup = size.Height / 2;
        if (st.hidden) continue;
        const bool fits = line.sum + size.Width <= available || !p_.WordWrap || !endsWithBlank || size.Width >= available;
        if (!draw && !fits && i > from) break;
        if (draw) DrawRun(i, st, left + x, top, size, measured);
        else plain += t.text;
        x += size.Width;
        line.sum += size.Width;
        line.width = std::max({line.width, x, line.sum});
        line.content = true;
        endsWithBlank = t.breaks;
        continue;
      }
      bool closing;
      const std::string name = TagName(t.text, closing);
      bool ends = false, waits = false;
      Tag(name, closing, t.text, st, draw, left, top, x, line, measured, available, i > from, bullet, ends, waits);
      if (waits) break;
      line.width = std::max({line.width, x, line.sum});
      if (ends) {
        line.broken = true;
        ++i;
        break;
      }
    }
    line.end = i;
    return line;
  }

  TMiniHtmlOp& Add(TMiniHtmlOpKind kind, int x, int y) {
    TMiniHtmlOp& op = ops.emplace_back();
    op.Kind = kind;
    op.X = x;
    op.Y = y;
    return op;
  }

  void Hit(const State& st, int x, int y, THtmlSize size) {
    if (!st.inAnchor || onAnchor) return;
    if (p_.HitX >= x && p_.HitX < x + size.Width && p_.HitY >= y && p_.HitY < y + size.Height) {
      onAnchor = true;
      anchor = st.anchorName;
    }
  }

  void DrawRun(size_t index, const State& st, int x, int top, THtmlSize size, const Line& line) {
    int y = top;
    if (st.sup) y -= line.sup / 2;
    if (st.sub) y += line.sub / 2;
    std::string text = tokens_[index].text;
    if ((st.font.Style & kHtmlUnderline) && underscore_[index]) text += '_';
    if (st.shadow) {
      TMiniHtmlOp& shadow = Add(okText, x + p_.ShadowOffset, y + p_.ShadowOffset);
      shadow.Text = text;
      shadow.Font = st.font;
      shadow.Font.Color = p_.ShadowColor;
    }
    TMiniHtmlOp& run = Add(okText, x, y);
    run.Text = text;
    run.Font = st.font;
    run.Background = st.background;
    if (st.error && size.Width > 0) {
      TMiniHtmlOp& zigzag = Add(okZigZag, x, top + line.height - 4);
      zigzag.Width = size.Width;  // the caller allows it rounded up to whole segments
      zigzag.Height = 2;
      zigzag.Color = 0x0000FF;
    }
    Hit(st, x, y, size);
  }

  void Tag(const std::string& name, bool closing, const std::string& tag, State& st, bool draw, int left, int top, int& x,
           Line& line, const Line& measured, int available, bool notFirst, bool& bullet, bool& ends, bool& waits) {
    auto style = [&](uint8_t bit) {
      st.font.Style = closing ? uint8_t(st.font.Style & ~bit) : uint8_t(st.font.Style | bit);
    };
    if (name == "A") {
      if (closing) {
        // The colours before the anchor come back, then the base font's:
        // read so only where the two agree.
        if (!st.inAnchor || st.anchorColor != p_.Font.Color) throw Unknown{};
        st.inAnchor = false;
        st.font.Style &= uint8_t(~kHtmlUnderline);
        st.font.Color = st.anchorColor;
        st.background = st.anchorBackground;
        return;
      }
      ++st.anchors;
      st.inAnchor = true;
      const size_t q = tag.find('"');
      const size_t q2 = q == std::string::npos ? q : std::min(tag.find('"', q + 1), tag.size());
      st.anchorName = q == std::string::npos ? std::string() : tag.substr(q + 1, q2 - q - 1);
      st.anchorColor = st.font.Color;
      st.anchorBackground = st.background;
      st.font.Style |= kHtmlUnderline;
      st.font.Color = p_.URLColor;
      if (draw && st.anchors == p_.HoverAnchor) {
        if (p_.HoverColor != kHtmlNoColor) st.font.Color = p_.HoverColor;
        if (p_.HoverBackground != kHtmlNoColor) st.background = p_.HoverBackground;
      }
    } else if (name == "B") {
      style(kHtmlBold);
    } else if (name == "I") {
      style(kHtmlItalic);
    } else if (name == "U") {
      style(kHtmlUnderline);
    } else if (name == "S") {
      style(kHtmlStrikeOut);
    } else if (name == "BODY") {
      if (closing) {
        st.font.Color = p_.Font.Color;
      } else if (draw) {
        const Attribute bg = FindAttribute(tag, "BGCOLOR"), to = FindAttribute(tag, "BGCOLORTO");
        if (bg.present && bg.value.empty()) throw Unknown{};
        if (bg.present) st.background = Color(Upper(bg.value));
        if (to.present && !to.value.empty()) st.background = kHtmlNoColor;
        if (to.present && to.value.empty()) throw Unknown{};
      }
    } else if (name == "BR") {
      ends = !closing;
    } else if (name == "BLINK") {
      if (closing) st.font.Color = p_.Font.Color;
      else if (!p_.SuppressBlink) st.font.Color = 0xFFFFFF;
    } else if (name == "E") {
      st.error = !closing && draw;
    } else if (name == "FONT") {
      if (closing) {
        st.font.Name = p_.Font.Name;
        st.font.Size = p_.Font.Size;
        if (draw) st.font.Color = st.fontColor, st.background = st.fontBackground;
        return;
      }
      st.fontColor = st.font.Color;
      st.fontBackground = st.background;
      const Attribute face = FindAttribute(tag, "FACE"), color = FindAttribute(tag, " COLOR");
      const Attribute bg = FindAttribute(tag, "BGCOLOR"), size = FindAttribute(tag, "SIZE");
      for (const Attribute* a : {&face, &color, &bg, &size})
        if (a->present && a->value.empty()) throw Unknown{};
      if (face.present) st.font.Name = Upper(face.value);
      if (color.present) st.font.Color = Color(Upper(color.value));
      if (draw && bg.present) st.background = Color(Upper(bg.value));
      if (size.present) {
        static constexpr int kSizes[] = {8, 10, 12, 14, 16};
        const int n = Number(size.value);
        if (n == 0 || n > 1000) throw Unknown{};
        st.font.Size = n <= 5 ? kSizes[n - 1] : n;
      }
    } else if (name == "HI") {
      if (!draw) return;
      if (closing) {
        st.font.Color = st.hiColor;
        st.background = st.hiBackground;
      } else {
        st.hiColor = st.font.Color;
        st.hiBackground = st.background;
        st.font.Color = TColor(0xFF00000E);
        st.background = TColor(0xFF00000D);
      }
    } else if (name == "HR") {
      if (closing) return;
      if (draw) {
        TMiniHtmlOp& rule = Add(okLine, p_.Rect.Left, top + measured.height + 1);
        rule.Width = p_.Rect.Right - p_.Rect.Left;
      }
      ends = true;
    } else if (name == "IND") {
      if (closing) return;
      const Attribute at = FindAttribute(tag, "X");
      const int n = at.present ? Number(at.value) : 0;
      if (line.sum < n) line.sum = n, x = n;
    } else if (name == "IMG") {
      if (!closing) waits = !Image(tag, st, draw, left, top, x, line, available, notFirst);
    } else if (name == "LI") {
      if (closing) {
        ends = true;
        return;
      }
      if (bullet && notFirst) {
        waits = true;
        return;
      }
      bullet = true;
      Bullet(tag, st, draw, left, top, x, line);
    } else if (name == "OFS") {
      // x to the value, from the line's start; the lines after this one
      // start that far right.
      if (closing) {
        st.offset = 0;
      } else {
        const Attribute at = FindAttribute(tag, "X");
        st.offset = x = at.present ? Number(at.value) : 0;
      }
    } else if (name == "P") {
      if (closing) {
        st.background = st.paragraphBackground;
        ends = true;
        return;
      }
      st.paragraphBackground = st.background;
      const Attribute align = FindAttribute(tag, "ALIGN"), indent = FindAttribute(tag, "INDENT");
      const Attribute to = FindAttribute(tag, "BGCOLORTO");
      const std::string a = Upper(align.value);
      if (a.find("RIGHT") != std::string::npos) st.align = Align::Right;
      if (a.find("LEFT") != std::string::npos) st.align = Align::Left;
      if (a.find("CENTER") != std::string::npos) st.align = Align::Center;
      if (indent.present && indent.value.empty()) throw Unknown{};
      if (indent.present) st.indent = Number(indent.value);
      if (to.present && to.value.empty()) throw Unknown{};
      if (to.present) st.background = kHtmlNoColor;
    } else if (name == "SHAD") {
      st.shadow = !closing;
    } else if (name == "SUB" || name == "SUP") {
      if (closing) st.sub = st.sup = false;
      else (name == "SUB" ? st.sub : st.sup) = true;
    } else if (name == "UL") {
      if (!closing) {
        ++st.level;
        ends = true;
      } else if (st.level > 0) {
        --st.level;
      } else {
        st.font.Style &= uint8_t(~kHtmlUnderline);
      }
    } else if (name == "Z") {
      st.hidden = !closing;
    }
  }

  bool Image(const std::string& tag, const State& st, bool draw, int left, int top, int& x, Line& line, int available,
             bool notFirst) {
    const Attribute src = FindAttribute(tag, "SRC");
    const std::string& source = src.value;
    TMiniHtmlImage image;
    THtmlSize size;
    bool found = false;
    auto starts = [&](std::string_view prefix) {
      if (Upper(source.substr(0, prefix.size())) != prefix) return false;
      if (source.compare(0, prefix.size(), prefix) != 0) throw Unknown{};  // the prefix in small letters
      return true;
    };
    if (starts("IDX:")) {
      image.Kind = TMiniHtmlImage::ImageList;
      image.Index = Number(source.substr(4));
      found = m_.Image(image, size);
    } else if (starts("SSYS:") || starts("LSYS:")) {
      image.Kind = source[0] == 'S' ? TMiniHtmlImage::SmallIcon : TMiniHtmlImage::LargeIcon;
      image.Source = source.substr(5);
      found = m_.Image(image, size);
    } else if (source.find(':') == std::string::npos) {
      image.Source = source;
      found = m_.Image(image, size);
      const Attribute w = FindAttribute(tag, "WIDTH"), h = FindAttribute(tag, "HEIGHT");
      const int sw = w.present ? Number(w.value) : 0, sh = h.present ? Number(h.value) : 0;
      if (found && sw >= 1 && sh >= 1) size = {sw, sh};
    }
    if (!found) return true;
    // An image waits for the next line only behind something: at a line's
    // start it would wait for ever.
    if (!draw && notFirst && x + size.Width > available && size.Width < available) return false;
    if (draw) {
      TMiniHtmlOp& op = Add(okImage, left + x, top);
      op.Width = size.Width;
      op.Height = size.Height;
      op.Image = int(images.size());
      images.push_back(image);
      Hit(st, left + x, top, size);
    }
    x += size.Width;
    line.sum += size.Width;
    line.content = true;
    line.height = std::max(line.height, size.Height);
    const std::string upper = Upper(tag);
    if (upper.find("WRAP") != std::string::npos) line.height = Gh(st.font);
    return true;
  }

  void Bullet(const std::string& tag, const State& st, bool draw, int left, int top, int& x, Line& line) {
    // Outside a list, 12 pixels back, but not before the line's start.
    x = std::max(0, x + 12 * st.level - 12);
    line.sum += 12 * st.level;
    const Attribute type = FindAttribute(tag, "TYPE"), name = FindAttribute(tag, "NAME");
    // COLOR, where it is not the end of another name (BGCOLOR).
    const size_t colorAt = Upper(tag).find("COLOR");
    if (colorAt != std::string::npos && (colorAt == 0 || tag[colorAt - 1] != ' ')) throw Unknown{};
    const Attribute colorText = FindAttribute(tag, " COLOR");
    if (colorText.present && colorText.value.empty()) throw Unknown{};
    const TColor color = colorText.present ? Color(Upper(colorText.value)) : kHtmlNoColor;
    const std::string kind = Upper(type.value);
    if (kind == "IMAGE") {
      TMiniHtmlImage image;
      image.Source = name.value;
      THtmlSize size;
      if (m_.Image(image, size)) throw Unknown{};  // a picture wider than the indent
    } else if (draw && !st.hidden) {
      if (kind == "SQUARE" || kind == "CIRCLE") {
        TMiniHtmlOp& op = Add(kind == "SQUARE" ? okSquare : okCircle, left + x, top + 2);
        op.Width = op.Height = 8;
        // Without a colour, the font's.
        op.Color = color == kHtmlNoColor ? st.font.Color : color;
      } else {
        TMiniHtmlOp& op = Add(okText, left + x, top);
        op.Text = st.level % 2 ? "\xB7" : "o";
        op.Font = st.font;
        op.Font.Name = "Symbol";
        if (color != kHtmlNoColor) op.Font.Color = color;
      }
    }
    x += 12;
  }

  const TMiniHtmlParams& p_;
  Measurer& m_;
  std::string text_;
  std::vector<Token> tokens_;
  std::vector<bool> underscore_;
};

}  // namespace mini_html_model
