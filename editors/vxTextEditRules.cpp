// The text editors' window-free rules; see vxTextEditRules.h.
#include "editors/vxTextEditRules.h"

#include <algorithm>

#include "editors/vxEditConsts.h"
#include "editors/vxEditUtils.h"
#include "editors/vxVariants.h"
#include "foundation/vdCore.h"
#include "platform/Bcd.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"

// --- Letter case and echo ----------------------------------------------------------------

String vxApplyCharCase(std::string_view text, int charCase) {
  switch (charCase) {
    case 1: return AnsiUpperCase(text);
    case 2: return AnsiLowerCase(text);
    default: return String(text);
  }
}

String vxPasswordEcho(std::string_view text, char passwordChar) {
  return StringOfChar(passwordChar ? passwordChar : '*', text.size());
}

// --- Thousand separators -------------------------------------------------------------------

void vxExtractExponentPart(String& text, String& exponent) {
  const size_t at = text.find_first_of("Ee");
  exponent = at == String::npos ? String() : text.substr(at);
  if (at != String::npos) text.erase(at);
}

void vxRemoveThousandSeparators(String& text) { std::erase(text, FormatSettings().ThousandSeparator); }

void vxInsertThousandSeparators(String& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == String::npos) return;
  const size_t last = text.find_last_not_of(' ');
  const String leading = text.substr(0, first);
  const String trailing = text.substr(last + 1);
  String number = text.substr(first, last + 1 - first);
  String exponent;
  vxExtractExponentPart(number, exponent);
  vxRemoveThousandSeparators(number);

  const size_t point = number.find(FormatSettings().DecimalSeparator);
  size_t end = point == String::npos ? number.size() : point;
  String grouped = number.substr(end);
  int digits = 0;
  while (end > 0 && vxCharIsDecimalDigit(number[end - 1])) {
    if (digits > 0 && digits % 3 == 0) grouped.insert(grouped.begin(), FormatSettings().ThousandSeparator);
    grouped.insert(grouped.begin(), number[--end]);
    ++digits;
  }
  text = leading + number.substr(0, end) + grouped + exponent + trailing;
}

bool vxIsNumericText(std::string_view text) {
  String plain(text);
  vxRemoveThousandSeparators(plain);
  double value;
  return !plain.empty() && TryStrToFloat(plain, value);
}

bool vxRegroupThousandSeparators(String& text, int& caret) {
  // A separator typed among the decimals is no grouping: regrouping would
  // drop it and read another number than the one typed. The text stays as
  // it is, for the check at exit to refuse.
  const size_t decimal = text.find(FormatSettings().DecimalSeparator);
  if (decimal != String::npos && text.find(FormatSettings().ThousandSeparator, decimal) != String::npos) return false;
  String grouped = text;
  vxInsertThousandSeparators(grouped);
  if (!vxIsNumericText(grouped)) return false;
  const char separator = FormatSettings().ThousandSeparator;
  const size_t before = std::min(size_t(std::max(caret, 0)), text.size());
  int digits = int(before) - int(std::count(text.begin(), text.begin() + ptrdiff_t(before), separator));
  size_t at = 0;
  while (digits > 0 && at < grouped.size())
    if (grouped[at++] != separator) --digits;
  text = grouped;
  caret = int(at);
  return true;
}

// --- Numeric display text ------------------------------------------------------------------

namespace {

// The value's own digits while editing: currency amounts with the locale's
// currency decimals, other numbers with at most precision significant
// digits; a text that is no number stays as it is.
String EditingText(const Variant& value, const TvxNumericTextFormat& format) {
  String text = VarToStr(value);
  TBcd bcd;
  if (!TryStrToBcd(text, bcd)) return text;
  if (format.Currency) return FloatToStrF(BcdToDouble(bcd), ffFixed, 15, FormatSettings().CurrencyDecimals);
  text = FloatToStrF(BcdToDouble(bcd), ffGeneral, format.Precision, 0);
  if (format.ThousandSeparators) vxInsertThousandSeparators(text);
  return text;
}

}  // namespace

String vxFormatNumericText(const Variant& value, const TvxNumericTextFormat& format) {
  if (vxVarIsNullOrEmptyText(value) || VarIsClear(value)) return String();
  if (!vxVarIsNumericOrBcd(value) && !VarIsStr(value))
    throw EConvertError(vxFetchResString(vxSEditNumericValueConvertError));
  if (format.Editing && format.Format.empty()) return EditingText(value, format);
  if (format.Format.empty()) return VarToStr(value);
  return FormatFloat(format.Format, value.AsDouble());
}

// --- Value bounds ----------------------------------------------------------------------------

bool vxIsValueBoundActive(TvxValueBound bound, bool minAssigned, bool maxAssigned, double minValue,
                          double maxValue) {
  if (minAssigned != maxAssigned) return bound == vbMinimum ? minAssigned : maxAssigned;
  return maxValue > minValue;
}

bool TvxValueBounds::Excludes(const Variant& value) const {
  if (!vxVarIsNumericOrBcd(value) && !vxVarIsDateLike(value)) return false;
  const double v = value.AsDouble();
  return (MinActive && v < MinValue) || (MaxActive && v > MaxValue);
}

