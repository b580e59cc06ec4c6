// The namespace functions over Wine's shell, on the test's own folder tree:
// the module's entry points, names and paths in several scripts, the
// sub-item test, icons, file times, registry type names, detail columns and
// roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/ui/Forms.h"

namespace {

TEST(ShellModule, BindsTheOptionalEntryPointsAndCountsStarts) {
  const TvxShellEntryPoints& e = vxShellEntryPoints();
  EXPECT_NE(e.GetFolderLocation, nullptr);
  EXPECT_NE(e.GetPathFromIDListW, nullptr);
  EXPECT_NE(e.SHChangeNotifyRegister, nullptr);
  EXPECT_NE(e.SHChangeNotification_Lock, nullptr);
  // A nested start and stop leaves the module running.
  vxShellCommonInitialize();
  vxShellCommonFinalize();
  EXPECT_NE(vxShellEntryPoints().SHChangeNotifyDeregister, nullptr);
  char title[32] = {};
  for (auto [id, text] : {std::pair{0, "Name"}, {1, "Size"}, {2, "Type"}, {3, "Modified"}}) {
    LoadStringA(GetModuleHandleA(nullptr), vxShellNameColumnTitleId + id, title, sizeof(title));
    EXPECT_STREQ(title, text);
  }
}

TEST(ShellNames, PathsAndInFolderNamesKeepEveryScript) {
  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  TOwnedPidl root = TShellTree::ParsePath(Tree().Root());
  ASSERT_NE(root, nullptr);
  TvxComPtr<IShellFolder> folder = TShellTree::BindFolder(root.get());
  ASSERT_NE(folder, nullptr);
  for (const std::wstring& name : TShellTree::VisibleNames()) {
    TOwnedPidl absolute = TShellTree::ParsePath(Tree().Path(name));
    ASSERT_NE(absolute, nullptr);
    EXPECT_EQ(vxPidlToPath(absolute.get()), ShellText(Tree().Path(name)));
    EXPECT_EQ(vxShellGetItemName(folder.Get(), vxPidlLastItem(absolute.get())), ShellText(name));
    // The shell's own comparison: two parses of one folder need not be
    // equal bytes, since each item carries its folder's time, and the
    // temporary folder above the root changes while other programs run.
    TOwnedPidl parent(vxPidlParent(absolute.get()));
    EXPECT_EQ(uint16_t(desktop->CompareIDs(0, vxNativePidl(root.get()), vxNativePidl(parent.get()))), 0);
    EXPECT_EQ(vxPidlItemCount(absolute.get()), vxPidlItemCount(root.get()) + 1);
  }
  EXPECT_EQ(vxShellGetItemName(nullptr, root.get()), u"");
  // The computer folder has no file-system path.
  PItemIDList drives = nullptr;
  ASSERT_EQ(vxShellGetFolderLocation(nullptr, CSIDL_DRIVES, drives), S_OK);
  TOwnedPidl owned(drives);
  EXPECT_EQ(vxPidlToPath(drives), u"");
}

TEST(ShellNames, StrRetFormsConvertWithoutReadingPastTheItem) {
  const auto item = IdListBytes({8}, 'A');  // "ABCDEF" inside one item
  STRRET offset{};
  offset.uType = STRRET_OFFSET;
  offset.uOffset = 4;
  EXPECT_EQ(vxShellStrRetToText(offset, AsList(item)), u"CDEF");
  offset.uOffset = 40;
  EXPECT_EQ(vxShellStrRetToText(offset, AsList(item)), u"");
  STRRET ansi{};
  ansi.uType = STRRET_CSTR;
  strcpy(ansi.cStr, "Pr\xE9" "c\xE9" "dent");
  EXPECT_EQ(vxShellStrRetToText(ansi, nullptr), u"Pr\u00E9c\u00E9dent");
  STRRET wide{};
  wide.uType = STRRET_WSTR;
  wide.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(16));
  wcscpy(wide.pOleStr, L"\u0391\u03BB");
  EXPECT_EQ(vxShellStrRetToText(wide, nullptr), u"\u0391\u03BB");
  EXPECT_EQ(wide.pOleStr, nullptr);
}

