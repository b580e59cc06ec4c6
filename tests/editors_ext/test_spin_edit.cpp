// The spin editor under Wine: keys and held buttons step its value within
// its bounds, circular stepping wraps, and a held button repeats on its
// timer (fired here directly) until it is released; the spin buttons take
// their places by their settings; a value beyond the bounds is reported in
// a message box when asked to.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "editors/vxEditPaint.h"
#include "editors/vxEditViewData.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxSpinEdit.h"
#include "foundation/LightTheme.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "platform/FormStreams.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Forms.h"

namespace {

using real_input::Pump;

void SelectAll() {
  real_input::Key(VK_END);
  real_input::Chord(VK_SHIFT, VK_HOME);
}

class SpinEdit : public ShownFormSuite<240, 80> {
 protected:
  void SetUp() override {
    edit.SetParent(form);
    edit.SetBounds(10, 10, 160, 21);
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxSpinEdit edit{nullptr};
};

TEST_F(SpinEdit, KeysStepAndCircularWrapsAtTheBounds) {
  TvxSpinEditProperties* p = edit.Properties();
  ASSERT_EQ(p->Buttons()->Count(), 2);
  p->SetMinValue(0);
  p->SetMaxValue(10);
  p->SetCircular(true);
  edit.SetFocus();
  Pump();
  struct Case {
    uint16_t key;
    int64_t expected;
  } cases[] = {{VK_DOWN, 10}, {VK_UP, 0}, {VK_UP, 1}, {VK_NEXT, 2}, {VK_PRIOR, 1}};
  for (const Case& c : cases) {
    real_input::Key(c.key);
    Pump();
    EXPECT_EQ(edit.Value().AsInt64(), c.expected) << "key " << c.key;
  }
  EXPECT_EQ(edit.GetDisplayText(), "1");

  // Without Circular the value stops at the bound.
  p->SetCircular(false);
  real_input::Key(VK_DOWN);
  real_input::Key(VK_DOWN);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 0);

  // An integer editor steps by the increment rounded half to even; a
  // kind outside 0..3 has no increment.
  p->SetIncrement(1.5);
  EXPECT_EQ(edit.GetSpinIncrement(skIncrement), 2);
  EXPECT_THROW(p->GetIncrement(4), EvdException);
  p->SetIncrement(1);

  // An integer editor refuses letters and the decimal separator.
  SelectAll();
  real_input::Type("a1.5");
  EXPECT_EQ(edit.GetDisplayText(), "15");

  // A typed value beyond Max steps to Max at once.
  real_input::Key(VK_DOWN);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 10);

  // With UseCtrlIncrement Up alone is an ordinary key and Ctrl+Up spins.
  p->SetUseCtrlIncrement(true);
  real_input::Key(VK_UP);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 10);
  p->SetMaxValue(20);
  real_input::Chord(VK_CONTROL, VK_UP);
  EXPECT_EQ(edit.Value().AsInt64(), 11);
}

// Validation on Enter: without ExceptionOnInvalidInput a value beyond the
// bounds silently gives way to the nearer bound.
TEST_F(SpinEdit, ValidationForcesTheBounds) {
  TvxSpinEditProperties* p = edit.Properties();
  // No value reads as 0 held inside the bounds, and stays no value.
  edit.SetEditValue(Null());
  p->SetMinValue(3);
  EXPECT_EQ(edit.Value().AsInt64(), 3);
  EXPECT_TRUE(VarIsNull(edit.GetEditValue()));
  p->SetMinValue(0);
  p->SetMaxValue(10);
  String reported;
  p->OnValidate = [&](TObject*, Variant&, String& message, bool& error) {
    if (error) reported = message;
  };
  edit.SetFocus();
  Pump();
  SelectAll();
  real_input::Type("15");
  real_input::Key(VK_RETURN);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "10");
  EXPECT_EQ(edit.Value().AsInt64(), 10);
  EXPECT_EQ(reported, "");

  // A bound moved under a typed value takes it along.
  SelectAll();
  real_input::Type("8");
  p->SetMaxValue(5);
  EXPECT_EQ(edit.GetDisplayText(), "5");
  p->SetMinValue(7);
  p->SetMaxValue(9);
  EXPECT_EQ(edit.GetDisplayText(), "7");
}

