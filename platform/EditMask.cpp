/*
 * Parses a mask string into one entry per display position, then uses those entries to turn a
 * value into display text and back, and to apply typing, deleting and pasting to a display string.
 * The constructor walks the first field of the mask and then reads the save field and the blank
 * field. Case markers set a case that stays in force for every later position. Accepts checks a
 * single character against an input position, and Converted transforms it. The editing methods
 * find input positions with NextInput and PriorInput, empty selections through Clear, and write
 * into a display string owned by the caller. That string must hold at least Length() characters,
 * because the methods index it directly.
 */
#include "platform/EditMask.h"

#include <algorithm>

namespace {

// Goes through AnsiUpperCase on a one-character view, so case follows the code-page mapping rather
// than the C locale.
char UpperOf(char c) { return AnsiUpperCase(std::string_view(&c, 1))[0]; }
char LowerOf(char c) { return AnsiLowerCase(std::string_view(&c, 1))[0]; }

// A letter of the code page: one with two cases, or one of the three
// Windows-1252 letters that have a single case (sharp s, the ordinals).
bool IsLetter(char c) {
  // Example: 'a' and 'A' differ, so 'a' counts as a letter; '5' maps to itself and is not listed,
  // so it does not.
  return UpperOf(c) != LowerOf(c) || c == '\xDF' || c == '\xAA' || c == '\xBA';
}

}  // namespace

TEditMask::TEditMask(std::string_view mask) {
  // The case in force sticks to every following position until another marker changes it.
  TCase letterCase = kKeepCase;
  size_t i = 0;
  for (; i < mask.size() && mask[i] != ';'; ++i) {
    const char c = mask[i];
    // The lambda captures c and letterCase by reference, so each position stores the character and
    // the case current at that point.
    auto add = [&](TKind kind, bool required) { positions_.push_back({kind, required, letterCase, c}); };
    switch (c) {
      case '0': add(kDigit, true); break;
      case '9': add(kDigit, false); break;
      case '#': add(kDigitSign, false); break;
      case 'L': add(kLetter, true); break;
      case 'l': add(kLetter, false); break;
      case 'A': add(kAlphaNumeric, true); break;
      case 'a': add(kAlphaNumeric, false); break;
      case 'C': add(kAny, true); break;
      case 'c': add(kAny, false); break;
      case '>': letterCase = kUpper; break;
      case '<':
        // "<>" is read as one marker and both characters are consumed; a lone '<' switches to
        // lower case.
        if (i + 1 < mask.size() && mask[i + 1] == '>') {
          letterCase = kKeepCase;
          ++i;
        } else {
          letterCase = kLower;
        }
        break;
      case '\\':
        // A final backslash has nothing to escape and stands for itself.
        if (i + 1 < mask.size()) ++i;
        // An escaped character is always a literal, even a mask character: "\\0" gives a literal
        // '0', not a required digit.
        positions_.push_back({kLiteral, false, kKeepCase, mask[i]});
        break;
      default: add(kLiteral, false);
    }
  }
  // With no ';' the defaults stay: literals are saved and the blank is '_'.
  if (i >= mask.size()) return;
  const std::string_view fields = mask.substr(i + 1);
  const size_t separator = fields.find(';');
  // Example: "99/99;0;*" leaves fields "0;*", so literals are not saved, separator is 1 and the
  // blank becomes '*'. In "99;;*" the save field is empty, fields[0] is ';', and literals are
  // kept. In "99;1;" nothing follows the separator, so the blank stays '_'.
  saveLiterals_ = fields.empty() || fields[0] != '0';
  if (separator != std::string_view::npos && separator + 1 < fields.size()) blank_ = fields[separator + 1];
}

bool TEditMask::Accepts(size_t pos, char c) const {
  const TPosition& p = positions_[pos];
  // Literal positions take nothing typed, and control characters are refused everywhere.
  if (p.Kind == kLiteral || static_cast<unsigned char>(c) < ' ') return false;
  // A space leaves an optional position empty.
  if (c == ' ') return !p.Required;
  switch (p.Kind) {
    case kDigit: return IsDecimalDigit(c);
    case kDigitSign: return IsDecimalDigit(c) || c == '+' || c == '-';
    case kLetter: return IsLetter(c);
    case kAlphaNumeric: return IsLetter(c) || IsDecimalDigit(c);
    default: return true;
  }
}

char TEditMask::Converted(size_t pos, char c) const {
  // A space becomes the blank character, which shows the position as empty.
  if (c == ' ') return blank_;
  switch (positions_[pos].Case) {
    case kUpper: return UpperOf(c);
    case kLower: return LowerOf(c);
    default: return c;
  }
}

