// The dock tree takes over its site's window procedure: it lays the zones
// out when the site changes size, paints the grabbers after the site has
// painted itself, and turns presses on a grabber into closing the client
// or dragging it out of the site. Docked clients are plain children of the
// site placed by the tree, so the site's own alignment leaves them alone.
#include "platform/ui/Docking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>


#include "platform/ui/Messages.h"
#include "platform/ui/UtilWindow.h"

// --- The site's side -----------------------------------------------------------------

void TWinControl::SetDockSite(bool value) {
  if (dockSite_ == value) return;
  dockSite_ = value;
  if (dockSite_ && useDockManager_ && !dockManager_) SetDockManager(CreateDockManager());
}

void TWinControl::SetUseDockManager(bool value) {
  if (useDockManager_ == value) return;
  useDockManager_ = value;
  if (dockSite_ && useDockManager_ && !dockManager_) SetDockManager(CreateDockManager());
}

void TWinControl::SetDockManager(std::unique_ptr<IDockManager> manager) {
  // The old manager gives the window procedure back before the new one
  // takes it.
  dockManager_.reset();
  dockManager_ = std::move(manager);
}

std::unique_ptr<IDockManager> TWinControl::CreateDockManager() { return std::make_unique<TDockTree>(this); }

// --- Floating host -------------------------------------------------------------------

TFloatingDockHost::TFloatingDockHost(TComponent* owner) : TForm(owner) { SetBorderStyle(bsSizeToolWin); }

// --- Dock tree -----------------------------------------------------------------------

// A zone holds one client (a leaf) or a row of zones side by side or
// stacked (an inner zone). Weight is the zone's share of its row's length,
// relative to its visible neighbours.
struct TDockTree::TZone {
  TControl* Client = nullptr;
  bool Across = false;
  double Weight = 1;
  TZone* Parent = nullptr;
  std::vector<std::unique_ptr<TZone>> Children;

  bool Visible() const {
    if (Client) return Client->Visible();
    return std::any_of(Children.begin(), Children.end(), [](const auto& c) { return c->Visible(); });
  }
  size_t IndexIn() const {
    auto& row = Parent->Children;
    return size_t(std::find_if(row.begin(), row.end(), [this](const auto& c) { return c.get() == this; }) - row.begin());
  }
};

// The splitter between two visible neighbours of a row: Before and After
// are their rectangles.
struct TDockTree::TSplitter {
  TRect Rect;
  TZone* Row;
  size_t Index;
  TRect Before, After;
};

struct TDockTree::TLayout {
  std::vector<TRect> Zones;  // one per client, in clients_ order
  std::vector<TSplitter> Splitters;
};

// The outline of where a dragged client would go: a top-most popup whose
// region is a frame kWidth pixels wide, filled with a halftone of black and
// white so that it shows on any background. The mouse passes through it,
// so the control under the pointer stays the one the drag asks about.
class TDockTree::TPreview {
 public:
  static constexpr int kWidth = 3;

  // A hidden top-level utility window: it can be shown, unlike a
  // message-only one.
  TPreview() : window_(AllocateHWnd([this](TMessage& m) { Message(m); }, true)) {}
  ~TPreview() { DeallocateHWnd(window_); }
  TPreview(const TPreview&) = delete;
  TPreview& operator=(const TPreview&) = delete;
  HWND Handle() const { return window_; }

