// The filter expression language: a scanner (TSyntaxParserBase), the base
// of expression parsers (TExprParserBase) and the parser (TFilterParser)
// that turns a filter text into a tree of TExprNode objects, checking
// operand types as it goes.
//
//   expression := and-term { OR and-term }
//   and-term   := not-term { AND not-term }
//   not-term   := [ NOT ] comparison
//   comparison := sum [ compare-op sum | LIKE sum | IN ( expression { , expression } ) ]
//   sum        := product { (+ | -) product }
//   product    := primary { (* | /) primary }
//   primary    := function ( [ expression { , expression } ] ) | TRUE | FALSE
//               | symbol | [name] | number | 'string' | ( expression )
//
// Keywords and function names are recognised in any case. Every failure is
// an EDatabaseError; a field name the data set does not have fails with the
// data set's own message.
#pragma once

#include <cstdint>
#include <string_view>

#include "tabledb/TomeDBExpr.h"
#include "platform/Variant.h"
#include "tabledb/TomeDBExprDirect.h"

enum TExprToken : uint8_t {
  etEnd,
  etSymbol,
  etName,
  etNumber,
  etString,
  etLParen,
  etRParen,
  etComma,
  etEqual,
  etNotEqual,
  etGreaterEqual,
  etLessEqual,
  etGreater,
  etLess,
  etPlus,
  etMinus,
  etMultiply,
  etDivide,
  etLike,
  etIn,
};

// Splits a text into tokens, one at a time. What a token is, a descendant
// says (ScanToken).
class TSyntaxParserBase {
 public:
  virtual ~TSyntaxParserBase() = default;
  TExprToken Token() const { return token_; }
  const String& TokenText() const { return tokenText_; }

 protected:
  // Starts scanning a new text; the token before the first one counts as
  // the end token.
  void StartScan(std::string_view text);
  // Reads the next token into Token() and TokenText().
  void NextToken();
  // The current token as messages name it: its source text in single
  // quotes, or "nothing" at the end of the text.
  String TokenDescription() const;
  // True when the next character after blanks is "(" (function calls).
  bool NextCharIsOpenParen() const;

  // The position of the next token: blanks and one comment skipped.
  virtual size_t SkipBlanks(size_t pos) const;
  // Reads the token at pos into Token() and TokenText(); returns the
  // position after it.
  virtual size_t ScanToken(size_t pos) = 0;

  // Pieces of a scanner, each reading one kind of token at pos.
  size_t ScanString(size_t pos);
  size_t ScanNumber(size_t pos);
  size_t ScanSymbol(size_t pos);
  size_t ScanName(size_t pos);
  // 2 for a double-byte character of the system's code page at pos, else 1.
  size_t CharLength(size_t pos) const;

  String text_;
  String tokenText_;
  TExprToken token_ = etEnd;
  TExprToken previousToken_ = etEnd;
  size_t position_ = 0;
  size_t tokenStart_ = 0;
};

// A parser of expressions over the fields of a data set: it owns the node
// list that a parse fills, and leaves the grammar and what the fields and
// functions are to a descendant.
class TExprParserBase : public TSyntaxParserBase {
 public:
  // The source is the data set whose fields the expressions name; it must
  // outlive the parser.
  explicit TExprParserBase(IFilterRecordSource& source) : nodes_(this, &source) {}

  // Parses one expression at the current token and returns its node.
  virtual TExprNode* ParseExpression() = 0;
  // The field type code of the data set's field name.
  virtual uint8_t FieldDataType(const String& name) = 0;
  // The current value of the data set's field name.
  virtual void FieldValue(const String& name, Variant& value) = 0;
  // The type a function's node starts with.
  virtual uint8_t FunctionDataType(const String& name) = 0;
  virtual bool IsFunctionName(const String& name) { return false; }
  // Raises "Filter expression incorrectly terminated" unless the whole
  // text was read.
  virtual void CheckEnd();
  // Frees the previous tree, then parses the text into a new one, or
  // raises; after a failure there is no tree.
  virtual void Parse(std::string_view text);
  // Evaluates the tree on the current record: result is True when the
  // first byte of the root's value is not 0.
  virtual void Evaluate(TFilterOptions options, Variant& result);

  // The tree; the data set walks it to find the fields a filter uses.
  TExprNodes& Nodes() { return nodes_; }
  TFilterOptions Options() const { return options_; }

 protected:
  TExprNodes nodes_;
  TFilterOptions options_ = 0;
};

class TFilterParser : public TExprParserBase {
 public:
  // The source is the filtered data set; it must outlive the parser.
  explicit TFilterParser(IFilterRecordSource& source) : TExprParserBase(source), source_(source) {}

  void Parse(std::string_view text) override;
  using TExprParserBase::Evaluate;
  // Evaluates the tree on the current record: True when the record passes.
  // Runs the tree's direct checks; the answer is the tree's.
  bool Evaluate(TFilterOptions options);
  // Between these, Evaluate tests records that the source reads one after
  // another into the same buffer: the fields are looked up there once.
  void BeginScan() { direct_.BeginScan(nodes_); }
  void EndScan() { direct_.EndScan(); }

  TExprNode* ParseExpression() override;
  uint8_t FieldDataType(const String& name) override;
  void FieldValue(const String& name, Variant& value) override;
  uint8_t FunctionDataType(const String& name) override;
  bool IsFunctionName(const String& name) override;

 protected:
  size_t ScanToken(size_t pos) override;

 private:
  TExprNode* ParseAndTerm();
  TExprNode* ParseNotTerm();
  TExprNode* ParseComparison();
  TExprNode* ParseSum();
  TExprNode* ParseProduct();
  TExprNode* ParsePrimary();
  TExprNode* ParseFunctionCall();
  TExprNode* ParseInList(TExprNode* left);
  TExprNode* ParseNumber();
  TExprNode* NewOperatorNode(TExprOperator op, TExprNode* left, TExprNode* right);
  TExprNode* NewConstantNode(uint8_t dataType, size_t dataSize);
  void ExpectCloseParen();

  void CheckOperatorTypes(TExprNode* node);
  void CheckComparisonTypes(const TExprNode* node, TExprNode* left, TExprNode* right);
  void CheckArithmeticTypes(TExprNode* node);
  void CheckFunctionTypes(TExprNode* node);

  IFilterRecordSource& source_;
  TDirectFilter direct_;
  int nesting_ = 0;
};
