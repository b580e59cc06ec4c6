// Window messages of the framework: the component messages (CM_*) that
// controls send each other when a property changes, the notifications that
// a parent reflects back to the child control that raised them (CN_*), and
// the message record that every handler receives.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/Geometry.h"

// One message on its way through a control's WindowProc. Result is what the
// window procedure answers.
//
// A handler reads the message's arguments through the typed readings below
// (what message crackers give), never by casting LParam or splitting WParam
// itself: each reading names the messages that pack their arguments the way
// it reads them, and these are the only casts of a message's parameters.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  // --- The mouse ---
  // The point of a mouse message, signed: client coordinates for the client
  // messages (WM_MOUSEMOVE, the button messages), screen coordinates for
  // WM_NCHITTEST, the non-client messages, WM_MOUSEWHEEL and WM_CONTEXTMENU
  // (whose (-1, -1) says the menu was asked for from the keyboard).
  TPoint Point() const { return TPoint(short(LOWORD(LParam)), short(HIWORD(LParam))); }
  // The MK_ keys and buttons held during a mouse message (WM_MOUSEWHEEL
  // keeps them in the low word, the others in the whole WParam, which has
  // no other bits).
  UINT MouseKeys() const { return LOWORD(WParam); }
  // WM_MOUSEWHEEL's turn, signed, in WHEEL_DELTA steps.
  int WheelDelta() const { return short(HIWORD(WParam)); }
  // WM_SETCURSOR: the window under the pointer and the hit-test code there.
  HWND CursorWindow() const { return reinterpret_cast<HWND>(WParam); }
  int HitTestCode() const { return short(LOWORD(LParam)); }

  // --- Keys and the focus ---
  // The virtual key of WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP,
  // their reflections (CN_KEYDOWN...) and CM_DIALOGKEY.
  WORD KeyCode() const { return LOWORD(WParam); }
  // The character of WM_CHAR, WM_SYSCHAR, CN_CHAR, CM_DIALOGCHAR (an
  // accelerator typed) and of our messages that hand a typed character on:
  // a byte of the ANSI code page.
  char CharCode() const { return char(WParam); }
  // WM_IME_CHAR's character in a window of narrow characters: a double-byte
  // character's lead byte in the high byte and its trail byte in the low
  // one, a single byte alone in the low one.
  WORD ImeChar() const { return LOWORD(WParam); }
  // The character of WM_CHAR, WM_DEADCHAR, WM_SYSCHAR, WM_SYSDEADCHAR and
  // WM_IME_CHAR as a window of wide characters reads them: a UTF-16 unit.
  WCHAR WideCharCode() const { return WCHAR(LOWORD(WParam)); }
  // The other window of a focus change: the window that lost the focus
  // (WM_SETFOCUS) or that receives it (WM_KILLFOCUS); either may be null.
  HWND OtherFocusWindow() const { return reinterpret_cast<HWND>(WParam); }

  // --- Commands and notifications ---
  // WM_COMMAND and its reflection CN_COMMAND: the menu item's or control's
  // id, the control's notification code (0 from a menu, 1 from an
  // accelerator) and the control's window (null from a menu).
  int CommandId() const { return LOWORD(WParam); }
  UINT CommandCode() const { return HIWORD(WParam); }
  HWND CommandWindow() const { return reinterpret_cast<HWND>(LParam); }
  // WM_NOTIFY and CN_NOTIFY: the header every notification record begins
  // with, and the whole record of the notification at hand (NMLISTVIEW,
  // NMTVCUSTOMDRAW, ENLINK...), which the header's code names.
  NMHDR& Notify() const { return *reinterpret_cast<NMHDR*>(LParam); }
  template <class Record>
  Record& NotifyAs() const {
    return *reinterpret_cast<Record*>(LParam);
  }

  // --- Owner-drawn items (WM_ and CN_DRAWITEM, MEASUREITEM, DELETEITEM,
  // COMPAREITEM) ---
  DRAWITEMSTRUCT& DrawItem() const { return *reinterpret_cast<DRAWITEMSTRUCT*>(LParam); }
  MEASUREITEMSTRUCT& MeasureItem() const { return *reinterpret_cast<MEASUREITEMSTRUCT*>(LParam); }
  DELETEITEMSTRUCT& DeleteItem() const { return *reinterpret_cast<DELETEITEMSTRUCT*>(LParam); }
  COMPAREITEMSTRUCT& CompareItem() const { return *reinterpret_cast<COMPAREITEMSTRUCT*>(LParam); }

  // --- Painting ---
  // The DC to draw on: WM_ERASEBKGND, WM_PRINT, WM_PRINTCLIENT, WM_CTLCOLOR*
  // and CN_CTLCOLOR*, and WM_PAINT when its sender hands one over (null
  // otherwise: the window begins its own painting).
  HDC DC() const { return reinterpret_cast<HDC>(WParam); }
  // WM_NCPAINT: the region of the frame to draw again, in screen
  // coordinates; 1 for the whole frame.
  HRGN UpdateRegion() const { return reinterpret_cast<HRGN>(WParam); }
  // WM_SETFONT: the font the window is to use (null for the system's).
  HFONT Font() const { return reinterpret_cast<HFONT>(WParam); }
  // WM_INITMENU and WM_INITMENUPOPUP: the menu about to open.
  HMENU Menu() const { return reinterpret_cast<HMENU>(WParam); }

  // --- Size and place ---
  // WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED.
  WINDOWPOS& WindowPos() const { return *reinterpret_cast<WINDOWPOS*>(LParam); }
  // WM_GETMINMAXINFO.
  MINMAXINFO& MinMaxInfo() const { return *reinterpret_cast<MINMAXINFO*>(LParam); }
  // The rectangle a message hands over to be read or changed: WM_SIZING,
  // WM_MOVING, EM_GETRECT, and WM_NCCALCSIZE, whose NCCALCSIZE_PARAMS (when
  // WParam is set) begins with the rectangle that goes in as the window's
  // and comes back as its client area.
  RECT& Rect() const { return *reinterpret_cast<RECT*>(LParam); }

  // --- Texts ---
  // WM_SETTEXT's and EM_REPLACESEL's text (null for none) and the section
  // WM_SETTINGCHANGE names (null for none).
  const char* Text() const { return reinterpret_cast<const char*>(LParam); }
  // WM_GETTEXT's buffer, TextBufferSize() characters with the final null.
  char* TextBuffer() const { return reinterpret_cast<char*>(LParam); }
  size_t TextBufferSize() const { return size_t(WParam); }

  // --- Activation, scrolling, the parent's notices ---
  // WM_ACTIVATE: WA_ACTIVE, WA_CLICKACTIVE or WA_INACTIVE, and the window
  // that loses or gains the activation in exchange (may be null).
  UINT ActivateState() const { return LOWORD(WParam); }
  HWND OtherWindow() const { return reinterpret_cast<HWND>(LParam); }
  // WM_HSCROLL and WM_VSCROLL: the SB_ code and, for SB_THUMBTRACK and
  // SB_THUMBPOSITION, the thumb's 16-bit position.
  int ScrollCode() const { return LOWORD(WParam); }
  int ThumbPosition() const { return HIWORD(WParam); }
  // WM_PARENTNOTIFY: the child's event (WM_CREATE, WM_DESTROY, a button
  // press) and, for WM_CREATE and WM_DESTROY, the child's window.
  UINT ChildEvent() const { return LOWORD(WParam); }
  HWND ChildWindow() const { return reinterpret_cast<HWND>(LParam); }
  // WM_UPDATEUISTATE and WM_CHANGEUISTATE: UIS_SET, UIS_CLEAR or
  // UIS_INITIALIZE.
  UINT UIStateAction() const { return LOWORD(WParam); }

  // --- The framework's and the libraries' own messages, and the rest ---
  // What one of our messages carries in LParam: the control a focus change
  // names (CM_FOCUSCHANGED), the button pressed (CM_BUTTONPRESSED), the
  // hint about to show (CM_HINTSHOW), a library's node or record; and in
  // WParam: a shell's item list or root, a tree node, the shell's change
  // notice's handle.
  template <class T>
  T* LParamAs() const {
    return reinterpret_cast<T*>(LParam);
  }
  template <class T>
  T* WParamAs() const {
    return reinterpret_cast<T*>(WParam);
  }
  // The window a message names in LParam where no reading above names it:
  // a message of ours, WM_CTLCOLOR* (the control to colour), WM_HSCROLL and
  // WM_VSCROLL (the scroll-bar control; null for the window's own bars),
  // WM_MDIACTIVATE (the child activated) and WM_CAPTURECHANGED (the window
  // that takes the capture).
  HWND LParamWindow() const { return reinterpret_cast<HWND>(LParam); }
  // A number a message carries whole in a parameter, in the type its
  // sender gave it: a count, an index, a group, a serial or a shell event of
  // ours; WM_SIZE's SIZE_ kind; EM_LINELENGTH's character index.
  template <class Number>
  Number WParamNumber() const {
    static_assert(std::is_integral_v<Number>);
    return Number(WParam);
  }
  template <class Number>
  Number LParamNumber() const {
    static_assert(std::is_integral_v<Number>);
    return Number(LParam);
  }
};

// The point of a queued mouse message, as TMessage::Point reads it.
inline TPoint MessagePoint(const MSG& msg) { return TMessage{msg.message, msg.wParam, msg.lParam}.Point(); }

using TWndMethod = std::function<void(TMessage&)>;

constexpr UINT CM_BASE = 0xB000;
// A form fires OnActivate and OnDeactivate from these, which it sends
// itself on WM_ACTIVATE: a library that must keep a form's activation
// events back (a drop-down handing the activation back to its owner form)
// drops them.
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
constexpr UINT CM_DRAG = CM_BASE + 47;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_CHANGED = CM_BASE + 55;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
// Sent to a control after its click (wParam 0) or double click (wParam 1)
// ran (TControl::ReportClick): whatever hooks the control's WindowProc
// hears of the click there. Nothing handles it by default.
constexpr UINT CM_CLICKED = CM_BASE + 68;

// A notification the parent received (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*,
// WM_DRAWITEM, key messages...) reflected to the child that it concerns, as
// CN_BASE plus the original message number.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

