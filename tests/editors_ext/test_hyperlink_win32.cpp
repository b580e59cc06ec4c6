// Starting a hyperlink under Wine: the shell call the start makes, seen
// through its seam, and a real start that the shell hands to a protocol
// handler registered in the test's own prefix, which writes the link it
// was given into a file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editors_ext/vxHyperLinkEditShell.h"
#include "support/TestSupport.h"

namespace {

struct ShellCall {
  int count = 0;
  bool ownerless = false;
  String verb, file;
  bool bareCall = false;
  int show = 0;
};
ShellCall lastCall;

HINSTANCE WINAPI RecordShellCall(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder,
                                 INT show) {
  ++lastCall.count;
  lastCall.ownerless = owner == nullptr;
  lastCall.verb = verb;
  lastCall.file = file;
  lastCall.bareCall = parameters == nullptr && folder == nullptr;
  lastCall.show = show;
  return reinterpret_cast<HINSTANCE>(intptr_t(42));
}

// The recorder in place of the shell for one test.
class HyperLinkStart : public testing::Test {
 protected:
  void SetUp() override {
    lastCall = {};
    shell_ = vxHyperLinkShellExecute;
    vxHyperLinkShellExecute = RecordShellCall;
  }
  void TearDown() override { vxHyperLinkShellExecute = shell_; }

 private:
  TvxShellExecuteA shell_ = nullptr;
};

TEST_F(HyperLinkStart, TheShellOpensThePrefixedLinkMaximised) {
  vxStartHyperLink(" example.org ", upOnlyOnExecute, "http://");
  EXPECT_EQ(lastCall.count, 1);
  EXPECT_TRUE(lastCall.ownerless);
  EXPECT_EQ(lastCall.verb, "OPEN");
  EXPECT_EQ(lastCall.file, "http://example.org");
  EXPECT_TRUE(lastCall.bareCall);
  EXPECT_EQ(lastCall.show, SW_SHOWMAXIMIZED);

  vxStartHyperLink("example.org", upNever, "http://");
  EXPECT_EQ(lastCall.file, "example.org");
  vxStartHyperLink("   ", upAlways, "http://");
  EXPECT_EQ(lastCall.count, 2);  // a blank text starts nothing
}

// A protocol whose handler (the command interpreter) writes the link into
// a file of a fresh folder; both go away with the object.
class LinkProtocol {
 public:
  static constexpr const char* kScheme = "qe-hyperlink-test";

  LinkProtocol() {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    const String command = "\"" + String(system) + "\\cmd.exe\" /c echo %1>\"" + Output() + "\"";
    HKEY key;
    RegCreateKeyExA(HKEY_CLASSES_ROOT, kScheme, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, "URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    RegCloseKey(key);
    RegCreateKeyExA(HKEY_CLASSES_ROOT, (String(kScheme) + "\\shell\\open\\command").c_str(), 0, nullptr, 0,
                    KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   DWORD(command.size() + 1));
    RegCloseKey(key);
  }
  ~LinkProtocol() { RegDeleteTreeA(HKEY_CLASSES_ROOT, kScheme); }

  String Output() const { return folder_.File("link.txt"); }

  // The line the handler wrote, once it is whole; waits for changes in the
  // folder, up to 20 seconds.
  String WaitForLink() const {
    HANDLE change = FindFirstChangeNotificationA(folder_.Path().c_str(), FALSE,
                                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE);
    const DWORD deadline = GetTickCount() + 20000;
    String line;
    for (;;) {
      std::ifstream in(Output().c_str(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      line = text.str();
      if (line.ends_with("\r\n")) break;
      const DWORD now = GetTickCount();
      if (int32_t(deadline - now) <= 0 || WaitForSingleObject(change, deadline - now) != WAIT_OBJECT_0) break;
      FindNextChangeNotification(change);
    }
    FindCloseChangeNotification(change);
    return Trim(line);
  }

 private:
  testing_support::TempDir folder_;
};

TEST(HyperLinkShell, ARegisteredHandlerReceivesTheStartedLink) {
  LinkProtocol protocol;
  vxStartHyperLink("page", upOnlyOnExecute, String(LinkProtocol::kScheme) + ":");
  EXPECT_EQ(protocol.WaitForLink(), "qe-hyperlink-test:page");
}

}  // namespace
