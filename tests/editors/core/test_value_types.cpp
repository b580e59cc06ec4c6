// Value types: cells converted to and from Variants, ordered, streamed and
// released; the captions; the list of known types.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editors/vxDataStorage.h"
#include "editors/vxEditUtils.h"
#include "editors/vxVariants.h"

namespace {

// A cell of the type's size, released when the test is done with it.
class Cell {
 public:
  // The buffer is one byte longer than the type's cell and zero-filled. Data() starts at offset 1
  // and still has CellSize bytes, and a fresh cell reads as the type's empty value. The empty-cell
  // tests below rely on that.
  explicit Cell(TvxValueTypeClass type) : type_(type), bytes_(size_t(type->CellSize()) + 1, 0) {}
  // ReleaseCell frees whatever Set stored in the cell, such as text, a variant or an object. It
  // must run before the vector frees the bytes that hold those references.
  ~Cell() { type_->ReleaseCell(Data()); }
  // Copying is refused because two copies would release the same cell contents twice in their
  // destructors.
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;
  // One byte in, so that every cell is misaligned.
  void* Data() { return bytes_.data() + 1; }
  // Set returns the cell itself, so a call can be chained as in x.Set(a).Data().
  Cell& Set(const Variant& v) {
    type_->VariantToCell(Data(), v);
    return *this;
  }
  // Get reads the cell back as a new Variant. The cell keeps its contents until the destructor
  // runs.
  Variant Get() { return type_->CellToVariant(Data()); }

