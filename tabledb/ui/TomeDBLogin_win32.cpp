// The "Database Login" dialog.
#include "tabledb/ui/TomeDBLogin.h"

#include <memory>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

TTomeDBLoginForm::TTomeDBLoginForm(TComponent* owner) : TForm(owner) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    Font()->SetHandle(CreateFontIndirectA(&metrics.lfMessageFont));
  }
}

namespace {

template <class T>
T* Place(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
  T* control = new T(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// The database's path as it fits width pixels in font: its middle folders
// give way to "..." first, then the end of its name, so that the user sees
// which file is meant rather than a name cut off by the edit's border.
String FittedPath(const String& path, TFont* font, int width) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font->Handle());
  std::vector<char> text(path.begin(), path.end());
  text.resize(path.size() + 5, '\0');
  RECT box{0, 0, width, 100};
  DrawTextA(dc, text.data(), int(path.size()), &box,
            DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return String(text.data());
}

}  // namespace

TTomeDBLoginForm* CreateLoginDialog(const String& databaseName) {
  auto form = std::make_unique<TTomeDBLoginForm>(Application);
  // Its controls follow the form's reading direction.
  form->SetBiDiMode(Application->BiDiMode());
  form->SetScaled(false);
  form->SetBorderStyle(bsDialog);
  form->Canvas()->Font()->Assign(form->Font());
  form->SetBounds(0, 0, 281, 154);
  form->SetPosition(poScreenCenter);
  form->SetCaption("Database Login");

  auto* panel = Place<TPanel>(form.get(), form.get(), "BackPanel", 8, 8, form->ClientWidth() - 16, 75);
  panel->SetCaption("");
  panel->SetBevelInner(bvRaised);
  panel->SetBevelOuter(bvLowered);

  Place<TLabel>(form.get(), panel, "DatabaseLabel", 12, 15, 60, 13)->SetCaption("Database:");
  Place<TLabel>(form.get(), panel, "PasswordLabel", 12, 45, 60, 13)->SetCaption("Password:");
  const int editWidth = panel->ClientWidth() - 98;
  auto* database = Place<TEdit>(form.get(), panel, "DatabaseEdit", 86, 12, editWidth, 21);
  database->SetReadOnly(true);
  database->SetColor(clBtnFace);
  database->SetTabStop(false);
  // What of the edit's width its text may take: its client area but its
  // margins.
  const DWORD margins = DWORD(SendMessageA(database->Handle(), EM_GETMARGINS, 0, 0));
  database->SetText(FittedPath(databaseName, form->Font(), database->ClientWidth() - LOWORD(margins) - HIWORD(margins)));
  auto* password = Place<TEdit>(form.get(), panel, "PasswordEdit", 86, 42, editWidth, 21);
  password->SetPasswordChar('*');
  password->SetTabOrder(0);
  password->SetText("");
  form->SetActiveControl(password);

  auto* ok = Place<TButton>(form.get(), form.get(), "OkButton", 109, 94, 75, 25);
  ok->SetCaption("&OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Place<TButton>(form.get(), form.get(), "CancelButton", 191, 94, 75, 25);
  cancel->SetCaption("&Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  return form.release();
}

bool ShowTomeDBLoginDialog(const String& databaseName, String& password) {
  std::unique_ptr<TTomeDBLoginForm> form(CreateLoginDialog(databaseName));
  if (form->ShowModal() != mrOk) return false;
  password = static_cast<TEdit*>(form->FindComponent("PasswordEdit"))->Text();
  return true;
}
