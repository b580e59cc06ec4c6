// The memo editor: the multi-line text editor. A text editor whose inner
// control is the system's multi-line edit: the text is held as lines (the
// edit value is the lines joined with CR LF), Enter and Tab may be text,
// the lines wrap, the container draws its own scroll bars over the native
// ones, and the height may be measured in lines.
//
// TvxCustomInnerMemo is the native memo inside; the editor reaches it
// through IvxCustomInnerEdit, IvxInnerTextEdit and IvxInnerMemo, which
// its helper answers. The rich editor's native memo shares its behaviour
// (TvxInnerMemoControl) over the platform's rich edit. The rules on text alone are vxMemoRules.h.
#pragma once

#include <memory>

#include "editors/vxTextEdit.h"
#include "editors_ext/vxMemoRules.h"
#include "foundation/vxGraphics.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Memo.h"

class TvxCustomMemo;
class TvxCustomInnerMemo;

// What a memo asks of its native memo beyond a text edit's questions.
class IvxInnerMemo : public IvxInnerTextEdit {
 public:
  static constexpr TGUID IID = StringToGUID("{9D0DFE35-58DC-4C0C-9C98-65C5AAD757C9}");
  // Column X of line Y.
  virtual TPoint GetCaretPos() = 0;
  virtual TStrings* GetLines() = 0;
  virtual TScrollStyle GetScrollBars() = 0;
  virtual bool GetWantReturns() = 0;
  virtual bool GetWantTabs() = 0;
  virtual bool GetWordWrap() = 0;
  virtual void SetCaretPos(TPoint value) = 0;
  virtual void SetScrollBars(TScrollStyle value) = 0;
  virtual void SetWantReturns(bool value) = 0;
  virtual void SetWantTabs(bool value) = 0;
  virtual void SetWordWrap(bool value) = 0;
};

// The memo's settings beyond the text editor's.
class TvxCustomMemoProperties : public TvxCustomTextEditProperties {
 public:
  // The editor these properties make: TvxMemo.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomMemoProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();

  // From other memo properties the memo settings too, in one bracket.
  void Assign(const TPersistent* source) override;

  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  // 0: the height is not measured in lines. Below 0 is stored as 0.
  int VisibleLineCount() const { return visibleLineCount_; }
  void SetVisibleLineCount(int value);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value);
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);

  bool WantsTabKey() override { return wantTabs_; }
  bool IsMultiLine() override { return true; }
  // A memo holds text whatever its data (no provider here flags data as
  // other than text).
  bool IsTextBased(bool) override { return true; }
  uint16_t GetSupportedFeatures() override { return TvxCustomTextEditProperties::GetSupportedFeatures() | 0x0800; }
  // The text editor's display text; unless the full text is asked for,
  // its first line and no more than vxMemoDisplayTextLimit characters.
  String GetDisplayTextFor(const Variant& value, bool full, bool display) override;
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;

 private:
  template <typename T>
  void SetAndSignal(T& field, T value);

  TScrollStyle scrollBars_ = ssNone;
  int visibleLineCount_ = 0;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  bool wordWrap_ = true;
};

// The memo's settings as every published memo properties class has them
// (the rich edit's too).
std::vector<TPropInfo> vxMemoPublishedProperties();

// The memo's properties, as form streams hold them.
class TvxMemoProperties : public TvxCustomMemoProperties {
 public:
  explicit TvxMemoProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomMemoProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// The memo's layout: text offsets, the layout flags of its lines, and a
// height measured in lines.
class TvxCustomMemoViewData : public TvxCustomTextEditViewData {
 public:
  using TvxCustomTextEditViewData::TvxCustomTextEditViewData;
  const char* ClassName() const override { return "TvxCustomMemoViewData"; }

  TRect GetTextOffsets() override;
  // The layout flags of the memo's lines (vxDrawTextUtils.h).
  uint32_t GetTextLayoutFlags();
  int GetMaxLineCount();
  void GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits, TSize& minContentSize,
                                  TvxCustomEditViewInfo& viewInfo, TSize& extents) override;
  void CalcContentSize(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                       TSize& size) override;
  // The size used by auto-sizing: a last line break counts as an empty
  // line after it.
  void GetEditContentSizeAlt(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                             TSize& size) override;
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;

