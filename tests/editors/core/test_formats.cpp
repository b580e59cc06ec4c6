// The format controller: the formats, masks and display formats it builds
// for several locales (the masks compiled by the mask engines and fed the
// text that the display format writes), the parser's edge cases, the
// currency format, and the listeners: told once per change, once after an
// update bracket, safely when one leaves while being told. Under Wine the
// controller's window hears the system's locale and clock broadcasts.
#include <gtest/gtest.h>

#include "editors/vxFormats.h"
#include "editors/vxLibraryStrs.h"
#include "editors/vxRegExpr.h"
#include "editors/vxStandardMask.h"
#include "foundation/vxClasses.h"
#include "platform/DateTime.h"
#include "platform/Numbers.h"
#include "platform/Streams.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/ui/Forms.h"
#endif

namespace {

// Each test sets the locale it needs in the process-wide format settings
// and gets the previous ones back.
class FormatController : public ::testing::Test {
 protected:
  // Copies the process-wide settings before any case changes them, then sets up the library's
  // resource strings that the translation cases replace.
  void SetUp() override {
    saved_ = FormatSettings();
    vxLibraryStrsInitialize();
  }
  // Replaced strings are put back before the library strings are finalized, and the saved settings
  // are restored last, so no case's locale or translation reaches the next.
  void TearDown() override {
    vdResStringRepositoryInstance().RestoreStrings();
    vxLibraryStrsFinalize();
    FormatSettings() = saved_;
  }

