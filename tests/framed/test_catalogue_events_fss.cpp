// The events of the catalogue's rows for the framed controls, skins and
// smooth controls that the person's input of test_catalogue_events.cpp does
// not raise, fired by input or work of their own; and those that cannot fire
// on this machine, with the reason.
#include <gtest/gtest.h>

#include <memory>

#include "CatalogueEvents.h"
#include "framed/FmBHints.h"
#include "framed/FmClasses.h"
#include "framed/FmEdit.h"
#include "framed/FmPanel.h"
#include "framed/FmPopups.h"
#include "framed/FmPrgres.h"
#include "framed/FmPopupsCalcEngine.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Graphics.h"
#include "skins/vdSkinsForm.h"
#include "smooth/GDIPFill.h"
#include "smooth/LuxClasses.h"
#include "smooth/LuxGDIPPicture.h"
#include "smooth/LuxSmoothLabel.h"
#include "smooth/LuxSmoothSplashScreen.h"
#include "support/RealInput.h"

// Its own namespace: the program's files are compiled as one unit, and
// each names its list of reasons kUnfired.
namespace catalogue_events_fss {
namespace {

const bool kUnfired = RegisterUnfiredEvents({
    {"TFmCalculator", "OnDblClick",
     "the calculator takes no double clicks: its double-click style is removed, so a fast second click is a "
     "click of a key"},
    {"TSplashListItemsSettings", "OnChange",
     "the list's settings never fire it: a change of theirs shows at the splash's next repaint"},
    {"TListItemsRect", "OnChange", "the list's rectangle never fires it: its setters only store the value"},
});

// A shown form in the foreground, owned by the application as the
// installer's forms are, with an edit that can take the focus.
struct TShownForm {
  TShownForm() {
    form.SetBounds(60, 60, 560, 360);
    other = new TEdit(&form);
    other->SetParent(&form);
    other->SetBounds(400, 300, 120, 24);
    form.Show();
    SetForegroundWindow(form.Handle());
    Application->ProcessMessages();
  }
  template <class T>
  T* Make(TClass cls, int left, int top, int width, int height) {
    auto* control = static_cast<T*>(cls->ComponentFactory()(&form));
    control->SetParent(&form);
    control->SetBounds(left, top, width, height);
    return control;
  }
  TForm form{Application};
  TEdit* other = nullptr;
};

// The centre of a control's client area, on the screen.
TPoint CentreOf(TControl* control, const TRect& r) {
  return control->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// The group box's caption check box clicked; the numeric edit left with a
// value past its range; the progress bar moved as the installer moves it;
// the calculator's keys clicked to an equals, and its set key in popup
// mode.
TEST_F(CatalogueEvents, FramedControlsTellTheirChanges) {
  TShownForm shown;
  auto* box = shown.Make<TFmGroupBox>(TFmGroupBoxClass(), 10, 10, 180, 90);
  box->SetCaption("Options");
  box->SetShowCheckBox(true);
  const TFiredEvents boxFired = CountedEvents(TFmGroupBoxClass(), box);
  Application->ProcessMessages();
  // The check box: 13 pixels square, 8 from the left, beside the caption.
  POINT check{14, 7};
  ClientToScreen(box->Handle(), &check);
  real_input::MouseTo(TPoint(check.x, check.y), true);
  real_input::Pump();
  ExpectFired(boxFired, TFmGroupBoxClass(), {"OnCheckBoxClick"});

  auto* bar = shown.Make<TFmProgressBar>(TFmProgressBarClass(), 10, 110, 200, 20);
  const TFiredEvents barFired = CountedEvents(TFmProgressBarClass(), bar);
  bar->SetPercent(40);
  ExpectFired(barFired, TFmProgressBarClass(), {"OnChange"});

  auto* numeric = shown.Make<TFmNumericEdit>(TFmNumericEditClass(), 10, 140, 120, 21);
  numeric->SetMin(1);
  numeric->SetMax(10);
  numeric->SetCheckRange(true);
  const TFiredEvents numericFired = CountedEvents(TFmNumericEditClass(), numeric);
  Application->ProcessMessages();
  real_input::MouseTo(numeric->ClientToScreen(TPoint(20, 8)), true);
  real_input::Pump();
  real_input::Type("15");
  real_input::MouseTo(shown.other->ClientToScreen(TPoint(20, 8)), true);
  real_input::Pump();
  ExpectFired(numericFired, TFmNumericEditClass(), {"OnRangeError"});

  for (const bool popup : {false, true}) {
    auto* calculator = shown.Make<TFmCalculator>(TFmCalculatorClass(), popup ? 380 : 220, 10, 150, 150);
    calculator->SetIsPopup(popup);
    const TFiredEvents calculatorFired = CountedEvents(TFmCalculatorClass(), calculator);
    Application->ProcessMessages();
    auto click = [calculator](int cell) {
      real_input::MouseTo(CentreOf(calculator, calculator->Layout().Cells[cell]), true);
      real_input::Pump();
    };
    for (int cell : {1, int(ccAdd), 2, int(ccEquals)}) click(cell);
    ExpectFired(calculatorFired, TFmCalculatorClass(), {"OnChange"});
    if (!popup) continue;
    click(ccSet);
    ExpectFired(calculatorFired, TFmCalculatorClass(), {"OnSetBtnClick"});
  }
}

// A popup panel dropped under an edit runs its own loop until a click
// outside it dismisses it.
TEST_F(CatalogueEvents, APopupPanelTellsItsShowAndItsClose) {
  TShownForm shown;
  auto* panel = shown.Make<TFmPopupPanel>(TFmPopupPanelClass(), 0, 0, 120, 80);
  panel->SetVisible(false);
  auto* inside = new TEdit(&shown.form);
  inside->SetParent(panel);
  inside->SetBounds(8, 8, 100, 24);
  auto* anchor = shown.Make<TFmEdit>(TFmEditClass(), 20, 20, 160, 24);
  const TFiredEvents fired = CountedEvents(TFmPopupPanelClass(), panel);
  bool clicked = false;
  TimerDriven drive(
      [&] {
        if (!panel->IsPoppedUp()) return clicked;
        if (!clicked) {
          real_input::MouseTo(shown.other->ClientToScreen(TPoint(20, 8)), true);
          clicked = true;
        }
        return false;
      },
      [panel] {
        if (TFmPopup* popup = panel->CurrentPopup()) PostMessageA(popup->Handle(), WM_FMCLOSEPOPUP, 0, 0);
      });
  panel->Popup(anchor);
  EXPECT_TRUE(real_input::PumpUntil([&drive] { return drive.Finished(); }));
  EXPECT_FALSE(drive.GaveUp()) << "the popup did not go at a click outside it";
  EXPECT_FALSE(panel->IsPoppedUp());
  ExpectFired(fired, TFmPopupPanelClass(), {"OnPopup", "OnClose"});
}

// The pointer resting on an edit with a hint shows the balloon: the
// component's handlers, and then the window's own, are asked its place and
// size; a bitmap given to the balloon's bitmaps tells their change.
TEST_F(CatalogueEvents, BalloonHintsAskTheirHandlersWhenAHintShows) {
  TShownForm shown;
  Application->SetShowHint(true);
  const int pause = Application->HintPause();
  Application->SetHintPause(0);
  auto* hints = static_cast<TFmBalloonHints*>(TFmBalloonHintsClass()->ComponentFactory()(&shown.form));
  const TFiredEvents fired = CountedEvents(TFmBalloonHintsClass(), hints);
  auto* edit = shown.Make<TFmEdit>(TFmEditClass(), 40, 40, 200, 21);
  edit->SetHint("Votre Capital Social");
  edit->SetShowHint(true);
  auto* second = shown.Make<TFmEdit>(TFmEditClass(), 40, 120, 200, 21);
  second->SetHint("Votre Raison Sociale");
  second->SetShowHint(true);
  Application->ProcessMessages();
  auto* window = dynamic_cast<TFmCustomHintWindow*>(Application->HintWindow());
  ASSERT_NE(window, nullptr);
  auto showOver = [&](TControl* control) {
    real_input::MouseTo(control->ClientToScreen(TPoint(30, 10)), false);
    real_input::Pump();
    real_input::MouseTo(control->ClientToScreen(TPoint(34, 12)), false);
    return real_input::PumpUntil([window] { return window->HandleAllocated() && IsWindowVisible(window->Handle()); });
  };
  EXPECT_TRUE(showOver(edit)) << "no hint showed over the edit";
  ExpectFired(fired, TFmBalloonHintsClass(), {"OnSetHintWinSize", "OnSetHintRect", "OnShowHint"});

  const TFiredEvents windowFired = CountedEventsOn(TFmCustomHintWindowClass(), *window);
  real_input::MouseTo(shown.other->ClientToScreen(TPoint(20, 8)), false);
  real_input::Pump();
  EXPECT_TRUE(showOver(second)) << "no hint showed over the second edit";
  ExpectFired(windowFired, TFmCustomHintWindowClass(), {"OnSetHintWinSize", "OnSetHintRect"});

  TBitmap tail;
  tail.SetSize(40, 30);
  hints->Bitmaps()->SetBitmap(hcLowerRight, &tail);
  ExpectFired(fired, TFmBalloonBitmapsClass(), {"OnChange"});
  Application->SetHintPause(pause);
  Application->SetShowHint(false);
}

// The splash shown, moved on as the installer moves it, clicked with the
// mouse and closed; its progress appearance, its window's bar and its
// heading told their changes as the splash's work makes them.
TEST_F(CatalogueEvents, TheSplashTellsItsShowProgressClickAndClose) {
  std::unique_ptr<TLuxSmoothSplashScreen> splash(
      static_cast<TLuxSmoothSplashScreen*>(TLuxSmoothSplashScreenClass()->ComponentFactory()(nullptr)));
  splash->DisplayStyle = dsNormal;
  splash->AutoAdaptPictureSize = false;
  splash->Width = 300;
  splash->Height = 200;
  splash->ProgressBar()->SetVisible(true);
  const TFiredEvents fired = CountedEventsOn(TLuxSmoothSplashScreenClass(), *splash);
  splash->Show();
  ASSERT_NE(splash->Window(), nullptr);
  splash->ProgressBar()->SetPosition(30);
  RECT r{};
  GetWindowRect(splash->Window()->Handle(), &r);
  // Above the progress bar, on the window itself.
  real_input::MouseTo(TPoint((r.left + r.right) / 2, r.top + 40), true);
  real_input::PumpUntil([&fired] { return TimesFired(fired, "OnClick") > 0; });
  splash->Close();
  ExpectFired(fired, TLuxSmoothSplashScreenClass(),
              {"OnBeforeShow", "OnProgressChange", "OnProgressPositionChanged", "OnClick", "OnClose"});

  TGDIPSplashProgress appearance;
  const TFiredEvents appearanceFired = CountedEventsOn(TGDIPSplashProgressClass(), appearance);
  appearance.SetPosition(60);
  ExpectFired(appearanceFired, TGDIPSplashProgressClass(), {"OnChange"});

  TShownForm shown;
  auto* bar = shown.Make<TLuxSplashProgressBar>(TLuxSplashProgressBarClass(), 20, 20, 260, 20);
  const TFiredEvents barFired = CountedEvents(TLuxSplashProgressBarClass(), bar);
  bar->SetAppearance(&appearance);
  ExpectFired(barFired, TLuxSplashProgressBarClass(), {"OnChange", "OnPositionChanged"});

  TSplashHeadingText heading;
  const TFiredEvents headingFired = CountedEventsOn(TSplashHeadingTextClass(), heading);
  heading.SetText("Quillor Pro");
  ExpectFired(headingFired, TSplashHeadingTextClass(), {"OnChange"});
}

// The splash's content tells its changes: the program information hears its
// heading's, a top-layer panel made tells the panels' collection, a change
// of its text tells the text's OnChange, and a picture cleared tells both
// its events.
TEST_F(CatalogueEvents, TheSplashsContentTellsItsChanges) {
  TBasicProgramInfo info;
  const TFiredEvents infoFired = CountedEventsOn(TBasicProgramInfoClass(), info);
  info.ProgramName.SetText("Quillor Pro");
  ExpectFired(infoFired, TBasicProgramInfoClass(), {"OnChange"});

  TLuxSmoothSplashScreen splash(nullptr);
  const TFiredEvents panelsFired = CountedEventsOn(TLuxSplashTopLayerItemsClass(), *splash.TopLayerItems());
  TLuxSplashTopLayerItem* panel = splash.TopLayerItems()->Add();
  ExpectFired(panelsFired, TLuxSplashTopLayerItemsClass(), {"OnChange"});
  const TFiredEvents textFired = CountedEventsOn(TLuxSplashHTMLTextClass(), *panel->HTMLText());
  panel->HTMLText()->SetText("<b>5.8</b>");
  ExpectFired(textFired, TLuxSplashHTMLTextClass(), {"OnChange"});

  TLuxGDIPPicture picture;
  const TFiredEvents pictureFired = CountedEventsOn(TLuxGDIPPictureClass(), picture);
  picture.Assign(nullptr);
  ExpectFired(pictureFired, TLuxGDIPPictureClass(), {"OnChange", "OnClear"});
}

// The gradient label, its caption and a fill tell a change of text or
// colour.
TEST_F(CatalogueEvents, TheSmoothLabelItsCaptionAndAFillTellTheirChanges) {
  TShownForm shown;
  auto* label = shown.Make<TLuxSmoothLabel>(TLuxSmoothLabelClass(), 20, 20, 300, 40);
  const TFiredEvents labelFired = CountedEventsOn(TLuxSmoothLabelClass(), *label);
  label->Caption()->SetText("Bienvenue");
  ExpectFired(labelFired, TLuxSmoothLabelClass(), {"OnChange"});

  auto* second = shown.Make<TLuxSmoothLabel>(TLuxSmoothLabelClass(), 20, 80, 300, 40);
  const TFiredEvents captionFired = CountedEventsOn(TLuxSmoothLabelCaptionClass(), *second->Caption());
  second->Caption()->SetText("Software MERVALDO");
  ExpectFired(captionFired, TLuxSmoothLabelCaptionClass(), {"OnChange"});

  TGDIPFill fill;
  const TFiredEvents fillFired = CountedEventsOn(TGDIPFillClass(), fill);
  fill.SetColor(TColor(0x804020));
  ExpectFired(fillFired, TGDIPFillClass(), {"OnChange"});
}

// A skin controller naming the Black skin is asked for each form made and
// for each button on it, and told when a right click on a skinned
// caption opens the system menu.
TEST_F(CatalogueEvents, TheSkinControllerIsAskedForFormsAndControlsAndToldOfTheSystemMenu) {
  TComponent owner(nullptr);
  auto* controller = static_cast<TvdSkinController*>(TvdSkinControllerClass()->ComponentFactory()(&owner));
  const String skinBefore = controller->SkinName();
  const TFiredEvents fired = CountedEventsOn(TvdSkinControllerClass(), *controller);
  controller->SetSkinName("Black");
  {
    TShownForm shown;
    auto* button = new TButton(&shown.form);
    button->SetParent(&shown.form);
    button->SetBounds(20, 20, 90, 28);
    button->SetCaption("Suivant");
    Application->ProcessMessages();
    ExpectFired(fired, TvdSkinControllerClass(), {"OnSkinForm", "OnSkinControl"});

    RECT window{};
    GetWindowRect(shown.form.Handle(), &window);
    TPoint caption(0, 0);
    for (int y = window.top + 1; y < window.top + 60 && caption.Y == 0; ++y)
      if (SendMessageA(shown.form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(window.left + 80, y)) == HTCAPTION)
        caption = TPoint(window.left + 80, y);
    ASSERT_NE(caption.Y, 0) << "no skinned caption to click";
    // The system menu runs a loop of its own: it is ended once told.
    TimerDriven drive(
        [&fired] {
          if (TimesFired(fired, "OnPopupSysMenu") == 0) return false;
          EndMenu();
          return true;
        },
        [] { EndMenu(); });
    real_input::MouseAt(caption, MOUSEEVENTF_RIGHTDOWN);
    real_input::MouseAt(caption, MOUSEEVENTF_RIGHTUP);
    real_input::Pump();
    EXPECT_TRUE(real_input::PumpUntil([&drive] { return drive.Finished(); }));
    ExpectFired(fired, TvdSkinControllerClass(), {"OnPopupSysMenu"});
  }
  controller->SetSkinName(skinBefore);
}

}  // namespace
}  // namespace catalogue_events_fss
