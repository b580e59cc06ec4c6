// The regular-expression mask engine: compile errors with their messages
// and positions, matching whole texts, and the incremental matching the
// masked editor does (typing, stepping back, auto-completed fixed characters).
#include <gtest/gtest.h>

#include "editors/vxRegExpr.h"
#include "platform/Streams.h"

namespace {

void CompilePattern(TvxRegExpr& engine, std::string_view pattern) {
  TStringStream source(pattern);
  engine.BuildFromSource(&source);
}

// The errors of a failed compile (empty when it compiled).
TvxRegExprErrors PatternErrors(std::string_view pattern) {
  TvxRegExpr engine;
  try {
    CompilePattern(engine, pattern);
  } catch (const EvxRegExprError& e) {
    EXPECT_FALSE(engine.IsReady());
    EXPECT_EQ(&e.Errors(), &engine.Errors());
    EXPECT_EQ(e.Message(), "");
    return e.Errors();
  }
  return {};
}

// The locale's separators, put back after each test.
class RegExprTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = FormatSettings(); }
  void TearDown() override { FormatSettings() = saved_; }

 private:
  TFormatSettings saved_;
};

// An engine typed into as the extended mask mode does: the fixed characters
// the engine inserts follow the typed one, and a step back takes the
// removed ones with it.
class MaskTypist {
 public:
  explicit MaskTypist(std::string_view pattern, bool autoComplete = true) {
    engine.OnFixedCharInserted = [this](char c) { pending_ += c; };
    engine.OnFixedCharRemoved = [this] { ++removed_; };
    engine.SetAutoComplete(autoComplete);
    CompilePattern(engine, pattern);
    Flush();
  }
  // Types each character; false at the first one refused.
  bool Type(std::string_view typed) {
    for (char c : typed) {
      if (!engine.FeedChar(c)) return false;
      text += c + pending_;
      pending_.clear();
    }
    return true;
  }
  // Takes in what the engine inserted by itself.
  void Flush() {
    text += pending_;
    pending_.clear();
  }
  bool Back() {
    removed_ = 0;
    const bool stepped = engine.StepBack();
    text.resize(text.size() - size_t(removed_) - (stepped ? 1 : 0));
    return stepped;
  }

  TvxRegExpr engine;
  String text;

 private:
  String pending_;
  int removed_ = 0;
};

struct RegExprErrorCase {
  const char* pattern;
  const char* message;  // the first error's text
  int line, column;
};

