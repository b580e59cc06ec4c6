// The memo editor under Wine: its lines and its edit value, replaced text
// with reversed line breaks, the one-line display text, a height measured
// in lines, and real input on a read-only memo with a vertical scroll bar
// (the wheel, the container's scroll bar, selecting and copying, typing
// refused); the wheel's events before the lines scroll; lines read from a
// form stream, Escape, drags over the lines and Enter in an embedded memo; Tab asked for and typed only where the
// memo takes tabs; clicks and double clicks in the text.
#include <gtest/gtest.h>

#include <imm.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors/vxVariants.h"
#include "editors_ext/vxMemo.h"
#include "editors/vxComboBox.h"
#include "editors/vxTextEdit.h"
#include "editors/ActionTakingBinding.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"
#include "platform/FormStreams.h"
#include "platform/ui/Actions.h"
#include "platform/ui/ControlClasses.h"
#include "foundation/vxContainerViewInfo.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"

namespace {

using real_input::Chord;
using real_input::Key;
using real_input::Keys;
using real_input::MouseAt;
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
  static String InnerTextOf(TvxMemo& memo) { return memo.QueryInnerMemo()->GetText(); }
  int FirstVisibleLine() { return int(SendMessageA(Inner(), EM_GETFIRSTVISIBLELINE, 0, 0)); }
  String InnerText() { return memo_->QueryInnerMemo()->GetText(); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TvxMemo* memo_;
};

// The module registers the memo with its description and its filter
// helper; its end takes back the filter helper alone.
TEST_F(MemoTest, TheModuleRegistersTheMemoAndItsFilterHelper) {
  TvxRegisteredClasses& registry = vxRegisteredEditPropertiesList();
  const int index = registry.IndexOf(TvxMemoProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry.Descriptions(index), "Memo|Represents an edit control that allows editing memo data");
  EXPECT_EQ(vxFilterEditsController().FindHelper(TvxMemoProperties::ClassInfo()), TvxFilterMemoHelper::ClassInfo());
  vxMemoFinalize();
  EXPECT_NE(vxFilterEditsController().FindHelper(TvxMemoProperties::ClassInfo()), TvxFilterMemoHelper::ClassInfo());
  EXPECT_GE(registry.IndexOf(TvxMemoProperties::ClassInfo()), 0);
  vxMemoInitialize();
  EXPECT_EQ(vxFilterEditsController().FindHelper(TvxMemoProperties::ClassInfo()), TvxFilterMemoHelper::ClassInfo());
}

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

// New system settings bring the scroll bars in step once the messages of
// the moment are through; another font and another enabled state bring
// them in step at once, with nothing left for later.
TEST_F(MemoTest, TheScrollBarsFollowSettingsLaterAndFontsAtOnce) {
  auto refreshPosted = [&] {
    MSG m;
    return PeekMessageA(&m, memo_->Handle(), VXM_SYNCSCROLLBARS, VXM_SYNCSCROLLBARS, PM_REMOVE) != 0;
  };
  Pump();
  ASSERT_FALSE(refreshPosted());
  SendMessageA(memo_->Handle(), CM_WININICHANGE, 0, 0);
  EXPECT_TRUE(refreshPosted());
  memo_->Properties()->SetScrollBars(ssVertical);
  memo_->QueryInnerMemo()->SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12");
  Pump();
  ASSERT_NE(memo_->VScrollBar(), nullptr);
  memo_->SetEnabled(false);
  EXPECT_FALSE(refreshPosted());
  memo_->SetEnabled(true);
  memo_->Font()->SetHeight(-19);
  EXPECT_FALSE(refreshPosted());
  EXPECT_TRUE(memo_->VScrollBar()->Visible());
}

// Text put in at the caret goes to the native memo in place of the
// selection. Focused, the maximum length counts the text before the caret
// and the text put in, not what follows: the native memo takes what fits
// and loses none of the text after the caret.
TEST_F(MemoTest, TextPutInAtTheCaretKeepsWhatFollows) {
  memo_->Properties()->SetMaxLength(5);
  memo_->SetFocus();
  Pump();
  struct Case {
    const char* text;
    int caret;
    const char* after;
  } const cases[] = {{"abcd", 2, "abxcd"}, {"abcd", 4, "abcdx"}, {"abcde", 5, "abcde"}, {"ab", 1, "axyzb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    memo_->SetEditValue(Variant(String(c.text)));
    memo_->SetSelection(c.caret, 0);
    memo_->ApplyTypedText("xyz", false);
    EXPECT_EQ(InnerText(), c.after);
  }
  // Unfocused, the text put in is the edit value at once.
  TEdit other(nullptr);
  other.SetParent(&form_);
  other.SetBounds(20, 200, 60, 21);
  other.SetFocus();
  Pump();
  ASSERT_FALSE(memo_->IsFocusedWithInner());
  memo_->SetEditValue(Variant(String("12")));
  memo_->SetSelection(2, 0);
  memo_->InsertTextAtCaret("34");
  EXPECT_EQ(VarToStr(memo_->GetEditValue()), "1234");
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
  const TRect client = memo_->GetViewInfo()->ClientRect;
  EXPECT_GE(client.Height(), vxMemoLinesHeight(3, zg.cy, false));
  EXPECT_LT(memo_->Height(), 120);
}

// EM_SETSEL fires the inner memo's OnSelChange once the selection is set;
// the helper's selection-change event is that one.
TEST_F(MemoTest, SettingTheSelectionFiresOnSelChange) {
  auto* inner = dynamic_cast<TvxCustomInnerMemo*>(memo_->InnerControl());
  ASSERT_NE(inner, nullptr);
  memo_->SetEditValue(Variant(String("one two")));
  std::vector<std::pair<int, int>> seen;
  memo_->QueryInnerMemo()->SetOnSelectionChange([&](TObject* sender) {
    EXPECT_EQ(sender, inner);
    seen.emplace_back(inner->SelStart(), inner->SelLength());
  });
  EXPECT_TRUE(inner->OnSelChange);
  SendMessageA(Inner(), EM_SETSEL, 4, 7);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(4, 3));
  inner->OnSelChange = nullptr;
  SendMessageA(Inner(), EM_SETSEL, 0, 0);
  EXPECT_EQ(seen.size(), 1u);
}

// A text that ends in a line break measures as its lines; only the size
// used by auto-sizing counts the empty line after the break.
TEST_F(MemoTest, ALastLineBreakCountsInTheAutoSizeOnly) {
  std::unique_ptr<TvxCustomEditViewData> data = memo_->Properties()->CreateViewDataObject(static_cast<TvxCustomEditStyle*>(memo_->Style()), false);
  TvxScreenCanvas* canvas = vxScreenCanvasInstance();
  const auto height = [&](const char* text, bool autoSize) {
    return data->CalculateEditSize(canvas, Variant(String(text)), TvxEditSizeProperties{-1, 0, 200}, nullptr,
                                   autoSize).cy;
  };
  const int one = height("one", false), two = height("one\r\ntwo", false);
  ASSERT_GT(two, one);
  const struct {
    const char* text;
    bool autoSize;
    int expected;
  } cases[] = {
      {"one\r\n", false, one}, {"one\n", false, one}, {"one", true, one},
      {"one\r\n", true, two},  {"one\r", true, two},
  };
  for (const auto& c : cases) EXPECT_EQ(height(c.text, c.autoSize), c.expected) << c.text << " " << c.autoSize;
  canvas->ReleaseScreenDC();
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

// The wheel over the lines comes to the memo's OnMouseWheel, then to its
// OnMouseWheelDown, before the lines scroll: handled by either, they stay
// where they are.
TEST_F(MemoTest, TheWheelEventsComeBeforeTheLinesScroll) {
  memo_->Properties()->SetScrollBars(ssVertical);
  String text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  memo_->Lines()->SetText(text);
  Pump();
  const TPoint at = memo_->ClientToScreen(TPoint(40, 30));
  MouseTo(at, true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Inner(); }));
  std::vector<std::string> events;
  enum { kNobody, kWheel, kDirection } takenBy = kNobody;
  memo_->OnMouseWheel = [&](TObject* sender, TShiftState, int delta, TPoint p, bool& handled) {
    EXPECT_EQ(sender, memo_);
    EXPECT_EQ(p, at);
    events.push_back("wheel " + std::to_string(delta) + " at line " + std::to_string(FirstVisibleLine()));
    handled = takenBy == kWheel;
  };
  memo_->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
    events.push_back("down at line " + std::to_string(FirstVisibleLine()));
    handled = takenBy == kDirection;
  };
  const std::vector<std::string> both{"wheel -120 at line 0", "down at line 0"};
  for (auto by : {kWheel, kDirection}) {
    events.clear();
    takenBy = by;
    real_input::Wheel(at, -WHEEL_DELTA);
    Pump();
    EXPECT_EQ(events, by == kWheel ? std::vector<std::string>{both[0]} : both);
    EXPECT_EQ(FirstVisibleLine(), 0);
  }
  events.clear();
  takenBy = kNobody;
  real_input::Wheel(at, -WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return FirstVisibleLine() > 0; }));
  EXPECT_EQ(events, both);
}

