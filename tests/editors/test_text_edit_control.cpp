// The text editor on a form under Wine, driven by real keyboard input:
// typing, the maximum length, selection, the clipboard, the value behind
// the text, the alignment of the unfocused text, the context menu, and the
// lookup items.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editors/vxComboBox.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxPopupEdit.h"
#include "editors/vxTextEdit.h"
#include "foundation/vdCore.h"
#include "foundation/vxControls.h"
#include "foundation/vxDrawTextUtils.h"
#include "editors/ActionTakingBinding.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "platform/FormatSettings.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Panel.h"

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
  using TvxTextEdit::SelectLookupItem;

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

// The user's insertion at the caret keeps MaxLength: a full edit takes
// nothing, one with room takes the start of the text, and the text after
// the caret stays. Text put in by code while unfocused has no limit; typed
// text sent to the editor has.
TEST_F(TextEditControl, InsertTextAtCaretKeepsMaxLength) {
  enum How { Focused, Unfocused, TypedUnfocused };
  struct Case {
    How how;
    int maxLength, caret, selLength;
    const char* expected;
    int expectedCaret;
  } cases[] = {
      {Focused, 5, 2, 0, "abcde", 2},
      {Focused, 6, 2, 0, "abXcde", 3},
      {Focused, 5, 1, 2, "aXYde", 3},
      {Focused, 0, 2, 0, "abXYcde", 4},
      {Unfocused, 5, 2, 0, "abXYcde", 4},
      {TypedUnfocused, 5, 2, 0, "abcde", 2},
      {TypedUnfocused, 6, 5, 0, "abcdeX", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "how " << c.how << " max " << c.maxLength << " caret " << c.caret);
    edit.Properties()->SetMaxLength(0);
    edit.SetEditValue("abcde");
    edit.Properties()->SetMaxLength(c.maxLength);
    if (c.how == Focused)
      Focus();
    else
      other.SetFocus();
    Pump();
    edit.SetSelection(c.caret, c.selLength);
    if (c.how == TypedUnfocused)
      edit.ApplyTypedText("XY", false);
    else
      edit.InsertTextAtCaret("XY");
    EXPECT_EQ(edit.GetDisplayText(), c.expected);
    EXPECT_EQ(edit.GetSelectionStart(), c.expectedCaret);
  }
  // A text already longer than the limit leaves no room before the caret,
  // and none after it either: nothing of it is lost.
  for (int caret : {6, 2}) {
    edit.Properties()->SetMaxLength(0);
    edit.SetEditValue("abcdefgh");
    edit.Properties()->SetMaxLength(3);
    Focus();
    edit.SetSelection(caret, 0);
    edit.InsertTextAtCaret("Z");
    EXPECT_EQ(edit.GetDisplayText(), "abcdefgh");
  }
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

// What another thread or another program reads of a window's text: the
// length and the text (nothing when the window gives nothing).
String WindowTextAsked(HWND wnd) {
  DWORD_PTR length = 0, copied = 0;
  char buffer[64] = {};
  SendMessageTimeoutA(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 10000, &length);
  SendMessageTimeoutA(wnd, WM_GETTEXT, sizeof buffer, LPARAM(buffer), SMTO_BLOCK, 10000, &copied);
  return length == 0 && copied == 0 ? String() : String(buffer) + " (" + std::to_string(length) + ")";
}

// A password is read by the edit's own thread alone: another thread of the
// program and another program asking the editor's window, or its native
// edit's, get no text, while they do read a plain edit's.
TEST_F(TextEditControl, APasswordIsNotGivenToAnotherThreadOrProgram) {
  edit.Properties()->SetEchoMode(eemPassword);
  edit.SetEditValue("secret");
  other.SetText("plain");
  Pump();
  const HWND windows[] = {edit.Handle(), edit.InnerControl()->Handle(), other.Handle()};

  std::atomic<bool> read{false};
  std::vector<String> texts;
  std::thread reader([&] {
    for (HWND wnd : windows) texts.push_back(WindowTextAsked(wnd));
    read = true;
  });
  while (!read) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_SENDMESSAGE);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  reader.join();
  EXPECT_EQ(texts, (std::vector<String>{"", "", "plain (5)"}));

  String list;
  for (HWND wnd : windows) list += std::to_string(reinterpret_cast<uintptr_t>(wnd)) + " ";
  testing_support::ChildProcess child("PasswordReader.AsksTheWindows", {"QE_PASSWORD_WINDOWS=" + list});
  EXPECT_EQ(child.WaitAnsweringSentMessages(), 0) << "the other program read a password, or no plain text";
}

// The other program of the test above.
TEST(PasswordReader, AsksTheWindows) {
  const char* list = std::getenv("QE_PASSWORD_WINDOWS");
  if (!list) GTEST_SKIP() << "run by APasswordIsNotGivenToAnotherThreadOrProgram";
  std::istringstream in(list);
  std::vector<String> texts;
  for (uintptr_t wnd = 0; in >> wnd;) texts.push_back(WindowTextAsked(reinterpret_cast<HWND>(wnd)));
  EXPECT_EQ(texts, (std::vector<String>{"", "", "plain (5)"}));
}

