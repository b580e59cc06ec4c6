// The inner list box: a native list box that searches its items as the
// user types and lays painted scroll bars over its native ones.
#include <algorithm>

#include "foundation/vdCore.h"
#include "foundation/vxContainer.h"
#include "platform/ClassRegistry.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/ModalLoop.h"

namespace {

TvxScrollBar* MakeScrollBar(TvxCustomInnerListBox* owner, TScrollBarKind kind) {
  auto bar = new TvxScrollBar(owner);
  bar->SetKind(kind);
  bar->SetSmallChange(1);
  bar->SetVisible(false);
  bar->FreeNotification(owner);
  return bar;
}

}  // namespace

TvxCustomInnerListBox::TvxCustomInnerListBox(TComponent* owner) : TListBox(owner) {
  hScrollBar_ = MakeScrollBar(this, sbHorizontal);
  vScrollBar_ = MakeScrollBar(this, sbVertical);
  hScrollBar_->OnScroll = [this](TObject*, TScrollCode code, int& position) { HandleHorzScroll(code, position); };
  vScrollBar_->OnScroll = [this](TObject*, TScrollCode code, int& position) { HandleVertScroll(code, position); };
  lookAndFeel_ = std::make_unique<TvxLookAndFeel>(this);
  lookAndFeel_->OnChanged = [this](TvxLookAndFeel*, TvxLookAndFeelValues) { HandleLookAndFeelChanged(); };
  for (TvxScrollBar* bar : {hScrollBar_, vScrollBar_}) bar->LookAndFeel()->ChangeMaster(lookAndFeel_.get());
  SetControlStyle((ControlStyle() & ~csOpaque) | csDoubleClicks);
  SetParentColor(false);
  SetParentFont(true);
}

TvxCustomInnerListBox::~TvxCustomInnerListBox() {
  lookAndFeel_->OnChanged = nullptr;
  for (TvxScrollBar* bar : {hScrollBar_, vScrollBar_})
    if (bar) bar->LookAndFeel()->ChangeMaster(nullptr);
  // A bar placed on the list box's parent belongs to that parent's window
  // tree; take it off before the parent goes on without the list box.
  for (TvxScrollBar* bar : {hScrollBar_, vScrollBar_})
    if (bar && bar->Parent()) bar->SetParent(nullptr);
}

void TvxCustomInnerListBox::CreateParams(TCreateParams& params) {
  TListBox::CreateParams(params);
  params.Style &= ~DWORD(WS_BORDER);
  params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TvxCustomInnerListBox::Notification(TComponent* component, TOperation operation) {
  TListBox::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == hScrollBar_) hScrollBar_ = nullptr;
  if (component == vScrollBar_) vScrollBar_ = nullptr;
}

void TvxCustomInnerListBox::HandleLookAndFeelChanged() {
  if (HandleAllocated()) Invalidate();
}

// --- Incremental search ---------------------------------------------------------------------

TvxContainer* TvxCustomInnerListBox::OwningContainer() const { return dynamic_cast<TvxContainer*>(container_); }

void TvxCustomInnerListBox::SetContainer(TWinControl* container) {
  if (container_ == container) return;
  if (TvxContainer* old = OwningContainer()) old->UnlinkInnerControl(this);
  container_ = container;
  if (TvxContainer* linked = OwningContainer()) linked->LinkInnerControl(this);
}

// The container hears of the click through its link (InnerClicked).
void TvxCustomInnerListBox::Click() {
  TListBox::Click();
  if (vScrollBar_) vScrollBar_->SetPosition(int(SendMessageA(Handle(), LB_GETTOPINDEX, 0, 0)));
}

void TvxCustomInnerListBox::ForwardClick() {
  if (TvxContainer* container = OwningContainer()) container->InnerClicked(this, false);
}

TPoint TvxCustomInnerListBox::ToContainerPoint(TPoint p) const { return {p.X + Left(), p.Y + Top()}; }

void TvxCustomInnerListBox::ForwardMouseMove(TShiftState shift, int x, int y) {
  const TPoint p = ToContainerPoint({x, y});
  if (TvxContainer* container = OwningContainer()) container->HandleMouseMove(shift, p.X, p.Y);
}

void TvxCustomInnerListBox::ForwardMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TPoint p = ToContainerPoint({x, y});
  if (TvxContainer* container = OwningContainer()) container->HandleMouseUp(button, shift, p.X, p.Y);
}

