// The standard mask: parsing a mask into positions, and the text operations
// of the masked editor over them.
#include "editors/vxStandardMask.h"

namespace {

// Builds a 256-entry character set from inclusive byte ranges; each bound goes through uint8_t, so
// '\xFF' counts as 255 rather than a negative char, and the loop variable is an int so it can pass
// 255 without wrapping.
TvdCharSet StandardMaskCharSet(std::initializer_list<std::pair<char, char>> ranges) {
  TvdCharSet set;
  for (const auto& [low, high] : ranges)
    for (int c = uint8_t(low); c <= uint8_t(high); ++c) set.set(size_t(c));
  return set;
}

// These sets are namespace-level objects. The items keep a reference to them, not a copy, so the
// sets must outlive every item.
const TvdCharSet kMaskAlpha = StandardMaskCharSet({{'A', 'Z'}, {'a', 'z'}});
const TvdCharSet kMaskAlphaNumeric = StandardMaskCharSet({{'0', '9'}, {'A', 'Z'}, {'a', 'z'}});
// Every byte from 0 through 255 is in this set, so a C or c position accepts any character.
const TvdCharSet kMaskAnyChar = StandardMaskCharSet({{'\0', '\xFF'}});
const TvdCharSet kMaskDigits = StandardMaskCharSet({{'0', '9'}});
// The # position's set: the digits plus '+' and '-'.
const TvdCharSet kMaskNumericSymbols = StandardMaskCharSet({{'0', '9'}, {'+', '+'}, {'-', '-'}});

}  // namespace

// Acceptance is decided on the character as typed; the case conversion then rewrites c whether or
// not it was accepted. Conversion only swaps ASCII letters for letters, so the answer would be the
// same after it.
bool TvxStandardMaskManyItem::AcceptsChar(char& c) const {
  const bool accepted = vdCharIsInSet(c, chars_);
  ApplyCaseConversion(c);
  return accepted;
}

