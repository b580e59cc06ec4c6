// Folders as text and back over Wine's shell: paths typed against a root,
// names relative to it, special folders by display name, name paths, the
// display text of a list, and names the ANSI code page cannot carry.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ShellFixture.h"
#include "support/TestSupport.h"
#include "shell/vxShellListView.h"

namespace {

constexpr TvxShellObjectKinds AllKinds = skFolders | skNonFolders;

// A drive letter the machine does not have.
String MissingDrive() {
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Q'; letter <= 'Y'; ++letter)
    if (!(drives & (1u << (letter - 'A')))) return String(1, letter);
  return "B";
}

class ShellPathText : public testing::Test {
 protected:
  void SetUp() override {
    root_.SetCustomPath(ShellText(Tree().Root()));
    root_.SetBrowseFolder(bfCustomPath);
    ASSERT_TRUE(root_.IsValid());
  }
  // The path a text resolves to ("" for none, "<virtual>" for an item
  // without one).
  std::wstring Resolve(const String& text, TvxShellObjectKinds kinds = AllKinds, bool below = false) {
    TOwnedPidl list(vxShellPathToPidl(text, &root_, kinds, below));
    if (!list) return L"";
    const WideString path = vxPidlToPath(list.get());
    return path.empty() ? L"<virtual>" : std::wstring(path.begin(), path.end());
  }

  TvxCustomShellRoot root_{nullptr, nullptr};
};

TEST_F(ShellPathText, TypedPathsResolveAgainstTheRoot) {
  const String root = Tree().AnsiRoot();
  struct Case {
    String text;
    TvxShellObjectKinds kinds;
    bool below;
    std::wstring path;
  };
  const Case cases[] = {
      {"", AllKinds, false, Tree().Root()},
      {root + "\\Beta", AllKinds, false, Tree().Path(L"Beta")},
      {root + "\\Beta\\", AllKinds, false, Tree().Path(L"Beta")},
      {"beta\\INNER", AllKinds, false, Tree().Path(L"Beta\\Inner")},
      {root.substr(2) + "\\alpha", AllKinds, false, Tree().Path(L"alpha")},
      {"\xC9t\xE9", AllKinds, false, Tree().Path(L"\u00C9t\u00E9")},
      {"\xE9T\xC9", AllKinds, false, Tree().Path(L"\u00C9t\u00E9")},
      {"apple.txt", AllKinds, false, Tree().Path(L"apple.txt")},
      {"apple.txt", skFolders, false, L""},
      {"Beta", skNonFolders, false, L""},
      {"HiddenDir", skFolders, false, L""},
      {"HiddenDir", skFolders | skHidden, false, Tree().Path(L"HiddenDir")},
      {"Missing", AllKinds, false, L""},
      {"D:", AllKinds, false, L""},
      // Wildcards name nothing, though a shell may parse them.
      {"????", AllKinds, false, L""},
      {"Bet?", AllKinds, false, L""},
      // Below the root only.
      {"C:\\windows", AllKinds, false, L"C:\\windows"},
      {"C:\\windows", AllKinds, true, L""},
      {root + "\\Beta\\Inner", AllKinds, true, Tree().Path(L"Beta\\Inner")},
      // A drive the machine lacks, and a missing folder, name nothing.
      {MissingDrive() + ":\\", AllKinds, false, L""},
      {MissingDrive() + ":\\Data", AllKinds, false, L""},
  };
  for (const Case& c : cases) {
    std::wstring found = Resolve(c.text, c.kinds, c.below);
    // Paths compare without letter case (the shell may spell C: as c:).
    EXPECT_EQ(_wcsicmp(found.c_str(), c.path.c_str()), 0) << c.text << " gave " << String(found.begin(), found.end());
  }
}

// What the shell makes of text parsed in folder: the path of the item, or
// "" when it names none.
std::wstring ShellParse(IShellFolder* folder, PCItemIDList folderList, const String& text) {
  std::wstring wide(text.begin(), text.end());
  LPITEMIDLIST parsed = nullptr;
  if (FAILED(folder->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &parsed, nullptr)) || !parsed)
    return L"";
  TOwnedPidl full(vxPidlConcat(folderList, reinterpret_cast<PItemIDList>(parsed)));
  vxPidlFree(reinterpret_cast<PItemIDList>(parsed));
  const WideString path = vxPidlToPath(full.get());
  return std::wstring(path.begin(), path.end());
}