TEST(ShellNames, SubItemsFollowTheFlags) {
  TOwnedPidl root = TShellTree::ParsePath(Tree().Root());
  TvxComPtr<IShellFolder> folder = TShellTree::BindFolder(root.get());
  struct Case {
    const wchar_t* name;
    uint32_t flags;
    bool has;
  };
  const Case cases[] = {
      {L"apple.txt", 0xE0, false},  {L"apple.txt", 0x20, false},  {L"Empty", 0x60, false},
      {L"OnlyHidden", 0x60, false}, {L"OnlyHidden", 0xE0, true},
      {L"alpha", 0x60, true},       {L"Beta", 0x60, true},
  };
  for (const Case& c : cases) {
    TOwnedPidl absolute = TShellTree::ParsePath(Tree().Path(c.name));
    // Relative to the folder and absolute from the desktop give one answer.
    EXPECT_EQ(vxShellHasSubItems(folder.Get(), vxPidlLastItem(absolute.get()), c.flags), c.has)
        << String(c.name, c.name + wcslen(c.name)) << " " << c.flags;
  }
  // Folders only: the folder's own word on whether it holds folders is the
  // answer, whatever its entries are (a shell may claim folders in an empty
  // folder; the folder opened shows there are none).
  for (const wchar_t* name : {L"alpha", L"Beta", L"Empty"}) {
    TOwnedPidl absolute = TShellTree::ParsePath(Tree().Path(name));
    SFGAOF asked = SFGAO_HASSUBFOLDER;
    LPCITEMIDLIST last = vxNativePidl(vxPidlLastItem(absolute.get()));
    ASSERT_HRESULT_SUCCEEDED(folder->GetAttributesOf(1, &last, &asked));
    EXPECT_EQ(vxShellHasSubItems(folder.Get(), vxPidlLastItem(absolute.get()), 0x20), (asked & SFGAO_HASSUBFOLDER) != 0)
        << String(name, name + wcslen(name));
  }
}

// The views read folders in the background (whether a folder holds
// folders, how many entries a folder holds): a folder being read stays
// free to be renamed by others, and reading stops when asked.
TEST(ShellNames, AFolderBeingReadCanBeRenamedMeanwhile) {
  const std::wstring folder = Tree().Path(L"BeingRead"), moved = Tree().Path(L"BeingReadMoved");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  MakeFile(folder + L"\\one.txt");
  MakeFile(folder + L"\\two.txt");
  std::vector<std::wstring> names;
  DWORD renameError = ERROR_SUCCESS;
  EXPECT_TRUE(vxShellForEachEntry(folder, [&](std::wstring_view name, DWORD) {
    if (names.empty() && !MoveFileW(folder.c_str(), moved.c_str())) renameError = GetLastError();
    names.emplace_back(name);
    return true;
  }));
  EXPECT_EQ(renameError, DWORD(ERROR_SUCCESS)) << "the folder was held while it was read";
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"one.txt", L"two.txt"}));
  int visits = 0;
  EXPECT_TRUE(vxShellForEachEntry(moved, [&](std::wstring_view, DWORD) { return ++visits < 1; }));
  EXPECT_EQ(visits, 1);
  EXPECT_FALSE(vxShellForEachEntry(folder, [](std::wstring_view, DWORD) { return true; }));
  RemoveTree(moved);
}

