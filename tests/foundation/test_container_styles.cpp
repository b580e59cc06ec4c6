// Container styles and the style controller: defaults by state, the
// controller chain and its cycle refusal, root-only values, the change
// bracket, direct access, the published-property rule and the rescaling of
// assigned fonts when the stored pixels per inch differ.
#include <gtest/gtest.h>

#include <memory>

#include "FoundationModulesTest.h"
#include "foundation/vxContainer.h"
#include "platform/FormStreams.h"

namespace {

// The foundation's modules run for every test.
class ContainerStyles : public FoundationModulesTest {};

// A free-standing set of four styles, as a popup or a controller has.
std::unique_ptr<TvxContainerStyles> MakeStyles() {
  return std::make_unique<TvxContainerStyles>(nullptr, vxCreateContainerStyle);
}

TEST_F(ContainerStyles, DefaultsByState) {
  auto styles = MakeStyles();
  TvxContainerStyle* normal = styles->NormalStyle();
  normal->SetBorderStyle(cbsSingle);

  EXPECT_EQ(styles->FocusedStyle()->GetBorderStyle(), cbsThick);
  EXPECT_EQ(styles->HotStyle()->GetBorderStyle(), cbsThick);
  EXPECT_EQ(styles->DisabledStyle()->GetBorderStyle(), cbsSingle);
  EXPECT_EQ(styles->DisabledStyle()->GetBorderColor(), clBtnShadow);
  EXPECT_EQ(styles->DisabledStyle()->GetTextColor(), clBtnShadow);
  EXPECT_EQ(normal->GetBorderColor(), clWindowFrame);
  EXPECT_EQ(styles->FocusedStyle()->GetBorderColor(), clWindowFrame);
  // No container: the Normal style is parent-coloured.
  EXPECT_EQ(normal->GetColor(), clBtnFace);
  EXPECT_EQ(styles->DisabledStyle()->GetColor(), clBtnFace);
  EXPECT_EQ(normal->GetEdges(), 0x0F);
  EXPECT_TRUE(normal->GetHotTrack());
  EXPECT_FALSE(normal->GetShadow());
  EXPECT_TRUE(normal->GetTransparentBorder());

  normal->SetHotTrack(false);
  EXPECT_EQ(styles->FocusedStyle()->GetBorderStyle(), cbsSingle);

  // The Normal style's own default follows the look-and-feel kind.
  normal->SetAssignedValues(0);
  struct Case {
    TvxLookAndFeelKind kind;
    TvxContainerBorderStyle border;
  } cases[] = {{lfFlat, cbsFlat}, {lfStandard, cbs3D}, {lfUltraFlat, cbsUltraFlat}, {lfOffice11, cbsOffice11}};
  for (const Case& c : cases) {
    normal->GetLookAndFeel()->SetKind(c.kind);
    EXPECT_EQ(normal->GetBorderStyle(), c.border) << c.kind;
  }
}

TEST_F(ContainerStyles, AssignedValueMasks) {
  auto styles = MakeStyles();
  TvxContainerStyle* hot = styles->HotStyle();
  struct Case {
    const char* name;
    std::function<void(TvxContainerStyle*)> write;
    TvxContainerStyleValues hotMask, normalMask;
  } cases[] = {
      {"BorderColor", [](TvxContainerStyle* s) { s->SetBorderColor(clRed); }, 0x001, 0},
      {"BorderStyle", [](TvxContainerStyle* s) { s->SetBorderStyle(cbsThick); }, 0x002, 0},
      {"Color", [](TvxContainerStyle* s) { s->SetColor(clYellow); }, 0x004, 0},
      {"TextColor", [](TvxContainerStyle* s) { s->SetTextColor(clBlue); }, 0x080, 0},
      {"TextStyle", [](TvxContainerStyle* s) { s->SetTextStyle(fsBold); }, 0x100, 0},
      // Root-only values land on the Normal style.
      {"Edges", [](TvxContainerStyle* s) { s->SetEdges(0x05); }, 0, 0x008},
      {"HotTrack", [](TvxContainerStyle* s) { s->SetHotTrack(false); }, 0, 0x020},
      {"Shadow", [](TvxContainerStyle* s) { s->SetShadow(true); }, 0, 0x040},
      {"TransparentBorder", [](TvxContainerStyle* s) { s->SetTransparentBorder(false); }, 0, 0x200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hot->SetAssignedValues(0);
    styles->NormalStyle()->SetAssignedValues(0);
    c.write(hot);
    EXPECT_EQ(hot->GetAssignedValues(), c.hotMask);
    EXPECT_EQ(styles->NormalStyle()->GetAssignedValues(), c.normalMask);
  }
  hot->SetShadow(true);
  EXPECT_TRUE(styles->NormalStyle()->GetShadow());

  // Changing the root's font marks it assigned unless the mark is locked.
  TvxContainerStyle* normal = styles->NormalStyle();
  normal->SetAssignedValues(0);
  normal->LockFontMark(true);
  normal->GetFont()->SetHeight(-20);
  EXPECT_FALSE(normal->GetAssignedValues() & vxStyleValueBit(svFont));
  normal->LockFontMark(false);
  normal->GetFont()->SetHeight(-21);
  EXPECT_TRUE(normal->GetAssignedValues() & vxStyleValueBit(svFont));

  // A direct-access style reports every value as set and fixed answers.
  TFont font;
  font.SetStyle(fsItalic);
  TvxContainerStyle direct(nullptr, cssNormal, nullptr, true);
  direct.SetFont(&font);
  EXPECT_EQ(direct.GetAssignedValues(), 0x3FFu);
  EXPECT_EQ(direct.GetFont(), &font);
  EXPECT_EQ(direct.GetBorderColor(), clDefault);
  EXPECT_EQ(direct.GetEdges(), 0);
  EXPECT_EQ(direct.GetTextStyle(), fsItalic);
}

TEST_F(ContainerStyles, ControllerFallBack) {
  TvxStyleController outer(nullptr), inner(nullptr);
  outer.NormalStyle()->SetBorderColor(clRed);
  outer.NormalStyle()->SetColor(clYellow);
  outer.StyleForState(cssHot)->SetTextColor(clLime);
  inner.NormalStyle()->SetStyleController(&outer);
  inner.NormalStyle()->SetColor(clAqua);

  auto styles = MakeStyles();
  TvxContainerStyle* normal = styles->NormalStyle();
  normal->SetStyleController(&inner);
  EXPECT_TRUE(inner.IsRegistered(normal));
  EXPECT_EQ(normal->GetStyleController(), &inner);

  struct Case {
    const char* name;
    TColor got, expected;
  } cases[] = {
      {"inner's colour", normal->GetColor(), clAqua},
      {"outer's border colour through inner", normal->GetBorderColor(), clRed},
      {"hot text colour from outer's hot style", styles->HotStyle()->GetTextColor(), clLime},
      {"focused text colour: default", styles->FocusedStyle()->GetTextColor(), normal->GetFont()->Color()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
  EXPECT_TRUE(normal->HasAssignedValue(svBorderColor));
  EXPECT_FALSE(normal->HasAssignedValue(svShadow));

  // A local value wins; clearing its bit falls back again.
  normal->SetColor(clFuchsia);
  EXPECT_EQ(normal->GetColor(), clFuchsia);
  normal->SetAssignedValues(normal->GetAssignedValues() & ~vxStyleValueBit(svColor));
  EXPECT_EQ(normal->GetColor(), clAqua);

  // Controller changes reach the style.
  int changes = 0;
  normal->OnChanged = [&](TObject*) { ++changes; };
  inner.NormalStyle()->SetColor(clMaroon);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(normal->GetColor(), clMaroon);
}

TEST_F(ContainerStyles, ControllerFreedLeavesStylesOnTheirOwn) {
  auto styles = MakeStyles();
  {
    TvxStyleController controller(nullptr);
    controller.NormalStyle()->SetColor(clYellow);
    styles->NormalStyle()->SetStyleController(&controller);
    EXPECT_EQ(styles->NormalStyle()->GetColor(), clYellow);
  }
  EXPECT_EQ(styles->NormalStyle()->GetStyleController(), nullptr);
  EXPECT_EQ(styles->NormalStyle()->EffectiveStyleController(), nullptr);
  EXPECT_EQ(styles->NormalStyle()->GetColor(), clBtnFace);
}

TEST_F(ContainerStyles, CyclesAreRefused) {
  TvxStyleController a(nullptr), b(nullptr), c(nullptr);
  b.NormalStyle()->SetStyleController(&a);
  c.NormalStyle()->SetStyleController(&b);
  // a -> c would close a -> c -> b -> a.
  a.NormalStyle()->SetStyleController(&c);
  EXPECT_EQ(a.NormalStyle()->GetStyleController(), nullptr);
  // A controller can never be its own.
  a.NormalStyle()->SetStyleController(&a);
  EXPECT_EQ(a.NormalStyle()->GetStyleController(), nullptr);
  // A state style forwards to its root, and so is refused the same way.
  a.StyleForState(cssHot)->SetStyleController(&c);
  EXPECT_EQ(a.NormalStyle()->GetStyleController(), nullptr);
  EXPECT_FALSE(c.IsRegistered(a.NormalStyle()));
}

TEST_F(ContainerStyles, ChangeBracketFiresOnce) {
  auto styles = MakeStyles();
  TvxContainerStyle* normal = styles->NormalStyle();
  int changes = 0;
  normal->OnChanged = [&](TObject*) { ++changes; };
  normal->SuspendChangeNotify();
  normal->SetColor(clRed);
  normal->SetBorderStyle(cbsThick);
  EXPECT_EQ(changes, 0);
  normal->ResumeChangeNotify();
  EXPECT_EQ(changes, 1);
  // Writing the value a style already holds changes nothing.
  normal->SetColor(clRed);
  EXPECT_EQ(changes, 1);
  normal->ResumeChangeNotify();  // unbalanced: harmless
  normal->SetColor(clBlue);
  EXPECT_EQ(changes, 2);
}

// A font written to the root marks the value assigned before anyone hears
// of the change: every notice finds the Font bit set.
TEST_F(ContainerStyles, AFontWrittenIsAssignedAtEveryNoticeOfIt) {
  auto styles = MakeStyles();
  TvxContainerStyle* normal = styles->NormalStyle();
  std::vector<bool> assignedAtNotice;
  normal->OnChanged = [&](TObject*) {
    assignedAtNotice.push_back(normal->GetAssignedValues() & vxStyleValueBit(svFont));
  };
  TFont font;
  font.SetName("Arial");
  font.SetSize(14);
  normal->SetFont(&font);
  ASSERT_FALSE(assignedAtNotice.empty());
  for (bool assigned : assignedAtNotice) EXPECT_TRUE(assigned);
  EXPECT_EQ(normal->GetFont()->Size(), 14);
}

TEST_F(ContainerStyles, PublishedPropertiesOfStateStyles) {
  auto styles = MakeStyles();
  TvxContainerStyle* hot = styles->HotStyle();
  struct Case {
    const char* name;
    bool published;
  } cases[] = {
      {"BorderColor", true}, {"bordercolor", true}, {"Color", true},      {"TextStyle", true},
      {"Edges", false},      {"Font", false},       {"HotTrack", false},  {"Shadow", false},
      {"TransparentBorder", false}, {"LookAndFeel", false}, {"StyleController", false},
      {"NotAValue", true},
  };
  for (const Case& c : cases) EXPECT_EQ(hot->PublishesStyleProperty(c.name), c.published) << c.name;
  TvxContainerStyleValue value = -1;
  EXPECT_TRUE(hot->FindStyleValueByName("textcolor", value));
  EXPECT_EQ(value, svTextColor);
}

TEST_F(ContainerStyles, CopyFromTakesValuesAndMask) {
  auto source = MakeStyles(), target = MakeStyles();
  source->NormalStyle()->SetBorderStyle(cbsThick);
  source->NormalStyle()->SetShadow(true);
  source->NormalStyle()->GetFont()->SetName("Tahoma");
  int changes = 0;
  target->NormalStyle()->OnChanged = [&](TObject*) { ++changes; };
  target->CopyNormalStyleFrom(*source->NormalStyle());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target->NormalStyle()->GetAssignedValues(), source->NormalStyle()->GetAssignedValues());
  EXPECT_EQ(target->NormalStyle()->GetBorderStyle(), cbsThick);
  EXPECT_TRUE(target->NormalStyle()->GetShadow());
  EXPECT_EQ(target->NormalStyle()->GetFont()->Name(), "Tahoma");
  TFont notAStyle;
  EXPECT_THROW(target->NormalStyle()->Assign(&notAStyle), EConvertError);
}

// The font lives in the Normal style: a state style copied from another
// passes the source's font on to its own Normal style, which then holds it
// as assigned and tells of the change.
TEST_F(ContainerStyles, CopyingAStateStyleSetsTheNormalStylesFont) {
  auto source = MakeStyles(), target = MakeStyles();
  source->NormalStyle()->GetFont()->SetName("Tahoma");
  source->NormalStyle()->GetFont()->SetSize(20);
  int normalChanges = 0;
  target->NormalStyle()->OnChanged = [&](TObject*) { ++normalChanges; };
  ASSERT_FALSE(target->NormalStyle()->GetAssignedValues() & vxStyleValueBit(svFont));
  target->CopyFocusedStyleFrom(*source->FocusedStyle());
  EXPECT_EQ(target->NormalStyle()->GetFont()->Name(), "Tahoma");
  EXPECT_EQ(target->NormalStyle()->GetFont()->Size(), 20);
  EXPECT_TRUE(target->NormalStyle()->GetAssignedValues() & vxStyleValueBit(svFont));
  EXPECT_GE(normalChanges, 1);
}

TEST_F(ContainerStyles, StoredPixelsPerInchRescalesAssignedFonts) {
  ASSERT_EQ(vxScreenPixelsPerInch(), 96);
  TvxStyleController controller(nullptr);
  controller.NormalStyle()->GetFont()->SetHeight(-15);  // assigned
  auto unassigned = std::make_unique<TvxStyleController>(nullptr);
  const int untouched = unassigned->NormalStyle()->GetFont()->Height();
  int notices = 0;
  controller.OnStyleChanged = [&](TObject*) { ++notices; };
  notices = 0;

  // Stored at 120 pixels per inch, read on this 96 screen.
  controller.ApplyPixelsPerInch(120);
  unassigned->ApplyPixelsPerInch(120);
  EXPECT_EQ(controller.NormalStyle()->GetFont()->Height(), -12);
  EXPECT_EQ(unassigned->NormalStyle()->GetFont()->Height(), untouched);
  EXPECT_GT(notices, 0);
  // The same value again changes nothing.
  const int heard = notices;
  controller.ApplyPixelsPerInch(120);
  EXPECT_EQ(controller.NormalStyle()->GetFont()->Height(), -12);
  EXPECT_EQ(notices, heard);
}

// A style of a class of its own, and a controller that makes its styles of
// that class through its own set of four.
class TMarkedStyle : public TvxContainerStyle {
 public:
  using TvxContainerStyle::TvxContainerStyle;
};

class TMarkedController : public TvxStyleController {
 public:
  using TvxStyleController::TvxStyleController;
  TvxContainerStyleClass StyleClassToCreate() override {
    return [](TPersistent* owner, TvxContainerStyleState state, TvxContainerStyle* parent, bool direct) {
      return new TMarkedStyle(owner, state, parent, direct);
    };
  }
  TvxContainerStylesClass StylesClassToCreate() override {
    return [this](TPersistent* owner, const TvxContainerStyleClass& styleClass) {
      ++SetsMade;
      return vxCreateContainerStyles(owner, styleClass);
    };
  }
  int SetsMade = 0;
};

TEST_F(ContainerStyles, ADerivedControllerMakesItsStylesOfItsOwnClass) {
  TMarkedController controller(nullptr);
  int notices = 0;
  controller.OnStyleChanged = [&](TObject*) { ++notices; };
  for (int state = 0; state < vxContainerStyleStateCount; ++state) {
    TvxContainerStyle* style = controller.StyleForState(state);
    EXPECT_NE(dynamic_cast<TMarkedStyle*>(style), nullptr) << state;
    EXPECT_EQ(style->State(), state);
  }
  EXPECT_EQ(controller.SetsMade, 1);
  // A change of any of the four is the controller's change.
  controller.StyleForState(cssDisabled)->SetColor(clYellow);
  EXPECT_EQ(notices, 1);
  // A style that uses the controller finds its values there.
  auto styles = MakeStyles();
  styles->NormalStyle()->SetStyleController(&controller);
  EXPECT_EQ(styles->DisabledStyle()->GetColor(), clYellow);
}

// The controller's pixels per inch are written only for a stream that has
// no ancestor to compare with; read back, they rescale the assigned fonts.
TEST_F(ContainerStyles, PixelsPerInchIsStoredWithoutAnAncestorAndRescalesWhenRead) {
  ASSERT_EQ(vxScreenPixelsPerInch(), 96);
  TvxStyleController written(nullptr);
  TMemoryStream plain;
  TWriter(plain).WriteRootComponent(written);
  const String bytes(plain.Bytes().begin(), plain.Bytes().end());
  EXPECT_NE(bytes.find("PixelsPerInch"), String::npos);

  TvxStyleController ancestor(nullptr);
  TMemoryStream inherited;
  TWriter(inherited).WriteDescendent(written, ancestor);
  const String inheritedBytes(inherited.Bytes().begin(), inherited.Bytes().end());
  EXPECT_EQ(inheritedBytes.find("PixelsPerInch"), String::npos);

  // The same stream with 120 in place of 96, read on this 96 screen.
  const size_t at = bytes.find("PixelsPerInch") + String("PixelsPerInch").size();
  ASSERT_EQ(uint8_t(bytes[at]), uint8_t(vaInt8));
  ASSERT_EQ(uint8_t(bytes[at + 1]), 96);
  String at120 = bytes;
  at120[at + 1] = char(120);
  TvxStyleController read(nullptr);
  read.NormalStyle()->GetFont()->SetHeight(-15);  // assigned
  // A state style's mask may name the font too (a stream can set it); the
  // font is the root's all the same, and is scaled once.
  TvxContainerStyle* focused = read.StyleForState(cssFocused);
  focused->SetAssignedValues(focused->GetAssignedValues() | vxStyleValueBit(svFont));
  TStringStream in(at120);
  TReader(in).ReadRootComponent(read);
  EXPECT_EQ(read.StoredPixelsPerInch(), 120);
  EXPECT_EQ(read.NormalStyle()->GetFont()->Height(), -12);
  EXPECT_EQ(focused->GetFont()->Height(), -12);
  EXPECT_EQ(read.ScaleToScreenDpi(-15), -12);
}

// A container's style writes its font with "IsFontAssigned"; reading that
// marks the font as set on the style, whatever else the stream holds.
TEST_F(ContainerStyles, AStoredFontComesBackAssigned) {
  TvxContainer written(nullptr);
  written.Style()->GetFont()->SetHeight(-20);
  ASSERT_TRUE(written.Style()->GetAssignedValues() & vxStyleValueBit(svFont));
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(written);
  const String bytes(stream.Bytes().begin(), stream.Bytes().end());
  EXPECT_NE(bytes.find("Style.IsFontAssigned"), String::npos);

  TvxContainer plain(nullptr);
  TMemoryStream plainStream;
  TWriter(plainStream).WriteRootComponent(plain);
  const String plainBytes(plainStream.Bytes().begin(), plainStream.Bytes().end());
  EXPECT_EQ(plainBytes.find("IsFontAssigned"), String::npos);

  TvxContainer read(nullptr);
  ASSERT_FALSE(read.Style()->GetAssignedValues() & vxStyleValueBit(svFont));
  TStringStream in(bytes);
  TReader(in).ReadRootComponent(read);
  EXPECT_TRUE(read.Style()->GetAssignedValues() & vxStyleValueBit(svFont));
  EXPECT_EQ(read.Style()->GetFont()->Height(), -20);

  // A font set to what a new font is: reading it changes nothing in the
  // font, and the mark alone says it was set.
  TvxContainer defaulted(nullptr);
  TFont fresh;
  defaulted.Style()->SetFont(&fresh);
  ASSERT_TRUE(defaulted.Style()->GetAssignedValues() & vxStyleValueBit(svFont));
  TMemoryStream defaultedStream;
  TWriter(defaultedStream).WriteRootComponent(defaulted);
  const String defaultedBytes(defaultedStream.Bytes().begin(), defaultedStream.Bytes().end());
  ASSERT_NE(defaultedBytes.find("IsFontAssigned"), String::npos);
  TvxContainer readDefaulted(nullptr);
  TStringStream defaultedIn(defaultedBytes);
  TReader(defaultedIn).ReadRootComponent(readDefaulted);
  EXPECT_TRUE(readDefaulted.Style()->GetAssignedValues() & vxStyleValueBit(svFont));
}

}  // namespace
