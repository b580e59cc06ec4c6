// The events of every class of the catalogue, fired by a person's input
// (real mouse and keys through the system's input queue) or by real work
// (archives written and read, table files opened and changed, folders
// walked). Each test counts the events of what it drives; the program's
// ledger checks at the end of a whole run that every event of every row
// fired, or cannot fire on this machine for a reason its test file gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CatalogueEvents.h"
#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverClasses.h"
#include "editors/vxCheckBox.h"
#include "editors/vxComboBox.h"
#include "editors/vxPopupEdit.h"
#include "editors/vxTextEdit.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRadioGroup.h"
#include "editors_ext/vxRichEdit.h"
#include "foundation/vxButtons.h"
#include "foundation/vxClasses.h"
#include "foundation/vxControls.h"
#include "foundation/vxScrollBar.h"
#include "framed/FmClasses.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellCommon.h"
#include "shell/vxShellControls.h"
#include "smooth/LuxClasses.h"
#include "smooth/LuxSmoothSplashScreen.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "tabledb/TomeDBClasses.h"
#include "tabledb/TomeDBDatabase.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBSession.h"
#include "tabledb/TomeDBTable.h"

namespace {

// The events the first steps of a person's input below raise (up to the
// click on another control) on one class of each family. Each name is an
// event the class's rows list (on the control or an object it holds).
struct EventFamily {
  TClass Class;
  std::vector<const char*> Fired;
};

std::vector<EventFamily> EventFamilies() {
  const std::vector<const char*> mouse = {"OnMouseMove", "OnMouseDown", "OnMouseUp", "OnClick", "OnDblClick"};
  auto with = [](std::vector<const char*> events, std::initializer_list<const char*> more) {
    events.insert(events.end(), more);
    return events;
  };
  const std::vector<const char*> editor =
      with(mouse, {"OnMouseEnter", "OnMouseLeave", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                   "OnEditing", "OnFocusChanged", "OnChange", "OnEditValueChanged"});
  return {
      {TvxButtonClass(), {"OnMouseEnter", "OnMouseLeave", "OnClick", "OnEnter", "OnExit"}},
      {TvxScrollBarClass(), {"OnScroll", "OnChange"}},
      {TvxTextEdit::ClassInfo(), editor},
      {TvxMemo::ClassInfo(), editor},
      {TvxRichEdit::ClassInfo(), with(editor, {"OnMouseWheel", "OnMouseWheelDown"})},
      {TvxImage::ClassInfo(),
       with(mouse, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"})},
      // A click in a combo box raises no OnClick, its value changes do.
      {TvxComboBox::ClassInfo(),
       {"OnMouseMove", "OnMouseDown", "OnMouseUp", "OnMouseEnter", "OnMouseLeave", "OnEnter", "OnExit", "OnKeyDown",
        "OnKeyPress", "OnKeyUp", "OnEditing", "OnFocusChanged", "OnChange", "OnEditValueChanged"}},
      {TvxRadioGroup::ClassInfo(), {"OnMouseMove", "OnMouseDown", "OnMouseUp", "OnMouseEnter", "OnMouseLeave"}},
      {TvxCheckBox::ClassInfo(),
       {"OnMouseDown", "OnMouseUp", "OnMouseMove", "OnClick", "OnMouseEnter", "OnMouseLeave", "OnEnter", "OnExit",
        "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnChange", "OnEditValueChanged"}},
      {TvxRadioButtonClass(), with(mouse, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"})},
      {TFmLabelClass(), with(mouse, {"OnMouseEnter", "OnMouseLeave"})},
      {TFmPanelClass(), with(mouse, {"OnMouseEnter", "OnMouseLeave", "OnPaint"})},
      {TFmEditClass(),
       with(mouse, {"OnMouseEnter", "OnMouseLeave", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                    "OnChange"})},
      {TFmCalculatorClass(), {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"}},
      {TLuxSmoothLabelClass(), mouse},
      {TLuxSplashProgressBarClass(), mouse},
  };
}

// Ends a modal loop that a step of a person's input started and left
// running (a context menu, a popup, a dialog, a drag that did not end):
// past a short wait the menu is ended, a dialog of the thread is cancelled,
// the button let go and Escape pressed, and the pass goes on.
class ModalGuard {
 public:
  explicit ModalGuard(HWND form) : form_(form) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 100, &ModalGuard::Tick);
  }
  ~ModalGuard() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  ModalGuard(const ModalGuard&) = delete;
  ModalGuard& operator=(const ModalGuard&) = delete;

  void Run(const std::function<void()>& step) {
    since_ = GetTickCount();
    tries_ = 0;
    active_ = true;
    step();
    active_ = false;
  }
  int Interventions() const { return interventions_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalGuard* self = current_;
    if (!self || !self->active_ || GetTickCount() - self->since_ < 700) return;
    self->since_ = GetTickCount();
    // Menus and dialogs first: Escape would also reach the control under
    // them and undo what it was given.
    if (self->tries_++ % 2 == 0) {
      ++self->interventions_;
      EndMenu();
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND w, LPARAM form) -> BOOL {
            char name[16] = {};
            GetClassNameA(w, name, sizeof name);
            if (w != HWND(form) && IsWindowVisible(w) && std::strcmp(name, "#32770") == 0)
              PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
          },
          LPARAM(self->form_));
      return;
    }
    INPUT inputs[3] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    inputs[1].type = inputs[2].type = INPUT_KEYBOARD;
    inputs[1].ki.wVk = inputs[2].ki.wVk = VK_ESCAPE;
    inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(3, inputs, sizeof(INPUT));
  }

  static inline ModalGuard* current_ = nullptr;
  HWND form_;
  UINT_PTR timer_ = 0;
  DWORD since_ = 0;
  bool active_ = false;
  int tries_ = 0, interventions_ = 0;
};

// A press of the left button at from, the pointer drawn past the drag
// threshold and on to the drop point, and the button let go there.
void DragWithTheMouse(TPoint from, TPoint to) {
  real_input::MouseTo(from, false);
  real_input::Pump();
  real_input::MouseAt(from, MOUSEEVENTF_LEFTDOWN);
  real_input::Pump();
  real_input::MouseAt(TPoint(from.X + 12, from.Y + 12));
  real_input::Pump();
  real_input::MouseAt(to);
  real_input::Pump();
  real_input::MouseAt(TPoint(to.X + 3, to.Y + 2));
  real_input::Pump();
  real_input::MouseAt(to, MOUSEEVENTF_LEFTUP);
  real_input::Pump();
}

// Every control class of the catalogue, put through what a person does
// with a control: the pointer moved onto it and about on it, a click and a
// second one at once (a double click), the key "1" typed, the wheel turned
// a notch each way, a click on another control that takes the focus, a
// right click; then resized, dragged onto a panel, made the target of a
// panel's drag, and dragged to be docked in a dock site. The classes of
// the families above must fire their family's events; every event fired
// goes to the ledger.
TEST_F(CatalogueEvents, EveryControlClassTakesAPersonsInput) {
  const auto families = EventFamilies();
  for (const TPublishedClass& row : PublishedCatalogue()) {
    if (row.Host || !row.Class->ComponentFactory() || row.Events.empty()) continue;
    TForm form(nullptr);
    form.SetBounds(60, 60, 460, 300);
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    other->SetBounds(300, 220, 120, 24);
    auto* target = new TPanel(&form);
    target->SetParent(&form);
    target->SetBounds(240, 20, 90, 90);
    auto* dockSite = new TPanel(&form);
    dockSite->SetParent(&form);
    dockSite->SetBounds(340, 20, 100, 90);
    dockSite->SetDockSite(true);
    auto* source = new TPanel(&form);
    source->SetParent(&form);
    source->SetBounds(240, 140, 50, 40);
    source->SetDragMode(dmAutomatic);
    TComponent* component = row.Class->ComponentFactory()(&form);
    auto* control = dynamic_cast<TControl*>(component);
    if (!control || dynamic_cast<TCustomForm*>(component)) continue;
    SCOPED_TRACE(row.Class->ClassName());
    control->SetParent(&form);
    control->SetBounds(20, 20, 200, 120);
    control->SetVisible(true);
    const TFiredEvents fired = CountedEvents(row.Class, component);
    form.Show();
    SetForegroundWindow(form.Handle());
    Application->ProcessMessages();
    ModalGuard guard(form.Handle());
    // Where it is, after its own sizing (an editor of one line is one
    // line high).
    auto centre = [&] {
      return OnScreen(form, control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
    };
    const TPoint at = centre();
    guard.Run([&] {
      real_input::MouseTo(OnScreen(form, 300, 190), false);
      real_input::Pump();
      real_input::MouseTo(at, false);
      real_input::Pump();
      real_input::MouseTo(TPoint(at.X + 3, at.Y + 2), false);
      real_input::Pump();
    });
    guard.Run([&] {
      real_input::MouseTo(at, true);
      real_input::Pump();
    });
    guard.Run([&] {
      real_input::MouseTo(at, true);
      real_input::Pump();
    });
    guard.Run([&] { real_input::Type("1"); });
    guard.Run([&] {
      real_input::Wheel(at, -WHEEL_DELTA);
      real_input::Pump();
      real_input::Wheel(at, WHEEL_DELTA);
      real_input::Pump();
    });
    guard.Run([&] {
      real_input::MouseTo(OnScreen(form, 360, 232), true);
      real_input::Pump();
    });
    for (const EventFamily& family : families)
      if (family.Class == row.Class) ExpectFired(fired, family.Class, family.Fired);
    guard.Run([&] { real_input::RightClick(at); });

    guard.Run([&] {
      control->SetBounds(20, 20, 210, 126);
      Application->ProcessMessages();
    });
    const TPoint moved = centre();
    control->SetDragMode(dmAutomatic);
    guard.Run([&] { DragWithTheMouse(moved, OnScreen(form, 285, 65)); });
    control->SetDragMode(dmManual);
    guard.Run([&] { DragWithTheMouse(OnScreen(form, 265, 160), moved); });
    control->SetDragKind(dkDock);
    control->SetDragMode(dmAutomatic);
    guard.Run([&] { DragWithTheMouse(moved, OnScreen(form, 390, 65)); });
    control->SetDragMode(dmManual);
    if (guard.Interventions())
      std::printf("%s: %d modal loops ended from outside\n", row.Class->ClassName().c_str(), guard.Interventions());
  }
}

// A timer's tick comes through the system's timer message.
TEST_F(CatalogueEvents, ATimerTicksThroughTheSystemsTimerMessage) {
  TForm form(nullptr);
  auto* timer = static_cast<TvxTimer*>(TvxTimerClass()->ComponentFactory()(&form));
  const TFiredEvents fired = CountedEvents(TvxTimerClass(), timer);
  timer->SetInterval(1);
  timer->SetEnabled(true);
  EXPECT_TRUE(real_input::PumpUntil([&fired] { return TimesFired(fired, "OnTimer") > 0; })) << "OnTimer never fired";
}

// A panel dragged with the mouse onto another (DragMode automatic): the
// source hears the start and the end, the target the pointer over it and
// the drop. A right click asks the panel for its context popup.
TEST_F(CatalogueEvents, ADragWithTheMouseAndARightClickFireTheirEvents) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  form.Show();
  SetForegroundWindow(form.Handle());
  auto* source = static_cast<TControl*>(TFmPanelClass()->ComponentFactory()(&form));
  auto* target = static_cast<TControl*>(TFmPanelClass()->ComponentFactory()(&form));
  source->SetParent(&form);
  source->SetBounds(20, 20, 150, 100);
  source->SetDragMode(dmAutomatic);
  target->SetParent(&form);
  target->SetBounds(240, 20, 150, 100);
  const TFiredEvents fromSource = CountedEvents(TFmPanelClass(), source);
  const TFiredEvents onTarget = CountedEvents(TFmPanelClass(), target);
  Application->ProcessMessages();
  const TPoint start = OnScreen(form, 95, 70), drop = OnScreen(form, 315, 70);
  real_input::MouseTo(start, false);
  real_input::Pump();
  real_input::MouseAt(start, MOUSEEVENTF_LEFTDOWN);
  real_input::Pump();
  real_input::MouseAt(TPoint(start.X + 20, start.Y));
  real_input::Pump();
  real_input::MouseAt(drop);
  real_input::Pump();
  real_input::MouseAt(TPoint(drop.X + 3, drop.Y + 2));
  real_input::Pump();
  real_input::MouseAt(drop, MOUSEEVENTF_LEFTUP);
  real_input::Pump();
  ExpectFired(fromSource, TFmPanelClass(), {"OnStartDrag", "OnEndDrag"});
  ExpectFired(onTarget, TFmPanelClass(), {"OnDragOver", "OnDragDrop"});
  real_input::RightClick(drop);
  ExpectFired(onTarget, TFmPanelClass(), {"OnContextPopup"});

  // Dragged to be docked, and let go where nothing takes it: it floats.
  source->SetDragKind(dkDock);
  real_input::MouseAt(start, MOUSEEVENTF_LEFTDOWN);
  real_input::Pump();
  real_input::MouseAt(TPoint(start.X + 20, start.Y + 20));
  real_input::Pump();
  real_input::MouseAt(TPoint(start.X + 60, start.Y + 120));
  real_input::Pump();
  real_input::MouseAt(TPoint(start.X + 60, start.Y + 120), MOUSEEVENTF_LEFTUP);
  real_input::Pump();
  ExpectFired(fromSource, TFmPanelClass(), {"OnStartDock", "OnEndDock"});
}

// A drop-down editor opened with Alt+Down and closed with Escape.
TEST_F(CatalogueEvents, ADropDownOpenedAndClosedFromTheKeyboardFiresItsEvents) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  form.Show();
  SetForegroundWindow(form.Handle());
  auto* combo = new TvxComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(20, 20, 200, 24);
  combo->GetActiveProperties()->GetItems()->SetText("Un\r\nDeux\r\nTrois");
  const TFiredEvents fired = CountedEvents(TvxComboBox::ClassInfo(), combo);
  Application->ProcessMessages();
  real_input::MouseTo(OnScreen(form, combo->Left() + 40, combo->Top() + combo->Height() / 2), true);
  real_input::Pump();
  real_input::Chord(VK_MENU, VK_DOWN);
  real_input::Pump();
  // With a measuring and a drawing handler the list draws its items
  // through them.
  ExpectFired(fired, TvxComboBox::ClassInfo(), {"OnInitPopup", "OnPopup", "OnMeasureItem", "OnDrawItem"});
  real_input::Key(VK_ESCAPE);
  real_input::Pump();
  ExpectFired(fired, TvxComboBox::ClassInfo(), {"OnCloseUp"});
}

// A popup edit's popup, holding a panel, opened with Alt+Down: its modal
// loop holds the program until the popup closes. Its close button is
// clicked twice: the first time the close query refuses and the popup
// stays; the second time it closes, by the close button.
TEST_F(CatalogueEvents, APopupEditsCloseButtonAsksItsCloseQuery) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 160, 80);
  panel->SetVisible(false);
  auto* edit = new TvxPopupEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(20, 20, 200, 24);
  edit->Properties()->SetPopupControl(panel);
  edit->Properties()->SetPopupSysPanelStyle(true);
  const TFiredEvents fired = CountedEvents(TvxPopupEdit::ClassInfo(), edit);
  bool refuse = true;
  const TCloseQueryEvent countQuery = edit->Properties()->OnCloseQuery;
  edit->Properties()->OnCloseQuery = [countQuery, &refuse](TObject* sender, bool& canClose) {
    countQuery(sender, canClose);
    canClose = !refuse;
  };
  form.Show();
  SetForegroundWindow(form.Handle());
  Application->ProcessMessages();
  real_input::MouseTo(OnScreen(form, edit->Left() + 40, edit->Top() + edit->Height() / 2), true);
  real_input::Pump();
  ASSERT_TRUE(edit->Focused() || edit->HasInputFocus());
  TvxCustomEditPopupWindow* popup = edit->PopupWindow();
  auto closeButton = [popup] {
    const TRect r = popup->CloseButtonRect();
    POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    ClientToScreen(popup->Handle(), &p);
    return TPoint(p.x, p.y);
  };
  int clicks = 0;
  bool openAfterRefusal = false;
  TimerDriven drive(
      [&] {
        if (!edit->PopupVisible()) return clicks == 2;
        if (clicks == 1 && TimesFired(fired, "OnCloseQuery") < 1) return false;
        if (clicks == 1) {
          openAfterRefusal = true;
          refuse = false;
        }
        if (clicks < 2 && !popup->CloseButtonRect().IsEmpty()) {
          real_input::MouseTo(closeButton(), true);
          ++clicks;
        }
        return false;
      },
      [edit] { edit->SetPopupVisible(false); });
  real_input::Chord(VK_MENU, VK_DOWN);
  EXPECT_TRUE(real_input::PumpUntil([&drive] { return drive.Finished(); }));
  EXPECT_FALSE(drive.GaveUp()) << "the popup did not close by its close button: " << real_input::InputState();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(openAfterRefusal) << "a refused close query closed the popup";
  EXPECT_FALSE(edit->PopupVisible());
  EXPECT_EQ(edit->CloseReason(), pcrToggle);
  EXPECT_EQ(TimesFired(fired, "OnCloseQuery"), 2);
  ExpectFired(fired, TvxPopupEdit::ClassInfo(), {"OnInitPopup", "OnPopup", "OnCloseQuery", "OnCloseUp"});
}

