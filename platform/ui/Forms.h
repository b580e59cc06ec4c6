// Forms, the screen and the application object.
//
// A form is a top-level window, or a child window when it is given a
// Parent (a page embedded in another form's panel). It tracks the focused
// control of everything inside it, moves the focus on Tab and arrows, and
// closes through CloseQuery and OnClose. The application object runs the
// message loop, owns the forms it creates, shows unhandled exceptions in a
// message box and shows hints.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"

enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// The monitor a form centred on the screen is centred on: the whole
// desktop's, the primary one, the main form's or the active form's.
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = mrNo + 1;
constexpr TModalResult mrNoToAll = mrAll + 1;
constexpr TModalResult mrYesToAll = mrNoToAll + 1;

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  const char* ClassName() const override { return "TCustomForm"; }

  // Runs DoCreate. The application's CreateForm calls it once the whole
  // object is built; code that makes a form with new calls it itself.
  virtual void AfterConstruction();

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  // fsStayOnTop keeps a top-level form above the windows that are not.
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  TDefaultMonitor DefaultMonitor() const { return defaultMonitor_; }
  void SetDefaultMonitor(TDefaultMonitor value) { defaultMonitor_ = value; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }
  // The screen resolution the form was laid out at: a form read from a
  // stream written at another one is scaled to the screen's when Scaled
  // is on (its client size, fonts and controls), and then says the
  // screen's; with Scaled off it stays as it was written.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int value);
  bool Scaled() const { return scaled_; }
  void SetScaled(bool value) { scaled_ = value; }
  // The form's menu bar (not owned), and the bar shown again after its
  // items have changed.
  // A ring of the form's colour this many pixels wide inside the frame,
  // around the client area.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  // A top-level form drawn translucent (AlphaBlendValue, 255 opaque) and/or
  // with one colour see-through, as the window's layered attributes.
  bool AlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool value);
  uint8_t AlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(uint8_t value);
  bool TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(bool value);
  TColor TransparentColorValue() const { return transparentColorValue_; }
  void SetTransparentColorValue(TColor value);
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  virtual void MenuChanged();
  // Whether a key-down message of a control on the form is one of the
  // form's shortcuts (those of its menu), which then runs.
  virtual bool IsShortCut(TMessage& keyMessage);

  void Show();
  void Close();
  // Asks OnCloseQuery; true when the form may close.
  virtual bool CloseQuery();
  // Shows the form modally and returns when ModalResult becomes non-zero.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  bool IsModal() const { return modal_; }
  // Frees the form once the messages in the queue are handled.
  void Release();

  TWinControl* ActiveControl() const { return activeControl_; }
  // Focuses the control when the form is showing; otherwise it gets the
  // focus when the form is activated.
  void SetActiveControl(TWinControl* control);
  // Moves the focus to control (used by TWinControl::SetFocus).
  void FocusControl(TWinControl* control);
  // Called from a control's WM_SETFOCUS (the form's own included): when the
  // focus comes from another form, that form gets CM_DEACTIVATE and this one
  // CM_ACTIVATE (their OnDeactivate and OnActivate); then CM_EXIT to the
  // controls left, CM_ENTER to those entered, and CM_FOCUSCHANGED to every
  // control. A form that must keep those messages from others (a popup)
  // wraps it.
  virtual void SetFocusedControl(TWinControl* control);
  void ControlDestroyed(TWinControl* control);
  bool Active() const { return active_; }
  // Runs the idle update of every visible control inside that has an
  // action (TControl::UpdateAction).
  void UpdateActions();

  void SetVisible(bool visible) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void Dispatch(TMessage& message) override;
  TCanvas* Canvas() { return &canvas_; }

 protected:
  // Fires OnCreate; a form whose construction goes on once it is whole
  // overrides it.
  virtual void DoCreate();
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  // Gives the window the layered attributes the four settings ask for.
  void ApplyLayeredAttributes();
  bool HasMenuBar() override { return menu_ != nullptr; }
  void PaintWindow(HDC dc) override;
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Paint();
  void Notification(TComponent* component, TOperation operation) override;
  // Builds the menu's bar anew, shows it and destroys the bar before.
  void RefreshMenuBar();
  // Puts a bar on the window.
  virtual void SetMenuBar(HMENU bar);

 private:
  friend class TApplication;
  void PlaceOnFirstShow();
  // The screen rectangle of the DefaultMonitor's monitor.
  TRect DefaultMonitorRect() const;
  void SetWindowFocus();
  void HandleDialogKey(TMessage& m);
  // The message table's handlers.
  void WMClose(TMessage& m);
  void WMActivate(TMessage& m);
  void CMActivate(TMessage& m);
  void CMDeactivate(TMessage& m);
  void WMSysChar(TMessage& m);
  void CMRelease(TMessage& m);
  void ExcludeBorderWidth(TMessage& m);
  void PaintBorderWidth(TMessage& m);
  void MenuCommand(TMessage& m);
  void PaintBorderWidthRing();

  TBorderStyle borderStyle_ = bsSizeable;
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  TDefaultMonitor defaultMonitor_ = dmActiveForm;
  TWindowState windowState_ = wsNormal;
  bool keyPreview_ = false;
  int pixelsPerInch_ = TFont::PixelsPerInch;
  bool scaled_ = true;
  bool alphaBlend_ = false;
  uint8_t alphaBlendValue_ = 255;
  bool transparentColor_ = false;
  TColor transparentColorValue_ = 0;
  bool layeredBySettings_ = false;
  int borderWidth_ = 0;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool placed_ = false;
  bool active_ = false;
  bool destroyed_ = false;
  TWinControl* activeControl_ = nullptr;
  TWinControl* focusedControl_ = nullptr;
  TControlCanvas canvas_;
  TMainMenu* menu_ = nullptr;
  // The bar last built and the window it went on (which destroyed it when
  // it went).
  HMENU bar_ = nullptr;
  HWND barWindow_ = nullptr;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
  const char* ClassName() const override { return "TForm"; }
};

