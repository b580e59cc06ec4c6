// Scanner, parser and type rules of the filter expression language.
#include "tabledb/TomeDBExprParser.h"

#include <algorithm>
#include <cstring>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

const char* const kTypeMismatch = "Type mismatch in expression";

// Bounds on parenthesis nesting and on tree depth: evaluation recurses once
// per level, and no sensible filter comes near either.
constexpr int kMaxNesting = 100;
// kMaxNesting counts ParseExpression calls active at once (the top level, each parenthesis, each
// IN element and each function argument). kMaxDepth counts levels of the finished tree, and a long
// chain such as "A+A+...+A" reaches it with no parenthesis at all, since each operator sits one
// level above its left operand.
constexpr int kMaxDepth = 500;

// Every byte below 33 is a blank, so tabs, line breaks, NUL and the other control characters
// separate tokens as a space does.
bool IsBlank(char c) { return static_cast<unsigned char>(c) < 33; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool StartsSymbol(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes 129 to 254 may start a symbol, so text in the upper half of a single-byte code page can
  // name a field without brackets; bytes 128 and 255 cannot.
  return IsLetter(c) || c == '_' || (u >= 129 && u <= 254);
}
bool ContinuesSymbol(char c) {
  // A dot or a bracket inside a symbol continues it, so "T.F" and "A[1]" each scan as one symbol;
  // "[" opens a bracketed name only where a token starts.
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '[' || c == ']';
}

[[noreturn]] void TypeMismatch() { DatabaseError(kTypeMismatch); }

struct FunctionInfo {
  const char* name;
  TExprFunction code;
  uint8_t resultType;
};

// FindFunction compares names with SameText in table order. resultType is the type a function node
// is created with; CheckFunctionTypes checks only the arguments and keeps that type.
const FunctionInfo kFunctions[] = {
    {"UPPER", efUpper, ftString},       {"LOWER", efLower, ftString},
    {"SUBSTRING", efSubstring, ftString}, {"TRIM", efTrim, ftString},
    {"TRIMLEFT", efTrimLeft, ftString}, {"TRIMRIGHT", efTrimRight, ftString},
    {"YEAR", efYear, ftInteger},        {"MONTH", efMonth, ftInteger},
    {"DAY", efDay, ftInteger},          {"HOUR", efHour, ftInteger},
    {"MINUTE", efMinute, ftInteger},    {"SECOND", efSecond, ftInteger},
    {"GETDATE", efGetDate, ftDateTime},
};

const FunctionInfo* FindFunction(std::string_view name) {
  for (const auto& f : kFunctions)
    if (SameText(name, f.name)) return &f;
  return nullptr;
}

// Keywords are ordinary symbols recognised only here, so a bracketed "[OR]" scans as etName and is
// always taken as a field.
bool IsSymbol(TExprToken token, const String& text, const char* word) {
  return token == etSymbol && SameText(text, word);
}

// Rank of a numeric type for the result of arithmetic.
int NumericRank(uint8_t type) {
  // Arithmetic takes the type of the higher-ranked operand; for example, Smallint (1) with Float
  // (5) gives Float. Every type not listed ranks 6, the highest.
  switch (type) {
    case ftSmallint:
      return 1;
    case ftWord:
      return 2;
    case ftInteger:
    case ftAutoInc:
      return 3;
    case ftLargeint:
      return 4;
    case ftFloat:
      return 5;
    default:  // currency
      return 6;
  }
}

// A string literal that one of the date and time readers accepts.
bool IsConvertible(const TExprNode* node) {
  // Only a string constant can convert, never a string field. The fixed-form reader is tried
  // first, then the locale-dependent one.
  if (node->Kind != nkConstant || node->DataType != ftString) return false;
  TDateTime value;
  return TextToDateTime(node->Text, value) || TryStrToDateTime(node->Text, value);
}

// Replaces a string literal by its value in a date-time type. A text that no
// reader accepts raises the platform's conversion error.
void ConvertConstant(TExprNode* node, uint8_t type) {
  // Each case tries the TextTo reader first; only when that fails does the StrTo reader run, and
  // that one raises when it fails as well.
  TDateTime value;
  const TTimeStamp stamp = [&] {
    switch (type) {
      case ftDate:
        if (!TextToDate(node->Text, value)) value = StrToDate(node->Text);
        break;
      case ftTime:
        if (!TextToTime(node->Text, value)) value = StrToTime(node->Text);
        break;
      default:
        if (!TextToDateTime(node->Text, value)) value = StrToDateTime(node->Text);
        break;
    }
    return DateTimeToTimeStamp(value);
  }();
  node->DataType = type;
  // ParsePrimary set PartialLength from the position of a "*" in the text. The converted value is
  // no longer text, so the mark is cleared.
  node->PartialLength = -1;
  // A date or a time keeps only its part of the time stamp as an int32; a date-time keeps the
  // whole stamp as milliseconds in a double.
  if (type == ftDate)
    node->Store<int32_t>(stamp.Date);
  else if (type == ftTime)
    node->Store<int32_t>(stamp.Time);
  else
    node->Store<double>(TimeStampToMSecs(stamp));
}

// Date with date or date-time, and time with time only: comparing a time of
// day with a day has no meaning.
bool ComparableDateTimes(uint8_t a, uint8_t b) { return a == b || (a != ftTime && b != ftTime); }

// Keeps the parser's recursion within kMaxNesting.
class NestingGuard {
 public:
  // When this constructor raises, no destructor runs and the count stays raised;
  // TFilterParser::Parse sets nesting_ back to 0 before each parse.
  explicit NestingGuard(int& nesting) : nesting_(nesting) {
    if (++nesting_ > kMaxNesting) DatabaseError("Filter expression too complex");
  }
  ~NestingGuard() { --nesting_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& nesting_;
};

}  // namespace

// --- Scanner -------------------------------------------------------------------------

void TSyntaxParserBase::StartScan(std::string_view text) {
  text_ = String(text);
  tokenText_.clear();
  token_ = etEnd;
  // With no token before the first one counting as etEnd, a leading "-" scans as the start of a
  // number.
  previousToken_ = etEnd;
  position_ = 0;
  tokenStart_ = 0;
}

void TSyntaxParserBase::NextToken() {
  // The token being replaced is saved first, because ScanToken reads previousToken_ to tell
  // subtraction from a negative number.
  previousToken_ = token_;
  tokenStart_ = SkipBlanks(position_);
  position_ = ScanToken(tokenStart_);
}

String TSyntaxParserBase::TokenDescription() const {
  if (token_ == etEnd) return "nothing";
  // The span is taken from the source text, so a string token appears exactly as written, with its
  // quotes and any doubled quotes.
  return "'" + text_.substr(tokenStart_, position_ - tokenStart_) + "'";
}

bool TSyntaxParserBase::NextCharIsOpenParen() const {
  size_t pos = position_;
  while (pos < text_.size() && IsBlank(text_[pos])) ++pos;
  return pos < text_.size() && text_[pos] == '(';
}

// Blanks, then at most one comment "/* ... */" (which may not contain a "*"
// of its own), then blanks again.
size_t TSyntaxParserBase::SkipBlanks(size_t pos) const {
  const size_t n = text_.size();
  while (pos < n && IsBlank(text_[pos])) ++pos;
  // At most one comment is skipped: a second comment right after the first begins with "/", which
  // then scans as a divide token.
  if (pos + 1 < n && text_[pos] == '/' && text_[pos + 1] == '*') {
    const size_t star = text_.find('*', pos + 2);
    // Unterminated: the character found is the end of the text, a NUL.
    if (star == String::npos) DatabaseErrorFmt("Invalid filter expression character: '%s'", {String(1, '\0')});
    if (star + 1 == n || text_[star + 1] != '/') DatabaseError("Invalid filter expression character: '*'");
    pos = star + 2;
    while (pos < n && IsBlank(text_[pos])) ++pos;
  }
  return pos;
}

size_t TFilterParser::ScanToken(size_t pos) {
  // At the end the position does not move, so further NextToken calls keep returning etEnd with
  // empty text.
  if (pos >= text_.size()) {
    token_ = etEnd;
    tokenText_.clear();
    return pos;
  }
  const char c = text_[pos];
  // Past the end, next is NUL, so a "<" or ">" as the last character becomes the one-character
  // operator.
  const char next = pos + 1 < text_.size() ? text_[pos + 1] : '\0';
  size_t length = 1;
  switch (c) {
    case '\'':
      return ScanString(pos);
    case '[':
      return ScanName(pos);
    case '(':
      token_ = etLParen;
      break;
    case ')':
      token_ = etRParen;
      break;
    case ',':
      token_ = etComma;
      break;
    case '*':
      token_ = etMultiply;
      break;
    case '+':
      token_ = etPlus;
      break;
    case '/':
      token_ = etDivide;
      break;
    case '=':
      token_ = etEqual;
      break;
    case '<':
      // "<=" gives etLessEqual and "<>" gives etNotEqual, each two characters long; "< =" with a
      // blank between gives etLess followed by etEqual.
      token_ = next == '=' ? etLessEqual : next == '>' ? etNotEqual : etLess;
      length = token_ == etLess ? 1 : 2;
      break;
    case '>':
      token_ = next == '=' ? etGreaterEqual : etGreater;
      length = token_ == etGreater ? 1 : 2;
      break;
    case '-':
      // After an operand a minus subtracts; anywhere else it starts a number.
      // The keywords OR, AND and NOT are symbols, so a minus after them
      // subtracts too.
      switch (previousToken_) {
        // In "A - -1" the first minus follows a symbol and subtracts, and the second follows
        // etMinus and starts the number -1. There is no unary minus on a field: "-A" scans as a
        // number token "-" followed by the symbol A.
        case etSymbol:
        case etName:
        case etNumber:
        case etString:
        case etRParen:
          token_ = etMinus;
          break;
        default:
          return ScanNumber(pos);
      }
      break;
    default:
      if (IsDigit(c)) return ScanNumber(pos);
      if (StartsSymbol(c)) return ScanSymbol(pos);
      DatabaseErrorFmt("Invalid filter expression character: '%s'", {String(1, c)});
  }
  // For operators and punctuation, the token text is the source characters themselves.
  tokenText_ = text_.substr(pos, length);
  return pos + length;
}

// 'text' with '' standing for one quote.
size_t TSyntaxParserBase::ScanString(size_t pos) {
  // The value is built without the enclosing quotes; for example 'it''s' gives it's. Reaching the
  // end of the text before a lone closing quote raises.
  String value;
  size_t i = pos + 1;
  for (;;) {
    if (i >= text_.size()) DatabaseError("Unterminated string constant");
    char c = text_[i++];
    if (c == '\'') {
      if (i < text_.size() && text_[i] == '\'')
        ++i;
      else
        break;
    }
    value.push_back(c);
  }
  token_ = etString;
  tokenText_ = std::move(value);
  return i;
}

// Digits, exponent letters, the decimal separator, and a sign right after an
// exponent letter. With a comma as decimal separator, a comma followed by a
// blank ends the number before it, so that lists such as "1, 2" work.
size_t TSyntaxParserBase::ScanNumber(size_t pos) {
  // Scanning depends on the locale. With "," as the separator, a "." after digits ends the number,
  // and the "." then fails as an invalid character in ScanToken.
  const char decimal = FormatSettings().DecimalSeparator;
  // ScanToken passes a "-" here only as the sign of a number, so it is taken before the digits.
  size_t i = pos + (text_[pos] == '-' ? 1 : 0);
  while (i < text_.size()) {
    const char c = text_[i];
    // A sign belongs to the number only right after an exponent letter: "1E-5" is one token. The
    // letters E and e are taken anywhere, so "1E2E3" also scans as one number and ParseNumber
    // decides whether it is valid.
    const bool exponentSign =
        (c == '+' || c == '-') && i > pos && (text_[i - 1] == 'E' || text_[i - 1] == 'e');
    if (!IsDigit(c) && c != 'E' && c != 'e' && c != decimal && !exponentSign) break;
    ++i;
  }
  // With "," as the separator, "IN (1, 2)" first reads "1,", sees a blank and steps back, leaving
  // "1" and a comma token. "IN (1,2)" with no blank reads "1,2" as one number.
  if (decimal == ',' && i > pos && text_[i - 1] == ',' && i < text_.size() && IsBlank(text_[i])) --i;
  token_ = etNumber;
  tokenText_ = text_.substr(pos, i - pos);
  return i;
}

// A byte that leads a double-byte character of the system's code page
// takes its trail byte with it (which may be any byte, "\\" or "]" too);
// under Japanese the half-width katakana continue a symbol as letters do.
size_t TSyntaxParserBase::CharLength(size_t pos) const {
  // A lead byte in the last position counts as 1, so a pair is never read past the end.
  return IsAnsiLeadByte(static_cast<unsigned char>(text_[pos])) && pos + 1 < text_.size() ? 2 : 1;
}

size_t TSyntaxParserBase::ScanSymbol(size_t pos) {
  const bool japanese = SystemLanguageIsJapanese();
  size_t i = pos + CharLength(pos);
  while (i < text_.size()) {
    const auto c = static_cast<unsigned char>(text_[i]);
    // The trail byte is taken with its lead whatever its value, so it can never end the symbol.
    if (CharLength(i) == 2)
      i += 2;
    else if (ContinuesSymbol(char(c)) || (japanese && c >= 161 && c <= 223))
      ++i;
    else
      break;
  }
  tokenText_ = text_.substr(pos, i - pos);
  // LIKE and IN become tokens of their own here, in any case; OR, AND and NOT stay etSymbol. A
  // bracketed [LIKE] goes through ScanName and stays a name.
  token_ = SameText(tokenText_, "LIKE") ? etLike : SameText(tokenText_, "IN") ? etIn : etSymbol;
  return i;
}

// [any characters], with "]]" standing for one "]": a field may be named
// "[x]", and "[[x]]]" names it.
size_t TSyntaxParserBase::ScanName(size_t pos) {
  String name;
  for (size_t i = pos + 1;; ++i) {
    if (i >= text_.size()) DatabaseError("Unterminated field name");
    // The name ends at the first "]" that is not the trail byte of a double-byte character.
    // Everything between the brackets, blanks included, is the name, and "[]" gives an empty name
    // that is passed on to the data set like any other.
    if (text_[i] == ']') {
      token_ = etName;
      tokenText_ = std::move(name);
      return i + 1;
    }
    // A lead byte copies itself and its trail byte, so a trail byte of "]" does not end the name.
    if (CharLength(i) == 2) name.push_back(text_[i++]);
    name.push_back(text_[i]);
  }
}

// --- Parser ----------------------------------------------------------------------------

void TExprParserBase::Parse(std::string_view text) {
  // The old tree is freed before the new text is read. Root is assigned before CheckEnd, so a text
  // with something left over still raises after the tree exists.
  nodes_.Clear();
  StartScan(text);
  NextToken();
  nodes_.Root = ParseExpression();
  CheckEnd();
}

void TExprParserBase::CheckEnd() {
  if (Token() != etEnd) DatabaseError("Filter expression incorrectly terminated");
}

void TExprParserBase::Evaluate(TFilterOptions options, Variant& result) {
  if (!nodes_.Root) throw EInvalidOperation("No filter expression to evaluate");
  // The options are kept so that Options() reports them while the tree is calculated.
  options_ = options;
  nodes_.Calculate(nodes_.Root, options);
  result = Variant(TExprNodes::AsBoolean(nodes_.Root));
}

void TFilterParser::Parse(std::string_view text) {
  direct_.Clear();
  // This reset matters because a raising NestingGuard leaves the count raised.
  nesting_ = 0;
  try {
    TExprParserBase::Parse(text);
    // The direct checks are built only from a tree that parsed completely and passed CheckEnd.
    direct_.Build(nodes_.Root);
  } catch (...) {
    // After any failure both the tree and the direct checks are empty, so Evaluate then raises "No
    // filter expression to evaluate".
    direct_.Clear();
    nodes_.Clear();
    throw;
  }
}

bool TFilterParser::Evaluate(TFilterOptions options) {
  if (!nodes_.Root) throw EInvalidOperation("No filter expression to evaluate");
  options_ = options;
  return direct_.Passes(nodes_, options);
}

// An unknown name fails inside the data set's FieldByName, with the data set's own message.
uint8_t TFilterParser::FieldDataType(const String& name) { return source_.FieldByName(name).DataType; }

void TFilterParser::FieldValue(const String& name, Variant& value) {
  value = source_.FieldValue(source_.FieldByName(name));
}

uint8_t TFilterParser::FunctionDataType(const String& name) {
  const FunctionInfo* function = FindFunction(name);
  // For an unknown name the node starts as ftUnknown; its function code is then efNone, which
  // CheckFunctionTypes rejects.
  return function ? function->resultType : uint8_t(ftUnknown);
}

bool TFilterParser::IsFunctionName(const String& name) { return FindFunction(name) != nullptr; }

void TFilterParser::ExpectCloseParen() {
  if (Token() != etRParen) DatabaseErrorFmt("')' expected but %s found", {TokenDescription()});
}

TExprNode* TFilterParser::ParseExpression() {
  // The guard is only here, so AND, NOT, comparison and arithmetic levels do not count toward
  // kMaxNesting; only nested ParseExpression calls do.
  NestingGuard guard(nesting_);
  TExprNode* left = ParseAndTerm();
  while (IsSymbol(Token(), TokenText(), "OR")) {
    NextToken();
    // The loop builds a left-leaning tree: "a OR b OR c" becomes (a OR b) OR c.
    left = NewOperatorNode(eoOr, left, ParseAndTerm());
  }
  return left;
}

TExprNode* TFilterParser::ParseAndTerm() {
  TExprNode* left = ParseNotTerm();
  while (IsSymbol(Token(), TokenText(), "AND")) {
    NextToken();
    left = NewOperatorNode(eoAnd, left, ParseNotTerm());
  }
  return left;
}

// One NOT at most: a NOT right after it names a field ("not not K = 0"
// compares the field NOT).
TExprNode* TFilterParser::ParseNotTerm() {
  if (!IsSymbol(Token(), TokenText(), "NOT")) return ParseComparison();
  NextToken();
  // NOT takes one comparison, so "NOT A = 1" negates A = 1. The right operand is null, and
  // CheckOperatorTypes requires the left one to be boolean, so "NOT A" fails for an integer field.
  return NewOperatorNode(eoNot, ParseComparison(), nullptr);
}

// At most one comparison: "a < b < c" leaves "< c" unparsed.
TExprNode* TFilterParser::ParseComparison() {
  TExprNode* left = ParseSum();
  TExprOperator op;
  switch (Token()) {
    case etEqual:
      op = eoEqual;
      break;
    case etNotEqual:
      op = eoNotEqual;
      break;
    case etGreater:
      op = eoGreater;
      break;
    case etLess:
      op = eoLess;
      break;
    case etGreaterEqual:
      op = eoGreaterEqual;
      break;
    case etLessEqual:
      op = eoLessEqual;
      break;
    case etLike:
      op = eoLike;
      break;
    case etIn:
      // The IN token is consumed here, so ParseInList starts at what must be "(".
      NextToken();
      return ParseInList(left);
    default:
      return left;
  }
  NextToken();
  return NewOperatorNode(op, left, ParseSum());
}

TExprNode* TFilterParser::ParseInList(TExprNode* left) {
  if (Token() != etLParen) DatabaseErrorFmt("'(' expected but %s found", {TokenDescription()});
  NextToken();
  // "A IN ()" is rejected here; "A IN (1,)" instead fails in ParsePrimary with "Expression
  // expected but ')' found".
  if (Token() == etRParen) DatabaseError("IN predicate list may not be empty");
  TExprNode* node = nodes_.NewNode(nkOperator, ftBoolean, left, nullptr, eoIn, ExprValueSize(ftBoolean));
  for (;;) {
    // Each element is a full expression, and each one opens a nesting level.
    node->Args.push_back(ParseExpression());
    if (Token() == etRParen) break;
    if (Token() != etComma) DatabaseErrorFmt("')' or ',' expected but %s found", {TokenDescription()});
    NextToken();
    // A comma that ends the text makes "A IN (1," raise "')' expected but nothing found".
    if (Token() == etEnd) ExpectCloseParen();
  }
  NextToken();
  // Types are checked only once the list is complete, each element against the left operand.
  CheckOperatorTypes(node);
  return node;
}

TExprNode* TFilterParser::ParseSum() {
  TExprNode* left = ParseProduct();
  while (Token() == etPlus || Token() == etMinus) {
    const TExprOperator op = Token() == etPlus ? eoAdd : eoSubtract;
    NextToken();
    // "10 - 3 - 2" becomes (10 - 3) - 2.
    left = NewOperatorNode(op, left, ParseProduct());
  }
  return left;
}

TExprNode* TFilterParser::ParseProduct() {
  TExprNode* left = ParsePrimary();
  while (Token() == etMultiply || Token() == etDivide) {
    const TExprOperator op = Token() == etMultiply ? eoMultiply : eoDivide;
    NextToken();
    left = NewOperatorNode(op, left, ParsePrimary());
  }
  return left;
}

TExprNode* TFilterParser::ParsePrimary() {
  TExprNode* node;
  switch (Token()) {
    case etSymbol:
      // A function name counts as a call only when "(" follows, so a bare YEAR is a field named
      // YEAR.
      if (IsFunctionName(TokenText()) && NextCharIsOpenParen()) return ParseFunctionCall();
      // True and False are tested after function names. A field with one of these names has to be
      // bracketed, as in [True].
      if (SameText(TokenText(), "True") || SameText(TokenText(), "False")) {
        node = NewConstantNode(ftBoolean, 0);
        node->Store<uint16_t>(SameText(TokenText(), "True") ? 1 : 0);
      } else {
        node = nodes_.NewFieldNode(TokenText());
      }
      break;
    case etName:
      node = nodes_.NewFieldNode(TokenText());
      break;
    case etNumber:
      node = ParseNumber();
      break;
    case etString: {
      const String& text = TokenText();
      // The value buffer gets one byte more than the text; the text's bytes are copied in and Text
      // keeps the string.
      node = NewConstantNode(ftString, text.size() + 1);
      node->Text = text;
      std::memcpy(node->Value(), text.data(), text.size());
      const size_t star = text.find('*');
      // PartialLength is the index of the first "*", or -1 when there is none; for example 'AB*'
      // gives 2.
      node->PartialLength = star == String::npos ? -1 : int(star);
      break;
    }
    case etLParen:
      NextToken();
      node = ParseExpression();
      // Only the check happens here; the shared NextToken below consumes the ")".
      ExpectCloseParen();
      break;
    default:
      DatabaseErrorFmt("Expression expected but %s found", {TokenDescription()});
  }
  // Every case leaves the current token on the primary's last token, which is consumed here. A
  // function call returns earlier because it advances past its own ")".
  NextToken();
  return node;
}

// An integer when the whole text is a 32-bit integer, else a float.
TExprNode* TFilterParser::ParseNumber() {
  int32_t integer;
  // "42" becomes ftInteger. "2147483648" does not fit in 32 bits and, like "1.5", becomes a float.
  if (TryStrToInt(TokenText(), integer)) {
    TExprNode* node = NewConstantNode(ftInteger, 0);
    node->Store<int32_t>(integer);
    return node;
  }
  double value;
  if (!TryStrToFloat(TokenText(), value))
    throw EConvertError(Format("'%s' is not a valid floating point value", {TokenText()}));
  TExprNode* node = NewConstantNode(ftFloat, 0);
  node->Store<double>(value);
  return node;
}

// name ( [ expression { , expression } ] ); the current token is the name.
TExprNode* TFilterParser::ParseFunctionCall() {
  TExprNode* node = nodes_.NewFunctionNode(TokenText());
  NextToken();  // "("
  // ParsePrimary has already confirmed through NextCharIsOpenParen that "(" follows the name.
  NextToken();
  if (Token() != etRParen) {
    for (;;) {
      node->Args.push_back(ParseExpression());
      if (Token() == etRParen) break;
      if (Token() != etComma) DatabaseErrorFmt("')' or ',' expected but %s found", {TokenDescription()});
      NextToken();
      // A trailing comma at the end of the text raises "')' expected but nothing found".
      if (Token() == etEnd) ExpectCloseParen();
    }
  }
  NextToken();
  // Arguments are type-checked only once the whole call has been read.
  CheckFunctionTypes(node);
  return node;
}

TExprNode* TFilterParser::NewOperatorNode(TExprOperator op, TExprNode* left, TExprNode* right) {
  // Every operator node starts as boolean with a boolean-sized value. Comparisons and logic keep
  // that type; CheckArithmeticTypes replaces both the type and the size.
  TExprNode* node = nodes_.NewNode(nkOperator, ftBoolean, left, right, op, ExprValueSize(ftBoolean));
  CheckOperatorTypes(node);
  return node;
}

// --- Nodes that a parser types -------------------------------------------------------

TExprNode* TExprNodes::NewFunctionNode(const String& name) {
  // Without a parser the node is ftUnknown. The name is kept in Text whether or not the table
  // knows it.
  TExprNode* node = NewNode(nkFunction, parser_ ? parser_->FunctionDataType(name) : uint8_t(ftUnknown), nullptr,
                            nullptr, eoNone, 0);
  const FunctionInfo* function = FindFunction(name);
  node->Function = function ? function->code : efNone;
  node->Text = name;
  return node;
}

TExprNode* TExprNodes::NewFieldNode(const String& name) {
  // A field reference needs both a parser and a data set. The type comes from the parser, while
  // the index and blob flag come from a second lookup in the data set.
  if (!parser_ || !source_) throw EInvalidOperation("Field reference without a data set");
  const uint8_t dataType = parser_->FieldDataType(name);
  const TFilterField field = source_->FieldByName(name);
  TExprNode* node = NewNode(nkField, dataType, nullptr, nullptr, eoNone, 0);
  node->Text = name;
  node->FieldIndex = field.Index;
  node->IsBlob = field.IsBlob;
  return node;
}

TExprNode* TFilterParser::NewConstantNode(uint8_t dataType, size_t dataSize) {
  return nodes_.NewNode(nkConstant, dataType, nullptr, nullptr, eoNone, dataSize);
}

// --- Type rules ---------------------------------------------------------------------------

void TFilterParser::CheckOperatorTypes(TExprNode* node) {
  int depth = 0;
  for (const TExprNode* child : {node->Left, node->Right}) depth = std::max(depth, child ? child->Depth : 0);
  for (const TExprNode* arg : node->Args) depth = std::max(depth, arg->Depth);
  // A node is one level deeper than its deepest child, whether that child is Left, Right or an
  // argument.
  node->Depth = depth + 1;
  if (node->Depth > kMaxDepth) DatabaseError("Filter expression too complex");

  switch (node->Operator) {
    case eoNot:
    case eoAnd:
    case eoOr:
      // NOT has only Left, so the null Right is skipped.
      for (const TExprNode* operand : {node->Left, node->Right})
        if (operand && operand->DataType != ftBoolean) TypeMismatch();
      break;
    case eoEqual:
    case eoNotEqual:
    case eoGreater:
    case eoLess:
    case eoGreaterEqual:
    case eoLessEqual:
      CheckComparisonTypes(node, node->Left, node->Right);
      break;
    case eoLike:
      // LIKE accepts string operands only; a string literal is never converted to a date here.
      if (!IsStringType(node->Left->DataType) || !IsStringType(node->Right->DataType)) TypeMismatch();
      break;
    case eoIn:
      // A string literal on the left is converted by the first date-time element, so every later
      // element is checked against the left's new date-time type.
      for (TExprNode* element : node->Args) CheckComparisonTypes(node, node->Left, element);
      break;
    default:
      // Only add, subtract, multiply and divide reach here.
      CheckArithmeticTypes(node);
      break;
  }
}

// The operands of a comparison (or the left of IN and one element). A string
// literal facing a date-time operand is converted to that operand's type.
void TFilterParser::CheckComparisonTypes(const TExprNode* node, TExprNode* left, TExprNode* right) {
  const uint8_t leftType = left->DataType;
  // Numbers compare only with numbers; a string literal is never read as a number.
  if (IsNumericType(leftType)) {
    if (!IsNumericType(right->DataType)) TypeMismatch();
  } else if (IsDateTimeType(leftType)) {
    // The literal is converted before the type test, so a date field compared with a date literal
    // passes once the literal has become ftDate.
    if (IsConvertible(right)) ConvertConstant(right, leftType);
    if (!IsDateTimeType(right->DataType) || !ComparableDateTimes(leftType, right->DataType)) TypeMismatch();
  } else if (IsStringType(leftType)) {
    // Only a literal on the left converts. A string field compared with a date-time operand fails.
    if (IsDateTimeType(right->DataType) && IsConvertible(left))
      ConvertConstant(left, right->DataType);
    else if (!IsStringType(right->DataType))
      TypeMismatch();
  } else if (leftType == ftBoolean) {
    // Booleans support only =, <> and IN; "True < False" is a type mismatch.
    const bool equality = node->Operator == eoEqual || node->Operator == eoNotEqual || node->Operator == eoIn;
    if (right->DataType != ftBoolean || !equality) TypeMismatch();
  } else {
    // Every other left type, ftUnknown included, compares with nothing.
    TypeMismatch();
  }
}

void TFilterParser::CheckArithmeticTypes(TExprNode* node) {
  TExprNode* left = node->Left;
  TExprNode* right = node->Right;
  const TExprOperator op = node->Operator;
  uint8_t result;
  if (IsNumericType(left->DataType)) {
    if (!IsNumericType(right->DataType)) TypeMismatch();
    // On a tie the left type is kept: Integer + AutoInc gives Integer, and Integer * Float gives
    // Float.
    result = NumericRank(right->DataType) > NumericRank(left->DataType) ? right->DataType : left->DataType;
    // Smallint + Word ranks as Word and is then widened to Integer.
    if (result == ftSmallint || result == ftWord) result = ftInteger;
    // Division always gives a float, so 7 / 2 is 3.5.
    if (op == eoDivide) result = ftFloat;
  } else if (IsStringType(left->DataType) && IsStringType(right->DataType) && op == eoAdd) {
    // Strings combine only with "+", so "'a' - 'b'" is a type mismatch.
    result = ftString;
  } else if (op == eoSubtract && IsConvertible(left) && IsDateTimeType(right->DataType)) {
    // A date-time literal minus a date-time operand is read as a full date-time, and the
    // difference is a float.
    ConvertConstant(left, ftDateTime);
    result = ftFloat;
  } else if (op == eoSubtract && IsDateTimeType(left->DataType)) {
    // A literal on the right takes the left operand's type. Date - Date and Date - 5 give Integer,
    // DateTime minus a date-time or a number gives Float, and Date - DateTime or Date - Time is a
    // mismatch.
    if (IsConvertible(right)) ConvertConstant(right, left->DataType);
    const uint8_t l = left->DataType;
    const uint8_t r = right->DataType;
    // A day minus a time of day (or the reverse) has no meaning.
    if ((l == ftDate || l == ftTime) && (r == l || IsNumericType(r)))
      result = ftInteger;
    else if (l == ftDateTime && (IsDateTimeType(r) || IsNumericType(r)))
      result = ftFloat;
    else
      TypeMismatch();
  } else if (op == eoAdd && IsDateTimeType(left->DataType) && IsNumericType(right->DataType)) {
    // Adding a number keeps the date type: Date + 3 is a Date. "3 + Date" fails because a numeric
    // left operand needs a numeric right one.
    result = left->DataType;
  } else {
    TypeMismatch();
  }
  node->DataType = result;
  // The value size follows the new type, replacing the boolean size the node was created with.
  node->SetDataSize(ExprValueSize(result));
}

void TFilterParser::CheckFunctionTypes(TExprNode* node) {
  int depth = 0;
  for (const TExprNode* arg : node->Args) depth = std::max(depth, arg->Depth);
  node->Depth = depth + 1;
  if (node->Depth > kMaxDepth) DatabaseError("Filter expression too complex");

  const auto& args = node->Args;
  // argIs requires exactly count arguments and every one accepted by the test.
  const auto argIs = [&](size_t count, auto accepts) {
    if (args.size() != count) TypeMismatch();
    for (const TExprNode* arg : args)
      if (!accepts(arg)) TypeMismatch();
  };
  switch (node->Function) {
    case efUpper:
    case efLower:
    case efTrim:
    case efTrimLeft:
    case efTrimRight:
      argIs(1, [](const TExprNode* a) { return IsStringType(a->DataType); });
      break;
    case efSubstring:
      // Both bounds must be integer literals. "SUBSTRING(A, 1, B)" with a field B fails, and so
      // does "1 + 1", which is an operator node; "-1" scans as one integer constant.
      if (args.size() != 3 || !IsStringType(args[0]->DataType)) TypeMismatch();
      for (const TExprNode* bound : {args[1], args[2]})
        if (bound->Kind != nkConstant || bound->DataType != ftInteger) TypeMismatch();
      break;
    case efYear:
    case efMonth:
    case efDay:
      // YEAR, MONTH and DAY need a date part, so a Time operand fails.
      argIs(1, [](const TExprNode* a) { return a->DataType == ftDate || a->DataType == ftDateTime; });
      break;
    case efHour:
    case efMinute:
    case efSecond:
      // HOUR, MINUTE and SECOND need a time part, so a Date operand fails.
      argIs(1, [](const TExprNode* a) { return a->DataType == ftTime || a->DataType == ftDateTime; });
      break;
    case efGetDate:
      // The moment of parsing: the node becomes a constant.
      argIs(0, [](const TExprNode*) { return true; });
      node->Kind = nkConstant;
      // The value is fixed when the text is parsed, so every record is tested against the same
      // moment until the filter is parsed again.
      node->Store<double>(TimeStampToMSecs(DateTimeToTimeStamp(Now())));
      return;
    default:
      // This case catches efNone from an unknown name, along with any code not listed above.
      TypeMismatch();
  }
  // The node keeps the type it was created with from kFunctions; only its value size is set here.
  node->SetDataSize(ExprValueSize(node->DataType));
}
