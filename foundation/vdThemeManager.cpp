/*
 * Keeps one cached theme handle per control class, opened on demand with either a caller's class
 * list or the class's default name, and tracks whether visual styles are active. Initialisation
 * works only once uxtheme is loaded: it reads that state and creates a hidden window. On a theme
 * or system-colour change, that window closes every cached handle, rereads the state and calls
 * each registered notificator. Finalisation destroys the window, closes the handles, clears the
 * lists and drops the listener vector.
 */
#include "foundation/vdThemeManager.h"

#include <vector>

#include "foundation/vdUxTheme.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UtilWindow.h"

// Indexed by TvdThemeClass; each entry is the class list used when no other has been given.
const char16_t* const vdThemeClassNames[tcCount] = {
    u"Button",  u"Clock",   u"ComboBox",  u"Edit",    u"ExplorerBar", u"Header",   u"ListBox",
    u"ListView", u"Menu",   u"Page",      u"Progress", u"Rebar",      u"ScrollBar", u"Spin",
    u"StartPanel", u"Status", u"Tab",     u"TaskBand", u"TaskBar",    u"ToolBar",  u"ToolTip",
    u"TrackBar", u"TrayNotify", u"TreeView", u"Window"};

namespace {

struct TvdThemeData {
  HTHEME handle = nullptr;
  WideString classList;
};

class TvdThemeChangedEventReceiver;

struct ManagerState {
  bool visualStylesActive = false;
  TvdThemeData cache[tcCount];
  // Both exist only while the library is loaded.
  std::vector<TvdThemeChangedNotificator*>* listeners = nullptr;
  TvdThemeChangedEventReceiver* receiver = nullptr;
};

ManagerState& Manager() {
  static ManagerState state;
  return state;
}

// Class lists compare as 8-bit text without regard to case.
bool SameClassList(std::u16string_view a, std::u16string_view b) {
  // Converting both sides and upper-casing them lets a list given again in another case reuse the
  // cached handle.
  return AnsiUpperCase(WideToAnsi(a)) == AnsiUpperCase(WideToAnsi(b));
}

// The hidden window that hears a theme or the system colours change: the
// themes opened go, the theme state is read again and the listeners hear
// of it.
class TvdThemeChangedEventReceiver {
 public:
  TvdThemeChangedEventReceiver() {
    Handle = AllocateHWnd([this](TMessage& m) { HandleThemeMessage(m); }, true);
  }
  // Visual styles count as off from here on.
  ~TvdThemeChangedEventReceiver() {
    Manager().visualStylesActive = false;
    DeallocateHWnd(Handle);
  }
  TvdThemeChangedEventReceiver(const TvdThemeChangedEventReceiver&) = delete;
  TvdThemeChangedEventReceiver& operator=(const TvdThemeChangedEventReceiver&) = delete;

  HWND Handle = nullptr;

 private:
  void HandleThemeMessage(TMessage& m) {
    using R = TvdThemeChangedEventReceiver;
    static constexpr TMessageEntry<R> table[] = {
        {WM_THEMECHANGED, TBaseCall::Instead, &R::ThemeChanged},
        {WM_SYSCOLORCHANGE, TBaseCall::Instead, &R::ThemeChanged},
    };
    RunMessageTable(this, table, m.Msg, m, [this, &m] { DefaultUtilMessage(Handle, m); });
  }

  void ThemeChanged(TMessage& m) {
    ManagerState& s = Manager();
    // Handles are closed before anything else, so the next open after the change gets fresh theme
    // data.
    vdCloseAllThemeClasses();
    DefaultUtilMessage(Handle, m);
    s.visualStylesActive = vdUxIsThemeActive() != FALSE;
    // The count is taken first: listeners added by a listener wait for the
    // next change.
    if (s.listeners) {
      const size_t count = s.listeners->size();
      // The bound also rechecks the size, so if a listener is destroyed during the loop, the
      // shorter vector ends the loop.
      for (size_t i = 0; i < count && i < s.listeners->size(); ++i) (*s.listeners)[i]->FireThemeChanged();
    }
    m.Result = 0;
  }
};

}  // namespace