// Letters that do not compress: a pseudo-random run of them.
std::string Noise(size_t size, unsigned seed) {
  std::string text(size, ' ');
  for (char& c : text) {
    seed = seed * 1103515245u + 12345u;
    c = char('a' + (seed >> 16) % 26);
  }
  return text;
}

// An archive made of a folder of files and extracted over them, and one
// split into volumes: the archiver reports each step.
TEST_F(CatalogueEvents, AnArchiveMadeExtractedAndSplitFiresItsEvents) {
  testing_support::TempDir dir;
  for (const char* name : {"one.txt", "two.txt"}) {
    std::ofstream out(std::string(dir.File(name)), std::ios::binary);
    out << Noise(100000, unsigned(name[1]));
  }
  try {
    TZipArchiver archiver(nullptr);
    const TFiredEvents fired = CountedEvents(TZipArchiverClass(), &archiver);
    archiver.SetFileName(dir.File("made.zip"));
    archiver.SetBaseDir(dir.Path());
    archiver.OpenArchiveFile();
    archiver.AddFiles("*.txt");
    archiver.CloseArchiveFile();
    ExpectFired(fired, TZipArchiverClass(), {"AfterOpen", "OnStoreFile", "OnOverallProgress", "OnFileProgress"});
    // One file is made again, the other asks before it is written over.
    ASSERT_TRUE(DeleteFileA(dir.File("two.txt").c_str()));
    archiver.Options().SetOverwriteMode(omPrompt);
    archiver.OpenArchiveFile();
    archiver.ExtractFilesByMask("*.txt");
    archiver.CloseArchiveFile();
    ExpectFired(fired, TZipArchiverClass(), {"OnConfirmProcessFile", "OnExtractFile", "OnConfirmOverwrite"});

    // An entry made with a password, extracted by an archiver that has
    // none: it asks, and the answer opens it. A folder where a file is to
    // go makes the other entry fail, and that failure is let pass.
    TZipArchiver locker(nullptr);
    locker.SetFileName(dir.File("locked.zip"));
    locker.SetBaseDir(dir.Path());
    locker.SetPassword("secret");
    locker.OpenArchiveFile();
    locker.AddFiles("*.txt");
    locker.CloseArchiveFile();
    TZipArchiver opener(nullptr);
    const TFiredEvents asked = CountedEvents(TZipArchiverClass(), &opener);
    const TZAPasswordEvent countPassword = opener.OnPassword;
    opener.OnPassword = [countPassword](TObject* sender, const String& name, String& password, bool& skip) {
      countPassword(sender, name, password, skip);
      password = "secret";
    };
    const TZAProcessFileFailureEvent countFailure = opener.OnProcessFileFailure;
    opener.OnProcessFileFailure = [countFailure](TObject* sender, const String& name, TZAProcessOperation operation,
                                                 int native, int code, const String& text, TZAAction& action) {
      countFailure(sender, name, operation, native, code, text, action);
      action = fxaIgnore;
    };
    testing_support::TempDir into;
    ASSERT_TRUE(CreateDirectoryA(into.File("one.txt").c_str(), nullptr));
    opener.SetFileName(dir.File("locked.zip"));
    opener.SetBaseDir(into.Path());
    opener.OpenArchiveFile();
    opener.ExtractFilesByMask("*.txt");
    opener.CloseArchiveFile();
    ExpectFired(asked, TZipArchiverClass(), {"OnPassword", "OnProcessFileFailure"});
    EXPECT_NE(GetFileAttributesA(into.File("two.txt").c_str()), INVALID_FILE_ATTRIBUTES);

    TZipArchiver splitter(nullptr);
    const TFiredEvents split = CountedEvents(TZipArchiverClass(), &splitter);
    splitter.SetFileName(dir.File("split.zip"));
    splitter.SetBaseDir(dir.Path());
    splitter.SetSpanningMode(smSplitting);
    splitter.SpanningOptions().SetVolumeSize(vsCustom);
    splitter.SpanningOptions().SetCustomVolumeSize(65536);
    splitter.OpenArchiveFile();
    splitter.AddFiles("*.txt");
    splitter.CloseArchiveFile();
    ExpectFired(split, TZipArchiverClass(), {"OnCopyTempFileProgress"});
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  }
}

