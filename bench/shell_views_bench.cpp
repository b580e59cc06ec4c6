// The shell views under Wine as a person uses them, and how long the keys
// a person presses meanwhile wait. Everything the person does comes from
// outside the program, through the X server (bench/shell_keys.py): clicks
// on the views, Enter in the combo box, and an arrow key (Down) every 50 ms
// while each route runs, at that pace whether or not the program has
// handled the keys before (as a person's keys come), which lands in the
// focused view and does work
// there (in the tree linked to the list it moves the selection, and the
// list follows it). The program runs the application's own message loop;
// the bench drives it from a thread of its own, which looks at the views
// through calls run on the main thread.
//
// The routes: a 10,000-file folder of files of mixed sizes and types
// opened by a double click in the list, in each of its view styles (first
// paint, the folder shown whole, the longest time the list answered
// nothing; and, before, the style set over the folder the route before
// left shown, timed until the new style's first paint ends, the longest
// time the list answered nothing meanwhile, against its floor: a plain
// owner-data list of the system's over the same rows, answering their
// requests with the steps the view must make for each, set the same way,
// in turn before or after the view, alternately); a
// node of 500 folders in a tree linked to the list opened by a click on its
// button and by a double click on its name, in a shell combo box's
// drop-down (then a folder of it picked with a click, which a tree linked
// to the box walks to), and by a path typed into the box linked to the
// tree. Peers: a plain enumeration of the folder, the load's own shell
// calls made alone on the window's thread (its floor), and the system's
// open-file dialog showing it; for a change of view style, the floor above
// (a change within 1.2 times the floor's is the target). Each key's wait
// runs from its sending to the moment the view has handled it (its
// key-down, with all it did: keys sent while the program answers nothing
// wait in its queue, each counted; the n-th key sent is matched with the
// n-th handled). Targets: first paint and the whole folder within 1 s, the
// node within 0.5 s, every key within 100 ms. The medians of the turns
// count.
//   shell_views_bench.exe TURNS KEYS_FOLDER [list|report|tree|all [FILES]]
//   (KEYS_FOLDER: shell_keys.py's; list: the list's routes alone; report:
//   the list's routes in its list and report styles alone; tree: the
//   tree's; FILES: the files of the big folder, 10,000 by default)
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/ShellBench.h"
#include "bench/ShellKeys.h"
#include "bench/ShellViews.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxModules.h"
#include "platform/MainThreadQueue.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "tests/support/ResponsiveInput.h"

namespace {

using responsive_input::TreeButtonPoint;
using shell_keys::OnUi;
using shell_keys::OnUiDo;
using shell_keys::TKeyStretch;
using shell_keys::TPerson;
using shell_keys::WaitUntil;
using shell_keys::handledKeys;
using namespace shell_views;

constexpr int kFiles = 10000;  // by default
constexpr int kFolders = 500;
constexpr int kWalkFolders = 300;

// Replaces what the focused box holds by text, typed as input (before a
// route's keys start, not measured).
void TypeInto(const std::wstring& text) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, wchar_t c, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = c;
    in.ki.dwFlags = flags;
    inputs.push_back(in);
  };
  add(VK_CONTROL, 0, 0);
  add('A', 0, 0);
  add('A', 0, KEYEVENTF_KEYUP);
  add(VK_CONTROL, 0, KEYEVENTF_KEYUP);
  for (wchar_t c : text)
    for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) add(0, c, KEYEVENTF_UNICODE | up);
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A thread that asks window every 20 ms for an answer (WM_NULL) and keeps
// the longest it waited for one: how long the window answered nothing.
class TAnswerWatch {
 public:
  explicit TAnswerWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const double start = NowMs();
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &answer);
            worst_ = std::max(worst_.load(), NowMs() - start);
            Sleep(20);
          }
        }) {}
  ~TAnswerWatch() { Stop(); }
  double Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return worst_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<double> worst_{0};
  std::thread thread_;
};