// --- Lookup items ----------------------------------------------------------------------------

int vxIndexOfLookupText(std::string_view text, int count, const TvxLookupItemText& itemText) {
  for (int i = 0; i < count; ++i)
    if (AnsiSameText(itemText(i), text)) return i;
  return -1;
}

// An item shorter than the text cannot begin with it: its length is
// checked before the compare.
int vxMatchLookupItem(String& text, String& tail, int start, int count, TvxTextEditingStyle style,
                      const TvxLookupItemText& itemText) {
  if (text.empty()) return -1;
  for (int i = start + 1; i < count; ++i) {
    const String item = itemText(i);
    if (item.size() < text.size() || !AnsiSameText(std::string_view(item).substr(0, text.size()), text)) continue;
    if (style != tesFreeText) text = item.substr(0, text.size());
    tail = item.substr(text.size());
    return i;
  }
  return -1;
}

bool vxLookupMissClearsKey(TvxTextEditingStyle style, bool exact, bool emptyText) {
  switch (style) {
    case tesListMatchedText: return exact || emptyText;
    case tesListOnly: return exact;
    default: return true;
  }
}

int vxLookupGoIndex(int direction, int base, int count, int rows, bool cycle) {
  switch (direction) {
    case egdFirst: return 0;
    case egdLast: return count - 1;
    case egdNext:
      // A key past the last item gives an index past it too, which names no
      // item and is ignored.
      if (base + 1 != count) return base + 1;
      return cycle ? 0 : base;
    case egdPrior:
      if (base - 1 >= 0) return base - 1;
      return cycle ? count - 1 : base;
    case egdPageUp:
      if (base < 0) return cycle ? count - 1 : -1;
      if (base - rows + 1 >= 0) return base - rows + 1;
      return cycle && base == 0 ? count - 1 : 0;
    case egdPageDown: {
      const int index = base < 0 ? rows - 1 : base + rows - 1;
      if (index < count) return index;
      return cycle && base == count - 1 ? 0 : count - 1;
    }
    default: return 0;
  }
}

// --- Incremental search ------------------------------------------------------------------

bool TvxLookupTyping::Complete(TvxLookupTextState& state, String text) const {
  String tail;
  const bool found = !text.empty() && Locate(text, tail);
  state.LookupTextMode = found;
  if (text.empty() && Style != tesListOnly) {
    state.Text.clear();
    state.SelStart = state.SelLength = 0;
  }
  if (found) {
    state.Text = text + tail;
    state.SelStart = int(text.size());
    state.SelLength = int(tail.size());
  }
  return found;
}

// Searching applies in the list styles always; in free text while the
// caret ends the text, or the text shows a completion or a selection.
TvxLookupKeyResult TvxLookupTyping::TypeChar(TvxLookupTextState& state, char ch) const {
  const bool wasLookupText = state.LookupTextMode;
  const bool listStyle = Style == tesListMatchedText || Style == tesListOnly;
  const bool applies = listStyle || state.SelLength > 0 || wasLookupText ||
                       state.SelStart == int(state.Text.size());
  bool matched = false;
  if (Incremental && applies) {
    String search;
    if (state.SelLength > 0) {
      search = state.Text.substr(0, size_t(state.SelStart)) + ch;
    } else if (Style != tesListOnly) {
      search = state.Text;
      search.insert(size_t(std::clamp(state.SelStart, 0, int(search.size()))), 1, ch);
    } else if (wasLookupText) {
      matched = Complete(state, state.Text + ch);
      search = String(1, ch);
    } else {
      search = String(1, ch);
    }
    if (!matched) matched = Complete(state, search);
    // A list-only editor that keeps its selection keeps the item when the
    // letter does not go on with it; one that does not keep it starts a
    // new search with the letter. The search always starts at the first
    // item: it never wraps.
    if (!matched && Style == tesListOnly && !FixedListSelection) matched = Complete(state, String(1, ch));
  }
  if (matched) return lkrCompleted;
  if (!listStyle) return lkrTyped;
  if (Style == tesListMatchedText && !state.Text.empty()) state.LookupTextMode = true;
  if (Style == tesListOnly) state.LookupTextMode = wasLookupText && FixedListSelection;
  return lkrDropped;
}

// In lookup text mode Backspace takes the selected tail and the last typed
// character away and searches again; with nothing typed before the tail
// the search text is empty, which empties the text outside a list-only
// editor.
TvxLookupKeyResult TvxLookupTyping::Backspace(TvxLookupTextState& state) const {
  if (Style == tesListOnly && !FixedListSelection) {
    state.LookupTextMode = false;
    return lkrDropped;
  }
  bool matched = false;
  if (Incremental) {
    if (Style == tesListMatchedText && !state.Text.empty() && !state.LookupTextMode) {
      state.SelLength = int(state.Text.size()) - state.SelStart;
      state.LookupTextMode = true;
    }
    if (state.LookupTextMode) {
      String text = state.Text.substr(0, state.Text.size() - size_t(state.SelLength));
      if (!text.empty()) text.pop_back();
      matched = Complete(state, text);
    }
  }
  if (matched) return lkrCompleted;
  return Style == tesListOnly ? lkrDropped : lkrTyped;
}
