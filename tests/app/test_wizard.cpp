// The setup program used end to end as a person would: the splash and its
// status lines, the main window's place, each page of the wizard, the Next
// rule and field colours, and the close query. A PNG of the splash (the
// buffer it pushed) and of every page is written under the build folder
// (screenshots/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/OsFiles.h"
#include "tests/app/Readability.h"
#include "tools/driver/Driver.h"
#include "tools/fixtures/InstallSession.h"

namespace {

using readability::InPicture;
using readability::kNormalText;
using readability::DialogTexts;
using readability::Region;

using install_session::kMainCaption;
using install_session::kStartTimeoutMs;
using install_session::kStepTimeoutMs;
const char kQuitQuestion[] = "Etes vous sur de vouloir quitter l'assistant d'installation ?";

String Screenshot(const char* name) {
  String dir = driver::BuildPath("screenshots");
  os::ForceDirectories(dir);
  return dir + "\\" + name;
}

void SaveShot(HWND window, const char* name) {
  driver::SavePicturePng(driver::CaptureAtRest(window), Screenshot(name));
}

// The colour at the right end of an edit, away from its text and frame.
uint32_t FieldColour(HWND main, HWND edit) {
  const driver::Picture picture = driver::CaptureAtRest(main);
  RECT frame = driver::WindowBounds(main), e = driver::WindowBounds(edit);
  return picture.At(e.right - 6 - frame.left, (e.top + e.bottom) / 2 - frame.top);
}

// The welcome page's second label (two lines, 50 pixels high) shows both
// its lines whole: in the picture of the main window, the rows of its area
// that hold text form two bands of like height, and the label's last row
// holds none, so no line runs past its bottom. A pixel holds text when it
// is far from the row's background, taken at the label's left end, where
// no text reaches.
void ExpectSecondWelcomeLabelWhole(HWND main, const driver::Picture& picture) {
  constexpr int kLeft = 1, kTop = 112, kWidth = 616, kHeight = 50;
  HWND page = driver::FindChild(main, "TForm_Welcome");
  ASSERT_NE(page, nullptr);
  POINT origin{kLeft, kTop};
  ClientToScreen(page, &origin);
  const RECT frame = driver::WindowBounds(main);
  const int left = origin.x - frame.left, top = origin.y - frame.top;
  ASSERT_LE(left + kWidth, picture.Width);
  ASSERT_LE(top + kHeight, picture.Height);
  auto brightness = [](uint32_t p) { return int(p & 0xFF) + int((p >> 8) & 0xFF) + int((p >> 16) & 0xFF); };
  std::vector<bool> ink(kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const int background = brightness(picture.At(left + 1, top + y));
    for (int x = 2; x < kWidth && !ink[size_t(y)]; ++x)
      ink[size_t(y)] = std::abs(brightness(picture.At(left + x, top + y)) - background) > 120;
  }
  std::vector<int> bands;
  for (int y = 0; y < kHeight; ++y)
    if (ink[size_t(y)]) {
      if (y == 0 || !ink[size_t(y) - 1]) bands.push_back(0);
      ++bands.back();
    }
  ASSERT_EQ(bands.size(), 2u) << "the second label does not show two lines";
  EXPECT_FALSE(ink.back()) << "the second label's last line runs past its bottom";
  EXPECT_GE(bands[1] * 5, bands[0] * 4) << "the second label's last line is cut: " << bands[1] << " rows against "
                                        << bands[0];
}

// The pixels of what the screen shows of window near the colour rgb
// (0xRRGGBB): the glyphs and the balloon are told by their colours.
int PixelsNear(const driver::Picture& picture, uint32_t rgb, int tolerance = 24) {
  int count = 0;
  for (uint32_t p : picture.Pixels) {
    bool close = true;
    for (int shift = 0; shift < 24; shift += 8)
      close = close && std::abs(int(p >> shift & 0xFF) - int(rgb >> shift & 0xFF)) < tolerance;
    count += close;
  }
  return count;
}

// The program's shown windows and what is under the pointer: said when a
// window that should have come did not.
String ShownWindows(const driver::Program& program) {
  POINT cursor{};
  GetCursorPos(&cursor);
  String text = "cursor at " + std::to_string(cursor.x) + "," + std::to_string(cursor.y) + " over " +
                driver::WindowClass(WindowFromPoint(cursor)) + "; shown:";
  for (HWND w : program.TopLevelWindows()) {
    RECT r{};
    if (!IsWindowVisible(w) || !GetWindowRect(w, &r)) continue;
    text += " " + driver::WindowClass(w) + " (" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
            std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + ")";
  }
  return text;
}

int ButtonPixelsNear(HWND main, HWND button, uint32_t rgb) {
  driver::Settle(main, kStepTimeoutMs);
  return PixelsNear(driver::CaptureWindow(button), rgb);
}

// The green arrow of Suivant's glyph.
constexpr uint32_t kNextGlyphGreen = 0x287828;

struct Wizard {
  HWND Main;
  // The wizard buttons lie on the main window itself, told apart by place
  // (their captions change).
  HWND Button(int left) const {
    for (HWND w : driver::Descendants(Main)) {
      POINT p{0, 0};
      MapWindowPoints(w, Main, &p, 1);
      if (GetParent(w) == Main && driver::WindowClass(w) == "TvxButton" && p.x == left) return w;
    }
    return nullptr;
  }
  HWND Next() const { return Button(544); }
  HWND Previous() const { return Button(440); }
  HWND Quit() const { return Button(678); }
  HWND Edit(int index) const { return driver::FindChild(Main, "TFmEdit", "", index); }
  HWND PathEdit() const {
    return driver::FindChild(driver::FindChild(Main, "TvxShellComboBox"), "TvxCustomDropDownInnerEdit");
  }
  // Earlier instances of a page stay, hidden: any visible one counts.
  bool ShowsPage(const char* pageClass) const {
    for (int i = 0; HWND page = driver::FindChild(Main, pageClass, "", i); ++i)
      if (driver::IsVisible(page)) return true;
    return false;
  }
};

// The program takes input only after its blocking splash sequence: it is
// started without waiting for that, so that the splash can be watched. It
// runs in its own folder, which holds the package its splash checks.
// splashWaits is the program's test switch, the share in percent of each
// splash wait; nullptr leaves the waits whole (once per run).
driver::StartOptions FromItsStart(const char* splashWaits) {
  SetEnvironmentVariableA("QE_SETUP_SPLASH_WAITS", splashWaits);
  driver::StartOptions options;
  options.WaitForInput = false;
  options.WorkDir = driver::BuildPath("app");
  return options;
}

// --- What each page's texts must read at ------------------------------------------------

// Texts in the colours the pages give them read 2:1 at least on their
// ground: the phone rule's and the mandatory marks' reds (3:1 and 2:1), the
// progress bar's percentage in the bar's own colours; and those that read
// less there, moved to the nearest colour that reads 2:1 (the parameters
// page's labels and instructions, the end of the welcome gradient).
constexpr double kPageColoursRead = 2.0;

// The welcome page's gradient labels.
std::vector<Region> WelcomeTexts(HWND main) {
  HWND page = driver::FindChild(main, "TForm_Welcome");
  return {{"the welcome title", InPicture(main, page, 48, 21, 521, 68), kPageColoursRead},
          {"the version line", InPicture(main, page, 1, 112, 616, 50), kPageColoursRead},
          {"the guide's words", InPicture(main, page, 40, 195, 545, 134), kPageColoursRead}};
}

// The agreement's text in its memo, left of the scroll bar.
std::vector<Region> AgreementTexts(HWND main) {
  HWND memo = driver::FindChild(main, "TvxMemo");
  const RECT r = driver::ClientBounds(memo);
  return {{"the agreement", InPicture(main, memo, 2, 2, r.right - 24, r.bottom - 4), kNormalText}};
}

// The parameters page's labels, instructions and mandatory marks, on its
// group box; and the main window's check box caption.
std::vector<Region> ParameterTexts(HWND main) {
  HWND box = driver::FindChild(driver::FindChild(main, "TForm_Params"), "TFmGroupBox");
  std::vector<Region> texts = {{"the instructions", InPicture(main, box, 8, 8, 330, 100), kPageColoursRead},
                               {"the phone rule", InPicture(main, box, 8, 124, 605, 14), kPageColoursRead}};
  const struct {
    const char* What;
    int Left, Top, Width;
  } labels[] = {{"Société", 66, 153, 44},     {"Activité", 66, 177, 44},   {"Adresse", 66, 201, 46},
                {"Tél.", 66, 225, 23},        {"Fax", 66, 250, 21},        {"E-Mail", 66, 274, 36},
                {"Site Web", 66, 298, 53},    {"C.Bancaire", 319, 181, 63}, {"R.Commerce", 319, 205, 72},
                {"Mat. Fiscal", 319, 229, 63}, {"Articel Impos", 319, 253, 74}, {"NIF", 319, 277, 21},
                {"NIS", 319, 301, 22},        {"Capital Soc.", 319, 326, 70}, {"Chemin d'installation", 66, 356, 129}};
  for (const auto& l : labels) texts.push_back({l.What, InPicture(main, box, l.Left, l.Top, l.Width, 13), kPageColoursRead});
  const POINT marks[] = {{114, 153}, {115, 177}, {115, 201}, {115, 225}};
  for (const POINT& m : marks) texts.push_back({"a mandatory mark", InPicture(main, box, m.x, m.y, 7, 16), kPageColoursRead});
  texts.push_back({"the check box", InPicture(main, driver::FindChild(main, "TvxCheckBox"), 18, 0, 200, 17), kNormalText});
  texts.push_back({"the progress bar's percentage", InPicture(main, box, 65 + 210, 377, 70, 13), kPageColoursRead});
  return texts;
}

void ExpectShotReadable(const char* name, const std::vector<Region>& texts) {
  readability::ExpectReadable(driver::LoadPicture(Screenshot(name)), texts, name);
}

// The splash is a layered window, which Xvfb cannot show: the program's
// test switch keeps every buffer it pushes (QE_SETUP_SPLASH_PUSHES) with a
// line of pushes.txt each: number, alpha, status lines, progress. The
// sequence fades in, shows its five status lines while the progress climbs
// to 50, empties the list (one frame without lines), then shows the
// starting line up to 100, and fades out.
struct Push {
  int Number, Alpha, Lines, Progress;
};

void ExpectSplashPushes(const String& dir) {
  std::vector<Push> pushes;
  if (FILE* log = std::fopen((dir + "\\pushes.txt").c_str(), "rb")) {
    Push p{};
    while (std::fscanf(log, "%d %d %d %d", &p.Number, &p.Alpha, &p.Lines, &p.Progress) == 4) pushes.push_back(p);
    std::fclose(log);
  }
  ASSERT_GT(pushes.size(), 30u);
  EXPECT_EQ(pushes.front().Alpha, 5);
  EXPECT_EQ(pushes.back().Alpha, 10);
  int mostLines = 0, emptied = 0;
  std::vector<int> steps;
  const Push* fiveLines = nullptr;
  for (const Push& p : pushes) {
    // Once a status line showed, every frame shows one, but the one that
    // shows the list emptied before the starting line.
    emptied += mostLines > 0 && p.Lines == 0;
    mostLines = std::max(mostLines, p.Lines);
    if (steps.empty() || steps.back() != p.Progress) steps.push_back(p.Progress);
    if (p.Lines == 5 && p.Progress == 50) fiveLines = &p;
  }
  EXPECT_EQ(mostLines, 5);
  EXPECT_EQ(emptied, 1);
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 100);
  // The status lines' steps, then every whole value from 50 to 100, always
  // climbing.
  std::vector<int> expected = {0, 10, 20, 30, 40};
  for (int step = 50; step <= 100; ++step) expected.push_back(step);
  EXPECT_EQ(steps, expected);

