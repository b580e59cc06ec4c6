// The memo: a multi-line edit over the system EDIT class.
#pragma once

#include <memory>

#include "platform/Lists.h"
#include "platform/ui/Edit.h"

// The scroll bars of a multi-line editor.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;
  const char* ClassName() const override { return "TMemo"; }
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
