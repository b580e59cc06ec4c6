// The installation end to end: the built Setup.exe walked through the driver
// to the parameters page, its fields typed, then checked from outside the
// program (files, shortcuts, registry values read by name, database rows
// read back with the table database). The stops before anything is
// written: a folder that does not exist, Cancel at the confirmation, an
// existing installation, the package missing from the current folder; each
// leaves the page, files, shortcuts and registry as they were. The failures
// after the point of no return (a damaged package, a target that cannot
// be written): the failure's message, and what the run did stays.
// And an installation to a drive root.
#include <algorithm>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "archive/ZipArchiver.h"
#include "platform/DateTime.h"
#include "platform/OsFiles.h"
#include "tabledb/TomeDBTable.h"
#include "tests/app/Readability.h"
#include "tools/fixtures/InstallSession.h"
#include "tools/driver/Driver.h"

namespace fs = std::filesystem;

namespace {

using install_session::Company;
using install_session::Session;
using install_session::SetupFolder;
using install_session::kStepTimeoutMs;

const char kPackage[] = "qelpkg_Quillor_Pro_5.8_B1_05-11-2021.qep";
const char kConfirmText[] = "Etes vous sur de vouloir installer l'application utilisant ces informations ?";

// The tree the demo package was made from.
String PackageTree() { return driver::BuildPath("package-tree"); }

String Screenshot(const char* name) {
  String dir = driver::BuildPath("screenshots");
  os::ForceDirectories(dir);
  return dir + "\\" + name;
}

// A fresh, empty folder under the build folder (drive Z: under Wine).
String FreshFolder(const char* name) {
  const String folder = driver::BuildPath(String("install-e2e\\") + name);
  std::error_code ignored;
  fs::remove_all(folder.c_str(), ignored);
  os::ForceDirectories(folder);
  return folder;
}

// A path of the code page as the system reads it.
std::wstring Wide(const String& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(size_t(MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), int(wide.size()))));
  return wide;
}

// Read through the wide file calls: the name may hold letters the code
// page has not.
String ReadFile(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), {});
}
String ReadFile(const String& name) { return ReadFile(fs::path(Wide(name))); }

// --- What an installation leaves -----------------------------------------------------------------

String ProductFolder(const String& chosen) { return chosen + "\\MERVALDO\\Quillor_Pro"; }
String YearlyName() { return "Ex_Data\\DBEx_" + IntToStr(CurrentYear()) + ".FDB"; }

// Every file of the package tree in place below product (named by its
// wide form) and equal to its source; the configuration database is left
// out (the installation writes into it).
void ExpectPackageFilesInPlace(const fs::path& product) {
  const fs::path tree(PackageTree().c_str());
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(tree)) {
    if (!entry.is_regular_file()) continue;
    String relative = fs::relative(entry.path(), tree).string();
    if (relative == "scg.qec") continue;
    ++files;
    const String source = ReadFile(entry.path());
    if (relative == "Ex_Data\\DBEx_20xx.FDB") {
      EXPECT_FALSE(fs::exists(product / Wide(relative)));
      relative = YearlyName();
    }
    EXPECT_EQ(ReadFile(product / Wide(relative)), source) << relative;
  }
  EXPECT_EQ(files, 4);
}
void ExpectPackageFilesInPlace(const String& product) { ExpectPackageFilesInPlace(fs::path(Wide(product))); }

struct LinkInfo {
  String Path, Arguments, WorkingDir;
};

LinkInfo ReadShortcut(const String& fileName) {
  LinkInfo info;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))))
    return info;
  IPersistFile* file = nullptr;
  link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  std::wstring wide(fileName.begin(), fileName.end());
  if (file && SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
    char text[1024] = {};
    link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
    info.Path = text;
    link->GetArguments(text, sizeof text);
    info.Arguments = text;
    link->GetWorkingDirectory(text, sizeof text);
    info.WorkingDir = text;
  }
  if (file) file->Release();
  link->Release();
  return info;
}

String SpecialFolder(int csidl) {
  char path[MAX_PATH + 1] = {};
  SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE);
  return path;
}

const char kProgramLink[] = "Quillor Pro 5.8 - Gestion Commerciale.lnk";

void RemoveShortcuts() {
  std::error_code ignored;
  fs::remove((SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kProgramLink).c_str(), ignored);
  fs::remove((SpecialFolder(CSIDL_PROGRAMS) + "\\" + kProgramLink).c_str(), ignored);
  fs::remove_all((SpecialFolder(CSIDL_COMMON_PROGRAMS) + "\\MERVALDO").c_str(), ignored);
}

// The same path once Windows has resolved it: a doubled separator (the
// product folder below a drive root) is one.
String Resolved(const String& path) {
  char full[MAX_PATH * 2] = {};
  GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return full;
}

bool SamePath(const String& a, const String& b) { return lstrcmpiA(Resolved(a).c_str(), Resolved(b).c_str()) == 0; }

void ExpectShortcuts(const String& product) {
  CoInitialize(nullptr);
  const String program = product + "\\Quillor.EXE";
  const String menu = SpecialFolder(CSIDL_COMMON_PROGRAMS) + "\\MERVALDO\\";
  for (const String& link : {SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kProgramLink,
                             SpecialFolder(CSIDL_PROGRAMS) + "\\" + kProgramLink, menu + kProgramLink}) {
    const LinkInfo info = ReadShortcut(link);
    EXPECT_TRUE(SamePath(info.Path, program)) << link << ": " << info.Path;
    EXPECT_TRUE(SamePath(info.WorkingDir, product + "\\")) << info.WorkingDir;
  }
  const LinkInfo notes = ReadShortcut(menu + "What is new - Quillor Pro 5.8 Build 1.lnk");
  EXPECT_TRUE(SamePath(notes.Path, product + "\\What is new - Quillor Pro 5.8 Build 1.TXT")) << notes.Path;
  // Web pages open through the shell's URL handler, with the address as
  // its argument and the system folder to run in.
  const std::pair<const char*, const char*> web[] = {
      {"Visiter le site web de Software MERVALDO.lnk", "https://www.mervaldo-soft.example/"},
      {"Visiter le Forum de Software MERVALDO.lnk", "/viewforum.php?f=121"},
      {"Suiver Software MERVALDO sur Facebook.lnk", "https://www.facebook.com/"},
      {"Visiter la chaine YouTube de Software MERVALDO.lnk", "https://www.youtube.com/"}};
  for (const auto& [name, address] : web) {
    const LinkInfo info = ReadShortcut(menu + name);
    EXPECT_NE(info.Path.find("rundll32.exe"), String::npos) << name << ": " << info.Path;
    EXPECT_EQ(info.Arguments.rfind("url.dll,FileProtocolHandler https://", 0), 0u) << info.Arguments;
    EXPECT_NE(info.Arguments.find(address), String::npos) << info.Arguments;
    EXPECT_EQ(info.WorkingDir.find("https:"), String::npos) << info.WorkingDir;
  }
  CoUninitialize();
}

