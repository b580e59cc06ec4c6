// The edit mask on arbitrary bytes: the mask up to the first line feed, the
// text after it, shown through the mask, read back and pasted. Whatever the
// bytes, a display text has one character per position with the literals in
// place, reading it back and showing the value again gives the same display,
// and the editing operations keep that shape.
//
// The mask is also read here from the rules of its syntax (MaskModel
// below): each position's kind, whether it is required, the letter case in
// force, and the save and blank fields. Every character typed into every
// input position is taken exactly when the model's position takes it, and
// shows as the model converts it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/EditMask.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The letters of Windows-1252 and their other case: A to Z, the accented
// letters of 0xC0 to 0xFE (not the signs 0xD7 and 0xF7), the pairs of
// 0x8A, 0x8C, 0x8E with 0x9A, 0x9C, 0x9E and of 0x9F with 0xFF; sharp s
// and the ordinals 0xAA and 0xBA are letters of one case.
struct CodePage {
  bool letter[256] = {};
  uint8_t upper[256], lower[256];
  CodePage() {
    for (int c = 0; c < 256; ++c) upper[c] = lower[c] = uint8_t(c);
    auto pair = [&](int up, int low) {
      letter[up] = letter[low] = true;
      lower[up] = uint8_t(low), upper[low] = uint8_t(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A), pair(0x8C, 0x9C), pair(0x8E, 0x9E), pair(0x9F, 0xFF);
    letter[0xDF] = letter[0xAA] = letter[0xBA] = true;
  }
};
const CodePage kCodePage;

// The mask by its syntax: "mask;save;blank". 0 and 9 a digit, # a digit or
// a sign, L and l a letter, A and a a letter or a digit, C and c any
// character (the capital required, the small optional); > upper-cases what
// follows, < lower-cases it, <> neither; a backslash makes the next
// character a literal (a final one is itself a literal), any other
// character is a literal; the mask ends at its first unescaped ';'. A save
// field of '0' leaves the literals out; the blank field's character shows
// an empty position, '_' without one.
struct MaskModel {
  enum Kind { kLiteral, kDigit, kDigitSign, kLetter, kAlnum, kAny };
  struct Position {
    Kind kind;
    bool required;
    int letterCase;  // 0 as typed, 1 upper, 2 lower
  };
  std::vector<Position> positions;
  bool saveLiterals = true;
  char blank = '_';

  explicit MaskModel(std::string_view mask) {
    int letterCase = 0;
    size_t i = 0;
    for (; i < mask.size() && mask[i] != ';'; ++i) {
      auto input = [&](Kind kind, bool required) { positions.push_back({kind, required, letterCase}); };
      switch (mask[i]) {
        case '0': input(kDigit, true); break;
        case '9': input(kDigit, false); break;
        case '#': input(kDigitSign, false); break;
        case 'L': input(kLetter, true); break;
        case 'l': input(kLetter, false); break;
        case 'A': input(kAlnum, true); break;
        case 'a': input(kAlnum, false); break;
        case 'C': input(kAny, true); break;
        case 'c': input(kAny, false); break;
        case '>': letterCase = 1; break;
        case '<':
          letterCase = i + 1 < mask.size() && mask[i + 1] == '>' ? (++i, 0) : 2;
          break;
        case '\\':
          if (i + 1 < mask.size()) ++i;
          positions.push_back({kLiteral, false, 0});
          break;
        default: positions.push_back({kLiteral, false, 0});
      }
    }
    if (i >= mask.size()) return;
    const std::string_view fields = mask.substr(i + 1);
    saveLiterals = fields.empty() || fields[0] != '0';
    const size_t second = fields.find(';');
    if (second != std::string_view::npos && second + 1 < fields.size()) blank = fields[second + 1];
  }

  // A control character is never typed into a position; a blank empties
  // an optional one.
  bool Takes(size_t pos, uint8_t c) const {
    const Position& p = positions[pos];
    if (p.kind == kLiteral || c < ' ') return false;
    if (c == ' ') return !p.required;
    const bool digit = c >= '0' && c <= '9';
    switch (p.kind) {
      case kDigit: return digit;
      case kDigitSign: return digit || c == '+' || c == '-';
      case kLetter: return kCodePage.letter[c];
      case kAlnum: return digit || kCodePage.letter[c];
      default: return true;
    }
  }
  char Shown(size_t pos, uint8_t c) const {
    if (c == ' ') return blank;
    const int letterCase = positions[pos].letterCase;
    return char(letterCase == 1 ? kCodePage.upper[c] : letterCase == 2 ? kCodePage.lower[c] : c);
  }
};

// Types every character into every input position (of the first 32) of
// the empty display and compares with the model.
void CheckPositions(const TEditMask& mask, const MaskModel& model, const String& empty) {
  Check(mask.Length() == model.positions.size());
  Check(mask.SavesLiterals() == model.saveLiterals);
  Check(mask.Blank() == model.blank);
  String display = empty;
  for (size_t pos = 0; pos < mask.Length() && pos < 32; ++pos) {
    Check(mask.IsLiteral(pos) == (model.positions[pos].kind == MaskModel::kLiteral));
    if (mask.IsLiteral(pos)) continue;
    for (int c = 0; c < 256; ++c) {
      const bool takes = model.Takes(pos, uint8_t(c));
      Check(mask.Accepts(pos, char(c)) == takes);
      size_t caret = pos;
      Check(mask.TypeChar(display, caret, pos, pos, char(c)) == takes);
      if (takes) Check(display[pos] == model.Shown(pos, uint8_t(c)));
      display[pos] = empty[pos];
    }
  }
}

void CheckShape(const TEditMask& mask, const String& display, const String& shape) {
  Check(display.size() == mask.Length());
  for (size_t pos = 0; pos < mask.Length(); ++pos)
    if (mask.IsLiteral(pos)) Check(display[pos] == shape[pos]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\n');
  const std::string_view text = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
  const TEditMask mask(bytes.substr(0, split));

  const String empty = mask.Format("");
  CheckShape(mask, empty, empty);
  CheckPositions(mask, MaskModel(bytes.substr(0, split)), empty);
  const String display = mask.Format(text);
  CheckShape(mask, display, empty);
  Check(mask.Format(mask.Value(display)) == display);

  String edited = display;
  size_t caret = 0;
  const size_t half = mask.Length() / 2;
  if (mask.Paste(edited, caret, 0, half, text)) Check(caret <= mask.Length());
  CheckShape(mask, edited, empty);
  for (const char c : text.substr(0, 16)) {
    mask.TypeChar(edited, caret, caret, caret, c);
    Check(caret <= mask.Length());
  }
  mask.Backspace(edited, caret, half, mask.Length());
  mask.DeleteForward(edited, caret, caret, caret);
  CheckShape(mask, edited, empty);
  mask.IsComplete(edited);
  return 0;
}
