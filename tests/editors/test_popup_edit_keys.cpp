// A popup edit whose hosted control takes the focus, under real keys sent
// through the X server from another process while the popup runs its own
// message loop: which keys close it, with which reason, and which reach the
// hosted control and leave it open; Alt+F4 there and the host form's close
// query. Also the popup edit giving back a control whose home is the
// popup window itself, and the drop-down edit's step before destruction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/vxComboBox.h"
#include "editors/vxTextEditLookup.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxPopupEdit.h"
#include "foundation/vxModules.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"

namespace {

using real_input::Pump;
using real_input::PumpUntil;

// Watches the popup of an edit while keys are sent: done when it opened
// and closed, or when it is still open once the keys have all been
// handled, and then the watch closes it, so that a key that leaves it
// open does not keep the test in the popup's message loop; a thread
// timer, which that loop dispatches too.
class TPopupWatch {
 public:
  TPopupWatch(TvxCustomDropDownEdit* edit, const real_input::TXKeysRun& run) : edit_(edit), run_(run) {
    current_ = this;
    start_ = GetTickCount();
    timer_ = SetTimer(nullptr, 0, 50, &Tick);
  }
  ~TPopupWatch() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  TPopupWatch(const TPopupWatch&) = delete;
  TPopupWatch& operator=(const TPopupWatch&) = delete;
  // The popup was still open after the keys: the watch closed it.
  bool LeftOpen() const { return leftOpen_; }
  bool Done() const { return done_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TPopupWatch* self = current_;
    if (!self || self->done_) return;
    const bool open = self->edit_->PopupVisible();
    self->opened_ = self->opened_ || open;
    if (self->opened_ && !open) {
      self->done_ = true;
      return;
    }
    const bool handled = real_input::XKeysHandled(self->run_);
    const bool late = GetTickCount() - self->start_ > testing_support::WaitCeilingMs(5000);
    // A few ticks after the last key: what it posted has run.
    if (handled && ++self->ticksAfter_ < 4 && !late) return;
    if (!handled && !late) return;
    self->done_ = true;
    if (!self->edit_->PopupVisible()) return;
    self->leftOpen_ = true;
    self->edit_->SetPopupVisible(false);
  }

  static inline TPopupWatch* current_ = nullptr;
  TvxCustomDropDownEdit* edit_;
  real_input::TXKeysRun run_;
  UINT_PTR timer_ = 0;
  DWORD start_ = 0;
  int ticksAfter_ = 0;
  bool opened_ = false;
  bool leftOpen_ = false;
  bool done_ = false;
};

class PopupEditKeys : public testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<TForm>(nullptr);
    host->SetBounds(100, 100, 360, 240);
    host->OnCloseQuery = [this](TObject*, bool& canClose) {
      ++closeQueries;
      canClose = hostMayClose;
    };
    // The host stays on the screen, so that the keys' releases still reach
    // this program; closing goes as far as OnClose.
    host->OnClose = [this](TObject*, TCloseAction& action) {
      ++closes;
      action = caNone;
    };
    panel = new TPanel(host.get());
    panel->SetParent(host.get());
    panel->SetBounds(0, 0, 200, 100);
    panel->SetVisible(false);
    field = new TEdit(panel);
    field->SetParent(panel);
    field->SetBounds(5, 5, 100, 21);
    field->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { fieldKeys.push_back(key); };
    edit = new TvxPopupEdit(host.get());
    edit->SetParent(host.get());
    edit->SetBounds(10, 150, 150, 21);
    edit->Properties()->SetPopupControl(panel);
    edit->Properties()->OnPopupClosed = [this](TObject*, int reason) { reasons.push_back(reason); };
    host->Show();
    SetForegroundWindow(host->Handle());
    Pump();
    // The field clicked, as a person does before pressing a key. The
    // pointer stays on the form: keys from outside the program go to the
    // window under it while the display's own focus is on none of the
    // program's windows, as it is once a popup that had it has gone.
    POINT field{edit->Left() + 30, edit->Top() + edit->Height() / 2};
    ClientToScreen(host->Handle(), &field);
    real_input::MouseTo(TPoint(field.x, field.y), true);
    Pump();
    ASSERT_TRUE(edit->Focused() || (GetFocus() && IsChild(edit->Handle(), GetFocus())))
        << "the click did not give the field the focus: " << real_input::InputState();
  }
  void TearDown() override {
    if (edit->PopupVisible()) edit->SetPopupVisible(false);
    host.reset();
  }
  // A button of the hosted panel that sets the popup's modal result.
  void AddButton(int modalResult, bool isDefault, bool isCancel) {
    auto* button = new TButton(panel);
    button->SetParent(panel);
    button->SetBounds(5 + 60 * panel->ControlCount(), 40, 55, 25);
    button->SetModalResult(modalResult);
    button->SetDefault(isDefault);
    button->SetCancel(isCancel);
  }
  // F4 opens the popup (the hosted field takes the focus and the popup
  // runs its loop), then the keys; true when the watch saw it through.
  bool OpenAndPress(const std::vector<const char*>& keys, TPopupWatch*& watch) {
    std::vector<const char*> strokes{"F4"};
    strokes.insert(strokes.end(), keys.begin(), keys.end());
    const real_input::TXKeysRun run = real_input::StartXKeys(strokes);
    if (!run.Started) return false;
    watch = new TPopupWatch(edit, run);
    const bool done = PumpUntil([&] { return watch->Done(); });
    PumpUntil([&] { return real_input::XKeysHandled(run); });
    DeleteFileA(run.DoneFile.c_str());
    Pump();
    return done;
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  std::unique_ptr<TForm> host;
  TPanel* panel = nullptr;
  TEdit* field = nullptr;
  TvxPopupEdit* edit = nullptr;
  std::vector<uint16_t> fieldKeys;
  std::vector<int> reasons;
  int closeQueries = 0;
  int closes = 0;
  bool hostMayClose = false;
};