TEST_F(SpinEdit, HeldButtonRepeatsAfter400AndThenEvery100Ms) {
  edit.SetFocus();
  Pump();
  const TRect r = edit.GetViewInfo()->Button(skIncrement)->Bounds;
  const TPoint on = edit.ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  real_input::MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 1);
  ASSERT_NE(edit.RepeatTimer(), nullptr);
  EXPECT_EQ(edit.RepeatTimer()->Interval(), 400u);
  edit.RepeatTimer()->Fire();
  EXPECT_EQ(edit.RepeatTimer()->Interval(), 100u);
  edit.RepeatTimer()->Fire();
  EXPECT_EQ(edit.Value().AsInt64(), 3);
  // Off the button nothing is pressed any more: the repeat ends and the
  // editor lets the mouse go, so coming back over the button steps no more.
  real_input::MouseTo(edit.ClientToScreen(TPoint(5, 5)), false);
  Pump();
  EXPECT_EQ(edit.RepeatTimer(), nullptr);
  EXPECT_NE(GetCapture(), edit.Handle());
  real_input::MouseTo(on, false);
  Pump();
  EXPECT_EQ(edit.RepeatTimer(), nullptr);
  real_input::MouseAt(on, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 3);
  // A press while a spin key is held does not step.
  real_input::Keys({{VK_UP, false}});
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 4);
  real_input::MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 4);
  EXPECT_EQ(edit.RepeatTimer(), nullptr);
  real_input::MouseAt(on, MOUSEEVENTF_LEFTUP);
  real_input::Keys({{VK_UP, true}});
  Pump();
  EXPECT_EQ(edit.KeyPressedButton(), 0);
  real_input::MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 5);
  real_input::MouseAt(on, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(edit.RepeatTimer(), nullptr);
  EXPECT_EQ(edit.Value().AsInt64(), 5);

  // The focus leaving ends the repeat, and the editor lets the mouse go.
  real_input::MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  Pump();
  ASSERT_NE(edit.RepeatTimer(), nullptr);
  ASSERT_EQ(GetCapture(), edit.Handle());
  TEdit other(nullptr);
  other.SetParent(form);
  other.SetBounds(10, 40, 60, 21);
  other.SetFocus();
  Pump();
  EXPECT_EQ(edit.RepeatTimer(), nullptr);
  EXPECT_NE(GetCapture(), edit.Handle());
  real_input::MouseAt(on, MOUSEEVENTF_LEFTUP);
  Pump();
}

TEST_F(SpinEdit, FloatValuesStepFromTheTypedTextAndTheEditorIsRegistered) {
  TvxEditorsExtModules editorsExt;
  TvxRegisteredClasses& list = vxRegisteredEditPropertiesList();
  const int index = list.IndexOf(TvxSpinEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(list.Descriptions(index), "SpinEdit|Represents a spin editor");
  TvxCustomFilterEditHelperClass helper = vxFilterEditsController().FindHelper(TvxSpinEditProperties::ClassInfo());
  ASSERT_EQ(helper, TvxFilterSpinEditHelper::ClassInfo());
  EXPECT_EQ(helper->Helper().GetEditorClassForFilter(), TvxSpinEdit::ClassInfo());
  // The comparisons and the two range operators: no like-type ones.
  EXPECT_EQ(helper->Helper().GetAllowedFilterOperators(nullptr, false), 0x67Eu);
  TvxSpinEditProperties filterProperties(nullptr), source(nullptr);
  source.SetCanEdit(false);
  helper->Helper().PrepareFilterProperties(&filterProperties, source, false);
  EXPECT_TRUE(filterProperties.CanEdit());

  edit.Properties()->SetValueType(vtFloat);
  edit.Properties()->SetIncrement(0.25);
  edit.SetFocus();
  Pump();
  SelectAll();
  real_input::Type("1.5");
  EXPECT_EQ(edit.GetDisplayText(), "1.5");
  real_input::Key(VK_UP);
  Pump();
  EXPECT_DOUBLE_EQ(edit.Value().AsDouble(), 1.75);
  EXPECT_EQ(edit.GetDisplayText(), "1.75");
}

// An OnGetValue handler reads the texts that are no numbers: any letter
// may be typed, the value it supplies is stepped, and its error text is
// what validation reports.
TEST_F(SpinEdit, GetValueHandlerReadsOtherTexts) {
  TvxSpinEditProperties* p = edit.Properties();
  p->SetExceptionOnInvalidInput(true);
  p->OnGetValue = [](TObject*, const String& text, Variant& value, String& errorText, bool& error) {
    if (text == "ten") {
      value = Variant(10);
      error = false;
    } else {
      errorText = "Say a number";
    }
  };
  std::vector<String> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  edit.SetFocus();
  Pump();
  SelectAll();
  real_input::Type("ten");
  EXPECT_EQ(edit.GetDisplayText(), "ten");
  EXPECT_EQ(edit.Value().AsInt64(), 10);
  real_input::Key(VK_UP);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "11");

  SelectAll();
  real_input::Type("lots");
  real_input::Key(VK_RETURN);
  Pump();
  Application->OnException = nullptr;
  EXPECT_EQ(errors, std::vector<String>{"Say a number"});
}

// Without CanEdit the text takes no typing, Delete, cut or paste, and the
// value still spins.
TEST_F(SpinEdit, WithoutCanEditTheTextOnlySpins) {
  edit.SetEditValue(Variant(25));
  edit.Properties()->SetCanEdit(false);
  edit.SetFocus();
  Pump();
  Clipboard()->SetAsText("7");
  SelectAll();
  real_input::Type("3");
  real_input::Key(VK_DELETE);
  real_input::Chord(VK_CONTROL, 'X');
  real_input::Chord(VK_CONTROL, 'V');
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "25");
  real_input::Key(VK_UP);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "26");
}

