// The drop-down editor: a masked editor with a drop-down button and a popup
// window. It runs the whole popup cycle: opening by the button, a key, a
// click or typing; placing the popup under the edit; the events of the
// cycle in their order; closing with a reason (vxDropDownEditRules.h);
// taking the popup's choice as the value and posting it. What the popup
// shows is the descendants' (the combo box's list, the popup edit's
// control).
#pragma once

#include <memory>

#include "editors/vxDropDownEditRules.h"
#include "editors/vxEditPopup.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxTextEditView.h"

class TvxCustomDropDownEdit;

using TvxEditPopupWindowClass = std::unique_ptr<TvxCustomEditPopupWindow> (*)(TvxCustomDropDownEdit* edit);

// The popup settings of a drop-down editor and the events of its cycle.
class TvxCustomDropDownEditProperties : public TvxCustomMaskEditProperties {
 public:
  explicit TvxCustomDropDownEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();

  // From other drop-down properties: the text settings, then the popup
  // settings and the events (not the finalising one), in one bracket.
  void Assign(const TPersistent* source) override;

  // The glyph of the glyph button; nil beyond the buttons. A glyph makes
  // the button a glyph button, none a drop-down button again.
  TBitmap* GetButtonGlyph();
  void SetButtonGlyph(const TBitmap* value);
  // Makes the button at index the glyph button, the glyph moving with it.
  void MoveButtonGlyph(int index);
  int GlyphButtonIndex() const { return glyphButtonIndex_; }
  bool ImmediateDropDown() const { return immediateDropDown_; }
  void SetImmediateDropDown(bool value) { immediateDropDown_ = value; }
  bool ImmediatePopup() const { return immediatePopup_; }
  void SetImmediatePopup(bool value) { immediatePopup_ = value; }
  bool DropDownButtonStaysPressed() const { return buttonStaysPressed_; }
  void SetDropDownButtonStaysPressed(bool value) { SetAndSignal(buttonStaysPressed_, value); }
  bool PopupAutoSize() const { return popupAutoSize_; }
  void SetPopupAutoSize(bool value) { popupAutoSize_ = value; }
  bool PopupClientEdge() const { return popupClientEdge_; }
  void SetPopupClientEdge(bool value) { SetAndSignal(popupClientEdge_, value); }
  TAlignment GetPopupAlignment() const;
  void SetPopupAlignment(TAlignment value);
  int PopupHeight() const { return popupHeight_; }
  void SetPopupHeight(int value) { popupHeight_ = vxLimitPopupHeight(value, popupMinHeight_); }
  int PopupMinHeight() const { return popupMinHeight_; }
  void SetPopupMinHeight(int value);
  int PopupMinWidth() const { return popupMinWidth_; }
  void SetPopupMinWidth(int value);
  bool PopupSizeable() const { return popupSizeable_; }
  void SetPopupSizeable(bool value) { SetAndSignal(popupSizeable_, value); }
  bool PopupSysPanelStyle() const { return popupSysPanelStyle_; }
  void SetPopupSysPanelStyle(bool value) { SetAndSignal(popupSysPanelStyle_, value); }
  int PopupWidth() const { return popupWidth_; }
  void SetPopupWidth(int value) { popupWidth_ = vxLimitPopupWidth(value, popupMinWidth_); }
  bool PostPopupValueOnTab() const { return postPopupValueOnTab_; }
  void SetPostPopupValueOnTab(bool value) { postPopupValueOnTab_ = value; }
  TvxPopupWindowDirection PopupDirection() const { return direction_; }
  TvxPopupWindowAlignment PopupHorzAlignment() const { return horzAlignment_; }
  TvxPopupWindowAlignment PopupVertAlignment() const { return vertAlignment_; }

  // --- What a drop-down editor class answers ---
  virtual int GetDropDownButtonIndex() { return 0; }
  virtual bool IsDropDownOnClick() { return false; }
  virtual bool PopupSetsEditValue() { return false; }
  virtual TvxEditPopupWindowClass GetPopupWindowClass();
  virtual bool CanShrinkPopupToFit() { return true; }
  virtual bool PopupCapturesFocus() { return false; }
  bool HasPopup() override { return true; }
  TvxCustomEditClass GetEditControlClass() override;
  TvxCustomEditViewDataClass GetViewDataClass() override;

  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCloseUp;
  // At the end of every popup cycle.
  TNotifyEvent OnFinalizePopup;
  TNotifyEvent OnInitPopup;
  TNotifyEvent OnPopup;

 protected:
  void FirePropertiesChanged() override;

