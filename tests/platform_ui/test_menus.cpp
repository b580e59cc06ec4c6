// Popup menus shown by the system: items of an owner-drawn menu, or of a
// menu with an image list, are measured and drawn by the items themselves,
// and the pixels of the menu on the screen show it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UtilWindow.h"
#include "support/RealInput.h"
#include "tools/driver/Driver.h"

namespace {

// Runs steps inside a popup menu's modal loop. A step waits for the system
// to have had an item drawn by the menu's owner (a hook sees WM_DRAWITEM
// come back); it then runs from a posted message, once the menu's painting
// is over. The last step must close the menu.
class TInsideMenu {
 public:
  struct TStep {
    // The drawn item that the step waits for: its command and state.
    std::function<bool(const DRAWITEMSTRUCT&)> After;
    std::function<void()> Run;
  };

  explicit TInsideMenu(std::vector<TStep> steps) : steps_(std::move(steps)) {
    current_ = this;
    window_ = AllocateHWnd([this](TMessage& m) {
      if (m.Msg == WM_TIMER) {
        EndMenu();
        return;
      }
      if (m.Msg != WM_APP) return DefaultUtilMessage(window_, m);
      steps_[next_++].Run();
      posted_ = false;
    });
    hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, Hook, nullptr, GetCurrentThreadId());
    // A watchdog, not a wait: a menu whose steps never come is closed
    // instead of holding the test program.
    SetTimer(window_, 1, 10000, nullptr);
  }
  ~TInsideMenu() {
    KillTimer(window_, 1);
    UnhookWindowsHookEx(hook_);
    DeallocateHWnd(window_);
    current_ = nullptr;
  }
  size_t Ran() const { return next_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* done = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    TInsideMenu* self = current_;
    if (code == HC_ACTION && done->message == WM_DRAWITEM && self && !self->posted_ &&
        self->next_ < self->steps_.size() &&
        self->steps_[self->next_].After(*reinterpret_cast<const DRAWITEMSTRUCT*>(done->lParam))) {
      self->posted_ = true;
      PostMessageA(self->window_, WM_APP, 0, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline TInsideMenu* current_ = nullptr;
  std::vector<TStep> steps_;
  size_t next_ = 0;
  bool posted_ = false;
  HWND window_ = nullptr;
  HHOOK hook_ = nullptr;
};

// The popup menu showing now, and its items' places on the screen.
HWND ShownMenu() { return FindWindowA("#32768", nullptr); }

TRect ItemRect(HWND popup, int position) {
  HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  RECT r{};
  GetMenuItemRect(nullptr, menu, UINT(position), &r);
  return TRect(r);
}

// What the popup window holds now, read from its own surface: the screen
// may show an item the menu has just drawn again only later.
driver::Picture Shown(HWND popup) {
  RECT r{};
  GetWindowRect(popup, &r);
  driver::Picture p;
  p.Width = r.right - r.left;
  p.Height = r.bottom - r.top;
  p.Pixels.resize(size_t(p.Width) * p.Height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = p.Width;
  info.bmiHeader.biHeight = -p.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, dib);
  HDC window = GetWindowDC(popup);
  BitBlt(memory, 0, 0, p.Width, p.Height, window, 0, 0, SRCCOPY);
  ReleaseDC(popup, window);
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (size_t i = 0; i < p.Pixels.size(); ++i) p.Pixels[i] = pixels[i] & 0xFFFFFF;
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(dib);
  return p;
}

uint32_t Rgb(TColor color) {
  const COLORREF c = ColorToRGB(color);
  return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

// What a picture of the menu holds within an item's rectangle (screen
// coordinates, the picture taken of the whole popup window).
struct TItemPixels {
  const driver::Picture* Shot;
  TRect Window;
  TRect Item;
  int Count(uint32_t rgb, int fromX = 0) const {
    int n = 0;
    for (int y = Item.Top; y < Item.Bottom; ++y)
      for (int x = Item.Left + fromX; x < Item.Right; ++x)
        if (Shot->At(x - Window.Left, y - Window.Top) == rgb) ++n;
    return n;
  }
  // The bounds of the pixels of one colour, relative to the item.
  TRect Bounds(uint32_t rgb) const {
    TRect b(Item.Width(), Item.Height(), 0, 0);
    for (int y = Item.Top; y < Item.Bottom; ++y)
      for (int x = Item.Left; x < Item.Right; ++x)
        if (Shot->At(x - Window.Left, y - Window.Top) == rgb) {
          b.Left = std::min(b.Left, x - Item.Left);
          b.Top = std::min(b.Top, y - Item.Top);
          b.Right = std::max(b.Right, x - Item.Left + 1);
          b.Bottom = std::max(b.Bottom, y - Item.Top + 1);
        }
    return b;
  }
};

class MenusTest : public ShownFormSuite<300, 200> {
 protected:
  static void FillImage(TCustomImageList& list, COLORREF color) {
    TBitmap image;
    image.SetSize(list.Width(), list.Height());
    image.Canvas()->Brush()->SetColor(TColor(color));
    image.Canvas()->FillRect(TRect(0, 0, list.Width(), list.Height()));
    list.AddMasked(&image, clNone);
  }
};

// A menu with an image list shows each item's image beside its caption, at
// the height the item measured; an item's own drawing handler paints its
// whole room, as tall as its measuring handler said. The keyboard selects
// an owner-drawn item (drawn again in the highlight) and chooses it.
TEST_F(MenusTest, AnOwnerDrawnPopupShowsItsItemsAsTheyMeasureAndDrawThemselves) {
  constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200), kGreen = RGB(0, 160, 0);
  TImageList images(nullptr);
  images.SetSize(16, 22);
  FillImage(images, kRed);
  FillImage(images, kBlue);
  TPopupMenu menu(nullptr);
  menu.SetImages(&images);
  std::vector<String> clicked;
  const auto click = [&](TObject* sender) { clicked.push_back(static_cast<TMenuItem*>(sender)->Caption()); };
  menu.Add("Rouge", click)->SetImageIndex(0);
  TMenuItem* blue = menu.Add("Bleu", click);
  blue->SetImageIndex(1);
  blue->SetChecked(true);
  menu.Add("Coche", click)->SetChecked(true);
  TMenuItem* grey = menu.Add("Gris", click);
  grey->SetImageIndex(0);
  grey->SetEnabled(false);
  menu.Add("-");
  TMenuItem* drawn = menu.Add("Vert", click);
  drawn->OnMeasureItem = [](TMenuItem*, TCanvas*, int& width, int& height) {
    width = 90;
    height = 30;
  };
  drawn->OnDrawItem = [&](TMenuItem*, TCanvas* canvas, const TRect& rect, bool) {
    canvas->Brush()->SetColor(TColor(kGreen));
    canvas->FillRect(rect);
  };
  for (int i = 0; i < menu.Count(); ++i) EXPECT_TRUE(menu.Items(i)->IsOwnerDrawn()) << i;

  driver::Picture first, selected;
  TRect window;
  std::vector<TRect> items;
  TInsideMenu inside({
      // Once the last item has been drawn, the menu is whole on the
      // screen; Down selects the first item.
      {[](const DRAWITEMSTRUCT& d) { return d.itemID == 6; },
       [&] {
         HWND popup = ShownMenu();
         RECT bounds{};
         GetWindowRect(popup, &bounds);
         window = TRect(bounds);
         for (int i = 0; i < 6; ++i) items.push_back(ItemRect(popup, i));
         first = Shown(popup);
         real_input::Key(VK_DOWN);
       }},
      {[](const DRAWITEMSTRUCT& d) { return d.itemID == 1 && (d.itemState & ODS_SELECTED); },
       [&] {
         selected = Shown(ShownMenu());
         real_input::Key(VK_RETURN);
       }},
  });
  menu.Popup(form->Left() + 20, form->Top() + 20);
  ASSERT_EQ(inside.Ran(), 2u) << real_input::InputState();
  EXPECT_EQ(clicked, std::vector<String>{"Rouge"});

  ASSERT_EQ(items.size(), 6u);
  // Heights as measured: the caption's line or the image with a margin of
  // 4; the handler's 30.
  EXPECT_EQ(items[0].Height(), 22 + 4);
  EXPECT_EQ(items[1].Height(), 22 + 4);
  EXPECT_EQ(items[5].Height(), 30);

  const TItemPixels red{&first, window, items[0]};
  const TItemPixels blueItem{&first, window, items[1]};
  const TItemPixels green{&first, window, items[5]};
  // Each image whole, once, in its own item, in the middle of its height.
  const TRect redImage = red.Bounds(Rgb(TColor(kRed)));
  EXPECT_EQ(redImage.Width(), 16);
  EXPECT_EQ(redImage.Height(), 22);
  EXPECT_EQ(redImage.Top, 2);
  EXPECT_EQ(blueItem.Bounds(Rgb(TColor(kBlue))).Height(), 22);
  EXPECT_EQ(red.Count(Rgb(TColor(kBlue))), 0);
  // Captions in the menu's text colour right of the images, on the menu's
  // background.
  const uint32_t menuBack = Rgb(clMenu), menuText = Rgb(clMenuText);
  EXPECT_GT(red.Count(menuText, redImage.Right), 10);
  EXPECT_GT(red.Count(menuBack, redImage.Right), red.Count(menuText, redImage.Right));
  // A checked item without an image shows a check mark in the image
  // column; with one, the image is framed (the frame darker than the
  // background) and stays whole.
  const TItemPixels checkColumn{&first, window,
                                TRect(items[2].Left, items[2].Top, items[2].Left + redImage.Right, items[2].Bottom)};
  EXPECT_GT(checkColumn.Count(menuText), 4);
  EXPECT_EQ(blueItem.Bounds(Rgb(TColor(kBlue))).Width(), 16);
  // The handler's item: green all over.
  EXPECT_EQ(green.Count(Rgb(TColor(kGreen))), items[5].Width() * items[5].Height());
  // A disabled item: its image as an embossed outline, its caption grey.
  const TItemPixels greyed{&first, window, items[3]};
  EXPECT_EQ(greyed.Count(Rgb(TColor(kRed))), 0);
  const TItemPixels greyColumn{&first, window,
                               TRect(items[3].Left, items[3].Top, items[3].Left + redImage.Right, items[3].Bottom)};
  EXPECT_EQ(greyColumn.Bounds(Rgb(clBtnShadow)), redImage);
  EXPECT_GT(greyed.Count(Rgb(clGrayText), redImage.Right), 10);
  EXPECT_EQ(greyed.Count(menuText), 0);

  // Selected, the first item is drawn again in the highlight, its image
  // kept; the others stay as they were.
  const TItemPixels redSelected{&selected, window, items[0]};
  EXPECT_EQ(redSelected.Bounds(Rgb(TColor(kRed))), redImage);
  EXPECT_GT(redSelected.Count(Rgb(clHighlight)), items[0].Width() * items[0].Height() / 2);
  EXPECT_GT(redSelected.Count(Rgb(clHighlightText), redImage.Right), 10);
  const TItemPixels blueAfter{&selected, window, items[1]};
  EXPECT_EQ(blueAfter.Count(Rgb(clHighlight)), 0);
}

}  // namespace
