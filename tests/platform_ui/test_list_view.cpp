// The list view with real input: an owner-data list of 10,000 rows in the
// report style sorted by clicks on its header and renamed in place with
// typed keys (Enter and Escape staying with the edit, not the form's
// buttons); stored items with small and large icons, selected by a click,
// dragged, and custom drawing and hit tests checked on the pixels the list
// paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/ui/Buttons.h"
#include "support/RealInput.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"

namespace {

using real_input::Key;
using real_input::MouseTo;
using real_input::PumpUntil;

// A list that records the drags the user begins.
class TDragRecordingListView : public TListView {
 public:
  using TListView::TListView;
  std::vector<int> dragged;

 protected:
  void BeginItemDrag(TListItem* item, TMouseButton button) override {
    if (button == mbLeft) dragged.push_back(item->Index());
  }
};

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(60, 60, 420, 340);
    list_ = new TDragRecordingListView(form_.get());
    list_->SetParent(form_.get());
    list_->SetBounds(10, 10, 380, 240);
  }
  void TearDown() override { form_.reset(); }
  void ShowAndSettle() {
    form_->Show();
    SetForegroundWindow(form_->Handle());
    real_input::Pump();
  }
  // The text the list shows in a cell, asked of the window.
  String CellText(int row, int column) {
    char buffer[64] = {};
    LVITEMA it{};
    it.iSubItem = column;
    it.pszText = buffer;
    it.cchTextMax = sizeof buffer;
    SendMessageA(list_->Handle(), LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&it));
    return buffer;
  }
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) Key(uint16_t(toupper(uint8_t(*c))));
  }

  std::unique_ptr<TForm> form_;
  TDragRecordingListView* list_ = nullptr;
};

// The left button pressed or released where the pointer is.
void Press(bool down) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &in, sizeof in);
}

struct Row {
  String Name;
  int Size;
};

