// The shell views' sheet ("shell"): for each painter and the Black skin, a
// shell tree with a folder open and selected beside the linked shell list
// in report style, whose column header the painter draws, over a small
// folder tree the sheet makes in the prefix's temporary folder.
#include <string>

#include "shell/vxShellControls.h"
#include "tools/gallery/Gallery.h"

namespace {

using gallery::Caption;
using gallery::TPaintedArea;

// Documents\ (Letters\, Reports\ with three files), Music\, Pictures\ and
// two files, made once for the whole run.
std::wstring FixtureFolder() {
  static const std::wstring root = [] {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"qegallery_shell";
    auto file = [](const std::wstring& path, DWORD size) {
      HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      SetFilePointer(handle, LONG(size), nullptr, FILE_BEGIN);
      SetEndOfFile(handle);
      CloseHandle(handle);
    };
    for (const wchar_t* name : {L"", L"\\Documents", L"\\Documents\\Letters", L"\\Documents\\Reports", L"\\Music",
                                L"\\Pictures"})
      CreateDirectoryW((folder + name).c_str(), nullptr);
    file(folder + L"\\Documents\\Reports\\summary.txt", 2100);
    file(folder + L"\\Documents\\Reports\\figures.csv", 48000);
    file(folder + L"\\Documents\\Reports\\notes.txt", 12);
    file(folder + L"\\readme.txt", 900);
    file(folder + L"\\setup.log", 5000);
    return folder;
  }();
  return root;
}

struct TLook {
  const char* Name;
  TvxLookAndFeelKind Kind;
  bool Native;
  const char* Skin;
};

const TLook kLooks[] = {
    {"standard", lfStandard, false, ""},       {"flat", lfFlat, false, ""},
    {"ultra-flat", lfUltraFlat, false, ""},    {"Office 2003", lfOffice11, false, ""},
    {"native", lfStandard, true, ""},          {"Black skin", lfStandard, false, "Black"},
};

void Apply(TvxLookAndFeel* lookAndFeel, const TLook& look) {
  lookAndFeel->SetKind(look.Kind);
  lookAndFeel->SetNativeStyle(look.Native);
  if (*look.Skin) lookAndFeel->SetSkinName(look.Skin);
}

// The shell's modules while the page lives: made first, the page frees it
// after the views.
class TModulesHolder : public TComponent {
 public:
  using TComponent::TComponent;

 private:
  TvxShellModules shell_;
};

void BuildSheet(TForm* page) {
  new TModulesHolder(page);
  gallery::StartSkins();
  const WideString root = [] {
    const std::wstring folder = FixtureFolder();
    return WideString(folder.begin(), folder.end());
  }();
  const std::wstring reports = FixtureFolder() + L"\\Documents\\Reports";
  constexpr int kRowHeight = 120;
  new TPaintedArea(page, TRect(0, 0, gallery::kPageWidth, gallery::kPageHeight), [](TCanvas* c) {
    for (size_t i = 0; i < std::size(kLooks); ++i) Caption(c, 8, 12 + int(i) * kRowHeight, kLooks[i].Name);
  });
  for (size_t i = 0; i < std::size(kLooks); ++i) {
    const TLook& look = kLooks[i];
    const int top = 6 + int(i) * kRowHeight;
    auto tree = new TvxShellTreeView(page);
    tree->SetParent(page);
    tree->SetBounds(100, top, 250, kRowHeight - 10);
    Apply(tree->Style()->GetLookAndFeel(), look);
    tree->Options()->SetShowNonFolders(false);
    tree->Root()->SetBrowseFolder(bfCustomPath);
    tree->Root()->SetCustomPath(root);
    auto list = new TvxCustomShellListView(page);
    list->SetParent(page);
    list->SetBounds(360, top, 620, kRowHeight - 10);
    Apply(list->Style()->GetLookAndFeel(), look);
    list->InnerListView()->SetViewStyle(vsReport);
    tree->SetShellListView(list);
    // Reports selected: the tree opens the way there, the list shows it.
    DWORD eaten = 0;
    LPITEMIDLIST path = nullptr;
    TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
    if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(reports.c_str()), &eaten, &path,
                                            nullptr))) {
      SendMessageA(tree->InnerTreeView()->Handle(), VXSM_NAVIGATE, WPARAM(path), 0);
      tree->InnerTreeView()->SyncLinkedControls();
      CoTaskMemFree(path);
    }
  }
}

const bool registered = gallery::RegisterSheet("shell", BuildSheet);

}  // namespace