// What another program sends the native memo while the editor has the
// focus asks the editor's leave: a replacement and a clear are dropped when
// the editor refuses, IME input asks; a read-only memo ignores a clear and
// takes a replacement.
TEST_F(MemoTest, ChangesFromOutsideAskTheEditorsLeave) {
  bool allow = false;
  int asked = 0;
  memo_->OnEditing = [&](TObject*, bool& canEdit) {
    ++asked;
    canEdit = allow;
  };
  memo_->SetEditValue(Variant(String("alpha beta")));
  MouseTo(memo_->ClientToScreen(TPoint(40, 30)), true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Inner(); }));
  SendMessageA(Inner(), EM_SETSEL, 0, 5);
  SendMessageA(Inner(), EM_REPLACESEL, TRUE, LPARAM("gamma"));
  EXPECT_EQ(InnerText(), "alpha beta");
  SendMessageA(Inner(), EM_SETSEL, 0, 6);
  SendMessageA(Inner(), WM_CLEAR, 0, 0);
  EXPECT_EQ(InnerText(), "alpha beta");
  const int before = asked;
  SendMessageA(Inner(), WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
  EXPECT_GT(asked, before);

  allow = true;
  SendMessageA(Inner(), EM_SETSEL, 0, 5);
  SendMessageA(Inner(), EM_REPLACESEL, TRUE, LPARAM("gamma"));
  EXPECT_EQ(InnerText(), "gamma beta");
  SendMessageA(Inner(), EM_SETSEL, 0, 6);
  SendMessageA(Inner(), WM_CLEAR, 0, 0);
  EXPECT_EQ(InnerText(), "beta");

  memo_->Properties()->SetReadOnly(true);
  SendMessageA(Inner(), EM_SETSEL, 0, 2);
  SendMessageA(Inner(), WM_CLEAR, 0, 0);
  EXPECT_EQ(InnerText(), "beta");
  // A read-only memo takes a replacement even when the editor refuses.
  allow = false;
  SendMessageA(Inner(), EM_SETSEL, 0, 4);
  SendMessageA(Inner(), EM_REPLACESEL, TRUE, LPARAM("delta"));
  EXPECT_EQ(InnerText(), "delta");
}