TEST_F(RegExprTest, CompileErrorsCarryTheirMessageAndPosition) {
  const RegExprErrorCase cases[] = {
      {"*a", "Illegal quantifier '*'", 1, 1},
      {"[a-a]", "The starting character of the subrange must be less than the finishing one", 1, 4},
      {"[b-a]", "The starting character of the subrange must be less than the finishing one", 1, 4},
      {"(a)(b)\\3", "Too big reference number", 1, 7},
      {"a{3,2}", "Incorrect parameter quantifier", 1, 5},
      {"a{,2}", "Incorrect parameter quantifier", 1, 3},
      {"a{}", "Incorrect parameter quantifier", 1, 3},
      {"{2}", "Incorrect parameter quantifier", 1, 1},
      {"a?{2}", "The parameter quantifier cannot be applied here", 1, 3},
      {"a*{2}", "The parameter quantifier cannot be applied here", 1, 3},
      {"a**", "The '*' quantifier cannot be applied here", 1, 3},
      {"(a?)+", "The '+' quantifier cannot be applied here", 1, 5},
      {"(a|b*)*", "The '*' quantifier cannot be applied here", 1, 7},
      {"+", "Illegal quantifier '+'", 1, 1},
      {"a|?", "Illegal quantifier '?'", 1, 3},
      {"(a", "Missing ')'", 0, 0},
      {")a(", "Illegal ')'", 1, 1},
      {"a)", "Unnecessary ')'", 0, 0},
      {"()", "The block should not be empty", 1, 2},
      {"(a|)", "The block should not be empty", 1, 4},
      {"a|", "The alternative should not be empty", 0, 0},
      {"|a", "The alternative should not be empty", 1, 1},
      {"'abc", "Missing ' ' '", 1, 5},
      {"\\x4", "Hexadecimal number expected", 1, 4},
      {"\\x4g", "Hexadecimal number expected but 'g' found", 1, 4},
      {"\\ a", "The space character is not allowed after '\\'", 1, 2},
      {"", "The source stream is empty", 0, 0},
      {" \t\r\n", "The source stream is empty", 0, 0},
      {"[]", "Can't create empty enumeration", 1, 2},
      {"[^]", "Can't create empty enumeration", 1, 3},
      {"[ab", "Missing ']'", 1, 4},
      {"[a-", "Missing ']'", 1, 4},
      {"a{2", "Missing '}'", 1, 4},
      {"a{1'}", "Illegal ' ' '", 1, 4},
      {"a{1x}", "Illegal 'x'", 1, 4},
      {"a{2}}b{1,2,3}", "Incorrect parameter quantifier", 1, 11},
      {"[a-b-c]", "Illegal '-'", 1, 5},
      // Lines count CR characters; the column counts from the LF.
      {"ab\r\n[b-a]", "The starting character of the subrange must be less than the finishing one", 2, 4},
  };
  for (const RegExprErrorCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    const TvxRegExprErrors errors = PatternErrors(c.pattern);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].Text, c.message);
    EXPECT_EQ(errors[0].Line, c.line);
    EXPECT_EQ(errors[0].Char, c.column);
  }
}

TEST_F(RegExprTest, ErrorsOfOnePhaseAreAllCollected) {
  const TvxRegExprErrors parse = PatternErrors("*|a){,1}(b");
  ASSERT_EQ(parse.size(), 5u);
  EXPECT_EQ(parse[0].Text, "Illegal quantifier '*'");
  EXPECT_EQ(parse[1].Text, "Illegal ')'");
  EXPECT_EQ(parse[2].Text, "Incorrect parameter quantifier");
  EXPECT_EQ(parse[3].Text, "Illegal integer value");
  EXPECT_EQ(parse[4].Text, "Illegal '}'");
  // Scanning errors stop the compile before the parser sees the pattern.
  const TvxRegExprErrors scan = PatternErrors("*\\x4g{1x}");
  ASSERT_EQ(scan.size(), 2u);
  EXPECT_EQ(scan[1].Text, "Illegal 'x'");
}

TEST_F(RegExprTest, FullTextPlacesTheMessageAfterLineAndColumn) {
  const TvxRegExprErrors errors = PatternErrors("*a");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].GetFullText(), "Line1, Char1: Illegal quantifier '*'");
  TvxRegExprError lineOnly;
  lineOnly.Line = 3;
  lineOnly.Text = "m";
  EXPECT_EQ(lineOnly.GetFullText(), "Line3: m");
  EXPECT_EQ(PatternErrors("(a")[0].GetFullText(), "Missing ')'");

  // The words are read when the text is built, so a substitute applies.
  svxRegExprLine.Text = "Zeile";
  EXPECT_EQ(errors[0].GetFullText(), "Zeile1, Char1: Illegal quantifier '*'");
  svxRegExprLine.Text = svxRegExprLine.Original;
}

TEST_F(RegExprTest, AnUnassignedStreamFailsAndMatchingNeedsACompile) {
  TvxRegExpr engine;
  char c = 'a';
  EXPECT_THROW(engine.FeedChar(c), EvxEditError);
  try {
    engine.IsComplete();
    FAIL();
  } catch (const EvxRegExprError&) {
    FAIL() << "a matching operation raises the plain editor error";
  } catch (const EvxEditError& e) {
    EXPECT_EQ(e.Message(), "Regular expression is not compiled");
  }
  EXPECT_THROW(engine.BuildFromSource(nullptr), EvxRegExprError);
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_EQ(engine.Errors()[0].Text, "The source stream is not assigned");
  EXPECT_EQ(engine.GetSourceStream(), nullptr);

  // A failed compile leaves no automaton behind a good one.
  CompilePattern(engine, "ab");
  EXPECT_THROW(CompilePattern(engine, "a**"), EvxRegExprError);
  EXPECT_FALSE(engine.IsReady());
  EXPECT_THROW(engine.Restart(), EvxEditError);
}