// "." and ".." are names like any other: a typed path that holds them goes
// to the shell as typed, an absolute one to the desktop, a relative one to
// the root, and what the shell parses it to is the answer (Wine's shell
// names nothing by them).
TEST_F(ShellPathText, DotsAreLeftToTheShell) {
  const String root = Tree().AnsiRoot();
  TOwnedPidl desktopList(vxPidlCreateEmpty());
  for (const String& text : {root + "\\Beta\\..\\alpha", root + "\\Beta\\.\\Inner\\..",
                             root + "\\Missing\\..\\Beta", String("C:\\..")}) {
    const std::wstring shell = ShellParse(vxShellGetDesktopFolder().Get(), desktopList.get(), AnsiUpperCase(text));
    EXPECT_EQ(_wcsicmp(Resolve(text).c_str(), shell.c_str()), 0) << text;
  }
  for (const String& text : {String("Beta\\..\\alpha"), String("..\\") + root.substr(root.rfind('\\') + 1)}) {
    const std::wstring shell = ShellParse(root_.ShellFolder(), root_.Pidl(), AnsiUpperCase(text));
    EXPECT_EQ(_wcsicmp(Resolve(text).c_str(), shell.c_str()), 0) << text;
  }
}

// A folder deeper than MAX_PATH is asked of the file system in the long
// form: it exists.
TEST_F(ShellPathText, AFolderPastMaxPathIsFound) {
  std::wstring deep = L"\\\\?\\" + Tree().Root();
  std::vector<std::wstring> made;
  while (deep.size() < 4 + MAX_PATH + 20) {
    deep += L"\\" + std::wstring(40, L'd');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    made.push_back(deep);
  }
  const std::wstring plain = deep.substr(4);
  EXPECT_TRUE(vxShellPathExists(String(plain.begin(), plain.end())));
  EXPECT_FALSE(vxShellPathExists(String(plain.begin(), plain.end()) + "\\none"));
  for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryW(it->c_str());
}

TEST_F(ShellPathText, NamesOutsideTheCodePageRoundTripThroughShortPaths) {
  for (const wchar_t* name : {L"\u0391\u03BB\u03C6\u03B1", L"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430",
                              L"\u6F22\u5B57", L"\u00C9t\u00E9", L"Beta"}) {
    TOwnedPidl list = TShellTree::ParsePath(Tree().Path(name));
    ASSERT_NE(list, nullptr);
    const String text = vxShellPidlToDisplayText(list.get(), true);
    EXPECT_EQ(text.find('?'), String::npos) << text;
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Resolve(text), Tree().Path(name)) << text;
    // Shown by name, such a folder shows its short one: the last of the path.
    const String shown = vxShellPidlToDisplayText(list.get(), false);
    EXPECT_EQ(shown, text.substr(text.find_last_of('\\') + 1));
  }
  // Long forms that cannot be carried match no typed text.
  TvxComPtr<IShellFolder> folder = root_.ShellFolder();
  EXPECT_EQ(vxShellFindChildByName(folder.Get(), "????", AllKinds), nullptr);
  TOwnedPidl accented(vxShellFindChildByName(folder.Get(), "\xC9T\xC9", AllKinds));
  ASSERT_NE(accented, nullptr);
  EXPECT_EQ(vxShellGetItemName(folder.Get(), accented.get()), u"\u00C9t\u00E9");
  TOwnedPidl beta = TShellTree::ParsePath(Tree().Path(L"Beta"));
  EXPECT_EQ(vxShellPidlToDisplayText(beta.get(), false), "Beta");
}

TEST_F(ShellPathText, NamePathsWalkFromTheDesktopOrTheRoot) {
  const String desktopPrefix(vxDesktopNamePathPrefix), rootPrefix(vxRootNamePathPrefix);
  TOwnedPidl desktop(vxShellNamePathToPidl(desktopPrefix, &root_, AllKinds));
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(vxPidlSize(desktop.get()), 0u);
  // So is the root prefix alone: it names no folder below the root, which
  // the desktop is not.
  TOwnedPidl alone(vxShellPathToPidl(rootPrefix, &root_, AllKinds, false));
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(vxPidlSize(alone.get()), 0u);
  TOwnedPidl below(vxShellPathToPidl(rootPrefix, &root_, AllKinds, true));
  EXPECT_EQ(below.get(), nullptr);

  EXPECT_EQ(Resolve(rootPrefix + "\\Beta\\Inner"), Tree().Path(L"Beta\\Inner"));
  EXPECT_EQ(Resolve(rootPrefix + "\\beta\\inner\\"), Tree().Path(L"Beta\\Inner"));
  EXPECT_EQ(Resolve(rootPrefix + "\\Nowhere\\Beta"), Tree().Path(L"Beta"));
  EXPECT_EQ(Resolve(rootPrefix + "\\Beta\\Nowhere"), L"");
  EXPECT_EQ(Resolve(rootPrefix + "\\apple.txt\\Inner"), L"");

  // A virtual folder: its names from the desktop down make its name path.
  PItemIDList drives = nullptr;
  ASSERT_EQ(vxShellGetFolderLocation(nullptr, CSIDL_DRIVES, drives), S_OK);
  TOwnedPidl ownedDrives(drives);
  const String names = vxShellPidlToDisplayText(drives, true);
  ASSERT_FALSE(names.empty());
  TOwnedPidl back(vxShellPathToPidl(desktopPrefix + "\\" + names, &root_, AllKinds, false));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(uint16_t(vxShellGetDesktopFolder()->CompareIDs(0, vxNativePidl(back.get()), vxNativePidl(drives))), 0);
}

