#include "app/Contrat.h"

#include "app/ContratText.h"

TForm_Contrat* Form_Contrat = nullptr;

namespace {

// The agreement's memo keeps its lines off its frame: the memo lays its
// text from the frame's very edge, which reads as cut on a page of prose.
// The native memo's text rectangle is set each time the editor passes its
// style on to it, which follows every new window, font and size of it.
class TAgreementMemo : public TvxMemo {
 public:
  using TvxMemo::TvxMemo;

  static constexpr int kSideMargin = 6, kTopMargin = 4;

 protected:
  void ApplyStyleToInnerControl() override {
    TvxMemo::ApplyStyleToInnerControl();
    TWinControl* inner = InnerControl();
    if (!inner || !inner->HandleAllocated()) return;
    RECT client{}, text{};
    GetClientRect(inner->Handle(), &client);
    SendMessageA(inner->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    const RECT wanted{client.left + kSideMargin, client.top + kTopMargin, client.right - kSideMargin, client.bottom};
    // Setting it lays the whole text out again: only when it moved.
    if (text.left != wanted.left || text.top != wanted.top || text.right != wanted.right)
      SendMessageA(inner->Handle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&wanted));
  }
};

}  // namespace

TForm_Contrat::TForm_Contrat(TComponent* owner) : TPageForm(owner, "Contrat", 632, 402) {
  Memo = Make<TAgreementMemo>(this, 0, 0, 631, 402);
  Memo->SetName("Memo");
  Memo->SetParentFont(false);
  Memo->Properties()->SetReadOnly(true);
  Memo->Properties()->SetScrollBars(ssVertical);
  AssignFont(Memo->Style()->GetFont(), "Tahoma", -13, 0);
  Memo->SetTabOrder(0);
  // Set as one text: the memo's lines take it in one change.
  String text;
  for (int i = 0; i < kAgreementLineCount; ++i) text += String(kAgreementLines[i]) + (i + 1 < kAgreementLineCount ? "\r\n" : "");
  Memo->Lines()->SetText(text);
}
