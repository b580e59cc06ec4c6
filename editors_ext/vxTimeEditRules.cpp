// The text of a time is fixed: "hh:nn:ss", "hh:nn" or "hh", then in
// 12-hour mode a space and the suffix. Each item is two characters at
// positions 1, 4 and 7; the suffix starts at 10, 7 or 4. A first digit
// that would make its item leave the item's range is corrected where a
// person most likely meant something else (a 7 typed as the first hour
// digit means 07); a second digit that would do so turns the first into a
// zero (a 5 typed after the 2 of the hours gives 05). A suffix is typed
// letter by letter until the letter that tells AM from PM picks the whole
// string.
#include "editors_ext/vxTimeEditRules.h"

#include <algorithm>
#include <cmath>

#include "platform/FormatSettings.h"

namespace {

// The display format and mask of each format in 12-hour mode, then in
// 24-hour mode; the 12-hour masks follow the locale.
String vxTimeEditFormats[12] = {
    "hh:nn:ss ampm", "00:00:00 LL;1;0", "hh:nn:ss", "00:00:00;1;0", "hh:nn ampm", "00:00 LL;1;0",
    "hh:nn",         "00:00;1;0",       "hh ampm",  "00 LL;1;0",    "hh",         "00;1;0"};

String& FormatEntry(TvxTimeEditTimeFormat format, bool use24Hour, bool mask) {
  return vxTimeEditFormats[int(format) * 4 + (use24Hour ? 2 : 0) + (mask ? 1 : 0)];
}

int Digits(std::string_view text, size_t at) {
  if (text.size() < at + 2) return 0;
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return (a - '0') * 10 + (b - '0');
}

bool SameLetter(char a, char b) { return AnsiUpperCase(String(1, a)) == AnsiUpperCase(String(1, b)); }

// The first 1-based position where the AM and PM strings differ ignoring
// case; the shorter length + 1 when one begins the other; -1 when equal.
int SuffixDecision(const String& am, const String& pm) {
  const size_t common = std::min(am.size(), pm.size());
  for (size_t i = 0; i < common; ++i)
    if (!SameLetter(am[i], pm[i])) return int(i) + 1;
  return am.size() == pm.size() ? -1 : int(common) + 1;
}

bool CheckSuffixChar(String& text, int& caret, char& c, int start) {
  const String& am = FormatSettings().TimeAMString;
  const String& pm = FormatSettings().TimePMString;
  const int decision = SuffixDecision(am, pm);
  const int q = caret + 1;
  const int inSuffix = q - start;  // 0-based index into the suffix
  auto letterOf = [&](const String& s) { return inSuffix >= 0 && inSuffix < int(s.size()) ? s[size_t(inSuffix)] : 0; };
  if (q < start + decision - 1) {
    const char a = letterOf(am);
    if (a == 0 || !SameLetter(c, a)) return false;
    c = a;
    return true;
  }
  if (q > start + decision - 1) {
    if (size_t(caret) >= text.size() || !SameLetter(c, text[size_t(caret)])) return false;
    c = text[size_t(caret)];
    return true;
  }
  const char a = letterOf(am), p = letterOf(pm);
  const String* chosen = a != 0 && SameLetter(c, a) ? &am : p != 0 && SameLetter(c, p) ? &pm : nullptr;
  if (!chosen) return false;
  const size_t from = size_t(start - 1);
  if (text.size() < from) text.resize(from, ' ');
  text.replace(from, std::min(chosen->size(), text.size() - from), *chosen);
  caret = std::min(start + 2, int(text.size()));
  c = 0;
  return true;
}

// A first digit that takes the item out of its range, always accepted: a
// zero shifts the old first digit to the second place; a digit above the
// first digit of the maximum means 0 and that digit, which goes on to the
// second place; any other starts the item with a zero after it.
void CorrectFirstDigit(String& text, int& caret, char& c, size_t first, int max) {
  if (c == '0') {
    text[first + 1] = text[first];
    text[first] = '0';
    c = 0;
  } else if (c - '0' > max / 10) {
    text[first] = '0';  // the digit goes on to the second place
  } else {
    text[first] = c;
    text[first + 1] = '0';
    c = 0;
  }
  ++caret;
}

// Out of range at the second digit: the digit typed is the one meant, so
// the first becomes a zero (25 hours is 05); a zero that leaves no hour at
// all in 12-hour mode is refused.
bool CorrectSecondDigit(String& text, char c, size_t first) {
  if (c == '0') return false;
  text[first] = '0';
  return true;
}

bool CheckDigitChar(String& text, int& caret, char& c, const TvxTimeEditItemInfo& info) {
  if (c < '0' || c > '9') return false;
  const size_t first = size_t(info.Start - 1);
  if (text.size() < first + 2) text.resize(first + 2, '0');
  const bool atFirst = size_t(caret) == first;
  String item = text.substr(first, 2);
  item[atFirst ? 0 : 1] = c;
  const int value = (item[0] >= '0' && item[0] <= '9' ? (item[0] - '0') * 10 : 0) + (item[1] - '0');
  const bool twelveHour = info.Kind == tiHour && !info.Use24Hour;
  const int min = twelveHour ? 1 : 0;
  const int max = info.Kind == tiHour ? (info.Use24Hour ? 23 : 12) : 59;
  if (value >= min && value <= max) return true;
  if (atFirst) {
    CorrectFirstDigit(text, caret, c, first, max);
    return true;
  }
  return CorrectSecondDigit(text, c, first);
}

// The suffix of a 12-hour text as the locale writes it: its AM string when
// the rest of the text holds it, else its PM string.
String NormalizeSuffix(std::string_view rest) {
  const String& am = FormatSettings().TimeAMString;
  return !am.empty() && rest.find(am) != std::string_view::npos ? am : FormatSettings().TimePMString;
}

}  // namespace

