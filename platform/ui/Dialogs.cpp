#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"

namespace {

struct ButtonKind {
  TMsgDlgButtons Button;
  int Id;  // the command the system's boxes give the button
  TModalResult Result;
};

// In the order of the row: the system's, with Cancel last.
const ButtonKind kButtonKinds[] = {
    {mbYes, IDYES, mrYes},       {mbNo, IDNO, mrNo},          {mbOK, IDOK, mrOk},          {mbAbort, IDABORT, mrAbort},
    {mbRetry, IDRETRY, mrRetry}, {mbIgnore, IDIGNORE, mrIgnore}, {mbCancel, IDCANCEL, mrCancel},
};

// The words of the system's own boxes, in the user's language: user32 gives
// them by index (in the order of the commands IDOK to IDIGNORE, then IDYES,
// IDNO) where it exports its string function; elsewhere (Wine) its box is a
// dialog template whose buttons carry them. English when neither is there.
class TSystemButtonCaptions {
 public:
  TSystemButtonCaptions() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    using TGetString = LPCWSTR(WINAPI*)(UINT);
    if (auto getString = reinterpret_cast<TGetString>(reinterpret_cast<void*>(GetProcAddress(user32, "MB_GetString")))) {
      for (int id = IDOK; id <= IDNO; ++id)
        if (LPCWSTR text = getString(UINT(id - IDOK))) Set(id, text);
    } else {
      ReadBoxTemplate(user32);
    }
  }
  String Caption(int id) const {
    static const char* const kEnglish[] = {"", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};
    return captions_[id].empty() ? String(kEnglish[id]) : captions_[id];
  }

 private:
  void Set(int id, LPCWSTR text) {
    if (id >= IDOK && id <= IDNO) captions_[id] = WideToAnsi(reinterpret_cast<const char16_t*>(text));
  }
  // The box's dialog template (DLGTEMPLATE, items DWORD-aligned): only the
  // buttons' commands and texts are read.
  void ReadBoxTemplate(HMODULE user32) {
    HRSRC found = FindResourceA(user32, "MSGBOX", MAKEINTRESOURCEA(5));  // RT_DIALOG
    const DWORD size = found ? SizeofResource(user32, found) : 0;
    const auto* base = found ? static_cast<const uint8_t*>(LockResource(LoadResource(user32, found))) : nullptr;
    if (!base || size < sizeof(DLGTEMPLATE)) return;
    const uint8_t* const end = base + size;
    auto word = [&](const uint8_t* at) { return at + 2 <= end ? *reinterpret_cast<const WORD*>(at) : WORD(0); };
    // A name: none, an ordinal after 0xFFFF, or a zero-ended string.
    auto skipName = [&](const uint8_t* at) {
      if (word(at) == 0xFFFF) return at + 4;
      while (at + 2 <= end && word(at)) at += 2;
      return at + 2;
    };
    DLGTEMPLATE head;
    std::memcpy(&head, base, sizeof head);
    if (head.style == 0xFFFF0001) return;  // the extended form, which no known user32 uses here
    const uint8_t* at = skipName(skipName(skipName(base + sizeof head)));  // menu, class, title
    if (head.style & DS_SETFONT) at = skipName(at + 2);
    for (int i = 0; i < head.cdit && at < end; ++i) {
      at = base + ((at - base + 3) & ~3);
      if (at + sizeof(DLGITEMTEMPLATE) > end) return;
      DLGITEMTEMPLATE item;
      std::memcpy(&item, at, sizeof item);
      const uint8_t* text = skipName(at + sizeof item);  // after the class
      at = skipName(text);
      if (word(text) != 0xFFFF && at <= end) {
        const std::wstring caption(reinterpret_cast<const wchar_t*>(text), size_t(at - text) / 2 - 1);
        Set(item.id, caption.c_str());
      }
      at += 2 + word(at);  // creation data
    }
  }

  String captions_[IDNO + 1];
};

// A caption as the copy of a box names it: without its accelerator mark.
String WithoutAccelerator(const String& caption) {
  String name;
  for (size_t i = 0; i < caption.size(); ++i)
    if (caption[i] != '&' || (i + 1 < caption.size() && caption[i + 1] == '&' && ++i)) name += caption[i];
  return name;
}

const TSystemButtonCaptions& SystemButtonCaptions() {
  static const TSystemButtonCaptions captions;
  return captions;
}

// The sets the system's message boxes offer.
constexpr TMsgDlgButtons kButtonSets[] = {mbOK,          mbOKCancel,         mbYesNo,
                                          mbYesNoCancel, mbRetry | mbCancel, mbAbortRetryIgnore};

// The button that Escape and the close box press; 0 when none may.
TMsgDlgButtons EscapeButton(TMsgDlgButtons buttons) {
  for (TMsgDlgButtons b : {mbCancel, mbNo})
    if (buttons & b) return b;
  return buttons == mbOK ? mbOK : 0;
}

const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirmation"};
const LPCSTR kIcons[] = {IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION};

// The font's average character width and its height: a dialog unit is a
// quarter of the one across and an eighth of the other down.
TSize DialogBaseUnits(TFont* font) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font->Handle());
  SIZE extent{};
  GetTextExtentPoint32A(dc, kAlphabet, 52, &extent);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

// The font the system's message boxes write in.
void UseMessageFont(TFont* font) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
  font->SetHandle(CreateFontIndirectA(&metrics.lfMessageFont));
}

