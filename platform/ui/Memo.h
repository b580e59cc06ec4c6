// The memo: a multi-line edit over the system EDIT class. TCustomMemo is
// the memo's behaviour, which TMemo publishes and the rich edit takes.
#pragma once

#include <memory>

#include "platform/Lists.h"
#include "platform/ui/Edit.h"

// The scroll bars of a multi-line editor.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* owner);
  ~TCustomMemo() override;
  const char* ClassName() const override { return "TCustomMemo"; }
  // The lines of the text; changing them changes the text.
  TStrings* Lines();
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  // Tab typed into the text instead of moving the focus on.
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }
  // A wrapping memo has nothing to scroll sideways: its horizontal bar
  // shows only while WordWrap is off.
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  void WMGetDlgCode(TMessage& m);

  class TMemoStrings;
  std::unique_ptr<TMemoStrings> lines_;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  TScrollStyle scrollBars_ = ssNone;
};

class TMemo : public TCustomMemo {
 public:
  using TCustomMemo::TCustomMemo;
  const char* ClassName() const override { return "TMemo"; }
};