double PlainEnumeration(PCItemIDList list) {
  const double start = NowMs();
  EnumerateBig(list, [](IShellFolder*, LPITEMIDLIST) {});
  return NowMs() - start;
}

// The floor of the list's load: the calls the load makes of the shell on
// the window's thread, made alone there (the enumeration, then each item's
// folder flag and in-folder name, as every item gets them with the
// folder); ms.
double LoadFloor(PCItemIDList list) {
  return OnUi([&] {
    const double start = NowMs();
    EnumerateBig(list, [](IShellFolder* folder, LPITEMIDLIST item) {
      LPCITEMIDLIST one[1] = {item};
      SFGAOF attributes = SFGAO_FOLDER;
      folder->GetAttributesOf(1, one, &attributes);
      STRRET name{};
      if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_INFOLDER, &name)))
        vxShellStrRetToText(name, reinterpret_cast<PCItemIDList>(item));
    });
    return NowMs() - start;
  });
}

// The system's open-file dialog opened on folder, on a thread of its own:
// the time until its list holds count items, answers and is painted (as
// the list's first paint is timed), then it is closed; -1 when it never
// did (within 60 s).
double SystemDialog(const std::wstring& folder, int count) {
  std::atomic<DWORD> threadId{0};
  const double start = NowMs();
  std::thread dialog([&] {
    threadId = GetCurrentThreadId();
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_EXPLORER;
    GetOpenFileNameW(&ofn);
  });
  struct TFound {
    HWND dialog = nullptr, list = nullptr;
  } found;
  double shown = -1;
  while (NowMs() - start < 60000) {
    Sleep(10);
    if (!found.dialog && threadId)
      EnumThreadWindows(
          threadId,
          [](HWND w, LPARAM p) {
            char name[32] = {};
            GetClassNameA(w, name, sizeof(name));
            if (std::string(name) != "#32770") return TRUE;
            reinterpret_cast<TFound*>(p)->dialog = w;
            return FALSE;
          },
          LPARAM(&found));
    if (found.dialog && !found.list)
      EnumChildWindows(
          found.dialog,
          [](HWND w, LPARAM p) {
            char name[32] = {};
            GetClassNameA(w, name, sizeof(name));
            if (std::string(name) != "SysListView32") return TRUE;
            reinterpret_cast<TFound*>(p)->list = w;
            return FALSE;
          },
          LPARAM(&found));
    DWORD_PTR items = 0;
    if (found.list && SendMessageTimeoutA(found.list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 60000, &items) &&
        int(items) >= count) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(found.list, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
      if (!IsWindowVisible(found.list) || GetUpdateRect(found.list, nullptr, FALSE)) continue;
      shown = NowMs() - start;
      break;
    }
  }
  if (found.dialog) PostMessageA(found.dialog, WM_COMMAND, IDCANCEL, 0);
  dialog.join();
  return shown;
}

