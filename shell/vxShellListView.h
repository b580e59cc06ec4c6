// Folders as text and back: parsing a name inside a folder, resolving a
// path typed or stored against a root (file-system paths, name paths,
// special folders by display name), the display text of a list, and the
// table of special folders that lets a user type a special folder's name.
// The text forms themselves are in vxShellListViewText.h. UI thread only;
// every list returned belongs to the caller.
//
// Texts are ANSI. A shell name that the ANSI code page cannot hold is never
// taken for a typed one (its '?' stand-ins would match anything).
#pragma once

#include "shell/vxShellCommon.h"
#include "shell/vxShellListViewText.h"

// The folder's parse of text, or the child found by name; nullptr when
// neither gives an item of the kinds.
PItemIDList vxShellParseChildName(IShellFolder* folder, const String& text, TvxShellObjectKinds kinds);
// The first child of the kinds whose in-folder name equals text, letter
// case aside; nullptr when none.
PItemIDList vxShellFindChildByName(IShellFolder* folder, const String& text, TvxShellObjectKinds kinds);
// An absolute list for text against root (resolved when it is not): a
// path, a name relative to the root, a special folder's display name or a
// name path. With belowRootOnly, items outside the root give nullptr.
PItemIDList vxShellPathToPidl(const String& text, TvxCustomShellRoot* root, TvxShellObjectKinds kinds,
                              bool belowRootOnly);
// The list of a name path (text upper-cased by the caller); nullptr when a
// component cannot be followed.
PItemIDList vxShellNamePathToPidl(const String& text, TvxCustomShellRoot* root, TvxShellObjectKinds kinds);
// With full, the file-system path (its short form when the ANSI code page
// cannot hold the long one), else the in-folder names from the desktop
// down; without full, the normal display name.
String vxShellPidlToDisplayText(PCItemIDList list, bool full);
// nullptr becomes the root's own list (not a copy). False when the list is
// outside the root (with belowRootOnly) or, with checkExistence, gone.
bool vxShellResolveRootPidl(PCItemIDList& list, TvxCustomShellRoot* root, bool checkExistence, bool belowRootOnly);
bool vxShellItemExists(PCItemIDList list);

// One special folder, row CSIDL of the table; empty when the system has
// no such folder.
struct TvxShellSpecialFolderInfoTableItem {
  uint32_t Attributes = 0;  // its SFGAO_FOLDER and SFGAO_HIDDEN bits
  PItemIDList Pidl = nullptr;
  String DisplayName;
  String UpperPath;  // empty for a virtual folder
  String UpperDisplayName;
};
constexpr int vxShellSpecialFolderCount = 35;
const TvxShellSpecialFolderInfoTableItem& vxShellSpecialFolders(int csidl);
void vxShellLoadSpecialFolders();
void vxShellFreeSpecialFolders();

void vxShellListViewInitialize();
void vxShellListViewFinalize();

// --- Change notification ------------------------------------------------------

// A view's registration with the shell's change notification: the id the
// shell gave (0 for none) and the watched absolute list (owned).
struct TvxShellChangeRegistration {
  ULONG Id = 0;
  PItemIDList Watched = nullptr;
};

// Watches list (the folder, and with recursive everything below it) for the
// changes a view follows; the shell tells window by message. Watching the
// list already watched keeps the registration.
void vxShellStartChangeNotify(PCItemIDList list, HWND window, UINT message, bool recursive,
                              TvxShellChangeRegistration& registration);
void vxShellStopChangeNotify(TvxShellChangeRegistration& registration);
// The event and two lists (copies owned by the caller, either may be
// nullptr) of a change message; false when the shell gives none.
bool vxShellReadChangeNotification(const TMessage& message, LONG& event, PItemIDList& list1, PItemIDList& list2);
// The zero-based overlay image of an item (a link, a share), -1 for none.
int vxShellOverlayIndex(TvxShellItemInfo* item);
