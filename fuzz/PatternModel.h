// The mask pattern language read apart from its engine, from the language's
// rules: quoted runs, escapes, sets, counts (expanded into copies as the
// rules say), groups, alternatives and the quantifiers, into a tree. A text
// is complete when a way through the tree consumes it whole and its last
// character falls on a final position: walking each alternative back from
// its end, every item up to and including the first one whose quantifier
// does not allow none (the empty text: when an alternative's items all
// allow none). Ways are followed as sets of positions, so no text costs more
// than its length times the pattern's size. Group references, and anything
// the engine refuses to compile, are left to the engine (Unknown).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pattern_model {

struct Unknown {};

struct Alt;
struct Item {
  std::function<bool(char)> accepts;  // a character class, or
  std::shared_ptr<std::vector<Alt>> group;  // a group's alternatives
  int min = 1, max = 1;                     // max -1: no bound
  bool plain = true;                        // no quantifier applied yet
  bool final = false;                       // a character here may end the text
};
struct Alt {
  std::vector<Item> items;
};

inline bool CanMatchEmpty(const Item& item) {
  if (item.min == 0) return true;
  if (!item.group) return false;
  for (const Alt& alt : *item.group) {
    bool all = true;
    for (const Item& i : alt.items) all = all && CanMatchEmpty(i);
    if (all) return true;
  }
  return false;
}

class Pattern {
 public:
  Pattern(std::string_view source, char dateSeparator, char timeSeparator, char decimalSeparator)
      : s_(source), date_(dateSeparator), time_(timeSeparator), decimal_(decimalSeparator) {
    root_ = ParseAlts(false);
    if (pos_ != s_.size()) throw Unknown{};
    // Each level of nested repetition multiplies the work: deep or large
    // trees are left to the engine.
    size_t items = 0;
    if (Depth(root_, items) > 6 || items > 4000) throw Unknown{};
    for (Alt& alt : root_) {
      MarkFinal(alt);
      startFinal_ = startFinal_ || std::all_of(alt.items.begin(), alt.items.end(), Optional);
    }
  }

  // Whether the text is complete.
  bool Matches(std::string_view text) const {
    if (text.empty()) return startFinal_;
    std::vector<char> start(text.size() + 1, 0);
    start[0] = kOther;
    return (Ends(root_, text, start)[text.size()] & kFinal) != 0;
  }

  // Whether the text can go on into a match: a way through the tree
  // consumes it whole, whatever is left of the tree after it.
  bool Prefix(std::string_view text) const {
    std::vector<char> start(text.size() + 1, 0);
    start[0] = kOther;
    return Ends(root_, text, start, true)[text.size()] != 0;
  }

 private:
  // Each position reached, by how its last character was consumed.
  using Set = std::vector<char>;
  enum : char { kOther = 1, kFinal = 2 };

  static int Depth(const std::vector<Alt>& alts, size_t& items) {
    int depth = 0;
    for (const Alt& alt : alts)
      for (const Item& item : alt.items) {
        ++items;
        if (item.group) depth = std::max(depth, 1 + Depth(*item.group, items));
      }
    return depth;
  }
  static bool Optional(const Item& item) { return !item.plain && item.min == 0; }
  static void Mark(Item& item) {
    if (item.group)
      for (Alt& alt : *item.group) MarkFinal(alt);
    else
      item.final = true;
  }
  static void MarkFinal(Alt& alt) {
    for (auto it = alt.items.rbegin(); it != alt.items.rend(); ++it) {
      Mark(*it);
      if (!Optional(*it)) break;
    }
  }
  static Item Copy(const Item& item) {
    Item copy = item;
    if (item.group) {
      copy.group = std::make_shared<std::vector<Alt>>();
      for (const Alt& alt : *item.group) {
        Alt a;
        for (const Item& i : alt.items) a.items.push_back(Copy(i));
        copy.group->push_back(std::move(a));
      }
    }
    return copy;
  }
  // A copy of x with a quantifier applied as to a previous item.
  static Item Quantified(const Item& x, int min, int max) {
    Alt holder;
    holder.items.push_back(Copy(x));
    Quantify(holder, min, max);
    return holder.items.back();
  }
  // The chain for k missing optional copies of x.
  static Item Chain(const Item& x, int k) {
    if (k == 1) return Quantified(x, 0, 1);
    Item group;
    group.group = std::make_shared<std::vector<Alt>>(1);
    (*group.group)[0].items.push_back(Copy(x));
    (*group.group)[0].items.push_back(Chain(x, k - 1));
    group.min = 0;
    group.plain = false;
    return group;
  }

