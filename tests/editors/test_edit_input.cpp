// What an edit takes at its edges, under Wine with real key strokes, mouse
// clicks, messages and the real clipboard: the clear key, the click key
// with its character dropped, Tab, Enter and Escape, keys and characters a
// read-only or picky edit refuses, the clipboard messages of the edit and
// of its inner control, activation inside a host by key and by mouse, the
// context-menu request an in-place edit keeps from its host, and auto size
// keeping its anchor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"
#include "editors/vxEdit.h"
#include "editors/vxEditStyles.h"
#include "editors/vxEditUtils.h"
#include "editors/vxEditViewData.h"
#include "editors/vxEditViewInfo.h"
#include "editors/vxEditorsModules.h"
#include "platform/FormStreams.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlClasses.h"

namespace {

using real_input::Key;
using real_input::Keys;
using real_input::MouseAt;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;
using Log = std::vector<String>;

// Measures the value's text in the edit's font, as the text editors do.
class TTextViewData : public TvxCustomEditViewData {
 public:
  using TvxCustomEditViewData::TvxCustomEditViewData;
  void CalcContentSize(TvxCanvas*, const Variant& value, const TvxEditSizeProperties&, TSize& size) override {
    size = vxFontTextExtent(Edit->Font(), VarToStr(value));
  }
};

TvxCustomEditViewDataClass TextViewDataClass() {
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace) {
    return std::make_unique<TTextViewData>(properties, style, inplace);
  };
}

// Restores the value held at entry, so that Escape reverts; the inner
// control reports its own changes; the value is measured as text.
class TInputProperties : public TvxCustomEditProperties {
 public:
  explicit TInputProperties(TPersistent* owner) : TvxCustomEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    static const TvxEditPropertiesClassInfo info(
        "TInputProperties", TvxCustomEditProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<TInputProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
    return &info;
  }
  bool CanRestoreValueOnEnter() override { return true; }
  bool IsChangeHandledByInnerEdit() override { return true; }
  bool SupportsValidation() override { return true; }
  bool WantsTabKey() override { return WantsTab; }
  TvxCustomEditViewDataClass GetViewDataClass() override { return TextViewDataClass(); }
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override {
    error = VarToStr(value).size() > 3;
    if (error) message = "too long";
    TvxCustomEditProperties::ValidateDisplayValueFor(value, message, error, edit);
  }
  bool WantsTab = false;
};

// Digits only.
class TDigitsProvider : public TvxCustomEditDefaultValuesProvider {
 public:
  using TvxCustomEditDefaultValuesProvider::TvxCustomEditDefaultValuesProvider;
  bool IsCharAcceptable(char ch) override { return ch >= '0' && ch <= '9'; }
};

class TRecordingBinding : public TvxEditDataBinding {
 public:
  explicit TRecordingBinding(TvxCustomEdit* edit) : TvxEditDataBinding(edit, std::make_unique<TDigitsProvider>(nullptr)) {}
  void StoreValue(const Variant& v) override { Stored.push_back(VarIsNull(v) ? String("null") : VarToStr(v)); }
  Log Stored;
};

// The native edit inside: it tells the edit of its changes, and claims Tab
// when asked to.
class TInnerEdit : public TEdit, public IvxCustomInnerEdit {
 public:
  explicit TInnerEdit(TComponent* owner) : TEdit(owner) {}
  void Dispatch(TMessage& m) override {
    TEdit::Dispatch(m);
    if (m.Msg == WM_GETDLGCODE && WantsTab) m.Result |= DLGC_WANTTAB;
  }
  bool WantsTab = false;
  TWinControl* GetInnerControl() override { return this; }
  bool HandlesClipboardItself() override { return false; }
  void SafeSetFocus() override {
    if (CanFocus()) SetFocus();
  }
  void AttachToEdit(TvxCustomEdit* edit) override { SetParent(edit); }
  TNotifyEvent GetOnChange() override { return OnChange; }
  void SetOnChange(TNotifyEvent handler) override { OnChange = std::move(handler); }
  bool GetReadOnly() override { return ReadOnly(); }
  void SetReadOnly(bool value) override { TEdit::SetReadOnly(value); }
  void LockBounds(bool) override {}
};

// What an in-place host keeps for the edit.
class TInputEditData : public TvxCustomEditData {
 public:
  using TvxCustomEditData::TvxCustomEditData;
};