 private:
  // Up while the size used by auto-sizing is measured.
  bool countTrailingBreak_ = false;
};

// Draws the memo's lines where the native memo is not what shows.
class TvxCustomMemoViewInfo : public TvxCustomTextEditViewInfo {
 public:
  void DrawTextContent(TvxCanvas* canvas) override;

  uint32_t LayoutFlags = 0;
  int MaxLineCount = 0;
};

template <class TPlatformMemo>
class TvxInnerMemoControl;

// The memo's side of its native memo: the text through the lines, the
// alignment from the properties, and the memo's own questions. The native
// memo is the system's multi-line edit (TMemo) or its rich edit (TRichEdit).
template <class TPlatformMemo>
class TvxInnerMemoHelperOf : public TvxInnerEditAdapter<TvxInnerMemoControl<TPlatformMemo>, IvxInnerMemo> {
 public:
  using TvxInnerEditAdapter<TvxInnerMemoControl<TPlatformMemo>, IvxInnerMemo>::TvxInnerEditAdapter;

  // IvxInnerTextEdit.
  String GetText() override;
  // Through the lines, so that they and the window agree; the memo's own
  // change handling does not see it.
  void SetText(const String& text) override;
  int GetSelStart() override;
  void SetSelStart(int value) override;
  int GetSelLength() override;
  void SetSelLength(int value) override;
  int GetLeftmostVisibleCharIndex() override;
  String GetSelText() override;
  bool IsMultiLine() override { return true; }
  TAlignment GetAlignment() override;
  void SetAlignment(TAlignment value) override;
  bool GetUseLeftAlignmentOnEditing() override { return false; }
  void SetUseLeftAlignmentOnEditing(bool) override {}
  TvxEditEchoMode GetEchoMode() override { return eemNormal; }
  void SetEchoMode(TvxEditEchoMode) override {}
  char GetPasswordChar() override { return 0; }
  void SetPasswordChar(char) override {}

  // IvxInnerMemo.
  TPoint GetCaretPos() override;
  TStrings* GetLines() override;
  TScrollStyle GetScrollBars() override;
  bool GetWantReturns() override;
  bool GetWantTabs() override;
  bool GetWordWrap() override;
  void SetCaretPos(TPoint value) override;
  void SetScrollBars(TScrollStyle value) override;
  void SetWantReturns(bool value) override;
  void SetWantTabs(bool value) override;
  void SetWordWrap(bool value) override;
};

// The memo editor's helper of its native memo: the system's multi-line
// edit, whose window text is its lines' text.
class TvxCustomInnerMemoHelper : public TvxInnerMemoHelperOf<TMemo> {
 public:
  using TvxInnerMemoHelperOf<TMemo>::TvxInnerMemoHelperOf;
  ~TvxCustomInnerMemoHelper() override;

  String GetText() override;
  int GetSelStart() override;
  int GetSelLength() override;
};

// What the memo editor asks of its native memo, whichever system control
// that is: scrolling as the container's bars ask, and whether it is taking
// Escape.
class TvxInnerMemoAccess {
 public:
  // Scrolls as the container's scroll bar asks; position becomes the
  // native bar's position.
  virtual void ScrollWithBar(TScrollBarKind kind, TScrollCode code, int& position, HWND bar) = 0;
  // Escape is going through the control's key handling.
  virtual bool ProcessingEscape() const = 0;

 protected:
  ~TvxInnerMemoAccess() = default;
};

