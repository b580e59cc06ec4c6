#include "platform/ui/Timers.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UtilWindow.h"

namespace {
constexpr UINT_PTR kTimerId = 1;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  window_ = AllocateHWnd([this](TMessage& m) { HandleMessage(m); });
}

void TTimer::HandleMessage(TMessage& m) {
  static constexpr TMessageEntry<TTimer> table[] = {
      {WM_TIMER, TBaseCall::Instead, &TTimer::WMTimer},
  };
  RunMessageTable(this, table, m.Msg, m, [this, &m] { DefaultUtilMessage(window_, m); });
}

TTimer::~TTimer() {
  KillTimer(window_, kTimerId);
  DeallocateHWnd(window_);
}

// A timer set again replaces the one running, its interval started over:
// one request to the window server where killing it first would be two.
void TTimer::UpdateTimer() {
  if (!enabled_ || interval_ == 0 || !onTimer_) {
    KillTimer(window_, kTimerId);
    return;
  }
  if (!SetTimer(window_, kTimerId, interval_, nullptr)) throw EOutOfResources("Not enough timers available");
}

void TTimer::Restart() {
  if (enabled_) UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned ms) {
  if (interval_ == ms) return;
  interval_ = ms;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

// A copy of the handler runs: it may free the timer.
void TTimer::Timer() {
  if (TNotifyEvent handler = onTimer_) handler(this);
}