  void ShowAt(const TRect& r) {
    if (r == shown_) return;
    shown_ = r;
    HRGN frame = CreateRectRgn(0, 0, r.Width(), r.Height());
    HRGN inner = CreateRectRgn(kWidth, kWidth, r.Width() - kWidth, r.Height() - kWidth);
    CombineRgn(frame, frame, inner, RGN_DIFF);
    DeleteObject(inner);
    SetWindowRgn(window_, frame, FALSE);  // the window owns the region now
    SetWindowPos(window_, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(window_, nullptr, TRUE);
  }

 private:
  void Message(TMessage& m) {
    static constexpr TMessageEntry<TPreview> table[] = {
        {WM_NCHITTEST, TBaseCall::Instead, &TPreview::WMNCHitTest},
        {WM_ERASEBKGND, TBaseCall::Instead, &TPreview::WMEraseBkgnd},
    };
    RunMessageTable(this, table, m.Msg, m, [this, &m] { DefaultUtilMessage(window_, m); });
  }

  void WMNCHitTest(TMessage& m) { m.Result = HTTRANSPARENT; }

  void WMEraseBkgnd(TMessage& m) {
    static const WORD kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kChecker);
    HBRUSH brush = CreatePatternBrush(pattern);
    HDC dc = m.DC();
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    RECT r{};
    GetClientRect(window_, &r);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    DeleteObject(pattern);
    m.Result = 1;
  }

  HWND window_;
  TRect shown_;
};

// The tree hooks the site's procedure in the chain every hook of a window
// shares, and takes only its own hook off: a hook put on the site after
// the tree stays.
TDockTree::TDockTree(TWinControl* site) : site_(site), root_(std::make_unique<TZone>()) {
  if (TvxWindowProcController* controller = vxGetWindowProcController())
    hook_ = controller->HookControlWindowProc(site_, [this](TMessage& m) { SiteMessage(m); });
}

TDockTree::~TDockTree() {
  if (TvxWindowProcController* controller = vxGetWindowProcController()) controller->UnhookWindowProc(hook_);
}

TDockTree::TZone* TDockTree::ZoneOf(TControl* control) {
  if (!control) return nullptr;
  std::vector<TZone*> stack{root_.get()};
  while (!stack.empty()) {
    TZone* zone = stack.back();
    stack.pop_back();
    if (zone->Client == control) return zone;
    for (auto& child : zone->Children) stack.push_back(child.get());
  }
  return nullptr;
}

void TDockTree::ListClients() {
  clients_.clear();
  std::vector<TZone*> stack{root_.get()};
  while (!stack.empty()) {
    TZone* zone = stack.back();
    stack.pop_back();
    if (zone->Client) clients_.push_back(zone->Client);
    for (auto it = zone->Children.rbegin(); it != zone->Children.rend(); ++it) stack.push_back(it->get());
  }
}

void TDockTree::InsertControl(TControl* control, TAlign insertAt, TControl* dropControl) {
  if (TZone* old = ZoneOf(control)) RemoveZone(old);
  root_->Across = ZonesSideBySide();
  auto leaf = std::make_unique<TZone>();
  leaf->Client = control;
  TZone* at = dropControl != control ? ZoneOf(dropControl) : nullptr;
  if (!at) {
    // At the end of the top row, as wide as its average zone.
    double sum = 0;
    for (auto& c : root_->Children) sum += c->Weight;
    if (!root_->Children.empty()) leaf->Weight = sum / double(root_->Children.size());
    leaf->Parent = root_.get();
    root_->Children.push_back(std::move(leaf));
  } else {
    TZone* row = at->Parent;
    const size_t index = at->IndexIn();
    const bool across = insertAt == alLeft || insertAt == alRight;
    const bool before = insertAt == alLeft || insertAt == alTop;
    if (insertAt == alNone || insertAt == alClient || across == row->Across) {
      // Beside the drop control in its own row, halving its zone.
      at->Weight /= 2;
      leaf->Weight = at->Weight;
      leaf->Parent = row;
      row->Children.insert(row->Children.begin() + std::ptrdiff_t(index + (before ? 0 : 1)), std::move(leaf));
    } else {
      // Across the row: the drop control's zone becomes a nested row of two.
      auto nested = std::make_unique<TZone>();
      nested->Across = across;
      nested->Weight = at->Weight;
      nested->Parent = row;
      std::unique_ptr<TZone> old = std::move(row->Children[index]);
      old->Weight = leaf->Weight = 1;
      old->Parent = leaf->Parent = nested.get();
      nested->Children.push_back(std::move(before ? leaf : old));
      nested->Children.push_back(std::move(before ? old : leaf));
      row->Children[index] = std::move(nested);
    }
  }
  ListClients();
  ResetBounds(true);
  site_->Invalidate();
}

