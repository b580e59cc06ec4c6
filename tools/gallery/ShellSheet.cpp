// The shell views' sheet ("shell"): for each painter and the Black skin, a
// shell tree with a folder open and selected beside the linked shell list
// in report style, whose column header the painter draws, over a small
// folder tree the sheet makes in the prefix's temporary folder; then a
// shell combo box with its drop-down tree open under it at the same
// folder, and one that holds a typed folder that does not exist (no icon).
#include <commctrl.h>

#include <string>

#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "tools/ColorContrast.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/PopupPicture.h"

namespace shell_sheet {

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
    {"ultra-flat", lfUltraFlat, false, ""},    {"Office11", lfOffice11, false, ""},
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

// A shell combo box whose popup the sheet lays out without opening it on
// the screen. The box makes its tree when the tree is first needed, as
// opening the popup would.
class TSheetShellCombo : public TvxShellComboBox {
 public:
  using TvxShellComboBox::TvxShellComboBox;
  void LayOutPopup() {
    PopupTree();
    PositionPopupWindow();
  }
};

TSheetShellCombo* AddCombo(TForm* page, const TLook& look, const TRect& bounds, const WideString& root) {
  auto* combo = new TSheetShellCombo(page);
  Apply(combo->Style()->GetLookAndFeel(), look);
  combo->SetParent(page);
  combo->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  combo->Properties()->SetShowFullPath(sfpNever);
  combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  combo->Properties()->Root()->SetCustomPath(root);
  return combo;
}

// The captions of the list's column header read on the face the painter
// gives it: each item's inside, clear of the dividers between items.
void ExpectHeaderReadable(TForm* page, TvxCustomShellListView* list, const char* look) {
  HWND header = list->InnerListView()->Header();
  if (!header) return gallery::ExpectReadable(TRect(), colorcontrast::kLegible, String(look) + ": a column header");
  RECT client{};
  GetClientRect(list->InnerListView()->Handle(), &client);
  for (int i = 0; i < 2; ++i) {
    RECT r{};
    Header_GetItemRect(header, i, &r);
    r.right = std::min(r.right, client.right);
    MapWindowPoints(header, page->Handle(), reinterpret_cast<POINT*>(&r), 2);
    gallery::ExpectReadable(TRect(r.left + 3, r.top + 2, r.right - 3, r.bottom - 2), colorcontrast::kLegible,
                            String(look) + ": the caption of column " + IntToStr(i + 1) + " of the list's header");
  }
}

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
    list->SetBounds(360, top, 260, kRowHeight - 10);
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

    // The combo box at Reports, its drop-down laid out under it.
    TSheetShellCombo* open = AddCombo(page, look, TRect(630, top, 800, top + 21), root);
    open->SetText(String(reports.begin(), reports.end()));
    open->Properties()->SetPopupMinHeight(60);
    open->Properties()->SetDropDownWidth(170);
    open->Properties()->SetPopupHeight(kRowHeight - 34);
    open->HandleNeeded();
    open->LayOutPopup();
    TvxInnerShellTreeView* popupTree = open->PopupTree()->InnerTreeView();
    popupTree->HandleNeeded();
    SendMessageA(popupTree->Handle(), VXSM_NAVIGATE, WPARAM(open->CurrentPidl()), 0);
    gallery::AddPopupPicture(page, open->PopupWindow(), open->PopupTree(), 630, top + 21);

    TSheetShellCombo* missing = AddCombo(page, look, TRect(810, top, 990, top + 21), root);
    missing->SetText("C:\\No such folder");
    // A folder whose full path is wider than the box, shown whole while
    // the box has no focus, as the installer's folder box shows it.
    TSheetShellCombo* deep = AddCombo(page, look, TRect(810, top + 30, 990, top + 51), root);
    deep->Properties()->SetShowFullPath(sfpNotFocused);
    deep->SetText(String(reports.begin(), reports.end()));

    ExpectHeaderReadable(page, list, look.Name);

    if (i == 0) gallery::ExpectDifferent(TRect(631, top + 2, 651, top + 19), TRect(811, top + 2, 831, top + 19),
                                         "a folder's icon and a missing folder's empty place");
  }
}

const bool registered = gallery::RegisterSheet("shell", BuildSheet);

}  // namespace shell_sheet