// Each key pressed in the hosted field while the popup is open. A key the
// field takes (Escape, Alt+Up, Return, Tab with no other tab stop) reaches
// it and leaves the popup open: the popup window previews it, ends no
// drag and releases no capture, and nothing on the way closes it. Return
// and Escape on a panel with a default and a cancel button set the popup's
// modal result, which closes it with reasons 4 and 3.
TEST_F(PopupEditKeys, EachKeyInTheHostedControl) {
  struct TCase {
    const char* name;
    std::vector<const char*> keys;
    bool buttons;
    uint16_t reaching;  // the key the field sees, 0 for none
    bool leftOpen;
    int reason;  // of the closing by the key
  };
  const TCase cases[] = {
      {"Escape", {"Escape"}, false, VK_ESCAPE, true, 0},
      {"Alt+Up", {"alt+Up"}, false, VK_UP, true, 0},
      {"Return", {"Return"}, false, VK_RETURN, true, 0},
      {"Tab", {"Tab"}, false, VK_TAB, true, 0},
      {"Return, default button", {"Return"}, true, VK_RETURN, false, pcrAccept},
      {"Escape, cancel button", {"Escape"}, true, VK_ESCAPE, false, pcrCancel},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.buttons && panel->ControlCount() == 1) {
      AddButton(mrOk, true, false);
      AddButton(mrCancel, false, true);
    }
    fieldKeys.clear();
    reasons.clear();
    TPopupWatch* watch = nullptr;
    ASSERT_TRUE(OpenAndPress(c.keys, watch));
    std::unique_ptr<TPopupWatch> owned(watch);
    EXPECT_EQ(watch->LeftOpen(), c.leftOpen);
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0], c.leftOpen ? int(pcrOther) : c.reason);
    EXPECT_EQ(std::count(fieldKeys.begin(), fieldKeys.end(), c.reaching), 1);
    EXPECT_EQ(panel->Parent(), host.get());
    edit->SetFocus();
    Pump();
  }
}

// Alt+F4 with the focus in the popup closes the popup window, and its
// owner's top-level window is asked to close too: the host form's close
// query decides. Refused, the host stays; agreed, it closes (OnClose).
TEST_F(PopupEditKeys, AltF4ClosesThePopupAndAsksTheHostFormsCloseQuery) {
  for (const bool mayClose : {false, true}) {
    SCOPED_TRACE(mayClose ? "agreed" : "refused");
    hostMayClose = mayClose;
    closeQueries = closes = 0;
    reasons.clear();
    TPopupWatch* watch = nullptr;
    ASSERT_TRUE(OpenAndPress({"alt+F4"}, watch));
    std::unique_ptr<TPopupWatch> owned(watch);
    EXPECT_FALSE(watch->LeftOpen());
    EXPECT_EQ(reasons, std::vector<int>{pcrOther});
    EXPECT_EQ(closeQueries, 1);
    EXPECT_EQ(closes, mayClose ? 1 : 0);
  }
}