// A text editor in small: the value is the inner control's text, the
// clipboard operations work on the whole text, and the size it needs is
// its text in its font plus a margin.
class TInputEdit : public TvxCustomEdit {
 public:
  explicit TInputEdit(TComponent* owner, bool inplace = false) : TvxCustomEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info(
        "TInputEdit", TvxCustomEdit::ClassInfo(), {}, {}, TInputProperties::ClassInfo(),
        [](TComponent* owner) { return new TInnerEdit(owner); },
        [](TvxCustomEdit* edit) { return std::make_unique<TRecordingBinding>(edit); });
    return &info;
  }
  TInnerEdit* Inner() const { return static_cast<TInnerEdit*>(InnerControl()); }
  TInputProperties* Props() const { return static_cast<TInputProperties*>(Properties()); }
  TRecordingBinding* Binding() const { return static_cast<TRecordingBinding*>(DataBinding()); }
  String GetDisplayText() override { return Inner()->Text(); }

  Log Trace;
  std::vector<UINT> HookedMessages;
  bool Hooked = false;
  bool ReadOnlyKeys = false;
  bool HorzAnchor = false;
  HRGN Painted = nullptr;

 protected:
  Variant GetEditingValue() override { return Inner()->Text(); }
  void SetEditingValue(const Variant& v) override { StoreEditValue(v); }
  void RefreshDisplayValue() override { Inner()->SetText(VarIsNull(GetEditValue()) ? String() : VarToStr(GetEditValue())); }
  void CopySelectionToClipboard() override {
    Note("copy");
    Clipboard()->SetAsText(Inner()->Text());
  }
  void CutSelectionToClipboard() override {
    Note("cut");
    Clipboard()->SetAsText(Inner()->Text());
    Inner()->SetText(String());
  }
  void PasteClipboardText() override {
    Note("paste");
    Inner()->SetText(Clipboard()->AsText());
  }
  bool IsEditingKey(uint16_t key, TShiftState) override { return key == VK_DELETE; }
  bool IsValueModifiable() override { return !ReadOnlyKeys && TvxCustomEdit::IsValueModifiable(); }
  std::unique_ptr<TvxCustomEditData> CreateEditData() override { return std::make_unique<TInputEditData>(this); }
  void HandleEditDataCleared() override { Note("data cleared"); }
  void HookInnerEditWindowProc() override {
    TvxCustomEdit::HookInnerEditWindowProc();
    Hooked = true;
  }
  void UnhookInnerEditWindowProc() override {
    TvxCustomEdit::UnhookInnerEditWindowProc();
    Hooked = false;
  }
  void CallInnerEditWindowProc(TMessage& m) override {
    HookedMessages.push_back(m.Msg);
    TvxCustomEdit::CallInnerEditWindowProc(m);
  }
  bool UsesHorzAutoSizeAnchor() override { return HorzAnchor; }
  // Each repaint's update region, gathered while Painted is set.
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_PAINT && Painted) {
      HRGN region = CreateRectRgn(0, 0, 0, 0);
      GetUpdateRgn(Handle(), region, FALSE);
      CombineRgn(Painted, Painted, region, RGN_OR);
      DeleteObject(region);
    }
    TvxCustomEdit::Dispatch(m);
  }
  void HandleButtonDown(int index) override { Note(index == 0 ? "down 0" : "down"); }
  void HandleButtonUp(int index) override { Note(index == 0 ? "up 0" : "up"); }

 private:
  void Note(const char* what) { Trace.push_back(what); }
};

class EditInput : public ShownFormSuite<400, 260> {
 protected:
  void SetUp() override {
    before.SetParent(form);
    before.SetBounds(10, 10, 100, 24);
    edit.SetParent(form);
    edit.SetBounds(10, 50, 160, 24);
    after.SetParent(form);
    after.SetBounds(10, 90, 100, 24);
    edit.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { keyDowns.push_back(key); };
    edit.OnKeyPress = [this](TObject*, char& ch) { chars.push_back(ch); };
    edit.OnHostKeyDown = [this](TObject*, uint16_t& key, TShiftState) { hostKeys.push_back(key); };
    edit.Properties()->OnButtonClick = [this](TObject*, int index) { clicks.push_back(index); };
    edit.OnEditing = [this](TObject*, bool& canEdit) {
      edit.Trace.push_back("editing");
      canEdit = allowEditing;
    };
    Application->OnException = [this](TObject*, const Exception& e) { errors.push_back(e.Message()); };
    edit.SetEditValue("12");
    edit.SetFocus();
    Pump();
    edit.Trace.clear();
  }
  void TearDown() override { Application->OnException = nullptr; }

