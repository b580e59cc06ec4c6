// The check-box editor under Wine: the three state values and their rules,
// value to state and back, the toggle cycle and its event order, the
// square painted in every look and feel and a skin, and real input (a
// click, a press dragged out, Space and the caption's accelerator).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/vxCheckBox.h"
#include "editors/vxComboBox.h"
#include "editors/vxEditUtils.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxVariants.h"
#include "foundation/PixelBounds.h"
#include "support/RealInput.h"
#include "foundation/TestSkinPainter.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "platform/ColorContrast.h"

namespace {

using real_input::Key;
using real_input::Keys;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

// What the control's client area shows, read back from the screen.
struct TShot {
  int Width = 0, Height = 0;
  std::vector<COLORREF> Pixels;
  COLORREF At(int x, int y) const { return Pixels[size_t(y * Width + x)]; }
};

TShot Shoot(TWinControl* control) {
  RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  TShot shot;
  RECT r;
  GetClientRect(control->Handle(), &r);
  shot.Width = r.right;
  shot.Height = r.bottom;
  HDC dc = GetDC(control->Handle());
  shot.Pixels.resize(size_t(shot.Width * shot.Height));
  for (int y = 0; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x) shot.Pixels[size_t(y * shot.Width + x)] = GetPixel(dc, x, y);
  ReleaseDC(control->Handle(), dc);
  return shot;
}

// The pixels of r that differ between two shots.
int Differences(const TShot& a, const TShot& b, const TRect& r) {
  int count = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) count += a.At(x, y) != b.At(x, y);
  return count;
}

// The colours of the caption's pixels: those right of the square that
// differ from the face at the control's top-left corner.
std::vector<COLORREF> CaptionInk(const TShot& shot, const TRect& check) {
  std::vector<COLORREF> ink;
  for (int y = 0; y < shot.Height; ++y)
    for (int x = check.Right + 2; x < shot.Width; ++x)
      if (shot.At(x, y) != shot.At(0, 0)) ink.push_back(shot.At(x, y));
  return ink;
}

// A dark skin whose editors have white text, and whose content text is of
// another colour: a check box's caption takes the editors' text colour.
class DarkSkinPainter : public TvxFlatLookAndFeelPainter {
 public:
  TColor ContentColor() const override { return clBlack; }
  TColor ContentTextColor() const override { return clRed; }
  TColor EditorTextColor(TvxEditorColorKind) const override { return clWhite; }
};

// A skin with a content text colour but no editor text colour of its own.
class NoEditorTextSkinPainter : public TvxFlatLookAndFeelPainter {
 public:
  TColor ContentTextColor() const override { return clRed; }
};

