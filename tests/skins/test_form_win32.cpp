// Skinned windows under Wine with the shipped skins registered: which
// windows get a controller and when it hooks, the opt-out and the exact
// class rule, foreign windows asked and left alone, the caption buttons clicked with
// real input, the inactive caption, the button following BM_SETSTATE, the
// window style kept visible through the default non-client handling, the
// framework's message dialog skinned as the other forms are, and a panel
// a popup edit hosts skinned in the popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors/vxPopupEdit.h"
#include "foundation/LightTheme.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"
#include "foundation/vxControls.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "foundation/vxModules.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Frames.h"
#include "platform/ui/MdiForms.h"
#include "platform/ui/ScrollingControls.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsFlatScrollBars.h"
#include "skins/vdSkinsFormControls.h"
#include "skins/vdSkinsFormController.h"
#include "skins/vdSkinsLookAndFeelPainter.h"
#include "tools/ColorContrast.h"
#include "tools/driver/Driver.h"

namespace {

void PumpMessages() { Application->ProcessMessages(); }

using real_input::PumpUntil;

TvdSkinWinController* ControllerOf(HWND wnd) { return vdSkinFormControllers()->FindByHandle(wnd); }

int ControllerCount(HWND wnd) {
  int count = 0;
  for (int i = 0; i < vdSkinFormControllers()->Count(); ++i) count += vdSkinFormControllers()->Items(i)->Handle() == wnd;
  return count;
}

int DifferingPixels(const driver::Picture& a, const driver::Picture& b, const TRect& r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// Classes derived from the skinned ones keep their own class names.
class TQePanel : public TPanel {
 public:
  using TPanel::TPanel;
  const char* ClassName() const override { return "TQePanel"; }
};
class TQeButton : public TButton {
 public:
  using TButton::TButton;
  const char* ClassName() const override { return "TQeButton"; }
};

// A form that declines to be skinned.
class TOptOutForm : public TForm {
 public:
  using TForm::TForm;
  void Dispatch(TMessage& m) override {
    if (m.Msg == vdSkinOptOutMessage) {
      m.Result = 1;
      return;
    }
    TForm::Dispatch(m);
  }
};

template <class T>
T* Add(TWinControl* parent, int left, int top, int width, int height) {
  auto* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

class SkinnedForms : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    foundation_ = new TvxFoundationModules;
    skins_ = new TvdSkinModules;
    vdSkinsFormInitialize();
  }
  static void TearDownTestSuite() {
    vdSkinsFormFinalize();
    delete skins_;
    delete foundation_;
  }
  void SetUp() override {
    controller_ = std::make_unique<TvdSkinController>(nullptr);
    controller_->SetSkinName("Black");
  }
  void TearDown() override {
    controller_.reset();
    PumpMessages();
  }

  // A dialog-style form of 400 x 300 with a button, a panel, an edit and
  // a check box, shown.
  std::unique_ptr<TForm> MakeForm(bool show = true) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(120, 80, 400, 300);
    form->SetCaption("Skinned");
    button = Add<TButton>(form.get(), 20, 20, 90, 28);
    button->SetCaption("&Suivant");
    panel = Add<TPanel>(form.get(), 20, 60, 200, 80);
    panel->SetCaption("Panneau");
    edit = Add<TEdit>(form.get(), 20, 150, 120, 22);
    check = Add<TCheckBox>(form.get(), 20, 180, 120, 22);
    if (show) {
      form->Show();
      PumpMessages();
    } else {
      form->HandleNeeded();
    }
    return form;
  }

  TvdSkinFormController* FormController(TForm* form) {
    return dynamic_cast<TvdSkinFormController*>(ControllerOf(form->Handle()));
  }

  std::unique_ptr<TvdSkinController> controller_;
  TButton* button = nullptr;
  TPanel* panel = nullptr;
  TEdit* edit = nullptr;
  TCheckBox* check = nullptr;

 private:
  static inline TvxFoundationModules* foundation_ = nullptr;
  static inline TvdSkinModules* skins_ = nullptr;
};

class TSelfSkinnedPanel : public TPanel, public IvxSkinSupport {
 public:
  using TPanel::TPanel;
};

// The platform's windows are ANSI windows whose classes are named after the
// framework classes: the hook attaches while the window is created.
TEST_F(SkinnedForms, OneControllerPerFormButtonAndPanelWindow) {
  auto form = MakeForm(false);
  char name[64];
  const struct {
    HWND Wnd;
    const char* ClassName;
  } windows[] = {{form->Handle(), "TForm"}, {button->Handle(), "TButton"}, {panel->Handle(), "TPanel"}};
  for (const auto& w : windows) {
    GetClassNameA(w.Wnd, name, sizeof name);
    EXPECT_STREQ(name, w.ClassName);
    EXPECT_FALSE(IsWindowUnicode(w.Wnd)) << w.ClassName;
    EXPECT_EQ(ControllerCount(w.Wnd), 1) << w.ClassName;
    EXPECT_TRUE(ControllerOf(w.Wnd)->IsHooked()) << w.ClassName;
  }
  EXPECT_TRUE(dynamic_cast<TvdSkinFormController*>(ControllerOf(form->Handle())));
  EXPECT_TRUE(dynamic_cast<TvdSkinButtonController*>(ControllerOf(button->Handle())));
  EXPECT_TRUE(dynamic_cast<TvdSkinPanelController*>(ControllerOf(panel->Handle())));
  // The button and the panel follow the form's painter.
  EXPECT_EQ(ControllerOf(button->Handle())->ParentController(), ControllerOf(form->Handle()));
  EXPECT_NE(ControllerOf(form->Handle())->GetSkinPainter(), nullptr);
  EXPECT_EQ(ControllerOf(edit->Handle()), nullptr);
  EXPECT_EQ(ControllerOf(check->Handle()), nullptr);
  // A panel that draws itself with the skin is left to itself.
  auto* own = new TSelfSkinnedPanel(form.get());
  own->SetParent(form.get());
  GetClassNameA(own->Handle(), name, sizeof name);
  EXPECT_STREQ(name, "TPanel");
  EXPECT_EQ(ControllerOf(own->Handle()), nullptr);

  // Destroying the window frees its controller.
  HWND formWnd = form->Handle(), buttonWnd = button->Handle();
  form.reset();
  EXPECT_EQ(ControllerOf(formWnd), nullptr);
  EXPECT_EQ(ControllerOf(buttonWnd), nullptr);
}

// A window made after its form, or destroyed with it, gets or loses its
// controller, its children's included.
TEST_F(SkinnedForms, WindowsMadeAndDestroyedLaterGetAndLoseTheirControllers) {
  auto form = MakeForm(true);
  TPanel* later = Add<TPanel>(form.get(), 240, 20, 100, 40);
  later->HandleNeeded();
  EXPECT_TRUE(dynamic_cast<TvdSkinPanelController*>(ControllerOf(later->Handle())));
  PumpMessages();
  HWND formWnd = form->Handle(), buttonWnd = button->Handle(), laterWnd = later->Handle();
  form.reset();
  for (HWND wnd : {formWnd, buttonWnd, laterWnd}) EXPECT_EQ(ControllerOf(wnd), nullptr);
}

TEST_F(SkinnedForms, WithoutAPainterTheControllerStaysUnhooked) {
  controller_->SetSkinName("NoSuchSkin");
  auto form = MakeForm(false);
  TvdSkinWinController* c = ControllerOf(form->Handle());
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->IsSkinActive());
  EXPECT_FALSE(c->IsHooked());
  EXPECT_FALSE(ControllerOf(button->Handle())->IsHooked());

  // Naming a registered skin hooks every window at once; switching skins
  // off and on again restores them without new windows.
  controller_->SetSkinName("Black");
  EXPECT_TRUE(c->IsHooked());
  EXPECT_TRUE(ControllerOf(button->Handle())->IsHooked());
  controller_->SetUseSkins(false);
  EXPECT_FALSE(c->IsHooked());
  EXPECT_FALSE(FormController(form.get())->RegionApplied());
  controller_->SetUseSkins(true);
  EXPECT_TRUE(c->IsHooked());
  EXPECT_EQ(ControllerOf(form->Handle()), c);

  // With no skin controller at all a new form gets a controller and no hook.
  controller_.reset();
  auto plain = MakeForm(false);
  ASSERT_NE(ControllerOf(plain->Handle()), nullptr);
  EXPECT_FALSE(ControllerOf(plain->Handle())->IsHooked());
}

