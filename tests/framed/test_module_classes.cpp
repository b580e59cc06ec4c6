// The module starts of the framed and smooth libraries and of the editors,
// and the classes they publish besides the catalogue's: a form that holds
// them is read in a program that registered nothing itself.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxCalendar.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxSpinEdit.h"
#include "foundation/vxModules.h"
#include "framed/FmBHints.h"
#include "framed/FmClasses.h"
#include "framed/FmEdit.h"
#include "framed/FmPrgres.h"
#include "smooth/LuxClasses.h"
#include "smooth/LuxSmoothSplashScreen.h"
#include "support/FormBytes.h"

using testing_support::Found;
using testing_support::Named;
using testing_support::ReadTree;
using testing_support::StreamOf;

namespace {

// Fixture for every test in this file: the modules are built once per suite, so each test sees
// only the classes the modules register, never classes the test registered itself.
class ModuleClasses : public testing::Test {
 protected:
  // Application is initialized before any module exists, and the modules are created foundation
  // first; TearDownTestSuite frees them in the reverse order.
  static void SetUpTestSuite() {
    Application->Initialize();
    foundation_ = new TvxFoundationModules;
    framed_ = new TFmModules;
    smooth_ = new TLuxModules;
    editors_ = new TvxEditorsModules;
    editorsExt_ = new TvxEditorsExtModules;
  }
  static void TearDownTestSuite() {
    delete editorsExt_;
    delete editors_;
    delete smooth_;
    delete framed_;
    delete foundation_;
  }

  // The component of the form read back from form's stream.
  template <class C>
  static C& Back(TForm& form, TForm& back, const char* name) {
    // Writes form to a stream and reads that stream into back, so the component returned is the
    // copy made by reading, not the original.
    ReadTree(StreamOf(form), back);
    return Found<C>(back, name);
  }

  // Null until SetUpTestSuite runs; static inline, so one set of modules is shared by every test
  // of the fixture.
  static inline TvxFoundationModules* foundation_ = nullptr;
  static inline TFmModules* framed_ = nullptr;
  static inline TLuxModules* smooth_ = nullptr;
  static inline TvxEditorsModules* editors_ = nullptr;
  static inline TvxEditorsExtModules* editorsExt_ = nullptr;
};

TEST_F(ModuleClasses, TheModulesRegisterTheirClassesAndStoppingTakesThemOut) {
  for (const char* name : {"TFmEdit", "TFmCustomHintWindow", "TFmFrameController", "TLuxSmoothLabel",
                           "TLuxSmoothSplashScreen", "TvxTextEdit", "TvxCheckBox", "TvxClock"})
    EXPECT_NE(FindClass(name), nullptr) << name;
  {
    // A second framed module object, made and destroyed in this block; the check after it shows
    // that its destruction leaves TFmEdit registered.
    TFmModules again;
  }
  EXPECT_NE(FindClass("TFmEdit"), nullptr);
  // Stopping takes the framed classes out and starting puts them back, so the tests after this one
  // still find TFmEdit.
  FmModulesStop();
  EXPECT_EQ(FindClass("TFmEdit"), nullptr);
  FmModulesStart();
  EXPECT_NE(FindClass("TFmEdit"), nullptr);
}

// A form reads back every range it wrote, whatever the order its ends are
// read in: a low end above the high end's default, a high end below the low
// end's, and a position inside.
TEST_F(ModuleClasses, RangesComeBackFromAForm) {
  struct Range {
    int min, max, at;
  };
  // The last case has equal ends, 1000..1000 with the position on both, so the range has no width.
  for (const Range& r : {Range{200, 300, 250}, Range{-50, -10, -20}, Range{1000, 1000, 1000}}) {
    SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " at " << r.at);
    TForm form(nullptr);
    form.SetName("Form1");
    auto* numeric = Named<TFmNumericEdit>(form, "Numeric");
    numeric->SetParent(&form);
    numeric->SetMin(r.min);
    numeric->SetMax(r.max);
    auto* spin = Named<TvxSpinEdit>(form, "Spin");
    spin->SetParent(&form);
    spin->Properties()->SetMinValue(r.min);
    spin->Properties()->SetMaxValue(r.max);
    spin->SetSpinValue(Variant(r.at));
    auto* splash = Named<TLuxSplashProgressBar>(form, "Splash");
    splash->SetParent(&form);
    splash->SetMinimum(r.min);
    splash->SetMaximum(r.max);
    splash->SetPosition(r.at);
    auto* progress = Named<TFmProgressBar>(form, "Progress");
    progress->SetParent(&form);
    // The progress bar takes unsigned counts, so a non-positive end becomes 1: for -50..-10 at
    // -20, total and complete are both 1.
    progress->SetTotalParts(uint32_t(r.max > 0 ? r.max : 1));
    progress->SetPartsComplete(uint32_t(r.at > 0 ? r.at : 1));

    TForm back(nullptr);
    ReadTree(StreamOf(form), back);
    auto& numericBack = Found<TFmNumericEdit>(back, "Numeric");
    EXPECT_EQ(numericBack.Min(), r.min);
    EXPECT_EQ(numericBack.Max(), r.max);
    auto& spinBack = Found<TvxSpinEdit>(back, "Spin");
    EXPECT_EQ(spinBack.Properties()->GetMinValue(), r.min);
    EXPECT_EQ(spinBack.Properties()->GetMaxValue(), r.max);
    // The spin value comes back as a Variant read as a double; each r.at here is a small integer,
    // which a double holds exactly.
    EXPECT_EQ(spinBack.Value().AsDouble(), r.at);
    auto& splashBack = Found<TLuxSplashProgressBar>(back, "Splash");
    EXPECT_EQ(splashBack.Minimum(), r.min);
    EXPECT_EQ(splashBack.Maximum(), r.max);
    EXPECT_EQ(splashBack.Position(), r.at);
    auto& progressBack = Found<TFmProgressBar>(back, "Progress");
    // The progress bar is compared with the original's own getters rather than with r, since what
    // it keeps is whatever its setters stored from the adjusted counts.
    EXPECT_EQ(progressBack.TotalParts(), progress->TotalParts());
    EXPECT_EQ(progressBack.PartsComplete(), progress->PartsComplete());
    EXPECT_EQ(progressBack.Percent(), progress->Percent());
  }
}