TEST(ShellNames, PlaceholderIconsFileTimesAndTypes) {
  const int file = vxShellDummyFileIconIndex(), folder = vxShellDummyFolderIconIndex();
  EXPECT_GE(file, 0);
  EXPECT_GE(folder, 0);
  EXPECT_NE(file, folder);
  EXPECT_EQ(vxShellDummyFileIconIndex(), file);
  // Each placeholder is the shell's answer for a path named by its
  // attributes alone.
  const struct {
    int (*index)();
    const char* path;
    DWORD attributes;
    UINT flags;
  } placeholders[] = {
      {vxShellDummyFileIconIndex, "C:\\VXDUMMYFILE.TXT", FILE_ATTRIBUTE_NORMAL, 0x4010},
      {vxShellDummyFolderIconIndex, "C:\\VXDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY, 0x4010},
      {vxShellDummyOpenFolderIconIndex, "C:\\VXDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY, 0x4012},
  };
  for (const auto& row : placeholders) {
    SCOPED_TRACE(row.flags);
    SHFILEINFOA info{};
    SHGetFileInfoA(row.path, row.attributes, &info, sizeof(info), row.flags);
    EXPECT_EQ(row.index(), info.iIcon);
  }

  auto utc = [](int year, int month, int day, int hour, int minute) {
    SYSTEMTIME local{WORD(year), WORD(month), 0, WORD(day), WORD(hour), WORD(minute), 0, 0};
    FILETIME localTime, utcTime;
    SystemTimeToFileTime(&local, &localTime);
    LocalFileTimeToFileTime(&localTime, &utcTime);
    return utcTime;
  };
  EXPECT_DOUBLE_EQ(vxShellFileTimeToDateTime(utc(2021, 11, 5, 14, 30)), EncodeDateTime(2021, 11, 5, 14, 30, 0, 0));
  EXPECT_EQ(vxShellFileTimeToDateTime(utc(1979, 6, 1, 12, 0)), -1.0);

  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, ".qeshelltest", &key), ERROR_SUCCESS);
  RegSetValueA(key, nullptr, REG_SZ, "QeShellTest.File", 16);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "QeShellTest.File", &key), ERROR_SUCCESS);
  RegSetValueA(key, nullptr, REG_SZ, "Fichier d'essai", 15);
  RegCloseKey(key);
  EXPECT_EQ(vxFileTypeFromRegistry("report.qeshelltest"), "Fichier d'essai");
  EXPECT_EQ(vxFileTypeFromRegistry("report.qenothing"), "");
  EXPECT_EQ(vxFileTypeFromRegistry("noextension"), "");
  EXPECT_EQ(vxFileTypeFromRegistry("dir.qeshelltest\\noextension"), "");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "QeShellTest.File");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, ".qeshelltest");
}

TEST(ShellDetails, ColumnsOfAFolderAndTextsOfAnItem) {
  TOwnedPidl root = TShellTree::ParsePath(Tree().Root());
  TvxComPtr<IShellFolder> folder = TShellTree::BindFolder(root.get());
  TvxShellDetails details;
  details.Build(7, folder.Get(), true);
  ASSERT_GE(details.Count(), 2);
  EXPECT_EQ(details.Items(0).ColumnId, 0);
  EXPECT_FALSE(details.Items(0).Text.empty());
  EXPECT_EQ(details.Items(0).Width % 7, 0);
  for (int i = 1; i < details.Count(); ++i) EXPECT_GT(details.Items(i).ColumnId, details.Items(i - 1).ColumnId);
}

TEST(ShellRoots, ResolveSpecialFoldersAndCustomPaths) {
  TvxCustomShellRoot root(nullptr, nullptr);
  int changes = 0, updates = 0;
  root.OnChange = [&](TObject*) { ++changes; };
  EXPECT_EQ(root.Pidl(), nullptr);
  root.CheckRoot();
  ASSERT_TRUE(root.IsValid());
  EXPECT_EQ(vxPidlSize(root.Pidl()), 0u);
  EXPECT_NE(root.ShellFolder(), nullptr);
  EXPECT_NE(root.RootItem(), nullptr);

  // A custom path counts only once the browse folder asks for it.
  const WideString path = ShellText(Tree().Path(L"Beta"));
  root.SetCustomPath(path);
  EXPECT_EQ(vxPidlSize(root.Pidl()), 0u);
  EXPECT_EQ(changes, 1);
  root.SetBrowseFolder(bfCustomPath);
  EXPECT_EQ(vxPidlToPath(root.Pidl()), path);
  EXPECT_EQ(root.ParsingPath(), path);
  EXPECT_EQ(changes, 2);
  // Its attributes: the desktop's answer for the list, asked with an
  // empty request (the desktop root's are the file-system bit alone).
  {
    SFGAOF asked = 0;
    LPCITEMIDLIST items[1] = {vxNativePidl(root.Pidl())};
    ASSERT_TRUE(SUCCEEDED(vxShellGetDesktopFolder()->GetAttributesOf(1, items, &asked)));
    EXPECT_EQ(root.Attributes(), asked);
    TvxCustomShellRoot desktop(nullptr, nullptr);
    desktop.CheckRoot();
    EXPECT_EQ(desktop.Attributes(), uint32_t(SFGAO_FILESYSTEM));
  }

  // A path that names nothing is refused; the old one stays in force.
  EXPECT_THROW(root.SetCustomPath(ShellText(Tree().Path(L"Missing"))), EvxEditError);
  EXPECT_EQ(root.CustomPath(), path);
  EXPECT_EQ(vxPidlToPath(root.Pidl()), path);
  // So is one the ANSI code page cannot carry.
  EXPECT_THROW(root.SetCustomPath(ShellText(Tree().Path(L"\u6F22\u5B57"))), EvxEditError);
  EXPECT_EQ(vxPidlToPath(root.Pidl()), path);
  // Accented Latin is carried.
  root.SetCustomPath(ShellText(Tree().Path(L"\u00C9t\u00E9")));
  EXPECT_EQ(vxPidlToPath(root.Pidl()), ShellText(Tree().Path(L"\u00C9t\u00E9")));

  // The same browse folder again: notified, resolved again only without a list.
  const int before = changes;
  root.SetBrowseFolder(bfCustomPath);
  EXPECT_EQ(changes, before + 1);

  TvxCustomShellRoot other(nullptr, nullptr);
  other.OnChange = [&](TObject*) { ++updates; };
  other.AssignQuietly(&root);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(vxPidlToPath(other.Pidl()), vxPidlToPath(root.Pidl()));
  other.SetBrowseFolder(bfDrives);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(other.IsValid());
  EXPECT_EQ(vxPidlToPath(other.Pidl()), u"");

  // An empty custom path is the desktop.
  TvxCustomShellRoot empty(nullptr, nullptr);
  empty.SetBrowseFolder(bfCustomPath);
  EXPECT_EQ(vxPidlSize(empty.Pidl()), 0u);

  // SetRootPidl with the root's own list.
  root.SetRootPidl(root.Pidl());
  EXPECT_EQ(vxPidlToPath(root.Pidl()), ShellText(Tree().Path(L"\u00C9t\u00E9")));
}

