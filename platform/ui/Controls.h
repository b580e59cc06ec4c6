// Controls over real windows.
//
// TControl is anything with bounds on a parent: it gets messages through
// its WindowProc, which a user may replace and chain (keep the old value and
// call it). TGraphicControl has no window: its parent paints it and forwards
// mouse messages to it. TWinControl owns a window made on demand from
// CreateParams; one window procedure (StdWndProc) finds the control of a
// window and hands the message to its WindowProc, catching exceptions for
// the application's handler. Native controls (EDIT, BUTTON, LISTBOX) are
// superclassed under the framework's own class names ("TEdit", "TButton"),
// so that the system's procedure becomes the control's default handler.
//
// Parent windows reflect the notifications of their children (WM_COMMAND,
// WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM...) back to the child as CN_*.
#pragma once

#include <windows.h>
#include <imm.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Components.h"
#include "platform/MessageTables.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// ControlStyle: what a control is and does.
enum : uint32_t {
  csAcceptsControls = 0x0001,
  csCaptureMouse = 0x0002,
  csDesignInteractive = 0x0004,
  csClickEvents = 0x0008,
  csFramed = 0x0010,
  csSetCaption = 0x0020,
  csOpaque = 0x0040,
  csDoubleClicks = 0x0080,
  csFixedWidth = 0x0100,
  csFixedHeight = 0x0200,
  csNoDesignVisible = 0x0400,
  csReplicatable = 0x0800,
  csNoStdEvents = 0x1000,
  csDisplayDragImage = 0x2000,
  csReflector = 0x4000,
  csActionClient = 0x8000,
  csMenuEvents = 0x10000,
  csNeedsBorderPaint = 0x20000,
  csParentBackground = 0x40000,
};
using TControlStyle = uint32_t;

// ControlState: what a control is going through.
enum : uint32_t {
  csLButtonDown = 0x0001,
  csClicked = 0x0002,
  csPalette = 0x0004,
  csReadingState = 0x0008,
  csAlignmentNeeded = 0x0010,
  csFocusing = 0x0020,
  csCreating = 0x0040,
  csPaintCopy = 0x0080,
  csCustomPaint = 0x0100,
  csDestroyingHandle = 0x0200,
  csDocking = 0x0400,
};
using TControlState = uint32_t;

// Cursor ids of the screen's cursor table (Forms.h); 0 means "the class's".
using TCursor = int16_t;
enum : TCursor {
  crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22, crSize = -22,
};

// dmAutomatic: a press starts dragging the control once the mouse moves.
enum TDragMode { dmManual, dmAutomatic };
// What dragging the control does: a drag and drop, or docking it into a
// dock site (or floating it where no site takes it).
enum TDragKind { dkDrag, dkDock };

// How a window's input method is set when the window takes the focus:
// imDisable takes the input method off the window, imClose and imOpen
// close or open it, imDontCare leaves it alone, and the others open it in
// a conversion mode (alphanumeric, Hiragana, Katakana, Chinese, Hangul;
// the "S" modes half width).
enum TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
// Dragging controls (DragDrop.h).
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
class TDragObject;
class TDragImageList;
class TPopupMenu;
using TStartDragEvent = std::function<void(TObject* sender, std::unique_ptr<TDragObject>& dragObject)>;
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;
// Docking (Docking.h): a dock drag of the control begins (the drag tells
// the control and where it began); its end comes as a TEndDragEvent with
// the site it docked into (nullptr: it floats or the drag was cancelled).
struct TDragDockObject;
using TStartDockEvent = std::function<void(TObject* sender, const TDragDockObject& dragObject)>;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// The direction of a control's text: bdRightToLeft reads and aligns from
// the right; bdRightToLeftNoAlign and bdRightToLeftReadingOnly only read
// from the right.
enum THelpType { htKeyword, htContext };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

class TBasicAction;
class TControlActionLink;
class TControl;
class TWinControl;
class TCustomForm;
class IDockManager;

