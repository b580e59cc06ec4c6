// The regular-expression mask engine. A pattern describes the whole edited
// text from its first character (no anchors, no search, no captures) over
// single-byte characters. BuildFromSource scans the pattern into lexems,
// parses them into a tree of alternatives, groups and character classes, and
// links the tree's states into a non-deterministic automaton. The masked
// editor then feeds it the text one character at a time: FeedChar accepts or
// refuses a typed character, StepBack undoes one, IsComplete tells whether
// the text so far is a whole match. With auto-complete on, the characters
// about which the pattern leaves no choice (literals and separators) are
// consumed by the engine itself and reported through OnFixedCharInserted,
// and removed again on the way back through OnFixedCharRemoved.
//
// The automaton follows every path at once and keeps each state once in its
// active set, so a step costs at most the size of the state graph whatever
// the pattern. The graph itself is bounded: a pattern whose counts or nesting
// would make it larger than the limits below fails to compile with
// svxRegExprTooComplex.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "editors/vxEditConsts.h"
#include "editors/vxEditErrors.h"
#include "foundation/vdCore.h"

class TStream;
class TStringStream;
class TvxRegExprAutomat;
class TvxRegExprItem;
class TvxRegExprQuantifier;
class TvxRegExprParserItem;
class TvxRegExprParserBlockItem;
class TvxRegExprParserAlt;
enum class TvxRegExprAltEnd : uint8_t;

// The messages of the compiler (svxRegExpr... of vxEditConsts) are read
// through vxFetchResString when an error is recorded, "Line" and "Char"
// when an error's full text is built. One more is the engine's own: a
// pattern whose automaton would pass the limits below.
extern TvdResourceString svxRegExprTooComplex;

// The bounds of one compiled pattern. An edit mask is a few dozen states
// (a locale's date mask about two hundred); the limits leave room for far
// larger ones while keeping a step of the automaton (one walk of the graph)
// and the nesting of the parse tree within a small, fixed cost.
inline constexpr int vxRegExprMaxStates = 4096;
inline constexpr int vxRegExprMaxLinks = 32768;
inline constexpr int vxRegExprMaxNesting = 256;

// A text made only of blanks (space, NUL, TAB, LF, FF, CR), the empty text
// included, is no mask: the engine refuses to compile it and the masked
// editor treats it as no mask at all.
bool vxIsBlankMask(std::string_view text);

// --- Lexems -----------------------------------------------------------------------------

enum TvxLexemKind : uint8_t {
  lkLiteral,         // an ordinary, quoted or escaped character
  lkOperator,        // ( ) * + ? | [ {, ^ - ] in a set, , } in a count
  lkInteger,         // a run of digits in a count
  lkAnyChar,         // .
  lkWordChar,        // \w
  lkNotWordChar,     // \W
  lkDigit,           // \d
  lkNotDigit,        // \D
  lkBlank,           // \s
  lkNotBlank,        // \S
  lkGroupReference,  // \1 .. \9
  lkDateSeparator,   // /
  lkTimeSeparator,   // :
};

// One unit of the scanned pattern at the 1-based line and column of its
// first character. Text is the character (the escape letter for a class
// escape, the digit of a reference), or the digits of an integer.
struct TvxLexem {
  int32_t Char = 0;
  uint8_t Kind = lkLiteral;
  int32_t Line = 0;
  String Text;
};
using TvxLexems = std::vector<TvxLexem>;

// --- Errors -------------------------------------------------------------------------------

class TvxRegExprError {
 public:
  int32_t Char = 0;
  int32_t Line = 0;
  String Text;

  // "Line1, Char4: text" for a positioned error (the column part only when
  // Char > 0), the text alone otherwise.
  String GetFullText() const;
};
using TvxRegExprErrors = std::vector<TvxRegExprError>;

// Raised by a failed compile. It names the engine's error list (which the
// engine keeps until its next compile); its own message is empty.
class EvxRegExprError : public EvxEditError {
 public:
  explicit EvxRegExprError(const TvxRegExprErrors& errors) : EvxEditError(String()), errors_(&errors) {}
  const char* ClassName() const override { return "EvxRegExprError"; }
  const TvxRegExprErrors& Errors() const { return *errors_; }

 private:
  const TvxRegExprErrors* errors_;
};

// --- The engine -------------------------------------------------------------------------

class TvxRegExpr {
 public:
  TvxRegExpr();
  ~TvxRegExpr();
  TvxRegExpr(const TvxRegExpr&) = delete;
  TvxRegExpr& operator=(const TvxRegExpr&) = delete;

