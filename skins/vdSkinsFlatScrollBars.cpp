/*
 * Replaces the framework's two flat scroll bar setters with wrappers that call the saved
 * originals. Each wrapper changes only the redraw flag. Replace and restore are guarded by the
 * saved pointer, so each takes effect once per pairing.
 */
#include "skins/vdSkinsFlatScrollBars.h"

#include "platform/ui/ScrollingControls.h"
#include "skins/vdSkinsForm.h"

namespace {

// Null while the wrappers are not installed; these two pointers are the only record of the
// framework's entries.
TFlatSBSetScrollPosProc previousSetScrollPos = nullptr;
TFlatSBSetScrollInfoProc previousSetScrollInfo = nullptr;

// A redraw is passed as -1, all bits set.
BOOL RedrawFor(HWND window, BOOL redraw) { return redraw && !IsSkinActiveForWindow(window) ? -1 : FALSE; }

}  // namespace

int WINAPI SkinFlatSBSetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  return previousSetScrollPos(window, bar, position, RedrawFor(window, redraw));
}

int WINAPI SkinFlatSBSetScrollInfo(HWND window, int bar, LPSCROLLINFO info, BOOL redraw) {
  return previousSetScrollInfo(window, bar, info, RedrawFor(window, redraw));
}

// Returning early on a second call stops the wrappers from being saved as the "previous" entries,
// which would make each wrapper call itself.
void vdReplaceFlatScrollBarEntries() {
  if (previousSetScrollPos) return;
  previousSetScrollPos = FlatSBSetScrollPos;
  previousSetScrollInfo = FlatSBSetScrollInfo;
  FlatSBSetScrollPos = SkinFlatSBSetScrollPos;
  FlatSBSetScrollInfo = SkinFlatSBSetScrollInfo;
}

// Clearing the saved pointers lets a later replace install the wrappers again.
void vdRestoreFlatScrollBarEntries() {
  if (!previousSetScrollPos) return;
  FlatSBSetScrollPos = previousSetScrollPos;
  FlatSBSetScrollInfo = previousSetScrollInfo;
  previousSetScrollPos = nullptr;
  previousSetScrollInfo = nullptr;
}
