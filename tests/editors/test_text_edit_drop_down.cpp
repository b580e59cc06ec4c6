// The drop-down editors on a form under Wine, driven by real input: the
// keys, the button and a click outside that open and close the popup with
// their close reasons and the events of a cycle in order, a popup that
// follows its editor's look, a combo box that picks an item by click,
// drag, keys, typing, the wheel and a double click, sizes its list by rows
// and draws a fixed list's item or selection bar, in-place activation, and
// a popup edit that hosts a panel or a form and gives it back, also when
// the form goes while the popup is open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editors/vxComboBox.h"
#include "editors/vxEditErrors.h"
#include "editors/vxEditPaint.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxFilterControlUtils.h"
#include "editors/vxPopupEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UtilWindow.h"
#include "support/RealInput.h"
#include "foundation/vdCore.h"
#include "foundation/vxContainerViewInfo.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxModules.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Key;
using real_input::Keys;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

class DropDownEdit : public ShownFormSuite<360, 240> {
 protected:
  void SetUp() override {
    combo.SetParent(form);
    combo.SetBounds(10, 10, 150, 21);
    other.SetParent(form);
    other.SetBounds(10, 180, 100, 21);
    auto* p = combo.Properties();
    for (const char* item : {"Apple", "Banana", "Cherry"}) p->GetItems()->Add(item);
    auto log = [this](const char* what) { return [this, what](TObject*) { events.push_back(what); }; };
    p->OnInitPopup = log("init");
    p->OnPopup = log("popup");
    p->OnFinalizePopup = log("finalize");
    p->OnCloseUp = log("closeup");
    p->OnPopupClosed = [this](TObject*, int reason) { events.push_back("closed " + std::to_string(reason)); };
    Pump();
  }
  void TearDown() override {
    combo.SetPopupVisible(false);
    MouseTo(form->ClientToScreen({350, 230}), false);
    Pump();
  }
  void Focus() {
    combo.SetFocus();
    Pump();
    events.clear();
  }
  void Open() {
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
    Pump();
  }
  static void Chord(uint16_t modifier, uint16_t key) {
    Keys({{modifier, false}, {key, false}, {key, true}, {modifier, true}});
    Pump();
  }
  TvxCustomEditListBox* List() { return combo.GetComboLookupData()->List(); }
  int TopRow() { return int(SendMessageA(List()->Handle(), LB_GETTOPINDEX, 0, 0)); }
  // The screen centre of the drop-down button.
  TPoint ButtonPoint() { return combo.ClientToScreen(vxRectCenterPoint(combo.GetViewInfo()->Button(0)->Bounds)); }
  // Turns the wheel by delta with the pointer at p.
  static void Wheel(TPoint p, int delta) {
    MouseTo(p, false);
    Pump();
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = DWORD(delta);
    SendInput(1, &in, sizeof(INPUT));
  }
  void AddItems(int count) {
    for (int i = 0; i < count; ++i) combo.Properties()->GetItems()->Add("Item " + std::to_string(i));
  }
  void RemoveAddedItems() {
    auto* items = combo.Properties()->GetItems();
    while (items->Count() > 3) items->Delete(items->Count() - 1);
  }
  // The pixel at p of the combo box painted into a bitmap (its hidden
  // inner edit left out).
  TColor PaintedPixel(TPoint p) {
    TBitmap picture;
    picture.SetSize(combo.Width(), combo.Height());
    combo.Perform(WM_PRINTCLIENT, WPARAM(picture.Canvas()->Handle()), PRF_CLIENT);
    return TColor(GetPixel(picture.Canvas()->Handle(), p.X, p.Y));
  }
  // The screen centre of the list's item.
  TPoint ItemPoint(int index) { return List()->ClientToScreen(vxRectCenterPoint(List()->ItemRect(index))); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxComboBox combo{nullptr};
  TEdit other{nullptr};
  std::vector<std::string> events;
};

// F4, Enter, Escape and Tab (posting the popup's value) close with the
// reasons 2, 4, 3 and 1; every cycle fires its events in one order.
TEST_F(DropDownEdit, KeysCloseWithTheirReasonsAndTheEventsInOrder) {
  combo.Properties()->SetPostPopupValueOnTab(true);
  struct {
    uint16_t key;
    int reason;
  } cases[] = {{VK_F4, 2}, {VK_RETURN, 4}, {VK_ESCAPE, 3}, {VK_TAB, 1}};
  for (const auto& c : cases) {
    Focus();
    Open();
    Key(c.key);
    ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); })) << c.key;
    EXPECT_EQ(combo.CloseReason(), c.reason) << c.key;
    EXPECT_EQ(events, (std::vector<std::string>{"init", "popup", "finalize", "closed " + std::to_string(c.reason),
                                                "closeup"}))
        << c.key;
  }
}

// A handler that closes the popup while Enter is taking its choice (the
// click of the new item, or the change it reports) closes it right there:
// the handler sees it closed, and the cycle ends once, with Enter's reason.
TEST_F(DropDownEdit, AHandlerThatClosesThePopupWhileItClosesClosesItThere) {
  for (bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "OnClick" : "OnChange");
    int calls = 0;
    bool openAfter = true;
    auto close = [&](TObject*) {
      if (calls++) return;
      combo.SetPopupVisible(false);
      openAfter = combo.PopupVisible();
    };
    combo.OnClick = byClick ? TNotifyEvent(close) : TNotifyEvent();
    combo.Properties()->OnChange = byClick ? TNotifyEvent() : TNotifyEvent(close);
    combo.SetItemIndex(-1);
    Focus();
    Open();
    Key(VK_DOWN);
    Key(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
    EXPECT_GE(calls, 1);
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(combo.CloseReason(), 4);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "popup", "finalize", "closed 4", "closeup"}));
  }
  combo.OnClick = nullptr;
  combo.Properties()->OnChange = nullptr;
}

// The button's hint shows while the popup is closed, none while it is
// open; the native edit's likewise.
TEST_F(DropDownEdit, NoHintWhileOpen) {
  combo.Properties()->Buttons()->ButtonAt(0)->SetHint("Choose a fruit");
  auto hintShown = [&] {
    THintInfo info;
    info.HintControl = &combo;
    info.CursorPos = combo.ScreenToClient(ButtonPoint());
    return combo.Perform(CM_HINTSHOW, 0, LPARAM(&info)) == 0 && info.HintStr == "Choose a fruit";
  };
  auto innerHintShown = [&] {
    THintInfo info;
    info.HintControl = combo.InnerControl();
    return combo.InnerControl()->Perform(CM_HINTSHOW, 0, LPARAM(&info)) == 0;
  };
  Focus();
  EXPECT_TRUE(hintShown());
  EXPECT_TRUE(innerHintShown());
  Open();
  EXPECT_FALSE(hintShown());
  EXPECT_FALSE(innerHintShown());
  Key(VK_ESCAPE);
  Pump();
  EXPECT_TRUE(hintShown());
  EXPECT_TRUE(innerHintShown());
}

// While its popup is open the editor answers that it has the focus, also
// when the keyboard focus is in its inner edit or in the popup.
TEST_F(DropDownEdit, AnOpenEditorCountsAsFocused) {
  Focus();
  ASSERT_NE(GetFocus(), combo.Handle());
  EXPECT_FALSE(combo.Focused());
  Open();
  EXPECT_TRUE(combo.Focused());
  Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(combo.Focused());
}

// The focus is within the editor while its form's active control is the
// editor or its native edit; the native edit's window is the editor's own.
TEST_F(DropDownEdit, FocusWithinAndOwnWindows) {
  other.SetFocus();
  Pump();
  EXPECT_FALSE(combo.HasFocusWithin());
  Focus();
  ASSERT_EQ(GetFocus(), combo.InnerControl()->Handle());
  EXPECT_TRUE(combo.HasFocusWithin());
  EXPECT_TRUE(combo.IsOwnWindow(combo.InnerControl()->Handle()));
  EXPECT_FALSE(combo.IsOwnWindow(other.Handle()));
}

// Two open requests before the popup shows make one cycle; an OnInitPopup
// that raises leaves the popup closed, and the next request starts a new
// cycle.
TEST_F(DropDownEdit, OpenRequestsMakeOneCycle) {
  Focus();
  combo.SetPopupVisible(true);
  combo.SetPopupVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"init", "popup"}));
  Key(VK_ESCAPE);
  Pump();

  auto* p = combo.Properties();
  const TNotifyEvent init = p->OnInitPopup;
  p->OnInitPopup = [](TObject*) { throw EvxEditError("refused"); };
  EXPECT_THROW(combo.SetPopupVisible(true), EvxEditError);
  Pump();
  EXPECT_FALSE(combo.PopupVisible());
  p->OnInitPopup = init;
  events.clear();
  combo.SetPopupVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  EXPECT_EQ(events.front(), "init");
}

