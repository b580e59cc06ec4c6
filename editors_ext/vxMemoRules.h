// The memo editor's text rules, portable: how replaced text takes its line
// breaks, the one line a memo shows where it has no room for more, and the
// height its lines are measured with.
#pragma once

#include <string_view>

#include "platform/Text.h"

// The most characters the memo's one-line display text keeps.
constexpr int vxMemoDisplayTextLimit = 250;

// Every LF CR pair (in that order) becomes two line breaks, CR LF CR LF;
// CR LF pairs and single CR or LF characters stay as they are.
String vxMemoExpandReversedBreaks(std::string_view text);

// The text up to its first CR or LF, and at most vxMemoDisplayTextLimit
// characters of it, counted as the code page's characters: a double-byte
// character (isLeadByte says which bytes lead one) is one, and is never
// cut in two.
String vxMemoDisplayLine(std::string_view text, bool (*isLeadByte)(unsigned char) = IsAnsiLeadByte);

// The text offsets inside a memo's content area: left, top, right, bottom.
struct TvxMemoTextOffsets {
  int Left = 1, Top = 1, Right = 1, Bottom = 3;
};
TvxMemoTextOffsets vxMemoTextOffsets(bool inplace);

// The least height of the content for visibleLineCount lines of
// lineHeight pixels (the height of "Zg" in the memo's font), with the
// vertical text offsets; 0 without a line count.
int vxMemoLinesHeight(int visibleLineCount, int lineHeight, bool inplace);