TEST(ShellRoots, ItemHandlesKnowTheirParents) {
  TOwnedPidl inner = TShellTree::ParsePath(Tree().Path(L"Beta\\Inner"));
  TvxShellFolder handle(inner.get());
  EXPECT_EQ(handle.AbsolutePidl(), inner.get());
  EXPECT_EQ(vxPidlItemCount(handle.RelativePidl()), 1);
  ASSERT_NE(handle.ParentFolder(), nullptr);
  EXPECT_EQ(vxShellGetItemName(handle.ParentFolder(), handle.RelativePidl()), u"Inner");
  TOwnedPidl desktop(vxPidlCreateEmpty());
  TvxShellFolder top(desktop.get());
  EXPECT_EQ(vxPidlSize(top.RelativePidl()), 0u);
  EXPECT_NE(top.ParentFolder(), nullptr);
}

}  // namespace

namespace {

// A control that counts the options' change messages it receives.
class TOptionsOwner : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Dispatch(TMessage& m) override {
    if (m.Msg == VXSM_OPTIONSCHANGED) ++Changes;
    TCustomControl::Dispatch(m);
  }
  int Changes = 0;
};

TEST(ShellOptions, EnumerationFlagsAndTheOwnersReload) {
  TForm form(nullptr);
  auto* owner = new TOptionsOwner(&form);
  owner->SetParent(&form);
  owner->HandleNeeded();
  TvxShellOptions options(owner);
  int tipChanges = 0;
  options.OnShowToolTipChanged = [&](TObject*) { ++tipChanges; };
  EXPECT_EQ(options.EnumFlags(), 0x60u);
  EXPECT_TRUE(options.ContextMenus() && options.TrackShellChanges() && options.ShowToolTip());
  options.SetShowHidden(true);
  EXPECT_EQ(options.EnumFlags(), 0xE0u);
  EXPECT_EQ(owner->Changes, 1);
  // The same value still reloads the view.
  options.SetShowFolders(true);
  EXPECT_EQ(owner->Changes, 2);
  options.SetShowToolTip(true);
  EXPECT_EQ(tipChanges, 0);
  options.SetShowToolTip(false);
  EXPECT_EQ(tipChanges, 1);

  // Assigning reloads the target's view and tells of the tool tips.
  TvxShellOptions source(nullptr);
  source.SetShowNonFolders(false);
  source.SetContextMenus(false);
  options.Assign(&source);
  EXPECT_EQ(options.EnumFlags(), 0x20u);
  EXPECT_FALSE(options.ContextMenus());
  EXPECT_TRUE(options.ShowToolTip());
  EXPECT_EQ(tipChanges, 2);
  EXPECT_EQ(owner->Changes, 3);
}

}  // namespace