// An archive spanned over disks of 64 KiB, each disk a folder of its own:
// each blank disk is asked for and named, and reading the set back asks
// for the first, the middle and the last disks. A disk that cannot hold a
// volume is reported full, and giving up there ends the archive.
TEST_F(CatalogueEvents, AnArchiveSpannedOverDisksAsksForEachDiskAndHearsOfAFullOne) {
  testing_support::TempDir dir;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
    std::ofstream out(std::string(dir.File(name)), std::ios::binary);
    out << Noise(100000, unsigned(name[1]));
  }
  const auto disk = [&dir](int volume) {
    const String folder = dir.File("disk" + std::to_string(volume));
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\span.zip";
  };
  try {
    TZipArchiver spanner(nullptr);
    const TFiredEvents written = CountedEvents(TZipArchiverClass(), &spanner);
    const TZARequestVolumeEvent countBlank = spanner.OnRequestBlankVolume;
    spanner.OnRequestBlankVolume = [countBlank, &disk](TObject* sender, int volume, String& name, bool& cancel) {
      countBlank(sender, volume, name, cancel);
      name = disk(volume);
    };
    spanner.SetFileName(dir.File("span.zip"));
    spanner.SetBaseDir(dir.Path());
    spanner.SetSpanningMode(smSpanning);
    spanner.SpanningOptions().SetVolumeSize(vsCustom);
    spanner.SpanningOptions().SetCustomVolumeSize(65536);
    spanner.OpenArchiveFile();
    spanner.AddFiles("*.txt");
    spanner.CloseArchiveFile();
    EXPECT_GE(TimesFired(written, "OnRequestBlankVolume"), 3);
    EXPECT_NE(GetFileAttributesA(disk(1).c_str()), INVALID_FILE_ATTRIBUTES);

    TZipArchiver reader(nullptr);
    const TFiredEvents read = CountedEvents(TZipArchiverClass(), &reader);
    const TZARequestEndVolumeEvent countFirst = reader.OnRequestFirstVolume;
    reader.OnRequestFirstVolume = [countFirst, &disk](TObject* sender, String& name, bool& cancel) {
      countFirst(sender, name, cancel);
      name = disk(1);
    };
    const TZARequestVolumeEvent countMiddle = reader.OnRequestMiddleVolume;
    reader.OnRequestMiddleVolume = [countMiddle, &disk](TObject* sender, int volume, String& name, bool& cancel) {
      countMiddle(sender, volume, name, cancel);
      name = disk(volume);
    };
    testing_support::TempDir into;
    reader.SetFileName(dir.File("span.zip"));
    reader.SetBaseDir(into.Path());
    reader.OpenArchiveFile();
    EXPECT_EQ(reader.SpanningMode(), smSpanning);
    reader.ExtractFilesByMask("*.txt");
    reader.CloseArchiveFile();
    ExpectFired(read, TZipArchiverClass(), {"OnRequestFirstVolume", "OnRequestMiddleVolume", "OnRequestLastVolume"});
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
      std::ifstream in(std::string(into.File(name)), std::ios::binary);
      const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(back == Noise(100000, unsigned(name[1]))) << name << " did not come back whole";
    }

    // Disks of a petabyte: no disk here has room for one.
    TZipArchiver full(nullptr);
    const TFiredEvents filled = CountedEvents(TZipArchiverClass(), &full);
    const TZADiskFullEvent countFull = full.OnDiskFull;
    full.OnDiskFull = [countFull](TObject* sender, int volume, const String& name, bool& cancel) {
      countFull(sender, volume, name, cancel);
      cancel = true;
    };
    full.SetFileName(dir.File("full.zip"));
    full.SetBaseDir(dir.Path());
    full.SetSpanningMode(smSpanning);
    full.SpanningOptions().SetVolumeSize(vsCustom);
    full.SpanningOptions().SetCustomVolumeSize(int64_t(1) << 50);
    EXPECT_THROW(
        {
          full.OpenArchiveFile();
          full.AddFiles("one.txt");
          full.CloseArchiveFile();
        },
        EZAException);
    ExpectFired(filled, TZipArchiverClass(), {"OnRequestBlankVolume", "OnDiskFull"});
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  }
}

