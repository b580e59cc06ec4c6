// A second reading of filter expressions, written from the language's rules
// and apart from the engine: its own scanner, grammar, type rules, date and
// time literals, calendar and evaluation. It knows the record's values from
// the table it is given, not from the record buffer. Where the rules leave a
// result open, or where they defer to a platform conversion the model does
// not repeat (a number or date text only the platform reads, a calendar
// outside years 1 to 9999), it gives up (Unknown) and the caller compares
// nothing. String order is the system collation's, which the platform layer
// supplies for the whole program; the engine's own string compare is not
// used.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filter_model {

// Field type codes as the language names them.
enum : uint8_t {
  // These codes fill Value::type and Node::type; several codes that IsStringKind accepts (17 to
  // 21, 24, 30, 31, 35) have no name here.
  tString = 1, tSmallint = 2, tInteger = 3, tWord = 4, tBoolean = 5, tFloat = 6, tCurrency = 7,
  tDate = 9, tTime = 10, tDateTime = 11, tBytes = 12, tAutoInc = 14, tBlob = 15, tMemo = 16,
  tFixedChar = 23, tLargeint = 25,
};

// These are thrown as exceptions, not returned: Unknown can come from the literal readers, the
// parser and the evaluator, Refused only from the parser, and MathFault only from the evaluator.
struct Unknown {};          // the rules leave it open: compare nothing
struct Refused {};          // the parser must refuse the text
struct MathFault {};        // a floating-point fault during evaluation

// A date-time is held in Value::real as its day number times this plus the milliseconds into that
// day, so midnight of day 1 is 86400000; a time alone is milliseconds since midnight in
// Value::whole.
constexpr double kMSecsPerDay = 86400000.0;

inline bool IsNumeric(uint8_t t) {
  return t == tSmallint || t == tInteger || t == tWord || t == tAutoInc || t == tLargeint || t == tFloat ||
         t == tCurrency;
}
inline bool IsWhole(uint8_t t) {
  return t == tSmallint || t == tInteger || t == tWord || t == tAutoInc || t == tLargeint;
}
inline bool IsStringKind(uint8_t t) {
  // Blob and Memo (15, 16) count as strings here, so they compare, concatenate and match LIKE by
  // their text.
  return t == tString || t == tFixedChar || t == 24 || t == 35 || (t >= 15 && t <= 21) || t == 30 || t == 31;
}
inline bool IsDateKind(uint8_t t) { return t == tDate || t == tTime || t == tDateTime; }

