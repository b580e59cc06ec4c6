// Producers over Wine's shell: enumeration, sorting, prefetching, an
// item's completion and the gatherer thread completing items in the
// background; the request queue and the pause handshake; views made,
// paused, cancelled and destroyed many times while their workers run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>


#include "ShellFixture.h"
#include "shell/vxShellListView.h"
#include "support/TestSupport.h"

namespace {

// A window that receives what the workers post; the test drains it.
class TSink {
 public:
  TSink() : window_(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
  ~TSink() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }

  // The item indexes posted until count of them came, or 10 seconds passed.
  std::vector<int> WaitForUpdates(size_t count) {
    std::vector<int> indexes;
    const DWORD start = GetTickCount();
    MSG msg;
    while (indexes.size() < count && GetTickCount() - start < testing_support::WaitCeilingMs(10000)) {
      if (PeekMessageA(&msg, window_, VXSM_ITEMUPDATED, VXSM_ITEMUPDATED, PM_REMOVE))
        indexes.push_back(int(msg.wParam));
      else
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
    }
    return indexes;
  }
  int Drain() {
    MSG msg;
    int count = 0;
    while (PeekMessageA(&msg, window_, VXSM_ITEMUPDATED, VXSM_ITEMUPDATED, PM_REMOVE)) ++count;
    return count;
  }

 private:
  HWND window_;
};

class TTestProducer : public TvxCustomItemProducer {
 public:
  TTestProducer(TvxShellItemsInfoGatherer* gatherer, HWND sink, uint32_t flags = 0x60, bool background = true)
      : TvxCustomItemProducer(nullptr), gatherer_(gatherer), sink_(sink), flags_(flags), background_(background) {}
  ~TTestProducer() override { ClearItems(); }

  bool UsesBackgroundInfo() override { return background_; }
  bool CanAddFolder(TvxShellFolder* item) override { return !CanAdd || CanAdd(item); }
  bool CompareFolders(TvxShellFolder* a, TvxShellFolder* b, int& result) override {
    return Compare && Compare(a, b, result);
  }
  uint32_t EnumFlags() override { return flags_; }
  TvxShellItemsInfoGatherer* InfoGatherer() override { return gatherer_; }
  bool ShowsInfoTips() override { return ShowTips; }
  void NotifyItemsFetched(int count) override { FetchedCount = count; }
  void NotifyItemUpdated(const TvxInfoRequest& request) override {
    PostMessageA(sink_, VXSM_ITEMUPDATED, WPARAM(request.Index), 0);
  }
  // On the gatherer's thread, with the item completed.
  void ItemInfoFetched(TvxShellItemInfo*) override {
    if (OnFetched) OnFetched();
  }

  void Load(const std::wstring& path, int prefetch) {
    TOwnedPidl list = TShellTree::ParsePath(path);
    LoadFolder(TShellTree::BindFolder(list.get()).Get(), list.get(), prefetch);
  }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (int i = 0; i < ItemCount(); ++i) {
      Items(i)->LoadBasics(FolderIntf());
      names.emplace_back(Items(i)->DisplayName.begin(), Items(i)->DisplayName.end());
    }
    return names;
  }

  std::function<bool(TvxShellFolder*)> CanAdd;
  std::function<bool(TvxShellFolder*, TvxShellFolder*, int&)> Compare;
  std::function<void()> OnFetched;
  bool ShowTips = true;
  int FetchedCount = -1;

 private:
  TvxShellItemsInfoGatherer* gatherer_;
  HWND sink_;
  uint32_t flags_;
  bool background_;
};

bool IsFolder(TvxShellFolder* item) {
  SFGAOF attributes = SFGAO_FOLDER;
  return vxShellItemAttributes(item->ParentFolder(), item->RelativePidl(), attributes) && (attributes & SFGAO_FOLDER);
}

int ShellOrder(IShellFolder* folder, TvxShellItemInfo* a, TvxShellItemInfo* b) {
  return int16_t(uint16_t(folder->CompareIDs(0, vxNativePidl(a->RelativeList()), vxNativePidl(b->RelativeList()))));
}