bool vdThemeClassesUsable(TvdThemeClasses classes) {
  // With classes 0 this only tests that styles are active and uxtheme is loaded; otherwise each
  // set bit must open its class, stopping at the first failure.
  if (!Manager().visualStylesActive || !vdUxThemeLibraryLoaded()) return false;
  for (int i = 0; i < tcCount; ++i)
    if ((classes & vdThemeClassBit(TvdThemeClass(i))) && !vdOpenThemeClass(TvdThemeClass(i))) return false;
  return true;
}

bool vdThemeClassUsable(TvdThemeClass cls) { return vdThemeClassesUsable(vdThemeClassBit(cls)); }

HTHEME vdOpenThemeClass(TvdThemeClass cls, std::optional<std::u16string_view> classList) {
  if (!vdThemeClassesUsable(0)) return nullptr;
  TvdThemeData& data = Manager().cache[cls];
  if (data.handle) {
    // No list given, or the same list again, reuses the cached handle; a different list closes the
    // handle and reopens.
    if (!classList || SameClassList(*classList, data.classList)) return data.handle;
    vdCloseThemeClass(cls);
  }
  // The given list comes first, then the last list that opened successfully, then the default
  // name.
  const WideString list = classList                   ? WideString(*classList)
                          : !data.classList.empty()   ? data.classList
                                                      : WideString(vdThemeClassNames[cls]);
  data.handle = vdUxOpenThemeData(nullptr, reinterpret_cast<const wchar_t*>(list.c_str()));
  // Only a successful open keeps its list, so a failed open leaves the class with no list.
  data.classList = data.handle ? list : WideString();
  return data.handle;
}

HRESULT vdCloseThemeClass(TvdThemeClass cls) {
  // Returns 1 while styles are unusable, leaving the cache as it is.
  if (!vdThemeClassesUsable(0)) return 1;
  TvdThemeData& data = Manager().cache[cls];
  data.classList.clear();
  if (!data.handle) return 0;
  const HRESULT result = vdUxCloseThemeData(data.handle);
  data.handle = nullptr;
  return result;
}

void vdCloseAllThemeClasses() {
  for (TvdThemeData& data : Manager().cache)
    if (data.handle) {
      // The class lists are kept here, so the next open after a change reuses each class's last
      // list.
      if (vdUxThemeLibraryLoaded()) vdUxCloseThemeData(data.handle);
      data.handle = nullptr;
    }
}

WideString vdThemeClassList(TvdThemeClass cls) { return Manager().cache[cls].classList; }

HWND vdThemeChangedReceiverWindow() { return Manager().receiver ? Manager().receiver->Handle : nullptr; }

TvdThemeChangedNotificator::TvdThemeChangedNotificator() {
  // Notificators built before initialisation or after finalisation are never registered and never
  // fire.
  if (Manager().listeners) Manager().listeners->push_back(this);
}

TvdThemeChangedNotificator::~TvdThemeChangedNotificator() {
  if (!Manager().listeners) return;
  auto& list = *Manager().listeners;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == this) {
      list.erase(it);
      break;
    }
}

void TvdThemeChangedNotificator::FireThemeChanged() {
  if (OnThemeChanged) OnThemeChanged();
}

void vdThemeManagerInitialize() {
  ManagerState& s = Manager();
  if (!vdUxThemeLibraryLoaded() || s.receiver) return;
  s.visualStylesActive = vdUxIsThemeActive() != FALSE;
  s.receiver = new TvdThemeChangedEventReceiver;
  s.listeners = new std::vector<TvdThemeChangedNotificator*>;
}

void vdThemeManagerFinalize() {
  ManagerState& s = Manager();
  // The receiver's destructor marks visual styles off, so every usable check fails from here on.
  delete s.receiver;
  s.receiver = nullptr;
  vdCloseAllThemeClasses();
  for (TvdThemeData& data : s.cache) data.classList.clear();
  delete s.listeners;
  s.listeners = nullptr;
}