class CheckBoxTest : public testing::Test {
 protected:
  CheckBoxTest() {
    form_.SetBounds(80, 80, 320, 200);
    form_.SetColor(clBtnFace);
    box_ = new TvxCheckBox(&form_);
    box_->SetParent(&form_);
    box_->SetBounds(20, 20, 180, 21);
    box_->SetCaption("&Accept");
    box_->OnClick = [this](TObject*) { log_.push_back("click"); };
    box_->Properties()->OnChange = [this](TObject*) { log_.push_back("change"); };
    other_ = new TvxCheckBox(&form_);
    other_->SetParent(&form_);
    other_->SetBounds(20, 60, 180, 21);
    form_.Show();
    SetForegroundWindow(form_.Handle());
    Pump();
    log_.clear();
  }
  TvxCustomCheckBoxProperties* Props() { return box_->CheckProperties(); }
  TPoint ScreenPoint(TControl* control, int x, int y) { return control->ClientToScreen(TPoint(x, y)); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TvxCheckBox* box_;
  TvxCheckBox* other_;
  std::vector<std::string> log_;
};

TEST_F(CheckBoxTest, DefaultsAndValueToStateMapping) {
  EXPECT_EQ(box_->Width(), 180);
  EXPECT_EQ(TvxCheckBox(nullptr).Width(), 121);
  EXPECT_TRUE(vxCompareVariantsEqual(Props()->ValueChecked(), true));
  EXPECT_TRUE(vxCompareVariantsEqual(Props()->ValueUnchecked(), false));
  EXPECT_TRUE(VarIsNull(Props()->ValueGrayed()));
  EXPECT_EQ(Props()->NullStyle(), nssGrayedChecked);
  EXPECT_EQ(Props()->GlyphCount(), 6);
  EXPECT_EQ(box_->GetState(), cbsUnchecked);
  // Unknown: equal to none of the three values (Null is the grayed one).
  struct {
    Variant Value;
    TvxCheckBoxState State;
    const char* Text;
    bool Unknown;
  } cases[] = {
      {true, cbsChecked, "True", false},     {false, cbsUnchecked, "False", false}, {Null(), cbsGrayed, "", false},
      {Variant(), cbsGrayed, "", true},      {String("True"), cbsChecked, "True", false}, {42, cbsGrayed, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    box_->SetEditValue(c.Value);
    EXPECT_EQ(box_->GetState(), c.State);
    EXPECT_EQ(Props()->IsUnknownValue(c.Value), c.Unknown);
    EXPECT_EQ(box_->GetChecked(), c.State == cbsChecked);
    EXPECT_EQ(Props()->GetDisplayTextFor(c.Value, true, false), String(c.Text));
    // The display value is the check state.
    EXPECT_TRUE(vxVariantsEqualWithSameType(Props()->PrepareDisplayValue(c.Value, false), Variant(int(c.State))));
  }
  EXPECT_EQ(Props()->GetSupportedFeatures(), 0x5AD);
  EXPECT_EQ(Props()->GetValueOptions(), 2);
  // Drawn unchecked, but still grayed and not checked.
  Props()->SetNullStyle(nssUnchecked);
  box_->SetEditValue(Null());
  EXPECT_EQ(box_->GetState(), cbsGrayed);
  EXPECT_FALSE(box_->GetChecked());
  // State to value.
  box_->SetState(cbsChecked);
  EXPECT_TRUE(vxVariantsEqualWithSameType(box_->GetEditValue(), Variant(true)));
  box_->SetState(cbsUnchecked);
  EXPECT_TRUE(vxVariantsEqualWithSameType(box_->GetEditValue(), Variant(false)));
  Variant value = 1;
  box_->NormalizeEditValue(Variant(3), value, false);
  EXPECT_TRUE(VarIsEmpty(value));
  // The default value is unchecked.
  box_->SetState(cbsGrayed);
  box_->ResetToDefaultValue();
  EXPECT_EQ(box_->GetState(), cbsUnchecked);
}

TEST_F(CheckBoxTest, StateValuesRefuseNullAndDuplicates) {
  Props()->SetValueChecked(false);  // the unchecked value
  Props()->SetValueChecked(Null());
  EXPECT_TRUE(vxVariantsEqualWithSameType(Props()->ValueChecked(), Variant(true)));
  Props()->SetValueChecked(String("Y"));
  Props()->SetValueUnchecked(String("N"));
  Props()->SetValueGrayed(String("?"));
  box_->SetEditValue(String("Y"));
  EXPECT_TRUE(box_->GetChecked());
  box_->SetChecked(false);
  EXPECT_EQ(box_->GetEditValue(), Variant(String("N")));
  EXPECT_TRUE(Props()->IsEditValueValid(String("?")));
  EXPECT_FALSE(Props()->IsEditValueValid(true));
  // Together: refused when two are equal or checked/unchecked is Null.
  Props()->SetStateValues(1, 1, 2);
  Props()->SetStateValues(Null(), 0, 2);
  EXPECT_EQ(Props()->ValueChecked(), Variant(String("Y")));
  Props()->SetStateValues(1, 0, Null());
  EXPECT_EQ(Props()->ValueChecked(), Variant(1));
  EXPECT_TRUE(VarIsNull(Props()->ValueGrayed()));
  TvxCustomCheckBoxProperties copy(nullptr);
  copy.Assign(Props());
  EXPECT_EQ(copy.ValueUnchecked(), Variant(0));
}

TEST_F(CheckBoxTest, ToggleCyclesAndFiresClickThenChangeOnce) {
  const std::vector<TvxCheckBoxState> twoState = {cbsChecked, cbsUnchecked, cbsChecked};
  for (TvxCheckBoxState expected : twoState) {
    box_->Toggle();
    EXPECT_EQ(box_->GetState(), expected);
  }
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change", "click", "change", "click", "change"}));
  box_->SetEditValue(Null());
  box_->Toggle();
  EXPECT_EQ(box_->GetState(), cbsChecked);
  Props()->SetAllowGrayed(true);
  box_->SetState(cbsUnchecked);
  const std::vector<TvxCheckBoxState> threeState = {cbsGrayed, cbsChecked, cbsUnchecked};
  for (TvxCheckBoxState expected : threeState) {
    box_->Toggle();
    EXPECT_EQ(box_->GetState(), expected);
  }
  log_.clear();
  box_->SetChecked(true);
  box_->SetChecked(true);
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change"}));
  // A read-only box refuses the user's toggle.
  Props()->SetReadOnly(true);
  box_->Toggle();
  EXPECT_TRUE(box_->GetChecked());
}

// A check box whose binding notes each value posted to it.
class TPostingCheckBox : public TvxCustomCheckBox {
 public:
  explicit TPostingCheckBox(TComponent* owner) : TvxCustomCheckBox(owner, ClassInfo()) {}
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info("TPostingCheckBox", TvxCustomCheckBox::ClassInfo(), {}, {},
                                       TvxCustomCheckBoxProperties::ClassInfo(), {},
                                       [](TvxCustomEdit* edit) { return std::make_unique<TBinding>(edit); });
    return &info;
  }
  static inline std::vector<std::string>* Log = nullptr;

 private:
  class TBinding : public TvxEditDataBinding {
   public:
    using TvxEditDataBinding::TvxEditDataBinding;
    void StoreValue(const Variant&) override { Log->push_back("post"); }
  };
};

// With ImmediatePost a toggle posts its value after OnClick and OnChange.
TEST_F(CheckBoxTest, ImmediatePostPostsAfterClickAndChange) {
  TPostingCheckBox::Log = &log_;
  TPostingCheckBox box(nullptr);
  box.SetParent(&form_);
  box.OnClick = [this](TObject*) { log_.push_back("click"); };
  box.Properties()->OnChange = [this](TObject*) { log_.push_back("change"); };
  box.CheckProperties()->SetImmediatePost(true);
  box.SetFocus();
  Pump();
  box.Toggle();
  EXPECT_TRUE(box.GetChecked());
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change", "post"}));
  TPostingCheckBox::Log = nullptr;
}

// A filter row types a check box's value in a combo box that lists the
// checked and the unchecked value's display texts; no choice stands for
// Null.
TEST_F(CheckBoxTest, FilterRowChoosesTheCheckedOrTheUncheckedValue) {
  TvxCustomFilterEditHelperClass found = vxFilterEditsController().FindHelper(TvxCheckBox::ClassInfo()->PropertiesClass);
  ASSERT_EQ(found, TvxFilterCheckBoxHelper::ClassInfo());
  const TvxCustomFilterEditHelper& helper = found->Helper();
  EXPECT_EQ(helper.GetEditorClassForFilter(), TvxComboBox::ClassInfo());
  EXPECT_TRUE(helper.IsDisplayValueUsed());
  const TvxFilterOperators equality = vxFilterOperator(1) | vxFilterOperator(2) | vxFilterOperator(9) |
                                      vxFilterOperator(10);
  EXPECT_EQ(helper.GetAllowedFilterOperators(nullptr, true), equality);
  EXPECT_EQ(helper.GetAllowedFilterOperators(nullptr, false), equality);

  Props()->SetStateValues(String("Y"), String("N"), Null());
  Props()->SetDisplayChecked("Yes");
  Props()->SetDisplayUnchecked("No");
  TvxComboBox combo(nullptr);
  combo.SetParent(&form_);
  combo.Properties()->GetItems()->Add("stale");
  combo.Properties()->OnChange = [](TObject*) {};
  helper.PrepareFilterProperties(combo.Properties(), *Props(), false);
  ASSERT_EQ(combo.Properties()->GetItems()->Count(), 2);
  EXPECT_EQ(combo.Properties()->GetItems()->Strings(0), "Yes");
  EXPECT_EQ(combo.Properties()->GetItems()->Strings(1), "No");
  EXPECT_EQ(combo.Properties()->DropDownListStyle(), lsFixedList);
  EXPECT_FALSE(combo.Properties()->OnChange);

  const struct {
    Variant value;
    int index;
    const char* text;
  } cases[] = {{String("N"), 1, "No"}, {String("Y"), 0, "Yes"}, {Null(), -1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    helper.ApplyFilterValue(&combo, Props(), c.value);
    EXPECT_EQ(combo.ItemIndex(), c.index);
    String text;
    Variant value;
    helper.GetFilterValueAndText(&combo, Props(), text, value);
    EXPECT_TRUE(vxVariantsEqualWithSameType(value, c.value));
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(CheckBoxTest, ThemeStateTable) {
  EXPECT_EQ(vxCheckThemeState(cbsUnchecked, cbbsNormal), 1);
  EXPECT_EQ(vxCheckThemeState(cbsChecked, cbbsHot), 6);
  EXPECT_EQ(vxCheckThemeState(cbsGrayed, cbbsDisabled), 12);
}

// Each look paints a different square for each state, inside the check
// rectangle only, and the caption right of it.
TEST_F(CheckBoxTest, PaintsTheSquareInEveryLookAndASkin) {
  vxGetStylePainterRegistry()->RegisterPainter("Test", &TestSkinPainter::Painter(), nullptr);
  other_->SetFocus();
  struct {
    TvxLookAndFeelKind Kind;
    bool Native;
    const char* Skin;
  } looks[] = {{lfStandard, false, ""}, {lfFlat, false, ""},     {lfUltraFlat, false, ""},
               {lfOffice11, false, ""}, {lfStandard, true, ""}, {lfStandard, false, "Test"}};
  for (const auto& look : looks) {
    SCOPED_TRACE(std::to_string(int(look.Kind)) + (look.Native ? " native " : " ") + look.Skin);
    TvxLookAndFeel* lookAndFeel = box_->Style()->GetLookAndFeel();
    lookAndFeel->SetKind(look.Kind);
    lookAndFeel->SetNativeStyle(look.Native);
    lookAndFeel->SetSkinName(look.Skin);
    box_->SetState(cbsUnchecked);
    const TShot unchecked = Shoot(box_);
    box_->SetState(cbsChecked);
    const TShot checked = Shoot(box_);
    box_->SetState(cbsGrayed);
    const TShot grayed = Shoot(box_);
    const TRect check = box_->CheckRect();
    ASSERT_FALSE(check.IsEmpty());
    EXPECT_GT(Differences(unchecked, checked, check), 4);
    EXPECT_GT(Differences(checked, grayed, check), 0);
    const TRect all(0, 0, unchecked.Width, unchecked.Height);
    // No border: the pixels just inside the bounds show the parent's face.
    const COLORREF face = ColorToRGB(clBtnFace);
    for (const TPoint& p : {TPoint(1, 1), TPoint(unchecked.Width - 2, 1), TPoint(1, unchecked.Height - 2),
                            TPoint(unchecked.Width - 2, unchecked.Height - 2)})
      EXPECT_EQ(unchecked.At(p.X, p.Y), face) << p.X << "," << p.Y;
    if (!*look.Skin) {
      EXPECT_EQ(Differences(unchecked, checked, all), Differences(unchecked, checked, check));
    }
    // The caption: dark pixels right of the square, level with it.
    const TRect text = PixelBounds(unchecked.Width, unchecked.Height, [&](int x, int y) {
      return x >= check.Right && y >= check.Top && y < check.Bottom && GetRValue(unchecked.At(x, y)) < 64;
    });
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_GE(text.Left, check.Right + 3);
  }
  // Focused: the focus frame around the caption, one pixel outside it.
  box_->SetFocus();
  const TShot focused = Shoot(box_);
  const TRect frame = box_->FocusRect();
  ASSERT_FALSE(frame.IsEmpty());
  EXPECT_EQ(frame.Left, box_->CheckRect().Right + 2);
  int dots = 0;
  for (int y = frame.Top; y < frame.Bottom; ++y) dots += GetRValue(focused.At(frame.Left, y)) < 64;
  EXPECT_GT(dots, 2);
}

// The drawn squares' frames, unchecked and not focused: the flat look's
// sunken edge and the ultra-flat look's ring in the shadow grey, the
// Office look's ring in the text colour; a disabled ultra-flat box's ring
// in the shadow grey too.
TEST_F(CheckBoxTest, TheDrawnSquaresFramesAreTheSystemsColours) {
  other_->SetFocus();
  struct Case {
    TvxLookAndFeelKind kind;
    bool enabled;
    int inset;  // of the frame's outer pixel in the check rectangle
    TColor left, right;
  } const cases[] = {
      {lfFlat, true, 0, clBtnShadow, clBtnHighlight},
      {lfUltraFlat, true, 1, clBtnShadow, clBtnShadow},
      {lfUltraFlat, false, 1, clBtnShadow, clBtnShadow},
      {lfOffice11, true, 1, clBtnText, clBtnText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << (c.enabled ? "" : " disabled"));
    box_->Style()->GetLookAndFeel()->SetKind(c.kind);
    box_->SetEnabled(c.enabled);
    const TShot shot = Shoot(box_);
    const TRect check = box_->CheckRect();
    const int middle = (check.Top + check.Bottom) / 2;
    EXPECT_EQ(shot.At(check.Left + c.inset, middle), ColorToRGB(c.left));
    EXPECT_EQ(shot.At(check.Right - 1 - c.inset, middle), ColorToRGB(c.right));
  }
  box_->SetEnabled(true);
}

// The flat looks put the check mark through a mask made where the first
// two cells of the system's check-box bitmap (unchecked and checked)
// agree: the mark shows exactly where they differ, in the text colour when
// checked and in the shadow colour when grayed, and not at all unchecked.
TEST_F(CheckBoxTest, FlatLooksMarkWhereTheSystemsBoxesDiffer) {
  HBITMAP boxes = LoadBitmapA(nullptr, MAKEINTRESOURCEA(32759));  // the system's check boxes
  ASSERT_TRUE(boxes);
  BITMAP info{};
  GetObjectA(boxes, sizeof(info), &info);
  const int cell = info.bmWidth / 4, cellHeight = info.bmHeight / 3;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, boxes);
  std::vector<bool> tick(size_t(cell * cellHeight));
  for (int y = 0; y < cellHeight; ++y)
    for (int x = 0; x < cell; ++x) tick[size_t(y * cell + x)] = GetPixel(dc, x, y) != GetPixel(dc, cell + x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(boxes);
  ASSERT_GT(std::count(tick.begin(), tick.end(), true), 6);

  for (TvxLookAndFeelKind kind : {lfUltraFlat, lfOffice11}) {
    SCOPED_TRACE(int(kind));
    box_->Style()->GetLookAndFeel()->SetKind(kind);
    const TRect check = box_->CheckRect();
    ASSERT_EQ(check.Width(), cell);
    const TRect inside = vxInflatedRect(check, -2, -2);
    auto marked = [&](const TShot& shot, COLORREF ink) {
      std::vector<bool> marks(tick.size());
      for (int y = inside.Top; y < inside.Bottom; ++y)
        for (int x = inside.Left; x < inside.Right; ++x)
          marks[size_t((y - check.Top) * cell + x - check.Left)] = shot.At(x, y) == ink;
      return marks;
    };
    // What the mask shows of the tick: the part inside the frame.
    std::vector<bool> expected(tick.size());
    for (int y = 2; y < cellHeight - 2; ++y)
      for (int x = 2; x < cell - 2; ++x) expected[size_t(y * cell + x)] = tick[size_t(y * cell + x)];
    box_->SetState(cbsChecked);
    EXPECT_EQ(marked(Shoot(box_), ColorToRGB(clBtnText)), expected);
    box_->SetState(cbsGrayed);
    EXPECT_EQ(marked(Shoot(box_), ColorToRGB(clBtnShadow)), expected);
    box_->SetState(cbsUnchecked);
    EXPECT_EQ(marked(Shoot(box_), ColorToRGB(clBtnText)), std::vector<bool>(tick.size()));
  }
}

// A parent that paints its face itself in another colour than its Color,
// as a skinned form does.
class PaintedParent : public TCustomControl {
 public:
  static constexpr COLORREF kFace = RGB(40, 40, 48);
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    HBRUSH brush = CreateSolidBrush(kFace);
    const RECT r = ClientRect();
    FillRect(Canvas()->Handle(), &r, brush);
    DeleteObject(brush);
  }
};

// Transparent, the box shows the parent's painted face around its caption,
// in every look, never a face of its own.
TEST_F(CheckBoxTest, TransparentShowsWhatTheParentPaints) {
  auto* parent = new PaintedParent(&form_);
  parent->SetParent(&form_);
  parent->SetBounds(0, 100, 300, 60);
  parent->SetColor(clWhite);
  box_->SetParent(parent);
  box_->SetBounds(10, 10, 180, 21);
  box_->SetTransparent(true);
  for (bool native : {false, true}) {
    SCOPED_TRACE(native ? "native" : "standard");
    box_->Style()->GetLookAndFeel()->SetNativeStyle(native);
    const TShot shot = Shoot(box_);
    const TRect check = box_->CheckRect();
    int face = 0, columns = 0;
    for (int y = 2; y < shot.Height - 2; ++y) {  // inside the frame
      face += shot.At(shot.Width - 3, y) == PaintedParent::kFace;
      face += shot.At(check.Left > 2 ? 2 : check.Right + 1, y) == PaintedParent::kFace;
      columns += 2;
    }
    EXPECT_EQ(face, columns);
  }
  box_->SetTransparent(false);
  // A native box with ParentBackground shows its parent's face too.
  box_->SetParentBackground(false);
  const TShot opaque = Shoot(box_);
  EXPECT_NE(opaque.At(opaque.Width - 3, 2), PaintedParent::kFace);
}

// A native box with ParentBackground shows the parent's face behind it,
// not its own colour; without ParentBackground, or in a drawn look, its
// colour (read inside the frame: outside it the window ends). A change of
// the parent's colour repaints it.
TEST_F(CheckBoxTest, ANativeBoxShowsItsParentsBackground) {
  auto* parent = new PaintedParent(&form_);
  parent->SetParent(&form_);
  parent->SetBounds(0, 100, 300, 60);
  box_->SetParent(parent);
  box_->SetBounds(10, 10, 180, 21);
  box_->Style()->SetColor(clYellow);
  EXPECT_TRUE(box_->ParentBackground());
  const COLORREF yellow = RGB(255, 255, 0);
  struct Case {
    bool native, parentBackground;
    COLORREF face;
  };
  for (const Case& c : {Case{true, true, PaintedParent::kFace}, Case{true, false, yellow},
                        Case{false, true, yellow}}) {
    SCOPED_TRACE(std::string(c.native ? "native" : "drawn") + (c.parentBackground ? " parent" : " own"));
    box_->Style()->GetLookAndFeel()->SetNativeStyle(c.native);
    box_->SetParentBackground(c.parentBackground);
    const TShot shot = Shoot(box_);
    ASSERT_EQ(box_->CheckViewInfo()->NativeStyle, c.native);
    EXPECT_EQ(shot.At(shot.Width - 3, shot.Height / 2), c.face);
  }
  box_->Style()->GetLookAndFeel()->SetNativeStyle(true);
  box_->SetParentBackground(true);
  box_->SetParentColor(true);
  Shoot(box_);
  parent->SetColor(clRed);
  EXPECT_TRUE(GetUpdateRect(box_->Handle(), nullptr, FALSE));
  Pump();
}

// Stand-alone, the window is cut to the box's frame: a native box with a
// transparent border leaves its 2-pixel margin to the parent, which paints
// its own face there.
TEST_F(CheckBoxTest, AStandaloneBoxLeavesItsMarginOutsideTheFrameToItsParent) {
  TForm form(nullptr);
  form.SetBounds(80, 300, 320, 120);
  auto* parent = new PaintedParent(&form);
  parent->SetParent(&form);
  parent->SetBounds(0, 20, 300, 60);
  auto* box = new TvxCheckBox(&form);
  box->SetParent(parent);
  box->SetBounds(10, 10, 180, 21);
  box->SetCaption("Margin");
  box->SetParentBackground(false);
  box->Style()->SetColor(clYellow);
  box->Style()->SetTransparentBorder(true);
  box->Style()->GetLookAndFeel()->SetNativeStyle(true);
  form.Show();
  Pump();
  ASSERT_TRUE(box->CheckViewInfo()->NativeStyle);
  HDC dc = GetDC(parent->Handle());
  auto seen = [&](int x, int y) { return GetPixel(dc, box->Left() + x, box->Top() + y); };
  const int right = box->Width() - 1, y = box->Height() / 2;
  EXPECT_EQ(seen(0, y), PaintedParent::kFace);
  EXPECT_EQ(seen(1, y), PaintedParent::kFace);
  EXPECT_EQ(seen(right, y), PaintedParent::kFace);
  EXPECT_EQ(seen(right - 1, y), PaintedParent::kFace);
  EXPECT_EQ(seen(right - 2, y), RGB(255, 255, 0));
  ReleaseDC(parent->Handle(), dc);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(box->Handle(), region);
  RECT bounds{};
  GetRgnBox(region, &bounds);
  DeleteObject(region);
  EXPECT_EQ(kind, SIMPLEREGION);
  EXPECT_EQ(TRect(bounds.left, bounds.top, bounds.right, bounds.bottom), vxInflatedRect(box->ClientRect(), -2, -2));
}

// The strip holds unchecked, checked, grayed, then the same pressed (the
// check box's three-state sets); without three states an even count not
// divisible by 3 makes sets of two. A cell beyond a short strip falls
// back inside it.
TEST(CheckBoxGlyph, CellIndexStaysInsideTheStrip) {
  struct {
    TvxCheckBoxState State;
    TvxCheckBoxBoxState Box;
    bool ThreeState;
    int Count, Index;
  } cases[] = {
      {cbsChecked, cbbsNormal, true, 6, 1},    {cbsGrayed, cbbsPressed, true, 6, 5},
      {cbsChecked, cbbsHot, true, 6, 1},       {cbsChecked, cbbsPressed, true, 3, 1},
      {cbsGrayed, cbbsPressed, true, 4, 2},    {cbsGrayed, cbbsNormal, true, 2, 0},
      {cbsChecked, cbbsPressed, true, 2, 0},   {cbsGrayed, cbbsPressed, true, 1, 0},
      {cbsUnchecked, cbbsDisabled, true, 1, 0}, {cbsChecked, cbbsPressed, false, 4, 3},
      {cbsUnchecked, cbbsPressed, false, 4, 2}, {cbsChecked, cbbsPressed, false, 6, 4},
      {cbsChecked, cbbsPressed, false, 5, 4},  {cbsChecked, cbbsPressed, false, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.State)) + " " + std::to_string(int(c.Box)) + (c.ThreeState ? " three" : " two") +
                 " of " + std::to_string(c.Count));
    EXPECT_EQ(vxCheckGlyphCellIndex(c.State, c.Box, c.ThreeState, c.Count), c.Index);
  }
}

// A skin that fills its check box with a colour of each check state and
// button state.
class StateColorSkinPainter : public TvxFlatLookAndFeelPainter {
 public:
  void PaintCheckBox(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                     TvxCheckBoxState checkState) const override {
    canvas->FillAreaWithColor(rect, TColor(RGB(40 * int(checkState), 40 * int(state), 200)));
  }
};

// A skin draws the grayed state itself, whatever the null style, except
// that nssUnchecked shows the unchecked square.
TEST(CheckBoxSquare, ASkinDrawsTheGrayedStateItself) {
  static const StateColorSkinPainter skin;
  const auto draw = [](TvxCheckBoxState state, TvxCheckBoxNullValueShowingStyle nullStyle) {
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(16, 16);
    TvxCanvas canvas(picture.Canvas());
    canvas.FillAreaWithColor(TRect(0, 0, 16, 16), clWhite);
    vxDrawCheckBoxSquare(&canvas, TRect(1, 1, 14, 14), state, cbbsNormal, nullptr, 0, ebsNone, false, clBtnShadow,
                         clWhite, true, false, false, true, &skin, nullStyle);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(canvas.DeviceContext(), x, y));
    return pixels;
  };
  const auto grayed = draw(cbsGrayed, nssGrayedChecked);
  EXPECT_NE(grayed, draw(cbsUnchecked, nssGrayedChecked));
  EXPECT_EQ(draw(cbsGrayed, nssInactive), grayed);
  EXPECT_EQ(draw(cbsGrayed, nssUnchecked), draw(cbsUnchecked, nssGrayedChecked));
}