TEST(ShellProducers, ListFoldersFirstInTheShellsOrder) {
  TSink sink;
  TTestProducer producer(nullptr, sink.Handle(), 0x60, false);
  producer.Load(Tree().Root(), 3);
  // Every item has its basics from the enumeration; the first three kept
  // came complete (below).
  for (int i = 0; i < producer.ItemCount(); ++i) EXPECT_TRUE(producer.Items(i)->BasicsLoaded()) << i;
  std::vector<std::wstring> names = producer.Names(), expected = TShellTree::VisibleNames();
  EXPECT_EQ(producer.FetchedCount, int(expected.size()));
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  int fetched = 0;
  for (int i = 0; i < producer.ItemCount(); ++i) {
    TvxShellItemInfo* item = producer.Items(i);
    fetched += item->InfoFetched();
    EXPECT_EQ(item->FolderFlag, item->DisplayName.find(u'.') == WideString::npos);
    EXPECT_GE(item->ClosedIcon, 0);
    if (i > 0) {
      TvxShellItemInfo* before = producer.Items(i - 1);
      EXPECT_GE(before->FolderFlag, item->FolderFlag);
      if (before->FolderFlag == item->FolderFlag) {
        EXPECT_LT(ShellOrder(producer.FolderIntf(), before, item), 0);
      }
    }
    EXPECT_EQ(producer.IndexOfPidl(item->RelativeList()), i);
    // The absolute list, made when first asked, is the folder's and the
    // item's, and the item's handle lends the same lists.
    TOwnedPidl joined(vxPidlConcat(producer.FolderList(), item->RelativeList()));
    EXPECT_TRUE(vxPidlsEqual(item->AbsoluteList(), joined.get()));
    EXPECT_EQ(item->ItemHandle()->AbsolutePidl(), item->AbsoluteList());
    EXPECT_EQ(item->ItemHandle()->RelativePidl(), item->RelativeList());
  }
  EXPECT_EQ(fetched, 3);
  TOwnedPidl elsewhere = TShellTree::ParsePath(Tree().Path(L"Beta\\Inner"));
  EXPECT_EQ(producer.IndexOfPidl(vxPidlLastItem(elsewhere.get())), -1);
}