// The spin settings go through a form stream, a zero increment as well,
// and the value in its type: an integer beyond a double's precision
// exactly.
TEST_F(SpinEdit, SettingsAndValuesReadBack) {
  TvxEditorsExtModules editorsExt;
  auto readBack = [](TvxSpinEdit& source, TvxSpinEdit& copy) {
    TMemoryStream s;
    TWriter(s).WriteRootComponent(source);
    s.SetPosition(0);
    ReadComponentTree(s, copy);
  };
  edit.SetEditValue(Variant(static_cast<long long>(9007199254740993LL)));
  TvxSpinEdit big(nullptr);
  readBack(edit, big);
  EXPECT_EQ(big.Value().AsInt64(), 9007199254740993LL);

  TvxSpinEditProperties* p = edit.Properties();
  p->SetIncrement(0);
  p->SetLargeIncrement(0);
  p->SetValueType(vtFloat);
  p->SpinButtons()->SetPosition(sbpHorzLeftRight);
  p->SpinButtons()->SetShowFastButtons(true);
  edit.SetEditValue(Variant(2.5));
  TvxSpinEdit copy(nullptr);
  readBack(edit, copy);
  TvxSpinEditProperties* q = copy.Properties();
  EXPECT_EQ(copy.Value().AsDouble(), 2.5);
  EXPECT_EQ(q->Increment(), 0);
  EXPECT_EQ(q->LargeIncrement(), 0);
  EXPECT_EQ(q->ValueType(), vtFloat);
  EXPECT_EQ(q->SpinButtons()->Position(), sbpHorzLeftRight);
  EXPECT_TRUE(q->SpinButtons()->ShowFastButtons());
  EXPECT_EQ(q->Buttons()->Count(), 4);
}

// The value type follows the default-values provider until it is
// assigned: a standalone editor's provider holds integers, and properties
// without a provider count in floats. Clearing the assigned flags gives
// the rule back; the flag travels with Assign and through a form stream.
TEST_F(SpinEdit, TheValueTypeFollowsTheProviderUntilAssigned) {
  TvxEditorsExtModules editorsExt;
  TvxSpinEditProperties* p = edit.Properties();
  TvxSpinEditProperties loose(nullptr);
  struct Case {
    const char* name;
    TvxSpinEditProperties* properties;
    TvxSpinEditValueType byRule;
  };
  for (const Case& c : {Case{"standalone", p, vtInt}, Case{"no provider", &loose, vtFloat}}) {
    SCOPED_TRACE(c.name);
    TvxSpinEditPropertiesValues* assigned = c.properties->AssignedValues();
    EXPECT_STREQ(assigned->ClassName(), "TvxSpinEditPropertiesValues");
    EXPECT_FALSE(assigned->ValueType());
    EXPECT_EQ(c.properties->ValueType(), c.byRule);
    const TvxSpinEditValueType other = c.byRule == vtInt ? vtFloat : vtInt;
    for (const TvxSpinEditValueType type : {c.byRule, other}) {
      c.properties->SetValueType(type);
      EXPECT_TRUE(assigned->ValueType());
      EXPECT_EQ(c.properties->ValueType(), type);
    }
    assigned->ClearAssignedFlags();
    EXPECT_FALSE(assigned->ValueType());
    EXPECT_EQ(c.properties->ValueType(), c.byRule);
    c.properties->SetValueType(other);
    assigned->SetValueType(false);
    EXPECT_EQ(c.properties->ValueType(), c.byRule);
  }

  loose.SetValueType(vtFloat);
  p->Assign(&loose);
  EXPECT_TRUE(p->AssignedValues()->ValueType());
  EXPECT_EQ(p->ValueType(), vtFloat);
  TMemoryStream s;
  TWriter(s).WriteRootComponent(edit);
  s.SetPosition(0);
  TvxSpinEdit copy(nullptr);
  ReadComponentTree(s, copy);
  EXPECT_TRUE(copy.Properties()->AssignedValues()->ValueType());
  EXPECT_EQ(copy.Properties()->ValueType(), vtFloat);
  p->AssignedValues()->ClearAssignedFlags();
  TMemoryStream plain;
  TWriter(plain).WriteRootComponent(edit);
  plain.SetPosition(0);
  TvxSpinEdit unassigned(nullptr);
  ReadComponentTree(plain, unassigned);
  EXPECT_FALSE(unassigned.Properties()->AssignedValues()->ValueType());
  EXPECT_EQ(unassigned.Properties()->ValueType(), vtInt);
}