// The inset of a drawn frame is 2 less the frame style's border width; a
// native, glyph or skinned square has none.
TEST(CheckBoxLayout, FrameInsetFollowsTheBorderWidth) {
  struct {
    TvxEditBorderStyle Style;
    bool Native, Glyph, Skinned;
    int Inset;
  } cases[] = {
      {ebsNone, false, false, false, 2},      {ebsSingle, false, false, false, 1},
      {ebsThick, false, false, false, 0},     {ebsFlat, false, false, false, 0},
      {ebs3D, false, false, false, 0},        {ebsUltraFlat, false, false, false, 1},
      {ebsOffice11, false, false, false, 1},  {ebsNone, true, false, false, 0},
      {ebsSingle, false, true, false, 0},     {ebsNone, false, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.Style)) + (c.Native ? " native" : "") + (c.Glyph ? " glyph" : "") +
                 (c.Skinned ? " skinned" : ""));
    EXPECT_EQ(vxCheckBoxFrameInset(c.Style, c.Native, c.Glyph, c.Skinned), c.Inset);
  }
}

// The square's size: a usable glyph's cell, else the skin's, the theme's
// or the system's check box.
TEST(CheckBoxLayout, SquareSizeComesFromTheGlyphOrThePainter) {
  TBitmap strip;
  strip.SetSize(26, 11);
  EXPECT_EQ(vxCheckMarkSize(&strip, 2, nullptr, false), TSize(13, 11));
  EXPECT_EQ(vxCheckMarkSize(&strip, 2, &TestSkinPainter::Painter(), true), TSize(13, 11));
  const TSize system = vxSystemCheckBoxSize();
  EXPECT_EQ(vxCheckMarkSize(&strip, 27, nullptr, false), system);
  EXPECT_EQ(vxCheckMarkSize(nullptr, 6, nullptr, false), system);
  EXPECT_EQ(vxCheckMarkSize(nullptr, 6, &TestSkinPainter::Painter(), true),
            TestSkinPainter::Painter().CheckBoxGlyphExtent());
  EXPECT_EQ(vxCheckMarkSize(nullptr, 6, nullptr, true), TvxWinXPLookAndFeelPainter::Painter().CheckBoxGlyphExtent());
}

