/*
 * Implements the portable link rules: the default prefix from a resource string, when Prefix is
 * stored, and how a display text becomes the validated or the started link, both through
 * vxAddLinkPrefix.
 */
#include "editors_ext/vxHyperLinkEditRules.h"

#include "editors/vxEditConsts.h"

String vxHyperLinkDefaultPrefix() { return vxFetchResString(svxSHyperLinkPrefix); }

bool vxHyperLinkIsPrefixStored(std::string_view prefix) { return prefix != vxHyperLinkDefaultPrefix(); }

String vxAddLinkPrefix(std::string_view text, std::string_view prefix) {
  String link = Trim(text);
  if (!prefix.empty() && !link.empty() && !link.starts_with(prefix)) link = Trim(String(prefix) + link);
  return link;
}

String vxHyperLinkValidatedText(std::string_view text, TvxHyperLinkEditUsePrefix usePrefix,
                                std::string_view prefix) {
  return usePrefix == upAlways ? vxAddLinkPrefix(text, prefix) : String(text);
}

String vxHyperLinkStartText(std::string_view displayText, TvxHyperLinkEditUsePrefix usePrefix,
                            std::string_view prefix) {
  return usePrefix == upNever ? Trim(displayText) : vxAddLinkPrefix(displayText, prefix);
}