bool TvxCustomInnerListBox::ForwardMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  TvxContainer* container = OwningContainer();
  return container && container->HandleMouseWheel(shift, wheelDelta, mousePos);
}

// The container has seen the key first (TvxInnerControlLink).
void TvxCustomInnerListBox::KeyPress(char& key) {
  // Tab and Enter belong to the hosting editor, never to the search.
  if (key == '\t' || key == '\r') key = 0;
  if (key == 0) return;
  TListBox::KeyPress(key);
  if (key != 0) ProcessAutoCompleteKey(key);
}

void TvxCustomInnerListBox::ProcessAutoCompleteKey(char& key) {
  if (!autoComplete_) return;
  const uint32_t now = Clock();
  if (now - lastKeyTime_ >= autoCompleteDelay_) filter_.clear();
  lastKeyTime_ = now;
  const auto c = static_cast<unsigned char>(key);
  if (c == VK_BACK) {
    vxRemoveLastFilterChar(filter_, vdIsAnsiLeadByte);
  } else if (!vdIsAnsiLeadByte(c)) {
    filter_ += key;
  } else {
    MSG msg;
    if (HandleAllocated() && TakeQueuedMessage(msg, Handle(), WM_CHAR)) {
      filter_ += key;
      filter_ += char(msg.wParam);
      key = 0;
    }
  }
  if (filter_.empty()) {
    SetItemIndex(0);
    ReportClick();
  } else {
    const int found = FindItemStartingWith(filter_);
    if (found >= 0) {
      // The item found is the one selection of a list that selects many.
      // Item by item and for all at once (-1): a range message carries
      // 16-bit indices, too few past 65,535 items.
      if (MultiSelect()) {
        SendMessageA(Handle(), LB_SETSEL, FALSE, -1);
        SendMessageA(Handle(), LB_SETSEL, TRUE, found);
      }
      SetItemIndex(found);
      ReportClick();
    }
    if (c != VK_BACK && c != VK_RETURN && c != VK_ESCAPE) key = 0;
  }
}

// --- Painted scroll bars ----------------------------------------------------------------------