struct RegExprMatchCase {
  const char* pattern;
  const char* text;
  const char* accepted;  // what FeedText keeps of the text
  bool complete;
};

TEST_F(RegExprTest, FeedTextKeepsWhatThePatternAllows) {
  FormatSettings().DecimalSeparator = ',';
  const RegExprMatchCase cases[] = {
      {"abc", "abc", "abc", true},
      {"a b\tc", "abc", "abc", true},
      {"' 'a", " a", " a", true},
      {"a]b}-c,d^", "a]b}-c,d^", "a]b}-c,d^", true},
      {"[.]", "a.", ".", true},
      {"[^0-9]", "5x", "x", true},
      {"[a-]", "-", "-", true},
      {"[-a]", "a", "a", true},
      {"[\\d\\s]+", "1 x2", "1 2", true},
      {"(ab)\\1", "abab", "abab", true},
      {"(a|b)\\1", "ba", "ba", true},
      {"a{2,4}", "a", "a", false},
      {"a{2,4}", "aaaaa", "aaaa", true},
      {"a{2,}", "aaaaaa", "aaaaaa", true},
      {"a{3}", "aaaa", "aaa", true},
      {"a+{2}", "aaa", "aaa", true},
      {"a*?", "", "", true},
      {"\\x41\\t", "A\t", "A\t", true},
      {"ab\\", "ab", "ab", true},
      {"\\p\\d", "1,.5", ",5", true},
      {"\\d\\d", "1a2b3", "12", true},
      {"\\w\\W\\S", "_ x", "_ x", true},
      {"a?", "", "", true},
      {"a(b?)", "a", "a", false},
      {"ba{0,2}", "b", "b", false},
      {"ba{0,2}", "baa", "baa", true},
      {"(ab){2}\\1", "ababab", "ababab", true},
      {"x{0}", "", "", false},
      // A count on a group that matches empty gives a loop that consumes
      // nothing; it must end like any other.
      {"(a?){2,}", "aaa", "aaa", true},
      {"(a{0}){1,}b", "b", "b", true},
      {"(a|aa)*c", "aaac", "aaac", true},
  };
  for (const RegExprMatchCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    TvxRegExpr engine;
    CompilePattern(engine, c.pattern);
    EXPECT_EQ(engine.FeedText(c.text), c.accepted);
    EXPECT_EQ(engine.IsComplete(), c.complete);
  }
}

TEST_F(RegExprTest, CaseInsensitiveLiteralsTakeThePatternsCase) {
  TvxRegExpr engine;
  engine.CaseInsensitive = true;
  CompilePattern(engine, "ab[a-z]");
  char c = 'A';
  EXPECT_TRUE(engine.FeedChar(c));
  EXPECT_EQ(c, 'a');
  engine.Restart();
  EXPECT_EQ(engine.FeedText("ABC"), "AB");  // the set never folds case

  // A complemented set whose member matches refuses the character without
  // rewriting it for the classes checked after it.
  CompilePattern(engine, "[^a]|[A-Z]");
  c = 'A';
  EXPECT_TRUE(engine.FeedChar(c));
  EXPECT_EQ(c, 'A');
}

TEST_F(RegExprTest, SeparatorsFollowTheLocaleAtEachCheck) {
  TvxRegExpr engine;
  CompilePattern(engine, "\\d/\\d:\\d");
  FormatSettings().DateSeparator = '.';
  FormatSettings().TimeSeparator = 'h';
  EXPECT_EQ(engine.FeedText("1/2.3:4h5"), "1.3h5");
  EXPECT_TRUE(engine.IsComplete());
}

