// The shell combo box: its properties, value and text, popup tree, lookup
// and painting.
#include "shell/vxShellComboBox.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "editors/vxEditConsts.h"
#include "editors/vxEditPaint.h"
#include "editors/vxExtEditConsts.h"
#include "foundation/vxContainerInner.h"
#include "foundation/vxControls.h"
#include "platform/FormStreams.h"

// --- Icons -----------------------------------------------------------------------------------

void vxShellGetIconAndOverlay(PCItemIDList list, int& iconIndex, int& overlayKind) {
  // Both outputs start at "nothing": a null list or a failed shell query returns with icon -1 and
  // no overlay, and callers such as the view info's paint skip the icon at -1.
  iconIndex = -1;
  overlayKind = vxShellOverlayNone;
  SHFILEINFOA info{};
  // With SHGFI_ATTR_SPECIFIED, dwAttributes on entry names the attributes asked for. Only link and
  // share are requested, so the call reports just those two bits.
  info.dwAttributes = SFGAO_LINK | SFGAO_SHARE;
  constexpr UINT flags = SHGFI_PIDL | SHGFI_SMALLICON | SHGFI_SYSICONINDEX | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED;
  // Asked directly, outside the file-information lock.
  if (!list || !SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof(info), flags)) return;
  // With SHGFI_SYSICONINDEX, iIcon is an index into the system small image list that
  // vxShellSystemSmallImages returns, not an icon handle.
  iconIndex = info.iIcon;
  // The overlay is a single kind, so a link that is also shared shows the link overlay: the link
  // test comes first.
  if (info.dwAttributes & SFGAO_LINK)
    overlayKind = vxShellOverlayLink;
  else if (info.dwAttributes & SFGAO_SHARE)
    overlayKind = vxShellOverlayShare;
}

// The lambda runs once, on first use, and its handle is kept in a function-local static for the
// rest of the process.
HIMAGELIST vxShellSystemSmallImages() {
  // The system's own list: shared by every program, never destroyed here.
  // Asked directly, outside the file-information lock.
  static const HIMAGELIST images = [] {
    // An empty item list stands for the desktop. It is only a key for asking which image list the
    // system uses.
    PItemIDList desktop = vxPidlCreateEmpty();
    SHFILEINFOA info{};
    // With SHGFI_SYSICONINDEX, SHGetFileInfo returns the system image list's handle instead of a
    // success flag. A zero result leaves callers with a null list, and vxShellSmallIconSize then
    // keeps the system metrics.
    const auto list = HIMAGELIST(SHGetFileInfoA(reinterpret_cast<LPCSTR>(desktop), 0, &info,
                                                sizeof(info), SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    // The list is freed as soon as the handle is known; the image list does not depend on it.
    vxPidlFree(desktop);
    return list;
  }();
  return images;
}

// The system small-icon metrics are the fallback; the image list's own icon size replaces them
// when the list is available, so layout and drawing use the size the icons are really drawn at.
TSize vxShellSmallIconSize() {
  int width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);
  if (HIMAGELIST images = vxShellSystemSmallImages()) ImageList_GetIconSize(images, &width, &height);
  return {width, height};
}

// --- Root ------------------------------------------------------------------------------------

TvxShellComboBoxRoot::TvxShellComboBoxRoot(TvxCustomShellComboBoxProperties* owner)
    : TvxCustomShellRoot(owner, nullptr), properties_(owner) {}

// The base class updates the root first. The properties then react, and the control's handler (set
// in its constructor) runs last, so it sees the root and properties already updated.
void TvxShellComboBoxRoot::RootUpdated() {
  TvxCustomShellRoot::RootUpdated();
  properties_->RootChanged();
  if (OnRootUpdated) OnRootUpdated(this);
}

// --- Properties ------------------------------------------------------------------------------

TvxCustomShellComboBoxProperties::TvxCustomShellComboBoxProperties(TPersistent* owner,
                                                                   TvxCustomEditPropertiesClass cls)
    : TvxCustomPopupEditProperties(owner, cls), root_(std::make_unique<TvxShellComboBoxRoot>(this)) {
  // A change of the root is passed on as these properties' OnRootChange. The control's constructor
  // sets its own OnChange on the active properties' root.
  root_->OnChange = [this](TObject* sender) { NotifyRootChange(sender); };
  // These defaults match the defaults published in TvxShellComboBoxProperties::ClassInfo, so
  // streamed forms that omit them read back the same state.
  SetDropDownSizeable(true);
  SetImmediateDropDown(false);
  SetPopupAutoSize(false);
  SetValidateOnEnter(true);
}

TvxCustomShellComboBoxProperties::~TvxCustomShellComboBoxProperties() = default;

void TvxCustomShellComboBoxProperties::NotifyRootChange(TObject*) {
  if (OnRootChange) OnRootChange(this);
}

TvxCustomEditClass TvxCustomShellComboBoxProperties::GetEditControlClass() { return TvxShellComboBox::ClassInfo(); }

// A source of any other type is handled by the base Assign alone. Every setter below runs inside
// one BeginPropertiesUpdate/EndPropertiesUpdate bracket, and the catch closes the bracket before
// rethrowing, so an exception never leaves it open.
void TvxCustomShellComboBoxProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomShellComboBoxProperties*>(source);
  if (!other) return TvxCustomPopupEditProperties::Assign(source);
  BeginPropertiesUpdate();
  try {
    TvxCustomPopupEditProperties::Assign(source);
    SetFastSearch(other->fastSearch_);
    SetIncrementalSearch(other->incrementalSearch_);
    root_->Assign(other->root_.get());
    SetShowFullPath(other->showFullPath_);
    SetStoreRelativePath(other->storeRelativePath_);
    SetTreeViewOptions(other->treeViewOptions_);
    SetViewOptions(other->viewOptions_);
    // The handler is copied as a callable, so both properties objects then call the same code.
    OnAddFolder = other->OnAddFolder;
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

// Folders are always included; the view options add the rest. For example, scvoShowFiles alone
// gives skFolders | skNonFolders, and hidden items stay out.
TvxShellObjectKinds TvxCustomShellComboBoxProperties::GetObjectKinds() const {
  TvxShellObjectKinds kinds = skFolders;
  if (viewOptions_ & scvoShowFiles) kinds |= skNonFolders;
  if (viewOptions_ & scvoShowHidden) kinds |= skHidden;
  return kinds;
}

// A root that names no folder (a custom path that is gone, a drive the
// machine does not have) falls back to the desktop: left invalid, every
// paint of the box would resolve it again, and each resolution asks for
// another paint, without end.
void TvxCustomShellComboBoxProperties::EnsureRootResolved() {
  // A root with both its folder and its list is already resolved, so the update bracket and
  // CheckRoot are skipped on every paint.
  if (root_->ShellFolder() && root_->Pidl()) return;
  BeginPropertiesUpdate();
  try {
    // CheckRoot runs first. The desktop stands in only when it still leaves no list.
    root_->CheckRoot();
    if (!root_->Pidl()) {
      // The empty list is passed to SetRootPidl and freed here right after the call.
      PItemIDList desktop = vxPidlCreateEmpty();
      root_->SetRootPidl(desktop);
      vxPidlFree(desktop);
    }
  } catch (...) {
    EndPropertiesUpdate(false);
    throw;
  }
  EndPropertiesUpdate(false);
}

// The root is resolved before parsing because vxShellPathToPidl takes it as the base for relative
// values. Null or empty values give nullptr; a result is the caller's to free, as
// ResolveValueDisplay and RefreshDisplayValue do.
PItemIDList TvxCustomShellComboBoxProperties::ValueToPIDL(const Variant& value) {
  EnsureRootResolved();
  if (VarIsNull(value) || VarIsEmpty(value)) return nullptr;
  return vxShellPathToPidl(VarToStr(value), root_.get(), GetObjectKinds(), true);
}

// Icon and overlay are asked only through this entry; GetValueDisplayText passes null pointers and
// no shell icon lookup happens.
void TvxCustomShellComboBoxProperties::GetValueDisplayInfo(const Variant& value, bool focused, String& text,
                                                           int& iconIndex, int& overlayKind) {
  ResolveValueDisplay(value, focused, text, &iconIndex, &overlayKind);
}

String TvxCustomShellComboBoxProperties::GetValueDisplayText(const Variant& value, bool focused) {
  String text;
  ResolveValueDisplay(value, focused, text, nullptr, nullptr);
  return text;
}

// Both display entries meet here: with FastSearch the value's string is turned into text without
// building an item list; otherwise the value is resolved to a list and named by the shell.
void TvxCustomShellComboBoxProperties::ResolveValueDisplay(const Variant& value, bool focused, String& text,
                                                           int* iconIndex, int* overlayKind) {
  text.clear();
  if (iconIndex) *iconIndex = -1;
  const bool none = VarIsNull(value) || VarIsEmpty(value);
  // Fast search asks the shell for no icon, so iconIndex stays -1 and paint leaves the icon out.
  if (fastSearch_) {
    if (none) return;
    String t = VarToStr(value);
    EnsureRootResolved();
    // An empty string stands for the root (ApplyFolder stores the root that way under
    // StoreRelativePath), so its display name is shown.
    if (t.empty()) {
      text = vxShellPidlToDisplayText(root_->Pidl(), false);
      return;
    }
    const String rootPath = vxShellAnsiPath(root_->Pidl());
    // A parsing name is parsed from the desktop. When the parse finds nothing, the raw string is
    // shown as is.
    if (vxShellClassifyPath(t, rootPath, false) == spkParsingName) {
      PItemIDList item = vxShellParseChildName(vxShellGetDesktopFolder().Get(), t, GetObjectKinds());
      text = item ? vxShellPidlToDisplayText(item, false) : t;
      vxPidlFree(item);
      return;
    }
    // The last name of the text; its last character is not looked at.
    const size_t slash = t.size() > 1 ? t.find_last_of('\\', t.size() - 2) : String::npos;
    text = slash == String::npos ? t : t.substr(slash + 1);
    return;
  }
  // A value that names no item shows its own string. In that case no icon is asked, so the -1 set
  // above stays.
  if (PItemIDList item = none ? nullptr : ValueToPIDL(value)) {
    text = vxShellPidlToDisplayText(item, ShowsFullPath(focused));
    // The two callers pass icon and overlay pointers together, both or neither, so testing
    // iconIndex alone covers the dereference of overlayKind.
    if (iconIndex) vxShellGetIconAndOverlay(item, *iconIndex, *overlayKind);
    vxPidlFree(item);
  } else {
    text = VarToStr(value);
  }
  // Echo and case are applied only on this path; the fast-search returns above skip them.
  text = ApplyEchoAndCase(text);
}

// Two values count as equal when they would display the same unfocused: same text, and without
// fast search the same icon and overlay. Relative "Docs" and absolute "C:\Data\Docs" under root
// "C:\Data" therefore compare equal.
bool TvxCustomShellComboBoxProperties::AreEditValuesEqual(const Variant& a, const Variant& b) {
  String textA, textB;
  int iconA = -1, iconB = -1, overlayA = vxShellOverlayNone, overlayB = vxShellOverlayNone;
  GetValueDisplayInfo(a, false, textA, iconA, overlayA);
  GetValueDisplayInfo(b, false, textB, iconB, overlayB);
  return textA == textB && (fastSearch_ || (iconA == iconB && overlayA == overlayB));
}

// Both flags are ignored; the text is the unfocused one, as in AreEditValuesEqual.
String TvxCustomShellComboBoxProperties::GetDisplayTextFor(const Variant& value, bool, bool) {
  return GetValueDisplayText(value, false);
}

// The framework calls these factories to build the shell-specific view data, view info, lookup
// data and popup window for editors that use these properties.
TvxCustomEditViewDataClass TvxCustomShellComboBoxProperties::GetViewDataClass() {
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxShellComboBoxViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomShellComboBoxProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxShellComboBoxViewInfo>(); };
}

TvxTextEditLookupDataClass TvxCustomShellComboBoxProperties::GetLookupDataClass() {
  return [](TPersistent* owner) -> std::unique_ptr<TvxCustomTextEditLookupData> {
    return std::make_unique<TvxShellComboBoxLookupData>(owner);
  };
}

TvxEditPopupWindowClass TvxCustomShellComboBoxProperties::GetPopupWindowClass() {
  return [](TvxCustomDropDownEdit* edit) -> std::unique_ptr<TvxCustomEditPopupWindow> {
    return std::make_unique<TvxShellComboBoxPopupWindow>(edit);
  };
}

// --- View info and view data -----------------------------------------------------------------

void TvxShellComboBoxViewInfo::Draw(TvxCanvas* canvas) {
  // The icon is drawn before the text. When the background is opaque, its square is filled first
  // and then cut out of the clip, so the base Draw cannot paint over it.
  if (ShellIconIndex != -1) {
    const TSize size = vxShellSmallIconSize();
    const TRect r(ShellIconOrigin.X, ShellIconOrigin.Y, ShellIconOrigin.X + size.cx, ShellIconOrigin.Y + size.cy);
    const bool transparent = IsTransparent();
    HDC dc = canvas->DeviceContext();
    const RECT area{r.Left, r.Top, r.Right, r.Bottom};
    if (!transparent) FillRect(dc, &area, vxCachedSolidBrush(BackgroundColor));
    // The overlay mask takes a one-based overlay image index, hence the kind plus one. Overlay
    // mask 0 draws no overlay.
    ImageList_Draw(vxShellSystemSmallImages(), ShellIconIndex, dc, r.Left, r.Top,
                   ILD_TRANSPARENT | INDEXTOOVERLAYMASK(UINT(ShellOverlayKind + 1)));
    if (!transparent) canvas->ExcludeRectFromClip(r);
  }
  TvxCustomTextEditViewInfo::Draw(canvas);
}

// The icon origin moves with the rest of the view info, so a shifted in-place view keeps the icon
// beside its text.
void TvxShellComboBoxViewInfo::ShiftBy(int dx, int dy) {
  TvxCustomTextEditViewInfo::ShiftBy(dx, dy);
  ShellIconOrigin.X += dx;
  ShellIconOrigin.Y += dy;
}

// The shell fields are copied only from a shell view info; from any other source they keep their
// values.
void TvxShellComboBoxViewInfo::CopyFrom(const TvxContainerViewInfo& source) {
  TvxCustomTextEditViewInfo::CopyFrom(source);
  if (auto* shell = dynamic_cast<const TvxShellComboBoxViewInfo*>(&source)) {
    ShellIconOrigin = shell->ShellIconOrigin;
    ShellIconIndex = shell->ShellIconIndex;
    ShellOverlayKind = shell->ShellOverlayKind;
  }
}

// The static cast relies on this view data being made from these properties, as GetViewDataClass
// does.
TvxCustomShellComboBoxProperties* TvxShellComboBoxViewData::ShellProperties() const {
  return static_cast<TvxCustomShellComboBoxProperties*>(Properties());
}

void TvxShellComboBoxViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                            TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  TvxCustomTextEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto* info = dynamic_cast<TvxShellComboBoxViewInfo*>(&viewInfo);
  if (!info) return;
  const TRect& border = info->BorderRect;
  // The icon sits one pixel inside the border and is centred vertically. A border height of 22 and
  // an icon height of 16 put it at Top + 3.
  info->ShellIconOrigin = {border.Left + 1, border.Top + (border.Height() - vxShellSmallIconSize().cy) / 2};
  // The control keeps the icon of the folder it applied last.
  if (auto* combo = dynamic_cast<TvxCustomShellComboBox*>(Edit)) {
    // The icon comes from the control's stored index, not from the value, so filling the view info
    // asks the shell nothing.
    info->ShellIconIndex = combo->ShellIconIndex();
    info->ShellOverlayKind = combo->ShellOverlayKind();
  }
}