void TvxCustomInnerListBox::SyncScrollBar(TvxScrollBar* bar, LONG objectId, int nativeBar) {
  if (!bar) return;
  bool visible = false;
  SCROLLBARINFO info;
  if (Parent() && vxQueryScrollBarInfo(Handle(), objectId, info) && vxNativeScrollBarShown(info)) {
    bar->SetEnabled(!(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && Parent()->Enabled());
    TRect r(info.rcScrollBar);
    vxMapWindowRect(nullptr, Parent()->Handle(), r);
    visible = r.Left >= 0 && r.Top >= 0 && r.Width() <= Width() && r.Height() <= Height();
    if (visible) bar->SetBoundsRect(r);
  }
  if (visible) {
    ++scrollBarLock_;
    bar->SetParent(Parent());
    --scrollBarLock_;
    bar->SetCtl3D(false);
    bar->BringToFront();
  } else {
    bar->SetBounds(0, 0, 0, 0);
  }
  bar->SetVisible(visible);
  if (visible) vxMirrorScrollInfo(bar, Handle(), nativeBar);
}

void TvxCustomInnerListBox::SyncScrollBars() {
  if (IsDestroying() || scrollBarLock_ > 0 || !vxNativeScrollBarInfoAvailable() || redrawLocked_ ||
      !HandleAllocated())
    return;
  calculatingScrollBars_ = true;
  SyncScrollBar(hScrollBar_, OBJID_HSCROLL, SB_HORZ);
  SyncScrollBar(vScrollBar_, OBJID_VSCROLL, SB_VERT);
  calculatingScrollBars_ = false;
}

void TvxCustomInnerListBox::HandleHorzScroll(TScrollCode code, int& position) {
  CallWindowProcA(defWndProc_, Handle(), WM_HSCROLL, MAKEWPARAM(code, position),
                  reinterpret_cast<LPARAM>(hScrollBar_->Handle()));
  position = GetScrollPos(Handle(), SB_HORZ);
}

void TvxCustomInnerListBox::HandleVertScroll(TScrollCode code, int& position) {
  switch (code) {
    case scLineUp:
    case scLineDown: SendMessageA(Handle(), LB_SETTOPINDEX, WPARAM(position), 0); break;
    case scPosition:
    case scTrack:
      SendMessageA(Handle(), LB_SETTOPINDEX, WPARAM(position), 0);
      position = GetScrollPos(Handle(), SB_VERT);
      break;
    default:
      CallWindowProcA(defWndProc_, Handle(), WM_VSCROLL, MAKEWPARAM(code, position),
                      reinterpret_cast<LPARAM>(vScrollBar_->Handle()));
      position = GetScrollPos(Handle(), SB_VERT);
  }
}

TRect TvxCustomInnerListBox::GetSizeGripBounds() {
  if (!hScrollBar_ || !vScrollBar_ || !hScrollBar_->Visible() || !vScrollBar_->Visible()) return {};
  const int x = vScrollBar_->Left() - Left(), y = hScrollBar_->Top() - Top();
  return {x, y, x + vScrollBar_->Width(), y + hScrollBar_->Height()};
}

void TvxCustomInnerListBox::DrawSizeGrip() {
  const TRect r = GetSizeGripBounds();
  TvxContainer* container = OwningContainer();
  if (container && vxNativeScrollBarInfoAvailable() && !vxIsEmptyRect(r)) vxPaintSizeGripSquare(container, r);
}

// --- Messages ---------------------------------------------------------------------------------

// The painted bars are the list's own (it is no container's main inner
// control, whose bars the container keeps): they follow the native ones
// after every message that may move them, the scrolling messages and
// those that change the items, the selection shown or the extent.
void TvxCustomInnerListBox::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomInnerListBox;
  static constexpr TMessageEntry<TvxCustomInnerListBox> table[] = {
      {WM_NCCALCSIZE, B::Before, &C::WMNCCalcSize},
      {WM_NCPAINT, B::Before, &C::WMNCPaint},
      {WM_PRINT, B::Instead, &C::WMPrint},
      {WM_SETREDRAW, B::Instead, &C::WMSetRedraw},
      {WM_WINDOWPOSCHANGED, B::Before, &C::WMWindowPosChanged},
      {WM_DESTROY, B::After, &C::WMDestroy},
      {WM_LBUTTONDOWN, B::Instead, &C::WMLButtonDown},
      {CN_DRAWITEM, B::Instead, &C::CNDrawItem},
      {WM_HSCROLL, B::Before, &C::SyncAfter},
      {WM_VSCROLL, B::Before, &C::SyncAfter},
      {WM_MOUSEWHEEL, B::Before, &C::SyncAfter},
      {LB_ADDSTRING, B::Before, &C::SyncAfter},
      {LB_INSERTSTRING, B::Before, &C::SyncAfter},
      {LB_DELETESTRING, B::Before, &C::SyncAfter},
      {LB_RESETCONTENT, B::Before, &C::SyncAfter},
      {LB_SETCURSEL, B::Before, &C::SyncAfter},
      {LB_SETHORIZONTALEXTENT, B::Before, &C::SyncAfter},
      {LB_SETTOPINDEX, B::Before, &C::SyncAfter},
      {LB_SETCARETINDEX, B::Before, &C::SyncAfter},
      {CM_WININICHANGE, B::Before, &C::SyncAfter},
  };
  DispatchMessageTable<TListBox>(this, table, m);
}

void TvxCustomInnerListBox::SyncAfter(TMessage&) { SyncScrollBars(); }

void TvxCustomInnerListBox::WMNCCalcSize(TMessage&) {
  if (!calculatingScrollBars_) SyncScrollBars();
}

void TvxCustomInnerListBox::WMNCPaint(TMessage&) { DrawSizeGrip(); }

void TvxCustomInnerListBox::WMPrint(TMessage& m) {
  if (vxNativeScrollBarInfoAvailable() && (m.LParam & PRF_NONCLIENT)) {
    m.LParam &= ~LPARAM(PRF_NONCLIENT);
    DrawSizeGrip();
  }
  DefaultHandler(m);
}

void TvxCustomInnerListBox::WMSetRedraw(TMessage& m) {
  DefaultHandler(m);
  redrawLocked_ = m.WParam == 0;
  if (!IsDestroying() && m.WParam != 0) SyncScrollBars();
}

