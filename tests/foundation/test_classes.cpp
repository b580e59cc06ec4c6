// The class registries, weak links, the sortable collection and the small
// helpers of the core classes.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "foundation/vxClasses.h"

namespace {

// Base <- A <- B <- C, and A <- D.
const TClassInfo Base("TBase", nullptr), A("TA", &Base), B("TB", &A), C("TC", &B), D("TD", &A);
// X, Y and Z are only the classes paired with item classes in the registered class lists;
// Unrelated shares no ancestor with Base, so every lookup of it must fail.
const TClassInfo X("TX", nullptr), Y("TY", nullptr), Z("TZ", nullptr), Unrelated("TU", nullptr);

TEST(RegisteredClassList, KeepsAncestorsBeforeDescendants) {
  TvxRegisteredClassList list;
  list.Register(&A, &X);
  list.Register(&B, &Y);
  // Registered last, Base still lands first: each entry goes before any descendant already
  // present, giving the order Base, A, B checked below.
  list.Register(&Base, &Z);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0).ItemClass, &Base);
  EXPECT_EQ(list.Items(1).ItemClass, &A);
  EXPECT_EQ(list.Items(2).ItemClass, &B);

  struct Case {
    TClass find;
    bool found;
    // index is preset to 99 so that a failed lookup, as for Unrelated, can show that the
    // out-parameter was left untouched.
    int index;
  } cases[] = {{&B, true, 2}, {&C, true, 2}, {&D, true, 1}, {&Base, true, 0}, {&Unrelated, false, 99}};
  for (const Case& c : cases) {
    int index = 99;
    EXPECT_EQ(list.Find(c.find, index), c.found) << c.find->ClassName();
    EXPECT_EQ(index, c.index) << c.find->ClassName();
  }
  // FindClass answers with the nearest registered ancestor: C finds B's entry and so Y; D's
  // nearest is A, so X.
  EXPECT_EQ(list.FindClass(&C), &Y);
  EXPECT_EQ(list.FindClass(&D), &X);

  // Unregister must match both classes, so the pair (A, Y) removes nothing and the count stays 3.
  list.Unregister(&A, &Y);  // right item class, other registered class
  EXPECT_EQ(list.Count(), 3);
  list.Unregister(&A, &X);
  // With A's entry gone, D falls back to its next registered ancestor, Base, and so to Z.
  EXPECT_EQ(list.FindClass(&D), &Z);
}

TEST(RegisteredClassList, FindWithOnlyDescendantsReportsTheFirstOfThem) {
  TvxRegisteredClassList list;
  list.Register(&C, &X);
  list.Register(&D, &Y);
  int index = 99;
  // Neither C nor D is an ancestor of A, so Find fails, yet it reports index 0, the first
  // descendant's slot, which is where A is then put.
  EXPECT_FALSE(list.Find(&A, index));
  EXPECT_EQ(index, 0);
  list.Register(&A, &Z);  // goes before its first descendant
  EXPECT_EQ(list.Items(0).ItemClass, &A);
}

TEST(RegisteredClasses, DescriptionsAndSorting) {
  TvxRegisteredClasses classes;
  classes.Register(&B, "beta|the hint");
  classes.Register(&A, "Alpha");
  // A second registration of B adds no entry and keeps the first description; the display name is
  // the part before '|'.
  classes.Register(&B, "again");
  ASSERT_EQ(classes.Count(), 2);
  EXPECT_EQ(classes.GetDisplayName(0), "beta");
  EXPECT_EQ(classes.GetDisplayName(1), "Alpha");
  classes.SetSorted(true);
  EXPECT_EQ(classes.Items(0), &A);
  // With sorting on, a newly registered class goes straight to its place by display name: "Able"
  // sorts before "Alpha".
  classes.Register(&C, "Able");
  EXPECT_EQ(classes.Items(0), &C);
  classes.Unregister(&A);
  EXPECT_EQ(classes.IndexOf(&A), -1);
}

// The entries are the registry's own string list: a description per string,
// the class in its object, sorted by the owner's CompareEntries, which a
// descendant may change; a registry moved into place sorts by its new self.
TEST(RegisteredClasses, EntriesAreAStringListSortedByItsOwner) {
  struct Reversed : TvxRegisteredClasses {
    // Negating the base comparison reverses the order: ascending, the entries read alpha, beta,
    // Gamma, so reversed, Gamma comes first, then B, then A.
    int CompareEntries(int index1, int index2) const override {
      return -TvxRegisteredClasses::CompareEntries(index1, index2);
    }
  };
  Reversed classes;
  classes.Register(&A, "alpha");
  classes.Register(&C, "Gamma|hint");
  classes.Register(&B, "beta");
  const TvxRegisteredClassesStringList& entries = classes.ItemList();
  EXPECT_STREQ(entries.ClassName(), "TvxRegisteredClassesStringList");
  EXPECT_EQ(entries.Owner(), &classes);
  // Strings keeps the whole description, hint included; before sorting, index 1 is the second
  // class registered.
  EXPECT_EQ(entries.Strings(1), "Gamma|hint");
  EXPECT_EQ(entries.Classes(1), &C);
  classes.SetSorted(true);
  EXPECT_EQ(entries.Strings(0), "Gamma|hint");
  EXPECT_EQ(classes.Items(1), &B);
  EXPECT_EQ(classes.Items(2), &A);

  TvxRegisteredClasses made;
  made.Register(&B, "beta");
  TvxRegisteredClasses moved(std::move(made));
  // After the move, the string list's owner is the new registry, so the later sort calls the moved
  // registry's CompareEntries.
  EXPECT_EQ(moved.ItemList().Owner(), &moved);
  moved.SetSorted(true);
  moved.Register(&A, "Alpha");
  EXPECT_EQ(moved.Items(0), &A);
}