// The native memo inside a memo editor, over the platform's multi-line
// edit or rich edit. It draws no frame and no background of its own; its
// scroll bars stay part of its window but the container's bars are drawn
// over them. Keys, the wheel, focus and the mouse reach the editor through
// the container's inner-control link. The class that makes it gives it its
// helper.
template <class TPlatformMemo>
class TvxInnerMemoControl : public TPlatformMemo,
                            public IvxContainerInnerControl,
                            public IvxInnerEditProvider,
                            public IvxBorderPaintQuery,
                            public IActionTarget,
                            public TvxInnerMemoAccess {
 public:
  explicit TvxInnerMemoControl(TComponent* owner);
  ~TvxInnerMemoControl() override;

  TWinControl* GetControl() override { return this; }
  TWinControl* GetControlContainer() override;
  IvxCustomInnerEdit* GetHelper() override { return helper_.get(); }
  IvxInnerMemo* Memo() { return helper_.get(); }
  // IvxBorderPaintQuery: painted as a background, the memo has no edge.
  bool DrawsBorder() override { return false; }

  void SetBounds(int left, int top, int width, int height) override;
  void Dispatch(TMessage& message) override;
  // An action the memo itself does not carry out goes to the editor's data
  // binding (a data set's action on the bound field).
  bool ExecuteAction(TBasicAction* action) override;
  bool UpdateTargetAction(TBasicAction* action) override;
  // A drag over the lines is one over the memo editor, at the same place.
  void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
  void DragDrop(TObject* source, int x, int y) override;
  void ScrollWithBar(TScrollBarKind kind, TScrollCode code, int& position, HWND bar) override;
  bool ProcessingEscape() const override { return processingEscape_; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // The platform's window creation, which CreateWnd runs with the text
  // setting counted as the memo's own.
  virtual void CreatePlatformWnd() { TPlatformMemo::CreateWnd(); }
  // The lines the editor reads and writes the text through.
  virtual TStrings* InnerLines() { return this->Lines(); }
  // The selected text, as the control counts its characters.
  virtual String SelectedText() { return this->SelText(); }
  // The text of the lines, set for the editor (its edit value shown).
  virtual void SetLinesText(const String& text) { InnerLines()->SetText(text); }
  // The index of the character nearest to client point p.
  virtual int CharIndexAt(TPoint p);
  // The memo editor around this memo, nullptr without one or while it goes.
  TvxCustomMemo* MemoContainer() const;
  // After the window is made: the text set again through the lines.
  virtual void TextAgainThroughLines();
  // After the native control took a key down that the editor left it;
  // before: the text and selection before the key.
  virtual void NativeKeyDownDone(TMessage& m, const TvxCustomInnerTextEditPrevState& before);
  // The editor zeroed the key the control has now.
  bool KeyConsumed() const { return keyConsumed_; }
  // Asks the editor's leave to change the text (true without an editor).
  bool EditPermitted();
  TvxCustomEdit* Container() const { return container_; }

  std::unique_ptr<TvxInnerMemoHelperOf<TPlatformMemo>> helper_;
  // The selection-change event the helper reads and writes, which each
  // kind of native memo fires and names in its own way.
  TNotifyEvent onSelectionChange_;

 private:
  friend class TvxInnerMemoHelperOf<TPlatformMemo>;
  friend class TvxInnerEditAdapter<TvxInnerMemoControl<TPlatformMemo>, IvxInnerMemo>;
  void SyncContainerScrollBars();
  void WMEraseBkgnd(TMessage& m);
  void WMSetFont(TMessage& m);
  void WMSetText(TMessage& m);
  void WMImeComposition(TMessage& m);
  void WMKeyDown(TMessage& m);
  void CNKeyDown(TMessage& m);
  void EMReplaceSel(TMessage& m);

  TvxCustomEdit* container_ = nullptr;
  // Raised while the memo sets its own text: no echo to the edit value.
  int internalTextSetting_ = 0;
  bool keyConsumed_ = false;
  bool processingEscape_ = false;
  // Above 0, SetBounds leaves the window where it is.
  int boundsLock_ = 0;
};

// The native memo inside a memo editor: the system's multi-line edit.
class TvxCustomInnerMemo : public TvxInnerMemoControl<TMemo> {
 public:
  explicit TvxCustomInnerMemo(TComponent* owner);
  ~TvxCustomInnerMemo() override;
  const char* ClassName() const override { return "TvxCustomInnerMemo"; }
  void Dispatch(TMessage& message) override;

  // Fires after EM_SETSEL has set the selection.
  TNotifyEvent& OnSelChange = onSelectionChange_;

 private:
  void EMSetSel(TMessage& m);
};

// The base of the memo editors.
class TvxCustomMemo : public TvxCustomTextEdit {
 public:
  explicit TvxCustomMemo(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  static TvxCustomEditClass ClassInfo();

  TvxCustomMemoProperties* GetActiveProperties() {
    return static_cast<TvxCustomMemoProperties*>(ResolveActiveProperties());
  }
  TvxCustomMemoProperties* Properties() const {
    return static_cast<TvxCustomMemoProperties*>(TvxCustomEdit::Properties());
  }
  IvxInnerMemo* QueryInnerMemo() const { return dynamic_cast<IvxInnerMemo*>(InnerEdit()); }
  // The native memo's lines.
  TStrings* Lines() const;
  void SetLines(const TStrings& value) { Lines()->Assign(&value); }

  bool HasTextArea() override { return true; }
  bool IsAutoSizeActive() override;
  // In place, or taking tabs: either way Tab stays in the memo.
  bool IsInplaceMode() override;
  // Enter with WantReturns or Ctrl; Tab with tab or WantTabs.
  bool WantsSpecialKey(uint16_t key, TShiftState shift, bool tab);
  bool HasBuiltInScrollBars() override;
  bool CanScrollWithoutBars(TvxDirection direction) override {
    return direction == dirUp || direction == dirDown;
  }
  void ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) override;
  void Dispatch(TMessage& message) override;
  // The native memo takes the text in place of the selection. Focused,
  // the maximum length counts only the text before the selection and the
  // text inserted: what follows the selection is no part of it.
  void InsertTextAtCaret(const String& text) override;
  void ApplyTypedText(const String& text, bool post) override;

 protected:
  // Enabled or disabled, or with another font, the scroll bars follow the
  // native memo's at once.
  void HandleEnabledChange() override;
  void FontPropertyChanged() override;
  void FilterInnerControlMessage(TvxInnerMessage& message) override;
  LRESULT InnerDialogCodes(TWinControl* inner, LRESULT own) override;
  bool InnerTypesTab(TWinControl* inner) override;
  bool IsActivationKeyForwarded(char key) override { return key != '\r'; }
  // Embedded, the Enter that makes a new line stays in the memo: the host
  // never hears it.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // Embedded, the text editor drops Enter's character; a memo that takes
  // Enter as a new line keeps it.
  void HandleEditKeyPress(char& key) override;
  bool IsEditingKey(uint16_t key, TShiftState shift) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandlePropertiesChange(TObject* sender) override;
  void HandleInnerEditChange(TObject* sender) override;
  // With the editor's leave while it has the focus, the native memo
  // deletes the selection.
  void ClearSelectedText() override;
  void CutSelectionToClipboard() override;
  void PlaceInnerEdit() override { TvxCustomEditContainer::AlignInnerControl(); }
  // The scroll bars stand over the native memo's: they take no room.
  void FillViewDataParams(TvxCustomEditViewData& data) override;

 private:
  template <class>
  friend class TvxInnerMemoControl;
  // After a move, a new frame or new system settings: the scroll bars
  // follow once the messages of the moment are through.
  void RefreshAfter(TMessage& m);
  void WMCommandScrolled(TMessage& m);
  void InnerReplaceSel(TvxInnerMessage& m);
  void InnerNCPaintWithoutBars(TvxInnerMessage& m);
  void PaintNativeBarsCorner(HWND window);
  bool scrollBarsConfigured_ = false;
  // Text typed from elsewhere (ApplyTypedText) is being put in.
  bool applyingTypedText_ = false;
  int lastVertPosition_ = 0;
};

// The published memo.
class TvxMemo : public TvxCustomMemo {
 public:
  explicit TvxMemo(TComponent* owner, bool inplace = false) : TvxCustomMemo(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxMemoProperties* Properties() const { return static_cast<TvxMemoProperties*>(TvxCustomEdit::Properties()); }
};

// A memo in a filter row: the text editor's way, with only the operators
// that suit long text.
class TvxFilterMemoHelper : public TvxFilterTextEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass, bool) const override { return 0x0780; }
};

// The memo's module: its properties in the properties, streaming and
// filter-helper registries.
void vxMemoInitialize();
void vxMemoFinalize();
