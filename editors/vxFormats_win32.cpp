// The format controller's hidden window. The system tells top-level
// windows of a locale change by broadcasting WM_SETTINGCHANGE with the
// section "intl", and of a clock change with WM_TIMECHANGE: the window is a
// hidden top-level one, since a message-only window hears no broadcasts.
#include <windows.h>

#include <cstring>

#include "editors/vxFormats.h"
#include "platform/FormatSettings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UtilWindow.h"

void TvxFormatController::ProcessWindowMessage(TMessage& message) {
  static constexpr TMessageEntry<TvxFormatController> table[] = {
      {WM_SETTINGCHANGE, TBaseCall::Instead, &TvxFormatController::WMSettingChange},
      {WM_TIMECHANGE, TBaseCall::Instead, &TvxFormatController::WMTimeChange},
  };
  RunMessageTable(this, table, message.Msg, message,
                  [this, &message] { DefaultUtilMessage(static_cast<HWND>(window_), message); });
}

// lParam may be 0 or another setting's name; only exactly "intl" counts,
// and only while the application takes the new settings.
void TvxFormatController::WMSettingChange(TMessage& message) {
  const char* section = message.Text();
  const bool localeChange = message.WParam == 0 && section && std::strcmp(section, "intl") == 0;
  if (!localeChange || (Application && !Application->UpdateFormatSettings()))
    return DefaultUtilMessage(static_cast<HWND>(window_), message);
  GetFormatSettings();
  RebuildFormats();
  NotifyFormatChanged();
  message.Result = 0;
}

void TvxFormatController::WMTimeChange(TMessage& message) {
  NotifyTimeChanged();
  message.Result = 0;
}

// The utility window hands what a message raises to the application's
// handler: nothing leaves the window procedure.
void TvxFormatController::WindowProcedure(TMessage& message) { ProcessWindowMessage(message); }

void TvxFormatController::AllocateWindow() {
  if (window_) return;
  // The window's method is registered once the window exists; what comes
  // before goes to DefWindowProc.
  window_ = AllocateHWnd([this](TMessage& message) { WindowProcedure(message); }, true);
}

void TvxFormatController::DeallocateWindow() {
  DeallocateHWnd(static_cast<HWND>(window_));
  window_ = nullptr;
}