// The focus rectangle: only when focused; centred, in place with paint
// flag 16, the client less a pixel; beside the caption, the caption area
// grown by a pixel and clamped to it, a pixel out stand-alone and a pixel
// in, in place, vertically.
TEST(CheckBoxLayout, FocusRectangleCases) {
  TBitmap picture;
  picture.SetSize(8, 8);
  TvxCanvas canvas(picture.Canvas());
  struct {
    const char* Name;
    TAlignment Alignment;
    bool Focused, Inplace, CaptionInplace;
    int PaintOptions;
    const char* Caption;
    TRect Expected;
  } cases[] = {
      {"centred in place", taCenter, true, true, false, 16, "", TRect(1, 1, 119, 19)},
      {"centred in place without flag 16", taCenter, true, true, false, 0, "", TRect()},
      {"centred stand-alone", taCenter, true, false, false, 16, "", TRect()},
      {"beside the caption", taLeftJustify, true, false, false, 0, "Accept", TRect(19, 1, 101, 19)},
      {"in place with its caption", taLeftJustify, true, true, true, 0, "Accept", TRect(19, 3, 101, 17)},
      {"in place, caption not shown", taLeftJustify, true, true, false, 0, "Accept", TRect()},
      {"no caption", taLeftJustify, true, false, false, 0, "", TRect()},
      {"not focused", taLeftJustify, false, false, false, 0, "Accept", TRect()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TvxCustomCheckBoxViewInfo info;
    info.ClientRect = TRect(0, 0, 120, 20);
    info.BorderRect = info.ClientRect;
    info.TextRect = TRect(20, 2, 100, 18);
    info.CaptionAlignment = c.Alignment;
    info.Focused = c.Focused;
    info.PaintOptions = c.PaintOptions;
    info.Text = c.Caption;
    EXPECT_EQ(vxCalcCheckBoxFocusRect(&canvas, info, c.Inplace, c.CaptionInplace, true), c.Expected);
  }
}

// A two-cell strip (red, green) shows its cells, the grayed state inside
// the strip; a count of 0 is refused and a count wider than the strip
// leaves the painter's square.
TEST_F(CheckBoxTest, GlyphStripOfTwoCells) {
  other_->SetFocus();
  TBitmap strip;
  strip.SetSize(26, 13);
  strip.Canvas()->Brush()->SetColor(clRed);
  strip.Canvas()->FillRect(TRect(0, 0, 13, 13));
  strip.Canvas()->Brush()->SetColor(clLime);
  strip.Canvas()->FillRect(TRect(13, 0, 26, 13));
  strip.Canvas()->SetPixel(0, 12, clWhite);
  Props()->SetGlyph(&strip);
  Props()->SetGlyphCount(0);
  EXPECT_EQ(Props()->GlyphCount(), 6);
  Props()->SetGlyphCount(2);
  Props()->SetAllowGrayed(true);
  const TRect check = box_->CheckRect();
  EXPECT_EQ(check.Width(), 13);
  const auto centre = [&](const TShot& shot) { return shot.At(check.Left + 6, check.Top + 6); };
  EXPECT_EQ(centre(Shoot(box_)), ColorToRGB(clRed));
  box_->SetState(cbsChecked);
  EXPECT_EQ(centre(Shoot(box_)), ColorToRGB(clLime));
  box_->SetState(cbsGrayed);
  EXPECT_EQ(centre(Shoot(box_)), ColorToRGB(clRed));
  Props()->SetGlyphCount(27);
  const TShot painted = Shoot(box_);
  EXPECT_NE(centre(painted), ColorToRGB(clRed));
  EXPECT_NE(centre(painted), ColorToRGB(clLime));
}

TEST_F(CheckBoxTest, DisabledAndPressedLooksDiffer) {
  box_->Style()->GetLookAndFeel()->SetKind(lfStandard);
  const TShot normal = Shoot(box_);
  box_->SetEnabled(false);
  EXPECT_EQ(box_->BoxState(), cbbsDisabled);
  const TShot disabled = Shoot(box_);
  box_->SetEnabled(true);
  EXPECT_GT(Differences(normal, disabled, box_->CheckRect()), 0);
}

// The caption takes the skin's editor text colour, and counts as coloured
// (drawn in the normal look also when disabled) exactly when the skin has
// an editor text colour. On a container the skin paints the box keeps its
// own background, as on a form.
TEST_F(CheckBoxTest, CaptionTakesTheSkinsEditorTextColor) {
  static const DarkSkinPainter dark;
  static const NoEditorTextSkinPainter noEditorText;
  other_->SetFocus();
  vxGetStylePainterRegistry()->RegisterPainter("Dark", &dark, nullptr);
  vxGetStylePainterRegistry()->RegisterPainter("NoEditorText", &noEditorText, nullptr);
  form_.SetColor(dark.ContentColor());
  box_->Style()->GetLookAndFeel()->SetSkinName("Dark");
  const std::vector<COLORREF> ink = CaptionInk(Shoot(box_), box_->CheckRect());
  ASSERT_FALSE(ink.empty());
  EXPECT_NE(std::find(ink.begin(), ink.end(), ColorToRGB(clWhite)), ink.end());
  EXPECT_EQ(std::find(ink.begin(), ink.end(), ColorToRGB(clRed)), ink.end());
  const struct {
    const char* skin;
    bool assigned;
  } skins[] = {{"Dark", true}, {"NoEditorText", false}, {"", false}};
  for (const auto& c : skins) {
    SCOPED_TRACE(c.skin);
    box_->Style()->GetLookAndFeel()->SetSkinName(c.skin);
    box_->SetEnabled(false);
    Shoot(box_);
    EXPECT_EQ(box_->CheckViewInfo()->CaptionColorAssigned, c.assigned);
    EXPECT_EQ(box_->CheckViewInfo()->IsCaptionEnabledLook(), c.assigned);
    box_->SetEnabled(true);
  }
  auto* container = new TvxContainer(&form_);
  container->SetParent(&form_);
  container->SetBounds(0, 100, 300, 60);
  container->Style()->GetLookAndFeel()->SetSkinName("Dark");
  box_->SetParent(container);
  box_->SetBounds(10, 10, 180, 21);
  box_->Style()->GetLookAndFeel()->SetSkinName("Dark");
  Shoot(box_);
  EXPECT_FALSE(box_->CheckViewInfo()->Transparent);
  box_->SetParent(&form_);
  delete container;
  form_.SetColor(clBtnFace);
}

// A disabled caption is greyed in every look, the native one too: none of
// its pixels has the enabled caption's ink.
TEST_F(CheckBoxTest, DisabledCaptionIsGreyed) {
  other_->SetFocus();
  for (bool native : {false, true}) {
    SCOPED_TRACE(native ? "native" : "standard");
    box_->Style()->GetLookAndFeel()->SetNativeStyle(native);
    const TShot enabled = Shoot(box_);
    box_->SetEnabled(false);
    const TShot disabled = Shoot(box_);
    box_->SetEnabled(true);
    const std::vector<COLORREF> enabledInk = CaptionInk(enabled, box_->CheckRect());
    const std::vector<COLORREF> disabledInk = CaptionInk(disabled, box_->CheckRect());
    ASSERT_FALSE(enabledInk.empty());
    ASSERT_FALSE(disabledInk.empty());
    const COLORREF text = ColorToRGB(clWindowText);
    EXPECT_NE(std::find(enabledInk.begin(), enabledInk.end(), text), enabledInk.end());
    EXPECT_EQ(std::find(disabledInk.begin(), disabledInk.end(), text), disabledInk.end());
  }
}

// A skin's caption colour stays what the skin gives on whatever the box
// or its parent paints under it wherever it can be read (2:1), white on a
// middle grey (3.2:1) among them; where it cannot be read at all, white on
// a light form (1.1:1), it moves just far enough to read at 2:1.
TEST_F(CheckBoxTest, ASkinsCaptionColourStaysWhereverItCanBeRead) {
  static const DarkSkinPainter dark;
  other_->SetFocus();
  vxGetStylePainterRegistry()->RegisterPainter("Dark", &dark, nullptr);
  box_->Style()->GetLookAndFeel()->SetSkinName("Dark");
  const COLORREF light = RGB(0xF5, 0xF5, 0xF5);
  for (const COLORREF parent : {light, RGB(0x90, 0x90, 0x90), COLORREF(ColorToRGB(dark.ContentColor()))}) {
    form_.SetColor(TColor(parent));
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << parent << (transparent ? " transparent" : " opaque"));
      box_->SetTransparent(transparent);
      const std::vector<COLORREF> ink = CaptionInk(Shoot(box_), box_->CheckRect());
      const bool white = std::find(ink.begin(), ink.end(), ColorToRGB(clWhite)) != ink.end();
      if (parent != light) {
        EXPECT_TRUE(white);
        continue;
      }
      EXPECT_FALSE(white);
      const auto rgb = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); };
      double strongest = 0;
      for (COLORREF c : ink) strongest = std::max(strongest, colorcontrast::Contrast(rgb(c), rgb(light)));
      EXPECT_GE(strongest, colorcontrast::kLegible);
      EXPECT_LT(strongest, colorcontrast::kLargeText) << "moved further than it needs";
    }
  }
  box_->SetTransparent(false);
  form_.SetColor(clBtnFace);
}

