/*
 * Builds the read-only page that shows the agreement text, scrolling vertically, with its lines
 * joined into one text.
 */
#include "app/Contrat.h"

#include "app/ContratText.h"

TForm_Contrat* Form_Contrat = nullptr;

TForm_Contrat::TForm_Contrat(TComponent* owner) : TPageForm(owner, "Contrat", 632, 402) {
  Memo = Make<TvxMemo>(this, 0, 0, 631, 402);
  Memo->SetName("Memo");
  Memo->SetParentFont(false);
  Memo->Properties()->SetReadOnly(true);
  Memo->Properties()->SetScrollBars(ssVertical);
  AssignFont(Memo->Style()->GetFont(), "Tahoma", -13, 0);
  Memo->SetTabOrder(0);
  // Set as one text: the memo's lines take it in one change.
  String text;
  // Lines are joined by CRLF with none after the last, so three lines give "a\r\nb\r\nc".
  for (int i = 0; i < kAgreementLineCount; ++i) text += String(kAgreementLines[i]) + (i + 1 < kAgreementLineCount ? "\r\n" : "");
  Memo->Lines()->SetText(text);
}