  void AddButtons(bool withDefault) {
    TvxEditButtons* buttons = edit.Properties()->Buttons();
    buttons->AddButton()->SetVisible(false);
    buttons->AddButton();
    buttons->AddButton()->SetDefault(withDefault);
  }
  // Types at the end of the text.
  void Type(const char* keys) {
    edit.Inner()->SetSelStart(int(edit.Inner()->Text().size()));
    for (const char* k = keys; *k; ++k) Key(uint16_t(*k));
    Pump();
  }
  TWinControl* Focused() { return TWinControl::FindControl(GetFocus()); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TEdit before{nullptr};
  TInputEdit edit{nullptr};
  TEdit after{nullptr};
  std::vector<uint16_t> keyDowns, hostKeys;
  std::vector<char> chars;
  std::vector<int> clicks;
  std::vector<String> errors;
  bool allowEditing = true;
};

// Ctrl+Enter clicks the default button (reported by its place in the
// collection, hidden buttons counted) without OnKeyDown and without a
// character typed; with no default button it is an ordinary key.
TEST_F(EditInput, ClickKeyClicksTheDefaultButtonAndTypesNothing) {
  AddButtons(true);
  Keys({{VK_CONTROL, false}, {VK_RETURN, false}, {VK_RETURN, true}, {VK_CONTROL, true}});
  ASSERT_TRUE(PumpUntil([&] { return !clicks.empty(); }));
  Pump();
  EXPECT_EQ(clicks, std::vector<int>{2});
  EXPECT_EQ(std::count(keyDowns.begin(), keyDowns.end(), uint16_t(VK_RETURN)), 0);
  EXPECT_EQ(std::count(chars.begin(), chars.end(), '\n'), 0);
  EXPECT_EQ(edit.Inner()->Text(), "12");

  // A character of the key stroke already queued for the inner control is
  // dropped as well.
  edit.Properties()->SetClickKey(ShortCut(VK_F3, 0));
  PostMessageA(edit.Inner()->Handle(), WM_CHAR, 'z', 0);
  EXPECT_EQ(edit.Inner()->Perform(CN_KEYDOWN, VK_F3, 0), 1);
  Pump();
  EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
  EXPECT_EQ(std::count(chars.begin(), chars.end(), 'z'), 0);
  EXPECT_EQ(edit.Inner()->Text(), "12");
  edit.Properties()->SetClickKey(ShortCut(VK_RETURN, ssCtrl));

  edit.Properties()->Buttons()->ButtonAt(2)->SetDefault(false);
  Keys({{VK_CONTROL, false}, {VK_RETURN, false}, {VK_RETURN, true}, {VK_CONTROL, true}});
  ASSERT_TRUE(PumpUntil([&] { return std::count(keyDowns.begin(), keyDowns.end(), uint16_t(VK_RETURN)) == 1; }));
  EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
}

// The clear key puts the default value (Null) as the user's change, so
// OnEditing is asked first; with ImmediatePost it is posted at once.
TEST_F(EditInput, ClearKeyPutsTheDefaultValueAndPostsWhenImmediate) {
  struct Case {
    bool immediate;
    Log stored;
  };
  for (const Case& c : {Case{false, {}}, Case{true, {"null"}}}) {
    SCOPED_TRACE(c.immediate);
    edit.SetEditValue("12");
    edit.SetModifiedFlag(false);
    edit.Binding()->Stored.clear();
    edit.Trace.clear();
    edit.Properties()->SetClearKey(ShortCut(VK_F2, 0));
    edit.Properties()->SetImmediatePost(c.immediate);
    Key(VK_F2);
    ASSERT_TRUE(PumpUntil([&] { return VarIsNull(edit.GetEditValue()); }));
    EXPECT_EQ(edit.Trace, Log{"editing"});
    EXPECT_EQ(edit.Binding()->Stored, c.stored);
    EXPECT_EQ(edit.Inner()->Text(), "");
    EXPECT_FALSE(edit.UserEditInProgress());
    EXPECT_TRUE(edit.IsClearOrClickKey(VK_F2, 0));
  }
}

// Escape on a changed value restores the value held at entry, leaves the
// edit modified and types no Escape; on an unchanged edit it goes on to
// the key chain.
TEST_F(EditInput, EscapeRevertsAChangedValueAndSwallowsItsCharacter) {
  Type("3");
  ASSERT_EQ(edit.Inner()->Text(), "123");
  ASSERT_TRUE(edit.ModifiedAfterEnter());
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return edit.Inner()->Text() == "12"; }));
  Pump();
  EXPECT_TRUE(edit.Modified());
  EXPECT_EQ(std::count(chars.begin(), chars.end(), char(VK_ESCAPE)), 0);

  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return std::count(chars.begin(), chars.end(), char(VK_ESCAPE)) == 1; }));
  EXPECT_EQ(edit.Inner()->Text(), "12");
}

// Tab moves to the next tab stop, Shift+Tab back, unless the properties
// want Tab; Ctrl+Tab is not the edit's.
TEST_F(EditInput, TabMovesOnUnlessThePropertiesWantIt) {
  struct Case {
    bool wantsTab;
    bool shift;
    TWinControl* expected;
  };
  const Case cases[] = {{false, false, &after}, {false, true, &before}, {true, false, edit.Inner()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wantsTab << c.shift);
    edit.Props()->WantsTab = c.wantsTab;
    edit.Inner()->WantsTab = c.wantsTab;
    edit.SetFocus();
    Pump();
    ASSERT_EQ(Focused(), edit.Inner());
    if (c.shift)
      Keys({{VK_SHIFT, false}, {VK_TAB, false}, {VK_TAB, true}, {VK_SHIFT, true}});
    else
      Key(VK_TAB);
    if (c.expected != edit.Inner()) {
      ASSERT_TRUE(PumpUntil([&] { return Focused() == c.expected; }));
    } else {
      ASSERT_TRUE(PumpUntil([&] { return !keyDowns.empty() && keyDowns.back() == VK_TAB; }));
      Pump();
      EXPECT_EQ(Focused(), c.expected);
    }
  }
  EXPECT_EQ(std::count(chars.begin(), chars.end(), '\t'), 0);
}