// The text that a value set by code shows is no change of the user's: the
// events it raises are the value's, not those of the text put in. A cut
// copies the selection and then deletes it as a deletion does, asking the
// editor's leave.
TEST_F(MemoTest, ValueSetByCodeAndCutThroughTheMemo) {
  int changes = 0, valueChanges = 0;
  memo_->Properties()->OnChange = [&](TObject*) { ++changes; };
  memo_->Properties()->OnEditValueChanged = [&](TObject*) { ++valueChanges; };
  memo_->SetEditValue(Variant(String("alpha beta")));
  EXPECT_EQ(InnerText(), "alpha beta");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(valueChanges, 1);

  bool allow = false;
  memo_->OnEditing = [&](TObject*, bool& canEdit) { canEdit = allow; };
  MouseTo(memo_->ClientToScreen(TPoint(40, 30)), true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Inner(); }));
  SendMessageA(Inner(), EM_SETSEL, 0, 5);
  Chord(VK_CONTROL, 'X');
  Pump();
  EXPECT_EQ(InnerText(), "alpha beta");
  allow = true;
  SendMessageA(Inner(), EM_SETSEL, 6, 10);
  Chord(VK_CONTROL, 'X');
  ASSERT_TRUE(PumpUntil([&] { return ClipboardText() == "beta"; }));
  EXPECT_EQ(InnerText(), "alpha ");
  EXPECT_EQ(VarToStr(memo_->GetEditValue()), "alpha beta");
  EXPECT_EQ(changes, 1);
}

