// The filter expression language: scanning, precedence, type rules and
// messages, and the value of every operator and function on a record.
#include <gtest/gtest.h>

#include <climits>

#include "tabledb/TomeDB.h"
#include "tools/fixtures/FilterRecord.h"

namespace {

// Fixture with one record of eighteen fields, covering each field type the filters read, and one
// parser bound to that record; each test reparses into the same parser, so nothing from an earlier
// Parse may survive a new one.
class FilterTest : public ::testing::Test {
 protected:
  // The order of AddField sets each field's index: Name is 0, Age 1 and Notes 14, which later
  // checks of FieldIndex rely on. "Upper" shares its name with the UPPER function, "Order Date"
  // needs brackets for its blank, and "[x" shows that a bracketed name ends at the first "]".
  void SetUp() override {
    record.AddField("Name", ftString, 20);
    record.AddField("Age", ftInteger);
    record.AddField("Vip", ftBoolean);
    record.AddField("Active", ftBoolean);
    record.AddField("Qty", ftSmallint);
    record.AddField("W", ftWord);
    record.AddField("Big", ftLargeint);
    record.AddField("Amount", ftFloat);
    record.AddField("Price", ftCurrency);
    record.AddField("Since", ftDate);
    record.AddField("At", ftTime);
    record.AddField("Created", ftDateTime);
    record.AddField("Order Date", ftDate);
    record.AddField("Upper", ftString, 10);
    record.AddField("Notes", ftMemo);
    record.AddField("Code", ftFixedChar, 4);
    record.AddField("Raw", ftBytes, 4);
    record.AddField("[x", ftInteger);

    // Values are picked so the cases compute exactly: Age + Qty * 2 - 1 is 30 + 4 - 1 = 33. Vip 0
    // and Active 1 make the boolean cases go opposite ways, and Big, 2 to the 40th or
    // 1099511627776, lies past 32 bits.
    record.SetText("Name", "Smith");
    record.Set<int32_t>("Age", 30);
    record.Set<uint16_t>("Vip", 0);
    record.Set<uint16_t>("Active", 1);
    record.Set<int16_t>("Qty", 2);
    record.Set<uint16_t>("W", 65535);
    record.Set<int64_t>("Big", int64_t(1) << 40);
    record.Set<double>("Amount", 12.5);
    record.Set<double>("Price", 3.25);
    record.SetDate("Since", 2024, 1, 15);
    record.SetTime("At", 14, 5, 30, 250);
    record.SetDateTime("Created", EncodeDateTime(2023, 6, 30, 23, 59, 59, 999));
    record.SetDate("Order Date", 2021, 3, 1);
    record.SetText("Upper", "up");
    record.SetText("Notes", "call back: urgent");
    record.SetText("Code", "AB");
    record.Set<int32_t>("[x", 7);
  }

  // Parses, then evaluates with the given options, so a parse error leaves as an exception and
  // never as a false result.
  bool Passes(const String& filter, TFilterOptions options = 0) {
    parser.Parse(filter);
    return parser.Evaluate(options);
  }

  // Runs f and turns any Exception into "ClassName: Message", or "(no error)" when f returns, so
  // one string compares both the class and the text.
  template <class F>
  String ErrorOf(F f) {
    try {
      f();
    } catch (const Exception& e) {
      return String(e.ClassName()) + ": " + e.Message();
    }
    return "(no error)";
  }
  String ParseError(const String& filter) {
    return ErrorOf([&] { parser.Parse(filter); });
  }

  // Null after a failed parse, as ParsesStartAfresh checks.
  TExprNode* Root() { return parser.Nodes().Root; }

