// Sizes and places that follow rules: forms read at another screen
// resolution than they were written at, controls scaled by code, size
// constraints kept by code, alignment and the mouse, docking by dragging a
// control of drag kind dkDock, and the input method a window asks for.
#include <gtest/gtest.h>

#include <imm.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/FormStreams.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Docking.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
}

void ReadInto(const std::vector<uint8_t>& bytes, TComponent& root) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  s.SetPosition(0);
  ReadComponentTree(s, root);
}

class LayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Application->Initialize();
    RegisterControlClasses();
  }
};

// A form laid out at 64 pixels per inch, read on the 96 of this screen:
// one and a half times larger.
std::vector<uint8_t> FormWrittenAt64(bool scaled) {
  TForm form(nullptr);
  form.SetName("Laid");
  form.SetPixelsPerInch(64);
  form.SetScaled(scaled);
  form.SetClientSize(400, 300);
  form.Font()->SetHeight(-10);
  auto* edit = new TEdit(&form);
  edit->SetName("Own");
  edit->SetParent(&form);
  edit->SetBounds(10, 20, 100, 22);
  edit->Font()->SetName("Tahoma");
  edit->Font()->SetHeight(-12);
  auto* panel = new TPanel(&form);
  panel->SetName("Anchored");
  panel->SetParent(&form);
  panel->SetBounds(300, 200, 90, 90);
  panel->SetAnchors(akRight | akBottom);
  panel->Constraints()->SetMaxWidth(120);
  auto* label = new TLabel(&form);
  label->SetName("Inner");
  label->SetParent(panel);
  label->SetBounds(4, 6, 40, 14);
  return testing_support::FormStreamOf(form);
}

TEST_F(LayoutTest, AFormWrittenAtAnotherResolutionIsReadScaledUnlessScaledIsOff) {
  {
    TForm form(nullptr);
    ReadInto(FormWrittenAt64(true), form);
    EXPECT_EQ(form.PixelsPerInch(), Screen->PixelsPerInch());
    EXPECT_EQ(form.ClientWidth(), 600);
    EXPECT_EQ(form.ClientHeight(), 450);
    EXPECT_EQ(form.Font()->Height(), -15);
    auto* edit = static_cast<TEdit*>(form.FindComponent("Own"));
    EXPECT_EQ(edit->BoundsRect(), TRect(15, 30, 165, 63));
    EXPECT_EQ(edit->Font()->Height(), -18);
    EXPECT_EQ(edit->Font()->Name(), "Tahoma");
    // Reading set its font scaling flag; the scaling that followed cleared it.
    EXPECT_FALSE(edit->FontScalingFlag());
    auto* panel = static_cast<TPanel*>(form.FindComponent("Anchored"));
    EXPECT_EQ(panel->BoundsRect(), TRect(450, 300, 585, 435));
    EXPECT_EQ(panel->Constraints()->MaxWidth(), 180);
    // A label that follows its parent's font follows the scaled one.
    auto* label = static_cast<TLabel*>(form.FindComponent("Inner"));
    EXPECT_EQ(label->BoundsRect(), TRect(6, 9, 66, 30));
    EXPECT_EQ(label->Font()->Height(), -15);
    // Scaled once: the anchors measure from the scaled size, so growing
    // the form moves the anchored panel by the growth only.
    form.SetClientSize(620, 470);
    EXPECT_EQ(panel->BoundsRect(), TRect(470, 320, 605, 455));
    // Written again, it says the screen's resolution and reads unchanged.
    TForm again(nullptr);
    ReadInto(testing_support::FormStreamOf(form), again);
    EXPECT_EQ(static_cast<TEdit*>(again.FindComponent("Own"))->BoundsRect(), edit->BoundsRect());
  }
  TForm form(nullptr);
  ReadInto(FormWrittenAt64(false), form);
  EXPECT_EQ(form.PixelsPerInch(), 64);
  EXPECT_EQ(form.ClientWidth(), 400);
  EXPECT_EQ(form.Font()->Height(), -10);
  EXPECT_EQ(static_cast<TEdit*>(form.FindComponent("Own"))->BoundsRect(), TRect(10, 20, 110, 42));
  EXPECT_EQ(static_cast<TEdit*>(form.FindComponent("Own"))->Font()->Height(), -12);
  EXPECT_TRUE(static_cast<TEdit*>(form.FindComponent("Own"))->FontScalingFlag());
  EXPECT_FALSE(TEdit(nullptr).FontScalingFlag());
  EXPECT_THROW(form.SetPixelsPerInch(0), EInvalidOperation);
  EXPECT_EQ(form.PixelsPerInch(), 64);
}