TEST_F(RegExprTest, StepsBackRestartsAndRefusalsKeepTheState) {
  TvxRegExpr engine;
  CompilePattern(engine, "\\d-\\d");
  EXPECT_TRUE(engine.IsAtBeginning());
  EXPECT_FALSE(engine.StepBack());
  char c = '1';
  EXPECT_TRUE(engine.FeedChar(c));
  EXPECT_FALSE(engine.IsAtBeginning());
  c = 'x';
  EXPECT_FALSE(engine.FeedChar(c));
  EXPECT_EQ(engine.FeedText("-2"), "-2");
  EXPECT_TRUE(engine.IsComplete());
  EXPECT_TRUE(engine.StepBack());
  EXPECT_FALSE(engine.IsComplete());
  EXPECT_EQ(engine.FeedText("3"), "3");
  EXPECT_TRUE(engine.IsComplete());
  engine.Restart();
  EXPECT_TRUE(engine.IsAtBeginning());
  EXPECT_FALSE(engine.StepBack());
}

TEST_F(RegExprTest, AnotherEngineCompilesFromTheSourceStream) {
  TvxRegExpr first, second;
  CompilePattern(first, "(0?[1-9]|1[012])");
  second.BuildFromSource(first.GetSourceStream());
  EXPECT_EQ(second.FeedText("12"), "12");
  EXPECT_TRUE(second.IsComplete());
  first.BuildFromSource(first.GetSourceStream());
  EXPECT_EQ(first.FeedText("09"), "09");
}

struct RegExprTypingCase {
  const char* pattern;
  const char* afterCompile;  // the leading fixed characters
  const char* typed;
  const char* text;  // typed and inserted characters
  int backs;
  const char* afterBacks;
};

TEST_F(RegExprTest, AutoCompleteInsertsAndRemovesFixedCharacters) {
  FormatSettings().DateSeparator = '/';
  const RegExprTypingCase cases[] = {
      {"\\d\\d-\\d\\d", "", "12", "12-", 1, "1"},
      {"\\d\\d-\\d\\d", "", "1234", "12-34", 2, "12-"},
      {"a(b|c)d", "a", "b", "abd", 1, "a"},
      {"(ab)?", "", "a", "ab", 1, ""},
      {"abc", "abc", "", "abc", 1, ""},
      {"(\\+7)\\d+", "+7", "5", "+75", 2, ""},
      {"\\d\\d/\\d\\d", "", "31", "31/", 1, "3"},
      {"ba{0,2}", "ba", "", "ba", 0, "ba"},
      {"a+c", "a", "a", "aa", 1, "a"},
  };
  for (const RegExprTypingCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    MaskTypist typist(c.pattern);
    EXPECT_EQ(typist.text, c.afterCompile);
    EXPECT_TRUE(typist.Type(c.typed));
    EXPECT_EQ(typist.text, c.text);
    for (int i = 0; i < c.backs; ++i) typist.Back();
    EXPECT_EQ(typist.text, c.afterBacks);
  }
}

TEST_F(RegExprTest, TypingAndSteppingBackStayInStepWithTheText) {
  FormatSettings().DateSeparator = '/';
  MaskTypist typist("(0?[1-9]|[12]\\d|3[01])/(0?[1-9]|1[012])/\\d\\d\\d\\d");
  EXPECT_TRUE(typist.Type("31"));
  EXPECT_EQ(typist.text, "31/");
  EXPECT_FALSE(typist.Type("/"));
  EXPECT_TRUE(typist.Type("122026"));
  EXPECT_EQ(typist.text, "31/12/2026");
  EXPECT_TRUE(typist.engine.IsComplete());
  while (typist.Back()) {
  }
  EXPECT_EQ(typist.text, "");
  EXPECT_TRUE(typist.engine.IsAtBeginning());

  // Switching auto-complete on inserts what follows at once.
  MaskTypist plain("x-\\d", false);
  EXPECT_EQ(plain.text, "");
  EXPECT_TRUE(plain.Type("x"));
  plain.engine.SetAutoComplete(true);
  plain.Flush();
  EXPECT_EQ(plain.text, "x-");
  EXPECT_TRUE(plain.Type("5"));
  EXPECT_EQ(plain.text, "x-5");
}