  static bool Blank(char c) { return c == ' ' || c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
  void SkipBlanks() {
    while (pos_ < s_.size() && Blank(s_[pos_])) ++pos_;
  }
  static std::function<bool(char)> Literal(char c) {
    return [c](char x) { return x == c; };
  }
  // An escape after the backslash: a class or a literal.
  std::function<bool(char)> Escape() {
    if (pos_ == s_.size()) return nullptr;  // dropped
    const char c = s_[pos_++];
    auto digit = [](char x) { return x >= '0' && x <= '9'; };
    auto word = [digit](char x) { return (x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z') || digit(x) || x == '_'; };
    switch (c) {
      case 'd': return digit;
      case 'D': return [digit](char x) { return !digit(x); };
      case 'w': return word;
      case 'W': return [word](char x) { return !word(x); };
      case 's': return [](char x) { return Blank(x); };
      case 'S': return [](char x) { return !Blank(x); };
      case 't': return Literal('\t');
      case 'n': return Literal('\n');
      case 'r': return Literal('\r');
      case 'f': return Literal('\f');
      case 'a': return Literal('\a');
      case 'e': return Literal('\x1B');
      case 'p': return Literal(decimal_);
      case 'x': {
        auto hex = [](char x) { return (x >= '0' && x <= '9') || (x >= 'a' && x <= 'f') || (x >= 'A' && x <= 'F'); };
        if (pos_ + 2 > s_.size() || !hex(s_[pos_]) || !hex(s_[pos_ + 1])) throw Unknown{};
        const char code = char(std::stoi(std::string(s_.substr(pos_, 2)), nullptr, 16));
        pos_ += 2;
        return Literal(code);
      }
      default:
        if ((c >= '1' && c <= '9') || Blank(c)) throw Unknown{};
        return Literal(c);
    }
  }
  // A quoted run's characters, each a literal.
  std::string Quoted() {
    std::string out;
    for (;;) {
      if (pos_ == s_.size()) throw Unknown{};
      const char c = s_[pos_++];
      if (c == '\'') {
        if (pos_ < s_.size() && s_[pos_] == '\'') {
          out += '\'';
          ++pos_;
          continue;
        }
        return out;
      }
      out += c;
    }
  }
  void Add(Alt& alt, std::function<bool(char)> accepts) {
    Item item;
    item.accepts = std::move(accepts);
    alt.items.push_back(std::move(item));
  }
  // A quantifier on the previous item: set on a plain one, else around it.
  static void Quantify(Alt& alt, int min, int max) {
    if (alt.items.empty()) throw Unknown{};
    Item& last = alt.items.back();
    if (!last.plain) {
      Item wrapped;
      wrapped.group = std::make_shared<std::vector<Alt>>(1);
      (*wrapped.group)[0].items.push_back(last);
      last = wrapped;
    }
    last.min = min;
    last.max = max;
    last.plain = false;
  }
  int Integer() {
    SkipBlanks();
    if (pos_ == s_.size() || s_[pos_] < '0' || s_[pos_] > '9') throw Unknown{};
    int n = 0;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
      n = n * 10 + (s_[pos_++] - '0');
      if (n > 50) throw Unknown{};
    }
    return n;
  }
  std::function<bool(char)> CharSet() {
    std::vector<std::function<bool(char)>> members;
    bool complement = false, first = true;
    struct Lexem {
      char c;
      std::function<bool(char)> cls;  // a class escape or separator
      bool plain;                      // a plain character, may bound a range
    };
    std::vector<Lexem> lexems;
    for (;;) {
      SkipBlanks();
      if (pos_ == s_.size()) throw Unknown{};
      const char c = s_[pos_++];
      if (c == ']') break;
      const bool wasFirst = first;
      first = false;
      if (wasFirst && c == '^') {
        complement = true;
        continue;
      }
      if (c == '\'') {
        for (char q : Quoted()) lexems.push_back({q, nullptr, true});
      } else if (c == '/') {
        lexems.push_back({0, Literal(date_), false});
      } else if (c == ':') {
        lexems.push_back({0, Literal(time_), false});
      } else if (c == '\\') {
        const size_t at = pos_;
        auto cls = Escape();
        if (!cls) throw Unknown{};
        const bool single = pos_ - at == 1 && std::string_view("dDwWsS").find(s_[at]) == std::string_view::npos;
        if (!single) throw Unknown{};  // \x and friends as range bounds: left open
        lexems.push_back({s_[at], cls, false});
      } else if (c == '-' && !wasFirst) {
        size_t p = pos_;
        while (p < s_.size() && Blank(s_[p])) ++p;
        if (p == s_.size()) throw Unknown{};
        if (s_[p] == ']')
          lexems.push_back({'-', nullptr, true});
        else
          lexems.push_back({'-', nullptr, false});  // the range operator
      } else {
        lexems.push_back({c, nullptr, true});
      }
    }
    if (lexems.empty()) throw Unknown{};
    for (size_t i = 0; i < lexems.size();) {
      auto minus = [&](size_t k) { return lexems[k].c == '-' && !lexems[k].plain && !lexems[k].cls; };
      const bool range = i + 1 < lexems.size() && minus(i + 1);
      if (range) {
        if (i + 2 >= lexems.size() || !lexems[i].plain || !lexems[i + 2].plain) throw Unknown{};
        const uint8_t from = uint8_t(lexems[i].c), to = uint8_t(lexems[i + 2].c);
        if (from >= to) throw Unknown{};
        members.push_back([from, to](char x) { return uint8_t(x) >= from && uint8_t(x) <= to; });
        i += 3;
        if (i < lexems.size() && minus(i)) throw Unknown{};
      } else {
        if (minus(i)) throw Unknown{};
        members.push_back(lexems[i].cls ? lexems[i].cls : Literal(lexems[i].c));
        ++i;
      }
    }
    return [members, complement](char x) {
      bool any = false;
      for (const auto& m : members) any = any || m(x);
      return any != complement;
    };
  }
  // Alternatives up to the end of the source, or up to ")" inside a group.
  std::vector<Alt> ParseAlts(bool inGroup) {
    std::vector<Alt> alts(1);
    for (;;) {
      SkipBlanks();
      if (pos_ == s_.size()) {
        if (inGroup || alts.back().items.empty()) throw Unknown{};
        return alts;
      }
      Alt& alt = alts.back();
      const char c = s_[pos_++];
      switch (c) {
        case '\'':
          for (char q : Quoted()) Add(alt, Literal(q));
          break;
        case '(': {
          Item item;
          item.group = std::make_shared<std::vector<Alt>>(ParseAlts(true));
          alt.items.push_back(std::move(item));
          break;
        }
        case ')':
          if (!inGroup || alt.items.empty()) throw Unknown{};
          return alts;
        case '|':
          if (alt.items.empty()) throw Unknown{};
          alts.emplace_back();
          break;
        case '*':
        case '+':
          if (alt.items.empty() || CanMatchEmpty(alt.items.back())) throw Unknown{};
          Quantify(alt, c == '*' ? 0 : 1, -1);
          break;
        case '?':
          Quantify(alt, 0, 1);
          break;
        case '{': {
          if (alt.items.empty()) throw Unknown{};
          const Item& x = alt.items.back();
          if (!x.plain && x.min == 0) throw Unknown{};
          const int n = Integer();
          int m = n;
          SkipBlanks();
          if (pos_ < s_.size() && s_[pos_] == ',') {
            ++pos_;
            SkipBlanks();
            m = pos_ < s_.size() && s_[pos_] == '}' ? -1 : Integer();
            SkipBlanks();
          }
          if (pos_ == s_.size() || s_[pos_] != '}' || (m >= 0 && m < n)) throw Unknown{};
          ++pos_;
          // A new group, plain, holding n copies, then a starred copy for
          // an open count, or the chain of m - n optional copies.
          Item counted;
          counted.group = std::make_shared<std::vector<Alt>>(1);
          std::vector<Item>& copies = (*counted.group)[0].items;
          for (int k = 0; k < n; ++k) copies.push_back(Copy(x));
          if (m < 0) copies.push_back(Quantified(x, 0, -1));
          if (m > n) copies.push_back(Chain(x, m - n));
          alt.items.back() = counted;
          break;
        }
        case '[':
          Add(alt, CharSet());
          break;
        case '\\':
          if (auto cls = Escape()) Add(alt, cls);
          break;
        case '.':
          Add(alt, [](char) { return true; });
          break;
        case '/':
          Add(alt, Literal(date_));
          break;
        case ':':
          Add(alt, Literal(time_));
          break;
        default:
          if (Blank(c)) break;
          Add(alt, Literal(c));
      }
    }
  }

  // Where the item, the alternative or the alternatives can end when
  // started at each position of from.
  // With open, the text's end once reached stays reached: what follows
  // consumes characters past it.
  static Set Ends(const std::vector<Alt>& alts, std::string_view text, const Set& from, bool open = false) {
    Set out(from.size(), 0);
    for (const Alt& alt : alts) {
      Set at = from;
      for (const Item& item : alt.items) at = Ends(item, text, at, open);
      for (size_t i = 0; i < out.size(); ++i) out[i] |= at[i];
    }
    return out;
  }
  static Set Once(const Item& item, std::string_view text, const Set& from, bool open) {
    if (item.group) return Ends(*item.group, text, from, open);
    Set out(from.size(), 0);
    if (open && from[text.size()]) out[text.size()] = kOther;
    for (size_t i = 0; i < text.size(); ++i)
      if (from[i] && item.accepts(text[i])) out[i + 1] |= item.final ? kFinal : kOther;
    return out;
  }
  static Set Ends(const Item& item, std::string_view text, const Set& from, bool open) {
    Set result(from.size(), 0), current = from;
    if (item.min == 0) result = from;
    for (int k = 1; item.max < 0 || k <= item.max; ++k) {
      Set next = Once(item, text, current, open);
      bool grew = false;
      for (size_t i = 0; i < next.size(); ++i)
        if (k >= item.min && (next[i] & ~result[i])) result[i] |= next[i], grew = true;
      if (item.max < 0 && k >= item.min && !grew) break;
      if (std::none_of(next.begin(), next.end(), [](char b) { return b; })) break;
      current = next;
    }
    return result;
  }

  std::string_view s_;
  size_t pos_ = 0;
  char date_, time_, decimal_;
  std::vector<Alt> root_;
  bool startFinal_ = false;
};

}  // namespace pattern_model
