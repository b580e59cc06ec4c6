// What the shell benchmarks share: a folder tree of a folder on a form.
#pragma once

#include <string>

#include "platform/ui/Forms.h"
#include "shell/vxShellControls.h"

// A shell tree of the folders below root (files not shown), on form at
// bounds.
inline TvxShellTreeView* MakeFolderTree(TForm& form, const std::wstring& root, const TRect& bounds) {
  auto* tree = new TvxShellTreeView(&form);
  tree->SetParent(&form);
  tree->SetBoundsRect(bounds);
  tree->Options()->SetShowNonFolders(false);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(WideString(root.begin(), root.end()));
  return tree;
}
