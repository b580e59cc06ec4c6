// The skinned forms sheet ("skinned_forms"): forms framed by the "Black"
// skin, active and inactive, each holding push buttons in their states and
// a panel, on a page that the skin paints too; an MDI frame whose children
// take the frame's skin; a right-to-left form with a BorderWidth ring, its
// caption mirrored; and the table database's login dialog.
#include <memory>

#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/MdiForms.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsFormController.h"
#include "tabledb/ui/TomeDBLogin.h"
#include "tools/ColorContrast.h"
#include "tools/gallery/Gallery.h"

namespace skinned_forms_sheet {

using gallery::TPaintedArea;

template <class T>
T* Add(TWinControl* parent, const TRect& bounds, const char* caption) {
  auto* control = new T(parent);
  control->SetParent(parent);
  control->SetBoundsRect(bounds);
  control->SetCaption(caption);
  return control;
}

// A form embedded in the page, with four buttons (normal, default,
// pressed, disabled) and a panel.
TForm* AddForm(TForm* page, const TRect& bounds, const char* caption) {
  auto* form = new TForm(page);
  form->SetParent(page);
  form->SetBoundsRect(bounds);
  form->SetCaption(caption);
  Add<TButton>(form, TRect(16, 16, 116, 44), "&Suivant");
  Add<TButton>(form, TRect(132, 16, 232, 44), "&Précédent")->SetDefault(true);
  Add<TButton>(form, TRect(16, 56, 116, 84), "&Installer");
  Add<TButton>(form, TRect(132, 56, 232, 84), "&Quitter")->SetEnabled(false);
  Add<TPanel>(form, TRect(16, 100, 360, 170), "Panneau");
  form->Show();
  return form;
}

// An MDI frame embedded in the page with three children side by side; the
// middle one is drawn active.
void AddMdiFrame(TForm* page, const TRect& bounds) {
  auto* frame = new TMdiForm(page);
  frame->SetParent(page);
  frame->SetBoundsRect(bounds);
  frame->SetCaption("Cadre MDI");
  frame->Show();
  TMdiChildForm* children[3];
  const char* captions[] = {"Document 1", "Document 2", "Document 3"};
  for (int i = 0; i < 3; ++i) {
    children[i] = new TMdiChildForm(frame, frame);
    children[i]->SetCaption(captions[i]);
    children[i]->SetBounds(4 + i * 190, 4, 186, 236);
    children[i]->Show();
  }
  Add<TButton>(children[1], TRect(12, 12, 112, 40), "&Suivant");
  children[1]->BringToFront();
  SendMessageA(children[1]->Handle(), WM_NCACTIVATE, TRUE, 0);
}

// The table database's login dialog as a program on the skin shows it,
// with a path too long for its edit; the page owns it. Its frame, panel
// and buttons take the skin; its labels keep the system's face, as only a
// plain form's own labels turn transparent on a skin.
void AddLoginDialog(TForm* page, TPoint at) {
  TTomeDBLoginForm* login =
      CreateLoginDialog("C:\\Documents and Settings\\Installer\\Application Data\\Quillor\\Common\\WrkData.FDB");
  Application->RemoveComponent(login);
  page->InsertComponent(login);
  login->SetParent(page);
  login->SetBounds(at.X, at.Y, login->Width(), login->Height());
  login->Show();
}

void Build(TForm* page) {
  gallery::StartSkinnedForms();
  auto* controller = new TvdSkinController(page);
  controller->SetSkinName("Black");
  // The page's window was made before the skinned forms' hook was there.
  // Made again, it gets its form controller: the skin paints the page, and
  // the buttons and panels of the forms on it, which take the skin of
  // their top form, are skinned too.
  page->RecreateWnd();
  page->HandleNeeded();
  TForm* active = AddForm(page, TRect(20, 40, 420, 260), "Fenêtre active");
  TForm* inactive = AddForm(page, TRect(460, 40, 860, 260), "Fenêtre inactive");
  HWND pressed = static_cast<TWinControl*>(active->Controls(2))->Handle();
  SendMessageA(pressed, BM_SETSTATE, TRUE, 0);
  SendMessageA(inactive->Handle(), WM_NCACTIVATE, FALSE, 0);
  // The captions' bands where neither has text or buttons.
  gallery::ExpectDifferent(TRect(260, 46, 330, 56), TRect(700, 46, 770, 56),
                           "the active and the inactive window's caption");
  AddMdiFrame(page, TRect(20, 280, 620, 580));
  // Its caption's text and icon, its left-aligned panel caption and its
  // edit's scroll bar go to the right, its caption buttons to the left.
  TForm* mirrored = AddForm(page, TRect(640, 280, 990, 560), "De droite à gauche");
  mirrored->SetBorderWidth(6);
  auto* panel = static_cast<TPanel*>(mirrored->Controls(4));
  panel->SetBoundsRect(TRect(16, 100, 310, 170));
  panel->SetAlignment(taLeftJustify);
  // The memo keeps the system's look: the skinned forms take over forms,
  // frames, buttons and panels only, and an edit is none of these.
  auto* memo = new TMemo(mirrored);
  memo->SetParent(mirrored);
  memo->SetBounds(16, 180, 200, 50);
  memo->SetScrollBars(ssVertical);
  mirrored->SetBiDiMode(bdRightToLeft);
  AddLoginDialog(page, TPoint(20, 584));
  // An embedded form has no caption buttons of its own: these show the
  // side they take.
  HWND wnd = mirrored->Handle();
  SetWindowLongA(wnd, GWL_STYLE, GetWindowLongA(wnd, GWL_STYLE) | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  new TPaintedArea(page, TRect(20, 8, 900, 30), [](TCanvas* c) {
    // Light text: the skin paints the page dark.
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    c->Font()->SetColor(clWhite);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(0, 0,
               "Black skin: a form drawn active and one inactive; buttons normal, default, pressed, disabled; an "
               "MDI frame; a right-to-left form with a BorderWidth of 6");
  });
}

// Where a control lies on the page, in the page's (and the sheet's)
// coordinates.
TRect OnPage(TForm* page, TWinControl* control) {
  RECT r{};
  GetWindowRect(control->Handle(), &r);
  MapWindowPoints(HWND_DESKTOP, page->Handle(), reinterpret_cast<POINT*>(&r), 2);
  return TRect(r.left, r.top, r.right, r.bottom);
}

// The texts on the dark page read: the title, a button's caption and the
// panel's in the active form, and the inactive form's dimmed title.
void ExpectTextsRead(TForm* page) {
  gallery::ExpectReadable(TRect(20, 8, 900, 22), colorcontrast::kLegible, "the sheet's title");
  for (int i = 0; i < page->ControlCount(); ++i) {
    auto* form = dynamic_cast<TForm*>(page->Controls(i));
    if (form && form->Caption() == "Fenêtre inactive") {
      const TRect title = OnPage(page, form);
      gallery::ExpectReadable(TRect(title.Left + 6, title.Top + 2, title.Left + 120, title.Top + 14),
                              colorcontrast::kLegible, "the inactive form's title");
    }
    if (!form || form->Caption() != "Fenêtre active") continue;
    const TRect button = OnPage(page, static_cast<TWinControl*>(form->Controls(0)));
    // Inside its focus frame, which stands 4 pixels in: the frame's dots
    // are no part of the caption.
    gallery::ExpectReadable(vxInflatedRect(button, -5, -5), colorcontrast::kLegible,
                            "the caption of the active form's first button");
    const TRect panel = OnPage(page, static_cast<TWinControl*>(form->Controls(4)));
    gallery::ExpectReadable(vxInflatedRect(panel, -8, -20), colorcontrast::kLegible,
                            "the caption of the active form's panel");
  }
}

const bool registered = gallery::RegisterSheet("skinned_forms", [](TForm* page) {
  Build(page);
  ExpectTextsRead(page);
});

}  // namespace skinned_forms_sheet