// A session started, a database file connected, compressed and encrypted,
// and a table on it opened, a row posted, edited, cancelled, filtered,
// deleted and closed.
TEST_F(CatalogueEvents, ADatabaseATableAndASessionAtWorkFireTheirEvents) {
  testing_support::TempDir dir;
  const String file = dir.File("events.tdb");
  CreateTomeDatabase(file, ParseTomeSchema("compress ZLIB\nencrypt Blowfish 1\npassword opened\n"
                                           "table T\n  field Code integer\n  field Note memo\n"
                                           "  index ByCode Code unique\n"));
  TForm owner(nullptr);
  auto* session = static_cast<TTomeSession*>(TTomeSessionClass()->ComponentFactory()(&owner));
  const TFiredEvents sessionFired = CountedEvents(TTomeSessionClass(), session);
  session->SetSessionName("EventsSession");
  session->SetActive(true);
  ExpectFired(sessionFired, TTomeSessionClass(), {"OnStartup"});

  auto* database = static_cast<TTomeDatabase*>(TTomeDatabaseClass()->ComponentFactory()(&owner));
  const TFiredEvents databaseFired = CountedEvents(TTomeDatabaseClass(), database);
  database->SetSessionName("EventsSession");
  database->SetDatabaseName("EventsBase");
  database->SetFileName(file);
  database->SetPassword("opened");
  database->SetConnected(true);
  ExpectFired(databaseFired, TTomeDatabaseClass(), {"BeforeConnect", "AfterConnect"});

  auto* table = static_cast<TTomeTable*>(TTomeTableClass()->ComponentFactory()(&owner));
  const TFiredEvents tableFired = CountedEvents(TTomeTableClass(), table);
  try {
    table->SetSessionName("EventsSession");
    table->SetDatabaseName("EventsBase");
    table->SetTableName("T");
    // The fields of the file and one the program works out.
    auto* code = new TIntegerField(table);
    code->SetFieldName("Code");
    code->SetDataSet(table);
    auto* note = new TMemoField(table);
    note->SetFieldName("Note");
    note->SetDataSet(table);
    auto* worked = new TStringField(table);
    worked->SetFieldName("Worked");
    worked->SetSize(10);
    worked->SetFieldKind(fkCalculated);
    worked->SetDataSet(table);
    table->Open();
    for (int code : {1, 2}) {
      table->Append();
      table->FieldByName("Code")->SetAsInteger(code);
      // Over a piece of compressed output, which is when compression reports.
      table->FieldByName("Note")->SetAsString(Noise(200000, unsigned(code)));
      table->Post();
    }
    // A code the unique index already holds is refused.
    table->Append();
    table->FieldByName("Code")->SetAsInteger(1);
    EXPECT_THROW(table->Post(), Exception);
    table->Cancel();
    table->First();
    table->Next();
    table->Refresh();
    table->Edit();
    table->FieldByName("Code")->SetAsInteger(7);
    table->Cancel();
    (void)table->FieldByName("Note")->AsString();
    table->SetFiltered(false);
    table->SetFilter("Code = 2");
    table->SetFiltered(true);
    table->SetFiltered(false);
    table->First();
    table->Delete();
    table->Close();
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  }
  ExpectFired(tableFired, TTomeTableClass(),
              {"BeforeOpen", "AfterOpen", "BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost",
               "OnPostError", "BeforeScroll", "AfterScroll", "BeforeRefresh", "AfterRefresh", "BeforeEdit",
               "AfterEdit", "BeforeCancel", "AfterCancel", "OnCalcFields", "OnFilterRecord", "OnFilterProgress",
               "BeforeDelete", "AfterDelete", "BeforeClose", "AfterClose"});
  database->SetConnected(false);
  ExpectFired(databaseFired, TTomeDatabaseClass(),
              {"OnCompressProgress", "OnUncompressProgress", "OnEncryptProgress", "OnDecryptProgress",
               "BeforeDisconnect", "AfterDisconnect"});
}