TRect TvxShellComboBoxViewData::GetClientOffsets(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo) {
  TRect offsets = TvxCustomTextEditViewData::GetClientOffsets(canvas, viewInfo);
  // Painting in place without a control shows no icon.
  if (!(ShellProperties()->FastSearch() && !Edit)) offsets.Left += vxShellSmallIconSize().cx + 4;
  return offsets;
}

void TvxShellComboBoxViewData::GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits,
                                                          TSize& minContentSize, TvxCustomEditViewInfo& viewInfo,
                                                          TSize& extents) {
  TvxCustomTextEditViewData::GetButtonsAndBorderExtents(canvas, limits, minContentSize, viewInfo, extents);
  const int iconHeight = vxShellSmallIconSize().cy;
  // The content is made at least as tall as an icon: always in place, and for an auto-sizing
  // control whose content would be shorter.
  if (IsInplace() || (Edit && Edit->AutoSize() && minContentSize.cy < iconHeight)) minContentSize.cy = iconHeight;
}

// Without a control to hold the icon, text, icon and overlay are all resolved from the value here.
// The display-text event then sees the text before the selection colours are set.
void TvxShellComboBoxViewData::ApplyValueToViewInfo(TvxCanvas*, const Variant& value,
                                                    TvxCustomEditViewInfo& viewInfo) {
  auto* info = dynamic_cast<TvxShellComboBoxViewInfo*>(&viewInfo);
  if (!info) return;
  info->Text.clear();
  ShellProperties()->GetValueDisplayInfo(value, false, info->Text, info->ShellIconIndex, info->ShellOverlayKind);
  DoDisplayTextEvent(info->Text);
  FillSelectionColors(*info);
}

String TvxShellComboBoxViewData::EditValueToDisplayText(const Variant& value) {
  // Focused here is the view data's, so the full-path choice follows the focus of the edit being
  // painted.
  return ShellProperties()->GetValueDisplayText(value, Focused);
}

// --- Lookup ----------------------------------------------------------------------------------

TvxCustomShellComboBox* TvxShellComboBoxLookupData::Combo() const {
  return dynamic_cast<TvxCustomShellComboBox*>(GetOwnerEdit());
}