TEST_F(ListViewTest, OwnerDataRowsSortByHeaderClicksAndRenameInPlace) {
  constexpr int kRows = 10000;
  std::vector<Row> rows;
  for (int i = 0; i < kRows; ++i) {
    char name[16];
    snprintf(name, sizeof name, "item %05d", i);
    rows.push_back({name, (i * 7919 + 1234) % kRows});
  }
  int requests = 0;
  list_->SetOwnerData(true);
  list_->SetViewStyle(vsReport);
  list_->OnData = [&](TObject*, TListItem* item) {
    ++requests;
    const Row& row = rows[size_t(item->Index())];
    item->SetCaption(row.Name);
    item->SubItems()->Add(std::to_string(row.Size));
  };
  TListColumn* name = list_->Columns()->Add();
  name->SetCaption("Name");
  name->SetWidth(150);
  TListColumn* size = list_->Columns()->Add();
  size->SetCaption("Size");
  size->SetWidth(100);
  size->SetAlignment(taRightJustify);
  list_->Items()->SetCount(kRows);
  // A click on a column sorts by it.
  TListColumn* sortedBy = nullptr;
  list_->OnColumnClick = [&](TObject*, TListColumn* column) {
    sortedBy = column;
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
      return column == size ? a.Size < b.Size : a.Name < b.Name;
    });
    list_->UpdateItems(0, kRows - 1);
  };
  // Enter and Escape in the edit must not reach these.
  int defaultClicks = 0, cancelClicks = 0;
  auto* ok = new TButton(form_.get());
  ok->SetParent(form_.get());
  ok->SetBounds(10, 260, 75, 25);
  ok->SetDefault(true);
  ok->OnClick = [&](TObject*) { ++defaultClicks; };
  auto* cancel = new TButton(form_.get());
  cancel->SetParent(form_.get());
  cancel->SetBounds(100, 260, 75, 25);
  cancel->SetCancel(true);
  cancel->OnClick = [&](TObject*) { ++cancelClicks; };
  ShowAndSettle();
  UpdateWindow(list_->Handle());
  EXPECT_EQ(list_->Items()->Count(), kRows);
  EXPECT_EQ(SendMessageA(list_->Handle(), LVM_GETITEMCOUNT, 0, 0), kRows);
  EXPECT_EQ(CellText(1, 0), "item 00001");
  // Only what is shown is asked for.
  EXPECT_GT(requests, 0);
  EXPECT_LT(requests, 1000);

  HWND header = list_->HeaderHandle();
  ASSERT_NE(header, nullptr);
  auto clickColumn = [&](int index) {
    RECT r{};
    SendMessageA(header, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(header, &centre);
    MouseTo(TPoint(centre), true);
  };
  clickColumn(1);
  ASSERT_TRUE(PumpUntil([&] { return sortedBy == size; }));
  EXPECT_EQ(CellText(0, 1), "0");
  EXPECT_EQ(CellText(1, 1), "1");
  EXPECT_EQ(list_->Items()->Item(0)->Caption(), rows[0].Name);
  clickColumn(0);
  ASSERT_TRUE(PumpUntil([&] { return sortedBy == name; }));
  EXPECT_EQ(CellText(0, 0), "item 00000");
  EXPECT_EQ(CellText(kRows - 1, 1), std::to_string(rows.back().Size));

  // Renaming: Enter keeps the typed text, Escape drops it.
  std::vector<int> editing;
  int edits = 0;
  list_->OnEditing = [&](TObject*, TListItem* item, bool&) { editing.push_back(item->Index()); };
  list_->OnEdited = [&](TObject*, TListItem* item, String& s) {
    ++edits;
    rows[size_t(item->Index())].Name = s;
  };
  list_->SetItemIndex(3);
  const String untouched = rows[4].Name;
  ASSERT_TRUE(list_->Items()->Item(3)->EditCaption());
  EXPECT_TRUE(list_->IsEditing());
  Type("renamed");
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !list_->IsEditing(); }));
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(rows[3].Name, "renamed");
  EXPECT_EQ(CellText(3, 0), "renamed");

  ASSERT_TRUE(list_->Items()->Item(4)->EditCaption());
  Type("x");
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !list_->IsEditing(); }));
  real_input::Pump();
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(rows[4].Name, untouched);
  EXPECT_EQ(editing, (std::vector<int>{3, 4}));
  EXPECT_EQ(defaultClicks, 0);
  EXPECT_EQ(cancelClicks, 0);

  // A search the list cannot make itself comes to the program.
  list_->OnDataFind = [&](TObject*, TItemFind find, const String& text, TPoint, void*, int, TSearchDirection, bool,
                          int& index) {
    if (find != ifPartialString) return;
    for (size_t i = 0; i < rows.size() && index < 0; ++i)
      if (rows[i].Name.compare(0, text.size(), text) == 0) index = int(i);
  };
  LVFINDINFOA find{};
  find.flags = LVFI_STRING | LVFI_PARTIAL;
  find.psz = "item 0004";
  const int found = int(SendMessageA(list_->Handle(), LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
  ASSERT_GE(found, 0);
  EXPECT_EQ(rows[size_t(found)].Name.substr(0, 9), "item 0004");
}

HIMAGELIST SolidImages(int extent, TColor color) {
  TBitmap picture;
  picture.SetSize(extent, extent);
  picture.Canvas()->Brush()->SetColor(color);
  picture.Canvas()->FillRect(TRect(0, 0, extent, extent));
  picture.Dormant();
  HIMAGELIST images = ImageList_Create(extent, extent, ILC_COLOR24, 1, 1);
  ImageList_Add(images, picture.Handle(), nullptr);
  return images;
}

// Stored items in the report style: one row drawn in bold, one in other
// colours, one drawn by the program, one cell in other colours; the painted pixels show
// them and the small icons. A click selects and focuses the row under it.
// The icon style draws the large icons.
TEST_F(ListViewTest, StoredItemsIconsSelectionAndCustomDrawingOnThePixels) {
  constexpr TColor kRed = RGBColor(200, 0, 0), kGreen = RGBColor(0, 160, 0), kYellow = RGBColor(230, 230, 0);
  constexpr TColor kBlue = RGBColor(0, 0, 230), kPurple = RGBColor(120, 0, 120);
  HIMAGELIST small = SolidImages(16, kBlue), large = SolidImages(32, kPurple);
  list_->SetSmallImages(small);
  list_->SetLargeImages(large);
  list_->SetViewStyle(vsReport);
  for (const char* caption : {"Name", "Kind"}) {
    TListColumn* column = list_->Columns()->Add();
    column->SetCaption(caption);
    column->SetWidth(120);
  }
  for (int i = 0; i < 5; ++i) {
    TListItem* item = list_->Items()->Add();
    item->SetCaption("row " + std::to_string(i));
    item->SubItems()->Add("kind " + std::to_string(i));
    item->SetImageIndex(0);
  }
  bool bold = true;
  list_->OnCustomDrawItem = [&](TCustomListView* sender, TListItem* item, TCustomDrawState, bool& defaultDraw) {
    if (item->Index() == 0 && bold) {
      sender->Canvas()->Font()->SetStyle(fsBold);
    } else if (item->Index() == 1) {
      sender->Canvas()->Brush()->SetColor(kRed);
      sender->Canvas()->Font()->SetColor(clWhite);
    } else if (item->Index() == 2) {
      sender->Canvas()->Brush()->SetColor(kGreen);
      sender->Canvas()->FillRect(item->DisplayRect(drBounds));
      defaultDraw = false;
    }
  };
  list_->OnCustomDrawSubItem = [&](TCustomListView* sender, TListItem* item, int subItem, TCustomDrawState,
                                   bool&) {
    if (item->Index() == 3 && subItem == 1) sender->Canvas()->Brush()->SetColor(kYellow);
  };
  std::vector<std::pair<int, bool>> selections;
  list_->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
    selections.push_back({item ? item->Index() : -1, selected});
  };
  ShowAndSettle();

  TBitmap shot;
  shot.SetSize(list_->ClientWidth(), list_->ClientHeight());
  auto paint = [&] { list_->PaintTo(shot.Canvas()->Handle(), 0, 0); };
  auto pixel = [&](int x, int y) { return shot.Canvas()->Pixel(x, y); };
  paint();
  const TRect label1 = list_->Items()->Item(1)->DisplayRect(drLabel);
  const TRect bounds2 = list_->Items()->Item(2)->DisplayRect(drBounds);
  const TRect icon0 = list_->Items()->Item(0)->DisplayRect(drIcon);
  RECT cell{};
  cell.top = 1;
  cell.left = LVIR_BOUNDS;
  SendMessageA(list_->Handle(), LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(pixel(label1.Right - 3, label1.Top + 2), kRed);
  EXPECT_EQ(pixel(bounds2.Right - 3, (bounds2.Top + bounds2.Bottom) / 2), kGreen);
  EXPECT_EQ(pixel(cell.right - 3, cell.top + 2), kYellow);
  EXPECT_EQ(pixel((icon0.Left + icon0.Right) / 2, (icon0.Top + icon0.Bottom) / 2), kBlue);
  EXPECT_NE(pixel(label1.Right - 3, label1.Top + 2 - label1.Height()), kRed);

  // Row 0 in bold: its text reaches further right than in the plain font.
  const TRect label0 = list_->Items()->Item(0)->DisplayRect(drLabel);
  auto textRight = [&] {
    for (int x = label0.Right - 1; x >= label0.Left; --x)
      for (int y = label0.Top; y < label0.Bottom; ++y)
        if (pixel(x, y) != clWhite) return x;
    return -1;
  };
  const int boldRight = textRight();
  bold = false;
  paint();
  EXPECT_GT(boldRight, textRight());

  EXPECT_EQ(list_->GetItemAt((label1.Left + label1.Right) / 2, (label1.Top + label1.Bottom) / 2),
            list_->Items()->Item(1));
  EXPECT_EQ(list_->GetItemAt(label1.Left + 2, bounds2.Bottom + 3 * bounds2.Height()), nullptr);

  const TRect label4 = list_->Items()->Item(4)->DisplayRect(drLabel);
  MouseTo(list_->ClientToScreen({label4.Left + 4, (label4.Top + label4.Bottom) / 2}), true);
  ASSERT_TRUE(PumpUntil([&] { return list_->Selected() == list_->Items()->Item(4); }));
  EXPECT_EQ(list_->ItemFocused(), list_->Items()->Item(4));
  EXPECT_EQ(list_->SelCount(), 1);
  EXPECT_TRUE(list_->Items()->Item(4)->Selected());
  EXPECT_EQ(selections, (std::vector<std::pair<int, bool>>{{4, true}}));

  // Pressing on a row and moving away begins a drag of that row.
  MouseTo(list_->ClientToScreen({label0.Left + 4, (label0.Top + label0.Bottom) / 2}), false);
  real_input::Pump();
  Press(true);
  MouseTo(list_->ClientToScreen({label0.Left + 60, label0.Bottom + 40}), false);
  Press(false);
  ASSERT_TRUE(PumpUntil([&] { return !list_->dragged.empty(); }));
  EXPECT_EQ(list_->dragged, std::vector<int>{0});

  list_->SetViewStyle(vsIcon);
  paint();
  const TRect bigIcon = list_->Items()->Item(3)->DisplayRect(drIcon);
  EXPECT_GE(bigIcon.Height(), 32);
  EXPECT_EQ(pixel((bigIcon.Left + bigIcon.Right) / 2, (bigIcon.Top + bigIcon.Bottom) / 2), kPurple);

  list_->SetSmallImages(nullptr);
  list_->SetLargeImages(nullptr);
  ImageList_Destroy(small);
  ImageList_Destroy(large);
}

// A double-buffered list copies its buffer over what waits for a paint;
// its column header is a window of its own that the buffer does not hold.
// A repaint of the list alone must leave the header as it stands.
TEST_F(ListViewTest, ADoubleBufferedListRepaintedAloneKeepsItsColumnHeader) {
  list_->SetViewStyle(vsReport);
  TListColumn* name = list_->Columns()->Add();
  name->SetCaption("Name");
  name->SetWidth(300);
  list_->Items()->Add()->SetCaption("row");
  list_->SetDoubleBuffered(true);
  ShowAndSettle();
  HWND header = ListView_GetHeader(list_->Handle());
  ASSERT_TRUE(header && IsWindowVisible(header));
  RedrawWindow(list_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  UpdateWindow(list_->Handle());
  real_input::Pump();
  // The caption "Name" is dark ink on the header's face; wiped, the
  // header's place holds only the list's light ground.
  RECT h;
  GetWindowRect(header, &h);
  const int width = h.right - h.left, height = h.bottom - h.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(mem, picture);
  BitBlt(mem, 0, 0, width, height, screen, h.left, h.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  int ink = 0;
  for (int x = 0; x < std::min(width, 80); ++x)
    for (int y = 0; y < height; ++y) {
      const COLORREF c = GetPixel(mem, x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) ++ink;
    }
  SelectObject(mem, old);
  DeleteObject(picture);
  DeleteDC(mem);
  EXPECT_GT(ink, 10) << "the list's copy of its buffer painted over its column header";
}

}  // namespace