 private:
  template <typename T>
  void SetAndSignal(T& field, T value) {
    if (field == value) return;
    field = value;
    SignalChange();
  }
  // The glyph button's kind follows whether it has a glyph.
  void ApplyGlyphButtonKind();
  TvxEditButton* GlyphButton();

  int glyphButtonIndex_ = 0;
  // What the glyph button is without a glyph.
  TvxEditButtonKind glyphButtonPlainKind_ = bkDown;
  bool immediateDropDown_ = true;
  bool immediatePopup_ = false;
  bool buttonStaysPressed_ = false;
  bool popupAutoSize_ = true;
  bool popupClientEdge_ = false;
  TvxPopupWindowDirection direction_ = pwdVertical;
  int popupHeight_ = 0;
  TvxPopupWindowAlignment horzAlignment_ = pwaStart;
  int popupMinHeight_ = 0;
  int popupMinWidth_ = 0;
  bool popupSizeable_ = false;
  bool popupSysPanelStyle_ = false;
  TvxPopupWindowAlignment vertAlignment_ = pwaEnd;
  int popupWidth_ = 0;
  bool postPopupValueOnTab_ = false;
};

// The glyph of the glyph button as the drop-down editors' properties
// publish it: stored while it holds an image.
TPropInfo vxButtonGlyphProperty();


// The layout of a drop-down editor: its drop-down button shown pressed
// while the popup is open, and not pressed again by the click that closed
// it; a focused fixed list shows its text on the selection bar while
// closed.
class TvxCustomDropDownEditViewData : public TvxCustomTextEditViewData {
 public:
  using TvxCustomTextEditViewData::TvxCustomTextEditViewData;
  const char* ClassName() const override { return "TvxCustomDropDownEditViewData"; }

  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  bool CanPressButton(TvxCustomEditViewInfo& viewInfo, int index) override;
  bool IsButtonShownPressed(TvxCustomEditViewInfo& viewInfo, int index) override;
  // A themed fixed list is painted as a whole button: disabled, pressed
  // while open, hot, else normal.
  int GetPaintState() override;
  // The properties the view data lays out for.
  TvxCustomDropDownEditProperties* GetEditProperties() const {
    return static_cast<TvxCustomDropDownEditProperties*>(Properties());
  }

  // What the editor knows: its popup is open; the mouse was over the
  // editor while it was (the press that closes it must not open it again).
  bool PopupOpen = false;
  bool HotWhileOpen = false;
  // The drop-down button is drawn pressed while the popup is open.
  bool ButtonStaysPressed = false;

 private:
  bool IsDropDownButton(TvxCustomEditViewInfo& viewInfo, int index);
};

// What an in-place drop-down editor keeps between its activations: the
// size the user gave its popup.
class TvxCustomDropDownEditData : public TvxCustomEditData {
 public:
  using TvxCustomEditData::TvxCustomEditData;
  bool PopupSizeKept = false;
  TSize PopupSize;
};

// Asks a drop-down editor to bring its open list to its text.
constexpr UINT VXM_SYNCLOOKUP = 0x8097;

// The look-and-feel of the controls in a drop-down editor's popup (a combo
// box's list, a shell tree): its kind, native flag and skin name are always
// the ones the editor is drawn with. The editor owns it.
class TvxEditPopupControlLookAndFeel : public TvxLookAndFeel {
 public:
  explicit TvxEditPopupControlLookAndFeel(TvxCustomDropDownEdit* edit);
  const char* ClassName() const override { return "TvxEditPopupControlLookAndFeel"; }
  TvxCustomDropDownEdit* Edit() const { return edit_; }
  // The values the editor gives now against the current ones: a
  // difference reaches the followers and OnChanged.
  void SyncWithOwner();

 protected:
  // In place the kind of the editor's style; else the kind its first
  // button is drawn in.
  TvxLookAndFeelKind EffectiveKind() const override;
  // Whether the editor is drawn in the system's visual style.
  bool EffectiveNativeStyle() const override;
  // The skin of the editor's style.
  TvdSkinName EffectiveSkinName() const override;

 private:
  TvxCustomDropDownEdit* edit_;
};

