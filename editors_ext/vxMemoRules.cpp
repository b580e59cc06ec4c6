#include "editors_ext/vxMemoRules.h"

#include <algorithm>

String vxMemoExpandReversedBreaks(std::string_view text) {
  String result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') {
      result += "\r\n\r\n";
      ++i;
    } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // A pair as it should be: its LF must not start a reversed pair.
      result += "\r\n";
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

String vxMemoDisplayLine(std::string_view text, bool (*isLeadByte)(unsigned char)) {
  size_t end = 0;
  for (int characters = 0; characters < vxMemoDisplayTextLimit && end < text.size(); ++characters) {
    if (text[end] == '\r' || text[end] == '\n') break;
    // A lead byte and its trail byte are one character; a lead byte that
    // ends the text stands alone.
    end += isLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
  }
  return String(text.substr(0, end));
}

TvxMemoTextOffsets vxMemoTextOffsets(bool inplace) {
  TvxMemoTextOffsets offsets;
  if (inplace) offsets.Bottom = 1;
  return offsets;
}

int vxMemoLinesHeight(int visibleLineCount, int lineHeight, bool inplace) {
  if (visibleLineCount <= 0) return 0;
  const TvxMemoTextOffsets offsets = vxMemoTextOffsets(inplace);
  return offsets.Top + offsets.Bottom + visibleLineCount * lineHeight;
}