struct TMonitor {
  HMONITOR Handle = nullptr;
  TRect BoundsRect;
  TRect WorkareaRect;
  bool Primary = false;
};

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* owner);
  ~TScreen() override;
  const char* ClassName() const override { return "TScreen"; }

  int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
  int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
  int PixelsPerInch() const { return TFont::PixelsPerInch; }
  TRect WorkAreaRect() const;
  std::vector<TMonitor> Monitors() const;
  int MonitorCount() const { return int(Monitors().size()); }
  TMonitor MonitorFromPoint(TPoint p) const;

  // The cursor shown over every control when not crDefault.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  // The cursor table: the system cursors under their negative ids, the
  // program's own under the ids it chooses. An unknown id gives the arrow.
  HCURSOR Cursors(TCursor id) const;
  void SetCursors(TCursor id, HCURSOR cursor);

  TCustomForm* ActiveForm() const { return activeForm_; }
  TWinControl* ActiveControl() const { return activeControl_; }
  // The form that last took the focus: the one told it is active.
  TCustomForm* FocusedForm() const { return focusedForm_; }
  int FormCount() const { return int(forms_.size()); }
  TCustomForm* Forms(int index) const { return forms_.at(index); }
  TFont* HintFont() { return &hintFont_; }

  TNotifyEvent OnActiveFormChange;
  TNotifyEvent OnActiveControlChange;

 private:
  friend class TCustomForm;
  void AddForm(TCustomForm* form) { forms_.push_back(form); }
  void RemoveForm(TCustomForm* form);
  void SetActiveForm(TCustomForm* form);
  void SetActiveControl(TWinControl* control);

  TCursor cursor_ = crDefault;
  std::vector<std::pair<TCursor, HCURSOR>> cursors_;
  std::vector<TCustomForm*> forms_;
  TCustomForm* activeForm_ = nullptr;
  TWinControl* activeControl_ = nullptr;
  TCustomForm* focusedForm_ = nullptr;
  TFont hintFont_;
};

class THintWindow;
using THintWindowClass = std::function<THintWindow*(TComponent* owner)>;

// What is known about a hint about to be shown; OnShowHint and the
// control's CM_HINTSHOW (LParam: THintInfo*) may change it.
struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindowClass HintWindowClass;
  TPoint HintPos;          // screen position of the hint's top-left
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;        // the hint goes away when the mouse leaves it
  TPoint CursorPos;        // in the control's client coordinates
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

using TShowHintEvent = std::function<void(String& hintStr, bool& canShow, THintInfo& hintInfo)>;
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TExceptionEvent = std::function<void(TObject* sender, const Exception& e)>;

class TApplication : public TComponent, private TControlsHost {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;
  const char* ClassName() const override { return "TApplication"; }

  // Makes the application window and initialises COM for this thread.
  void Initialize();
  HWND Handle() const { return handle_; }
  String Title() const { return title_; }
  void SetTitle(const String& title);
  String ExeName() const;

