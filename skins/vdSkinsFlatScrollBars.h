// The skins' entries for the framework's flat scroll bars: a skinned
// window's bars are drawn by its skinned frame, so the system is never
// asked to repaint them when a bar is set.
#pragma once

#include <windows.h>

// Each calls the entry it replaced with the same arguments, except that
// a redraw is asked for (as -1) only when the caller asked for one and the
// window is not skinned.
int WINAPI SkinFlatSBSetScrollPos(HWND window, int bar, int position, BOOL redraw);
int WINAPI SkinFlatSBSetScrollInfo(HWND window, int bar, LPSCROLLINFO info, BOOL redraw);

// Saves the framework's two entries and puts the ones above in their
// place; the restore puts the saved ones back. The skinned-form module
// does both, once.
void vdReplaceFlatScrollBarEntries();
void vdRestoreFlatScrollBarEntries();