// The bounds in the value type: an integer bound rounds half to even, a
// bound not assigned is the type's own limit, and a double cast to an
// integer rounds the same way while an integer stays exact.
TEST_F(SpinEdit, BoundsAndCastsInTheValueType) {
  TvxSpinEditProperties p(nullptr);
  const long long kMax64 = std::numeric_limits<int64_t>::max(), kMin64 = std::numeric_limits<int64_t>::min();
  p.SetValueType(vtInt);
  p.SetMinValue(2.5);
  EXPECT_EQ(p.GetMinValueVariant().AsInt64(), 2);
  EXPECT_EQ(p.GetMaxValueVariant().AsInt64(), kMax64);
  EXPECT_EQ(p.GetTypeLimit(true).AsInt64(), kMin64);
  p.SetMaxValue(-3.5);
  EXPECT_EQ(p.GetMaxValueVariant().AsInt64(), -4);
  EXPECT_EQ(p.CastToValueType(Variant(7.5)).AsInt64(), 8);
  EXPECT_EQ(p.CastToValueType(Variant(9007199254740993LL)).AsInt64(), 9007199254740993LL);
  EXPECT_EQ(p.CastToValueType(Variant(1E30)).AsInt64(), kMax64);

  p.SetValueType(vtFloat);
  p.AssignedValues()->SetMaxValue(false);
  EXPECT_EQ(p.GetMinValueVariant().AsDouble(), 2.5);
  EXPECT_EQ(p.GetMaxValueVariant().AsDouble(), 1.7E308);
  EXPECT_EQ(p.GetTypeLimit(true).AsDouble(), -1.7E308);
  EXPECT_EQ(p.CastToValueType(Variant(7.5)).AsDouble(), 7.5);
}

// The buttons by the spin buttons' settings: one over the other at the
// right by default, left and right apart, four with the fast ones, none
// when hidden; the widths never reach into the text.
TEST_F(SpinEdit, SpinButtonsTakeTheirPlacesBySettings) {
  TvxSpinEditProperties* p = edit.Properties();
  TvxSpinEditButtons* spin = p->SpinButtons();
  auto bounds = [&](int index) { return edit.GetViewInfo()->Button(index)->Bounds; };
  auto buttonIndex = [&](int i) { return edit.GetViewInfo()->Button(i)->Index; };
  Pump();
  ASSERT_EQ(edit.GetViewInfo()->ButtonCount(), 2);
  EXPECT_EQ(buttonIndex(0), skDecrement);
  EXPECT_EQ(bounds(skIncrement).Left, bounds(skDecrement).Left);
  EXPECT_EQ(bounds(skIncrement).Right, bounds(skDecrement).Right);
  EXPECT_LT(bounds(skIncrement).Bottom, bounds(skDecrement).Top + 1);
  EXPECT_GT(bounds(skIncrement).Right, 140);

  spin->SetPosition(sbpHorzLeftRight);
  Pump();
  EXPECT_LT(bounds(skDecrement).Right, 40);
  EXPECT_GT(bounds(skIncrement).Left, 120);
  EXPECT_EQ(bounds(skDecrement).Height(), bounds(skIncrement).Height());

  spin->SetPosition(sbpHorzRight);
  spin->SetShowFastButtons(true);
  Pump();
  ASSERT_EQ(p->Buttons()->Count(), 4);
  ASSERT_EQ(edit.GetViewInfo()->ButtonCount(), 4);
  // From the right: fast increment, increment, decrement, fast decrement.
  EXPECT_EQ(bounds(skFastIncrement).Left, bounds(skIncrement).Right);
  EXPECT_EQ(bounds(skIncrement).Left, bounds(skDecrement).Right);
  EXPECT_EQ(bounds(skDecrement).Left, bounds(skFastDecrement).Right);
  EXPECT_GT(bounds(skFastIncrement).Width(), bounds(skIncrement).Width());
  edit.SetFocus();
  Pump();
  real_input::Key(VK_NEXT);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), -10);
  const TRect fast = bounds(skFastIncrement);
  real_input::MouseAt(edit.ClientToScreen(TPoint((fast.Left + fast.Right) / 2, (fast.Top + fast.Bottom) / 2)),
                      MOUSEEVENTF_LEFTDOWN);
  Pump();
  real_input::MouseAt(edit.ClientToScreen(TPoint((fast.Left + fast.Right) / 2, (fast.Top + fast.Bottom) / 2)),
                      MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 0);

  spin->SetVisible(false);
  Pump();
  EXPECT_EQ(p->Buttons()->Count(), 0);
  EXPECT_EQ(edit.GetViewInfo()->ButtonCount(), 0);
}