// An action with no handler of its own goes to the focused memo, which
// hands it to its editor's data binding; one with a handler runs it; with
// the focus elsewhere nothing takes it.
TEST_F(MemoTest, AnActionWithoutHandlerReachesTheDataBinding) {
  static const TvxEditClassInfo bound(
      "TvxBoundMemo", TvxMemo::ClassInfo(), {}, {}, TvxMemoProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerMemo(owner); },
      [](TvxCustomEdit* edit) { return std::make_unique<TActionTakingBinding>(edit); });
  auto* memo = new TvxCustomMemo(&form_, &bound);
  memo->SetParent(&form_);
  memo->SetBounds(20, 150, 200, 60);
  auto* binding = static_cast<TActionTakingBinding*>(memo->DataBinding());
  TAction post(nullptr);
  MouseTo(memo->ClientToScreen(TPoint(20, 20)), true);
  ASSERT_TRUE(PumpUntil([&] { return memo->IsFocusedWithInner(); }));
  EXPECT_TRUE(post.Execute());
  EXPECT_TRUE(post.Update());
  ASSERT_EQ(binding->executed.size(), 1u);
  EXPECT_EQ(binding->executed[0], &post);
  // Executing brings the action up to date first.
  EXPECT_EQ(binding->updated.size(), 2u);
  int ran = 0;
  post.OnExecute = [&](TObject*) { ++ran; };
  EXPECT_TRUE(post.Execute());
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(binding->executed.size(), 1u);
  post.OnExecute = nullptr;
  MouseTo(memo_->ClientToScreen(TPoint(20, 20)), true);
  ASSERT_TRUE(PumpUntil([&] { return memo_->IsFocusedWithInner(); }));
  EXPECT_FALSE(post.Execute());
  EXPECT_EQ(binding->executed.size(), 1u);
}

// The lines a form stream holds are the value of the memo read from it,
// before and after its window is made; a memo stored without lines keeps
// the value it had.
TEST_F(MemoTest, LinesReadFromAFormStreamAreItsValue) {
  RegisterControlClasses();
  auto readBack = [](const char* text, TForm& back) {
    TForm source(nullptr);
    auto* memo = new TvxMemo(&source);
    memo->SetName("Agreement");
    memo->SetParent(&source);
    memo->Lines()->SetText(text);
    TMemoryStream s;
    TWriter(s).WriteRootComponent(source);
    s.SetPosition(0);
    ReadComponentTree(s, back);
    auto* loaded = dynamic_cast<TvxMemo*>(back.FindComponent("Agreement"));
    EXPECT_TRUE(loaded);
    return loaded;
  };
  // Each line the memo reads keeps its own line break (the platform's
  // memo), the last one too.
  TForm back(nullptr);
  TvxMemo* loaded = readBack("one\r\ntwo\r\nthree", back);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(VarToStr(loaded->GetEditValue()), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(InnerTextOf(*loaded), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(loaded->Lines()->Count(), 3);
  TForm empty(nullptr);
  TvxMemo* none = readBack("", empty);
  ASSERT_TRUE(none);
  EXPECT_TRUE(VarIsNull(none->GetEditValue()));
}

// Escape in a memo the user has changed takes the change back; in an
// unchanged one it goes on to the form, whose cancel button takes it.
TEST_F(MemoTest, EscapeRevertsOrReachesTheCancelButton) {
  TButton cancel(nullptr);
  cancel.SetParent(&form_);
  cancel.SetBounds(330, 20, 70, 24);
  cancel.SetCancel(true);
  int cancels = 0;
  cancel.OnClick = [&](TObject*) { ++cancels; };
  // The value the memo has as the focus comes in is the one Escape restores.
  cancel.SetFocus();
  memo_->SetEditValue(Variant(String("ab")));
  memo_->SetFocus();
  Pump();
  real_input::Type("c");
  ASSERT_TRUE(PumpUntil([&] { return InnerText().find('c') != String::npos; }));
  ASSERT_TRUE(memo_->ModifiedAfterEnter());
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return InnerText() == "ab"; })) << InnerText() << " " << VarToStr(memo_->GetEditValue());
  Pump();
  EXPECT_EQ(cancels, 0);
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return cancels == 1; }));
  EXPECT_EQ(InnerText(), "ab");

  // In place the memo asks for every key, but not for Escape: that goes
  // on to the form too.
  TvxMemo embedded(nullptr, true);
  embedded.SetParent(&form_);
  embedded.SetBounds(20, 150, 300, 80);
  embedded.SetEditValue(Variant(String("cd")));
  embedded.SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == embedded.InnerControl()->Handle(); }));
  EXPECT_NE(SendMessageA(embedded.InnerControl()->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return cancels == 2; }));
}