// When the editor's window goes (the editor's own, or its form's with it),
// an open popup closes with reason 0 and the popup's window goes too; the
// next opening makes the popup and its list again, with every item, and
// an item is chosen from them as before.
TEST_F(DropDownEdit, ThePopupsWindowGoesWithTheEditorsAndComesBackWithItsList) {
  struct Case {
    const char* name;
    std::function<void()> remake;
  } cases[] = {
      {"editor", [&] { combo.RecreateWnd(); }},
      // A form's window made again is shown by the form.
      {"form",
       [&] {
         form->RecreateWnd();
         ShowWindow(form->Handle(), SW_SHOWNORMAL);
         SetForegroundWindow(form->Handle());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    combo.SetEditValue("Apple");
    Focus();
    Open();
    ASSERT_TRUE(List()->HandleAllocated());
    const HWND oldPopup = combo.PopupWindow()->Handle();
    events.clear();
    c.remake();
    EXPECT_FALSE(combo.PopupVisible());
    EXPECT_EQ(combo.CloseReason(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"finalize", "closed 0", "closeup"}));
    EXPECT_FALSE(IsWindow(oldPopup));
    EXPECT_FALSE(combo.PopupWindow()->HandleAllocated());
    Pump();

    Focus();
    Open();
    ASSERT_TRUE(List()->HandleAllocated());
    EXPECT_EQ(SendMessageA(List()->Handle(), LB_GETCOUNT, 0, 0), 3);
    MouseTo(ItemPoint(1), true);
    ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
    EXPECT_EQ(combo.GetDisplayText(), "Banana");
    MouseTo(other.ClientToScreen({5, 30}), false);
    Pump();
  }
}

// An editor freed while the show request of F4 is still queued ends the
// popup cycle that F4 began: the finalising event, the popup-closed event
// and OnCloseUp fire once each, in that order, and their handlers read the
// editor's value and text. Freed by its owner it does the same. The
// program asks for the freeing as the cycle begins; the request comes
// before the show request.
TEST_F(DropDownEdit, FreedWithItsShowQueuedItEndsThePopupCycle) {
  for (bool byOwner : {false, true}) {
    SCOPED_TRACE(byOwner ? "freed by its owner" : "freed");
    auto* owner = new TComponent(nullptr);
    auto* freed = new TvxComboBox(byOwner ? owner : nullptr);
    freed->SetParent(form);
    freed->SetBounds(180, 10, 150, 21);
    auto* p = freed->Properties();
    for (const char* item : {"Apple", "Banana", "Cherry"}) p->GetItems()->Add(item);
    freed->SetEditValue("Banana");
    std::vector<std::string> seen;
    auto read = [&seen, freed](const std::string& what) {
      seen.push_back(what + " " + VarToStr(freed->GetEditValue()) + " " + freed->GetDisplayText());
    };
    bool queuedWhenFreed = false;
    const HWND freer = AllocateHWnd([&](TMessage& m) {
      if (m.Msg != WM_APP) return;
      queuedWhenFreed = freed->IsShowRequestQueued();
      if (byOwner)
        delete owner;
      else
        delete freed;
    });
    p->OnInitPopup = [&](TObject*) {
      read("init");
      PostMessageA(freer, WM_APP, 0, 0);
    };
    p->OnFinalizePopup = [&](TObject*) { read("finalize"); };
    p->OnPopupClosed = [&](TObject*, int reason) { read("closed " + std::to_string(reason)); };
    p->OnCloseUp = [&](TObject*) { read("closeup"); };
    freed->SetFocus();
    Pump();
    Key(VK_F4);
    Pump();
    DeallocateHWnd(freer);
    EXPECT_TRUE(queuedWhenFreed);
    EXPECT_EQ(seen, (std::vector<std::string>{"init Banana Banana", "finalize Banana Banana",
                                              "closed 0 Banana Banana", "closeup Banana Banana"}));
    if (!byOwner) delete owner;
  }
}

// A show request that finds the editor hidden ends the popup cycle without
// showing the popup; the next opening starts a cycle of its own.
TEST_F(DropDownEdit, AShowRequestThatFindsTheEditorHiddenEndsTheCycle) {
  Focus();
  combo.SetPopupVisible(true);
  combo.SetVisible(false);
  Pump();
  EXPECT_FALSE(combo.PopupVisible());
  EXPECT_EQ(events, (std::vector<std::string>{"init", "finalize"}));
  combo.SetVisible(true);
  Focus();
  Open();
  EXPECT_EQ(events, (std::vector<std::string>{"init", "popup"}));
}

// The editor's window brings the list into the popup window before the
// popup ever opens.
TEST_F(DropDownEdit, TheListIsInThePopupOnceTheEditorHasItsWindow) {
  TvxComboBox made(nullptr);
  made.Properties()->GetItems()->Add("Apple");
  EXPECT_EQ(made.GetComboLookupData()->List(), nullptr);
  made.SetParent(form);
  made.SetBounds(180, 10, 150, 21);
  made.HandleNeeded();
  ASSERT_NE(made.GetComboLookupData()->List(), nullptr);
  EXPECT_EQ(made.GetComboLookupData()->List()->Parent(), made.PopupWindow());
}

// Open with PostPopupValueOnTab, a standalone editor answers that it is in
// place, so that its native edit asks for Tab; closed, or without the
// setting, it does not.
TEST_F(DropDownEdit, OpenWithTheValueOnTabItCountsAsInPlace) {
  TvxCustomEdit* edit = &combo;
  auto wantsTab = [&] {
    return (SendMessageA(combo.InnerControl()->Handle(), WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB) != 0;
  };
  for (bool post : {false, true}) {
    SCOPED_TRACE(post);
    combo.Properties()->SetPostPopupValueOnTab(post);
    Focus();
    EXPECT_FALSE(edit->IsInplaceMode());
    EXPECT_FALSE(wantsTab());
    Open();
    EXPECT_EQ(edit->IsInplaceMode(), post);
    EXPECT_EQ(wantsTab(), post);
    Key(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
    EXPECT_FALSE(edit->IsInplaceMode());
  }
  combo.Properties()->SetPostPopupValueOnTab(false);
}

// In place with its popup open, a key that types no character (Ctrl
// itself among them) and a key with Ctrl are the editor's alone: its
// OnKeyDown does not see them. A letter, and every key while the popup is
// closed, reach OnKeyDown.
TEST_F(DropDownEdit, InPlaceAndOpenTheKeysThatTypeNothingAreTheEditorsAlone) {
  TPanel host(nullptr);
  host.SetParent(form);
  host.SetBounds(180, 10, 170, 60);
  TvxComboBox inplace(nullptr, true);
  inplace.SetVisible(false);
  inplace.SetParent(&host);
  inplace.SetBounds(5, 5, 150, 21);
  for (const char* item : {"Apple", "Banana", "Cherry"}) inplace.Properties()->GetItems()->Add(item);
  std::vector<uint16_t> seen;
  inplace.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back(key); };
  std::unique_ptr<TvxCustomEditData> data;
  inplace.ActivateInplace(data);
  ASSERT_TRUE(PumpUntil([&] { return inplace.HasFocusWithin(); }));
  TvxCustomEdit* edit = &inplace;
  EXPECT_FALSE(edit->IsDefaultButtonShortCut(VK_DOWN, 0));
  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(seen, std::vector<uint16_t>{VK_DOWN});
  inplace.SetPopupVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return inplace.PopupVisible(); }));
  EXPECT_TRUE(edit->IsDefaultButtonShortCut(VK_DOWN, 0));
  EXPECT_TRUE(edit->IsDefaultButtonShortCut('A', ssCtrl));
  EXPECT_FALSE(edit->IsDefaultButtonShortCut('A', 0));
  seen.clear();
  Key(VK_DOWN);
  Chord(VK_CONTROL, 'A');
  Key('A');
  Pump();
  EXPECT_EQ(seen, std::vector<uint16_t>{'A'});
  inplace.SetPopupVisible(false);
  Pump();
}

// Closing a focused fixed list, its editor's state is taken from the
// pointer before OnCloseUp: the handler sees the selection bar back.
TEST_F(DropDownEdit, AFixedListsCloseUpSeesItsStateAfterTheClosing) {
  combo.Properties()->SetDropDownListStyle(lsFixedList);
  combo.SetItemIndex(1);
  auto* info = static_cast<TvxCustomTextEditViewInfo*>(combo.GetViewInfo());
  std::vector<bool> bar;
  combo.Properties()->OnCloseUp = [&](TObject*) { bar.push_back(info->DrawSelectionBar); };
  Focus();
  Open();
  EXPECT_FALSE(info->DrawSelectionBar);
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(bar, std::vector<bool>{true});
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// A click on another control closes with reason 0 and keeps the value.
TEST_F(DropDownEdit, AClickOutsideCloses) {
  combo.SetEditValue("Banana");
  Focus();
  Open();
  MouseTo(other.ClientToScreen({5, 5}), true);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.CloseReason(), 0);
  EXPECT_EQ(VarToStr(combo.GetEditValue()), "Banana");
}

