// The currency editor's text rules, portable: a money amount typed as text
// with the locale's separators (thousand separators may be typed and are
// dropped), at most DecimalPlaces digits after the decimal separator while
// typing, the display text of Null, and the Double value of an edit value
// kept inside the active bounds. The editor's properties and control apply
// them; the host tests them directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Text.h"
#include "platform/Variant.h"

// The text as an amount: the locale's thousand separators are dropped and
// the rest read with its decimal separator. An amount must be 0 or have a
// magnitude from the smallest Double (5.0E-324) to 1.7E308; a text that is
// no amount, or one outside that range (1E-400 among them), leaves value 0
// and is accepted only when empty.
bool vxCurrencyTextToValue(std::string_view text, double& value);

// DecimalPlaces as the editor uses it: the assigned value, else the
// locale's currency decimals.
int vxCurrencyDecimalPlaces(bool assigned, int decimalPlaces);

// A text that is an amount of the editor: no more than decimalPlaces
// characters after the first decimal separator (counted up to an exponent
// letter after it, so "1,5e3" has one), and an amount.
bool vxCurrencyIsValidInputText(std::string_view text, int decimalPlaces);

// The editor's text, its selection and its settings as a typed character
// sees them.
struct TvxCurrencyTyping {
  String Text;
  int SelStart = 0;
  int SelLength = 0;
  int DecimalPlaces = 2;
  bool UseThousandSeparator = false;
  // An edit format shapes the text (the text may then not be an amount).
  bool EditFormatApplies = false;
};

// Whether a typed character may go into the text: only the characters of
// a number (and the thousand separator with UseThousandSeparator); while an
// edit format applies and the text is no amount of the editor, any of
// them; otherwise the text with the character in place of the selection
// must be an amount of the editor (vxCurrencyIsValidInputText), or be the
// "-" alone.
bool vxCurrencyIsCharValidForValue(char c, const TvxCurrencyTyping& typing);

// Whether the amount of a text is stored with the digits the text writes:
// a text with more significant digits than a Double keeps
// ("12345678901234567890") would be stored as another number. A text that
// is no amount keeps its digits.
bool vxCurrencyTextKeepsItsDigits(std::string_view text);

// The character a key press types: the thousand separator passes as it
// is with UseThousandSeparator; otherwise a point or a comma types the
// locale's decimal separator. Every other character stays as typed.
char vxCurrencyTypedChar(char c, bool useThousandSeparator);

// The text checked before it becomes the edit value (check: the text
// editor asks for validation): accepted as it is without check or while an
// edit format applies; otherwise trimmed, it must be an amount, and text
// becomes the trimmed text.
bool vxCurrencyPrepareTextValue(String& text, bool check, bool editFormatApplies);

// The edit value of a display text: the amount, as a Double, of a text
// that is neither empty nor NullString (letter case counts) and converts;
// otherwise Null when nullable, else the Currency 0.
Variant vxCurrencyTextToEditValue(std::string_view text, bool nullable, std::string_view nullString);

// The Value of an edit value: Null gives 0, a string its number when its
// currency conversion (default 0) is not 0, else 0; any other value its
// number.
double vxCurrencyEditValueToValue(const Variant& editValue);

// The display text of an edit value. Null and an empty text show nothing
// while editing, else NullString when nullable, else the number 0 as
// textEditDisplay shows it; any other value is shown by textEditDisplay,
// and a value it cannot convert shows nothing while editing and its own
// text otherwise.
using TvxCurrencyValueDisplay = std::function<String(const Variant& value)>;
String vxCurrencyDisplayText(const Variant& editValue, bool editing, bool nullable, std::string_view nullString,
                             const TvxCurrencyValueDisplay& textEditDisplay);

// A Value raised to an active minimum, else lowered to an active maximum
// (which bounds are active is the text editor's rule).
double vxCurrencyBoundedValue(double value, bool minActive, double minValue, bool maxActive, double maxValue);

// The filter operators a currency value offers: codes 1-6, 9 and 10, and
// with the extended set 11-14 as well.
uint32_t vxCurrencyFilterOperators(bool extended);