const String& vxTimeEditDisplayFormat(TvxTimeEditTimeFormat format, bool use24Hour) {
  return FormatEntry(format, use24Hour, false);
}

const String& vxTimeEditMask(TvxTimeEditTimeFormat format, bool use24Hour) { return FormatEntry(format, use24Hour, true); }

void BuildTwelveHourMasks() {
  const String noon = FormatDateTime("hh:mm:ss AMPM", 1.5);
  String suffix;
  for (size_t i = 8; i < noon.size(); ++i) suffix += noon[i] == ' ' ? ' ' : 'c';
  while (!suffix.empty() && suffix.back() == ' ') suffix.pop_back();
  const size_t kept[] = {8, 5, 2};
  for (TvxTimeEditTimeFormat f : {tfHourMinSec, tfHourMin, tfHour}) {
    String& mask = FormatEntry(f, false, true);
    mask = mask.substr(0, kept[f]) + suffix + ";1;0";
  }
}

uint8_t vxTimeItemKind(int position, TvxTimeEditTimeFormat format, bool use24Hour, int maxLength) {
  int p = position;
  if (maxLength > 0 && maxLength < p) p = maxLength;
  if (!use24Hour && p > 8 - int(format) * 3) return tiSuffix;
  const String f = UpperCase(vxTimeEditDisplayFormat(format, use24Hour));
  const int length = int(f.size());
  p = std::clamp(p, 1, length);
  if (f[size_t(p - 1)] != 'H' && f[size_t(p - 1)] != 'N' && f[size_t(p - 1)] != 'S') p = std::min(p + 1, length);
  const char letter = f[size_t(p - 1)];
  return letter == 'H' ? tiHour : letter == 'N' ? tiMinute : tiSecond;
}

TvxTimeEditItemInfo vxTimeItemInfo(int position, TvxTimeEditTimeFormat format, bool use24Hour, int maxLength) {
  TvxTimeEditItemInfo info;
  info.Kind = vxTimeItemKind(position, format, use24Hour, maxLength);
  info.Start = info.Kind == tiSuffix ? vxTimeSuffixStart(format) : info.Kind * 3 + 1;
  info.Use24Hour = use24Hour;
  return info;
}

int vxTimeTextToSeconds(std::string_view text, TvxTimeEditTimeFormat format, bool use24Hour) {
  int hours = Digits(text, 0);
  if (!use24Hour) hours %= 12;
  int seconds = hours * kvxTimeHourStep;
  if (format != tfHour) seconds += Digits(text, 3) * kvxTimeMinuteStep;
  if (format == tfHourMinSec) seconds += Digits(text, 6);
  const String& pm = FormatSettings().TimePMString;
  if (!use24Hour && !pm.empty() && text.ends_with(pm)) seconds += kvxTimeSuffixStep;
  return seconds;
}

double vxTimeSpinIncrement(uint8_t itemKind, double increment, int seconds) {
  switch (itemKind) {
    case tiHour: return kvxTimeHourStep * increment;
    case tiMinute: return kvxTimeMinuteStep * increment;
    case tiSecond: return kvxTimeSecondStep * increment;
    default: break;
  }
  return seconds >= kvxTimeSuffixStep ? -kvxTimeSuffixStep : kvxTimeSuffixStep;
}

int vxTimeToSeconds(TDateTime value) {
  const double day = std::fabs(value - std::trunc(value));
  return std::min(kvxSecondsPerDay - 1, int(std::lround(day * kvxSecondsPerDay)));
}

TvxTimeSelection vxTimeSpinSelection(std::string_view text, int caret, uint8_t caretItem, TvxTimeEditTimeFormat format,
                                     bool use24Hour) {
  if (caretItem != tiSuffix) return {caret < 2 ? 1 : caret <= 4 ? 4 : 7, 1};
  size_t start = size_t(9 - int(format) * 3);
  while (start < text.size() && text[start] == ' ') ++start;
  const bool pm = vxTimeTextToSeconds(text, format, use24Hour) >= kvxTimeSuffixStep;
  const String& next = pm ? FormatSettings().TimeAMString : FormatSettings().TimePMString;
  return {int(start), int(next.size())};
}

TDateTime vxTimeTextToTime(std::string_view text, TvxTimeEditTimeFormat format, bool use24Hour) {
  const int suffixStart = 9 - int(format) * 3;
  String s(use24Hour ? text : text.substr(0, std::min(text.size(), size_t(suffixStart - 1))));
  if (s.size() == 2) s += ":00";
  if (!use24Hour) {
    const std::string_view rest = text.size() >= size_t(suffixStart) ? text.substr(size_t(suffixStart - 1)) : "";
    s += NormalizeSuffix(rest);
  }
  TDateTime time = 0;
  if (Trim(s).empty() || !TryStrToTime(s, time)) return 0;
  return time;
}

String vxFormatTimeText(TDateTime value, bool focused, TvxTimeEditTimeFormat format, bool use24Hour, bool showDate,
                        bool useTimeFormatWhenUnfocused) {
  const bool withDate = value != 0 && showDate && int64_t(value) != 0;
  if (focused || (useTimeFormatWhenUnfocused && !withDate))
    return TrimRight(FormatDateTime(vxTimeEditDisplayFormat(format, use24Hour), value));
  return TrimRight(withDate ? DateTimeToStr(value) : TimeToStr(value));
}

bool CheckTimeItemChar(String& text, int& caret, char& c, const TvxTimeEditItemInfo& info) {
  if (info.Kind == tiSuffix) return CheckSuffixChar(text, caret, c, info.Start);
  return CheckDigitChar(text, caret, c, info);
}
