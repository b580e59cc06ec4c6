// The classic edit-mask syntax: every mask character stands for one
// position of the edited text, an input position that accepts a class of
// characters or a literal position that shows a fixed character.
//
//   0 9   digit (9 may stay empty)          # digit, + or - (may stay empty)
//   L l   letter A-Z, a-z (l optional)      A a letter or digit (a optional)
//   C c   any character (c optional)        > upper case, < lower case, <> neither
//   \x    x as a literal                    / : the locale's date and time separator
//   !     at the start: texts are laid in from the right
//   ;0 or ;1 at the end: whether literals belong to the value, and ;1;x or
//   ;0;x also sets the blank character x (the underscore by default).
//
// The object parses a mask into position items and offers what the masked
// editor does with texts: the empty masked text, laying a text into the
// mask, checking that a text fills it, and extracting the value text.
#pragma once

#include <memory>
#include <vector>

#include "foundation/vdCore.h"

class TvxStandardMaskCustomItem {
 public:
  virtual ~TvxStandardMaskCustomItem() = default;
  // An input position converts c to its case, accepted or not.
  virtual bool AcceptsChar(char& c) const = 0;
  virtual bool IsLiteral() const = 0;
};

class TvxStandardMaskLiteralItem final : public TvxStandardMaskCustomItem {
 public:
  explicit TvxStandardMaskLiteralItem(char c) : Char(c) {}
  bool AcceptsChar(char& c) const override { return c == Char; }
  bool IsLiteral() const override { return true; }
  const char Char;
};

enum TvxStandardMaskCaseConversion { smcUpperCase, smcLowerCase, smcNone };

// An input position: a fixed set of characters.
class TvxStandardMaskManyItem : public TvxStandardMaskCustomItem {
 public:
  bool AcceptsChar(char& c) const override;
  bool IsLiteral() const override { return false; }
  // ASCII letters only.
  void ApplyCaseConversion(char& c) const;

  const TvxStandardMaskCaseConversion CaseConversion;
  // The position may stay empty.
  const bool Optional;

 protected:
  TvxStandardMaskManyItem(const TvdCharSet& chars, TvxStandardMaskCaseConversion caseConversion, bool optional)
      : CaseConversion(caseConversion), Optional(optional), chars_(chars) {}

 private:
  const TvdCharSet& chars_;
};

// A-Z, a-z (L, l).
class TvxStandardMaskAlphaItem final : public TvxStandardMaskManyItem {
 public:
  TvxStandardMaskAlphaItem(TvxStandardMaskCaseConversion caseConversion, bool optional);
};

// 0-9, A-Z, a-z (A, a).
class TvxStandardMaskAlphaNumericItem final : public TvxStandardMaskManyItem {
 public:
  TvxStandardMaskAlphaNumericItem(TvxStandardMaskCaseConversion caseConversion, bool optional);
};

// Every character (C, c).
class TvxStandardMaskASCIIItem final : public TvxStandardMaskManyItem {
 public:
  TvxStandardMaskASCIIItem(TvxStandardMaskCaseConversion caseConversion, bool optional);
};

// 0-9 (0, 9).
class TvxStandardMaskNumericItem final : public TvxStandardMaskManyItem {
 public:
  TvxStandardMaskNumericItem(TvxStandardMaskCaseConversion caseConversion, bool optional);
};

// 0-9, + and - (#, always optional).
class TvxStandardMaskNumericSymbolItem final : public TvxStandardMaskManyItem {
 public:
  explicit TvxStandardMaskNumericSymbolItem(TvxStandardMaskCaseConversion caseConversion);
};

class TvxStandardMask {
 public:
  // Starts from the empty mask, parses text; never fails.
  void SetMaskText(const String& text);
  const String& MaskText() const { return maskText_; }

  int GetItemCount() const { return int(items_.size()); }
  const TvxStandardMaskCustomItem* GetItem(int index) const { return items_.at(size_t(index)).get(); }
  char BlankChar() const { return blankChar_; }
  bool Leading() const { return leading_; }
  bool SaveLiterals() const { return saveLiterals_; }

  // Literals, and the blank character at each input position.
  String GetPlaceholderText() const;
  // A space per input position, and the literals when they are saved.
  String GetBlankValueText() const;
  // Replaces text by the text laid into the mask, one character per
  // position; characters that fit nowhere are dropped. useConverted stores
  // the case-converted characters; textHasLiterals lets the text's literal
  // characters land on the mask's literal positions.
  void LayIntoMask(String& text, bool useConverted, bool textHasLiterals) const;
  // The text has one character per position, each accepted by its position
  // or blank at an optional one.
  bool IsTextValid(const String& text) const;
  // Replaces a masked text by its value: blanks become spaces, and literal
  // positions are kept only when literals are saved.
  void ExtractValueText(String& text) const;

 private:
  void ResetMask();
  void TakeLeadingFlag(String& text);
  void ParseMask(const String& text);
  bool TakeSuffix(const String& text, size_t semicolon);

  char blankChar_ = '_';
  std::vector<std::unique_ptr<TvxStandardMaskCustomItem>> items_;
  bool leading_ = false;
  bool saveLiterals_ = true;
  String maskText_;
};