// A folder of names in mixed case, with digits and signs, accents and
// five scripts, files and folders, made in no order. Some are the same to
// the shell: it compares names outside the ANSI code page by their ANSI
// form, "??" for several of them.
class TMixedFolder {
 public:
  TMixedFolder() : path_(Tree().Root() + L"-mixed") {
    static const wchar_t* const names[] = {
        L"apple", L"Apple pie", L"APPLE2", L"apple10", L"apple9", L"a", L"B", L"b1", L"_under", L"-dash", L"~tilde",
        L"#hash", L"1", L"10", L"2", L"007", L"\u00C9t\u00E9", L"ete", L"\u00E9tude", L"r\u00E9sum\u00E9",
        L"resume.txt", L"\u00DF", L"ss", L"\u00C6on", L"aeon", L"\u0391\u03BB\u03C6\u03B1", L"\u03B1\u03B2\u03B3",
        L"\u03A9", L"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430", L"\u043A\u043E\u0448\u043A\u0430",
        L"\u6F22\u5B57", L"\u65E5\u672C", L"\u05D0\u05D1", L"\u0627\u0628", L"\u2460", L"zz", L"ZZ1", L"x.y.z"};
    const size_t count = std::size(names);
    CreateDirectoryW(path_.c_str(), nullptr);
    for (size_t i = 0; i < count; ++i) {
      const size_t k = i * 7 % count;
      const std::wstring path = path_ + L"\\" + names[k];
      if (k % 3 == 0)
        CreateDirectoryW(path.c_str(), nullptr);
      else
        CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
  }
  ~TMixedFolder() { RemoveTree(path_); }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

std::wstring ParsingName(IShellFolder* folder, PCItemIDList item) {
  STRRET name{};
  if (FAILED(folder->GetDisplayNameOf(vxNativePidl(item), SHGDN_INFOLDER | SHGDN_FORPARSING, &name))) return {};
  const WideString text = vxShellStrRetToText(name, item);
  return std::wstring(text.begin(), text.end());
}

TEST(ShellProducers, SortsMixedNamesAsAStableSortByTheShellsOrder) {
  TMixedFolder mixed;
  const TOwnedPidl folderList = TShellTree::ParsePath(mixed.Path());
  const TvxComPtr<IShellFolder> folder = TShellTree::BindFolder(folderList.get());
  using TCompare = std::function<bool(TvxShellFolder*, TvxShellFolder*, int&)>;
  int calls = 0;
  struct Case {
    const char* what;
    TCompare compare;
    bool counted;
  };
  const Case cases[] = {
      {"the shell's order (the owner asked, answering nothing)",
       [&](TvxShellFolder*, TvxShellFolder*, int&) {
         ++calls;
         return false;
       },
       true},
      {"the owner's files first, the rest a tie", [](TvxShellFolder* a, TvxShellFolder* b, int& result) {
         result = int(IsFolder(a)) - int(IsFolder(b));
         return true;
       },
       false},
      {"the owner's zz first, the rest the shell's", [](TvxShellFolder* a, TvxShellFolder* b, int& result) {
         const bool zzA = vxShellGetItemName(a->ParentFolder(), a->RelativePidl()) == u"zz";
         const bool zzB = vxShellGetItemName(b->ParentFolder(), b->RelativePidl()) == u"zz";
         result = int(zzB) - int(zzA);
         return zzA != zzB;
       },
       false},
  };
  for (const Case& c : cases) {
    // What the producer must give: the enumeration's order under a stable
    // sort by the rule.
    struct TEntry {
      TvxHeapPidl list;
      std::unique_ptr<TvxShellFolder> handle;
      bool folder;
      std::wstring name;
    };
    std::vector<TEntry> entries;
    TvxComPtr<IEnumIDList> enumerator;
    ASSERT_HRESULT_SUCCEEDED(folder->EnumObjects(nullptr, 0x60, &enumerator));
    LPITEMIDLIST child = nullptr;
    while (enumerator->Next(1, &child, nullptr) == S_OK) {
      TEntry entry{vxPidlConcatHeap(folderList.get(), reinterpret_cast<PCItemIDList>(child)), nullptr, false, {}};
      entry.handle = std::make_unique<TvxShellFolder>(entry.list.get());
      entry.folder = IsFolder(entry.handle.get());
      entry.name = ParsingName(folder.Get(), entry.handle->RelativePidl());
      entries.push_back(std::move(entry));
      vxPidlFree(child);
    }
    std::stable_sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
      int result = 0;
      if (c.compare(a.handle.get(), b.handle.get(), result)) return result < 0;
      if (a.folder != b.folder) return a.folder;
      return int16_t(uint16_t(folder->CompareIDs(0, vxNativePidl(a.handle->RelativePidl()),
                                                 vxNativePidl(b.handle->RelativePidl())))) < 0;
    });
    std::vector<std::wstring> expected;
    for (const TEntry& entry : entries) expected.push_back(entry.name);

    TSink sink;
    TTestProducer producer(nullptr, sink.Handle(), 0x60, false);
    producer.Compare = c.compare;
    calls = 0;
    producer.Load(mixed.Path(), 0);
    std::vector<std::wstring> names;
    for (int i = 0; i < producer.ItemCount(); ++i)
      names.push_back(ParsingName(producer.FolderIntf(), producer.Items(i)->RelativeList()));
    EXPECT_EQ(names, expected) << c.what;
    // Items the shell's order ties are still told apart.
    for (int i = 0; i < producer.ItemCount(); ++i) {
      EXPECT_EQ(producer.IndexOfPidl(producer.Items(i)->RelativeList()), i) << names[size_t(i)];
    }
    // The items' name keys agree with the shell here: the sort asks the
    // order once for each pair of neighbours.
    if (c.counted) {
      EXPECT_EQ(calls, producer.ItemCount() - 1);
    }
  }
}

// A shell folder that hands every call to the real one and sees each
// attribute request on its way: the request masks asked, in order, and,
// when held, the thread that asks first kept inside that call until let go.
class TWatchedFolder : public IShellFolder {
 public:
  explicit TWatchedFolder(IShellFolder* real, bool held = false)
      : real_(real),
        held_(held),
        entered_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~TWatchedFolder() {
    CloseHandle(entered_);
    CloseHandle(release_);
  }
  TWatchedFolder(const TWatchedFolder&) = delete;
  TWatchedFolder& operator=(const TWatchedFolder&) = delete;