// The node of the folder name below tree's top node, or nullptr.
TPoint LabelPoint(TCustomTreeView* tree, TTreeNode* node) {
  const TRect label = node->DisplayRect(true);
  return tree->ClientToScreen(TPoint((label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2));
}

// The node "Nodes" open, with its 500 folders, and painted.
bool NodesOpen(TCustomTreeView* tree) {
  TTreeNode* nodes = TopChild(tree, "Nodes");
  return nodes && nodes->Expanded() && nodes->Count() == kFolders && Painted(tree->Handle());
}

// Builds tree again with the folder "Walk" open and its first folder
// selected (where Down walks on while a route runs), the top row first.
bool PrepareTree(TvxInnerShellTreeView* tree) {
  OnUiDo([&] { SendMessageA(tree->Handle(), VXSM_OPTIONSCHANGED, 0, 0); });
  Sleep(300);
  OnUiDo([&] { tree->Items()->GetFirstNode()->Expand(false); });
  Sleep(300);
  const bool walkOpen = WaitUntil(20000, [&] {
    TTreeNode* walk = TopChild(tree, "Walk");
    if (!walk) return false;
    if (!walk->Expanded()) walk->Expand(false);
    return walk->Expanded() && walk->Count() == kWalkFolders;
  });
  if (!walkOpen) return std::printf("the tree does not open the folder Walk\n"), false;
  OnUiDo([&] {
    tree->SetFocus();
    TopChild(tree, "Walk")->Item(0)->SetSelected(true);
  });
  Sleep(300);
  return WaitUntil(5000, [&] {
    tree->SetTopItem(tree->Items()->GetFirstNode());
    return tree->TopItem() == tree->Items()->GetFirstNode();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int turns = std::max(argc > 1 ? std::atoi(argv[1]) : 3, 1);
  if (argc < 3) return std::printf("usage: shell_views_bench TURNS KEYS_FOLDER\n"), 2;
  const TPerson person(std::wstring(argv[2], argv[2] + std::strlen(argv[2])));
  // "list" as a third argument: the list's routes alone; "report": the
  // list's routes in the list and report styles alone (the change into
  // report comes over the folder shown in the list style, as in the whole
  // run).
  const bool reportOnly = argc > 3 && std::strcmp(argv[3], "report") == 0;
  const bool listOnly = reportOnly || (argc > 3 && std::strcmp(argv[3], "list") == 0);
  // "tree": the tree's own routes alone ('+' and the double click).
  const bool treeOnly = argc > 3 && std::strcmp(argv[3], "tree") == 0;
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  Application->Initialize();

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"qeshellviews", big = root + L"\\Big", nodes = root + L"\\Nodes",
                     walk = root + L"\\Walk";
  for (const std::wstring& folder : {root, big, nodes, walk}) CreateDirectoryW(folder.c_str(), nullptr);
  const int fileCount = argc > 4 ? std::max(std::atoi(argv[4]), 1) : kFiles;
  const std::vector<std::wstring> files = MakeBigFolder(big, fileCount);
  for (int i = 0; i < kFolders; ++i) CreateDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str(), nullptr);
  for (int i = 0; i < kWalkFolders; ++i) {
    wchar_t name[8];
    swprintf(name, 8, L"W%03d", i);
    CreateDirectoryW((walk + L"\\" + name).c_str(), nullptr);
  }
  const TOwnedPidl bigList = ParsePath(big), rootList = ParsePath(root);
  TFloorList floorList(bigList.get());

  TForm form(nullptr);
  form.SetBounds(20, 20, 900, 600);
  TvxShellTreeView* tree = MakeFolderTree(form, root, Bounds(4, 4, 280, 520));
  TvxCustomShellListView* list = MakeFolderList(form, Bounds(290, 4, 600, 560));
  auto* combo = new TvxShellComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(4, 530, 280, 22);
  combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  combo->Properties()->Root()->SetCustomPath(WideString(root.begin(), root.end()));
  combo->Properties()->SetPopupHeight(300);
  form.Show();
  TvxInnerShellListView* inner = list->InnerListView();
  TvxInnerShellTreeView* innerTree = tree->InnerTreeView();
  handledKeys.Watch(inner);
  handledKeys.Watch(innerTree);
  handledKeys.Watch(combo);

  const std::string many = std::to_string(files.size()) + " files";
  TSeries plain("plain enumeration of " + many + " (peer)", 0),
      loadFloor("the load's own shell calls for them on the window's thread, before each route (floor)", 0),
      system("system's file dialog shows them (peer)", 0),
      plus("tree: a click on '+' opens 500 folders, painted", 500),
      twice("tree: a double click opens them, painted", 500),
      dropNode("combo's drop-down: a click on '+' opens them", 500),
      picked("combo's drop-down: a pick, the linked tree there", 500),
      typedNode("combo linked to the tree: a typed path there", 500);
  TSeries waitAll("a key's wait, every route", 100), waitPlus("  tree: click on '+'", 100),
      waitTwice("  tree: double click", 100), waitDrop("  combo: drop-down, '+', pick", 100),
      waitTyped("  combo: typed path", 100);
  // The list in each of its view styles, its default one (large icons)
  // first.
  struct TStyleRoute {
    TStyleRoute(TViewStyle style, const std::string& name, const std::string& many)
        : Style(style),
          First("list, " + name + ": first paint of " + many, 1000),
          Whole("list, " + name + ": the folder shown whole", 1000),
          Answer("list, " + name + ": its longest time answering nothing", 1000),
          Waits("  list, " + name + ": double click", 100),
          Restyled("list, " + name + ": set over the " + many + " shown, painted", 0),
          RestyleAnswer("list, " + name + ": set over them, its longest time answering nothing", 0),
          RestyleFloor("plain list, " + name + ": set over them, painted (floor)", 0),
          RestyleFloorAnswer("plain list, " + name + ": its longest time answering nothing", 0),
          RestyleWaits("  list, " + name + ": set over them", 100),
          RestyleFloorWaits("  plain list, " + name + ": set over them", 100) {}
    TViewStyle Style;
    TSeries First, Whole, Answer, Waits, Restyled, RestyleAnswer, RestyleFloor, RestyleFloorAnswer, RestyleWaits,
        RestyleFloorWaits;
  };
  std::vector<TStyleRoute> styles;
  if (!reportOnly) {
    styles.emplace_back(vsIcon, "large icons", many);
    styles.emplace_back(vsSmallIcon, "small icons", many);
  }
  styles.emplace_back(vsList, "list", many);
  styles.emplace_back(vsReport, "report", many);
  // Each turn's worst wait of each route, printed as the turn ends.
  std::string turnWorst;
  const auto keep = [&](TSeries& route, const std::vector<double>& waits) {
    route.Values.insert(route.Values.end(), waits.begin(), waits.end());
    waitAll.Values.insert(waitAll.Values.end(), waits.begin(), waits.end());
    char text[96];
    std::snprintf(text, sizeof(text), " %s %.1f;", route.Name.c_str() + 2,
                  waits.empty() ? 0.0 : *std::max_element(waits.begin(), waits.end()));
    turnWorst += text;
  };

  // The person's thread: the routes, turn by turn; then the loop ends.
  bool failed = false;
  std::thread scenario([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const auto fail = [&](const char* why) {
      std::printf("%s\n", why);
      failed = true;
    };
    const auto run = [&] {
      Sleep(500);
      // The list shows the big folder in the report style once before the
      // turns: its detail columns are made at a load in that style and
      // stay, so that every turn's change into report, over the folder
      // loaded in the list style, has them (the first one too) and draws
      // its rows with their details.
      if (!treeOnly) {
        OnUiDo([&] {
          inner->SetViewStyle(vsReport);
          inner->Navigate(bigList.get());
        });
        WaitUntil(200000, [&] { return inner->Items()->Count() == int(files.size()) && Painted(inner->Handle()); });
      }
      for (int turn = 0; turn < turns; ++turn) {
        if (turn > 0) std::printf("turn %d, the worst key (ms):%s\n", turn, turnWorst.c_str());
        turnWorst.clear();
        if (!treeOnly) plain.Values.push_back(PlainEnumeration(bigList.get()));
        if (!treeOnly) system.Values.push_back(SystemDialog(big, fileCount));
        OnUiDo([&] { SetForegroundWindow(form.Handle()); });
        // The list alone shows the root: a double click on Big, in each
        // view style.
        for (TStyleRoute& route : styles) {
          if (treeOnly) break;
          TSeries *first = &route.First, *whole = &route.Whole, *answers = &route.Answer, *waits = &route.Waits;
          // The style changes over the big folder the last route left,
          // while Down comes at its pace into the list, until the new
          // style's first paint ends; the floor's list the same way, in
          // turn before or after it.
          const bool over = OnUi([&] { return inner->Items()->Count() == int(files.size()); });
          const TViewStyle from = OnUi([&] { return inner->ViewStyle(); });
          const auto restyle = [&](HWND window, const std::function<void()>& prepare,
                                   const std::function<void()>& set, TSeries& took, TSeries& answered,
                                   TSeries& waits, bool program) {
            OnUiDo(prepare);
            WaitUntil(60000, [&] { return !GetUpdateRect(window, nullptr, FALSE); });
            Sleep(300);
            TAnswerWatch answer(window);
            TKeyStretch keys(person);
            Sleep(100);
            const double start = NowMs();
            OnUiDo(set);
            WaitUntil(200000, [&] { return !GetUpdateRect(window, nullptr, FALSE); });
            const double restyled = NowMs() - start;
            const std::vector<double> waited = keys.Stop();
            const double silent = answer.Stop();
            if (!over) return;
            took.Values.push_back(restyled);
            answered.Values.push_back(silent);
            // The floor's keys count apart from the program's.
            if (program)
              keep(waits, waited);
            else
              waits.Values.insert(waits.Values.end(), waited.begin(), waited.end());
          };
          const auto ours = [&] {
            restyle(
                inner->Handle(),
                [&] {
                  tree->SetShellListView(nullptr);
                  inner->SetFocus();
                  // From the first row, so that the keys scroll little.
                  inner->SetItemIndex(0);
                  ListView_EnsureVisible(inner->Handle(), 0, FALSE);
                },
                [&] { inner->SetViewStyle(route.Style); }, route.Restyled, route.RestyleAnswer, route.RestyleWaits, true);
          };
          const auto plainList = [&] {
            restyle(
                floorList.List(), [&] { floorList.Prepare(inner->Handle(), from); },
                [&] { floorList.SetViewStyle(route.Style); }, route.RestyleFloor, route.RestyleFloorAnswer,
                route.RestyleFloorWaits, false);
            OnUiDo([&] {
              floorList.Hide();
              SetForegroundWindow(form.Handle());
            });
          };
          InAlternateOrder(turn, ours, plainList);
          OnUiDo([&] { inner->Navigate(rootList.get()); });
          Sleep(300);
          const TPoint bigRow = OnUi([&] {
            for (int i = 0; i < inner->Items()->Count(); ++i)
              if (inner->Items()->Item(i)->Caption() == "Big") {
                RECT r{};
                ListView_GetItemRect(inner->Handle(), i, &r, LVIR_LABEL);
                return inner->ClientToScreen(TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
              }
            return TPoint(-1, -1);
          });
          if (bigRow.X < 0) return fail("the list does not show the folder");
          OnUiDo([&] { inner->SetFocus(); });
          // The floor, in the moment of the route: the machine's own pace
          // for the shell's calls changes with what its other core does.
          loadFloor.Values.push_back(LoadFloor(bigList.get()));
          TAnswerWatch answer(inner->Handle());
          TKeyStretch keys(person);
          Sleep(100);
          double start = NowMs();
          person.Click(bigRow, 2);
          WaitUntil(200000, [&] { return inner->Items()->Count() == int(files.size()) && Painted(inner->Handle()); });
          first->Values.push_back(NowMs() - start);
          WaitUntil(200000, [&] {
            // Every row shown complete, its icon and overlay too.
            RECT client{};
            GetClientRect(inner->Handle(), &client);
            const int top = ListView_GetTopIndex(inner->Handle());
            return Painted(inner->Handle()) && !GetUpdateRect(inner->Handle(), &client, FALSE) && top >= 0;
          });
          whole->Values.push_back(NowMs() - start);
          Sleep(1000);
          keep(*waits, keys.Stop());
          answers->Values.push_back(answer.Stop());
        }
        if (listOnly) continue;
        OnUiDo([&] { tree->SetShellListView(list); });
        // The node of 500 folders in the tree linked to the list, opened
        // afresh by a click on its button, then by a double click on it.
        for (auto [clicks, opened, waits] : {std::tuple{1, &plus, &waitPlus}, std::tuple{2, &twice, &waitTwice}}) {
          if (!PrepareTree(innerTree)) return fail("");
          // The node shows its button once the gatherer has looked in it.
          if (!WaitUntil(10000, [&] { return TreeButtonPoint(innerTree, TopChild(innerTree, "Nodes")).X >= 0; }))
            return fail("the node shows no button");
          const TPoint at = OnUi([&, clicks = clicks] {
            TTreeNode* node = TopChild(innerTree, "Nodes");
            return clicks == 1 ? TreeButtonPoint(innerTree, node) : LabelPoint(innerTree, node);
          });
          TKeyStretch keys(person);
          Sleep(100);
          const double start = NowMs();
          person.Click(at, clicks);
          WaitUntil(60000, [&] { return NodesOpen(innerTree); });
          opened->Values.push_back(NowMs() - start);
          Sleep(1500);
          keep(*waits, keys.Stop());
        }
        if (treeOnly) continue;
        {
          // The combo box linked to the tree: its drop-down opened with
          // the button, the node's button clicked there, then a folder of
          // it picked, which the tree walks to.
          if (!PrepareTree(innerTree)) return fail("");
          OnUiDo([&] {
            combo->SetShellTreeView(tree);
            combo->SetText(String(root.begin(), root.end()));
            combo->SetFocus();
          });
          // The drop-down's tree of a turn before is built again, as the
          // tree was: its node opens afresh.
          OnUiDo([&] {
            if (!combo->PopupTree()) return;
            TvxInnerShellTreeView* dropTree = combo->PopupTree()->InnerTreeView();
            SendMessageA(dropTree->Handle(), VXSM_OPTIONSCHANGED, 0, 0);
            dropTree->Items()->GetFirstNode()->Expand(false);
          });
          Sleep(300);
          const TRect box = OnUi([&] { return combo->BoundsRect(); });
          TKeyStretch keys(person);
          person.Click(OnUi([&] { return form.ClientToScreen(TPoint(box.Right - 8, (box.Top + box.Bottom) / 2)); }));
          if (!WaitUntil(10000, [&] { return combo->PopupVisible(); })) return fail("the drop-down does not open");
          TvxInnerShellTreeView* dropTree = combo->PopupTree()->InnerTreeView();
          OnUiDo([&] { handledKeys.Watch(dropTree); });
          WaitUntil(10000, [&] { return TopChild(dropTree, "Nodes") != nullptr; });
          if (!WaitUntil(10000, [&] { return TreeButtonPoint(dropTree, TopChild(dropTree, "Nodes")).X >= 0; }))
            return fail("the drop-down's node shows no button");
          const TPoint button = OnUi([&] { return TreeButtonPoint(dropTree, TopChild(dropTree, "Nodes")); });
          double start = NowMs();
          person.Click(button);
          WaitUntil(60000, [&] { return NodesOpen(dropTree); });
          dropNode.Values.push_back(NowMs() - start);
          Sleep(1000);
          // A folder a few rows below the drop-down's top is picked: the Down
          // keys have moved its selection, and its rows with it, since the
          // node opened. The linked tree walks to it once the drop-down has
          // closed; the keys after the pick move the box's lookup on, which
          // the tree then follows.
          const TPoint folder = OnUi([&] {
            TTreeNode* pick = dropTree->TopItem();
            for (int i = 0; i < 3 && pick && pick->GetNext(); ++i) pick = pick->GetNext();
            return pick ? LabelPoint(dropTree, pick) : TPoint(-1, -1);
          });
          std::atomic<double> reached{0};
          OnUiDo([&] {
            tree->OnChange = [&](TObject*, TTreeNode* node) {
              if (reached == 0 && node && node->Parent() && node->Parent()->Text() == "Nodes") reached = NowMs();
            };
          });
          start = NowMs();
          person.Click(folder);
          WaitUntil(60000, [&] { return reached != 0; });
          picked.Values.push_back((reached != 0 ? double(reached) : NowMs()) - start);
          OnUiDo([&] { tree->OnChange = nullptr; });
          Sleep(1500);
          keep(waitDrop, keys.Stop());
        }
        {
          // A path typed into the box (before the keys start) and taken
          // with Enter.
          if (!PrepareTree(innerTree)) return fail("");
          OnUiDo([&] { combo->SetFocus(); });
          Sleep(100);
          TypeInto(nodes + L"\\F250");
          if (!WaitUntil(5000, [&] { return combo->Text() == String(nodes.begin(), nodes.end()) + "\\F250"; }))
            return fail("the path typed does not show in the box");
          TKeyStretch keys(person);
          Sleep(100);
          const double start = NowMs();
          person.Press("Return");
          WaitUntil(60000, [&] {
            TTreeNode* selected = innerTree->Selected();
            return NodesOpen(innerTree) && selected && selected->Parent() == TopChild(innerTree, "Nodes");
          });
          typedNode.Values.push_back(NowMs() - start);
          Sleep(1500);
          keep(waitTyped, keys.Stop());
          OnUiDo([&] {
            combo->SetShellTreeView(nullptr);
            combo->SetText(String(root.begin(), root.end()));
          });
        }
      }
    };
    run();
    if (!failed) std::printf("turn %d, the worst key (ms):%s\n", turns, turnWorst.c_str());
    person.Quit();
    CoUninitialize();
    Queue([] { Application->Terminate(); });
  });
  Application->Run();
  scenario.join();
  if (failed) return 1;

  std::printf("medians of %d turns\n", turns);
  Print(plain);
  Print(loadFloor);
  Print(system);
  for (const TStyleRoute& route : styles)
    for (const TSeries* s : {&route.First, &route.Whole, &route.Answer}) Print(*s);
  for (const TStyleRoute& route : styles) PrintRatio(route.First, system, "the dialog's", 1.0);
  std::printf("a change of view style until its first paint ends, over the %s, against the floor (load average %s):\n",
              many.c_str(), LoadAverage().c_str());
  for (const TStyleRoute& route : styles) {
    for (const TSeries* s : {&route.Restyled, &route.RestyleFloor, &route.RestyleAnswer, &route.RestyleFloorAnswer})
      Print(*s);
    PrintRatio(route.Restyled, route.RestyleFloor, "the floor's", 1.2);
  }
  for (const TSeries* s : {&plus, &twice, &dropNode, &picked, &typedNode}) Print(*s);
  std::printf("Down pressed from outside every 50 ms, from its sending to the view's handling it:\n");
  PrintWaits(waitAll);
  for (const TStyleRoute& route : styles) PrintWaits(route.Waits);
  for (const TStyleRoute& route : styles) {
    PrintWaits(route.RestyleWaits);
    PrintWaits(route.RestyleFloorWaits);
  }
  for (const TSeries* s : {&waitPlus, &waitTwice, &waitDrop, &waitTyped}) PrintWaits(*s);
  form.Hide();
  for (const std::wstring& file : files) DeleteFileW(file.c_str());
  for (int i = 0; i < kFolders; ++i) RemoveDirectoryW((nodes + L"\\F" + std::to_wstring(i)).c_str());
  for (int i = 0; i < kWalkFolders; ++i) {
    wchar_t name[8];
    swprintf(name, 8, L"W%03d", i);
    RemoveDirectoryW((walk + L"\\" + name).c_str());
  }
  for (const std::wstring& folder : {nodes, big, walk, root}) RemoveDirectoryW(folder.c_str());
  return 0;
}
