// The skin model's element drawing comes through the skin painter's header,
// which keeps the model's button states apart from the painters' own.
#include "skins/vdSkinsLookAndFeelPainter.h"
#include "skins/vdSkinsCoreDraw.h"
#include "skins/vdSkinsFormController.h"

#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "foundation/vdUxTheme.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxGraphics.h"
#include "platform/ColorContrast.h"
#include "platform/ui/Label.h"
#include "platform/ui/MdiForms.h"

namespace {

// 0x003F, 0x00AE, 0x00AF and 0x0313 are the system's undocumented
// non-client messages: a frame recalculation, two caption repaints and the
// system menu popup of the task bar.
constexpr UINT kFrameChangedNotify = 0x003F;
constexpr UINT kNCUAHDrawCaption = 0x00AE;
constexpr UINT kNCUAHDrawFrame = 0x00AF;
constexpr UINT kPopupSystemMenu = 0x0313;

TRect ToRect(const RECT& r) { return TRect(r); }

bool IsWindows2000() {
  // GetVersionExA fills the record only when dwOSVersionInfoSize holds the size of the structure
  // passed, so the size is set before the call.
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&v);
#pragma GCC diagnostic pop
  // True only for version 5.0, which is Windows 2000; every other major or minor number gives
  // false.
  return v.dwMajorVersion == 5 && v.dwMinorVersion == 0;
}


// SaveDC / RestoreDC around a scope.
class TSavedDC {
 public:
  // SaveDC pushes the DC's state and returns its level; the destructor restores exactly that
  // level, which also drops any later saves. Clip changes made inside the scope are therefore
  // undone on every return path.
  explicit TSavedDC(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
  ~TSavedDC() { RestoreDC(dc_, id_); }
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;

 private:
  HDC dc_;
  int id_;
};

bool RectVisibleOn(HDC dc, const TRect& r) {
  const RECT rc = r;
  // An empty rectangle is rejected before the DC is asked, so callers can pass zero-sized parts
  // without a GDI call.
  return !r.IsEmpty() && RectVisible(dc, &rc);
}

}  // namespace