const char kRegistryKey[] = "SOFTWARE\\Software MERVALDO";

// The values of the maker's key in one registry view, by name.
std::map<String, String> RegistryValues(REGSAM view) {
  std::map<String, String> values;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return values;
  char name[256], data[1024];
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = sizeof name, dataLength = sizeof data - 1, type = 0;
    if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataLength) !=
        ERROR_SUCCESS)
      break;
    data[dataLength] = 0;
    values[name] = type == REG_SZ ? String(data) : "(type " + IntToStr(int(type)) + ")";
  }
  RegCloseKey(key);
  return values;
}

void RemoveRegistryKey() {
  RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, KEY_WOW64_32KEY, 0);
  RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, KEY_WOW64_64KEY, 0);
}

// The product reads the 32-bit view; nothing is written to the other.
void ExpectRegistryValues(const String& stored) {
  const std::map<String, String> expected = {{"ZLTR Application", "Quillor_Pro"},
                                             {"ZLTR Version", "5.8"},
                                             {"ZLTR Build", "1"},
                                             {"ZLTR Path", stored}};
  EXPECT_EQ(RegistryValues(KEY_WOW64_32KEY), expected);
  EXPECT_TRUE(RegistryValues(KEY_WOW64_64KEY).empty());
}

// --- What a refusal must leave as it was -----------------------------------------------------

// Every file and folder below the chosen folder and the maker's menu
// folder with its contents, the program's shortcuts on the desktop and in
// the user's menu, and the maker's registry values in both views.
using Snapshot = std::map<String, String>;

Snapshot TakeSnapshot(const String& chosen) {
  Snapshot snapshot;
  for (const String& root : {chosen, SpecialFolder(CSIDL_COMMON_PROGRAMS) + "\\MERVALDO"}) {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root.c_str(), ignored)) {
      const String name = entry.path().string();
      snapshot[name] = entry.is_directory() ? String("<folder>") : ReadFile(name);
    }
  }
  for (const String& link : {SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kProgramLink,
                             SpecialFolder(CSIDL_PROGRAMS) + "\\" + kProgramLink})
    if (os::FileExists(link)) snapshot[link] = ReadFile(link);
  for (const auto& [name, value] : RegistryValues(KEY_WOW64_32KEY)) snapshot["HKLM 32: " + name] = value;
  for (const auto& [name, value] : RegistryValues(KEY_WOW64_64KEY)) snapshot["HKLM 64: " + name] = value;
  return snapshot;
}

void ExpectUnchanged(const Snapshot& before, const String& chosen) {
  const Snapshot after = TakeSnapshot(chosen);
  for (const auto& [name, contents] : after)
    EXPECT_TRUE(before.count(name)) << "added: " << name;
  for (const auto& [name, contents] : before) {
    auto found = after.find(name);
    if (found == after.end())
      ADD_FAILURE() << "removed: " << name;
    else
      EXPECT_TRUE(found->second == contents) << "changed: " << name;
  }
}

// After a failure from the point of no return on, what the run did stays:
// nothing that was there is removed, the product folder it made is still
// there, and the registry, whose step comes last, is not written.
void ExpectNothingTakenBack(const Snapshot& before, const String& chosen, bool productMade) {
  const Snapshot after = TakeSnapshot(chosen);
  for (const auto& [name, contents] : before) EXPECT_TRUE(after.count(name)) << "removed: " << name;
  EXPECT_EQ(os::DirectoryExists(ProductFolder(chosen)), productMade);
  EXPECT_TRUE(RegistryValues(KEY_WOW64_32KEY).empty());
  EXPECT_TRUE(RegistryValues(KEY_WOW64_64KEY).empty());
}

std::unique_ptr<TTomeTable> OpenTable(const String& product, const char* name) {
  auto table = std::make_unique<TTomeTable>(nullptr);
  table->SetDatabaseName(product + "\\scg.qec");
  table->SetTableName(name);
  table->BeforeOpen = [](TDataSet* d) { static_cast<TTMEDataSet*>(d)->SetDatabasePassword("vorel"); };
  table->Open();
  return table;
}

void ExpectConfigurationRows(const String& product, const String& stored, const Company& c, double capital,
                             TDateTime before) {
  auto config = OpenTable(product, "Config");
  ASSERT_EQ(config->RecordCount(), 1);
  EXPECT_EQ(config->FieldByName("DDMP")->AsInteger(), 120);
  EXPECT_EQ(config->FieldByName("Exercice")->AsInteger(), CurrentYear());
  EXPECT_EQ(config->FieldByName("App_Path")->AsString(), stored);
  EXPECT_EQ(config->FieldByName("Prn_PdfPath")->AsString(), stored + "\\Files_Export");
  EXPECT_EQ(config->FieldByName("Save_Path")->AsString(), stored + "\\BackUp");
  // The export folder the rows name is the product's to make.
  EXPECT_FALSE(os::DirectoryExists(product + "\\Files_Export"));
  EXPECT_EQ(config->FieldByName("Install_Date")->AsDateTime(), double(int(before)));
  EXPECT_GE(config->FieldByName("Install_Time")->AsDateTime(), before - 1e-5);
  EXPECT_LE(config->FieldByName("Install_Time")->AsDateTime(), Now() + 1e-5);
  config->Close();

  auto societe = OpenTable(product, "Societe");
  ASSERT_EQ(societe->RecordCount(), 1);
  const std::vector<const char*> texts = c.Texts();
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(societe->FieldByName(Company::Fields[i])->AsString(), texts[i]) << Company::Fields[i];
  EXPECT_EQ(societe->FieldByName("CapitalS")->AsFloat(), capital);
  societe->Close();
}