// The popup window's look-and-feel follows the editor style's as it
// changes. The look-and-feel of the popup's controls, which the editor
// owns, has the editor's kind (the look the editor's button is drawn in
// where the style gives the buttons one of their own), native flag and
// skin name. The popup's reading direction follows the editor's.
TEST_F(DropDownEdit, PopupFollowsItsEditorsLook) {
  TvxLookAndFeel* own = combo.Style()->GetLookAndFeel();
  TvxLookAndFeel* window = combo.PopupWindow()->Style()->GetLookAndFeel();
  TvxEditPopupControlLookAndFeel* controls = combo.PopupLookAndFeel();
  EXPECT_EQ(window->Master(), own);
  EXPECT_EQ(controls->Edit(), &combo);
  for (TvxLookAndFeelKind kind : {lfFlat, lfUltraFlat, lfOffice11, lfStandard}) {
    own->SetKind(kind);
    EXPECT_EQ(window->GetKind(), kind);
    EXPECT_EQ(controls->GetKind(), kind);
  }
  own->SetNativeStyle(true);
  EXPECT_TRUE(window->GetNativeStyle());
  EXPECT_EQ(controls->GetNativeStyle(), combo.GetViewInfo()->NativeStyle);
  own->SetNativeStyle(false);
  EXPECT_FALSE(window->GetNativeStyle());
  EXPECT_FALSE(controls->GetNativeStyle());
  // What the popup window was given itself stays its own.
  window->SetKind(lfFlat);
  own->SetKind(lfOffice11);
  EXPECT_EQ(window->GetKind(), lfFlat);
  window->ClearAssignedValues();
  own->SetKind(lfStandard);
  EXPECT_EQ(window->GetKind(), lfStandard);
  own->SetSkinName("Caramel");
  EXPECT_EQ(window->GetSkinName(), "Caramel");
  EXPECT_EQ(controls->GetSkinName(), "Caramel");
  own->SetAssignedValues(own->AssignedValues() & ~lfvSkinName);
  EXPECT_EQ(controls->GetSkinName(), "");
  static_cast<TvxCustomEditStyle*>(combo.Style())->SetButtonStyle(btsUltraFlat);
  EXPECT_EQ(controls->GetKind(), lfUltraFlat);
  EXPECT_EQ(window->GetKind(), lfStandard);
  static_cast<TvxCustomEditStyle*>(combo.Style())->SetButtonStyle(btsDefault);
  EXPECT_EQ(controls->GetKind(), lfStandard);
  combo.SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(combo.PopupWindow()->BiDiMode(), bdRightToLeft);
  combo.SetBiDiMode(bdLeftToRight);
}

// A combo box that keeps the masks its popup's look-and-feel reports.
class TLookWatchingCombo : public TvxComboBox {
 public:
  using TvxComboBox::TvxComboBox;
  std::vector<int> changes;

 protected:
  void PopupLookAndFeelChanged(TvxLookAndFeel* sender, TvxLookAndFeelValues changed) override {
    EXPECT_EQ(sender, PopupLookAndFeel());
    changes.push_back(int(changed));
  }
};

// A change of the look the editor is drawn in reaches the editor again
// through its popup's look-and-feel, with the values that changed.
TEST_F(DropDownEdit, ThePopupsLookChangesComeBackToTheEditor) {
  TLookWatchingCombo watched(nullptr);
  watched.SetParent(form);
  watched.SetBounds(180, 10, 150, 21);
  Pump();
  TvxLookAndFeel* own = watched.Style()->GetLookAndFeel();
  const struct {
    std::function<void()> change;
    int mask;
  } cases[] = {
      {[&] { own->SetKind(lfFlat); }, lfvKind},
      {[&] { own->SetKind(lfFlat); }, -1},
      {[&] { own->SetNativeStyle(true); }, lfvNativeStyle},
      {[&] { own->SetNativeStyle(false); }, lfvNativeStyle},
      {[&] { own->SetKind(lfStandard); }, lfvKind},
  };
  for (const auto& c : cases) {
    watched.changes.clear();
    c.change();
    Pump();
    if (c.mask < 0) {
      EXPECT_TRUE(watched.changes.empty());
    } else {
      ASSERT_FALSE(watched.changes.empty()) << c.mask;
      EXPECT_EQ(watched.changes.back(), c.mask);
    }
  }
}

// A translucent, colour-keyed form opens its popups the same way; a plain
// form's popup is no layered window.
TEST_F(DropDownEdit, ThePopupCopiesTheFormsLayering) {
  form->SetAlphaBlend(true);
  form->SetAlphaBlendValue(200);
  form->SetTransparentColor(true);
  form->SetTransparentColorValue(clFuchsia);
  Focus();
  Open();
  TvxCustomEditPopupWindow* popup = combo.PopupWindow();
  EXPECT_TRUE(popup->AlphaBlend());
  EXPECT_EQ(popup->AlphaBlendValue(), 200);
  EXPECT_TRUE(popup->TransparentColor());
  EXPECT_EQ(popup->TransparentColorValue(), clFuchsia);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_NE(GetWindowLongPtrA(popup->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  ASSERT_TRUE(GetLayeredWindowAttributes(popup->Handle(), &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(255, 0, 255));
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(flags, DWORD(LWA_ALPHA | LWA_COLORKEY));
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));

  form->SetAlphaBlend(false);
  form->SetTransparentColor(false);
  EXPECT_EQ(GetWindowLongPtrA(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  Open();
  EXPECT_EQ(GetWindowLongPtrA(popup->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
}

// The keys that step through the items change the value, and so ask for
// the edit's permission, only while the list is closed: open, they move in
// the list.
TEST_F(DropDownEdit, ArrowKeysAreEditingKeysOnlyWithTheListClosed) {
  struct TExposedComboBox : TvxComboBox {
    using TvxComboBox::TvxComboBox;
    using TvxComboBox::IsEditingKey;
  } box(nullptr);
  box.SetParent(form);
  box.SetBounds(10, 60, 150, 21);
  box.Properties()->GetItems()->Add("Apple");
  box.Properties()->GetItems()->Add("Banana");
  box.SetFocus();
  Pump();
  for (uint16_t key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT}) EXPECT_TRUE(box.IsEditingKey(key, 0)) << key;
  EXPECT_FALSE(box.IsEditingKey(VK_DOWN, ssAlt));
  box.SetPopupVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return box.PopupVisible(); }));
  for (uint16_t key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT}) EXPECT_FALSE(box.IsEditingKey(key, 0)) << key;
  EXPECT_TRUE(box.IsEditingKey(VK_DELETE, 0));
  box.SetPopupVisible(false);
  ASSERT_TRUE(PumpUntil([&] { return !box.PopupVisible(); }));
}

