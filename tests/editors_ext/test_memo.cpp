// The memo editor under Wine: its lines and its edit value, replaced text
// with reversed line breaks, the one-line display text, a height measured
// in lines, and real input on a read-only memo with a vertical scroll bar
// (the wheel, the container's scroll bar, selecting and copying, typing
// refused).
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "editors/vxVariants.h"
#include "editors_ext/vxMemo.h"
#include "foundation/RealInput.h"

namespace {

using real_input::Key;
using real_input::Keys;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

void Wheel(int delta) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  in.mi.mouseData = DWORD(delta);
  SendInput(1, &in, sizeof in);
}

String ClipboardText() {
  String text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) text = p;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

class MemoTest : public testing::Test {
 protected:
  MemoTest() {
    vxMemoInitialize();
    form_.SetBounds(80, 80, 420, 300);
    memo_ = new TvxMemo(&form_);
    memo_->SetParent(&form_);
    memo_->SetBounds(20, 20, 300, 120);
    form_.Show();
    SetForegroundWindow(form_.Handle());
    Pump();
  }
  ~MemoTest() override { vxMemoFinalize(); }

  HWND Inner() { return memo_->InnerControl()->Handle(); }
  int FirstVisibleLine() { return int(SendMessageA(Inner(), EM_GETFIRSTVISIBLELINE, 0, 0)); }
  String InnerText() { return memo_->QueryInnerMemo()->GetText(); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TvxMemo* memo_;
};

TEST_F(MemoTest, LinesAndTheEditValueKeepInStep) {
  EXPECT_EQ(TvxMemo(nullptr).Width(), 185);
  EXPECT_EQ(TvxMemo(nullptr).Height(), 89);
  memo_->Lines()->SetText("one\r\ntwo\r\nthree");
  EXPECT_EQ(VarToStr(memo_->GetEditValue()), "one\r\ntwo\r\nthree");

  memo_->SetEditValue(Variant(String("a\r\nb")));
  ASSERT_EQ(memo_->Lines()->Count(), 2);
  EXPECT_EQ(memo_->Lines()->Strings(1), "b");

  // Reversed breaks in a replacement give two line breaks, CR LF one.
  SendMessageA(Inner(), EM_SETSEL, 1, 1);
  SendMessageA(Inner(), EM_REPLACESEL, TRUE, LPARAM("x\n\ry"));
  EXPECT_EQ(InnerText(), "ax\r\n\r\ny\r\nb");
  EXPECT_EQ(VarToStr(memo_->GetEditValue()), "ax\r\n\r\ny\r\nb");
  SendMessageA(Inner(), EM_SETSEL, 0, -1);
  SendMessageA(Inner(), EM_REPLACESEL, TRUE, LPARAM("p\r\nq"));
  EXPECT_EQ(memo_->Lines()->Count(), 2);
}

TEST_F(MemoTest, DisplayTextIsTheFirstLineUnlessTheFullTextIsAsked) {
  TvxMemoProperties* p = memo_->Properties();
  const Variant twoLines(String("first\r\nsecond"));
  EXPECT_EQ(p->GetDisplayTextFor(twoLines, false, false), "first");
  EXPECT_EQ(p->GetDisplayTextFor(twoLines, true, false), "first\r\nsecond");
  EXPECT_EQ(p->GetDisplayTextFor(Variant(String(300, 'w')), false, false), String(250, 'w'));
  EXPECT_TRUE(p->IsMultiLine());
  EXPECT_FALSE(p->AutoSelect());
  EXPECT_EQ(p->GetAlignment()->Vert(), taTopJustify);
  p->SetVisibleLineCount(-4);
  EXPECT_EQ(p->VisibleLineCount(), 0);
}

// Three lines of a 16-pixel font: at least three "Zg" rows and the text
// offsets (1 above, 3 below) inside the frame.
TEST_F(MemoTest, VisibleLineCountSetsTheHeight) {
  memo_->Style()->GetFont()->SetHeight(-13);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, memo_->Style()->GetFont()->Handle());
  SIZE zg{};
  GetTextExtentPoint32A(dc, "Zg", 2, &zg);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  memo_->Properties()->SetVisibleLineCount(3);
  Pump();
  const TRect client = memo_->EditViewInfo()->ClientRect;
  EXPECT_GE(client.Height(), vxMemoLinesHeight(3, zg.cy, false));
  EXPECT_LT(memo_->Height(), 120);
}

TEST_F(MemoTest, ReadOnlyMemoScrollsSelectsCopiesAndRefusesTyping) {
  memo_->Properties()->SetReadOnly(true);
  memo_->Properties()->SetScrollBars(ssVertical);
  String text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  memo_->Lines()->SetText(text);
  Pump();
  ASSERT_TRUE(memo_->VScrollBar());
  EXPECT_TRUE(memo_->VScrollBar()->IsShown());
  // The bar stands over the native one and takes no room of its own.
  EXPECT_LE(memo_->Width() - memo_->InnerControl()->BoundsRect().Right, 3);
  EXPECT_EQ(memo_->VScrollBar()->BoundsRect().Right, memo_->InnerControl()->BoundsRect().Right);
  EXPECT_EQ(VarToStr(memo_->GetEditValue()), InnerText());

  // A click inside focuses the memo; the wheel scrolls its lines.
  MouseTo(memo_->ClientToScreen(TPoint(40, 30)), true);
  Pump();
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Inner(); }));
  Wheel(-WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return FirstVisibleLine() > 0; }));
  const int afterWheel = FirstVisibleLine();

  // The container's bar, over the native one, scrolls the lines too.
  TvxControlScrollBar* bar = memo_->VScrollBar();
  const TPoint downArrow = bar->ClientToScreen(TPoint(bar->Width() / 2, bar->Height() - 4));
  MouseTo(downArrow, true);
  ASSERT_TRUE(PumpUntil([&] { return FirstVisibleLine() > afterWheel; }));
  EXPECT_EQ(bar->Position(), GetScrollPos(Inner(), SB_VERT));

  // Ctrl+A and Ctrl+C copy the whole text; typing changes nothing.
  Keys({{VK_CONTROL, false}, {'A', false}, {'A', true}, {VK_CONTROL, true}});
  ASSERT_TRUE(PumpUntil([&] { return memo_->GetSelectionLength() == int(InnerText().size()); }));
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  Keys({{VK_CONTROL, false}, {'C', false}, {'C', true}, {VK_CONTROL, true}});
  ASSERT_TRUE(PumpUntil([&] { return !ClipboardText().empty(); }));
  EXPECT_EQ(ClipboardText(), InnerText());
  Key('X');
  Key(VK_DELETE);
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(InnerText(), text);
  EXPECT_EQ(VarToStr(memo_->GetEditValue()), text);
}

}  // namespace
