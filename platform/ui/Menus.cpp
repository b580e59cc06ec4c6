/*
 * Builds and runs the menus the header declares. A popup menu is built afresh on each Popup, shown
 * with TrackPopupMenu, and its chosen item is clicked only after the system menu and its hidden
 * owner window are gone. Owner-drawn items pass their own pointer as the menu item's data, so
 * WMMeasureItem and WMDrawItem can cast it back and call MeasureItem and DrawItem. A main menu
 * turns its items, with a merged menu's groups, into a system bar. Each leaf item gets a command
 * number, its place in commands_ plus one; DispatchCommand and CreateShortCutTable read the
 * commands_ of the bar last built by BuildBar.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UtilWindow.h"

namespace {

// The MDI client numbers the children it lists in a Window menu from
// 0xFF00 up: the bar's own commands stay below.
constexpr size_t kMaxBarCommands = 0xFE00;

// The room between an item's glyph, caption and edges.
constexpr int kMargin = 4;

// A null handle and a failed GetObjectA both give 0 x 0, so callers test both sides for a positive
// size to mean "has a picture".
TSize BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return TSize{0, 0};
  return TSize{int(bm.bmWidth), int(bm.bmHeight)};
}

// Only the exact caption "-" counts: " -" or "--" are ordinary captions.
bool IsSeparator(const TMenuItem& item) { return item.Caption() == "-"; }

// Shared by popup menus and the bar; a separator still takes the grayed, checked and break bits.
UINT ItemFlags(const TMenuItem& item) {
  UINT flags = IsSeparator(item) ? MF_SEPARATOR : MF_STRING;
  if (!item.Enabled()) flags |= MF_GRAYED;
  if (item.Checked()) flags |= MF_CHECKED;
  if (item.Break()) flags |= MF_MENUBREAK;
  return flags;
}

}  // namespace

// Every path that picks an item ends here, so a disabled item or one with no handler does nothing.
void TMenuItem::Click() {
  if (enabled_ && OnClick) OnClick(this);
}

void GetMenuFont(TFont& font) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font.SetHandle(CreateFontIndirectA(&metrics.lfMenuFont));
}

// Only a TPopupMenu's root item has menu_ set, so items of a main menu, or items not under a popup
// menu, get nullptr.
TCustomImageList* TMenuItem::ImageList() const {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  return top->menu_ ? top->menu_->Images() : nullptr;
}

bool TMenuItem::IsOwnerDrawn() const {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  // OwnerDraw on the menu wins; otherwise a menu image list, or a picture with both sides
  // positive, makes the item draw itself.
  if (top->menu_ && top->menu_->OwnerDraw()) return true;
  const TSize picture = BitmapSize(bitmap_);
  return ImageList() || (picture.cx > 0 && picture.cy > 0);
}

// The picture when there is one, else the image list's images, so that
// every item of a list-holding menu keeps its captions in one column.
TSize TMenuItem::GlyphSize() const {
  const TSize picture = BitmapSize(bitmap_);
  // A picture takes the place of the list's image size even when the two differ.
  if (picture.cx > 0 && picture.cy > 0) return picture;
  if (TCustomImageList* images = ImageList()) return TSize{images->Width(), images->Height()};
  return TSize{0, 0};
}

// Example: a caption 40 wide with text height 13 gives 48 x 17; a 16 x 16 glyph makes it 68 x
// max(17, 20) = 68 x 20.
void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
  if (IsSeparator(*this)) {
    width = 0;
    // A separator takes half a menu bar's height and no width, but still gets a glyph's room added
    // below when the menu has one.
    height = GetSystemMetrics(SM_CYMENU) / 2;
  } else {
    // An empty caption is measured as "Qg", so it still takes a line's height.
    const TSize text = canvas->TextExtent(caption_.empty() ? String("Qg") : caption_);
    width = text.cx + 2 * kMargin;
    height = canvas->TextHeight("Qg") + kMargin;
  }
  const TSize glyph = GlyphSize();
  if (glyph.cx > 0 && glyph.cy > 0) {
    width += glyph.cx + kMargin;
    height = std::max(height, int(glyph.cy) + kMargin);
  }
  // The handler sees the computed room and may overwrite either value.
  if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
}

void TMenuItem::DrawItem(TCanvas* canvas, const TRect& rect, UINT state) {
  const bool selected = state & ODS_SELECTED;
  // OnDrawItem replaces all drawing, background included, and learns only whether the item is
  // selected.
  if (OnDrawItem) {
    OnDrawItem(this, canvas, rect, selected);
    return;
  }
  const bool enabled = !(state & (ODS_GRAYED | ODS_DISABLED));
  // Separators are never painted in the highlight colour.
  canvas->Brush()->SetColor(selected && !IsSeparator(*this) ? clHighlight : clMenu);
  canvas->FillRect(rect);
  HDC dc = canvas->Handle();
  if (IsSeparator(*this)) {
    // An etched line across the middle, inset by the margin on both sides.
    RECT line{rect.Left + kMargin, (rect.Top + rect.Bottom) / 2 - 1, rect.Right - kMargin, rect.Bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  // The glyph column: the picture or the list's image, or the check mark
  // when the item has neither.
  const TSize glyph = GlyphSize();
  // The column is at least a check mark wide, so captions line up whether or not an item has a
  // glyph. Example: a 16-wide glyph and a 13-wide check mark give 16.
  const int column = std::max(int(glyph.cx), GetSystemMetrics(SM_CXMENUCHECK));
  const TRect cell(rect.Left + kMargin, rect.Top, rect.Left + kMargin + column, rect.Bottom);
  // Centres the glyph in the column; a 0 x 0 glyph gives the column's centre.
  const int x = cell.Left + (cell.Width() - glyph.cx) / 2;
  const int y = cell.Top + (cell.Height() - glyph.cy) / 2;
  TCustomImageList* images = ImageList();
  const TSize picture = BitmapSize(bitmap_);
  bool drewGlyph = false;
  if (picture.cx > 0 && picture.cy > 0) {
    DrawStateA(dc, nullptr, nullptr, LPARAM(bitmap_), 0, x, y, picture.cx, picture.cy,
               DST_BITMAP | (enabled ? DSS_NORMAL : DSS_DISABLED));
    drewGlyph = true;
  } else if (images && imageIndex_ >= 0 && imageIndex_ < images->Count()) {
    images->Draw(canvas, x, y, imageIndex_, enabled);
    drewGlyph = true;
  }
  // A disabled item stays gray even when selected.
  const TColor textColor = !enabled ? clGrayText : selected ? clHighlightText : clMenuText;
  if (checked_) {
    if (drewGlyph) {
      // A checked item with a glyph shows it pressed in.
      RECT frame{x - 2, y - 2, x + glyph.cx + 2, y + glyph.cy + 2};
      // The frame lies 2 pixels outside the glyph on each side.
      DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
    } else {
      // The system's check mark is a mask: black on white.
      const int side = GetSystemMetrics(SM_CXMENUCHECK);
      // The mask DC and bitmap exist only for this call: the old bitmap is selected back in before
      // the mask and DC are deleted.
      HDC maskDc = CreateCompatibleDC(dc);
      HBITMAP mask = CreateBitmap(side, side, 1, 1, nullptr);
      HGDIOBJ oldMask = SelectObject(maskDc, mask);
      RECT all{0, 0, side, side};
      DrawFrameControl(maskDc, &all, DFC_MENU, DFCS_MENUCHECK);
      // The mask goes centred in the glyph column, drawn with the caption's colour.
      DrawMaskInColor(dc, cell.Left + (cell.Width() - side) / 2, cell.Top + (cell.Height() - side) / 2, side, side,
                      maskDc, textColor);
      SelectObject(maskDc, oldMask);
      DeleteObject(mask);
      DeleteDC(maskDc);
    }
  }
  // The caption runs from one margin past the glyph column to one margin short of the right edge.
  RECT text{cell.Right + kMargin, rect.Top, rect.Right - kMargin, rect.Bottom};
  canvas->Font()->SetColor(textColor);
  // A clear brush keeps DrawTextA from painting over the highlight just filled.
  canvas->Brush()->SetStyle(bsClear);
  dc = canvas->Handle();
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  // DT_HIDEPREFIX still treats "&" as a prefix but draws no underline.
  if (state & ODS_NOACCEL) format |= DT_HIDEPREFIX;
  DrawTextA(dc, caption_.c_str(), int(caption_.size()), &text, format);
}

// The child has no owner component: the items_ vector owns it, and parent_ lets ImageList and
// IsOwnerDrawn find the menu.
TMenuItem* TMenuItem::Add(const String& caption, TNotifyEvent onClick) {
  items_.push_back(std::make_unique<TMenuItem>(nullptr));
  TMenuItem* item = items_.back().get();
  item->parent_ = this;
  item->SetCaption(caption);
  item->OnClick = std::move(onClick);
  return item;
}

// Marks the root item so that every item under it can find this menu.
TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) { items_.menu_ = this; }

// Both setters drop their free notifications, so the image list and the popup component do not
// keep notifying a destroyed menu.
TPopupMenu::~TPopupMenu() {
  SetPopupComponent(nullptr);
  SetImages(nullptr);
}

void TPopupMenu::SetImages(TCustomImageList* value) {
  // The early return stops a second FreeNotification for the same list.
  if (images_ == value) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (images_) images_->FreeNotification(this);
}

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (popupComponent_ == component) return;
  if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
  popupComponent_ = component;
  if (popupComponent_) popupComponent_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Both pointers are checked, since one component could be both.
  if (operation != opRemove) return;
  if (component == popupComponent_) popupComponent_ = nullptr;
  if (component == images_) images_ = nullptr;
}

void TPopupMenu::MenuWindowMessage(TMessage& m) {
  static constexpr TMessageEntry<TPopupMenu> table[] = {
      {WM_MEASUREITEM, TBaseCall::Instead, &TPopupMenu::WMMeasureItem},
      {WM_DRAWITEM, TBaseCall::Instead, &TPopupMenu::WMDrawItem},
  };
  // Only WM_MEASUREITEM and WM_DRAWITEM go to the handlers; every other message goes to
  // DefaultUtilMessage for the hidden window.
  RunMessageTable(this, table, m.Msg, m, [this, &m] { DefaultUtilMessage(menuWindow_, m); });
}

// The item's data is the item: the menu appends only its own items.
void TPopupMenu::WMMeasureItem(TMessage& m) {
  MEASUREITEMSTRUCT* measure = &m.MeasureItem();
  // Other controls' items and items without data are left alone, with Result 0.
  if (measure->CtlType != ODT_MENU || !measure->itemData) return;
  TCanvas canvas;
  GetMenuFont(*canvas.Font());
  // Measures on the screen DC in the menu font; the canvas lets go of the DC before it is
  // released.
  HDC screen = GetDC(nullptr);
  canvas.SetHandle(screen);
  int width = 0, height = 0;
  reinterpret_cast<TMenuItem*>(measure->itemData)->MeasureItem(&canvas, width, height);
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, screen);
  // OnMeasureItem may leave negative values: they become 0.
  measure->itemWidth = UINT(std::max(width, 0));
  measure->itemHeight = UINT(std::max(height, 0));
  m.Result = 1;
}

void TPopupMenu::WMDrawItem(TMessage& m) {
  DRAWITEMSTRUCT* draw = &m.DrawItem();
  if (draw->CtlType != ODT_MENU || !draw->itemData) return;
  TCanvas canvas;
  GetMenuFont(*canvas.Font());
  // SaveDC and RestoreDC undo whatever the canvas selected into the system's DC.
  const int saved = SaveDC(draw->hDC);
  canvas.SetHandle(draw->hDC);
  reinterpret_cast<TMenuItem*>(draw->itemData)->DrawItem(&canvas, TRect(draw->rcItem), draw->itemState);
  canvas.SetHandle(nullptr);
  RestoreDC(draw->hDC, saved);
  m.Result = 1;
}

namespace {

// Searches depth-first in item order; a hidden or disabled item hides its whole subtree, and the
// first match wins, parents before their children.
TMenuItem* FindShortCut(const TMenuItem& parent, TShortCut key) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->Visible() || !item->Enabled()) continue;
    if (item->ShortCut() == key) return item;
    if (TMenuItem* below = FindShortCut(*item, key)) return below;
  }
  return nullptr;
}

// The shortcut a key-down message stands for; 0 for none.
TShortCut KeyMessageShortCut(const TMessage& keyMessage) {
  constexpr LPARAM kAltDown = LPARAM(KF_ALTDOWN) << 16;
  // Only the low byte of the key code is kept. Example: Ctrl+S gives 0x53 | scCtrl = 0x4053.
  TShortCut key = TShortCut(keyMessage.KeyCode() & 0xFF);
  if (key == 0) return 0;
  // GetKeyState is negative while the key is held.
  if (GetKeyState(VK_SHIFT) < 0) key |= scShift;
  if (GetKeyState(VK_CONTROL) < 0) key |= scCtrl;
  // Alt comes from the message's context bit rather than from the key state.
  if (keyMessage.LParam & kAltDown) key |= scAlt;
  return key;
}

}  // namespace

bool TPopupMenu::IsShortCut(const TMessage& keyMessage) {
  const TShortCut key = KeyMessageShortCut(keyMessage);
  if (key == 0) return false;
  // The root item itself is not matched, only the items under it.
  TMenuItem* item = FindShortCut(items_, key);
  if (!item) return false;
  item->Click();
  return true;
}

void TPopupMenu::Popup(int x, int y) {
  // OnPopup runs before the system menu is built, so the handler can still change the items.
  if (OnPopup) OnPopup(this);
  // Indexed by TPopupAlignment, whose order must match.
  static constexpr UINT kAlignment[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  // Item commands are the item's index plus one: 0 is what TrackPopupMenu
  // answers when nothing was chosen.
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < Count(); ++i) {
    TMenuItem* item = Items(i);
    // A hidden item is skipped but keeps its index in the command number. Example: with item 2
    // hidden, item 3 gets command 4, which maps back to Items(3).
    if (!item->Visible()) continue;
    if (item->IsOwnerDrawn())
      AppendMenuA(menu, ItemFlags(*item) | MF_OWNERDRAW, UINT_PTR(i + 1), reinterpret_cast<LPCSTR>(item));
    else
      AppendMenuA(menu, ItemFlags(*item), UINT_PTR(i + 1), item->Caption().c_str());
  }
  // A hidden window of the menu's own owns the system menu while it shows:
  // the system asks it to measure and draw the owner-drawn items.
  menuWindow_ = AllocateHWnd([this](TMessage& m) { MenuWindowMessage(m); }, true);
  // TPM_RETURNCMD returns the choice instead of posting WM_COMMAND; the call blocks until the menu
  // closes.
  const UINT command =
      UINT(TrackPopupMenu(menu, kAlignment[alignment_] | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, x, y, 0,
                          menuWindow_, nullptr));
  // The window and menu are destroyed before the click, so OnClick runs with the menu gone and
  // menuWindow_ is null outside Popup.
  DeallocateHWnd(menuWindow_);
  menuWindow_ = nullptr;
  DestroyMenu(menu);
  if (command > 0 && int(command) <= Count()) Items(int(command) - 1)->Click();
}

// --- Main menu -----------------------------------------------------------------------

TMainMenu::~TMainMenu() { Merge(nullptr); }

void TMainMenu::Merge(TMainMenu* menu) {
  // A menu can't merge itself, and setting the same menu again does nothing.
  if (merged_ == menu || menu == this) return;
  if (merged_) merged_->RemoveFreeNotification(this);
  merged_ = menu;
  if (merged_) merged_->FreeNotification(this);
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == merged_) merged_ = nullptr;
}

void TMainMenu::AppendItem(HMENU menu, TMenuItem* item) {
  // A hidden item is left out with everything under it.
  if (!item->Visible()) return;
  if (item->Count() > 0) {
    AppendMenuA(menu, ItemFlags(*item) | MF_POPUP, UINT_PTR(BuildDropDown(item)), item->Caption().c_str());
    return;
  }
  // Leaves beyond kMaxBarCommands are not appended, so no command reaches the range the MDI client
  // uses.
  if (commands_.size() >= kMaxBarCommands) return;
  commands_.push_back(item);
  // The command is the size after the push, so the first leaf is 1.
  AppendMenuA(menu, ItemFlags(*item), UINT_PTR(commands_.size()), item->Caption().c_str());
}

HMENU TMainMenu::BuildDropDown(TMenuItem* parent) {
  HMENU menu = CreatePopupMenu();
  // Recorded for Handle(); the drop-down belongs to the bar it is appended to.
  parent->handle_ = menu;
  for (int i = 0; i < parent->Count(); ++i) AppendItem(menu, parent->Items(i));
  return menu;
}

// The merged menu's groups take the places of this menu's groups of the
// same GroupIndex; the bar lists the groups by GroupIndex.
std::vector<TMenuItem*> TMainMenu::TopLevelItems() const {
  // Example: own groups 0, 1, 5 and merged groups 1, 3 give 0 (own), 1 (merged), 3 (merged), 5
  // (own); the stable sort keeps items of one group in their order.
  std::vector<TMenuItem*> top;
  const auto mergedHas = [this](int group) {
    for (int j = 0; merged_ && j < merged_->items_.Count(); ++j)
      if (merged_->items_.Items(j)->GroupIndex() == group) return true;
    return false;
  };
  for (int i = 0; i < items_.Count(); ++i)
    if (!mergedHas(items_.Items(i)->GroupIndex())) top.push_back(items_.Items(i));
  for (int j = 0; merged_ && j < merged_->items_.Count(); ++j) top.push_back(merged_->items_.Items(j));
  std::stable_sort(top.begin(), top.end(),
                   [](const TMenuItem* a, const TMenuItem* b) { return a->GroupIndex() < b->GroupIndex(); });
  return top;
}

HMENU TMainMenu::BuildBar() {
  const std::vector<TMenuItem*> top = TopLevelItems();
  // Own top items start without a drop-down, so items the merge hides report none.
  for (int i = 0; i < items_.Count(); ++i) items_.Items(i)->handle_ = nullptr;
  // Numbering starts again at 1 for the new bar.
  commands_.clear();
  HMENU bar = CreateMenu();
  for (TMenuItem* item : top) AppendItem(bar, item);
  return bar;
}

namespace {

// The item's shortcut when it is a command of the bar, then those under it.
void CollectShortCuts(const TMenuItem& item, const std::vector<TMenuItem*>& commands, std::vector<ACCEL>& table) {
  const TShortCut key = item.ShortCut();
  // Only leaves of the bar last built have commands, so their shortcuts are the only ones entered;
  // the command is the item's place plus one, as AppendItem numbered it.
  const auto command = std::find(commands.begin(), commands.end(), &item);
  if (key != 0 && command != commands.end()) {
    BYTE flags = FVIRTKEY;
    if (key & scShift) flags |= FSHIFT;
    if (key & scCtrl) flags |= FCONTROL;
    if (key & scAlt) flags |= FALT;
    // The entry holds the modifier flags, the virtual key from the low byte, and the command.
    table.push_back({flags, WORD(key & 0xFF), WORD(command - commands.begin() + 1)});
  }
  for (int i = 0; i < item.Count(); ++i) CollectShortCuts(*item.Items(i), commands, table);
}

}  // namespace

HACCEL TMainMenu::CreateShortCutTable(std::initializer_list<int> groups, int& count) const {
  std::vector<ACCEL> table;
  for (const TMenuItem* top : TopLevelItems())
    if (std::find(groups.begin(), groups.end(), top->GroupIndex()) != groups.end())
      CollectShortCuts(*top, commands_, table);
  // count is set even when no table is made: then it is 0.
  count = int(table.size());
  return table.empty() ? nullptr : ::CreateAcceleratorTableA(table.data(), int(table.size()));
}

bool TMainMenu::IsShortCut(const TMessage& keyMessage) {
  const TShortCut key = KeyMessageShortCut(keyMessage);
  if (key == 0) return false;
  for (TMenuItem* top : TopLevelItems()) {
    if (!top->Visible() || !top->Enabled()) continue;
    // Unlike a popup menu, a top-level item can match by itself before its subtree is searched.
    if (top->ShortCut() == key) {
      top->Click();
      return true;
    }
    if (TMenuItem* item = FindShortCut(*top, key)) {
      item->Click();
      return true;
    }
  }
  return false;
}

bool TMainMenu::DispatchCommand(UINT command) {
  // Commands start at 1; 0 and numbers past the last bar's leaves are not ours.
  if (command == 0 || command > commands_.size()) return false;
  commands_[command - 1]->Click();
  return true;
}