TEST(ObjectLinks, ALinkReadsNilOnceItsObjectIsDestroyed) {
  auto* component = new TvxComponent(nullptr);
  TvxObjectLink* first = vxNewObjectLink(component);
  TvxObjectLink* second = vxNewObjectLink(component);
  TObject other;
  TvxObjectLink* third = vxNewObjectLink(&other);
  // A null object gets no link, and the count stays at the three made above.
  EXPECT_EQ(vxNewObjectLink(nullptr), nullptr);
  EXPECT_EQ(vxObjectLinkCount(), 3);

  // Deleting the component clears both of its links; the link to the plain TObject keeps its
  // target.
  delete component;
  EXPECT_EQ(first->Ref, nullptr);
  EXPECT_EQ(second->Ref, nullptr);
  EXPECT_EQ(third->Ref, &other);

  vxFreeObjectLink(first);
  vxFreeObjectLink(second);
  // Freeing a null link is accepted and leaves the count at 1.
  vxFreeObjectLink(nullptr);
  EXPECT_EQ(vxObjectLinkCount(), 1);
  vxFreeObjectLink(third);
  EXPECT_EQ(vxObjectLinkCount(), 0);
}

class Item : public TCollectionItem {
 public:
  Item(TCollection* c, int key = 0) : TCollectionItem(c), key(key) {}
  int key;
};

TEST(OwnedInterfacedCollection, SortsWhenTheUpdateEnds) {
  TvxOwnedInterfacedCollection items(nullptr, [](TCollection* c) { return new Item(c); });
  items.OnCompare = [](auto*, TCollectionItem* a, TCollectionItem* b) {
    // The keys are small, so their difference cannot overflow as the comparison result.
    return static_cast<Item*>(a)->key - static_cast<Item*>(b)->key;
  };
  int changes = 0;
  items.OnChange = [&](auto*, TCollectionItem*) { ++changes; };
  items.BeginUpdate();
  for (int key : {3, 1, 2}) static_cast<Item*>(items.Add())->key = key;
  items.SetSorted(true);  // an update is pending: nothing moves yet
  EXPECT_EQ(static_cast<Item*>(items.Items(0))->key, 3);
  // The sort held back by the update runs here: the keys 3, 1, 2 become 1, 2, 3.
  items.EndUpdate();
  EXPECT_EQ(static_cast<Item*>(items.Items(0))->key, 1);
  EXPECT_EQ(static_cast<Item*>(items.Items(2))->key, 3);
  EXPECT_GE(changes, 1);
}

// The items a dying collection frees are no change to report: OnChange
// would reach an owner that is going too.
TEST(OwnedInterfacedCollection, ReportsNothingWhileItIsDestroyed) {
  auto items = std::make_unique<TvxOwnedInterfacedCollection>(nullptr, [](TCollection* c) { return new Item(c); });
  int changes = 0;
  bool seenDestroying = false;
  items->OnChange = [&](TvxOwnedInterfacedCollection* sender, TCollectionItem*) {
    ++changes;
    seenDestroying |= sender->InDestruction();
  };
  items->Add();
  items->Add();
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(items->InDestruction());
  // Destruction frees both items without calling OnChange, so changes stays at 2.
  items.reset();
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(seenDestroying);
}

TEST(ObjectList, FreesWhatItOwns) {
  struct Counted : TObject {
    explicit Counted(int* n) : n(n) { ++*n; }
    ~Counted() override { --*n; }
    int* n;
  };
  int alive = 0;
  {
    TvxObjectList owning(true);
    owning.Add(new Counted(&alive));
    auto* second = new Counted(&alive);
    owning.Add(second);
    // FreeAndRemove frees the object and returns its former index, here 1; for an object no longer
    // in the list, it returns -1.
    EXPECT_EQ(owning.FreeAndRemove(second), 1);
    EXPECT_EQ(owning.FreeAndRemove(second), -1);
    EXPECT_EQ(alive, 1);
  }
  // When the owning list goes out of scope, it frees the object still in it.
  EXPECT_EQ(alive, 0);
}

TEST(FreeNotificator, ReportsAComponentThatGoes) {
  TvxFreeNotificator notificator(nullptr);
  TComponent* seen = nullptr;
  notificator.OnFreeNotification = [&](TComponent* c) { seen = c; };
  auto* watched = new TComponent(nullptr);
  notificator.Subscribe(watched);
  // Subscribing null is accepted, and the notification for the watched component still arrives.
  notificator.Subscribe(nullptr);
  delete watched;
  EXPECT_EQ(seen, watched);
}

TEST(ClassHelpers, SmallFunctions) {
  struct Case {
    int a, b, want;
  } centers[] = {{3, 4, 3}, {-3, 0, -2}, {-1, 0, -1}, {1, 2, 1}, {INT32_MAX, INT32_MAX, INT32_MAX}, {-7, -7, -7}};
  for (const Case& c : centers) EXPECT_EQ(vxRangeCenter(c.a, c.b), c.want) << c.a << " " << c.b;
  // Zero counts as positive.
  EXPECT_EQ(vxSignOfFloat(0.0), 1);
  EXPECT_EQ(vxSignOfFloat(-0.5), -1);
  EXPECT_EQ(vxDescriptionDisplayName("Name|Hint"), "Name");
  EXPECT_EQ(vxDescriptionDisplayName("Whole"), "Whole");
  EXPECT_EQ(vxCharByteLength("abc", 3), 1);
  // In "abc", position 4 gives 0 where position 3 gives 1, and any position in an empty string
  // gives 0.
  EXPECT_EQ(vxCharByteLength("abc", 4), 0);
  EXPECT_EQ(vxCharByteLength("", 1), 0);
}

}  // namespace
