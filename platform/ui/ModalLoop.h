// The modal loop every library runs while something holds the user's
// attention (a popup, a mode of the pointer), and the few looks at the
// message queue the controls need outside a loop. With the application's
// own loop (Forms.cpp), this is the one place that takes messages from the
// queue and looks at their numbers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// How a modal loop takes its messages, and what it does with those its
// table does not name.
enum class TModalPump : uint8_t {
  // The application's step: a message handled as the application's loop
  // handles one (hints, MDI and dialog keys first), or, with none queued,
  // the application's idle step and its wait; the loop also ends when the
  // application terminates.
  Application,
  // The system's: each message fetched with GetMessage, translated and
  // dispatched, and nothing else; a failing fetch ends the loop.
  System,
};

// What a modal loop does with a message it takes from the queue.
enum class TModalAction : uint8_t {
  Pass,            // handled as the loop's pump handles a message no entry names
  Dispatch,        // translated and dispatched to its window, nothing more
  Drop,            // gone; the loop goes on
  End,             // gone; the loop ends
  DispatchAndEnd,  // dispatched, with no character made of a key (it ended a mode); the loop ends
};

// An entry of a modal loop's table: the messages First to Last (one
// message when Last is 0) and what becomes of each, which Decide may work
// out from the message (its window, its keys); without Decide it is Action.
struct TModalMessage {
  UINT First;
  UINT Last;
  TModalAction Action;
  std::function<TModalAction(const MSG&)> Decide;
};

// Runs while Running() holds and no entry of Messages ends it (a WM_QUIT
// ends it too: the application's pump terminates the application with it,
// the system's leaves it for the loop below); a message no entry names
// is passed on. Ahead and then BeforeMessage run each turn once Running()
// held, before the next message is taken or waited for. OnDeactivate runs when another
// program takes the foreground from this one while the loop runs: the
// sent notices of that (WM_ACTIVATEAPP, WM_KILLFOCUS) never go through a
// queue, so the loop asks for the foreground window each time it wakes.
class TModalLoop {
 public:
  TModalPump Pump = TModalPump::Application;
  std::function<bool()> Running;
  std::function<void()> BeforeMessage;
  // Entries that decide, each turn before BeforeMessage, on the message at
  // the head of the queue: one they drop is taken from the queue, any other
  // stays for the turn.
  std::vector<TModalMessage> Ahead;
  std::vector<TModalMessage> Messages;
  std::function<void()> OnDeactivate;

  void Run();

 private:
  void DropAhead() const;
  bool WatchForeground();

  bool hadForeground_ = false;
};

// Whether the foreground window is one of this process's.
bool ApplicationHasForeground();

// The first message of wnd's queue between first and last (last 0: first
// alone), looked at and left there; wide: as a Unicode window reads it.
bool PeekQueuedMessage(MSG& msg, HWND wnd, UINT first, UINT last = 0, bool wide = false);
// The same, taken from the queue. A WM_QUIT met so is put back for the
// application's loop, and nothing is taken.
bool TakeQueuedMessage(MSG& msg, HWND wnd, UINT first, UINT last = 0, bool wide = false);
// The next message of this thread's queue, looked at and left there.
bool PeekNextMessage(MSG& msg);
// Whether the next message of this thread's queue is message for wnd (for
// any window, without one), looked at and left there.
bool NextMessageIs(HWND wnd, UINT message);
bool NextMessageIs(UINT message);
// The next message of this thread's queue, taken as the window it goes to
// reads characters: a Unicode window's WM_CHAR keeps a letter outside the
// code page, which the code page's reading turns into '?'.
bool TakeNextMessage(MSG& msg);
// The same, waiting for one (GetMessage); false when the fetch fails. A
// WM_QUIT is taken as any other message.
bool WaitNextMessage(MSG& msg);
// Dispatches a message taken so, in the same character set.
void DispatchTakenMessage(const MSG& msg);
// Takes every queued message of wnd between first and last; true when
// there was one.
bool DropQueuedMessages(HWND wnd, UINT first, UINT last = 0);
// Dispatches every message queued for wnd (a window that lives in a
// blocking sequence of its own, as a splash screen does).
void DispatchQueuedMessages(HWND wnd);
// Handles the messages other threads sent to this one, and no other.
void HandleSentMessages();