// Takes a zone out; a nested row left with one zone gives its place to it.
void TDockTree::RemoveZone(TZone* zone) {
  splitZone_ = nullptr;
  TZone* row = zone->Parent;
  row->Children.erase(row->Children.begin() + std::ptrdiff_t(zone->IndexIn()));
  if (row == root_.get() || row->Children.size() != 1) return;
  std::unique_ptr<TZone> only = std::move(row->Children[0]);
  only->Weight = row->Weight;
  TZone* outer = row->Parent;
  only->Parent = outer;
  outer->Children[row->IndexIn()] = std::move(only);
}

void TDockTree::RemoveControl(TControl* control) {
  if (TZone* zone = ZoneOf(control)) RemoveZone(zone);
  ListClients();
  if (pressed_ == control) ForgetPress();
  ResetBounds(true);
  site_->Invalidate();
}

bool TDockTree::ZonesSideBySide() const { return site_->Align() == alTop || site_->Align() == alBottom; }

// Clients that left the site some other way (freed, or given another
// parent) are forgotten, and with them a press on their grabber. Only the
// pointers are compared: a freed client must not be touched.
void TDockTree::ForgetDeparted() {
  bool gone = false;
  for (TControl* c : clients_)
    if (!site_->ContainsControl(c)) {
      RemoveZone(ZoneOf(c));
      gone = true;
    }
  if (gone) ListClients();
  if (pressed_ && std::find(clients_.begin(), clients_.end(), pressed_) == clients_.end()) {
    // The client that left (perhaps freed) hears nothing of its drag.
    drag_.reset();
    CancelPress();
  }
}

// Each row shares its length among its visible zones by weight, less a
// splitter between neighbours (the last zone takes what division leaves).
TDockTree::TLayout TDockTree::Layout() {
  ForgetDeparted();
  root_->Across = ZonesSideBySide();
  TLayout layout;
  layout.Zones.resize(clients_.size());
  std::vector<std::pair<TZone*, TRect>> pending{{root_.get(), DockArea()}};
  while (!pending.empty()) {
    auto [zone, rect] = pending.back();
    pending.pop_back();
    if (zone->Client) {
      const auto at = std::find(clients_.begin(), clients_.end(), zone->Client);
      layout.Zones[size_t(at - clients_.begin())] = rect;
      continue;
    }
    std::vector<size_t> shown;
    double sum = 0;
    for (size_t i = 0; i < zone->Children.size(); ++i)
      if (zone->Children[i]->Visible()) {
        shown.push_back(i);
        sum += zone->Children[i]->Weight;
      }
    if (shown.empty()) continue;
    const bool across = zone->Across;
    const int end = across ? rect.Right : rect.Bottom;
    int start = across ? rect.Left : rect.Top;
    const int length = std::max(0, end - start - kSplitterSize * int(shown.size() - 1));
    TRect previous;
    for (size_t k = 0; k < shown.size(); ++k) {
      TZone* child = zone->Children[shown[k]].get();
      const int stop = k + 1 == shown.size() ? end : start + int(std::lround(length * child->Weight / sum));
      const TRect r = across ? TRect(start, rect.Top, stop, rect.Bottom) : TRect(rect.Left, start, rect.Right, stop);
      if (k > 0) {
        const TRect bar = across ? TRect(previous.Right, rect.Top, start, rect.Bottom)
                                 : TRect(rect.Left, previous.Bottom, rect.Right, start);
        layout.Splitters.push_back({bar, zone, shown[k - 1], previous, r});
      }
      pending.emplace_back(child, r);
      previous = r;
      start = stop + kSplitterSize;
    }
  }
  return layout;
}