// The base of every drop-down editor. The popup window exists from the
// end of the edit's construction (made by new, the new-expression ends it;
// made otherwise, the published class's constructor does, through
// Constructed); its cycle runs from PreparePopup (OnInitPopup) to
// FinishPopup (the finalising event).
class TvxCustomDropDownEdit : public TvxCustomMaskEdit {
 public:
  TvxCustomDropDownEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace = false);
  ~TvxCustomDropDownEdit() override;
  static TvxCustomEditClass ClassInfo();
  void Dispatch(TMessage& message) override;

  TvxCustomDropDownEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomDropDownEditProperties*>(ResolveActiveProperties());
  }
  TvxCustomDropDownEditProperties* GetOwnProperties() const {
    return static_cast<TvxCustomDropDownEditProperties*>(Properties());
  }
  // Made through CreatePopupWindow as the editor's construction ends, when
  // the whole editor answers (a descendant's override takes part). None
  // while designing.
  TvxCustomEditPopupWindow* PopupWindow() const { return popup_.get(); }
  // The look-and-feel the popup's controls follow; made right after the
  // popup window, none before.
  TvxEditPopupControlLookAndFeel* PopupLookAndFeel() const { return popupLookAndFeel_.get(); }
  // Open: the popup window is among the open popups.
  bool PopupVisible() const { return popup_ && popup_->IsOpen(); }
  // Opens (asynchronously: the window shows when its show request
  // arrives) or closes with reason 0.
  void SetPopupVisible(bool value);
  // The reason of the last closing; 0 again when the popup shows.
  TvxPopupCloseReason CloseReason() const { return closeReason_; }
  // The editor's rectangle the popup opens against (parent coordinates):
  // in place, the content rectangle a host gave the editor, if any.
  TRect GetPopupScreenRect();
  // True while the popup's show request is queued.
  bool IsShowRequestQueued();
  // A list that opens under the pointer, or whose item the program set,
  // lets the next pointer move over it pass without selecting.
  bool SkipNextListMouseMove() const { return skipNextListMouseMove_; }
  void SetSkipNextListMouseMove(bool value) { skipNextListMouseMove_ = value; }
  // The popup is open and the mouse has been over the editor since; it
  // stays set through the press that closed the popup.
  bool HotWhileOpen() const { return hotWhileOpen_; }
  bool IsOwnPopupVisible() override { return PopupVisible(); }
  // An editor whose popup is open counts as focused, wherever the keyboard
  // focus went.
  bool Focused() override { return TvxCustomMaskEdit::Focused() || PopupVisible(); }
  // The style values of the buttons and the popup (10 to 13) are stored.
  TvxContainerStyleValues GetUnsupportedStyleValues() override {
    return TvxCustomMaskEdit::GetUnsupportedStyleValues() & ~TvxContainerStyleValues(0x3C00);
  }

  // In place: ImmediatePopup opens the popup at once; a popup that takes
  // the focus gets the activating key; the popup size the user gave is
  // kept in the edit data.
  void ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) override;
  void ActivateInplaceByKey(char key, std::unique_ptr<TvxCustomEditData>& data) override;
  void ActivateInplaceByMouse(TShiftState shift, int x, int y, std::unique_ptr<TvxCustomEditData>& data) override;
  bool ValidateInplaceEdit() override;
  void FillViewDataParams(TvxCustomEditViewData& data) override;
  bool RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) override;
  // Whether a click or a character in the text may open the popup.
  virtual bool CanTextEditOpenPopup() { return true; }
  // In place, and also while open with PostPopupValueOnTab (the native
  // edit then asks for Tab).
  bool IsInplaceMode() override;
  // The click key; in place with the popup open also Alt or Ctrl held, or
  // a key that types no character.
  bool IsDefaultButtonShortCut(uint16_t key, TShiftState shift) override;
  // With a window, the popup's controls take the look anew.
  void ApplyStyleToControl(TObject* sender) override;

 protected:
  virtual bool CanShowPopup() { return false; }
  virtual void ClosePopup(TvxPopupCloseReason reason);
  virtual void CreatePopupWindow();
  virtual void FireCloseUp();
  virtual void FinishPopup();
  // Its window ends the cycle when a show request finds the editor hidden.
  friend class TvxCustomEditPopupWindow;
  virtual void PreparePopup();
  virtual void FirePopup();
  virtual void OpenPopup();
  // A slot for descendants; nothing happens here.
  virtual void PopupHook() {}
  virtual TWinControl* GetPopupFocusControl();
  // The client size the popup's content asks for.
  virtual TSize CalculatePopupSize() = 0;
  virtual void AttachLookupToPopup();
  virtual void ApplyPopupWindowSettings();
  // The popup's look-and-feel changed (changed: its mask of values).
  virtual void PopupLookAndFeelChanged(TvxLookAndFeel* sender, TvxLookAndFeelValues changed) {}
  // Lays the content out in the popup's client rectangle.
  virtual void SetLookupClientRect(const TRect& rect);
  virtual void PositionPopupWindow();
  virtual void StorePopupSize();
  // The popup window's events, in the order it fires them.
  virtual void PopupWindowShowing(TObject* sender) {}
  virtual void PopupWindowShown(TObject* sender);
  virtual void PopupWindowClosing(TObject* sender) {}
  virtual void PopupWindowClosed(TObject* sender);
  // The close button and the modal results ask OnCloseQuery first.
  virtual void PopupWindowCloseQuery(TvxCustomEditPopupWindow* sender, int reason);

  bool CanNavigateLookup(int kind) override;
  // An open list takes the wheel.
  bool HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  std::unique_ptr<TvxCustomEditData> CreateEditData() override;
  void HandleEditDataCleared() override;
  bool IsActivationKeyForwarded(char key) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  void HandleEditKeyPress(char& key) override;
  void BeforeTabNavigation(TShiftState shift) override;
  void HandleButtonDown(int index) override;
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandlePropertiesChange(TObject* sender) override;
  void FocusStateChanged() override;
  // The popup closes before the editor is dragged away to be docked.
  void HandleStartDock(const TDragDockObject& dragObject) override;
  void DoExit() override;
  // A paste that changes the text of a closed editor opens the popup.
  void PasteClipboardText() override;
  // The lookup's list is made in the popup with the editor's window.
  void CreateWindowHandle(const TCreateParams& params) override;
  void ReleaseWindow() override;
  // The first steps of freeing the editor, while it is whole: its lookup
  // lets its visual area go, it is marked destroying, and a show request
  // still queued ends its popup cycle (the closing events fire).
  void BeforeDestruction() override;
  // The last step of making the editor: unless designing, its popup window.
  void ConstructionEnded() override;

  // Runs change on the lookup with value changes locked; a changed key,
  // when reportable, is the user's modification.
  void ChangeLookupKey(const std::function<void(IvxTextEditLookupData*)>& change, bool reportable);

  // Fires event of the own properties, then of the repository item's.
  template <class Member, class... Args>
  void FireOnBoth(Member event, Args&&... args);

  bool popupCycleActive_ = false;
  bool userResized_ = false;
  bool skipNextListMouseMove_ = false;
  bool hotWhileOpen_ = false;
  bool activatingByMouse_ = false;
  TvxPopupCloseReason closeReason_ = pcrOther;

 private:
  // The in-place data, while there is one.
  TvxCustomDropDownEditData* DropDownEditData();
  // The parent form's translucency and transparent colour, onto the popup.
  void CopyParentFormLayering();
  // Whether the hot-while-open flag changed.
  bool UpdateHotWhileOpenFlag(bool mouseEvent, TShiftState shift);
  // Removes a show request still queued; true when there was one.
  bool DropQueuedShow();
  // Drops a show request still queued; the cycle it began ends.
  void DrainPendingShow();
  // Takes the popup's list choice as the value, for the reasons that take it.
  void TakePopupChoice(TvxPopupCloseReason reason);
  // VXM_SYNCLOOKUP: the open list follows the text after a paste.
  void SyncLookupAfterTyping(TMessage& message);
  void HandleBiDiModeChanged(TMessage& message);
  // No hint over an editor whose popup is open.
  void HandleHintShow(TMessage& message);
  bool HasPopupLookup();

  std::unique_ptr<TvxCustomEditPopupWindow> popup_;
  std::unique_ptr<TvxEditPopupControlLookAndFeel> popupLookAndFeel_;
};