  std::vector<SFGAOF> Masks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return masks_;
  }
  // Whether the held call was reached within the wait ceiling.
  bool WaitEntered() { return WaitForSingleObject(entered_, testing_support::WaitCeilingMs(10000)) == WAIT_OBJECT_0; }
  void LetGo() { SetEvent(release_); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id != IID_IUnknown && id != IID_IShellFolder) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IShellFolder*>(this);
    return S_OK;
  }
  // Lives on the test's stack.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND window, IBindCtx* context, LPWSTR name, ULONG* eaten,
                                             LPITEMIDLIST* list, ULONG* attributes) override {
    return real_->ParseDisplayName(window, context, name, eaten, list, attributes);
  }
  HRESULT STDMETHODCALLTYPE EnumObjects(HWND window, SHCONTF flags, IEnumIDList** items) override {
    return real_->EnumObjects(window, flags, items);
  }
  HRESULT STDMETHODCALLTYPE BindToObject(LPCITEMIDLIST list, IBindCtx* context, REFIID id, void** out) override {
    return real_->BindToObject(list, context, id, out);
  }
  HRESULT STDMETHODCALLTYPE BindToStorage(LPCITEMIDLIST list, IBindCtx* context, REFIID id, void** out) override {
    return real_->BindToStorage(list, context, id, out);
  }
  HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM rule, LPCITEMIDLIST a, LPCITEMIDLIST b) override {
    return real_->CompareIDs(rule, a, b);
  }
  HRESULT STDMETHODCALLTYPE CreateViewObject(HWND owner, REFIID id, void** out) override {
    return real_->CreateViewObject(owner, id, out);
  }
  HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, LPCITEMIDLIST* lists, SFGAOF* attributes) override {
    bool hold = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      masks_.push_back(*attributes);
      hold = std::exchange(held_, false);
    }
    if (hold) {
      SetEvent(entered_);
      WaitForSingleObject(release_, testing_support::WaitCeilingMs(10000));
    }
    return real_->GetAttributesOf(count, lists, attributes);
  }
  HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND owner, UINT count, LPCITEMIDLIST* lists, REFIID id, UINT* reserved,
                                          void** out) override {
    return real_->GetUIObjectOf(owner, count, lists, id, reserved, out);
  }
  HRESULT STDMETHODCALLTYPE GetDisplayNameOf(LPCITEMIDLIST list, SHGDNF flags, STRRET* name) override {
    return real_->GetDisplayNameOf(list, flags, name);
  }
  HRESULT STDMETHODCALLTYPE SetNameOf(HWND window, LPCITEMIDLIST list, LPCWSTR name, SHGDNF flags,
                                      LPITEMIDLIST* out) override {
    return real_->SetNameOf(window, list, name, flags, out);
  }

 private:
  IShellFolder* real_;
  std::mutex mutex_;
  std::vector<SFGAOF> masks_;
  bool held_;
  HANDLE entered_;
  HANDLE release_;
};

// The index of the item named name; -1 when none is.
int IndexOf(TTestProducer& producer, const std::wstring& name) {
  const std::vector<std::wstring> names = producer.Names();
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : int(found - names.begin());
}

// Completing an item asks the shell for its attributes three times: with
// an empty request (the item's file-system flag is read from the answer),
// then for the hidden, shared, link and removable bits, then for the
// capability bits. Its kind and name come with its basics, asked already;
// a second fetch asks nothing, and one after a rename loads the kind again.
TEST(ShellItems, AFetchAsksTheAttributesWithAnEmptyRequestFirst) {
  TSink sink;
  TTestProducer producer(nullptr, sink.Handle(), 0x60, false);
  producer.Load(Tree().Root(), 0);
  const std::vector<SFGAOF> fetch = {0, SFGAO_HIDDEN | SFGAO_SHARE | SFGAO_LINK | SFGAO_REMOVABLE, 0x177};
  for (const wchar_t* name : {L"Beta", L"apple.txt"}) {
    SCOPED_TRACE(Ansi(name));
    const int index = IndexOf(producer, name);
    ASSERT_GE(index, 0);
    TvxShellItemInfo* item = producer.Items(index);
    ASSERT_FALSE(item->InfoFetched());
    TWatchedFolder watched(producer.FolderIntf());
    item->FetchInfo(&watched, producer.FolderList());
    EXPECT_EQ(watched.Masks(), fetch);
    EXPECT_TRUE(item->InfoFetched());
    EXPECT_TRUE(item->FileSystemFlag);
    item->FetchInfo(&watched, producer.FolderList());
    EXPECT_EQ(watched.Masks().size(), fetch.size());
    TWatchedFolder renamed(producer.FolderIntf());
    const TOwnedPidl same(vxPidlCopy(item->RelativeList()));
    item->Rename(&renamed, producer.FolderList(), same.get());
    std::vector<SFGAOF> again = {SFGAOF(SFGAO_FOLDER)};
    again.insert(again.end(), fetch.begin(), fetch.end());
    EXPECT_EQ(renamed.Masks(), again);
    EXPECT_TRUE(item->FileSystemFlag);
  }
}