// While another holder keeps the database file's lock (byte 1, taken
// through a handle of its own, as another program takes it), a table
// deletes: the lock is not let go, the delete's error event hears "Wait
// for unlock time out", and the record stays. Once the lock is free the
// same delete goes through.
TEST_F(CatalogueEvents, ADeleteThatMeetsTheFilesLockHeldElsewhereFiresItsErrorEvent) {
  testing_support::TempDir dir;
  const String file = dir.File("locked.tdb");
  CreateTomeDatabase(file, ParseTomeSchema("table T\n  field Code integer\n  index ByCode Code unique\n"));
  TForm owner(nullptr);
  auto* session = static_cast<TTomeSession*>(TTomeSessionClass()->ComponentFactory()(&owner));
  session->SetSessionName("Deleting");
  session->SetActive(true);
  auto* database = static_cast<TTomeDatabase*>(TTomeDatabaseClass()->ComponentFactory()(&owner));
  database->SetSessionName("Deleting");
  database->SetDatabaseName("DeletingBase");
  database->SetFileName(file);
  database->SetConnected(true);
  auto* deleter = static_cast<TTomeTable*>(TTomeTableClass()->ComponentFactory()(&owner));
  deleter->SetSessionName("Deleting");
  deleter->SetDatabaseName("DeletingBase");
  deleter->SetTableName("T");
  // Two tries a millisecond apart: the lock stays taken throughout.
  session->SetLockRetryCount(1);
  session->SetLockWaitTime(1);
  const TFiredEvents fired = CountedEvents(TTomeTableClass(), deleter);
  try {
    deleter->Open();
    for (int code : {1, 2}) {
      deleter->Append();
      deleter->FieldByName("Code")->SetAsInteger(code);
      deleter->Post();
    }
    deleter->First();
    HANDLE other = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LockFile(other, 1, 0, 1, 0));
    String heard;
    try {
      deleter->Delete();
    } catch (const EDatabaseError& e) {
      heard = e.Message();
    }
    ExpectFired(fired, TTomeTableClass(), {"OnDeleteError"});
    EXPECT_EQ(heard, "Wait for unlock time out");
    EXPECT_EQ(deleter->RecordCount(), 2);
    UnlockFile(other, 1, 0, 1, 0);
    CloseHandle(other);
    deleter->First();
    deleter->Delete();
    EXPECT_EQ(deleter->RecordCount(), 1);
    EXPECT_EQ(TimesFired(fired, "OnDeleteError"), 1);
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  }
}