// The labels of a form turn transparent on the skin's page, and keep their
// colour wherever it reads there at 2:1. Only on the four skins whose page
// is too dark for the window text colour does such a label take the
// nearest colour that reads 2:1 (no further than a twentieth of the way
// past it); a colour of the program's own that reads stays. When the skin
// goes, a moved label gets its own colour back; one the program coloured
// since keeps that.
TEST_F(SkinnedForms, LabelsKeepTheirColourWhereItReadsOnTheSkinsPage) {
  struct TCase {
    const char* Skin;
    bool DarkPage;
  };
  const TCase cases[] = {
      {"Black", true},         {"Blue", false},           {"Caramel", false},         {"Coffee", false},
      {"Darkroom", true},      {"DarkSide", true},        {"Foggy", false},           {"GlassOceans", false},
      {"iMaginary", false},    {"Lilian", false},         {"LiquidSky", false},       {"LondonLiquidSky", false},
      {"McSkin", false},       {"MoneyTwins", false},     {"Office2007Black", false}, {"Office2007Blue", false},
      {"Office2007Green", false}, {"Office2007Pink", false}, {"Office2007Silver", false}, {"Office2010Black", false},
      {"Office2010Blue", false}, {"Office2010Silver", false}, {"Pumpkin", false},      {"Seven", false},
      {"Sharp", false},        {"Silver", false},         {"Springtime", false},      {"Stardust", true},
      {"Summer2008", false},   {"Valentine", false},      {"Xmas2008Blue", false},
  };
  auto form = MakeForm(false);
  auto* plain = Add<TLabel>(form.get(), 240, 20, 120, 20);
  plain->SetCaption("Texte");
  auto* red = Add<TLabel>(form.get(), 240, 50, 120, 20);
  red->SetCaption("Rouge");
  red->Font()->SetColor(clRed);
  form->Show();
  PumpMessages();
  const uint32_t windowText = ColorToRGB(clWindowText);
  auto rgb = [](uint32_t bgr) { return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF); };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Skin);
    controller_->SetSkinName(c.Skin);
    PumpMessages();
    ASSERT_TRUE(FormController(form.get())->GetSkinPainter());
    EXPECT_TRUE(plain->Transparent());
    EXPECT_TRUE(red->Transparent());
    EXPECT_EQ(red->Font()->Color(), clRed);
    // The page as the screen shows it, in a corner of the client area.
    POINT corner{330, 200};
    ClientToScreen(form->Handle(), &corner);
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    const uint32_t page = driver::CaptureWindow(form->Handle()).At(corner.x - window.left, corner.y - window.top);
    const double plainReads = colorcontrast::Contrast(rgb(windowText), page);
    EXPECT_EQ(plainReads < 2.0, c.DarkPage) << plainReads;
    if (!c.DarkPage) {
      EXPECT_EQ(plain->Font()->Color(), clWindowText);
      continue;
    }
    const uint32_t moved = rgb(ColorToRGB(plain->Font()->Color()));
    EXPECT_GE(colorcontrast::Contrast(moved, page), 1.9);
    EXPECT_LT(colorcontrast::Contrast(moved, page), 2.6);
  }

  controller_->SetSkinName("Black");
  ASSERT_NE(plain->Font()->Color(), clWindowText);
  controller_->SetUseSkins(false);
  EXPECT_EQ(plain->Font()->Color(), clWindowText);
  EXPECT_EQ(red->Font()->Color(), clRed);
  controller_->SetUseSkins(true);
  ASSERT_NE(plain->Font()->Color(), clWindowText);
  // A colour given by the program while the skin is on stays the label's.
  plain->Font()->SetColor(clGreen);
  controller_->SetUseSkins(false);
  EXPECT_EQ(plain->Font()->Color(), clGreen);
  controller_->SetUseSkins(true);
}

// OnSkinForm has its say on each form as its window is made: it may keep
// the form native or name another skin for it.
TEST_F(SkinnedForms, OnSkinFormDecidesEachFormsSkin) {
  std::vector<String> asked;
  controller_->OnSkinForm = [&](TObject* sender, TCustomForm* form, String& skinName, bool& useSkin) {
    EXPECT_EQ(sender, controller_.get());
    asked.push_back(form->Caption() + ":" + skinName);
    if (form->Caption() == "Native") useSkin = false;
    if (form->Caption() == "Other") skinName = "Office2007Blue";
  };
  struct TCase {
    const char* Caption;
    const char* Painter;  // nullptr: native
  } cases[] = {{"Skinned", "Black"}, {"Native", nullptr}, {"Other", "Office2007Blue"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    asked.clear();
    TForm form(nullptr);
    form.SetBounds(60, 60, 200, 120);
    form.SetCaption(c.Caption);
    form.HandleNeeded();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), String(c.Caption) + ":Black");
    TvdSkinFormController* controller = FormController(&form);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->IsHooked(), c.Painter != nullptr);
    if (!c.Painter) continue;
    String name;
    ASSERT_TRUE(vxGetStylePainterRegistry()->FindNameOfPainter(controller->GetSkinPainter(), name));
    EXPECT_EQ(name, c.Painter);
  }
}

// A right click on the caption asks for the system menu; before it shows,
// OnPopupSysMenu is told the form. A right click in the client area tells
// nothing.
TEST_F(SkinnedForms, ARightClickOnTheCaptionTellsOnPopupSysMenu) {
  auto form = MakeForm(true);
  SetForegroundWindow(form->Handle());
  PumpMessages();
  std::vector<std::pair<TCustomForm*, HMENU>> told;
  static HWND menuOwner;
  menuOwner = form->Handle();
  controller_->OnPopupSysMenu = [&](TObject* sender, TCustomForm* f, HMENU menu) {
    EXPECT_EQ(sender, controller_.get());
    told.push_back({f, menu});
    // Taken by the menu's own loop, which it ends.
    PostMessageA(menuOwner, WM_CANCELMODE, 0, 0);
  };
  RECT window{};
  GetWindowRect(form->Handle(), &window);
  TPoint caption(0, 0);
  for (int y = window.top + 1; y < window.top + 60 && caption.Y == 0; ++y)
    if (SendMessageA(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(window.left + 60, y)) == HTCAPTION)
      caption = TPoint(window.left + 60, y);
  ASSERT_NE(caption.Y, 0);
  // Should the menu show without telling, its loop ends all the same.
  const UINT_PTR watchdog = SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
    PostMessageA(menuOwner, WM_CANCELMODE, 0, 0);
  });
  real_input::RightClick(form->ClientToScreen(TPoint(300, 200)));
  EXPECT_TRUE(told.empty());
  // The button goes down and up at once: the system holds the caption's
  // right button in a loop of its own until it goes up.
  real_input::MouseAt(caption, MOUSEEVENTF_RIGHTDOWN);
  real_input::MouseAt(caption, MOUSEEVENTF_RIGHTUP);
  real_input::Pump();
  real_input::PumpUntil([&] { return !told.empty(); });
  KillTimer(nullptr, watchdog);
  ASSERT_FALSE(told.empty());
  for (const auto& [f, menu] : told) EXPECT_EQ(f, form.get());
  PumpMessages();
  controller_->OnPopupSysMenu = nullptr;
}

TEST_F(SkinnedForms, OptOutAndExactClassNames) {
  TOptOutForm optOut(nullptr);
  optOut.SetBounds(0, 0, 200, 100);
  optOut.HandleNeeded();
  EXPECT_EQ(ControllerOf(optOut.Handle()), nullptr);

  auto form = MakeForm(false);
  TQePanel* derivedPanel = Add<TQePanel>(form.get(), 240, 20, 100, 40);
  TQeButton* derivedButton = Add<TQeButton>(form.get(), 240, 80, 100, 28);
  derivedPanel->HandleNeeded();
  derivedButton->HandleNeeded();
  EXPECT_EQ(ControllerOf(derivedPanel->Handle()), nullptr);
  EXPECT_EQ(ControllerOf(derivedButton->Handle()), nullptr);

  // OnSkinControl keeps one control native while its form is skinned.
  controller_->OnSkinControl = [&](TObject*, TWinControl* control, bool& useSkin) {
    if (control == panel) useSkin = false;
  };
  UpdateAllControllers();
  EXPECT_FALSE(ControllerOf(panel->Handle())->IsHooked());
  EXPECT_TRUE(ControllerOf(button->Handle())->IsHooked());
}

