// The edit over the system EDIT class: one line of text, which the mask
// edit, the memo and the libraries' inner edits derive from.
#pragma once

#include "platform/Text.h"
#include "platform/ui/Controls.h"

class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);
  const char* ClassName() const override { return "TCustomEdit"; }

  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);  // 0: no limit
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  // Typed text goes through the OEM character set and back, so that it
  // holds only characters that set has (file names of old systems).
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool value);
  // False keeps the selection shown while another control has the focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char c);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value) { autoSelect_ = value; }
  // On, an edit with a border is as high as its font's line needs within
  // the frame the window has, and a height it is given is replaced by that
  // one; the form being read sets what it holds. Off, the edit keeps any
  // height. Off unless a descendant turns it on: the memo and the editors'
  // inner edits are sized by what holds them.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  void SetBounds(int left, int top, int width, int height) override;
  bool Modified();
  void SetModified(bool value);

  int SelStart();
  void SetSelStart(int start);
  int SelLength();
  void SetSelLength(int length);
  String SelText();
  void SetSelText(const String& text);
  void SelectAll();
  void Clear() { SetText(String()); }

  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  virtual void Change();
  void WriteText(const String& text) override;
  // With AutoSelect, entering by keyboard selects the whole text.
  void DoEnter() override;

 private:
  // The height AutoSize gives the edit now; height when it gives none.
  int AutoHeight(int height);
  // Takes AutoHeight; an edit it leaves as it is is not touched.
  void AdjustHeight();
  void ENChange(TMessage&) { Change(); }
  void CMCtl3DChanged(TMessage&);
  void CMFontChanged(TMessage&) { AdjustHeight(); }

  int maxLength_ = 0;
  bool readOnly_ = false;
  bool oemConvert_ = false;
  bool hideSelection_ = true;
  char passwordChar_ = 0;
  TEditCharCase charCase_ = ecNormal;
  TBorderStyle borderStyle_ = bsSingle;
  bool autoSelect_ = true;
  bool autoSize_ = false;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
  const char* ClassName() const override { return "TEdit"; }
};