std::vector<TRect> TDockTree::ZoneRects() { return Layout().Zones; }

std::vector<TRect> TDockTree::SplitterRects() {
  std::vector<TRect> rects;
  for (const TSplitter& s : Layout().Splitters) rects.push_back(s.Rect);
  return rects;
}

// Moves the dragged splitter's common edge to the pointer, within the two
// zones it divides.
void TDockTree::MoveSplitter(TPoint p) {
  for (const TSplitter& s : Layout().Splitters) {
    if (s.Row != splitZone_ || s.Index != splitIndex_) continue;
    const bool across = s.Row->Across;
    const int first = across ? s.Before.Left : s.Before.Top;
    const int total = (across ? s.After.Right : s.After.Bottom) - first - kSplitterSize;
    if (total <= 0) return;
    const int wanted = std::clamp((across ? p.X : p.Y) - splitOffset_ - first, 0, total);
    TZone* before = s.Row->Children[s.Index].get();
    auto next = std::find_if(s.Row->Children.begin() + std::ptrdiff_t(s.Index) + 1, s.Row->Children.end(),
                             [](const auto& c) { return c->Visible(); });
    const double pair = before->Weight + (*next)->Weight;
    before->Weight = pair * wanted / total;
    (*next)->Weight = pair - before->Weight;
    ResetBounds(true);
    site_->Invalidate();
    return;
  }
}

void TDockTree::ResetBounds(bool) {
  const std::vector<TRect> zones = ZoneRects();
  for (size_t i = 0; i < clients_.size(); ++i) {
    if (zones[i].IsEmpty()) continue;
    TRect r = zones[i];
    AdjustDockRect(clients_[i], r);
    if (r != clients_[i]->BoundsRect()) clients_[i]->SetBoundsRect(r);
  }
}

TRect TDockTree::ControlBounds(TControl* control) {
  const std::vector<TRect> zones = ZoneRects();
  for (size_t i = 0; i < clients_.size(); ++i)
    if (clients_[i] == control) return zones[i];
  return TRect();
}

void TDockTree::PaintSite(HDC dc) {
  const std::vector<TRect> zones = ZoneRects();
  TCanvas canvas;
  canvas.SetHandle(dc);
  for (size_t i = 0; i < clients_.size(); ++i)
    if (!zones[i].IsEmpty()) PaintDockFrame(&canvas, clients_[i], zones[i]);
  canvas.SetHandle(nullptr);
}

TControl* TDockTree::ClientAt(TPoint p, TAlign& side) {
  side = alNone;
  const std::vector<TRect> zones = ZoneRects();
  for (size_t i = 0; i < clients_.size(); ++i) {
    const TRect& z = zones[i];
    if (z.IsEmpty() || !z.Contains(p)) continue;
    // The side whose edge is nearest, in proportion to the zone's size.
    const double left = double(p.X - z.Left) / z.Width(), top = double(p.Y - z.Top) / z.Height();
    const double nearest = std::min({left, 1 - left, top, 1 - top});
    side = nearest == left ? alLeft : nearest == 1 - left ? alRight : nearest == top ? alTop : alBottom;
    return clients_[i];
  }
  return nullptr;
}

TControl* TDockTree::GrabberAt(TPoint p, bool& onClose) {
  onClose = false;
  const std::vector<TRect> zones = ZoneRects();
  for (size_t i = 0; i < clients_.size(); ++i) {
    if (zones[i].IsEmpty() || !zones[i].Contains(p)) continue;
    TRect client = zones[i];
    AdjustDockRect(clients_[i], client);
    if (client.Contains(p)) return nullptr;
    onClose = CloseButtonRect(zones[i], client).Contains(p);
    return clients_[i];
  }
  return nullptr;
}

void TDockTree::AdjustDockRect(TControl*, TRect& rect) { rect.Top += GrabberSize; }