  // The buffer with all five lines: the background's title band, the newest
  // line's picture ("files") and brown text, the bar filled to its middle.
  ASSERT_NE(fiveLines, nullptr);
  char name[32];
  std::snprintf(name, sizeof name, "\\push-%03d.png", fiveLines->Number);
  CopyFileA((dir + name).c_str(), Screenshot("01-splash.png").c_str(), FALSE);
  driver::Picture picture = driver::LoadPicture(dir + name);
  ASSERT_EQ(picture.Width, 602);
  ASSERT_EQ(picture.Height, 402);
  auto similar = [](uint32_t rgb, int r, int g, int b) {
    return std::abs(int(rgb >> 16 & 0xFF) - r) < 24 && std::abs(int(rgb >> 8 & 0xFF) - g) < 24 &&
           std::abs(int(rgb & 0xFF) - b) < 24;
  };
  auto anyIn = [&](int left, int top, int right, int bottom, int r, int g, int b) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (similar(picture.At(x, y), r, g, b)) return true;
    return false;
  };
  EXPECT_TRUE(anyIn(290, 30, 310, 40, 26, 66, 132) || anyIn(290, 30, 310, 40, 43, 88, 156));
  EXPECT_TRUE(anyIn(151, 255, 180, 315, 90, 120, 180));   // the lines of the files picture
  EXPECT_TRUE(anyIn(175, 255, 450, 315, 164, 83, 2));     // #A45302
  auto green = [](uint32_t rgb) {
    const int r = int(rgb >> 16) & 0xFF, g = int(rgb >> 8) & 0xFF;
    return g > 120 && g > r + 60;
  };
  EXPECT_TRUE(green(picture.At(150, 312)));
  EXPECT_FALSE(green(picture.At(420, 312)));

  // The status lines read on the picture behind them (4.5 for text of this
  // size, as the web's guidelines count it).
  readability::ExpectReadable(picture, {{"the status lines", {182, 258, 450, 298}, kNormalText}}, "01-splash.png");
}

