// The queue of calls for the main thread.
//
// A worker thread hands a call to the main thread with Synchronize (it
// waits until the call has run there) or Queue (it goes on at once). The
// main thread runs what is queued in CheckSynchronize, which the
// application's message loop calls; a call made on the main thread itself
// runs at once.
//
// Whoever owns the main thread's loop installs a wake handler: it is called,
// on the queuing thread, after every call queued, so that a loop asleep in a
// wait for messages wakes up and drains the queue.
#pragma once

#include <cstdint>
#include <functional>

using TThreadMethod = std::function<void()>;
using TWakeMainThread = std::function<void()>;

// The thread that started the program.
bool IsMainThread();

// Runs call on the main thread and returns once it has run there. An
// exception the call raises leaves Synchronize on the calling thread.
void Synchronize(TThreadMethod call);
// Runs call on the main thread later; from the main thread, now.
void Queue(TThreadMethod call);

// On the main thread: runs the calls queued so far, in their order, waiting
// up to timeoutMs for the first when none is queued. True when any ran. An
// exception of a queued (not synchronized) call leaves CheckSynchronize; the
// calls after it stay queued for the next drain.
bool CheckSynchronize(uint32_t timeoutMs = 0);

// The handler called after each queued call; returns the one it replaces.
TWakeMainThread SetWakeMainThread(TWakeMainThread handler);