// OnFocusChanged fires once as the focus comes in (to the edit and on to
// its inner control) and once as it leaves.
TEST_F(EditInput, FocusChangeIsReportedOncePerChange) {
  int changes = 0;
  edit.OnFocusChanged = [&](TObject*) { ++changes; };
  Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return Focused() == &after; }));
  EXPECT_EQ(changes, 1);
  edit.SetFocus();
  Pump();
  EXPECT_EQ(Focused(), edit.Inner());
  EXPECT_EQ(changes, 2);
}

// Enter with ValidateOnEnter validates and posts a good value; a bad one
// raises the validation error; the key is consumed either way.
TEST_F(EditInput, EnterValidatesAndPosts) {
  edit.Properties()->SetValidateOnEnter(true);
  Type("5");
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !edit.Binding()->Stored.empty(); }));
  EXPECT_EQ(edit.Binding()->Stored, Log{"125"});
  EXPECT_TRUE(errors.empty());

  Type("6");
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<String>{"too long"});
  EXPECT_EQ(edit.Binding()->Stored, Log{"125"});
  EXPECT_EQ(std::count(chars.begin(), chars.end(), '\r'), 0);
}

// A read-only edit consumes its editing keys and reports them to the host;
// navigation keys go to the host too; a character the provider refuses is
// dropped; a refused permission drops an editing character.
TEST_F(EditInput, RefusedKeysAndCharactersGoNoFurther) {
  edit.ReadOnlyKeys = true;
  Key(VK_DELETE);
  Key(VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return hostKeys.size() == 2; }));
  EXPECT_EQ(hostKeys, (std::vector<uint16_t>{VK_DELETE, VK_DOWN}));
  EXPECT_EQ(edit.Inner()->Text(), "12");
  edit.ReadOnlyKeys = false;

  // 'A' types 'a', which the digits provider refuses; '4' is typed.
  Type("A4");
  EXPECT_EQ(edit.Inner()->Text(), "124");
}

// The clipboard messages at the inner control: paste and cut are the
// edit's with the user's change marked when OnEditing allows; cut then
// only copies and paste is left to the native edit when it refuses; at the
// edit's own window a read-only edit only copies.
TEST_F(EditInput, ClipboardMessagesGoThroughTheEdit) {
  Clipboard()->SetAsText("77");
  PostMessageA(edit.Inner()->Handle(), WM_PASTE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return edit.Inner()->Text() == "77"; }));
  EXPECT_EQ(edit.Trace, (Log{"editing", "paste"}));

  edit.SetModifiedFlag(false);
  edit.Trace.clear();
  PostMessageA(edit.Inner()->Handle(), WM_CUT, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return edit.Inner()->Text().empty(); }));
  EXPECT_EQ(Clipboard()->AsText(), "77");

  edit.SetEditValue("31");
  edit.SetModifiedFlag(false);
  allowEditing = false;
  edit.Trace.clear();
  PostMessageA(edit.Inner()->Handle(), WM_CUT, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !edit.Trace.empty() && edit.Trace.back() == "copy"; }));
  EXPECT_EQ(edit.Inner()->Text(), "31");
  EXPECT_EQ(Clipboard()->AsText(), "31");

  edit.Properties()->SetReadOnly(true);
  edit.Trace.clear();
  PostMessageA(edit.Handle(), WM_CUT, 0, 0);
  PostMessageA(edit.Handle(), WM_PASTE, 0, 0);
  Pump();
  EXPECT_EQ(edit.Trace, Log{"copy"});
  EXPECT_EQ(edit.Inner()->Text(), "31");
}