 private:
  // The type used by every operation on this cell, including the release in the destructor.
  TvxValueTypeClass type_;
  // This vector owns the raw storage; the cell starts one byte into it.
  std::vector<uint8_t> bytes_;
};

// Both cells live until the function returns, so CompareCells reads filled cells. They are
// released only after its result is taken.
int Compare(TvxValueTypeClass type, const Variant& a, const Variant& b) {
  Cell x(type), y(type);
  return type->CompareCells(x.Set(a).Data(), y.Set(b).Data());
}

// CompareCells may return any magnitude. Reducing it to -1, 0 or 1 lets each table row state just
// the sign it expects.
int SignOf(int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

// The base TvxValueType has an empty caption and reports varVariant. SQLTimeStamp reports varDate
// and Object reports varInteger, so a type code alone does not identify a type.
TEST(ValueTypes, CaptionsAndTypeCodes) {
  const struct {
    TvxValueTypeClass type;
    const char* caption;
    TVarType code;
  } cases[] = {
      {TvxValueType::ValueType(), "", varVariant},
      {TvxStringValueType::ValueType(), "String", varString},
      {TvxWideStringValueType::ValueType(), "WideString", varOleStr},
      {TvxSmallintValueType::ValueType(), "Smallint", varSmallint},
      {TvxIntegerValueType::ValueType(), "Integer", varInteger},
      {TvxWordValueType::ValueType(), "Word", varWord},
      {TvxBooleanValueType::ValueType(), "Boolean", varBoolean},
      {TvxFloatValueType::ValueType(), "Float", varDouble},
      {TvxCurrencyValueType::ValueType(), "Currency", varCurrency},
      {TvxDateTimeValueType::ValueType(), "DateTime", varDate},
      {TvxLargeIntValueType::ValueType(), "LargeInt", varInt64},
      {TvxFMTBcdValueType::ValueType(), "FMTBcd", varFMTBcd},
      {TvxSQLTimeStampValueType::ValueType(), "SQLTimeStamp", varDate},
      {TvxVariantValueType::ValueType(), "Variant", varVariant},
      {TvxObjectValueType::ValueType(), "Object", varInteger},
  };
  // The caption is streamed after the type-code check so that a failing row can be identified.
  for (const auto& c : cases) {
    EXPECT_EQ(c.type->TypeCaption(), c.caption);
    EXPECT_EQ(c.type->VariantTypeCode(), c.code) << c.caption;
  }
  EXPECT_TRUE(TvxWideStringValueType::ValueType()->HoldsText());
  EXPECT_FALSE(TvxVariantValueType::ValueType()->HoldsText());
}

// The FMTBcd rows compare by numeric value, whatever form the value came in. "1.50" equals 1.5,
// and the 23-digit values differ only in the last place. String cells compare raw bytes, so 0xE9
// sorts above 'z'.
TEST(ValueTypes, OrderCells) {
  const struct {
    TvxValueTypeClass type;
    Variant a, b;
    int sign;
  } cases[] = {
      {TvxIntegerValueType::ValueType(), INT32_MAX, INT32_MIN, 1},
      {TvxSmallintValueType::ValueType(), short(-5), short(3), -1},
      {TvxWordValueType::ValueType(), 65535u, 1u, 1},
      {TvxBooleanValueType::ValueType(), true, false, 1},
      {TvxFloatValueType::ValueType(), 1.0, 2.0, -1},
      {TvxFloatValueType::ValueType(), 2.0, 2.0, 0},
      {TvxCurrencyValueType::ValueType(), Currency::FromScaled(-1), Currency::FromScaled(0), -1},
      {TvxDateTimeValueType::ValueType(), VarFromDateTime(3), VarFromDateTime(2), 1},
      {TvxLargeIntValueType::ValueType(), static_cast<long long>(1) << 40, -1, 1},
      {TvxFMTBcdValueType::ValueType(), "1.50", 1.5, 0},
      {TvxFMTBcdValueType::ValueType(), "-2", "1", -1},
      {TvxFMTBcdValueType::ValueType(), 10, "9.99", 1},
      {TvxFMTBcdValueType::ValueType(), "12345678901234567890123", "12345678901234567890124", -1},
      {TvxStringValueType::ValueType(), "b", "ab", 1},
      {TvxStringValueType::ValueType(), "\xE9", "z", 1},  // bytes, not the locale
      {TvxWideStringValueType::ValueType(), u"a", u"b", -1},
      {TvxWideStringValueType::ValueType(), Null(), u"", -1},
      {TvxVariantValueType::ValueType(), 10, "abc", -1},
      {TvxVariantValueType::ValueType(), 10, 9.5, 1},
  };
  // The message names the type and the first value, so a failure points to its row.
  for (const auto& c : cases)
    EXPECT_EQ(SignOf(Compare(c.type, c.a, c.b)), c.sign) << c.type->TypeCaption() << " " << VarToStr(c.a);
}

// Zero-filled String, WideString and Variant cells read as Null and compare equal to each other.
// They sort below any cell that has been set, in either argument order.
TEST(ValueTypes, PointerCellsStartEmpty) {
  for (TvxValueTypeClass type :
       {TvxStringValueType::ValueType(), TvxWideStringValueType::ValueType(), TvxVariantValueType::ValueType()}) {
    Cell empty(type), other(type), set(type);
    EXPECT_TRUE(VarIsNull(empty.Get())) << type->TypeCaption();
    EXPECT_EQ(type->CompareCells(empty.Data(), other.Data()), 0);
    EXPECT_LT(type->CompareCells(empty.Data(), set.Set("x").Data()), 0);
    EXPECT_GT(type->CompareCells(set.Data(), empty.Data()), 0);
  }
}

// Set on a cell that already holds a value replaces it. The wide-string cell holds "abc" and then
// reads as Null.
TEST(ValueTypes, NullInStringCells) {
  // A string cell keeps the Null's text; a wide-string cell drops its block.
  Cell s(TvxStringValueType::ValueType());
  // Null written to a string cell becomes an empty varString, not a Null.
  EXPECT_EQ(VarType(s.Set(Null()).Get()), varString);
  EXPECT_EQ(VarToStr(s.Get()), "");
  Cell w(TvxWideStringValueType::ValueType());
  EXPECT_EQ(VarToWideStr(w.Set("abc").Get()), u"abc");
  EXPECT_TRUE(VarIsNull(w.Set(Null()).Get()));
}

// Storing 2.5 in an integer cell shows as "2". A Smallint cell refuses 70000 because it is outside
// the type's range.
TEST(ValueTypes, ConversionsAndDefaultText) {
  Cell b(TvxBooleanValueType::ValueType());
  EXPECT_EQ(TvxBooleanValueType::ValueType()->CellDefaultText(b.Set("True").Data()), "True");
  Cell i(TvxIntegerValueType::ValueType());
  EXPECT_EQ(TvxIntegerValueType::ValueType()->CellDefaultText(i.Set(2.5).Data()), "2");
  Cell sm(TvxSmallintValueType::ValueType());
  EXPECT_THROW(sm.Set(70000), EVariantError);  // refused, not wrapped
  Cell c(TvxCurrencyValueType::ValueType());
  // Currency keeps four decimal places. 1.23456 times 10000 is 12345.6, which is stored as 12346.
  EXPECT_EQ(c.Set(1.23456).Get().AsCurrency().Scaled, 12346);
  Cell base(TvxValueType::ValueType());
  EXPECT_TRUE(VarIsNull(base.Get()));
  EXPECT_EQ(TvxValueType::ValueType()->CellDefaultText(base.Data()), "");
  Cell o(TvxObjectValueType::ValueType());
  // An object cell refuses a plain integer variant. The pointer is therefore copied into the cell
  // bytes directly, with memcpy because Data() is misaligned.
  EXPECT_THROW(o.Set(12), EVariantError);
  TObject* object = new TObject;  // the cell owns it and frees it
  std::memcpy(o.Data(), &object, sizeof object);
  // Reading the cell gives the stored pointer as an integer variant.
  EXPECT_EQ(o.Get().AsInt64(), reinterpret_cast<intptr_t>(object));
}

// May 11 sorts before November 5, even though its day and time are larger. The month decides
// before the day is looked at.
TEST(ValueTypes, TimeStampsOrderFieldByField) {
  const TvxValueTypeClass type = TvxSQLTimeStampValueType::ValueType();
  Cell may(type), nov(type);
  may.Set(VarFromDateTime(EncodeDateTime(2021, 5, 11, 13, 30, 15, 250)));
  nov.Set(VarFromDateTime(EncodeDate(2021, 11, 5)));
  EXPECT_LT(type->CompareCells(may.Data(), nov.Data()), 0);
  // The cell is a TvxSQLTimeStamp record. memcpy reads it out because the cell starts at an odd
  // address.
  TvxSQLTimeStamp stamp;
  std::memcpy(&stamp, may.Data(), sizeof stamp);
  EXPECT_EQ(stamp.Year, 2021);
  EXPECT_EQ(stamp.Day, 11);
  // The 250 milliseconds of the value are stored as Fractions 250.
  EXPECT_EQ(stamp.Fractions, 250u);
  EXPECT_DOUBLE_EQ(may.Get().AsDateTime(), EncodeDateTime(2021, 5, 11, 13, 30, 15, 250));
  Cell zero(type);
  // An all-zero timestamp reads as Null, not as a date.
  EXPECT_TRUE(VarIsNull(zero.Get()));
}

// A BCD cell trims its text. "0012.500" shows as "12.5", but the value keeps scale 3.
TEST(ValueTypes, BcdCells) {
  const TvxValueTypeClass type = TvxFMTBcdValueType::ValueType();
  Cell fresh(type), cell(type);
  EXPECT_EQ(type->CellDefaultText(fresh.Data()), "0");  // a zero-filled record is 0
  EXPECT_EQ(type->CellDefaultText(cell.Set("0012.500").Data()), "12.5");
  const Variant v = cell.Get();
  EXPECT_EQ(VarType(v), varFMTBcd);
  EXPECT_TRUE(vxVarIsNumericOrBcd(v));
  // A BCD number is a number when editors compare values.
  EXPECT_TRUE(vxEditVariantsEqual(Variant(StrToBcd("1.0")), 1));
  // 12.5 compared with 12 gives 1. A number compared with text that is not a number gives -1.
  EXPECT_EQ(vxCompareVariants(v, 12), 1);
  EXPECT_EQ(vxCompareVariants(v, "abc"), -1);
  EXPECT_EQ(BcdScale(v.AsBcd()), 3);
  // A string that does not parse as a number raises EVariantError when stored.
  EXPECT_THROW(cell.Set("12,5x"), EVariantError);
  Variant text("-0.25"), word("abc");
  // AcceptsVariant converts an accepted value in place, so the text variant becomes varFMTBcd.
  // Text that is not a number is refused.
  EXPECT_TRUE(type->AcceptsVariant(text));
  EXPECT_EQ(VarType(text), varFMTBcd);
  EXPECT_FALSE(type->AcceptsVariant(word));

  // Bytes that are no BCD number are refused by every operation that
  // reads them, and no more than the cell is read.
  const struct {
    // The byte offset into the cell that is overwritten.
    int offset;
    // The value written there.
    uint8_t byte;
  } faults[] = {
      {0, 65},    // precision
      {1, 5},     // places above the precision of 4
      {2, 0x1A},  // the second digit
      {3, 0xF0},  // the third digit
  };
  // Each row corrupts one byte of a valid "12.50" cell. Reading, showing, comparing and writing
  // the cell must all raise EReadError.
  for (const auto& f : faults) {
    Cell bad(type);
    bad.Set("12.50");
    // Data() returns void*, so the cell is viewed as bytes to overwrite a single one.
    static_cast<uint8_t*>(bad.Data())[f.offset] = f.byte;
    EXPECT_THROW(bad.Get(), EReadError) << f.offset;
    EXPECT_THROW(type->CellDefaultText(bad.Data()), EReadError) << f.offset;
    EXPECT_THROW(type->CompareCells(bad.Data(), fresh.Data()), EReadError) << f.offset;
    TStringStream inner;
    TvxValueStream stream(inner, false);
    // Writing fails before anything useful is stored, because the cell is checked first.
    EXPECT_THROW(type->WriteCell(bad.Data(), stream), EReadError) << f.offset;
  }
  // Nibbles past the precision are not digits of the number.
  Cell tail(type);
  tail.Set("12.50");
  // Offset 33 lies beyond the digits that the precision covers, so even 0xFF there leaves the
  // shown value unchanged.
  static_cast<uint8_t*>(tail.Data())[33] = 0xFF;
  EXPECT_EQ(type->CellDefaultText(tail.Data()), "12.5");

  // A stream that holds no number for the cell.
  TStringStream inner;
  // The stream holds a valid string record, not a malformed one. Reading it into a BCD cell
  // therefore fails with the conversion error EVariantError rather than EReadError.
  TvxValueStream stream(inner, false);
  vxWriteVariant(stream, "twelve");
  stream.SetPosition(0);
  EXPECT_THROW(type->ReadCell(cell.Data(), stream), EVariantError);
}

// AcceptsVariant converts "12" in place to varInteger 12. A refused value keeps its type. Null is
// accepted by an integer type, and the Variant type accepts any text.
TEST(ValueTypes, AcceptsVariant) {
  Variant v("12");
  EXPECT_TRUE(TvxIntegerValueType::ValueType()->AcceptsVariant(v));
  EXPECT_EQ(VarType(v), varInteger);
  EXPECT_EQ(v.AsInteger(), 12);
  Variant text("abc");
  EXPECT_FALSE(TvxIntegerValueType::ValueType()->AcceptsVariant(text));
  EXPECT_EQ(VarType(text), varString);
  Variant null = Null();
  EXPECT_TRUE(TvxIntegerValueType::ValueType()->AcceptsVariant(null));
  EXPECT_TRUE(TvxVariantValueType::ValueType()->AcceptsVariant(text));
}

// Every type writes its cell and reads it back into a fresh one, with the
// text records in both forms.
TEST(ValueTypes, CellsRoundTripThroughStreams) {
  // The bytes column counts what WriteCell puts in the stream with ANSI text records.
  const struct {
    TvxValueTypeClass type;
    Variant v;
    // For example, the String row is a 4-byte length plus the 9 bytes of the text. The FMTBcd row
    // is 2 bytes plus its 25 characters: the sign, 20 digits, the point and 3 decimals.
    int bytes;  // written with ANSI text records
  } cases[] = {
      {TvxStringValueType::ValueType(), "Pr\xE9" "c\xE9" "dent", 4 + 9},
      {TvxWideStringValueType::ValueType(), u"\u0416x", 4 + 4},
      {TvxSmallintValueType::ValueType(), short(-2), 2},
      {TvxIntegerValueType::ValueType(), -70000, 4},
      {TvxWordValueType::ValueType(), 65535u, 2},
      {TvxBooleanValueType::ValueType(), true, 1},
      {TvxFloatValueType::ValueType(), 0.1, 10},
      {TvxCurrencyValueType::ValueType(), Currency::FromScaled(99), 8},
      {TvxDateTimeValueType::ValueType(), VarFromDateTime(44327.25), 8},
      {TvxLargeIntValueType::ValueType(), static_cast<long long>(-1) << 40, 8},
      {TvxFMTBcdValueType::ValueType(), "-12345678901234567890.125", 2 + 25},  // its text
      {TvxSQLTimeStampValueType::ValueType(), VarFromDateTime(EncodeDate(2021, 5, 11)), 9},
      {TvxVariantValueType::ValueType(), VarArrayOf({1, "a"}), 8},
  };
  // The wide form writes text records differently, so the byte count is checked only for the ANSI
  // form.
  for (bool wide : {false, true}) {
    for (const auto& c : cases) {
      TStringStream inner;
      TvxValueStream stream(inner, wide);
      Cell in(c.type), out(c.type);
      c.type->WriteCell(in.Set(c.v).Data(), stream);
      if (!wide) {
        EXPECT_EQ(inner.Size(), c.bytes) << c.type->TypeCaption();
      }
      // The stream is rewound so that ReadCell starts at the record WriteCell just wrote.
      stream.SetPosition(0);
      c.type->ReadCell(out.Data(), stream);
      // The round trip is judged by CompareCells. It must find the two cells equal.
      EXPECT_EQ(c.type->CompareCells(in.Data(), out.Data()), 0) << c.type->TypeCaption() << " wide " << wide;
      // The reader must consume exactly the bytes that were written, so records laid one after
      // another stay in step.
      EXPECT_EQ(inner.Position(), inner.Size());
    }
  }
}

// A text cell of the base type is a pointer slot. A null pointer reads as "".
TEST(ValueTypes, TextCells) {
  const TvxValueTypeClass type = TvxValueType::ValueType();
  void* cell = nullptr;
  EXPECT_EQ(type->TextCellToString(&cell), "");
  type->StringToTextCell(&cell, "abc");
  EXPECT_EQ(type->TextCellToString(&cell), "abc");
  for (bool wide : {false, true}) {
    TStringStream inner;
    TvxValueStream stream(inner, wide);
    type->WriteTextCell(&cell, stream);
    // The record is a 4-byte length followed by the text. "abc" takes 3 bytes narrow and 6 bytes
    // wide, 2 per character.
    EXPECT_EQ(inner.Size(), wide ? 4 + 6 : 4 + 3);
    stream.SetPosition(0);
    void* back = nullptr;
    type->ReadTextCell(&back, stream);
    EXPECT_EQ(type->TextCellToString(&back), "abc");
    // ReleaseTextCell frees the text and resets the slot to nullptr.
    type->ReleaseTextCell(&back);
    EXPECT_EQ(back, nullptr);
  }
  type->ReleaseTextCell(&cell);
}

// Calling initialize twice leaves 14 types. Registering a type already in the list adds nothing.
TEST(ValueTypes, TheModuleRegistersTheKnownTypes) {
  vxDataStorageInitialize();
  vxDataStorageInitialize();
  TvxValueTypeClassList& list = vxValueTypeClasses();
  ASSERT_EQ(list.Count(), 14);
  EXPECT_EQ(list.Items(0), TvxStringValueType::ValueType());
  EXPECT_EQ(list.Items(10), TvxFMTBcdValueType::ValueType());
  EXPECT_EQ(list.Items(13), TvxObjectValueType::ValueType());
  list.Register(TvxStringValueType::ValueType());
  EXPECT_EQ(list.Count(), 14);
  // Finalization must be called as often as initialization. The first call keeps the list, and
  // only the second empties it.
  vxDataStorageFinalize();
  EXPECT_EQ(vxValueTypeClasses().Count(), 14);
  vxDataStorageFinalize();
  EXPECT_EQ(vxValueTypeClasses().Count(), 0);
}

}  // namespace
