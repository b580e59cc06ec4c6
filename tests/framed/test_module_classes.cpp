// The module starts of the framed and smooth libraries and of the editors,
// and the classes they publish besides the catalogue's: a form that holds
// them is read in a program that registered nothing itself.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxCalendar.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "foundation/vxModules.h"
#include "framed/FmBHints.h"
#include "framed/FmClasses.h"
#include "framed/FmEdit.h"
#include "smooth/LuxClasses.h"
#include "support/FormBytes.h"

using testing_support::Found;
using testing_support::Named;
using testing_support::ReadTree;
using testing_support::StreamOf;

namespace {

class ModuleClasses : public testing::Test {
 protected:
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
    ReadTree(StreamOf(form), back);
    return Found<C>(back, name);
  }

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
    TFmModules again;
  }
  EXPECT_NE(FindClass("TFmEdit"), nullptr);
  FmModulesStop();
  EXPECT_EQ(FindClass("TFmEdit"), nullptr);
  FmModulesStart();
  EXPECT_NE(FindClass("TFmEdit"), nullptr);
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
  clock->SetTime(0.75);
  TForm back(nullptr);
  auto& copy = Back<TvxClock>(form, back, "Clock1");
  EXPECT_EQ(copy.Color(), clYellow);
  EXPECT_EQ(copy.MinuteDotColor(), clRed);
  EXPECT_DOUBLE_EQ(copy.Time(), 0.75);
}

}  // namespace