String TEditMask::Format(std::string_view value) const {
  // Every position starts blank; literals and accepted characters then overwrite it.
  String display(Length(), blank_);
  size_t next = 0;  // the value's next character
  for (size_t pos = 0; pos < Length(); ++pos) {
    if (IsLiteral(pos)) {
      display[pos] = positions_[pos].Literal;
      // A saved value carries the literals in place, so one value character is skipped to keep
      // alignment. Mask "00-00" takes "12-34" when saving and "1234" when not.
      if (saveLiterals_) ++next;
      continue;
    }
    // A value shorter than the input positions leaves the rest blank.
    if (next >= value.size()) continue;
    const char c = value[next++];
    // A refused character still uses up its value character but leaves the position blank.
    if (c != ' ' && Accepts(pos, c)) display[pos] = Converted(pos, c);
  }
  return display;
}

String TEditMask::Value(std::string_view display) const {
  String value;
  for (size_t pos = 0; pos < Length(); ++pos) {
    if (IsLiteral(pos)) {
      if (saveLiterals_) value += positions_[pos].Literal;
      continue;
    }
    // Positions past the end of display read as blank.
    const char c = pos < display.size() ? display[pos] : blank_;
    value += c == blank_ ? ' ' : c;
  }
  return value;
}

// Positions past the end of display count as empty. Literals are never required, so they never
// make the text incomplete.
bool TEditMask::IsComplete(std::string_view display) const {
  for (size_t pos = 0; pos < Length(); ++pos)
    if (positions_[pos].Required && (pos >= display.size() || display[pos] == blank_)) return false;
  return true;
}

size_t TEditMask::NextInput(size_t pos) const {
  while (pos < Length() && IsLiteral(pos)) ++pos;
  // The min turns any pos already past the end into Length(), which stands for no position.
  return std::min(pos, Length());
}

size_t TEditMask::PriorInput(size_t pos) const {
  // Starting at min(pos, Length()) lets a caret beyond the end still find the last input position.
  for (size_t p = std::min(pos, Length()); p > 0; --p)
    if (!IsLiteral(p - 1)) return p - 1;
  return Length();
}

void TEditMask::Clear(String& display, size_t start, size_t end) const {
  // The end is clamped to Length(), and a start at or after the end changes nothing.
  for (size_t pos = start; pos < std::min(end, Length()); ++pos)
    if (!IsLiteral(pos)) display[pos] = blank_;
}

bool TEditMask::TypeChar(String& display, size_t& caret, size_t selStart, size_t selEnd, char c) const {
  // With a selection, typing starts at its first position; otherwise it starts at the caret.
  const size_t pos = NextInput(selStart < selEnd ? selStart : caret);
  if (pos >= Length() || !Accepts(pos, c)) return false;
  // The selection is emptied only after the character is accepted, so a refused key leaves the
  // selection intact.
  Clear(display, selStart, selEnd);
  display[pos] = Converted(pos, c);
  caret = NextInput(pos + 1);
  return true;
}

void TEditMask::Backspace(String& display, size_t& caret, size_t selStart, size_t selEnd) const {
  if (selStart < selEnd) {
    Clear(display, selStart, selEnd);
    caret = selStart;
    return;
  }
  // Example: with mask "00-00" and the caret at 3, the literal at 2 is skipped and position 1 is
  // emptied.
  const size_t pos = PriorInput(caret);
  if (pos >= Length()) return;
  display[pos] = blank_;
  caret = pos;
}

void TEditMask::DeleteForward(String& display, size_t caret, size_t selStart, size_t selEnd) const {
  // The caret does not move, which is why it is passed by value.
  if (selStart < selEnd) return Clear(display, selStart, selEnd);
  const size_t pos = NextInput(caret);
  if (pos < Length()) display[pos] = blank_;
}

bool TEditMask::Paste(String& display, size_t& caret, size_t selStart, size_t selEnd,
                      std::string_view text) const {
  // The work is done on a copy, so a refusal partway through leaves display untouched.
  String result = display;
  size_t at = selStart < selEnd ? selStart : caret;
  Clear(result, selStart, selEnd);
  for (const char c : text) {
    // Example: pasting "12-34" at 0 into mask "00-00" fills 0 and 1, steps over the '-' literal at
    // 2, fills 3 and 4, and leaves the caret at 5.
    if (at < Length() && IsLiteral(at) && c == positions_[at].Literal) {
      ++at;
      continue;
    }
    // A character that does not match the literal skips forward past literals, so pasting "1234"
    // gives the same display.
    at = NextInput(at);
    if (at >= Length() || !Accepts(at, c)) return false;
    result[at] = Converted(at, c);
    ++at;
  }
  display = result;
  caret = at;
  return true;
}