template <class Member, class... Args>
void TvxCustomDropDownEdit::FireOnBoth(Member event, Args&&... args) {
  TvxCustomDropDownEditProperties* own = GetOwnProperties();
  if (own->*event) (own->*event)(args...);
  TvxCustomDropDownEditProperties* active = GetActiveProperties();
  if (active != own && active->*event) (active->*event)(args...);
}

// The drop-down editor's native edit: it shows no hint while the popup is
// open.
class TvxCustomDropDownInnerEdit : public TvxCustomInnerTextEdit {
 public:
  using TvxCustomInnerTextEdit::TvxCustomInnerTextEdit;
  const char* ClassName() const override { return "TvxCustomDropDownInnerEdit"; }
  void Dispatch(TMessage& message) override;

 private:
  void CMHintShow(TMessage& m);
};

// How a filter row types a value with a drop-down editor: as a masked
// editor that keeps its buttons (the drop-down button opens the list).
// The value type alone decides whether the like-type operators apply, as
// for a plain text: a drop-down list in a filter row is rarely masked.
class TvxFilterDropDownEditHelper : public TvxFilterMaskEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo();
  bool KeepsEditButtons() const override { return true; }
  TvxFilterOperators GetAllowedFilterOperators(TvxValueTypeClass type, bool extended) const override {
    return TvxCustomFilterEditHelper::GetAllowedFilterOperators(type, extended);
  }
  // The kind of filter input: 1, a value picked or typed over a list.
  int GetFilterKind() const { return 1; }
};