// A button clicks on release over itself: pressed, dragged out and
// released outside it does not; dragged back in before the release it
// does, showing pressed, normal and pressed again on the way. Each click
// of a double click on a button counts.
// A leave reported while the pointer stays over the editor (the system
// does so now and then) ends hover tracking; the next press on a button
// still presses and clicks it.
TEST_F(EditInput, APressAfterAStrayLeaveStillPressesTheButton) {
  edit.Properties()->Buttons()->AddButton();
  Pump();
  const TRect r = edit.GetViewInfo()->Button(0)->Bounds;
  const TPoint on = edit.ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  MouseAt(on, 0);
  Pump();
  vxStopMouseTracking(&edit);
  MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_EQ(edit.PressedButtonIndex(), 0);
  MouseAt(on, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(clicks, std::vector<int>{0});
}

TEST_F(EditInput, ButtonClicksOnReleaseOverItself) {
  edit.Properties()->Buttons()->AddButton();
  edit.Properties()->Buttons()->AddButton();
  Pump();
  const TRect r = edit.GetViewInfo()->Button(0)->Bounds;
  const TPoint on = edit.ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  const TPoint off = edit.ClientToScreen(TPoint(20, 10));
  auto press = [&](TPoint p, DWORD button) {
    MouseAt(p, button);
    Pump();
  };

  press(on, MOUSEEVENTF_LEFTDOWN);
  EXPECT_EQ(edit.Trace, Log{"down 0"});
  EXPECT_EQ(edit.PressedButtonIndex(), 0);
  EXPECT_TRUE(clicks.empty());
  press(on, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(edit.Trace, (Log{"down 0", "up 0"}));
  EXPECT_EQ(clicks, std::vector<int>{0});

  edit.Trace.clear();
  press(on, MOUSEEVENTF_LEFTDOWN);
  press(off, 0);
  press(off, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(clicks, std::vector<int>{0});
  EXPECT_EQ(edit.PressedButtonIndex(), -1);

  // The states shown on the way: pressed, normal outside, pressed again,
  // hot once released.
  auto state = [&] { return edit.GetViewInfo()->Button(0)->Data.State; };
  press(on, MOUSEEVENTF_LEFTDOWN);
  EXPECT_EQ(state(), ebstPressed);
  press(off, 0);
  EXPECT_EQ(state(), ebstNormal);
  press(on, 0);
  EXPECT_EQ(state(), ebstPressed);
  press(on, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(state(), ebstHot);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0}));

  int doubleClicks = 0;
  edit.OnDblClick = [&](TObject*) { ++doubleClicks; };
  clicks.clear();
  MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  MouseAt(on, MOUSEEVENTF_LEFTUP);
  MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  MouseAt(on, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return clicks.size() == 2; }));
  EXPECT_EQ(doubleClicks, 0);
}

// The pointer moving from one button to the next repaints those two
// buttons and nothing else: neither the text nor the border.
TEST_F(EditInput, PointerMovingBetweenButtonsRepaintsJustThoseTwo) {
  edit.Properties()->Buttons()->AddButton();
  edit.Properties()->Buttons()->AddButton();
  Pump();
  const TRect first = edit.GetViewInfo()->Button(0)->Bounds, second = edit.GetViewInfo()->Button(1)->Bounds;
  auto centre = [&](const TRect& r) { return edit.ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)); };
  MouseAt(centre(first));
  Pump();
  ASSERT_EQ(edit.GetViewInfo()->HotIndex, 0);
  edit.Painted = CreateRectRgn(0, 0, 0, 0);
  MouseAt(centre(second));
  Pump();
  EXPECT_EQ(edit.GetViewInfo()->HotIndex, 1);
  HRGN want = CreateRectRgn(first.Left, first.Top, first.Right, first.Bottom);
  HRGN other = CreateRectRgn(second.Left, second.Top, second.Right, second.Bottom);
  CombineRgn(want, want, other, RGN_OR);
  RECT painted{};
  GetRgnBox(edit.Painted, &painted);
  EXPECT_TRUE(EqualRgn(edit.Painted, want)) << painted.left << "," << painted.top << "," << painted.right << ","
                                            << painted.bottom;
  DeleteObject(want);
  DeleteObject(other);
  DeleteObject(edit.Painted);
  edit.Painted = nullptr;
  MouseAt(edit.ClientToScreen(TPoint(-20, -20)));
  Pump();
}

// The hint over a button is its own to the first '|', shown while the
// mouse stays on it; over the text the control's; outside the editor none.
TEST_F(EditInput, HintsComeFromThePartUnderTheMouse) {
  edit.Properties()->Buttons()->AddButton()->SetHint("Open|Opens the list");
  edit.SetHint("The number");
  edit.SetShowHint(true);
  Pump();
  const TRect button = edit.GetViewInfo()->Button(0)->Bounds;
  auto show = [&](TPoint p, THintInfo& info) {
    info.CursorPos = p;
    return edit.Perform(CM_HINTSHOW, 0, LPARAM(&info));
  };
  THintInfo info;
  EXPECT_EQ(show(TPoint(button.Left + 2, button.Top + 2), info), 0);
  EXPECT_EQ(info.HintStr, "Open");
  EXPECT_EQ(info.CursorRect, button);
  THintInfo text;
  EXPECT_EQ(show(TPoint(20, 10), text), 0);
  EXPECT_EQ(text.HintStr, "The number");
  THintInfo outside;
  EXPECT_EQ(show(TPoint(-4, -4), outside), -1);
}