class TMessageForm : public TForm {
 public:
  TMessageForm(const String& message, TMsgDlgType type, TMsgDlgButtons buttons);
  const char* ClassName() const override { return "TMessageForm"; }
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Paint() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;

 private:
  void LayOut(const String& message);
  String CopyText();
  void WMClose(TMessage& m);

  HICON icon_ = nullptr;
  TPoint iconPos_;
  TLabel* message_;
  std::vector<TButton*> buttons_;
  String buttonNames_;  // the row as the copy names it
  TModalResult escapeResult_ = mrNone;
};

TMessageForm::TMessageForm(const String& message, TMsgDlgType type, TMsgDlgButtons buttons) : TForm(nullptr) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  SetCaption(type == mtCustom ? Application->Title() : String(kCaptions[type]));
  UseMessageFont(Font());
  if (type != mtCustom) icon_ = LoadIconA(nullptr, kIcons[type]);

  message_ = new TLabel(this);
  message_->SetShowAccelChar(false);
  message_->SetWordWrap(true);
  message_->SetParent(this);
  const TMsgDlgButtons escape = EscapeButton(buttons);
  for (const ButtonKind& kind : kButtonKinds) {
    if (!(buttons & kind.Button)) continue;
    auto* button = new TButton(this);
    button->SetParent(this);
    const String caption = SystemButtonCaptions().Caption(kind.Id);
    button->SetCaption(caption);
    button->SetModalResult(kind.Result);
    button->SetDefault(buttons_.empty());
    button->SetCancel(kind.Button == escape);
    if (kind.Button == escape) escapeResult_ = kind.Result;
    buttons_.push_back(button);
    buttonNames_ += WithoutAccelerator(caption) + "   ";
  }
  SetActiveControl(buttons_.front());
  LayOut(message);
}

// Margins and gaps in dialog units, as the system lays its dialogs out.
void TMessageForm::LayOut(const String& message) {
  // The label measures its wrapped text on the form's window.
  HandleNeeded();
  const TSize units = DialogBaseUnits(Font());
  auto across = [&](int dialogUnits) { return MulDiv(dialogUnits, units.cx, 4); };
  auto down = [&](int dialogUnits) { return MulDiv(dialogUnits, units.cy, 8); };
  const int marginX = across(8), marginY = down(8);
  const int buttonWidth = across(50), buttonHeight = down(14), buttonGap = across(4);
  const int iconSize = icon_ ? GetSystemMetrics(SM_CXICON) : 0;
  const int textLeft = marginX + (icon_ ? iconSize + across(10) : 0);

  // The message wraps at half the screen's width; a word longer than that
  // widens the form instead.
  message_->SetBounds(textLeft, marginY, Screen->Width() / 2, 0);
  message_->SetCaption(message);
  const int contentHeight = std::max(iconSize, message_->Height());
  // A message shorter than the icon stands level with the icon's middle.
  message_->SetTop(marginY + (contentHeight - message_->Height()) / 2);
  iconPos_ = {marginX, marginY};

  const int count = int(buttons_.size());
  const int rowWidth = count * buttonWidth + (count - 1) * buttonGap;
  const int clientWidth = std::max(message_->Left() + message_->Width() + marginX, rowWidth + 2 * marginX);
  const int rowTop = marginY + contentHeight + down(10);
  for (int i = 0; i < count; ++i)
    buttons_[i]->SetBounds((clientWidth - rowWidth) / 2 + i * (buttonWidth + buttonGap), rowTop, buttonWidth,
                           buttonHeight);
  SetClientSize(clientWidth, rowTop + buttonHeight + marginY);
}

// Owned by the window it speaks for, as the system's message boxes are, the
// dialog stays above that window.
void TMessageForm::CreateParams(TCreateParams& p) {
  TForm::CreateParams(p);
  p.WndParent = Application->DialogOwner();
}

void TMessageForm::CreateWnd() {
  TForm::CreateWnd();
  if (escapeResult_ == mrNone) EnableMenuItem(GetSystemMenu(Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

void TMessageForm::Paint() {
  if (icon_) DrawIcon(Canvas()->Handle(), iconPos_.X, iconPos_.Y, icon_);
  TForm::Paint();
}

// Ctrl+C copies the dialog as text, as the system's message boxes do.
void TMessageForm::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == 'C' && shift == ssCtrl) {
    Clipboard()->SetAsText(CopyText());
    key = 0;
    return;
  }
  TForm::KeyDown(key, shift);
}

// The caption, the message and the buttons, each after a rule, as the
// system's copies are laid out.
String TMessageForm::CopyText() {
  const String rule = "---------------------------\r\n";
  return rule + Caption() + "\r\n" + rule + message_->Caption() + "\r\n" + rule + buttonNames_ + "\r\n" + rule;
}

void TMessageForm::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TMessageForm> table[] = {
      {WM_CLOSE, TBaseCall::Instead, &TMessageForm::WMClose},
  };
  DispatchMessageTable<TForm>(this, table, m);
}

// The close box and Alt+F4 answer as Escape does.
void TMessageForm::WMClose(TMessage&) {
  if (escapeResult_ != mrNone) SetModalResult(escapeResult_);
}

}  // namespace

int MessageDlg(const String& message, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  if (std::find(std::begin(kButtonSets), std::end(kButtonSets), buttons) == std::end(kButtonSets))
    throw EInvalidArgument("These dialog buttons cannot be shown together");
  Application->CancelHint();
  TMessageForm form(message, type, buttons);
  return form.ShowModal();
}

void ShowMessage(const String& message) { MessageDlg(message, mtCustom, mbOK); }