// The smallest and largest size a control may take (0: no limit), kept by
// every change of its bounds: by code, by alignment and by the mouse. A
// minimum above the maximum gives way to the maximum.
class TSizeConstraints : public TPersistent {
 public:
  explicit TSizeConstraints(TControl* control) : control_(control) {}
  const char* ClassName() const override { return "TSizeConstraints"; }

  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MaxHeight() const { return maxHeight_; }
  // A negative limit raises EInvalidOperation; a new limit applies at once.
  void SetMinWidth(int value) { Change(minWidth_, value); }
  void SetMinHeight(int value) { Change(minHeight_, value); }
  void SetMaxWidth(int value) { Change(maxWidth_, value); }
  void SetMaxHeight(int value) { Change(maxHeight_, value); }
  void Assign(const TPersistent* source) override;
  // Brings a size within the limits.
  void Apply(int& width, int& height) const;
  bool Empty() const { return !(minWidth_ | minHeight_ | maxWidth_ | maxHeight_); }

 protected:
  TPersistent* GetOwner() const override;

 private:
  friend class TControl;
  void Change(int& field, int value);
  TControl* control_;
  int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};

struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSA WindowClass{};
  String WinClassName;
};

// What the controls ask of the application object (Forms.h), which installs
// itself here; without one, exceptions go to a plain message box.
class TControlsHost {
 public:
  virtual ~TControlsHost() = default;
  // Called inside a catch block.
  virtual void HandleException(TObject* sender) = 0;
  // Every mouse message a control gets, and nullptr when the mouse left the
  // program's windows, for the hint machinery: pointerMoved for a move or
  // a leave, false for a button's press or release or the wheel.
  virtual void HintMouseMessage(TControl* control, bool pointerMoved) = 0;
  virtual HCURSOR CursorHandle(TCursor cursor) = 0;
  // A control is going away: forget every reference to it.
  virtual void ControlDestroyed(TControl* control) = 0;
  // The screen's cursor (crDefault when none is forced).
  virtual TCursor ScreenCursor() = 0;
};
void SetControlsHost(TControlsHost* host);
TControlsHost* ControlsHost();
// Hands the exception being caught to the host (or a message box).
void HandleControlException(TObject* sender);

// Makes the action link a control class uses (Actions.h): the class
// reference of the link, as a factory.
using TControlActionLinkClass = std::unique_ptr<TControlActionLink> (*)(TControl* client);
template <typename Link>
std::unique_ptr<TControlActionLink> NewActionLink(TControl* client) {
  return std::make_unique<Link>(client);
}

// How a control handles a message, one rule for the framework and every
// library built on it:
// - Where the framework or the library names a virtual for the event
//   (MouseDown, KeyDown, DoEnter, Resize, and the library's
//   FontPropertyChanged, HandleMouseWheel...), the control overrides the
//   virtual and handles no message for it.
// - Otherwise the message has one entry in the control's message table
//   (a static table in its Dispatch, handed to DispatchMessageTable): the
//   message, the handler, and whether the base class's Dispatch runs before
//   the handler, after it, or not at all (the handler stands instead of it,
//   and is the one place that may still pass the message to the base, for
//   a case it leaves alone or to look before and after).
// - A message is handled in one layer of a control: not in a table and in
//   WndProc as well, nor in a table and behind a virtual.
// - A native control's notification (the code a WM_NOTIFY carries) has
//   one entry in the control's notification table (TNotifyEntry, handed
//   to RunNotifyTable in its CN_NOTIFY handler), as a message has in its
//   message table.
// - A command's notification code (the code a CN_COMMAND or WM_COMMAND
//   carries in its WParam's high word: BN_CLICKED, EN_CHANGE...) has an
//   entry of its own, the message with the code (Code), never a test in
//   the message's handler.
// - A message taken from the queue is looked at in the message loops
//   alone: the application's (Forms.cpp) and the modal loop (ModalLoop.h).
// TBaseCall and the walk every table takes are in platform/MessageTables.h.
template <class C>
struct TMessageEntry {
  UINT Msg;
  TBaseCall Base;
  void (C::*Handler)(TMessage&);
  UINT Code = kAnyCode;  // of a command message: the one notification code the entry takes
};

// One of the system's cursors (IDC_ARROW, IDC_IBEAM...), loaded once: the
// system's cursors are shared and never freed, and each load is a round
// trip to the window server under Wine.
HCURSOR SystemCursor(LPCSTR id);

// InvalidateRect (the whole window when rect is null), but a window that is
// not shown, or whose parent is not, is left alone: the system keeps no
// update region for it and paints it whole when it is shown, so the request
// would change nothing (under Wine, a round trip to the window server).
void InvalidateShownWindow(HWND window, const RECT* rect, bool erase);

