// The format controller. The parser reads the runtime's FormatDateTime
// language into typed items; the masks, display formats and the currency
// format are written from the items and the process-wide format settings.
//
// Regular-expression masks quote every literal text (a literal of the
// format, a month name, a day-period word, a smart-input word): runs of
// characters between apostrophes, each apostrophe of the text escaped, so
// that a locale's text never reads as pattern syntax.
#include "editors/vxFormats.h"

#include <algorithm>
#include <memory>

#include "editors/vxDateUtils.h"
#include "foundation/vxClasses.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"

namespace {

// A repeat is dropped silently: in "dd/mm/dd" only the first day item stays. KindPresent is set
// for every kind added, literals and separators too; MarkHourClock reads it for fikDayPeriod.
void AddItem(TvxDateTimeFormatInfo& info, TvxFormatItemKind kind, const String& text) {
  // Each of year to day period once; literals and separators any number.
  const bool once = kind >= fikYear && kind <= fikDayPeriod;
  if (once && info.KindPresent[kind]) return;
  info.KindPresent[kind] = true;
  info.ItemList.push_back({kind, text});
}

// Text following a literal item joins it, so "at" met as two plain characters becomes one item
// "at". Empty text adds nothing, which is also why an empty pair of quotes '' leaves no trace.
void AddLiteral(TvxDateTimeFormatInfo& info, std::string_view text) {
  if (text.empty()) return;
  if (!info.ItemList.empty() && info.ItemList.back().Kind == fikLiteral)
    info.ItemList.back().Text += text;
  else
    AddItem(info, fikLiteral, String(text));
}

// Compares through SameText, so case does not matter. The length test runs first so substr never
// reads past the end. at must not exceed s.size(), since the unsigned subtraction would wrap; each
// caller passes a position inside the text.
bool StartsWithText(std::string_view s, size_t at, std::string_view prefix) {
  return s.size() - at >= prefix.size() && SameText(s.substr(at, prefix.size()), prefix);
}

}  // namespace

// index is 1-based and must lie in 1..size, else EAssertionFailed is thrown. For example, for "ab"
// index 2 gives 1.
int vxCharLengthAt(const String& text, int index) {
  if (index < 1 || size_t(index) > text.size()) throw EAssertionFailed("Assertion failure (vxFormats, line 217)");
  // A lead byte at the very end has no trail byte: it stands alone.
  return vdIsAnsiLeadByte(uint8_t(text[size_t(index) - 1])) && size_t(index) < text.size() ? 2 : 1;
}