// --- The end page -------------------------------------------------------------------------------

// The saved picture of the end page shows what a person sees: the
// congratulation in its grey text, and no Next or Previous button.
void ExpectEndPagePicture(HWND main, const String& png) {
  driver::Picture picture = driver::LoadPicture(png);
  const RECT frame = driver::WindowBounds(main);
  ASSERT_EQ(picture.Width, frame.right - frame.left);
  auto at = [&](int clientX, int clientY) {
    POINT p{clientX, clientY};
    ClientToScreen(main, &p);
    return picture.At(p.x - frame.left, p.y - frame.top);
  };
  // The first label of the page (work area at 152, 0; label at 274, 20).
  int textPixels = 0;
  for (int y = 20; y < 59; ++y)
    for (int x = 152 + 274; x < 152 + 553; ++x) textPixels += at(x, y) == 0x3C3C3Cu;
  EXPECT_GT(textPixels, 50);
  // The check picture (81 x 88 at 689, 307) is drawn whole, not
  // transparent: its corner has the picture's own colour, not the box's
  // seen just left of it.
  EXPECT_NE(at(690, 308), at(685, 308));
  // Where Previous and Next were: one colour, the window's face.
  const uint32_t face = at(445, 414);
  for (int y = 412; y < 436; y += 3)
    for (int x = 442; x < 640; x += 3) ASSERT_EQ(at(x, y), face) << x << "," << y;
}

// --- The progress bar -----------------------------------------------------------------------------

// The parameters page's progress bar (489x17 at 65, 375 of its group box)
// in a picture of the main window shows an installation under way: a
// column near its left end holds the bar's blue (the system's highlight
// colour), a column near its right end none of it.
bool ShowsInstallationUnderWay(HWND main, const driver::Picture& picture) {
  HWND box = driver::FindChild(driver::FindChild(main, "TForm_Params"), "TFmGroupBox");
  if (!box) return false;
  const RECT frame = driver::WindowBounds(main);
  POINT bar{65, 375};
  ClientToScreen(box, &bar);
  const int left = bar.x - frame.left, top = bar.y - frame.top;
  if (picture.Width != frame.right - frame.left || left < 0 || top < 0 || left + 489 > picture.Width ||
      top + 17 > picture.Height)
    return false;
  auto blueIn = [&](int x) {
    for (int y = top; y < top + 17; ++y) {
      const uint32_t p = picture.At(x, y);
      if (int(p & 0xFF) - int(p >> 16) > 64) return true;
    }
    return false;
  };
  return blueIn(left + 5) && !blueIn(left + 489 - 6);
}

// The program's threads, held still while a picture of its window is
// taken and let run a few milliseconds between pictures: however fast the
// installation runs, a picture comes at each few milliseconds of its work.
class TProgramThrottle {
 public:
  explicit TProgramThrottle(DWORD processId) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
      if (entry.th32OwnerProcessID == processId)
        if (HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) threads_.push_back(thread);
    CloseHandle(snapshot);
  }
  ~TProgramThrottle() {
    if (held_) Let();
    for (HANDLE thread : threads_) CloseHandle(thread);
  }
  void Hold() {
    for (HANDLE thread : threads_) SuspendThread(thread);
    held_ = true;
  }
  void Let() {
    for (HANDLE thread : threads_) ResumeThread(thread);
    held_ = false;
  }
  bool Holds() const { return !threads_.empty(); }

 private:
  std::vector<HANDLE> threads_;
  bool held_ = false;
};

// The part of a picture of the main window that a button of it covers.
driver::Picture ButtonArea(HWND main, HWND button, const driver::Picture& picture) {
  const RECT frame = driver::WindowBounds(main), bounds = driver::WindowBounds(button);
  driver::Picture area;
  area.Width = bounds.right - bounds.left;
  area.Height = bounds.bottom - bounds.top;
  for (int y = bounds.top - frame.top; y < bounds.bottom - frame.top; ++y)
    for (int x = bounds.left - frame.left; x < bounds.right - frame.left; ++x)
      area.Pixels.push_back(x < picture.Width && y < picture.Height ? picture.At(x, y) : 0);
  return area;
}

int DifferentPixels(const driver::Picture& a, const driver::Picture& b) {
  int differ = 0;
  for (size_t i = 0; i < std::min(a.Pixels.size(), b.Pixels.size()); ++i) differ += a.Pixels[i] != b.Pixels[i];
  return differ;
}


// --- Text the code page cannot hold --------------------------------------------------------

// Types text as a keyboard or an input method does, one UTF-16 unit a key.
void TypeWide(HWND window, const WideString& text) {
  driver::Focus(window);
  std::vector<INPUT> inputs;
  for (char16_t c : text)
    for (DWORD flags : {DWORD(KEYEVENTF_UNICODE), DWORD(KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = WORD(c);
      input.ki.dwFlags = flags;
      inputs.push_back(input);
    }
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// --- Long paths -------------------------------------------------------------------

// A new, empty folder whose path is exactly length characters long, made
// of nested folders below the build folder.
String FreshFolderOfLength(const char* name, size_t length) {
  String folder = FreshFolder(name);
  const String letters = "Dossier-de-travail-de-la-societe-Amrani-et-fils-annee-2021-";
  while (folder.size() < length) {
    const size_t left = length - folder.size();
    size_t part = std::min<size_t>(60, left - 1);
    if (left - (part + 1) == 1) --part;  // a last folder needs two characters at least
    folder += "\\" + letters.substr(0, part);
  }
  os::ForceDirectories(folder);
  return folder;
}

// --- The tests ----------------------------------------------------------------------------------------

const char kNoPackageText[] =
    "Attention, le package fichiers d'installation n'existe pas. Veuillez SVP contacter le support technique.";

// What the capital field, which takes whole numbers, does with a text
// typed or pasted into it, then left: it shows the number it reads in the
// text, in its display format.
struct CapitalCase {
  const char* Text;
  bool Paste;
  const char* Shown;
};

void ExpectCapitalCases(Session& s, const std::vector<CapitalCase>& cases) {
  for (const CapitalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Paste ? "pasted " : "typed ") << c.Text);
    driver::ReplaceText(s.Capital(), "");
    if (c.Paste)
      driver::PasteText(s.Capital(), AnsiToWide(c.Text));
    else
      driver::ReplaceText(s.Capital(), c.Text);
    driver::PressKey(s.Capital(), VK_TAB);
    EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::WindowText(s.Capital()) == c.Shown; }))
        << driver::WindowText(s.Capital());
  }
}