TEST_F(ModuleClasses, AHintWindowComesBackFromAForm) {
  TForm form(nullptr);
  form.SetName("Form1");
  auto* hint = Named<TFmCustomHintWindow>(form, "Hint1");
  hint->SetCaptionWidth(150);
  hint->SetCenterThreshold(0);
  hint->SetFrameColor(cl3DDkShadow);
  hint->SetAlignment(taCenter);
  hint->SetCorner(hcLowerLeft);
  hint->SetShowBalloon(false);
  TForm back(nullptr);
  // The hint window has no parent, unlike the range test's components, and is still found by name
  // in the copy.
  auto& copy = Back<TFmCustomHintWindow>(form, back, "Hint1");
  EXPECT_EQ(copy.CaptionWidth(), 150);
  EXPECT_EQ(copy.CenterThreshold(), 0);
  EXPECT_EQ(copy.FrameColor(), cl3DDkShadow);
  EXPECT_EQ(copy.Alignment(), taCenter);
  EXPECT_EQ(copy.Corner(), hcLowerLeft);
  EXPECT_FALSE(copy.ShowBalloon());
}

// AutoSize starts on, as the platform's edit; a form that turns it off
// keeps it off.
TEST_F(ModuleClasses, AnEditsAutoSizeComesBackFromAForm) {
  // Both values are written: false differs from the starting value checked below, and true
  // confirms the default itself survives the round trip.
  for (bool autoSize : {false, true}) {
    TForm form(nullptr);
    form.SetName("Form1");
    auto* edit = Named<TFmEdit>(form, "Edit1");
    EXPECT_TRUE(edit->AutoSize());
    edit->SetAutoSize(autoSize);
    TForm back(nullptr);
    EXPECT_EQ(Back<TFmEdit>(form, back, "Edit1").AutoSize(), autoSize);
  }
}

TEST_F(ModuleClasses, AClockComesBackFromAForm) {
  TForm form(nullptr);
  form.SetName("Form1");
  auto* clock = Named<TvxClock>(form, "Clock1");
  clock->SetColor(clYellow);
  clock->SetMinuteDotColor(clRed);
  // 0.75 is exactly representable as a double, so EXPECT_DOUBLE_EQ can match the copy without any
  // loss from the stream.
  clock->SetTime(0.75);
  TForm back(nullptr);
  auto& copy = Back<TvxClock>(form, back, "Clock1");
  EXPECT_EQ(copy.Color(), clYellow);
  EXPECT_EQ(copy.MinuteDotColor(), clRed);
  EXPECT_DOUBLE_EQ(copy.Time(), 0.75);
}

}  // namespace
