// The rich editor's rules on text alone, portable: what counts as rich
// text, how line breaks are written for the control, and which stream
// format a set of stream modes asks for.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Text.h"

enum TvxRichEditStreamMode { resmSelection, resmPlainRtf, resmRtfNoObjs, resmUnicode, resmTextIzed };
// A set of TvxRichEditStreamMode: bit n is mode n.
using TvxRichEditStreamModes = uint8_t;
constexpr TvxRichEditStreamModes vxStreamMode(TvxRichEditStreamMode mode) { return uint8_t(1u << mode); }

// The stream format bits of the system's rich edit.
enum : uint32_t {
  vxSF_TEXT = 0x0001,
  vxSF_RTF = 0x0002,
  vxSF_RTFNOOBJS = 0x0003,
  vxSF_TEXTIZED = 0x0004,
  vxSF_UNICODE = 0x0010,
  vxSFF_PLAINRTF = 0x4000,
  vxSFF_SELECTION = 0x8000,
};

// True when the text starts with the rich-text marker "{\rtf", written
// exactly so: a marker in capitals is no rich text.
bool vxIsRichText(std::string_view text);

// The text with every CR LF pair, single CR and single LF written as one
// CR (singleCharBreak) or as CR LF.
String vxConvertLineBreaks(std::string_view text, bool singleCharBreak);

// The stream format for modes. Loading honours only the selection, plain
// RTF and Unicode modes; saving all five. plainText: the control holds
// plain text (memo mode or plain-text mode).
uint32_t vxRichEditStreamFormat(TvxRichEditStreamModes modes, bool loading, bool plainText);