// The box is hot while the mouse is over it, known from the mouse
// messages: it cools when the mouse moves on to the form and when it
// leaves the window altogether, and the hot square looks different.
TEST_F(CheckBoxTest, HoverFollowsTheMouse) {
  box_->Style()->GetLookAndFeel()->SetKind(lfUltraFlat);
  const TPoint inside = ScreenPoint(box_, 8, 10);
  MouseTo(ScreenPoint(&form_, 300, 150), false);
  Pump();
  EXPECT_EQ(box_->BoxState(), cbbsNormal);
  const TShot normal = Shoot(box_);
  MouseTo(inside, false);
  ASSERT_TRUE(PumpUntil([&] { return box_->BoxState() == cbbsHot; }));
  EXPECT_GT(Differences(normal, Shoot(box_), box_->CheckRect()), 0);
  MouseTo(ScreenPoint(&form_, 300, 150), false);
  ASSERT_TRUE(PumpUntil([&] { return box_->BoxState() == cbbsNormal; }));
  EXPECT_EQ(Differences(normal, Shoot(box_), box_->CheckRect()), 0);
  MouseTo(inside, false);
  ASSERT_TRUE(PumpUntil([&] { return box_->BoxState() == cbbsHot; }));
  MouseTo(TPoint(1, 1), false);
  ASSERT_TRUE(PumpUntil([&] { return box_->BoxState() == cbbsNormal; }));
  // In design the box is neither hot nor pressed, and a click does not
  // toggle it.
  box_->SetDesigning(true);
  MouseTo(inside, true);
  Pump();
  EXPECT_EQ(box_->BoxState(), cbbsNormal);
  EXPECT_FALSE(box_->GetChecked());
  box_->SetDesigning(false);
  MouseTo(TPoint(1, 1), false);
  Pump();
}

