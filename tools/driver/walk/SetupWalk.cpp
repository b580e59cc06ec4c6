// setup_walk: walks the setup program once as a person would, for
// scripts/run.sh and the test run's stage of the same name. It starts
// Setup.exe from its own folder (where the demo package lies), watches the
// splash, goes through the welcome and agreement pages, types the company's
// fields, chooses a fresh folder of the build, installs, and quits from the
// end page. Every page is saved as a PNG in the build's walk/ folder; the
// splash, a layered window that a display without a compositor does not
// show, is taken from the buffers the program keeps there through its switch
// QE_SETUP_SPLASH_PUSHES. Prints a line per step; exits 0 once the program
// installed and ended with 0, 1 (with the step that failed) otherwise.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/OsFiles.h"
#include "tools/driver/Driver.h"
#include "tools/fixtures/InstallSession.h"

namespace {

using install_session::Company;

const uint32_t kStartTimeoutMs = install_session::kStartTimeoutMs;
const uint32_t kStepTimeoutMs = install_session::kStepTimeoutMs;
// The extraction of the package, the shortcuts and the configuration rows.
constexpr uint32_t kInstallTimeoutMs = 120000;

[[noreturn]] void Fail(const String& what) { throw std::runtime_error(what); }

void Expect(bool holds, const String& what) {
  if (!holds) Fail(what);
}

String WalkPath(const String& name) { return driver::BuildPath("walk\\" + name); }

// A folder of the walk, emptied.
String FreshFolder(const String& name) {
  const String folder = WalkPath(name);
  std::error_code ignored;
  std::filesystem::remove_all(folder.c_str(), ignored);
  os::ForceDirectories(folder);
  return folder;
}

void Say(const String& line) {
  std::printf("walk: %s\n", line.c_str());
  std::fflush(stdout);
}

String SavePicture(HWND window, const char* name) {
  driver::Settle(window);
  driver::SaveWindowPng(window, WalkPath(name));
  return name;
}

// The splash's buffer that shows its five status lines, else the one that
// shows the most; pushes.txt holds a line per buffer: number, alpha, status
// lines, progress.
String SaveSplashPicture(const String& pushes) {
  FILE* log = std::fopen((pushes + "\\pushes.txt").c_str(), "rb");
  Expect(log != nullptr, "the splash kept no buffers in " + pushes);
  int number = 0, alpha = 0, lines = 0, progress = 0, chosen = -1, mostLines = -1;
  while (std::fscanf(log, "%d %d %d %d", &number, &alpha, &lines, &progress) == 4)
    if (lines > mostLines || (lines == mostLines && lines == 5 && progress <= 50)) {
      chosen = number;
      mostLines = lines;
    }
  std::fclose(log);
  Expect(chosen >= 0, "the splash pushed no buffer");
  char name[32];
  std::snprintf(name, sizeof name, "\\push-%03d.png", chosen);
  Expect(CopyFileA((pushes + name).c_str(), WalkPath("01-splash.png").c_str(), FALSE),
         "cannot copy the splash's buffer " + pushes + name);
  return "01-splash.png";
}

// The wizard's main window; its buttons are told by their captions, as a
// person reads them.
struct Wizard {
  HWND Main;

  // The visible one: the parameters page holds a hidden button of its own
  // with the caption "Installer".
  HWND Button(const char* caption) const {
    for (int i = 0; HWND button = driver::FindChild(Main, "TvxButton", caption, i); ++i)
      if (driver::IsVisible(button)) return button;
    return nullptr;
  }
  // Earlier instances of a page stay, hidden: a visible one counts.
  bool Shows(const char* pageClass) const {
    for (int i = 0; HWND page = driver::FindChild(Main, pageClass, "", i); ++i)
      if (driver::IsVisible(page)) return true;
    return false;
  }
  void WaitForPage(const char* pageClass) const {
    Expect(driver::WaitUntil(kStepTimeoutMs, [&] { return Shows(pageClass); }), String("no page ") + pageClass);
  }
  void Press(const char* caption) const {
    HWND button = Button(caption);
    Expect(button && driver::IsEnabled(button), String("no enabled button ") + caption);
    driver::ClickCenter(button);
  }
  // Selects what the field holds and types over it.
  static void Type(HWND field, const String& text) {
    Expect(field != nullptr, "a field of the parameters page is missing");
    driver::ReplaceText(field, text);
    Expect(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::WindowText(field) == text; }),
           "the field shows \"" + driver::WindowText(field) + "\" where \"" + text + "\" was typed");
  }
  // Answers the program's next message box; its text.
  static String Answer(const driver::Program& setup, const char* button) {
    const driver::MessageBoxInfo box = driver::WaitForMessageBox(setup, kStepTimeoutMs);
    Expect(box.Window != nullptr, String("no message box to answer ") + button);
    Expect(driver::AnswerMessageBox(box.Window, button), "the box \"" + box.Text + "\" has no button " + button);
    return box.Text;
  }
};