// The lookup has no items unless incremental search is on. An index of -1 is never reached by the
// walk's count, so FindVisibleNode runs to the end and returns the number of visible nodes; three
// shown nodes give 3.
int TvxShellComboBoxLookupData::GetLookupItemCount() {
  TvxCustomShellComboBox* combo = Combo();
  if (!combo || !combo->GetActiveProperties()->IncrementalSearch()) return 0;
  int count = -1;
  combo->FindVisibleNode(count, nullptr);
  return count;
}

String TvxShellComboBoxLookupData::GetLookupItemText(int index) {
  TvxCustomShellComboBox* combo = Combo();
  // A negative index gives no node. Otherwise the walk stops when its count equals index, so 0 is
  // the top node.
  TTreeNode* node = combo && index >= 0 ? combo->FindVisibleNode(index, nullptr) : nullptr;
  return node ? node->Text() : String();
}

// --- Popup tree and window -------------------------------------------------------------------

TvxCustomShellComboBox* TvxPopupShellTreeView::OwnerComboBox() const {
  // The tree's parent is the popup window, and its owner edit is the combo, so a tree used
  // elsewhere finds no combo and its close requests do nothing.
  auto* popup = dynamic_cast<TvxCustomEditPopupWindow*>(Parent());
  return popup ? dynamic_cast<TvxCustomShellComboBox*>(popup->OwnerEdit()) : nullptr;
}

void TvxPopupShellTreeView::ClosePopup(TvxPopupCloseReason reason) {
  // Closing goes through the combo, so accept and Tab first validate the typed value there.
  if (TvxCustomShellComboBox* combo = OwnerComboBox()) combo->ClosePopup(reason);
}

void TvxPopupShellTreeView::KeyDown(uint16_t& key, TShiftState shift) {
  TvxCustomShellComboBox* combo = OwnerComboBox();
  // Tab reaches the combo's own key handling before the tree sees it.
  if (key == VK_TAB && combo) combo->HandleEditKeyDown(key, shift);
  TvxShellTreeView::KeyDown(key, shift);
  const bool alt = shift & ssAlt;
  // Enter with no modifier accepts only when a node is selected. The keys handled below are set to
  // 0 so nothing after this handler acts on them again.
  if (key == VK_RETURN && !(shift & (ssShift | ssAlt | ssCtrl))) {
    if (InnerTreeView()->Selected()) ClosePopup(pcrAccept);
  } else if (key == VK_ESCAPE) {
    ClosePopup(pcrCancel);
    key = 0;
  } else if ((key == VK_UP || key == VK_DOWN) && alt) {
    ClosePopup(pcrToggle);
    key = 0;
  } else if (key == VK_F4 && !alt) {
    ClosePopup(pcrToggle);
    key = 0;
  }
}

// Alt+Up and Alt+Down close as F4 does; the inner tree's keys with Alt
// reach the container only here.
bool TvxPopupShellTreeView::InterceptInnerKeyMessage(TMessage& m) {
  // Alt comes from the key data in LParam. Result 1 with true marks the message as handled, and
  // the base interception is skipped.
  if ((KeyDataToShiftState(m.LParam) & ssAlt) && (m.WParam == VK_UP || m.WParam == VK_DOWN)) {
    ClosePopup(pcrToggle);
    m.Result = 1;
    return true;
  }
  return TvxShellTreeView::InterceptInnerKeyMessage(m);
}

void TvxPopupShellTreeView::FilterInnerControlMessage(TvxInnerMessage& m) {
  using C = TvxPopupShellTreeView;
  // Both entries run with the base call marked Before: the handlers look at the state the native
  // tree's own handling left, the scroll position or the released button.
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {WM_RBUTTONDOWN, TBaseCall::Before, &C::InnerRightPressed},
      {TVM_ENSUREVISIBLE, TBaseCall::Before, &C::InnerMadeVisible},
  };
  vxDispatchInnerMessageTable<TvxShellTreeView>(this, table, m);
}

// The native tree scrolls sideways to a node it makes visible until the
// node's name and a margin after it fit (about two wide characters): a
// name ending inside that margin left the tree scrolled, every name cut at
// its start. The tree goes back to where the name's end just shows, or
// its start for a name wider than the tree.
void TvxPopupShellTreeView::InnerMadeVisible(TvxInnerMessage& m) {
  TvxInnerShellTreeView* inner = InnerTreeView();
  HWND tree = inner->Handle();
  const TTreeNode* node = inner->Items()->GetNode(m.Message.LParamAs<_TREEITEM>());
  // Nothing happens for an item handle that maps to no node, or for a tree without a horizontal
  // scroll bar, which cannot be scrolled sideways.
  if (!node || !(GetWindowLongA(tree, GWL_STYLE) & WS_HSCROLL)) return;
  const TRect label = node->DisplayRect(true);
  // DisplayRect(true) gives the label alone. An empty rect means the node is not on screen, so
  // nothing is moved.
  if (label.IsEmpty()) return;
  const int scrolled = GetScrollPos(tree, SB_HORZ);
  const int left = label.Left + scrolled, right = label.Right + scrolled;
  // Positions are made absolute by adding the scroll offset. Label 30..230 at offset 100 with
  // width 200: wanted = max(0, min(130, 130)) = 130. Label -20..380 at offset 50: min(30, 230) =
  // 30, the name's start.
  const int wanted = std::max(0, std::min(left, right - inner->ClientWidth()));
  // SB_THUMBPOSITION carries the position in the high word of wParam.
  if (wanted != scrolled) SendMessageA(tree, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, wanted), 0);
}

// The native tree follows a right press itself until the button comes up
// and keeps the release on the way: a press over once the tree gives it
// back ends here with its release, as a left one does in the tree.
void TvxPopupShellTreeView::InnerRightPressed(TvxInnerMessage& m) {
  // Nothing is done when PartiesLive says no, or while the right button is still down, since then
  // the press has not ended. The point is moved from the inner tree's client coordinates into this
  // container's, which HandleMouseUp expects.
  if (!m.PartiesLive() || GetKeyState(VK_RBUTTON) < 0) return;
  const TPoint p = ScreenToClient(InnerTreeView()->ClientToScreen(m.Message.Point()));
  HandleMouseUp(mbRight, MouseKeysToShiftState(m.Message.MouseKeys()), p.X, p.Y);
}

void TvxPopupShellTreeView::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxShellTreeView::HandleMouseUp(button, shift, x, y);
  TvxInnerShellTreeView* inner = InnerTreeView();
  if (!inner->HandleAllocated()) return;
  // Only the selecting button closes: right with RightClickSelect, else left.
  if (button != (RightClickSelect() ? mbRight : mbLeft)) return;
  const TPoint p = inner->ScreenToClient(ClientToScreen(TPoint(x, y)));
  const THitTests hit = inner->GetHitTestInfoAt(p.X, p.Y);
  // A hit on the label, or on the item alone, accepts. The exact hit item plus icon is excluded,
  // so a press on the icon leaves the popup open.
  if ((hit & (htOnItem | htOnIcon | htOnLabel)) && hit != (htOnItem | htOnIcon)) ClosePopup(pcrAccept);
}

void TvxShellComboBoxPopupWindow::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TvxShellComboBoxPopupWindow> table[] = {
      {WM_ENABLE, TBaseCall::Before, &TvxShellComboBoxPopupWindow::WMEnable},
  };
  // Only WM_ENABLE gets a handler; every other message goes to the base popup window as is.
  DispatchMessageTable<TvxCustomEditPopupWindow>(this, table, m);
}

void TvxShellComboBoxPopupWindow::WMEnable(TMessage& m) {
  // While vxAppWindowsSwitching reports a switch under way, the popup's enabling changes nothing.
  // Otherwise its enabled state is carried to the application's windows.
  if (vxAppWindowsSwitching()) return;
  if (m.WParam)
    vxResumeAppWindows();
  else
    vxSuspendAppWindows(true);
}

// --- The control: life cycle -----------------------------------------------------------------