// OEM conversion is the native edit's; in place the editor takes Tab from
// the dialog keys unless Ctrl is held, standing alone it leaves Tab to the
// form.
TEST_F(TextEditControl, OemConversionAndTabInPlaceReachTheNativeEdit) {
  HWND inner = edit.InnerControl()->Handle();
  EXPECT_EQ(GetWindowLongA(inner, GWL_STYLE) & ES_OEMCONVERT, 0);
  edit.Properties()->SetOEMConvert(true);
  inner = edit.InnerControl()->Handle();
  EXPECT_NE(GetWindowLongA(inner, GWL_STYLE) & ES_OEMCONVERT, 0);
  edit.SetEditValue("abc");
  EXPECT_EQ(edit.GetDisplayText(), "abc");
  EXPECT_EQ(SendMessageA(inner, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);

  TvxTextEdit inplace(nullptr, true);
  inplace.SetParent(form);
  inplace.SetBounds(10, 100, 100, 21);
  Pump();
  HWND inplaceInner = inplace.InnerControl()->Handle();
  inplace.SetFocus();
  Pump();
  EXPECT_NE(SendMessageA(inplaceInner, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
  Keys({{VK_CONTROL, false}});
  Pump();
  EXPECT_EQ(SendMessageA(inplaceInner, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
  Keys({{VK_CONTROL, true}});
  Pump();
  EXPECT_NE(SendMessageA(inplaceInner, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
}

// The input method the properties ask for reaches the editor and its
// native edit, which hand it to the system when they take the focus.
TEST_F(TextEditControl, ImeModeReachesTheNativeEdit) {
  edit.Properties()->SetImeName("no such input method");
  for (TImeMode mode : {imOpen, imClose, imHira}) {
    SCOPED_TRACE(int(mode));
    edit.Properties()->SetImeMode(mode);
    EXPECT_EQ(Inner()->GetImeMode(), mode);
    EXPECT_EQ(edit.ImeMode(), mode);
    EXPECT_EQ(static_cast<TWinControl*>(edit.InnerControl())->ImeMode(), mode);
  }
  EXPECT_EQ(Inner()->GetImeName(), "no such input method");
  EXPECT_EQ(edit.ImeName(), "no such input method");
}

// An editor's own input method values and its properties' different ones
// both come back from a form stream, in each text editor of the library,
// and the editor keeps its own once it is placed on a form.
TEST_F(TextEditControl, OwnAndPropertiesInputMethodValuesComeBackFromAFormStream) {
  struct Case {
    const char* editor;
    std::function<TvxCustomTextEdit*()> make;
  } const cases[] = {
      {"text edit", [] { return new TvxTextEdit(nullptr); }},
      {"mask edit", [] { return new TvxMaskEdit(nullptr); }},
      {"combo box", [] { return new TvxComboBox(nullptr); }},
      {"popup edit", [] { return new TvxPopupEdit(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    std::unique_ptr<TvxCustomTextEdit> written(c.make());
    auto* properties = static_cast<TvxCustomTextEditProperties*>(written->Properties());
    properties->SetImeMode(imClose);
    properties->SetImeName("Properties method");
    written->SetImeMode(imOpen);
    written->SetImeName("Own method");
    const std::vector<uint8_t> bytes = testing_support::FormStreamOf(*written);

    std::unique_ptr<TvxCustomTextEdit> read(c.make());
    testing_support::ReadFormStream(bytes, *read);
    read->SetParent(form);
    Pump();
    auto* readProperties = static_cast<TvxCustomTextEditProperties*>(read->Properties());
    EXPECT_EQ(readProperties->ImeMode(), imClose);
    EXPECT_EQ(readProperties->ImeName(), "Properties method");
    EXPECT_EQ(read->ImeMode(), imOpen);
    EXPECT_EQ(read->ImeName(), "Own method");
    EXPECT_EQ(read->QueryInnerTextEdit()->GetImeMode(), imOpen);
    // A later change of the properties reaches the editor.
    readProperties->SetImeMode(imHira);
    EXPECT_EQ(read->ImeMode(), imHira);
  }
}

// The helper's reads answer what was set through it (the change and the
// selection-change events among them); under a bounds lock
// the native edit stays where it is, and a new font or colour of the
// editor's style does not move it.
TEST_F(TextEditControl, TheHelperReadsBackAndHoldsTheBounds) {
  IvxCustomInnerEdit* helper = edit.InnerEdit();
  helper->SetReadOnly(true);
  EXPECT_TRUE(helper->GetReadOnly());
  helper->SetReadOnly(false);
  EXPECT_FALSE(helper->GetReadOnly());
  int fired = 0;
  const TNotifyEvent saved = helper->GetOnChange();
  ASSERT_TRUE(saved);
  helper->SetOnChange([&](TObject*) { ++fired; });
  helper->GetOnChange()(nullptr);
  EXPECT_EQ(fired, 1);
  helper->SetOnChange(saved);
  // The selection-change event reads back what was set, and fires on EM_SETSEL.
  const TNotifyEvent editors = Inner()->GetOnSelectionChange();
  ASSERT_TRUE(editors);
  int selections = 0;
  Inner()->SetOnSelectionChange([&](TObject*) { ++selections; });
  SendMessageA(edit.InnerControl()->Handle(), EM_SETSEL, 0, 1);
  EXPECT_EQ(selections, 1);
  Inner()->GetOnSelectionChange()(nullptr);
  EXPECT_EQ(selections, 2);
  Inner()->SetOnSelectionChange(nullptr);
  EXPECT_FALSE(Inner()->GetOnSelectionChange());
  Inner()->SetOnSelectionChange(editors);
  EXPECT_TRUE(Inner()->GetHideSelection());
  EXPECT_FALSE(Inner()->GetOEMConvert());

  TWinControl* control = edit.InnerControl();
  const TRect placed = control->BoundsRect();
  helper->LockBounds(true);
  helper->LockBounds(true);
  control->SetBounds(placed.Left + 5, placed.Top, placed.Width() - 10, placed.Height());
  EXPECT_EQ(control->BoundsRect(), placed);
  helper->LockBounds(false);
  control->SetBounds(placed.Left + 5, placed.Top, placed.Width() - 10, placed.Height());
  EXPECT_EQ(control->BoundsRect(), placed);
  helper->LockBounds(false);
  helper->LockBounds(false);  // no lock left: nothing to lower
  control->SetBounds(placed.Left + 5, placed.Top, placed.Width() - 10, placed.Height());
  EXPECT_EQ(control->Left(), placed.Left + 5);
  control->SetBounds(placed.Left, placed.Top, placed.Width(), placed.Height());
  EXPECT_EQ(control->BoundsRect(), placed);
}

// A text editor and a masked one that count what reaches their handler of
// the native edit's selection changes; the masked one then does its own.
class TSelectionCountingTextEdit : public TvxTextEdit {
 public:
  using TvxTextEdit::TvxTextEdit;
  int Selections = 0;

 protected:
  void HandleInnerSelectionChange() override {
    ++Selections;
    TvxTextEdit::HandleInnerSelectionChange();
  }
};

class TSelectionCountingMaskEdit : public TvxMaskEdit {
 public:
  using TvxMaskEdit::TvxMaskEdit;
  int Selections = 0;

 protected:
  void HandleInnerSelectionChange() override {
    ++Selections;
    TvxMaskEdit::HandleInnerSelectionChange();
  }
};

// A selection the native edit makes reaches the editor's handler: the
// whole text selected as Tab brings the focus, and a selection set through
// the native edit. The text editor does nothing more with it; the masked
// editor highlights the character under a bare caret, so that typing
// overwrites it.
TEST_F(TextEditControl, TheNativeEditsSelectionChangesReachTheEditor) {
  TSelectionCountingTextEdit text(nullptr);
  text.SetParent(form);
  text.SetBounds(180, 10, 120, 21);
  text.SetEditValue("text");
  TSelectionCountingMaskEdit masked(nullptr);
  masked.SetParent(form);
  masked.SetBounds(180, 60, 120, 21);
  masked.GetProperties()->SetEditMask("000-000;1;_");
  masked.SetEditValue("123-456");
  Pump();

  other.SetFocus();
  Pump();
  text.SetTabOrder(other.TabOrder() + 1);
  Key(VK_TAB);
  ASSERT_TRUE(real_input::PumpUntil([&] { return text.HasFocusWithin(); }));
  EXPECT_GT(text.Selections, 0);
  const int seen = text.Selections;
  text.SetSelection(1, 0);
  EXPECT_EQ(text.Selections, seen + 2);  // the start, then the length
  EXPECT_EQ(text.GetSelectionStart(), 1);
  EXPECT_EQ(text.GetSelectionLength(), 0);

  masked.SetFocus();
  Pump();
  masked.Selections = 0;
  SendMessageA(masked.InnerControl()->Handle(), EM_SETSEL, 5, 5);
  EXPECT_GT(masked.Selections, 0);
  EXPECT_EQ(masked.GetSelectionStart(), 5);
  EXPECT_EQ(masked.GetSelectionLength(), 1);
  Type("9");
  EXPECT_EQ(masked.GetDisplayText(), "123-496");
}

// An auto-sized text editor anchored at the top and the bottom keeps the
// height auto size gives it while its form grows and shrinks, and when
// SetBounds asks for another height: the anchors' size gives way to the
// computed one, which the editor then keeps (each change makes at most one
// resize, never one that takes back the last). A ceiling on the resizes
// cuts the anchors, so that a loop between them and auto size fails the
// test instead of hanging it.
TEST_F(TextEditControl, AnAnchoredAutoSizedEditorSettlesAsItsFormGrowsAndShrinks) {
  TvxTextEdit anchored(nullptr);
  anchored.SetParent(form);
  anchored.SetBounds(180, 10, 120, 21);
  anchored.SetAnchors(akLeft | akTop | akBottom);
  Pump();
  ASSERT_TRUE(anchored.AutoSize());
  const int height = anchored.Height();
  constexpr int kCeiling = 20;
  int resizes = 0;
  anchored.OnResize = [&](TObject*) {
    if (++resizes > kCeiling) anchored.SetAnchors(akLeft | akTop);
  };
  const int formHeight = form->Height();
  for (const int grow : {60, 0, -30, 0}) {
    SCOPED_TRACE(grow);
    form->SetHeight(formHeight + grow);
    Pump();
    EXPECT_EQ(anchored.Height(), height);
    EXPECT_EQ(anchored.Top(), 10);
  }
  form->SetHeight(formHeight + 60);
  Pump();
  anchored.SetBounds(10, 10, 150, 80);
  Pump();
  EXPECT_EQ(anchored.BoundsRect(), TRect(10, 10, 160, 10 + height));
  form->SetHeight(formHeight);
  Pump();
  EXPECT_EQ(anchored.Height(), height);
  EXPECT_LE(resizes, 1);
  anchored.OnResize = nullptr;
}

// On a Far-East system an editor that may be changed makes its native edit
// writable when it is entered, so that the input method can compose into
// it; elsewhere, and in a read-only editor, the native edit stays as set.
TEST_F(TextEditControl, AFarEastSystemOpensTheNativeEditOnEntry) {
  struct Case {
    bool farEast, readOnly, writable;
  };
  const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  const TSysLocale saved = SysLocale();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.farEast << c.readOnly);
    other.SetFocus();
    Pump();
    SysLocale().FarEast = c.farEast;
    edit.Properties()->SetReadOnly(c.readOnly);
    edit.InnerEdit()->SetReadOnly(true);
    Focus();
    EXPECT_EQ(!edit.InnerEdit()->GetReadOnly(), c.writable);
  }
  SysLocale() = saved;
  edit.Properties()->SetReadOnly(false);
}

// A host types text into an editor through its text-entry interface: at
// the caret, as the user's change; posted as the value only when asked and
// the editor is not focused.
TEST_F(TextEditControl, AHostTypesTextThroughTheTextEntry) {
  auto* entry = Supports<IvxEditTextEntry>(&edit);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->IsPlainTextEditable());
  edit.SetEditValue("ab");
  valueChanges.clear();
  Inner()->SetSelStart(1);
  Inner()->SetSelLength(0);
  entry->ApplyTypedText("X", false);
  EXPECT_EQ(edit.GetDisplayText(), "aXb");
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "ab");
  EXPECT_TRUE(edit.ModifiedAfterEnter());
  entry->ApplyTypedText("Y", true);
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "aXYb");
  EXPECT_EQ(valueChanges, std::vector<String>{"aXYb"});
  edit.Properties()->SetReadOnly(true);
  EXPECT_FALSE(entry->IsPlainTextEditable());
}

// An action without a handler of its own reaches the data binding of the
// editor that has the focus (through its native edit); an editor without
// the focus is not asked.
TEST_F(TextEditControl, AnActionWithoutHandlerReachesTheDataBinding) {
  static const TvxEditClassInfo bound(
      "TvxBoundTextEdit", TvxTextEdit::ClassInfo(), {}, {}, TvxTextEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); },
      [](TvxCustomEdit* edit) { return std::make_unique<TActionTakingBinding>(edit); });
  TvxCustomTextEdit boundEdit(nullptr, &bound);
  boundEdit.SetParent(form);
  boundEdit.SetBounds(10, 100, 160, 21);
  Pump();
  auto* binding = static_cast<TActionTakingBinding*>(boundEdit.DataBinding());
  TAction post(nullptr);
  real_input::MouseTo(boundEdit.ClientToScreen(TPoint(20, 10)), true);
  Pump();
  ASSERT_TRUE(boundEdit.IsFocusedWithInner());
  EXPECT_TRUE(post.Execute());
  EXPECT_TRUE(post.Update());
  ASSERT_EQ(binding->executed.size(), 1u);
  EXPECT_EQ(binding->executed[0], &post);
  EXPECT_FALSE(binding->updated.empty());
  other.SetFocus();
  Pump();
  EXPECT_FALSE(post.Execute());
  EXPECT_EQ(binding->executed.size(), 1u);
}

// Where the view info paints the text, the rows are laid out by the first
// paint after a calculation and reused by the next ones until the text
// changes; what they paint is what the multi-line text painter paints.
TEST_F(TextEditControl, PaintedTextRowsAreBuiltOnceAndPaintAsBefore) {
  TvxTextEdit noText(nullptr);
  noText.SetParent(form);
  noText.SetBounds(10, 90, 160, 21);
  noText.Properties()->SetHideCursor(true);
  noText.SetEditValue("rows kept");
  Pump();
  TvxCustomTextEditViewInfo* info = noText.GetTextEditViewInfo();
  ASSERT_FALSE(info->EditHasTextArea);
  const auto paint = [&] {
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(noText.Width(), noText.Height());
    noText.Perform(WM_PRINTCLIENT, WPARAM(picture.Canvas()->Handle()), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) pixels.push_back(GetPixel(picture.Canvas()->Handle(), x, y));
    return pixels;
  };
  const std::vector<COLORREF> first = paint();
  ASSERT_TRUE(info->TextOut().Initialized);
  EXPECT_EQ(info->TextOut().RowCount, 1);
  const char16_t* rows = info->TextOut().Rows.Text.data();
  EXPECT_EQ(paint(), first);
  EXPECT_EQ(info->TextOut().Rows.Text.data(), rows);

  // The text as the multi-line painter writes it, on the same ground.
  const auto drawn = [&](bool cached) {
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(noText.Width(), noText.Height());
    TvxCanvas canvas(picture.Canvas());
    canvas.FillAreaWithColor(TRect(0, 0, noText.Width(), noText.Height()), clWhite);
    if (cached) {
      info->DrawTextContent(&canvas);
    } else {
      TRect r = info->TextRect;
      const WideString text = vdMultiByteToWide(info->Text, vdCharsetToCodePage(info->Font->Charset()));
      SetBkMode(canvas.DeviceContext(), TRANSPARENT);
      vxPaintMultilineText(canvas.DeviceContext(), text, r, TvxTextLayoutFlags(info->TextOutFlags), info->SelStart,
                           info->SelLength, info->Font, info->SelBackgroundColor, info->SelTextColor, 0, 0, 0,
                           info->TextColor, 1.0f);
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) pixels.push_back(GetPixel(picture.Canvas()->Handle(), x, y));
    return pixels;
  };
  const std::vector<COLORREF> byRows = drawn(true);
  EXPECT_EQ(byRows, drawn(false));
  EXPECT_NE(std::count(byRows.begin(), byRows.end(), COLORREF(0xFFFFFF)), long(byRows.size()));

  noText.SetEditValue("another text");
  Pump();
  EXPECT_NE(paint(), first);
  ASSERT_TRUE(info->TextOut().Initialized);
  EXPECT_EQ(info->TextOut().Text, "another text");
}

// A picture of the editor painted elsewhere shows its native edit too.
TEST_F(TextEditControl, TheEditorAndItsNativeEditAreReplicatable) {
  EXPECT_NE(edit.ControlStyle() & csReplicatable, 0);
  ASSERT_GT(edit.ControlCount(), 0);
  for (int i = 0; i < edit.ControlCount(); ++i) EXPECT_NE(edit.Controls(i)->ControlStyle() & csReplicatable, 0) << i;
}

// A menu that records where it was asked to show.
class TRecordedMenu : public TComponent, public IvxPopupMenuComponent {
 public:
  using TComponent::TComponent;
  bool IsShortCut(TMessage&) override { return false; }
  void Popup(int x, int y) override { PoppedAt.push_back(TPoint(x, y)); }
  std::vector<TPoint> PoppedAt;
};

// Ends any menu mode of this thread while it lives (a timer of the thread,
// which a menu's own loop runs), counting the popup menus it closed.
class TMenuCloser {
 public:
  TMenuCloser() { timer_ = SetTimer(nullptr, 0, 50, &Tick); }
  ~TMenuCloser() { KillTimer(nullptr, timer_); }
  static inline int Closed = 0;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || !(info.flags & GUI_INMENUMODE)) return;
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) ++Closed;
    EndMenu();
  }
  UINT_PTR timer_;
};