int Walk() {
  // Nothing of an earlier walk stays (its pictures, its installation).
  std::error_code ignored;
  std::filesystem::remove_all(WalkPath("").c_str(), ignored);
  const String pushes = FreshFolder("splash-pushes");
  const String target = FreshFolder("install");
  SetEnvironmentVariableA("QE_SETUP_SPLASH_PUSHES", pushes.c_str());
  driver::StartOptions options;
  options.WorkDir = install_session::SetupFolder();
  // The splash sequence runs before the message loop: its windows are
  // watched instead.
  options.WaitForInput = false;
  driver::Program setup(QE_SETUP_EXE, options);
  Say("Setup.exe started from " + options.WorkDir);

  Expect(setup.WaitForWindowOfClass("TSplashScreenWindow", kStartTimeoutMs) != nullptr, "no splash");
  Wizard w{setup.WaitForWindow(install_session::kMainCaption, kStartTimeoutMs)};
  Expect(w.Main != nullptr, "no main window after the splash");
  Say("splash, then the wizard: " + SaveSplashPicture(pushes));

  w.WaitForPage("TForm_Welcome");
  Say("welcome page: " + SavePicture(w.Main, "02-welcome.png"));
  w.Press("Suivant");

  w.WaitForPage("TForm_Contrat");
  const String agreement = SavePicture(w.Main, "03-agreement.png");
  driver::ClickCenter(driver::FindChild(w.Main, "TvxCheckBox"));
  w.Press("Suivant");
  Say("agreement page, accepted: " + agreement);

  w.WaitForPage("TForm_Params");
  const String empty = SavePicture(w.Main, "04-parameters.png");
  const Company company;
  const std::vector<const char*> texts = company.Texts();
  for (size_t i = 0; i < texts.size(); ++i) Wizard::Type(driver::FindChild(w.Main, "TFmEdit", "", int(i)), texts[i]);
  Wizard::Type(driver::FindChild(w.Main, "TFmNumericEdit"), "1500000");
  Wizard::Type(driver::FindChild(driver::FindChild(w.Main, "TvxShellComboBox"), "TvxCustomDropDownInnerEdit"), target);
  Expect(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::IsEnabled(w.Button("Installer")); }),
         "Installer stays disabled once every field is typed");
  Say("parameters page, typed: " + empty + ", " + SavePicture(w.Main, "05-parameters-filled.png"));

  w.Press("Installer");
  // The confirmation, or the box that says why the program refuses.
  const String asked = Wizard::Answer(setup, "OK");
  Expect(asked.rfind("Etes vous sur de vouloir installer", 0) == 0, "the program refused: " + asked);
  Say("installing into " + target);
  // A refusal or a failure is told in a message box.
  driver::MessageBoxInfo refusal;
  Expect(driver::WaitUntil(kInstallTimeoutMs,
                           [&] {
                             if (w.Shows("TForm_Finish")) return true;
                             refusal = driver::WaitForMessageBox(setup, 0);
                             return refusal.Window != nullptr;
                           }),
         "no end page");
  Expect(refusal.Window == nullptr, "the installation stopped: " + refusal.Text);
  Say("end page: " + SavePicture(w.Main, "06-finish.png"));

  w.Press("Terminer");
  Wizard::Answer(setup, "Yes");
  const int code = setup.WaitForExit(kStepTimeoutMs);
  Expect(code == 0, "Setup.exe ended with " + std::to_string(code));
  Say("quit from the end page; Setup.exe ended with 0");
  return 0;
}

}  // namespace

int main() {
  try {
    return Walk();
  } catch (const std::exception& e) {
    std::printf("walk: FAILED: %s\n", e.what());
    // What the screen showed then, for the one who reads the failure.
    try {
      driver::SaveWindowPng(GetDesktopWindow(), WalkPath("failed.png"));
      std::printf("walk: the screen at the failure: failed.png\n");
    } catch (const std::exception&) {
    }
    return 1;
  }
}
