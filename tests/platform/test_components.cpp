// Ownership, names, free notifications, loading and the class registry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Components.h"

namespace {

// Records its own death and the notifications it receives.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::vector<String>* log, String id) : TComponent(owner), log_(log), id_(std::move(id)) {}
  ~Probe() override { log_->push_back("free " + id_); }
  const char* ClassName() const override { return "Probe"; }
  TComponent* watched = nullptr;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == watched) {
      watched = nullptr;
      log_->push_back(id_ + " saw removal");
    }
  }
  void Loaded() override {
    TComponent::Loaded();
    String seen;
    if (watched && !watched->IsDestroying())
      seen = String(" (") + static_cast<Probe*>(watched)->id_ + (watched->IsReading() ? " reading" : " read") +
             (watched->IsLoading() ? ", loading)" : ")");
    log_->push_back("loaded " + id_ + seen);
  }

 private:
  std::vector<String>* log_;
  String id_;
};

}  // namespace

TEST(Component, OwnerFreesWhatItOwnsLastFirst) {
  std::vector<String> log;
  auto* owner = new Probe(nullptr, &log, "owner");
  new Probe(owner, &log, "a");
  auto* b = new Probe(owner, &log, "b");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(b->Owner(), owner);
  EXPECT_EQ(b->ComponentIndex(), 1);
  delete owner;
  EXPECT_EQ(log, (std::vector<String>{"free owner", "free b", "free a"}));
}

TEST(Component, DeletingAnOwnedComponentLeavesItsOwner) {
  std::vector<String> log;
  Probe owner(nullptr, &log, "owner");
  auto* a = new Probe(&owner, &log, "a");
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 0);
}

// A component whose BeforeDestruction logs whether it is still whole:
// its own class (a virtual call still reaches it) and not yet marked
// destroying by its destructors.
class WholeProbe : public Probe {
 public:
  using Probe::Probe;
  std::vector<String>* Log = nullptr;
  void BeforeDestruction() override {
    Log->push_back(String("before ") + Name() + (IsDestroying() ? " destroying" : " whole"));
  }
};

// Freeing a component by a delete-expression, its owner's included, runs
// its BeforeDestruction before any destructor; a component on the stack
// has none.
TEST(Component, BeforeDestructionRunsWhileTheComponentIsWhole) {
  std::vector<String> log;
  auto* owner = new WholeProbe(nullptr, &log, "owner");
  owner->Log = &log;
  owner->SetName("owner");
  auto* a = new WholeProbe(owner, &log, "a");
  a->Log = &log;
  a->SetName("a");
  delete owner;
  EXPECT_EQ(log, (std::vector<String>{"before owner whole", "free owner", "before a destroying", "free a"}));
  log.clear();
  {
    WholeProbe onStack(nullptr, &log, "stack");
    onStack.Log = &log;
  }
  EXPECT_EQ(log, std::vector<String>{"free stack"});
}

TEST(Component, FreeNotificationsArriveOnBothSides) {
  std::vector<String> log;
  auto* watcher = new Probe(nullptr, &log, "watcher");
  auto* target = new Probe(nullptr, &log, "target");
  watcher->watched = target;
  target->FreeNotification(watcher);
  delete target;
  EXPECT_EQ(watcher->watched, nullptr);
  EXPECT_EQ(log, (std::vector<String>{"free target", "watcher saw removal"}));
  // A watcher that dies first is forgotten: no dangling call later.
  auto* target2 = new Probe(nullptr, &log, "t2");
  target2->FreeNotification(watcher);
  delete watcher;
  delete target2;
}

TEST(Component, SiblingsHearOfRemovalFromTheirOwner) {
  std::vector<String> log;
  Probe owner(nullptr, &log, "owner");
  auto* a = new Probe(&owner, &log, "a");
  auto* b = new Probe(&owner, &log, "b");
  a->watched = b;
  delete b;
  EXPECT_EQ(a->watched, nullptr);
}

