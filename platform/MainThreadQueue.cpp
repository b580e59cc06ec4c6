#include "MainThreadQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "Errors.h"

namespace {

// One call waiting for the main thread. A synchronized call is owned by
// both sides: the waiting thread learns from Done that it has run.
struct TPendingCall {
  TThreadMethod Call;
  bool Synchronized = false;
  bool Done = false;
  std::exception_ptr Failure;
};

struct TCallQueue {
  std::mutex Mutex;
  std::condition_variable Queued;
  std::condition_variable Ran;
  std::deque<std::shared_ptr<TPendingCall>> Calls;
  TWakeMainThread Wake;
};

// Never destroyed: the application object, a static object itself, takes
// its wake handler back while the program exits.
TCallQueue& Calls() {
  static TCallQueue* queue = new TCallQueue;
  return *queue;
}

// Static initialisation runs on the thread that starts the program.
const std::thread::id mainThreadId = std::this_thread::get_id();

void Post(const std::shared_ptr<TPendingCall>& pending) {
  TCallQueue& q = Calls();
  TWakeMainThread wake;
  {
    std::lock_guard lock(q.Mutex);
    q.Calls.push_back(pending);
    wake = q.Wake;
  }
  q.Queued.notify_all();
  if (wake) wake();
}

}  // namespace

bool IsMainThread() { return std::this_thread::get_id() == mainThreadId; }

void Synchronize(TThreadMethod call) {
  if (IsMainThread()) return call();
  auto pending = std::make_shared<TPendingCall>();
  pending->Call = std::move(call);
  pending->Synchronized = true;
  Post(pending);
  TCallQueue& q = Calls();
  std::unique_lock lock(q.Mutex);
  q.Ran.wait(lock, [&] { return pending->Done; });
  if (pending->Failure) std::rethrow_exception(pending->Failure);
}

void Queue(TThreadMethod call) {
  if (IsMainThread()) return call();
  auto pending = std::make_shared<TPendingCall>();
  pending->Call = std::move(call);
  Post(pending);
}

bool CheckSynchronize(uint32_t timeoutMs) {
  if (!IsMainThread()) throw EThread("CheckSynchronize called from a thread other than the main thread");
  TCallQueue& q = Calls();
  bool ran = false;
  for (;;) {
    std::shared_ptr<TPendingCall> pending;
    {
      std::unique_lock lock(q.Mutex);
      if (!ran && timeoutMs) q.Queued.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !q.Calls.empty(); });
      if (q.Calls.empty()) return ran;
      pending = std::move(q.Calls.front());
      q.Calls.pop_front();
    }
    ran = true;
    if (!pending->Synchronized) {
      pending->Call();
      continue;
    }
    std::exception_ptr failure;
    try {
      pending->Call();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(q.Mutex);
      pending->Failure = failure;
      pending->Done = true;
    }
    q.Ran.notify_all();
  }
}

TWakeMainThread SetWakeMainThread(TWakeMainThread handler) {
  TCallQueue& q = Calls();
  std::lock_guard lock(q.Mutex);
  std::swap(q.Wake, handler);
  return handler;
}