// A click on an item takes it (reason 4); Down keys and Enter take the
// item they reach; typed letters complete an item.
TEST_F(DropDownEdit, ComboPicksByClickKeysAndTyping) {
  Focus();
  Open();
  MouseTo(ItemPoint(2), true);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.CloseReason(), 4);
  EXPECT_EQ(combo.GetDisplayText(), "Cherry");
  EXPECT_EQ(combo.ItemIndex(), 2);
  MouseTo(other.ClientToScreen({5, 30}), false);

  Key(VK_HOME);
  Open();
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.GetDisplayText(), "Apple");

  combo.Properties()->SetDropDownListStyle(lsFixedList);
  Focus();
  Key('B');
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));  // typing opens the list
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.GetDisplayText(), "Banana");
  // A letter that does not go on with the item's beginning keeps the item
  // while the list keeps its selection, and starts a new search when it
  // does not: B, then C, is Banana, then Cherry.
  for (const auto& [keepsSelection, shown] : {std::pair{true, "Banana"}, std::pair{false, "Cherry"}}) {
    SCOPED_TRACE(keepsSelection);
    combo.Properties()->SetFixedListSelection(keepsSelection);
    Key('B');
    ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
    Key('C');
    Key(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
    EXPECT_EQ(combo.GetDisplayText(), shown);
  }
  combo.Properties()->SetFixedListSelection(true);
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// A fixed list's letter search starts anew with each use of the list: the
// item a use chose is shown whole, so the next letter searches by itself.
// From Date, Alt+Down, B and Enter choose Banana every time, and after
// that, C chooses Cherry. Within one use a letter goes on with the letters
// before it (B, then C, finds no item and keeps Banana), and Backspace
// takes the typed letter back, after which C finds Cherry.
TEST_F(DropDownEdit, AFixedListsLetterSearchStartsAnewWithEachUse) {
  combo.Properties()->GetItems()->Add("Date");
  combo.Properties()->SetDropDownListStyle(lsFixedList);
  combo.SetItemIndex(3);
  Focus();
  const auto use = [&](std::initializer_list<uint16_t> keys) {
    Keys({{VK_MENU, false}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_MENU, true}});
    EXPECT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
    for (const uint16_t key : keys) {
      Key(key);
      Pump();
    }
    Key(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
    Pump();
    return combo.GetDisplayText();
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(use({'B'}), "Banana") << i;
  EXPECT_EQ(use({'C'}), "Cherry");
  EXPECT_EQ(use({'B', 'C'}), "Banana");
  EXPECT_EQ(use({'B', VK_BACK, 'C'}), "Cherry");
  EXPECT_EQ(VarToStr(combo.GetEditValue()), "Cherry");
  RemoveAddedItems();
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// The same uses of a fixed list, with the keys sent through the X server
// as a person's keyboard sends them, each use typed at once (the letter
// may come before the list shows): from Date, Alt+Down, B and Enter choose
// Banana every time, and after that C chooses Cherry; after Date chosen by
// its letter, by End or by Down keys, B chooses Banana. The pointer rests
// over the list's second row.
TEST_F(DropDownEdit, AFixedListsLetterSearchStartsAnewWithEachUseOfRealKeys) {
  combo.Properties()->GetItems()->Add("Date");
  combo.Properties()->SetDropDownListStyle(lsFixedList);
  Focus();
  Open();
  const TPoint secondRow = ItemPoint(1);
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  MouseTo(secondRow, false);
  Pump();
  combo.SetItemIndex(3);
  const auto use = [&](const std::vector<const char*>& keys) {
    EXPECT_TRUE(real_input::XKeys(keys));
    EXPECT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
    Pump();
    return combo.GetDisplayText();
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(use({"alt+Down", "b", "Return"}), "Banana") << i;
  EXPECT_EQ(use({"alt+Down", "c", "Return"}), "Cherry");
  const std::vector<std::vector<const char*>> picks = {
      {"alt+Down", "d", "Return"}, {"alt+Down", "End", "Return"}, {"alt+Down", "Home", "Down", "Down", "Down", "Return"}};
  for (const auto& pick : picks) {
    EXPECT_EQ(use(pick), "Date");
    EXPECT_EQ(use({"alt+Down", "b", "Return"}), "Banana");
  }
  EXPECT_EQ(VarToStr(combo.GetEditValue()), "Banana");
  RemoveAddedItems();
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// A fixed list focused by a click, with the pointer resting where the
// list's second row (Apricot) opens, and keys from another process: Alt+Down
// released Down first and Alt first (as xdotool sends it), typed at once
// and at a person's pace (the uses 0.6 s apart; the list shown, 0.4 s, the
// letter, 0.4 s, Enter). From Date, Alt+Down, B and Enter choose Banana
// every time, and after that C chooses Cherry; after Date chosen by its
// letter or by End, B chooses Banana. Alt released after Down opens no
// window menu (whose loop would take the letter and Enter), and the
// resting pointer chooses nothing.
TEST_F(DropDownEdit, AFixedListsLetterSearchByRealKeysInEitherAltReleaseAndPace) {
  TStringList* items = combo.Properties()->GetItems();
  items->Clear();
  for (const char* item : {"Apple", "Apricot", "Banana", "Blueberry", "Cherry", "Date"}) items->Add(item);
  combo.Properties()->SetDropDownListStyle(lsFixedList);
  combo.SetItemIndex(5);
  MouseTo(combo.ClientToScreen({6, combo.Height() / 2}), true);
  ASSERT_TRUE(PumpUntil([&] { return combo.Focused() && combo.PopupVisible(); }));
  const TPoint secondRow = ItemPoint(1);
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  const std::string move = "move=" + std::to_string(secondRow.X) + "," + std::to_string(secondRow.Y);
  EXPECT_TRUE(real_input::XKeys({move.c_str()}));
  Pump();
  using Strokes = std::vector<const char*>;
  const std::pair<const char*, std::function<Strokes(const char*)>> ways[] = {
      {"Down released first, at once", [](const char* key) { return Strokes{"alt+Down", key, "Return"}; }},
      {"Alt released first, at once", [](const char* key) { return Strokes{"inorder:alt+Down", key, "Return"}; }},
      {"Alt released first, a person's pace", [](const char* key) {
         return Strokes{"pause=600", "inorder:alt+Down", "pause=400", key, "pause=400", "Return"};
       }},
  };
  for (const auto& [way, strokes] : ways) {
    SCOPED_TRACE(way);
    combo.SetItemIndex(5);
    const auto use = [&](const char* key) {
      EXPECT_TRUE(real_input::XKeys(strokes(key)));
      EXPECT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
      Pump();
      return combo.GetDisplayText();
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(use("b"), "Banana") << i;
    EXPECT_EQ(use("c"), "Cherry");
    for (const char* pick : {"d", "End"}) {
      EXPECT_EQ(use(pick), "Date") << pick;
      EXPECT_EQ(use("b"), "Banana") << pick;
    }
  }
  items->Clear();
  for (const char* item : {"Apple", "Banana", "Cherry"}) items->Add(item);
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// On a combo box with no item chosen, Alt+Down opens the list, Down goes
// to the first item and on to the second, and Enter chooses it and
// closes; in either list style, the keys typed as fast as a person may,
// before the list is shown. The value is the item shown.
TEST_F(DropDownEdit, KeysChooseAnItemOfAnEmptyCombo) {
  for (TvxEditDropDownListStyle style : {lsEditList, lsFixedList}) {
    SCOPED_TRACE(int(style));
    combo.Properties()->SetDropDownListStyle(style);
    combo.SetEditValue(Null());
    Focus();
    Keys({{VK_MENU, false}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_MENU, true}, {VK_DOWN, false}, {VK_DOWN, true},
          {VK_DOWN, false}, {VK_DOWN, true}, {VK_RETURN, false}, {VK_RETURN, true}});
    Pump();
    EXPECT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
    EXPECT_EQ(combo.CloseReason(), pcrAccept);
    EXPECT_EQ(combo.GetDisplayText(), "Banana");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(VarToStr(combo.GetEditValue()), "Banana");
  }
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// A fixed list that keeps its selection: a letter that goes on with the
// item shown finds the first item that begins so; one that does not (the
// same letter again) keeps the item, since the search never wraps to the
// next one. Home and End choose the first and the last item. The value is
// the item shown.
TEST_F(DropDownEdit, AFixedListSearchesFromTheFirstItemAndHomeAndEndChoose) {
  combo.Properties()->GetItems()->Add("Blueberry");
  combo.Properties()->SetDropDownListStyle(lsFixedList);
  combo.SetEditValue(Null());
  Focus();
  Key('B');
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  const struct {
    uint16_t key;
    const char* shown;
  } steps[] = {{'B', "Banana"}, {'B', "Banana"}, {'L', "Blueberry"}, {'B', "Blueberry"}};
  for (const auto& step : steps) {
    Key(step.key);
    Pump();
    EXPECT_EQ(combo.GetDisplayText(), step.shown);
  }
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(VarToStr(combo.GetEditValue()), "Blueberry");
  Key(VK_HOME);
  Pump();
  EXPECT_EQ(combo.GetDisplayText(), "Apple");
  EXPECT_EQ(VarToStr(combo.GetEditValue()), "Apple");
  Key(VK_END);
  Pump();
  EXPECT_EQ(combo.GetDisplayText(), "Blueberry");
  EXPECT_EQ(VarToStr(combo.GetEditValue()), "Blueberry");
  RemoveAddedItems();
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// A click on the drop-down button opens the list; a second click closes
// it, and the press that closed it does not open it again. The button
// stays drawn pressed while the list is open.
TEST_F(DropDownEdit, TheButtonOpensAndASecondClickCloses) {
  combo.Properties()->SetDropDownButtonStaysPressed(true);
  Focus();
  MouseTo(ButtonPoint(), false);
  Pump();
  MouseTo(ButtonPoint(), true);
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  Pump();
  EXPECT_EQ(combo.GetViewInfo()->Button(0)->Data.State, ebstPressed);
  MouseTo(ButtonPoint(), true);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  Pump();
  EXPECT_FALSE(combo.PopupVisible());
  EXPECT_FALSE(combo.IsShowRequestQueued());
  EXPECT_EQ(events, (std::vector<std::string>{"init", "popup", "finalize", "closed 0", "closeup"}));
  EXPECT_NE(combo.GetViewInfo()->Button(0)->Data.State, ebstPressed);
  combo.Properties()->SetDropDownButtonStaysPressed(false);
}

// A press on the button dragged into the open list and released on an
// item chooses it.
TEST_F(DropDownEdit, APressDraggedIntoTheListChoosesAnItem) {
  Focus();
  MouseTo(ButtonPoint(), false);
  Pump();
  real_input::MouseAt(ButtonPoint(), MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  Pump();
  real_input::MouseAt(ItemPoint(0));
  Pump();
  real_input::MouseAt(ItemPoint(2));
  Pump();
  real_input::MouseAt(ItemPoint(2), MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !combo.PopupVisible(); }));
  EXPECT_EQ(combo.CloseReason(), pcrAccept);
  EXPECT_EQ(combo.GetDisplayText(), "Cherry");
}

// The wheel over the editor scrolls an open list and leaves the value;
// on a closed combo box it steps to the next item.
TEST_F(DropDownEdit, TheWheelScrollsAnOpenList) {
  AddItems(20);
  combo.SetItemIndex(0);
  Focus();
  Open();
  const TPoint text = combo.ClientToScreen({10, 10});
  Wheel(text, -WHEEL_DELTA);
  EXPECT_TRUE(PumpUntil([&] { return TopRow() > 0; }));
  EXPECT_TRUE(combo.PopupVisible());
  EXPECT_EQ(combo.ItemIndex(), 0);
  Key(VK_ESCAPE);
  Pump();
  Wheel(text, -WHEEL_DELTA);
  EXPECT_TRUE(PumpUntil([&] { return combo.ItemIndex() == 1; }));
  RemoveAddedItems();
}

// Text typed into a free-text combo box without incremental search moves
// the open list to the item it begins, and stays as typed.
TEST_F(DropDownEdit, TheOpenListFollowsTheTypedText) {
  combo.Properties()->SetIncrementalSearch(false);
  combo.SetEditValue("");
  Focus();
  Open();
  real_input::Type("ch");
  EXPECT_TRUE(PumpUntil([&] { return combo.GetComboLookupData()->ListItemIndex() == 2; }));
  EXPECT_EQ(combo.GetDisplayText(), "ch");
  Key(VK_ESCAPE);
  Pump();
  combo.Properties()->SetIncrementalSearch(true);
}

// A focused fixed list shows its text on the selection bar while closed;
// open or unfocused it does not.
TEST_F(DropDownEdit, AFocusedFixedListShowsTheSelectionBar) {
  combo.Properties()->SetDropDownListStyle(lsFixedList);
  combo.SetItemIndex(1);
  auto* info = static_cast<TvxCustomTextEditViewInfo*>(combo.GetViewInfo());
  other.SetFocus();
  Pump();
  EXPECT_FALSE(info->DrawSelectionBar);
  // Inside the bar, clear of the focus rectangle and of the text.
  const TPoint inside(info->ClientRect.Right - 3, info->ClientRect.Top + 2);
  EXPECT_NE(PaintedPixel(inside), TColor(GetSysColor(COLOR_HIGHLIGHT)));
  Focus();
  EXPECT_TRUE(info->DrawSelectionBar);
  EXPECT_EQ(PaintedPixel(inside), TColor(GetSysColor(COLOR_HIGHLIGHT)));
  Open();
  EXPECT_FALSE(info->DrawSelectionBar);
  Key(VK_ESCAPE);
  Pump();
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// A standalone combo box in the themed look keeps one pixel between its
// text area and its button; in place, or unthemed, the text area reaches
// the button. The themed drop-down button of a fixed list (on the newer
// systems) stays normal under the pointer and while held down by its open
// list, as the system's own list does; disabled it shows disabled; an
// editable list's button lights up.
TEST_F(DropDownEdit, AThemedStandaloneComboKeepsAPixelAndAFixedListsButtonStaysNormal) {
  const bool themed = vxUseThemedDrawing(true, tcComboBox);
  const TPoint off = form->ClientToScreen({350, 230});
  struct Case {
    bool native;
    TvxEditDropDownListStyle list;
    bool enabled, pressed;
    int gap, state;
  } cases[] = {
      {false, lsEditList, true, false, 0, 0},
      {true, lsEditList, true, false, themed ? 1 : 0, themed ? 2 : 0},
      {true, lsEditList, true, true, themed ? 1 : 0, themed ? 3 : 0},
      {true, lsFixedList, true, false, themed ? 1 : 0, themed ? (vdOSVistaUp() ? 1 : 2) : 0},
      {true, lsFixedList, true, true, themed ? 1 : 0, themed ? (vdOSVistaUp() ? 1 : 3) : 0},
      {true, lsFixedList, false, false, themed ? 1 : 0, themed ? 4 : 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "native " << c.native << " list " << int(c.list) << " enabled " << c.enabled
                                    << " pressed " << c.pressed);
    combo.Style()->GetLookAndFeel()->SetNativeStyle(c.native);
    combo.Properties()->SetDropDownListStyle(c.list);
    combo.SetEnabled(c.enabled);
    Pump();
    if (c.enabled) {
      // Pressed: clicked open, the button is held down while the list shows.
      MouseTo(ButtonPoint(), c.pressed);
      if (c.pressed) {
        ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
      }
      Pump();
    }
    const TvxCustomEditViewInfo* info = combo.GetViewInfo();
    ASSERT_EQ(info->ButtonCount(), 1);
    EXPECT_EQ(info->Button(0)->Bounds.Left - info->ClientRect.Right, c.gap);
    EXPECT_EQ(info->Button(0)->Data.NativeState, c.state);
    combo.SetPopupVisible(false);
    MouseTo(off, false);
    Pump();
  }
  combo.SetEnabled(true);
  combo.Style()->GetLookAndFeel()->SetNativeStyle(false);
  combo.Properties()->SetDropDownListStyle(lsEditList);
  Pump();

  // In place the text area reaches the button.
  TvxComboBox inplace(nullptr, true);
  inplace.SetParent(form);
  inplace.SetBounds(10, 120, 150, 21);
  inplace.Style()->GetLookAndFeel()->SetNativeStyle(true);
  Pump();
  ASSERT_EQ(inplace.GetViewInfo()->ButtonCount(), 1);
  EXPECT_EQ(inplace.GetViewInfo()->Button(0)->Bounds.Left - inplace.GetViewInfo()->ClientRect.Right, 0);
}

// A focused editor without a text area of its own shows where the focus
// is: a dotted rectangle around its bar, one pixel inside the background's
// ring; not while its list is open, nor without the focus.
TEST_F(DropDownEdit, AFocusedFixedListDrawsItsFocusRectangle) {
  combo.Properties()->SetDropDownListStyle(lsFixedList);
  combo.SetItemIndex(1);
  auto* info = static_cast<TvxCustomTextEditViewInfo*>(combo.GetViewInfo());
  // Pixels of the focus rectangle's top edge that are not the fill below.
  auto dottedPixels = [&](TColor fill) {
    TBitmap picture;
    picture.SetSize(combo.Width(), combo.Height());
    combo.Perform(WM_PRINTCLIENT, WPARAM(picture.Canvas()->Handle()), PRF_CLIENT);
    int count = 0;
    for (int x = info->ClientRect.Left + 1; x < info->ClientRect.Right - 1; ++x)
      if (TColor(GetPixel(picture.Canvas()->Handle(), x, info->ClientRect.Top + 1)) != fill) ++count;
    return count;
  };
  const TColor highlight(GetSysColor(COLOR_HIGHLIGHT));
  const TColor window(GetSysColor(COLOR_WINDOW));
  other.SetFocus();
  Pump();
  EXPECT_EQ(dottedPixels(window), 0);
  Focus();
  ASSERT_TRUE(info->DrawSelectionBar);
  EXPECT_GT(dottedPixels(highlight), (info->ClientRect.Width() - 2) / 3);
  EXPECT_EQ(PaintedPixel({info->ClientRect.Left, info->ClientRect.Top}), window);
  Open();
  EXPECT_TRUE(info->PopupVisible);
  EXPECT_EQ(dottedPixels(window), 0);
  Key(VK_ESCAPE);
  Pump();
  combo.Properties()->SetDropDownListStyle(lsEditList);
}

// A fixed list with OnDrawItem has its item drawn by the program in the
// editor too, over the client area inside the background's ring, selected
// and focused while focused (the program draws the selection, the editor
// only its focus rectangle); painted without an editor, the item is the
// one the value names.
TEST_F(DropDownEdit, OwnerDrawnItemInTheEditor) {
  struct Call {
    TvxCustomComboBox* control;
    int index;
    UINT state;
    TRect rect;
  };
  std::vector<Call> calls;
  TvxComboBoxProperties* p = combo.Properties();
  p->OnDrawItem = [&](TvxCustomComboBox* control, TvxCanvas* canvas, int index, const TRect& rect, UINT state) {
    if (state & ODS_COMBOBOXEDIT) calls.push_back({control, index, state, rect});
    canvas->FillAreaWithColor(rect, clRed);
  };
  p->SetDropDownListStyle(lsFixedList);
  combo.SetItemIndex(2);
  other.SetFocus();
  Pump();
  auto* info = static_cast<TvxCustomComboBoxViewInfo*>(combo.GetViewInfo());
  EXPECT_TRUE(info->OwnerDrawing);
  const TRect area = vxInflatedRect(info->ClientRect, -1, -1);
  calls.clear();
  EXPECT_EQ(PaintedPixel(vxRectCenterPoint(info->TextRect)), TColor(RGB(255, 0, 0)));
  EXPECT_EQ(PaintedPixel({area.Left, area.Top}), TColor(RGB(255, 0, 0)));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().control, &combo);
  EXPECT_EQ(calls.back().index, 2);
  EXPECT_EQ(calls.back().state, UINT(ODS_COMBOBOXEDIT));
  EXPECT_EQ(calls.back().rect, area);
  Focus();
  calls.clear();
  // Inside the focus rectangle, clear of it.
  EXPECT_EQ(PaintedPixel({area.Left + 2, area.Top + 2}), TColor(RGB(255, 0, 0)));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().state, UINT(ODS_SELECTED | ODS_FOCUS | ODS_COMBOBOXEDIT));

  std::unique_ptr<TvxCustomEditViewData> data =
      p->CreateViewDataObject(static_cast<TvxCustomEditStyle*>(combo.Style()), false);
  TvxCustomComboBoxViewInfo painted;
  data->ApplyValueToViewInfo(vxScreenCanvasInstance(), Variant("Banana"), painted);
  EXPECT_EQ(painted.ItemIndex, 1);
  EXPECT_TRUE(painted.OwnerDrawing);
  data->ApplyValueToViewInfo(vxScreenCanvasInstance(), Variant("Durian"), painted);
  EXPECT_FALSE(painted.OwnerDrawing);
  p->OnDrawItem = nullptr;
  p->SetDropDownListStyle(lsEditList);
}

// With Revertable, a double-click on the closed combo box takes the next
// item, the first after the last; a click alone raises no OnClick.
TEST_F(DropDownEdit, ADoubleClickRevertsToTheNextItem) {
  combo.Properties()->SetRevertable(true);
  combo.SetItemIndex(2);
  int clicks = 0;
  combo.OnClick = [&](TObject*) { ++clicks; };
  Focus();
  const TPoint text = combo.ClientToScreen({20, 10});
  MouseTo(text, true);
  Pump();
  EXPECT_EQ(clicks, 0);
  MouseTo(text, true);
  EXPECT_TRUE(PumpUntil([&] { return combo.GetDisplayText() == "Apple"; }));
  EXPECT_TRUE(combo.ModifiedAfterEnter());  // the user's choice
  EXPECT_FALSE(combo.PopupVisible());
  combo.OnClick = nullptr;
  combo.Properties()->SetRevertable(false);
}

// A paste that changes the text of the closed combo box opens its list,
// which follows the pasted text.
TEST_F(DropDownEdit, PasteOpensTheList) {
  combo.SetEditValue("");
  Focus();
  Clipboard()->SetAsText("Cherry");
  Chord(VK_CONTROL, 'V');
  ASSERT_TRUE(PumpUntil([&] { return combo.PopupVisible(); }));
  Pump();
  EXPECT_EQ(combo.GetComboLookupData()->ListItemIndex(), 2);
}

// Three items in eight rows: three rows, no scroll bar; twenty: eight rows
// and the widest item + 4 + the scroll bar.
TEST_F(DropDownEdit, ComboListIsSizedByRows) {
  Focus();
  Open();
  const int row = List()->ItemHeight();
  EXPECT_EQ(List()->Height(), 3 * row);
  EXPECT_EQ(combo.CalculatePopupContentSize(), (TSize{List()->GetItemWidth(1) + 4, 3 * row}));  // no scroll bar
  Key(VK_ESCAPE);
  Pump();
  auto* items = combo.Properties()->GetItems();
  for (int i = 0; i < 17; ++i) items->Add("An item much wider than the editor itself " + std::to_string(i));
  Open();
  EXPECT_EQ(List()->Height(), 8 * row);
  int widest = 0;
  for (int i = 0; i < items->Count(); ++i) widest = std::max(widest, List()->GetItemWidth(i));
  EXPECT_EQ(List()->Width(), widest + 4 + GetSystemMetrics(SM_CXVSCROLL));
  Key(VK_ESCAPE);
  Pump();
  while (items->Count() > 3) items->Delete(items->Count() - 1);
}

// In place, a typed key opens the list and goes into the text, which the
// list follows; validation closes the list.
TEST_F(DropDownEdit, InplaceActivationByATypedKeyOpensTheList) {
  TPanel host(nullptr);
  host.SetParent(form);
  host.SetBounds(180, 10, 170, 60);
  TvxComboBox inplace(nullptr, true);
  inplace.SetVisible(false);
  inplace.SetParent(&host);
  inplace.SetBounds(5, 5, 150, 21);
  for (const char* item : {"Apple", "Banana", "Cherry"}) inplace.Properties()->GetItems()->Add(item);
  std::unique_ptr<TvxCustomEditData> data;
  inplace.ActivateInplaceByKey('b', data);
  ASSERT_TRUE(PumpUntil([&] { return inplace.PopupVisible(); }));
  EXPECT_TRUE(AnsiSameText(inplace.GetDisplayText().substr(0, 1), "b"));
  EXPECT_EQ(inplace.GetComboLookupData()->ListItemIndex(), 1);
  EXPECT_NE(dynamic_cast<TvxCustomDropDownEditData*>(data.get()), nullptr);
  EXPECT_TRUE(inplace.ValidateInplaceEdit());
  EXPECT_FALSE(inplace.PopupVisible());
}

// The module names both editors in the properties registry and gives the
// combo box its filter-row helper.
TEST_F(DropDownEdit, ModuleRegistersTheEditors) {
  TvxRegisteredClasses& registry = vxRegisteredEditPropertiesList();
  const int combo = registry.IndexOf(TvxComboBoxProperties::ClassInfo());
  const int popup = registry.IndexOf(TvxPopupEditProperties::ClassInfo());
  ASSERT_GE(combo, 0);
  ASSERT_GE(popup, 0);
  EXPECT_EQ(registry.GetDisplayName(combo), "ComboBox");
  EXPECT_EQ(registry.GetDisplayName(popup), "PopupEdit");
  EXPECT_EQ(vxFilterEditsController().FindHelper(TvxComboBoxProperties::ClassInfo()),
            TvxFilterComboBoxHelper::ClassInfo());
}

// A combo box made ready for a filter row keeps its drop-down button, and
// the button opens the list; the like-type operators follow the value
// type, as for a plain text.
TEST_F(DropDownEdit, AFilterRowComboOpensByItsButton) {
  const TvxCustomFilterEditHelper& helper =
      vxFilterEditsController().FindHelper(TvxComboBoxProperties::ClassInfo())->Helper();
  EXPECT_TRUE(helper.KeepsEditButtons());
  const TvxFilterOperators like = vxFilterOperator(7) | vxFilterOperator(8);
  EXPECT_EQ(helper.GetAllowedFilterOperators(TvxStringValueType::ValueType(), false) & like, like);
  EXPECT_EQ(helper.GetAllowedFilterOperators(TvxIntegerValueType::ValueType(), false) & like, 0u);
  EXPECT_EQ(helper.GetAllowedFilterOperators(nullptr, false) & like, 0u);

  TvxComboBox filter(nullptr);
  filter.SetParent(form);
  filter.SetBounds(10, 60, 150, 21);
  helper.InitializeEditForFilter(&filter, *combo.Properties());
  ASSERT_EQ(filter.Properties()->Buttons()->Count(), 1);
  EXPECT_EQ(filter.Properties()->GetItems()->Count(), 3);
  filter.SetFocus();
  Pump();
  const TPoint button = filter.ClientToScreen(vxRectCenterPoint(filter.GetViewInfo()->Button(0)->Bounds));
  MouseTo(button, false);
  Pump();
  MouseTo(button, true);
  EXPECT_TRUE(PumpUntil([&] { return filter.PopupVisible(); }));
  filter.SetPopupVisible(false);
  Pump();
}

// A panel that records its parent when it goes.
class TRecordingPanel : public TPanel {
 public:
  TRecordingPanel(TComponent* owner, TWinControl** parentAtEnd) : TPanel(owner), parentAtEnd_(parentAtEnd) {}
  ~TRecordingPanel() override { *parentAtEnd_ = Parent(); }

 private:
  TWinControl** parentAtEnd_;
};

class PopupEdit : public ShownFormSuite<360, 240> {
 protected:
  void SetUp() override {
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetAlign(alTop);
    panel->SetHeight(60);
    panel->SetVisible(false);
    edit = new TvxPopupEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 100, 150, 21);
    edit->Properties()->SetPopupControl(panel);
    edit->PopupWindow()->SetRunsModalLoop(false);
    Pump();
  }
  void TearDown() override {
    delete edit;
    delete panel;
  }
  void Open() {
    edit->SetFocus();
    Pump();
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return edit->PopupVisible(); }));
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TPanel* panel = nullptr;
  TvxPopupEdit* edit = nullptr;
};

// Popup-edit properties that keep their popup whole, as a calendar's do.
class TWholePopupProperties : public TvxPopupEditProperties {
 public:
  explicit TWholePopupProperties(TPersistent* owner) : TvxPopupEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    static const TvxEditPropertiesClassInfo info(
        "TWholePopupProperties", TvxPopupEditProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<TWholePopupProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
    return &info;
  }
  bool CanShrinkPopupToFit() override { return false; }
};

class TWholePopupEdit : public TvxCustomPopupEdit {
 public:
  explicit TWholePopupEdit(TComponent* owner) : TvxCustomPopupEdit(owner, ClassInfo()) { Constructed(); }
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info(
        "TWholePopupEdit", TvxCustomPopupEdit::ClassInfo(), {},
        [](TComponent* owner) { return new TWholePopupEdit(owner); }, TWholePopupProperties::ClassInfo(),
        [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
    return &info;
  }
  TvxPopupEditProperties* Properties() const {
    return static_cast<TvxPopupEditProperties*>(TvxCustomEdit::Properties());
  }
};

// A popup editor that counts the making of its popup window.
class TCountingPopupEdit : public TvxPopupEdit {
 public:
  using TvxPopupEdit::TvxPopupEdit;
  int PopupsMade = 0;
  bool LookAndFeelBeforePopup = false;

 protected:
  void CreatePopupWindow() override {
    ++PopupsMade;
    LookAndFeelBeforePopup = PopupLookAndFeel() != nullptr;
    TvxPopupEdit::CreatePopupWindow();
  }
};

// Made, a popup editor has its popup window: the screen counts one form
// more, made once through the class's own CreatePopupWindow, a
// descendant's included, with an owner or without. Made on the stack, the
// published class makes it too; a designing editor makes none.
TEST(PopupEditMaking, ThePopupWindowIsThereOnceTheEditorIsMade) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  auto madeBy = [](const std::function<TvxCustomDropDownEdit*()>& make) {
    const int forms = Screen->FormCount();
    TvxCustomDropDownEdit* edit = make();
    return std::pair{Screen->FormCount() - forms, edit};
  };
  TComponent owner(nullptr);
  for (TComponent* by : {static_cast<TComponent*>(&owner), static_cast<TComponent*>(nullptr)}) {
    auto [forms, edit] = madeBy([&] { return new TCountingPopupEdit(by); });
    auto* counted = static_cast<TCountingPopupEdit*>(edit);
    EXPECT_EQ(forms, 1) << (by ? "owned" : "without owner");
    EXPECT_EQ(counted->PopupsMade, 1);
    ASSERT_NE(counted->PopupWindow(), nullptr);
    // The popup's controls' look-and-feel comes after the window.
    EXPECT_FALSE(counted->LookAndFeelBeforePopup);
    EXPECT_NE(counted->PopupLookAndFeel(), nullptr);
    delete edit;
    auto [inplaceForms, inplace] = madeBy([&] { return new TvxComboBox(by, true); });
    EXPECT_EQ(inplaceForms, 1) << "in place";
    delete inplace;
  }
  {
    const int forms = Screen->FormCount();
    TvxPopupEdit stacked(nullptr);
    EXPECT_EQ(Screen->FormCount() - forms, 1);
    EXPECT_NE(stacked.PopupWindow(), nullptr);
  }
  owner.SetDesigning(true);
  auto [forms, edit] = madeBy([&] { return new TCountingPopupEdit(&owner); });
  EXPECT_EQ(forms, 0);
  EXPECT_EQ(static_cast<TCountingPopupEdit*>(edit)->PopupsMade, 0);
  EXPECT_EQ(edit->PopupWindow(), nullptr);
}

// Properties whose view data carries the content rectangle a host gives
// an editor it paints in place.
class THostedDropDownViewData : public TvxCustomDropDownEditViewData {
 public:
  static constexpr TRect kContent{4, 2, 90, 19};
  using TvxCustomDropDownEditViewData::TvxCustomDropDownEditViewData;

 protected:
  TvxEditContentParams FillContentParams() override {
    TvxEditContentParams params = TvxCustomDropDownEditViewData::FillContentParams();
    params.ExternalBorderBounds = kContent;
    return params;
  }
};

class THostedPopupProperties : public TvxPopupEditProperties {
 public:
  explicit THostedPopupProperties(TPersistent* owner) : TvxPopupEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    static const TvxEditPropertiesClassInfo info(
        "THostedPopupProperties", TvxPopupEditProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<THostedPopupProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
    return &info;
  }
  TvxCustomEditViewDataClass GetViewDataClass() override {
    return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
              bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
      return std::make_unique<THostedDropDownViewData>(properties, style, inplace);
    };
  }
};

class THostedPopupEdit : public TvxCustomPopupEdit {
 public:
  THostedPopupEdit(TComponent* owner, bool inplace) : TvxCustomPopupEdit(owner, ClassInfo(), inplace) {
    Constructed();
  }
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info(
        "THostedPopupEdit", TvxCustomPopupEdit::ClassInfo(), {},
        [](TComponent* owner) { return new THostedPopupEdit(owner, false); }, THostedPopupProperties::ClassInfo(),
        [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
    return &info;
  }
};

// The popup opens against the editor's rectangle in its parent: in place,
// the content rectangle its host gave; stand-alone, its hot-track bounds.
TEST(PopupEditMaking, ThePopupOpensAgainstTheHostsContentRectangleInPlace) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  for (bool inplace : {true, false}) {
    SCOPED_TRACE(inplace ? "in place" : "stand-alone");
    THostedPopupEdit edit(nullptr, inplace);
    edit.SetBounds(30, 40, 120, 21);
    const TRect expected = inplace ? THostedDropDownViewData::kContent : edit.HotTrackHitBounds();
    EXPECT_EQ(edit.GetPopupScreenRect(), vxShiftedRect(expected, 30, 40));
  }
}

// A popup taller than the work area is cut to it, unless the editor's
// properties keep it whole. Beside an editor in the native look the system
// draws the popup's shadow; beside another it does not.
TEST_F(PopupEdit, APopupIsCutToTheWorkAreaUnlessItsPropertiesKeepItWhole) {
  const TRect work = vxGetWorkAreaAtPoint({0, 0});
  panel->SetHeight(work.Height() + 100);
  edit->Properties()->SetPopupAutoSize(true);
  Open();
  RECT shown{};
  GetWindowRect(edit->PopupWindow()->Handle(), &shown);
  EXPECT_LE(shown.bottom - shown.top, work.Height());
  EXPECT_EQ(GetClassLongA(edit->PopupWindow()->Handle(), GCL_STYLE) & CS_DROPSHADOW, 0u);
  edit->SetPopupVisible(false);
  Pump();

  TPanel* tall = new TPanel(form);
  tall->SetParent(form);
  tall->SetHeight(work.Height() + 100);
  tall->SetVisible(false);
  TWholePopupEdit whole(form);
  whole.SetParent(form);
  whole.SetBounds(10, 130, 150, 21);
  whole.Properties()->SetPopupControl(tall);
  whole.Properties()->SetPopupAutoSize(true);
  whole.Style()->GetLookAndFeel()->SetNativeStyle(true);
  whole.PopupWindow()->SetRunsModalLoop(false);
  Pump();
  whole.SetFocus();
  Pump();
  Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return whole.PopupVisible(); }));
  GetWindowRect(whole.PopupWindow()->Handle(), &shown);
  EXPECT_GT(shown.bottom - shown.top, work.Height());
  EXPECT_EQ((GetClassLongA(whole.PopupWindow()->Handle(), GCL_STYLE) & CS_DROPSHADOW) != 0,
            whole.IsNativeStyleActive());
  whole.SetPopupVisible(false);
  Pump();
}

