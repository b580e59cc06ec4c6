#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace {

// The MDI client numbers the children it lists in a Window menu from
// 0xFF00 up: the bar's own commands stay below.
constexpr size_t kMaxBarCommands = 0xFE00;

UINT ItemFlags(const TMenuItem& item) {
  UINT flags = item.Caption() == "-" ? MF_SEPARATOR : MF_STRING;
  if (!item.Enabled()) flags |= MF_GRAYED;
  if (item.Checked()) flags |= MF_CHECKED;
  if (item.Break()) flags |= MF_MENUBREAK;
  return flags;
}

}  // namespace

void TMenuItem::Click() {
  if (enabled_ && OnClick) OnClick(this);
}

void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
  constexpr int kMargin = 4;
  if (caption_ == "-") {
    width = 0;
    height = GetSystemMetrics(SM_CYMENU) / 2;
  } else {
    const TSize text = canvas->TextExtent(caption_.empty() ? String("Qg") : caption_);
    width = text.cx + 2 * kMargin;
    height = canvas->TextHeight("Qg") + kMargin;
  }
  BITMAP bm{};
  if (bitmap_ && GetObjectA(bitmap_, sizeof bm, &bm)) {
    width += bm.bmWidth + kMargin;
    height = std::max(height, int(bm.bmHeight) + kMargin);
  }
  if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
}

TMenuItem* TMenuItem::Add(const String& caption, TNotifyEvent onClick) {
  items_.push_back(std::make_unique<TMenuItem>(nullptr));
  TMenuItem* item = items_.back().get();
  item->SetCaption(caption);
  item->OnClick = std::move(onClick);
  return item;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {}

TPopupMenu::~TPopupMenu() { SetPopupComponent(nullptr); }

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (popupComponent_ == component) return;
  if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
  popupComponent_ = component;
  if (popupComponent_) popupComponent_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup(this);
  HWND owner = nullptr;
  if (auto* control = dynamic_cast<TWinControl*>(popupComponent_); control && control->HandleAllocated())
    owner = control->Handle();
  else if (Application)
    owner = Application->Handle();
  static constexpr UINT kAlignment[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  // Item commands are the item's index plus one: 0 is what TrackPopupMenu
  // answers when nothing was chosen.
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < Count(); ++i) {
    if (!Items(i)->Visible()) continue;
    AppendMenuA(menu, ItemFlags(*Items(i)), UINT_PTR(i + 1), Items(i)->Caption().c_str());
    if (HBITMAP bitmap = Items(i)->Bitmap()) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_BITMAP;
      info.hbmpItem = bitmap;
      SetMenuItemInfoA(menu, UINT(i + 1), FALSE, &info);
    }
  }
  const UINT command =
      UINT(TrackPopupMenu(menu, kAlignment[alignment_] | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, x, y, 0,
                          owner, nullptr));
  DestroyMenu(menu);
  if (command > 0 && int(command) <= Count()) Items(int(command) - 1)->Click();
}

// --- Main menu -----------------------------------------------------------------------

TMainMenu::~TMainMenu() { Merge(nullptr); }

void TMainMenu::Merge(TMainMenu* menu) {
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
  if (!item->Visible()) return;
  if (item->Count() > 0) {
    AppendMenuA(menu, ItemFlags(*item) | MF_POPUP, UINT_PTR(BuildDropDown(item)), item->Caption().c_str());
    return;
  }
  if (commands_.size() >= kMaxBarCommands) return;
  commands_.push_back(item);
  AppendMenuA(menu, ItemFlags(*item), UINT_PTR(commands_.size()), item->Caption().c_str());
}

HMENU TMainMenu::BuildDropDown(TMenuItem* parent) {
  HMENU menu = CreatePopupMenu();
  parent->handle_ = menu;
  for (int i = 0; i < parent->Count(); ++i) AppendItem(menu, parent->Items(i));
  return menu;
}

// The merged menu's groups take the places of this menu's groups of the
// same GroupIndex; the bar lists the groups by GroupIndex.
std::vector<TMenuItem*> TMainMenu::TopLevelItems() const {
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
  for (int i = 0; i < items_.Count(); ++i) items_.Items(i)->handle_ = nullptr;
  commands_.clear();
  HMENU bar = CreateMenu();
  for (TMenuItem* item : top) AppendItem(bar, item);
  return bar;
}

namespace {

// The item's shortcut when it is a command of the bar, then those under it.
void CollectShortCuts(const TMenuItem& item, const std::vector<TMenuItem*>& commands, std::vector<ACCEL>& table) {
  const TShortCut key = item.ShortCut();
  const auto command = std::find(commands.begin(), commands.end(), &item);
  if (key != 0 && command != commands.end()) {
    BYTE flags = FVIRTKEY;
    if (key & scShift) flags |= FSHIFT;
    if (key & scCtrl) flags |= FCONTROL;
    if (key & scAlt) flags |= FALT;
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
  count = int(table.size());
  return table.empty() ? nullptr : ::CreateAcceleratorTableA(table.data(), int(table.size()));
}

bool TMainMenu::DispatchCommand(UINT command) {
  if (command == 0 || command > commands_.size()) return false;
  commands_[command - 1]->Click();
  return true;
}