// Runs the entry of table that names m's message, with the base's Dispatch
// where the entry says; a message without an entry goes to the base.
template <class Base, class C, size_t N>
void DispatchMessageTable(C* self, const TMessageEntry<C> (&table)[N], TMessage& m) {
  RunMessageTable(self, table, m.Msg, m, [self, &m] { self->Base::Dispatch(m); });
}

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  const char* ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect ClientRect();
  int ClientWidth() { return ClientRect().Width(); }
  int ClientHeight() { return ClientRect().Height(); }
  void SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
  void SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }
  void SetClientSize(int width, int height);
  // The screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(TPoint p) { TPoint o = ClientOrigin(); return {p.X + o.X, p.Y + o.Y}; }
  TPoint ScreenToClient(TPoint p) { TPoint o = ClientOrigin(); return {p.X - o.X, p.Y - o.Y}; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  String Caption() { return Text(); }
  void SetCaption(const String& s) { SetText(s); }
  String Text() { return ReadText(); }
  // A different text is stored and announced with CM_TEXTCHANGED.
  void SetText(const String& text);

  TFont* Font() { return font_.get(); }
  void SetFont(TFont* font) { font_->Assign(font); }
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  const String& Hint() const { return hint_; }
  void SetHint(const String& hint) { hint_ = hint; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  TDragMode DragMode() const { return dragMode_; }
  virtual void SetDragMode(TDragMode value) { dragMode_ = value; }
  // With dkDock a drag of the control docks it where it is dropped.
  TDragKind DragKind() const { return dragKind_; }
  virtual void SetDragKind(TDragKind value) { dragKind_ = value; }
  TSizeConstraints* Constraints() const { return constraints_.get(); }
  void SetConstraints(const TSizeConstraints* value) { constraints_->Assign(value); }

  // Scales the control by m/d: its position and size (by its edges, so
  // that neighbours stay neighbours), its constraints and a font of its
  // own (one that follows the parent's follows it scaled). A window scales
  // its children too. A scaling clears the font scaling flag.
  virtual void ChangeScale(int m, int d);
  // The font scaling flag: whether a scaling while the control still loads
  // may scale fonts kept elsewhere (a style's). Off by default; reading the
  // control from a stream sets it, its font being laid out at the stream's
  // resolution.
  bool FontScalingFlag() const { return fontScalingFlag_; }
  void SetFontScalingFlag(bool value) { fontScalingFlag_ = value; }
  // Dragging the control (DragDrop.cpp): immediate starts at once, else
  // once the pointer moves threshold pixels (-1: the system's distance).
  void BeginDrag(bool immediate, int threshold = -1);
  bool Dragging() const;
  // Ends the control's drag, dropping it where it is when drop.
  void EndDrag(bool drop);
  // The cursor over a target that accepts the drag.
  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor value) { dragCursor_ = value; }
  // Asks the control, as a target, whether it takes source at (x, y).
  virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
  virtual void DragDrop(TObject* source, int x, int y);

  // The action whose caption, enabled state, hint and visibility the
  // control shows, and which a click without an OnClick handler executes
  // (Actions.h). Either side may be freed first: the control then has no
  // action, or the action one client fewer.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* action);
  TControlActionLink* ActionLink() const { return actionLink_.get(); }
  // The idle update of a visible control: runs its action's OnUpdate.
  virtual void UpdateAction();

  // Without ParentBiDiMode the control keeps its own direction; with it,
  // the parent's, also when the parent's changes.
  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool value);
  // Text read from the right: every mode but bdLeftToRight.
  bool UseRightToLeftReading() const { return biDiMode_ != bdLeftToRight; }
  // Text aligned to the right: bdRightToLeft only.
  bool UseRightToLeftAlignment() const { return biDiMode_ == bdRightToLeft; }
  // DrawText flags in the control's direction: aligned right-to-left, a
  // left alignment becomes DT_RIGHT and DT_RIGHT becomes left (a centred
  // text stays); read right-to-left, DT_RTLREADING is added.
  UINT DrawTextBiDiModeFlags(UINT flags) const;

  // The menu a right click or the menu key shows over a windowed
  // control (nullptr: none; forgotten when it is freed).
  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* value);
  // The menu a context request shows: PopupMenu here; a descendant may
  // answer another.
  virtual TPopupMenu* GetPopupMenu() const { return PopupMenu(); }
  // Where the program's help finds the control's topic: by number or by
  // keyword, as HelpType says.
  THelpType HelpType() const { return helpType_; }
  void SetHelpType(THelpType value) { helpType_ = value; }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int value) { helpContext_ = value; }
  const String& HelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(const String& value) { helpKeyword_ = value; }

  TControlStyle ControlStyle() const { return controlStyle_; }
  void SetControlStyle(TControlStyle style) { controlStyle_ = style; }
  TControlState ControlState() const { return controlState_; }
  void SetControlState(TControlState state) { controlState_ = state; }
  bool MouseCapture();
  void SetMouseCapture(bool value);

  virtual void Invalidate();
  // Invalidate and paint at once.
  virtual void Repaint();
  // Paints what is invalid now.
  virtual void Update();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // The message goes through WindowProc; returns its Result.
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  const TWndMethod& WindowProc() const { return windowProc_; }
  void SetWindowProc(TWndMethod proc) { windowProc_ = std::move(proc); }
  // The original WindowProc: mouse bookkeeping, then Dispatch.
  virtual void WndProc(TMessage& message);
  // Routes a message to its handler by number; DefaultHandler for the rest.
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  virtual void Click();
  virtual void DblClick();
  // A click (double click) of the user's, or one that stands for it: the
  // virtual runs, then CM_CLICKED tells whatever hooks the control's
  // WindowProc (a container linked to the control). The mouse, the list
  // box's notifications and the code that stands in for a click call these:
  // a hook cannot see a call of the virtuals.
  void ReportClick();
  void ReportDblClick();

  // The mouse came over or left control: this control itself, or a child
  // (CM_MOUSEENTER and CM_MOUSELEAVE pass up through the parents). The base
  // fires OnMouseEnter or OnMouseLeave for this control's own.
  virtual void NotifyMouseEnter(TControl* control);
  virtual void NotifyMouseLeave(TControl* control);
  // Enabled changed: the base repaints a graphic control; a window shows
  // the change itself.
  virtual void EnabledChanged();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDockEvent OnStartDock;
  TEndDragEvent OnEndDock;
  TContextPopupEvent OnContextPopup;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

  // The drag machinery's side of a drag (DragDrop.cpp).
  virtual void DoStartDrag(std::unique_ptr<TDragObject>& dragObject);
  virtual void DoEndDrag(TObject* target, int x, int y);
  // The same for a dock drag (a control of DragKind dkDock, or a docked
  // client dragged by its grabber): the end tells the site the control
  // docked into, with the drop point in its client coordinates (nullptr,
  // (0, 0): it floats or the drag was cancelled).
  virtual void DoStartDock(const TDragDockObject& dragObject);
  virtual void DoEndDock(TObject* target, int x, int y);
  // The context menu is asked for (WM_CONTEXTMENU; the point in client
  // coordinates, (-1, -1) from the keyboard): fires OnContextPopup. A
  // handled request shows no menu.
  virtual void DoContextPopup(TPoint mousePos, bool& handled);
  // The wheel turned (WM_MOUSEWHEEL; the point on the screen): fires
  // OnMouseWheel, then, while nothing handled it, OnMouseWheelDown or
  // OnMouseWheelUp. Answers whether it was handled: a control that scrolls
  // by the wheel scrolls only when it was not.
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  // A drag of the control ended with nothing dropped (cancelled, or
  // released where no target took it); its end event follows.
  virtual void DragCanceled() {}
  // The images that follow a drag of the control (nullptr: none).
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // A left press on a control in dmAutomatic: the platform begins a drag
  // that starts past the threshold and answers true (the press is taken).
  virtual bool BeginAutoDrag();

 protected:
  friend class TWinControl;
  friend class TSizeConstraints;

  virtual String ReadText() { return text_; }
  virtual void WriteText(const String& text) { text_ = text; }
  // The control's menu as a library's control takes it: a popup menu, or
  // a component of the library's own that shows one (which that control
  // shows itself; the platform shows only a popup menu).
  TComponent* PopupMenuComponent() const { return popupMenu_; }
  void SetPopupMenuComponent(TComponent* value);
  // A control that paints a colour of its own over its parent's for a
  // while (the colour of a state) keeps following the parent's colour.
  void KeepParentColorLink(bool linked) { parentColor_ = linked; }
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Resize();
  // Asked before the control takes a new size (it may change the size it
  // is offered); refused, the control keeps its size. Then the
  // constraints apply.
  virtual bool CanResize(int& newWidth, int& newHeight);
  void CheckNewSize(int& width, int& height);
  // Asks the parent to lay its aligned and anchored children out again;
  // a control whose look depends on where it sits refreshes itself too.
  virtual void RequestAlign();
  virtual bool IsWindowed() const { return false; }
  void Notification(TComponent* component, TOperation operation) override;
  // Sets the font scaling flag before the stream's values are read.
  void ReadState(TReader& reader) override;
  // The action's properties reach the control; with checkDefaults (an
  // action assigned while it loads) only those the control left at their
  // defaults.
  virtual void ActionChange(TObject* sender, bool checkDefaults);
  virtual TControlActionLinkClass GetActionLinkClass();
  // The logical palette the control draws with, for a palette display to
  // realise; none by default.
  virtual HPALETTE GetPalette() { return nullptr; }
  // Records the bounds that anchors keep relative to the parent's size.
  void UpdateAnchorRules();
  // The anchors' rules for bounds, against the parent's client area now.
  void SetAnchorRules(const TRect& bounds);
  // The constraints changed: the control takes a size within them.
  virtual void ConstraintsChanged();
  void ChangeBounds(int left, int top, int width, int height);
  // A context-menu request at a screen point ((-1, -1) from the keyboard)
  // over area (client coordinates): OnContextPopup, then the control's
  // menu. Answers whether either took it; what neither took goes to the
  // parent. A graphic control hears the request its parent had from the
  // system at a point over it.
  bool TakeContextPopup(TPoint screen, const TRect& area);

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  String text_;

 private:
  void HandleMouseButton(TMessage& m, TMouseButton button, bool down, bool dbl);
  void PassMouseEnterLeave(TMessage& m, void (TControl::*notify)(TControl*));
  void FontChanged();

  TAlign align_ = alNone;
  TAnchors anchors_ = akLeft | akTop;
  TRect anchorBounds_;
  TSize anchorBase_;
  bool visible_ = true;
  bool enabled_ = true;
  std::unique_ptr<TFont> font_;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  bool parentFont_ = true;
  bool fontScalingFlag_ = false;
  String hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TCursor cursor_ = crDefault;
  TDragMode dragMode_ = dmManual;
  TDragKind dragKind_ = dkDrag;
  std::unique_ptr<TSizeConstraints> constraints_;
  TCursor dragCursor_ = crDrag;
  TControlStyle controlStyle_ = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  TControlState controlState_ = 0;
  TWndMethod windowProc_;
  std::unique_ptr<TControlActionLink> actionLink_;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
  TComponent* popupMenu_ = nullptr;
  THelpType helpType_ = htContext;
  int helpContext_ = 0;
  String helpKeyword_;
};