// A zip of every file of tree, encrypted with password, made as fileName;
// its bytes.
String ZipOf(const String& tree, const char* password, const String& fileName) {
  {
    TZipArchiver zip(nullptr);
    zip.SetFileName(fileName);
    zip.SetPassword(password);
    zip.SetBaseDir(tree + "\\");
    zip.OpenArchiveFile();
    zip.AddFiles(tree + "\\*");
    zip.CloseArchiveFile();
  }
  const String bytes = ReadFile(fileName);
  fs::remove(fileName.c_str());
  return bytes;
}

// Next pressed on a refusal: the page stays with its buttons as they were.
void ExpectPageStays(const Session& s) {
  EXPECT_TRUE(s.ShowsPage("TForm_Params"));
  EXPECT_TRUE(driver::IsEnabled(s.Next()));
  EXPECT_TRUE(driver::IsEnabled(s.Previous()));
  EXPECT_EQ(driver::WindowText(s.Quit()), "&Quitter");
}

// A failure after the point of no return: the failure's own message in the
// program's box, then the page as the run left it, where only Quit, which
// reads "Terminer", leads on.
// The archiver's own questions, which the installer leaves to it: a
// password box for each entry that the package's password does not open
// (cancelled: the entry is left out) and the failure box of an entry that
// cannot be extracted (aborted). Returns how many were answered.
int AnswerArchiverQuestions(const Session& s) {
  int answered = 0;
  for (;;) {
    const driver::MessageBoxInfo box = driver::WaitForMessageBox(s.Program(), kStepTimeoutMs);
    if (!box.Window) break;
    const bool password = box.Caption.rfind("Password for ", 0) == 0;
    const bool failure = box.Text.find(". File processing error, possibly disk is full") != String::npos;
    if (!password && !failure) break;
    driver::AnswerMessageBox(box.Window, password ? "Cancel" : "Abort");
    driver::WaitUntil(kStepTimeoutMs, [&] { return !IsWindow(box.Window); });
    ++answered;
  }
  return answered;
}

void ExpectFailureTold(const Session& s) {
  const driver::MessageBoxInfo box = driver::WaitForMessageBox(s.Program(), kStepTimeoutMs);
  ASSERT_NE(box.Window, nullptr) << "the failure is not told";
  EXPECT_EQ(box.Caption, "Software MERVALDO Installer");
  EXPECT_FALSE(box.Text.empty());
  driver::AnswerMessageBox(box.Window, "OK");
  driver::WaitUntil(kStepTimeoutMs, [&] { return !IsWindow(box.Window); });
  driver::Settle(s.Main(), kStepTimeoutMs);
  EXPECT_TRUE(s.ShowsPage("TForm_Params"));
  EXPECT_FALSE(driver::IsEnabled(s.Next()));
  EXPECT_FALSE(driver::IsEnabled(s.Previous()));
  EXPECT_EQ(driver::WindowText(s.Quit()), "&Terminer");
}