// Buttons only (the buttons share the area): one over the other, the
// upper button takes the whole free width and the lower one its edges; side
// by side, both widen. Every button is seen only within the editor. The
// spin buttons are no parts of their own: inside the border rectangle,
// on a button too, the part is -1 (the border rectangle), outside -2 (an
// empty rectangle). Drawn plain, no button has a theme part.
TEST_F(SpinEdit, ButtonsStretchAndTheEditorIsOnePart) {
  TvxSpinEditProperties* p = edit.Properties();
  TvxSpinEditButtons* spin = p->SpinButtons();
  auto button = [&](int index) { return edit.GetViewInfo()->Button(index); };
  spin->SetPosition(sbpVert);
  Pump();
  const TRect down = button(skDecrement)->Bounds, up = button(skIncrement)->Bounds;
  const int width = up.Width();
  p->SetButtonAreaMode(1);
  Pump();
  TvxCustomEditViewInfo* info = edit.GetViewInfo();
  EXPECT_EQ(button(skIncrement)->Bounds.Right, up.Right);
  EXPECT_LT(button(skIncrement)->Bounds.Left, up.Left - 100);
  EXPECT_EQ(button(skDecrement)->Bounds.Left, button(skIncrement)->Bounds.Left);
  EXPECT_EQ(button(skDecrement)->Bounds.Right, button(skIncrement)->Bounds.Right);
  EXPECT_EQ(button(skDecrement)->Bounds.Top, down.Top);
  EXPECT_EQ(button(skDecrement)->Bounds.Bottom, down.Bottom);

  spin->SetPosition(sbpHorzRight);
  Pump();
  const TRect d = button(skDecrement)->Bounds, u = button(skIncrement)->Bounds;
  EXPECT_GT(d.Width(), width);
  EXPECT_GT(u.Width(), width);
  EXPECT_EQ(d.Right, u.Left);
  for (int i = 0; i < info->ButtonCount(); ++i) {
    TRect seen;
    vxIntersectRects(seen, button(i)->Bounds, info->Bounds);
    EXPECT_EQ(button(i)->VisibleBounds, seen);
    EXPECT_EQ(button(i)->Data.NativePart, 0);
    EXPECT_EQ(button(i)->Data.NativeState, 0);
  }

  const TPoint onButton((u.Left + u.Right) / 2, (u.Top + u.Bottom) / 2);
  EXPECT_EQ(info->HitTestPart(onButton), -1);
  EXPECT_EQ(info->HitTestPart(TPoint(5, 5)), -1);
  EXPECT_EQ(info->HitTestPart(TPoint(-1, -1)), -2);
  EXPECT_EQ(info->GetPartRect(-1), info->BorderRect);
  EXPECT_EQ(info->GetPartRect(-2), TRect());
  p->SetButtonAreaMode(0);
  spin->SetPosition(sbpVert);
}

// A held spin key shows its button pressed, and meanwhile the mouse
// presses no button; the key's release ends both.
TEST_F(SpinEdit, HeldKeyShowsItsButtonPressedAndLocksTheMouse) {
  edit.SetFocus();
  Pump();
  real_input::Keys({{VK_UP, false}});
  ASSERT_TRUE(real_input::PumpUntil([&] { return edit.KeyPressedButton() == skIncrement + 1; }));
  EXPECT_EQ(edit.GetViewInfo()->Button(skIncrement)->Data.State, ebstPressed);
  EXPECT_EQ(edit.Value().AsInt64(), 1);
  const TRect r = edit.GetViewInfo()->Button(skDecrement)->Bounds;
  const TPoint on = edit.ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  real_input::MouseAt(on, MOUSEEVENTF_LEFTDOWN);
  Pump();
  real_input::MouseAt(on, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(edit.Value().AsInt64(), 1);
  EXPECT_EQ(edit.RepeatTimer(), nullptr);
  real_input::Keys({{VK_UP, true}});
  ASSERT_TRUE(real_input::PumpUntil([&] { return edit.KeyPressedButton() == 0; }));
  EXPECT_NE(edit.GetViewInfo()->Button(skIncrement)->Data.State, ebstPressed);
}

// With ExceptionOnInvalidInput, Enter on a value beyond the bounds shows
// the error in a message box, which a timer here answers; the text stays
// for the user to mend.
TEST_F(SpinEdit, OutOfBoundsValueIsReportedInAMessageBox) {
  TvxSpinEditProperties* p = edit.Properties();
  p->SetMinValue(0);
  p->SetMaxValue(10);
  p->SetExceptionOnInvalidInput(true);
  edit.SetFocus();
  Pump();
  SelectAll();
  real_input::Type("15");

  // Answers the first dialog box of this thread with Enter, keeping its
  // text.
  static String boxText;
  boxText.clear();
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = real_input::ShownDialog();
    if (!box) return;
    char text[256] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    boxText = text;
    KillTimer(nullptr, id);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  real_input::Key(VK_RETURN);
  ASSERT_TRUE(real_input::PumpUntil([&] { return !boxText.empty(); }));
  KillTimer(nullptr, timer);
  EXPECT_EQ(boxText, "Value out of bounds");
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "15");
  EXPECT_TRUE(edit.IsFocusedWithInner());
}

