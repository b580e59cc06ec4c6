// The core services: resource strings, version flags, the code-page tables
// and the text conversions.
#include <gtest/gtest.h>

#include "foundation/vdCore.h"
#include "platform/Streams.h"

namespace {

// Namespace-level strings whose Text the repository rewrites in place by name; they outlive every
// test, so a test that replaces one has to restore it.
TvdResourceString sOk("OK"), sCancel("Cancel"), sOther("Other");

void AddEditorStrings(TvdProductResourceStrings& p) {
  p.AddString("sOk", &sOk);
  p.AddString("sCancel", &sCancel);
}

// Counts TranslationChanged calls so each test can check how often one registered listener was
// told.
struct Listener : IvdResourceStringsListener {
  int calls = 0;
  void TranslationChanged() override { ++calls; }
};

class ResourceStrings : public ::testing::Test {
 protected:
  // vdCoreFinalize runs after every test of this fixture, once its registrations and listeners are
  // done with.
  void TearDown() override { vdCoreFinalize(); }
  TvdResourceStringsRepository& repo = vdResStringRepositoryInstance();
};

TEST_F(ResourceStrings, ProductsRegisterByExactName) {
  repo.RegisterProduct("Editors", AddEditorStrings);
  // A duplicate name is kept as a second product: two "Editors" and one "Skins" make three.
  repo.RegisterProduct("Editors", nullptr);
  repo.RegisterProduct("Skins", [](TvdProductResourceStrings& p) { p.AddString("sOther", &sOther); });
  EXPECT_EQ(repo.ProductCount(), 3);
  // Name lookup is case-sensitive: sorted as Editors, Editors, Skins, "Skins" is at 2 and "skins"
  // is not found.
  EXPECT_EQ(repo.IndexOfProduct("Skins"), 2);
  EXPECT_EQ(repo.IndexOfProduct("skins"), -1);
  // Unregistering is case-sensitive too, so "EDITORS" removes nothing.
  repo.UnregisterProduct("EDITORS");
  EXPECT_EQ(repo.ProductCount(), 3);
  // Only one of the two "Editors" entries goes. The one left came from the nullptr registration,
  // so it holds no strings.
  repo.UnregisterProduct("Editors");
  EXPECT_EQ(repo.ProductCount(), 2);
  EXPECT_EQ(repo.Products(0).Count(), 0);  // the second registration is left
  // Sorted by name whatever the order they were added in.
  EXPECT_EQ(vdResStringRepositoryInstance().Products(1).Names(0), "sOther");
}

TEST_F(ResourceStrings, ReplacedAndRestoredWithListenersTold) {
  repo.RegisterProduct("Editors", AddEditorStrings);
  Listener first, second;
  repo.AddListener(&first);
  // Adding a listener that is already registered does not add it again: two distinct listeners
  // give a count of 2.
  repo.AddListener(&first);
  repo.AddListener(&second);
  EXPECT_EQ(repo.ListenerCount(), 2);

  // The string registered as "sOk" has its Text replaced, and each listener is told once.
  EXPECT_TRUE(repo.ReplaceString("sOk", "D'accord"));
  EXPECT_EQ(sOk.Text, "D'accord");
  EXPECT_EQ(first.calls, 1);
  // A name no product holds returns false and tells no listener.
  EXPECT_FALSE(repo.ReplaceString("sNothing", "x"));
  EXPECT_EQ(first.calls, 1);

  // Removed before the restore, second keeps its count of 1 from the replace while first reaches
  // 2.
  repo.RemoveListener(&second);
  repo.RestoreStrings();
  EXPECT_EQ(sOk.Text, "OK");
  EXPECT_EQ(first.calls, 2);
  EXPECT_EQ(second.calls, 1);
  // first is unregistered before it goes out of scope at the end of the test.
  repo.RemoveListener(&first);
}

// Each case maps (platform, major, minor) to the expected flags. WinXP and Win7 need the exact
// version (5.1 and 6.1), so 10.0 is not Win7, while the "Up" flags hold from 5.1 or 6.0 onwards.
// Platform 1 sets only the 9x family flag.
TEST(VersionFlags, ComputedFromPlatformAndVersion) {
  struct Case {
    TvdOSVersion v;
    bool xp, xpUp, vistaUp, win7, nine;
  } cases[] = {
      {{2, 5, 0}, false, false, false, false, false},  // 2000
      {{2, 5, 1}, true, true, false, false, false},    // XP
      {{2, 6, 0}, false, true, true, false, false},    // Vista
      {{2, 6, 1}, false, true, true, true, false},     // 7
      {{2, 10, 0}, false, true, true, false, false},
      {{1, 4, 10}, false, false, false, false, true},  // 98
  };
  for (const Case& c : cases) {
    const TvdOSFlags f = vdComputeOSFlags(c.v);
    // Tags any failure with the case's version, for example "2 6.1".
    SCOPED_TRACE(testing::Message() << c.v.Win32Platform << " " << c.v.Win32MajorVersion << "." << c.v.Win32MinorVersion);
    EXPECT_EQ(f.WinXP, c.xp);
    EXPECT_EQ(f.WinXPUp, c.xpUp);
    EXPECT_EQ(f.VistaUp, c.vistaUp);
    EXPECT_EQ(f.Win7, c.win7);
    EXPECT_EQ(f.OS9xFamily, c.nine);
    // Win2000OrXP is checked against the two flags it combines rather than against a table column.
    EXPECT_EQ(f.Win2000OrXP, f.Win2000 || f.WinXP);
  }
  // The table has no Win98 column, so platform 1 version 4.10 is checked here on its own.
  EXPECT_TRUE(vdComputeOSFlags({1, 4, 10}).Win98);
}

TEST(VersionFlags, TestsCanOverrideThem) {
  // vdSetOSFlags returns the flags it replaces. The queries then read the injected set, so the
  // major version is 5, taken from 5.1.
  const TvdOSFlags saved = vdSetOSFlags(vdComputeOSFlags({2, 5, 1}));
  EXPECT_TRUE(vdOSWinXP());
  EXPECT_EQ(vdWin32MajorVersion(), 5u);
  // The real flags go back so later tests see the machine's own values.
  vdSetOSFlags(saved);
  EXPECT_EQ(vdOSWinXP(), saved.WinXP);
}

TEST(CodePages, CharsetMap) {
  // Rows of charset id and expected code page. Ids 0, 1, 2 and 255 give 0, and 129 and 130 share
  // 949.
  const int table[][2] = {{0, 0},       {1, 0},       {2, 0},       {128, 932},   {129, 949},
                          {130, 949},   {134, 936},   {136, 950},   {161, 1253},  {162, 1254},
                          {177, 1255},  {178, 1256},  {186, 1257},  {204, 1251},  {222, 874},
                          {238, 1250},  {255, 0}};
  for (const auto& row : table) EXPECT_EQ(vdCharsetToCodePage(row[0]), row[1]) << row[0];
}

TEST(Locale, WeekStartFromTheLocaleFirstDay) {
  const char* values[] = {"0", "1", "2", "3", "4", "5", "6"};
  // A locale value of "0".."6" gives that number plus one, with "6" wrapping to 0. For example,
  // "0" gives 1.
  const int want[] = {1, 2, 3, 4, 5, 6, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(vdWeekStartDayFromLocaleValue(values[i]), want[i]) << values[i];
  // An empty value and one outside 0..6 both fall back to 1.
  EXPECT_EQ(vdWeekStartDayFromLocaleValue(""), 1);
  EXPECT_EQ(vdWeekStartDayFromLocaleValue("9"), 1);
  // The machine's own setting is only checked to fall within 0..6.
  EXPECT_GE(vdWeekStartDay(), 0);
  EXPECT_LE(vdWeekStartDay(), 6);
}

// Names by 1-based index; an index outside the week or year wraps round it
// instead of reading before or past the names.
TEST(Locale, DayAndMonthNamesByIndexWrap) {
  const TFormatSettings& f = FormatSettings();
  const struct {
    int index, day, month;
  } cases[] = {{1, 0, 0}, {7, 6, 6}, {8, 0, 7}, {12, 4, 11}, {13, 5, 0}, {0, 6, 11}, {-1, 5, 10}, {-13, 0, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(vdFmtLongDayName(nullptr, c.index), f.LongDayNames[c.day]) << c.index;
    EXPECT_EQ(vdFmtShortDayName(nullptr, c.index), f.ShortDayNames[c.day]) << c.index;
    EXPECT_EQ(vdFmtLongMonthName(nullptr, c.index), f.LongMonthNames[c.month]) << c.index;
    EXPECT_EQ(vdFmtShortMonthName(nullptr, c.index), f.ShortMonthNames[c.month]) << c.index;
  }
}

TEST(Conversions, NeverReadPastTheirInput) {
  // The text is a view into a larger buffer: counts beyond it are cut.
  const char buffer[] = "abcdef";
  const std::string_view text(buffer, 3);
  // A count of 100 is cut to the view's 3 characters and a count of 2 takes a prefix. A count of
  // -1 means the whole view and never reaches the "def" beyond it.
  EXPECT_EQ(vdMultiByteToWide(text, 1252, 100), u"abc");
  EXPECT_EQ(vdMultiByteToWide(text, 1252, 2), u"ab");
  EXPECT_EQ(vdMultiByteToWide(text, 1252, -1), u"abc");
  EXPECT_EQ(vdMultiByteToWide({}, 1252), u"");
  const char16_t wide[] = u"xyzw";
  // The buffer holds four characters, but only the two in the view are converted.
  EXPECT_EQ(vdWideToMultiByte(std::u16string_view(wide, 2), 1252, 50), "xy");
  EXPECT_EQ(vdWideToMultiByte(u"", 65001), "");
}

TEST(Conversions, Utf8AndAnsiRoundTrip) {
  const String e_acute_utf8 = "\xC3\xA9t\xC3\xA9";
  // Code page 65001 is UTF-8, so each two-byte sequence becomes one UTF-16 unit, both ways.
  EXPECT_EQ(vdMultiByteToWide(e_acute_utf8, 65001), u"\u00E9t\u00E9");
  EXPECT_EQ(vdWideToMultiByte(u"\u00E9t\u00E9", 65001), e_acute_utf8);
  // In code page 1252 the single byte 0x80 maps to U+20AC, and it converts back again.
  EXPECT_EQ(vdAnsiToWideString("\x80", 1252), u"\u20AC");
  EXPECT_EQ(vdWideToAnsiString(u"\u20AC", 1252), "\x80");
  EXPECT_EQ(vdAnsiCharCount("abc"), 3);
  TvdCharSet digits;
  // The cast keeps each bit index within 0..255 wherever char is signed.
  for (char c = '0'; c <= '9'; ++c) digits.set(static_cast<unsigned char>(c));
  EXPECT_TRUE(vdCharIsInSet('5', digits));
  EXPECT_FALSE(vdCharIsInSet('\xFF', digits));
}

TEST(Conversions, Variants) {
  Variant bytes = VarArrayCreate(1, 4, varByte);
  // The array's bounds are 1..4, and the int32 values 'a'..'d' go into byte elements that are read
  // back as the text "abcd".
  for (int i = 1; i <= 4; ++i) VarArrayPut(bytes, Variant(int32_t('a' + i - 1)), i);
  EXPECT_EQ(vdVariantToAnsiString(bytes), "abcd");
  EXPECT_TRUE(vdVariantIsTextOrBytes(bytes));
  EXPECT_EQ(vdVariantToAnsiString(Variant(String("text"))), "text");
  // A number converts through its value, 42 to "42", yet is not counted as text or bytes.
  EXPECT_EQ(vdVariantToAnsiString(Variant(int32_t(42))), "42");
  EXPECT_FALSE(vdVariantIsTextOrBytes(Variant(int32_t(42))));
  // A String holding the byte 0xE9 is widened to U+00E9.
  EXPECT_EQ(vdVariantToWideString(Variant(String("\xE9"))), u"\u00E9");
}

TEST(Core, StreamWriteInt32IsLittleEndian) {
  TMemoryStream s;
  // -2 in two's complement is 0xFFFFFFFE. Written lowest byte first, that gives FE FF FF FF.
  vdStreamWriteInt32(s, -2);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(Core, SoftAssertReportsInDebugBuilds) {
  std::vector<String> reports;
  // The handler captures reports by reference. The previous handler is kept so it can go back
  // before reports goes out of scope.
  auto previous = vdSetSoftAssertHandler([&](std::string_view m) { reports.emplace_back(m); });
  vdSoftAssert(true, "holds");
  vdSoftAssert(false, "broken");
  vdSetSoftAssertHandler(std::move(previous));
#ifdef NDEBUG
  EXPECT_TRUE(reports.empty());
#else
  EXPECT_EQ(reports, std::vector<String>{"broken"});
#endif
}

}  // namespace