TEST(Installation, RefusalsLeaveThePageThenAWholeInstallation) {
  const String chosen = FreshFolder("whole");
  const String product = ProductFolder(chosen);
  // The package carries one more file, large and incompressible, so that the
  // extraction keeps the progress bar on its way long enough to be seen
  // however busy the machine is.
  const String work = FreshFolder("whole-work");
  const String tree = FreshFolder("whole-tree") + "\\tree";
  fs::copy(PackageTree().c_str(), tree.c_str(), fs::copy_options::recursive);
  {
    std::mt19937 random(7);
    String bulk(24 << 20, '\0');
    for (char& c : bulk) c = char(random());
    std::ofstream((tree + "\\Bulk.bin").c_str(), std::ios::binary) << bulk;
  }
  std::ofstream((work + "\\" + kPackage).c_str(), std::ios::binary)
      << ZipOf(tree, "pelurok", work + "\\package.zip");
  RemoveShortcuts();
  RemoveRegistryKey();
  const Snapshot untouched = TakeSnapshot(chosen);
  Session s(work);
  ASSERT_TRUE(s.AtParameters());
  Company company;

  s.Fill(company, chosen + "\\missing", "1250000");
  EXPECT_EQ(s.PressNext({"OK"}), std::vector<String>{"Attention, le chemin d'installation choisis n'existe pas. "
                                                     "Veuillez SVP faire choisir un chemin existant ?"});
  s.Fill(company, "", "");
  // The target is chosen in the folder box's drop-down tree.
  ASSERT_TRUE(s.ChooseInTree(driver::BuildPath("install-e2e"), "whole"));
  // The capital field takes whole numbers: typed keys that no whole number
  // holds, the point, the comma and letters, are refused at once (a beep);
  // a pasted text goes in as pasted, and leaving the field reads its
  // digits, sign and decimal point (the grouping comma and letters
  // dropped) and shows that number in the display format.
  ExpectCapitalCases(s, {{"1,5", false, "15"},
                         {"1.5", false, "15"},
                         {"12a34", false, "1,234"},
                         {"-250", false, "(250)"},
                         {"1,5", true, "15"},
                         {"1.5", true, "2"},
                         {"12a34", true, "1,234"},
                         {"1250", true, "1,250"}});
  // Text the code page cannot hold is refused whole when pasted: the field
  // keeps what it showed, and that is what is stored. The next paste, taken,
  // comes after it.
  driver::PasteText(s.Edit(0), u"\u8d38\u6613\u516c\u53f8 N\u00e9goce \u5317\u4eac");
  driver::PasteText(s.Edit(1), u"N\u00e9goce g\u00e9n\u00e9ral");
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::WindowText(s.Edit(1)) == "Négoce général"; }))
      << driver::WindowText(s.Edit(1));
  EXPECT_EQ(driver::WindowText(s.Edit(0)), company.Societe);
  company.Activite = "Négoce général";
  Session::Retype(s.Capital(), "1250000");
  EXPECT_EQ(s.PressNext({"Cancel"}), std::vector<String>{kConfirmText});
  ExpectPageStays(s);
  ExpectUnchanged(untouched, chosen);

  const driver::Picture quitBefore = ButtonArea(s.Main(), s.Quit(), driver::CaptureWindow(s.Main()));
  const TDateTime before = Now();
  driver::ClickCenter(s.Next());
  const driver::MessageBoxInfo confirm = driver::WaitForMessageBox(s.Program(), kStepTimeoutMs);
  ASSERT_EQ(confirm.Text, kConfirmText);
  driver::AnswerMessageBox(confirm.Window, "OK");
  // The program is busy installing: it is held still for each picture of
  // its window and let run a few milliseconds between them, until a picture
  // shows the progress bar on its way, or the end page; the last picture is
  // saved.
  driver::Picture shot;
  bool underWay = false;
  {
    TProgramThrottle throttle(s.Program().ProcessId());
    ASSERT_TRUE(throttle.Holds());
    for (const DWORD start = GetTickCount(); GetTickCount() - start < kStepTimeoutMs;) {
      throttle.Hold();
      shot = driver::CaptureWindow(s.Main());
      underWay = ShowsInstallationUnderWay(s.Main(), shot);
      const bool finished = s.ShowsPage("TForm_Finish");
      throttle.Let();
      if (underWay || finished) break;
      Sleep(3);
    }
  }
  driver::SavePicturePng(shot, Screenshot("06-installing.png"));
  EXPECT_TRUE(underWay) << "no picture showed the progress bar between its ends";
  ASSERT_TRUE(s.WaitForPage("TForm_Finish"));
  EXPECT_FALSE(driver::IsVisible(s.Next()));
  EXPECT_FALSE(driver::IsVisible(s.Previous()));
  EXPECT_EQ(driver::WindowText(s.Quit()), "&Terminer");
  driver::Settle(s.Main(), kStepTimeoutMs);
  const String png = Screenshot("07-finish.png");
  driver::SaveWindowPng(s.Main(), png);
  ExpectEndPagePicture(s.Main(), png);
  {
    HWND page = driver::FindChild(s.Main(), "TForm_Finish");
    readability::ExpectReadable(
        driver::LoadPicture(png),
        {{"the congratulation", readability::InPicture(s.Main(), page, 274, 20, 279, 39), readability::kNormalText},
         {"the invitation", readability::InPicture(s.Main(), page, 254, 71, 350, 32), readability::kNormalText}},
        "07-finish.png");
  }
  // While the run went on, Quit read "Terminer" already: its picture then
  // is nearer to the finished one than to the one that read "Quitter".
  const driver::Picture quitDuring = ButtonArea(s.Main(), s.Quit(), shot);
  const driver::Picture quitAfter = ButtonArea(s.Main(), s.Quit(), driver::CaptureWindow(s.Main()));
  EXPECT_LT(DifferentPixels(quitDuring, quitAfter), DifferentPixels(quitDuring, quitBefore))
      << "during the installation Quit did not read \"Terminer\"";
  EXPECT_EQ(s.QuitProgram(), 0);

  ExpectPackageFilesInPlace(product);
  ExpectShortcuts(product);
  ExpectRegistryValues(product);
  ExpectConfigurationRows(product, product, company, 1250000, before);
  EXPECT_FALSE(os::DirectoryExists(product + "\\BackUp"));
}

