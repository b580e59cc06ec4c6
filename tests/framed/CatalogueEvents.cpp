/*
 * Counts how often each event of each row of the published catalogue fires across the whole test
 * program, and checks that count once all tests are done. CountedEvents and CountedEventsOn hang a
 * counting handler on every event of the matching rows, and hand back a TFiredEvents that owns
 * those counters. The TFiredEvents adds its counts to the program-wide ledger when it is destroyed
 * or assigned over. A global test environment then stops the modules and, only after a whole run,
 * fails each listed event that neither fired nor has a registered reason. It also fails each
 * reason that names an event that fired or that no row lists. The file also starts the library
 * modules once per process and drives modal loops from a thread timer.
 */
#include "CatalogueEvents.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "archive/ZipArchiverClasses.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "foundation/vxModules.h"
#include "framed/FmClasses.h"
#include "shell/vxShellCommon.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsForm.h"
#include "smooth/LuxClasses.h"
#include "tabledb/TomeDBClasses.h"

namespace {

// Times each (row class, event) fired in the program's tests.
std::map<std::pair<String, String>, int>& Ledger() {
  // A function-local static is built on first use, so it exists whenever a test or a destructor
  // first reaches it.
  static std::map<std::pair<String, String>, int> ledger;
  return ledger;
}

std::vector<TUnfiredEvent>& Unfired() {
  // Built on first use because RegisterUnfiredEvents runs during other files' static
  // initialisation, whose order against this file is not fixed.
  static std::vector<TUnfiredEvent> unfired;
  return unfired;
}

// The modules live until the program ends: suites of several files share
// them, and a module stopped and started again is not what a program does.
struct Modules {
  // Members are constructed in this order and destroyed in reverse, so foundation starts first and
  // stops last.
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TvxShellModules shell;
  TvxEditorsExtModules editorsExt;
  TvdSkinModules skins;
  TvdSkinsFormModule skinnedForms;
  TZAModules archiver;
  TTomeDBModules database;
  TFmModules framed;
  TLuxModules smooth;
};

std::unique_ptr<Modules>& StartedModules() {
  // Null until the first CatalogueEvents suite starts the modules; TearDown resets it once all
  // tests are done.
  static std::unique_ptr<Modules> modules;
  return modules;
}

// Whether every test of the program ran in this process: only then is an
// event no test fired a finding.
bool WholeRun() {
  // A filter other than the default "*", or a sharded run, leaves tests out, so an event missing
  // from the ledger proves nothing.
  return GTEST_FLAG_GET(filter) == "*" && !std::getenv("GTEST_TOTAL_SHARDS");
}

// At the end of a whole run: every event of every row fired in some test,
// or cannot fire here for a reason given; no reason stands for an event
// that fired or that the catalogue does not list.
class EveryEventFired : public ::testing::Environment {
 public:
  void TearDown() override {
    // The modules stop even when the checks below are skipped.
    StartedModules().reset();
    if (!WholeRun()) return;
    const auto& ledger = Ledger();
    auto reasonFor = [](const String& cls, const String& event) -> const TUnfiredEvent* {
      for (const TUnfiredEvent& u : Unfired())
        if (cls == u.ClassName && event == u.Event) return &u;
      return nullptr;
    };
    int unfired = 0;
    for (const TPublishedClass& row : PublishedCatalogue()) {
      const String cls = row.Class->ClassName();
      for (const TPublishedEvent& event : row.Events) {
        const auto it = ledger.find({cls, event.Name});
        // Every counter handed out is noted, even one still at 0, so a ledger entry alone does not
        // mean the event fired.
        const bool fired = it != ledger.end() && it->second > 0;
        const TUnfiredEvent* reason = reasonFor(cls, event.Name);
        if (!fired && !reason) {
          ++unfired;
          ADD_FAILURE() << cls << "." << event.Name
                        << " never fired in this program, and no reason says why it cannot fire here";
        }
        if (fired && reason)
          ADD_FAILURE() << cls << "." << event.Name << " fired, yet a reason says it cannot fire here: "
                        << reason->Reason;
      }
    }
    // Catches reasons whose class or event name matches no row of the catalogue.
    for (const TUnfiredEvent& u : Unfired()) {
      const bool listed = std::any_of(PublishedCatalogue().begin(), PublishedCatalogue().end(), [&u](const auto& row) {
        return row.Class->ClassName() == u.ClassName &&
               std::any_of(row.Events.begin(), row.Events.end(),
                           [&u](const TPublishedEvent& e) { return String(e.Name) == u.Event; });
      });
      if (!listed) ADD_FAILURE() << u.ClassName << "." << u.Event << " has a reason, but no row lists that event";
    }
    if (unfired) std::printf("%d published events never fired\n", unfired);
  }
};

// Registration runs during static initialisation; the test framework takes ownership of the
// environment, and the constant exists only to make the call.
const auto* const kEveryEventFired = ::testing::AddGlobalTestEnvironment(new EveryEventFired);

}  // namespace

void CatalogueEvents::SetUpTestSuite() {
  // Later suites find the modules started and do nothing; Application is initialised before any
  // module is constructed.
  if (StartedModules()) return;
  Application->Initialize();
  StartedModules() = std::make_unique<Modules>();
}

