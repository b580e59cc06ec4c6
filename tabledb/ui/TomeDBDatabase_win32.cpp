// Flush timers that tick (the database's timer settings followed by a
// platform timer on the UI thread), the screen's wait cursor, the
// application's exception handler, and the module start that installs them
// with the login dialog.
#include "platform/ui/Forms.h"
#include "platform/ui/Timers.h"
#include "tabledb/ui/TomeDBLogin.h"

namespace {

class TWindowsTomeTimer : public TTomeTimer {
 public:
  TWindowsTomeTimer() : timer_(nullptr) {
    timer_.SetEnabled(false);
    timer_.SetOnTimer([this](TObject*) { Tick(); });
    Changed();
  }

 protected:
  void Changed() override {
    timer_.SetInterval(Interval());
    timer_.SetEnabled(Enabled());
  }

 private:
  TTimer timer_;
};

}  // namespace

TTomeTimerFactory TomeDBWindowsTimerFactory() {
  return [] { return std::unique_ptr<TTomeTimer>(std::make_unique<TWindowsTomeTimer>()); };
}

void ShowTomeDBWaitCursor(bool waiting) {
  if (Screen) Screen->SetCursor(waiting ? crSQLWait : crDefault);
}

void HandleTomeDBException(TObject* sender) {
  if (!Application) throw;
  Application->HandleException(sender);
}

// The module start of the Windows side. The database library cannot call
// up into this one (it links no windowed code), so this side installs
// itself before main; its target makes every program that links it keep
// this object (see CMakeLists.txt), which nothing else refers to.
extern "C" const bool TomeDBWindowsSideInstalled = [] {
  SetTomeTimerFactory(TomeDBWindowsTimerFactory());
  SetTomeLoginHook(ShowTomeDBLoginDialog);
  SetTomeWaitCursorHook(ShowTomeDBWaitCursor);
  SetTomeExceptionHook(HandleTomeDBException);
  return true;
}();
