/*
 * Backs the core services with process-wide state held in function-local statics: the resource
 * string repository, made on first request and freed by vdCoreFinalize; the OS version flags,
 * computed from the system's version on first use and recomputed by vdCoreInitialize; and a
 * replaceable soft-assertion handler. Products keep their strings sorted by name, so lookups are
 * binary searches. The repository tells its listeners after each replace or restore. The rest are
 * small conversions, thin readers of the process's format settings, memory helpers and a stream
 * writer.
 */
#include "vdCore.h"

#include <algorithm>
#include <cstring>

#include "platform/Streams.h"

namespace {

// Held through a pointer so vdCoreFinalize can free the repository while the holder itself lives
// on; a later vdResStringRepositoryInstance then makes a new one.
std::unique_ptr<TvdResourceStringsRepository>& Repository() {
  static std::unique_ptr<TvdResourceStringsRepository> instance;
  return instance;
}

TvdOSFlags& Flags() {
  // Filled on the first call with the system's version; vdCoreInitialize and vdSetOSFlags
  // overwrite it later.
  static TvdOSFlags flags = vdComputeOSFlags(vdReadOSVersion());
  return flags;
}

// Empty until vdSetSoftAssertHandler sets one; while it is empty, failures go to
// vdReportSoftAssert.
TvdSoftAssertHandler& SoftAssertHandler() {
  static TvdSoftAssertHandler handler;
  return handler;
}

}  // namespace

// Reports a failed soft assertion where a developer sees it.
void vdReportSoftAssert(std::string_view message);

// --- Resource strings -------------------------------------------------------------

TvdProductResourceStrings::TvdProductResourceStrings(String name, const TInitProc& init) : name_(std::move(name)) {
  if (init) init(*this);
}

void TvdProductResourceStrings::AddString(const String& name, TvdResourceString* text) {
  // upper_bound places a name already present after its equals, so the list stays sorted and the
  // earlier entry stays first.
  auto at = std::upper_bound(names_.begin(), names_.end(), name,
                             [](const String& n, const auto& entry) { return n < entry.first; });
  names_.insert(at, {name, text});
}

TvdResourceString* TvdProductResourceStrings::Find(std::string_view name) const {
  // lower_bound lands on the first entry not below name, which counts only when it is equal, so
  // among duplicate names the first added is found.
  auto at = std::lower_bound(names_.begin(), names_.end(), name,
                             [](const auto& entry, std::string_view n) { return entry.first < n; });
  return at != names_.end() && at->first == name ? at->second : nullptr;
}

void TvdResourceStringsRepository::RegisterProduct(const String& name,
                                                   const TvdProductResourceStrings::TInitProc& init) {
  products_.push_back(std::make_unique<TvdProductResourceStrings>(name, init));
}

void TvdResourceStringsRepository::UnregisterProduct(const String& name) {
  // IndexOfProduct gives the first exact match, so only one of several same-named products goes;
  // an unknown name changes nothing.
  const int index = IndexOfProduct(name);
  if (index >= 0) products_.erase(products_.begin() + index);
}

int TvdResourceStringsRepository::IndexOfProduct(std::string_view name) const {
  for (size_t i = 0; i < products_.size(); ++i)
    if (products_[i]->Name() == name) return int(i);
  return -1;
}

bool TvdResourceStringsRepository::ReplaceString(std::string_view name, const String& text) {
  bool found = false;
  // Find gives each product's first string of that name, so at most one string per product
  // changes; listeners are told once after the loop, and not at all when nothing matched.
  for (auto& product : products_)
    if (TvdResourceString* s = product->Find(name)) {
      s->Text = text;
      found = true;
    }
  if (found) NotifyListeners();
  return found;
}

void TvdResourceStringsRepository::RestoreStrings() {
  for (auto& product : products_)
    for (int i = 0; i < product->Count(); ++i) product->Strings(i)->Text = product->Strings(i)->Original;
  // Listeners are told even when there are no products.
  NotifyListeners();
}

void TvdResourceStringsRepository::NotifyListeners() {
  listeners_.ForEach([](IvdResourceStringsListener& l) { l.TranslationChanged(); });
}

TvdResourceStringsRepository& vdResStringRepositoryInstance() {
  auto& r = Repository();
  if (!r) r = std::make_unique<TvdResourceStringsRepository>();
  return *r;
}

// --- Version flags ------------------------------------------------------------------