TEST_F(PopupEdit, DefaultsAndLimits) {
  TvxPopupEditProperties* p = edit->Properties();
  EXPECT_EQ(p->PopupWidth(), 250);
  EXPECT_EQ(p->PopupHeight(), 200);
  EXPECT_EQ(p->PopupMinWidth(), 100);
  EXPECT_EQ(p->PopupMinHeight(), 100);
  EXPECT_TRUE(p->PopupSizeable());
  EXPECT_TRUE(p->ImmediatePopup());
  p->SetPopupWidth(50);
  EXPECT_EQ(p->PopupWidth(), 100);
  p->SetPopupWidth(0);
  p->SetPopupMinWidth(120);
  EXPECT_EQ(p->PopupWidth(), 0);
  p->SetPopupWidth(110);
  EXPECT_EQ(p->PopupWidth(), 120);
  p->SetPopupMinWidth(100);
  p->SetPopupWidth(250);
}

// Escape reaches the hosted control that has the focus and leaves the
// popup open (the popup window sees no key before it); a click outside
// closes the popup (reason 0) and the panel goes back.
TEST_F(PopupEdit, EscapeReachesTheHostedControlAndAClickOutsideCloses) {
  auto* field = new TEdit(panel);
  field->SetParent(panel);
  field->SetBounds(5, 5, 100, 21);
  int escapes = 0;
  field->OnKeyDown = [&escapes](TObject*, uint16_t& key, TShiftState) { escapes += key == VK_ESCAPE; };
  Open();
  ASSERT_TRUE(PumpUntil([&] { return field->Focused(); }));
  Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(escapes, 1);
  EXPECT_TRUE(edit->PopupVisible());
  // Above the editor, where the panel was: the popup opens below it.
  MouseTo(form->ClientToScreen({3, 30}), true);
  ASSERT_TRUE(PumpUntil([&] { return !edit->PopupVisible(); }));
  EXPECT_EQ(edit->CloseReason(), pcrOther);
  EXPECT_EQ(panel->Parent(), form);
  delete field;
}