// Appends the items of one format string to info. False means the format held 'g', and the caller
// then discards everything. The top call passes depth 0, and expansions of 'c', 't' and five or
// more 'd' are parsed one level down. An expansion met inside an expansion gets depth 2 and adds
// nothing. amPmWithHour is only written here.
bool vxParseFormatSection(const String& f, int depth, TvxDateTimeFormatInfo& info, bool& amPmWithHour) {
  if (depth == 2) return true;
  ++depth;
  // Only letters update previous, so in "hh:mm" the colon leaves it at 'H' and the following 'm'
  // becomes minutes ('N'); a double-byte character resets it.
  char previous = ' ';
  bool hourSeen = false, amPmSeen = false;
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    // A double-byte character is copied as literal text whole, so its trail byte is never read as
    // a format letter.
    if (vxCharLengthAt(f, int(i) + 1) == 2) {
      AddLiteral(info, f.substr(i, 2));
      previous = ' ';
      i += 2;
      continue;
    }
    char letter = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    if (letter >= 'A' && letter <= 'Z') {
      if (letter == 'M' && previous == 'H') letter = 'N';
      previous = letter;
    }
    // run counts repeats of the raw character, case included: "Dd" is two runs of one. Cases that
    // consume a fixed length set run themselves.
    size_t run = 1;
    while (i + run < f.size() && f[i + run] == c) ++run;
    switch (letter) {
      case 'E':
      case 'Y':
        // One or two letters give "YY", three or more "YYYY"; 'e' counts the same as 'y'.
        AddItem(info, fikYear, run > 2 ? "YYYY" : "YY");
        break;
      case 'G':
        // 'g' has no item kind; returning false makes vxParseDateTimeFormat discard everything
        // parsed so far.
        return false;
      case 'M':
        // Capped at four: "MMMMM" gives "MMMM", and the whole run is consumed.
        AddItem(info, fikMonth, String(std::min<size_t>(run, 4), 'M'));
        break;
      case 'D':
        // One to four 'd' stay a day item; exactly five expand to the short date format, six or
        // more to the long date format.
        if (run <= 4)
          AddItem(info, fikDay, String(run, 'D'));
        else if (!vxParseFormatSection(run == 5 ? vdFmtShortDateFormat(nullptr) : vdFmtLongDateFormat(nullptr), depth,
                                       info, amPmWithHour))
          return false;
        break;
      case 'H':
        AddItem(info, fikHour, String(std::min<size_t>(run, 2), 'H'));
        hourSeen = true;
        break;
      case 'N':
        AddItem(info, fikMinute, String(std::min<size_t>(run, 2), 'N'));
        break;
      case 'S':
        AddItem(info, fikSecond, String(std::min<size_t>(run, 2), 'S'));
        break;
      case 'T':
        // One 't' expands to the short time format, two or more to the long time format.
        if (!vxParseFormatSection(run == 1 ? vdFmtShortTimeFormat(nullptr) : vdFmtLongTimeFormat(nullptr), depth, info,
                                  amPmWithHour))
          return false;
        break;
      case 'Z':
        AddItem(info, fikMillisecond, String(std::min<size_t>(run, 3), 'Z'));
        break;
      // The same layout GetSourceFormat builds for DateTime: short date, a blank literal, long
      // time.
      case 'C':
        if (!vxParseFormatSection(vdFmtShortDateFormat(nullptr), depth, info, amPmWithHour)) return false;
        AddLiteral(info, " ");
        if (!vxParseFormatSection(vdFmtLongTimeFormat(nullptr), depth, info, amPmWithHour)) return false;
        break;
      case 'A':
        // The repeat count is discarded. The day-period forms are matched case-insensitively from
        // i, and "AAAA" is tried before "AAA" so the longer one wins. AM/PM and A/P keep the
        // format's own case in the item. A lone 'a' that fits no form becomes a literal.
        run = 1;
        if (StartsWithText(f, i, "AM/PM")) {
          AddItem(info, fikDayPeriod, f.substr(i, 5));
          amPmSeen = true;
          run = 5;
        } else if (StartsWithText(f, i, "A/P")) {
          AddItem(info, fikDayPeriod, f.substr(i, 3));
          amPmSeen = true;
          run = 3;
        } else if (StartsWithText(f, i, "AMPM")) {
          AddItem(info, fikDayPeriod, "AMPM");
          amPmSeen = true;
          run = 4;
        } else if (StartsWithText(f, i, "AAAA")) {
          AddItem(info, fikDay, "DDDD");
          run = 4;
        } else if (StartsWithText(f, i, "AAA")) {
          AddItem(info, fikDay, "DDD");
          run = 3;
        } else {
          AddLiteral(info, f.substr(i, 1));
        }
        break;
      // Separators store no text; the character comes from the format settings when masks are
      // built. run is reset so "//" gives two separator items.
      case '/':
        AddItem(info, fikDateSeparator, "");
        run = 1;
        break;
      case ':':
        AddItem(info, fikTimeSeparator, "");
        run = 1;
        break;
      // Text between two of the same quote character is literal. An unclosed quote makes the rest
      // of the format literal: for "h 'at" the literal is "at" and run reaches the end.
      case '"':
      case '\'': {
        const size_t close = f.find(c, i + 1);
        const size_t end = close == String::npos ? f.size() : close;
        AddLiteral(info, std::string_view(f).substr(i + 1, end - i - 1));
        run = end - i + (close == String::npos ? 0 : 1);
        break;
      }
      // Any other character, such as a blank or a letter with no meaning here like 'x', becomes
      // literal text.
      default:
        AddLiteral(info, f.substr(i, 1));
        run = 1;
        break;
    }
    i += run;
  }
  // Only a section that held an hour writes the flag, so among nested sections the last one with
  // an hour decides; an hour without a day period sets it false.
  if (hourSeen) amPmWithHour = amPmSeen;
  return true;
}