// A typed text that is no number of the value type gives way to the
// previous value without a word as the focus leaves; with
// ExceptionOnInvalidInput it is refused as no number, keeping the text and
// the focus, and Escape brings the previous value back. Whole numbers take
// no decimal separator (1.5 reads 15); a number beyond the bounds is forced
// into them and shown as it is stored.
TEST_F(SpinEdit, ATypedTextThatIsNoNumberGivesWayOrIsReported) {
  std::vector<String> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  TEdit other(nullptr);
  other.SetParent(form);
  other.SetBounds(10, 40, 60, 21);
  TvxSpinEditProperties* p = edit.Properties();
  p->SetMinValue(0);
  p->SetMaxValue(100);
  struct Case {
    TvxSpinEditValueType type;
    bool report;        // ExceptionOnInvalidInput
    const char* typed;
    const char* shown;  // what the text shows once typed
    const char* after;  // nullptr: refused
  } const cases[] = {
      {vtInt, false, "1e5", "1e5", "7"},
      {vtInt, false, "5-", "5-", "7"},
      {vtInt, false, "1.5", "15", "15"},
      {vtInt, false, "12,5", "125", "100"},
      {vtFloat, false, "1e5", "1e5", "100"},
      {vtInt, false, "500", "500", "100"},
      {vtFloat, false, "12.5", "12.5", "12.5"},
      {vtInt, true, "1e5", "1e5", nullptr},
      {vtInt, true, "5-", "5-", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << (c.report ? " reported" : ""));
    p->SetValueType(c.type);
    p->SetExceptionOnInvalidInput(c.report);
    edit.SetEditValue(Variant(int64_t(7)));
    errors.clear();
    edit.SetFocus();
    Pump();
    SelectAll();
    real_input::Type(c.typed);
    EXPECT_EQ(edit.GetDisplayText(), c.shown);
    real_input::Key(VK_TAB);
    real_input::PumpUntil([&] { return !errors.empty() || other.Focused(); });
    if (c.after) {
      EXPECT_TRUE(errors.empty());
      EXPECT_TRUE(other.Focused());
      EXPECT_EQ(edit.GetDisplayText(), c.after);
      // The value shown is the value stored.
      EXPECT_EQ(VarToStr(edit.Value()), c.after);
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid numeric value");
    EXPECT_EQ(edit.GetDisplayText(), c.shown);
    EXPECT_TRUE(edit.IsFocusedWithInner());
    real_input::Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(edit.Value().AsInt64(), 7);
    EXPECT_EQ(edit.GetDisplayText(), "7");
  }
  Application->OnException = nullptr;
}

// A text given as a whole is read as a number of the value type: one that
// is none is refused, one beyond the bounds becomes the plain text of its
// number; leaving the editor forces a typed value into the bounds.
TEST_F(SpinEdit, TextsBeyondTheBoundsAreMadePlainAndForcedInOnLeaving) {
  TvxSpinEditProperties* p = edit.Properties();
  p->SetMinValue(0);
  p->SetMaxValue(10);
  struct Case {
    TvxSpinEditValueType type;
    const char* text;
    bool accepted;
    const char* prepared;
  } const cases[] = {
      {vtInt, "7", true, "7"},          {vtInt, " 0015 ", true, "15"}, {vtInt, "-3", true, "-3"},
      {vtInt, "", true, ""},            {vtInt, "abc", false, ""},     {vtInt, "1.5", false, ""},
      {vtFloat, "2.5E1", true, "25"},   {vtFloat, "2.5", true, "2.5"},
  };
  for (const Case& c : cases) {
    p->SetValueType(c.type);
    Variant value{String(c.text)};
    ASSERT_EQ(p->PrepareTextValue(value, true), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(VarToStr(value), c.prepared) << c.text;
    }
  }
  p->SetValueType(vtInt);

  TEdit other(nullptr);
  other.SetParent(form);
  other.SetBounds(10, 40, 60, 21);
  edit.SetFocus();
  Pump();
  SelectAll();
  real_input::Type("15");
  other.SetFocus();
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "10");
  EXPECT_EQ(edit.Value().AsInt64(), 10);
}