// A panel that logs each change of its visibility.
class TVisibilityPanel : public TPanel {
 public:
  using TPanel::TPanel;
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_VISIBLECHANGED) Changes.push_back(m.WParam ? "shown" : "hidden");
    TPanel::Dispatch(m);
  }
  std::vector<std::string> Changes;
};

// A control whose home is the popup window, filling it (a drop-down's own
// tree), is still put back step by step as the popup closes: hidden,
// given its parent, alignment and bounds again, then shown as it was.
TEST_F(PopupEditKeys, AControlAtHomeInThePopupIsPutBackStepByStep) {
  auto* tree = new TVisibilityPanel(host.get());
  tree->SetParent(edit->PopupWindow());
  tree->SetAlign(alClient);
  edit->Properties()->SetPopupControl(tree);
  edit->PopupWindow()->SetRunsModalLoop(false);
  real_input::Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return edit->PopupVisible(); }));
  tree->Changes.clear();
  edit->SetPopupVisible(false);
  Pump();
  EXPECT_EQ(tree->Changes, (std::vector<std::string>{"hidden", "shown"}));
  EXPECT_EQ(tree->Parent(), edit->PopupWindow());
  EXPECT_EQ(tree->Align(), alClient);
  EXPECT_TRUE(tree->Visible());
}

// What a lookup saw when its editor told it, before the editor's
// destruction, to let its visual area go: the editor whole, as its own
// class, with its popup window.
struct TReleaseSeen {
  int Count = 0;
  bool EditorWhole = false;
};
TReleaseSeen releaseSeen;

class TNotingCombo;

class TNotingLookupData : public TvxComboBoxLookupData {
 public:
  using TvxComboBoxLookupData::TvxComboBoxLookupData;
  void ReleaseVisualArea() override;
};

class TNotingComboProperties : public TvxComboBoxProperties {
 public:
  explicit TNotingComboProperties(TPersistent* owner) : TvxComboBoxProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    static const TvxEditPropertiesClassInfo info(
        "TNotingComboProperties", TvxComboBoxProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<TNotingComboProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
    return &info;
  }
  TvxTextEditLookupDataClass GetLookupDataClass() override {
    return [](TPersistent* owner) -> std::unique_ptr<TvxCustomTextEditLookupData> {
      return std::make_unique<TNotingLookupData>(owner);
    };
  }
};

class TNotingCombo : public TvxCustomComboBox {
 public:
  explicit TNotingCombo(TComponent* owner) : TvxCustomComboBox(owner, ClassInfo()) {}
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info(
        "TNotingCombo", TvxCustomComboBox::ClassInfo(), {}, [](TComponent* owner) { return new TNotingCombo(owner); },
        TNotingComboProperties::ClassInfo(), [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
    return &info;
  }
};

void TNotingLookupData::ReleaseVisualArea() {
  auto* edit = dynamic_cast<TNotingCombo*>(GetOwner());
  ++releaseSeen.Count;
  releaseSeen.EditorWhole = edit && edit->PopupWindow();
}

// Freed by a delete-expression or by its owner, a drop-down editor first
// has its lookup let the visual area go, while it is still whole; then its
// destructors run.
TEST_F(PopupEditKeys, ADropDownEditorsLookupLetsGoBeforeItsDestruction) {
  for (const bool byOwner : {false, true}) {
    SCOPED_TRACE(byOwner ? "freed by its owner" : "deleted");
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* combo = new TNotingCombo(owner.get());
    combo->SetParent(host.get());
    combo->GetActiveProperties()->GetItems()->Add("Apple");
    releaseSeen = {};
    if (byOwner)
      owner.reset();
    else
      delete combo;
    EXPECT_EQ(releaseSeen.Count, 1);
    EXPECT_TRUE(releaseSeen.EditorWhole);
  }
}

}  // namespace