void TvxCustomInnerListBox::WMWindowPosChanged(TMessage&) {
  if (!IsDestroying() && hScrollBar_ && vScrollBar_ && hScrollBar_->Visible() && vScrollBar_->Visible()) {
    const TRect r = GetSizeGripBounds();
    HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    SendMessageA(Handle(), WM_NCPAINT, WPARAM(region), 0);
    DeleteObject(region);
  }
  SyncScrollBars();
}

void TvxCustomInnerListBox::WMDestroy(TMessage&) { redrawLocked_ = false; }

// A press in a container that drags by itself: the container, not the list,
// is dragged. A press on an item already selected in a list that selects
// many drags what is selected (Shift alone still extends the selection);
// any other press selects first, and a Ctrl or Shift press in such a list
// only selects.
void TvxCustomInnerListBox::WMLButtonDown(TMessage& m) {
  TvxContainer* container = OwningContainer();
  if (!container || container->DragMode() != dmAutomatic || container->IsDesigning()) return TListBox::Dispatch(m);
  const TDragMode saved = DragMode();
  SetDragMode(dmManual);
  try {
    const TShiftState shift = MouseKeysToShiftState(m.MouseKeys());
    const bool extending = (shift & (ssShift | ssCtrl)) != 0;
    const int index = ItemAtPos(m.Point(), true);
    if (MultiSelect() && (shift & (ssShift | ssCtrl)) != ssShift && index >= 0 && Selected(index)) {
      container->BeginDrag(false, -1);
    } else {
      TListBox::Dispatch(m);
      if (!(MultiSelect() && extending)) container->BeginDrag(false, -1);
    }
  } catch (...) {
    SetDragMode(saved);
    throw;
  }
  SetDragMode(saved);
}

// Owner-drawn items: the canvas on the item's DC in the list's font, the
// highlight for a selected item, the focus frame where DrawsFocusRect says.
namespace {

// The canvas on the item's DC for one item: the list's font and brush come
// out of the DC and the DC off the canvas when the item is drawn, and when
// its drawing throws too (the DC is the list's, drawn on again).
class TItemCanvasBinding {
 public:
  TItemCanvasBinding(TCanvas& canvas, HDC dc) : canvas_(canvas) { canvas_.SetHandle(dc); }
  ~TItemCanvasBinding() { canvas_.SetHandle(nullptr); }
  TItemCanvasBinding(const TItemCanvasBinding&) = delete;
  TItemCanvasBinding& operator=(const TItemCanvasBinding&) = delete;

 private:
  TCanvas& canvas_;
};

}  // namespace

void TvxCustomInnerListBox::CNDrawItem(TMessage& m) {
  const DRAWITEMSTRUCT* dis = &m.DrawItem();
  const TRect rect(dis->rcItem);
  const TItemCanvasBinding binding(canvas_, dis->hDC);
  canvas_.Font()->Assign(Font());
  canvas_.Brush()->Assign(Brush());
  if (dis->itemState & ODS_SELECTED) {
    canvas_.Brush()->SetColor(clHighlight);
    canvas_.Font()->SetColor(clHighlightText);
  }
  if (int(dis->itemID) >= 0)
    DrawItem(int(dis->itemID), rect, dis->itemState);
  else
    canvas_.FillRect(rect);
  if ((dis->itemState & ODS_FOCUS) && DrawsFocusRect()) canvas_.DrawFocusRect(rect);
  m.Result = 1;
}

void TvxCustomInnerListBox::DrawItem(int index, const TRect& rect, UINT state) {
  if (OnDrawItem) return OnDrawItem(this, index, canvas_.Handle(), rect, state);
  canvas_.FillRect(rect);
  if (Style() != lbVirtual && index < Items()->Count()) canvas_.TextOut(rect.Left + 2, rect.Top, Items()->Strings(index));
}

// --- Stream descriptor -------------------------------------------------------------------------

TClass TvxCustomInnerListBoxClass() {
  using C = TvxCustomInnerListBox;
  static const TClassInfo info(
      "TvxCustomInnerListBox", TListBoxClass(),
      {IntegerProp<C>("AutoCompleteDelay", &C::AutoCompleteDelay, &C::SetAutoCompleteDelay, 500)},
      [](TComponent* owner) -> TComponent* { return new TvxCustomInnerListBox(owner); });
  return &info;
}
