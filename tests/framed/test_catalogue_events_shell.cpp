// The events of the catalogue's rows for the shell controls that the
// person's input of test_catalogue_events.cpp does not raise, fired by input
// or work of their own; and those that cannot fire on this machine, with the
// reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "CatalogueEvents.h"
#include "shell/vxShellCommon.h"
#include "shell/vxShellControls.h"
#include "shell/vxShellListView.h"
#include "support/RealInput.h"

namespace {

// Runs also after the catalogue's counting handler of event, with the
// same arguments.
template <class F, class Also>
void AlsoOn(F& event, Also also) {
  event = [counted = event, also](auto&&... arguments) {
    counted(arguments...);
    also(arguments...);
  };
}

// The file-system path of an absolute list; empty for none.
String PathOf(PCItemIDList list) {
  char path[MAX_PATH] = {};
  return list && SHGetPathFromIDListA(vxNativePidl(list), path) ? String(path) : String();
}

// The folder a shell list view shows, as a path.
String ShownPath(TvxCustomShellListView* list) {
  PItemIDList shown = list->GetCurrentPidl();
  const String path = PathOf(shown);
  vxPidlFree(shown);
  return path;
}

String NameOf(TvxShellFolder* item) {
  return vdWideToAnsiString(vxShellGetItemName(item->ParentFolder(), item->RelativePidl()), CP_ACP);
}

// The names of the rows a shell list view holds, in order.
std::vector<String> RowNames(TvxCustomShellListView* list) {
  TvxShellListViewProducer* producer = list->InnerListView()->Producer();
  producer->LockRead();
  std::vector<String> names;
  for (int i = 0; i < producer->ItemCount(); ++i)
    names.push_back(vdWideToAnsiString(producer->Items(i)->DisplayName, CP_ACP));
  producer->UnlockRead();
  return names;
}

// The middle of the icon of the row named name, on the screen (the icon:
// a click on a chosen row's name would open the name for editing).
TPoint RowIcon(TvxCustomShellListView* list, const String& name) {
  const std::vector<String> names = RowNames(list);
  const int row = int(std::find(names.begin(), names.end(), name) - names.begin());
  RECT r{};
  HWND view = list->InnerListView()->Handle();
  EXPECT_TRUE(row < int(names.size()) && ListView_GetItemRect(view, row, &r, LVIR_ICON)) << name;
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(view, &p);
  return TPoint(p.x, p.y);
}

void DoubleClick(TPoint at) {
  real_input::MouseTo(at, true);
  real_input::MouseTo(at, true);
}

void MakeFile(const String& path) { std::ofstream(path) << "x"; }

}  // namespace