// The grabber: two raised lines along its length and the close button at
// its far end.
void TDockTree::PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& rect) {
  TRect client = rect;
  AdjustDockRect(control, client);
  const TRect close = CloseButtonRect(rect, client);
  const bool onLeft = client.Left > rect.Left;
  HDC dc = canvas->Handle();
  for (int line = 0; line < 2; ++line) {
    RECT r = onLeft ? RECT{rect.Left + 3 + 3 * line, close.Bottom + 2, rect.Left + 6 + 3 * line, rect.Bottom - 2}
                    : RECT{rect.Left + 2, rect.Top + 3 + 3 * line, close.Left - 2, rect.Top + 6 + 3 * line};
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  }
  RECT box = close;
  DrawFrameControl(dc, &box, DFC_CAPTION, DFCS_CAPTIONCLOSE);
}

TRect TDockTree::CloseButtonRect(const TRect& zone, const TRect& clientRect) {
  if (clientRect.Left > zone.Left) return TRect(zone.Left + 1, zone.Top + 1, zone.Left + 12, zone.Top + 12);
  return TRect(zone.Right - 15, zone.Top + 1, zone.Right - 2, zone.Top + 12);
}

void TDockTree::BeginPress(TControl* control, TPoint sitePoint, bool onClose) {
  pressed_ = control;
  pressedClose_ = onClose;
  pressPoint_ = sitePoint;
  escape_ = std::make_unique<TEscapeWatch>([this] { CancelPress(); });
  SetCapture(site_->Handle());
}

// A drag under way ends with its client docked nowhere.
void TDockTree::ForgetPress() {
  TControl* const dragged = drag_ ? pressed_ : nullptr;
  pressed_ = nullptr;
  drag_.reset();
  preview_.reset();
  escape_.reset();
  if (dragged) dragged->DoEndDock(nullptr, 0, 0);
}

// The press or drag ends with nothing moved.
void TDockTree::CancelPress() {
  ForgetPress();
  if (site_->HandleAllocated() && GetCapture() == site_->Handle()) ReleaseCapture();
}

HWND TDockTree::DockPreviewWindow() const { return preview_ ? preview_->Handle() : nullptr; }

// A drag dropped on a dock site docks the client there (left where it was
// when dropped on itself), one dropped elsewhere floats it; a click that
// starts and ends on a close button hides it.
void TDockTree::EndPress(TPoint sitePoint) {
  TControl* control = pressed_;
  std::unique_ptr<TDragDockObject> drag = std::move(drag_);
  CancelPress();
  if (!control) return;
  if (drag) {
    TWinControl* const target = drag->DropTarget;
    const TPoint at = target ? target->ScreenToClient(site_->ClientToScreen(sitePoint)) : TPoint();
    if (!target)
      ManualFloat(control, drag->DockRect);
    else if (drag->DropOnControl != control && (target != site_ || drag->DropOnControl))
      ManualDock(control, target, drag->DropAlign, drag->DropOnControl);
    control->DoEndDock(target, at.X, at.Y);
    return;
  }
  bool onClose = false;
  if (pressedClose_ && GrabberAt(sitePoint, onClose) == control && onClose) {
    control->Hide();
    ResetBounds(true);
    site_->Invalidate();
  }
}

namespace {

TDockTree* TreeOf(TWinControl* site) { return site ? dynamic_cast<TDockTree*>(site->DockManager()) : nullptr; }

// The dock site with a dock tree under a screen point, or nullptr.
TDockTree* DockTreeAt(TPoint screen) {
  HWND window = WindowFromPoint(POINT{screen.X, screen.Y});
  TWinControl* control = nullptr;
  while (window && !(control = TWinControl::FindControl(window))) window = GetParent(window);
  for (; control; control = control->Parent())
    if (TDockTree* tree = control->DockSite() ? TreeOf(control) : nullptr) return tree;
  return nullptr;
}

}  // namespace