TvdOSFlags vdComputeOSFlags(const TvdOSVersion& v) {
  TvdOSFlags f;
  f.Version = v;
  // For platform 2 and version 5.1, NTFamily, WinXP, Win2000Up, WinXPUp and Win2000OrXP hold,
  // while Win2000 does not.
  f.OS9xFamily = v.Win32Platform == 1;
  f.Win95 = f.OS9xFamily && v.Win32MinorVersion == 0;
  f.Win98 = f.OS9xFamily && v.Win32MinorVersion == 10;
  f.WinMe = f.OS9xFamily && v.Win32MinorVersion == 90;
  f.NTFamily = v.Win32Platform == 2;
  f.Win2000 = f.NTFamily && v.Win32MajorVersion == 5 && v.Win32MinorVersion == 0;
  f.Win2000Up = f.NTFamily && v.Win32MajorVersion >= 5;
  f.WinXP = f.NTFamily && v.Win32MajorVersion == 5 && v.Win32MinorVersion > 0;
  f.WinXPUp = f.NTFamily && v.Win32MajorVersion >= 5 && !f.Win2000;
  f.Win2000OrXP = f.Win2000 || f.WinXP;
  // Vista holds for every 6.x, so version 6.1 sets Vista, VistaUp and Win7 together, while version
  // 10.0 sets only VistaUp of these three.
  f.Vista = f.NTFamily && v.Win32MajorVersion == 6;
  f.VistaUp = f.NTFamily && v.Win32MajorVersion >= 6;
  f.Win7 = f.NTFamily && v.Win32MajorVersion == 6 && v.Win32MinorVersion == 1;
  f.Wow64 = v.Wow64;
  return f;
}

const TvdOSFlags& vdOSFlags() { return Flags(); }

TvdOSFlags vdSetOSFlags(const TvdOSFlags& flags) {
  // A copy taken before the overwrite, so a test can put the old flags back.
  TvdOSFlags previous = Flags();
  Flags() = flags;
  return previous;
}

// --- Text conversions -----------------------------------------------------------------

int vdAnsiCharCount(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++count)
    i += vdIsAnsiLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  return count;
}