TEST_F(CheckBoxTest, ClickSpaceAndAcceleratorToggle) {
  const TPoint inside = ScreenPoint(box_, 8, 10);
  MouseTo(inside, true);
  ASSERT_TRUE(PumpUntil([&] { return box_->GetChecked(); }));
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change"}));
  // A press dragged out and released outside does not toggle; dragged back
  // in before the release, it does.
  MouseTo(inside, false);
  Pump();
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  Pump();
  EXPECT_EQ(box_->BoxState(), cbbsPressed);
  MouseTo(ScreenPoint(box_, 8, 60), false);
  Pump();
  EXPECT_EQ(box_->BoxState(), cbbsNormal);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  Pump();
  EXPECT_TRUE(box_->GetChecked());
  MouseTo(inside, false);
  Pump();
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  Pump();
  MouseTo(ScreenPoint(box_, 8, 60), false);
  Pump();
  MouseTo(inside, false);
  Pump();
  EXPECT_EQ(box_->BoxState(), cbbsPressed);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !box_->GetChecked(); }));
  // Space: pressed while held, toggles on release.
  MouseTo(ScreenPoint(&form_, 300, 150), false);
  box_->SetFocus();
  Pump();
  Keys({{VK_SPACE, false}});
  Pump();
  EXPECT_EQ(box_->BoxState(), cbbsPressed);
  EXPECT_FALSE(box_->GetChecked());
  Keys({{VK_SPACE, true}});
  ASSERT_TRUE(PumpUntil([&] { return box_->GetChecked(); }));
  // Space held while the focus leaves: no toggle, the box back to normal.
  Keys({{VK_SPACE, false}});
  Pump();
  other_->SetFocus();
  Pump();
  Keys({{VK_SPACE, true}});
  Pump();
  EXPECT_EQ(box_->BoxState(), cbbsNormal);
  EXPECT_TRUE(box_->GetChecked());
  // The accelerator focuses and toggles.
  Keys({{VK_MENU, false}, {'A', false}, {'A', true}, {VK_MENU, true}});
  ASSERT_TRUE(PumpUntil([&] { return !box_->GetChecked(); }));
  EXPECT_TRUE(box_->Focused());
  // Leave the pointer in the screen's corner: a later test's first press
  // must not land where this one left it.
  MouseTo(TPoint(1, 1), false);
  Pump();
}