// Only the ASCII ranges are converted; with smcNone neither branch fires and c is left as it is.
void TvxStandardMaskManyItem::ApplyCaseConversion(char& c) const {
  if (CaseConversion == smcUpperCase && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (CaseConversion == smcLowerCase && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

// Each item constructor only chooses the character set. The case conversion and the optional flag
// come from the parser.
TvxStandardMaskAlphaItem::TvxStandardMaskAlphaItem(TvxStandardMaskCaseConversion caseConversion, bool optional)
    : TvxStandardMaskManyItem(kMaskAlpha, caseConversion, optional) {}
TvxStandardMaskAlphaNumericItem::TvxStandardMaskAlphaNumericItem(TvxStandardMaskCaseConversion caseConversion,
                                                                 bool optional)
    : TvxStandardMaskManyItem(kMaskAlphaNumeric, caseConversion, optional) {}
TvxStandardMaskASCIIItem::TvxStandardMaskASCIIItem(TvxStandardMaskCaseConversion caseConversion, bool optional)
    : TvxStandardMaskManyItem(kMaskAnyChar, caseConversion, optional) {}
TvxStandardMaskNumericItem::TvxStandardMaskNumericItem(TvxStandardMaskCaseConversion caseConversion, bool optional)
    : TvxStandardMaskManyItem(kMaskDigits, caseConversion, optional) {}
// The # position has no optional parameter: it always passes true.
TvxStandardMaskNumericSymbolItem::TvxStandardMaskNumericSymbolItem(TvxStandardMaskCaseConversion caseConversion)
    : TvxStandardMaskManyItem(kMaskNumericSymbols, caseConversion, true) {}

// The stored mask text keeps the leading '!' and the ';' suffix; only the working copy loses them
// before parsing.
void TvxStandardMask::SetMaskText(const String& text) {
  // Resetting first means a mask without a suffix falls back to saving literals and the underscore
  // blank, instead of keeping the previous mask's settings.
  ResetMask();
  maskText_ = text;
  String rest = text;
  TakeLeadingFlag(rest);
  ParseMask(rest);
}

void TvxStandardMask::ResetMask() {
  items_.clear();
  maskText_.clear();
  leading_ = false;
  saveLiterals_ = true;
  blankChar_ = '_';
}

void TvxStandardMask::TakeLeadingFlag(String& text) {
  // Only a '!' at index 0 counts; a '!' anywhere else becomes a literal in ParseMask.
  leading_ = !text.empty() && text[0] == '!';
  if (leading_) text.erase(0, 1);
}

// A semicolon that ends the mask with ";0", ";1", ";0;x" or ";1;x".
bool TvxStandardMask::TakeSuffix(const String& text, size_t semicolon) {
  // The count of characters after the semicolon. For "00;1;*" the semicolon is at index 2 and the
  // size is 6, so rest is 3, save is '1' and the blank becomes '*'.
  const size_t rest = text.size() - semicolon - 1;
  const char save = rest > 0 ? text[semicolon + 1] : '\0';
  // Only one or three trailing characters qualify, so a suffix is recognised only at the very end.
  // In "0;12" rest is 2 and the semicolon stays a literal.
  if ((rest != 1 && rest != 3) || (save != '0' && save != '1')) return false;
  // With three characters the middle one must be a second semicolon; ";1x_" is rejected.
  if (rest == 3 && text[semicolon + 2] != ';') return false;
  saveLiterals_ = save == '1';
  if (rest == 3) blankChar_ = text[semicolon + 3];
  return true;
}

// The case mode set by '>', '<' or '<>' applies to every input position that follows, until the
// next case character.
void TvxStandardMask::ParseMask(const String& text) {
  TvxStandardMaskCaseConversion caseConversion = smcNone;
  auto addLiteral = [this](char c) { items_.push_back(std::make_unique<TvxStandardMaskLiteralItem>(c)); };
  for (size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    switch (c) {
      case '0':
      // '0' and '9' both make digit positions; only '9' makes one optional. The same pattern holds
      // for L/l, A/a and C/c below.
      case '9': items_.push_back(std::make_unique<TvxStandardMaskNumericItem>(caseConversion, c == '9')); break;
      case '#': items_.push_back(std::make_unique<TvxStandardMaskNumericSymbolItem>(caseConversion)); break;
      case 'L':
      case 'l': items_.push_back(std::make_unique<TvxStandardMaskAlphaItem>(caseConversion, c == 'l')); break;
      case 'A':
      case 'a': items_.push_back(std::make_unique<TvxStandardMaskAlphaNumericItem>(caseConversion, c == 'a')); break;
      case 'C':
      case 'c': items_.push_back(std::make_unique<TvxStandardMaskASCIIItem>(caseConversion, c == 'c')); break;
      case '>': caseConversion = smcUpperCase; break;
      case '<':
        caseConversion = smcLowerCase;
        // '<' immediately followed by '>' consumes both characters and switches conversion off
        // again.
        if (p + 1 < text.size() && text[p + 1] == '>') {
          ++p;
          caseConversion = smcNone;
        }
        break;
      case '\\':
        // The character after a backslash becomes a literal whatever it is, even a mask character;
        // a backslash at the very end adds nothing.
        if (++p < text.size()) addLiteral(text[p]);
        break;
      // The separators come from the current locale when the mask is parsed, not when it is shown.
      case '/': addLiteral(vdFmtDateSeparator(nullptr)); break;
      case ':': addLiteral(vdFmtTimeSeparator(nullptr)); break;
      case ';':
        // A recognised suffix ends parsing, so nothing after it is parsed. An unrecognised
        // semicolon is kept as a literal ';'.
        if (TakeSuffix(text, p)) return;
        addLiteral(c);
        break;
      default: addLiteral(c);
    }
  }
}

String TvxStandardMask::GetPlaceholderText() const {
  // Exactly one character per item, so the result's length always equals GetItemCount().
  // LayIntoMask relies on this when it indexes the result by position.
  String text;
  for (const auto& item : items_)
    text += item->IsLiteral() ? static_cast<const TvxStandardMaskLiteralItem&>(*item).Char : blankChar_;
  return text;
}

String TvxStandardMask::GetBlankValueText() const {
  // For mask "00/00;0" this gives four spaces; with ";1" it gives two spaces, the locale's date
  // separator, then two spaces.
  String text;
  for (const auto& item : items_) {
    if (!item->IsLiteral())
      text += ' ';
    else if (saveLiterals_)
      text += static_cast<const TvxStandardMaskLiteralItem&>(*item).Char;
  }
  return text;
}

// Each character of the text goes to the first position from the next free
// one (in the fill direction) that accepts it; a blank or a space leaves the
// first input position blank; a character no position takes is dropped.
void TvxStandardMask::LayIntoMask(String& text, bool useConverted, bool textHasLiterals) const {
  // The result starts as the placeholder, so any position that no character reaches keeps its
  // literal or the blank character.
  String result = GetPlaceholderText();
  const int count = GetItemCount();
  // With the leading flag the text is read from its last character and the mask is filled from its
  // last position backwards. Typing "12" into "000" then gives "_12".
  const int step = leading_ ? -1 : 1;
  // When literals are not saved and the text has none, literal positions are passed over. The
  // text's characters then go only to input positions, and the literals stay as the placeholder
  // shows them.
  const bool skipLiterals = !saveLiterals_ && !textHasLiterals;
  int next = leading_ ? count - 1 : 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char typed = text[leading_ ? text.size() - 1 - i : i];
    // The scan starts at the next free position. A character that no remaining position accepts
    // leaves next unchanged, so the following character searches from the same place.
    for (int p = next; p >= 0 && p < count; p += step) {
      const TvxStandardMaskCustomItem& item = *items_[size_t(p)];
      if (skipLiterals && item.IsLiteral()) continue;
      char converted = typed;
      // A literal position accepts only its own character, so "12/34" laid into "00/00" with
      // literals kept puts the '/' on the literal position.
      if (item.AcceptsChar(converted)) {
        result[size_t(p)] = useConverted ? converted : typed;
        next = p + step;
        break;
      }
      // A blank or a space consumes the first input position it reaches and leaves that position
      // showing the placeholder blank. A literal position in between is skipped over without
      // consuming the character.
      if ((typed == blankChar_ || typed == ' ') && !item.IsLiteral()) {
        next = p + step;
        break;
      }
    }
  }
  text = result;
}

bool TvxStandardMask::IsTextValid(const String& text) const {
  // A text of any other length than the item count is invalid, even when the characters it has
  // would fit.
  if (text.size() != items_.size()) return false;
  for (size_t p = 0; p < text.size(); ++p) {
    const TvxStandardMaskCustomItem& item = *items_[p];
    char c = text[p];
    // The converted copy is thrown away; only acceptance matters here.
    if (item.AcceptsChar(c)) continue;
    const bool optional = !item.IsLiteral() && static_cast<const TvxStandardMaskManyItem&>(item).Optional;
    // The blank test looks at the text's own character. A blank or a space passes only at an
    // optional input position; at a required position or a literal it fails.
    if (!optional || (text[p] != blankChar_ && text[p] != ' ')) return false;
  }
  return true;
}

void TvxStandardMask::ExtractValueText(String& text) const {
  String value;
  // Characters beyond the mask's length are dropped, and a shorter text yields a shorter value.
  const size_t covered = std::min(text.size(), items_.size());
  for (size_t p = 0; p < covered; ++p) {
    const bool literal = items_[p]->IsLiteral();
    if (literal && !saveLiterals_) continue;
    // Only input positions turn the blank character into a space. A literal that happens to equal
    // the blank character is kept as it is.
    value += !literal && text[p] == blankChar_ ? ' ' : text[p];
  }
  text = value;
}