// A control dragged over the lines and dropped there reaches the memo's
// own OnDragOver and OnDragDrop, at the point in the memo's coordinates.
TEST_F(MemoTest, DragOverTheLinesIsOneOverTheMemo) {
  TPanel source(nullptr);
  source.SetParent(&form_);
  source.SetBounds(330, 60, 40, 40);
  std::vector<TPoint> over;
  TPoint dropped(-1, -1);
  memo_->OnDragOver = [&](TObject*, TObject* from, int x, int y, TDragState, bool& accept) {
    over.push_back(TPoint(x, y));
    accept = from == &source;
  };
  memo_->OnDragDrop = [&](TObject*, TObject*, int x, int y) { dropped = TPoint(x, y); };
  const TPoint at(60, 40);
  ASSERT_EQ(WindowFromPoint(POINT{memo_->ClientToScreen(at).X, memo_->ClientToScreen(at).Y}), Inner());
  MouseAt(source.ClientToScreen(TPoint(20, 20)), MOUSEEVENTF_LEFTDOWN);
  Pump();
  source.BeginDrag(true);
  MouseAt(memo_->ClientToScreen(at));
  ASSERT_TRUE(PumpUntil([&] { return !over.empty(); }));
  MouseAt(memo_->ClientToScreen(at), MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return dropped.X >= 0; }));
  EXPECT_EQ(over.back(), at);
  EXPECT_EQ(dropped, at);
}

// Embedded in a host, the Enter that makes a new line (plain Enter with
// WantReturns, Ctrl+Enter without) stays in the memo, unheard by the host;
// the other one is the host's, which takes it.
TEST_F(MemoTest, EmbeddedMemoKeepsTheEnterThatMakesANewLine) {
  TvxMemo embedded(nullptr, true);
  embedded.SetParent(&form_);
  embedded.SetBounds(20, 150, 300, 80);
  std::vector<uint16_t> hostKeys;
  embedded.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    hostKeys.push_back(key);
    if (key == VK_RETURN) key = 0;
  };
  const struct {
    bool wantReturns, ctrl, newLine;
  } cases[] = {{true, false, true}, {true, true, false}, {false, true, true}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wantReturns << c.ctrl);
    embedded.Properties()->SetWantReturns(c.wantReturns);
    embedded.SetEditValue(Variant(String("ab")));
    embedded.SetFocus();
    Pump();
    SendMessageA(embedded.InnerControl()->Handle(), EM_SETSEL, 2, 2);
    hostKeys.clear();
    if (c.ctrl)
      Keys({{VK_CONTROL, false}, {VK_RETURN, false}, {VK_RETURN, true}, {VK_CONTROL, true}});
    else
      Key(VK_RETURN);
    Pump();
    const String text = embedded.QueryInnerMemo()->GetText();
    EXPECT_EQ(text.find("\r\n") != String::npos, c.newLine) << text;
    EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), uint16_t(VK_RETURN)), c.newLine ? 0 : 1);
  }
}

// The keys the memo asks for come through its container: characters
// always, Tab where it takes tabs (the property, or in place).
TEST_F(MemoTest, TheMemoAsksForTabWhereItTakesTabs) {
  TvxMemo inplace(nullptr, true);
  inplace.SetParent(&form_);
  inplace.SetBounds(20, 150, 300, 80);
  const struct {
    TvxMemo* memo;
    bool wantTabs, tab;
  } cases[] = {{memo_, false, false}, {memo_, true, true}, {&inplace, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.memo == memo_) << c.wantTabs);
    c.memo->Properties()->SetWantTabs(c.wantTabs);
    const LRESULT codes = SendMessageA(c.memo->InnerControl()->Handle(), WM_GETDLGCODE, 0, 0);
    EXPECT_NE(codes & DLGC_WANTCHARS, 0);
    EXPECT_EQ((codes & DLGC_WANTTAB) != 0, c.tab);
  }
}