// Past the threshold the press becomes a drag; the drag follows the
// pointer and notes where a drop would dock the client.
void TDockTree::TrackDrag(TPoint p) {
  if (!drag_ && !pressedClose_ &&
      (std::abs(p.X - pressPoint_.X) > kDragThreshold || std::abs(p.Y - pressPoint_.Y) > kDragThreshold)) {
    drag_ = std::make_unique<TDragDockObject>();
    drag_->Control = pressed_;
    drag_->DragStart = site_->ClientToScreen(pressPoint_);
    pressed_->DoStartDock(*drag_);
  }
  if (!drag_) return;
  // The client keeps its size and its offset from the pointer.
  const TPoint screen = site_->ClientToScreen(p);
  const TPoint origin = pressed_->Parent()->ClientToScreen(pressed_->BoundsRect().TopLeft());
  drag_->DockRect = Bounds(origin.X + screen.X - drag_->DragStart.X, origin.Y + screen.Y - drag_->DragStart.Y,
                           pressed_->Width(), pressed_->Height());
  TDockTree* tree = DockTreeAt(screen);
  drag_->DropTarget = tree ? tree->DockSite() : nullptr;
  drag_->DropOnControl = tree ? tree->ClientAt(tree->DockSite()->ScreenToClient(screen), drag_->DropAlign) : nullptr;
  if (tree) drag_->DockRect = tree->DropRect(*drag_);
  if (!preview_) preview_ = std::make_unique<TPreview>();
  preview_->ShowAt(drag_->DockRect);
}

// Where the dragged client would go on this tree's site: the half of the
// zone it is dropped on that lies on the side nearest the pointer, or the
// whole dock area when it would go after every other client; its own zone
// when the drop would leave it where it is.
TRect TDockTree::DropRect(const TDragDockObject& drag) {
  TRect r;
  if (drag.DropOnControl == drag.Control || (!drag.DropOnControl && HostDockSite(drag.Control) == site_)) {
    r = ControlBounds(drag.Control);
  } else if (!drag.DropOnControl) {
    r = DockArea();
  } else {
    r = ControlBounds(drag.DropOnControl);
    switch (drag.DropAlign) {
      case alLeft: r.Right = r.Left + r.Width() / 2; break;
      case alRight: r.Left = r.Right - r.Width() / 2; break;
      case alTop: r.Bottom = r.Top + r.Height() / 2; break;
      case alBottom: r.Top = r.Bottom - r.Height() / 2; break;
      default: break;
    }
  }
  const TPoint origin = site_->ClientToScreen(TPoint(0, 0));
  return TRect(r.Left + origin.X, r.Top + origin.Y, r.Right + origin.X, r.Bottom + origin.Y);
}

void TDockTree::SiteMessage(TMessage& m) {
  ForgetDeparted();
  using B = TBaseCall;
  using T = TDockTree;
  static constexpr TMessageEntry<T> table[] = {
      {WM_LBUTTONDOWN, B::Instead, &T::SitePress},
      {WM_MOUSEMOVE, B::Instead, &T::SiteMouseMove},
      {WM_LBUTTONUP, B::Instead, &T::SiteRelease},
      {WM_CAPTURECHANGED, B::After, &T::SiteCaptureChanged},
      {WM_SETCURSOR, B::Instead, &T::SiteSetCursor},
      {WM_SIZE, B::Before, &T::SiteResized},
      {WM_PAINT, B::Before, &T::SitePaint},
      {WM_PRINTCLIENT, B::Before, &T::SitePrintClient},
  };
  RunMessageTable(this, table, m.Msg, m, [this, &m] { CallPrevious(m); });
}