// A right click or Shift+F10 in the native edit asks the editor for its
// menu: OnContextPopup at the editor's point ((-1, -1) from the keyboard),
// then the editor's PopupMenu (at the editor's origin from the keyboard);
// handled by the event, no menu shows. The native edit's own menu shows
// only for an editor without one.
TEST_F(TextEditControl, TheContextMenuIsTheEditorsAndComesAfterItsEvent) {
  TMenuCloser closer;
  TMenuCloser::Closed = 0;
  TRecordedMenu menu(nullptr);
  edit.SetPopupMenu(&menu);
  std::vector<TPoint> asked;
  std::vector<size_t> shownBefore;
  bool take = true;
  edit.OnContextPopup = [&](TObject* sender, TPoint p, bool& handled) {
    EXPECT_EQ(sender, &edit);
    asked.push_back(p);
    shownBefore.push_back(menu.PoppedAt.size());
    handled = take;
  };
  Focus();
  const TPoint at = edit.ClientToScreen(TPoint(30, 10));
  ASSERT_EQ(WindowFromPoint(POINT{at.X, at.Y}), edit.InnerControl()->Handle());

  real_input::RightClick(at);
  EXPECT_TRUE(menu.PoppedAt.empty());
  take = false;
  real_input::RightClick(at);
  EXPECT_EQ(TMenuCloser::Closed, 0);
  // The F10 released after it puts the form in menu mode, which the closer
  // ends.
  Chord(VK_SHIFT, VK_F10);
  EXPECT_EQ(asked, (std::vector<TPoint>{TPoint(30, 10), TPoint(30, 10), TPoint(-1, -1)}));
  EXPECT_EQ(shownBefore, (std::vector<size_t>{0, 0, 1}));
  EXPECT_EQ(menu.PoppedAt, (std::vector<TPoint>{at, edit.ClientToScreen(TPoint(0, 0))}));
  TMenuCloser::Closed = 0;

  edit.SetPopupMenu(nullptr);
  real_input::RightClick(at);
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_EQ(TMenuCloser::Closed, 1) << "the native edit's own menu";
  edit.OnContextPopup = nullptr;
}