// Double clicks are not made: a quick second click toggles again, and
// each click fires OnClick once.
TEST_F(CheckBoxTest, AQuickSecondClickTogglesAgain) {
  const TPoint inside = ScreenPoint(box_, 8, 10);
  MouseTo(inside, false);
  Pump();
  for (int i = 0; i < 2; ++i) {
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  }
  ASSERT_TRUE(PumpUntil([&] { return log_.size() >= 4; }));
  Pump();
  EXPECT_FALSE(box_->GetChecked());
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change", "click", "change"}));
  MouseTo(TPoint(1, 1), false);
  Pump();
}

// Auto size sets the height from the caption: one row of text (or the
// square) plus the insets, and with MultiLine as many rows as the caption
// wraps into within the width; the width stays.
TEST_F(CheckBoxTest, AutoSizeMeasuresTheCaptionAndWrapsItWithMultiLine) {
  EXPECT_TRUE(TvxCheckBox(nullptr).AutoSize());
  TvxCanvas* canvas = vxScreenCanvasInstance();
  canvas->AssignFontObject(box_->Style()->GetFont());
  const int row = canvas->MeasureTextHeight("Gg");
  const int square = box_->CheckRect().Height();
  box_->SetBounds(20, 20, 120, 60);
  EXPECT_EQ(box_->Height(), std::max(row, square) + 4);
  EXPECT_EQ(box_->Width(), 120);
  const int oneLine = box_->Height();
  box_->SetCaption("I accept every term of the agreement above");
  EXPECT_EQ(box_->Height(), oneLine);
  Props()->SetMultiLine(true);
  EXPECT_GE(box_->Height(), oneLine + 2 * row);
  EXPECT_EQ(box_->Width(), 120);
  // The painted caption wraps inside the box: ink on more than one row.
  const TShot shot = Shoot(box_);
  const TRect ink = PixelBounds(shot.Width, shot.Height, [&](int x, int y) {
    return x > box_->CheckRect().Right + 2 && GetRValue(shot.At(x, y)) < 64;
  });
  EXPECT_GT(ink.Height(), 2 * row - 4);
  Props()->SetMultiLine(false);
  EXPECT_EQ(box_->Height(), oneLine);
  box_->SetAutoSize(false);
  box_->SetBounds(20, 20, 120, 60);
  EXPECT_EQ(box_->Height(), 60);
}

// The caption is measured without its accelerator marks, within the width
// left beside the square (square, 2 on each side and the gap of 3); a
// disabled box that does not draw natively has one pixel less, so a
// caption that just fits wraps when the box is disabled.
TEST_F(CheckBoxTest, AutoSizeMeasuresTheCaptionWithoutMarksInTheWidthLeftForIt) {
  TvxLookAndFeel* look = box_->Style()->GetLookAndFeel();
  look->SetKind(lfStandard);
  look->SetNativeStyle(false);
  Props()->SetMultiLine(true);
  box_->SetCaption("&Accept terms");
  TvxCanvas* canvas = vxScreenCanvasInstance();
  canvas->AssignFontObject(box_->Style()->EffectiveFont());
  const int row = canvas->MeasureTextHeight("Zg");
  const TSize square = vxCheckMarkSize(nullptr, 6, nullptr, false);
  const int width = square.cx + 4 + 3 + canvas->MeasureTextWidth("Accept terms");
  struct Case {
    bool enabled;
    int rows;
  } cases[] = {{true, 1}, {false, 2}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enabled);
    box_->SetEnabled(c.enabled);
    box_->SetBounds(20, 20, width, 21);
    EXPECT_EQ(box_->Height(), std::max(c.rows * row, int(square.cy)) + 4);
  }
  Props()->SetMultiLine(false);
}

// Measured in place by a host, a check box is as high as the taller of its
// square and a row of text, plus 1 less the frame inset above and below
// (the inset: 2 less the frame's border width, none when drawn natively);
// as wide as the square and 2 on each side, and with a caption also the
// gap of 3 and the caption's width on one line, without its marks.
TEST_F(CheckBoxTest, InPlaceTheMeasureFollowsTheFrameInsetAndTheCaption) {
  // A captioned host is the control, whose style the view data takes: the
  // two styles are alike, and the control is neither focused nor hot, so
  // its frame keeps the style's border.
  other_->SetFocus();
  MouseTo(TPoint(1, 1), false);
  Pump();
  TvxCustomEditStyle host(nullptr, cssNormal, nullptr, true);
  host.SetFont(box_->Style()->GetFont());
  TvxCanvas* canvas = vxScreenCanvasInstance();
  canvas->AssignFontObject(host.EffectiveFont());
  const int row = canvas->MeasureTextHeight("Zg");
  const int captionWidth = canvas->MeasureTextWidth("Accept");
  struct Case {
    TvxEditBorderStyle border;
    bool native;
    int inset;
  } cases[] = {{ebsNone, false, 2},   {ebsSingle, false, 1},     {ebsThick, false, 0},
               {ebsFlat, false, 0},   {ebs3D, false, 0},         {ebsUltraFlat, false, 1},
               {ebsOffice11, false, 1}, {ebsNone, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.border)) + (c.native ? " native" : ""));
    for (TvxCustomEditStyle* style : {&host, static_cast<TvxCustomEditStyle*>(box_->Style())}) {
      style->GetLookAndFeel()->SetKind(lfStandard);
      style->GetLookAndFeel()->SetNativeStyle(c.native);
      style->SetEditBorderStyle(c.border);
    }
    const TSize square = vxCheckMarkSize(nullptr, 6, nullptr, c.native);
    const int height = std::max(row, int(square.cy)) + 2 * (1 - c.inset);
    std::unique_ptr<TvxCustomEditViewData> data = Props()->CreateViewDataObject(&host, true);
    EXPECT_EQ(data->CalculateEditSize(canvas, false, TvxEditSizeProperties{}, nullptr, false),
              TSize(square.cx + 4, height));
    data->Edit = box_;  // captioned "&Accept"
    EXPECT_EQ(data->CalculateEditSize(canvas, false, TvxEditSizeProperties{}, nullptr, false),
              TSize(square.cx + 4 + 3 + captionWidth, height));
  }
}