// The hour item, which AddItem keeps to one, gets "12" or "24" put before its text, so "HH"
// becomes "12HH"; BuildRegExprMask reads that prefix. Without an hour, day-period items are
// removed and their KindPresent cleared.
void TvxDateTimeFormatInfo::MarkHourClock(bool twelveHour) {
  const auto hour =
      std::find_if(ItemList.begin(), ItemList.end(), [](const auto& item) { return item.Kind == fikHour; });
  if (hour != ItemList.end()) {
    hour->Text = (twelveHour ? "12" : "24") + hour->Text;
  } else if (KindPresent[fikDayPeriod]) {
    std::erase_if(ItemList, [](const auto& item) { return item.Kind == fikDayPeriod; });
    KindPresent[fikDayPeriod] = false;
  }
}

namespace {

// --- Edit masks ---------------------------------------------------------------------------

// Runs of characters other than the apostrophe between apostrophes; an
// apostrophe as \'.
String QuoteRegExprText(std::string_view text) {
  // For example, "it's" becomes 'it' then \' then 's', giving 'it'\''s'. Empty text gives an empty
  // string.
  String quoted;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\'') {
      quoted += "\\'";
      ++i;
      continue;
    }
    const size_t end = std::min(text.find('\'', i), text.size());
    quoted += "'" + String(text.substr(i, end - i)) + "'";
    i = end;
  }
  return quoted;
}

// Behind a backslash a letter or a digit would name a character class or a
// group, and a blank is not allowed: those are quoted.
void vxAppendRegExprSeparator(String& mask, char separator) {
  // For example, '.' gives \. while a blank gives ' '.
  const bool alphaNumeric = (separator >= '0' && separator <= '9') || (separator >= 'A' && separator <= 'Z') ||
                            (separator >= 'a' && separator <= 'z');
  if (separator == ' ' || alphaNumeric)
    mask += QuoteRegExprText(std::string_view(&separator, 1));
  else
    mask += String("\\") + separator;
}

// Case-insensitive, so "am/pm" and "AM/PM" are the same form.
bool IsDayPeriodLetters(const String& text, std::string_view form) { return SameText(text, form); }

// The longer of the locale's two day-period words.
size_t DayPeriodWordLength() {
  // Read from the current settings on each call; with both words empty it is 0.
  return std::max(vdFmtTimeAMString(nullptr).size(), vdFmtTimePMString(nullptr).size());
}

}  // namespace

// Each item adds as many mask characters as vxFormatItemTextLength gives it, so a mask position is
// a text position. FindDateTimeFormatItemAt relies on this, so both switches change together. For
// example, day "DD", separator, month "MM", separator and year "YYYY" give "!99/99/9999;1; ". An
// empty item list, as after a failed parse, gives no mask.
String TvxFormatController::BuildStandardMask(const TvxDateTimeFormatInfo& info) const {
  if (info.ItemList.empty()) return String();
  String mask = "!";
  for (const TvxDateTimeFormatItem& item : info.ItemList) {
    switch (item.Kind) {
      case fikLiteral:
        // Every byte of a literal is escaped on its own, one mask character per byte, matching the
        // literal's length count.
        for (char c : item.Text) mask += String("\\") + c;
        break;
      case fikYear:
        mask += item.Text == "YY" ? "99" : "9999";
        break;
      case fikMonth:
      case fikDay:
        mask += item.Text.size() > 2 ? "lll" : "99";
        break;
      case fikHour:
      case fikMinute:
      case fikSecond:
        mask += "99";
        break;
      case fikMillisecond:
        break;
      case fikDayPeriod:
        // A/P takes one character, AM/PM two, and the locale's words as many as the longer word.
        if (IsDayPeriodLetters(item.Text, "A/P"))
          mask += "c";
        else if (IsDayPeriodLetters(item.Text, "AM/PM"))
          mask += "cc";
        else
          mask += String(DayPeriodWordLength(), 'c');
        break;
      case fikDateSeparator:
        mask += "/";
        break;
      case fikTimeSeparator:
        mask += ":";
        break;
    }
  }
  // Literals belong to the value; the blank is the placeholder.
  return mask + ";1; ";
}