// Ultra-flat buttons one over the other share one edge, the upper one's
// lower row: in the edit's colour while neither is lit, in the highlight
// while either is; the lower button's face reaches up to it.
TEST_F(SpinEdit, AdjoiningFlatButtonsShareOneEdge) {
  TvxLookAndFeel* lookAndFeel = static_cast<TvxCustomEditStyle*>(edit.Style())->GetLookAndFeel();
  lookAndFeel->SetKind(lfUltraFlat);
  lookAndFeel->SetNativeStyle(false);
  // Away from the buttons, where an earlier test may have left the pointer
  // and the new edit lit a button under it.
  real_input::MouseTo(edit.ClientToScreen(TPoint(0, 40)), false);
  Pump();
  edit.RefreshFromCursor(false);
  const TRect up = edit.GetViewInfo()->Button(skIncrement)->Bounds;
  const TRect down = edit.GetViewInfo()->Button(skDecrement)->Bounds;
  ASSERT_EQ(up.Bottom, down.Top);
  const int x = (up.Left + up.Right) / 2;
  auto pixel = [&](int y) {
    RedrawWindow(edit.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(edit.Handle());
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(edit.Handle(), dc);
    return c;
  };
  EXPECT_EQ(pixel(up.Bottom - 1), ColorToRGB(edit.GetViewInfo()->Button(skIncrement)->Data.BackgroundColor));
  EXPECT_EQ(pixel(down.Top), ColorToRGB(clBtnFace));
  for (const TRect* hovered : {&down, &up}) {
    real_input::MouseTo(edit.ClientToScreen(TPoint(x, (hovered->Top + hovered->Bottom) / 2)), false);
    Pump();
    const int index = hovered == &up ? skIncrement : skDecrement;
    ASSERT_EQ(edit.GetViewInfo()->Button(index)->Data.State, ebstHot);
    EXPECT_EQ(pixel(up.Bottom - 1), ColorToRGB(vxEditHighlightedBorderColor(false))) << index;
    EXPECT_NE(pixel(down.Top), ColorToRGB(vxEditHighlightedBorderColor(false))) << index;
  }
  real_input::MouseTo(form->ClientToScreen(TPoint(230, 70)), false);
  Pump();
}

// The pair one over the other shows arrows of one size, though the upper
// button is a pixel lower than the other.
TEST_F(SpinEdit, ThePairShowsArrowsOfOneSize) {
  TvxLookAndFeel* lookAndFeel = static_cast<TvxCustomEditStyle*>(edit.Style())->GetLookAndFeel();
  lookAndFeel->SetKind(lfStandard);
  lookAndFeel->SetNativeStyle(false);
  Pump();
  RedrawWindow(edit.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(edit.Handle());
  auto arrowPixels = [&](int kind) {
    const TRect r = edit.GetViewInfo()->Button(kind)->Bounds;
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += GetPixel(dc, x, y) == ColorToRGB(clBtnText);
    return n;
  };
  const int up = arrowPixels(skIncrement), down = arrowPixels(skDecrement);
  ReleaseDC(edit.Handle(), dc);
  EXPECT_GT(up, 1);
  EXPECT_EQ(up, down);
}

// A number the value type cannot hold (1.7E308 in whole numbers) is the
// value held: focused it shows as it is, and a step takes it as beyond the
// bound on its side, so one back goes to the bound and one further out is
// refused; the value read is the type's nearest. A fraction in whole
// numbers is no value of the editor: focused it shows 0 and steps from
// there. A double beyond Max steps only back to it.
TEST_F(SpinEdit, ANumberTheTypeCannotHoldStepsBackToTheBound) {
  TvxSpinEditProperties* p = edit.Properties();
  p->SetMinValue(-1e308);
  p->SetMaxValue(1e308);
  const char* const kMax64 = "9223372036854775807";
  const char* const kMin64 = "-9223372036854775808";
  struct Case {
    TvxSpinEditValueType type;
    double held;
    uint16_t key;
    const char* shown;  // once focused
    const char* after;  // nullptr: the value's display text
    const char* value;
  } const cases[] = {
      {vtInt, 1.7e308, VK_UP, "1.7E308", "1.7E308", kMax64},
      {vtInt, 1.7e308, VK_DOWN, "1.7E308", nullptr, kMax64},
      {vtInt, -1.7e308, VK_DOWN, "-1.7E308", "-1.7E308", kMin64},
      {vtInt, -1.7e308, VK_UP, "-1.7E308", nullptr, kMin64},
      {vtInt, 1.5, VK_DOWN, "0", "-1", "-1"},
      {vtFloat, 1.7e308, VK_UP, "1.7E308", "1.7E308", "1.7E308"},
      {vtFloat, 1.7e308, VK_DOWN, "1.7E308", "1E308", "1E308"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.held << " key " << c.key);
    p->SetValueType(c.type);
    edit.SetFocus();
    Pump();
    edit.SetEditValue(Variant(c.held));
    EXPECT_EQ(edit.GetDisplayText(), c.shown);
    real_input::Key(c.key);
    Pump();
    const Variant value = edit.Value();
    EXPECT_EQ(VarToStr(value), c.value);
    EXPECT_EQ(edit.GetDisplayText(), c.after ? String(c.after) : VarToStr(p->PrepareDisplayValue(value, true)));
  }

  // With a bound of its own, a step back stores the bound; Value does not
  // take a number the type cannot hold.
  p->SetValueType(vtInt);
  p->SetMaxValue(1000);
  edit.SetEditValue(Variant(1.7e308));
  edit.SetSpinValue(Variant(1.7e308));
  EXPECT_EQ(edit.GetEditValue().AsDouble(), 1.7e308);
  real_input::Key(VK_DOWN);
  real_input::Key(VK_RETURN);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "1000");
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "1000");
  edit.SetSpinValue(Variant(1.7e308));
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "1000");
}

