// The text editors' rules that need no window: the letter case and the
// password echo of a display text, the thousand separators of number
// texts, the display text of a numeric editor's value, the value bounds,
// the search and the moves over lookup items, and what typing does to
// the text while it is completed from the lookup items. The text edit
// properties and the lookup data (vxTextEditProperties.h,
// vxTextEditLookup.h) apply them; the host tests them directly.
#pragma once

#include <functional>
#include <string_view>

#include "platform/Text.h"
#include "platform/Variant.h"

enum TvxEditEchoMode { eemNormal, eemPassword };

// How a text editor takes typed text: freely, completed from the lookup
// items (an empty text or an item), only as an item, or not at all.
enum TvxTextEditingStyle { tesFreeText, tesListMatchedText, tesListOnly, tesNoText };

// --- Letter case and echo ----------------------------------------------------------------

// charCase is the ordinal of TEditCharCase: 0 leaves the text as it is, 1
// turns it into upper case, 2 into lower case, with the locale's letters.
String vxApplyCharCase(std::string_view text, int charCase);
// One passwordChar for every character; #0 shows '*'.
String vxPasswordEcho(std::string_view text, char passwordChar);

// --- Thousand separators (the locale's separators) -----------------------------------------

// Moves the part from the first 'E' or 'e' on into exponent (empty when
// there is none).
void vxExtractExponentPart(String& text, String& exponent);
void vxRemoveThousandSeparators(String& text);
// Groups the digits before the decimal separator by three; blanks around
// the text and the exponent stay as they are, and a sign or any other
// character that is not a digit ends the grouping: "-1234E5" gives
// "-1,234E5".
void vxInsertThousandSeparators(String& text);
// Not empty and a float once the separators are gone.
bool vxIsNumericText(std::string_view text);
// Groups a number text anew while it is typed: the caret stays after the
// same character that is not a separator. False, and nothing changed, when
// the grouped text is no number.
bool vxRegroupThousandSeparators(String& text, int& caret);

// --- Numeric display text ------------------------------------------------------------------

// How a numeric editor shows its value: while editing with Format as its
// edit format (or, without one, as the value's own digits, Currency ones
// with the locale's currency decimals), otherwise with Format as its
// display format.
struct TvxNumericTextFormat {
  bool Editing = false;
  String Format;
  bool Currency = false;
  // Significant digits of an unformatted value while editing.
  int Precision = 15;
  bool ThousandSeparators = false;
};

// Null and an empty text give an empty text; numbers, BCD numbers and
// texts are formatted (a text that is no number raises the platform's
// conversion error where a format needs its value); anything else raises
// EConvertError "Could not convert to numeric value".
String vxFormatNumericText(const Variant& value, const TvxNumericTextFormat& format);

// --- Value bounds ----------------------------------------------------------------------------

enum TvxValueBound { vbMinimum, vbMaximum };

// Whether a bound of a numeric editor applies: with exactly one bound
// assigned only that one; with none or both, both when the maximum lies
// above the minimum.
bool vxIsValueBoundActive(TvxValueBound bound, bool minAssigned, bool maxAssigned, double minValue,
                          double maxValue);

// The bounds that apply to a value.
struct TvxValueBounds {
  double MinValue = 0;
  double MaxValue = 0;
  bool MinActive = false;
  bool MaxActive = false;

  // Numbers, BCD numbers and dates are compared (equal values pass);
  // other values are never out of bounds.
  bool Excludes(const Variant& value) const;
};

// --- Lookup items ----------------------------------------------------------------------------

// The text of lookup item index (0 <= index < the item count).
using TvxLookupItemText = std::function<String(int index)>;

// The first item equal to text when letter case is ignored; -1 when none.
int vxIndexOfLookupText(std::string_view text, int count, const TvxLookupItemText& itemText);

// The first item after start (-1: from the first) whose beginning equals
// text when letter case is ignored; it never wraps around to the items
// before start. On a find, tail is the rest of the item and, outside
// tesFreeText, text takes the item's letters. -1 for an empty text or
// when nothing matches.
int vxMatchLookupItem(String& text, String& tail, int start, int count, TvxTextEditingStyle style,
                      const TvxLookupItemText& itemText);

// Whether a search that found nothing leaves the editor without a current
// item.
bool vxLookupMissClearsKey(TvxTextEditingStyle style, bool exact, bool emptyText);

enum TvxEditGoDirection { egdFirst, egdLast, egdNext, egdPrior, egdPageUp, egdPageDown };

// The item a move in direction reaches from base (-1: none; base may lie
// past the last item, and next then gives the index past it, which names
// no item) among count items, rows of them to a page; with cycle, next and
// prior and the page moves wrap around at the ends. count must be above 0.
int vxLookupGoIndex(int direction, int base, int count, int rows, bool cycle);

// --- Incremental search ------------------------------------------------------------------

// A text editor's text, selection and lookup text mode (the text shows a
// completion: what was typed and a selected tail from an item), as typing
// with incremental search sees and changes them.
struct TvxLookupTextState {
  String Text;
  int SelStart = 0;
  int SelLength = 0;
  bool LookupTextMode = false;
};

// Finds the first lookup item that begins with text (ignoring case; text
// may take the item's letters) and makes it current; tail is the rest of
// the item.
using TvxLookupLocate = std::function<bool(String& text, String& tail)>;

// What became of a typed key: the search took it and set the text, the
// editor drops it, or the edit types it as usual.
enum TvxLookupKeyResult { lkrCompleted, lkrDropped, lkrTyped };

// The search settings of the editor: its editing style, whether its lookup
// searches as the user types, and whether a list-only editor keeps its
// selection (Backspace allowed, lookup text mode kept after a miss).
struct TvxLookupTyping {
  TvxTextEditingStyle Style = tesFreeText;
  bool Incremental = true;
  bool FixedListSelection = true;
  TvxLookupLocate Locate;

  // Searches for text: a find shows text and the selected tail; an empty
  // text empties the editor (except a list-only one).
  bool Complete(TvxLookupTextState& state, String text) const;
  // A character of code 32 or more.
  TvxLookupKeyResult TypeChar(TvxLookupTextState& state, char ch) const;
  TvxLookupKeyResult Backspace(TvxLookupTextState& state) const;
};
