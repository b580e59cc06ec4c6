// The edit mask of a masked edit, in the classic three-field syntax
// "mask;save;blank":
//
//   0  digit, required           9  digit, optional
//   #  digit, + or -, optional
//   L  letter, required          l  letter, optional
//   A  letter or digit, required a  letter or digit, optional
//   C  any character, required   c  any character, optional
//   >  what follows is upper-cased, <  lower-cased, <> neither
//   \  the next character is a literal; any other character is a literal
//
// The second field is '0' when Text leaves the literals out (anything else,
// or no field, keeps them); the third is the character shown in an empty
// position ('_' when there is none). An unescaped ';' ends a field.
//
// The edit shows the display text: one character per position, literals in
// place and the blank character where nothing was typed. Its value (Text)
// has a space for every empty position, with or without the literals. The
// editing operations below change a display text as typing, deleting and
// pasting into the edit do, and refuse what the mask refuses.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/Text.h"

class TEditMask {
 public:
  TEditMask() = default;
  explicit TEditMask(std::string_view mask);

  bool Empty() const { return positions_.empty(); }
  size_t Length() const { return positions_.size(); }
  char Blank() const { return blank_; }
  bool SavesLiterals() const { return saveLiterals_; }
  bool IsLiteral(size_t pos) const { return positions_[pos].Kind == kLiteral; }
  // Whether the input position pos takes c.
  bool Accepts(size_t pos, char c) const;

  // The display text of a value: a value with the literals (as Text gives
  // it when they are saved) fills the positions one for one, a value
  // without them fills the input positions in turn. Spaces and characters
  // a position refuses leave the position empty.
  String Format(std::string_view value) const;
  // The value of a display text (Text), as the save field asks.
  String Value(std::string_view display) const;
  // True when every required position of display holds a character.
  bool IsComplete(std::string_view display) const;

  // The first input position at or after pos; Length() when none.
  size_t NextInput(size_t pos) const;
  // The last input position before pos; Length() when none.
  size_t PriorInput(size_t pos) const;

  // Typing c at caret over the selection [selStart, selEnd): the selection
  // is emptied and c goes into the first input position from the caret on,
  // the caret moving to the input position after it. False, with display
  // and caret unchanged, when the mask refuses c there.
  bool TypeChar(String& display, size_t& caret, size_t selStart, size_t selEnd, char c) const;
  // Backspace: empties the selection, or without one the input position
  // before the caret, which moves there.
  void Backspace(String& display, size_t& caret, size_t selStart, size_t selEnd) const;
  // Delete: empties the selection, or without one the input position at or
  // after the caret.
  void DeleteForward(String& display, size_t caret, size_t selStart, size_t selEnd) const;
  // Empties the input positions of [start, end).
  void Clear(String& display, size_t start, size_t end) const;
  // Pastes text over the selection, each character into the next input
  // position, a character equal to the literal under the caret stepping
  // over it; the caret ends after the last. False, with display and caret
  // unchanged, when the mask refuses a character or runs out of positions.
  bool Paste(String& display, size_t& caret, size_t selStart, size_t selEnd, std::string_view text) const;

 private:
  enum TKind : char { kLiteral, kDigit, kDigitSign, kLetter, kAlphaNumeric, kAny };
  enum TCase : char { kKeepCase, kUpper, kLower };
  struct TPosition {
    TKind Kind;
    bool Required;
    TCase Case;
    char Literal;
  };

  char Converted(size_t pos, char c) const;

  std::vector<TPosition> positions_;
  bool saveLiterals_ = true;
  char blank_ = '_';
};
