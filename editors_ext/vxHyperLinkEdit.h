// The hyperlink editor: a text editor holding a link (a web address, a
// file, anything the shell opens). Its text shows underlined in the link
// colour; a double click, a single click (SingleClick) or StartKey starts
// the link: OnStartClick runs, or else the shell opens the text, prefixed
// as UsePrefix says (vxHyperLinkEditRules.h, vxHyperLinkEditShell.h).
#pragma once

#include "editors/vxTextEdit.h"
#include "editors_ext/vxHyperLinkEditRules.h"

class TvxCustomHyperLinkEdit;

class TvxCustomHyperLinkEditProperties : public TvxCustomTextEditProperties {
 public:
  // The editor these properties make: TvxHyperLinkEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomHyperLinkEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();

  // From other hyperlink properties as well: the link colour, the prefix,
  // the clicks, the start key, the prefix use and OnStartClick, in one
  // update bracket.
  void Assign(const TPersistent* source) override;

  bool AutoComplete() const { return vxHyperLinkAutoComplete(usePrefix_); }
  void SetAutoComplete(bool value) { SetUsePrefix(vxHyperLinkUsePrefixOf(value)); }
  TColor LinkColor() const { return linkColor_; }
  void SetLinkColor(TColor value);
  const String& Prefix() const { return prefix_; }
  void SetPrefix(const String& value) { prefix_ = value; }
  bool SingleClick() const { return singleClick_; }
  void SetSingleClick(bool value);
  TShortCut StartKey() const { return startKey_; }
  void SetStartKey(TShortCut value) { startKey_ = value; }
  TvxHyperLinkEditUsePrefix UsePrefix() const { return usePrefix_; }
  void SetUsePrefix(TvxHyperLinkEditUsePrefix value) { usePrefix_ = value; }

  virtual String AddLinkPrefix(const String& text) { return vxAddLinkPrefix(text, prefix_); }

  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
  // A single click is a feature of the editor (bit 0).
  uint16_t GetSupportedFeatures() override;
  // With upAlways the text gains the prefix before it is validated.
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override;

  TNotifyEvent OnStartClick;

 private:
  TColor linkColor_ = clBlue;
  String prefix_;
  bool singleClick_ = false;
  TShortCut startKey_ = vxHyperLinkDefaultStartKey;
  TvxHyperLinkEditUsePrefix usePrefix_ = upAlways;
};

class TvxHyperLinkEditProperties : public TvxCustomHyperLinkEditProperties {
 public:
  explicit TvxHyperLinkEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomHyperLinkEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// The editor's style: its text shows in the link colour of the owning
// editor's active properties (clBlue without an editor), underlined.
class TvxHyperLinkStyle : public TvxEditStyle {
 public:
  using TvxEditStyle::TvxEditStyle;
  const char* ClassName() const override { return "TvxHyperLinkStyle"; }
  TColor GetTextColor() override;
  TFontStyles GetTextStyle() override { return TvxEditStyle::GetTextStyle() | fsUnderline; }
};

// The stream class of the link's style.
TClass TvxHyperLinkStyleClass();

class TvxHyperLinkEditViewInfo : public TvxCustomTextEditViewInfo {
 public:
  // LinkColor; a skin's own link colour in place of the default clBlue.
  virtual TColor GetLinkColor();
  void GetEditSkinColors(TColor& background, TColor& text) override;
  bool HasHotPart() override;
  bool IsPointOnActivePart(TPoint p) override { return HasHotPart(); }
  // A host painting the value (no editor control) shows it as a link.
  void AdjustTextCanvasFont(TCanvas* canvas) override;
};

class TvxCustomHyperLinkEdit : public TvxCustomTextEdit {
 public:
  explicit TvxCustomHyperLinkEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false)
      : TvxCustomTextEdit(owner, cls, inplace) {}
  static TvxCustomEditClass ClassInfo();

  TvxCustomHyperLinkEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomHyperLinkEditProperties*>(ResolveActiveProperties());
  }
  TvxCustomHyperLinkEditProperties* Properties() const {
    return static_cast<TvxCustomHyperLinkEditProperties*>(TvxCustomEdit::Properties());
  }
  // OnStartClick, or else the shell opens the link.
  virtual void StartLink();
  void SelectAllText() override;
  void GetPainterDefaultColors(TColor& background, TColor& text) override;

 protected:
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void NotifyMouseEnter(TControl* control) override;
  void NotifyMouseLeave(TControl* control) override;
  void ActivateInplaceByMouse(TShiftState shift, int x, int y, std::unique_ptr<TvxCustomEditData>& data) override;
  void HandlePropertiesChange(TObject* sender) override;

 private:
  bool InsideClient(int x, int y);
  void ShowHandCursor();
  void RestoreCursor();
  void SetCursors(TCursor cursor);

  // The cursor the hand replaced while the pointer is over a single-click
  // link.
  TCursor replacedCursor_ = crDefault;
};

class TvxHyperLinkEdit : public TvxCustomHyperLinkEdit {
 public:
  explicit TvxHyperLinkEdit(TComponent* owner, bool inplace = false)
      : TvxCustomHyperLinkEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxHyperLinkEditProperties* Properties() const {
    return static_cast<TvxHyperLinkEditProperties*>(TvxCustomEdit::Properties());
  }
};

class TvxFilterHyperLinkEditHelper : public TvxFilterTextEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
};

void vxHyperLinkEditInitialize();
void vxHyperLinkEditFinalize();