// ScaleBy keeps the control where it is and scales what it holds; with a
// window or without, the same numbers.
TEST_F(LayoutTest, ScaleByGrowsAControlInPlaceWithItsChildren) {
  for (bool withWindow : {false, true}) {
    SCOPED_TRACE(withWindow);
    TForm form(nullptr);
    form.SetClientSize(500, 400);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(30, 40, 100, 60);
    panel->SetBevelOuter(bvNone);
    auto* button = new TButton(&form);
    button->SetParent(panel);
    button->SetBounds(10, 10, 50, 20);
    auto* client = new TPanel(&form);
    client->SetParent(panel);
    client->SetAlign(alBottom);
    client->SetHeight(10);
    if (withWindow) form.HandleNeeded(), panel->HandleNeeded();
    panel->ScaleBy(2, 1);
    EXPECT_EQ(panel->BoundsRect(), TRect(30, 40, 230, 160));
    EXPECT_EQ(button->BoundsRect(), TRect(20, 20, 120, 60));
    EXPECT_EQ(client->Height(), 20);
    EXPECT_EQ(client->Width(), panel->ClientWidth());
    EXPECT_EQ(client->Top(), panel->ClientHeight() - 20);
    if (withWindow) {
      RECT r{};
      GetWindowRect(button->Handle(), &r);
      EXPECT_EQ(r.right - r.left, 100);
    }
  }
}

// A resizable child window the mouse can size by its frame.
class TSizedBox : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void CreateParams(TCreateParams& p) override {
    TCustomControl::CreateParams(p);
    p.Style |= WS_THICKFRAME;
  }
};