// A shell tree on a folder of the test's own: its first folder clicked,
// closed and opened again from the keyboard, the folder below it chosen
// and renamed in place, and a folder made beside them.
TEST_F(CatalogueEvents, AShellTreeWorkedWithTheMouseAndKeysFiresItsEvents) {
  testing_support::TempDir dir;
  const String folder = FolderHolding(dir, {"Alpha", "Alpha\\Inner", "Beta"});
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* tree = new TvxShellTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(20, 20, 260, 220);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(WideString(folder.begin(), folder.end()));
  const TFiredEvents fired = CountedEvents(TvxShellTreeViewClass(), tree);
  form.Show();
  SetForegroundWindow(form.Handle());
  TTreeNodes* nodes = tree->InnerTreeView()->Items();
  ASSERT_TRUE(real_input::PumpUntil([nodes] { return nodes->GetFirstNode() != nullptr; }));
  const TRect top = nodes->GetFirstNode()->DisplayRect(true);
  POINT middle{(top.Left + top.Right) / 2, (top.Top + top.Bottom) / 2};
  ClientToScreen(tree->InnerTreeView()->Handle(), &middle);
  const TPoint onTop(middle.x, middle.y);
  real_input::MouseTo(onTop, false);
  real_input::Pump();
  real_input::MouseTo(onTop, true);
  real_input::Pump();
  // Closed and opened whether it started open or not.
  for (uint16_t key : {VK_LEFT, VK_RIGHT, VK_LEFT, VK_RIGHT}) {
    real_input::Key(key);
    real_input::Pump();
  }
  real_input::Key(VK_DOWN);
  real_input::Pump();
  // The shell hears of a folder made in the chosen one.
  const String made = dir.File("Alpha\\Delta");
  ASSERT_TRUE(CreateDirectoryA(made.c_str(), nullptr));
  const std::wstring wide(made.begin(), made.end());
  SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW, wide.c_str(), nullptr);
  EXPECT_TRUE(real_input::PumpUntil([&fired] { return TimesFired(fired, "OnShellChange") > 0; }))
      << "the folder made was not heard of";
  // A folder can be renamed once the shell has said so, which the tree
  // learns in the background.
  EXPECT_TRUE(real_input::PumpUntil([tree] {
    if (!tree->InnerTreeView()->IsEditing()) real_input::Key(VK_F2);
    return tree->InnerTreeView()->IsEditing();
  })) << "F2 did not open the name";
  real_input::Type("Gamma");
  real_input::Key(VK_RETURN);
  EXPECT_TRUE(real_input::PumpUntil(
      [&dir] { return GetFileAttributesA(dir.File("Gamma").c_str()) != INVALID_FILE_ATTRIBUTES; }))
      << "the folder was not renamed";
  real_input::PumpUntil([&fired] { return TimesFired(fired, "OnChange") > 0; });
  ExpectFired(fired, TvxShellTreeViewClass(),
              {"OnAddFolder", "OnMouseMove", "OnMouseDown", "OnMouseUp", "OnClick", "OnEnter", "OnChanging",
               "OnChange", "OnCollapsing", "OnCollapsed", "OnExpanding", "OnExpanded", "OnKeyDown", "OnKeyPress",
               "OnKeyUp", "OnEditing", "OnEdited", "OnShellChange"});
  // A double click on the node renamed.
  nodes = tree->InnerTreeView()->Items();
  ASSERT_TRUE(real_input::PumpUntil([nodes] { return nodes->GetFirstNode() != nullptr; }));
  const TRect first = nodes->GetFirstNode()->DisplayRect(true);
  POINT again{(first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2};
  ClientToScreen(tree->InnerTreeView()->Handle(), &again);
  real_input::MouseTo(TPoint(again.x, again.y), true);
  real_input::MouseTo(TPoint(again.x, again.y), true);
  EXPECT_TRUE(real_input::PumpUntil([&fired] { return TimesFired(fired, "OnDblClick") > 0; }))
      << "a double click on a node was not heard";
}