// Windows that are not the framework's (here a class of our own, as a
// common dialog or a rich edit would be) are asked whether they opt out,
// like every window as it is created, and then get no controller and no
// other skin message.
std::vector<UINT> foreignSkinMessages;
LRESULT CALLBACK ForeignProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= 0x8113 && msg <= 0x8118) foreignSkinMessages.push_back(msg);
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

TEST_F(SkinnedForms, ForeignWindowsAreAskedAndLeftAlone) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ForeignProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QeForeignWindow";
  RegisterClassA(&wc);
  foreignSkinMessages.clear();
  HWND foreign = CreateWindowExA(0, "QeForeignWindow", "Foreign", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                 120, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_TRUE(foreign);
  PumpMessages();
  EXPECT_EQ(ControllerOf(foreign), nullptr);
  EXPECT_EQ(foreignSkinMessages, std::vector<UINT>{vdSkinOptOutMessage});
  DestroyWindow(foreign);
  UnregisterClassA("QeForeignWindow", wc.hInstance);
}

// Records the messages a form's window receives.
struct TRecorder {
  explicit TRecorder(TControl* control) {
    hook = vxGetWindowProcController()->HookControlWindowProc(control, [this](TMessage& m) {
      messages.push_back(m);
      if (m.Msg == WM_CLOSE) {
        ++closes;
        m.Result = 0;
        return;
      }
      vxCallPreviousWindowProc(hook, m);
    });
  }
  ~TRecorder() { vxGetWindowProcController()->UnhookWindowProc(hook); }
  bool Saw(UINT msg, WPARAM wParam) const {
    for (const TMessage& m : messages)
      if (m.Msg == msg && (m.WParam & 0xFFF0) == wParam) return true;
    return false;
  }
  bool SawMessage(UINT msg) const {
    for (const TMessage& m : messages)
      if (m.Msg == msg) return true;
    return false;
  }
  TvxWindowProcLinkedObject* hook = nullptr;
  std::vector<TMessage> messages;
  int closes = 0;
};

void ClickAt(TPoint p) {
  SetCursorPos(p.X, p.Y);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

TPoint CloseButtonCentre(TvdSkinFormController* c) {
  TvdSkinFormIconInfo* close = c->NonClientInfo()->Icons().Find(fitClose);
  EXPECT_NE(close, nullptr);
  if (!close) return {};
  const TRect r = c->NonClientInfo()->WindowToScreen(close->Bounds);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// While the skin is active it keeps the messages it answers and leaves the
// others to the window's procedure: its private messages, the hit test
// over its own frame, and nothing of a click or right click it has no use
// for.
TEST_F(SkinnedForms, TheSkinKeepsTheMessagesItAnswersAndLeavesTheOthers) {
  auto form = MakeForm();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  RECT w{};
  GetWindowRect(form->Handle(), &w);
  const TPoint client = form->ClientToScreen(TPoint(300, 200));
  const LPARAM onCaption = MAKELPARAM(w.left + 60, w.top + 10), inClient = MAKELPARAM(client.X, client.Y);
  const struct {
    const char* what;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool handledBySkin, handledAsPrivate;
  } cases[] = {
      {"redraw", vdSkinRedrawMessage, 0, 0, true, true},
      {"caption text", vdSkinRefreshMDIFrameMessage, 0, 0, true, true},
      {"size state", vdSkinUpdateSizeStateMessage, 0, 0, true, true},
      {"a message of the program's own", WM_APP + 1, 0, 0, false, false},
      {"a paint", WM_PAINT, 0, 0, false, false},
      {"hit test on the caption", WM_NCHITTEST, 0, onCaption, true, false},
      {"hit test in the client area", WM_NCHITTEST, 0, inClient, false, false},
      {"right click in the client area", WM_CONTEXTMENU, WPARAM(form->Handle()), inClient, false, false},
      {"release with no button pressed", WM_NCLBUTTONUP, HTCAPTION, onCaption, false, false},
      {"erase without a DC", WM_ERASEBKGND, 0, 0, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TMessage m{};
    m.Msg = k.msg;
    m.WParam = k.wParam;
    m.LParam = k.lParam;
    EXPECT_EQ(c->HandlePrivateMessage(m), k.handledAsPrivate);
    m.Result = 0;
    EXPECT_EQ(c->HandleSkinMessage(m), k.handledBySkin);
  }
  TMessage hit{};
  hit.Msg = WM_NCHITTEST;
  hit.LParam = onCaption;
  c->HandleSkinMessage(hit);
  EXPECT_EQ(hit.Result, HTCAPTION);
  EXPECT_EQ(SendMessageA(form->Handle(), WM_NCHITTEST, 0, inClient), HTCLIENT);
}

// A maximized form overhangs its monitor by the system's frame: its region
// ends at the monitor's edges, unless the form has size limits, when it is
// the whole window.
TEST_F(SkinnedForms, AMaximizedFormsRegionEndsAtTheMonitorUnlessItHasSizeLimits) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "with size limits" : "without size limits");
    auto form = MakeForm(false);
    if (limited) form->Constraints()->SetMinWidth(100);
    form->Show();
    ShowWindow(form->Handle(), SW_MAXIMIZE);
    PumpMessages();
    TvdSkinFormController* c = FormController(form.get());
    ASSERT_TRUE(c && c->RegionApplied());
    RECT w{}, box{};
    GetWindowRect(form->Handle(), &w);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(form->Handle(), region), ERROR);
    GetRgnBox(region, &box);
    DeleteObject(region);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(form->Handle(), MONITOR_DEFAULTTONEAREST), &mi);
    ASSERT_LT(w.left, mi.rcMonitor.left);  // the maximized window overhangs
    const RECT whole{0, 0, w.right - w.left, w.bottom - w.top};
    const RECT monitor{mi.rcMonitor.left - w.left, mi.rcMonitor.top - w.top, mi.rcMonitor.right - w.left,
                       mi.rcMonitor.bottom - w.top};
    const RECT expected = limited ? whole : monitor;
    EXPECT_EQ(TRect(box), TRect(expected));
  }
}