// A shell list view on a folder of the test's own, a folder and two files
// in it: a file chosen with a click and run with a double click, the
// folder opened with a double click (its three files enumerated, one of
// them refused, the others sorted by the program's own order), and a file
// made in it. Each of the control's eight events fires with the control as
// its sender, the arguments the input gives, and the control as it stands
// at that moment.
TEST_F(CatalogueEvents, AShellListViewWorkedWithTheMouseFiresItsEvents) {
  testing_support::TempDir dir;
  const String root = FolderHolding(dir, {"Folder"});
  for (const char* name : {"a.txt", "b.txt", "Folder\\One.txt", "Folder\\Two.txt", "Folder\\Skipped.txt"})
    MakeFile(dir.File(name));
  struct TRow {
    TObject* Sender;
    int Index;
    bool Flag;  // selected; for OnChange, whether the row reads as selected
    TItemChange Change;
  };
  std::vector<TRow> selections, changes;
  struct TPathSeen {
    TObject* Sender;
    String Path;
    bool Handled;  // the var argument as the handler got it
    String Shown;  // the folder the control showed meanwhile
  };
  std::vector<TPathSeen> launches, entries, added;
  struct TCompared {
    TObject* Sender;
    String A, B;
    int ResultBefore;
  };
  std::vector<TCompared> compared;
  struct TSwitched {
    TObject* Sender;
    String Shown;
    std::vector<String> Rows;
  };
  std::vector<TSwitched> switches;
  struct TChangeHeard {
    TObject* Sender;
    LONG Event;
    String Path1, Path2;
    std::vector<String> Rows;
  };
  std::vector<TChangeHeard> shellChanges;
  // The records and the counts outlive the control, whose going may tell
  // of its rows.
  TFiredEvents fired;
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* list = new TvxCustomShellListView(&form);
  list->SetParent(&form);
  list->SetBounds(20, 20, 400, 220);
  list->InnerListView()->SetViewStyle(vsReport);
  list->InnerListView()->Root()->SetBrowseFolder(bfCustomPath);
  list->InnerListView()->Root()->SetCustomPath(WideString(root.begin(), root.end()));
  form.Show();
  SetForegroundWindow(form.Handle());
  ASSERT_TRUE(real_input::PumpUntil([list] { return RowNames(list).size() == 3; }));
  ASSERT_EQ(RowNames(list), (std::vector<String>{"Folder", "a.txt", "b.txt"}));

  fired = CountedEvents(ShellListViewClass(), list);
  AlsoOn(list->OnSelectItem, [&](TObject* sender, TListItem* item, bool selected) {
    if (item) selections.push_back({sender, item->Index(), selected, ctState});
  });
  AlsoOn(list->OnChange, [&](TObject* sender, TListItem* item, TItemChange change) {
    changes.push_back({sender, item ? item->Index() : -1, item && item->Selected(), change});
  });
  AlsoOn(list->OnItemLaunching, [&](TObject* sender, PCItemIDList item, bool& handled) {
    launches.push_back({sender, PathOf(item), handled, ShownPath(list)});
    // The shell runs nothing.
    handled = true;
  });
  AlsoOn(list->OnFolderEntering, [&](TObject* sender, PCItemIDList folder) {
    entries.push_back({sender, PathOf(folder), false, ShownPath(list)});
  });
  AlsoOn(list->OnAddFolder, [&](TObject* sender, TvxShellFolder* item, bool& canAdd) {
    added.push_back({sender, PathOf(item->AbsolutePidl()), canAdd, ShownPath(list)});
    if (NameOf(item) == "Skipped.txt") canAdd = false;
  });
  // The program's own order: names from the last.
  AlsoOn(list->OnCompareFolders, [&](TObject* sender, TvxShellFolder* a, TvxShellFolder* b, int& result) {
    compared.push_back({sender, NameOf(a), NameOf(b), result});
    result = NameOf(b).compare(NameOf(a));
  });
  AlsoOn(list->OnRootSwitched, [&](TObject* sender) { switches.push_back({sender, ShownPath(list), RowNames(list)}); });
  AlsoOn(list->OnShellChange, [&](TObject* sender, LONG event, PCItemIDList list1, PCItemIDList list2) {
    shellChanges.push_back({sender, event, PathOf(list1), PathOf(list2), RowNames(list)});
  });

  // a.txt chosen with a click.
  const TPoint fileA = RowIcon(list, "a.txt");
  real_input::MouseTo(fileA, false);
  real_input::Pump();
  real_input::MouseTo(fileA, true);
  EXPECT_TRUE(real_input::PumpUntil([&] { return !selections.empty(); })) << "the click chose no row";
  ASSERT_FALSE(selections.empty());
  EXPECT_EQ(selections.back().Sender, list);
  EXPECT_EQ(selections.back().Index, 1);
  EXPECT_TRUE(selections.back().Flag);
  const bool chosenRowChanged = std::any_of(changes.begin(), changes.end(), [list](const TRow& c) {
    return c.Sender == list && c.Index == 1 && c.Change == ctState && c.Flag;
  });
  EXPECT_TRUE(chosenRowChanged) << "no change of the chosen row's state was told";

  // Run with a double click: the handler takes it over.
  DoubleClick(fileA);
  EXPECT_TRUE(real_input::PumpUntil([&] { return !launches.empty(); })) << "the double click ran nothing";
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].Sender, list);
  EXPECT_EQ(launches[0].Path, dir.File("a.txt"));
  EXPECT_FALSE(launches[0].Handled);
  EXPECT_EQ(launches[0].Shown, root);

  // The folder opened with a double click.
  DoubleClick(RowIcon(list, "Folder"));
  EXPECT_TRUE(real_input::PumpUntil([&] { return !switches.empty(); })) << "the double click opened nothing";
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Sender, list);
  EXPECT_EQ(entries[0].Path, dir.File("Folder"));
  EXPECT_EQ(entries[0].Shown, root) << "the folder left was no longer shown";
  ASSERT_EQ(added.size(), 3u);
  std::vector<String> addedPaths;
  for (const TPathSeen& a : added) {
    EXPECT_EQ(a.Sender, list);
    EXPECT_TRUE(a.Handled) << "an item came refused";
    EXPECT_EQ(a.Shown, dir.File("Folder")) << "the folder was not yet the control's";
    addedPaths.push_back(a.Path);
  }
  std::sort(addedPaths.begin(), addedPaths.end());
  EXPECT_EQ(addedPaths, (std::vector<String>{dir.File("Folder\\One.txt"), dir.File("Folder\\Skipped.txt"),
                                             dir.File("Folder\\Two.txt")}));
  ASSERT_FALSE(compared.empty());
  for (const TCompared& c : compared) {
    EXPECT_EQ(c.Sender, list);
    EXPECT_EQ(c.ResultBefore, 0);
    EXPECT_NE(c.A, "Skipped.txt");
    EXPECT_NE(c.B, "Skipped.txt");
  }
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].Sender, list);
  EXPECT_EQ(switches[0].Shown, dir.File("Folder"));
  EXPECT_EQ(switches[0].Rows, (std::vector<String>{"Two.txt", "One.txt"}));

  // A file made in it, as a program that makes one tells the shell.
  const String made = dir.File("Folder\\New.txt");
  MakeFile(made);
  SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, made.c_str(), nullptr);
  EXPECT_TRUE(real_input::PumpUntil([&] { return !shellChanges.empty(); })) << "the file made was not heard of";
  ASSERT_FALSE(shellChanges.empty());
  EXPECT_EQ(shellChanges[0].Sender, list);
  EXPECT_EQ(shellChanges[0].Event, SHCNE_CREATE);
  EXPECT_EQ(shellChanges[0].Path1, made);
  EXPECT_EQ(shellChanges[0].Path2, "");
  EXPECT_EQ(shellChanges[0].Rows, (std::vector<String>{"Two.txt", "One.txt", "New.txt"}));

  ExpectFired(fired, ShellListViewClass(),
              {"OnSelectItem", "OnChange", "OnItemLaunching", "OnFolderEntering", "OnAddFolder", "OnCompareFolders",
               "OnRootSwitched", "OnShellChange"});
}