TEST(Component, NamesAreIdentifiersUniqueAmongSiblings) {
  std::vector<String> log;
  Probe owner(nullptr, &log, "owner");
  auto* a = new Probe(&owner, &log, "a");
  auto* b = new Probe(&owner, &log, "b");
  a->SetName("Config_tbl");
  EXPECT_EQ(owner.FindComponent("CONFIG_TBL"), a);
  EXPECT_THROW(b->SetName("config_tbl"), EComponentError);
  EXPECT_THROW(b->SetName("1abc"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  b->SetName("Societe_tbl");
  EXPECT_EQ(b->Name(), "Societe_tbl");
  b->SetTag(intptr_t(-1));
  EXPECT_EQ(b->Tag(), -1);
}

TEST(Component, LoadingBracketCallsLoadedOwnedFirst) {
  std::vector<String> log;
  Probe owner(nullptr, &log, "owner");
  auto* a = new Probe(&owner, &log, "a");
  owner.BeginLoading();
  EXPECT_TRUE(a->ComponentState() & csLoading);
  EXPECT_TRUE(owner.ComponentState() & csReading);
  owner.EndLoading();
  EXPECT_FALSE(a->IsLoading());
  EXPECT_FALSE(owner.IsLoading());
  EXPECT_EQ(log, (std::vector<String>{"loaded a", "loaded owner"}));
}

// A component that acts on a sibling from its Loaded (a table opening its
// database) finds the sibling read already, though not yet loaded.
TEST(Component, EveryComponentIsReadBeforeTheFirstLoadedRuns) {
  std::vector<String> log;
  Probe owner(nullptr, &log, "owner");
  auto* a = new Probe(&owner, &log, "a");
  auto* b = new Probe(&owner, &log, "b");
  a->watched = b;
  owner.BeginLoading();
  owner.EndLoading();
  EXPECT_EQ(log, (std::vector<String>{"loaded a (b read, loading)", "loaded b", "loaded owner"}));
}

// The components beside a new one hear of it once it is whole: a cast to
// its class holds in their Notification, also for components that a
// constructor makes in its body, and one whose constructor raises is never
// heard of.
namespace insertion {

class Newcomer : public TComponent {
 public:
  using TComponent::TComponent;
};

// Makes a sibling (another newcomer) in its constructor's body.
class Maker : public Newcomer {
 public:
  explicit Maker(TComponent* owner) : Newcomer(owner) { new Newcomer(owner); }
};

class Refused : public Newcomer {
 public:
  explicit Refused(TComponent* owner) : Newcomer(owner) { throw EComponentError("refused"); }
};

// Notes, for each insertion it hears of, whether the newcomer is whole.
class Listener : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<String> heard;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opInsert && c != this)
      heard.push_back(dynamic_cast<Maker*>(c) ? "maker" : dynamic_cast<Newcomer*>(c) ? "newcomer" : "part");
  }
};

TEST(Component, SiblingsHearOfAnInsertionOnceTheNewcomerIsWhole) {
  TComponent owner(nullptr);
  auto* listener = new Listener(&owner);
  new Newcomer(&owner);
  EXPECT_EQ(listener->heard, (std::vector<String>{"newcomer"}));

  listener->heard.clear();
  new Maker(&owner);
  EXPECT_EQ(listener->heard, (std::vector<String>{"newcomer", "maker"}));
  EXPECT_EQ(owner.ComponentCount(), 4);

  listener->heard.clear();
  EXPECT_THROW(new Refused(&owner), EComponentError);
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_EQ(owner.ComponentCount(), 4);

  // One made on the stack or as a member is told of at once; one whose
  // class announces itself when built, once it is.
  struct Announcing : Newcomer {
    explicit Announcing(TComponent* owner) : Newcomer(owner, TAnnounceWhenBuilt()) { Constructed(); }
  };
  // Members beside their holder: the holder's notice is its own.
  struct Holder : TComponent {
    Newcomer plain;
    Announcing announcing;
    explicit Holder(TComponent* owner) : TComponent(owner), plain(owner), announcing(owner) {}
  };
  listener->heard.clear();
  {
    Newcomer plain(&owner);
    Announcing announcing(&owner);
    EXPECT_EQ(listener->heard, (std::vector<String>{"part", "newcomer"}));
  }
  listener->heard.clear();
  auto* holder = new Holder(&owner);
  EXPECT_EQ(listener->heard, (std::vector<String>{"part", "newcomer", "part"}));
  delete holder;
  listener->heard.clear();
  auto* made = new Announcing(&owner);
  EXPECT_EQ(listener->heard, (std::vector<String>{"newcomer"}));
  delete made;

  // Moved to another owner while its new-expression runs: told once, there.
  TComponent other(nullptr);
  auto* elsewhere = new Listener(&other);
  listener->heard.clear();
  other.InsertComponent(new Newcomer(&owner));
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_EQ(elsewhere->heard, (std::vector<String>{"newcomer"}));
}