// A shell tree whose drag is automatic: a folder's node pressed and the
// pointer carried onto the next folder's node and let go there. The tree
// hears the drag start, the pointer over it, the drop and the end.
TEST_F(CatalogueEvents, AShellTreesNodeDraggedOntoAnotherFiresTheDragEvents) {
  testing_support::TempDir dir;
  const String folder = FolderHolding(dir, {"Alpha", "Beta"});
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* tree = new TvxShellTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(20, 20, 260, 220);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(WideString(folder.begin(), folder.end()));
  tree->SetDragMode(dmAutomatic);
  const TFiredEvents fired = CountedEvents(TvxShellTreeViewClass(), tree);
  form.Show();
  SetForegroundWindow(form.Handle());
  // The folder's node, opened on its two folders.
  TTreeNodes* nodes = tree->InnerTreeView()->Items();
  TTreeNode* alpha = nullptr;
  ASSERT_TRUE(real_input::PumpUntil([nodes, &alpha] {
    TTreeNode* top = nodes->GetFirstNode();
    if (!top) return false;
    if (!top->Expanded()) top->Expand(false);
    alpha = top->GetFirstChild();
    return alpha && alpha->GetNextSibling();
  }));
  auto middleOf = [tree](TTreeNode* node) {
    const TRect r = node->DisplayRect(true);
    POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    ClientToScreen(tree->InnerTreeView()->Handle(), &p);
    return TPoint(p.x, p.y);
  };
  const TPoint start = middleOf(alpha);
  const TPoint drop = middleOf(alpha->GetNextSibling());
  // The tree follows a press on a node in a loop of its own until the
  // pointer moves off it: the moves come from a timer, one a tick.
  const std::vector<std::pair<TPoint, DWORD>> moves = {{start, 0},
                                                       {start, MOUSEEVENTF_LEFTDOWN},
                                                       {TPoint(start.X + 12, start.Y + 6), 0},
                                                       {drop, 0},
                                                       {TPoint(drop.X + 3, drop.Y + 1), 0},
                                                       {drop, MOUSEEVENTF_LEFTUP}};
  size_t sent = 0;
  TimerDriven drive(
      [&] {
        if (sent < moves.size()) {
          real_input::MouseAt(moves[sent].first, moves[sent].second);
          ++sent;
          return false;
        }
        return TimesFired(fired, "OnEndDrag") > 0;
      },
      [&drop] { real_input::MouseAt(drop, MOUSEEVENTF_LEFTUP); });
  EXPECT_TRUE(real_input::PumpUntil([&drive] { return drive.Finished(); }));
  EXPECT_FALSE(drive.GaveUp()) << "the drag did not end: " << real_input::InputState();
  ExpectFired(fired, TvxShellTreeViewClass(), {"OnStartDrag", "OnDragOver", "OnDragDrop", "OnEndDrag"});
}

