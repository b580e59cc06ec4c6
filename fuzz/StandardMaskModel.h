// The standard mask read apart from its engine, from its rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The standard mask from its rules: every mask character one position, an
// input position of a class (letters, letters and digits, any character,
// digits, digits and signs) with the case conversion in force, or a
// literal; a leading "!" fills from the right; ";0" or ";1" at the very end
// says whether literals are saved, ";0;x" or ";1;x" also the blank.
class StandardMaskModel {
 public:
  StandardMaskModel(std::string_view mask, char dateSeparator, char timeSeparator) {
    // A leading "!" only switches filling to run from the right; it takes no position of its own.
    if (!mask.empty() && mask[0] == '!') leading_ = true, mask.remove_prefix(1);
    // The case conversion applies to every input position after it until it changes, and "<>"
    // clears it.
    int conversion = kNone;
    for (size_t p = 0; p < mask.size(); ++p) {
      const char c = mask[p];
      // left counts the characters after c, so the ";" suffixes are recognised only at exactly
      // these distances from the end: in "00;1" the ";" has left 1, so literals are saved and
      // parsing stops.
      const size_t left = mask.size() - p - 1;
      auto input = [&](int kind, bool optional) { items_.push_back({false, 0, kind, conversion, optional}); };
      switch (c) {
        case 'L': input(kLetter, false); break;
        case 'l': input(kLetter, true); break;
        case 'A': input(kAlnum, false); break;
        case 'a': input(kAlnum, true); break;
        case 'C': input(kAny, false); break;
        case 'c': input(kAny, true); break;
        case '0': input(kDigit, false); break;
        case '9': input(kDigit, true); break;
        case '#': input(kSign, true); break;
        case '>': conversion = kUpper; break;
        case '<':
          conversion = kLower;
          // "<>" is one token: the conversion is cleared and the ">" is consumed.
          if (p + 1 < mask.size() && mask[p + 1] == '>') conversion = kNone, ++p;
          break;
        case '\\':
          // A trailing backslash with nothing after it adds no position.
          if (p + 1 < mask.size()) Literal(mask[++p]);
          break;
        case '/': Literal(dateSeparator); break;
        case ':': Literal(timeSeparator); break;
        case ';':
          if (left == 1 && (mask[p + 1] == '0' || mask[p + 1] == '1')) {
            save_ = mask[p + 1] == '1';
            return;
          }
          // For ";0;x", left is 3, so the blank x must be the mask's last character.
          if (left == 3 && (mask[p + 1] == '0' || mask[p + 1] == '1') && mask[p + 2] == ';') {
            save_ = mask[p + 1] == '1';
            blank_ = mask[p + 3];
            return;
          }
          // Any other ";" is an ordinary literal.
          Literal(c);
          break;
        default: Literal(c); break;
      }
    }
  }

  size_t Count() const { return items_.size(); }
  bool IsLiteral(size_t j) const { return items_[j].literal; }
  // Whether position j takes c, which it turns to its case.
  bool TakesAt(size_t j, char& c) const { return Accepts(items_[j], c); }
  char Blank() const { return blank_; }
  std::string Placeholder() const {
    std::string s;
    for (const Item& i : items_) s += i.literal ? i.ch : blank_;
    return s;
  }
  // An empty field's value is a space for each input position, plus the literals only when they
  // are saved.
  std::string BlankValue() const {
    std::string s;
    for (const Item& i : items_)
      if (!i.literal)
        s += ' ';
      else if (save_)
        s += i.ch;
    return s;
  }
  std::string Lay(std::string_view text, bool useConverted, bool textHasLiterals) const {
    std::string result = Placeholder();
    // Each text character goes to the first position from next that takes it, scanning right to
    // left with "!". For mask "00/00" with separator '/' and text "1231", '1' and '2' fill
    // positions 0 and 1, '3' passes the literal at 2 and lands at 3, and '1' lands at 4, giving
    // "12/31".
    const long n = long(items_.size()), step = leading_ ? -1 : 1;
    long next = leading_ ? n - 1 : 0;
    for (size_t k = 0; k < text.size(); ++k) {
      const char c = leading_ ? text[text.size() - 1 - k] : text[k];
      for (long j = next; j >= 0 && j < n; j += step) {
        const Item& item = items_[size_t(j)];
        // Without saved literals, text given without them is never matched against literal
        // positions.
        if (!save_ && !textHasLiterals && item.literal) continue;
        char converted = c;
        if (Accepts(item, converted)) {
          result[size_t(j)] = useConverted ? converted : c;
          next = j + step;
          break;
        }
        // A blank or a space uses up one input position and leaves it blank. A character that no
        // position takes is dropped, and next stays where it was.
        if ((c == blank_ || c == ' ') && !item.literal) {
          next = j + step;
          break;
        }
      }
    }
    return result;
  }
  bool Valid(std::string_view text) const {
    // The text must cover every position exactly, no more and no fewer.
    if (text.size() != items_.size()) return false;
    for (size_t j = 0; j < text.size(); ++j) {
      char c = text[j];
      const Item& item = items_[j];
      if (Accepts(item, c)) continue;
      // An optional input may stay empty, written as the blank or a space; a required one may not.
      if (!item.literal && item.optional && (text[j] == blank_ || text[j] == ' ')) continue;
      return false;
    }
    return true;
  }
  std::string Value(std::string_view text) const {
    std::string s;
    for (size_t j = 0; j < text.size() && j < items_.size(); ++j) {
      const Item& item = items_[j];
      if (item.literal && !save_) continue;
      // A blank at an input position becomes a space, and literals drop out unless they are saved.
      s += !item.literal && text[j] == blank_ ? ' ' : text[j];
    }
    return s;
  }

 private:
  enum { kUpper, kLower, kNone };
  enum { kLetter, kAlnum, kAny, kDigit, kSign };
  struct Item {
    bool literal;
    char ch;
    int kind, conversion;
    bool optional;
  };
  void Literal(char c) { items_.push_back({true, c, 0, kNone, false}); }
  static bool Accepts(const Item& item, char& c) {
    // A literal matches only its own character, with no case conversion.
    if (item.literal) return c == item.ch;
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
    bool ok = false;
    switch (item.kind) {
      case kLetter: ok = upper || lower; break;
      case kAlnum: ok = upper || lower || digit; break;
      case kAny: ok = true; break;
      case kDigit: ok = digit; break;
      // The default branch serves kSign, which takes digits, "+" and "-".
      default: ok = digit || c == '+' || c == '-'; break;
    }
    // The conversion shifts by the ASCII offset and changes c even when the class refuses it.
    if (item.conversion == kUpper && lower) c = char(c - 32);
    if (item.conversion == kLower && upper) c = char(c + 32);
    return ok;
  }

  std::vector<Item> items_;
  // With no suffix, literals are saved and '_' is the blank.
  bool leading_ = false, save_ = true;
  char blank_ = '_';
};