// A memo that takes tabs works in in-place mode, asked through the editor
// base, as one made in place does; it is embedded (in place) only when made
// in place. On a form it takes a real Tab as text, and still sizes by its
// lines, selects all on entry with AutoSelect and lets its OnKeyDown hear
// Enter.
TEST_F(MemoTest, TakingTabsIsInplaceModeWithoutEmbedding) {
  TvxMemo inplace(nullptr, true);
  inplace.SetParent(&form_);
  inplace.SetBounds(20, 150, 300, 80);
  const struct {
    TvxMemo* memo;
    bool wantTabs, inplaceMode, embedded;
  } cases[] = {{memo_, false, false, false},
               {memo_, true, true, false},
               {&inplace, false, true, true},
               {&inplace, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.memo == memo_) << c.wantTabs);
    c.memo->Properties()->SetWantTabs(c.wantTabs);
    c.memo->Properties()->SetVisibleLineCount(1);
    c.memo->Properties()->SetAutoSelect(true);
    TvxCustomEdit* edit = c.memo;
    EXPECT_EQ(edit->IsInplaceMode(), c.inplaceMode);
    EXPECT_EQ(edit->IsEmbeddedEditor(), c.embedded);
    EXPECT_EQ(edit->IsAutoSizeActive(), !c.embedded);
    EXPECT_EQ(c.memo->QueryInnerTextEdit()->GetAutoSelect(), !c.embedded);
    c.memo->Properties()->SetVisibleLineCount(0);
    c.memo->Properties()->SetAutoSelect(false);
  }

  memo_->Properties()->SetWantTabs(true);
  std::vector<uint16_t> heard;
  memo_->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { heard.push_back(key); };
  memo_->SetEditValue(Variant(String("ab")));
  memo_->SetFocus();
  Pump();
  SendMessageA(Inner(), EM_SETSEL, 1, 1);
  Key(VK_TAB);
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(InnerText(), "a\t\r\nb");
  EXPECT_EQ(GetFocus(), Inner());
  EXPECT_EQ(heard, (std::vector<uint16_t>{VK_TAB, VK_RETURN}));
}


// Under real input, Tab types a tab where the memo takes tabs and moves
// the focus on where it does not; Ctrl+Tab types none.
TEST_F(MemoTest, TabTypesATabWhereTheMemoTakesTabsAndMovesOnElsewhere) {
  TEdit next(&form_);
  next.SetParent(&form_);
  next.SetBounds(20, 160, 300, 24);
  // The memo's OnKeyUp hears Tab's release where the memo takes tabs.
  int tabReleases = 0;
  memo_->OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { tabReleases += key == VK_TAB; };
  const struct {
    bool wantTabs, ctrl, typed, movesOn;
  } cases[] = {{true, false, true, false}, {false, false, false, true}, {true, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wantTabs << c.ctrl);
    tabReleases = 0;
    memo_->Properties()->SetWantTabs(c.wantTabs);
    memo_->SetEditValue(Variant(String("ab")));
    memo_->SetFocus();
    Pump();
    SendMessageA(Inner(), EM_SETSEL, 1, 1);
    if (c.ctrl)
      Keys({{VK_CONTROL, false}, {VK_TAB, false}, {VK_TAB, true}, {VK_CONTROL, true}});
    else
      Key(VK_TAB);
    Pump();
    const String text = c.typed ? String("a\tb") : String("ab");
    EXPECT_EQ(InnerText(), text);
    EXPECT_EQ(GetFocus(), c.movesOn ? next.Handle() : Inner());
    EXPECT_EQ(tabReleases, c.wantTabs ? 1 : 0);
  }
}


// A click in the text is the editor's click and a double click its double
// click (the second press clicks again), for the text edit and the memo
// alike; the combo box raises no OnClick on a mouse click, only its double
// click.
TEST_F(MemoTest, ClicksInTheTextAreTheEditorsOwn) {
  TvxTextEdit edit(&form_);
  edit.SetParent(&form_);
  edit.SetBounds(20, 160, 300, 24);
  edit.SetEditValue(Variant(String("word")));
  TvxComboBox combo(&form_);
  combo.SetParent(&form_);
  combo.SetBounds(20, 200, 300, 24);
  combo.SetEditValue(Variant(String("word")));
  memo_->SetEditValue(Variant(String("word")));
  Pump();
  const struct {
    const char* name;
    TvxCustomTextEdit* editor;
    int clicks;        // after one click
    int clicksAfter;   // after the double click that follows
  } cases[] = {{"text edit", &edit, 1, 2}, {"memo", memo_, 1, 2}, {"combo box", &combo, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int clicks = 0, doubleClicks = 0;
    c.editor->OnClick = [&](TObject*) { ++clicks; };
    c.editor->OnDblClick = [&](TObject*) { ++doubleClicks; };
    const TPoint p = c.editor->InnerControl()->ClientToScreen(TPoint(8, 8));
    MouseTo(p, true);
    Pump();
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(doubleClicks, 0);
    MouseAt(p, MOUSEEVENTF_LEFTDOWN);
    MouseAt(p, MOUSEEVENTF_LEFTUP);
    Pump();
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(clicks, c.clicksAfter);
    c.editor->OnClick = nullptr;
    c.editor->OnDblClick = nullptr;
  }
}

}  // namespace