// The file-system flag is the file-system bit of the shell's answer to
// the empty request: the computer's drive C: has it, the computer itself,
// an item of the desktop that is no folder on a disk, has not.
TEST(ShellItems, TheFileSystemFlagIsTheShellsAnswerForEachKindOfItem) {
  TSink sink;
  LPITEMIDLIST computer = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer)));
  const TOwnedPidl computerList(reinterpret_cast<PItemIDList>(computer));
  const struct {
    const char* Name;
    TOwnedPidl Item;
    bool FileSystem;
  } cases[] = {{"C:", TShellTree::ParsePath(L"C:\\"), true},
               {"the computer", TOwnedPidl(vxPidlCopy(computerList.get())), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(c.Item, nullptr);
    const TOwnedPidl folderList(vxPidlParent(c.Item.get()));
    TvxComPtr<IShellFolder> folder =
        vxPidlItemCount(folderList.get()) > 0 ? TShellTree::BindFolder(folderList.get()) : vxShellGetDesktopFolder();
    TTestProducer producer(nullptr, sink.Handle(), 0x60, false);
    producer.LoadFolder(folder.Get(), folderList.get(), 0);
    const int index = producer.IndexOfPidl(vxPidlLastItem(c.Item.get()));
    ASSERT_GE(index, 0);
    TWatchedFolder watched(folder.Get());
    TvxShellItemInfo* item = producer.Items(index);
    item->FetchInfo(&watched, producer.FolderList());
    ASSERT_FALSE(watched.Masks().empty());
    EXPECT_EQ(watched.Masks().front(), 0u);
    EXPECT_EQ(item->FileSystemFlag, c.FileSystem);
  }
}

// While one thread completes an item, another that asks for it goes on at
// once without touching it, also while the first is still loading the
// item's name and kind (after a rename): the first completes it.
TEST(ShellItems, ASecondFetchReturnsAtOnceWhileTheFirstHoldsTheItem) {
  TSink sink;
  TTestProducer producer(nullptr, sink.Handle(), 0x60, false);
  producer.Load(Tree().Root(), 0);
  const int index = IndexOf(producer, L"Zeta.txt");
  ASSERT_GE(index, 0);
  TvxShellItemInfo* item = producer.Items(index);
  TWatchedFolder held(producer.FolderIntf(), true), second(producer.FolderIntf());
  const TOwnedPidl same(vxPidlCopy(item->RelativeList()));
  std::thread first([&] { item->Rename(&held, producer.FolderList(), same.get()); });
  ASSERT_TRUE(held.WaitEntered());
  HANDLE returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread other([&] {
    item->FetchInfo(&second, producer.FolderList());
    SetEvent(returned);
  });
  const bool atOnce = WaitForSingleObject(returned, testing_support::WaitCeilingMs(5000)) == WAIT_OBJECT_0;
  const bool fetchedMeanwhile = item->InfoFetched();
  held.LetGo();
  first.join();
  other.join();
  CloseHandle(returned);
  EXPECT_TRUE(atOnce) << "the second caller waited for the first";
  EXPECT_FALSE(fetchedMeanwhile);
  EXPECT_TRUE(second.Masks().empty());
  EXPECT_TRUE(item->InfoFetched());
  EXPECT_EQ(item->DisplayName, u"Zeta.txt");
}

TEST(ShellProducers, ChoicesOfTheOwnerAndHiddenItems) {
  TSink sink;
  TTestProducer producer(nullptr, sink.Handle(), 0xE0, false);
  producer.CanAdd = [](TvxShellFolder* item) {
    return vxShellGetItemName(item->ParentFolder(), item->RelativePidl()) != u"Zeta.txt";
  };
  // Non-folders first, against the default rule.
  producer.Compare = [](TvxShellFolder* a, TvxShellFolder* b, int& result) {
    result = int(IsFolder(a)) - int(IsFolder(b));
    return true;
  };
  producer.Load(Tree().Root(), 100);
  const std::vector<std::wstring> names = producer.Names();
  EXPECT_EQ(producer.FetchedCount, int(TShellTree::VisibleNames().size()) - 1 + 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"Zeta.txt"), 0);
  for (const wchar_t* hidden : {L"secret.txt", L"HiddenDir"}) {
    auto found = std::find(names.begin(), names.end(), hidden);
    ASSERT_NE(found, names.end());
    EXPECT_TRUE(producer.Items(int(found - names.begin()))->HiddenFlag);
  }
  for (int i = 1; i < producer.ItemCount(); ++i)
    EXPECT_LE(producer.Items(i - 1)->FolderFlag, producer.Items(i)->FolderFlag);
  for (int i = 0; i < producer.ItemCount(); ++i) {
    EXPECT_TRUE(producer.Items(i)->InfoFetched());
    EXPECT_TRUE(producer.Items(i)->FileSystemFlag);
  }

  // Detail texts line up with the columns after the name.
  producer.BuildDetails(producer.FolderIntf(), 7);
  auto zetaLess = std::find(names.begin(), names.end(), L"apple.txt");
  TvxShellItemInfo* apple = producer.Items(int(zetaLess - names.begin()));
  vxShellFetchItemDetails(apple, nullptr, producer.FolderIntf(), producer.Columns());
  EXPECT_EQ(apple->DetailTexts.Count(), producer.Columns().Count() - 1);
  EXPECT_FALSE(apple->DetailTexts.Strings(0).empty());

  // Info tips stay inside the buffer and hold no stand-in characters.
  char tip[8];
  memset(tip, 'u', sizeof(tip));
  producer.GetInfoTip(nullptr, int(zetaLess - names.begin()), tip, sizeof(tip));
  EXPECT_TRUE(memchr(tip, 0, sizeof(tip)) || tip[0] == 'u');
  EXPECT_EQ(memchr(tip, 0x7F, sizeof(tip)), nullptr);
  producer.ShowTips = false;
  producer.GetInfoTip(nullptr, 0, tip, sizeof(tip));
  EXPECT_STREQ(tip, "");
}