// Typing completes from the lookup items with the completed tail selected;
// Up and Down move through the items and stop at the ends, as does the
// wheel. Each move to another item is the user's change: the editor
// clicks; a move that stops at an end does not.
TEST_F(TextEditControl, LookupItemsCompleteAndMoveByKeys) {
  TStringList* items = edit.Properties()->GetLookupItems();
  items->Add("Alpha");
  items->Add("Beta");
  items->Add("Gamma");
  edit.SetEditValue("");
  int clicks = 0;
  edit.OnClick = [&clicks](TObject*) { ++clicks; };
  Focus();
  Type("b");
  EXPECT_EQ(edit.GetDisplayText(), "beta");
  EXPECT_EQ(edit.GetSelectionStart(), 1);
  EXPECT_EQ(edit.GetSelectionLength(), 3);
  EXPECT_TRUE(edit.InLookupTextMode());
  clicks = 0;
  struct Step {
    uint16_t key;
    const char* text;
    int index;
    int clicks;
  } steps[] = {{VK_DOWN, "Gamma", 2, 1},
               {VK_DOWN, "Gamma", 2, 1},
               {VK_UP, "Beta", 1, 2},
               {VK_UP, "Alpha", 0, 3},
               {VK_UP, "Alpha", 0, 3}};
  for (const Step& s : steps) {
    Key(s.key);
    Pump();
    EXPECT_EQ(edit.GetDisplayText(), s.text);
    EXPECT_EQ(edit.GetItemIndex(), s.index);
    EXPECT_EQ(clicks, s.clicks);
  }
  EXPECT_TRUE(edit.HandleMouseWheel(TShiftState(), -120, TPoint(0, 0)));
  EXPECT_EQ(edit.GetDisplayText(), "Beta");
  EXPECT_TRUE(edit.HandleMouseWheel(TShiftState(), 120, TPoint(0, 0)));
  EXPECT_TRUE(edit.HandleMouseWheel(TShiftState(), 120, TPoint(0, 0)));
  EXPECT_EQ(edit.GetDisplayText(), "Alpha");
  EXPECT_EQ(clicks, 5);
  edit.OnClick = nullptr;
}

