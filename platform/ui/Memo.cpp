#include "platform/ui/Memo.h"

// The memo's lines, read from and written to its text.
class TCustomMemo::TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}
  String Get(int index) const override {
    Load();
    return lines_.Get(index);
  }
  int GetCount() const override {
    Load();
    return lines_.Count();
  }
  void Insert(int index, const String& s) override {
    Load();
    lines_.Insert(index, s);
    Store();
  }
  void Put(int index, const String& s) override {
    Load();
    lines_.Put(index, s);
    Store();
  }
  void Delete(int index) override {
    Load();
    lines_.Delete(index);
    Store();
  }
  void Clear() override { memo_->SetText(String()); }

 protected:
  String GetTextStr() const override { return memo_->Text(); }
  void SetTextStr(std::string_view text) override { memo_->SetText(String(text)); }

 private:
  // Every stored line ends with its own line break, so that a blank last
  // line survives the way back; a text without a final break reads the same.
  void Load() const { lines_.SetText(memo_->Text()); }
  void Store() { memo_->SetText(lines_.Text()); }

  TCustomMemo* memo_;
  mutable TStringList lines_;
};

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(this)) {
  ChangeBounds(0, 0, 185, 89);
  SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::Lines() { return lines_.get(); }

void TCustomMemo::CreateParams(TCreateParams& p) {
  TCustomEdit::CreateParams(p);
  p.Style &= ~(ES_AUTOHSCROLL | ES_PASSWORD);
  p.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (!wordWrap_) p.Style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) p.Style |= WS_VSCROLL;
  if (!wordWrap_ && (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)) p.Style |= WS_HSCROLL;
}

void TCustomMemo::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  if (scrollBars_ == value) return;
  scrollBars_ = value;
  RecreateWnd();
}

void TCustomMemo::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TCustomMemo> table[] = {{WM_GETDLGCODE, TBaseCall::Before, &TCustomMemo::WMGetDlgCode}};
  DispatchMessageTable<TCustomEdit>(this, table, m);
}

// Tab moves on unless the memo wants tabs; Enter stays in the memo only
// when it wants returns.
void TCustomMemo::WMGetDlgCode(TMessage& m) {
  m.Result &= ~DLGC_WANTALLKEYS;
  m.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (wantTabs_) m.Result |= DLGC_WANTTAB;
  if (wantReturns_ && (GetKeyState(VK_RETURN) < 0)) m.Result |= DLGC_WANTALLKEYS;
}