TEST_F(RegExprTest, APatternThatNeverEndsStopsInsertingFixedCharacters) {
  // Nothing is final after a+ followed by an empty count: every step is
  // forced, for ever.
  MaskTypist typist("a+(b){0}");
  EXPECT_LE(typist.text.size(), 8u);
  EXPECT_FALSE(typist.engine.IsComplete());
}

TEST_F(RegExprTest, AutoCompletionInsertsALongForcedRunWholeAndTakesItBack) {
  // Each of the 300 forced characters widens the set of active states; the
  // text can end only after the last of them.
  MaskTypist typist("d+{300}");
  EXPECT_EQ(typist.text, std::string(300, 'd'));
  EXPECT_TRUE(typist.engine.IsComplete());
  EXPECT_TRUE(typist.Type("d"));
  EXPECT_EQ(typist.text, std::string(301, 'd'));
  // Back over the typed d, then over every inserted one: nothing is left.
  EXPECT_TRUE(typist.Back());
  EXPECT_EQ(typist.text, std::string(300, 'd'));
  EXPECT_FALSE(typist.Back());
  EXPECT_EQ(typist.text, "");
  EXPECT_TRUE(typist.engine.IsAtBeginning());
}

TEST_F(RegExprTest, HostilePatternsAreRefusedAsTooComplex) {
  const std::string deep = std::string(2000, '(') + "a" + std::string(2000, ')');
  const std::string options = [] {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "a?";
    return s + "b";
  }();
  for (const std::string& pattern : {deep, std::string("a{0,100000}"), std::string("a{99999999999999}"),
                                     std::string("((a{100}){100}){100}"), std::string("(a{0,400}){0,400}"), options}) {
    SCOPED_TRACE(pattern.substr(0, 40));
    const TvxRegExprErrors errors = PatternErrors(pattern);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, "The regular expression is too complex");
  }
  // Large counts within the limits still compile.
  TvxRegExpr engine;
  CompilePattern(engine, "\\d{1,200}");
  EXPECT_EQ(engine.FeedText(std::string(300, '7')).size(), 200u);
}

TEST_F(RegExprTest, PatternsThatBlowUpBacktrackersStayLinear) {
  TvxRegExpr engine;
  CompilePattern(engine, "(a|aa)*c");
  const std::string text = std::string(3000, 'a') + "c";
  EXPECT_EQ(engine.FeedText(text), text);
  EXPECT_TRUE(engine.IsComplete());
  CompilePattern(engine, "(a?){1,20}a{20}");
  EXPECT_EQ(engine.FeedText(std::string(40, 'a')), std::string(40, 'a'));
  EXPECT_TRUE(engine.IsComplete());
  // Groups that match empty, one after another: every step passes through
  // all of them, each reachable by ever more paths.
  std::string chain;
  for (int i = 0; i < 1300; ++i) chain += "(a?)";
  CompilePattern(engine, chain + "b");
  EXPECT_EQ(engine.FeedText("b"), "b");
  EXPECT_TRUE(engine.IsComplete());
  engine.Restart();
  EXPECT_EQ(engine.FeedText(std::string(1300, 'a') + "b"), std::string(1300, 'a') + "b");
  EXPECT_TRUE(engine.IsComplete());
  chain.clear();
  for (int i = 0; i < 40; ++i) chain += "(a?)?";
  CompilePattern(engine, chain + "b");
  EXPECT_EQ(engine.FeedText("aab"), "aab");
  EXPECT_TRUE(engine.IsComplete());
}

}  // namespace