// The look the edit's buttons stand for: that of the first button's style;
// standard without buttons, whatever the style's own kind; in place, the
// style's kind whatever the buttons.
TEST_F(EditInput, ButtonsLookAndFeelKindComesFromTheFirstButton) {
  auto* style = static_cast<TvxCustomEditStyle*>(edit.Style());
  style->GetLookAndFeel()->SetKind(lfOffice11);
  edit.RecalculateAtCursor();
  EXPECT_EQ(vxEditButtonsLookAndFeelKind(&edit), lfStandard);
  edit.Properties()->Buttons()->AddButton();
  const struct {
    TvxEditButtonStyle Style;
    TvxLookAndFeelKind Kind;
  } cases[] = {{bts3D, lfStandard},      {btsFlat, lfFlat},         {btsSimple, lfFlat},
               {btsHotFlat, lfFlat},     {btsUltraFlat, lfUltraFlat}, {btsOffice11, lfOffice11}};
  for (const auto& c : cases) {
    style->SetButtonStyle(c.Style);
    edit.RecalculateAtCursor();
    EXPECT_EQ(vxEditButtonsLookAndFeelKind(&edit), c.Kind) << int(c.Style);
  }

  TInputEdit inplace(nullptr, true);
  inplace.SetParent(form);
  inplace.Properties()->Buttons()->AddButton();
  auto* inplaceStyle = static_cast<TvxCustomEditStyle*>(inplace.Style());
  inplaceStyle->SetButtonStyle(btsFlat);
  inplaceStyle->GetLookAndFeel()->SetKind(lfUltraFlat);
  inplace.RecalculateAtCursor();
  EXPECT_EQ(vxEditButtonsLookAndFeelKind(&inplace), lfUltraFlat);
}

// Accelerators of button captions click the first enabled button with it.
TEST_F(EditInput, DialogCharacterClicksTheButtonOfItsAccelerator) {
  TvxEditButtons* buttons = edit.Properties()->Buttons();
  buttons->AddButton()->SetCaption("&Go");
  buttons->ButtonAt(0)->SetEnabled(false);
  buttons->AddButton()->SetCaption("&Get");
  EXPECT_EQ(edit.Perform(CM_DIALOGCHAR, 'g', 0), 1);
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_EQ(edit.Perform(CM_DIALOGCHAR, 'q', 0), 0);
}

// Inside a host: an activation by key focuses the edit and types the key
// into the inner control, which is hooked only meanwhile; the edit data
// is made once and handed back, and a cleared one is noticed once.
TEST_F(EditInput, InplaceActivationByKeyTypesTheFirstKey) {
  TPanel host(nullptr);
  host.SetParent(form);
  host.SetBounds(200, 10, 150, 60);
  TInputEdit inplace(nullptr, true);
  inplace.SetVisible(false);
  inplace.SetParent(&host);
  inplace.SetBounds(5, 5, 120, 22);
  EXPECT_FALSE(inplace.AutoSize());
  inplace.SetAutoSize(true);
  EXPECT_FALSE(inplace.IsAutoSizeActive());

  std::unique_ptr<TvxCustomEditData> data;
  inplace.ActivateInplaceByKey('7', data);
  EXPECT_TRUE(inplace.Visible());
  EXPECT_EQ(Focused(), inplace.Inner());
  EXPECT_EQ(inplace.Inner()->Text(), "7");
  EXPECT_FALSE(inplace.Hooked);
  EXPECT_NE(std::find(inplace.HookedMessages.begin(), inplace.HookedMessages.end(), UINT(WM_CHAR)),
            inplace.HookedMessages.end());
  ASSERT_TRUE(data);
  EXPECT_EQ(inplace.EditData(), data.get());
  EXPECT_EQ(inplace.Trace, Log{"data cleared"});

  // No hook outside the activation.
  inplace.HookedMessages.clear();
  Type("8");
  EXPECT_EQ(inplace.Inner()->Text(), "78");
  EXPECT_TRUE(inplace.HookedMessages.empty());

  TvxCustomEditData* first = data.get();
  inplace.Trace.clear();
  inplace.ActivateInplace(data);
  EXPECT_EQ(data.get(), first);
  EXPECT_TRUE(inplace.Trace.empty());
  data->MarkCleared();
  EXPECT_EQ(inplace.Trace, Log{"data cleared"});
  EXPECT_FALSE(data->Cleared());

  // The host is not a tab stop of its own while the edit stands in it.
  host.SetTabStop(true);
  std::vector<TWinControl*> order;
  form->GetTabOrderList(order);
  EXPECT_EQ(std::count(order.begin(), order.end(), &host), 0);
}