// A memory DC with a bitmap of one size, freed on every path.
class TvdSkinMemoryCanvas {
 public:
  // Width and height are raised to at least 1, so a zero-sized part still gets a valid bitmap. The
  // bitmap is compatible with the target DC, so the final BitBlt copies it without a format
  // change.
  TvdSkinMemoryCanvas(HDC compatible, int width, int height)
      : dc_(CreateCompatibleDC(compatible)),
        bitmap_(CreateCompatibleBitmap(compatible, std::max(width, 1), std::max(height, 1))),
        old_(SelectObject(dc_, bitmap_)) {}
  ~TvdSkinMemoryCanvas() {
    // The original bitmap goes back into the DC before the skin bitmap is deleted, because a
    // bitmap that is still selected into a DC is not freed.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TvdSkinMemoryCanvas(const TvdSkinMemoryCanvas&) = delete;
  TvdSkinMemoryCanvas& operator=(const TvdSkinMemoryCanvas&) = delete;
  HDC DC() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// --- Caption buttons ------------------------------------------------------------------------

TvdSkinElementState TvdSkinFormIconInfo::CalculateState() const {
  // The checks run in this order. Example: with the window inactive, every button is
  // esActiveDisabled whatever the cursor does. A disabled button under the cursor stays esNormal.
  const TvdSkinFormNonClientAreaInfo* info = Owner->NonClientAreaInfo;
  if (!info->Active()) return esActiveDisabled;
  if (Owner->HotIcon != this || !info->Layout().IsIconEnabled(IconType)) return esNormal;
  // The high bit of GetAsyncKeyState means the left button is physically down now. A button that
  // was pressed but has lost the button shows as hot, and one that is still held but no longer
  // under the cursor shows as normal.
  if (Owner->PressedIcon == this && (GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return esPressed;
  return esHot;
}

TvdSkinFormIconInfo* TvdSkinFormIconInfoList::Find(int iconType) const {
  // Linear scan that returns the first item of the given type, or nullptr if there is none.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->IconType == iconType) return Items(i);
  return nullptr;
}

TvdSkinFormIconInfo* TvdSkinFormIconInfoList::GetOrAdd(int iconType) {
  // An existing entry is reused so that its State and bounds carry over between layouts. A new
  // entry is created with this list as its owner and appended.
  if (TvdSkinFormIconInfo* icon = Find(iconType)) return icon;
  auto* icon = new TvdSkinFormIconInfo(iconType, this);
  Add(icon);
  return icon;
}

TvdSkinFormIconInfo* TvdSkinFormIconInfoList::IconAt(TPoint p) const {
  // p is in window coordinates, relative to the window's top-left corner; callers convert the
  // cursor with ScreenToWindow. The first match wins if hit rectangles overlap.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->HitBounds.Contains(p)) return Items(i);
  return nullptr;
}

void TvdSkinFormIconInfoList::RemoveNotIn(TvdSkinFormIconTypes set) {
  // Walks backwards so that deleting item i does not shift the items still to be visited.
  for (int i = Count() - 1; i >= 0; --i) {
    TvdSkinFormIconInfo* icon = Items(i);
    if (vdSkinFormHasIcon(set, icon->IconType)) continue;
    // Hot and pressed pointers are cleared before the item is deleted, so neither is left pointing
    // at freed memory.
    if (HotIcon == icon) HotIcon = nullptr;
    if (PressedIcon == icon) PressedIcon = nullptr;
    FreeAndDelete(i);
  }
}

bool TvdSkinFormIconInfoList::UpdateStates(TPoint p) {
  // HotIcon is set first because CalculateState reads Owner->HotIcon.
  HotIcon = IconAt(p);
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    const TvdSkinElementState state = Items(i)->CalculateState();
    // The |= form visits and updates every item instead of stopping at the first change. The
    // result is true if any button's state differs from before.
    changed |= state != Items(i)->State;
    Items(i)->State = state;
  }
  return changed;
}

// --- The non-client info --------------------------------------------------------------------

TvdSkinFormNonClientAreaInfo::TvdSkinFormNonClientAreaInfo(TvdSkinFormController* controller)
    : controller_(controller) {
  // The layout is given this object before anything is calculated. The caption text is read once
  // here, and later again on text and skin changes.
  layout_.SetSteps(this);
  RefreshCaptionText();
}

TvdSkinFormNonClientAreaInfo::~TvdSkinFormNonClientAreaInfo() {
  if (systemMenuTemplate_) DestroyMenu(systemMenuTemplate_);
}

HWND TvdSkinFormNonClientAreaInfo::Window() const { return controller_->Handle(); }

bool TvdSkinFormNonClientAreaInfo::ThemeActive() {
  // The theme flag is queried once and then cached. WMThemeChanged calls ForgetThemeState so that
  // a later call can read it again.
  if (!themeActiveKnown_) {
    themeActive_ = vdUxIsThemeActive();
    themeActiveKnown_ = true;
  }
  return themeActive_;
}

int TvdSkinFormNonClientAreaInfo::CalculateMenuHeight() const {
  HWND wnd = Window();
  // A child window's menu handle is its identifier.
  if (GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD) return 0;
  HMENU menu = GetMenu(wnd);
  const int count = IsMenu(menu) ? GetMenuItemCount(menu) : 0;
  // No menu, or a menu with no items, gives height 0.
  if (count <= 0) return 0;
  RECT first{}, last{};
  // The height runs from the top of the first item to the bottom of the last, so a menu bar
  // wrapped onto two rows counts both. Example: first item top 30, last item bottom 68 gives 38.
  // If either rectangle cannot be read, the result is 0.
  if (!GetMenuItemRect(wnd, menu, 0, &first) || !GetMenuItemRect(wnd, menu, UINT(count - 1), &last)) return 0;
  return last.bottom - first.top;
}

HICON TvdSkinFormNonClientAreaInfo::GetWindowIcon() const {
  // The icon is asked of DefWindowProcA, not of the window's own procedure. ICON_SMALL2 also
  // returns a small icon the system derives from the large one.
  return reinterpret_cast<HICON>(DefWindowProcA(Window(), WM_GETICON, ICON_SMALL2, 0));
}

void TvdSkinFormNonClientAreaInfo::CalculateCaptionFont() {
  const NONCLIENTMETRICSA& m = nonClientMetrics_;
  const bool tool = GetWindowLongA(Window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW;
  // Tool windows take the small caption font and never get the skin's size delta.
  const LOGFONTA& logFont = tool ? m.lfSmCaptionFont : m.lfCaptionFont;
  // The skin's delta is stored one above the point change applied. Example: CaptionFontDelta 3
  // gives +2 to the font size; with no skin, or for a tool window, the delta is 0.
  const int delta = skinInfo_ && !tool ? skinInfo_->CaptionFontDelta - 1 : 0;
  // The font is rebuilt only when the system's caption LOGFONT bytes or the delta differ from the
  // ones used last time.
  if (captionFontMade_ && delta == captionFontDelta_ &&
      std::memcmp(&logFont, &captionLogFont_, sizeof logFont) == 0)
    return;
  captionFont_.SetHandle(CreateFontIndirectA(&logFont));
  if (delta) captionFont_.SetSize(captionFont_.Size() + delta);
  captionLogFont_ = logFont;
  captionFontDelta_ = delta;
  captionFontMade_ = true;
  // Setting -1 makes CalculateTextHeight measure again with the new font.
  captionTextHeight_ = -1;
}

TvdSkinElement* TvdSkinFormNonClientAreaInfo::FrameElement(int side) const {
  // Without a skin this returns nullptr; drawing code wraps the result in vdSkinElementOrEmpty.
  return skinInfo_ ? skinInfo_->FormFrames[FrameSet()][side] : nullptr;
}

TvdSkinElement* TvdSkinFormNonClientAreaInfo::ButtonElement(int iconType) const {
  return skinInfo_ ? skinInfo_->FormButtons[FrameSet()][iconType] : nullptr;
}

void TvdSkinFormNonClientAreaInfo::Calculate() {
  HWND wnd = Window();
  // The record is zeroed so that fields the system does not fill stay 0.
  nonClientMetrics_ = {};
  // The record without the padded border, which every system version reads.
  nonClientMetrics_.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, nonClientMetrics_.cbSize, &nonClientMetrics_, 0);
  metrics_.BorderWidth = nonClientMetrics_.iBorderWidth;
  metrics_.CxFrame = GetSystemMetrics(SM_CXFRAME);
  metrics_.CyFrame = GetSystemMetrics(SM_CYFRAME);
  metrics_.CxVScroll = GetSystemMetrics(SM_CXVSCROLL);
  metrics_.CyHScroll = GetSystemMetrics(SM_CYHSCROLL);
  metrics_.CxEdge = GetSystemMetrics(SM_CXEDGE);
  metrics_.CyEdge = GetSystemMetrics(SM_CYEDGE);
  metrics_.CySmCaption = GetSystemMetrics(SM_CYSMCAPTION);
  metrics_.CySmIcon = GetSystemMetrics(SM_CYSMICON);

  // The styles are read before the frame sizes, which depend on them.
  TvdSkinFormWindowFacts facts;
  facts.Style = uint32_t(GetWindowLongA(wnd, GWL_STYLE));
  facts.ExStyle = uint32_t(GetWindowLongA(wnd, GWL_EXSTYLE));
  facts.IsMDIClient = TvdSkinWinController::IsMDIClient(wnd);
  facts.IsMDIChild = TvdSkinWinController::IsMDIChild(wnd);
  // A child window or an MDI child is never treated as having a menu bar, because GetMenu on a
  // child returns its identifier.
  facts.HasMenu = !(facts.Style & WS_CHILD) && IsMenu(GetMenu(wnd)) && !facts.IsMDIChild;
  HMENU sysMenu = GetSystemMenu(wnd, FALSE);
  const UINT closeState = sysMenu ? GetMenuState(sysMenu, SC_CLOSE, MF_BYCOMMAND) : UINT(-1);
  // UINT(-1) means there is no system menu or no SC_CLOSE item; that case counts as enabled. Only
  // an item actually marked MF_GRAYED disables close.
  facts.CloseEnabled = closeState == UINT(-1) || !(closeState & MF_GRAYED);

  skinPainter_ = controller_->GetSkinPainter();
  auto* skinPainter = dynamic_cast<const TvdSkinLookAndFeelPainter*>(skinPainter_);
  skinInfo_ = skinPainter ? skinPainter->GetPainterData() : nullptr;
  if (skinInfo_) {
    // Index 0 of the skin's frame and button sets is used for tool windows, 1 for all other
    // windows.
    const int set = (facts.ExStyle & WS_EX_TOOLWINDOW) ? 0 : 1;
    measures_ = vdSkinFormMeasureSet(skinInfo_->FormFrames[set], skinInfo_->FormButtons[set]);
  }
  // Without a skin the layout gets no measures and relies on the system metrics alone.
  layout_.Prepare(facts, metrics_, skinInfo_ ? &measures_ : nullptr);

  // Frame sizes come before window bounds, and both come before borders, parts, icons and scroll
  // bars, which read the rectangles these steps produce.
  CalculateFrameSizes();
  CalculateWindowBounds();

  CalculateCaptionFont();
  textShadowColor_ = clBtnShadow;
  activeTextColor_ = TColor(GetSysColor(COLOR_CAPTIONTEXT));
  inactiveTextColor_ = TColor(GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  if (skinInfo_) {
    // The active caption colour comes from the caption element of set 1 even for a tool window. If
    // the skin gives no inactive colour, inactive text uses the active colour.
    if (TvdSkinElement* caption = skinInfo_->FormFrames[1][fsCaption]) activeTextColor_ = caption->TextColor();
    if (skinInfo_->Form.TextShadowColor) textShadowColor_ = skinInfo_->Form.TextShadowColor->Value();
    inactiveTextColor_ = skinInfo_->Form.TextColorInactive ? skinInfo_->Form.TextColorInactive->Value() : activeTextColor_;
  }

  CalculateBorders();
  CalculateFrameParts();
  CalculateIcons();
  CalculateScrollBars();
}

void TvdSkinFormNonClientAreaInfo::CalculateFrameSizes() {
  // The current theme flag is copied into the facts before the layout computes frame sizes from
  // them.
  layout_.EditFacts().ThemeActive = ThemeActive();
  layout_.CalculateFrameSizes();
}

void TvdSkinFormNonClientAreaInfo::CalculateWindowBounds() {
  HWND wnd = Window();
  TvdSkinFormWindowFacts& f = layout_.EditFacts();
  // The styles are read again, so that a style changed since Prepare is seen.
  f.Style = uint32_t(GetWindowLongA(wnd, GWL_STYLE));
  f.ExStyle = uint32_t(GetWindowLongA(wnd, GWL_EXSTYLE));
  RECT client{};
  GetClientRect(wnd, &client);
  POINT origin{0, 0};
  ClientToScreen(wnd, &origin);
  // The client rectangle is moved to screen coordinates by the screen position of the client
  // origin.
  f.ClientScreenRect = vxShiftedRect(ToRect(client), origin.x, origin.y);
  f.WindowScreenRect = vxWindowScreenRectOrEmpty(wnd);
  f.BorderWidth = 0;
  // The extra border width applies only when the handle belongs to a TCustomForm; for any other
  // window it stays 0.
  if (auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(wnd))) f.BorderWidth = form->BorderWidth();
  layout_.CalculateWindowBounds();
  iconHandle_ = GetWindowIcon();
  f.MenuHeight = CalculateMenuHeight();
}

void TvdSkinFormNonClientAreaInfo::CalculateBorders() { layout_.CalculateBorders(); }

void TvdSkinFormNonClientAreaInfo::CalculateFrameParts() { layout_.CalculateFrameParts(); }

int TvdSkinFormNonClientAreaInfo::CalculateCaptionHeight() const { return layout_.CalculateCaptionHeight(); }

int TvdSkinFormNonClientAreaInfo::CalculateIconsHeight() const { return layout_.CalculateIconsHeight(); }

// The screen DC measures "Wg", which has both a tall letter and a descender, to get the full line
// height. The result is cached until CalculateCaptionFont resets it to -1.
int TvdSkinFormNonClientAreaInfo::CalculateTextHeight() const {
  if (captionTextHeight_ < 0) {
    HDC screen = GetDC(nullptr);
    // The font is selected on a borrowed screen DC and put back before the DC is released.
    HGDIOBJ old = SelectObject(screen, const_cast<TFont&>(captionFont_).Handle());
    SIZE text{};
    GetTextExtentPoint32A(screen, "Wg", 2, &text);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    captionTextHeight_ = text.cy;
  }
  return captionTextHeight_;
}

TvdSkinFormIconTypes TvdSkinFormNonClientAreaInfo::GetVisibleIcons() const { return layout_.GetVisibleIcons(); }

void TvdSkinFormNonClientAreaInfo::GetSystemIconSize(bool small, TSize& size) const {
  size = layout_.GetSystemIconSize(small);
}

void TvdSkinFormNonClientAreaInfo::CalculateButtonSize(const TRect& contentRect, TvdSkinElement* element,
                                                       TSize& size) const {
  const TvdSkinFormElementMeasures measures = vdSkinFormMeasureElement(element);
  // An element is measured even when it is null, but then the layout receives no measures.
  size = layout_.CalculateButtonSize(contentRect, element ? &measures : nullptr);
}

TSize TvdSkinFormNonClientAreaInfo::SystemIconSize() const {
  TSize size;
  // Tool windows use the small system icon size.
  GetSystemIconSize(layout_.IsToolWindow(), size);
  return size;
}

TSize TvdSkinFormNonClientAreaInfo::ButtonSize(const TRect& contentRect, int iconType) const {
  TSize size;
  CalculateButtonSize(contentRect, ButtonElement(iconType), size);
  return size;
}

void TvdSkinFormNonClientAreaInfo::CalculateIcons() {
  // Buttons that are no longer visible are removed first, so the hot and pressed pointers never
  // refer to a dropped entry.
  icons_.RemoveNotIn(GetVisibleIcons());
  layout_.CalculateIcons();
  for (const TvdSkinFormIcon& placed : layout_.Icons()) {
    // Entries are matched by type, so a button keeps its State across layouts and only its bounds
    // are replaced.
    TvdSkinFormIconInfo* icon = icons_.GetOrAdd(placed.Type);
    icon->Bounds = placed.Bounds;
    icon->HitBounds = placed.HitBounds;
  }
  UpdateIconStates();
}

void TvdSkinFormNonClientAreaInfo::CalculateScrollBars() {
  HWND wnd = Window();
  // All read flags are reset, so a bar that has disappeared is not treated as read.
  scrollBarInfoRead_ = {};
  vdSkinCalculateScrollBars(scrollBars_, layout_.Facts().Style, layout_.Facts().ExStyle, layout_.ClientRect(),
                            metrics_);
  for (int bar = vdSkinScrollHorz; bar <= vdSkinScrollVert; ++bar) {
    if (!scrollBars_.Present[bar]) continue;
    const LONG object = bar == vdSkinScrollHorz ? OBJID_HSCROLL : OBJID_VSCROLL;
    // Each present bar gets a fresh SCROLLBARINFO with cbSize set, as GetScrollBarInfo requires.
    SCROLLBARINFO& info = scrollBarInfo_[size_t(bar)];
    info = {};
    info.cbSize = sizeof info;
    if (TrackedScrollBar == bar) {
      // Show the thumb where it is dragged: read the bar at the track
      // position without letting the system paint it.
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_POS | SIF_TRACKPOS;
      const int kind = bar == vdSkinScrollHorz ? SB_HORZ : SB_VERT;
      GetScrollInfo(wnd, kind, &si);
      // Redraw is locked so the temporary position change is never painted. The position is put
      // back right after the read, so only the record reflects the thumb being dragged.
      controller_->LockRedraw();
      SetScrollPos(wnd, kind, si.nTrackPos, FALSE);
      GetScrollBarInfo(wnd, object, &info);
      SetScrollPos(wnd, kind, si.nPos, FALSE);
      controller_->UnlockRedraw();
      scrollBarInfoRead_[size_t(bar)] = true;
    } else {
      // For an untracked bar, the read flag is whatever GetScrollBarInfo reports.
      scrollBarInfoRead_[size_t(bar)] = GetScrollBarInfo(wnd, object, &info);
    }
  }
  CalculateScrollBarParts();
}

void TvdSkinFormNonClientAreaInfo::CalculateScrollBarParts() {
  // Most forms have no bars; the cursor costs round trips to the server.
  if (!scrollBarInfoRead_[vdSkinScrollHorz] && !scrollBarInfoRead_[vdSkinScrollVert]) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint p = ScreenToWindow(TPoint(cursor));
  // Every part's state is computed against the same cursor position and the same button-down flag.
  const bool down = GetAsyncKeyState(VK_LBUTTON) & 0x8000;
  for (int bar = vdSkinScrollHorz; bar <= vdSkinScrollVert; ++bar) {
    // A bar is skipped if it is absent or its system record could not be read.
    if (!scrollBars_.Present[bar] || !scrollBarInfoRead_[size_t(bar)]) continue;
    const SCROLLBARINFO& info = scrollBarInfo_[size_t(bar)];
    TvdSkinScrollBarFacts facts;
    facts.LineButton = info.dxyLineButton;
    facts.ThumbTop = info.xyThumbTop;
    facts.ThumbBottom = info.xyThumbBottom;
    // rgstate has six entries: the whole bar plus its five parts. All six are passed on.
    for (int i = 0; i < 6; ++i) facts.States[size_t(i)] = info.rgstate[i];
    ::CalculateScrollBarParts(scrollBars_, bar, facts, p, down, TrackedScrollBar == bar);
  }
}

int TvdSkinFormNonClientAreaInfo::HitTest(TPoint screenPoint, int current) const {
  // current is the hit-test code found so far; WMNCHitTest passes message.Result here.
  return layout_.HitTest(ScreenToWindow(screenPoint), current);
}

bool TvdSkinFormNonClientAreaInfo::FindScrollPartAt(int& bar, int& part) const {
  POINT cursor{};
  GetCursorPos(&cursor);
  // The cursor is tested in window coordinates. bar and part are outputs, meaningful only when the
  // result is true.
  return vdSkinFindScrollPartAt(scrollBars_, ScreenToWindow(TPoint(cursor)), bar, part);
}

bool TvdSkinFormNonClientAreaInfo::UpdateIconStates() {
  // A window without caption buttons (a page form inside the main window)
  // has no state to take from the cursor, which costs round trips to the
  // server.
  if (icons_.Count() == 0) {
    icons_.HotIcon = nullptr;
    return false;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // The result is true when any button's state changed, which tells callers a repaint is needed.
  return icons_.UpdateStates(ScreenToWindow(TPoint(cursor)));
}

void TvdSkinFormNonClientAreaInfo::UpdatePressedIcon(bool down) {
  // Releasing clears the pressed button; pressing sets it to the button under the cursor, which
  // may be nullptr.
  if (!down) {
    icons_.PressedIcon = nullptr;
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  icons_.PressedIcon = icons_.IconAt(ScreenToWindow(TPoint(cursor)));
}

void TvdSkinFormNonClientAreaInfo::SetActive(bool value) {
  // A repeat value does nothing. A real change recomputes the button states, since CalculateState
  // shows every button disabled while the window is inactive.
  if (active_ == value) return;
  active_ = value;
  UpdateIconStates();
}

void TvdSkinFormNonClientAreaInfo::SetSizeType(int value) {
  if (sizeType_ == value) return;
  // When an MDI child leaves the maximized state, its system menu is reset before the new type is
  // stored.
  if (layout_.Facts().IsMDIChild && sizeType_ == SIZE_MAXIMIZED) ResetSystemMenu();
  sizeType_ = value;
}

void TvdSkinFormNonClientAreaInfo::RefreshCaptionText() {
  HWND wnd = Window();
  // A VCL control gives its Text directly; any other window is asked with WM_GETTEXT.
  if (TWinControl* control = controller_->Control()) {
    captionText_ = control->Text();
  } else {
    const int length = int(SendMessageA(wnd, WM_GETTEXTLENGTH, 0, 0));
    // The buffer holds one extra character for the terminating null. The string is then cut at the
    // first null, since the copied text can be shorter than the reported length. Example: length 5
    // gives a 6-char buffer; "Hello" leaves 5 chars.
    captionText_.assign(size_t(std::max(length, 0)) + 1, '\0');
    SendMessageA(wnd, WM_GETTEXT, WPARAM(captionText_.size()), LPARAM(captionText_.data()));
    captionText_.resize(strlen(captionText_.c_str()));
  }
  // MDI children also tell their frame, whose caption can show the child's text.
  if (layout_.Facts().IsMDIChild) TvdSkinWinControllerHelper::NotifyMDIFrame(wnd);
}

bool TvdSkinFormNonClientAreaInfo::HasClientEdge() const {
  return GetWindowLongA(Window(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE;
}

bool TvdSkinFormNonClientAreaInfo::HasSizeConstraints() const {
  TCustomForm* form = controller_->Form();
  return form && !form->Constraints()->Empty();
}

bool TvdSkinFormNonClientAreaInfo::IsLayered() const {
  HWND wnd = Window();
  HWND parent = GetParent(wnd);
  // For an MDI child, whose parent is the MDI client, the layered flag is read from the frame
  // window above that client.
  if (parent && TvdSkinWinController::IsMDIClient(parent)) wnd = GetParent(parent);
  return GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED;
}

bool TvdSkinFormNonClientAreaInfo::ShowTextShadow() const {
  // The shadow is shown only on an active, non-tool window whose skin gives a real shadow colour.
  return active_ && !layout_.IsToolWindow() && textShadowColor_ != clNone && textShadowColor_ != clDefault;
}

void TvdSkinFormNonClientAreaInfo::LoadSystemMenuTemplate() {
  // Any earlier template is destroyed before a new one is loaded, so only one template is held at
  // a time.
  if (systemMenuTemplate_) DestroyMenu(systemMenuTemplate_);
  systemMenuTemplate_ = vxLoadSystemMenuTemplate(layout_.Facts().IsMDIChild ? 1 : 0);
}

void TvdSkinFormNonClientAreaInfo::BuildSystemMenu(HMENU sysMenu) {
  LoadSystemMenuTemplate();
  if (!sysMenu || !systemMenuTemplate_) return;
  // The item at position 0 of the window's menu is removed, then the template's items are copied
  // in. When the template has a submenu, its items are copied; otherwise the template's own items
  // are.
  DeleteMenu(sysMenu, 0, MF_BYPOSITION);
  HMENU items = GetSubMenu(systemMenuTemplate_, 0);
  vxCopyMenuItems(items ? items : systemMenuTemplate_, sysMenu);
  if (!layout_.HasBorder()) return;
  const uint32_t style = layout_.Facts().Style, exStyle = layout_.Facts().ExStyle;
  // The style bits are packed as 1 system menu, 2 minimize, 4 maximize, 8 context help. Example:
  // WS_SYSMENU | WS_MAXIMIZEBOX gives 5.
  const unsigned options = ((style & WS_SYSMENU) ? 1u : 0u) | ((style & WS_MINIMIZEBOX) ? 2u : 0u) |
                           ((style & WS_MAXIMIZEBOX) ? 4u : 0u) | ((exStyle & WS_EX_CONTEXTHELP) ? 8u : 0u);
  vxAdjustSystemMenu(sysMenu, Window(), layout_.IsDialogFrame(), options, 0, true);
}

void TvdSkinFormNonClientAreaInfo::ResetSystemMenu() {
  // Passing TRUE to GetSystemMenu reverts the window to the default system menu. Only MDI children
  // then get the skin's items rebuilt into it.
  GetSystemMenu(Window(), TRUE);
  if (layout_.Facts().IsMDIChild) BuildSystemMenu(GetSystemMenu(Window(), FALSE));
}

TPoint TvdSkinFormNonClientAreaInfo::ScreenToWindow(TPoint p) const {
  const TRect& w = layout_.Facts().WindowScreenRect;
  // Coordinates are relative to the window rectangle read by the last CalculateWindowBounds.
  // Example: window at (100,50), point (130,60) gives (30,10).
  return {p.X - w.Left, p.Y - w.Top};
}

TRect TvdSkinFormNonClientAreaInfo::WindowToScreen(const TRect& r) const {
  const TRect& w = layout_.Facts().WindowScreenRect;
  return vxShiftedRect(r, w.Left, w.Top);
}

HRGN TvdSkinFormNonClientAreaInfo::CreateClientEdgeRegion() const {
  const TRect w = layout_.WindowBounds();
  const TSize e = layout_.ClientEdgeSize();
  // The inner rectangle is the window bounds shrunk by the client-edge thickness on each side.
  const TRect inner = vxInflatedRect(w, -e.cx, -e.cy);
  HRGN region = CreateRectRgn(w.Left, w.Top, w.Right, w.Bottom);
  // When the edges leave no inner area, the whole window rectangle is the region. The caller owns
  // the returned region and must delete it.
  if (!inner.IsEmpty()) {
    HRGN hole = CreateRectRgn(inner.Left, inner.Top, inner.Right, inner.Bottom);
    CombineRgn(region, region, hole, RGN_DIFF);
    DeleteObject(hole);
  }
  return region;
}

HRGN TvdSkinFormNonClientAreaInfo::CreateNonClientRegion() const {
  // The union starts empty; each temporary part is deleted once merged, and the caller deletes the
  // result. Everything is in window coordinates.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  auto add = [region](const TRect& r) {
    if (r.IsEmpty()) return;
    HRGN part = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  };
  for (int side = 0; side < 4; ++side) add(layout_.FramePart(side));
  if (layout_.Facts().IsMDIClient) {
    HRGN edge = CreateClientEdgeRegion();
    CombineRgn(region, region, edge, RGN_OR);
    DeleteObject(edge);
  }
  if (layout_.Facts().HasMenu) add(layout_.MenuSeparatorRect());
  // Index 2 is the size-grip corner, added along with both bars.
  for (int bar = 0; bar < 3; ++bar)
    if (scrollBars_.Present[bar]) add(scrollBars_.Bars[bar]);
  return region;
}

// --- The form painter ---------------------------------------------------------------------

TvdSkinFormPainter::TvdSkinFormPainter(TvdSkinFormNonClientAreaInfo* info)
    : info_(info), vxCanvas_(std::make_unique<TvxCanvas>(&canvas_)),
      contentCache_(std::make_unique<TvdSkinElementCache>()) {
  // There is one cache per frame side and one per button type, so each element keeps its own
  // rendered images.
  for (auto& cache : frameCaches_) cache = std::make_unique<TvdSkinElementCache>();
  for (auto& cache : iconCaches_) cache = std::make_unique<TvdSkinElementCache>();
}

TvdSkinFormPainter::~TvdSkinFormPainter() = default;

void TvdSkinFormPainter::BeginPaint(HDC dc) {
  skinPainter_ = info_->SkinPainter();
  skinInfo_ = info_->SkinInfo();
  // A null DC means the painter fetches the window's own DC, which covers the non-client area, and
  // releases it in EndPaint. A DC passed in is never released here. Each BeginPaint must be
  // matched by an EndPaint.
  ownsDC_ = dc == nullptr;
  dc_ = ownsDC_ ? GetDCEx(info_->Window(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE) : dc;
  canvas_.SetHandle(dc_);
}

void TvdSkinFormPainter::EndPaint() {
  canvas_.SetHandle(nullptr);
  if (ownsDC_ && dc_) ReleaseDC(info_->Window(), dc_);
  dc_ = nullptr;
  ownsDC_ = false;
}

void TvdSkinFormPainter::ResetCaches() {
  // Called from RefreshFrame, so that a new skin or size does not reuse images drawn before.
  contentCache_->Flush();
  for (auto& cache : frameCaches_) cache->Flush();
  for (auto& cache : iconCaches_) cache->Flush();
}

TvdSkinElementState TvdSkinFormPainter::FrameState() const { return info_->Active() ? esActive : esActiveDisabled; }

void TvdSkinFormPainter::DrawContent(HDC dc, const TRect& r) {
  if (!skinInfo_) return;
  const TRect content = info_->Layout().ContentArea();
  TSavedDC saved(dc);
  IntersectClipRect(dc, content.Left, content.Top, content.Right, content.Bottom);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  RECT clip{};
  // Nothing is drawn when the two clips leave no visible area.
  if (GetClipBox(dc, &clip) == NULLREGION) return;
  // Drawn over the whole content area, so that its texture stays anchored
  // to the window whatever part is repainted.
  TvdSkinElement* element = vdSkinElementOrEmpty(skinInfo_->Form.FormContent);
  // An element without an image is drawn directly; one with an image goes through the cache.
  if (element->Image().IsEmpty())
    element->Draw(dc, content, 0, esNormal);
  else
    contentCache_->Draw(dc, element, content, esNormal, 0);
}

void TvdSkinFormPainter::DrawClientBackground() {
  if (!skinInfo_) return;
  // The client rectangle is in window coordinates, while an erase DC's origin is at the client's
  // top-left.
  const TRect r = info_->Layout().ClientRect();
  TSavedDC saved(dc_);
  // Shifting the origin by the client offset makes window coordinates line up with the DC.
  // Example: client at (8,31) in the window: logical (8,31) lands on the DC's (0,0), so the
  // texture matches the frame's.
  OffsetWindowOrgEx(dc_, r.Left, r.Top, nullptr);
  DrawContent(dc_, r);
}

void TvdSkinFormPainter::DrawMDIClientEdge() {
  const TvdSkinFormLayout& l = info_->Layout();
  // This runs only for an MDI client with a client edge, and only with a skin.
  if (!l.Facts().IsMDIClient || !(l.Facts().ExStyle & WS_EX_CLIENTEDGE) || !skinInfo_) return;
  const TSize e = l.ClientEdgeSize();
  const TRect inner = vxInflatedRect(l.WindowBounds(), -e.cx, -e.cy);
  TSavedDC saved(dc_);
  // Excluding the inner rectangle limits the content fill to the ring of the edge.
  ExcludeClipRect(dc_, inner.Left, inner.Top, inner.Right, inner.Bottom);
  vdSkinElementOrEmpty(skinInfo_->Form.FormContent)->Draw(dc_, l.WindowBounds(), 0, esNormal);
}

void TvdSkinFormPainter::DrawBorderWidthArea() {
  const TvdSkinFormLayout& l = info_->Layout();
  const int width = l.Facts().BorderWidth;
  // Minimized windows and forms without a border width draw nothing here.
  if (width <= 0 || l.IsIconic()) return;
  const TRect content = l.ContentArea();
  // Only the band of BorderWidth pixels just inside the content area is painted.
  const TRect inner = vxInflatedRect(content, -width, -width);
  TSavedDC saved(dc_);
  ExcludeClipRect(dc_, inner.Left, inner.Top, inner.Right, inner.Bottom);
  DrawContent(dc_, content);
}

void TvdSkinFormPainter::DrawMenuSeparator() {
  const TvdSkinFormLayout& l = info_->Layout();
  if (!l.Facts().HasMenu || l.IsIconic()) return;
  const RECT r = l.MenuSeparatorRect();
  FillRect(dc_, &r, GetSysColorBrush(COLOR_MENU));
}

void TvdSkinFormPainter::DrawNonClient() {
  DrawMDIClientEdge();
  DrawBorderWidthArea();
  const TRect caption = info_->Layout().FramePart(fsCaption);
  if (!caption.IsEmpty()) {
    // Composed off-screen, so that the caption never flickers.
    TvdSkinMemoryCanvas memory(dc_, caption.Right, caption.Bottom);
    DrawCaption(memory.DC(), caption, vdSkinElementOrEmpty(info_->FrameElement(fsCaption)));
    BitBlt(dc_, 0, 0, caption.Right, caption.Bottom, memory.DC(), 0, 0, SRCCOPY);
  }
  // The frame, menu separator and scroll bars are drawn straight to the window DC after the
  // caption.
  DrawFrame();
  DrawMenuSeparator();
  DrawWindowScrollBars();
}

void TvdSkinFormPainter::DrawCaption(HDC dc, const TRect& r, TvdSkinElement* element) {
  DrawCaptionBackground(dc, r, element);
  DrawCaptionText(dc, info_->Layout().CaptionTextRect());
  TvdSkinFormIconInfoList& icons = info_->Icons();
  for (int i = 0; i < icons.Count(); ++i) {
    TvdSkinFormIconInfo* icon = icons.Items(i);
    // Each button is drawn with the state the last UpdateStates left it in.
    DrawIcon(dc, icon->Bounds, icon->IconType, info_->ButtonElement(icon->IconType), icon->State);
  }
}

void TvdSkinFormPainter::DrawCaptionBackground(HDC dc, TRect r, TvdSkinElement* element) {
  const TvdSkinFormLayout& l = info_->Layout();
  // r is a copy, so moving its bottom does not change the caller's rectangle.
  if (l.IsIconic()) {
    // The last row stays as the bottom edge of the minimized window.
    DrawFramePart(dc, r, fsBottom, info_->IsLayered(), false);
    --r.Bottom;
  }
  frameCaches_[fsCaption]->Draw(dc, element, r, FrameState(), 0);
}

void TvdSkinFormPainter::DrawCaptionText(HDC dc, const TRect& r) {
  const String& text = info_->CaptionText();
  // An empty caption skips the font and colour changes.
  if (text.empty()) return;
  HGDIOBJ oldFont = SelectObject(dc, info_->CaptionFont());
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = GetTextColor(dc);
  TRect textRect = r;
  // The shadow is drawn at the rectangle as given; the text proper is shifted one pixel up and
  // left of that position.
  if (info_->ShowTextShadow()) {
    SetTextColor(dc, ColorToRGB(info_->TextShadowColor()));
    DrawTextLine(dc, textRect, text);
  }
  // The shift applies whether or not a shadow was drawn.
  textRect = vxShiftedRect(textRect, -1, -1);
  SetTextColor(dc, ColorToRGB(info_->CaptionTextColor()));
  DrawTextLine(dc, textRect, text);
  // The DC's colour, background mode and font are put back in reverse order, so the caption DC is
  // returned unchanged.
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

void TvdSkinFormPainter::DrawTextLine(HDC dc, const TRect& r, const String& text) {
  // The first call returns the UTF-16 length needed for the ANSI text; if the conversion fails,
  // the length is 0 and nothing is drawn.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), length);
  RECT rc = r;
  DrawTextW(dc, wide.c_str(), int(wide.size()), &rc,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_EDITCONTROL);
}

void TvdSkinFormPainter::DrawIcon(HDC dc, const TRect& r, int iconType, TvdSkinElement* element,
                                  TvdSkinElementState state) {
  if (!RectVisibleOn(dc, r)) return;
  if (iconType == fitSystemMenu) {
    // The system menu button shows the window's icon scaled to the button rectangle; a window
    // without an icon leaves it empty.
    if (HICON icon = info_->IconHandle()) DrawIconEx(dc, r.Left, r.Top, icon, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
    return;
  }
  // Any other button is drawn only when the skin has an element for it.
  if (element) iconCaches_[size_t(iconType)]->Draw(dc, element, r, state, 0);
}

void TvdSkinFormPainter::DrawFrame() {
  const TvdSkinFormLayout& l = info_->Layout();
  bool thin = false;
  // The frame counts as thin if any side is under 3 pixels.
  for (int side = 0; side < 4; ++side) thin |= l.FramePartSize(side) < 3;
  const int captionBottom = l.FramePart(fsCaption).Bottom;
  const TRect bottom = l.FramePart(fsBottom);
  if (thin) {
    DrawFramePart(dc_, bottom, fsBottom, true, true);
    // The sides run from the caption's bottom down to where the bottom part begins. Example: a
    // window 300 tall with a 2-pixel bottom gives sides ending at 298.
    const int sideBottom = l.WindowBounds().Bottom - l.FramePartSize(fsBottom);
    for (int side : {fsLeft, fsRight})
      DrawFramePart(dc_, vxRectWithVertBounds(l.FramePart(side), captionBottom, sideBottom), side, true, true);
    return;
  }
  // On the normal path, layered windows draw each part through a bitmap; parts that are not
  // visible are skipped.
  const bool layered = info_->IsLayered();
  for (int side : {fsLeft, fsRight, fsBottom}) {
    TRect r = l.FramePart(side);
    // The left and right parts are trimmed to the band between the caption and the bottom part, so
    // corners are drawn only once.
    if (side != fsBottom) r = vxRectWithVertBounds(r, captionBottom, bottom.Top);
    if (RectVisibleOn(dc_, r)) DrawFramePart(dc_, r, side, layered, false);
  }
}

void TvdSkinFormPainter::DrawFramePart(HDC dc, const TRect& r, int side, bool viaBitmap, bool thin) {
  if (r.IsEmpty()) return;
  TvdSkinElement* element = vdSkinElementOrEmpty(info_->FrameElement(side));
  // The direct path draws through the side's cache at its real position.
  if (!viaBitmap) {
    frameCaches_[size_t(side)]->Draw(dc, element, r, FrameState(), 0);
    return;
  }
  TvdSkinMemoryCanvas memory(dc, r.Width(), r.Height());
  const TRect whole{0, 0, r.Width(), r.Height()};
  // The bitmap is first filled with the form content, so whatever the element leaves uncovered
  // shows the page texture.
  if (skinInfo_) vdSkinElementOrEmpty(skinInfo_->Form.FormContent)->Draw(memory.DC(), whole, 0, esNormal);
  TRect er = whole;
  if (thin) {
    // Only the element's own thickness, at the outer edge.
    const int size = info_->Layout().FramePartSize(side);
    // Each side is cut to the frame size on its outer edge: left keeps its left strip, right its
    // right strip, bottom its bottom strip.
    if (side == fsLeft) er.Right = std::min(er.Right, er.Left + size);
    if (side == fsRight) er.Left = std::max(er.Left, er.Right - size);
    if (side == fsBottom) er.Top = std::max(er.Top, er.Bottom - size);
  }
  frameCaches_[size_t(side)]->Draw(memory.DC(), element, er, FrameState(), 0);
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), memory.DC(), 0, 0, SRCCOPY);
}

void TvdSkinFormPainter::DrawWindowScrollBars() {
  const TvdSkinScrollBarsLayout& s = info_->ScrollBars();
  // Nothing is drawn for a minimized window or when neither bar is present.
  if (info_->Layout().IsIconic() || !(s.Present[0] || s.Present[1])) return;
  DrawScrollBars(dc_);
}

void TvdSkinFormPainter::DrawScrollBars(HDC dc) {
  const TvdSkinScrollBarsLayout& s = info_->ScrollBars();
  for (int bar : {vdSkinScrollHorz, vdSkinScrollVert})
    if (s.Present[bar]) DrawScrollBar(dc, bar, s.Bars[bar]);
  // The grip corner gets the content texture, then the painter's size grip.
  if (s.Present[2]) {
    DrawContent(dc, s.Bars[2]);
    if (skinPainter_) skinPainter_->PaintSizeGripAtCorner(vxCanvas_.get(), s.Bars[2], clNone, coBottomRight);
  }
}

void TvdSkinFormPainter::DrawScrollBar(HDC dc, int bar, const TRect& r) {
  if (r.IsEmpty() || !skinPainter_) return;
  const TvdSkinScrollBarsLayout& s = info_->ScrollBars();
  // The window origin of the bitmap is set to r's corner, so parts are drawn at their window
  // coordinates and the copy reads from r.Left, r.Top.
  TvdSkinMemoryCanvas memory(dc, r.Width(), r.Height());
  SetWindowOrgEx(memory.DC(), r.Left, r.Top, nullptr);
  HDC previous = dc_;
  // The painter draws through canvas_, so it is pointed at the bitmap while the bar is composed,
  // then set back to the painter's DC.
  canvas_.SetHandle(memory.DC());
  DrawContent(memory.DC(), r);
  const bool horizontal = bar == vdSkinScrollHorz;
  skinPainter_->PaintScrollBarTrack(vxCanvas_.get(), r, horizontal);
  // The track is painted first and parts 1 to 5 over it; hidden parts are skipped.
  for (int part = 1; part < 6; ++part) {
    const int state = s.PartStates[size_t(bar)][size_t(part)];
    if (state == vdScrollPartHidden) continue;
    skinPainter_->PaintScrollBarElement(vxCanvas_.get(), horizontal, s.PartRects[size_t(bar)][size_t(part)],
                                        TvxScrollBarPart(part), TvxButtonState(state));
  }
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), memory.DC(), r.Left, r.Top, SRCCOPY);
  canvas_.SetHandle(previous);
}

// --- The form controller ------------------------------------------------------------------

TvdSkinFormController::TvdSkinFormController(HWND wnd)
    : TvdSkinWinController(wnd),
      nonClientInfo_(std::make_unique<TvdSkinFormNonClientAreaInfo>(this)),
      formPainter_(std::make_unique<TvdSkinFormPainter>(nonClientInfo_.get())) {
  // The message is posted rather than acted on, so labels become transparent only once the message
  // loop reaches it after construction.
  if (IsStandardFormClass(wnd)) PostMessageA(wnd, vdSkinTransparentLabelsMessage, 0, 0);
}

TvdSkinFormController::~TvdSkinFormController() {
  UnhookWindowProc();
  // Object links are reset so that a Guarded call still running on the stack sees that this
  // controller is gone.
  vxResetObjectLinks(this);
}

template <class Fn>
bool TvdSkinFormController::Guarded(Fn fn) {
  TvxObjectLink* link = vxNewObjectLink(this);
  fn();
  // A null Ref after fn is taken to mean the controller was destroyed during the call; callers
  // then touch no member.
  const bool alive = link->Ref != nullptr;
  vxFreeObjectLink(link);
  return alive;
}

bool TvdSkinFormController::IsSkinActive() const {
  return TvdSkinWinController::IsSkinActive() && nonClientInfo_ != nullptr;
}

void TvdSkinFormController::ResolveSkinPainter() {
  TCustomForm* form = Form();
  if (!form) return;
  // The loop stops as soon as a painter is set. Controller 0 is asked through GetFormSkinPainter,
  // the rest through DoSkinForm with the skin name, if one is found.
  for (int i = 0; i < vdSkinControllerCount() && !SkinPainter(); ++i) {
    TvdSkinController* c = vdSkinControllerAt(i);
    if (i == 0) {
      SetSkinPainter(c->GetFormSkinPainter(form));
      continue;
    }
    String name;
    bool found = GetSkinName(name);
    SetSkinPainter(c->DoSkinForm(form, name, found));
  }
}

void TvdSkinFormController::ResetSkinPainter() {
  TvdSkinWinController::ResetSkinPainter();
  if (nonClientInfo_) nonClientInfo_->RefreshCaptionText();
  TCustomForm* form = Form();
  if (!form) return;
  // Controllers are walked from last to first, so a lower index acts after a higher one. Those
  // being destroyed are skipped.
  for (int i = vdSkinControllerCount() - 1; i >= 0; --i) {
    TvdSkinController* c = vdSkinControllerAt(i);
    if (c->IsDestroying()) continue;
    if (!SkinPainter()) {
      SetSkinPainter(c->GetFormSkinPainter(form));
    } else if (FormAcceptsSkin(form)) {
      String name;
      bool found = GetSkinName(name);
      SetSkinPainter(c->DoSkinForm(form, name, found));
    } else {
      // A form that does not accept the skin loses its painter.
      SetSkinPainter(nullptr);
    }
  }
  UpdateLabelColors();
}

void TvdSkinFormController::UnhookWindowProc() {
  // The system menu is rebuilt while the procedure is still hooked, before the base class unhooks
  // it.
  if (IsHooked() && nonClientInfo_) nonClientInfo_->BuildSystemMenu(GetSystemMenu(Handle(), FALSE));
  TvdSkinWinController::UnhookWindowProc();
}

void TvdSkinFormController::RefreshFrame() {
  TvdSkinWinController::RefreshFrame();
  HWND wnd = Handle();
  if (formPainter_) formPainter_->ResetCaches();
  if (!wnd || !nonClientInfo_) return;
  // With the skin active, the size state, layout and region are refreshed in that order. Without
  // it, the region is removed without a redraw.
  if (IsSkinActive()) {
    UpdateSizeState();
    CalculateNonClient();
    UpdateWindowRegion();
  } else {
    RemoveWindowRegion(false);
  }
}

void TvdSkinFormController::CalculateNonClient() { nonClientInfo_->Calculate(); }

void TvdSkinFormController::UpdateSizeState() {
  // Only maximized and restored are told apart here.
  nonClientInfo_->SetSizeType(IsZoomed(Handle()) ? SIZE_MAXIMIZED : SIZE_RESTORED);
  nonClientInfo_->ResetSystemMenu();
  UpdateWindowRegion();
}

void TvdSkinFormController::UpdateWindowRegion() {
  HWND wnd = Handle();
  // Windows without WS_BORDER get no region and are redrawn.
  if (!(GetWindowLongA(wnd, GWL_STYLE) & WS_BORDER)) {
    RemoveWindowRegion(true);
    return;
  }
  const TvdSkinFormLayout& l = nonClientInfo_->Layout();
  TRect r = l.WindowBounds();
  // This applies only to a maximized top-level window without constraints. Its bounds are cut by
  // the monitor rectangle placed in window coordinates. If no monitor is found, the desktop
  // window's rectangle is used.
  if (IsZoomed(wnd) && !nonClientInfo_->HasSizeConstraints() && !nonClientInfo_->HasParent()) {
    // A maximized top-level window without size limits ends at the edges
    // of its monitor.
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HMONITOR monitor = MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST);
    TRect screen;
    if (monitor && GetMonitorInfoA(monitor, &mi)) {
      screen = TRect(mi.rcMonitor);
    } else {
      RECT desktop{};
      GetWindowRect(GetDesktopWindow(), &desktop);
      screen = TRect(desktop);
    }
    const TRect& w = l.Facts().WindowScreenRect;
    vxIntersectRects(r, r, vxShiftedRect(screen, w.Left, w.Top, false));
  }
  // The window region is the window bounds. After SetWindowRgn succeeds, the system owns the
  // region handle.
  SetWindowRgn(wnd, CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom), TRUE);
  regionApplied_ = true;
}

void TvdSkinFormController::RemoveWindowRegion(bool redraw) {
  // Nothing happens unless this controller applied a region.
  if (!regionApplied_) return;
  regionApplied_ = false;
  SetWindowRgn(Handle(), nullptr, FALSE);
  if (redraw) PostMessageA(Handle(), vdSkinRedrawMessage, 0, 0);
}

void TvdSkinFormController::MakeLabelsTransparent() {
  TWinControl* form = Control();
  if (!form) return;
  // Only the form's direct children are searched for labels.
  for (int i = form->ControlCount() - 1; i >= 0; --i)
    if (auto* label = dynamic_cast<TCustomLabel*>(form->Controls(i))) label->SetTransparent(true);
  // Setting this flag lets UpdateLabelColors act from now on.
  labelsFollowSkin_ = true;
  UpdateLabelColors();
}

namespace {

// The colour of the skin's page: its form content drawn on a small bitmap
// and averaged (0x00BBGGRR). False without a skin or a content element.
bool SkinPageColor(TvxLookAndFeelPainterClass painter, uint32_t& color) {
  auto* skin = dynamic_cast<const TvdSkinLookAndFeelPainter*>(painter);
  TvdSkinInfo* info = skin ? skin->GetPainterData() : nullptr;
  TvdSkinElement* content = info ? info->Form.FormContent : nullptr;
  if (!content) return false;
  constexpr int kSide = 64;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = kSide;
  // A negative height gives a top-down DIB of 32-bit pixels, read in memory order.
  bmi.bmiHeader.biHeight = -kSide;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  content->Draw(dc, TRect(0, 0, kSide, kSide), 0, esNormal);
  // GdiFlush makes sure the batched drawing has reached the bits before they are read.
  GdiFlush();
  uint64_t r = 0, g = 0, b = 0;
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (int i = 0; i < kSide * kSide; ++i) {
    // In a 32-bit DIB, blue is the low byte and red sits at bits 16 to 23. The 64-bit sums cannot
    // overflow: at most 4096 times 255.
    r += pixels[i] >> 16 & 0xFF;
    g += pixels[i] >> 8 & 0xFF;
    b += pixels[i] & 0xFF;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  constexpr int n = kSide * kSide;
  // Each mean is rounded to nearest by adding half the pixel count. Example: a red sum of 411648
  // (mean 100.5) gives (411648 + 2048) / 4096 = 101.
  color = uint32_t((b + n / 2) / n) << 16 | uint32_t((g + n / 2) / n) << 8 | uint32_t((r + n / 2) / n);
  return true;
}

}  // namespace

// The labels moved for the skin before get their own colour back (unless
// the program gave them another since); then each transparent label that
// reads under 2:1 on this skin's page is moved to the nearest colour that
// reads 2:1 there.
void TvdSkinFormController::UpdateLabelColors() {
  TWinControl* form = Control();
  // Nothing is done before MakeLabelsTransparent has run.
  if (!form || !labelsFollowSkin_) return;
  std::vector<TCustomLabel*> labels;
  for (int i = form->ControlCount() - 1; i >= 0; --i)
    if (auto* label = dynamic_cast<TCustomLabel*>(form->Controls(i))) labels.push_back(label);
  // A label is restored only if it is still a child and still shows the colour the skin gave it.
  for (const TMovedLabel& moved : movedLabels_)
    if (std::find(labels.begin(), labels.end(), moved.Label) != labels.end() &&
        moved.Label->Font()->Color() == moved.Given)
      moved.Label->Font()->SetColor(moved.Own);
  movedLabels_.clear();
  uint32_t page = 0;
  // Without a page colour the labels stay as restored, and no new moves are recorded.
  if (!SkinPageColor(GetSkinPainter(), page)) return;
  for (TCustomLabel* label : labels) {
    if (!label->Transparent()) continue;
    const TColor own = label->Font()->Color();
    const uint32_t text = ColorToRGB(own);
    // The page colour is passed for both background arguments. A result equal to the label's own
    // colour means it already reads well and is left alone.
    const uint32_t readable = colorcontrast::ReadableOnBgr(page, page, text, colorcontrast::kLegible);
    if (readable == text) continue;
    label->Font()->SetColor(TColor(readable));
    // Each moved label records its own colour and the given one, so the next call can restore it.
    movedLabels_.push_back({label, own, TColor(readable)});
  }
}

void TvdSkinFormController::PaintClientBackground(HDC dc) {
  // Each paint entry point brackets its drawing with BeginPaint and EndPaint; a null DC draws on
  // the window's own DC.
  formPainter_->BeginPaint(dc);
  formPainter_->DrawClientBackground();
  formPainter_->EndPaint();
}

void TvdSkinFormController::PaintNonClient(HDC dc) {
  formPainter_->BeginPaint(dc);
  formPainter_->DrawNonClient();
  formPainter_->EndPaint();
}

void TvdSkinFormController::PaintScrollBars(HDC dc) {
  formPainter_->BeginPaint(dc);
  formPainter_->DrawWindowScrollBars();
  formPainter_->EndPaint();
}

void TvdSkinFormController::LockRedraw() {
  // Locks are counted: only the first sends WM_SETREDRAW FALSE, and only the unlock that brings
  // the count from 1 to 0 turns drawing back on. The message goes to DefWindowProcA, not to the
  // window's procedure. Example: Lock, Lock, Unlock leaves drawing off.
  if (redrawLockCount_++ == 0) DefWindowProcA(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TvdSkinFormController::UnlockRedraw() {
  if (redrawLockCount_-- == 1) DefWindowProcA(Handle(), WM_SETREDRAW, TRUE, 0);
}

bool TvdSkinFormController::UpdateHotState(bool force) {
  const bool changed = nonClientInfo_->UpdateIconStates();
  const bool wasTracking = vxIsMouseTrackingActive(this);
  bool result;
  int bar = 0, part = 0;
  // Over a button, the mouse is tracked within that button's screen rectangle, and a repaint is
  // asked only if a state changed.
  if (TvdSkinFormIconInfo* hot = nonClientInfo_->Icons().HotIcon) {
    vxStartMouseTracking(nullptr, nonClientInfo_->WindowToScreen(hot->Bounds), this);
    result = changed;
  } else if (nonClientInfo_->FindScrollPartAt(bar, part)) {
    // Over a scroll bar part, a repaint is asked only when tracking was not already running.
    // Tracking is then narrowed to that part.
    result = !wasTracking;
    vxStartMouseTracking(nullptr,
                         nonClientInfo_->WindowToScreen(nonClientInfo_->ScrollBars().PartRects[size_t(bar)][size_t(part)]),
                         this);
  } else {
    // Elsewhere, a repaint is needed if a state changed or if tracking was on, so that the
    // highlight left behind is cleared.
    result = changed || wasTracking;
    vxStopMouseTracking(this);
  }
  if (result || force) {
    // The layout is recalculated before painting, and force repaints even when nothing changed.
    CalculateNonClient();
    PaintNonClient(nullptr);
  }
  return result;
}

void TvdSkinFormController::MouseLeave() {
  // Drawing is unlocked for the repaint and locked again afterwards, so the lock count ends as it
  // began.
  UnlockRedraw();
  UpdateHotState(true);
  UpdateWindow(Handle());
  LockRedraw();
}

void TvdSkinFormController::PopupSystemMenu(TPoint p) {
  if (IsWindows2000() || nonClientInfo_->UseSystemFrame()) PostMessageA(Handle(), vdSkinRedrawMessage, 0, 0);
  TPMPARAMS params{};
  params.cbSize = sizeof params;
  // TPM_RETURNCMD makes the call return the chosen command instead of posting it; the command is
  // then posted to the window as WM_SYSCOMMAND.
  const UINT command = UINT(TrackPopupMenuEx(GetSystemMenu(Handle(), FALSE), TPM_LEFTALIGN | TPM_RETURNCMD, p.X, p.Y,
                                             Handle(), &params));
  PostMessageA(Handle(), WM_SYSCOMMAND, command, 0);
}

// The form's messages, skinned or not: what the skin itself asks first;
// then, while the skin is active, the skin takes the message or leaves it
// to the window's procedure, with what it does before and after it.
void TvdSkinFormController::WndProc(TMessage& message) {
  using B = TBaseCall;
  using C = TvdSkinFormController;
  // The refresh message is registered at run time: the table is made on
  // each call.
  const TMessageEntry<C> table[] = {
      {WM_SETTEXT, B::Instead, &C::WMSetText},
      {WM_THEMECHANGED, B::Instead, &C::WMThemeChanged},
      {vdSkinTransparentLabelsMessage, B::Instead, &C::WMTransparentLabels},
      {vxSkinRefreshMessage, B::Instead, &C::WMSkinRefresh},
  };
  // Messages outside the table go to the default procedure while the skin is off. Otherwise the
  // skin gets them first, and whatever it leaves passes through PassSkinnedMessage.
  RunMessageTable(this, table, message.Msg, message, [this, &message] {
    if (!IsSkinActive())
      CallDefaultWindowProc(message);
    else if (!HandleSkinMessage(message))
      PassSkinnedMessage(message);
  });
}

namespace {

// A message put to the skin, and whether the skin is done with it (false:
// the window's procedure gets it).
struct TvdSkinMessageQuery {
  TvdSkinFormController& Controller;
  TMessage& Message;
  // Done starts true, so a handler that does not set it claims the message.
  bool Done;
};

}  // namespace

bool TvdSkinFormController::HandleSkinMessage(TMessage& message) {
  // A repaint postponed by a button press is drawn at the next message, before that message is
  // handled.
  if (pendingNonClientRepaint_) {
    PaintNonClient(nullptr);
    pendingNonClientRepaint_ = false;
  }
  using B = TBaseCall;
  using Q = TvdSkinMessageQuery;
  // The skin draws the frame and answers for it; a handler that passes the
  // message on to the window's procedure does so itself, since the window
  // may be gone afterwards. Three handlers may leave the message to the
  // window's procedure.
  static constexpr TMessageFunctionEntry<Q> table[] = {
      {WM_ACTIVATE, B::Instead, [](Q& q) { q.Controller.WMActivate(q.Message); }},
      {WM_MOUSEACTIVATE, B::Instead, [](Q& q) { q.Controller.WMActivate(q.Message); }},
      {WM_ERASEBKGND, B::Instead, [](Q& q) { q.Controller.WMEraseBkgnd(q.Message); }},
      {kFrameChangedNotify, B::Instead, [](Q& q) { q.Controller.FrameChanged(q.Message); }},
      {WM_CONTEXTMENU, B::Instead, [](Q& q) { q.Done = q.Controller.WMContextMenu(q.Message); }},
      {WM_NCCALCSIZE, B::Instead, [](Q& q) { q.Controller.WMNCCalcSize(q.Message); }},
      {WM_NCHITTEST, B::Instead, [](Q& q) { q.Done = q.Controller.WMNCHitTest(q.Message); }},
      {WM_NCPAINT, B::Instead, [](Q& q) { q.Controller.WMNCPaint(q.Message); }},
      {WM_NCACTIVATE, B::Instead, [](Q& q) { q.Controller.WMNCActivate(q.Message); }},
      {WM_SYNCPAINT, B::Instead, [](Q& q) { q.Controller.PaintNonClient(nullptr); }},
      {kNCUAHDrawCaption, B::Instead, [](Q& q) { q.Controller.PaintNonClient(nullptr); }},
      {kNCUAHDrawFrame, B::Instead, [](Q& q) { q.Controller.PaintNonClient(nullptr); }},
      {WM_NCMOUSEMOVE, B::Instead, [](Q& q) { q.Controller.WMNCMouseMove(q.Message); }},
      {WM_NCLBUTTONDOWN, B::Instead, [](Q& q) { q.Controller.WMNCLButtonDown(q.Message); }},
      {WM_NCLBUTTONDBLCLK, B::Instead, [](Q& q) { q.Controller.WMNCLButtonDown(q.Message); }},
      {WM_NCLBUTTONUP, B::Instead, [](Q& q) { q.Done = q.Controller.WMNCLButtonUp(q.Message); }},
      {WM_SYSCOMMAND, B::Instead, [](Q& q) { q.Controller.WMSysCommand(q.Message); }},
      {WM_INITMENU, B::Instead, [](Q& q) { q.Controller.WMInitMenu(q.Message); }},
      {kPopupSystemMenu, B::Instead, [](Q& q) { q.Controller.WMPopupSystemMenu(q.Message); }},
  };
  // Messages outside the table are decided by HandlePrivateMessage; false there sends them on to
  // PassSkinnedMessage.
  Q query{*this, message, true};
  RunMessageTable(table, message.Msg, query, [&] { query.Done = HandlePrivateMessage(message); });
  return query.Done;
}

bool TvdSkinFormController::HandlePrivateMessage(TMessage& message) {
  using B = TBaseCall;
  using C = TvdSkinFormController;
  static constexpr TMessageEntry<C> table[] = {
      {vdSkinRedrawMessage, B::Instead, &C::WMSkinRedraw},
      {vdSkinRefreshMDIFrameMessage, B::Instead, &C::WMRefreshMDIFrame},
      {vdSkinUpdateSizeStateMessage, B::Instead, &C::WMUpdateSizeState},
  };
  bool handled = true;
  // The fallback runs only for messages not in the table, which then count as not handled.
  RunMessageTable(this, table, message.Msg, message, [&handled] { handled = false; });
  return handled;
}

void TvdSkinFormController::PassSkinnedMessage(TMessage& message) {
  using B = TBaseCall;
  using C = TvdSkinFormController;
  // After: what the skin does before the window's own procedure; the
  // handlers of what follows that procedure call it themselves
  // (CallDefaultGuarded), since the window may be gone afterwards.
  static constexpr TMessageEntry<C> table[] = {
      {WM_PAINT, B::After, &C::WMPaint},
      {WM_QUERYOPEN, B::After, &C::ResetSystemMenu},
      {WM_EXITMENULOOP, B::After, &C::ResetSystemMenu},
      {WM_SHOWWINDOW, B::After, &C::PostRedraw},
      {WM_NCCREATE, B::After, &C::WMNCCreate},
      {WM_HSCROLL, B::Instead, &C::WMHScroll},
      {WM_VSCROLL, B::Instead, &C::WMVScroll},
      {WM_DESTROY, B::Instead, &C::WMDestroy},
      {WM_MDIDESTROY, B::Instead, &C::WMDestroy},
      {WM_SIZE, B::Instead, &C::SizeChanged},
      {WM_WINDOWPOSCHANGED, B::Instead, &C::WindowPosChanged},
      {WM_PRINT, B::Instead, &C::Printed},
  };
  // Any message not in the table goes straight to the default procedure, guarded against the
  // window being destroyed.
  RunMessageTable(this, table, message.Msg, message, [this, &message] { CallDefaultGuarded(message); });
}

bool TvdSkinFormController::CallDefaultGuarded(TMessage& message) {
  const UINT msg = message.Msg;
  const WPARAM wParam = message.WParam;
  // Msg and WParam are put back after the default call, so handlers that run after it see the
  // values the message came with; WMDestroy relies on WParam. When the controller is gone, the
  // message is not touched.
  if (!Guarded([&] { CallDefaultWindowProc(message); })) return false;
  message.Msg = msg;
  message.WParam = wParam;
  return true;
}

// The next ThemeActive call asks the system again.
void TvdSkinFormController::WMThemeChanged(TMessage&) { nonClientInfo_->ForgetThemeState(); }

void TvdSkinFormController::WMTransparentLabels(TMessage&) { MakeLabelsTransparent(); }

void TvdSkinFormController::WMSkinRefresh(TMessage&) {
  // The painter is chosen before the frame is recalculated with it.
  ResetSkinPainter();
  RefreshFrame();
}

void TvdSkinFormController::FrameChanged(TMessage& message) {
  // The frame is refreshed only if the controller survived the default call.
  if (Guarded([&] { CallDefaultWindowProc(message); })) RefreshFrame();
}

void TvdSkinFormController::WMNCMouseMove(TMessage& message) {
  // When the hot state changed, the skin has already repainted and the default procedure is
  // skipped.
  if (UpdateHotState(false)) return;
  // Otherwise the move goes on with HTNOWHERE as its hit-test code, and the skin paints again over
  // what the default procedure drew.
  message.WParam = HTNOWHERE;
  if (Guarded([&] { CallDefaultWindowProc(message); })) PaintNonClient(nullptr);
}

void TvdSkinFormController::WMSkinRedraw(TMessage&) { Redraw(false); }

void TvdSkinFormController::WMRefreshMDIFrame(TMessage&) {
  nonClientInfo_->RefreshCaptionText();
  PaintNonClient(nullptr);
}

void TvdSkinFormController::WMUpdateSizeState(TMessage&) { UpdateSizeState(); }

void TvdSkinFormController::ResetSystemMenu(TMessage&) { nonClientInfo_->ResetSystemMenu(); }

void TvdSkinFormController::PostRedraw(TMessage&) { PostMessageA(Handle(), vdSkinRedrawMessage, 0, 0); }

void TvdSkinFormController::WMNCCreate(TMessage&) {
  // Any old region is removed before the first layout of a newly created window.
  RemoveWindowRegion(true);
  CalculateNonClient();
}

void TvdSkinFormController::WMHScroll(TMessage& message) { Scrolled(message, vdSkinScrollHorz); }

void TvdSkinFormController::WMVScroll(TMessage& message) { Scrolled(message, vdSkinScrollVert); }

// The bar whose thumb is dragged is drawn by the window's procedure alone;
// after the scroll, the whole window is drawn again.
void TvdSkinFormController::Scrolled(TMessage& message, int bar) {
  // The bar is marked tracked only while its thumb is dragged; any other scroll code clears it.
  // CalculateScrollBars then reads the drag position for that bar.
  nonClientInfo_->TrackedScrollBar = message.ScrollCode() == SB_THUMBTRACK ? bar : vdSkinScrollNone;
  if (!CallDefaultGuarded(message)) return;
  // Drawing is unlocked for the full redraw and locked again afterwards.
  UnlockRedraw();
  Redraw(true);
  LockRedraw();
}

void TvdSkinFormController::WMDestroy(TMessage& message) {
  // The painter is dropped and the procedure unhooked only for WM_DESTROY, whose WParam is 0.
  // WM_MDIDESTROY carries the child's handle in WParam, so this controller stays hooked.
  if (!CallDefaultGuarded(message) || message.WParam != 0) return;
  SetSkinPainter(nullptr);
  UnhookWindowProc();
}

void TvdSkinFormController::SizeChanged(TMessage& message) {
  if (CallDefaultGuarded(message)) WMSize(message);
}

void TvdSkinFormController::WindowPosChanged(TMessage& message) {
  if (CallDefaultGuarded(message)) WMWindowPosChanged(message);
}

void TvdSkinFormController::Printed(TMessage& message) {
  if (CallDefaultGuarded(message)) WMPrint(message);
}

void TvdSkinFormController::WMActivate(TMessage& message) {
  if (Guarded([&] { CallDefaultWindowProc(message); })) PaintNonClient(nullptr);
}

void TvdSkinFormController::WMEraseBkgnd(TMessage& message) {
  HDC dc = message.DC();
  // Without a DC, nothing is painted and the result is left as it is.
  if (!dc) return;
  TSavedDC saved(dc);
  PaintClientBackground(dc);
  // A nonzero result tells the system the background is erased; the default procedure is not
  // called.
  message.Result = 1;
}

bool TvdSkinFormController::WMContextMenu(TMessage& message) {
  const TPoint p = message.Point();
  const int code = nonClientInfo_->HitTest(p, 0);
  // Only clicks on the caption or the system-menu area open the skin's menu; anything else goes to
  // the default procedure.
  if (code != HTCAPTION && code != HTSYSMENU) return false;
  PopupSystemMenu(p);
  message.Result = 0;
  return true;
}

void TvdSkinFormController::WMNCCalcSize(TMessage& message) {
  RECT* rect = &message.Rect();
  // The rectangle is kept from before the default call, because the default procedure overwrites
  // it with its own client area.
  const RECT kept = *rect;
  if (!Guarded([&] { CallDefaultWindowProc(message); })) return;
  CalculateNonClient();
  // Only when WParam asks for valid rectangles and the skin lays out the client is the client
  // rectangle the kept window rectangle inset by the skin's offsets. Example: (100,100,500,400)
  // with offsets 4,30,4,4 gives (104,130,496,396).
  if (message.WParam && nonClientInfo_->UsesOwnClientLayout()) {
    TRect o;
    nonClientInfo_->GetClientOffsets(o);
    *rect = {kept.left + o.Left, kept.top + o.Top, kept.right - o.Right, kept.bottom - o.Bottom};
  }
}

bool TvdSkinFormController::WMNCHitTest(TMessage& message) {
  const TPoint p = message.Point();
  const int code = nonClientInfo_->HitTest(p, int(message.Result));
  message.Result = code;
  // HTNOWHERE and HTSYSMENU return false, so the default procedure computes the result instead.
  return code != HTNOWHERE && code != HTSYSMENU;
}

void TvdSkinFormController::WMNCPaint(TMessage& message) {
  CalculateNonClient();
  PaintNonClient(nullptr);
  const TvdSkinFormLayout& l = nonClientInfo_->Layout();
  if (l.Facts().HasMenu || l.Facts().IsMDIClient) {
    // The system paints what the skin does not (the menu bar).
    const TRect w = l.Facts().WindowScreenRect;
    HRGN rest = CreateRectRgn(w.Left, w.Top, w.Right, w.Bottom);
    HRGN skinned = nonClientInfo_->CreateNonClientRegion();
    // WM_NCPAINT regions are in screen coordinates, so the skin's region is moved there before it
    // is subtracted.
    OffsetRgn(skinned, w.Left, w.Top);
    CombineRgn(rest, rest, skinned, RGN_DIFF);
    DeleteObject(skinned);
    // A WParam of 1 means the whole frame; any other value is an update region, which limits what
    // the system repaints.
    if (message.WParam != 1) CombineRgn(rest, rest, message.UpdateRegion(), RGN_AND);
    TMessage sys = message;
    sys.WParam = WPARAM(rest);
    const bool alive = Guarded([&] { CallDefaultWindowProc(sys); });
    DeleteObject(rest);
    // If the window was destroyed during the default call, the message fields are left as they
    // are.
    if (!alive) return;
  }
  // The message is marked as painting the whole frame, with result 0.
  message.WParam = 1;
  message.Result = 0;
}

void TvdSkinFormController::WMNCActivate(TMessage& message) {
  nonClientInfo_->SetActive(message.WParam != 0);
  HWND wnd = Handle();
  const LONG style = GetWindowLongA(wnd, GWL_STYLE);
  if (style & WS_CHILD) {
    // The system updates its state without painting its own caption; the
    // style comes back whatever the call does.
    SetWindowLongA(wnd, GWL_STYLE, style & ~WS_VISIBLE);
    message.Result = DefWindowProcA(wnd, WM_NCACTIVATE, message.WParam, 0);
    SetWindowLongA(wnd, GWL_STYLE, GetWindowLongA(wnd, GWL_STYLE) | (style & WS_VISIBLE));
  } else {
    // A top-level window returns TRUE without calling the default procedure, which lets the
    // activation change go ahead and keeps the system caption from being drawn.
    message.Result = 1;
  }
  // The system would tell the active child of an MDI frame through the
  // frame's procedure, which the skin does not call.
  if (auto* frame = dynamic_cast<TMdiForm*>(Form()))
    if (TMdiChildForm* child = frame->ActiveMDIChild())
      SendMessageA(child->Handle(), WM_NCACTIVATE, message.WParam, 0);
  PaintNonClient(nullptr);
}

void TvdSkinFormController::WMNCLButtonDown(TMessage& message) {
  // The skin's frame is repainted at the next message, after the default procedure has done its
  // part.
  pendingNonClientRepaint_ = true;
  nonClientInfo_->UpdatePressedIcon(true);
  nonClientInfo_->UpdateIconStates();
  const bool scrolling = message.WParam == HTHSCROLL || message.WParam == HTVSCROLL;
  // A press on a scroll bar starts the system's scroll loop inside the default call; redraw is
  // locked for its whole length.
  if (scrolling) LockRedraw();
  const TvdSkinFormIconInfo* pressed = nonClientInfo_->Icons().PressedIcon;
  const bool alive = Guarded([&] {
    // Presses on the skin's own buttons do not reach the default procedure; the system menu button
    // and the rest of the frame do.
    if (!pressed || pressed->IconType == fitSystemMenu) CallDefaultWindowProc(message);
  });
  if (alive) {
    // The lock is lifted and the frame repainted only if the controller survived the call.
    if (scrolling) UnlockRedraw();
    UpdateHotState(true);
    PaintNonClient(nullptr);
  }
  message.Result = 0;
}

bool TvdSkinFormController::WMNCLButtonUp(TMessage& message) {
  TvdSkinFormIconInfoList& icons = nonClientInfo_->Icons();
  // A pressed button counts only if it is still under the cursor when released.
  TvdSkinFormIconInfo* pressed = icons.PressedIcon == icons.HotIcon ? icons.PressedIcon : nullptr;
  nonClientInfo_->UpdatePressedIcon(false);
  const int type = pressed ? pressed->IconType : -1;
  const bool enabled = pressed && nonClientInfo_->Layout().IsIconEnabled(type);
  // A destroyed controller returns true, so the message goes no further.
  if (!Guarded([&] { UpdateHotState(true); })) return true;
  // A release that was not on a pressed button is left to the default procedure.
  if (type < 0) return false;
  if (!enabled) return true;
  // The help button is left to the default procedure. Any other enabled button sends the system
  // command for its type.
  if (type == fitHelp) return false;
  SendMessageA(Handle(), WM_SYSCOMMAND, vdSkinFormIconSysCommand(type), 0);
  return true;
}

void TvdSkinFormController::WMSysCommand(TMessage& message) {
  if (IsWindows2000() || nonClientInfo_->UseSystemFrame()) PostMessageA(Handle(), vdSkinRedrawMessage, 0, 0);
  // The low four bits of the command are masked off before comparing. SC_KEYMENU with a space is
  // the keyboard request for the system menu.
  const bool keyMenu = (message.WParam & 0xFFF0) == SC_KEYMENU && message.LParam == ' ';
  const bool alive = Guarded([&] {
    // Window updates are locked only for that keyboard request and only while the default
    // procedure runs.
    if (keyMenu) LockWindowUpdate(Handle());
    CallDefaultWindowProc(message);
    if (keyMenu) LockWindowUpdate(nullptr);
  });
  if (alive) PaintNonClient(nullptr);
}

void TvdSkinFormController::WMInitMenu(TMessage& message) {
  HWND wnd = Handle();
  // The message is made to carry the window's system menu for the handlers and the default
  // procedure.
  message.WParam = WPARAM(GetSystemMenu(wnd, FALSE));
  const LONG style = GetWindowLongA(wnd, GWL_STYLE);
  SetWindowLongA(wnd, GWL_STYLE, style & ~WS_VISIBLE);
  struct TRestore {
    HWND Wnd;
    LONG Visible;
    ~TRestore() {
      // The visible bit goes back after the default call, because the destructor runs at the end
      // of the function. It is restored only if the window still exists and was visible before.
      if (IsWindow(Wnd)) SetWindowLongA(Wnd, GWL_STYLE, GetWindowLongA(Wnd, GWL_STYLE) | Visible);
    }
  } restore{wnd, style & WS_VISIBLE};
  nonClientInfo_->BuildSystemMenu(message.Menu());
  for (int i = 0; i < vdSkinControllerCount(); ++i) vdSkinControllerAt(i)->DoPopupSysMenu(Form(), message.Menu());
  CallDefaultWindowProc(message);
}

void TvdSkinFormController::WMPopupSystemMenu(TMessage& message) {
  // A disabled window shows no menu, but the result is still 0.
  if (IsWindowEnabled(Handle())) {
    // The handlers get the menu that is shown: the window's system menu.
    HMENU menu = GetSystemMenu(Handle(), FALSE);
    for (int i = 0; i < vdSkinControllerCount(); ++i) vdSkinControllerAt(i)->DoPopupSysMenu(Form(), menu);
    POINT cursor{};
    GetCursorPos(&cursor);
    PopupSystemMenu(TPoint(cursor));
  }
  message.Result = 0;
}

void TvdSkinFormController::WMPaint(TMessage&) {
  // The scroll bars are measured again at each paint, and painted only if either one exists.
  nonClientInfo_->CalculateScrollBars();
  const TvdSkinScrollBarsLayout& s = nonClientInfo_->ScrollBars();
  if (s.Present[0] || s.Present[1]) PaintScrollBars(nullptr);
}

void TvdSkinFormController::WMPrint(TMessage& message) {
  // The frame is printed only when PRF_NONCLIENT is asked, and, with PRF_CHECKVISIBLE, only if the
  // window is visible.
  if ((message.LParam & PRF_NONCLIENT) && (!(message.LParam & PRF_CHECKVISIBLE) || IsWindowVisible(Handle())))
    PaintNonClient(message.DC());
}

void TvdSkinFormController::WMSetText(TMessage& message) {
  // The text is read back only after the default procedure has stored it.
  if (!Guarded([&] { CallDefaultWindowProc(message); })) return;
  nonClientInfo_->RefreshCaptionText();
  RefreshFrame();
}

void TvdSkinFormController::WMSize(TMessage& message) {
  // The state being left is read before the new one is stored; leaving maximized posts a full
  // redraw.
  if (nonClientInfo_->SizeType() == SIZE_MAXIMIZED) PostMessageA(Handle(), vdSkinRedrawMessage, 0, 0);
  nonClientInfo_->SetSizeType(message.WParamNumber<int>());
}

void TvdSkinFormController::WMWindowPosChanged(TMessage& message) {
  const WINDOWPOS* pos = &message.WindowPos();
  // A move or a resize recalculates the layout and the region; a change with both SWP_NOSIZE and
  // SWP_NOMOVE does nothing here.
  if (!(pos->flags & SWP_NOSIZE) || !(pos->flags & SWP_NOMOVE)) {
    CalculateNonClient();
    UpdateWindowRegion();
  }
}
