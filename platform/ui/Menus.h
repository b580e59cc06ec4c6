// Popup menus: a list of items shown as a system popup menu at a screen
// point, modal until the user picks an item or dismisses the menu. The menu
// runs the chosen item's OnClick after the system menu has closed.
//
// A popup menu's items are drawn by the system, unless the menu is
// owner-drawn or has an image list, or an item has a picture: such items
// measure and draw themselves (MeasureItem, DrawItem), with OnMeasureItem
// and OnDrawItem to change the room they take and to draw in place of the
// menu.
//
// Main menus: a form's menu bar, each top-level item with the items of its
// drop-down. Top-level items with the same GroupIndex form a group; a bar
// that merges another main menu (an MDI frame takes its active child's)
// shows the other menu's groups in GroupIndex order, each in place of its
// own group of the same index.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Components.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Types.h"

// A key with its modifiers, as a menu item's shortcut: the virtual key in
// the low byte, and scShift, scCtrl and scAlt.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

// Which side of the popup point the menu lies on: paLeft puts its left
// edge at the point.
enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu;
class TMenuItem;

// Draws an item in rect on canvas, in place of the item's own drawing;
// selected: the item is the one under the pointer or the keyboard.
using TMenuDrawItemEvent =
    std::function<void(TMenuItem* sender, TCanvas* canvas, const TRect& rect, bool selected)>;

// The system's menu font, which popup menus measure and draw their items
// in.
void GetMenuFont(TFont& font);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TMenuItem"; }

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption) { caption_ = caption; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  bool Checked() const { return checked_; }
  void SetChecked(bool value) { checked_ = value; }
  // The item starts a new column.
  bool Break() const { return break_; }
  void SetBreak(bool value) { break_ = value; }
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value) { groupIndex_ = value; }
  // A picture shown beside the caption in popup menus (not owned; nullptr
  // for none).
  HBITMAP Bitmap() const { return bitmap_; }
  void SetBitmap(HBITMAP value) { bitmap_ = value; }
  // The image of the popup menu's image list shown beside the caption
  // (-1: none).
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value) { imageIndex_ = value; }
  // The key that chooses the item (0: none), for the accelerator tables
  // of a main menu.
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut value) { shortCut_ = value; }

  // The items under this one, which it owns; a caption of "-" is a
  // separator.
  TMenuItem* Parent() const { return parent_; }
  int Count() const { return int(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(size_t(index)).get(); }
  TMenuItem* Add(const String& caption, TNotifyEvent onClick = nullptr);
  void Clear() { items_.clear(); }
  // The drop-down of the items under this one in the bar last built, or
  // none.
  HMENU Handle() const { return handle_; }

  // The image list of the popup menu the item is in (nullptr: none).
  TCustomImageList* ImageList() const;
  // Whether the item measures and draws itself rather than the system: its
  // menu is owner-drawn or has an image list, or the item has a picture.
  bool IsOwnerDrawn() const;

  virtual void Click();
  // The room the item takes in a popup menu drawn in canvas's font: the
  // caption's line, or the picture's or the image list's height when that
  // is taller, with a margin; OnMeasureItem may change both.
  virtual void MeasureItem(TCanvas* canvas, int& width, int& height);
  // Draws the item of an owner-drawn menu in rect: state holds the
  // system's ODS_ bits. OnDrawItem, when set, draws instead.
  virtual void DrawItem(TCanvas* canvas, const TRect& rect, UINT state);
  TNotifyEvent OnClick;
  std::function<void(TMenuItem* sender, TCanvas* canvas, int& width, int& height)> OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;

 private:
  friend class TMainMenu;
  friend class TPopupMenu;

  // The room beside the caption for the picture or the image list's
  // images (0 x 0 for none).
  TSize GlyphSize() const;

  std::vector<std::unique_ptr<TMenuItem>> items_;
  TMenuItem* parent_ = nullptr;
  // Set in the top item of a popup menu: the menu.
  TPopupMenu* menu_ = nullptr;
  HMENU handle_ = nullptr;
  int groupIndex_ = 0;
  int imageIndex_ = -1;
  HBITMAP bitmap_ = nullptr;
  TShortCut shortCut_ = 0;
  String caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  bool break_ = false;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  const char* ClassName() const override { return "TPopupMenu"; }

  int Count() const { return items_.Count(); }
  TMenuItem* Items(int index) const { return items_.Items(index); }
  // Appends an item the menu owns; a caption of "-" is a separator.
  TMenuItem* Add(const String& caption, TNotifyEvent onClick = nullptr) { return items_.Add(caption, onClick); }
  void Clear() { items_.Clear(); }

  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment value) { alignment_ = value; }
  // Whether controls show the menu on a right click by themselves.
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool value) { autoPopup_ = value; }
  // Every item measures and draws itself (MeasureItem, DrawItem).
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool value) { ownerDraw_ = value; }
  // The images the items show by ImageIndex (not owned; forgotten when it
  // is destroyed).
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  // The component the menu was last shown for.
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* component);

  // Shows the menu at a screen point and returns once it has closed; the
  // chosen item, if any, is clicked then.
  virtual void Popup(int x, int y);
  // Whether the key of keyMessage (a key-down message; Shift and Ctrl as
  // they are held, Alt from the message) is the shortcut of an item that
  // can be chosen (visible and enabled, as the items above it); that item
  // is clicked.
  bool IsShortCut(const TMessage& keyMessage);

  TNotifyEvent OnPopup;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The hidden window that owns the system menu while it shows: the
  // system asks it to measure and draw the owner-drawn items.
  void MenuWindowMessage(TMessage& m);
  void WMMeasureItem(TMessage& m);
  void WMDrawItem(TMessage& m);

  TMenuItem items_{nullptr};
  TPopupAlignment alignment_ = paLeft;
  bool autoPopup_ = true;
  bool ownerDraw_ = false;
  TComponent* popupComponent_ = nullptr;
  TCustomImageList* images_ = nullptr;
  HWND menuWindow_ = nullptr;
};

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner) : TComponent(owner) {}
  ~TMainMenu() override;
  const char* ClassName() const override { return "TMainMenu"; }

  // The top-level items; the items of each drop-down are under it.
  TMenuItem* Items() { return &items_; }
  // Shows menu's groups in the bar in place of this menu's groups of the
  // same GroupIndex (nullptr: this menu's own items only).
  void Merge(TMainMenu* menu);
  TMainMenu* Merged() const { return merged_; }
  // The bar as the items stand now, built anew; the bar built before is
  // the caller's to destroy once it has been replaced.
  HMENU BuildBar();
  // Clicks the item of a command of the bar last built; answers whether
  // the command was one of its items.
  bool DispatchCommand(UINT command);
  // As TPopupMenu::IsShortCut, over the items the bar shows (this menu's
  // and those merged into it).
  bool IsShortCut(const TMessage& keyMessage);
  // The shortcuts of the items under the top-level items whose GroupIndex
  // is one of groups, with the commands of the bar last built, as an
  // accelerator table (nullptr when there is none), which the caller
  // destroys; count gets its number of entries.
  HACCEL CreateShortCutTable(std::initializer_list<int> groups, int& count) const;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AppendItem(HMENU menu, TMenuItem* item);
  HMENU BuildDropDown(TMenuItem* parent);
  // The top-level items the bar shows, in their order.
  std::vector<TMenuItem*> TopLevelItems() const;

  TMenuItem items_{nullptr};
  TMainMenu* merged_ = nullptr;
  // The items of the bar last built, by command less one.
  std::vector<TMenuItem*> commands_;
};