// A host that puts its in-place editor up on the first character typed
// into it, as a grid does: the real key stroke that activates the editor
// is its first character, and the keys after it go on typing there.
TEST_F(EditInput, InplaceEditorTakesTheKeyThatActivatedIt) {
  TPanel host(nullptr);
  host.SetParent(form);
  host.SetBounds(200, 10, 150, 60);
  host.SetTabStop(true);
  TInputEdit inplace(nullptr, true);
  inplace.SetVisible(false);
  inplace.SetParent(&host);
  inplace.SetBounds(5, 5, 120, 22);
  inplace.SetEditValue(Variant());
  std::unique_ptr<TvxCustomEditData> data;
  host.OnKeyPress = [&](TObject*, char& key) {
    if (inplace.Visible()) return;
    inplace.ActivateInplaceByKey(key, data);
    key = 0;
  };
  host.SetFocus();
  Pump();
  ASSERT_EQ(Focused(), &host);
  real_input::Type("4");
  ASSERT_TRUE(PumpUntil([&] { return inplace.Inner()->Text() == "4"; }));
  EXPECT_EQ(Focused(), inplace.Inner());
  real_input::Type("56");
  ASSERT_TRUE(PumpUntil([&] { return inplace.Inner()->Text() == "456"; }));
  EXPECT_TRUE(inplace.ModifiedAfterEnter());
}

// An activation by a mouse press opens the double-click window: a press
// within it is a double click; once the window has closed a press is not.
TEST_F(EditInput, InplaceActivationByMouseThenAPressIsADoubleClick) {
  TPanel host(nullptr);
  host.SetParent(form);
  host.SetBounds(200, 10, 150, 60);
  TInputEdit inplace(nullptr, true);
  inplace.SetVisible(false);
  inplace.SetParent(&host);
  inplace.SetBounds(5, 5, 120, 22);
  int doubleClicks = 0;
  inplace.OnDblClick = [&](TObject*) { ++doubleClicks; };
  std::unique_ptr<TvxCustomEditData> data;
  const TPoint inside = inplace.ClientToScreen(TPoint(20, 10));

  inplace.ActivateInplaceByMouse(ssLeft, 25, 15, data);
  EXPECT_TRUE(inplace.DoubleClickTimer()->Enabled());
  EXPECT_FALSE(inplace.MouseCapture());
  MouseTo(inside, true);
  ASSERT_TRUE(PumpUntil([&] { return doubleClicks == 1; }));
  EXPECT_FALSE(inplace.DoubleClickTimer()->Enabled());

  inplace.ActivateInplaceByMouse(ssLeft, 25, 15, data);
  inplace.DoubleClickTimer()->Fire();
  EXPECT_FALSE(inplace.DoubleClickTimer()->Enabled());
  MouseTo(inside, true);
  Pump();
  EXPECT_EQ(doubleClicks, 1);
}

// A host that counts the requests for a context menu that reach it.
class TMenuHost : public TPanel {
 public:
  using TPanel::TPanel;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_CONTEXTMENU) ++Requests;
    TPanel::Dispatch(m);
  }
  int Requests = 0;
};

// A right click on an edit without a menu of its own passes the request
// for a menu on to the window the edit lies in, as the system does; an
// in-place edit keeps it from its host.
TEST_F(EditInput, InplaceEditKeepsContextMenuRequestsFromItsHost) {
  for (bool inplace : {false, true}) {
    SCOPED_TRACE(inplace ? "in place" : "standalone");
    TMenuHost host(nullptr);
    host.SetParent(form);
    host.SetBounds(200, 10, 150, 60);
    TInputEdit child(nullptr, inplace);
    child.SetParent(&host);
    child.SetBounds(5, 5, 120, 22);
    child.Properties()->Buttons()->AddButton();
    Pump();
    // On the button: the editor's own window, not its inner edit.
    const TPoint onButton = child.ClientToScreen(TPoint(child.Width() - 4, child.Height() / 2));
    ASSERT_EQ(WindowFromPoint(POINT{onButton.X, onButton.Y}), child.Handle());
    MouseAt(onButton, MOUSEEVENTF_RIGHTDOWN);
    Pump();
    MouseAt(onButton, MOUSEEVENTF_RIGHTUP);
    Pump();
    EXPECT_EQ(host.Requests, inplace ? 0 : 1);
  }
}