// An existing installation: Cancel touches nothing; OK overwrites it but
// keeps the year's exercise file, and the user's data file as a dated copy
// in the installation's BackUp folder, which the end page names. On the
// way: a phone number one character short keeps Next off, and the rows
// keep the texts as typed, blanks and all.
TEST(Installation, OverAnEarlierInstallationKeepsTheYearlyFileAndTheUsersData) {
  const String chosen = FreshFolder("again");
  const String product = ProductFolder(chosen);
  os::ForceDirectories(product + "\\Ex_Data");
  os::ForceDirectories(product + "\\Common");
  const String earlierYearly = "the exercise of an earlier installation";
  std::ofstream(((product + "\\") + YearlyName()).c_str(), std::ios::binary) << earlierYearly;
  String earlierWork(300000, '\0');
  {
    std::mt19937 random(11);
    for (char& c : earlierWork) c = char(random());
  }
  std::ofstream((product + "\\Common\\WrkData.FDB").c_str(), std::ios::binary) << earlierWork;

  Session s(SetupFolder());
  ASSERT_TRUE(s.AtParameters());
  const struct {
    const char* Societe;
    const char* Activite;
    const char* Adresse;
    const char* Tel;
  } unfilled[] = {{"", "Commerce", "Tizi", "0512345678"}, {"Amrani", "Commerce", "Tizi", "05123456"}};
  Session::Retype(s.PathEdit(), chosen + "\\");
  for (const auto& c : unfilled) {
    Session::Retype(s.Edit(0), c.Societe);
    Session::Retype(s.Edit(1), c.Activite);
    Session::Retype(s.Edit(2), c.Adresse);
    Session::Retype(s.Edit(3), c.Tel);
    driver::Settle(s.Main(), kStepTimeoutMs);
    EXPECT_FALSE(driver::IsEnabled(s.Next())) << "Installer enabled with \"" << c.Societe << "\", \"" << c.Tel << "\"";
  }
  Company typed;
  typed.Societe = "  Quincaillerie Amrani & Fils ";
  typed.Adresse = " 12 rue des Érables, Tizi";
  typed.Tel = "abcdefghi";
  typed.Fax = "   ";
  s.Fill(typed, chosen + "\\", "");
  ASSERT_TRUE(driver::IsEnabled(s.Next()));
  std::vector<String> texts = s.PressNext({"OK", "Cancel"});
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1],
            "Attention, Une installation de cette application a été détectée dans le chemin choisi. Voulez vous "
            "écraser cette installation et la remplacer par cette version ? (N.B: Vous risquez de perdre vos "
            "anciennes données.)");
  EXPECT_TRUE(s.ShowsPage("TForm_Params"));
  EXPECT_EQ(ReadFile(product + "\\Common\\WrkData.FDB"), earlierWork);
  EXPECT_FALSE(os::DirectoryExists(product + "\\BackUp"));

  const TDateTime before = Now();
  EXPECT_EQ(s.PressNext({"OK", "OK"}).size(), 2u);
  ASSERT_TRUE(s.WaitForPage("TForm_Finish"));
  driver::Settle(s.Main(), kStepTimeoutMs);
  driver::SaveWindowPng(s.Main(), Screenshot("08-finish-reinstalled.png"));
  EXPECT_EQ(s.QuitProgram(), 0);

  EXPECT_EQ(ReadFile(product + "\\" + YearlyName()), earlierYearly);
  EXPECT_FALSE(os::FileExists(product + "\\Ex_Data\\DBEx_20xx.FDB"));
  EXPECT_EQ(ReadFile(product + "\\Common\\WrkData.FDB"), ReadFile(PackageTree() + "\\Common\\WrkData.FDB"));
  // The copy is named by the day and time it was made, and holds the
  // user's file byte for byte.
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator((product + "\\BackUp").c_str())) copies.push_back(entry.path());
  ASSERT_EQ(copies.size(), 1u);
  const String name = copies[0].filename().string();
  EXPECT_EQ(name.rfind("WrkData_" + FormatDateTime("yyyy-mm-dd_", before), 0), 0u) << name;
  EXPECT_EQ(name.size(), String("WrkData_2021-11-05_123456.FDB").size()) << name;
  EXPECT_EQ(ReadFile(copies[0]), earlierWork);
  // A folder chosen with a trailing backslash, as a drive root is, is
  // stored without a doubled separator; an empty capital reads as 0.
  ExpectConfigurationRows(product, chosen + "\\MERVALDO\\Quillor_Pro", typed, 0, before);
}

// The package is looked for when Next is pressed, in the current folder:
// missing, it is said and the page stays; there again, the same page
// installs.
TEST(Installation, APackageMissingFromTheCurrentFolderIsToldAtNext) {
  const String chosen = FreshFolder("nopackage");
  const String elsewhere = FreshFolder("nopackage-work");
  RemoveShortcuts();
  const Snapshot before = TakeSnapshot(chosen);
  Session s(elsewhere);
  ASSERT_TRUE(s.AtParameters());
  // A click on the disabled "Installer" does nothing.
  driver::ClickCenter(s.Next());
  EXPECT_EQ(driver::WaitForMessageBox(s.Program(), 1000).Window, nullptr);
  s.Fill(Company(), chosen, "");
  EXPECT_EQ(s.PressNext({"OK", "OK"}), (std::vector<String>{kConfirmText, kNoPackageText}));
  ExpectPageStays(s);
  ExpectUnchanged(before, chosen);
  fs::copy_file((String(SetupFolder()) + "\\" + kPackage).c_str(), (elsewhere + "\\" + kPackage).c_str());
  EXPECT_EQ(s.PressNext({"OK"}), std::vector<String>{kConfirmText});
  ASSERT_TRUE(s.WaitForPage("TForm_Finish"));
  EXPECT_EQ(s.QuitProgram(), 0);
  ExpectPackageFilesInPlace(ProductFolder(chosen));
  RemoveShortcuts();
}