 private:
  TFormatSettings saved_;
};

struct FmtLocale {
  const char* name;
  const char* shortDate;
  char dateSeparator;
  const char* longTime;
  char timeSeparator;
  const char* am;
  const char* pm;
  // An empty list leaves the default month names in place.
  std::vector<String> shortMonths;
};

void FmtUseLocale(const FmtLocale& locale) {
  TFormatSettings& fs = FormatSettings();
  // Starting from default settings keeps a value set by an earlier case from leaking into this
  // locale; no more month names may be given than ShortMonthNames holds.
  fs = TFormatSettings{};
  fs.ShortDateFormat = locale.shortDate;
  fs.DateSeparator = locale.dateSeparator;
  fs.LongTimeFormat = locale.longTime;
  fs.TimeSeparator = locale.timeSeparator;
  fs.TimeAMString = locale.am;
  fs.TimePMString = locale.pm;
  for (size_t i = 0; i < locale.shortMonths.size(); ++i) fs.ShortMonthNames[i] = locale.shortMonths[i];
}

bool FmtRegExprAccepts(const String& pattern, const String& text) {
  TvxRegExpr engine;
  TStringStream source(pattern);
  engine.BuildFromSource(&source);
  // Stopping at the first refused character and then asking IsComplete means a text that is only
  // the start of a valid one is rejected, and the empty text is accepted only if the engine is
  // complete before any input.
  for (char c : text)
    if (!engine.FeedChar(c)) return false;
  return engine.IsComplete();
}

TEST_F(FormatController, MasksAndDisplayFormatsOfSeveralLocales) {
  const std::vector<String> french = {"janv.", "févr.", "mars", "avr.", "mai",  "juin",
                                      "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
  const struct {
    FmtLocale locale;
    const char* dateStandard;
    const char* dateTimeStandard;
    const char* dateDisplay;
    const char* dateTimeDisplay;
    const char* datePartStart;  // of the regular-expression date mask
    const char* timePart;       // of the date-with-time mask
  } cases[] = {
      {{"English (United States)", "M/d/yyyy", '/', "h:mm:ss AMPM", ':', "AM", "PM", {}},
       "!99/99/9999;1; ",
       "!99/99/9999\\ 99:99:99\\ cc;1; ",
       "mm/dd/yyyy",
       "mm/dd/yyyy' 'hh:nn:ss' 'ampm",
       "((0?[1-9]|1[012])|('Jan'|'Feb'|'Mar'|'Apr'|'May'|'Jun'|'Jul'|'Aug'|'Sep'|'Oct'|'Nov'|'Dec'))\\/",
       "(0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '('AM'|'PM')?"},
      {{"French", "dd/MM/yyyy", '/', "HH:mm:ss", ':', "", "", french},
       "!99/99/9999;1; ",
       "!99/99/9999\\ 99:99:99;1; ",
       "dd/mm/yyyy",
       "dd/mm/yyyy' 'hh:nn:ss",
       "([012]?[1-9]|[123]0|31)\\/((0?[1-9]|1[012])|('janv.'|'févr.'|'mars'|'avr.'",
       "([01]?\\d|2[0-3])\\:[0-5]?\\d\\:[0-5]?\\d"},
      // Windows writes "dd.MM.yyyy"; the settings hold the separator apart.
      {{"German", "dd/MM/yyyy", '.', "HH:mm:ss", ':', "", "", {}},
       "!99/99/9999;1; ",
       "!99/99/9999\\ 99:99:99;1; ",
       "dd/mm/yyyy",
       "dd/mm/yyyy' 'hh:nn:ss",
       "([012]?[1-9]|[123]0|31)\\.((0?[1-9]|1[012])|(",
       "([01]?\\d|2[0-3])\\:[0-5]?\\d\\:[0-5]?\\d"},
      {{"Japanese", "yyyy/MM/dd", '/', "H:mm:ss", ':', "", "", {}},
       "!9999/99/99;1; ",
       "!9999/99/99\\ 99:99:99;1; ",
       "yyyy/mm/dd",
       "yyyy/mm/dd' 'hh:nn:ss",
       "\\d\\d\\d\\d\\/((0?[1-9]|1[012])|(",
       "([01]?\\d|2[0-3])\\:[0-5]?\\d\\:[0-5]?\\d"},
      // A two-character separator, ". ": its blank stays a literal.
      {{"Hungarian", "yyyy/ MM/ dd/", '.', "H:mm:ss", ':', "de.", "du.", {}},
       "!9999/\\ 99/\\ 99/;1; ",
       "!9999/\\ 99/\\ 99/\\ 99:99:99;1; ",
       "yyyy/' 'mm/' 'dd/",
       "yyyy/' 'mm/' 'dd/' 'hh:nn:ss",
       "\\d\\d\\d\\d\\.' '((0?[1-9]|1[012])|(",
       "([01]?\\d|2[0-3])\\:[0-5]?\\d\\:[0-5]?\\d"},
      // A blank and a letter as separators: quoted, since behind a
      // backslash "d" would be the digit class.
      {{"blank and letter separators", "dd/MM/yyyy", ' ', "HH:mm", 'd', "", "", {}},
       "!99/99/9999;1; ",
       "!99/99/9999\\ 99:99;1; ",
       "dd/mm/yyyy",
       "dd/mm/yyyy' 'hh:nn",
       "([012]?[1-9]|[123]0|31)' '((0?[1-9]|1[012])|(",
       "([01]?\\d|2[0-3])'d'[0-5]?\\d"},
  };
  // Day 7 and month 3 are single digits, so the written texts show that dd and mm pad them to the
  // two places the standard masks give each.
  const TDateTime sample = EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 30, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name);
    // The locale is set before the controller is made, since the controller builds its masks and
    // formats when it is constructed.
    FmtUseLocale(c.locale);
    TvxFormatController controller;
    EXPECT_EQ(controller.DateMaskStandard(), c.dateStandard);
    EXPECT_EQ(controller.DateTimeMaskStandard(), c.dateTimeStandard);
    EXPECT_EQ(controller.DateMaskDisplayFormat(), c.dateDisplay);
    EXPECT_EQ(controller.DateTimeMaskDisplayFormat(), c.dateTimeDisplay);
    const String dateMask = controller.DateMaskRegExpr(), dateTimeMask = controller.DateTimeMaskRegExpr();
    EXPECT_TRUE(dateMask.starts_with(String("(") + c.datePartStart)) << dateMask;
    // The time part sits in a group after a quoted blank and is followed by a question mark, which
    // makes it optional, and then by the alternative of the smart words.
    EXPECT_NE(dateTimeMask.find(" ' '(" + String(c.timePart) + ")?)|("), String::npos) << dateTimeMask;

    // What the display formats write, the masks accept.
    const String dateText = FormatDateTime(controller.DateMaskDisplayFormat(), sample);
    const String dateTimeText = FormatDateTime(controller.DateTimeMaskDisplayFormat(), sample);
    TvxStandardMask standard;
    standard.SetMaskText(controller.DateMaskStandard());
    EXPECT_TRUE(standard.IsTextValid(dateText)) << dateText;
    standard.SetMaskText(controller.DateTimeMaskStandard());
    EXPECT_TRUE(standard.IsTextValid(dateTimeText)) << dateTimeText;
    EXPECT_TRUE(FmtRegExprAccepts(controller.DateMaskRegExpr(), dateText)) << dateText;
    EXPECT_TRUE(FmtRegExprAccepts(dateTimeMask, dateTimeText)) << dateTimeText;
    // The blank after the date is not.
    EXPECT_TRUE(FmtRegExprAccepts(dateTimeMask, dateText + " ")) << "the time is optional";
    // A smart word may carry a signed offset of one to four digits; the date mask has no word now,
    // while the date-time mask does.
    EXPECT_TRUE(FmtRegExprAccepts(controller.DateMaskRegExpr(), "today+12"));
    EXPECT_FALSE(FmtRegExprAccepts(controller.DateMaskRegExpr(), "now"));
    EXPECT_TRUE(FmtRegExprAccepts(dateTimeMask, "now-3"));
  }
}