// Hosted, the panel is shown filling the popup; closed, it is hidden
// again, aligned to the top, with its bounds and parent.
TEST_F(PopupEdit, HostedPanelGoesBackWhenThePopupCloses) {
  const TRect bounds = panel->BoundsRect();
  Open();
  EXPECT_EQ(panel->Parent(), edit->PopupWindow());
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Align(), alClient);
  EXPECT_EQ(panel->BoundsRect(), edit->PopupWindow()->ViewInfo()->ClientRect);
  edit->CloseHostedPopup(pcrAccept);  // as an OK button on the panel would
  ASSERT_TRUE(PumpUntil([&] { return !edit->PopupVisible(); }));
  EXPECT_EQ(edit->CloseReason(), pcrAccept);
  EXPECT_EQ(panel->Parent(), form);
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(panel->Align(), alTop);
  EXPECT_EQ(panel->BoundsRect(), bounds);
}

// The popup edit's 3-D border without a client edge: raised outer and
// inner edges, then the inactive-border and face rings.
TEST_F(PopupEdit, ItsFrame3DBorderIsTheClientEdgeRingPair) {
  TvxCustomEditPopupWindow* popup = edit->PopupWindow();
  EXPECT_STREQ(popup->ClassName(), "TvxPopupEditPopupWindow");
  popup->SetBorderStyle(epbsFrame3D);
  popup->SetClientEdge(false);
  popup->SetShadow(false);
  popup->SetBounds(0, 0, 120, 80);
  TBitmap picture;
  picture.SetSize(120, 80);
  TvxCanvas canvas(picture.Canvas());
  popup->PaintPopup(&canvas);
  HDC dc = picture.Canvas()->Handle();
  EXPECT_EQ(GetPixel(dc, 2, 40), GetSysColor(COLOR_INACTIVEBORDER));
  EXPECT_EQ(GetPixel(dc, 3, 40), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(popup->ViewInfo()->ClientRect.Left, 4);
}

// The 3-D border of a popup edit's popup is the four rings however the
// popup is drawn, a skin's painter included: raised outer and inner edges,
// the inactive-border and face rings, four pixels in all.
TEST_F(PopupEdit, ItsFrame3DBorderIsFourRingsUnderASkinToo) {
  TvxPopupEditPopupWindowViewInfo info;
  info.PopupBorderStyle = epbsFrame3D;
  info.NativeStyle = false;
  info.SkinPainter = vxPainterClassForKind(false, lfUltraFlat);
  TBitmap picture;
  picture.SetSize(40, 30);
  TvxCanvas canvas(picture.Canvas());
  canvas.FillAreaWithColor(TRect(0, 0, 40, 30), clRed);
  TRect r(0, 0, 40, 30);
  info.DrawBorder(&canvas, r);
  EXPECT_EQ(r, TRect(4, 4, 36, 26));
  HDC dc = picture.Canvas()->Handle();
  EXPECT_EQ(GetPixel(dc, 0, 15), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(GetPixel(dc, 1, 15), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(GetPixel(dc, 2, 15), GetSysColor(COLOR_INACTIVEBORDER));
  EXPECT_EQ(GetPixel(dc, 3, 15), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 4, 15), COLORREF(RGB(255, 0, 0)));
}

// In place, ImmediatePopup opens the popup at once and the activating key
// goes to the hosted control. The size the user gives the popup by its
// grip is kept in the edit data for the next activation, not in the
// properties, until the host clears the data.
TEST_F(PopupEdit, InplaceActivationKeepsTheUsersSize) {
  auto* field = new TEdit(panel);
  field->SetParent(panel);
  field->SetBounds(5, 5, 100, 21);
  TPanel host(nullptr);
  host.SetParent(form);
  host.SetBounds(180, 10, 170, 60);
  TvxPopupEdit inplace(nullptr, true);
  inplace.SetVisible(false);
  inplace.SetParent(&host);
  inplace.SetBounds(5, 5, 150, 21);
  TvxPopupEditProperties* p = inplace.Properties();
  p->SetPopupControl(panel);
  p->SetPopupAutoSize(false);
  p->SetPopupSysPanelStyle(true);
  TvxCustomEditPopupWindow* popup = inplace.PopupWindow();
  popup->SetRunsModalLoop(false);
  std::unique_ptr<TvxCustomEditData> data;
  inplace.ActivateInplaceByKey('x', data);
  ASSERT_TRUE(PumpUntil([&] { return inplace.PopupVisible(); }));
  EXPECT_TRUE(PumpUntil([&] { return field->Text() == "x"; }));
  EXPECT_EQ(inplace.GetDisplayText(), "");

  const TSize first{popup->Width(), popup->Height()};
  const TPoint grip = popup->ClientToScreen(vxRectCenterPoint(popup->GripHitRect()));
  real_input::MouseAt(grip, MOUSEEVENTF_LEFTDOWN);
  Pump();
  real_input::MouseAt({grip.X + 30, grip.Y + 20});
  Pump();
  real_input::MouseAt({grip.X + 30, grip.Y + 20}, MOUSEEVENTF_LEFTUP);
  Pump();
  const TSize sized{first.cx + 30, first.cy + 20};
  EXPECT_EQ((TSize{popup->Width(), popup->Height()}), sized);
  EXPECT_TRUE(inplace.ValidateInplaceEdit());
  EXPECT_FALSE(inplace.PopupVisible());
  auto* kept = dynamic_cast<TvxCustomDropDownEditData*>(data.get());
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->PopupSizeKept);
  EXPECT_EQ(kept->PopupSize, sized);
  EXPECT_EQ(p->PopupWidth(), 250);

  inplace.ActivateInplace(data);
  ASSERT_TRUE(PumpUntil([&] { return inplace.PopupVisible(); }));
  EXPECT_EQ((TSize{popup->Width(), popup->Height()}), sized);
  inplace.ValidateInplaceEdit();
  data->MarkCleared();
  inplace.ActivateInplace(data);
  ASSERT_TRUE(PumpUntil([&] { return inplace.PopupVisible(); }));
  EXPECT_EQ((TSize{popup->Width(), popup->Height()}), first);
  inplace.ValidateInplaceEdit();
}

// A form hosted by the popup loses its border meanwhile and has it, and
// its place, back afterwards.
TEST_F(PopupEdit, AHostedFormGetsItsBorderBack) {
  TForm hosted(nullptr);
  hosted.SetBounds(500, 400, 160, 120);
  edit->Properties()->SetPopupControl(&hosted);
  Open();
  EXPECT_EQ(hosted.Parent(), edit->PopupWindow());
  EXPECT_EQ(hosted.BorderStyle(), bsNone);
  EXPECT_TRUE(hosted.Visible());
  edit->CloseHostedPopup(pcrCancel);
  ASSERT_TRUE(PumpUntil([&] { return !edit->PopupVisible(); }));
  EXPECT_EQ(hosted.Parent(), nullptr);
  EXPECT_EQ(hosted.BorderStyle(), bsSizeable);
  EXPECT_FALSE(hosted.Visible());
  EXPECT_EQ(hosted.BoundsRect(), Bounds(500, 400, 160, 120));
  edit->Properties()->SetPopupControl(panel);
}

// The edit's own parent may not be hosted: opening raises and moves
// nothing.
TEST_F(PopupEdit, CircularHostingIsRefused) {
  edit->Properties()->SetPopupControl(form);
  edit->SetFocus();
  Pump();
  EXPECT_THROW(edit->SetPopupVisible(true), EvxEditError);
  EXPECT_FALSE(edit->PopupVisible());
  EXPECT_EQ(edit->Parent(), form);
  edit->Properties()->SetPopupControl(panel);
}

// A form freed while its panel is hosted gets the panel back first; a
// panel freed while hosted clears the edit's reference.
TEST_F(PopupEdit, FormFreedWhileThePopupIsOpen) {
  TWinControl* parentAtEnd = nullptr;
  auto* owner = new TForm(nullptr);
  owner->SetBounds(120, 300, 300, 150);
  auto* hosted = new TRecordingPanel(owner, &parentAtEnd);
  hosted->SetParent(owner);
  hosted->SetBounds(0, 0, 120, 80);
  auto* popupEdit = new TvxPopupEdit(owner);
  popupEdit->SetParent(owner);
  popupEdit->SetBounds(150, 10, 120, 21);
  popupEdit->Properties()->SetPopupControl(hosted);
  popupEdit->PopupWindow()->SetRunsModalLoop(false);
  owner->Show();
  Pump();
  popupEdit->SetPopupVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return popupEdit->PopupVisible(); }));
  ASSERT_EQ(hosted->Parent(), popupEdit->PopupWindow());
  delete owner;
  Pump();
  EXPECT_EQ(parentAtEnd, owner);

  Open();
  delete panel;
  panel = nullptr;
  EXPECT_EQ(edit->Properties()->PopupControl(), nullptr);
  Pump();
  edit->SetPopupVisible(false);
  Pump();
  edit->SetPopupVisible(true);  // no control: nothing opens
  Pump();
  EXPECT_FALSE(edit->PopupVisible());
}

}  // namespace