int vdCharsetToCodePage(int charset) {
  static const struct {
    int charset, codePage;
  } kMap[] = {{128, 932},  {129, 949},  {130, 949},  {134, 936},  {136, 950},  {161, 1253}, {162, 1254},
              {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
  // A linear search; a charset not in the table gives 0.
  for (const auto& m : kMap)
    if (m.charset == charset) return m.codePage;
  return 0;
}

String vdVariantToAnsiString(const Variant& v) {
  if (VarArrayDimCount(v) == 1) {
    // The bounds are subtracted in 64 bits so a wide range cannot overflow; bounds 0 and 3 give 4
    // bytes, and substr caps the count at the bytes the array holds.
    const size_t count = size_t(int64_t(VarArrayHighBound(v, 1)) - VarArrayLowBound(v, 1) + 1);
    return VarArrayToBytes(v).substr(0, count);
  }
  return VarToStr(v);
}

WideString vdVariantToWideString(const Variant& v) {
  // A string converts directly; anything else goes through its ANSI text with code page 0.
  if (VarIsStr(v)) return VarToWideStr(v);
  return vdMultiByteToWide(vdVariantToAnsiString(v), 0);
}

bool vdVariantIsTextOrBytes(const Variant& v) { return VarIsStr(v) || VarArrayDimCount(v) == 1; }

// --- Locale and format settings -------------------------------------------------------

namespace {
constexpr uint32_t kLocaleUserDefault = 0x0400;
constexpr uint32_t kLocaleSList = 0x000C;
}  // namespace

int vdWeekStartDayFromLocaleValue(std::string_view firstDayOfWeek) {
  // The locale counts from Monday (0); the library counts from Sunday.
  const int day = StrToIntDef(firstDayOfWeek, 0);
  // Locale value "0" (Monday) gives 1 and "6" (Sunday) gives 0; a value outside 0..6 gives 1, as
  // does a non-number, through StrToIntDef's default 0.
  return day < 0 || day > 6 ? 1 : (day + 1) % 7;
}

namespace {
// Names are asked for by 1-based index; any other index wraps round the
// week or the year rather than reading outside the names.
int NameSlot(int index, int count) { return ((index - 1) % count + count) % count; }
}  // namespace

// Index 1 reads slot 0; with a count of 7, index 8 wraps to slot 0 and index 0 to slot 6.
String vdFmtLongDayName(const void*, int index) { return FormatSettings().LongDayNames[NameSlot(index, 7)]; }
String vdFmtShortDayName(const void*, int index) { return FormatSettings().ShortDayNames[NameSlot(index, 7)]; }
String vdFmtLongMonthName(const void*, int index) { return FormatSettings().LongMonthNames[NameSlot(index, 12)]; }
String vdFmtShortMonthName(const void*, int index) { return FormatSettings().ShortMonthNames[NameSlot(index, 12)]; }
int vdFmtCurrencyDecimals(const void*) { return FormatSettings().CurrencyDecimals; }
int vdFmtCurrencyFormat(const void*) { return FormatSettings().CurrencyFormat; }
int vdFmtNegCurrFormat(const void*) { return FormatSettings().NegCurrFormat; }
String vdFmtCurrencyString(const void*) { return FormatSettings().CurrencyString; }
char vdFmtDateSeparator(const void*) { return FormatSettings().DateSeparator; }
char vdFmtDecimalSeparator(const void*) { return FormatSettings().DecimalSeparator; }
char vdFmtListSeparator(const void*) {
  // Read from the user's locale on each call rather than from FormatSettings; an empty answer
  // falls back to a comma.
  const String s = vdLocaleInfoText(kLocaleUserDefault, kLocaleSList, ",");
  return s.empty() ? ',' : s[0];
}
char vdFmtThousandSeparator(const void*) { return FormatSettings().ThousandSeparator; }
char vdFmtTimeSeparator(const void*) { return FormatSettings().TimeSeparator; }
String vdFmtLongDateFormat(const void*) { return FormatSettings().LongDateFormat; }
String vdFmtShortDateFormat(const void*) { return FormatSettings().ShortDateFormat; }
String vdFmtLongTimeFormat(const void*) { return FormatSettings().LongTimeFormat; }
String vdFmtShortTimeFormat(const void*) { return FormatSettings().ShortTimeFormat; }
String vdFmtTimeAMString(const void*) { return FormatSettings().TimeAMString; }
String vdFmtTimePMString(const void*) { return FormatSettings().TimePMString; }
void vdFmtSetShortDateFormat(const void*, const String& value) { FormatSettings().ShortDateFormat = value; }

// --- Memory, streams and assertions ---------------------------------------------------

void vdClearMemory(void* address, size_t count) {
  // A zero count returns before memset, so an address with nothing to clear is never passed on.
  if (count) std::memset(address, 0, count);
}

void vdMoveMemory(const void* source, void* target, size_t count) {
  // memmove allows the ranges to overlap; note it takes the target first, the reverse of this
  // function's arguments.
  if (count) std::memmove(target, source, count);
}

void vdStreamWriteInt32(TStream& stream, int32_t value) {
  const uint32_t u = uint32_t(value);
  // Lowest byte first whatever the host's byte order: 258 is written as 02 01 00 00, and -2 as FE
  // FF FF FF.
  const uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  stream.WriteBuffer(bytes, 4);
}

void vdSoftAssert(bool condition, std::string_view message) {
#ifndef NDEBUG
  if (condition) return;
  // A handler set through vdSetSoftAssertHandler takes the report instead of vdReportSoftAssert.
  if (SoftAssertHandler())
    SoftAssertHandler()(message);
  else
    vdReportSoftAssert(message);
#else
  (void)condition;
  (void)message;
#endif
}

TvdSoftAssertHandler vdSetSoftAssertHandler(TvdSoftAssertHandler handler) {
  // Passing an empty handler brings back the default report; setting the returned handler again
  // restores the one before.
  TvdSoftAssertHandler previous = std::move(SoftAssertHandler());
  SoftAssertHandler() = std::move(handler);
  return previous;
}

// --- Module ------------------------------------------------------------------------------

// The repository's holder is made here, with the module, whatever first
// registers strings: a program that holds the modules in objects of static
// storage stops them after that holder would otherwise be gone.
void vdCoreInitialize() {
  Repository();
  // Recomputes the flags, replacing any set earlier through vdSetOSFlags.
  Flags() = vdComputeOSFlags(vdReadOSVersion());
  vdWeekStartDay();
}

// Frees the repository and the products still in it; the resource strings and listeners they point
// to are not freed here.
void vdCoreFinalize() { Repository().reset(); }