TEST_F(LayoutTest, ConstraintsHoldAgainstCodeAlignmentAndTheMouse) {
  TForm form(nullptr);
  form.SetBounds(80, 80, 500, 400);
  // By code, with and without a window.
  auto* box = new TSizedBox(&form);
  box->SetParent(&form);
  box->Constraints()->SetMinWidth(60);
  box->Constraints()->SetMaxWidth(200);
  box->Constraints()->SetMaxHeight(150);
  box->SetBounds(10, 10, 20, 300);
  EXPECT_EQ(box->BoundsRect(), TRect(10, 10, 70, 160));
  // A maximum below the minimum wins; a negative limit is refused whole.
  box->Constraints()->SetMinHeight(180);
  EXPECT_EQ(box->Height(), 150);
  EXPECT_THROW(box->Constraints()->SetMaxHeight(-1), EInvalidOperation);
  EXPECT_EQ(box->Constraints()->MaxHeight(), 150);
  box->Constraints()->SetMinHeight(0);
  // A new limit applies at once.
  box->SetBounds(10, 10, 180, 120);
  box->Constraints()->SetMaxWidth(150);
  EXPECT_EQ(box->Width(), 150);

  // By alignment: a client-aligned panel stops at its maximum, and the
  // bottom-aligned one above its minimum.
  auto* client = new TPanel(&form);
  client->SetParent(&form);
  client->Constraints()->SetMaxWidth(120);
  client->Constraints()->SetMaxHeight(90);
  client->SetAlign(alClient);
  auto* bottom = new TPanel(&form);
  bottom->SetParent(&form);
  bottom->SetHeight(5);
  bottom->Constraints()->SetMinHeight(30);
  bottom->SetAlign(alBottom);
  EXPECT_EQ(bottom->Height(), 30);
  EXPECT_EQ(bottom->Top(), form.ClientHeight() - 30);
  EXPECT_EQ(client->Width(), 120);
  EXPECT_EQ(client->Height(), 90);

  // By the mouse: the system's sizing of the box's frame stops at the
  // limits, in the window and in the control alike.
  client->SetAlign(alNone);
  client->SetBounds(300, 200, 50, 50);
  form.Show();
  SetForegroundWindow(form.Handle());
  Pump();
  box->SetBounds(10, 10, 100, 100);
  Pump();
  const TPoint corner = box->ClientToScreen(TPoint(box->ClientWidth() + 1, box->ClientHeight() + 1));
  real_input::MouseAt(corner);
  Pump();
  INPUT in[3]{};
  for (INPUT& i : in) {
    i.type = INPUT_MOUSE;
    i.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  const auto place = [](INPUT& i, TPoint p) {
    i.mi.dx = LONG(p.X * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    i.mi.dy = LONG(p.Y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
  };
  place(in[0], corner);
  in[0].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  place(in[1], TPoint(corner.X + 250, corner.Y + 200));
  place(in[2], TPoint(corner.X + 250, corner.Y + 200));
  in[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  SendInput(3, in, sizeof in[0]);
  for (int i = 0; i < 20; ++i) Pump();
  // The system's sizing keeps the pointer inside the largest rectangle,
  // which may leave the size a pixel short of it; unconstrained the box
  // would be 350 by 300.
  RECT r{};
  GetWindowRect(box->Handle(), &r);
  EXPECT_GE(r.right - r.left, 148);
  EXPECT_LE(r.right - r.left, 150);
  EXPECT_GE(r.bottom - r.top, 148);
  EXPECT_LE(r.bottom - r.top, 150);
  EXPECT_EQ(box->Width(), r.right - r.left);
  EXPECT_EQ(box->Height(), r.bottom - r.top);
}

// Constraints and the drag kind go through a form stream with the rest.
TEST_F(LayoutTest, ConstraintsAndDragKindGoThroughAFormStream) {
  TForm form(nullptr);
  form.SetName("Holder");
  auto* panel = new TPanel(&form);
  panel->SetName("Limited");
  panel->SetParent(&form);
  panel->SetBounds(5, 5, 80, 80);
  panel->Constraints()->SetMinWidth(40);
  panel->Constraints()->SetMaxHeight(70);
  panel->SetDragKind(dkDock);
  auto* edit = new TEdit(&form);
  edit->SetName("Typed");
  edit->SetParent(&form);
  edit->SetImeMode(imHira);
  edit->SetImeName("Some input method");
  edit->SetOEMConvert(true);
  TForm back(nullptr);
  ReadInto(testing_support::FormStreamOf(form), back);
  auto* read = static_cast<TPanel*>(back.FindComponent("Limited"));
  EXPECT_EQ(read->Constraints()->MinWidth(), 40);
  EXPECT_EQ(read->Constraints()->MaxHeight(), 70);
  EXPECT_EQ(read->Constraints()->MaxWidth(), 0);
  EXPECT_EQ(read->Height(), 70);
  EXPECT_EQ(read->DragKind(), dkDock);
  auto* typed = static_cast<TEdit*>(back.FindComponent("Typed"));
  EXPECT_EQ(typed->ImeMode(), imHira);
  EXPECT_EQ(typed->ImeName(), "Some input method");
  EXPECT_TRUE(typed->OEMConvert());
  EXPECT_TRUE(GetWindowLongA(typed->Handle(), GWL_STYLE) & ES_OEMCONVERT);
  typed->SetOEMConvert(false);
  EXPECT_FALSE(GetWindowLongA(typed->Handle(), GWL_STYLE) & ES_OEMCONVERT);
}

// A control of drag kind dkDock dragged with the mouse docks into the dock
// site it is dropped on, and floats where it is dropped elsewhere. Each
// dock drag, also one by a docked client's grabber, tells the control when
// it begins (OnStartDock) and where it ended (OnEndDock: the site and the
// point there, nothing when it floats or was cancelled); a dock drag is no
// plain drag (no OnStartDrag, no OnEndDrag).
TEST_F(LayoutTest, ADockKindDragDocksOrFloatsTheControl) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* site = new TPanel(&form);
  site->SetParent(&form);
  site->SetBounds(230, 10, 200, 200);
  site->SetDockSite(true);
  site->SetUseDockManager(true);
  auto* dragged = new TPanel(&form);
  dragged->SetParent(&form);
  dragged->SetBounds(10, 10, 100, 80);
  dragged->SetDragKind(dkDock);
  dragged->SetDragMode(dmAutomatic);
  std::vector<std::string> events;
  const auto watch = [&events](TControl* control, const char* name) {
    control->OnStartDock = [&events, control, name](TObject* sender, const TDragDockObject& drag) {
      EXPECT_EQ(sender, control);
      EXPECT_EQ(drag.Control, control);
      const TPoint start = control->ScreenToClient(drag.DragStart);
      events.push_back(std::string(name) + " starts at " + std::to_string(start.X) + "," + std::to_string(start.Y));
    };
    control->OnEndDock = [&events, control, name](TObject* sender, TObject* target, int x, int y) {
      EXPECT_EQ(sender, control);
      events.push_back(std::string(name) + " ends " + (target ? "docked at " : "undocked at ") + std::to_string(x) +
                       "," + std::to_string(y));
    };
    control->OnStartDrag = [&events](TObject*, std::unique_ptr<TDragObject>&) { events.push_back("drag start"); };
    control->OnEndDrag = [&events](TObject*, TObject*, int, int) { events.push_back("drag end"); };
  };
  watch(dragged, "dragged");
  form.Show();
  SetForegroundWindow(form.Handle());
  Pump();
  const auto mouse = [](TControl* c, int x, int y, DWORD buttons = 0) {
    real_input::MouseAt(c->ClientToScreen(TPoint(x, y)), buttons);
    Pump();
  };
  mouse(dragged, 40, 40, MOUSEEVENTF_LEFTDOWN);
  mouse(dragged, 60, 60);
  mouse(site, 100, 100);
  mouse(site, 100, 100, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(HostDockSite(dragged), site);
  EXPECT_EQ(dragged->Parent(), site);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"dragged starts at 40,40", "dragged ends docked at 100,100"}));
  events.clear();

  // Out of the site by its grabber is the dock tree's; a dock-kind drag
  // that ends away from any site floats the control there.
  auto* loose = new TPanel(&form);
  loose->SetParent(&form);
  loose->SetBounds(10, 120, 100, 80);
  loose->SetDragKind(dkDock);
  loose->SetDragMode(dmAutomatic);
  watch(loose, "loose");
  const TPoint drop = form.ClientToScreen(TPoint(150, 240));
  mouse(loose, 30, 30, MOUSEEVENTF_LEFTDOWN);
  mouse(loose, 50, 50);
  real_input::MouseAt(drop);
  Pump();
  real_input::MouseAt(drop, MOUSEEVENTF_LEFTUP);
  Pump();
  auto* host = dynamic_cast<TFloatingDockHost*>(loose->Parent());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(HostDockSite(loose), nullptr);
  EXPECT_EQ(TPoint(host->Left(), host->Top()), drop);
  EXPECT_EQ(events, (std::vector<std::string>{"loose starts at 30,30", "loose ends undocked at 0,0"}));
  events.clear();
  // Escape on the way leaves the control where it was.
  auto* stays = new TPanel(&form);
  stays->SetParent(&form);
  stays->SetBounds(10, 210, 60, 40);
  stays->SetDragKind(dkDock);
  stays->SetDragMode(dmAutomatic);
  watch(stays, "stays");
  mouse(stays, 20, 20, MOUSEEVENTF_LEFTDOWN);
  mouse(site, 50, 50);
  real_input::Key(VK_ESCAPE);
  mouse(site, 50, 50, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(stays->Parent(), &form);
  EXPECT_EQ(events, (std::vector<std::string>{"stays starts at 20,20", "stays ends undocked at 0,0"}));
  events.clear();
  delete loose;

  // The docked client dragged out by its grabber floats where it is dropped.
  const TRect zone = site->DockManager()->ControlBounds(dragged);
  const TPoint grabber(zone.Left + 20, zone.Top + 4);
  const TPoint pressed = dragged->ScreenToClient(site->ClientToScreen(grabber));
  mouse(site, grabber.X, grabber.Y, MOUSEEVENTF_LEFTDOWN);
  mouse(site, grabber.X + 20, grabber.Y + 20);
  real_input::MouseAt(drop);
  Pump();
  real_input::MouseAt(drop, MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_EQ(HostDockSite(dragged), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "dragged starts at " + std::to_string(pressed.X) + "," + std::to_string(pressed.Y),
                        "dragged ends undocked at 0,0"}));
}

// The input method of a window is set as ImeMode says each time the window
// takes the focus: what the system's context then shows.
TEST_F(LayoutTest, AWindowHandsItsImeModeToTheInputMethod) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 300, 200);
  auto* other = new TEdit(&form);
  other->SetParent(&form);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetTop(40);
  form.Show();
  SetForegroundWindow(form.Handle());
  Pump();
  struct Case {
    TImeMode mode;
    bool open;
    DWORD conversion;
  };
  const Case cases[] = {
      {imOpen, true, DWORD(-1)},
      {imClose, false, DWORD(-1)},
      {imHira, true, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE},
      {imSKata, true, IME_CMODE_NATIVE | IME_CMODE_KATAKANA},
      {imSAlpha, true, IME_CMODE_ALPHANUMERIC},
      {imHanguel, true, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    other->SetFocus();
    Pump();
    // Another mode left behind by whoever had the context before.
    if (HIMC context = ImmGetContext(edit->Handle())) {
      ImmSetOpenStatus(context, !c.open);
      ImmSetConversionStatus(context, IME_CMODE_ROMAN, IME_SMODE_NONE);
      ImmReleaseContext(edit->Handle(), context);
    }
    edit->SetImeMode(c.mode);
    edit->SetFocus();
    Pump();
    HIMC context = ImmGetContext(edit->Handle());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(bool(ImmGetOpenStatus(context)), c.open);
    DWORD conversion = 0, sentence = 0;
    ImmGetConversionStatus(context, &conversion, &sentence);
    if (c.conversion != DWORD(-1)) {
      EXPECT_EQ(conversion, c.conversion);
    }
    ImmReleaseContext(edit->Handle(), context);
  }
  // imDisable takes the context off the window; another mode gives it back.
  edit->SetImeMode(imDisable);
  EXPECT_EQ(ImmGetContext(edit->Handle()), nullptr);
  edit->SetImeMode(imOpen);
  HIMC context = ImmGetContext(edit->Handle());
  EXPECT_NE(context, nullptr);
  if (context) ImmReleaseContext(edit->Handle(), context);
}

}  // namespace
