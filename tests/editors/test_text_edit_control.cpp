// The text editor on a form under Wine, driven by real keyboard input:
// typing, the maximum length, selection, the clipboard, the value behind
// the text, the alignment of the unfocused text, and the lookup items.
#include <gtest/gtest.h>

#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors/vxTextEdit.h"
#include "foundation/RealInput.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StandardControls.h"

namespace {

using real_input::Chord;
using real_input::Key;
using real_input::Keys;
using real_input::Pump;
using real_input::Type;

// A text editor whose keys and wheel move through its lookup items, as the
// drop-down editors allow.
class TNavigatingTextEdit : public TvxTextEdit {
 public:
  using TvxTextEdit::TvxTextEdit;
  using TvxTextEdit::HandleMouseWheel;

 protected:
  bool CanNavigateLookup(int) override { return true; }
};

class TextEditControl : public ShownFormSuite<320, 160> {
 protected:
  void SetUp() override {
    edit.SetParent(form);
    edit.SetBounds(10, 10, 160, 21);
    other.SetParent(form);
    other.SetBounds(10, 60, 100, 21);
    edit.Properties()->OnChange = [this](TObject*) { changes.push_back(edit.GetDisplayText()); };
    edit.Properties()->OnEditValueChanged = [this](TObject*) { valueChanges.push_back(VarToStr(edit.GetEditValue())); };
    Pump();
  }

  void Focus() {
    edit.SetFocus();
    Pump();
    changes.clear();
    valueChanges.clear();
  }
  IvxInnerTextEdit* Inner() { return edit.QueryInnerTextEdit(); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TNavigatingTextEdit edit{nullptr};
  TEdit other{nullptr};
  std::vector<String> changes, valueChanges;
};

// Each keystroke fires OnChange and changes only the text; the value
// follows when the focus leaves, with one OnEditValueChanged. The native
// edit stops at MaxLength.
TEST_F(TextEditControl, TypingChangesTheTextAndTheValueFollowsAtExit) {
  edit.Properties()->SetMaxLength(5);
  edit.SetEditValue("x");
  Focus();
  Key(VK_END);
  Type("abcdefg");
  EXPECT_EQ(edit.GetDisplayText(), "xabcd");
  EXPECT_EQ(changes, (std::vector<String>{"xa", "xab", "xabc", "xabcd"}));
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "x");
  EXPECT_TRUE(valueChanges.empty());
  other.SetFocus();
  Pump();
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "xabcd");
  EXPECT_EQ(valueChanges, std::vector<String>{"xabcd"});
}