// A host paints a check box in place without a control, through the
// properties' view data and view info: the square it paints for each
// state equals the control's own square, in every look and a skin.
TEST_F(CheckBoxTest, AHostPaintsTheSquareAsTheControlDoes) {
  vxGetStylePainterRegistry()->RegisterPainter("Test", &TestSkinPainter::Painter(), nullptr);
  other_->SetFocus();
  struct {
    TvxLookAndFeelKind Kind;
    bool Native;
    const char* Skin;
  } looks[] = {{lfStandard, false, ""}, {lfFlat, false, ""},     {lfUltraFlat, false, ""},
               {lfOffice11, false, ""}, {lfStandard, true, ""}, {lfStandard, false, "Test"}};
  TvxCustomEditStyle host(nullptr, cssNormal, nullptr, true);
  host.SetColor(clBtnFace);
  for (const auto& look : looks) {
    SCOPED_TRACE(std::to_string(int(look.Kind)) + (look.Native ? " native " : " ") + look.Skin);
    for (TvxLookAndFeel* lookAndFeel : {box_->Style()->GetLookAndFeel(), host.GetLookAndFeel()}) {
      lookAndFeel->SetKind(look.Kind);
      lookAndFeel->SetNativeStyle(look.Native);
      lookAndFeel->SetSkinName(look.Skin);
    }
    for (TvxCheckBoxState state : {cbsUnchecked, cbsChecked, cbsGrayed}) {
      box_->SetState(state);
      const TShot own = Shoot(box_);
      const TRect ownCheck = box_->CheckRect();
      TBitmap picture;
      picture.SetPixelFormat(pf24bit);
      picture.SetSize(40, 24);
      TvxCanvas canvas(picture.Canvas());
      std::unique_ptr<TvxCustomEditViewInfo> info = Props()->GetEditViewInfoClass()();
      std::unique_ptr<TvxCustomEditViewData> data = Props()->CreateViewDataObject(&host, true);
      data->ApplyValueToViewInfo(&canvas, box_->GetEditValue(), *info);
      data->FillViewInfo(&canvas, TRect(0, 0, 40, 24), TPoint(-1, -1), 0, 0, *info, false);
      info->Draw(&canvas);
      auto& check = static_cast<TvxCustomCheckBoxViewInfo&>(*info);
      EXPECT_EQ(check.CheckState, state);
      ASSERT_EQ(check.CheckRect.Width(), ownCheck.Width());
      ASSERT_EQ(check.CheckRect.Height(), ownCheck.Height());
      // In place without a caption the square is centred.
      EXPECT_NEAR(check.CheckRect.Left + check.CheckRect.Width() / 2, 20, 1);
      int differ = 0;
      for (int y = 0; y < ownCheck.Height(); ++y)
        for (int x = 0; x < ownCheck.Width(); ++x)
          differ += GetPixel(canvas.DeviceContext(), check.CheckRect.Left + x, check.CheckRect.Top + y) !=
                    own.At(ownCheck.Left + x, ownCheck.Top + y);
      EXPECT_EQ(differ, 0) << "state " << int(state);
    }
  }
}

// A change of state repaints the square, and the look is recalculated at
// the mouse after it.
TEST_F(CheckBoxTest, AChangeRepaintsTheCheckRectangle) {
  Shoot(box_);
  ValidateRect(box_->Handle(), nullptr);
  box_->SetChecked(true);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(box_->Handle(), &update, FALSE));
  const TRect check = box_->CheckRect();
  EXPECT_TRUE(TRect(update).Contains(check.TopLeft()) && TRect(update).Right >= check.Right &&
              TRect(update).Bottom >= check.Bottom);
  ValidateRect(box_->Handle(), nullptr);
  box_->SetCaption("Other");
  ASSERT_TRUE(GetUpdateRect(box_->Handle(), &update, FALSE));
  EXPECT_EQ(TRect(update), box_->ClientRect());
}

// The action's Checked sets the box without OnClick; the box's toggle
// executes the action, whose AutoCheck follows the box.
TEST_F(CheckBoxTest, AnActionsCheckedFollowsTheBoxBothWays) {
  TActionList list(&form_);
  TAction action(&form_);
  action.SetActionList(&list);
  action.SetAutoCheck(true);
  action.SetCaption("&Accept");
  int executed = 0;
  action.OnExecute = [&](TObject*) { ++executed; };
  box_->OnClick = nullptr;
  box_->SetAction(&action);
  EXPECT_FALSE(box_->GetChecked());
  action.SetChecked(true);
  EXPECT_TRUE(box_->GetChecked());
  EXPECT_EQ(executed, 0);
  EXPECT_EQ(log_, std::vector<std::string>());
  // Stored only where the action does not give it.
  EXPECT_FALSE(box_->ShouldStoreState());
  box_->Toggle();
  EXPECT_FALSE(box_->GetChecked());
  EXPECT_FALSE(action.Checked());
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(log_, std::vector<std::string>{"change"});
  // A grayed box is not linked: the action leaves it alone.
  box_->SetState(cbsGrayed);
  action.SetChecked(true);
  EXPECT_EQ(box_->GetState(), cbsGrayed);
  EXPECT_TRUE(box_->ShouldStoreState());
  box_->SetAction(nullptr);
}

// A handler that raises leaves the box able to fire again: the next
// toggle fires OnChange once.
TEST_F(CheckBoxTest, AHandlerThatRaisesLeavesTheNextToggleFiring) {
  int changes = 0;
  box_->Properties()->OnChange = [&](TObject*) { ++changes; };
  box_->OnClick = [](TObject*) { throw Exception("handler failed"); };
  EXPECT_THROW(box_->Toggle(), Exception);
  box_->OnClick = nullptr;
  changes = 0;
  box_->Toggle();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(box_->AreChangeEventsLocked());
}

TEST_F(CheckBoxTest, MisuseIsRefusedWithAnError) {
  TBitmap strip;
  strip.SetSize(12, 4);
  Props()->SetGlyph(&strip);
  EXPECT_THROW(Props()->SetGlyph(nullptr), EvxEditError);
  EXPECT_EQ(Props()->GetGlyph()->Width(), 12);
  EXPECT_THROW(box_->PopModifiedState(), EvxEditError);
  box_->PushModifiedState();
  EXPECT_NO_THROW(box_->PopModifiedState());
}

// The legacy caption of the properties becomes the control's caption.
// The published settings belong to the check box properties class, which
// the registry offers under the check box's description; the base class
// publishes none.
TEST_F(CheckBoxTest, ThePublishedPropertiesClassIsRegistered) {
  EXPECT_EQ(box_->CheckProperties()->PropertiesClass(), TvxCheckBoxProperties::ClassInfo());
  TvxRegisteredClasses& registry = vxRegisteredEditPropertiesList();
  const int index = registry.IndexOf(TvxCheckBoxProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry.GetDisplayName(index), "CheckBox");
  EXPECT_LT(registry.IndexOf(TvxCustomCheckBoxProperties::ClassInfo()), 0);
  EXPECT_EQ(FindClass("TvxCheckBoxProperties"), TvxCheckBoxProperties::ClassInfo());
  EXPECT_NE(TvxCheckBoxProperties::ClassInfo()->FindProperty("ValueChecked"), nullptr);
  EXPECT_EQ(TvxCustomCheckBoxProperties::ClassInfo()->FindProperty("ValueChecked"), nullptr);
}

TEST_F(CheckBoxTest, TheLegacyPropertiesCaptionMovesToTheControl) {
  Props()->SetCaption("&Old caption");
  EXPECT_EQ(box_->Caption(), String("&Old caption"));
  EXPECT_FALSE(Props()->IsCaptionAssigned());
}

// Caption items of a sorted collection keep their order by caption,
// ignoring case; unsorted, they keep the order of insertion.
TEST(CheckBoxCaptionItems, SortedByCaptionIgnoringCase) {
  TComponent owner(nullptr);
  TvxCaptionItems items(&owner, [](TCollection* c) { return new TvxCaptionItem(c); });
  for (const char* caption : {"beta", "Alpha", "gamma"})
    static_cast<TvxCaptionItem*>(items.Add())->SetCaption(caption);
  EXPECT_EQ(items.GetItemCaption(0), String("beta"));
  items.SetSorted(true);
  EXPECT_EQ(items.GetItemCaption(0), String("Alpha"));
  EXPECT_EQ(items.GetItemCaption(1), String("beta"));
  items.GetCaptionItem(0)->SetCaption("Zulu");
  EXPECT_EQ(items.GetItemCaption(2), String("Zulu"));
  TvxCaptionItem copy(nullptr);
  items.GetCaptionItem(1)->SetTag(7);
  copy.Assign(items.GetCaptionItem(1));
  EXPECT_EQ(copy.Caption(), items.GetItemCaption(1));
  EXPECT_EQ(copy.Tag(), 7);
}

}  // namespace