// The container's bars follow the native memo's when it reports a scroll,
// whatever made it scroll: a message from elsewhere, with nothing else
// run in between.
TEST_F(MemoTest, TheBarsFollowTheMemosReportedScrolls) {
  memo_->Properties()->SetScrollBars(ssBoth);
  memo_->Properties()->SetWordWrap(false);
  String text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + " " + std::string(80, 'w') + "\r\n";
  memo_->Lines()->SetText(text);
  Pump();
  ASSERT_TRUE(memo_->VScrollBar() && memo_->HScrollBar());
  ASSERT_TRUE(memo_->VScrollBar()->IsShown());
  SendMessageA(Inner(), EM_LINESCROLL, 0, 7);
  EXPECT_EQ(FirstVisibleLine(), 7);
  EXPECT_EQ(memo_->VScrollBar()->Position(), GetScrollPos(Inner(), SB_VERT));
  EXPECT_GT(memo_->VScrollBar()->Position(), 0);
  SendMessageA(Inner(), EM_LINESCROLL, 12, 0);
  EXPECT_GT(GetScrollPos(Inner(), SB_HORZ), 0);
  EXPECT_EQ(memo_->HScrollBar()->Position(), GetScrollPos(Inner(), SB_HORZ));
}

// The text a value shows is set with the change events held and its
// OnChange dropped, also inside a hold of the caller's: the caller's
// unlock fires no OnChange for it.
TEST_F(MemoTest, TextShownForAValueFiresNoOnChangeInsideAHold) {
  int changes = 0;
  memo_->Properties()->OnChange = [&](TObject*) { ++changes; };
  memo_->LockChangeEvents(true);
  memo_->QueryInnerMemo()->SetText("held");
  memo_->LockChangeEvents(false);
  EXPECT_EQ(InnerText(), "held");
  EXPECT_EQ(changes, 0);
  // Typed text still reports its change.
  MouseTo(memo_->ClientToScreen(TPoint(40, 30)), true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Inner(); }));
  Key('X');
  ASSERT_TRUE(PumpUntil([&] { return changes == 1; }));
}

// A new window takes its text again through the lines: a value set before
// the window shows in its lines, and text the native memo was given before
// its window becomes the value.
TEST_F(MemoTest, ANewWindowTakesItsTextThroughTheLines) {
  auto* early = new TvxMemo(&form_);
  early->SetEditValue(Variant(String("a\r\nb")));
  EXPECT_FALSE(early->InnerControl()->HandleAllocated());
  early->SetParent(&form_);
  early->SetBounds(20, 150, 200, 60);
  Pump();
  ASSERT_TRUE(early->InnerControl()->HandleAllocated());
  ASSERT_EQ(early->Lines()->Count(), 2);
  EXPECT_EQ(early->Lines()->Strings(1), "b");
  EXPECT_EQ(VarToStr(early->GetEditValue()), "a\r\nb");


  // A new window in the middle of the user's change keeps it a change.
  MouseTo(early->ClientToScreen(TPoint(20, 20)), true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == early->InnerControl()->Handle(); }));
  Key('X');
  ASSERT_TRUE(PumpUntil([&] { return early->ModifiedAfterEnter(); }));
  const String typed = InnerTextOf(*early);
  early->Properties()->SetScrollBars(ssVertical);
  Pump();
  EXPECT_EQ(InnerTextOf(*early), typed);
  EXPECT_TRUE(early->ModifiedAfterEnter());
}

// A key that changed neither the text nor the selection goes to the
// editor's host once the native memo has had it; Up and Down are the
// memo's, and a key that moved the caret is not handed on.
TEST_F(MemoTest, KeysThatChangeNothingGoToTheHost) {
  std::vector<uint16_t> host;
  memo_->OnHostKeyDown = [&](TObject*, uint16_t& key, TShiftState) { host.push_back(key); };
  memo_->SetEditValue(Variant(String("ab")));
  MouseTo(memo_->ClientToScreen(TPoint(40, 30)), true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Inner(); }));
  SendMessageA(Inner(), EM_SETSEL, 2, 2);
  host.clear();
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Key(VK_LEFT);
  Pump();
  EXPECT_EQ(host, std::vector<uint16_t>{VK_RIGHT});
}