// An accelerator: the character after a single '&' in caption, compared
// without regard to case.
bool IsAccel(char ch, const String& caption);
// The top-level form that holds a control (nullptr when none).
TCustomForm* GetParentForm(TControl* control);

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  const char* ClassName() const override { return "TWinControl"; }

  // The window, made on first use (with the parents' windows it needs).
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { Handle(); }
  // A window parent that is not a control (a window of another library).
  HWND ParentWindow() const { return parentWindow_; }
  void SetParentWindow(HWND window);
  // Destroys and remakes the window (after a style change).
  void RecreateWnd();
  // Destroys the window and its children's; the next use of the handle
  // makes them again.
  void DestroyHandle();
  static TWinControl* FindControl(HWND window);

  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // The visible child at a client point (graphic and windowed children).
  TControl* ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls = true);
  bool ContainsControl(TControl* control) const;

  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);
  // Windowed descendants in tab order, depth first, as each child's
  // CollectTabOrder lists itself.
  void GetTabOrderList(std::vector<TWinControl*>& list);
  // Adds what Tab visits of this control: the control, then its children.
  virtual void CollectTabOrder(std::vector<TWinControl*>& list);
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent);
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

  virtual bool CanFocus();
  virtual bool Focused();
  virtual void SetFocus();
  // The window exists and it and every parent are visible.
  bool Showing();

  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }
  // Whether the control shows what lies behind it instead of its colour
  // (the csParentBackground style); a change repaints it.
  bool ParentBackground() const { return (ControlStyle() & csParentBackground) != 0; }
  void SetParentBackground(bool value) {
    if (value == ParentBackground()) return;
    SetControlStyle(value ? ControlStyle() | csParentBackground : ControlStyle() & ~csParentBackground);
    Invalidate();
  }
  bool Ctl3D() const { return ctl3D_; }
  // Setting it leaves the parent's.
  void SetCtl3D(bool value);
  // Follows the parent's Ctl3D, also when the parent's changes.
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool value);
  TBrush* Brush() { return &brush_; }

  // The input method the window asks for when it takes the focus, and the
  // one it prefers by its description (empty: whichever is active).
  TImeMode ImeMode() const { return imeMode_; }
  void SetImeMode(TImeMode value);
  const String& ImeName() const { return imeName_; }
  void SetImeName(const String& value);
  // Hands ImeMode and ImeName to the system's input method of the window
  // (done on every focus arrival).
  void SetIme();

  // Scales the control's size (not its place) and everything in it by m/d.
  void ScaleBy(int m, int d);
  void ChangeScale(int m, int d) override;
  // Mirrors the children left to right, as a right-to-left reader expects
  // the same layout: each child's left edge takes its old distance from the
  // right of the area children are aligned in, and left alignment and
  // anchoring become right (and back). allLevels: every windowed child
  // mirrors its own children too.
  virtual void FlipChildren(bool allLevels);

  void DisableAlign() { ++alignLevel_; }
  void EnableAlign();
  void Realign();

  // Docking (Docking.h): a dock site takes controls docked into it; with
  // UseDockManager its dock manager, made when both are set, lays them out.
  bool DockSite() const { return dockSite_; }
  void SetDockSite(bool value);
  bool UseDockManager() const { return useDockManager_; }
  void SetUseDockManager(bool value);
  IDockManager* DockManager() const { return dockManager_.get(); }
  void SetDockManager(std::unique_ptr<IDockManager> manager);

  // Sends the message to every child until one answers non-zero.
  void Broadcast(TMessage& message);
  // Paints the control and its children into a device context at (x, y),
  // through WM_ERASEBKGND and WM_PRINTCLIENT.
  void PaintTo(HDC dc, int x, int y);

  void SetBounds(int left, int top, int width, int height) override;
  TRect ClientRect() override;
  TPoint ClientOrigin() override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void SetVisible(bool visible) override;
  void SetParent(TWinControl* parent) override;
  void SetEnabled(bool enabled) override;
  void EnabledChanged() override {}

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  // The window's own procedure, for a system message nothing handled (the
  // default handler leaves the framework's messages out): the procedure of
  // the window's class.
  virtual LRESULT DefaultWindowProc(const TMessage& message);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // Paints the visible graphic children that intersect the DC's clip box
  // (also for painters that draw the control's own content).
  void PaintControls(HDC dc);
 protected:
  // Changes Ctl3D and tells the control and its children, leaving
  // ParentCtl3D as it is (a control that draws flat for a while).
  void ChangeCtl3D(bool value);
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  // A child window was made inside the control's window (told by the
  // system, also of windows a native control makes for itself).
  virtual void ChildWindowCreated(HWND child) {}
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void DestroyWnd();
  // Takes over the procedure and class data of a system control class.
  void CreateSubClass(TCreateParams& params, const char* controlClassName);
  void CreateHandle();
  // Shrinks the rectangle by the frame the system would give the window.
  void ExcludeSystemFrame(RECT& rect);
  // Paints the window's own content; the default lets the window do it.
  virtual void PaintWindow(HDC dc);
  void PaintHandler(TMessage& message);
  virtual void AdjustClientRect(TRect& rect) {}
  // Whether the window would carry a menu bar in its frame.
  virtual bool HasMenuBar() { return false; }
  virtual void AlignControls(TControl* control, TRect& rect);
  // The manager a dock site gets: the base dock tree.
  virtual std::unique_ptr<IDockManager> CreateDockManager();

  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void DoEnter();
  virtual void DoExit();
  // Whether a key is one the window takes itself (WM_GETDLGCODE).
  bool WantsKey(uint16_t key);

  bool IsWindowed() const override { return true; }
  String ReadText() override;
  void WriteText(const String& text) override;

  HWND handle_ = nullptr;
  WNDPROC defWndProc_ = DefWindowProcA;

 private:
  friend LRESULT CALLBACK StdWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class TControl;
  void UpdateBounds();
  void UpdateShowing();
  void ReflectToChild(TMessage& m, HWND child);
  bool DoKeyDown(TMessage& m);
  bool DoKeyPress(TMessage& m);
  bool HandleDialogChar(TMessage& m);
  void RouteMouseToChild(TMessage& m);
  void EraseBackground(HDC dc);

  // The message table's handlers.
  void WMPaint(TMessage& m);
  void WMNCPaint(TMessage& m);
  void WMPrintClient(TMessage& m);
  void WMEraseBkgnd(TMessage& m);
  void WMCommand(TMessage& m);
  void WMNotify(TMessage& m);
  void WMCtlColor(TMessage& m);
  void WMScroll(TMessage& m);
  void WMDrawItem(TMessage& m);
  void WMMeasureItem(TMessage& m);
  void WMDeleteItem(TMessage& m);
  void WMCompareItem(TMessage& m);
  void CNCtlColor(TMessage& m);
  void WMWindowPosChanged(TMessage& m);
  void WMSetFocus(TMessage& m);
  void WMSetCursor(TMessage& m);
  void WMMouseLeave(TMessage& m);
  void WMWindowPosChanging(TMessage& m);
  void WMGetMinMaxInfo(TMessage& m);
  void CNKeyDown(TMessage& m);
  void CNKeyUp(TMessage& m);
  void CNChar(TMessage& m);
  void CNSysChar(TMessage& m);
  void CMBroadcast(TMessage& m) { Broadcast(m); }
  void CMEnter(TMessage&) { DoEnter(); }
  void CMExit(TMessage&) { DoExit(); }
  void CMInvalidate(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMFontChanged(TMessage& m);
  void CMShowHintChanged(TMessage& m);
  void CMBiDiModeChanged(TMessage& m);
  // The window itself shows the change: nothing to repaint.
  void CMWindowShowsIt(TMessage&) {}
  void WMParentNotify(TMessage& m);
  void WMContextMenu(TMessage& m);
  void WMMouseWheel(TMessage& m);
  void CMCtl3DChanged(TMessage& m);
  void CMParentCtl3DChanged(TMessage& m);

  HWND parentWindow_ = nullptr;
  bool dockSite_ = false;
  bool useDockManager_ = false;
  std::unique_ptr<IDockManager> dockManager_;
  std::vector<TControl*> controls_;       // every child, in z-order
  std::vector<TWinControl*> tabList_;     // windowed children, in tab order
  bool tabStop_ = false;
  bool doubleBuffered_ = false;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  TImeMode imeMode_ = imDontCare;
  String imeName_;
  // The input method context taken off the window by imDisable.
  HIMC detachedIme_ = nullptr;
  int alignLevel_ = 0;
  bool realignPending_ = false;
  TBrush brush_;
};