TEST(ShellGatherer, CompletesEveryItemInTheBackground) {
  TSink sink;
  TvxShellItemsInfoGatherer gatherer(nullptr);
  TTestProducer producer(&gatherer, sink.Handle(), 0x60, true);
  producer.Load(Tree().Root(), 2);
  const size_t queued = size_t(producer.ItemCount() - 2);
  std::vector<int> updates = sink.WaitForUpdates(queued);
  ASSERT_EQ(updates.size(), queued);
  EXPECT_EQ(std::set<int>(updates.begin(), updates.end()).size(), queued);
  for (int i = 0; i < producer.ItemCount(); ++i) {
    producer.LockRead();
    TvxShellItemInfo* item = producer.Items(i);
    EXPECT_TRUE(item->InfoFetched());
    EXPECT_TRUE(item->BasicsLoaded());
    EXPECT_FALSE(item->DisplayName.empty());
    EXPECT_TRUE(item->FileSystemFlag);
    EXPECT_GE(item->ClosedIcon, 0);
    EXPECT_GE(item->OpenIcon, 0);
    producer.UnlockRead();
  }
  gatherer.PauseFetch();
  EXPECT_TRUE(gatherer.Requests().empty());
  gatherer.ResumeFetch();
}

TEST(ShellGatherer, QueueKeepsOneRequestAndPutsUrgentOnesFirst) {
  TSink sink;
  TvxShellItemsInfoGatherer gatherer(nullptr);
  TTestProducer p1(&gatherer, sink.Handle()), p2(&gatherer, sink.Handle());
  auto queue = [&] {
    std::vector<std::pair<TvxCustomItemProducer*, int>> items;
    for (const TvxInfoRequest& r : gatherer.Requests()) items.emplace_back(r.Producer, r.Index);
    return items;
  };
  using Q = std::vector<std::pair<TvxCustomItemProducer*, int>>;
  // Held in a pause, so that the worker takes nothing meanwhile.
  gatherer.PauseFetch();
  gatherer.RequestItemInfo(&p1, 1, vxNormalPriority);
  gatherer.RequestItemInfo(&p1, 2, vxNormalPriority);
  gatherer.RequestItemInfo(&p1, 1, vxNormalPriority);
  EXPECT_EQ(queue(), (Q{{&p1, 1}, {&p1, 2}}));
  gatherer.RequestItemInfo(&p1, 2, vxHighPriority);
  EXPECT_EQ(queue(), (Q{{&p1, 2}, {&p1, 1}}));
  EXPECT_EQ(gatherer.Requests().front().Priority, vxNormalPriority);
  gatherer.RequestItemInfo(&p1, 3, vxHighPriority);
  gatherer.RequestItemInfo(&p1, 4, vxHighPriority);
  gatherer.RequestItemInfo(&p2, 1, vxNormalPriority);
  EXPECT_EQ(queue(), (Q{{&p1, 4}, {&p1, 3}, {&p1, 2}, {&p1, 1}, {&p2, 1}}));
  gatherer.CancelRequests(&p1);
  EXPECT_EQ(queue(), (Q{{&p2, 1}}));
  gatherer.CancelRequests(nullptr);
  EXPECT_EQ(queue(), Q{});
  gatherer.ResumeFetch();
}