TEST_F(FormatController, TheWholeEnglishDateMask) {
  FmtUseLocale({"", "dd/MM/yyyy", '/', "HH:mm:ss", ':', "", "", {}});
  TvxFormatController controller;
  EXPECT_EQ(controller.DateMaskRegExpr(),
            "(([012]?[1-9]|[123]0|31)\\/((0?[1-9]|1[012])|('Jan'|'Feb'|'Mar'|'Apr'|'May'|'Jun'|'Jul'|'Aug'|'Sep'|"
            "'Oct'|'Nov'|'Dec'))\\/\\d\\d\\d\\d)|('today'|'yesterday'|'tomorrow'|'Sunday'|'Monday'|'Tuesday'|"
            "'Wednesday'|'Thursday'|'Friday'|'Saturday'|'first'|'second'|'third'|'fourth'|'fifth'|'sixth'|"
            "'seventh'|'bom'|'eom')((\\+|-)\\d(\\d(\\d\\d?)?)?)?");
  // Items 0 to 5 are the day, separator, month, separator, year and the blank before the time, so
  // item 6 is the hour, written 24HH for the 24-hour HH.
  EXPECT_EQ(controller.ParsedDateTimeFormat().ItemList[6].Text, "24HH");
}

String FmtItems(const TvxDateTimeFormatInfo& info) {
  String s;
  // An item with no text still shows as its kind and a colon, and an empty list gives the empty
  // string, which the era case expects.
  for (const TvxDateTimeFormatItem& item : info.ItemList) s += IntToStr(item.Kind) + ":" + item.Text + "|";
  return s;
}

TEST_F(FormatController, ParsingFormats) {
  // These settings are what the empty format and ddddd expand to; the empty format becomes the
  // short date, a blank and the long time, which is why its items hold a literal of two blanks,
  // one of them the short date's own blank before ddddd.
  FormatSettings().ShortDateFormat = "M/d/yyyy ddddd";
  FormatSettings().LongTimeFormat = "h:mm:ss AMPM";
  const struct {
    const char* format;
    const char* items;
  } cases[] = {
      {"h:mm:ss AM/PM", "4:12H|10:|5:NN|10:|6:SS|0: |8:AM/PM|"},
      {"hh:mm a/p", "4:12HH|10:|5:NN|0: |8:a/p|"},
      {"nn:ss AMPM", "5:NN|10:|6:SS|0: |"},  // no hour: the day period goes
      {"d/M/yy", "3:D|9:|2:M|9:|1:YY|"},
      {"dddd d MMMM yyyy", "3:DDDD|0:  |2:MMMM|0: |1:YYYY|"},
      {"MM/MM/yyyy", "2:MM|9:|9:|1:YYYY|"},
      {"dd 'de' MMMM \"o'clock\"", "3:DD|0: de |2:MMMM|0: o'clock|"},
      {"dd''MM", "3:DD|2:MM|"},
      {"yyyy gg", ""},
      {"", "2:M|9:|3:D|9:|1:YYYY|0:  |4:12H|10:|5:NN|10:|6:SS|0: |8:AMPM|"},
      // ddddd names the short date format, which names itself: the inner
      // reference adds nothing.
      {"ddddd", "2:M|9:|3:D|9:|1:YYYY|0: |"},
  };
  for (const auto& c : cases) {
    TvxDateTimeFormatInfo info;
    // From the cases: without an hour the day period is dropped, a repeated month is dropped while
    // the separators around it stay, text in single or double quotes becomes one literal without
    // its quotes, an empty pair of quotes adds nothing, and an era empties the whole list.
    vxParseDateTimeFormat(c.format, info);
    EXPECT_EQ(FmtItems(info), c.items) << c.format;
  }
}