TvxCustomShellComboBox::TvxCustomShellComboBox(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomPopupEdit(owner, cls, inplace) {
  // The root's handlers are bound to the active properties, so the control follows root updates
  // and tells its linked views of root changes.
  TvxShellComboBoxRoot* root = GetActiveProperties()->Root();
  root->OnRootUpdated = [this](TObject*) { HandleRootUpdated(); };
  root->OnChange = [this](TObject*) { HandleRootChange(); };
  // At design time the properties are not applied here.
  if (IsDesigning()) return;
  HandlePropertiesChange(Properties());
}

// Showing the popup returns at once: the tree works in the program's own
// message loop.
void TvxCustomShellComboBox::CreatePopupWindow() {
  TvxCustomPopupEdit::CreatePopupWindow();
  // The popup runs no modal loop, so opening it returns to the caller while the tree stays open.
  PopupWindow()->SetRunsModalLoop(false);
}

// The popup tree goes with the popup window, after this part of the
// control: it calls nothing here any more.
TvxCustomShellComboBox::~TvxCustomShellComboBox() {
  // The current list is freed first. Unlinking the views clears their back-links and free
  // notifications through Relink.
  vxPidlFreeAndNil(currentPidl_);
  SetShellListView(nullptr);
  SetShellTreeView(nullptr);
  // The tree's handlers capture this control, so they are cleared before the tree outlives it.
  if (popupTree_) {
    popupTree_->OnChange = nullptr;
    popupTree_->OnAddFolder = nullptr;
  }
}

TClass TvxCustomShellComboBox::GetPopupTreeClass() { return TvxPopupShellTreeViewClass(); }

// Made on first need, once the whole control is built: the class is the
// one the control's own class answers, a descendant's too.
TvxPopupShellTreeView* TvxCustomShellComboBox::PopupTree() {
  // A tree is made once. At design time or while destroying, the current value, possibly null, is
  // returned and nothing is made.
  if (popupTree_ || IsDesigning() || IsDestroying()) return popupTree_;
  // The class comes from the virtual GetPopupTreeClass and its factory makes the tree with the
  // popup window as owner.
  TComponent* made = GetPopupTreeClass()->ComponentFactory()(PopupWindow());
  popupTree_ = dynamic_cast<TvxPopupShellTreeView*>(made);
  // A factory result of another type is deleted before the throw, so nothing leaks.
  if (!popupTree_) {
    delete made;
    throw EInvalidOperation("The popup tree of a shell combo box must be a TvxPopupShellTreeView");
  }
  popupTree_->Style()->GetLookAndFeel()->ChangeMaster(PopupLookAndFeel());
  popupTree_->SetParentColor(true);
  popupTree_->SetParent(PopupWindow());
  popupTree_->Options()->SetShowNonFolders(false);
  popupTree_->Style()->SetBorderStyle(cbsNone);
  popupTree_->Style()->SetHotTrack(false);
  popupTree_->Style()->SetTransparentBorder(false);
  popupTree_->SetTreeHotTrack(true);
  popupTree_->SetShowInfoTips(false);
  popupTree_->OnAddFolder = [this](TObject* sender, TvxShellFolder* folder, bool& canAdd) {
    HandlePopupTreeAddFolder(sender, folder, canAdd);
  };
  popupTree_->OnChange = [this](TObject* sender, TTreeNode* node) { HandlePopupTreeChange(sender, node); };
  // The properties are applied after the fixed settings, so the options they control override
  // those set just above.
  ApplyPropertiesToPopupTree();
  TvxCustomShellComboBoxProperties* p = GetActiveProperties();
  // The tree starts at the resolved root list; an unresolved root leaves the tree at its own
  // default.
  if (p->Root()->Pidl()) popupTree_->Root()->SetRootPidl(p->Root()->Pidl());
  return popupTree_;
}

// An open popup counts as focus, so the full-path choice and the modified state treat the box as
// focused while the tree has the keyboard.
bool TvxCustomShellComboBox::IsFocusedWithInner() { return TvxCustomPopupEdit::IsFocusedWithInner() || PopupVisible(); }

void TvxCustomShellComboBox::HandlePropertiesChange(TObject* sender) {
  TvxCustomPopupEdit::HandlePropertiesChange(sender);
  // A tree not made yet takes them when it is made.
  if (popupTree_) ApplyPropertiesToPopupTree();
}

// popupTree_ must exist; both callers check it first.
void TvxCustomShellComboBox::ApplyPropertiesToPopupTree() {
  TvxCustomShellComboBoxProperties* p = GetActiveProperties();
  p->SetPopupControl(popupTree_);
  popupTree_->SetImeMode(p->ImeMode());
  popupTree_->SetImeName(p->ImeName());
  const TvxPopupShellTreeViewOptions tree = p->TreeViewOptions();
  TvxShellOptions* options = popupTree_->Options();
  options->SetContextMenus(tree & tvoContextMenus);
  // These two writers rebuild a tree that has its window, for the value
  // it has too.
  options->SetShowHidden(p->ViewOptions() & scvoShowHidden);
  options->SetShowNonFolders(p->ViewOptions() & scvoShowFiles);
  options->SetShowToolTip(tree & tvoShowToolTip);
  popupTree_->SetRightClickSelect(tree & tvoRightClickSelect);
  popupTree_->SetShowButtons(tree & tvoShowButtons);
  popupTree_->SetShowInfoTips(tree & tvoShowInfoTips);
  popupTree_->SetShowLines(tree & tvoShowLines);
  popupTree_->SetShowRoot(tree & tvoShowRoot);
  popupTree_->SetTreeHotTrack(tree & tvoHotTrack);
}

// --- Value and text --------------------------------------------------------------------------

void TvxCustomShellComboBox::SetCurrentPidl(PCItemIDList list) {
  // An equal list, or null over null, changes nothing. Otherwise the old list goes, and the text
  // shown for it is forgotten so it cannot be matched to the new folder.
  if (vxPidlsEqual(list, currentPidl_) || (!list && !currentPidl_)) return;
  vxPidlFreeAndNil(currentPidl_);
  SetShownForCurrent(String(), nullptr);
  // A null list leaves no current folder and tells the linked views nothing.
  if (!list) return;
  // The list is copied, so the caller keeps ownership of its own.
  currentPidl_ = vxPidlCopy(list);
  SyncLinkedViews();
}

// The icon of list (none without one) beside the text, in the view info
// at once and on the screen.
void TvxCustomShellComboBox::ShowShellIcon(PCItemIDList list) {
  // A null list sets the index to -1 and keeps the old overlay, which is not drawn because Draw
  // skips index -1.
  if (list)
    vxShellGetIconAndOverlay(list, iconIndex_, overlayKind_);
  else
    iconIndex_ = -1;
  UpdateShellIcon();
}

// The view info is updated now, so the next paint shows the icon without the view info being
// filled again.
void TvxCustomShellComboBox::UpdateShellIcon() {
  auto* info = dynamic_cast<TvxShellComboBoxViewInfo*>(GetViewInfo());
  if (!info) return;
  info->ShellIconIndex = iconIndex_;
  info->ShellOverlayKind = overlayKind_;
  InvalidateShellIcon();
}

void TvxCustomShellComboBox::InvalidateShellIcon() {
  auto* info = dynamic_cast<TvxShellComboBoxViewInfo*>(GetViewInfo());
  // Without a window there is nothing to invalidate; only the icon's square is repainted, not the
  // whole edit.
  if (!info || !HandleAllocated()) return;
  const TSize size = vxShellSmallIconSize();
  const TPoint o = info->ShellIconOrigin;
  InvalidateArea(TRect(o.X, o.Y, o.X + size.cx, o.Y + size.cy), false);
}

void TvxCustomShellComboBox::RefreshDisplayValue() {
  // Without data to display, only the icon is cleared and the text is left to the data binding.
  if (!DataBinding()->HasDataForDisplay()) {
    ShowShellIcon(nullptr);
    return;
  }
  TvxCustomShellComboBoxProperties* p = GetActiveProperties();
  const Variant value = GetEditValue();
  PItemIDList list;
  if (VarIsNull(value) || VarIsEmpty(value)) {
    p->EnsureRootResolved();
    // An empty value shows the root. The list is copied so it can be freed below like a
    // ValueToPIDL result.
    list = vxPidlCopy(p->Root()->Pidl());
  } else {
    list = p->ValueToPIDL(value);
  }
  SetCurrentPidl(list);
  const bool full = p->ShowsFullPath(IsFocusedWithInner());
  // A value that resolves to no item shows its own string.
  const String text = list ? vxShellPidlToDisplayText(list, full) : VarToStr(value);
  // What is shown is remembered with the list, so SynchronizeEditValueFromText can recognise the
  // text unchanged.
  SetShownForCurrent(text, list);
  // The push and pop bracket the display update, and the catch pops too, so the pair stays matched
  // when showing throws.
  PushModifiedState();
  try {
    ShowFolderText(text, list, full);
    ShowShellIcon(list);
  } catch (...) {
    PopModifiedState();
    vxPidlFree(list);
    throw;
  }
  PopModifiedState();
  vxPidlFree(list);
  RecalculateTextLayout();
}

namespace {

// The native edit's own procedure for wide text: its window is of narrow
// text, which holds no name outside the code page.
WNDPROC NativeEditWideProc() {
  // GetClassInfoExW with a null instance reads the system EDIT class. The wide procedure is looked
  // up once; null means it was not found, and only narrow text is shown.
  static const WNDPROC proc = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    return GetClassInfoExW(nullptr, L"EDIT", &cls) ? cls.lpfnWndProc : nullptr;
  }();
  return proc;
}

}  // namespace

void TvxCustomShellComboBox::ShowFolderText(const String& text, PCItemIDList list, bool full) {
  // wideShown_ is cleared first, so text reads made while the narrow text is set are answered by
  // the edit itself.
  wideShown_.clear();
  DataBinding()->ShowDisplayValue(Variant(text));
  TWinControl* inner = InnerControl();
  // Without an inner window the narrow text is all that can be shown.
  if (!inner || !inner->HandleAllocated()) return;
  // The edit draws in the face the name shown needs, its own for a name
  // the code page holds.
  TScopeExit font([this] { ShowNameFont(wideShown_); });
  if (!list || !NativeEditWideProc()) return;
  const WideString wide = vxShellPidlToWideDisplayText(list, full);
  // The wide name is written only while the edit still shows text. A handler that changed the text
  // during ShowDisplayValue keeps its text.
  if (wide.empty() || GetDisplayText() != text) return;
  // The text read while the name is drawn stays text: the change notice
  // finds the text it was shown.
  wideShown_ = wide;
  narrowShown_ = text;
  // Calling the system wide procedure directly puts UTF-16 text into a window whose own procedure
  // takes narrow text.
  CallWindowProcW(NativeEditWideProc(), inner->Handle(), WM_SETTEXT, 0,
                  reinterpret_cast<LPARAM>(reinterpret_cast<LPCWSTR>(wide.c_str())));
}