// A press on a splitter moves it, one on a grabber may drag its client or
// close it; any other goes to the site.
void TDockTree::SitePress(TMessage& m) {
  const TPoint p = m.Point();
  for (const TSplitter& s : Layout().Splitters)
    if (s.Rect.Contains(p)) {
      splitZone_ = s.Row;
      splitIndex_ = s.Index;
      splitOffset_ = s.Row->Across ? p.X - s.Rect.Left : p.Y - s.Rect.Top;
      SetCapture(site_->Handle());
      m.Result = 0;
      return;
    }
  bool onClose = false;
  if (TControl* control = GrabberAt(p, onClose)) {
    BeginPress(control, p, onClose);
    m.Result = 0;
    return;
  }
  CallPrevious(m);
}

void TDockTree::SiteMouseMove(TMessage& m) {
  if (splitZone_) {
    MoveSplitter(m.Point());
    m.Result = 0;
  } else if (pressed_) {
    TrackDrag(m.Point());
    m.Result = 0;
  } else {
    CallPrevious(m);
  }
}

void TDockTree::SiteRelease(TMessage& m) {
  if (splitZone_) {
    splitZone_ = nullptr;
    if (GetCapture() == site_->Handle()) ReleaseCapture();
    m.Result = 0;
  } else if (pressed_) {
    EndPress(m.Point());
    m.Result = 0;
  } else {
    CallPrevious(m);
  }
}

void TDockTree::SiteCaptureChanged(TMessage& m) {
  if (m.LParamWindow() == site_->Handle()) return;
  splitZone_ = nullptr;
  ForgetPress();
}

void TDockTree::SiteSetCursor(TMessage& m) {
  if (m.HitTestCode() == HTCLIENT && m.CursorWindow() == site_->Handle()) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint at = site_->ScreenToClient(TPoint(cursor.x, cursor.y));
    for (const TSplitter& s : Layout().Splitters)
      if (s.Rect.Contains(at)) {
        SetCursor(ControlsHost()->CursorHandle(s.Row->Across ? crHSplit : crVSplit));
        m.Result = 1;
        return;
      }
  }
  CallPrevious(m);
}

void TDockTree::SiteResized(TMessage&) { ResetBounds(false); }

void TDockTree::SitePaint(TMessage&) {
  if (HDC dc = GetDC(site_->Handle())) {
    PaintSite(dc);
    ReleaseDC(site_->Handle(), dc);
  }
}

void TDockTree::SitePrintClient(TMessage& m) { PaintSite(m.DC()); }

// --- Docking and floating ------------------------------------------------------------

namespace {

// A floating host left without its client goes away.
void ReleaseEmptyHost(TWinControl* former) {
  if (auto* host = dynamic_cast<TFloatingDockHost*>(former); host && host->ControlCount() == 0) delete host;
}

}  // namespace

TWinControl* HostDockSite(TControl* control) {
  TWinControl* parent = control->Parent();
  TDockTree* tree = TreeOf(parent);
  if (tree && std::find(tree->Clients().begin(), tree->Clients().end(), control) != tree->Clients().end())
    return parent;
  return nullptr;
}

void ManualDock(TControl* control, TWinControl* site, TAlign insertAt, TControl* dropControl) {
  if (TWinControl* old = HostDockSite(control)) old->DockManager()->RemoveControl(control);
  TWinControl* former = control->Parent();
  control->SetAlign(alNone);
  control->SetParent(site);
  control->Show();
  if (site->DockManager()) site->DockManager()->InsertControl(control, insertAt, dropControl);
  if (former != site) ReleaseEmptyHost(former);
}

void ManualFloat(TControl* control, const TRect& screenRect) {
  if (TWinControl* old = HostDockSite(control)) old->DockManager()->RemoveControl(control);
  auto* host = dynamic_cast<TFloatingDockHost*>(control->Parent());
  if (!host) {
    host = new TFloatingDockHost(control->Owner());
    host->SetCaption(control->Caption());
    control->SetParent(host);
  }
  control->SetAlign(alClient);
  host->SetLeft(screenRect.Left);
  host->SetTop(screenRect.Top);
  host->SetClientSize(screenRect.Width(), screenRect.Height());
  host->Show();
}