// The close query is the framework's message dialog, skinned with the
// program's forms; shot names a picture of it to save.
void AnswerCloseQuery(const driver::Program& setup, const char* answer, const char* shot = nullptr) {
  driver::MessageBoxInfo box = driver::WaitForMessageBox(setup, kStepTimeoutMs);
  ASSERT_NE(box.Window, nullptr);
  EXPECT_EQ(driver::WindowClass(box.Window), "TMessageForm");
  EXPECT_EQ(box.Caption, "Confirmation");
  EXPECT_EQ(box.Text, kQuitQuestion);
  std::vector<String> buttons;
  for (HWND b : driver::MessageBoxButtons(box.Window)) buttons.push_back(driver::WindowText(b));
  EXPECT_EQ(buttons, (std::vector<String>{"&Yes", "&No"}));
  if (shot) {
    SaveShot(box.Window, shot);
    ExpectShotReadable(shot, DialogTexts(box.Window));
  }
  EXPECT_TRUE(driver::AnswerMessageBox(box.Window, answer));
}

// The one start of the run that pays the whole splash sequence.
TEST(Wizard, WalksEveryPageAndQuitsThroughTheCloseQuery) {
  const String pushes = driver::BuildPath("splash-pushes");
  os::ForceDirectories(pushes);
  DeleteFileA((pushes + "\\pushes.txt").c_str());
  SetEnvironmentVariableA("QE_SETUP_SPLASH_PUSHES", pushes.c_str());
  driver::Program setup(QE_SETUP_EXE, FromItsStart(nullptr));
  SetEnvironmentVariableA("QE_SETUP_SPLASH_PUSHES", nullptr);
  HWND splash = setup.WaitForWindowOfClass("TSplashScreenWindow", kStartTimeoutMs);
  ASSERT_NE(splash, nullptr);
  HWND main = setup.WaitForWindow(kMainCaption, kStartTimeoutMs);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(IsWindow(splash));
  ExpectSplashPushes(pushes);
  RECT bounds = driver::WindowBounds(main);
  EXPECT_EQ(bounds.left, 112);
  EXPECT_EQ(bounds.top, 144);
  // The window is made for a client area of 784 x 442 in the dialog frame,
  // and keeps that size when the skin draws a frame of its own.
  RECT designed{0, 0, 784, 442};
  AdjustWindowRectEx(&designed, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, FALSE,
                     WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
  EXPECT_EQ(bounds.right - bounds.left, designed.right - designed.left);
  EXPECT_EQ(bounds.bottom - bounds.top, designed.bottom - designed.top);

  Wizard w{main};
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Welcome"); }));
  EXPECT_FALSE(driver::IsEnabled(w.Previous()));
  EXPECT_TRUE(driver::IsEnabled(w.Next()));
  SaveShot(main, "02-welcome.png");
  // A disabled button's glyph is greyed into the button: no white emboss,
  // brighter than anything else on it, and none of its colour.
  EXPECT_EQ(ButtonPixelsNear(main, w.Previous(), 0xFFFFFF), 0) << "Précédent's disabled glyph shines";
  ExpectShotReadable("02-welcome.png", WelcomeTexts(main));
  ExpectSecondWelcomeLabelWhole(main, driver::LoadPicture(Screenshot("02-welcome.png")));

  driver::ClickCenter(w.Next());
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Contrat"); }));
  EXPECT_TRUE(driver::IsEnabled(w.Previous()));
  SaveShot(main, "03-agreement.png");
  ExpectShotReadable("03-agreement.png", AgreementTexts(main));
  EXPECT_GT(ButtonPixelsNear(main, w.Next(), kNextGlyphGreen), 20) << "Suivant shows no glyph";

  driver::ClickCenter(w.Next());
  driver::MessageBoxInfo box = driver::WaitForMessageBox(setup, kStepTimeoutMs);
  ASSERT_NE(box.Window, nullptr);
  EXPECT_EQ(box.Caption, "Erreur d'installation");
  EXPECT_EQ(box.Text,
            "Attention, vous n'avez pas accepté le contrat d'utilisation de cet application. Installation impossible.");
  SaveShot(box.Window, "03-error-not-accepted.png");
  ExpectShotReadable("03-error-not-accepted.png", DialogTexts(box.Window));
  EXPECT_TRUE(driver::AnswerMessageBox(box.Window, "OK"));
  EXPECT_TRUE(w.ShowsPage("TForm_Contrat"));

  driver::ClickCenter(driver::FindChild(main, "TvxCheckBox"));
  driver::ClickCenter(w.Next());
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Params"); }));
  EXPECT_EQ(driver::WindowText(w.Next()), "&Installer");
  EXPECT_FALSE(driver::IsEnabled(w.Next()));
  SaveShot(main, "04-parameters.png");
  ExpectShotReadable("04-parameters.png", ParameterTexts(main));
  driver::Settle(main, kStepTimeoutMs);
  const driver::Picture installFirst = driver::CaptureWindow(w.Next());
  EXPECT_EQ(ButtonPixelsNear(main, w.Next(), 0xFFFFFF), 0) << "Installer's disabled glyph shines";
  EXPECT_EQ(ButtonPixelsNear(main, w.Next(), 0xC87814), 0) << "Installer's disabled glyph keeps its colour";
  EXPECT_EQ(FieldColour(main, w.Edit(3)), 0xFFF0F0u);

  driver::TypeText(w.Edit(0), "Quincaillerie Amrani");
  driver::TypeText(w.Edit(1), "Commerce de gros");
  driver::TypeText(w.Edit(2), "12 rue des Oliviers");
  // The folder box shows the desktop folder's path until a folder is
  // chosen; the drop-down shows the folder tree over the page.
  EXPECT_NE(driver::WindowText(w.PathEdit()), "");
  driver::ReplaceText(w.PathEdit(), "C:\\");
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::WindowText(w.PathEdit()) == "C:\\"; }));
  driver::PressKey(w.PathEdit(), VK_RETURN);
  driver::PressKey(w.PathEdit(), VK_F4);
  HWND folders = setup.WaitForWindowOfClass("TvxShellComboBoxPopupWindow", kStepTimeoutMs);
  ASSERT_NE(folders, nullptr);
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::IsVisible(folders); }));
  // The whole screen: the drop-down reaches below the main window.
  SaveShot(GetDesktopWindow(), "04-parameters-folder-box-open.png");
  driver::PressKey(driver::FindChild(folders, "TvxInnerShellTreeView"), VK_ESCAPE);
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return !driver::IsVisible(folders); }));
  driver::TypeText(w.Edit(3), "05123456");
  driver::Settle(main, kStepTimeoutMs);
  // Each field holds what was typed into it, none of the next field's.
  EXPECT_EQ(driver::WindowText(w.Edit(0)), "Quincaillerie Amrani");
  EXPECT_EQ(driver::WindowText(w.Edit(1)), "Commerce de gros");
  EXPECT_EQ(driver::WindowText(w.Edit(2)), "12 rue des Oliviers");
  EXPECT_EQ(driver::WindowText(w.PathEdit()), "C:\\");
  EXPECT_FALSE(driver::IsEnabled(w.Next()));
  EXPECT_EQ(FieldColour(main, w.Edit(3)), 0xFFF0F0u);
  EXPECT_EQ(FieldColour(main, w.Edit(0)), 0xE6FFE6u);
  driver::TypeText(w.Edit(3), "7");
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::IsEnabled(w.Next()); }));
  EXPECT_EQ(FieldColour(main, w.Edit(3)), 0xE6FFE6u);
  SaveShot(main, "05-parameters-filled.png");
  ExpectShotReadable("05-parameters-filled.png", ParameterTexts(main));
  // The orange arrow of Installer's glyph.
  EXPECT_GT(ButtonPixelsNear(main, w.Next(), 0xC87814), 10) << "Installer shows no glyph";

  // The mouse resting on the company field shows its balloon hint, and the
  // balloon goes with the mouse. First away from Installer and its hint,
  // onto the side picture, which has none.
  const char* const kBalloonClass = "TFmCustomHintWindow";
  driver::MoveMouse(main, {60, 300});
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return !setup.WaitForWindowOfClass(kBalloonClass, 0); }));
  driver::MoveMouse(w.Edit(0), {20, 8});
  HWND balloon = nullptr;
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] {
    balloon = setup.WaitForWindowOfClass(kBalloonClass, 0);
    return balloon && driver::WindowText(balloon) == "Dénomination : Raison sociale ou Nom du propriétaire";
  }));
  ASSERT_NE(balloon, nullptr) << "no balloon hint after resting on the field; " << ShownWindows(setup);
  SaveShot(balloon, "06-balloon-hint.png");
  {
    const driver::Picture shot = driver::CaptureWindow(balloon);
    const COLORREF face = GetSysColor(COLOR_INFOBK);
    const uint32_t infoBk = uint32_t(GetRValue(face)) << 16 | uint32_t(GetGValue(face)) << 8 | GetBValue(face);
    EXPECT_GT(PixelsNear(shot, infoBk, 8) * 3, shot.Width * shot.Height) << "the balloon is not filled";
    EXPECT_GT(PixelsNear(shot, 0x000000, 80), 20) << "the balloon shows no text";
  }
  driver::MoveMouse(w.Previous(), {5, 5});
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return !driver::IsVisible(balloon); }));

  // Back and on again: a new, empty parameters page.
  driver::ClickCenter(w.Previous());
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Contrat"); }));
  EXPECT_EQ(driver::WindowText(w.Next()), "&Suivant");
  EXPECT_TRUE(driver::IsEnabled(w.Next()));
  EXPECT_GT(ButtonPixelsNear(main, w.Next(), kNextGlyphGreen), 20) << "Suivant lost its glyph";
  driver::ClickCenter(w.Next());
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Params"); }));
  HWND freshSociete = nullptr;
  for (int i = 0; HWND edit = w.Edit(i); ++i)
    if (driver::IsVisible(edit)) {
      freshSociete = edit;
      break;
    }
  ASSERT_NE(freshSociete, nullptr);
  EXPECT_EQ(driver::WindowText(freshSociete), "");
  EXPECT_FALSE(driver::IsEnabled(w.Next()));
  driver::Settle(main, kStepTimeoutMs);
  const driver::Picture installAgain = driver::CaptureWindow(w.Next());
  EXPECT_EQ(installAgain.Pixels, installFirst.Pixels) << "Installer lost its glyph";

  driver::ClickCenter(w.Quit());
  AnswerCloseQuery(setup, "No", "08-quit-question.png");
  driver::Settle(main, kStepTimeoutMs);
  EXPECT_TRUE(setup.Running());
  EXPECT_TRUE(IsWindowVisible(main));

  driver::ClickCenter(w.Quit());
  AnswerCloseQuery(setup, "Yes");
  EXPECT_EQ(setup.WaitForExit(kStepTimeoutMs), 0);
}