namespace {

// Accepts a month number 1 to 12 with an optional leading zero, or any of the twelve names. Long
// names are used only for "MMMM"; every other month item, numeric ones included, accepts the short
// names.
String MonthExpression(bool longNames) {
  String names;
  for (int month = 1; month <= 12; ++month) {
    if (month > 1) names += "|";
    names += QuoteRegExprText(longNames ? vdFmtLongMonthName(nullptr, month) : vdFmtShortMonthName(nullptr, month));
  }
  return "((0?[1-9]|1[012])|(" + names + "))";
}

// The group is optional. With both locale words empty it adds nothing, and with one empty only the
// other is offered.
String DayPeriodExpression(const String& text) {
  if (IsDayPeriodLetters(text, "A/P")) return "(A|P)?";
  if (IsDayPeriodLetters(text, "AM/PM")) return "(AM|PM)?";
  const String am = vdFmtTimeAMString(nullptr), pm = vdFmtTimePMString(nullptr);
  if (am.empty() && pm.empty()) return String();
  if (am.empty() || pm.empty()) return "(" + QuoteRegExprText(am.empty() ? pm : am) + ")?";
  return "(" + QuoteRegExprText(am) + "|" + QuoteRegExprText(pm) + ")?";
}

}  // namespace

// datePart selects the date kinds (year, month, day, date separator) or the time kinds (hour,
// minute, second, day period, time separator). The other side's items add nothing, while literals
// are added in both parts. A separator character of '\0' adds nothing.
String TvxFormatController::BuildRegExprMask(const TvxDateTimeFormatInfo& info, bool datePart) const {
  String mask;
  for (const TvxDateTimeFormatItem& item : info.ItemList) {
    switch (item.Kind) {
      case fikLiteral:
        mask += QuoteRegExprText(item.Text);
        break;
      case fikYear:
        if (datePart) mask += item.Text == "YY" ? "\\d\\d" : "\\d\\d\\d\\d";
        break;
      case fikMonth:
        if (datePart) mask += MonthExpression(item.Text == "MMMM");
        break;
      case fikDay:
        // Accepts 1 to 31, with an optional 0, 1 or 2 before a non-zero digit, as in "09" or "29".
        if (datePart) mask += "([012]?[1-9]|[123]0|31)";
        break;
      case fikDateSeparator:
        if (datePart && vdFmtDateSeparator(nullptr) != '\0') vxAppendRegExprSeparator(mask, vdFmtDateSeparator(nullptr));
        break;
      case fikHour:
        // A "12" hour item accepts 1 to 12; any other hour item accepts 0 to 23.
        if (!datePart) mask += item.Text.starts_with("12") ? "(0?[1-9]|1[012])" : "([01]?\\d|2[0-3])";
        break;
      case fikMinute:
      case fikSecond:
        if (!datePart) mask += "[0-5]?\\d";
        break;
      case fikDayPeriod:
        if (!datePart) mask += DayPeriodExpression(item.Text);
        break;
      case fikTimeSeparator:
        if (!datePart && vdFmtTimeSeparator(nullptr) != '\0') vxAppendRegExprSeparator(mask, vdFmtTimeSeparator(nullptr));
        break;
      case fikMillisecond:
        break;
    }
  }
  return mask;
}

