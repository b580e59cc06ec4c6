// The walk of a message table: the one place outside the control
// dispatcher (ui/Controls.h, which states the message rule) that looks at a
// message's number. A control's table, the table of an inner control's
// messages a container declares, and the tables of the hidden windows,
// hooks and dialog procedures that are no controls all go through it, so
// that no other code compares message numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Whether the rest of the way (the base class's handling, the default
// procedure) runs before an entry's handler, after it, or not at all: the
// handler stands instead of it and is the one place that may still pass
// the message on.
enum class TBaseCall : uint8_t { Before, After, Instead };

// An entry of a command message (WM_COMMAND, or a control's reflected
// CN_COMMAND) may name one notification code, which the message carries in
// the high word of its WParam (BN_CLICKED, EN_CHANGE...), as a message
// map's command-code entry does: a record with a Code member names one,
// kAnyCode every one. The same message with another code goes to the
// table's other entries, or to the base.
constexpr unsigned kAnyCode = 0xFFFFFFFF;

template <class Entry, class Message>
constexpr bool EntryTakesCode(const Entry& entry, const Message& m) {
  if constexpr (requires { entry.Code; })
    return entry.Code == kAnyCode || entry.Code == ((m.WParam >> 16) & 0xFFFF);
  else
    return true;
}

// Runs the entry of table that names msg, with base where the entry says;
// a message without an entry goes to base alone. An entry is any record
// with the message (Msg), the base call (Base) and the handler that takes
// m (Handler): a member function of C, called on self, or, in a table of
// what has no object of its own (a hook), a plain function.
template <class C, class Entry, size_t N, class Message, class BaseCall>
void RunMessageTable(C* self, const Entry (&table)[N], unsigned msg, Message& m, BaseCall&& base) {
  for (const Entry& entry : table) {
    if (entry.Msg != msg || !EntryTakesCode(entry, m)) continue;
    if (entry.Base == TBaseCall::Before) base();
    if constexpr (std::is_member_function_pointer_v<decltype(entry.Handler)>)
      (self->*entry.Handler)(m);
    else
      entry.Handler(m);
    if (entry.Base == TBaseCall::After) base();
    return;
  }
  base();
}

// The walk of a table of plain functions.
template <class Entry, size_t N, class Message, class BaseCall>
void RunMessageTable(const Entry (&table)[N], unsigned msg, Message& m, BaseCall&& base) {
  RunMessageTable(static_cast<void*>(nullptr), table, msg, m, static_cast<BaseCall&&>(base));
}

// A native control's notification (the code a WM_NOTIFY carries) goes
// through a table as a message does: an entry names the code and the
// handler, which also hears whether the code is the wide form of a
// notification that comes in two (the A and W forms differ only in the
// character set of their texts). The handler stands instead of the base,
// and is the one place that may still pass the notification on.
template <class C, class Message>
struct TNotifyEntry {
  unsigned Code;
  bool Wide;
  void (C::*Handler)(Message&, bool wide);
};

// Runs the entry of table that names code: false when none does.
template <class C, class Message, size_t N>
bool RunNotifyTable(C* self, const TNotifyEntry<C, Message> (&table)[N], unsigned code, Message& m) {
  for (const auto& entry : table) {
    if (entry.Code != code) continue;
    (self->*entry.Handler)(m, entry.Wide);
    return true;
  }
  return false;
}

// An entry of a table of plain functions.
template <class Message>
struct TMessageFunctionEntry {
  unsigned Msg;
  TBaseCall Base;
  void (*Handler)(Message&);
};