TEST_F(ShellPathText, SpecialFoldersResolveByNameInsideThePrefix) {
  const TvxShellSpecialFolderInfoTableItem& desktopRow = vxShellSpecialFolders(CSIDL_DESKTOP);
  ASSERT_NE(desktopRow.Pidl, nullptr);
  EXPECT_EQ(vxPidlSize(desktopRow.Pidl), 0u);
  EXPECT_FALSE(desktopRow.DisplayName.empty());
  EXPECT_EQ(vxShellSpecialFolders(15).Pidl, nullptr);
  EXPECT_NE(vxShellSpecialFolders(CSIDL_PERSONAL).Pidl, nullptr);
  int typed = 0;
  for (int i = 0; i < vxShellSpecialFolderCount; ++i) {
    const TvxShellSpecialFolderInfoTableItem& row = vxShellSpecialFolders(i);
    // Every folder the test sees lies inside its prefix, on drive C:.
    if (!row.UpperPath.empty()) {
      EXPECT_EQ(row.UpperPath.substr(0, 3), "C:\\") << i << " " << row.UpperPath;
    }
    if (!row.Pidl || row.DisplayName.empty() || !(row.Attributes & vxAttrFolder)) continue;
    // Typed in any letter case, a name gives the first row that has it.
    int first = 0;
    while (vxShellSpecialFolders(first).UpperDisplayName != row.UpperDisplayName) ++first;
    TOwnedPidl found(vxShellPathToPidl(AnsiLowerCase(row.DisplayName), &root_, AllKinds | skHidden, false));
    ASSERT_NE(found, nullptr) << row.DisplayName;
    EXPECT_TRUE(vxPidlsEqual(found.get(), vxShellSpecialFolders(first).Pidl)) << row.DisplayName;
    ++typed;
  }
  EXPECT_GT(typed, 3);
  EXPECT_FALSE(vxShellPidlToDisplayText(desktopRow.Pidl, false).empty());
  EXPECT_EQ(vxShellPidlToDisplayText(desktopRow.Pidl, true).substr(0, 3), "C:\\");
}

TEST_F(ShellPathText, RootListsResolveInsideTheRootAndWhileTheyExist) {
  PCItemIDList list = nullptr;
  EXPECT_TRUE(vxShellResolveRootPidl(list, &root_, true, true));
  EXPECT_EQ(list, root_.Pidl());
  TOwnedPidl inner = TShellTree::ParsePath(Tree().Path(L"Beta\\Inner"));
  TOwnedPidl windows = TShellTree::ParsePath(L"C:\\windows");
  list = inner.get();
  EXPECT_TRUE(vxShellResolveRootPidl(list, &root_, true, true));
  list = windows.get();
  EXPECT_FALSE(vxShellResolveRootPidl(list, &root_, false, true));
  EXPECT_TRUE(vxShellResolveRootPidl(list, &root_, true, false));

  const std::wstring gone = Tree().Path(L"Gone");
  ASSERT_TRUE(CreateDirectoryW(gone.c_str(), nullptr));
  TOwnedPidl goneList = TShellTree::ParsePath(gone);
  EXPECT_TRUE(vxShellItemExists(goneList.get()));
  RemoveDirectoryW(gone.c_str());
  list = goneList.get();
  EXPECT_FALSE(vxShellResolveRootPidl(list, &root_, true, false));
  EXPECT_TRUE(vxShellResolveRootPidl(list, &root_, false, false));

  // An item without a path is asked of the shell directly, outside the
  // lock a gatherer's thread asks it under: while another holds the lock,
  // it is answered.
  PItemIDList drives = nullptr;
  ASSERT_EQ(vxShellGetFolderLocation(nullptr, CSIDL_DRIVES, drives), S_OK);
  TOwnedPidl ownedDrives(drives);
  std::atomic<int> exists{-1};
  std::thread asker;
  {
    std::lock_guard held(vxShellFileInfoLock());
    asker = std::thread([&] { exists = vxShellItemExists(drives) ? 1 : 0; });
    const DWORD start = GetTickCount();
    while (exists == -1 && GetTickCount() - start < DWORD(testing_support::WaitCeilingMs(5000))) Sleep(10);
    EXPECT_NE(exists, -1) << "the shell was asked inside the lock";
  }
  asker.join();
  EXPECT_EQ(exists, 1);
}

}  // namespace