// A skin whose size grip is lime.
class LimeGripPainter : public TvxFlatLookAndFeelPainter {
 public:
  static const LimeGripPainter& Painter() {
    static const LimeGripPainter painter;
    return painter;
  }
  TColor VerticalGridBackgroundColor() const override { return clLime; }
};

// The native bars stay part of the memo's window: a repaint of its frame
// leaves their style bits as ScrollBars says, and their ranges. With both
// bars the square where they meet, as the system places them, moved by
// (2, 2), takes the size grip's colour.
TEST_F(MemoTest, TheNativeBarsStayAndTheirCornerTakesTheGripsColour) {
  vxGetStylePainterRegistry()->RegisterPainter("Lime grip", &LimeGripPainter::Painter(), nullptr);
  memo_->Style()->GetLookAndFeel()->SetSkinName("Lime grip");
  memo_->Properties()->SetWordWrap(false);
  String text;
  for (int i = 0; i < 30; ++i) text += "a line long enough to run past the right edge of the memo\r\n";
  memo_->SetEditValue(Variant(text));
  const LONG bothBars = WS_HSCROLL | WS_VSCROLL;
  for (const auto& [bars, styleBits] : {std::pair{ssVertical, LONG(WS_VSCROLL)}, std::pair{ssBoth, bothBars}}) {
    SCOPED_TRACE(bars == ssBoth ? "both bars" : "vertical bar");
    memo_->Properties()->SetScrollBars(bars);
    Pump();
    RedrawWindow(Inner(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(GetWindowLongA(Inner(), GWL_STYLE) & bothBars, styleBits);
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(Inner(), SB_VERT, &range));
    EXPECT_EQ(range.nMax, 30);
    // The square: across the vertical bar and down the horizontal one as
    // the system reports them, in client coordinates moved by (2, 2), as
    // much of it as lies in the window.
    SCROLLBARINFO vert{}, horz{};
    ASSERT_TRUE(vxQueryScrollBarInfo(Inner(), OBJID_VSCROLL, vert));
    ASSERT_TRUE(vxQueryScrollBarInfo(Inner(), OBJID_HSCROLL, horz));
    POINT topLeft{vert.rcScrollBar.left, horz.rcScrollBar.top};
    POINT bottomRight{vert.rcScrollBar.right, horz.rcScrollBar.bottom};
    ScreenToClient(Inner(), &topLeft);
    ScreenToClient(Inner(), &bottomRight);
    RECT window{};
    GetWindowRect(Inner(), &window);
    const TRect square(topLeft.x + 2, topLeft.y + 2, std::min<int>(bottomRight.x + 2, window.right - window.left),
                       std::min<int>(bottomRight.y + 2, window.bottom - window.top));
    TRect lime(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    HDC dc = GetWindowDC(Inner());
    for (int y = 0; y < window.bottom - window.top; ++y)
      for (int x = 0; x < window.right - window.left; ++x)
        if (GetPixel(dc, x, y) == COLORREF(ColorToRGB(clLime)))
          lime = TRect(std::min(lime.Left, x), std::min(lime.Top, y), std::max(lime.Right, x + 1),
                       std::max(lime.Bottom, y + 1));
    ReleaseDC(Inner(), dc);
    if (bars == ssBoth)
      EXPECT_EQ(lime, square);
    else
      EXPECT_EQ(lime.Right, INT_MIN);
  }
  memo_->Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("Lime grip");
}

// An auto-sized memo is VisibleLineCount rows high whatever its text: the
// empty line after a final break counts in the measure auto-sizing asks,
// and the rows beyond VisibleLineCount do not.
TEST_F(MemoTest, AnAutoSizedMemoIsItsVisibleLinesHighWithAFinalBreakToo) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, memo_->Style()->EffectiveFont()->Handle());
  SIZE zg{};
  GetTextExtentPoint32A(dc, "Zg", 2, &zg);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const auto autoHeight = [&](int lines, const char* text) {
    memo_->Properties()->SetVisibleLineCount(lines);
    memo_->SetEditValue(Variant(String(text)));
    memo_->SetBounds(20, 20, 300, 120);
    Pump();
    return memo_->Height();
  };
  const int one = autoHeight(1, "one");
  ASSERT_LT(one, 120);
  for (int lines : {1, 2, 3})
    for (const char* text : {"one", "one\r\n", "one\n", "one\r\ntwo\r\n", "a\r\nb\r\nc\r\nd\r\n"})
      EXPECT_EQ(autoHeight(lines, text), one + (lines - 1) * zg.cy) << lines << " " << text;
}