// The canvas of a control: the window's DC, or for a graphic control its
// parent's DC moved and clipped to the control.
// The mouse's settings: how far (in pixels, each way) the pointer moves
// from a press before a drag starts, and how many lines one notch of the
// wheel scrolls (the system's setting, 3 when it cannot be read).
class TMouse {
 public:
  int DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(int value) { dragThreshold_ = value; }
  int WheelScrollLines() const;

 private:
  int dragThreshold_ = 5;
};

extern TMouse* const Mouse;

class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* control) : control_(control) {}
  ~TControlCanvas() override { FreeHandle(); }
  // Gives the DC back (the next drawing gets a new one).
  void FreeHandle();

 protected:
  void CreateHandle() override;

 private:
  TControl* control_;
  HWND window_ = nullptr;
  HDC ownedDC_ = nullptr;
};

// A windowed control that paints itself on its canvas in Paint.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  const char* ClassName() const override { return "TCustomControl"; }
  TCanvas* Canvas() { return &canvas_; }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC dc) override;

 private:
  TControlCanvas canvas_;
};

// A control without a window, painted by its parent.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  const char* ClassName() const override { return "TGraphicControl"; }
  TCanvas* Canvas() { return &canvas_; }

  void Dispatch(TMessage& message) override;

 protected:
  virtual void Paint() {}

 private:
  TControlCanvas canvas_;
};