// Whether the Windows folder's Fonts holds no file: the prefix the test
// app_no_fonts runs in (QE_WINE_NO_FONTS), as a user's may be.
bool NoFontFiles() {
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((String(windows) + "\\Fonts\\*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  bool none = true;
  do none = none && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY); while (FindNextFileA(search, &found));
  FindClose(search);
  return none;
}

// With no font files the system still has faces (its default one): the
// splash, the welcome page and the close query show their texts in it.
// The splash's texts are told by their colours, which its picture has
// none of there: the headings' light colours on the dark title band, the
// status lines' brown.
TEST(Wizard, ShowsItsTextsWithNoFontFiles) {
  if (!NoFontFiles()) GTEST_SKIP() << "runs in a prefix without font files only";
  const String pushes = driver::BuildPath("splash-pushes-no-fonts");
  os::ForceDirectories(pushes);
  DeleteFileA((pushes + "\\pushes.txt").c_str());
  SetEnvironmentVariableA("QE_SETUP_SPLASH_PUSHES", pushes.c_str());
  driver::Program setup(QE_SETUP_EXE, FromItsStart("5"));
  SetEnvironmentVariableA("QE_SETUP_SPLASH_PUSHES", nullptr);
  HWND main = setup.WaitForWindow(kMainCaption, kStartTimeoutMs);
  ASSERT_NE(main, nullptr);

  int lastWithLines = -1;
  if (FILE* log = std::fopen((pushes + "\\pushes.txt").c_str(), "rb")) {
    Push p{};
    while (std::fscanf(log, "%d %d %d %d", &p.Number, &p.Alpha, &p.Lines, &p.Progress) == 4)
      if (p.Lines == 5) lastWithLines = p.Number;
    std::fclose(log);
  }
  ASSERT_GE(lastWithLines, 0) << "no push showed the five status lines";
  char name[32];
  std::snprintf(name, sizeof name, "\\push-%03d.png", lastWithLines);
  CopyFileA((pushes + name).c_str(), Screenshot("no-fonts-01-splash.png").c_str(), FALSE);
  const driver::Picture splash = driver::LoadPicture(pushes + name);
  auto part = [&](int left, int top, int right, int bottom) {
    driver::Picture picture;
    picture.Width = right - left;
    picture.Height = bottom - top;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) picture.Pixels.push_back(splash.At(x, y));
    return picture;
  };
  auto lightPixels = [&](const driver::Picture& picture) {
    return std::count_if(picture.Pixels.begin(), picture.Pixels.end(), [](uint32_t p) {
      return (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) > 180 && (p & 0xFF) > 100;
    });
  };
  auto pixelsNear = [&](int left, int top, int right, int bottom, uint32_t rgb) {
    return PixelsNear(part(left, top, right, bottom), rgb, 40);
  };
  EXPECT_GT(lightPixels(part(20, 8, 420, 40)), 100) << "the program's name shows no text";
  EXPECT_GT(lightPixels(part(290, 78, 580, 104)), 100) << "the version shows no text";
  EXPECT_GT(pixelsNear(150, 255, 600, 300, 0xA45302), 60) << "the status lines show no text";

  Wizard w{main};
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Welcome"); }));
  SaveShot(main, "no-fonts-02-welcome.png");
  ExpectShotReadable("no-fonts-02-welcome.png", WelcomeTexts(main));
  driver::ClickCenter(w.Next());
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Contrat"); }));
  driver::ClickCenter(driver::FindChild(main, "TvxCheckBox"));
  driver::ClickCenter(w.Next());
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Params"); }));
  SaveShot(main, "no-fonts-03-parameters.png");
  driver::ClickCenter(w.Quit());
  AnswerCloseQuery(setup, "Yes", "no-fonts-04-quit-question.png");
  EXPECT_EQ(setup.WaitForExit(kStepTimeoutMs), 0);
}