// A shell combo box on a folder of the test's own: a path typed and
// entered, then its tree dropped down and closed.
TEST_F(CatalogueEvents, AShellComboBoxTypedInAndDroppedDownFiresItsEvents) {
  testing_support::TempDir dir;
  const String folder = FolderHolding(dir, {"Alpha", "Beta"});
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* combo = new TvxShellComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(20, 20, 300, 24);
  combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  combo->Properties()->Root()->SetCustomPath(WideString(folder.begin(), folder.end()));
  const TFiredEvents fired = CountedEvents(TvxShellComboBox::ClassInfo(), combo);
  form.Show();
  SetForegroundWindow(form.Handle());
  Application->ProcessMessages();
  const TPoint inside = OnScreen(form, combo->Left() + 60, combo->Top() + combo->Height() / 2);
  real_input::MouseTo(OnScreen(form, 300, 200), false);
  real_input::Pump();
  real_input::MouseTo(inside, false);
  real_input::Pump();
  real_input::MouseTo(inside, true);
  real_input::Pump();
  real_input::MouseTo(inside, true);
  real_input::Pump();
  real_input::Key(VK_END);
  real_input::Chord(VK_SHIFT, VK_HOME);
  const String typed = dir.File("Beta");
  real_input::TypeCharacters(std::u16string(typed.begin(), typed.end()));
  real_input::Pump();
  real_input::Key(VK_RETURN);
  real_input::Pump();
  real_input::Chord(VK_MENU, VK_DOWN);
  EXPECT_TRUE(real_input::PumpUntil([combo] { return combo->PopupVisible(); })) << "the tree did not drop down";
  real_input::PumpUntil([&fired] { return TimesFired(fired, "OnAddFolder") > 0; });
  real_input::Key(VK_ESCAPE);
  real_input::PumpUntil([combo] { return !combo->PopupVisible(); });
  real_input::MouseTo(OnScreen(form, 300, 200), false);
  real_input::Pump();
  ExpectFired(fired, TvxShellComboBox::ClassInfo(),
              {"OnMouseEnter", "OnMouseMove", "OnMouseDown", "OnMouseUp", "OnClick", "OnDblClick", "OnEnter",
               "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnEditing", "OnChange", "OnEditValueChanged", "OnPopup",
               "OnAddFolder", "OnCloseUp", "OnMouseLeave"});
}

}  // namespace