TEST_F(FormatController, AnEraInTheDateFormatLeavesOnlyTheSmartWords) {
  FmtUseLocale({"", "gg yyyy/MM/dd", '/', "HH:mm", ':', "", "", {}});
  TvxFormatController controller;
  // An era in the short date leaves the standard mask and display format empty and the date part
  // of the regular expression an empty group, which BuildFromSource refuses.
  EXPECT_EQ(controller.DateMaskStandard(), "");
  EXPECT_EQ(controller.DateMaskDisplayFormat(), "");
  EXPECT_TRUE(controller.DateMaskRegExpr().starts_with("()|('today'")) << controller.DateMaskRegExpr();
  EXPECT_TRUE(controller.DateTimeMaskRegExpr().starts_with("( ' '(")) << controller.DateTimeMaskRegExpr();
  TvxRegExpr engine;
  TStringStream source(controller.DateMaskRegExpr());
  EXPECT_THROW(engine.BuildFromSource(&source), EvxRegExprError);
}

TEST_F(FormatController, ItemsInTheEditText) {
  FmtUseLocale({"", "dd/MM/yyyy", '/', "hh:mm:ss AMPM", ':', "a.m.", "p.m.", {}});
  TvxFormatController controller;
  const TvxDateTimeFormatInfo& info = controller.ParsedDateTimeFormat();
  // "07/03/2024 09:05:30 a.m."
  EXPECT_EQ(TvxFormatController::GetDateTimeFormatTextLength(info), 24);
  const struct {
    int position;
    bool found;
    TvxFormatItemKind kind;
    int start, length, form;
  } cases[] = {
      {0, false, fikLiteral, 0, 0, 0},     {1, true, fikDay, 1, 2, 0},      {3, true, fikDateSeparator, 3, 1, 0},
      {10, true, fikYear, 7, 4, 0},        {12, true, fikHour, 12, 2, 0},   {16, true, fikMinute, 15, 2, 0},
      {21, true, fikDayPeriod, 21, 4, 2},  {24, true, fikDayPeriod, 21, 4, 2}, {25, false, fikLiteral, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TvxDateTimeFormatItemPos found;
    // Position 10 lies in the year at 7..10 and position 16 in the minute at 15..16, so a position
    // anywhere in an item returns that item's start and length; the four-letter a.m. gives length
    // 4.
    ASSERT_EQ(TvxFormatController::FindDateTimeFormatItemAt(info, c.position, found), c.found) << c.position;
    if (!c.found) continue;
    EXPECT_EQ(found.Kind, c.kind) << c.position;
    EXPECT_EQ(found.Start, c.start) << c.position;
    EXPECT_EQ(found.Length, c.length) << c.position;
    EXPECT_EQ(found.DayPeriodForm, c.form) << c.position;
  }
  TvxDateTimeFormatInfo letters;
  vxParseDateTimeFormat("h:mm am/pm", letters);
  TvxDateTimeFormatItemPos found;
  ASSERT_TRUE(TvxFormatController::FindDateTimeFormatItemAt(letters, 7, found));
  // In h:mm am/pm the day period starts at 6 and writes two letters, so position 7 finds it with
  // length 2 and a different form from the locale's AMPM.
  EXPECT_EQ(found.DayPeriodForm, 1);
  EXPECT_EQ(found.Length, 2);
  EXPECT_FALSE(TvxFormatController::FindDateTimeFormatItemAt(TvxDateTimeFormatInfo{}, 1, found));
}

TEST_F(FormatController, DayPeriodsInTheMasks) {
  FmtUseLocale({"", "dd/MM/yyyy", '/', "h:mm:ss AM/PM", ':', "AM", "PM", {}});
  TvxFormatController letters;
  // An AM/PM format puts its two words in the group unquoted, and the standard mask gives them two
  // character places after an escaped blank.
  EXPECT_NE(letters.DateTimeMaskRegExpr().find("(0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '(AM|PM)?"), String::npos);
  EXPECT_EQ(letters.DateTimeMaskStandard(), "!99/99/9999\\ 99:99:99\\ cc;1; ");
  // Words of the locale: one missing, or one with an apostrophe.
  FmtUseLocale({"", "dd/MM/yyyy", '/', "h:mm AMPM", ':', "", "nachm.", {}});
  TvxFormatController oneWord;
  // An empty morning word is left out of the group, and the standard mask's six places match the
  // length of nachm.
  EXPECT_NE(oneWord.DateTimeMaskRegExpr().find("[0-5]?\\d' '('nachm.')?)?"), String::npos);
  EXPECT_EQ(oneWord.DateTimeMaskStandard(), "!99/99/9999\\ 99:99\\ cccccc;1; ");
  FmtUseLocale({"", "dd/MM/yyyy", '/', "h:mm AMPM", ':', "o'm", "p'm", {}});
  TvxFormatController apostrophes;
  // Each apostrophe inside a quoted word is written as a closing quote, an escaped apostrophe and
  // an opening quote.
  EXPECT_NE(apostrophes.DateTimeMaskRegExpr().find("('o'\\''m'|'p'\\''m')?"), String::npos);
  EXPECT_TRUE(FmtRegExprAccepts(apostrophes.DateTimeMaskRegExpr(), "07/03/2024 9:05 p'm"));
}

TEST_F(FormatController, TranslatedSmartWordsAreQuoted) {
  FmtUseLocale({"", "dd/MM/yyyy", '/', "HH:mm:ss", ':', "", "", {}});
  TvdResourceStringsRepository& repository = vdResStringRepositoryInstance();
  ASSERT_TRUE(repository.ReplaceString("vxSDateToday", "aujourd'hui"));
  // A translation may empty a word: it is left out.
  ASSERT_TRUE(repository.ReplaceString("vxSDateBOM", ""));
  TvxFormatController controller;
  const String mask = controller.DateMaskRegExpr();
  // The translated word takes the English one's place, quoted with its apostrophe escaped, and
  // with the bom word emptied, seventh runs straight into eom.
  EXPECT_NE(mask.find(")|('aujourd'\\''hui'|'yesterday'"), String::npos) << mask;
  EXPECT_NE(mask.find("'seventh'|'eom')"), String::npos) << mask;
  EXPECT_TRUE(FmtRegExprAccepts(mask, "aujourd'hui-1"));
  EXPECT_FALSE(FmtRegExprAccepts(mask, "today"));
}

TEST_F(FormatController, CurrencyFormat) {
  const struct {
    int decimals;
    const char* symbol;
    int positive, negative;
    const char* format;
    const char* written;  // -1234.5 through the format
  } cases[] = {
      {2, "€", 3, 8, ",0.00 €;-,0.00 €", "-1,234.50 €"},
      {0, "€", 3, 8, ",0. €;-,0. €", "-1,235 €"},
      {2, "Fr.", 2, 12, "Fr'.' ,0.00;Fr'.' -,0.00", "Fr. -1,234.50"},
      {2, "$", 0, 0, "$,0.00;($,0.00)", "($1,234.50)"},
      {2, "kr", 1, 15, ",0.00kr;(,0.00 kr)", "(1,234.50 kr)"},
      {2, "$", 4, 16, ";", ""},  // placements the locale does not know
  };
  for (const auto& c : cases) {
    // The settings are changed in place without a reset, each case overwriting the same four
    // fields the last one set.
    TFormatSettings& fs = FormatSettings();
    fs.CurrencyDecimals = c.decimals;
    fs.CurrencyString = c.symbol;
    fs.CurrencyFormat = c.positive;
    fs.NegCurrFormat = c.negative;
    TvxFormatController controller;
    // The format holds a positive and a negative section split by a semicolon; with 0 decimals the
    // point stays with no digit after it and -1234.5 rounds to -1,235, and a symbol holding a dot
    // has the dot quoted so it is not read as the decimal point.
    EXPECT_EQ(controller.CurrencyDisplayFormat(), c.format) << c.symbol;
    // An empty expected text marks the placements with no format, where both sections are empty
    // and nothing is written.
    if (*c.written) {
      EXPECT_EQ(FormatFloat(controller.CurrencyDisplayFormat(), -1234.5), c.written) << c.format;
    }
  }
}

// --- Listeners ---------------------------------------------------------------------------

class FmtListener : public IvxFormatChangeObserver {
 public:
  // Counts the notices and then runs the optional hook, through which a case reads the controller
  // or removes listeners while being told.
  void FormatChanged() override {
    ++formatChanges;
    if (onChange) onChange();
  }
  int formatChanges = 0;
  std::function<void()> onChange;
};

// Both observer interfaces in one object: added once, it counts once in ListenerCount yet hears
// both kinds of notice.
class FmtTimeListener : public FmtListener, public IvxTimeChangeObserver {
 public:
  void TimeChanged() override { ++timeChanges; }
  int timeChanges = 0;
};

TEST_F(FormatController, ListenersAreToldOncePerChange) {
  FmtUseLocale({"", "dd/MM/yyyy", '/', "HH:mm:ss", ':', "", "", {}});
  TvxFormatController controller;
  FmtListener plain;
  FmtTimeListener timed;
  controller.AddChangeListener(&plain);
  controller.AddChangeListener(&plain);
  controller.AddChangeListener(&timed);
  // Adding plain a second time adds nothing, so the three calls leave two listeners.
  EXPECT_EQ(controller.ListenerCount(), 2);

  // A translation reaches the masks before the listeners hear of it.
  String seen;
  plain.onChange = [&] { seen = controller.DateMaskRegExpr(); };
  // Replacing a string in the repository is enough to make the controller rebuild and tell its
  // listeners, with no call on the controller.
  ASSERT_TRUE(vdResStringRepositoryInstance().ReplaceString("vxSDateToday", "heute"));
  EXPECT_EQ(plain.formatChanges, 1);
  EXPECT_EQ(timed.formatChanges, 1);
  EXPECT_NE(seen.find("('heute'|"), String::npos) << seen;
  plain.onChange = nullptr;

  // Only listeners that also observe the clock hear this; the plain count stays at 1.
  controller.NotifyTimeChanged();
  EXPECT_EQ(timed.timeChanges, 1);
  EXPECT_EQ(plain.formatChanges, 1);

  controller.RemoveChangeListener(&plain);
  controller.RemoveChangeListener(&timed);
  controller.HandleTranslationChange();
  EXPECT_EQ(plain.formatChanges, 1);
  // With no listener left, the controller has no window.
  EXPECT_EQ(controller.WindowHandle(), nullptr);
}

// The first controller becomes the shared one as it builds its formats,
// and takes the shared reference with it when it goes.
TEST_F(FormatController, TheFirstControllerIsTheSharedOneUntilItGoes) {
  // Finalizing drops any shared controller an earlier case left, so this case starts with none.
  vxFormatsFinalize();
  ASSERT_EQ(vxFormatControllerIfMade(), nullptr);
  {
    TvxFormatController first;
    EXPECT_EQ(vxFormatControllerIfMade(), &first);
    TvxFormatController second;
    // A second controller does not replace the first as the shared one.
    EXPECT_EQ(&vxFormatControllerInstance(), &first);
  }
  EXPECT_EQ(vxFormatControllerIfMade(), nullptr);
  // Asking for the instance when none exists makes one.
  TvxFormatController& shared = vxFormatControllerInstance();
  EXPECT_EQ(vxFormatControllerIfMade(), &shared);
}

TEST_F(FormatController, CharacterLengthsInAFormat) {
  EXPECT_EQ(vxCharLengthAt("dd/MM", 1), 1);
  EXPECT_EQ(vxCharLengthAt("dd/MM", 5), 1);
  for (int outside : {0, 6}) {
    try {
      vxCharLengthAt("dd/MM", outside);
      // Reached only when the call returns instead of raising EAssertionFailed, as it must for
      // positions outside 1 to the format's length.
      ADD_FAILURE() << outside;
    } catch (const EAssertionFailed& e) {
      EXPECT_STREQ(e.what(), "Assertion failure (vxFormats, line 217)");
    }
  }
}

TEST_F(FormatController, AListenerMayLeaveWhileBeingTold) {
  TvxFormatController controller;
  FmtListener first, second, third;
  first.onChange = [&] {
    controller.RemoveChangeListener(&first);
    controller.RemoveChangeListener(&second);
  };
  // Listeners are told in the order added: first removes itself and second during its own notice,
  // so second is never told while third still is.
  for (FmtListener* l : {&first, &second, &third}) controller.AddChangeListener(l);
  controller.HandleTranslationChange();
  EXPECT_EQ(first.formatChanges, 1);
  EXPECT_EQ(second.formatChanges, 0);
  EXPECT_EQ(third.formatChanges, 1);
  // Only third is left, and it is removed here so nothing stays registered with the controller.
  EXPECT_EQ(controller.ListenerCount(), 1);
  controller.RemoveChangeListener(&third);
}

TEST_F(FormatController, TheSharedControllerServesTheDateTexts) {
  TvxFormatController& shared = vxFormatControllerInstance();
  EXPECT_EQ(&shared, &vxFormatControllerInstance());
  // By default the shared controller uses its own date formats and week rule 0, and takes its week
  // start from vdWeekStartDay.
  EXPECT_FALSE(shared.UseProcessDateTimeFormats());
  EXPECT_EQ(shared.WeekNumberRule(), 0);
  EXPECT_EQ(shared.GetWeekStartDay(), vdWeekStartDay());
}

#ifdef _WIN32
// The system's broadcasts reach the window while a listener is registered.
TEST_F(FormatController, TheWindowHearsLocaleAndClockBroadcasts) {
  TvxFormatController controller;
  FmtTimeListener listener;
  ASSERT_EQ(controller.WindowHandle(), nullptr);
  // The window is made when the first listener is registered.
  controller.AddChangeListener(&listener);
  const auto window = static_cast<HWND>(controller.WindowHandle());
  ASSERT_NE(window, nullptr);

  FormatSettings().ShortDateFormat = "yyyy|MM|dd";
  // Rebuilding with a bar-separated short date puts bars in the masks, so their absence below
  // shows that the broadcast read the locale again.
  controller.RebuildFormats();
  // As the system sends it: in the wide form, which reaches our ANSI window
  // converted. Sent to the controller's window alone, not broadcast: test
  // programs running beside this one in the same Wine session would hear it
  // and read their format settings from the locale again, losing the ones
  // their own cases set.
  const auto send = [window](UINT message, const wchar_t* section) {
    SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(section));
  };
  send(WM_SETTINGCHANGE, L"intl");
  EXPECT_EQ(listener.formatChanges, 1);
  EXPECT_EQ(FormatSettings().ShortDateFormat, LocaleFormatSettings().ShortDateFormat) << "the locale read again";
  EXPECT_EQ(controller.DateMaskStandard().find('|'), String::npos);

  // Another section, another setting, or the application keeping its
  // settings: nothing is rebuilt.
  SendMessageA(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Intl"));
  SendMessageA(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"));
  SendMessageA(window, WM_SETTINGCHANGE, 0, 0);
  SendMessageA(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  {
    TApplication application(nullptr);
    // The global Application is swapped for one told not to update its format settings, so even an
    // intl broadcast rebuilds nothing, and it is put back before the local one is destroyed.
    TApplication* const previous = Application;
    Application = &application;
    application.SetUpdateFormatSettings(false);
    SendMessageA(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    Application = previous;
  }
  EXPECT_EQ(listener.formatChanges, 1);

  send(WM_TIMECHANGE, nullptr);
  EXPECT_EQ(listener.timeChanges, 1);

  controller.RemoveChangeListener(&listener);
  EXPECT_EQ(controller.WindowHandle(), nullptr);
  // Removing the last listener destroys the window, not only its handle in the controller.
  EXPECT_FALSE(IsWindow(window));
}
#endif

}  // namespace