// Tab goes through the main window in the order its form gives (Suivant,
// Précédent, Quitter, the work area with the page, the check box), and
// through the parameters page's fields in theirs.
TEST(Wizard, TabFollowsTheFormsOrders) {
  driver::Program setup(QE_SETUP_EXE, FromItsStart("0"));
  HWND main = setup.WaitForWindow(kMainCaption, kStartTimeoutMs);
  ASSERT_NE(main, nullptr);
  Wizard w{main};
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Welcome"); }));
  driver::ClickCenter(w.Next());
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Contrat"); }));
  HWND memo = driver::FindChild(main, "TvxMemo");
  HWND check = driver::FindChild(main, "TvxCheckBox");
  auto within = [](HWND outer, HWND focused) { return focused == outer || IsChild(outer, focused); };
  driver::Focus(w.Next());
  const std::vector<std::pair<const char*, std::function<bool(HWND)>>> agreement = {
      {"Précédent", [&](HWND f) { return f == w.Previous(); }},
      {"Quitter", [&](HWND f) { return f == w.Quit(); }},
      {"the agreement", [&](HWND f) { return within(memo, f); }},
      {"the check box", [&](HWND f) { return within(check, f); }},
      {"Suivant", [&](HWND f) { return f == w.Next(); }}};
  for (const auto& [what, focused] : agreement) {
    driver::PressKey(driver::FocusedWindow(main), VK_TAB);
    EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return focused(driver::FocusedWindow(main)); }))
        << "Tab did not go to " << what << " but to " << driver::WindowClass(driver::FocusedWindow(main));
  }

  driver::ClickCenter(check);
  driver::ClickCenter(w.Next());
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Params"); }));
  std::vector<HWND> fields;
  for (int i = 0; i < 13; ++i) fields.push_back(w.Edit(i));
  fields.push_back(driver::FindChild(main, "TFmNumericEdit"));
  fields.push_back(w.PathEdit());
  driver::Focus(fields[0]);
  for (size_t i = 1; i < fields.size(); ++i) {
    driver::PressKey(driver::FocusedWindow(main), VK_TAB);
    EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::FocusedWindow(main) == fields[i]; }))
        << "Tab from field " << i - 1 << " did not go to field " << i;
  }
  driver::ClickCenter(w.Quit());
  AnswerCloseQuery(setup, "Yes");
  EXPECT_EQ(setup.WaitForExit(kStepTimeoutMs), 0);
}

// A close of the splash window hides the splash, and the wizard still
// shows; a close of the main window from its system menu asks first.
TEST(Wizard, ClosingTheSplashHidesItAndTheWizardShows) {
  driver::Program setup(QE_SETUP_EXE, FromItsStart("10"));
  HWND splash = setup.WaitForWindowOfClass("TSplashScreenWindow", kStartTimeoutMs);
  ASSERT_NE(splash, nullptr);
  PostMessageA(splash, WM_SYSCOMMAND, SC_CLOSE, 0);
  HWND main = setup.WaitForWindow(kMainCaption, kStartTimeoutMs);
  ASSERT_NE(main, nullptr);
  Wizard w{main};
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return w.ShowsPage("TForm_Welcome"); }));
  // No close question comes with it.
  EXPECT_EQ(driver::WaitForMessageBox(setup, 1000).Window, nullptr);
  EXPECT_TRUE(setup.Running());

  PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  AnswerCloseQuery(setup, "Yes");
  EXPECT_EQ(setup.WaitForExit(kStepTimeoutMs), 0);
}

}  // namespace