// An auto-sized edit follows its font: in height, and, where its buttons
// set its width, in width as their captions grow; with the horizontal
// anchor it keeps its right edge, or its centre when centred.
TEST_F(EditInput, AutoSizeFollowsTheFontAndKeepsTheAnchor) {
  edit.SetEditValue("123456");
  edit.Style()->GetFont()->SetSize(8);
  const int low = edit.Height();
  edit.Style()->GetFont()->SetSize(16);
  EXPECT_GT(edit.Height(), low);
  EXPECT_EQ(edit.Width(), 160);
  EXPECT_EQ(edit.GetAutoSizeConstraints().Width, 160);

  edit.Properties()->SetButtonAreaMode(2);
  TvxEditButton* button = edit.Properties()->Buttons()->AddButton();
  button->SetKind(bkText);
  EXPECT_EQ(edit.GetAutoSizeConstraints().Width, INT32_MAX);
  struct Case {
    TAlignment horz;
    int anchorOf(int left, int w) const { return horz == taCenter ? left + (w + 1) / 2 : left + w; }
  };
  for (const Case& c : {Case{taLeftJustify}, Case{taCenter}}) {
    SCOPED_TRACE(int(c.horz));
    edit.HorzAnchor = true;
    edit.Properties()->GetAlignment()->SetHorz(c.horz);
    edit.Style()->GetFont()->SetSize(8);
    button->SetCaption("Go");
    edit.AlignInnerControl();
    const int anchor = c.anchorOf(edit.Left(), edit.Width());
    const int narrow = edit.Width(), height = edit.Height();
    edit.Style()->GetFont()->SetSize(16);
    button->SetCaption("Go further");
    edit.AlignInnerControl();
    EXPECT_GT(edit.Width(), narrow);
    EXPECT_GT(edit.Height(), height);
    EXPECT_EQ(c.anchorOf(edit.Left(), edit.Width()), anchor);
    EXPECT_EQ(edit.AnchorX(), anchor);
  }

  // A size asked for gives way to the computed one, unless auto size is
  // off.
  const int measured = edit.Height();
  edit.SetHeight(measured + 30);
  EXPECT_EQ(edit.Height(), measured);
  edit.SetAutoSize(false);
  edit.SetHeight(measured + 30);
  EXPECT_EQ(edit.Height(), measured + 30);
  const TRect bounds = edit.BoundsRect();
  edit.Style()->GetFont()->SetSize(8);
  edit.AlignInnerControl();
  EXPECT_EQ(edit.BoundsRect(), bounds);
  EXPECT_EQ(edit.GetAutoSizeConstraints().Width, edit.Width());
}

// An editor without inner control that may be anchored at its right edge.
class TAnchoredEdit : public TvxCustomEdit {
 public:
  explicit TAnchoredEdit(TComponent* owner) : TvxCustomEdit(owner, ClassInfo()) {}
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info(
        "TAnchoredEdit", TvxCustomEdit::ClassInfo(), {}, [](TComponent* owner) { return new TAnchoredEdit(owner); },
        TInputProperties::ClassInfo());
    return &info;
  }
  bool Anchored = false;

 protected:
  bool UsesHorzAutoSizeAnchor() override { return Anchored; }
};

// "Height" is not stored while auto size sets it, nor "Width" while the
// buttons set it; an anchored edit stores its anchor, and reading it back
// keeps the anchor over the first auto size.
TEST_F(EditInput, TheStreamLeavesOutWhatAutoSizeSets) {
  struct Case {
    bool autoSize;
    uint8_t buttonAreaMode;
    bool anchored;
    Log stored;
  };
  const Case cases[] = {{false, 0, false, {"Height", "Width"}},
                        {true, 0, false, {"Width"}},
                        {true, 2, false, {}},
                        {true, 2, true, {"AnchorX"}}};
  RegisterPersistentClasses({TAnchoredEdit::ClassInfo()});
  TAnchoredEdit anchored(nullptr);
  anchored.SetParent(form);
  anchored.SetBounds(200, 150, 40, 24);
  TvxEditButton* button = anchored.Properties()->Buttons()->AddButton();
  button->SetKind(bkText);
  button->SetCaption("Go");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.autoSize << int(c.buttonAreaMode) << c.anchored);
    anchored.SetAutoSize(c.autoSize);
    anchored.Properties()->SetButtonAreaMode(c.buttonAreaMode);
    anchored.Anchored = c.anchored;
    TMemoryStream s;
    TWriter(s).WriteRootComponent(anchored);
    const std::vector<uint8_t> bytes = s.Bytes();
    const std::string text(bytes.begin(), bytes.end());
    Log stored;
    for (const char* name : {"Height", "Width", "AnchorX", "AnchorY"})
      if (text.find(char(strlen(name)) + std::string(name)) != std::string::npos) stored.push_back(name);
    EXPECT_EQ(stored, c.stored);
  }
  anchored.AlignInnerControl();
  const int width = anchored.Width();
  const int anchor = anchored.AnchorX();
  EXPECT_EQ(anchored.Left() + width, anchor);

  TAnchoredEdit copy(nullptr);
  copy.Anchored = true;
  copy.Properties()->SetButtonAreaMode(2);
  copy.SetParent(form);
  copy.SetBounds(10, 150, 40, 24);
  TMemoryStream s;
  TWriter(s).WriteRootComponent(anchored);
  s.SetPosition(0);
  ReadComponentTree(s, copy);
  EXPECT_EQ(copy.AnchorX(), anchor);
  TvxEditButton* wider = copy.Properties()->Buttons()->AddButton();
  wider->SetKind(bkText);
  wider->SetCaption("Go further");
  copy.AlignInnerControl();
  EXPECT_GT(copy.Width(), width);
  EXPECT_EQ(copy.Left() + copy.Width(), anchor);
  UnregisterPersistentClass(TAnchoredEdit::ClassInfo());
}

}  // namespace