// Choosing an item asks leave to edit only when its text changes the
// value, compared as values: the number 1 and the text "1" are the same.
TEST_F(TextEditControl, ChoosingAnItemAsksLeaveOnlyForAChange) {
  TStringList* items = edit.Properties()->GetLookupItems();
  items->Add("1");
  items->Add("2");
  int asked = 0;
  edit.OnEditing = [&asked](TObject*, bool&) { ++asked; };
  struct Case {
    int value;
    int asked;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 1}}) {
    edit.QueryLookupData()->SetCurrentKey(Variant(-1));
    edit.SetEditValue(Variant(c.value));
    asked = 0;
    edit.QueryLookupData()->SetCurrentKey(Variant(0));
    edit.SelectLookupItem();
    EXPECT_EQ(asked, c.asked) << c.value;
    EXPECT_EQ(VarToStr(edit.GetEditValue()), "1") << c.value;
  }
  edit.OnEditing = nullptr;
}

// An edit-notification listener that records what it heard, by name, and
// whether a call named another control than the editor's native edit.
class TRecordingListener : public IvxEditNotificationListener {
 public:
  void FocusLeft() override { Heard.push_back("focus left"); }
  void FocusEntered(TWinControl* inner) override { Record("focus entered", inner); }
  void AppearanceUpdated(TWinControl* inner) override { Record("appearance", inner); }
  bool OwnsWindow(HWND) override { return false; }
  void Scrolled(TWinControl* inner) override { Record("scrolled", inner); }
  void SelectionChanged(TWinControl* inner) override { Record("selection", inner); }
  void TextChanged(TWinControl* inner) override { Record("text", inner); }
  void Undone() override { Heard.push_back("undone"); }

  bool HeardOf(const std::string& what) const {
    for (const std::string& h : Heard)
      if (h == what) return true;
    return false;
  }

  std::vector<std::string> Heard;
  TWinControl* Inner = nullptr;
  bool OtherControl = false;

 private:
  void Record(const char* what, TWinControl* inner) {
    Heard.push_back(what);
    if (inner != Inner) OtherControl = true;
  }
};

// The listener for the life of a scope.
struct TListenerSet {
  explicit TListenerSet(IvxEditNotificationListener* l) { vxEditNotificationListener = l; }
  ~TListenerSet() { vxEditNotificationListener = nullptr; }
};

// The listener a host may set hears of the native edit's focus, repaints,
// text, selection and undo, as real input makes them; with none set
// nothing is told.
TEST_F(TextEditControl, TheNotificationListenerHearsWhatTheNativeEditDoes) {
  TRecordingListener listener;
  listener.Inner = edit.InnerControl();
  const TListenerSet set(&listener);
  edit.SetFocus();
  Pump();
  EXPECT_TRUE(listener.HeardOf("focus entered"));
  Type("ab");
  EXPECT_TRUE(listener.HeardOf("text"));
  EXPECT_TRUE(listener.HeardOf("appearance"));
  Chord(VK_SHIFT, VK_LEFT);
  EXPECT_TRUE(listener.HeardOf("selection"));
  Chord(VK_CONTROL, 'Z');
  EXPECT_TRUE(listener.HeardOf("undone"));
  other.SetFocus();
  Pump();
  EXPECT_TRUE(listener.HeardOf("focus left"));
  EXPECT_FALSE(listener.OtherControl) << "every call names the editor's native edit";

  vxEditNotificationListener = nullptr;
  listener.Heard.clear();
  edit.SetFocus();
  Pump();
  Type("c");
  EXPECT_TRUE(listener.Heard.empty());
}

// A repaint of the native edit is told after the native edit has painted,
// never from inside its painting, and once for all the painting and
// colouring messages pending by then; an undo is told as it arrives, by
// either of its messages.
TEST_F(TextEditControl, TheListenerHearsOfARepaintAfterItAndOfEachUndo) {
  TRecordingListener listener;
  listener.Inner = edit.InnerControl();
  const TListenerSet set(&listener);
  edit.SetEditValue("text");
  Pump();
  const HWND inner = edit.InnerControl()->Handle();
  auto appearances = [&] { return std::count(listener.Heard.begin(), listener.Heard.end(), "appearance"); };

  struct Case {
    const char* name;
    std::function<void()> cause;
  } cases[] = {
      {"paint",
       [&] {
         for (int i = 0; i < 3; ++i) {
           InvalidateRect(inner, nullptr, TRUE);
           UpdateWindow(inner);
         }
       }},
      {"colour",
       [&] {
         HDC dc = GetDC(inner);
         SendMessageA(inner, WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(inner));
         SendMessageA(inner, CN_CTLCOLOREDIT, WPARAM(dc), LPARAM(inner));
         ReleaseDC(inner, dc);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    listener.Heard.clear();
    c.cause();
    EXPECT_EQ(appearances(), 0) << "told before the native edit painted";
    Pump();
    EXPECT_EQ(appearances(), 1);
  }

  for (UINT undo : {UINT(WM_UNDO), UINT(EM_UNDO)}) {
    SCOPED_TRACE(undo);
    listener.Heard.clear();
    SendMessageA(inner, undo, 0, 0);
    EXPECT_EQ(std::count(listener.Heard.begin(), listener.Heard.end(), "undone"), 1);
  }
  EXPECT_FALSE(listener.OtherControl);
}

// A request to replace a range of the text replaces it as typing would:
// the caret goes where the request says and the native edit can undo it;
// a focused edit keeps the replaced text as typed text when the
// properties' HideSelection, forced on for the replacement, comes back.
TEST_F(TextEditControl, AReplaceTextRequestReplacesTheRangeUndoably) {
  edit.SetEditValue("abcdef");
  Pump();
  TvxReplaceTextRequest request{u"XY", 1, 2, 3};
  SendMessageA(edit.Handle(), VXM_REPLACETEXT, 0, LPARAM(&request));
  EXPECT_EQ(edit.GetDisplayText(), "aXYdef");
  EXPECT_EQ(edit.GetSelectionStart(), 3);
  EXPECT_EQ(edit.GetSelectionLength(), 0);
  SendMessageA(edit.InnerControl()->Handle(), WM_UNDO, 0, 0);
  EXPECT_EQ(edit.GetDisplayText(), "abcdef");

  edit.SetFocus();
  Pump();
  edit.Properties()->SetHideSelection(false);
  changes.clear();
  SendMessageA(edit.Handle(), VXM_REPLACETEXT, 0, LPARAM(&request));
  EXPECT_EQ(edit.GetDisplayText(), "aXYdef");
  EXPECT_EQ(edit.GetSelectionStart(), 3);
  EXPECT_FALSE(edit.Properties()->HideSelection());
  EXPECT_EQ(changes, std::vector<std::string>{"aXYdef"});
  edit.Properties()->SetHideSelection(true);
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
    // The style's colour decides, whatever colour the view info ends with
    // (a skin or a theme gives it its own).
    edit.Style()->SetColor(c.styleColor);
    TvxCustomTextEditViewInfo info;
    info.BackgroundColor = c.styleColor == clHighlight ? clWindow : clHighlight;
    textData->SelStart = 1;
    textData->SelLength = 2;
    textData->SelTextColor = c.text;
    textData->SelBackgroundColor = c.background;
    textData->FillSelectionColors(info);
    EXPECT_EQ(info.SelTextColor, c.expectedText);
    EXPECT_EQ(info.SelBackgroundColor, c.expectedBackground);
  }
}

// The view info may adjust the font the text is painted in (a link shows
// in its own colour): the text shows in what it asks for, not in the view
// info's text colour.
TEST(TextEditView, TheTextIsPaintedInTheFontTheViewInfoAdjusts) {
  struct TAdjustingViewInfo : TvxCustomTextEditViewInfo {
    void AdjustTextCanvasFont(TCanvas* canvas) override { canvas->Font()->SetColor(TColor(0x0000FF)); }
  };
  TFont font;
  font.SetHeight(-16);
  TAdjustingViewInfo info;
  info.Font = &font;
  info.TextColor = TColor(0);
  info.Text = "Painted";
  info.TextRect = TRect(2, 2, 118, 22);
  info.TextOutFlags = vxtoSingleLine;
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(120, 24);
  TvxCanvas canvas(picture.Canvas());
  canvas.FillAreaWithColor(TRect(0, 0, 120, 24), clWhite);
  info.DrawTextContent(&canvas);
  int red = 0, black = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 120; ++x) {
      const COLORREF pixel = GetPixel(picture.Canvas()->Handle(), x, y);
      red += pixel == RGB(255, 0, 0);
      black += pixel == RGB(0, 0, 0);
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(black, 0);
}

}  // namespace