namespace {

// The mask, or one of the smart-input words (read afresh, so that
// translations count) with an optional signed day count. "now", the last
// word, only where a time may follow.
String vxAppendSmartInputAlternatives(const String& mask, bool withNow) {
  // Builds (mask)|(words) followed by an optional sign and one to four digits. The offset binds to
  // the words branch only, so a word followed by +3 matches, and a typed date never takes an
  // offset.
  std::vector<String> words = vxSmartInputWords();
  if (!withNow) words.pop_back();
  String alternatives;
  for (const String& word : words) {
    // A translation may leave a word empty: it stands for nothing.
    if (word.empty()) continue;
    if (!alternatives.empty()) alternatives += "|";
    alternatives += QuoteRegExprText(word);
  }
  return "(" + mask + ")|(" + alternatives + ")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}

}  // namespace

// Writes the items back in the runtime's lower-case format letters. Hour is always "hh", whatever
// its 12 or 24 prefix. Month and day items of three or four letters both become three letters. For
// example, the items above give "dd/mm/yyyy".
String TvxFormatController::BuildMaskDisplayFormat(const TvxDateTimeFormatInfo& info) const {
  String format;
  for (const TvxDateTimeFormatItem& item : info.ItemList) {
    switch (item.Kind) {
      case fikLiteral: {
        // A literal that holds an apostrophe goes between double quotes.
        const char quote = item.Text.find('\'') == String::npos ? '\'' : '"';
        format += quote + item.Text + quote;
        break;
      }
      case fikYear:
        format += LowerCase(item.Text);
        break;
      case fikMonth:
        format += item.Text.size() > 2 ? "mmm" : "mm";
        break;
      case fikDay:
        format += item.Text.size() > 2 ? "ddd" : "dd";
        break;
      case fikHour:
        format += "hh";
        break;
      case fikMinute:
        format += "nn";
        break;
      case fikSecond:
        format += "ss";
        break;
      case fikMillisecond:
        break;
      case fikDayPeriod:
        format += LowerCase(item.Text);
        break;
      case fikDateSeparator:
        format += "/";
        break;
      case fikTimeSeparator:
        format += ":";
        break;
    }
  }
  return format;
}

// --- Currency ---------------------------------------------------------------------------

namespace {

// Only the symbol and the one placement field are set on a fresh TFormatSettings before
// PlaceCurrency lays them around number.
String PlaceCurrencyPart(const String& symbol, const String& number, bool negative, int placement) {
  TFormatSettings layout;
  layout.CurrencyString = symbol;
  (negative ? layout.NegCurrFormat : layout.CurrencyFormat) = placement;
  return PlaceCurrency(number, negative, layout);
}

}  // namespace

String vxPositiveCurrencyFormat(const String& symbol, const String& number, int currencyFormat) {
  // Only placements 0 to 3 are accepted; any other value gives an empty string.
  if (currencyFormat < 0 || currencyFormat > 3) return String();
  return PlaceCurrencyPart(symbol, number, false, currencyFormat);
}

String vxNegativeCurrencyFormat(const String& symbol, const String& number, int negCurrFormat) {
  // Only placements 0 to 15 are accepted; any other value gives an empty string.
  if (negCurrFormat < 0 || negCurrFormat > 15) return String();
  return PlaceCurrencyPart(symbol, number, true, negCurrFormat);
}

// The number with the currency decimals, the symbol (its commas and points
// quoted, so that they stay text) laid around it as the locale places it.
String TvxFormatController::BuildCurrencyDisplayFormat() const {
  // For example, two currency decimals give ",0.00", while zero or a negative count gives ",0.". A
  // symbol "Fr." becomes "Fr'.'". A placement out of range leaves its side of the ';' empty.
  const String number = ",0." + String(size_t(std::max(0, vdFmtCurrencyDecimals(nullptr))), '0');
  String symbol;
  for (char c : vdFmtCurrencyString(nullptr)) {
    if (c == ',' || c == '.')
      symbol += String("'") + c + "'";
    else
      symbol += c;
  }
  return vxPositiveCurrencyFormat(symbol, number, vdFmtCurrencyFormat(nullptr)) + ";" +
         vxNegativeCurrencyFormat(symbol, number, vdFmtNegCurrFormat(nullptr));
}

namespace {

// Null until the first controller's first rebuild; the destructor of that controller sets it back
// to null.
TvxFormatController* instance = nullptr;

}  // namespace

// info is reset before parsing and again on failure, so a format holding 'g' yields an empty item
// list and, from it, empty standard masks. An empty format parses as "C": short date, blank, long
// time.
void vxParseDateTimeFormat(const String& format, TvxDateTimeFormatInfo& info) {
  info = {};
  bool amPmWithHour = false;
  if (!vxParseFormatSection(format.empty() ? "C" : format, 0, info, amPmWithHour)) {
    info = {};
    return;
  }
  info.MarkHourClock(amPmWithHour);
}

// Must give, item by item, the number of characters BuildStandardMask writes. Month and day items
// longer than two letters count 3, as the mask's "lll".
int vxFormatItemTextLength(const TvxDateTimeFormatItem& item) {
  switch (item.Kind) {
    case fikLiteral:
      return int(item.Text.size());
    case fikYear:
      return item.Text == "YY" ? 2 : 4;
    case fikMonth:
    case fikDay:
      return item.Text.size() > 2 ? 3 : 2;
    case fikHour:
    case fikMinute:
    case fikSecond:
      return 2;
    case fikMillisecond:
      return 0;
    case fikDayPeriod:
      if (IsDayPeriodLetters(item.Text, "A/P")) return 1;
      if (IsDayPeriodLetters(item.Text, "AM/PM")) return 2;
      return int(DayPeriodWordLength());
    case fikDateSeparator:
    case fikTimeSeparator:
      return 1;
  }
  // Reached only for a value outside the enumeration.
  return 0;
}

// --- The controller -----------------------------------------------------------------------

TvxFormatController::TvxFormatController() {
  // The rebuild runs before subscribing, and it publishes this object as the shared one when none
  // exists yet.
  RebuildFormats();
  vdResStringRepositoryInstance().AddListener(this);
}

TvxFormatController::~TvxFormatController() {
  // Unsubscribing comes first, so no repository notice reaches an object that is partly torn down.
  vdResStringRepositoryInstance().RemoveListener(this);
  listeners_.Clear();
  DeallocateWindow();
  // A controller that was published and goes leaves no reference behind.
  if (instance == this) instance = nullptr;
}

void TvxFormatController::AddChangeListener(IvxFormatChangeObserver* listener) {
  // A null or already present listener is ignored; the window is allocated when the first listener
  // joins.
  if (!listener || listeners_.IndexOf(listener) >= 0) return;
  if (listeners_.Count() == 0) AllocateWindow();
  listeners_.Add(listener);
}

void TvxFormatController::RemoveChangeListener(IvxFormatChangeObserver* listener) {
  // The window is freed only when a present listener leaves and none remains; removing an unknown
  // listener changes nothing.
  if (listeners_.Remove(listener) && listeners_.Count() == 0) DeallocateWindow();
}

void TvxFormatController::HandleTranslationChange() {
  // Rebuilds before notifying so every listener reads the new formats.
  RebuildFormats();
  NotifyFormatChanged();
}

// A listener that leaves (or makes another leave) while being told is safe:
// the walk skips listeners removed on the way.
void TvxFormatController::NotifyFormatChanged() {
  listeners_.ForEach([](IvxFormatChangeObserver& listener) { listener.FormatChanged(); });
}

void TvxFormatController::NotifyTimeChanged() {
  listeners_.ForEach([](IvxFormatChangeObserver& listener) {
    // Only listeners that also derive from IvxTimeChangeObserver are told.
    if (auto* observer = dynamic_cast<IvxTimeChangeObserver*>(&listener)) observer->TimeChanged();
  });
}

// Date reads the short date format, Time the long time format, and DateTime both joined by a
// blank.
String TvxFormatController::GetSourceFormat(TSourceFormat part) {
  switch (part) {
    case TSourceFormat::Date:
      return vdFmtShortDateFormat(nullptr);
    case TSourceFormat::Time:
      return vdFmtLongTimeFormat(nullptr);
    case TSourceFormat::DateTime:
      break;
  }
  return vdFmtShortDateFormat(nullptr) + " " + vdFmtLongTimeFormat(nullptr);
}

void TvxFormatController::RebuildFormats() {
  // The first controller is the shared one from its first rebuild on, so
  // that what the rebuild calls finds it.
  if (!instance) instance = this;
  // A value set explicitly survives rebuilds; otherwise it is recomputed from the current
  // settings.
  if (!currencyDisplayFormatIsExplicit_) currencyDisplayFormat_ = BuildCurrencyDisplayFormat();
  BuildDateTimeMasks();
}

// All three formats are parsed before any mask is built. The date part of the regular expression
// is built once and reused. The date mask offers the smart-input words without "now". The
// date-time mask adds the time part as an optional group after a blank and offers "now" as well.
void TvxFormatController::BuildDateTimeMasks() {
  vxParseDateTimeFormat(GetSourceFormat(TSourceFormat::Date), parsedDateFormat_);
  vxParseDateTimeFormat(GetSourceFormat(TSourceFormat::Time), parsedTimeFormat_);
  vxParseDateTimeFormat(GetSourceFormat(TSourceFormat::DateTime), parsedDateTimeFormat_);
  if (!dateMaskStandardIsExplicit_) dateMaskStandard_ = BuildStandardMask(parsedDateFormat_);
  const String datePart = BuildRegExprMask(parsedDateFormat_, true);
  if (!dateMaskRegExprIsExplicit_) dateMaskRegExpr_ = vxAppendSmartInputAlternatives(datePart, false);
  if (!dateTimeMaskRegExprIsExplicit_)
    dateTimeMaskRegExpr_ =
        vxAppendSmartInputAlternatives(datePart + " ' '(" + BuildRegExprMask(parsedTimeFormat_, false) + ")?", true);
  if (!dateTimeMaskStandardIsExplicit_) dateTimeMaskStandard_ = BuildStandardMask(parsedDateTimeFormat_);
  // Display formats have no explicit flag and are rebuilt every time.
  dateMaskDisplayFormat_ = BuildMaskDisplayFormat(parsedDateFormat_);
  dateTimeMaskDisplayFormat_ = BuildMaskDisplayFormat(parsedDateTimeFormat_);
}

int TvxFormatController::GetWeekStartDay() const { return vdWeekStartDay(); }

// position is 1-based; items lie end to end with their vxFormatItemTextLength lengths. For
// "dd/mm/yyyy", day is 1-2, separator 3, month 4-5, separator 6 and year 7-10. Position 5 finds
// the month with Start 4 and Length 2, and position 11 returns false. Zero-length millisecond
// items are never found.
bool TvxFormatController::FindDateTimeFormatItemAt(const TvxDateTimeFormatInfo& info, int position,
                                                   TvxDateTimeFormatItemPos& found) {
  if (position < 1) return false;
  int start = 1;
  for (const TvxDateTimeFormatItem& item : info.ItemList) {
    const int length = vxFormatItemTextLength(item);
    if (start + length > position) {
      found.Kind = item.Kind;
      found.Start = start;
      found.Length = length;
      found.DayPeriodForm = 0;
      // DayPeriodForm is 0 for A/P, 1 for AM/PM and 2 for the locale's words; other kinds keep 0.
      if (item.Kind == fikDayPeriod)
        found.DayPeriodForm = IsDayPeriodLetters(item.Text, "A/P") ? 0 : IsDayPeriodLetters(item.Text, "AM/PM") ? 1 : 2;
      return true;
    }
    start += length;
  }
  return false;
}

int TvxFormatController::GetDateTimeFormatTextLength(const TvxDateTimeFormatInfo& info) {
  int length = 0;
  // For "dd/mm/yyyy" the sum is 10.
  for (const TvxDateTimeFormatItem& item : info.ItemList) length += vxFormatItemTextLength(item);
  return length;
}

TvxFormatController& vxFormatControllerInstance() {
  // The constructor's rebuild publishes it.
  if (!instance) new TvxFormatController;
  return *instance;
}

// Null before first use and after vxFormatsFinalize.
TvxFormatController* vxFormatControllerIfMade() { return instance; }

// Nothing happens at start-up; the controller is made on first use.
void vxFormatsInitialize() {}

// The destructor resets instance to null, so a later vxFormatControllerInstance call makes a new
// controller. If none was made, this deletes null, which does nothing.
void vxFormatsFinalize() { delete instance; }