// A step shows its value and holds it, and the edit value follows only
// as the text is validated; a typed text is the value while it is the
// latest change, and a value set by code replaces it. An emptied text
// reads 0 held inside the bounds, and validation makes it that value.
TEST_F(SpinEdit, StepsAndTypingHoldTheValueUntilValidated) {
  TvxSpinEditProperties* p = edit.Properties();
  int changes = 0, editValueChanges = 0;
  p->OnChange = [&](TObject*) { ++changes; };
  p->OnEditValueChanged = [&](TObject*) { ++editValueChanges; };
  edit.SetEditValue(Variant(int64_t(4)));
  edit.SetFocus();
  Pump();
  changes = editValueChanges = 0;
  real_input::Key(VK_UP);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "5");
  EXPECT_EQ(edit.Value().AsInt64(), 5);
  EXPECT_EQ(edit.GetEditValue().AsInt64(), 4);
  EXPECT_FALSE(edit.TypedText());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(editValueChanges, 0);
  real_input::Key(VK_RETURN);
  Pump();
  ASSERT_TRUE(VarIsOrdinal(edit.GetEditValue()));
  EXPECT_EQ(edit.GetEditValue().AsInt64(), 5);
  EXPECT_EQ(editValueChanges, 1);

  SelectAll();
  real_input::Type("12");
  EXPECT_TRUE(edit.TypedText());
  EXPECT_EQ(edit.Value().AsInt64(), 12);
  EXPECT_EQ(edit.InternalValue().AsInt64(), 5);
  edit.SetEditValue(Variant(int64_t(9)));
  EXPECT_FALSE(edit.TypedText());
  EXPECT_EQ(edit.Value().AsInt64(), 9);

  p->SetMinValue(3);
  p->SetMaxValue(20);
  SelectAll();
  real_input::Key(VK_DELETE);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "");
  EXPECT_EQ(edit.Value().AsInt64(), 3);
  real_input::Key(VK_RETURN);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "3");
  EXPECT_EQ(edit.GetEditValue().AsInt64(), 3);

  // A typed text that is no number is no value with ExceptionOnInvalidInput.
  p->SetExceptionOnInvalidInput(true);
  SelectAll();
  real_input::Type("5-");
  EXPECT_THROW(edit.Value(), EvxEditError);
  p->SetExceptionOnInvalidInput(false);
  EXPECT_EQ(edit.Value().AsInt64(), 3);
}

// With visual styles the buttons of a pair are parted by a line in the
// editor's background colour: the row under the upper button, or the
// column right of the decrement, short of its last pixel; the fast
// increment stops a pixel above the area. Buttons apart have no line. Runs
// in a child process under Wine's light theme.
TEST(SpinEditThemed, PairsArePartedByALineInTheBackground) {
  if (!std::getenv("QE_THEME_CHILD")) {
    EXPECT_EQ(RunWithLightTheme("SpinEditThemed.PairsArePartedByALineInTheBackground"), 0);
    return;
  }
  ASSERT_TRUE(ThemeChildHasVisualStyles());
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TForm form(nullptr);
  form.SetBounds(100, 100, 240, 80);
  TvxSpinEdit edit(nullptr);
  edit.SetParent(&form);
  edit.SetBounds(10, 10, 160, 21);
  form.Show();
  TvxLookAndFeel* lookAndFeel = static_cast<TvxCustomEditStyle*>(edit.Style())->GetLookAndFeel();
  lookAndFeel->SetNativeStyle(true);
  TvxSpinEditButtons* buttons = edit.Properties()->SpinButtons();
  buttons->SetShowFastButtons(true);
  for (TvxSpinEditButtonsPosition position : {sbpVert, sbpHorzRight, sbpHorzLeftRight}) {
    SCOPED_TRACE(int(position));
    buttons->SetPosition(position);
    Pump();
    auto* info = static_cast<TvxSpinEditViewInfo*>(edit.GetViewInfo());
    // The spin class's parts, and the theme state of each button's state
    // (disabled, normal, pressed, hot).
    const bool vert = position == sbpVert;
    const int parts[] = {vert ? 2 : 4, vert ? 1 : 3, 4, 3};
    const int themeStates[] = {4, 1, 3, 2};
    for (int i = 0; i < info->ButtonCount(); ++i) {
      const TvxEditButtonViewInfoData& data = info->Button(i)->Data;
      EXPECT_EQ(data.NativePart, parts[info->Button(i)->Index]);
      EXPECT_EQ(data.NativeState, themeStates[data.State]);
    }
    const TRect down = info->Button(skDecrement)->Bounds, up = info->Button(skIncrement)->Bounds;
    const TRect fast = info->Button(skFastIncrement)->Bounds;
    EXPECT_EQ(fast.Bottom, down.Bottom - (vdOSVistaUp() ? 1 : 0));
    std::vector<TPoint> line;
    if (position == sbpVert)
      for (int x = up.Left; x < up.Right - 1; ++x) line.push_back(TPoint(x, up.Bottom));
    if (position == sbpHorzRight)
      for (int y = down.Top; y < down.Bottom - 1; ++y) line.push_back(TPoint(down.Right, y));
    EXPECT_EQ(info->HasDelimiter, !line.empty());
    RedrawWindow(edit.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(edit.Handle());
    int other = 0;
    for (const TPoint& p : line) other += GetPixel(dc, p.X, p.Y) != ColorToRGB(info->BackgroundColor);
    ReleaseDC(edit.Handle(), dc);
    EXPECT_EQ(other, 0);
  }
}

}  // namespace