  // Compiles the whole stream (read from its start) into a fresh automaton.
  // Every error of the failing phase is collected before EvxRegExprError is
  // raised; the engine is then not compiled.
  void BuildFromSource(TStream* source);
  bool IsReady() const { return compiled_; }
  // The pattern of the last successful compile, to compile another engine
  // from; nullptr when not compiled.
  TStream* GetSourceStream();
  const TvxRegExprErrors& Errors() const { return errors_; }
  const TvxLexems& Lexems() const { return lexems_; }

  bool AutoComplete() const { return autoComplete_; }
  // Switching it on for a compiled engine inserts the fixed characters that
  // follow at once.
  void SetAutoComplete(bool value);

  // The matching operations raise EvxEditError (svxRegExprNotCompiled) on an
  // engine that is not compiled.

  // Consumes c when the pattern allows it here (c may take the pattern's
  // case); false and no change otherwise.
  bool FeedChar(char& c);
  // Consumes what it can of text, skipping refused characters; answers the
  // accepted characters as they stood in text. Inserts no fixed characters.
  String FeedText(std::string_view text);
  // Undoes one consumed character (with auto-complete, after removing the
  // fixed characters that trail it); false when nothing is left to undo.
  bool StepBack();
  void Restart();
  // The characters consumed so far form a whole match.
  bool IsComplete() const;
  // Nothing has been consumed since the start.
  bool IsAtBeginning() const;

  bool CaseInsensitive = false;
  std::function<void(char c)> OnFixedCharInserted;
  std::function<void()> OnFixedCharRemoved;

 private:
  friend class TvxRegExprAutomat;

  void Reset();
  [[noreturn]] void Fail();
  void CheckReady() const;

  // The scanner: the pattern's text into lexems, with their positions.
  void ScanSource();
  bool AtSourceEnd() const;
  char PeekSource() const;
  char ReadSource();
  void AddLexem(uint8_t kind, char c, int line, int column);
  void ErrorAtEnd(String text);
  void ScanQuoted();
  void ScanEscape(int line, int column);
  void ScanHexEscape(int line, int column);
  void SkipBlanks();
  void ScanCharSet();
  void ScanCount();

  // The parser: the lexems into a tree of alternatives, linked into the
  // automaton.
  void ParseAndBuild();
  bool AtLexemEnd() const;
  const TvxLexem& PeekLexem() const;
  const TvxLexem& NextLexem();
  void ErrorAt(const TvxLexem& lexem, String text);
  void Spend(int64_t states);
  void CheckNesting(int64_t nesting) const;
  void AppendSimple(TvxRegExprParserAlt& alt, std::unique_ptr<TvxRegExprItem> item);
  std::unique_ptr<TvxRegExprParserItem> CopyOf(const TvxRegExprParserItem& item);
  TvxRegExprAltEnd ParseAlternative(TvxRegExprParserAlt& alt, bool inGroup);
  void ParseRepeat(TvxRegExprParserAlt& alt, const TvxLexem& lexem, std::unique_ptr<TvxRegExprQuantifier> quantifier,
                   const TvdResourceString& cantUse);
  void ApplyQuantifier(TvxRegExprParserAlt& alt, std::unique_ptr<TvxRegExprQuantifier> quantifier);
  void ParseReference(TvxRegExprParserAlt& alt, const TvxLexem& lexem);
  void ParseGroup(TvxRegExprParserAlt& alt);
  void ParseCharSet(TvxRegExprParserAlt& alt);
  bool ParseCountBounds(int64_t& n, int64_t& m);
  void ParseCount(TvxRegExprParserAlt& alt, const TvxLexem& brace);
  void ExpandCount(TvxRegExprParserAlt& alt, const TvxLexem& brace, int64_t n, int64_t m);

  std::unique_ptr<TStringStream> source_;
  TvxRegExprErrors errors_;
  TvxLexems lexems_;
  // The parser's read index, and the lexem it read last.
  size_t lexemIndex_ = 0;
  const TvxLexem* lastLexem_ = nullptr;
  // The numbered groups, by their opening parentheses (not owned).
  std::vector<TvxRegExprParserBlockItem*> groups_;
  // Items replaced by their count's expansion, kept until the parse ends
  // so that a reference to one copies the group as it was written.
  std::vector<std::unique_ptr<TvxRegExprParserItem>> retired_;
  // Groups open around the alternative being parsed, and the states made.
  int64_t depth_ = 0;
  int64_t spentStates_ = 0;
  std::unique_ptr<TvxRegExprAutomat> automaton_;
  // The scanner's source, read index, line and column.
  std::string_view scanSource_;
  size_t scanIndex_ = 0;
  int line_ = 1;
  int column_ = 0;
  bool compiled_ = false;
  bool autoComplete_ = false;
};