// For a name, nameFont_.For picks a font in a device context that holds the edit's font. A null
// result means the edit's own font serves.
void TvxCustomShellComboBox::ShowNameFont(const WideString& name) {
  TWinControl* inner = InnerControl();
  const HWND edit = inner->Handle();
  const HFONT own = inner->Font()->Handle();
  HFONT other = nullptr;
  if (!name.empty()) {
    const HDC dc = GetDC(edit);
    const HGDIOBJ kept = SelectObject(dc, own);
    other = nameFont_.For(dc, name);
    SelectObject(dc, kept);
    ReleaseDC(edit, dc);
  }
  const HFONT font = other ? other : own;
  // WM_SETFONT, with redraw, is sent only when the font differs, so an unchanged font causes no
  // repaint.
  if (HFONT(SendMessageW(edit, WM_GETFONT, 0, 0)) != font) SendMessageW(edit, WM_SETFONT, WPARAM(font), TRUE);
}

// Text is read through the wide procedure so it matches what ShowFolderText wrote. The buffer has
// room for the terminator, and negative results count as zero: length 5 gives a buffer of 6, and 5
// copied gives a string of 5.
WideString TvxCustomShellComboBox::NativeWideText() {
  HWND edit = InnerControl()->Handle();
  const LRESULT length = CallWindowProcW(NativeEditWideProc(), edit, WM_GETTEXTLENGTH, 0, 0);
  WideString text(size_t(std::max<LRESULT>(length, 0)) + 1, u'\0');
  const LRESULT copied = CallWindowProcW(NativeEditWideProc(), edit, WM_GETTEXT, WPARAM(text.size()),
                                         reinterpret_cast<LPARAM>(reinterpret_cast<LPWSTR>(text.data())));
  text.resize(size_t(std::max<LRESULT>(copied, 0)));
  return text;
}

void TvxCustomShellComboBox::FilterInnerControlMessage(TvxInnerMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomShellComboBox;
  // The inner edit's text reads go to these handlers instead of the base. Each handler hands the
  // message back to the base filter when no wide name is shown.
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {WM_GETTEXT, B::Instead, &C::InnerTextRead},
      {WM_GETTEXTLENGTH, B::Instead, &C::InnerTextLengthRead},
  };
  vxDispatchInnerMessageTable<TvxCustomPopupEdit>(this, table, m);
}

// While the native edit draws the name a shown text stands for, it gives
// that text; once it holds anything else (typed, or set), its own.
bool TvxCustomShellComboBox::DrawsShownName() {
  // The check stays true while the edit's wide text still equals the name written. The first
  // difference clears wideShown_, so later reads skip the wide read.
  if (wideShown_.empty() || !InnerControl() || !InnerControl()->HandleAllocated()) return false;
  if (NativeWideText() == wideShown_) return true;
  wideShown_.clear();
  return false;
}

void TvxCustomShellComboBox::InnerTextRead(TvxInnerMessage& m) {
  if (!DrawsShownName()) return TvxCustomPopupEdit::FilterInnerControlMessage(m);
  // WParam is the buffer size including the terminator. A size of 0 returns 0 and writes nothing.
  // With "Docs" and a size of 3, "Do" and a terminator are written and 2 is returned.
  const size_t room = m.Message.WParamNumber<size_t>();
  m.Message.Result = 0;
  if (room == 0) return;
  const size_t copied = std::min(narrowShown_.size(), room - 1);
  char* buffer = m.Message.LParamAs<char>();
  narrowShown_.copy(buffer, copied);
  buffer[copied] = '\0';
  m.Message.Result = LRESULT(copied);
}

void TvxCustomShellComboBox::InnerTextLengthRead(TvxInnerMessage& m) {
  if (!DrawsShownName()) return TvxCustomPopupEdit::FilterInnerControlMessage(m);
  // The length excludes the terminator, as for WM_GETTEXTLENGTH.
  m.Message.Result = LRESULT(narrowShown_.size());
}

void TvxCustomShellComboBox::SetShownForCurrent(const String& text, PCItemIDList list) {
  // Text is kept only with a list. Without one it is empty, which SynchronizeEditValueFromText
  // never matches.
  shownForCurrent_ = list ? text : String();
}

void TvxCustomShellComboBox::SynchronizeEditValueFromText() {
  if (!DataBinding()->HasDataForDisplay()) {
    ShowShellIcon(nullptr);
    return;
  }
  // The text shown for the current folder (its name alone, say, while the
  // box has the focus) stands for that folder, not for whatever a parse of
  // it finds: only a text the user changed is looked up again.
  const String text = GetDisplayText();
  // The current list is reused only when the text is exactly what was shown for it. Any other text
  // is parsed by TextToPidl.
  PItemIDList list = currentPidl_ && !shownForCurrent_.empty() && text == shownForCurrent_ ? vxPidlCopy(currentPidl_)
                                                                                           : TextToPidl();
  // The list is freed on both paths, whichever way ApplyFolder leaves.
  try {
    ApplyFolder(list, text);
  } catch (...) {
    vxPidlFree(list);
    throw;
  }
  vxPidlFree(list);
}

