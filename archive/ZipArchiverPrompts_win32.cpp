// The archiver's prompts as Windows dialogs: a message box for failures and
// two small dialogs built from in-memory templates, one with the four
// overwrite answers and one masked input box for a password.
#include <windows.h>

#include <vector>

#include "archive/ZipArchiverPrompts.h"
#include "platform/MessageTables.h"

namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr int kIdText = 100;
constexpr int kIdEdit = 101;
constexpr int kIdNoToAll = 102;
constexpr int kIdYesToAll = 103;
// The caption of the platform's confirmation dialogs.
constexpr const char* kConfirmCaption = "Confirm";

// A dialog template in memory (DLGTEMPLATE and DLGITEMTEMPLATE records, with
// the DWORD alignment that each item needs), in dialog units.
class TDialogTemplate {
 public:
  TDialogTemplate(const String& caption, short cx, short cy) {
    Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT);
    Dword(0);
    countAt_ = words_.size();
    words_.insert(words_.end(), {0, 0, 0, WORD(cx), WORD(cy), 0, 0});
    Text(caption);
    words_.push_back(8);
    Text("MS Shell Dlg");
  }

  void Add(WORD classAtom, DWORD style, short x, short y, short cx, short cy, int id,
           const String& text) {
    if (words_.size() % 2) words_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    words_.insert(words_.end(), {WORD(x), WORD(y), WORD(cx), WORD(cy), WORD(id), 0xFFFF, classAtom});
    Text(text);
    words_.push_back(0);
    ++words_[countAt_];
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD v) { words_.insert(words_.end(), {LOWORD(v), HIWORD(v)}); }
  void Text(const String& s) {
    for (char16_t c : AnsiToWide(s)) words_.push_back(WORD(c));
    words_.push_back(0);
  }

  std::vector<WORD> words_;
  size_t countAt_;
};

struct TPasswordState {
  String prompt;
  String* value;
};

// One message of a prompt's dialog on its way through the prompt's table,
// and what the dialog procedure answers (FALSE: the dialog manager's own
// handling). The handlers read the parameters through the two readings
// here, never by casting them.
struct TDialogMessage {
  HWND Dialog;
  WPARAM WParam;
  LPARAM LParam;
  INT_PTR Result = FALSE;

  // WM_COMMAND: the id of the button or control.
  int CommandId() const { return LOWORD(WParam); }
  // WM_INITDIALOG: what the dialog's creator handed over.
  template <class T>
  T* InitParamAs() const {
    return reinterpret_cast<T*>(LParam);
  }
};

// An entry of a prompt's table: a message, or a command with its code.
struct TDialogEntry {
  UINT Msg;
  UINT Code;
  TBaseCall Base;
  void (*Handler)(TDialogMessage&);
};

// A prompt's dialog procedure: its dialog's start and its buttons' clicks
// (Enter and Escape click OK and Cancel); any other message is left to the
// dialog manager.
template <void (*Init)(TDialogMessage&), void (*Command)(TDialogMessage&)>
INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static constexpr TDialogEntry table[] = {
      {WM_INITDIALOG, kAnyCode, TBaseCall::Instead, Init},
      {WM_COMMAND, BN_CLICKED, TBaseCall::Instead, Command},
  };
  TDialogMessage m{dialog, wParam, lParam};
  RunMessageTable(table, message, m, [] {});
  return m.Result;
}

void InitDialog(TDialogMessage& m) { m.Result = TRUE; }

// The overwrite question: the button pressed is the answer.
void ButtonPressed(TDialogMessage& m) {
  EndDialog(m.Dialog, m.CommandId());
  m.Result = TRUE;
}

// The password box: its state (the prompt, where the answer goes) rides on
// the dialog from WM_INITDIALOG on.
void InitPasswordDialog(TDialogMessage& m) {
  SetWindowLongPtrA(m.Dialog, DWLP_USER, m.LParam);
  const auto* state = m.InitParamAs<TPasswordState>();
  SetDlgItemTextA(m.Dialog, kIdText, state->prompt.c_str());
  SetDlgItemTextA(m.Dialog, kIdEdit, state->value->c_str());
  m.Result = TRUE;
}

void PasswordCommand(TDialogMessage& m) {
  const int id = m.CommandId();
  if (id != IDOK && id != IDCANCEL) return;
  if (id == IDOK) {
    auto* state = reinterpret_cast<TPasswordState*>(GetWindowLongPtrA(m.Dialog, DWLP_USER));
    const HWND edit = GetDlgItem(m.Dialog, kIdEdit);
    String text(size_t(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(edit, text.data(), int(text.size()))));
    *state->value = text;
  }
  EndDialog(m.Dialog, id);
  m.Result = TRUE;
}

class TZAWindowsPrompts : public TZAPrompts {
 public:
  TOverwriteAnswer ConfirmOverwrite(const String& text) override {
    TDialogTemplate t(kConfirmCaption, 250, 74);
    t.Add(kStaticClass, SS_LEFT, 8, 8, 234, 36, kIdText, text);
    t.Add(kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 52, 54, 14, IDYES, "&Yes");
    t.Add(kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 68, 52, 54, 14, IDNO, "&No");
    t.Add(kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 128, 52, 54, 14, kIdNoToAll, "N&o to All");
    t.Add(kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 188, 52, 54, 14, kIdYesToAll, "Yes to &All");
    switch (DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), GetActiveWindow(),
                                    PromptProc<InitDialog, ButtonPressed>, 0)) {
      case IDYES: return oaYes;
      case IDNO: return oaNo;
      case kIdNoToAll: return oaNoToAll;
      case kIdYesToAll: return oaYesToAll;
      default: return oaClosed;
    }
  }

  bool AskPassword(const String& caption, const String& prompt, String& value) override {
    TDialogTemplate t(caption, 200, 66);
    t.Add(kStaticClass, SS_LEFT, 8, 8, 184, 10, kIdText, "");
    t.Add(kEditClass, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 8, 22, 184, 12, kIdEdit, "");
    t.Add(kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 84, 44, 50, 14, IDOK, "OK");
    t.Add(kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 142, 44, 50, 14, IDCANCEL, "Cancel");
    TPasswordState state{prompt, &value};
    return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), GetActiveWindow(),
                                   PromptProc<InitPasswordDialog, PasswordCommand>,
                                   reinterpret_cast<LPARAM>(&state)) == IDOK;
  }

  TZAAction AskFailureAction(const String& text) override {
    switch (MessageBoxA(GetActiveWindow(), text.c_str(), kConfirmCaption,
                        MB_ABORTRETRYIGNORE | MB_ICONQUESTION)) {
      case IDRETRY: return fxaRetry;
      case IDIGNORE: return fxaIgnore;
      default: return fxaAbort;
    }
  }
  bool Confirm(const String& text) override {
    return MessageBoxA(GetActiveWindow(), text.c_str(), kConfirmCaption,
                       MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  }
};

}  // namespace

TZAPrompts& ZASystemPrompts() {
  static TZAWindowsPrompts prompts;
  return prompts;
}
