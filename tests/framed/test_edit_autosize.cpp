// The framed edit's AutoSize under Wine: the edit is as high as its font's
// line and a margin need within the frame its window really has (the flat
// frame over the client edge, a one-pixel border, the drop button beside
// the text), a height given while it is on is replaced, off keeps any
// height, and a form being read keeps the height it holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "framed/FmClasses.h"
#include "framed/FmEdit.h"
#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace {

// The font's line, as a text written in it takes.
int LineHeight(TFont* font) {
  TBitmap bitmap;
  bitmap.Canvas()->Font()->Assign(font);
  return bitmap.Canvas()->TextHeight("Hg");
}

struct TWindowHeights {
  int window, client;
};

TWindowHeights HeightsOf(TWinControl& control) {
  RECT window, client;
  GetWindowRect(control.Handle(), &window);
  GetClientRect(control.Handle(), &client);
  return {window.bottom - window.top, client.bottom - client.top};
}

class EditAutoSize : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(40, 40, 400, 300);
  }

  // An edit of the installer's kind: flat frame over the client edge.
  std::unique_ptr<TFmEdit> FramedEdit(bool numeric = false) {
    std::unique_ptr<TFmEdit> edit = numeric ? std::make_unique<TFmNumericEdit>(form_.get())
                                            : std::make_unique<TFmEdit>(form_.get());
    edit->SetFramingPreference(fpCustomFraming);
    edit->SetFrameVisible(true);
    edit->SetParent(form_.get());
    edit->SetBounds(20, 20, 160, 22);
    return edit;
  }

  std::unique_ptr<TForm> form_;
};

// The line and two pixels above and below it fill the client area exactly,
// whatever the frame around it: the window's own layout is the measure.
void ExpectFitsItsFont(TFmEdit& edit, const char* trace) {
  const TWindowHeights h = HeightsOf(edit);
  EXPECT_EQ(h.window, edit.Height()) << trace;
  EXPECT_EQ(h.client, LineHeight(edit.Font()) + 4) << trace;
}

TEST_F(EditAutoSize, HeightFollowsTheFontWithinTheFrameTheWindowHas) {
  struct Frame {
    const char* name;
    bool numeric, ctl3D;
    int frame;           // the window's non-client height
    int installerHeight; // in Tahoma -12
  };
  // The system's edit draws a one-pixel border inside its client area: its
  // window has no frame then, and the margin holds the border.
  const Frame frames[] = {
      {"flat frame over the client edge", false, true, 4, 22},
      {"one-pixel border", false, false, 0, 18},
      {"drop button", true, true, 4, 22},
  };
  for (const Frame& f : frames) {
    std::unique_ptr<TFmEdit> edit = FramedEdit(f.numeric);
    if (f.numeric) static_cast<TFmNumericEdit*>(edit.get())->SetCalculatorVisible(true);
    edit->SetCtl3D(f.ctl3D);
    edit->Font()->SetName("Tahoma");
    int previous = 0;
    for (int size : {-8, -12, -16, -24}) {
      edit->Font()->SetHeight(size);
      const std::string trace = std::string(f.name) + ", font " + std::to_string(size);
      ExpectFitsItsFont(*edit, trace.c_str());
      EXPECT_EQ(HeightsOf(*edit).window - HeightsOf(*edit).client, f.frame) << trace;
      EXPECT_GT(edit->Height(), previous) << trace;
      previous = edit->Height();
    }
    edit->Font()->SetHeight(-12);
    EXPECT_EQ(edit->Height(), f.installerHeight) << f.name;
    // The border changing changes the height with it.
    edit->SetCtl3D(!f.ctl3D);
    ExpectFitsItsFont(*edit, f.name);
  }
}

TEST_F(EditAutoSize, AGivenHeightIsReplacedWhileOnAndKeptWhileOff) {
  std::unique_ptr<TFmEdit> edit = FramedEdit();
  EXPECT_TRUE(edit->AutoSize());
  edit->Font()->SetHeight(-16);
  const int fitting = edit->Height();
  edit->SetHeight(40);
  EXPECT_EQ(edit->Height(), fitting);
  edit->SetBounds(30, 30, 100, 10);
  EXPECT_EQ(edit->BoundsRect(), TRect(30, 30, 130, 30 + fitting));

  edit->SetAutoSize(false);
  edit->SetHeight(40);
  edit->Font()->SetHeight(-8);
  EXPECT_EQ(edit->Height(), 40);
  EXPECT_EQ(HeightsOf(*edit).window, 40);

  edit->SetAutoSize(true);
  ExpectFitsItsFont(*edit, "on again");
}

// Without a window the edit takes the height its window will have; the
// window made takes it too.
TEST_F(EditAutoSize, TheWindowMadeLaterHasTheHeightAlreadyGiven) {
  TFmEdit edit(form_.get());
  edit.SetFramingPreference(fpCustomFraming);
  edit.SetFrameVisible(true);
  edit.Font()->SetHeight(-20);
  ASSERT_FALSE(edit.HandleAllocated());
  const int before = edit.Height();
  edit.SetParent(form_.get());
  edit.HandleNeeded();
  EXPECT_EQ(edit.Height(), before);
  ExpectFitsItsFont(edit, "window made");
}

// An edit without a border has no frame for the rule to fit: it keeps its
// height.
TEST_F(EditAutoSize, AnEditWithoutABorderKeepsItsHeight) {
  std::unique_ptr<TFmEdit> edit = FramedEdit();
  edit->SetBorderStyle(bsNone);
  edit->SetHeight(40);
  edit->Font()->SetHeight(-16);
  EXPECT_EQ(edit->Height(), 40);
  edit->SetBorderStyle(bsSingle);
  ExpectFitsItsFont(*edit, "border back");
}

// A form holds the height it was saved with: its font, read before AutoSize
// is, does not resize the edit on the way.
TEST_F(EditAutoSize, AFormReadsBackTheHeightItHolds) {
  FmRegisterClasses();
  struct Case {
    bool autoSize;
    int expected;  // 0: the height the font fits
  };
  for (const Case& c : {Case{false, 40}, Case{true, 0}}) {
    TForm saved(nullptr);
    saved.SetName("Page");
    auto* edit = new TFmEdit(&saved);
    edit->SetName("Field");
    edit->SetParent(&saved);
    edit->SetAutoSize(c.autoSize);
    edit->Font()->SetHeight(-16);
    edit->SetHeight(40);
    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(saved);

    TForm back(nullptr);
    stream.SetPosition(0);
    ReadComponentTree(stream, back);
    auto* read = dynamic_cast<TFmEdit*>(back.FindComponent("Field"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->AutoSize(), c.autoSize);
    EXPECT_EQ(read->Font()->Height(), -16);
    EXPECT_EQ(read->Height(), c.expected ? c.expected : edit->Height()) << c.autoSize;
    if (!c.expected) ExpectFitsItsFont(*read, "read with AutoSize");
  }
}

}  // namespace
