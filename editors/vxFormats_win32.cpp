// The format controller's hidden window. The system tells top-level
// windows of a locale change by broadcasting WM_SETTINGCHANGE with the
// section "intl", and of a clock change with WM_TIMECHANGE: the window is a
// hidden top-level one, since a message-only window hears no broadcasts.
#include <windows.h>

#include <cstring>

#include "editors/vxFormats.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UtilWindow.h"

namespace {

// The window's messages, for one controller; what the table leaves goes to
// DefWindowProc.
class TFormatWindowMessages {
 public:
  explicit TFormatWindowMessages(TvxFormatController& controller) : controller_(controller) {}

  void Dispatch(TMessage& message) {
    static constexpr TMessageEntry<TFormatWindowMessages> table[] = {
        {WM_SETTINGCHANGE, TBaseCall::Instead, &TFormatWindowMessages::WMSettingChange},
        {WM_TIMECHANGE, TBaseCall::Instead, &TFormatWindowMessages::WMTimeChange},
    };
    RunMessageTable(this, table, message.Msg, message, [this, &message] { Default(message); });
  }

 private:
  // lParam may be 0 or another setting's name; only exactly "intl" counts,
  // and only once the application has taken the new settings.
  void WMSettingChange(TMessage& message) {
    const char* section = message.Text();
    const bool localeChange = message.WParam == 0 && section && std::strcmp(section, "intl") == 0;
    if (!localeChange || (Application && !Application->UpdateFormatSettings())) return Default(message);
    controller_.LocaleChanged();
    message.Result = 0;
  }

  void WMTimeChange(TMessage& message) {
    controller_.SystemTimeChanged();
    message.Result = 0;
  }

  void Default(TMessage& message) { DefaultUtilMessage(static_cast<HWND>(controller_.WindowHandle()), message); }

  TvxFormatController& controller_;
};

}  // namespace

void TvxFormatController::AllocateWindow() {
  if (window_) return;
  // The window's method is registered once the window exists; what comes
  // before goes to DefWindowProc.
  window_ = AllocateHWnd(
      [messages = TFormatWindowMessages(*this)](TMessage& message) mutable { messages.Dispatch(message); }, true);
}

void TvxFormatController::DeallocateWindow() {
  DeallocateHWnd(static_cast<HWND>(window_));
  window_ = nullptr;
}