// Each notes, as its construction ends, the class that answers.
std::vector<String> ended;
struct Ending : TComponent {
  explicit Ending(TComponent* owner) : TComponent(owner) {}
  void ConstructionEnded() override { ended.push_back("ending"); }
};
struct EndingMore : Ending {
  using Ending::Ending;
  void ConstructionEnded() override { ended.push_back("more"); }
};
struct EndingWhenBuilt : Ending {
  explicit EndingWhenBuilt(TComponent* owner) : Ending(owner) { Constructed(); }
};
struct EndingWhenBuiltMore : EndingWhenBuilt {
  using EndingWhenBuilt::EndingWhenBuilt;
  void ConstructionEnded() override { ended.push_back("built more"); }
};
struct EndingRefused : EndingMore {
  explicit EndingRefused(TComponent* owner) : EndingMore(owner) { throw EComponentError("refused"); }
};

// A new-expression ends the construction of what it made, owner or not,
// once, where the most-derived class answers, before the owner's
// components hear of it; one made otherwise ends where its class calls
// Constructed, and only then.
TEST(Component, ConstructionEndsOnceTheWholeObjectAnswers) {
  TComponent owner(nullptr);
  auto* listener = new Listener(&owner);
  listener->heard.clear();
  ended.clear();
  for (TComponent* by : {&owner, static_cast<TComponent*>(nullptr)}) {
    std::unique_ptr<TComponent> more(new EndingMore(by));
    std::unique_ptr<TComponent> built(new EndingWhenBuiltMore(by));
  }
  EXPECT_EQ(ended, (std::vector<String>{"more", "built more", "more", "built more"}));
  EXPECT_EQ(listener->heard, (std::vector<String>{"part", "part"}));

  ended.clear();
  {
    EndingMore plain(nullptr);
    EXPECT_TRUE(ended.empty());
    EndingWhenBuilt built(&owner);
    EXPECT_EQ(ended, std::vector<String>{"ending"});
  }
  ended.clear();
  EXPECT_THROW(new EndingRefused(&owner), EComponentError);
  EXPECT_TRUE(ended.empty());
}

}  // namespace insertion

TEST(Component, ClassRegistryFindsByNameWithoutCase) {
  std::vector<String> log;
  RegisterComponentClass("TProbe", [&log](TComponent* owner) { return new Probe(owner, &log, "made"); });
  EXPECT_THROW(RegisterComponentClass("tprobe", nullptr), EComponentError);
  TComponent* made = GetComponentClass("TPROBE")(nullptr);
  EXPECT_STREQ(made->ClassName(), "Probe");
  delete made;
  UnregisterComponentClass("TProbe");
  EXPECT_FALSE(FindComponentClass("TProbe"));
  EXPECT_THROW(GetComponentClass("TProbe"), EComponentError);
}

TEST(Persistent, AssignWithoutSupportRaises) {
  TPersistent a, b;
  try {
    a.Assign(&b);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TPersistent");
  }
}