TEST_F(SkinnedForms, ClickOnTheCloseButtonSendsCloseUnlessItIsDisabled) {
  auto form = MakeForm();
  SetForegroundWindow(form->Handle());
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  {
    TRecorder recorder(form.get());
    ClickAt(CloseButtonCentre(c));
    ASSERT_TRUE(PumpUntil([&] { return recorder.SawMessage(WM_NCLBUTTONUP); }));
    PumpMessages();
    EXPECT_TRUE(recorder.Saw(WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_EQ(recorder.closes, 1);
  }
  {
    EnableMenuItem(GetSystemMenu(form->Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    c->CalculateNonClient();
    TRecorder recorder(form.get());
    ClickAt(CloseButtonCentre(c));
    ASSERT_TRUE(PumpUntil([&] { return recorder.SawMessage(WM_NCLBUTTONUP); }));
    PumpMessages();
    EXPECT_FALSE(recorder.Saw(WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_EQ(recorder.closes, 0);
  }
}

// The close button is disabled exactly while the system menu's close item
// is greyed; an item only disabled leaves it enabled.
TEST_F(SkinnedForms, TheCloseButtonFollowsTheGreyedCloseItem) {
  auto form = MakeForm();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  HMENU menu = GetSystemMenu(form->Handle(), FALSE);
  const struct {
    UINT Flags;
    bool Enabled;
  } cases[] = {{MF_DISABLED, true}, {MF_GRAYED, false}, {MF_ENABLED, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Flags);
    EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | k.Flags);
    c->CalculateNonClient();
    EXPECT_EQ(c->NonClientInfo()->Layout().IsIconEnabled(fitClose), k.Enabled);
  }
}

// A caption button pressed and released elsewhere (on the caption, on
// another button) commands nothing.
TEST_F(SkinnedForms, ACaptionButtonReleasedElsewhereCommandsNothing) {
  auto form = MakeForm();
  SetForegroundWindow(form->Handle());
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  TvdSkinFormIconInfo* maximize = c->NonClientInfo()->Icons().Find(fitMaximize);
  ASSERT_NE(maximize, nullptr);
  const TRect m = c->NonClientInfo()->WindowToScreen(maximize->Bounds);
  RECT w{};
  GetWindowRect(form->Handle(), &w);
  const struct {
    const char* what;
    TPoint at;
  } releases[] = {
      {"on the caption", TPoint(w.left + 60, w.top + 10)},
      {"on another button", TPoint((m.Left + m.Right) / 2, (m.Top + m.Bottom) / 2)},
  };
  for (const auto& release : releases) {
    SCOPED_TRACE(release.what);
    TRecorder recorder(form.get());
    real_input::MouseAt(CloseButtonCentre(c), MOUSEEVENTF_LEFTDOWN);
    real_input::Pump();
    ASSERT_EQ(c->NonClientInfo()->Icons().PressedIcon, c->NonClientInfo()->Icons().Find(fitClose));
    real_input::MouseAt(release.at);
    real_input::Pump();
    real_input::MouseAt(release.at, MOUSEEVENTF_LEFTUP);
    real_input::Pump();
    PumpMessages();
    EXPECT_FALSE(recorder.Saw(WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_FALSE(recorder.Saw(WM_SYSCOMMAND, SC_MAXIMIZE));
    EXPECT_EQ(recorder.closes, 0);
    EXPECT_FALSE(IsZoomed(form->Handle()));
  }
  real_input::MouseTo(TPoint(1, 1), false);
  PumpMessages();
}

// A caption button is hot while the mouse is over it; the layout a paint
// recalculates keeps the state the mouse left, hot or not.
TEST_F(SkinnedForms, CaptionButtonIsHotWhileTheMouseIsOverIt) {
  auto form = MakeForm();
  SetForegroundWindow(form->Handle());
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  TvdSkinFormIconInfoList& icons = c->NonClientInfo()->Icons();
  const auto repaint = [&] {
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
  };
  real_input::MouseTo(CloseButtonCentre(c), false);
  ASSERT_TRUE(PumpUntil([&] { return icons.HotIcon == icons.Find(fitClose); }));
  repaint();
  EXPECT_EQ(icons.HotIcon, icons.Find(fitClose));
  EXPECT_EQ(icons.Find(fitClose)->State, esHot);
  real_input::MouseTo(form->ClientToScreen(TPoint(300, 200)), false);
  ASSERT_TRUE(PumpUntil([&] { return icons.HotIcon == nullptr; }));
  repaint();
  EXPECT_EQ(icons.HotIcon, nullptr);
  EXPECT_EQ(icons.Find(fitClose)->State, esNormal);
  real_input::MouseTo(TPoint(1, 1), false);
  PumpMessages();
}

// The non-client info's operations are the hooks of its calculation: a
// descendant that measures the caption text, chooses the caption buttons
// or sizes them otherwise moves what the calculation lays out from them.
TEST_F(SkinnedForms, ADescendantInfoLaysOutWhatItsOperationsSay) {
  class TOwnMeasuresInfo : public TvdSkinFormNonClientAreaInfo {
   public:
    using TvdSkinFormNonClientAreaInfo::TvdSkinFormNonClientAreaInfo;
    int CalculateTextHeight() const override { return 9; }
    TvdSkinFormIconTypes GetVisibleIcons() const override { return (1u << fitSystemMenu) | (1u << fitClose); }
    void GetSystemIconSize(bool, TSize& size) const override { size = {5, 5}; }
    void CalculateButtonSize(const TRect&, TvdSkinElement*, TSize& size) const override { size = {11, 7}; }
  };
  auto form = MakeForm();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  TvdSkinFormNonClientAreaInfo* own = c->NonClientInfo();
  own->Calculate();
  TOwnMeasuresInfo info(c);
  info.Calculate();

  // The form's own info: a sizeable form's four buttons, the text as high
  // as the caption font writes it.
  EXPECT_EQ(own->Icons().Count(), 4);
  EXPECT_NE(own->Layout().CaptionTextRect().Height(), 9);
  // The descendant's: two buttons of its sizes, each centred in where it
  // reacts, the close button at the right end of the caption's content.
  EXPECT_EQ(info.Layout().CaptionTextRect().Height(), 9);
  ASSERT_EQ(info.Icons().Count(), 2);
  const TvdSkinFormIconInfo* icon = info.Icons().Find(fitSystemMenu);
  const TvdSkinFormIconInfo* close = info.Icons().Find(fitClose);
  ASSERT_TRUE(icon && close);
  EXPECT_EQ(icon->HitBounds.Width(), 5);
  EXPECT_EQ(icon->Bounds.Width(), 5);
  EXPECT_EQ(icon->Bounds.Height(), 5);
  EXPECT_EQ(close->HitBounds.Width(), 11);
  EXPECT_EQ(close->Bounds.Width(), 11);
  EXPECT_EQ(close->Bounds.Height(), 7);
  EXPECT_EQ(close->HitBounds.Right, own->Icons().Find(fitClose)->HitBounds.Right);
  EXPECT_EQ(close->Bounds.Top - close->HitBounds.Top, close->HitBounds.Bottom - close->Bounds.Bottom);
  // The caption text starts past the narrower window icon and ends short
  // of the narrower close button.
  EXPECT_LT(info.Layout().CaptionTextRect().Left, own->Layout().CaptionTextRect().Left);
  EXPECT_GT(info.Layout().CaptionTextRect().Right, own->Layout().CaptionTextRect().Right);
  // Hit-testing follows the descendant's buttons.
  const TPoint onClose = vxRectCenterPoint(info.WindowToScreen(close->HitBounds));
  EXPECT_EQ(info.HitTest(onClose, 0), HTCLOSE);
  const TRect ownMaximize = own->Icons().Find(fitMaximize)->HitBounds;
  EXPECT_EQ(info.HitTest(vxRectCenterPoint(info.WindowToScreen(ownMaximize)), 0), HTCAPTION);
}

TEST_F(SkinnedForms, InactiveFormPaintsItsCaptionInactive) {
  auto form = MakeForm();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  SendMessageA(form->Handle(), WM_NCACTIVATE, TRUE, 0);
  const driver::Picture active = driver::PrintedPicture(form->Handle(), WM_PRINT, PRF_NONCLIENT);
  SendMessageA(form->Handle(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_FALSE(c->NonClientInfo()->Active());
  TvdSkinFormIconInfoList& icons = c->NonClientInfo()->Icons();
  ASSERT_GT(icons.Count(), 0);
  for (int i = 0; i < icons.Count(); ++i) EXPECT_EQ(icons.Items(i)->State, esActiveDisabled);
  const driver::Picture inactive = driver::PrintedPicture(form->Handle(), WM_PRINT, PRF_NONCLIENT);
  const TRect caption = c->NonClientInfo()->Layout().FramePart(fsCaption);
  ASSERT_FALSE(caption.IsEmpty());
  EXPECT_GT(DifferingPixels(active, inactive, caption), caption.Width() * caption.Height() / 10);
  // A person tells the two apart by the title too: the inactive one is
  // dimmed, not the active one's white on a ground a few levels lighter,
  // and both read on their captions.
  const TRect title = vxInflatedRect(c->NonClientInfo()->Layout().CaptionTextRect(), 0, -1);
  const auto brightestInk = [&](const driver::Picture& picture) {
    double brightest = 0;
    for (int y = title.Top; y < title.Bottom; ++y)
      for (int x = title.Left; x < title.Right; ++x)
        brightest = std::max(brightest, colorcontrast::Luminance(picture.At(x, y)));
    return brightest;
  };
  EXPECT_GT(brightestInk(active) + 0.05, 1.3 * (brightestInk(inactive) + 0.05));
  for (const driver::Picture* picture : {&active, &inactive})
    EXPECT_GE(colorcontrast::Read(*picture, title.Left, title.Top, title.Right, title.Bottom).Contrast,
              colorcontrast::kNormalText);
  // The caption is composed on a bitmap kept from one paint to the next:
  // active again, it is the same pixels, its translucent parts not laid
  // over what the inactive paint left there.
  SendMessageA(form->Handle(), WM_NCACTIVATE, TRUE, 0);
  const driver::Picture again = driver::PrintedPicture(form->Handle(), WM_PRINT, PRF_NONCLIENT);
  EXPECT_EQ(DifferingPixels(active, again, caption), 0);
}

// BorderWidth rings the client area with the skin's content look: beside
// the client's left edge, the ring shows what the client's background
// shows just inside it.
TEST_F(SkinnedForms, BorderWidthRingShowsTheContentLook) {
  auto form = MakeForm();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  const TRect client = form->ClientRect();
  form->SetBorderWidth(8);
  PumpMessages();
  EXPECT_EQ(c->NonClientInfo()->Layout().Facts().BorderWidth, 8);
  EXPECT_EQ(form->ClientRect(), TRect(0, 0, client.Width() - 16, client.Height() - 16));
  RECT frame{};
  GetWindowRect(form->Handle(), &frame);
  const TPoint origin = form->ClientToScreen(TPoint(0, 0));
  const int left = origin.X - frame.left, top = origin.Y - frame.top;
  const driver::Picture picture =
      driver::PrintedPicture(form->Handle(), WM_PRINT, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  for (int y : {top + 100, top + 200}) {
    EXPECT_EQ(picture.At(left - 4, y), picture.At(left + 4, y)) << y;
    EXPECT_EQ(picture.At(left - 1, y), picture.At(left + 1, y)) << y;
  }
}

// A right-to-left panel draws its left-aligned caption at its right: the
// caption rows of the two directions differ on both halves of the panel.
TEST_F(SkinnedForms, RightToLeftPanelCaptionStandsAtTheRight) {
  auto form = MakeForm();
  panel->SetAlignment(taLeftJustify);
  auto row = [&] {
    const driver::Picture picture = driver::PrintedPicture(panel->Handle(), WM_PRINTCLIENT, PRF_CLIENT);
    std::vector<uint32_t> pixels;
    for (int x = 0; x < picture.Width; ++x) pixels.push_back(picture.At(x, picture.Height / 2));
    return pixels;
  };
  const std::vector<uint32_t> ltr = row();
  panel->SetBiDiMode(bdRightToLeft);
  const std::vector<uint32_t> rtl = row();
  ASSERT_EQ(ltr.size(), rtl.size());
  bool left = false, right = false;
  for (size_t x = 0; x < ltr.size(); ++x)
    if (ltr[x] != rtl[x]) (x < ltr.size() / 2 ? left : right) = true;
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
}

// A right-to-left form keeps its skinned caption as drawn from the left:
// the buttons stay at the right, and a real click on the close button
// there closes the form.
TEST_F(SkinnedForms, RightToLeftFormKeepsItsCaption) {
  auto form = MakeForm();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  RECT frame{};
  GetWindowRect(form->Handle(), &frame);
  const int middle = (frame.left + frame.right) / 2;
  form->SetBiDiMode(bdRightToLeft);
  PumpMessages();
  const TPoint close = CloseButtonCentre(c);
  EXPECT_GT(close.X, middle);

  SetForegroundWindow(form->Handle());
  TRecorder recorder(form.get());
  ClickAt(close);
  ASSERT_TRUE(PumpUntil([&] { return recorder.SawMessage(WM_NCLBUTTONUP); }));
  PumpMessages();
  EXPECT_TRUE(recorder.Saw(WM_SYSCOMMAND, SC_CLOSE));
  EXPECT_EQ(recorder.closes, 1);

  // Its vertical scroll bar stands at the client's left, where the system
  // looks for it too.
  SetWindowLongA(form->Handle(), GWL_STYLE, GetWindowLongA(form->Handle(), GWL_STYLE) | WS_VSCROLL);
  SetScrollRange(form->Handle(), SB_VERT, 0, 100, FALSE);
  SetWindowPos(form->Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  PumpMessages();
  const TPoint origin = form->ClientToScreen(TPoint(0, 0));
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(origin.X - frame.left, c->NonClientInfo()->Layout().Borders().Left + bar);
  const int y = origin.Y + 40;
  EXPECT_EQ(SendMessageA(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(origin.X - bar / 2, y)), HTVSCROLL);
  EXPECT_EQ(SendMessageA(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(origin.X + form->ClientWidth() - 2, y)), HTCLIENT);
}

// An MDI frame's activation reaches its active child: the child's caption
// turns inactive and active with the frame's.
TEST_F(SkinnedForms, AnMdiFramesActivationReachesItsActiveChild) {
  TMdiForm frame(nullptr);
  frame.SetBounds(40, 40, 640, 440);
  frame.Show();
  TMdiChildForm child(nullptr, &frame);
  child.Show();
  PumpMessages();
  ASSERT_EQ(frame.ActiveMDIChild(), &child);
  TvdSkinFormController* c = FormController(&child);
  ASSERT_TRUE(c && c->IsHooked());
  SendMessageA(frame.Handle(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_FALSE(c->NonClientInfo()->Active());
  SendMessageA(frame.Handle(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_TRUE(c->NonClientInfo()->Active());
}

// The MDI client takes the frame's painter and the children take the
// client's: the children's frames are painted in the frame's skin, and go
// back to the system's frames when the skin goes.
TEST_F(SkinnedForms, MdiChildrenArePaintedWithTheFramesSkin) {
  TMdiForm frame(nullptr);
  frame.SetBounds(40, 40, 640, 440);
  frame.SetCaption("Frame");
  frame.Show();
  PumpMessages();
  std::vector<std::unique_ptr<TMdiChildForm>> children;
  for (const char* caption : {"One", "Two", "Three"}) {
    children.push_back(std::make_unique<TMdiChildForm>(nullptr, &frame));
    children.back()->SetCaption(caption);
    children.back()->Show();
  }
  frame.Tile();
  PumpMessages();
  TvdSkinWinController* frameController = ControllerOf(frame.Handle());
  TvdSkinWinController* client = ControllerOf(frame.ClientHandle());
  ASSERT_TRUE(frameController && client);
  ASSERT_NE(frameController->GetSkinPainter(), nullptr);
  EXPECT_EQ(client->ParentController(), frameController);
  std::vector<driver::Picture> skinned;
  for (auto& child : children) {
    TvdSkinFormController* c = FormController(child.get());
    ASSERT_TRUE(c && c->IsHooked());
    EXPECT_EQ(c->ParentController(), client);
    EXPECT_EQ(c->GetSkinPainter(), frameController->GetSkinPainter());
    skinned.push_back(driver::PrintedPicture(child->Handle(), WM_PRINT, PRF_NONCLIENT));
  }
  // An MDI child is layered as its frame is.
  EXPECT_FALSE(FormController(children[0].get())->NonClientInfo()->IsLayered());
  frame.SetAlphaBlend(true);
  EXPECT_TRUE(FormController(&frame)->NonClientInfo()->IsLayered());
  EXPECT_TRUE(FormController(children[0].get())->NonClientInfo()->IsLayered());
  frame.SetAlphaBlend(false);
  const TRect caption = FormController(children[0].get())->NonClientInfo()->Layout().FramePart(fsCaption);
  ASSERT_FALSE(caption.IsEmpty());
  controller_->SetSkinName("NoSuchSkin");
  PumpMessages();
  for (size_t i = 0; i < children.size(); ++i) {
    const driver::Picture system = driver::PrintedPicture(children[i]->Handle(), WM_PRINT, PRF_NONCLIENT);
    EXPECT_GT(DifferingPixels(skinned[i], system, caption), caption.Width() * caption.Height() / 2) << i;
  }
  children.clear();
}

// A frame class with a button, placed twice on a form: each copy is a
// window of the frame's own class with a frame controller that takes the
// form's painter and paints the frame's background with the skin.
class TAddressFrame : public TFrame {
 public:
  explicit TAddressFrame(TComponent* owner) : TFrame(owner) {
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetBounds(10, 10, 90, 26);
    button->SetCaption("&Parcourir");
  }
  const char* ClassName() const override { return "TAddressFrame"; }
};

TEST_F(SkinnedForms, AFramePlacedTwiceIsSkinnedByTheFrameController) {
  auto form = MakeForm(false);
  TAddressFrame* frames[2];
  for (int i = 0; i < 2; ++i) {
    frames[i] = new TAddressFrame(form.get());
    frames[i]->SetParent(form.get());
    frames[i]->SetBounds(240, 20 + i * 110, 140, 100);
  }
  form->Show();
  PumpMessages();
  TvdSkinWinController* formController = ControllerOf(form->Handle());
  ASSERT_NE(formController->GetSkinPainter(), nullptr);
  for (TAddressFrame* frame : frames) {
    char name[64];
    GetClassNameA(frame->Handle(), name, sizeof name);
    EXPECT_STREQ(name, "TAddressFrame");
    auto* c = dynamic_cast<TvdSkinFrameController*>(ControllerOf(frame->Handle()));
    ASSERT_TRUE(c && c->IsHooked());
    EXPECT_EQ(c->ParentController(), formController);
    EXPECT_EQ(c->GetSkinPainter(), formController->GetSkinPainter());
    auto* button = static_cast<TWinControl*>(frame->Controls(0));
    EXPECT_TRUE(dynamic_cast<TvdSkinButtonController*>(ControllerOf(button->Handle())));
  }
  // The frame's background is the skin's form content, as the form's is.
  RECT f, r;
  GetWindowRect(form->Handle(), &f);
  GetWindowRect(frames[1]->Handle(), &r);
  const int x = r.left - f.left, y = r.top - f.top + 80;
  const driver::Picture skinned = driver::CaptureWindow(form->Handle());
  EXPECT_EQ(skinned.At(x + 120, y), skinned.At(x - 5, y));
  controller_->SetSkinName("NoSuchSkin");
  PumpMessages();
  const driver::Picture system = driver::CaptureWindow(form->Handle());
  EXPECT_NE(system.At(x + 120, y), skinned.At(x + 120, y));
}

// A child window's menu handle is its identifier, and the system takes an
// identifier whose number is a live menu's handle for that menu. A frame
// whose identifier is such a number still has no menu bar.
TEST_F(SkinnedForms, AFramesIdentifierIsNeverTakenForAMenu) {
  auto form = MakeForm(false);
  auto* frame = new TAddressFrame(form.get());
  frame->SetParent(form.get());
  frame->SetBounds(240, 20, 140, 100);
  form->Show();
  PumpMessages();
  auto* c = dynamic_cast<TvdSkinFrameController*>(ControllerOf(frame->Handle()));
  ASSERT_TRUE(c && c->IsHooked());
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1, "&Fichier");
  SetWindowLongPtrA(frame->Handle(), GWLP_ID, LONG_PTR(LOWORD(UINT_PTR(menu))));
  EXPECT_LE(GetWindowLongPtrA(frame->Handle(), GWLP_ID), 0xFFFF);
  ASSERT_TRUE(IsMenu(GetMenu(frame->Handle())));
  c->CalculateNonClient();
  EXPECT_FALSE(c->NonClientInfo()->Layout().Facts().HasMenu);
  EXPECT_EQ(c->NonClientInfo()->Layout().Facts().MenuHeight, 0);
  DestroyMenu(menu);
}

// A window that keeps its vertical scroll bar on the left (as one read from
// the right does) has it there for the system, which hit-tests and scrolls
// it; the skin draws it at the same place.
TEST_F(SkinnedForms, ALeftScrollBarIsDrawnWhereTheSystemHasIt) {
  auto form = MakeForm();
  HWND wnd = form->Handle();
  SetWindowLongA(wnd, GWL_STYLE, GetWindowLongA(wnd, GWL_STYLE) | WS_VSCROLL);
  SetWindowLongA(wnd, GWL_EXSTYLE, GetWindowLongA(wnd, GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
  SetScrollRange(wnd, SB_VERT, 0, 100, FALSE);
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  PumpMessages();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  c->CalculateNonClient();
  ASSERT_TRUE(c->NonClientInfo()->ScrollBars().Present[vdSkinScrollVert]);
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(wnd, OBJID_VSCROLL, &info));
  EXPECT_EQ(c->NonClientInfo()->WindowToScreen(c->NonClientInfo()->ScrollBars().Bars[vdSkinScrollVert]),
            TRect(info.rcScrollBar));
}

// The style tests of the non-client info: the window state from the last
// calculation, the client edge read from the window itself, the parent
// window and the form's size limits.
TEST_F(SkinnedForms, TheNonClientInfoTestsTheWindowsStyles) {
  auto form = MakeForm();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  TvdSkinFormNonClientAreaInfo* info = c->NonClientInfo();
  HWND wnd = form->Handle();
  EXPECT_FALSE(info->HasParent());
  EXPECT_FALSE(info->HasSizeConstraints());
  form->Constraints()->SetMaxHeight(500);
  EXPECT_TRUE(info->HasSizeConstraints());
  EXPECT_FALSE(info->HasClientEdge());
  SetWindowLongA(wnd, GWL_EXSTYLE, GetWindowLongA(wnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  EXPECT_TRUE(info->HasClientEdge());
  const struct {
    int Show, State;
  } states[] = {{SW_MINIMIZE, 1}, {SW_RESTORE, 0}, {SW_MAXIMIZE, 2}};
  for (const auto& k : states) {
    ShowWindow(wnd, k.Show);
    PumpMessages();
    c->CalculateNonClient();
    EXPECT_EQ(info->WindowState(), k.State) << k.Show;
  }
  auto* frame = new TAddressFrame(form.get());
  frame->SetParent(form.get());
  frame->HandleNeeded();
  auto* fc = dynamic_cast<TvdSkinFormController*>(ControllerOf(frame->Handle()));
  ASSERT_NE(fc, nullptr);
  EXPECT_TRUE(fc->NonClientInfo()->HasParent());
}

TEST_F(SkinnedForms, APanelWithTheParentsBackgroundShowsTheFormInItsCorners) {
  // A panel that takes its parent's background has the form's face behind
  // the skin's rounded corners.
  auto form = MakeForm();
  panel->SetParentBackground(true);
  PumpMessages();
  RECT f, p;
  GetWindowRect(form->Handle(), &f);
  GetWindowRect(panel->Handle(), &p);
  const driver::Picture shown = driver::CaptureWindow(form->Handle());
  const int left = p.left - f.left, top = p.top - f.top, right = p.right - f.left - 1, bottom = p.bottom - f.top - 1;
  const uint32_t face = shown.At(left - 2, top + 10);
  auto alike = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 24) return false;
    return true;
  };
  for (const POINT corner : {POINT{left, top}, POINT{right, top}, POINT{left, bottom}, POINT{right, bottom}})
    EXPECT_TRUE(alike(shown.At(corner.x, corner.y), face))
        << std::hex << shown.At(corner.x, corner.y) << " at " << std::dec << corner.x << ", " << corner.y;
}

TEST_F(SkinnedForms, ButtonLookFollowsBMSetState) {
  auto form = MakeForm();
  auto* c = dynamic_cast<TvdSkinButtonController*>(ControllerOf(button->Handle()));
  ASSERT_TRUE(c && c->IsHooked());
  SetCursorPos(0, 0);
  SendMessageA(button->Handle(), BM_SETSTATE, FALSE, 0);
  const TvxButtonState before = c->ButtonViewInfo()->State;
  EXPECT_TRUE(before == vxbsNormal || before == vxbsDefault);
  const driver::Picture normal = driver::PrintedPicture(button->Handle(), WM_PAINT, 0);
  SendMessageA(button->Handle(), BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(c->ButtonViewInfo()->State, vxbsPressed);
  const driver::Picture pressed = driver::PrintedPicture(button->Handle(), WM_PAINT, 0);
  EXPECT_GT(DifferingPixels(normal, pressed, {0, 0, normal.Width, normal.Height}), 0);
  SendMessageA(button->Handle(), BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(c->ButtonViewInfo()->State, before);
  // A disabled button is drawn disabled whatever else happens.
  button->SetEnabled(false);
  SendMessageA(button->Handle(), BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(c->ButtonViewInfo()->State, vxbsDisabled);
}

// A button looks default as the focus decides: a focused button is the
// default one, with the focus elsewhere the form's Default button is; until
// the focus first changes no button looks default.
TEST_F(SkinnedForms, TheFocusDecidesWhichButtonLooksDefault) {
  auto form = MakeForm(false);
  auto* defaultButton = new TButton(form.get());
  defaultButton->SetDefault(true);
  defaultButton->SetParent(form.get());
  defaultButton->SetBounds(120, 20, 90, 28);
  defaultButton->HandleNeeded();
  auto* c = dynamic_cast<TvdSkinButtonController*>(ControllerOf(defaultButton->Handle()));
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->ButtonViewInfo()->IsDefault);
  form->Show();
  PumpMessages();
  edit->SetFocus();
  PumpMessages();
  EXPECT_TRUE(c->ButtonViewInfo()->IsDefault);
  button->SetFocus();
  PumpMessages();
  EXPECT_FALSE(c->ButtonViewInfo()->IsDefault);
  defaultButton->SetFocus();
  PumpMessages();
  EXPECT_TRUE(c->ButtonViewInfo()->IsDefault);
}

// A skin painter over a skin made here, whose "Button" is a solid face.
class TMadeButtonSkinPainter : public TvdSkinLookAndFeelPainter {
 public:
  TMadeButtonSkinPainter(TColor face, TColor text) {
    auto skin = std::make_unique<TvdSkin>("Made");
    TvdSkinElement* button = skin->AddGroup("Common")->AddElement("Button");
    button->SetColor(face);
    button->SetTextColor(text);
    data_ = std::make_unique<TvdSkinLookAndFeelPainterInfo>(std::move(skin));
  }
  TvdSkinLookAndFeelPainterInfo* GetPainterData() const override { return data_.get(); }

 private:
  std::unique_ptr<TvdSkinLookAndFeelPainterInfo> data_;
};

// A skinned button writes its caption in the colour the skin painter gives
// for its state, whatever that colour is: the skin's button text colour,
// here clDefault, which the canvas draws as it draws that value.
TEST_F(SkinnedForms, AButtonCaptionTakesTheSkinsTextColourAsItIs) {
  const TMadeButtonSkinPainter painter(0x00FF00, clDefault);
  ASSERT_EQ(painter.ButtonGlyphColor(vxbsNormal, clDefault), clDefault);
  auto form = MakeForm();
  edit->SetFocus();
  PumpMessages();
  auto* c = dynamic_cast<TvdSkinButtonController*>(ControllerOf(button->Handle()));
  ASSERT_TRUE(c && c->IsHooked());
  c->SetParentController(nullptr);
  c->SetSkinPainter(&painter);
  button->SetCaption("WWWWWW");
  const driver::Picture picture = driver::PrintedPicture(button->Handle(), WM_PAINT, 0);
  const auto pixel = [](COLORREF rgb) {
    return uint32_t(GetRValue(rgb)) << 16 | uint32_t(GetGValue(rgb)) << 8 | GetBValue(rgb);
  };
  const uint32_t drawn = pixel(ColorToRGB(clDefault)), face = pixel(RGB(0, 255, 0));
  ASSERT_NE(drawn, face);
  int text = 0, other = 0;
  for (int y = 4; y < picture.Height - 4; ++y)
    for (int x = 4; x < picture.Width - 4; ++x) {
      const uint32_t at = picture.At(x, y) & 0xFFFFFF;
      if (at == drawn)
        ++text;
      else if (at != face)
        ++other;
    }
  EXPECT_GT(text, 20);
  EXPECT_LT(other, text);
  c->SetSkinPainter(nullptr);
  UpdateAllControllers();
}

// While a bar's thumb is dragged, the window's own procedure draws that bar
// and the skin leaves it alone; any other scroll ends the tracking.
TEST_F(SkinnedForms, TheDraggedScrollBarIsTrackedUntilTheScrollEnds) {
  auto form = MakeForm();
  TvdSkinFormController* c = FormController(form.get());
  ASSERT_TRUE(c && c->IsHooked());
  const struct {
    UINT Msg;
    WORD Code;
    int Tracked;
  } steps[] = {
      {WM_HSCROLL, SB_THUMBTRACK, vdSkinScrollHorz}, {WM_HSCROLL, SB_ENDSCROLL, vdSkinScrollNone},
      {WM_VSCROLL, SB_THUMBTRACK, vdSkinScrollVert}, {WM_VSCROLL, SB_LINEDOWN, vdSkinScrollNone},
  };
  for (const auto& step : steps) {
    SendMessageA(form->Handle(), step.Msg, MAKEWPARAM(step.Code, 0), 0);
    EXPECT_EQ(c->NonClientInfo()->TrackedScrollBar, step.Tracked) << step.Msg << " " << step.Code;
  }
}

// The default non-client handling runs with WS_VISIBLE taken away (so that
// the system does not paint its own caption); the window must come out of
// it visible.
TEST_F(SkinnedForms, DefaultNonClientHandlingLeavesTheWindowVisible) {
  auto form = MakeForm();
  TForm child(nullptr);
  child.SetParent(panel);
  child.SetBounds(0, 0, 150, 60);
  child.Show();
  PumpMessages();
  ASSERT_TRUE(ControllerOf(child.Handle()) && ControllerOf(child.Handle())->IsHooked());
  for (WPARAM active : {FALSE, TRUE}) {
    SendMessageA(child.Handle(), WM_NCACTIVATE, active, 0);
    EXPECT_TRUE(GetWindowLongA(child.Handle(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(child.Handle()));
  }
  SendMessageA(form->Handle(), WM_INITMENU, WPARAM(GetSystemMenu(form->Handle(), FALSE)), 0);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  // A hidden window stays hidden.
  child.Hide();
  SendMessageA(child.Handle(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_FALSE(GetWindowLongA(child.Handle(), GWL_STYLE) & WS_VISIBLE);
}

// With visual styles the skin draws its own frame and sets the client area
// itself; a top-level form keeps its window's size when the skin comes and
// goes (the frame's refresh moves nothing), and its client area is what
// the frame leaves.
TEST_F(SkinnedForms, ANewFrameKeepsTheFormsWindowSize) {
  if (!std::getenv("QE_THEME_CHILD")) {
    EXPECT_EQ(RunWithLightTheme("SkinnedForms.ANewFrameKeepsTheFormsWindowSize"), 0);
    return;
  }
  ASSERT_TRUE(ThemeChildHasVisualStyles());
  controller_->SetUseSkins(false);
  TForm form(nullptr);
  form.SetBorderStyle(bsDialog);
  form.SetBounds(50, 50, 400, 300);
  form.HandleNeeded();
  auto windowSize = [&] {
    RECT r{};
    GetWindowRect(form.Handle(), &r);
    return TSize{r.right - r.left, r.bottom - r.top};
  };
  auto clientSize = [&] {
    RECT r{};
    GetClientRect(form.Handle(), &r);
    return TSize{r.right, r.bottom};
  };
  ASSERT_EQ(windowSize(), TSize(400, 300));
  controller_->SetUseSkins(true);
  TvdSkinFormController* c = FormController(&form);
  ASSERT_TRUE(c && c->IsHooked());
  ASSERT_TRUE(c->NonClientInfo()->Layout().UsesOwnClientLayout());
  EXPECT_EQ(windowSize(), TSize(400, 300));
  // The Black skin's sides are 4 pixels wide.
  EXPECT_EQ(clientSize().cx, 392);
  controller_->SetUseSkins(false);
  EXPECT_EQ(windowSize(), TSize(400, 300));
  controller_->SetUseSkins(true);
  EXPECT_EQ(windowSize(), TSize(400, 300));
  EXPECT_EQ(clientSize().cx, 392);
}

// The message dialog is a framework form of a standard class: the skin
// gets its frame through a form controller and its buttons through button
// controllers that follow the form's painter, and it paints the client
// background, over which the message label turns transparent. Looked at
// once the dialog waits for input, then answered with Escape.
TEST_F(SkinnedForms, MessageDialogIsSkinnedAsAForm) {
  struct {
    bool Seen = false;
    String ClassName;
    bool FormHooked = false, FormPainted = false, LabelTransparent = false;
    int Buttons = 0, SkinnedButtons = 0;
    uint32_t Background = 0;
  } dialog;
  Application->OnIdle = [&](TObject*, bool&) {
    TCustomForm* modal = Screen->ActiveForm();
    if (dialog.Seen || !modal || !modal->IsModal()) return;
    HWND wnd = modal->Handle();
    dialog.Seen = true;
    dialog.ClassName = driver::WindowClass(wnd);
    TvdSkinWinController* form = ControllerOf(wnd);
    dialog.FormHooked = dynamic_cast<TvdSkinFormController*>(form) && form->IsHooked();
    dialog.FormPainted = form && form->GetSkinPainter() != nullptr;
    for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      ++dialog.Buttons;
      auto* button = dynamic_cast<TvdSkinButtonController*>(ControllerOf(child));
      dialog.SkinnedButtons += button && button->IsHooked() && button->ParentController() == form;
    }
    for (int i = 0; i < modal->ControlCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(modal->Controls(i))) dialog.LabelTransparent = label->Transparent();
    // A pixel of the client area's top-left corner, in the window's picture.
    POINT client{0, 0};
    ClientToScreen(wnd, &client);
    RECT r{};
    GetWindowRect(wnd, &r);
    const driver::Picture shot = driver::PrintedPicture(wnd, WM_PRINT, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    dialog.Background = shot.At(client.x - r.left + 2, client.y - r.top + 2);
    driver::PressKey(driver::FocusedWindow(wnd), VK_ESCAPE);
  };
  const int result = MessageDlg("Etes vous sur de vouloir quitter l'assistant d'installation ?", mtConfirmation, mbYesNo);
  Application->OnIdle = nullptr;
  ASSERT_TRUE(dialog.Seen);
  EXPECT_EQ(result, mrNo);
  EXPECT_EQ(dialog.ClassName, "TMessageForm");
  EXPECT_TRUE(dialog.FormHooked);
  EXPECT_TRUE(dialog.FormPainted);
  EXPECT_EQ(dialog.Buttons, 2);
  EXPECT_EQ(dialog.SkinnedButtons, 2);
  EXPECT_TRUE(dialog.LabelTransparent);
  // The Black skin's client background is dark, where the system's is the
  // light button face.
  const uint32_t c = dialog.Background;
  EXPECT_LT((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF), 3u * 100) << std::hex << c;
}

}  // namespace

namespace {

struct FlatBarCall {
  HWND window;
  BOOL redraw;
};
std::vector<FlatBarCall> flatBarCalls;

int WINAPI RecordFlatPos(HWND window, int bar, int position, BOOL redraw) {
  flatBarCalls.push_back({window, redraw});
  return FlatSB_SetScrollPos(window, bar, position, redraw);
}
int WINAPI RecordFlatInfo(HWND window, int bar, LPSCROLLINFO info, BOOL redraw) {
  flatBarCalls.push_back({window, redraw});
  return FlatSB_SetScrollInfo(window, bar, info, redraw);
}

}  // namespace

// The skins stand in the framework's flat scroll-bar entries: the system
// repaints a window's bars only when the caller asks and no skin draws the
// window. A scroll box on a skinned form sets its bars through them.
TEST_F(SkinnedForms, TheSystemRepaintsFlatScrollBarsOnlyOfWindowsNoSkinDraws) {
  auto form = MakeForm();
  auto* box = Add<TScrollBox>(form.get(), 240, 20, 120, 100);
  box->VertScrollBar()->SetRange(400);
  EXPECT_EQ(FlatSBSetScrollPos, &SkinFlatSBSetScrollPos);
  EXPECT_EQ(FlatSBSetScrollInfo, &SkinFlatSBSetScrollInfo);
  // Recorders under the skins' entries, where the system's were.
  vdRestoreFlatScrollBarEntries();
  const TFlatSBSetScrollPosProc systemPos = FlatSBSetScrollPos;
  const TFlatSBSetScrollInfoProc systemInfo = FlatSBSetScrollInfo;
  FlatSBSetScrollPos = RecordFlatPos;
  FlatSBSetScrollInfo = RecordFlatInfo;
  vdReplaceFlatScrollBarEntries();
  const struct {
    HWND window;
    BOOL asked;
    BOOL passed;
  } cases[] = {
      {form->Handle(), TRUE, FALSE}, {panel->Handle(), TRUE, FALSE}, {box->Handle(), TRUE, -1},
      {box->Handle(), FALSE, FALSE}, {form->Handle(), FALSE, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << driver::WindowClass(c.window) << " asked " << c.asked);
    flatBarCalls.clear();
    FlatSBSetScrollPos(c.window, SB_VERT, 3, c.asked);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    FlatSBSetScrollInfo(c.window, SB_VERT, &info, c.asked);
    ASSERT_EQ(flatBarCalls.size(), 2u);
    for (const FlatBarCall& call : flatBarCalls) {
      EXPECT_EQ(call.window, c.window);
      EXPECT_EQ(call.redraw, c.passed);
    }
  }
  flatBarCalls.clear();
  box->VertScrollBar()->SetPosition(50);
  ASSERT_FALSE(flatBarCalls.empty());
  EXPECT_EQ(flatBarCalls.back().window, box->Handle());
  EXPECT_EQ(GetScrollPos(box->Handle(), SB_VERT), 50);
  // Put back as they were.
  vdRestoreFlatScrollBarEntries();
  EXPECT_EQ(FlatSBSetScrollPos, &RecordFlatPos);
  FlatSBSetScrollPos = systemPos;
  FlatSBSetScrollInfo = systemInfo;
  vdReplaceFlatScrollBarEntries();
}

// A panel a popup edit hosts is the program's own: the skin reaches it
// through the skinned forms, from the form that holds it, wherever it is
// hosted. Its window made on its form or first made inside the popup, the
// open popup shows it in the skin's group panel (the system's face before
// the skin is named), and back on its form it keeps the skin.
TEST_F(SkinnedForms, APanelAPopupEditHostsTakesTheSkin) {
  TvxEditorsModules editors;
  for (const bool madeInThePopup : {false, true}) {
    SCOPED_TRACE(madeInThePopup ? "made in the popup" : "made on its form");
    for (const char* skin : {"NoSuchSkin", "Black"}) {
      SCOPED_TRACE(skin);
      controller_->SetSkinName(skin);
      auto form = MakeForm(false);
      TPanel* hosted = panel;
      if (madeInThePopup) {
        hosted = new TPanel(form.get());
        hosted->SetCaption("Panneau");
        hosted->SetBounds(0, 0, 200, 80);
      }
      hosted->SetVisible(false);
      auto* popupEdit = Add<TvxPopupEdit>(form.get(), 20, 220, 150, 21);
      popupEdit->Properties()->SetPopupControl(hosted);
      popupEdit->PopupWindow()->SetRunsModalLoop(false);
      form->Show();
      PumpMessages();
      popupEdit->SetFocus();
      popupEdit->SetPopupVisible(true);
      ASSERT_TRUE(PumpUntil([&] { return popupEdit->PopupVisible(); }));
      PumpMessages();
      ASSERT_EQ(hosted->Parent(), popupEdit->PopupWindow());
      // The skin's group panel as the panel's own size shows it.
      TBitmap expected;
      expected.SetSize(hosted->Width(), hosted->Height());
      TvxCanvas canvas(expected.Canvas());
      TvxLookAndFeelPainterClass painter = nullptr;
      ASSERT_TRUE(vxGetStylePainterRegistry()->FindPainterByName("Black", painter));
      painter->PaintGroupPanel(&canvas, TRect(0, 0, hosted->Width(), hosted->Height()), false);
      const driver::Picture shown = driver::CaptureWindow(popupEdit->PopupWindow()->Handle());
      RECT p{}, w{};
      GetWindowRect(hosted->Handle(), &p);
      GetWindowRect(popupEdit->PopupWindow()->Handle(), &w);
      const bool skinned = String(skin) == "Black";
      // A column left of the centred caption, top to bottom inside the rim.
      for (int y = 4; y < hosted->Height() - 4; y += 6) {
        const uint32_t at = shown.At(p.left - w.left + 8, p.top - w.top + y);
        const COLORREF want = skinned ? GetPixel(expected.Canvas()->Handle(), 8, y) : ColorToRGB(clBtnFace);
        EXPECT_EQ(at, uint32_t(GetRValue(want)) << 16 | uint32_t(GetGValue(want)) << 8 | GetBValue(want))
            << std::hex << at << " at row " << std::dec << y;
      }
      popupEdit->SetPopupVisible(false);
      ASSERT_TRUE(PumpUntil([&] { return !popupEdit->PopupVisible(); }));
      if (skinned && !madeInThePopup) {
        EXPECT_EQ(hosted->Parent(), form.get());
        EXPECT_NE(ControllerOf(hosted->Handle())->GetSkinPainter(), nullptr) << "back on its form";
      }
      delete popupEdit;
    }
  }
}