// What fails after the point of no return, at its own step: a package cut
// inside an entry, damaged, made with another password or no zip at all, a
// file standing where the product's folder goes, a file of the product
// held by another program, a read-only drive. Where an entry fails, the
// archiver asks itself (a password, then what to do); each failure is told
// with its message, and what the run did before it stays.
TEST(Installation, AFailureAtItsStepIsToldAndWhatWasDoneStays) {
  const String work = FreshFolder("failures-work");
  const String package = ReadFile(String(SetupFolder()) + "\\" + kPackage);
  const size_t lastEntry = package.rfind("PK\x03\x04");
  ASSERT_NE(lastEntry, String::npos);
  String damaged = package;
  const size_t inDatabase = package.find("scg.qec") + 200;
  damaged[inDatabase] = char(damaged[inDatabase] ^ 0x5A);
  const String otherPassword = ZipOf(PackageTree(), "autre", work + "\\other.zip");

  const HANDLE probe = CreateFileA("R:\\probe.tmp", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  const bool readOnlyDrive = probe == INVALID_HANDLE_VALUE;
  if (!readOnlyDrive) {
    CloseHandle(probe);
    std::printf("R: takes files here (no immutable folders): the read-only drive case is skipped\n");
  }
  const struct {
    const char* What;
    String Package;
    // Makes the chosen folder's contents; returns a handle to close after
    // the run, or none.
    std::function<HANDLE(const String& chosen)> Prepare;
    const char* Chosen;  // a drive, or none for a fresh folder
    bool Earlier;        // an earlier installation is there: overwriting it is asked
    bool ArchiverAsks = true;  // the archiver asks about entries before the failure
    bool ProductMade = true;   // the product folder can be made in the chosen folder
  } cases[] = {
      {"cut inside an entry", package.substr(0, lastEntry + 100), nullptr, nullptr, false},
      {"damaged", damaged, nullptr, nullptr, false},
      {"another password", otherPassword, nullptr, nullptr, false},
      {"not a zip", "MZ, a program and no package", nullptr, nullptr, false, false},
      {"a file where the folder goes", package,
       [](const String& chosen) {
         std::ofstream((chosen + "\\MERVALDO").c_str()) << "a file, not a folder";
         return HANDLE(nullptr);
       },
       nullptr, false, true, false},
      {"a file held by another program", package,
       [](const String& chosen) {
         const String product = ProductFolder(chosen);
         os::ForceDirectories(product);
         std::ofstream((product + "\\Quillor.exe").c_str(), std::ios::binary) << "the earlier program, running";
         return CreateFileA((product + "\\Quillor.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
       },
       nullptr, true},
      {"a read-only drive", package, nullptr, "R:\\", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Chosen && !readOnlyDrive) continue;
    const String chosen = c.Chosen ? String(c.Chosen) : FreshFolder("failure");
    const HANDLE held = c.Prepare ? c.Prepare(chosen) : nullptr;
    std::ofstream((work + "\\" + kPackage).c_str(), std::ios::binary | std::ios::trunc) << c.Package;
    RemoveShortcuts();
    RemoveRegistryKey();
    const Snapshot before = TakeSnapshot(chosen);
    {
      Session s(work);
      ASSERT_TRUE(s.AtParameters());
      s.Fill(Company(), chosen, "");
      // The confirmation, and the question to overwrite an earlier
      // installation.
      const std::vector<String> asked = c.Earlier ? s.PressNext({"OK", "OK"}) : s.PressNext({"OK"});
      ASSERT_EQ(asked.size(), c.Earlier ? 2u : 1u);
      EXPECT_EQ(asked[0], kConfirmText);
      EXPECT_EQ(AnswerArchiverQuestions(s) > 0, c.ArchiverAsks);
      ExpectFailureTold(s);
      EXPECT_EQ(s.QuitProgram(), 0);
    }
    if (held && held != INVALID_HANDLE_VALUE) CloseHandle(held);
    ExpectNothingTakenBack(before, chosen, c.ProductMade);
  }
  RemoveShortcuts();
}

// The deepest folder whose product files stay within the system's path
// length installs, and every shortcut leads to a file that exists.
TEST(Installation, TheDeepestFolderThatServesInstalls) {
  // The release notes are the longest name: folder, "\MERVALDO\Quillor_Pro"
  // and "\What is new - Quillor Pro 5.8 Build 1.TXT" make 259 characters.
  const size_t deepest = 259 - 21 - 42;
  const String deep = FreshFolderOfLength("deep", deepest);
  RemoveShortcuts();
  Session s(SetupFolder());
  ASSERT_TRUE(s.AtParameters());
  s.Fill(Company(), deep, "");
  EXPECT_EQ(s.PressNext({"OK"}), std::vector<String>{kConfirmText});
  ASSERT_TRUE(s.WaitForPage("TForm_Finish"));
  EXPECT_EQ(s.QuitProgram(), 0);
  const String product = ProductFolder(deep);
  ExpectPackageFilesInPlace(product);
  ExpectShortcuts(product);
  CoInitialize(nullptr);
  const String menu = SpecialFolder(CSIDL_COMMON_PROGRAMS) + "\\MERVALDO\\";
  for (const String& link : {SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kProgramLink,
                             menu + "What is new - Quillor Pro 5.8 Build 1.lnk"}) {
    const String target = ReadShortcut(link).Path;
    EXPECT_TRUE(os::FileExists(target)) << link << " leads to " << target;
  }
  CoUninitialize();
  RemoveShortcuts();
}

// Typed text the code page cannot hold: the characters it holds go in, the
// others are refused by the field.
TEST(Installation, TypedOrPastedTextOutsideTheCodePageIsRefused) {
  Session s(SetupFolder());
  ASSERT_TRUE(s.AtParameters());
  TypeWide(s.Edit(0), u"Commerce \u6771");
  EXPECT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::WindowText(s.Edit(0)) == "Commerce "; }))
      << driver::WindowText(s.Edit(0));
  // The folder box refuses a pasted name of such characters in French too.
  Session::Retype(s.PathEdit(), "C:\\");
  driver::PasteText(s.PathEdit(), u"C:\\\u6771\u4eac");
  const driver::MessageBoxInfo box = driver::WaitForMessageBox(s.Program(), kStepTimeoutMs);
  ASSERT_NE(box.Window, nullptr) << "no word on the refused paste";
  EXPECT_EQ(box.Text,
            "Attention, le texte du presse-papiers contient des caractères que ce champ ne peut pas recevoir "
            "(U+6771, U+4EAC). Rien n'a été collé. Veuillez SVP choisir un chemin écrit en caractères latins.");
  driver::AnswerMessageBox(box.Window, "OK");
  driver::WaitUntil(kStepTimeoutMs, [&] { return !IsWindow(box.Window); });
  EXPECT_EQ(driver::WindowText(s.PathEdit()), "C:\\");
  EXPECT_EQ(s.QuitProgram(), 0);
}

// A sound package whose configuration database is not one: the failure
// comes after the point of no return, once files and shortcuts are written.
// It is told with its message and nothing is taken back: the package's
// files, the yearly file under its year's name and the shortcuts, which
// replaced those of an earlier installation elsewhere, stay; the registry,
// whose step comes after, is not written.
TEST(Installation, AFailureAfterThePointOfNoReturnLeavesWhatWasDone) {
  const String chosen = FreshFolder("nodatabase");
  const String work = FreshFolder("nodatabase-work");
  const String tree = FreshFolder("nodatabase-tree") + "\\tree";
  fs::copy(PackageTree().c_str(), tree.c_str(), fs::copy_options::recursive);
  std::ofstream((tree + "\\scg.qec").c_str(), std::ios::binary | std::ios::trunc) << "no database";
  std::ofstream((work + "\\" + kPackage).c_str(), std::ios::binary)
      << ZipOf(tree, "pelurok", work + "\\package.zip");
  RemoveShortcuts();
  RemoveRegistryKey();
  const String menu = SpecialFolder(CSIDL_COMMON_PROGRAMS) + "\\MERVALDO";
  os::ForceDirectories(menu);
  for (const String& link : {SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kProgramLink, menu + "\\" + kProgramLink})
    std::ofstream(link.c_str(), std::ios::binary) << "an earlier installation's shortcut to D:\\Quillor.EXE";

  Session s(work);
  ASSERT_TRUE(s.AtParameters());
  s.Fill(Company(), chosen, "");
  EXPECT_EQ(s.PressNext({"OK"}), std::vector<String>{kConfirmText});
  ExpectFailureTold(s);
  EXPECT_EQ(s.QuitProgram(), 0);
  const String product = ProductFolder(chosen);
  ExpectPackageFilesInPlace(product);
  EXPECT_EQ(ReadFile(product + "\\scg.qec"), "no database");
  ExpectShortcuts(product);
  EXPECT_TRUE(RegistryValues(KEY_WOW64_32KEY).empty());
  RemoveShortcuts();
}

