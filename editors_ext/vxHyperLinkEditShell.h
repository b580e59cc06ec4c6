// How a hyperlink editor starts its link: the shell opens the link text
// with whatever handles it (a browser, a mail program, a file's program).
#pragma once

#include <windows.h>

#include <string_view>

#include "editors_ext/vxHyperLinkEditRules.h"

// The one shell call a started link makes: ShellExecuteA, unless a test
// puts an observer in its place.
using TvxShellExecuteA = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
extern TvxShellExecuteA vxHyperLinkShellExecute;

// Opens the link of a display text (vxHyperLinkStartText) with the verb
// "OPEN", no owner window, parameters or folder, shown maximised. Nothing
// for an empty link. The shell's answer is not looked at: the handler
// reports its own failures.
void vxStartHyperLink(std::string_view displayText, TvxHyperLinkEditUsePrefix usePrefix, std::string_view prefix);