TEST(ShellGatherer, DropsRequestsForItemsThatAreGone) {
  TSink sink;
  TvxShellItemsInfoGatherer gatherer(nullptr);
  TTestProducer producer(&gatherer, sink.Handle(), 0x60, false);
  producer.Load(Tree().Path(L"alpha"), 0);
  ASSERT_EQ(producer.ItemCount(), 1);
  // Pauses nest: the worker waits for the last resume.
  gatherer.PauseFetch();
  gatherer.PauseFetch();
  producer.RequestItemInfo(5, vxNormalPriority);
  producer.RequestItemInfo(0, vxNormalPriority);
  gatherer.ResumeFetch();
  EXPECT_EQ(gatherer.Requests().size(), 2u);
  gatherer.ResumeFetch();
  EXPECT_EQ(sink.WaitForUpdates(1), std::vector<int>{0});
  EXPECT_TRUE(producer.Items(0)->InfoFetched());
  EXPECT_EQ(sink.Drain(), 0);
}

// A producer that never asked the gatherer for anything (a node's, its
// folders just loaded) takes its requests back without waiting for the
// worker to finish the item it is on, which may be another node's look
// into a folder of hundreds of entries; one that asked waits, as its item
// may be the one under the worker.
TEST(ShellGatherer, OnlyAProducerThatAskedWaitsForTheWorkersItem) {
  TSink sink;
  TvxShellItemsInfoGatherer gatherer(nullptr);
  HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr), release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> left{false};
  TTestProducer busy(&gatherer, sink.Handle(), 0x60, false);
  busy.OnFetched = [&] {
    SetEvent(entered);
    WaitForSingleObject(release, testing_support::WaitCeilingMs(3000));
    left = true;
  };
  busy.Load(Tree().Path(L"alpha"), 0);
  busy.RequestItemInfo(0, vxHighPriority);
  ASSERT_EQ(WaitForSingleObject(entered, testing_support::WaitCeilingMs(10000)), WAIT_OBJECT_0);
  {
    TTestProducer idle(&gatherer, sink.Handle(), 0x60, false);
    idle.Load(Tree().Path(L"Beta"), 0);
    idle.CancelInfoRequests();
    idle.ClearItems();
  }
  EXPECT_FALSE(left) << "the producer that asked nothing waited for the worker";
  SetEvent(release);
  busy.CancelInfoRequests();
  EXPECT_TRUE(left);
  busy.ClearItems();
  sink.Drain();
  CloseHandle(entered);
  CloseHandle(release);
}

// The shell announces a change it makes (a folder made by SHCreateDirectoryEx)
// to every window registered for it by a message sent to the window's
// thread, and waits until the thread takes it. A worker inside such a call
// when the window's thread pauses it: the pause takes the notice while it
// waits (or both threads would wait for ever), and the notice is kept and
// handled once the window takes it from its queue, not inside the pause.
TEST(ShellGatherer, APauseTakesTheShellsNoticeOfAChangeTheWorkerMakes) {
  const std::wstring watched = Tree().Path(L"Noticed");
  ASSERT_TRUE(CreateDirectoryW(watched.c_str(), nullptr));
  struct TWatch {
    std::vector<TvxShellChangeNotice> kept;
    std::vector<LONG> handled;
    bool handledInsideAWait = false;
    static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
      auto* watch = reinterpret_cast<TWatch*>(GetWindowLongPtrA(window, GWLP_USERDATA));
      if (msg != VXSM_SHELLCHANGE || !watch) return DefWindowProcA(window, msg, wParam, lParam);
      TMessage m;
      m.Msg = msg;
      m.WParam = wParam;
      m.LParam = lParam;
      vxShellHandleChangeNotification(m, window, watch->kept, [watch](LONG event, PCItemIDList, PCItemIDList) {
        watch->handled.push_back(event);
        watch->handledInsideAWait = watch->handledInsideAWait || vxShellWaitingForWorker();
      });
      return 0;
    }
  } watch;
  const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(&watch));
  SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(TWatch::Procedure));
  vxShellChangeRegistration registration{};
  const TOwnedPidl watchedList = TShellTree::ParsePath(watched);
  vxShellStartChangeNotify(watchedList.get(), window, VXSM_SHELLCHANGE, true, registration);

  TSink sink;
  TvxShellItemsInfoGatherer gatherer(nullptr);
  HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> made{false};
  TTestProducer producer(&gatherer, sink.Handle(), 0x60, false);
  producer.OnFetched = [&] {
    SetEvent(entered);
    made = SHCreateDirectoryExW(nullptr, (watched + L"\\Made").c_str(), nullptr) == ERROR_SUCCESS;
  };
  producer.Load(Tree().Path(L"alpha"), 0);
  producer.RequestItemInfo(0, vxHighPriority);
  ASSERT_EQ(WaitForSingleObject(entered, testing_support::WaitCeilingMs(10000)), WAIT_OBJECT_0);
  // A pause that never comes back leaves nothing to check: the program
  // ends with the reason.
  std::atomic<bool> paused{false};
  std::thread watchdog([&] {
    for (DWORD waited = 0; !paused && waited < testing_support::WaitCeilingMs(30000); waited += 10) Sleep(10);
    if (paused) return;
    std::fprintf(stderr, "the pause waits for the worker, which waits for the pausing thread to take the shell's "
                         "notice: a hang\n");
    std::fflush(stderr);
    ExitProcess(3);
  });
  gatherer.PauseFetch();
  paused = true;
  watchdog.join();
  EXPECT_TRUE(made) << "the pause came before the worker's call was over";
  EXPECT_TRUE(watch.handled.empty()) << "the notice was handled inside the pause";
  EXPECT_EQ(watch.kept.size(), 1u);
  gatherer.ResumeFetch();
  MSG msg;
  const DWORD start = GetTickCount();
  while (watch.handled.empty() && GetTickCount() - start < testing_support::WaitCeilingMs(10000))
    if (PeekMessageA(&msg, window, 0, 0, PM_REMOVE))
      DispatchMessageA(&msg);
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  EXPECT_EQ(watch.handled, std::vector<LONG>{LONG(SHCNE_MKDIR)});
  EXPECT_FALSE(watch.handledInsideAWait);
  EXPECT_TRUE(watch.kept.empty());

  vxShellStopChangeNotify(registration);
  producer.CancelInfoRequests();
  producer.ClearItems();
  sink.Drain();
  DestroyWindow(window);
  CloseHandle(entered);
  RemoveDirectoryW((watched + L"\\Made").c_str());
  RemoveDirectoryW(watched.c_str());
}

