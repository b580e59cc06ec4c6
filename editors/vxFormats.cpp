#include "editors/vxFormats.h"

#include <algorithm>
#include <memory>

#include "foundation/vdCore.h"

namespace {

// A format is read section by section: "ddddd", "dddddd", "t", "tt" and
// "c" read another format in place, one level deep only, so that a format
// that names itself ends.
class TFormatParser {
 public:
  explicit TFormatParser(TvxDateTimeFormatInfo& info) : info_(info) {}
  bool Section(const String& format, int depth);
  bool AmPmWithHour() const { return amPmWithHour_; }

 private:
  void Add(TvxFormatItemKind kind, const String& text);
  void AddLiteral(std::string_view text);

  TvxDateTimeFormatInfo& info_;
  bool amPmWithHour_ = false;
};

void TFormatParser::Add(TvxFormatItemKind kind, const String& text) {
  // Each of year to day period once; literals and separators any number.
  const bool once = kind >= fikYear && kind <= fikDayPeriod;
  if (once && info_.KindPresent[kind]) return;
  info_.KindPresent[kind] = true;
  info_.ItemList.push_back({kind, text});
}

void TFormatParser::AddLiteral(std::string_view text) {
  if (!info_.ItemList.empty() && info_.ItemList.back().Kind == fikLiteral)
    info_.ItemList.back().Text += text;
  else
    Add(fikLiteral, String(text));
}

bool StartsWithText(std::string_view s, size_t at, std::string_view prefix) {
  return s.size() - at >= prefix.size() && SameText(s.substr(at, prefix.size()), prefix);
}

bool TFormatParser::Section(const String& f, int depth) {
  if (depth == 2) return true;
  ++depth;
  char previous = ' ';
  bool hourSeen = false, amPmSeen = false;
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (vdIsAnsiLeadByte(uint8_t(c)) && i + 1 < f.size()) {
      AddLiteral(f.substr(i, 2));
      previous = ' ';
      i += 2;
      continue;
    }
    char letter = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    if (letter >= 'A' && letter <= 'Z') {
      if (letter == 'M' && previous == 'H') letter = 'N';
      previous = letter;
    }
    size_t run = 1;
    while (i + run < f.size() && f[i + run] == c) ++run;
    switch (letter) {
      case 'E':
      case 'Y':
        Add(fikYear, run > 2 ? "YYYY" : "YY");
        break;
      case 'G':
        return false;
      case 'M':
        Add(fikMonth, String(std::min<size_t>(run, 4), 'M'));
        break;
      case 'D':
        if (run <= 4)
          Add(fikDay, String(run, 'D'));
        else if (!Section(run == 5 ? vdFmtShortDateFormat(nullptr) : vdFmtLongDateFormat(nullptr), depth))
          return false;
        break;
      case 'H':
        Add(fikHour, String(std::min<size_t>(run, 2), 'H'));
        hourSeen = true;
        break;
      case 'N':
        Add(fikMinute, String(std::min<size_t>(run, 2), 'N'));
        break;
      case 'S':
        Add(fikSecond, String(std::min<size_t>(run, 2), 'S'));
        break;
      case 'T':
        if (!Section(run == 1 ? vdFmtShortTimeFormat(nullptr) : vdFmtLongTimeFormat(nullptr), depth)) return false;
        break;
      case 'Z':
        Add(fikMillisecond, String(std::min<size_t>(run, 3), 'Z'));
        break;
      case 'C':
        if (!Section(vdFmtShortDateFormat(nullptr), depth)) return false;
        AddLiteral(" ");
        if (!Section(vdFmtLongTimeFormat(nullptr), depth)) return false;
        break;
      case 'A':
        run = 1;
        if (StartsWithText(f, i, "AM/PM")) {
          Add(fikDayPeriod, f.substr(i, 5));
          amPmSeen = true;
          run = 5;
        } else if (StartsWithText(f, i, "A/P")) {
          Add(fikDayPeriod, f.substr(i, 3));
          amPmSeen = true;
          run = 3;
        } else if (StartsWithText(f, i, "AMPM")) {
          Add(fikDayPeriod, "AMPM");
          amPmSeen = true;
          run = 4;
        } else if (StartsWithText(f, i, "AAAA")) {
          Add(fikDay, "DDDD");
          run = 4;
        } else if (StartsWithText(f, i, "AAA")) {
          Add(fikDay, "DDD");
          run = 3;
        } else {
          AddLiteral(f.substr(i, 1));
        }
        break;
      case '/':
        Add(fikDateSeparator, "");
        run = 1;
        break;
      case ':':
        Add(fikTimeSeparator, "");
        run = 1;
        break;
      case '"':
      case '\'': {
        const size_t close = f.find(c, i + 1);
        const size_t end = close == String::npos ? f.size() : close;
        AddLiteral(std::string_view(f).substr(i + 1, end - i - 1));
        run = end - i + (close == String::npos ? 0 : 1);
        break;
      }
      default:
        AddLiteral(f.substr(i, 1));
        run = 1;
        break;
    }
    i += run;
  }
  if (hourSeen) amPmWithHour_ = amPmSeen;
  return true;
}

// The hour says which clock it counts; a day period without an hour goes.
void MarkHourClock(TvxDateTimeFormatInfo& info, bool twelveHour) {
  auto& items = info.ItemList;
  const auto hour = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.Kind == fikHour; });
  if (hour != items.end()) {
    hour->Text = (twelveHour ? "12" : "24") + hour->Text;
  } else if (info.KindPresent[fikDayPeriod]) {
    std::erase_if(items, [](const auto& item) { return item.Kind == fikDayPeriod; });
    info.KindPresent[fikDayPeriod] = false;
  }
}

// A format for FormatDateTime that writes a date in the masks' layout.
String BuildMaskDisplayFormat(const TvxDateTimeFormatInfo& info) {
  String format;
  for (const TvxDateTimeFormatItem& item : info.ItemList) {
    switch (item.Kind) {
      case fikLiteral:
        format += "'" + item.Text + "'";
        break;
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

std::unique_ptr<TvxFormatController>& Instance() {
  static std::unique_ptr<TvxFormatController> instance;
  return instance;
}

}  // namespace

void vxParseDateTimeFormat(const String& format, TvxDateTimeFormatInfo& info) {
  info = {};
  TFormatParser parser(info);
  if (!parser.Section(format.empty() ? "C" : format, 0)) {
    info = {};
    return;
  }
  MarkHourClock(info, parser.AmPmWithHour());
}

TvxFormatController::TvxFormatController() { RebuildFormats(); }

void TvxFormatController::RebuildFormats() {
  const String date = vdFmtShortDateFormat(nullptr), time = vdFmtLongTimeFormat(nullptr);
  vxParseDateTimeFormat(date, parsedDateFormat_);
  vxParseDateTimeFormat(time, parsedTimeFormat_);
  vxParseDateTimeFormat(date + " " + time, parsedDateTimeFormat_);
  dateMaskDisplayFormat_ = BuildMaskDisplayFormat(parsedDateFormat_);
  dateTimeMaskDisplayFormat_ = BuildMaskDisplayFormat(parsedDateTimeFormat_);
}

int TvxFormatController::GetWeekStartDay() const { return vdWeekStartDay(); }

TvxFormatController& vxFormatControllerInstance() {
  if (!Instance()) Instance() = std::make_unique<TvxFormatController>();
  return *Instance();
}