  TTestRecord record;
  TFilterParser parser{record};
};

TEST_F(FilterTest, Precedence) {
  // AND binds tighter than OR, so the root is OR, with the AND on its left and the bare field Vip
  // on its right.
  parser.Parse("Name = 'Smith' and Age >= 18 or Vip");
  ASSERT_EQ(Root()->Operator, eoOr);
  EXPECT_EQ(Root()->Left->Operator, eoAnd);
  EXPECT_EQ(Root()->Right->Kind, nkField);

  // NOT takes the whole comparison "Age = 1" as its operand, yet binds tighter than AND, which
  // stays at the root.
  parser.Parse("NOT Age = 1 AND Qty = 2");
  ASSERT_EQ(Root()->Operator, eoAnd);
  EXPECT_EQ(Root()->Left->Operator, eoNot);
  EXPECT_EQ(Root()->Left->Left->Operator, eoEqual);

  // "*" binds tighter than "+" and "-", and these two group to the left: ((Age + (Qty * 2)) - 1),
  // or 30 + 4 - 1 = 33.
  parser.Parse("Age + Qty * 2 - 1 = 33");
  const TExprNode* sum = Root()->Left;
  ASSERT_EQ(sum->Operator, eoSubtract);
  EXPECT_EQ(sum->Left->Operator, eoAdd);
  EXPECT_EQ(sum->Left->Right->Operator, eoMultiply);
  EXPECT_TRUE(parser.Evaluate(0));

  // AND binds tighter than OR, and parentheses override both.
  const struct {
    const char* filter;
    bool passes;
  } cases[] = {
      {"Name = 'Smith' and Age >= 18 or Vip", true},
      {"Name = 'Jones' and Age >= 18 or Vip", false},
      {"Name = 'Jones' and (Age >= 18 or Active)", false},
      {"Name = 'Jones' and Age >= 18 or Active", true},
      {"not Vip and Active", true},
      {"not (Vip or Active)", false},
      {"Age - 10 - 10 = 10", true},
      {"Age / 3 / 2 = 5", true},
      {"((Age)) = 30", true},
  };
  // "Age / 3 / 2" checks left grouping: (30 / 3) / 2 = 5, while 30 / (3 / 2) would give 20.
  for (const auto& c : cases) EXPECT_EQ(Passes(c.filter), c.passes) << c.filter;
}

TEST_F(FilterTest, Scanning) {
  // A doubled quote inside a literal stands for one quote.
  parser.Parse("Name = 'It''s'");
  EXPECT_EQ(Root()->Right->AsText(), "It's");

  // A long literal keeps every character: one that differs only past the
  // 256th does not match.
  record.SetText("Notes", String(256, 'a'));
  // Notes holds 256 characters and the literal 300, so they differ only past the 256th and the
  // equality fails. The next check shows the literal kept all 300.
  EXPECT_FALSE(Passes("Notes = '" + String(256, 'a') + String(44, 'b') + "'"));
  EXPECT_EQ(Root()->Right->AsText(), String(256, 'a') + String(44, 'b'));
  record.SetText("Notes", String(256, 'a') + String(44, 'b'));
  EXPECT_TRUE(Passes("Notes = '" + String(256, 'a') + String(44, 'b') + "'"));

  // A quoted text compared with a date field becomes a date constant at parse time, and 03/01/2021
  // falls after 12/31/2020.
  parser.Parse("[Order Date] > '12/31/2020'");
  ASSERT_EQ(Root()->Right->DataType, ftDate);
  EXPECT_TRUE(parser.Evaluate(0));

  // A minus after an operand subtracts, anywhere else it signs a number.
  EXPECT_TRUE(Passes("Qty - 1 > 0"));
  // "-1" right after the operand Qty is a subtraction, 2 - 1 = 1, and not the number -1.
  EXPECT_TRUE(Passes("Qty -1 > 0"));
  EXPECT_EQ(Root()->Left->Operator, eoSubtract);
  // At the start of the filter a minus signs the number, so the left side is a single constant -1.
  EXPECT_TRUE(Passes("-1 < Qty"));
  EXPECT_EQ(Root()->Left->Kind, nkConstant);
  // OR, AND and NOT are symbols too: a minus right after them subtracts,
  // and a minus that starts a number is the number's whole start.
  const struct {
    const char* filter;
    const char* message;
  } minuses[] = {
      {"Age = 31 OR -1 < Qty", "EDatabaseError: Expression expected but '-' found"},
      {"NOT -1 < Qty", "EDatabaseError: Expression expected but '-' found"},
      {"-(-5) = 5", "EConvertError: '-' is not a valid floating point value"},
      {"--5 = 5", "EConvertError: '-' is not a valid floating point value"},
      {"-Age = -30", "EConvertError: '-' is not a valid floating point value"},
  };
  // After OR or NOT no signed number is read, so no operand follows. A minus before "(", before
  // another minus or before a name is handed alone to the number conversion, which rejects "-".
  for (const auto& c : minuses) EXPECT_EQ(ParseError(c.filter), c.message) << c.filter;
  // After the binary minus, "-5" is a signed number: 30 - (-5) = 35. In "Age=-30*-1" the "=" and
  // "*" let each minus sign its number: -30 * -1 = 30.
  EXPECT_TRUE(Passes("Age - -5 = 35"));
  EXPECT_TRUE(Passes("Age=-30*-1"));

  // One comment before a token, without a "*" of its own.
  EXPECT_TRUE(Passes("Age = 30 /* note */"));
  // Comments may stand right before a token, with no blanks around them.
  EXPECT_TRUE(Passes("/**/Age/* x */= 30"));
  EXPECT_EQ(ParseError("Age = 30 /* a * b */"), "EDatabaseError: Invalid filter expression character: '*'");
  // A comment with no closing yields a message that names a NUL as the character found.
  EXPECT_EQ(ParseError("Age = 30 /* open"),
            "EDatabaseError: Invalid filter expression character: '" + String(1, '\0') + "'");

  // Keywords and literals in any case; numbers with exponents.
  EXPECT_TRUE(Passes("age in (1, 30) AnD vip = FALSE"));
  // 1.25E1 is 12.5, Amount's value.
  EXPECT_TRUE(Passes("Amount = 1.25E1"));
  EXPECT_TRUE(Passes("Amount < 1e+3"));
  // An exponent with no digits is refused by the number conversion, and the message quotes the
  // whole token.
  EXPECT_EQ(ErrorOf([&] { parser.Parse("Amount = 1e"); }),
            "EConvertError: '1e' is not a valid floating point value");
}

// Date literals only as the date readers take them, a NUL read as a blank,
// and long tokens in messages.
TEST_F(FilterTest, DatesNulAndLongTokens) {
  const struct {
    const char* filter;
    bool passes;
  } dates[] = {
      {"Since = '01/15/2024'", true},
      {"Since > '01/14/2024'", true},
      {"Created < '06/30/2023 23:59:59'", false},
      {"Created > '06/30/2023 23:59'", true},
  };
  // Created holds 23:59:59.999, so it is later than 23:59:59 and the "<" fails: comparisons keep
  // the milliseconds.
  for (const auto& c : dates) EXPECT_EQ(Passes(c.filter), c.passes) << c.filter;
  // Only month/day/year forms are read as dates. ISO forms and a month of 13 stay strings, and a
  // string compared with a date is a type mismatch.
  for (const char* filter : {"Since = '2024-01-15'", "Created > '2023-06-30T23:59'", "Since = '13/01/2024'"})
    EXPECT_EQ(ParseError(filter), "EDatabaseError: Type mismatch in expression") << filter;

  // Every character below 33 is a blank, NUL too.
  EXPECT_TRUE(Passes(String("Age = 30\0 or Vip", 17)));
  // The literal is split so that "\0" and "31" are not read as one octal escape. With the NULs as
  // blanks the filter is Age = 31, false for 30.
  EXPECT_FALSE(Passes(String("Age\0=\0" "31", 8)));
  // A filter of blanks alone holds no expression.
  EXPECT_EQ(ParseError(String("\0", 1)), "EDatabaseError: Expression expected but nothing found");

  // A long literal or token shows whole in its message.
  const String digits(10000, '9');
  // The message quotes all 10000 digits and the exponent, unshortened.
  EXPECT_EQ(ParseError("Amount = " + digits + "e999999"),
            "EConvertError: '" + digits + "e999999' is not a valid floating point value");
  // The expression ends after "Age = 1", and a leftover token gives the termination message.
  EXPECT_EQ(ParseError("Age = 1 " + String(5000, 'x')),
            "EDatabaseError: Filter expression incorrectly terminated");
  EXPECT_EQ(ParseError("Age = * " + String(5000, 'x')), "EDatabaseError: Expression expected but '*' found");
  // IN needs "(", and the name found in its place is quoted whole.
  EXPECT_EQ(ParseError("Age IN " + String(5000, 'x')),
            "EDatabaseError: '(' expected but '" + String(5000, 'x') + "' found");
}

TEST_F(FilterTest, FunctionCallsAndFieldNames) {
  // Function names match in any case, and blanks may stand between the name and "(".
  EXPECT_TRUE(Passes("UPPER(Name) = 'SMITH'"));
  EXPECT_TRUE(Passes("upper (Name) = 'SMITH'"));
  // Without "(" the name Upper is the field, though a function has the same name; in brackets it
  // is always a field.
  EXPECT_TRUE(Passes("Upper = 'up'"));
  EXPECT_TRUE(Passes("[Upper] = 'up'"));
  EXPECT_TRUE(Passes("UPPER([Upper]) = 'UP'"));
  EXPECT_EQ(ParseError("Nope = 1"), "EDatabaseError: Field 'Nope' not found");
  // After "=" the word NOT is no operator, so it is looked up as a field.
  EXPECT_EQ(ParseError("Vip = NOT Active"), "EDatabaseError: Field 'NOT' not found");
  // One NOT at most: a second one names a field.
  EXPECT_EQ(ParseError("NOT NOT Vip"), "EDatabaseError: Field 'NOT' not found");
  // A name in brackets ends at the first "]".
  EXPECT_TRUE(Passes("[[x] = 7 and [Order Date] > '01/01/2021'"));
  // After "[Age]" the second "]" begins no token.
  EXPECT_EQ(ParseError("[Age]] = 30"), "EDatabaseError: Invalid filter expression character: ']'");
  EXPECT_EQ(ParseError("[x"), "EDatabaseError: Unterminated field name");
}

TEST_F(FilterTest, EveryMessageWithItsExample) {
  const struct {
    const char* filter;
    const char* message;
  } cases[] = {
      {"Age # 1", "Invalid filter expression character: '#'"},
      {"Name = 'abc", "Unterminated string constant"},
      {"[Name = 'abc'", "Unterminated field name"},
      {"Age = 1 Qty", "Filter expression incorrectly terminated"},
      {"Age < Qty < 3", "Filter expression incorrectly terminated"},
      {"Age IN 1", "'(' expected but '1' found"},
      {"(Age = 1", "')' expected but nothing found"},
      {"(Age = 1 Qty", "')' expected but 'Qty' found"},
      {"Age IN (1,", "')' expected but nothing found"},
      {"UPPER(Name,", "')' expected but nothing found"},
      {"Age IN (1, 2", "')' or ',' expected but nothing found"},
      {"UPPER(Name 'x')", "')' or ',' expected but ''x'' found"},
      {"Age = )", "Expression expected but ')' found"},
      {"Age =", "Expression expected but nothing found"},
      {"", "Expression expected but nothing found"},
      {"Age IN ()", "IN predicate list may not be empty"},
      {"'abc' + 1 = 'x'", "Type mismatch in expression"},
  };
  // Every message starts with "EDatabaseError: ". "Age < Qty < 3" shows that comparisons do not
  // chain, and "''x''" shows the token found quoted together with its own quotes.
  for (const auto& c : cases)
    EXPECT_EQ(ParseError(c.filter), String("EDatabaseError: ") + c.message) << c.filter;
}

TEST_F(FilterTest, TypeRules) {
  // Each filter mixes types that the rules refuse: booleans in arithmetic, text with numbers,
  // functions with wrong arguments or counts, LIKE and IN on mismatched types, date or time parts
  // of the wrong kind, and a bytes field in a comparison.
  const char* refused[] = {
      "Active + 1 > 0",
      "'abc' + 1 = 'x'",
      "SUBSTRING(Name, 2, Age) = 'x'",
      "SUBSTRING(Name, 2.0, 1) = 'x'",
      "SUBSTRING(Name, 2) = 'x'",
      "UPPER(Age) = 'X'",
      "UPPER() = 'X'",
      "YEAR(At) = 1",
      "HOUR(Since) = 1",
      "GETDATE(1) = Created",
      "Name LIKE 1",
      "Age LIKE '1'",
      "Age IN ('a')",
      "Name IN (1)",
      "Age = 'x'",
      "Name = 1",
      "Vip > Active",
      "Vip = 1",
      "Vip AND Age",
      "NOT Age",
      "'tomorrow' = Since",
      "Since = 'tomorrow'",
      "Raw = Raw",
      "Name - 'x' = ''",
      "Since * 2 = 1",
      "Since + Since = Since",
      // The answers the language leaves open are refused outright.
      "Since - At > 0",
      "Since - Created > 0",
      "At - Since > 0",
      "At - Created > 0",
      "Since = At",
      "At < Created",
      "Created IN (At)",
  };
  // Parse itself refuses each of these, with no call to Evaluate.
  for (const char* filter : refused)
    EXPECT_EQ(ParseError(filter), "EDatabaseError: Type mismatch in expression") << filter;

  // "/" gives a float even for two integers, so 5 / 2 is 2.5, not 2.
  parser.Parse("5 / 2 = 2.5");
  EXPECT_EQ(Root()->Left->DataType, ftFloat);
  EXPECT_TRUE(parser.Evaluate(0));

  const struct {
    const char* filter;
    uint8_t type;
  } resultTypes[] = {
      {"Qty + Qty = 0", ftInteger},   {"W + Qty = 0", ftInteger},       {"Qty + Big = 0", ftLargeint},
      {"Big * Amount = 0", ftFloat},  {"Amount + Price = 0", ftCurrency}, {"Price + Amount = 0", ftCurrency},
      {"Age / Age = 0", ftFloat},     {"Since + 1 = Since", ftDate},     {"Since - 1 = 0", ftInteger},
      {"Since - Since = 0", ftInteger}, {"At - 1 = 0", ftInteger},       {"Created - Since = 0", ftFloat},
      {"Created + 1 = Created", ftDateTime}, {"Name + Code = 'x'", ftString},
  };
  // Root()->Left is the left side of "=". For example, two smallints widen to integer, float and
  // currency give currency in either order, date minus date is integer, and datetime minus date is
  // float.
  for (const auto& c : resultTypes) {
    ASSERT_EQ(ParseError(c.filter), "(no error)") << c.filter;
    EXPECT_EQ(Root()->Left->DataType, c.type) << c.filter;
  }
}

TEST_F(FilterTest, ParsesStartAfresh) {
  // A failed parse leaves no tree: no root and no nodes. Evaluate then throws EInvalidOperation
  // and uses no earlier tree.
  EXPECT_EQ(ParseError("Age ="), "EDatabaseError: Expression expected but nothing found");
  EXPECT_EQ(Root(), nullptr);
  EXPECT_EQ(parser.Nodes().Nodes().size(), 0u);
  EXPECT_THROW(parser.Evaluate(0), EInvalidOperation);
  EXPECT_TRUE(Passes("Age = 30"));
  // Three nodes for "Age = 30" are the field, the constant and the comparison; nothing from the
  // failed parse is left.
  EXPECT_EQ(parser.Nodes().Nodes().size(), 3u);
}

TEST_F(FilterTest, PartialStringComparison) {
  const struct {
    const char* name;
    const char* filter;
    TFilterOptions options;
    bool passes;
  } cases[] = {
      {"Smith", "Name = 'Sm*'", 0, true},
      {"Smythe", "Name = 'Sm*'", 0, true},
      {"Jones", "Name = 'Sm*'", 0, false},
      {"Smith", "Name = 'Sm*'", foNoPartialCompare, false},
      {"Sm*", "Name = 'Sm*'", foNoPartialCompare, true},
      {"Smith", "Name = 'SMITH'", foCaseInsensitive, true},
      {"Smith", "Name = 'SMITH'", 0, false},
      {"Smith", "Name = 'sm*'", foCaseInsensitive, true},
      {"Smith", "Name <> 'Sm*'", 0, false},
      {"Smith", "Name > 'Sm*'", 0, false},
      {"Smith", "Name >= 'Sm*'", 0, true},
      {"Smith", "'Sm*' = Name", 0, false},  // only a right-hand constant is partial
      {"Smith", "Name LIKE 'Sm%'", 0, true},
      {"Smith", "Name LIKE 'Sm%'", foNoPartialCompare, true},
      {"Smith", "Name LIKE 'sm%'", 0, false},
      {"Smith", "Name LIKE 'sm%'", foCaseInsensitive, true},
      {"Smith", "Name LIKE 'Sm*'", 0, false},
      {"Alice", "Name IN ('A*', 'B')", 0, true},
      {"Alice", "Name IN ('A*', 'B')", foNoPartialCompare, false},
      {"B", "Name IN ('A*', 'B')", 0, true},
  };
  // A right-hand constant ending in "*" compares only the text before the star, unless
  // foNoPartialCompare makes the star literal. "Smith" equals "Sm*" by prefix, so ">" fails and
  // ">=" passes. LIKE takes "%" as its wildcard, ignores foNoPartialCompare and follows only
  // foCaseInsensitive.
  for (const auto& c : cases) {
    // Each case sets Name and then parses afresh inside Passes.
    record.SetText("Name", c.name);
    EXPECT_EQ(Passes(c.filter, c.options), c.passes) << c.name << ": " << c.filter << " / " << int(c.options);
  }
}

TEST_F(FilterTest, NumbersAndBooleans) {
  const struct {
    const char* filter;
    bool passes;
  } cases[] = {
      {"Qty IN (1, 2, 3)", true},
      {"Qty IN (4, 5)", false},
      {"Qty IN (1.5, 2.0)", true},
      {"Age > 29.5", true},
      {"W = 65535", true},  // a word is unsigned
      {"W > Qty", true},
      {"Big = 1099511627776", true},
      {"Big > 2147483647", true},
      {"Big - 1 < Big", true},
      {"Price * 4 = 13", true},
      {"Amount / 2 = 6.25", true},
      {"Age - 31 < 0", true},
      {"NOT Active", false},
      {"NOT Vip", true},
      {"Vip = False", true},
      {"Active <> Vip", true},
      {"Active IN (True)", true},
      {"Vip OR Active", true},
      {"Vip AND Active", false},
  };
  // Comparisons cross integer and float: Qty 2 matches 2.0 in the IN list, and Age 30 is above
  // 29.5.
  for (const auto& c : cases) EXPECT_EQ(Passes(c.filter), c.passes) << c.filter;

  // A small integer result widens instead of wrapping at 16 bits.
  record.Set<int16_t>("Qty", 32767);
  // A smallint plus a constant is typed integer, so 32767 + 1 gives 32768, not -32768.
  EXPECT_TRUE(Passes("Qty + 1 = 32768"));
  // 32-bit integer arithmetic wraps, never traps.
  record.Set<int32_t>("Age", INT_MAX);
  // INT_MAX + 1 wraps to INT_MIN, and INT_MAX * 2 wraps to -2, whose bits are 0xFFFFFFFE.
  EXPECT_TRUE(Passes("Age + 1 = -2147483648"));
  EXPECT_TRUE(Passes("Age * 2 = -2"));
}

TEST_F(FilterTest, BooleanIsTheFirstByteOfItsValue) {
  // A boolean field is read through the first byte of its stored 16 bits;
  // every logical operator and comparison looks at that byte alone.
  record.Set<uint16_t>("Vip", 0x0100);
  record.Set<uint16_t>("Active", 0x0001);
  const struct {
    const char* filter;
    bool passes;
  } cases[] = {
      {"Vip", false},       {"NOT Vip", true},       {"Vip = False", true},
      {"Vip OR Active", true}, {"Vip AND Active", false}, {"Active = True", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Passes(c.filter), c.passes) << c.filter;

  // Nothing asks the root for a condition: a field alone tests its value's
  // first byte, whatever its type.
  EXPECT_TRUE(Passes("Name"));
  record.SetText("Name", "");
  EXPECT_FALSE(Passes("Name"));
  EXPECT_TRUE(Passes("Age"));
  record.Set<int32_t>("Age", 256);
  // 256 is 0x00000100, whose first byte is 0 on a little-endian host, so Age reads false though
  // its value is not zero.
  EXPECT_FALSE(Passes("Age"));
}

// The parser's base answers what the nodes need to know of fields and
// functions through its virtual operations; a descendant that answers
// otherwise is heard by the type rules.
TEST_F(FilterTest, TheParsersVirtualsTypeItsNodes) {
  // The descendant reports Age as text and denies that TRIM is a function, while every other name
  // goes to the base.
  class AgeAsText : public TFilterParser {
   public:
    using TFilterParser::TFilterParser;
    uint8_t FieldDataType(const String& name) override {
      return SameText(name, "Age") ? uint8_t(ftString) : TFilterParser::FieldDataType(name);
    }
    bool IsFunctionName(const String& name) override {
      return !SameText(name, "TRIM") && TFilterParser::IsFunctionName(name);
    }
  };
  AgeAsText other(record);
  // The base parser refuses Age = 'x' as a type mismatch. The descendant takes LIKE on Age, as it
  // types Age a string, yet the field keeps its index 1 from the record.
  EXPECT_THROW(parser.Parse("Age = 'x'"), EDatabaseError);
  other.Parse("Age LIKE 'x'");
  EXPECT_EQ(other.Nodes().Root->Left->DataType, ftString);
  EXPECT_EQ(other.Nodes().Root->Left->FieldIndex, 1);
  // TRIM is no function to it: the name is a field's, which there is none of.
  EXPECT_THROW(other.Parse("TRIM(Name) = 'x'"), Exception);

  // Lookups of field and function names ignore case, as "substring", "Year" and "since" show.
  EXPECT_TRUE(parser.IsFunctionName("substring"));
  EXPECT_FALSE(parser.IsFunctionName("Name"));
  EXPECT_EQ(parser.FunctionDataType("Year"), ftInteger);
  EXPECT_EQ(parser.FunctionDataType("GetDate"), ftDateTime);
  EXPECT_EQ(parser.FieldDataType("since"), ftDate);

  Variant value;
  // FieldValue reads the current record into a Variant: integers, text and memo text, and a date
  // as a date-time equal to EncodeDate of the stored day.
  parser.FieldValue("Age", value);
  EXPECT_EQ(value.AsInteger(), 30);
  parser.FieldValue("Name", value);
  EXPECT_EQ(value.AsString(), "Smith");
  parser.FieldValue("Since", value);
  EXPECT_EQ(value.AsDateTime(), EncodeDate(2024, 1, 15));
  parser.FieldValue("Notes", value);
  EXPECT_EQ(value.AsString(), "call back: urgent");

  // The Variant form of Evaluate gives a Boolean.
  parser.Parse("Age > 18");
  // Evaluate's Variant form gives the same answer as a boolean Variant.
  parser.Evaluate(0, value);
  EXPECT_EQ(value.Type(), varBoolean);
  EXPECT_TRUE(value.AsBoolean());

  // The node list types its own nodes through the parser.
  TExprNodes& nodes = parser.Nodes();
  // NewFieldNode asks the parser for the field's type and index. A memo is marked IsBlob, and 14
  // is Notes's place in the fixture.
  TExprNode* field = nodes.NewFieldNode("Notes");
  EXPECT_EQ(field->Kind, nkField);
  EXPECT_EQ(field->DataType, ftMemo);
  EXPECT_TRUE(field->IsBlob);
  EXPECT_EQ(field->FieldIndex, 14);
  // NewFunctionNode maps "lower", in any case, to efLower and types it as a string.
  TExprNode* function = nodes.NewFunctionNode("lower");
  EXPECT_EQ(function->Kind, nkFunction);
  EXPECT_EQ(function->Function, efLower);
  EXPECT_EQ(function->DataType, ftString);
}

TEST(TomeDBExprNodes, DataSizeAndBoolean) {
  // A node list with no parser; these nodes carry their kind, type and size explicitly.
  TExprNodes nodes(nullptr);
  // The last argument, 4, is the size of the node's data in bytes.
  TExprNode* node = nodes.NewNode(nkConstant, ftInteger, nullptr, nullptr, eoNone, 4);
  node->Value()[0] = 7;
  const uint8_t* memory = node->Data();
  node->SetDataSize(4);  // the same size keeps the memory and its value
  EXPECT_EQ(node->Data(), memory);
  EXPECT_EQ(node->Data()[0], 7);
  node->SetDataSize(8);  // grows zero-filled, keeping what it held
  EXPECT_EQ(node->DataSize(), 8u);
  EXPECT_EQ(node->Data()[0], 7);
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(node->Data()[i], 0);
  EXPECT_TRUE(TExprNodes::AsBoolean(node));
  // A size of zero or a negative one leaves the data empty, and empty data reads false.
  for (int64_t none : {0, -3}) {
    node->SetDataSize(8);
    node->SetDataSize(none);
    EXPECT_EQ(node->DataSize(), 0u) << none;
    EXPECT_FALSE(TExprNodes::AsBoolean(node));
  }
  // Only the first stored byte counts: on a little-endian host 0x0100 begins with 0 and 0x0002
  // with 2.
  node->Store<uint16_t>(0x0100);
  EXPECT_FALSE(TExprNodes::AsBoolean(node));
  node->Store<uint16_t>(0x0002);
  EXPECT_TRUE(TExprNodes::AsBoolean(node));
}

TEST_F(FilterTest, FloatingPointFaults) {
  // Age / (2 - 2) fails like Amount / 0, integer operands included, since "/" divides as floats.
  EXPECT_EQ(ErrorOf([&] { Passes("Amount / 0 > 1"); }), "EZeroDivide: Floating point division by zero");
  EXPECT_EQ(ErrorOf([&] { Passes("Age / (Qty - 2) > 1"); }), "EZeroDivide: Floating point division by zero");
  // A zero divisor is a division by zero whatever it divides: 0 / 0 as well.
  EXPECT_EQ(ErrorOf([&] { Passes("(Qty - 2) / 0.0 > 1"); }), "EZeroDivide: Floating point division by zero");
  EXPECT_EQ(ErrorOf([&] { Passes("(Qty - 2) / 0 = 1"); }), "EZeroDivide: Floating point division by zero");
  // 12.5 * 1E308 is still finite, but ten times that exceeds the double range.
  EXPECT_EQ(ErrorOf([&] { Passes("Amount * 1E308 * 10 > 1"); }), "EOverflow: Floating point overflow");
  // Adding 1E12 days to a date is reported as an invalid operation, not as an overflow.
  EXPECT_EQ(ErrorOf([&] { Passes("Since + 1E12 = Since"); }), "EInvalidOp: Invalid floating point operation");
}

TEST_F(FilterTest, DatesAndTimes) {
  // FixedClock pins the current date, so no case depends on the real day.
  FixedClock clock(EncodeDate(2026, 5, 1));
  parser.Parse("Since = '01/15/2024'");
  ASSERT_EQ(Root()->Right->DataType, ftDate);
  int32_t day;
  // A date constant keeps its day number in the first 4 bytes of its data; the test expects 738900
  // for 01/15/2024, the same number the cases below use.
  std::memcpy(&day, Root()->Right->Data(), 4);
  EXPECT_EQ(day, 738900);
  EXPECT_TRUE(parser.Evaluate(0));

  const struct {
    const char* filter;
    bool passes;
  } cases[] = {
      {"Since + 1 = '01/16/2024'", true},
      {"Since - 1 = 738899", true},  // a difference of day numbers
      {"Since + 1.9 = '01/16/2024'", true},  // whole days, toward zero
      {"Since - 1.9 = 738899", true},
      {"Since - '01/01/2024' = 14", true},
      {"'01/16/2024' - Since = 86400000", true},
      {"Since > '1/1/24'", true},
      {"Since IN ('01/14/2024', '01/15/2024')", true},
      {"Since < Created", false},
      {"Created > Since", false},
      {"Created - '06/29/2023' > 86400000", true},
      {"Created - '06/30/2023' = 86399999", true},
      {"Created + 1 = '07/01/2023 23:59:59.999'", true},
      {"(Created - 1) - (Created - 3) = 172800000", true},
      {"Created - Created = 0", true},
      {"At = '14:05:30.250'", true},
      {"At > '2:05 PM'", true},
      {"At + 1000 = '14:05:31.250'", true},
      {"At - '14:00' = 330250", true},
      {"YEAR(Created) = 2023", true},
      {"MONTH(Created) = 6", true},
      {"DAY(Created) = 30", true},
      {"HOUR(Created) = 23 AND MINUTE(Created) = 59 AND SECOND(Created) = 59", true},
      {"YEAR(Since) = 2024 AND MONTH(Since) = 1 AND DAY(Since) = 15", true},
      {"HOUR(At) = 14 AND MINUTE(At) = 5 AND SECOND(At) = 30", true},
      {"HOUR(At + 36000000) = 0", true},  // past midnight wraps around the day
  };
  // Worked cases: 1.9 days added to a date count as one. Created - '06/30/2023' is 23:59:59.999
  // past midnight, 86399999 ms. At - '14:00' is 5 min 30.25 s, 330250 ms. At + 36000000 adds ten
  // hours to 14:05, past 24:00, so HOUR gives 0. Two days are 172800000 ms.
  for (const auto& c : cases) EXPECT_EQ(Passes(c.filter), c.passes) << c.filter;

  // A date-time minus a time of day is the moment that much earlier.
  double created;
  // Reads Created's stored double straight from the record buffer to build the expected values.
  std::memcpy(&created, record.FieldData(record.FieldByName("Created").Index).data(), 8);
  // 50730250 is At in milliseconds: 14 h, 5 min and 30.25 s make 50400000 + 300000 + 30250.
  EXPECT_TRUE(Passes(Format("Created - At = %.0f", {created - 50730250})));
  // Since counts as its 738900 days times 86400000 ms per day, subtracted from Created's stored
  // value.
  EXPECT_TRUE(Passes(Format("Created - Since = %.0f", {created - 738900.0 * 86400000})));

  // A text holding only a time is no valid date.
  EXPECT_EQ(ErrorOf([&] { parser.Parse("Since = '10:00'"); }), "EConvertError: '10:00' is not a valid date");
}

TEST_F(FilterTest, GetDateIsTheMomentOfParsing) {
  // SetClock returns the clock it replaces, so it can be put back. At parse time the clock reads
  // Created's own value, 06/30/2023 23:59:59.999.
  const TClock previous = SetClock([] { return EncodeDateTime(2023, 6, 30, 23, 59, 59, 999); });
  parser.Parse("Created = GETDATE()");
  // A clock moved after the parse leaves the answer unchanged, because GETDATE() became a
  // constant.
  SetClock([] { return EncodeDateTime(2030, 1, 1, 0, 0, 0, 0); });
  const bool passes = parser.Evaluate(0);
  // The earlier clock comes back before any expectation runs.
  SetClock(previous);
  EXPECT_TRUE(passes);
  EXPECT_EQ(Root()->Right->Kind, nkConstant);
}

TEST_F(FilterTest, StringFunctions) {
  // Two leading blanks and one trailing blank give each trim function something to remove.
  // SUBSTRING counts from 1, so position 3 is "S"; a start of 0 or -5 is clamped to 1, and a start
  // past the end or a negative length gives ''.
  record.SetText("Name", "  Smith ");
  const struct {
    const char* filter;
    bool passes;
  } cases[] = {
      {"TRIM(Name) = 'Smith'", true},
      {"TRIMLEFT(Name) = 'Smith '", true},
      {"TRIMRIGHT(Name) = '  Smith'", true},
      {"UPPER(TRIM(Name)) + Code = 'SMITHAB'", true},
      {"LOWER(Code) = 'ab'", true},
      {"SUBSTRING(Name, 3, 2) = 'Sm'", true},
      {"SUBSTRING(Name, 3, 100) = 'Smith '", true},
      {"SUBSTRING(Name, 0, 3) = '  S'", true},  // a start before the text is clamped
      {"SUBSTRING(Name, -5, 1) = ' '", true},
      {"SUBSTRING(Name, 50, 2) = ''", true},
      {"SUBSTRING(Name, 2, -1) = ''", true},
      {"Notes LIKE '%urgent%'", true},
      {"UPPER(Notes) = 'CALL BACK: URGENT'", true},
      {"Notes = 'call*'", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Passes(c.filter), c.passes) << c.filter;
}

TEST_F(FilterTest, FieldsAreReadFromTheCurrentBuffer) {
  parser.Parse("Age > 20 AND Name = 'Smith'");
  EXPECT_TRUE(parser.Evaluate(0));
  // The next record lives in another buffer: nothing may read the old one.
  record.Relocate();
  // After Relocate the record lives in a new buffer; the parser must read each field where the
  // record is now, not at an address kept from an earlier evaluation.
  record.Set<int32_t>("Age", 10);
  EXPECT_FALSE(parser.Evaluate(0));
  record.Relocate();
  record.Set<int32_t>("Age", 40);
  EXPECT_TRUE(parser.Evaluate(0));
  record.SetActive(false);
  // With no active record, Evaluate fails as soon as it reads a field.
  EXPECT_EQ(ErrorOf([&] { parser.Evaluate(0); }), "EDatabaseError: No current record");
}

TEST_F(FilterTest, AndOrSkipTheRightWhenTheLeftDecides) {
  // The right operand would fail if it were evaluated.
  EXPECT_FALSE(Passes("Vip AND Amount / 0 > 1"));
  EXPECT_TRUE(Passes("Active OR Amount / 0 > 1"));
  EXPECT_THROW(Passes("Active AND Amount / 0 > 1"), EZeroDivide);
}

TEST_F(FilterTest, NestingIsBounded) {
  // Fifty levels of parentheses parse; 5000 levels, and a chain of 2001 OR terms, are refused as
  // too complex.
  EXPECT_TRUE(Passes(String(50, '(') + "Age = 30" + String(50, ')')));
  EXPECT_EQ(ParseError(String(5000, '(') + "Age = 30" + String(5000, ')')),
            "EDatabaseError: Filter expression too complex");
  String chain = "Age = 30";
  for (int i = 0; i < 2000; ++i) chain += " OR Age = 1";
  EXPECT_EQ(ParseError(chain), "EDatabaseError: Filter expression too complex");
  String sum = "Age";
  for (int i = 0; i < 300; ++i) sum += " + 1";
  // 300 additions to Age give 30 + 300 = 330, so this chain of "+" parses where 2000 ORs do not.
  EXPECT_TRUE(Passes(sum + " = 330"));
}

TEST(TomeDBKeys, KeyOrder) {
  // bytes copies a value's in-memory bytes in host order; text copies a C string together with its
  // closing NUL.
  auto bytes = [](const auto& value) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&value),
                                reinterpret_cast<const uint8_t*>(&value) + sizeof value);
  };
  auto text = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s) + 1); };
  const struct {
    std::vector<uint8_t> key, stored;
    uint8_t type;
    bool partial, caseInsensitive;
    int order;
  } cases[] = {
      {bytes(int32_t(5)), bytes(int32_t(7)), ftInteger, false, false, -1},
      {bytes(int32_t(-5)), bytes(int32_t(-7)), ftInteger, false, false, 1},
      {bytes(int16_t(3)), bytes(int16_t(3)), ftSmallint, false, false, 0},
      {bytes(uint16_t(65535)), bytes(uint16_t(1)), ftWord, false, false, 1},
      {bytes(int64_t(1) << 40), bytes(int64_t(1) << 41), ftLargeint, false, false, -1},
      {bytes(2.5), bytes(-1.0), ftFloat, false, false, 1},
      {bytes(int32_t(738900)), bytes(int32_t(738901)), ftDate, false, false, -1},
      {bytes(1.0e10), bytes(1.0e10), ftDateTime, false, false, 0},
      {bytes(uint16_t(0)), bytes(uint16_t(1)), ftBoolean, false, false, -1},
      {bytes(uint16_t(2)), bytes(uint16_t(1)), ftBoolean, false, false, 1},  // unsigned first bytes
      {text("Smith"), text("Smythe"), ftString, false, false, -1},
      {text("Sm"), text("Smythe"), ftString, true, false, 0},
      {text("Sm"), text("Smythe"), ftString, false, false, -1},
      {text("Sn"), text("Smythe"), ftString, true, false, 1},
      {text("sm"), text("Smythe"), ftString, true, true, 0},
      {text("AB"), text("ab"), ftFixedChar, false, true, 0},
  };
  // CompareKeyValues gives -1, 0 or 1 for the key against the stored value. A partial compare uses
  // only the key's length, so "Sm" equals "Smythe" and "Sn" is greater. Booleans compare first
  // bytes unsigned, so 2 is above 1.
  for (const auto& c : cases)
    EXPECT_EQ(CompareKeyValues(c.key, c.stored, c.type, c.partial, c.caseInsensitive), c.order)
        << int(c.type) << " partial " << c.partial;

  const auto tooShort = bytes(int16_t(1));
  // Two bytes are too short for an integer key, and the bytes type refuses them as well.
  EXPECT_THROW(CompareKeyValues(tooShort, tooShort, ftInteger, false, false), EDatabaseError);
  EXPECT_THROW(CompareKeyValues(tooShort, tooShort, ftBytes, false, false), EDatabaseError);
}

}  // namespace