// Views made, fed, paused, cancelled and destroyed while their workers
// run: no deadlock, and no item freed under a worker (the program would
// fall over).
TEST(ShellGatherer, SurvivesPausesCancelsAndStopsUnderLoad) {
  TSink sink;
  struct TView {
    std::unique_ptr<TvxShellItemsInfoGatherer> gatherer;
    std::unique_ptr<TTestProducer> producer;
  };
  const std::wstring folders[] = {Tree().Path(L"alpha"), Tree().Path(L"Beta"), Tree().Root()};
  auto make = [&](int i) {
    TView view;
    view.gatherer = std::make_unique<TvxShellItemsInfoGatherer>(nullptr);
    view.producer = std::make_unique<TTestProducer>(view.gatherer.get(), sink.Handle());
    view.producer->Load(folders[i % 3], 0);
    return view;
  };
  TView views[3] = {make(0), make(1), make(2)};
  for (int i = 0; i < 1000; ++i) {
    TView& view = views[i % 3];
    // Views are stopped (the dearest step: a thread and an apartment go
    // and come) every 25th time.
    switch (i % 25 >= 23 ? i % 25 - 15 : i % 8) {
      case 0:
      case 1:
        // Fed inside one pause, as a view queues a page of rows.
        view.gatherer->PauseFetch();
        for (int k = 0; k < view.producer->ItemCount(); ++k) view.producer->RequestItemInfo(k, (i + k) % 2);
        view.gatherer->ResumeFetch();
        break;
      case 2: {
        view.producer->RequestItemInfo(i % 7, vxHighPriority);
        // A drawn row, maybe the one the worker is on: it shows a name.
        TTestProducer& producer = *view.producer;
        producer.LockRead();
        TvxShellItemInfo* item = producer.Items(i % producer.ItemCount());
        item->FetchInfo(producer.FolderIntf(), producer.FolderList());
        EXPECT_FALSE(item->DisplayName.empty());
        producer.UnlockRead();
        break;
      }
      case 3:
      case 4:
        view.gatherer->PauseFetch();
        view.gatherer->PauseFetch();
        view.gatherer->ResumeFetch();
        view.gatherer->ResumeFetch();
        break;
      case 5:
      case 6:
        view.producer->CancelInfoRequests();
        break;
      case 7:
        view.gatherer->CancelRequests(nullptr);
        break;
      case 8:
        // Destroyed busy or idle, the producer first as a view does.
        view.producer->QueueUnfetchedItems();
        view.producer.reset();
        view.gatherer.reset();
        view = make(i);
        break;
      case 9:
        // Destroyed while paused.
        view.gatherer->PauseFetch();
        view.producer.reset();
        view.gatherer.reset();
        view = make(i);
        break;
    }
    sink.Drain();
  }
  for (TView& view : views) {
    view.gatherer->StopThread();
    view.producer.reset();
    view.gatherer.reset();
  }
  sink.Drain();
}

}  // namespace
