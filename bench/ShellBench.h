// What the shell benchmarks share: a folder of their own in the temporary
// folder, a folder tree and a folder list on a form.
#pragma once

#include <windows.h>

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

// The list view control of the folders' items, on form at bounds.
inline TvxCustomShellListView* MakeFolderList(TForm& form, const TRect& bounds) {
  auto* list = new TvxCustomShellListView(&form);
  list->SetParent(&form);
  list->SetBoundsRect(bounds);
  return list;
}

// The path of name in the temporary folder (not made).
inline std::wstring BenchFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + name;
}
