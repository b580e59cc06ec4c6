// The format controller's hidden window. The system tells top-level
// windows of a locale change by broadcasting WM_SETTINGCHANGE with the
// section "intl", and of a clock change with WM_TIMECHANGE: the window is a
// hidden top-level one, since a message-only window hears no broadcasts.
#include <windows.h>

#include <cstring>

#include "editors/vxFormats.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UtilWindow.h"

namespace {

// lParam may be 0 or another setting's name; only exactly "intl" counts.
bool IsLocaleChange(const TMessage& message) {
  const auto* section = reinterpret_cast<const char*>(message.LParam);
  return message.WParam == 0 && section && std::strcmp(section, "intl") == 0;
}

void ProcessWindowMessage(TvxFormatController& controller, TMessage& message) {
  if (message.Msg == WM_SETTINGCHANGE && IsLocaleChange(message) &&
      (!Application || Application->UpdateFormatSettings())) {
    controller.LocaleChanged();
    message.Result = 0;
  } else if (message.Msg == WM_TIMECHANGE) {
    controller.SystemTimeChanged();
    message.Result = 0;
  } else {
    DefaultUtilMessage(static_cast<HWND>(controller.WindowHandle()), message);
  }
}

}  // namespace

void TvxFormatController::AllocateWindow() {
  if (window_) return;
  // The window's method is registered once the window exists; what comes
  // before goes to DefWindowProc.
  window_ = AllocateHWnd([this](TMessage& message) { ProcessWindowMessage(*this, message); }, true);
}

void TvxFormatController::DeallocateWindow() {
  DeallocateHWnd(static_cast<HWND>(window_));
  window_ = nullptr;
}
