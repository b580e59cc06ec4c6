/*
 * Rules on text alone: whether a string starts with the rich-text marker, how every line break is
 * rewritten, and which stream format bits a set of stream modes asks for.
 */
#include "editors_ext/vxRichEditRules.h"

bool vxIsRichText(std::string_view text) { return text.substr(0, 5) == "{\\rtf"; }

String vxConvertLineBreaks(std::string_view text, bool singleCharBreak) {
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    // A CR LF pair counts as one break: "a\r\nb" gives "a\rb" with singleCharBreak, and "a\r\nb"
    // without it.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += singleCharBreak ? "\r" : "\r\n";
  }
  return out;
}

uint32_t vxRichEditStreamFormat(TvxRichEditStreamModes modes, bool loading, bool plainText) {
  if (loading) modes &= vxStreamMode(resmSelection) | vxStreamMode(resmPlainRtf) | vxStreamMode(resmUnicode);
  auto has = [modes](TvxRichEditStreamMode mode) { return (modes & vxStreamMode(mode)) != 0; };
  uint32_t format;
  if (plainText) {
    format = vxSF_TEXT | (has(resmUnicode) ? uint32_t(vxSF_UNICODE) : 0u);
    // Textized replaces the text and Unicode bits rather than adding to them.
    if (has(resmTextIzed)) format = vxSF_TEXTIZED;
  } else {
    format = has(resmRtfNoObjs) ? vxSF_RTFNOOBJS : vxSF_RTF;
    if (has(resmPlainRtf)) format |= vxSFF_PLAINRTF;
  }
  if (has(resmSelection)) format |= vxSFF_SELECTION;
  return format;
}