  // Builds a form owned by the application; the first becomes the main form.
  template <typename T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    if (!mainForm_) mainForm_ = form;
    form->AfterConstruction();
  }
  TCustomForm* MainForm() const { return mainForm_; }
  bool ShowMainForm() const { return showMainForm_; }
  void SetShowMainForm(bool value) { showMainForm_ = value; }
  // The reading direction the application's own dialogs take.
  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode value) { biDiMode_ = value; }
  // Whether the process-wide format settings follow a change of the
  // user's locale (the "intl" setting-change broadcast); on by default.
  bool UpdateFormatSettings() const { return updateFormatSettings_; }
  void SetUpdateFormatSettings(bool value) { updateFormatSettings_ = value; }

  // Shows the main form and handles messages until Terminate.
  void Run();
  void ProcessMessages();
  // Handles one message, or idles and waits for one: OnIdle, then, unless
  // it asks to be called again, the actions of the visible forms update.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // MessageBoxA over DialogOwner; an empty caption is the title.
  int MessageBox(const String& text, const String& caption, UINT flags);
  // The window a dialog shown now belongs to, so that it stays above it:
  // the active window when it is one of the program's controls, else the
  // main form, else the application window.
  HWND DialogOwner();
  // The default handler: OnException when set, else ShowException. EAbort
  // is silent. Call it inside a catch block.
  void HandleException(TObject* sender) override;
  void ShowException(const Exception& e);

  // On from the start; the hint window is made when the first hint shows.
  bool ShowHint() const { return showHint_; }
  // Makes (or drops) the hint window of the current hint window class.
  void SetShowHint(bool value);
  const THintWindowClass& HintWindowClass() const { return hintWindowClass_; }
  void SetHintWindowClass(THintWindowClass factory);
  // nullptr until hints are switched on or the first one shows, and once
  // the window is freed with the application's components.
  THintWindow* HintWindow() const { return hintWindow_; }
  TColor HintColor() const { return hintColor_; }
  void SetHintColor(TColor color) { hintColor_ = color; }
  int HintPause() const { return hintPause_; }
  void SetHintPause(int ms) { hintPause_ = ms; }
  int HintShortPause() const { return hintShortPause_; }
  void SetHintShortPause(int ms) { hintShortPause_ = ms; }
  int HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(int ms) { hintHidePause_ = ms; }
  const String& Hint() const { return hint_; }
  void SetHint(const String& hint);
  void ActivateHint(TPoint cursorPos);
  void CancelHint();

  TIdleEvent OnIdle;
  TExceptionEvent OnException;
  TShowHintEvent OnShowHint;
  TNotifyEvent OnHint;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TCustomForm;
  friend class TModalLoop;
  bool ProcessMessage(MSG& msg);
  // What the loop does with a message it took from the queue.
  void HandleTakenMessage(MSG& msg);
  bool IsKeyMsg(MSG& msg);
  // A WM_SYSKEYDOWN a control consumed, made known to the system's note of
  // Alt pressed alone.
  void NoteConsumedAltChord(const MSG& msg);
  // The MDI frames' keys for their children, of a key down (MdiForms.cpp).
  bool IsMDIMsg(MSG& msg);
  void Idle();
  void HintMouseMessage(TControl* control, bool pointerMoved) override;
  HCURSOR CursorHandle(TCursor cursor) override;
  TCursor ScreenCursor() override;
  void ControlDestroyed(TControl* control) override;
  void EnsureHandle();
  void WndProc(TMessage& m);
  void RunMainThreadCalls(TMessage& m);
  void WMTimer(TMessage& m);
  void ShowHintNow();
  void HideHintWindow();
  void MakeHintWindow();

  HWND handle_ = nullptr;
  HWND timerWindow_ = nullptr;  // the hint timers and the main-thread calls
  String title_;
  TCustomForm* mainForm_ = nullptr;
  bool showMainForm_ = true;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool updateFormatSettings_ = true;
  bool terminated_ = false;
  bool comInitialized_ = false;

  bool showHint_ = true;
  THintWindowClass hintWindowClass_;
  THintWindow* hintWindow_ = nullptr;
  TControl* hintControl_ = nullptr;
  TColor hintColor_ = clInfoBk;
  int hintPause_ = 500;
  int hintShortPause_ = 50;
  int hintHidePause_ = 2500;
  bool hintShowing_ = false;
  String hint_;
  TPoint hintCursorPos_;
};

// The application object and the screen, made before main runs.
extern TApplication* Application;
extern TScreen* Screen;