// The caret's character index is found on text scrolled to the left too.
TEST_F(TextEditControl, CaretIndexOnScrolledText) {
  edit.SetEditValue("");
  Focus();
  Type("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
  ASSERT_GT(SendMessageA(edit.InnerControl()->Handle(), EM_CHARFROMPOS, 0, 0) & 0xFFFF, 0);
  EXPECT_EQ(edit.FindCaretCharIndex(), 52);
  Key(VK_LEFT);
  Key(VK_LEFT);
  Pump();
  EXPECT_EQ(edit.FindCaretCharIndex(), 50);
}

// Shift+arrows select; Ctrl+C, Ctrl+X and Ctrl+V go through the clipboard
// and Ctrl+Z undoes.
TEST_F(TextEditControl, SelectionAndClipboard) {
  edit.SetEditValue("hello");
  Focus();
  Key(VK_HOME);
  Key(VK_RIGHT);
  Keys({{VK_SHIFT, false}, {VK_RIGHT, false}, {VK_RIGHT, true}, {VK_RIGHT, false}, {VK_RIGHT, true},
        {VK_RIGHT, false}, {VK_RIGHT, true}, {VK_SHIFT, true}});
  Pump();
  EXPECT_EQ(edit.GetSelectionStart(), 1);
  EXPECT_EQ(edit.GetSelectionLength(), 3);
  EXPECT_EQ(edit.GetSelectedText(), "ell");
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(Clipboard()->AsText(), "ell");
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(edit.GetDisplayText(), "ho");
  Key(VK_END);
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(edit.GetDisplayText(), "hoell");
  Chord(VK_CONTROL, 'Z');
  EXPECT_EQ(edit.GetDisplayText(), "ho");
  // WM_CLEAR deletes the selection unless the edit is read-only.
  HWND inner = edit.InnerControl()->Handle();
  edit.SetEditValue("hello");
  edit.Properties()->SetReadOnly(true);
  edit.SetSelection(0, 1);
  SendMessageA(inner, WM_CLEAR, 0, 0);
  EXPECT_EQ(edit.GetDisplayText(), "hello");
  edit.Properties()->SetReadOnly(false);
  edit.SetSelection(0, 1);
  SendMessageA(inner, WM_CLEAR, 0, 0);
  EXPECT_EQ(edit.GetDisplayText(), "ello");
}

// Inserting at the caret keeps MaxLength whether the edit is focused or
// not: what follows the caret is cut first, and an insertion that would
// leave no room before the caret changes nothing.
TEST_F(TextEditControl, InsertTextAtCaretKeepsMaxLength) {
  struct Case {
    bool focused;
    int maxLength, caret;
    const char* expected;
    int expectedCaret;
  } cases[] = {
      {true, 5, 2, "abXYc", 4},
      {false, 5, 2, "abXYc", 4},
      {false, 0, 2, "abXYcde", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "focused " << c.focused << " max " << c.maxLength);
    edit.Properties()->SetMaxLength(0);
    edit.SetEditValue("abcde");
    edit.Properties()->SetMaxLength(c.maxLength);
    if (c.focused)
      Focus();
    else
      other.SetFocus();
    Pump();
    edit.SetSelection(c.caret, 0);
    edit.InsertTextAtCaret("XY");
    EXPECT_EQ(edit.GetDisplayText(), c.expected);
    EXPECT_EQ(edit.GetSelectionStart(), c.expectedCaret);
  }
  // A text already longer than the limit leaves no room before the caret.
  edit.Properties()->SetMaxLength(0);
  edit.SetEditValue("abcdefgh");
  edit.Properties()->SetMaxLength(3);
  edit.SetSelection(6, 0);
  edit.InsertTextAtCaret("Z");
  EXPECT_EQ(edit.GetDisplayText(), "abcdefgh");
}

// The leftmost column of the inner edit where something other than the
// background is painted, -1 for none.
int FirstInkColumn(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT r{};
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  const COLORREF background = GetSysColor(COLOR_WINDOW);

  int found = -1;
  for (int x = 0; x < r.right - 1 && found < 0; ++x)
    for (int y = 0; y < r.bottom && found < 0; ++y)
      if (GetPixel(dc, x, y) != background) found = x;
  ReleaseDC(window, dc);
  return found;
}

// Right-aligned with left alignment on editing: unfocused the text stands
// at the right, focused the native edit edits it at the left.
TEST_F(TextEditControl, UnfocusedRightAlignedTextPaintsAtTheRight) {
  edit.Properties()->GetAlignment()->SetHorz(taRightJustify);
  edit.SetEditValue("ab");
  other.SetFocus();
  Pump();
  HWND inner = edit.InnerControl()->Handle();
  RECT r{};
  GetClientRect(inner, &r);
  const int unfocused = FirstInkColumn(inner);
  Focus();
  edit.SetSelection(0, 0);
  const int focused = FirstInkColumn(inner);
  EXPECT_GT(unfocused, r.right / 2);
  EXPECT_GE(focused, 0);
  EXPECT_LT(focused, r.right / 4);
}

// Password text shows as echo characters and is not copied; the window
// text of the edit answers the value to this process.
TEST_F(TextEditControl, PasswordEchoAndNoCopy) {
  edit.Properties()->SetEchoMode(eemPassword);
  edit.SetEditValue("secret");
  Focus();
  EXPECT_EQ(char(SendMessageA(edit.InnerControl()->Handle(), EM_GETPASSWORDCHAR, 0, 0)), '*');
  Clipboard()->SetAsText("before");
  edit.SelectAllText();
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(Clipboard()->AsText(), "before");
  char buffer[16] = {};
  EXPECT_EQ(SendMessageA(edit.Handle(), WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 6);
  EXPECT_STREQ(buffer, "secret");
}

// Typing completes from the lookup items with the completed tail selected;
// Up and Down move through the items and stop at the ends, as does the
// wheel.
TEST_F(TextEditControl, LookupItemsCompleteAndMoveByKeys) {
  TStringList* items = edit.Properties()->LookupItems();
  items->Add("Alpha");
  items->Add("Beta");
  items->Add("Gamma");
  edit.SetEditValue("");
  Focus();
  Type("b");
  EXPECT_EQ(edit.GetDisplayText(), "beta");
  EXPECT_EQ(edit.GetSelectionStart(), 1);
  EXPECT_EQ(edit.GetSelectionLength(), 3);
  EXPECT_TRUE(edit.InLookupTextMode());
  struct Step {
    uint16_t key;
    const char* text;
    int index;
  } steps[] = {{VK_DOWN, "Gamma", 2}, {VK_DOWN, "Gamma", 2}, {VK_UP, "Beta", 1}, {VK_UP, "Alpha", 0}, {VK_UP, "Alpha", 0}};
  for (const Step& s : steps) {
    Key(s.key);
    Pump();
    EXPECT_EQ(edit.GetDisplayText(), s.text);
    EXPECT_EQ(edit.GetItemIndex(), s.index);
  }
  EXPECT_TRUE(edit.HandleMouseWheel(TShiftState(), -120, TPoint(0, 0)));
  EXPECT_EQ(edit.GetDisplayText(), "Beta");
  EXPECT_TRUE(edit.HandleMouseWheel(TShiftState(), 120, TPoint(0, 0)));
  EXPECT_TRUE(edit.HandleMouseWheel(TShiftState(), 120, TPoint(0, 0)));
  EXPECT_EQ(edit.GetDisplayText(), "Alpha");
}

}  // namespace

namespace {

// The view of a text editor: where its text stands and the colours of a
// selected range it paints itself.
TEST_F(TextEditControl, TextViewPlacesTheTextAndChoosesSelectionColours) {
  TvxTextEdit noText(nullptr);
  noText.SetParent(form);
  noText.SetBounds(10, 90, 160, 21);
  noText.Properties()->SetHideCursor(true);
  edit.SetEditValue("text");
  noText.SetEditValue("text");
  Pump();
  const TvxCustomTextEditViewInfo* free = edit.GetTextEditViewInfo();
  const TvxCustomTextEditViewInfo* list = noText.GetTextEditViewInfo();
  ASSERT_TRUE(free && list);
  EXPECT_TRUE(free->EditHasTextArea);
  EXPECT_FALSE(list->EditHasTextArea);
  EXPECT_EQ(list->TextRect.Top, free->TextRect.Top + 1);
  EXPECT_EQ(list->TextRect.Left, free->TextRect.Left + 1);
  EXPECT_EQ(list->Text, "text");

  struct Case {
    TColor text, background, styleColor, expectedText, expectedBackground;
  } cases[] = {
      {clDefault, clDefault, clWindow, clHighlightText, clHighlight},
      {clDefault, clDefault, clHighlight, TColor(0xFFFFFF), TColor(0)},
      {clWindowText, clDefault, clWindow, clWindowText, TColor(ColorToRGB(clWindowText) ^ 0xFFFFFF)},
      {clDefault, TColor(0x0000FF), clWindow, TColor(0xFFFF00), TColor(0x0000FF)},
      {TColor(0xFF0000), TColor(0x0000FF), clWindow, TColor(0xFF0000), TColor(0x0000FF)},
  };
  std::unique_ptr<TvxCustomEditViewData> data = edit.CreateViewData();
  auto* textData = dynamic_cast<TvxCustomTextEditViewData*>(data.get());
  ASSERT_TRUE(textData);
  for (const Case& c : cases) {
    TvxCustomTextEditViewInfo info;
    info.BackgroundColor = c.styleColor;
    textData->SelStart = 1;
    textData->SelLength = 2;
    textData->SelTextColor = c.text;
    textData->SelBackgroundColor = c.background;
    textData->FillSelectionColors(info);
    EXPECT_EQ(info.SelTextColor, c.expectedText);
    EXPECT_EQ(info.SelBackgroundColor, c.expectedBackground);
  }
}

}  // namespace
