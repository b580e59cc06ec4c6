// The events of the catalogue's rows, fired by a person's input or by real
// work. Every test of the events program counts the events of the objects
// it drives through CountedEvents; what fired goes to one ledger of the
// program, and at the end of a whole run every event of every row must have
// fired in some test, or be listed with the reason it cannot fire on this
// machine (RegisterUnfiredEvents).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include <windows.h>

#include "PublishedCatalogue.h"
#include "platform/ui/Forms.h"
#include "support/TestSupport.h"

// The libraries' own module starts, as a program calls them, made once for
// the program by the first suite that needs them.
class CatalogueEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
};

// The counters of the events handed out by one call of CountedEvents: each
// event with the class of the row that lists it. When it goes, the ledger
// notes which fired; it goes after the objects whose events it counts.
class TFiredEvents {
 public:
  struct Entry {
    String Class;
    String Name;
    int Count = 0;
  };
  TFiredEvents() = default;
  TFiredEvents(TFiredEvents&& other) noexcept = default;
  TFiredEvents& operator=(TFiredEvents&& other) noexcept;
  TFiredEvents(const TFiredEvents&) = delete;
  TFiredEvents& operator=(const TFiredEvents&) = delete;
  ~TFiredEvents();

  // A counter for event name of a row of class rowClass; its address is
  // stable for the life of this object.
  int* Add(const String& rowClass, const char* name);
  std::deque<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::deque<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  void Note();
  std::deque<Entry> entries_;
};

// Every event of the rows of class cls, and of the rows whose host is cls
// (reached through their path in component), given a handler that counts
// its calls.
TFiredEvents CountedEvents(TClass cls, TComponent* component);

// Every event of the rows of class rowClass, on object: for an object no
// host's path reaches.
TFiredEvents CountedEventsOn(TClass rowClass, TPersistent& object);

int TimesFired(const TFiredEvents& fired, const char* name);

// Each named event is one the catalogue lists and has fired.
void ExpectFired(const TFiredEvents& fired, TClass cls, const std::vector<const char*>& names);

// An event of a row that cannot fire on this machine, and why.
struct TUnfiredEvent {
  const char* ClassName;
  const char* Event;
  const char* Reason;
};

// Adds to the program's list of events that cannot fire here; answers true,
// so that a file can register its own at namespace scope.
bool RegisterUnfiredEvents(std::initializer_list<TUnfiredEvent> events);

// A client point of the form, on the screen.
TPoint OnScreen(TForm& form, int x, int y);

// Folders made in a folder of the test's own, and that folder's path
// without its closing separator, as a shell control's custom root takes it.
String FolderHolding(const testing_support::TempDir& dir, std::initializer_list<const char*> names);

// Whether a menu of the thread shows.
inline bool MenuShows() {
  HWND menu = FindWindowA("#32768", nullptr);
  return menu && IsWindowVisible(menu);
}

// Drives input from a timer of the thread while a modal loop of the
// library (a popup that takes the focus) holds it: each tick runs step
// until it answers true. Past the wait ceiling the loop is let go by
// giveUp, and the drive answers false.
class TimerDriven {
 public:
  TimerDriven(std::function<bool()> step, std::function<void()> giveUp);
  ~TimerDriven();
  TimerDriven(const TimerDriven&) = delete;
  TimerDriven& operator=(const TimerDriven&) = delete;
  bool Finished() const { return finished_; }
  bool GaveUp() const { return gaveUp_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

  static inline TimerDriven* current_ = nullptr;
  std::function<bool()> step_;
  std::function<void()> giveUp_;
  DWORD start_;
  UINT_PTR timer_ = 0;
  bool finished_ = false, gaveUp_ = false, inStep_ = false;
};