namespace {

// The rest of path after base, when path lies below base: "" for base
// itself, else without the separating backslash. False when path lies
// elsewhere (a folder beside base whose name begins with base's is
// elsewhere).
bool RelativeToBase(const String& path, const String& base, String& rest) {
  // Characters are compared exactly. Base "C:\Data": "C:\Data\Docs" gives "Docs", "C:\Data" gives
  // "", "C:\Database" is elsewhere. Base "C:\" already ends in a backslash, so "C:\Data" gives
  // "Data".
  if (base.empty() || path.compare(0, base.size(), base) != 0) return false;
  const bool baseEndsWithSlash = base.back() == '\\';
  if (!baseEndsWithSlash && path.size() != base.size() && path[base.size()] != '\\') return false;
  rest = path.substr(base.size());
  if (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
  return true;
}

// Its short form where the code page cannot hold the long one: both name
// the folder itself, where a look-alike of the long one would name another.
String AnsiPathOf(PCItemIDList list) { return vxShellAnsiPath(list); }

// The name path of list from folder (whose list is start's): the in-folder
// names of the items after start, each after a backslash, behind prefix;
// name is the last one. A name that cannot be asked or an item that is no
// folder ends the walk.
String NamePathOf(PCItemIDList list, int skipItems, TvxComPtr<IShellFolder> folder, std::string_view prefix,
                  String& name) {
  // Worked: items A, B, C and skip 0 give prefix + "\A\B\C" with name C. When binding to B fails,
  // the walk ends at prefix + "\A\B" with name B.
  String path(prefix);
  PCItemIDList rest = list;
  // The skipped items are the root's own, so the names start below the root.
  for (int i = 0; i < skipItems; ++i) rest = vxPidlNext(rest);
  const int count = vxPidlItemCount(rest);
  for (int i = 0; i < count && folder; ++i, rest = vxPidlNext(rest)) {
    PItemIDList item = vxPidlFirstItem(rest);
    // Each single-item list is freed when its pass ends, including a break.
    TScopeExit freeItem([item] { vxPidlFree(item); });
    STRRET strRet{};
    if (FAILED(folder->GetDisplayNameOf(vxNativePidl(item), SHGDN_INFOLDER, &strRet))) break;
    name = vxShellNameToAnsi(vxShellStrRetToText(strRet, item));
    path += "\\" + name;
    TvxComPtr<IShellFolder> child;
    // Only folders that another item follows are bound; the last item's name is enough.
    if (i + 1 < count && FAILED(folder->BindToObject(vxNativePidl(item), nullptr, IID_PPV_ARGS(&child)))) break;
    folder = child;
  }
  return path;
}

}  // namespace

void TvxCustomShellComboBox::ApplyFolder(PCItemIDList list, const String& text) {
  TvxCustomShellComboBoxProperties* p = GetActiveProperties();
  TvxShellComboBoxRoot* root = p->Root();
  // The current list is set first, so the linked views move before the value changes.
  SetCurrentPidl(list);
  const bool full = p->ShowsFullPath(IsFocusedWithInner());
  String value, shown;
  // The icon of list, once asked.
  int icon = -1, overlay = vxShellOverlayNone;
  bool iconAsked = false;
  // Without a list, the typed text stays on show and the edit's text becomes the value.
  if (!list) {
    shown = text;
    value = GetDisplayText();
  } else if (p->StoreRelativePath() && vxPidlItemCount(list) == vxPidlItemCount(root->Pidl()) &&
             vxShellIsBelowRoot(root->Pidl(), list)) {
    shown = vxShellPidlToDisplayText(list, full);
  } else {
    const String path = AnsiPathOf(list);
    // An item with no file-system path is virtual and gets a name path.
    bool isVirtual = path.empty();
    if (!isVirtual) {
      // A path that leads to another item (a folder shown elsewhere under
      // another face) does not name this one.
      PItemIDList parsed = vxShellParseChildName(vxShellGetDesktopFolder().Get(), path, p->GetObjectKinds());
      vxShellGetIconAndOverlay(list, icon, overlay);
      iconAsked = true;
      // The very same list is the same item, with the same icon.
      if (!vxPidlsEqual(parsed, list)) {
        int parsedIcon = -1, parsedOverlay = vxShellOverlayNone;
        vxShellGetIconAndOverlay(parsed, parsedIcon, parsedOverlay);
        isVirtual = icon != parsedIcon || overlay != parsedOverlay;
      }
      vxPidlFree(parsed);
    }
    if (isVirtual) {
      // Virtual items are stored as name paths: from the root, skipping its items, when relative
      // storage applies and the item lies below it; else from the desktop. shown receives the last
      // name.
      if (p->StoreRelativePath() && vxShellIsBelowRoot(root->Pidl(), list))
        value = NamePathOf(list, vxPidlItemCount(root->Pidl()), root->ShellFolder(), vxRootNamePathPrefix, shown);
      else
        value = NamePathOf(list, 0, vxShellGetDesktopFolder(), vxDesktopNamePathPrefix, shown);
    } else {
      // A path below the root becomes relative under StoreRelativePath: root "C:\Data" and
      // "C:\Data\Docs" store "Docs". Otherwise the full path is stored.
      if (!p->StoreRelativePath() || !RelativeToBase(path, AnsiPathOf(root->Pidl()), value)) value = path;
      shown = vxShellPidlToDisplayText(list, full);
    }
  }
  const Variant old = GetEditValue();
  // A change is any old value that is not a string or differs from the new one.
  const bool changed = !VarIsStr(old) || VarToStr(old) != value;
  WriteEditValueField(Variant(value));
  SetShownForCurrent(shown, list);
  ShowFolderText(shown, list, full);
  // An icon already asked above is reused, saving a second shell query.
  if (iconAsked) {
    iconIndex_ = icon;
    overlayKind_ = overlay;
    UpdateShellIcon();
  } else {
    ShowShellIcon(list);
  }
  // The change is announced last, once the value, text and icon are all in place.
  if (changed) NotifyEditValueChange();
}

PItemIDList TvxCustomShellComboBox::TextToPidl() {
  TvxCustomShellComboBoxProperties* p = GetActiveProperties();
  // The text is upper-cased, and every comparison below is on upper case.
  String upper = AnsiUpperCase(GetDisplayText());
  p->EnsureRootResolved();
  TvxShellComboBoxRoot* root = p->Root();
  // Empty text names the root.
  if (upper.empty()) return vxPidlCopy(root->Pidl());
  TTreeNode* selected = popupTree_ ? popupTree_->InnerTreeView()->Selected() : nullptr;
  // Parsing starts at the popup's selected node, or at the root when there is none. start is freed
  // by the scope exit on every return.
  PItemIDList start = selected ? popupTree_->GetNodePidl(selected) : vxPidlCopy(root->Pidl());
  TScopeExit freeStart([&start] { vxPidlFree(start); });
  const String base = AnsiUpperCase(AnsiPathOf(start));
  const TvxShellObjectKinds kinds = p->GetObjectKinds();
  PItemIDList result = nullptr;
  const TvxShellPathKind kind = vxShellClassifyPath(upper, base, true);
  switch (kind) {
    case spkAbsolute:
    case spkNetwork:
    // Absolute, network and parsing names are parsed on their own, without a start folder.
    case spkParsingName: result = vxShellParseAbsolutePath(upper, kind, kinds); break;
    case spkRelative: {
      // The node's own text, or what the box showed for it: its short name
      // where the code page cannot hold the node's name.
      if (selected && (AnsiUpperCase(selected->Text()) == upper ||
                       AnsiUpperCase(vxShellPidlToDisplayText(start, false)) == upper)) {
        result = vxPidlCopy(start);
        break;
      }
      TvxComPtr<IShellFolder> folder;
      // Without a selection the root's folder is used. A selected desktop (no items) uses the
      // desktop folder; any other selected node's folder is bound from the desktop.
      if (!selected || vxPidlItemCount(start) == 0)
        folder = selected ? vxShellGetDesktopFolder() : TvxComPtr<IShellFolder>(root->ShellFolder());
      else
        vxShellGetDesktopFolder()->BindToObject(vxNativePidl(start), nullptr, IID_PPV_ARGS(&folder));
      if (folder) {
        // A name found in that folder is joined to start, giving the full list.
        if (PItemIDList child = vxShellParseChildName(folder.Get(), upper, kinds)) {
          result = vxPidlConcat(start, child);
          vxPidlFree(child);
          break;
        }
      }
      // A popup node with that text comes next: the selected one first, then the first in walk
      // order.
      if (TTreeNode* node = FindPopupNodeByText(upper)) {
        result = popupTree_->GetNodePidl(node);
        break;
      }
      // The first special folder whose display name matches and whose attributes fit the object
      // kinds is taken last.
      for (int csidl = 0; csidl < vxShellSpecialFolderCount; ++csidl) {
        const TvxShellSpecialFolderInfoTableItem& row = vxShellSpecialFolders(csidl);
        if (row.Pidl && row.UpperDisplayName == upper && vxShellAttributesMatchKinds(kinds, row.Attributes)) {
          result = vxPidlCopy(row.Pidl);
          break;
        }
      }
      break;
    }
    case spkDesktopNamePath:
    case spkRootNamePath: result = vxShellNamePathToPidl(upper, root, kinds); break;
    case spkInvalid: break;
  }
  // A result outside the root is dropped, so typing cannot leave the box set above its root.
  if (result && !vxShellIsBelowRoot(root->Pidl(), result)) {
    vxPidlFreeAndNil(result);
  }
  return result;
}

// --- Popup tree ------------------------------------------------------------------------------

namespace {

// The next node of the walk over what the tree shows below top (top's
// siblings are not walked).
TTreeNode* NextVisible(TTreeNode* node, TTreeNode* top) {
  // A pre-order walk over expanded nodes, climbing to the next sibling of an ancestor and stopping
  // at top. With top T expanded over A and B, and A collapsed, the walk goes T, A, B, then null.
  if (node->Expanded() && node->GetFirstChild()) return node->GetFirstChild();
  for (; node && node != top; node = node->Parent())
    if (TTreeNode* sibling = node->GetNextSibling()) return sibling;
  return nullptr;
}

}  // namespace

TTreeNode* TvxCustomShellComboBox::FindVisibleNode(int& index, TTreeNode* node) {
  // The first node is expanded first, so its children count as visible.
  ExpandFirstPopupNode();
  TTreeNode* top = popupTree_ ? popupTree_->InnerTreeView()->Items()->GetFirstNode() : nullptr;
  int count = 0;
  TTreeNode* n = top;
  // The walk stops at the index-th node or at node. index then holds the count reached: with T, A,
  // B shown, node B gives 2, and when neither is met it gives the total with a null result.
  for (; n && count != index && n != node; n = NextVisible(n, top)) ++count;
  index = count;
  return n;
}

TTreeNode* TvxCustomShellComboBox::FindPopupNodeByText(const String& text) {
  if (!popupTree_) return nullptr;
  const String upper = AnsiUpperCase(text);
  TvxInnerShellTreeView* tree = popupTree_->InnerTreeView();
  // The selected node is checked first, so among nodes with the same text the selection wins.
  if (TTreeNode* selected = tree->Selected(); selected && AnsiUpperCase(selected->Text()) == upper) return selected;
  TTreeNode* top = tree->Items()->GetFirstNode();
  for (TTreeNode* n = top; n; n = NextVisible(n, top))
    if (AnsiUpperCase(n->Text()) == upper) return n;
  return nullptr;
}

void TvxCustomShellComboBox::ExpandFirstPopupNode() {
  // Nothing happens without a tree window, since expanding needs the native tree.
  if (!popupTree_ || !popupTree_->InnerTreeView()->HandleAllocated()) return;
  TTreeNode* first = popupTree_->InnerTreeView()->Items()->GetFirstNode();
  if (first && !first->Expanded()) first->SetExpanded(true);
}

void TvxCustomShellComboBox::HandlePopupTreeChange(TObject*, TTreeNode* node) {
  // Changes count only while the popup is visible or while a navigation from a linked view is
  // being taken in.
  if (!node || !(PopupVisible() || linkSyncIn_)) return;
  if (auto* lookup = dynamic_cast<TvxCustomTextEditLookupData*>(QueryLookupData())) {
    int index = -1;
    FindVisibleNode(index, node);
    lookup->ChangeCurrentKey(index);
  }
  // While opening, the tree's walk to the current folder must not rewrite the text.
  if (popupOpening_) return;
  // Outside the show phase, the first change needs edit permission unless the value is already
  // modified. A refusal leaves the text as it is.
  if (!popupShowing_ && !DataBinding()->IsValueModified() && !AskEditPermission()) return;
  PItemIDList list = popupTree_->GetNodePidl(node);
  const bool full = GetActiveProperties()->ShowFullPath() == sfpAlways;
  const String shown = vxShellPidlToDisplayText(list, full);
  ShowFolderText(shown, list, full);
  vxPidlFree(list);
  // Selecting while the popup is shown does not count as an edit; a change made while focused
  // does.
  if (popupShowing_)
    SetModifiedAfterEnter(false);
  else if (IsFocusedWithInner())
    SetModifiedAfterEnter(true);
  // The caret goes to the text's end, counted in UTF-16 units when a wide name is shown.
  SetSelectionStart(wideShown_.empty() ? int(shown.size()) : int(wideShown_.size()));
  iconIndex_ = node->ImageIndex();
  overlayKind_ = node->OverlayIndex();
  UpdateShellIcon();
  // With ImmediatePost, a change that can be posted and passes validation is posted at once.
  if (GetActiveProperties()->ImmediatePost() && CanPostEditValue() && ValidateEditValue(true)) PostEditValue(false);
}

void TvxCustomShellComboBox::HandlePopupTreeAddFolder(TObject*, TvxShellFolder* folder, bool& canAdd) {
  TvxCustomShellComboBoxProperties* own = static_cast<TvxCustomShellComboBoxProperties*>(Properties());
  // The control's own properties' handler runs first. The active properties' handler, when they
  // are other properties, runs only while canAdd is still true.
  if (own->OnAddFolder) own->OnAddFolder(this, folder, canAdd);
  TvxCustomShellComboBoxProperties* active = GetActiveProperties();
  if (canAdd && active != own && active->OnAddFolder) active->OnAddFolder(this, folder, canAdd);
}

void TvxCustomShellComboBox::SelectLookupItem() {
  auto* lookup = dynamic_cast<TvxCustomTextEditLookupData*>(QueryLookupData());
  int index = lookup ? lookup->CurrentKey() : -1;
  // The lookup's current key is a visible-node index. No key, or one past the shown nodes, does
  // nothing.
  TTreeNode* node = index >= 0 ? FindVisibleNode(index, nullptr) : nullptr;
  if (!node) return;
  PItemIDList list = popupTree_->GetNodePidl(node);
  try {
    ApplyFolder(list, String());
  } catch (...) {
    vxPidlFree(list);
    throw;
  }
  vxPidlFree(list);
  SelectAllText();
}

// --- Opening and closing ---------------------------------------------------------------------

void TvxCustomShellComboBox::PreparePopup() {
  TvxCustomPopupEdit::PreparePopup();
  // Building the tree here, on demand, makes it the popup control before the popup is shown.
  if (TvxPopupShellTreeView* tree = PopupTree()) GetActiveProperties()->SetPopupControl(tree);
}

void TvxCustomShellComboBox::OpenPopup() {
  // The flag stays set through the show and is cleared in PopupWindowShowing. The catch and the
  // test below clear it when no show will follow.
  popupOpening_ = true;
  try {
    TvxCustomPopupEdit::OpenPopup();
  } catch (...) {
    popupOpening_ = false;
    throw;
  }
  // Not shown after all (no window, a hidden control): nothing will end it.
  if (!IsShowRequestQueued() && !PopupVisible()) popupOpening_ = false;
}

void TvxCustomShellComboBox::ApplyPopupWindowSettings() {
  TvxCustomPopupEdit::ApplyPopupWindowSettings();
  TvxCustomEditPopupWindow* popup = PopupWindow();
  // The sizeable setting, the tree's colour and the popup's font follow the edit each time the
  // settings are applied.
  popup->SetSysPanelStyle(GetActiveProperties()->DropDownSizeable());
  if (popupTree_) popupTree_->Style()->SetColor(GetBackgroundColor());
  popup->Font()->Assign(GetStyledFont());
}

void TvxCustomShellComboBox::PopupWindowShowing(TObject*) {
  // popupShowing_ is cleared in PopupWindowShown. popupOpening_ is cleared when this handler ends,
  // even by an exception.
  popupShowing_ = true;
  TScopeExit opened([this] { popupOpening_ = false; });
  // A long name shown before left the tree scrolled sideways, its icons
  // and lines out of view: it opens at its left edge again, and the walk
  // to the folder scrolls only as far as that folder's name needs.
  if (popupTree_ && popupTree_->InnerTreeView()->HandleAllocated())
    SendMessageA(popupTree_->InnerTreeView()->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  // The tree walks to the current folder while popupOpening_ keeps the text unchanged, then its
  // first node is expanded.
  SyncPopupTree();
  ExpandFirstPopupNode();
}

void TvxCustomShellComboBox::PopupWindowShown(TObject* sender) {
  // popupShowing_ stays set through the base handler and is cleared even if it throws.
  TScopeExit shown([this] { popupShowing_ = false; });
  TvxCustomPopupEdit::PopupWindowShown(sender);
}

bool TvxCustomShellComboBox::CanTextEditOpenPopup() {
  // Opening is refused only while a visible popup's window is disabled.
  return !(PopupVisible() && PopupWindow()->HandleAllocated() && !IsWindowEnabled(PopupWindow()->Handle()));
}

void TvxCustomShellComboBox::ClosePopup(TvxPopupCloseReason reason) {
  if (!PopupVisible()) return;
  // Tab and accept validate and select the text before closing; cancel and toggle just close.
  if (reason == pcrTab || reason == pcrAccept) {
    ValidateEditValue(true);
    SelectAllText();
  }
  CloseHostedPopup(reason);
}

void TvxCustomShellComboBox::SyncPopupTree() {
  // The tree is synced only with a current folder, at run time, with a tree and an open popup that
  // has its window.
  if (!currentPidl_ || IsDesigning() || !popupTree_ || !PopupWindow()->IsOpen()) return;
  if (!PopupWindow()->HandleAllocated()) return;
  NavigatePopupTree(currentPidl_);
}

void TvxCustomShellComboBox::NavigatePopupTree(PCItemIDList list) {
  TvxInnerShellTreeView* inner = popupTree_->InnerTreeView();
  // The handle is made first so the message has a window. SendMessage returns after handling, so
  // the list only has to live until then.
  inner->HandleNeeded();
  SendMessageA(inner->Handle(), VXSM_NAVIGATE, WPARAM(list), 0);
}

// --- Links -----------------------------------------------------------------------------------

namespace {

// Moves combo's link from field's view to value: the old view, unless it
// is going, loses its back-link; the new one gets it, and the free
// notification that clears field when it goes.
template <class View, class Inner>
void Relink(TvxCustomShellComboBox* combo, View*& field, View* value, Inner inner) {
  // Setting the same view does nothing. A view being destroyed keeps its back-link, since its
  // inner control may already be gone.
  if (value == field) return;
  if (field) {
    if (!field->IsDestroying()) inner(field)->SetLinkedComboBox(nullptr);
    field->RemoveFreeNotification(combo);
  }
  field = value;
  if (value) {
    value->FreeNotification(combo);
    inner(value)->SetLinkedComboBox(combo);
  }
}

}  // namespace

void TvxCustomShellComboBox::SetShellTreeView(TvxCustomShellTreeView* value) {
  Relink(this, shellTreeView_, value, [](TvxCustomShellTreeView* view) { return view->InnerTreeView(); });
}

void TvxCustomShellComboBox::SetShellListView(TvxCustomShellListView* value) {
  Relink(this, shellListView_, value, [](TvxCustomShellListView* view) { return view->InnerListView(); });
}

void TvxCustomShellComboBox::HandleComponentRemoval(TComponent* component, TOperation operation) {
  TvxCustomPopupEdit::HandleComponentRemoval(component, operation);
  // On removal the fields are just cleared; the views are going and are not called.
  if (operation != opRemove) return;
  if (component == shellTreeView_) shellTreeView_ = nullptr;
  if (component == shellListView_) shellListView_ = nullptr;
}

void TvxCustomShellComboBox::SyncLinkedViews() {
  // The flags stop echoes: a view told of the folder that navigates back is ignored.
  if (linkSyncOut_ || linkSyncIn_) return;
  linkSyncOut_ = true;
  // The copy stays valid whatever the calls below do to currentPidl_, and is freed with the flag
  // reset on exit.
  PItemIDList copy = vxPidlCopy(currentPidl_);
  TScopeExit done([this, copy] {
    vxPidlFree(copy);
    linkSyncOut_ = false;
  });
  if (shellTreeView_ && shellTreeView_->InnerTreeView()->HandleAllocated())
    SendMessageA(shellTreeView_->InnerTreeView()->Handle(), VXSM_NAVIGATE, WPARAM(copy), 0);
  if (shellListView_) shellListView_->BrowseTo(copy);
  SyncPopupTree();
}

bool TvxCustomShellComboBox::AcceptsPidl(PCItemIDList& list) {
  TvxCustomShellComboBoxProperties* p = GetActiveProperties();
  p->EnsureRootResolved();
  if (!list) {
    // A null list is replaced by the root's list, borrowed and not freed by the caller.
    list = p->Root()->Pidl();
    return true;
  }
  return vxShellIsBelowRoot(p->Root()->Pidl(), list);
}

void TvxCustomShellComboBox::WMShellNavigate(TMessage& m) {
  // The linked view's own current list is preferred over the message's and freed on exit, along
  // with the flag.
  if (linkSyncOut_ || linkSyncIn_) return;
  linkSyncIn_ = true;
  PItemIDList own = nullptr;
  TScopeExit done([this, &own] {
    vxPidlFree(own);
    linkSyncIn_ = false;
  });
  if (shellTreeView_)
    own = shellTreeView_->GetCurrentPidl();
  else if (shellListView_)
    own = shellListView_->GetCurrentPidl();
  PCItemIDList list = own ? own : m.WParamAs<const ITEMIDLIST>();
  // A folder outside the root is ignored.
  if (!AcceptsPidl(list)) return;
  if (!IsDesigning() && popupTree_ && PopupWindow()->HandleAllocated()) {
    TTreeNode* before = popupTree_->InnerTreeView()->Selected();
    NavigatePopupTree(list);
    TTreeNode* node = popupTree_->InnerTreeView()->Selected();
    PItemIDList selected = node ? popupTree_->GetNodePidl(node) : nullptr;
    const bool there = vxPidlsEqual(selected, list);
    vxPidlFree(selected);
    // A tree that has yet to meet the folder (one made since it was
    // filled) walks there later, when the box no longer listens to it: the
    // box takes the folder itself.
    if (!there) return ApplyFolder(list, String());
    // The tree tells no change for the node it had selected already (the
    // box may show another folder since, taken while the popup was shut):
    // the box takes it as the tree's choice all the same.
    if (node == before) HandlePopupTreeChange(popupTree_, node);
    // The text the tree's change wrote becomes the value.
    SynchronizeEditValueFromText();
  } else {
    // Without a popup tree window the folder is applied directly.
    ApplyFolder(list, String());
  }
}

void TvxCustomShellComboBox::WMShellRootChanged(TMessage& m) {
  // While loading, the root is not overwritten. Otherwise the root is assigned from the sender's
  // root in wParam.
  if (!InLoadingState()) GetActiveProperties()->Root()->AssignQuietly(m.WParamAs<TvxCustomShellRoot>());
}

void TvxCustomShellComboBox::HandleRootChange() {
  if (InLoadingState()) return;
  TvxShellComboBoxRoot* root = GetActiveProperties()->Root();
  // Each linked view with a window gets VXSM_ROOTCHANGED with this root.
  if (shellListView_ && shellListView_->InnerListView()->HandleAllocated())
    SendMessageA(shellListView_->InnerListView()->Handle(), VXSM_ROOTCHANGED, WPARAM(root), 0);
  if (shellTreeView_ && shellTreeView_->InnerTreeView()->HandleAllocated())
    SendMessageA(shellTreeView_->InnerTreeView()->Handle(), VXSM_ROOTCHANGED, WPARAM(root), 0);
}

// The popup tree starts where the properties' root resolved to: its list,
// not its settings, which may name a folder that is gone (the desktop
// stands in then).
void TvxCustomShellComboBox::HandleRootUpdated() {
  TvxCustomShellComboBoxProperties* p = GetActiveProperties();
  // The tree takes the resolved list, not the root's settings. The display is refreshed unless
  // updates are locked or the user's edit since entering should be kept.
  if (popupTree_ && !IsDesigning() && p->Root()->Pidl()) popupTree_->Root()->SetRootPidl(p->Root()->Pidl());
  if (!p->IsUpdateLocked() && !ModifiedAfterEnter()) RefreshDisplayValue();
}

void TvxCustomShellComboBox::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomShellComboBox;
  // Both messages are handled instead of the base.
  static constexpr TMessageEntry<C> table[] = {
      {VXSM_NAVIGATE, B::Instead, &C::WMShellNavigate},
      {VXSM_ROOTCHANGED, B::Instead, &C::WMShellRootChanged},
  };
  DispatchMessageTable<TvxCustomPopupEdit>(this, table, m);
}

// --- Class descriptions and the module -------------------------------------------------------

TClass TvxShellComboBoxRootClass() {
  // The published settings are the tree root's.
  static const TClassInfo info("TvxShellComboBoxRoot", TvxShellTreeRootClass(), {});
  return &info;
}

TClass TvxPopupShellTreeViewClass() {
  // The published settings are the shell tree's.
  static const TClassInfo info("TvxPopupShellTreeView", TvxShellTreeViewClass(), {},
                               [](TComponent* owner) -> TComponent* { return new TvxPopupShellTreeView(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxCustomShellComboBoxProperties::ClassInfo() {
  using P = TvxCustomShellComboBoxProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomShellComboBoxProperties", TvxCustomPopupEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxShellComboBoxProperties::ClassInfo() {
  using P = TvxShellComboBoxProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxShellComboBoxProperties", TvxCustomShellComboBoxProperties::ClassInfo(),
      [] {
        // The text edit's published rows come first, with the three names given here passed in.
        std::vector<TPropInfo> rows = vxTextEditPublishedProperties({"HideSelection", "ImeMode", "ImeName"});
        // The defaults listed here match the constructor's settings.
        rows.insert(rows.end(), {
          vxButtonGlyphProperty(),
          EnumProp<P>("PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment, taLeftJustify,
                      {"taLeftJustify", "taRightJustify", "taCenter"}),
          BooleanProp<P>("DropDownSizeable", &P::DropDownSizeable, &P::SetDropDownSizeable, true),
          IntegerProp<P>("DropDownWidth", &P::DropDownWidth, &P::SetDropDownWidth, 250),
          BooleanProp<P>("FastSearch", &P::FastSearch, &P::SetFastSearch, false),
          BooleanProp<P>("IncrementalSearch", &P::IncrementalSearch, &P::SetIncrementalSearch, false),
          ObjectProp<P>("Root", &P::Root),
          EnumProp<P>("ShowFullPath", &P::ShowFullPath, &P::SetShowFullPath, sfpNever,
                      {"sfpNever", "sfpAlways", "sfpNotFocused"}),
          BooleanProp<P>("StoreRelativePath", &P::StoreRelativePath, &P::SetStoreRelativePath, true),
          SetOfProp<P>("TreeViewOptions", &P::TreeViewOptions, &P::SetTreeViewOptions, vxDefaultPopupTreeOptions,
                       {"tvoContextMenus", "tvoHotTrack", "tvoShowButtons", "tvoShowInfoTips", "tvoShowLines",
                        "tvoShowRoot", "tvoShowToolTip", "tvoRightClickSelect"}),
          // A typed folder is taken on Enter.
          BooleanProp<P>("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, true),
          SetOfProp<P>("ViewOptions", &P::ViewOptions, &P::SetViewOptions, 0, {"scvoShowFiles", "scvoShowHidden"}),
        });
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomShellComboBox::ClassInfo() {
  // The custom class publishes no rows of its own and has no factory of its own. Its inner edit is
  // a drop-down inner edit.
  static const TvxEditClassInfo info(
      "TvxCustomShellComboBox", TvxCustomPopupEdit::ClassInfo(), {}, {},
      TvxCustomShellComboBoxProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxShellComboBox::ClassInfo() {
  using C = TvxShellComboBox;
  static const TvxEditClassInfo info(
      "TvxShellComboBox", TvxCustomShellComboBox::ClassInfo(),
      {ObjectProp<C>("Properties", &C::Properties),
       ComponentProp<C>("ShellListView", &C::ShellListView, &C::SetShellListView),
       ComponentProp<C>("ShellTreeView", &C::ShellTreeView, &C::SetShellTreeView)},
      [](TComponent* owner) { return new TvxShellComboBox(owner); }, TvxShellComboBoxProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomFilterEditHelperClass TvxFilterShellComboBoxHelper::ClassInfo() {
  // One helper instance serves every use of this class description.
  static const TvxFilterShellComboBoxHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterShellComboBoxHelper",
                                                 TvxFilterTextEditHelper::ClassInfo(), helper);
  return &info;
}

void vxShellComboBoxInitialize() {
  // The root, properties and control classes are registered for streaming. The properties are
  // offered in the repository under the resource string, and the filter helper is bound to them.
  RegisterPersistentClasses(
      {TvxShellComboBoxRootClass(), TvxShellComboBoxProperties::ClassInfo(), TvxShellComboBox::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxShellComboBoxProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryShellComboBoxItem));
  vxFilterEditsController().RegisterHelper(TvxShellComboBoxProperties::ClassInfo(),
                                           TvxFilterShellComboBoxHelper::ClassInfo());
}

// The filter helper is unregistered before the repository entry, the reverse of the order in
// vxShellComboBoxInitialize.
void vxShellComboBoxFinalize() {
  vxFilterEditsController().UnregisterHelper(TvxShellComboBoxProperties::ClassInfo(),
                                             TvxFilterShellComboBoxHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxShellComboBoxProperties::ClassInfo());
}
