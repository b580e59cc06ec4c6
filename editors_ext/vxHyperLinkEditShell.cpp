/*
 * Holds the replaceable shell call and opens a started link through it, computing the link with
 * the shared rules and skipping empty links.
 */
#include "editors_ext/vxHyperLinkEditShell.h"

#include <shellapi.h>

TvxShellExecuteA vxHyperLinkShellExecute = ShellExecuteA;

void vxStartHyperLink(std::string_view displayText, TvxHyperLinkEditUsePrefix usePrefix, std::string_view prefix) {
  const String link = vxHyperLinkStartText(displayText, usePrefix, prefix);
  if (link.empty()) return;
  vxHyperLinkShellExecute(nullptr, "OPEN", link.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}
