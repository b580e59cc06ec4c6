// The hyperlink editor's link rules, portable: the prefix put in front of
// a link that lacks it, the text the shell is given when the link starts,
// the key and the clicks that start it, and when the Prefix setting is
// stored.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Text.h"

// When the prefix is added: when the text is validated and when it is
// started, only when it is started, or never.
enum TvxHyperLinkEditUsePrefix { upAlways, upOnlyOnExecute, upNever };

// Ctrl+Enter.
constexpr uint16_t vxHyperLinkDefaultStartKey = 16397;

// The prefix a new editor starts with: the current text of the "http://"
// resource string.
String vxHyperLinkDefaultPrefix();
// Prefix is written with the form only when it differs from that default
// (so a translated default is not stored, and an empty Prefix is).
bool vxHyperLinkIsPrefixStored(std::string_view prefix);

// AutoComplete is UsePrefix seen as a Boolean: on unless upNever; setting
// it chooses upAlways or upNever.
inline bool vxHyperLinkAutoComplete(TvxHyperLinkEditUsePrefix usePrefix) { return usePrefix != upNever; }
inline TvxHyperLinkEditUsePrefix vxHyperLinkUsePrefixOf(bool autoComplete) {
  return autoComplete ? upAlways : upNever;
}

// The text without surrounding blanks and, when neither it nor prefix is
// empty and it does not start with prefix (letter case counts), with
// prefix in front, trimmed again.
String vxAddLinkPrefix(std::string_view text, std::string_view prefix);
// The text a validated display text becomes: prefixed with upAlways,
// otherwise unchanged.
String vxHyperLinkValidatedText(std::string_view text, TvxHyperLinkEditUsePrefix usePrefix,
                                std::string_view prefix);
// The link a started editor opens: its display text trimmed and, unless
// upNever, prefixed. Empty when there is nothing to open.
String vxHyperLinkStartText(std::string_view displayText, TvxHyperLinkEditUsePrefix usePrefix,
                            std::string_view prefix);

// A key starts the link when its shortcut (key and shift state) is not 0
// and equals StartKey.
inline bool vxHyperLinkIsStartKey(uint16_t shortCut, uint16_t startKey) {
  return shortCut != 0 && shortCut == startKey;
}
// A left button press inside the client area starts the link as the
// second press of a double click, unless SingleClick.
inline bool vxHyperLinkStartsOnPress(bool singleClick, bool doubleClick, bool insideClient) {
  return !singleClick && doubleClick && insideClient;
}
// With SingleClick a left button release inside the client area starts
// it, unless the press selected text.
inline bool vxHyperLinkStartsOnRelease(bool singleClick, bool textSelected, bool insideClient) {
  return singleClick && !textSelected && insideClient;
}