// A folder named in letters the code page has not (Cyrillic here),
// chosen in the folder box's tree with the arrow keys (the keyboard has no
// such letters): the box shows its short name, the one name of it the
// program can carry, and the installation goes into that very folder
// (read back by its wide name), where the database, the registry and the
// shortcuts name it by its short path.
TEST(Installation, IntoAFolderNamedOutsideTheCodePage) {
  const String parent = FreshFolder("cyrillic");
  const std::wstring chosen = Wide(parent) + L"\\\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430";
  ASSERT_TRUE(CreateDirectoryW(chosen.c_str(), nullptr));
  wchar_t shortPath[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(chosen.c_str(), shortPath, MAX_PATH);
  ASSERT_TRUE(length > 0 && length < MAX_PATH);
  const String shortChosen(shortPath, shortPath + length);
  ASSERT_EQ(Wide(shortChosen), std::wstring(shortPath)) << "the short path is text of the code page";
  const String shortName = shortChosen.substr(shortChosen.rfind('\\') + 1);
  RemoveShortcuts();
  RemoveRegistryKey();
  Session s(SetupFolder());
  ASSERT_TRUE(s.AtParameters());
  Company company;
  ASSERT_TRUE(s.ChooseFirstInTree(parent, shortName)) << driver::WindowText(s.PathEdit());
  s.Fill(company, "", "750000");
  const TDateTime before = Now();
  EXPECT_EQ(s.PressNext({"OK"}), std::vector<String>{kConfirmText});
  ASSERT_TRUE(s.WaitForPage("TForm_Finish"));
  EXPECT_EQ(s.QuitProgram(), 0);

  ExpectPackageFilesInPlace(fs::path(chosen) / L"MERVALDO" / L"Quillor_Pro");
  const String stored = ProductFolder(shortChosen);
  ExpectShortcuts(stored);
  ExpectRegistryValues(stored);
  ExpectConfigurationRows(stored, stored, company, 750000, before);
  // Nothing went to a look-alike of the name beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(Wide(parent))), fs::directory_iterator()), 1);
  RemoveShortcuts();
}

// A drive root as the chosen folder ("Q:\", a drive the test set-up maps to
// a folder of the build): files go below it, the database, the registry
// and the shortcuts name the product folder without a doubled separator.
TEST(Installation, ToADriveRoot) {
  ASSERT_TRUE(os::DirectoryExists("Q:\\")) << "the test set-up maps drive Q:";
  std::error_code ignored;
  fs::remove_all("Q:\\MERVALDO", ignored);
  RemoveShortcuts();
  RemoveRegistryKey();
  Session s(SetupFolder());
  ASSERT_TRUE(s.AtParameters());
  Company company;
  s.Fill(company, "Q:\\", "1 000 000");
  const TDateTime before = Now();
  EXPECT_EQ(s.PressNext({"OK"}), std::vector<String>{kConfirmText});
  ASSERT_TRUE(s.WaitForPage("TForm_Finish"));
  EXPECT_EQ(s.QuitProgram(), 0);

  const String stored = "Q:\\MERVALDO\\Quillor_Pro";
  ExpectPackageFilesInPlace(stored);
  ExpectShortcuts("Q:\\\\MERVALDO\\Quillor_Pro");
  ExpectRegistryValues(stored);
  ExpectConfigurationRows(stored, stored, company, 1000000, before);
}

// The program in French (run with a French locale, which CTest's entry
// app_install_french gives this program and so the one it starts; the
// prefix is the same): the decimal separator is the comma and digits group
// by a non-breaking space, the system's boxes and the quit question answer
// "Oui" and "Non".
TEST(Installation, InFrench) {
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_FRENCH) GTEST_SKIP() << "runs in French only";
  Session s(SetupFolder());
  ASSERT_TRUE(s.AtParameters());
  for (int i = 0; i < 4; ++i) Session::Retype(s.Edit(i), Company().Texts()[size_t(i)]);
  Session::Retype(s.PathEdit(), FreshFolder("french"));
  ASSERT_TRUE(driver::WaitUntil(kStepTimeoutMs, [&] { return driver::IsEnabled(s.Next()); }));
  ExpectCapitalCases(s, {{"1,5", false, "15"},
                         {"1.5", false, "15"},
                         {"12a34", false, "1\xA0" "234"},
                         {"1,5", true, "2"},
                         {"1250", true, "1\xA0" "250"}});

  driver::ClickCenter(s.Quit());
  const driver::MessageBoxInfo box = driver::WaitForMessageBox(s.Program(), kStepTimeoutMs);
  ASSERT_NE(box.Window, nullptr);
  std::vector<String> buttons;
  for (HWND b : driver::MessageBoxButtons(box.Window)) buttons.push_back(driver::WindowText(b));
  EXPECT_EQ(buttons, (std::vector<String>{"&Oui", "&Non"}));
  driver::SaveWindowPng(box.Window, Screenshot("09-quit-question-french.png"));
  EXPECT_TRUE(driver::AnswerMessageBox(box.Window, "Non"));
  EXPECT_EQ(s.QuitProgram("Oui"), 0);
}

}  // namespace