TFiredEvents& TFiredEvents::operator=(TFiredEvents&& other) noexcept {
  // Counts this object already holds are noted first, so assigning over it loses none.
  if (this != &other) {
    Note();
    entries_ = std::move(other.entries_);
    // Emptied so the moved-from object notes nothing when it dies; otherwise its counts would
    // reach the ledger twice.
    other.entries_.clear();
  }
  return *this;
}

TFiredEvents::~TFiredEvents() { Note(); }

int* TFiredEvents::Add(const String& rowClass, const char* name) {
  // A deque's push_back leaves existing elements in place, so the pointers handed out earlier stay
  // valid while entries grow.
  entries_.push_back(Entry{rowClass, name, 0});
  return &entries_.back().Count;
}

void TFiredEvents::Note() {
  // Counts add up across tests under the row's class name and event name; clearing makes a second
  // Note add nothing.
  for (const Entry& e : entries_) Ledger()[{e.Class, e.Name}] += e.Count;
  entries_.clear();
}

TFiredEvents CountedEvents(TClass cls, TComponent* component) {
  TFiredEvents fired;
  for (const TPublishedClass& row : PublishedCatalogue()) {
    // A row with a host is chosen by its host and reached by its path from component; a row
    // without one must be of class cls itself.
    if (row.Host ? row.Host != cls : row.Class != cls) continue;
    TPersistent* subject = FollowPath(row.Path, cls, component);
    if (!subject) continue;
    // Counted under the row's own class name, which may differ from cls when cls is the host.
    for (const TPublishedEvent& event : row.Events) event.Assign(*subject, fired.Add(row.Class->ClassName(), event.Name));
  }
  return fired;
}

TFiredEvents CountedEventsOn(TClass rowClass, TPersistent& object) {
  TFiredEvents fired;
  for (const TPublishedClass& row : PublishedCatalogue()) {
    if (row.Class != rowClass) continue;
    for (const TPublishedEvent& event : row.Events) event.Assign(object, fired.Add(row.Class->ClassName(), event.Name));
    // Only the first row of rowClass is used.
    break;
  }
  return fired;
}

int TimesFired(const TFiredEvents& fired, const char* name) {
  for (const auto& e : fired)
    if (e.Name == name) return e.Count;
  return 0;
}

void ExpectFired(const TFiredEvents& fired, TClass cls, const std::vector<const char*>& names) {
  for (const char* name : names) {
    auto it = std::find_if(fired.begin(), fired.end(), [name](const auto& e) { return e.Name == name; });
    // Separates a misspelt or unlisted name from an event that is listed but never fired.
    if (it == fired.end())
      ADD_FAILURE() << cls->ClassName() << "." << name << " is not among the events the catalogue lists";
    else
      EXPECT_GT(it->Count, 0) << cls->ClassName() << "." << name << " never fired";
  }
}

bool RegisterUnfiredEvents(std::initializer_list<TUnfiredEvent> events) {
  // Duplicates are kept; answering true lets a file write a namespace-scope bool initialised by
  // this call.
  Unfired().insert(Unfired().end(), events);
  return true;
}

TPoint OnScreen(TForm& form, int x, int y) {
  POINT p{x, y};
  // ClientToScreen converts the point in place, from the form's client coordinates.
  ClientToScreen(form.Handle(), &p);
  return TPoint(p.x, p.y);
}

String FolderHolding(const testing_support::TempDir& dir, std::initializer_list<const char*> names) {
  // A folder that cannot be made is reported by name, and the remaining folders are still tried.
  for (const char* name : names) EXPECT_TRUE(CreateDirectoryA(dir.File(name).c_str(), nullptr)) << name;
  // Drops the last character of the path, its closing separator: for example, "C:\T\x\" becomes
  // "C:\T\x".
  return dir.Path().substr(0, dir.Path().size() - 1);
}

TimerDriven::TimerDriven(std::function<bool()> step, std::function<void()> giveUp)
    : step_(std::move(step)), giveUp_(std::move(giveUp)), start_(GetTickCount()) {
  // A thread timer's callback carries no object, so Tick finds the drive through current_. Only
  // the most recently constructed drive is reachable.
  current_ = this;
  // With no window and id 0 the system picks the timer id. Ticks come every 30 ms, but only while
  // a message loop of this thread dispatches them.
  timer_ = SetTimer(nullptr, 0, 30, &TimerDriven::Tick);
}

TimerDriven::~TimerDriven() {
  if (timer_) KillTimer(nullptr, timer_);
  // A tick still queued after this finds null and returns.
  current_ = nullptr;
}

void CALLBACK TimerDriven::Tick(HWND, UINT, UINT_PTR, DWORD) {
  TimerDriven* self = current_;
  // step may pump messages itself; inStep_ keeps a nested tick from running step again inside it.
  if (!self || self->finished_ || self->inStep_) return;
  self->inStep_ = true;
  if (self->step_()) {
    self->finished_ = true;
  } else if (GetTickCount() - self->start_ > testing_support::WaitCeilingMs(5000)) {
    self->finished_ = self->gaveUp_ = true;
    // finished_ is set before giveUp runs, so ticks that arrive while the loop is let go return at
    // once.
    self->giveUp_();
  }
  self->inStep_ = false;
}