namespace {

// Text properties whose editing style, numbers and thousand separators a
// test chooses.
class TStyledTextProperties : public TvxTextEditProperties {
 public:
  explicit TStyledTextProperties(TPersistent* owner) : TvxTextEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    static const TvxEditPropertiesClassInfo info(
        "TStyledTextProperties", TvxTextEditProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<TStyledTextProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
    return &info;
  }
  TvxTextEditingStyle GetEditingStyle() override { return Style; }
  bool HasNumericValue() override { return Numeric; }
  bool UsesThousandSeparator(bool) override { return Numeric; }

  TvxTextEditingStyle Style = tesFreeText;
  bool Numeric = false;
};

// A text editor of those properties whose keys move through the lookup
// items, counting what it notifies.
class TStyledTextEdit : public TvxCustomTextEdit {
 public:
  explicit TStyledTextEdit(TComponent* owner) : TvxCustomTextEdit(owner, ClassInfo()) {}
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info(
        "TStyledTextEdit", TvxCustomTextEdit::ClassInfo(), {},
        [](TComponent* owner) { return new TStyledTextEdit(owner); }, TStyledTextProperties::ClassInfo(),
        [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
    return &info;
  }
  TStyledTextProperties* Styled() const { return static_cast<TStyledTextProperties*>(Properties()); }
  void SetStyle(TvxTextEditingStyle style) {
    Styled()->Style = style;
    Styled()->SignalChange();
  }

  int selectionNotices = 0, scrollNotices = 0, textNotices = 0;

 protected:
  bool CanNavigateLookup(int) override { return true; }
  void NotifySelectionChanged() override { ++selectionNotices; }
  void NotifyTextChanged() override { ++textNotices; }
  void NotifyScrolled() override {
    TvxCustomTextEdit::NotifyScrolled();
    ++scrollNotices;
  }
};

class TextEditStyles : public ShownFormSuite<320, 160> {
 protected:
  void SetUp() override {
    edit = std::make_unique<TStyledTextEdit>(nullptr);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 160, 21);
    other.SetParent(form);
    other.SetBounds(10, 60, 100, 21);
    Pump();
  }
  void MakeEdit(TvxTextEditingStyle style, std::initializer_list<const char*> items) {
    edit->SetStyle(style);
    for (const char* item : items) edit->Styled()->GetLookupItems()->Add(item);
    edit->SetEditValue("");
    edit->SetFocus();
    Pump();
  }
  HWND Inner() { return edit->InnerControl()->Handle(); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  std::unique_ptr<TStyledTextEdit> edit;
  TEdit other{nullptr};
};

// The four editing styles under the same keys: free text completes but
// keeps what was typed, list-matched text takes the items' letters and
// drops what matches nothing, list-only text is always an item (Home and
// End choose the first and the last), and no text is never changed by keys.
TEST_F(TextEditStyles, KeystrokesInEachEditingStyle) {
  constexpr int any = -2;
  struct Case {
    TvxTextEditingStyle style;
    std::vector<uint16_t> keys;
    const char* text;
    int selStart, selLength, index;
  } cases[] = {
      {tesFreeText, {'B'}, "beta", 1, 3, 1},
      {tesFreeText, {'B', 'R'}, "bravo", 2, 3, 2},
      {tesFreeText, {'B', 'X'}, "bx", 2, 0, any},
      {tesFreeText, {'B', VK_BACK}, "", 0, 0, any},
      {tesFreeText, {'B', VK_DOWN}, "Bravo", any, any, 2},
      {tesListMatchedText, {'B'}, "Beta", 1, 3, 1},
      {tesListMatchedText, {'B', 'X'}, "Beta", 1, 3, 1},
      {tesListMatchedText, {'B', 'R', VK_BACK}, "Beta", 1, 3, 1},
      {tesListOnly, {'B'}, "Beta", 1, 3, 1},
      {tesListOnly, {'B', VK_DOWN}, "Bravo", any, any, 2},
      {tesListOnly, {VK_END}, "Bravo", any, any, 2},
      {tesListOnly, {'B', VK_HOME}, "Alpha", any, any, 0},
      {tesNoText, {'B', VK_DOWN}, "", 0, 0, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(testing::Message() << "style " << c.style << " expecting " << c.text);
    MakeEdit(c.style, {"Alpha", "Beta", "Bravo"});
    for (uint16_t key : c.keys) Key(key);
    Pump();
    EXPECT_EQ(edit->GetDisplayText(), c.text);
    if (c.selStart != any) {
      EXPECT_EQ(edit->GetSelectionStart(), c.selStart);
    }
    if (c.selLength != any) {
      EXPECT_EQ(edit->GetSelectionLength(), c.selLength);
    }
    if (c.index != any) {
      EXPECT_EQ(edit->GetItemIndex(), c.index);
    }
  }
}

// A key that neither the editor nor the native edit uses goes to the
// host; one that moves the caret does not. A change of letter case alone
// is no change of the native edit.
TEST_F(TextEditStyles, UnusedKeysGoToTheHost) {
  MakeEdit(tesFreeText, {});
  edit->SetEditValue("ab");
  std::vector<uint16_t> hostKeys;
  edit->OnHostKeyDown = [&](TObject*, uint16_t& key, TShiftState) { hostKeys.push_back(key); };
  edit->SetSelection(2, 0);
  Key(VK_F5);
  Key(VK_LEFT);
  Pump();
  EXPECT_EQ(hostKeys, std::vector<uint16_t>{VK_F5});

  IvxInnerTextEdit& inner = *edit->QueryInnerTextEdit();
  TvxCustomInnerTextEditPrevState state;
  vxSaveInnerTextEditState(inner, true, state);
  inner.SetText("AB");
  inner.SetSelStart(state.SelStart);
  EXPECT_FALSE(vxIsInnerTextEditStateChanged(inner, state));
  inner.SetText("AC");
  inner.SetSelStart(state.SelStart);
  EXPECT_TRUE(vxIsInnerTextEditStateChanged(inner, state));
  vxSaveInnerTextEditState(inner, false, state);
  inner.SetSelStart(0);
  EXPECT_TRUE(vxIsInnerTextEditStateChanged(inner, state));
}

// A character from the input method searches as a typed one; the two
// bytes of a double-byte character search together, and the selection
// the search leaves is what the native edit shows afterwards.
TEST_F(TextEditStyles, InputMethodCharactersSearchTheItems) {
  MakeEdit(tesListMatchedText, {"abc", "bcd"});
  SendMessageA(Inner(), WM_IME_CHAR, 'b', 1);
  EXPECT_EQ(edit->GetDisplayText(), "bcd");
  EXPECT_EQ(edit->GetSelectionStart(), 1);
  EXPECT_EQ(edit->GetSelectionLength(), 2);
  edit->SetEditValue("");
  SendMessageA(Inner(), WM_IME_CHAR, 0x6162, 1);
  EXPECT_EQ(edit->GetDisplayText(), "abc");
  EXPECT_EQ(edit->QueryInnerTextEdit()->GetImePendingChar(), 0);
  DWORD start = 0, end = 0;
  SendMessageA(Inner(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 3u);
}

// The editor tells of a new selection once, of scrolled text, and of
// every typed change of its text.
TEST_F(TextEditStyles, SelectionScrollingAndTextAreNotified) {
  MakeEdit(tesFreeText, {});
  edit->SetEditValue("hello");
  edit->SetSelection(0, 0);
  Key(VK_RIGHT);
  Pump();
  edit->selectionNotices = 0;
  Keys({{VK_SHIFT, false}, {VK_RIGHT, false}, {VK_RIGHT, true}, {VK_SHIFT, true}});
  Pump();
  EXPECT_EQ(edit->selectionNotices, 1);
  edit->scrollNotices = 0;
  edit->textNotices = 0;
  Key(VK_END);
  for (int i = 0; i < 40; ++i) Key('W');
  Pump();
  EXPECT_GE(edit->scrollNotices, 1);
  EXPECT_EQ(edit->textNotices, 40);
}

// List-only and no-text editors show their text through the view: the
// native edit is clipped away; a free-text editor's native edit is whole.
TEST_F(TextEditStyles, TheNativeEditIsHiddenWithoutATextArea) {
  struct Case {
    TvxTextEditingStyle style;
    bool hidden;
  } cases[] = {{tesListOnly, true}, {tesFreeText, false}, {tesNoText, true}, {tesListMatchedText, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    MakeEdit(c.style, {"Alpha"});
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(Inner(), region) == NULLREGION, c.hidden);
    DeleteObject(region);
  }
}

// A free text that is none of the items is announced once, when the
// editor takes it as its value; an item's text, in any letter case, is
// not. The object kept with the current item comes with it.
TEST_F(TextEditStyles, ANewFreeTextIsAnnouncedAndTheItemsObjectFollows) {
  MakeEdit(tesFreeText, {});
  TObject first, second;
  edit->Styled()->GetLookupItems()->AddObject("Alpha", &first);
  edit->Styled()->GetLookupItems()->AddObject("Beta", &second);
  edit->Styled()->SignalChange();
  std::vector<String> announced;
  edit->Styled()->OnNewLookupDisplayText = [&](TObject* sender, const String& text) {
    EXPECT_EQ(sender, edit.get());
    announced.push_back(text);
  };
  EXPECT_EQ(edit->GetSelectedItemObject(), nullptr);
  Type("zeta");
  Pump();
  EXPECT_TRUE(announced.empty());
  other.SetFocus();
  Pump();
  EXPECT_EQ(announced, std::vector<String>{"zeta"});
  edit->SetFocus();
  Pump();
  edit->SetEditValue("");
  Type("b");
  Pump();
  EXPECT_EQ(edit->GetSelectedItemObject(), &second);
  other.SetFocus();
  Pump();
  EXPECT_EQ(announced, std::vector<String>{"zeta"});
}

// A list-bound editor whose text stops being an item when its items change
// shows the empty text, and its value follows; a free-text editor keeps
// its text.
TEST_F(TextEditStyles, TextThatLeavesTheItemsIsDroppedByAListBoundEditor) {
  struct Case {
    TvxTextEditingStyle style;
    const char* after;
  } cases[] = {{tesListMatchedText, ""}, {tesListOnly, ""}, {tesFreeText, "Beta"}};
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    MakeEdit(c.style, {"Alpha", "Beta"});
    edit->SetEditValue("Beta");
    other.SetFocus();
    Pump();
    ASSERT_EQ(edit->GetDisplayText(), "Beta");
    edit->Styled()->GetLookupItems()->Delete(1);
    edit->Styled()->SignalChange();
    EXPECT_EQ(edit->GetDisplayText(), c.after);
    EXPECT_EQ(VarToStr(edit->GetEditValue()), c.after);
  }
}

// A focused numeric editor groups the digits as they are typed.
TEST_F(TextEditStyles, ThousandSeparatorsWhileTyping) {
  TFormatSettings saved = FormatSettings();
  FormatSettings().ThousandSeparator = ',';
  FormatSettings().DecimalSeparator = '.';
  edit->Styled()->Numeric = true;
  MakeEdit(tesFreeText, {});
  for (const char* c = "1234567.5"; *c; ++c) Key(uint16_t(VkKeyScanA(*c) & 0xFF));
  Pump();
  EXPECT_EQ(edit->GetDisplayText(), "1,234,567.5");
  EXPECT_EQ(edit->GetSelectionStart(), 11);
  FormatSettings() = saved;
}

// A text cut off by the editor offers its whole text as the hint; one that
// fits does not; a host that asks for it gets "..." at the cut. Within a
// width the content size wraps into rows.
TEST_F(TextEditStyles, CutOffTextHintEllipsisAndWrappedSize) {
  MakeEdit(tesFreeText, {});
  edit->SetBounds(10, 10, 60, 21);
  Pump();
  TvxCustomTextEditViewInfo* info = edit->GetTextEditViewInfo();
  TvxCanvas* canvas = vxScreenCanvasInstance();
  const TPoint inside(info->TextRect.Left + info->Origin.X + 2, info->TextRect.Top + info->Origin.Y + 2);
  for (const char* text : {"ab", "a text far too long for the editor"}) {
    info->Text = text;
    info->Font = edit->Font();
    String hint;
    bool multiLine = true;
    TRect hintRect;
    const bool cutOff = String(text).size() > 2;
    EXPECT_EQ(info->GetButtonHintInfo(canvas, inside, TRect(), hint, multiLine, hintRect), cutOff) << text;
    EXPECT_EQ(hint, cutOff ? String(text) : String()) << text;
    if (cutOff) {
      EXPECT_FALSE(multiLine);
    }
  }

  edit->Styled()->GetAlignment()->SetVert(taVCenter);
  std::unique_ptr<TvxCustomEditViewData> data = edit->CreateViewData();
  for (uint8_t options : {0, 8}) {
    data->MeasureOptions = options;
    TvxCustomTextEditViewInfo laidOut;
    data->FillViewInfo(canvas, TRect(0, 0, 60, 21), TPoint(-1, -1), 0, TShiftState(), laidOut, false);
    EXPECT_EQ((laidOut.TextOutFlags & vxtoEndEllipsis) != 0, options == 8);
  }
  // A host that lets texts break: a long one wraps, at the top when its
  // rows do not fit; a short one stays on its line.
  struct Rows {
    const char* text;
    int height;
    bool wrapped, top;
  } rows[] = {{"ab", 21, false, false}, {"aaa bbb ccc ddd", 80, true, false}, {"aaa bbb ccc ddd", 21, true, true}};
  data->MeasureOptions = 2;
  for (const Rows& r : rows) {
    TvxCustomTextEditViewInfo laidOut;
    laidOut.Text = r.text;
    data->FillViewInfo(canvas, TRect(0, 0, 60, r.height), TPoint(-1, -1), 0, TShiftState(), laidOut, false);
    EXPECT_EQ((laidOut.TextOutFlags & vxtoWordBreak) != 0, r.wrapped) << r.text << " " << r.height;
    EXPECT_EQ((laidOut.TextOutFlags & vxtoSingleLine) == 0, r.wrapped) << r.text << " " << r.height;
    EXPECT_EQ((laidOut.TextOutFlags & vxtoVertMask) == 0, r.top) << r.text << " " << r.height;
  }
  // Laid out as wide as its content size, a text keeps to one row; a pixel
  // narrower, it breaks.
  data->MeasureOptions = 0;
  TSize fit;
  data->CalcContentSize(canvas, Variant("aaa bbb"), TvxEditSizeProperties{-1, 0, -1}, fit);
  data->MeasureOptions = 2;
  TvxCustomTextEditViewInfo probe;
  data->FillViewInfo(canvas, TRect(0, 0, 100, 40), TPoint(-1, -1), 0, TShiftState(), probe, false);
  const int frame = 100 - probe.ClientRect.Width();
  for (int narrower : {0, 1}) {
    TvxCustomTextEditViewInfo laidOut;
    laidOut.Text = "aaa bbb";
    data->FillViewInfo(canvas, TRect(0, 0, fit.cx + frame - narrower, 40), TPoint(-1, -1), 0, TShiftState(), laidOut,
                       false);
    EXPECT_EQ((laidOut.TextOutFlags & vxtoWordBreak) != 0, narrower == 1) << narrower;
  }
  data->MeasureOptions = 0;
  const Variant value("aaa bbb ccc ddd eee");
  TSize oneLine, wrapped, limited;
  data->CalcContentSize(canvas, value, TvxEditSizeProperties{-1, 0, -1}, oneLine);
  data->CalcContentSize(canvas, value, TvxEditSizeProperties{-1, 0, 40}, wrapped);
  data->CalcContentSize(canvas, value, TvxEditSizeProperties{-1, 2, 40}, limited);
  const int line = canvas->MeasureTextHeight("Zg");
  const int offsets = oneLine.cy - line;
  EXPECT_EQ(wrapped.cx, 40);
  EXPECT_GT(oneLine.cx, 40);
  EXPECT_GE(wrapped.cy - offsets, 3 * line);
  EXPECT_EQ((wrapped.cy - offsets) % line, 0);
  EXPECT_EQ(limited.cy - offsets, 2 * line);
}

}  // namespace

namespace {

// WM_CLEAR sent to the editor's own window takes the selected text away as
// the user's change, unless the properties are read-only.
TEST_F(TextEditControl, ClearMessageOnTheEditorDeletesTheSelection) {
  edit.SetEditValue("abcdef");
  Pump();
  edit.SetSelection(1, 2);
  SendMessageA(edit.Handle(), WM_CLEAR, 0, 0);
  EXPECT_EQ(edit.GetDisplayText(), "adef");
  EXPECT_EQ(edit.GetSelectionStart(), 1);

  edit.Properties()->SetReadOnly(true);
  edit.SetSelection(1, 2);
  SendMessageA(edit.Handle(), WM_CLEAR, 0, 0);
  EXPECT_EQ(edit.GetDisplayText(), "adef");
  edit.Properties()->SetReadOnly(false);
}

// A password with no character of its own: a new style makes the native
// edit's window again (its glyph follows the look), keeping the text; with
// a character of its own the window stays. Validation on a form's close
// has the native edit painted again.
TEST_F(TextEditControl, StyleRemakesAPasswordsNativeWindowAndFormCloseRepaintsIt) {
  edit.SetEditValue("secret");
  edit.Properties()->SetEchoMode(eemPassword);
  Pump();
  TWinControl* native = edit.InnerControl();
  HWND before = native->Handle();
  edit.Style()->SetColor(clYellow);
  EXPECT_NE(native->Handle(), before);
  EXPECT_EQ(edit.GetDisplayText(), "secret");
  EXPECT_EQ(char(SendMessageA(native->Handle(), EM_GETPASSWORDCHAR, 0, 0)), '*');

  edit.Properties()->SetPasswordChar('#');
  before = native->Handle();
  edit.Style()->SetColor(clAqua);
  EXPECT_EQ(native->Handle(), before);
  edit.Properties()->SetEchoMode(eemNormal);
  edit.Properties()->SetPasswordChar(0);

  Pump();
  ValidateRect(native->Handle(), nullptr);
  edit.ValidateOnFormClose();
  EXPECT_TRUE(GetUpdateRect(native->Handle(), nullptr, FALSE));
}

// A text editor put up in place starts with its caret at the start of its
// text, or with the whole text selected when AutoSelect is on; put up by
// a key, the key takes that place.
TEST_F(TextEditControl, InplaceActivationPutsTheCaretAtTheStartOrSelectsAll) {
  TPanel host(nullptr);
  host.SetParent(form);
  host.SetBounds(180, 10, 130, 60);
  TvxTextEdit inplace(nullptr, true);
  inplace.SetVisible(false);
  inplace.SetParent(&host);
  inplace.SetBounds(5, 5, 120, 21);
  std::unique_ptr<TvxCustomEditData> data;

  inplace.Properties()->SetAutoSelect(false);
  inplace.SetEditValue("abc");
  inplace.ActivateInplace(data);
  Pump();
  EXPECT_EQ(inplace.GetSelectionStart(), 0);
  EXPECT_EQ(inplace.GetSelectionLength(), 0);

  inplace.Properties()->SetAutoSelect(true);
  inplace.ActivateInplace(data);
  Pump();
  EXPECT_EQ(inplace.GetSelectionStart(), 0);
  EXPECT_EQ(inplace.GetSelectionLength(), 3);

  inplace.ActivateInplaceByKey('x', data);
  Pump();
  EXPECT_EQ(inplace.GetDisplayText(), "x");
}

}  // namespace