// Proleptic Gregorian calendar: day 1 is 0001-01-01.
inline int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  // Floor division, so a negative year lands in the era below instead of rounding toward zero.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day within the March-based year: March 1 is 0; January maps to month 10, so (153*10+2)/5 =
  // 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 305;  // so that 0001-01-01 is day 1
}
inline void CivilFromDays(int64_t n, int& y, int& m, int& d) {
  // Worked: n = 1 gives z 306, yoe 0, doy 306, mp 10, hence d 1, m 1 and y 0 + 1 = 1. The
  // evaluator calls it only for days 1 to kLastDay.
  const int64_t z = n + 305;  // the inverse of DaysFromCivil
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the era's leap days before dividing by 365, giving the year within the era, 0 to
  // 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}
inline bool ValidDate(int y, int m, int d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Years run 1 through 9999 only; February gets 29 days in years divisible by 4 but not by 100,
  // or divisible by 400.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap);
}
constexpr int64_t kLastDay = 3652059;  // 9999-12-31

// A value in its record form.
struct Value {
  uint8_t type = 0;
  int64_t whole = 0;  // integers, booleans (0 or 1), dates and times
  double real = 0;    // float, currency, date-time
  std::string text;   // string kinds; the raw bytes of other fields
  // The evaluator reads this only on the right operand of a comparison, as a prefix length, and
  // only when partial matching is on; concatenation results keep -1.
  int partial = -1;   // a string constant's first '*', or -1
  // Eval throws Unknown as soon as it reaches a node holding such a value.
  bool open = false;  // a field whose reading the rules leave open

  // The first byte of the value, which decides whether a record passes.
  uint8_t FirstByte() const {
    // Only this byte decides, so a string passes when it is non-empty with a non-NUL first
    // character, and an integer 256 fails because its low byte is 0.
    if (IsStringKind(type) || type == tBytes) return text.empty() ? 0 : uint8_t(text[0]);
    if (type == tFloat || type == tCurrency || type == tDateTime) {
      uint64_t bits;
      std::memcpy(&bits, &real, sizeof bits);
      // The low-order byte of the double's bit pattern, so a value such as 1.0, whose low-order
      // bits are all zero, gives 0.
      return uint8_t(bits);
    }
    return uint8_t(uint64_t(whole));
  }
  // Meant for numeric operands: a date or time keeps its count in whole and would read here as
  // real, which stays 0.
  double AsReal() const { return IsWhole(type) ? double(whole) : real; }
};

struct Field {
  std::string name;
  Value value;
};

struct Node;
using NodeP = std::shared_ptr<Node>;
// A field or constant node carries a copy of its value taken at parse time, so a tree holds one
// record's values; type is the result type the parser derived.
struct Node {
  enum Kind { kField, kConstant, kFunction, kOperator } kind;
  uint8_t type = 0;
  std::string op;  // operator text, or the function's name in upper case
  NodeP left, right;
  std::vector<NodeP> args;
  Value value;  // constants and fields
  // Height of the subtree: leaves are 1 and Parser::Operator adds 1 over the taller child.
  int depth = 1;
};

// Folds only ASCII a to z; every other byte must match exactly, and texts of different length
// never match.
inline bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// --- Date and time literals ----------------------------------------------------------

class Literal {
 public:
  // Reads date and time literals left to right over a view, which must outlive the reader; pos is
  // the read position.
  explicit Literal(std::string_view t) : t_(t) {}
  size_t pos = 0;
  bool End() const { return pos == t_.size(); }
  void Blanks() {
    while (pos < t_.size() && t_[pos] == ' ') ++pos;
  }
  bool Take(char c) {
    if (pos < t_.size() && t_[pos] == c) return ++pos, true;
    return false;
  }
  // Skips blanks, then digits while the value is below 1000.
  bool Number(int& value, int& digits) {
    Blanks();
    value = 0;
    digits = 0;
    // The test comes before each digit, so at most four digits are read: "12345" yields 1234 and
    // leaves "5" for the caller to reject. Leading zeros keep value below 1000, so "00007" reads 7
    // with five digits.
    while (pos < t_.size() && t_[pos] >= '0' && t_[pos] <= '9' && value < 1000) {
      value = value * 10 + (t_[pos++] - '0');
      ++digits;
    }
    return digits > 0;
  }
  // "AM" (offset 0) or "PM" (12), in any case.
  int Marker() {
    // Fewer than two characters left, or no marker, returns -1 with pos unchanged.
    if (pos + 2 > t_.size()) return -1;
    const std::string_view two = t_.substr(pos, 2);
    if (SameTextAscii(two, "AM")) return pos += 2, 0;
    if (SameTextAscii(two, "PM")) return pos += 2, 12;
    return -1;
  }
  // Month, then day, then year, separated by '/', with blanks allowed before each number and each
  // '/'.
  bool Date(int64_t& day) {
    int m, d, y, digits;
    if (!Number(m, digits)) return false;
    Blanks();
    if (!Take('/') || !Number(d, digits)) return false;
    Blanks();
    if (!Take('/') || !Number(y, digits)) return false;
    // A year of one or two digits is placed among the 100 years from 1976: 75 becomes 2075 and 76
    // becomes 1976. Three or more digits stand as written, so "0099" is year 99.
    if (digits <= 2) {
      const int now = 2026, window = 50;
      y += (now - window) / 100 * 100;
      if (y < now - window) y += 100;
    }
    if (!ValidDate(y, m, d)) return false;
    day = DaysFromCivil(y, m, d);
    return true;
  }
  // Hours with optional ":minutes", ":seconds" and ".milliseconds", and an AM/PM marker before or
  // after the numbers.
  bool Time(int64_t& msecs) {
    const size_t start = pos;
    Blanks();
    // Whether blanks may stand before a leading marker, or none before a
    // trailing one, the rules do not say.
    if (pos != start && pos + 2 <= t_.size() && (SameTextAscii(t_.substr(pos, 2), "AM") || SameTextAscii(t_.substr(pos, 2), "PM")))
      throw Unknown{};
    // A leading marker counts only right at the first position, since blanks before it were
    // already sent to Unknown above.
    int offset = Marker();
    const bool leading = offset >= 0;
    if (leading) Blanks();
    int h, mi = 0, s = 0, ms = 0, digits;
    if (!Number(h, digits)) return false;
    if (Take(':') && !Number(mi, digits)) return false;
    if (Take(':') && !Number(s, digits)) return false;
    // Milliseconds are read as a count, not a fraction: ".5" gives 5 and ".500" gives 500.
    if (Take('.') && !Number(ms, digits)) return false;
    if (!leading) {
      const size_t keep = pos;
      Blanks();
      offset = Marker();
      if (offset >= 0 && pos - 2 == keep) throw Unknown{};
      if (offset < 0) pos = keep;
    }
    if (offset >= 0) {
      // With a marker, hours run 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
      if (h < 1 || h > 12) return false;
      if (h == 12) h = 0;
      h += offset;
    }
    Blanks();
    // Without a marker, texts such as "24:00" or "9:60" fail here.
    if (h > 23 || mi > 59 || s > 59 || ms > 999) return false;
    // Worked: "1:02:03.4" gives ((1*60+2)*60+3)*1000+4 = 3723004.
    msecs = ((int64_t(h) * 60 + mi) * 60 + s) * 1000 + ms;
    return true;
  }

 private:
  std::string_view t_;
};

// A string constant read as a value of a date-time kind; Unknown when the
// language's own readers refuse it (the platform's conversions come next).
inline Value Convert(const std::string& text, uint8_t to) {
  Value v;
  v.type = to;
  int64_t day = 0, msecs = 0;
  if (to == tDate) {
    Literal l(text);
    // Date skips no trailing blanks, so "1/2/2020 " is left open here, while Time consumes its own
    // trailing blanks.
    if (!l.Date(day) || !l.End()) throw Unknown{};
    v.whole = day;
  } else if (to == tTime) {
    Literal l(text);
    if (!l.Time(msecs) || !l.End()) throw Unknown{};
    v.whole = msecs;
  } else {
    Literal l(text);
    // A date must come first; Date may fail after consuming text, as at the ':' of "12:30", which
    // is why the time-only reading starts over with a fresh reader.
    if (l.Date(day)) {
      if (!l.End()) {
        // With nothing after the date, msecs stays 0 and the value is midnight of that day.
        if (!l.Time(msecs)) throw Unknown{};
      }
      v.real = double(day) * kMSecsPerDay + double(msecs);
    } else {
      // A time alone is that time on the platform's day 0, 1899-12-30.
      Literal t(text);
      if (!t.Time(msecs) || !t.End()) throw Unknown{};
      v.real = double(DaysFromCivil(1899, 12, 30)) * kMSecsPerDay + double(msecs);
    }
  }
  return v;
}

// --- Parser ---------------------------------------------------------------------------

class Parser {
 public:
  // fields_ is kept by reference, so the table must outlive the parser; now is a date-time in
  // Value::real form and is used only for GETDATE.
  Parser(const std::vector<Field>& fields, double now) : fields_(fields), now_(now) {}

  // Returns a condition tree or throws Refused or Unknown; the text is only viewed, while the tree
  // keeps its own copies of the field values it names.
  NodeP Parse(std::string_view text) {
    for (char c : text)
      if (c == 0 || uint8_t(c) >= 128) throw Unknown{};
    text_ = text;
    pos_ = 0;
    // Next, not Advance, loads the first token, so the minus rule sees kEnd before it and a
    // leading '-' starts a number.
    Next();
    NodeP root = Expression();
    if (tok_ != kEnd) throw Refused{};
    // A root other than a condition passes on its first byte by the rules;
    // the engine refuses it (it has no defined answer).
    if (root->type != tBoolean) throw Unknown{};
    return root;
  }

 private:
  enum Tok { kEnd, kSymbol, kName, kNumber, kString, kPunct, kLike, kIn };

  // Characters below 33 count as blanks; at most one comment is skipped per token, and it ends at
  // the first '*', which must be followed by '/'.
  void SkipBlanks() {
    auto skip = [&] {
      while (pos_ < text_.size() && uint8_t(text_[pos_]) < 33) ++pos_;
    };
    skip();
    if (text_.substr(pos_, 2) == "/*") {
      const size_t star = text_.find('*', pos_ + 2);
      if (star == std::string_view::npos || star + 1 >= text_.size() || text_[star + 1] != '/') throw Refused{};
      pos_ = star + 2;
      skip();
    }
  }
  static bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Reads one token into tok_ and str_; previous is the token just passed, which the minus rule
  // below needs.
  void Next() {
    const Tok previous = tok_;
    SkipBlanks();
    str_.clear();
    if (pos_ == text_.size()) {
      tok_ = kEnd;
      return;
    }
    const char c = text_[pos_];
    if (c == '\'') {
      ++pos_;
      for (;;) {
        if (pos_ == text_.size()) throw Refused{};
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            // A doubled quote stands for one quote; characters past the 256th set long_ instead of
            // being kept.
            if (str_.size() < 256) str_ += '\''; else long_ = true;
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        if (str_.size() < 256) str_ += text_[pos_]; else long_ = true;
        ++pos_;
      }
      if (long_) throw Unknown{};  // the rules keep 256 characters, the engine all
      tok_ = kString;
      return;
    }
    // '-' is absent here because its reading depends on the token before it.
    if (std::string_view("()*+,/=").find(c) != std::string_view::npos) {
      ++pos_;
      tok_ = kPunct;
      str_ = std::string(1, c);
      return;
    }
    if (c == '<' || c == '>') {
      ++pos_;
      str_ = std::string(1, c);
      // Forms "<=", ">=" and "<>"; "=<" and "><" stay two tokens.
      if (pos_ < text_.size() && (text_[pos_] == '=' || (c == '<' && text_[pos_] == '>'))) str_ += text_[pos_++];
      tok_ = kPunct;
      return;
    }
    // Worked: in "a-1" and ")-1" the '-' is an operator; after "(", "=" or "," it starts a number
    // such as "-1", and a '-' with no digit after it reaches Parser::Number as "-" and is left
    // open.
    const bool minusOperator =
        c == '-' && (previous == kSymbol || previous == kName || previous == kNumber || previous == kString ||
                     (previous == kPunct && prevStr_ == ")"));
    if (c == '-' && minusOperator) {
      ++pos_;
      tok_ = kPunct;
      str_ = "-";
      return;
    }
    // Takes digits, '.', 'E' and a sign right after 'E' without checking their order;
    // Parser::Number judges the shape, so "1.2.3" becomes one token that is left open.
    if (Digit(c) || c == '-') {
      str_ += c;
      ++pos_;
      while (pos_ < text_.size()) {
        const char d = text_[pos_];
        const char last = str_.back();
        if (Digit(d) || d == 'E' || d == 'e' || d == '.' ||
            ((d == '+' || d == '-') && (last == 'E' || last == 'e')))
          str_ += d, ++pos_;
        else
          break;
      }
      tok_ = kNumber;
      return;
    }
    if (Letter(c) || c == '_') {
      // '.', '[' and ']' may continue a name, so "t.a[1]" is one symbol.
      while (pos_ < text_.size() && (Letter(text_[pos_]) || Digit(text_[pos_]) || text_[pos_] == '_' ||
                                     text_[pos_] == '.' || text_[pos_] == '[' || text_[pos_] == ']'))
        str_ += text_[pos_++];
      // Only LIKE and IN get their own token kinds; AND, OR, NOT, True, False and the function
      // names stay symbols, matched in any case by the grammar.
      tok_ = SameTextAscii(str_, "LIKE") ? kLike : SameTextAscii(str_, "IN") ? kIn : kSymbol;
      return;
    }
    // A bracketed name runs to the first ']' and is taken as written, blanks included; as kName it
    // is never a keyword, literal or function.
    if (c == '[') {
      const size_t close = text_.find(']', pos_ + 1);
      if (close == std::string_view::npos) throw Refused{};
      str_ = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      tok_ = kName;
      return;
    }
    throw Refused{};
  }
  // Advances, remembering the token just passed for the minus rule.
  void Advance() {
    prevStr_ = str_;
    Next();
  }
  bool Is(const char* punct) const { return tok_ == kPunct && str_ == punct; }
  bool IsWord(const char* word) const { return tok_ == kSymbol && SameTextAscii(str_, word); }

  // The rules set no bound on nesting; the engine refuses what nests too
  // deep for its stack, so the model leaves deep texts open.
  struct Deeper {
    // Only Expression creates one, so each parenthesis, function argument and IN element adds a
    // level; the destructor restores the count when a throw unwinds as well.
    explicit Deeper(int& depth) : depth_(depth) {
      if (++depth_ > 40) throw Unknown{};
    }
    ~Deeper() { --depth_; }
    int& depth_;
  };
  // Precedence from loosest: OR, AND, NOT, a single comparison, + and -, then * and /, each binary
  // level grouping to the left.
  NodeP Expression() {
    Deeper deeper(nesting_);
    NodeP left = AndTerm();
    while (IsWord("OR")) {
      Advance();
      left = Logical("OR", left, AndTerm());
    }
    return left;
  }
  NodeP AndTerm() {
    NodeP left = NotTerm();
    while (IsWord("AND")) {
      Advance();
      left = Logical("AND", left, NotTerm());
    }
    return left;
  }
  NodeP NotTerm() {
    if (IsWord("NOT")) {
      Advance();
      // A second NOT is a field name by the rules; the engine negates again.
      if (IsWord("NOT")) throw Unknown{};
      // NOT takes one comparison, so "NOT a = 1 AND b" reads as (NOT a = 1) AND b.
      return Logical("NOT", Comparison(), nullptr);
    }
    return Comparison();
  }
  NodeP Logical(const char* op, NodeP l, NodeP r) {
    // Both sides must be conditions, so "1 AND b" is refused; NOT passes a null right side.
    if (l->type != tBoolean || (r && r->type != tBoolean)) throw Refused{};
    return Operator(op, tBoolean, l, r);
  }
  static NodeP Operator(std::string op, uint8_t type, NodeP l, NodeP r) {
    // A flat chain such as "a OR a OR ..." grows one level per OR while the nesting count stays 1,
    // so this cap, not Deeper, leaves it open after about 400 ORs.
    const int depth = std::max(l ? l->depth : 0, r ? r->depth : 0) + 1;
    if (depth > 400) throw Unknown{};
    auto n = std::make_shared<Node>();
    n->depth = depth;
    n->kind = Node::kOperator;
    n->op = std::move(op);
    n->type = type;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }
  // Only a string constant qualifies; a string field against a date is refused.
  static bool Convertible(const NodeP& n) { return n->kind == Node::kConstant && n->type == tString; }
  static void ConvertTo(NodeP& n, uint8_t type) {
    // The node is copied and the caller's pointer replaced, so the tree ends up with the converted
    // node of the new type; Convert may throw Unknown.
    auto c = std::make_shared<Node>(*n);
    c->value = Convert(n->value.text, type);
    c->type = type;
    n = c;
  }
  // The operand rules of "=" and its kin; false when they fail.
  static bool Comparable(NodeP& l, NodeP& r, bool equality) {
    // Worked: "True = b" passes the rules, "True < b" fails them and is refused; a number against
    // a string, or a bytes field against anything, is refused as well.
    if (IsNumeric(l->type)) return IsNumeric(r->type);
    if (IsDateKind(l->type)) {
      // A string constant on either side takes the date kind of the other side before the check.
      if (Convertible(r)) return ConvertTo(r, l->type), true;
      if (IsDateKind(r->type) && l->type != r->type && (l->type == tTime || r->type == tTime))
        throw Unknown{};  // a time against a day: the rules give no result
      return IsDateKind(r->type);
    }
    if (IsStringKind(l->type)) {
      if (IsDateKind(r->type)) {
        if (!Convertible(l)) return false;
        ConvertTo(l, r->type);
        return true;
      }
      return IsStringKind(r->type);
    }
    if (l->type == tBoolean) return r->type == tBoolean && equality;
    return false;
  }
  NodeP Comparison() {
    NodeP left = Sum();
    static const char* kCompare[] = {"=", "<>", ">=", "<=", ">", "<"};
    for (const char* op : kCompare)
      if (Is(op)) {
        Advance();
        NodeP right = Sum();
        const std::string o = op;
        // Only one comparison per level, so in "a = b = c" the second "=" is left over and Parse
        // refuses the text.
        if (!Comparable(left, right, o == "=" || o == "<>")) throw Refused{};
        return Operator(o, tBoolean, left, right);
      }
    if (tok_ == kLike) {
      Advance();
      NodeP right = Sum();
      if (!IsStringKind(left->type) || !IsStringKind(right->type)) throw Refused{};
      return Operator("LIKE", tBoolean, left, right);
    }
    if (tok_ == kIn) {
      Advance();
      if (!Is("(")) throw Refused{};
      Advance();
      if (Is(")")) throw Refused{};
      // The IN node has no right child; the list goes to args, and each element is a full
      // Expression, so "a IN (b OR c)" parses when a is a condition.
      auto in = Operator("IN", tBoolean, left, nullptr);
      for (;;) {
        NodeP element = Expression();
        // The element rules follow Comparable with equality allowed, except that a string against
        // a date element is left open instead of converted.
        if (IsNumeric(left->type)) {
          if (!IsNumeric(element->type)) throw Refused{};
        } else if (IsStringKind(left->type)) {
          if (IsDateKind(element->type)) throw Unknown{};
          if (!IsStringKind(element->type)) throw Refused{};
        } else if (left->type == tBoolean) {
          if (element->type != tBoolean) throw Refused{};
        } else if (IsDateKind(left->type)) {
          if (Convertible(element))
            ConvertTo(element, left->type);
          else if (!IsDateKind(element->type))
            throw Refused{};
          else if (element->type != left->type && (left->type == tTime || element->type == tTime))
            throw Unknown{};
        } else {
          throw Refused{};
        }
        in->args.push_back(element);
        if (Is(")")) break;
        if (!Is(",")) throw Refused{};
        Advance();
        // A comma at the very end of the text is refused before Expression would look for a
        // missing element.
        if (tok_ == kEnd) throw Refused{};
      }
      Advance();
      return in;
    }
    return left;
  }
  // Promotion order for arithmetic; Currency falls to 6, the highest, and on a tie the left type
  // wins, so AutoInc + Integer stays AutoInc.
  static int Rank(uint8_t t) {
    switch (t) {
      case tSmallint: return 1;
      case tWord: return 2;
      case tInteger: case tAutoInc: return 3;
      case tLargeint: return 4;
      case tFloat: return 5;
      default: return 6;
    }
  }
  NodeP Arithmetic(const std::string& op, NodeP l, NodeP r) {
    if (IsNumeric(l->type)) {
      if (!IsNumeric(r->type)) throw Refused{};
      // Worked: Smallint + Word gives Word, then Integer; Integer * Float gives Float; Largeint +
      // Currency gives Currency; any '/' gives Float.
      uint8_t type = Rank(r->type) > Rank(l->type) ? r->type : l->type;
      if (type == tSmallint || type == tWord) type = tInteger;
      if (op == "/") type = tFloat;
      return Operator(op, type, l, r);
    }
    if (op == "+" && IsStringKind(l->type) && IsStringKind(r->type)) return Operator(op, tString, l, r);
    // A string constant less a date kind is read as a date-time first, and the difference is a
    // Float.
    if (op == "-" && Convertible(l) && IsDateKind(r->type)) {
      ConvertTo(l, tDateTime);
      return Operator(op, tFloat, l, r);
    }
    if (op == "-" && IsDateKind(l->type)) {
      if (Convertible(r)) ConvertTo(r, l->type);
      uint8_t type;
      // Date less a Date or a number, and Time less a Time or a number, are typed Integer even
      // when the value is a shifted day or time; a DateTime less any date kind or number is Float.
      if (l->type == tDate && (r->type == tDate || IsNumeric(r->type)))
        type = tInteger;
      else if (l->type == tTime && (r->type == tTime || IsNumeric(r->type)))
        type = tInteger;
      else if (l->type != tDateTime && IsDateKind(r->type))
        throw Unknown{};  // a day less a time of day and the like: 0 by the rules, refused by the engine
      else if (IsDateKind(r->type) || IsNumeric(r->type))
        type = tFloat;
      else
        throw Refused{};
      return Operator(op, type, l, r);
    }
    // A number added to a date kind keeps the date's type; a number plus a date, and a date with
    // '*' or '/', are refused.
    if (op == "+" && IsDateKind(l->type) && IsNumeric(r->type)) return Operator(op, l->type, l, r);
    throw Refused{};
  }
  NodeP Sum() {
    NodeP left = Product();
    while (Is("+") || Is("-")) {
      const std::string op = str_;
      Advance();
      left = Arithmetic(op, left, Product());
    }
    return left;
  }
  NodeP Product() {
    NodeP left = Primary();
    while (Is("*") || Is("/")) {
      const std::string op = str_;
      Advance();
      left = Arithmetic(op, left, Primary());
    }
    return left;
  }

  // Matches in any case and hands back the upper-case spelling that Node::op and the evaluator
  // compare against.
  static bool FunctionName(const std::string& s, std::string& upper) {
    static const char* kNames[] = {"UPPER", "LOWER", "SUBSTRING", "TRIM", "TRIMLEFT", "TRIMRIGHT", "YEAR",
                                   "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "GETDATE"};
    for (const char* n : kNames)
      if (SameTextAscii(s, n)) return upper = n, true;
    return false;
  }
  NodeP Constant(Value v) {
    auto n = std::make_shared<Node>();
    n->kind = Node::kConstant;
    n->type = v.type;
    n->value = std::move(v);
    return n;
  }
  NodeP Function(const std::string& name) {
    // At "(": read the arguments.
    Advance();
    std::vector<NodeP> args;
    if (Is(")")) {
      Advance();
    } else {
      for (;;) {
        args.push_back(Expression());
        if (Is(")")) {
          Advance();
          break;
        }
        if (!Is(",")) throw Refused{};
        Advance();
        // The rules end the list here as if ")" followed; the engine
        // wants the ")".
        if (tok_ == kEnd) throw Unknown{};
      }
    }
    auto n = std::make_shared<Node>();
    n->kind = Node::kFunction;
    n->op = name;
    n->args = args;
    // GETDATE becomes a date-time constant of now_, so every evaluation of the tree sees the same
    // moment; the function node built above is dropped.
    if (name == "GETDATE") {
      if (!args.empty()) throw Refused{};
      Value v;
      v.type = tDateTime;
      v.real = now_;
      return Constant(v);
    }
    if (name == "SUBSTRING") {
      // Both counts must be literal constants, and a constant other than an Integer, such as 1.5
      // or '1', is left open; their range is checked only during evaluation.
      if (args.size() != 3 || !IsStringKind(args[0]->type)) throw Refused{};
      for (int k : {1, 2}) {
        if (args[size_t(k)]->kind != Node::kConstant) throw Refused{};
        if (args[size_t(k)]->type != tInteger) throw Unknown{};
      }
      n->type = tString;
      return n;
    }
    if (args.size() != 1) throw Refused{};
    const uint8_t t = args[0]->type;
    if (name == "YEAR" || name == "MONTH" || name == "DAY") {
      // A string constant is not converted for these functions; it is left open.
      if (Convertible(args[0])) throw Unknown{};
      if (t != tDate && t != tDateTime) throw Refused{};
      n->type = tInteger;
    } else if (name == "HOUR" || name == "MINUTE" || name == "SECOND") {
      if (Convertible(args[0])) throw Unknown{};
      if (t != tTime && t != tDateTime) throw Refused{};
      n->type = tInteger;
    } else {
      if (!IsStringKind(t)) throw Refused{};
      n->type = tString;
    }
    return n;
  }
  NodeP Primary() {
    NodeP n;
    std::string fn;
    // A function name counts only when the next non-blank character is '('; otherwise, as in "YEAR
    // = 1", it is looked up as a field.
    if (tok_ == kSymbol && FunctionName(str_, fn)) {
      size_t p = pos_;
      while (p < text_.size() && uint8_t(text_[p]) < 33) ++p;
      if (p < text_.size() && text_[p] == '(') {
        Advance();  // to "("
        return Function(fn);
      }
    }
    // These are tested before the field lookup, so a field named True is reachable only in
    // brackets.
    if (tok_ == kSymbol && (SameTextAscii(str_, "True") || SameTextAscii(str_, "False"))) {
      Value v;
      v.type = tBoolean;
      v.whole = SameTextAscii(str_, "True");
      n = Constant(v);
    } else if (tok_ == kSymbol || tok_ == kName) {
      const Field* found = nullptr;
      for (const Field& f : fields_)
        if (SameTextAscii(f.name, str_)) found = &f;
      if (!found) throw Refused{};
      n = std::make_shared<Node>();
      n->kind = Node::kField;
      n->type = found->value.type;
      n->value = found->value;
    } else if (tok_ == kNumber) {
      n = Constant(Number(str_));
    } else if (tok_ == kString) {
      Value v;
      v.type = tString;
      v.text = str_;
      const size_t star = str_.find('*');
      // Worked: 'ab*c' gives partial 2.
      v.partial = star == std::string::npos ? -1 : int(star);
      n = Constant(v);
    } else if (Is("(")) {
      Advance();
      n = Expression();
      if (!Is(")")) throw Refused{};
    } else if (Is("-")) {
      throw Unknown{};  // the rules have no negation; the engine reads one
    } else {
      throw Refused{};
    }
    // Every branch above leaves the current token on the last piece of the primary, so this one
    // Advance moves past it; after "(" that piece is the closing ")".
    Advance();
    return n;
  }
  // A number that reads the same in every conversion, or Unknown.
  static Value Number(const std::string& s) {
    // An optional '-' then at least one digit, so "-" alone is left open.
    size_t i = s[0] == '-';
    const size_t start = i;
    while (i < s.size() && Digit(s[i])) ++i;
    const size_t intEnd = i;
    if (intEnd == start) throw Unknown{};
    Value v;
    if (i == s.size()) {
      long long value = 0;
      bool big = false;
      for (size_t k = start; k < s.size(); ++k) {
        value = value * 10 + (s[k] - '0');
        // Saturating at 2^31 keeps the loop from overflowing. Worked: "2147483648" stays at that
        // value, is too big for 32 bits and is read as a Float, while "-2147483648" reaches
        // INT32_MIN and stays an Integer.
        if (value > 2147483648LL) big = true, value = 2147483648LL;
      }
      if (s[0] == '-') value = -value;
      if (!big && value >= INT32_MIN && value <= INT32_MAX) {
        v.type = tInteger;
        v.whole = value;
        return v;
      }
    }
    if (i < s.size() && s[i] == '.') {
      const size_t f = ++i;
      while (i < s.size() && Digit(s[i])) ++i;
      // A '.' with no digits after it, as in "1." or "1.e5", is left open.
      if (i == f) throw Unknown{};
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      const size_t e = i;
      while (i < s.size() && Digit(s[i])) ++i;
      // The exponent needs one to four digits.
      if (i == e || i - e > 4) throw Unknown{};
    }
    if (i != s.size()) throw Unknown{};
    // Long mantissas may round differently from one conversion to another.
    if (std::count_if(s.begin(), s.begin() + long(s.find_first_of("eE") == std::string::npos ? s.size() : s.find_first_of("eE")), Digit) > 15) throw Unknown{};
    v.type = tFloat;
    v.real = std::strtod(s.c_str(), nullptr);
    // Infinite results, and nonzero values below the normal range, are left open.
    if (!std::isfinite(v.real) || (v.real != 0 && std::fabs(v.real) < 2.3e-308)) throw Unknown{};
    // A zero reached from nonzero digits means the exponent underflowed, as in "1e-400"; "0.0e5"
    // is a true zero and passes.
    if (v.real == 0 && s.find_first_of("123456789") < s.find_first_of("eE")) throw Unknown{};
    return v;
  }

  const std::vector<Field>& fields_;
  double now_;
  std::string_view text_;
  size_t pos_ = 0;
  Tok tok_ = kEnd;
  std::string str_, prevStr_;
  int nesting_ = 0;
  bool long_ = false;
};

// --- Evaluation -----------------------------------------------------------------------

class Evaluator {
 public:
  using Collate = std::function<int(std::string_view, std::string_view, bool)>;
  // Collate gets both texts and the case-insensitive flag and is read only by its sign; partial
  // turns on prefix matching by a string constant's '*'.
  Evaluator(bool caseInsensitive, bool partial, Collate collate)
      : fold_(caseInsensitive), partial_(partial), collate_(std::move(collate)) {}

  // True or false for a record, or MathFault.
  bool Passes(const Node& root) { return Eval(root).FirstByte() != 0; }

 private:
  static Value Boolean(bool b) {
    Value v;
    v.type = tBoolean;
    v.whole = b;
    return v;
  }
  static double Real(double r) {
    if (!std::isfinite(r)) throw MathFault{};
    return r;
  }
  // A number as a count of days or milliseconds.
  static int32_t Count(const Value& v) {
    // Worked: 2.9 and -2.9 give 2 and -2, and 3e9 is left open; whole numbers keep their low 32
    // bits, so a Largeint 4294967297 counts as 1.
    if (v.type == tFloat || v.type == tCurrency) {
      if (!(std::fabs(v.real) < 2147483648.0)) throw Unknown{};
      return int32_t(std::trunc(v.real));
    }
    return int32_t(uint32_t(uint64_t(v.whole)));
  }
  // Keeps the low 32 bits as a signed number: 2147483648 becomes -2147483648.
  static int32_t Wrap32(int64_t x) { return int32_t(uint32_t(uint64_t(x))); }
  // A date-time's whole milliseconds, when the calendar can hold them.
  static int64_t MSecs(const Value& v) {
    // Accepts 0 up to the end of day kLastDay, and the negated test sends NaN to Unknown as well;
    // the result is rounded to the nearest millisecond.
    if (!(v.real >= 0 && v.real < (kLastDay + 1) * kMSecsPerDay)) throw Unknown{};
    return std::llround(v.real);
  }

  int CompareStrings(const std::string& a, const std::string& b, int partialLength) {
    std::string_view x = a, y = b;
    // Worked: with partial on and the constant 'ab*', index 2 cuts both sides to two characters,
    // so "abc" equals it; with partial off the '*' is compared as a character.
    if (partial_ && partialLength >= 0) {
      x = x.substr(0, std::min(x.size(), size_t(partialLength)));
      y = y.substr(0, std::min(y.size(), size_t(partialLength)));
    }
    // Byte-equal texts are equal without calling collate; any collate result is reduced to -1, 0
    // or 1, and a 0 from collate also counts as equal.
    if (x == y) return 0;
    const int c = collate_(x, y, fold_);
    return (c > 0) - (c < 0);
  }
  // The order of two values: -1, 0 or 1.
  int Order(const Value& l, const Value& r) {
    // Dispatch is on the left type only, relying on the parser's type rules; only the right
    // operand's '*' counts.
    if (IsStringKind(l.type)) return CompareStrings(l.text, r.text, r.partial);
    if (IsNumeric(l.type)) {
      if (IsWhole(l.type) && IsWhole(r.type)) return (l.whole > r.whole) - (l.whole < r.whole);
      const double a = l.AsReal(), b = r.AsReal();
      return (a > b) - (a < b);
    }
    if (l.type == tBoolean) return (l.whole > r.whole) - (l.whole < r.whole);
    // A Date counts as midnight of its day, so day 10 sorts before a date-time one millisecond
    // into day 10.
    auto moment = [](const Value& v) { return v.type == tDate ? double(v.whole) * kMSecsPerDay : v.real; };
    if (l.type == tDate && r.type == tDate) return (l.whole > r.whole) - (l.whole < r.whole);
    if (l.type == tTime && r.type == tTime) return (l.whole > r.whole) - (l.whole < r.whole);
    if (l.type == tTime || r.type == tTime) throw Unknown{};
    const double a = moment(l), b = moment(r);
    return (a > b) - (a < b);
  }
  static bool Like(const std::string& v, const std::string& p, bool fold) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    // match[i][j]: the value from i matches the pattern from j.
    std::vector<std::vector<int8_t>> memo(v.size() + 1, std::vector<int8_t>(p.size() + 1, -1));
    std::function<bool(size_t, size_t)> m = [&](size_t i, size_t j) -> bool {
      int8_t& slot = memo[i][j];
      if (slot >= 0) return slot;
      bool r;
      // A final '%' matches any rest, even an empty one; elsewhere '%' matches zero or more
      // characters and '_' exactly one, with no escape character.
      if (j < p.size() && p[j] == '%' && j + 1 == p.size())
        r = true;
      else if (i == v.size())
        r = j == p.size();
      else if (j == p.size())
        r = false;
      else if (p[j] == '%')
        r = m(i, j + 1) || m(i + 1, j);
      else if (p[j] == '_')
        r = m(i + 1, j + 1);
      else
        r = (v[i] == p[j] || (fold && upper(v[i]) == upper(p[j]))) && m(i + 1, j + 1);
      return slot = r, r;
    };
    return m(0, 0);
  }

  // The field values were copied into the tree by the parser, so evaluating it again sees the same
  // record.
  Value Eval(const Node& n) {
    switch (n.kind) {
      case Node::kField:
      case Node::kConstant:
        if (n.value.open) throw Unknown{};
        return n.value;
      case Node::kFunction:
        return Function(n);
      default:
        return Operator(n);
    }
  }
  Value Function(const Node& n) {
    std::vector<Value> a;
    // Every argument is evaluated first, so an open field in any argument makes the call Unknown.
    for (const NodeP& arg : n.args) a.push_back(Eval(*arg));
    Value v;
    v.type = n.type;
    const std::string& f = n.op;
    auto blank = [](char c) { return uint8_t(c) <= 32; };
    if (f == "UPPER" || f == "LOWER") {
      v.text = a[0].text;
      for (char& c : v.text)
        if (f == "UPPER" && c >= 'a' && c <= 'z')
          c = char(c - 32);
        else if (f == "LOWER" && c >= 'A' && c <= 'Z')
          c = char(c + 32);
    } else if (f == "TRIM" || f == "TRIMLEFT" || f == "TRIMRIGHT") {
      std::string s = a[0].text;
      // Bytes up to 32 count as blanks, so control characters are trimmed along with spaces.
      if (f != "TRIMRIGHT")
        while (!s.empty() && blank(s.front())) s.erase(s.begin());
      if (f != "TRIMLEFT")
        while (!s.empty() && blank(s.back())) s.pop_back();
      v.text = s;
    } else if (f == "SUBSTRING") {
      const int64_t start = a[1].whole, length = a[2].whole;
      // Worked: "abc" from 2 for 5 gives "bc", since substr clips the length; a start below 1, a
      // negative length or a start past the end, and so any start on an empty string, is left
      // open.
      if (start < 1 || length < 0 || start > int64_t(a[0].text.size())) throw Unknown{};
      v.text = a[0].text.substr(size_t(start - 1), size_t(length));
    } else if (f == "YEAR" || f == "MONTH" || f == "DAY") {
      // A date-time's day is its milliseconds divided by one day; one less than a full day gives
      // day 0, which is left open below.
      const int64_t day = a[0].type == tDate ? a[0].whole : MSecs(a[0]) / int64_t(kMSecsPerDay);
      if (day < 1 || day > kLastDay) throw Unknown{};
      int y, m, d;
      CivilFromDays(day, y, m, d);
      v.whole = f == "YEAR" ? y : f == "MONTH" ? m : d;
    } else {
      // Worked: 13:45:30 is 49530000 ms, giving hour 13, minute 825 % 60 = 45 and second 49530 %
      // 60 = 30; the range test catches times pushed outside a day by arithmetic.
      const int64_t msecs = a[0].type == tTime ? a[0].whole : MSecs(a[0]) % int64_t(kMSecsPerDay);
      if (msecs < 0 || msecs >= int64_t(kMSecsPerDay)) throw Unknown{};
      v.whole = f == "HOUR" ? msecs / 3600000 : f == "MINUTE" ? msecs / 60000 % 60 : msecs / 1000 % 60;
    }
    return v;
  }
  Value Operator(const Node& n) {
    const std::string& op = n.op;
    // For a condition's 0 or 1, the exclusive or with 1 flips it.
    if (op == "NOT") return Boolean(Eval(*n.left).FirstByte() ^ 1);
    if (op == "AND") {
      const uint8_t l = Eval(*n.left).FirstByte();
      Value v = Boolean(false);
      // The right side is evaluated only when the left passes, so an Unknown or MathFault there
      // never surfaces for a failing left; OR below skips its right side when the left passes.
      v.whole = l ? Eval(*n.right).FirstByte() : 0;
      return v;
    }
    if (op == "OR") {
      const uint8_t l = Eval(*n.left).FirstByte();
      Value v = Boolean(true);
      v.whole = l ? 1 : Eval(*n.right).FirstByte();
      return v;
    }
    if (op == "IN") {
      const Value l = Eval(*n.left);
      std::vector<Value> elements;
      // Every element is evaluated before any comparison, so a fault in a later element is raised
      // even when an earlier one matches.
      for (const NodeP& e : n.args) elements.push_back(Eval(*e));
      for (const Value& e : elements)
        if (Equal(l, e)) return Boolean(true);
      return Boolean(false);
    }
    // Both sides are evaluated, left first, before comparing or computing.
    const Value l = Eval(*n.left), r = Eval(*n.right);
    if (op == "=") return Boolean(Equal(l, r));
    if (op == "<>") return Boolean(!Equal(l, r));
    if (op == "<") return Boolean(Order(l, r) < 0);
    if (op == ">") return Boolean(Order(l, r) > 0);
    // ">=" and "<=" are the negations of the strict tests.
    if (op == ">=") return Boolean(!(Order(l, r) < 0));
    if (op == "<=") return Boolean(!(Order(l, r) > 0));
    // LIKE uses case folding but neither the partial setting nor the collation.
    if (op == "LIKE") return Boolean(Like(l.text, r.text, fold_));
    return Arithmetic(n, l, r);
  }
  bool Equal(const Value& l, const Value& r) {
    if (l.type == tBoolean) return l.FirstByte() == r.FirstByte();
    return Order(l, r) == 0;
  }
  Value Arithmetic(const Node& n, const Value& l, const Value& r) {
    Value v;
    v.type = n.type;
    const char op = n.op[0];
    if (IsNumeric(l.type)) {
      // Integer, AutoInc and Largeint add, subtract and multiply in unsigned 64 bits so overflow
      // wraps: Integer 2147483647 + 1 gives -2147483648, and a Largeint wraps at 2^64.
      if (op != '/' && (n.type == tInteger || n.type == tAutoInc || n.type == tLargeint)) {
        const uint64_t a = uint64_t(l.whole), b = uint64_t(r.whole);
        const uint64_t x = op == '+' ? a + b : op == '-' ? a - b : a * b;
        v.whole = n.type == tLargeint ? int64_t(x) : Wrap32(int64_t(x));
        return v;
      }
      // Float and Currency results, and every '/', go through doubles; a zero divisor, 0/0
      // included, is a MathFault, as is any non-finite result.
      const double a = l.AsReal(), b = r.AsReal();
      if (op == '/' && b == 0) throw MathFault{};
      v.real = Real(op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b);
      return v;
    }
    if (IsStringKind(l.type)) {
      // The result keeps partial -1, so a '*' in a concatenated constant is compared as a
      // character.
      v.text = l.text + r.text;
      return v;
    }
    // Dates and times.
    if (l.type == tDate || l.type == tTime) {
      if (IsNumeric(r.type)) {
        // A day or millisecond count shifted by a number and wrapped to 32 bits; the node's type,
        // Integer for a difference and the date's own kind for a sum, comes from the parser.
        v.whole = Wrap32(op == '+' ? int64_t(l.whole) + Count(r) : int64_t(l.whole) - Count(r));
      } else if (r.type == l.type) {
        // Same kind: the days or milliseconds between them.
        v.whole = Wrap32(l.whole - r.whole);
      } else {
        v.real = 0;  // date less time and the like: nothing to tell
        v.whole = 0;
      }
      return v;
    }
    // A date-time on the left.
    if (IsNumeric(r.type)) {
      const int64_t total = MSecs(l);
      // Whole days move and the time of day stays: noon of day 5 plus 1.7 is noon of day 6, since
      // Count truncates.
      const int32_t day = Wrap32(op == '+' ? total / int64_t(kMSecsPerDay) + Count(r)
                                           : total / int64_t(kMSecsPerDay) - Count(r));
      v.real = double(day) * kMSecsPerDay + double(total % int64_t(kMSecsPerDay));
      return v;
    }
    if (r.type == tDate) throw Unknown{};
    if (r.type == tTime) {
      // A date-time less a time of day is the difference in milliseconds.
      v.real = double(MSecs(l)) - double(r.whole);
      return v;
    }
    v.real = Real(l.real - r.real);
    return v;
  }

  // fold_ drives both the collation and LIKE; partial_ only CompareStrings.
  bool fold_, partial_;
  Collate collate_;
};

}  // namespace filter_model
