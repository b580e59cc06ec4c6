// The rich-text editor: a memo whose inner control is the system's rich
// edit. Its edit value is the document as rich text (RTF), or plain text
// in memo mode or plain-text mode; it offers its own context menu, and an
// in-place cell that is not being edited paints an off-screen rendering of
// the rich text.
//
// TvxRichInnerEdit is the memo's inner control over a rich-edit window
// class (platform/ui/RichEdit.h finds it); its lines, TvxRichEditStrings,
// carry the text in and out through the rich-edit stream messages. Two
// hidden rich edits of the module convert rich text to plain text and
// render it off screen. The rules on text alone are vxRichEditRules.h.
#pragma once

#include <richole.h>
#include <wrl/client.h>

#include <memory>
#include <utility>
#include <vector>

#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRichEditRules.h"
#include "platform/Conversion.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"

class TvxRichInnerEdit;
class TvxCustomRichEdit;
class TvxCustomRichEditProperties;

using TvxRichEditClass = TRichEditClass;

using TvxQueryInsertObjectEvent = std::function<void(TObject* sender, bool& allow, const GUID& classId)>;
using TvxProtectChangeEvent = std::function<void(TObject* sender, int start, int end, bool& allowChange)>;
using TvxResizeRequestEvent = std::function<void(TObject* sender, const TRect& rect)>;
using TvxSaveClipboardEvent = std::function<void(TObject* sender, int objects, int characters, bool& save)>;
using TvxURLClickEvent = std::function<void(TObject* sender, const String& url, TMouseButton button)>;
using TvxURLMoveEvent = std::function<void(TObject* sender, const String& url)>;

// The lines of a rich inner edit. The text goes in and out as a stream:
// rich text, or plain text in memo or plain-text mode, as the stream modes
// say; rich text that does not parse loads as plain text.
class TvxRichEditStrings : public TStrings {
 public:
  explicit TvxRichEditStrings(TvxRichInnerEdit* edit) : edit_(edit) {}

  // A line as the control holds it, cut at vxRichEditLineLimit characters,
  // without its break.
  String Get(int index) const override;
  // The control's lines, less a last empty one.
  int GetCount() const override;
  void Put(int index, const String& s) override;
  // At index 0 to Count (another index does nothing): the text and a line
  // break before the line, or after the last line. Raises EOutOfResources
  // "RichEdit line insertion error" when the text lands elsewhere.
  void Insert(int index, const String& s) override;
  void Delete(int index) override;
  void Clear() override;
  // The lines go in without reporting each move of the selection.
  void AddStrings(const TStrings& strings) override;
  // "\r" for a control of version 200, "\r\n" for version 100.
  String GetLineBreak() const;

  // Replaces the text by the stream's from its position on. Raises
  // EOutOfResources "Failed to Load Stream".
  void LoadFromStream(TStream& stream) override;
  // Raises EOutOfResources "Failed to Save Stream".
  void SaveToStream(TStream& stream) override;
  // The same with explicit stream modes in place of the edit's.
  void LoadFromStream(TStream& stream, TvxRichEditStreamModes modes);
  void SaveToStream(TStream& stream, TvxRichEditStreamModes modes);
  // The file goes through the converter of its extension
  // (SelectConverter).
  void LoadFromFile(const String& fileName) override;
  void SaveToFile(const String& fileName) override;
  // Makes the converter of the file name's extension the current one: the
  // class registered for the extension (vxRegisterConversionFormat), else
  // the plain-text class. A converter of that class already held is kept.
  void SelectConverter(const String& fileName);
  // The current converter: none before the first file.
  TConversion* Converter() const { return converter_.get(); }

  // Replaces the content by text: rich text when it parses as such, or
  // plain text (in memo mode always).
  void LoadText(std::string_view text);

  // The stream format of the last load (SF_TEXT before any).
  uint32_t LastLoadFormat() const { return lastLoadFormat_; }

 protected:
  String GetTextStr() const override;
  // The editor's text (LoadText without an editor).
  void SetTextStr(std::string_view text) override;

 private:
  // The converter a transfer goes through: the current one while a file
  // is read or written; other streams pass unchanged.
  TConversion* TransferConverter() const { return fileTransfer_ ? converter_.get() : nullptr; }

  TvxRichInnerEdit* edit_;
  uint32_t lastLoadFormat_ = vxSF_TEXT;
  std::unique_ptr<TConversion> converter_;
  const TConversionClass* converterClass_ = nullptr;
  bool fileTransfer_ = false;
};

// Adds a converter class for the files of an extension (without its dot,
// any case), before those known: "txt" and "rtf", both passing the bytes
// unchanged. Those added are forgotten at module end.
void vxRegisterConversionFormat(const String& extension, const TConversionClass* conversionClass);

// The rich inner edit's side of embedded objects: the rich edit asks it for
// storage, whether an object may be inserted, the in-place frame of the
// form, drop effects and the context menu. Counted: the rich edit window
// holds it too; once its inner edit is gone it answers E_NOTIMPL.
class TvxRichEditOleCallback final : public IRichEditOleCallback {
 public:
  explicit TvxRichEditOleCallback(TvxRichInnerEdit* edit) : edit_(edit) {}
  // The inner edit goes: the frame is let go, and no method reaches it.
  void Detach();
  // The form's frame and document interfaces, taken when the inner edit is
  // on a form and allows objects; the frame is the main form's for an MDI
  // child.
  void PrepareFrame();
  // Drops the frame and document interfaces and the accelerators.
  void ReleaseFrame();
  IOleInPlaceFrame* Frame() const { return frame_.Get(); }
  // The shortcuts of the frame form's menu (its groups 0, 2 and 4) that an
  // object active in place shares, made at the first request.
  HACCEL Accelerators() const { return accelerators_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE* storage) override;
  HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                                              LPOLEINPLACEFRAMEINFO frameInfo) override;
  HRESULT STDMETHODCALLTYPE ShowContainerUI(BOOL show) override;
  HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID classId, LPSTORAGE storage, LONG position) override;
  HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT object) override;
  HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format, DWORD operation, BOOL really,
                                            HGLOBAL metaPicture) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override;
  HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE* range, DWORD operation, LPDATAOBJECT* data) override;
  HRESULT STDMETHODCALLTYPE GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) override;
  HRESULT STDMETHODCALLTYPE GetContextMenu(WORD selectionType, LPOLEOBJECT object, CHARRANGE* range,
                                           HMENU* menu) override;

 private:
  LONG references_ = 1;
  TvxRichInnerEdit* edit_;
  Microsoft::WRL::ComPtr<IOleInPlaceFrame> frame_;
  Microsoft::WRL::ComPtr<IOleInPlaceUIWindow> document_;
  TCustomForm* frameForm_ = nullptr;
  HACCEL accelerators_ = nullptr;
  int acceleratorCount_ = 0;
};

// The most characters a line of TvxRichEditStrings reads.
constexpr int vxRichEditLineLimit = 4096;

extern template class TvxInnerMemoHelperOf<TRichEdit>;
extern template class TvxInnerMemoControl<TRichEdit>;

// The rich inner edit's side for its editor: the memo's helper over the
// rich edit. Made, it leaves the edit with neither plain-text streams nor
// word wrap until the editor's properties say otherwise.
class TvxRichInnerEditHelper : public TvxInnerMemoHelperOf<TRichEdit> {
 public:
  explicit TvxRichInnerEditHelper(TvxRichInnerEdit* edit);
  ~TvxRichInnerEditHelper() override;
};

// The rich edit inside a rich editor (or, without a container, one of the
// module's hidden helpers).
class TvxRichInnerEdit : public TvxInnerMemoControl<TRichEdit> {
  using Inherited = TvxInnerMemoControl<TRichEdit>;

 public:
  explicit TvxRichInnerEdit(TComponent* owner);
  ~TvxRichInnerEdit() override;
  const char* ClassName() const override { return "TvxRichInnerEdit"; }
  TvxRichInnerEditHelper* Helper() const { return static_cast<TvxRichInnerEditHelper*>(helper_.get()); }

  TvxRichEditStrings* RichLines() { return &lines_; }
  // Each of these remakes the window when it changes.
  bool AllowObjects() const { return allowObjects_; }
  void SetAllowObjects(bool value);
  bool AutoURLDetect() const { return autoURLDetect_; }
  void SetAutoURLDetect(bool value);
  bool MemoMode() const { return memoMode_; }
  void SetMemoMode(bool value);
  TvxRichEditClass RichEditClass() const { return richEditClass_; }
  void SetRichEditClass(TvxRichEditClass value);
  bool SelectionBar() const { return selectionBar_; }
  void SetSelectionBar(bool value);
  // False: the scroll bars stay, disabled, where there is nothing to
  // scroll. Remakes the window when it changes.
  bool HideScrollBars() const { return hideScrollBars_; }
  void SetHideScrollBars(bool value);
  // The horizontal alignment of a rich edit without an editor (the paint
  // helper); inside an editor the editor's properties give it. Remakes the
  // window when it changes.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // Streams carry plain text (the control may still hold formatting).
  bool PlainText() const { return plainText_; }
  void SetPlainText(bool value) { plainText_ = value; }
  TvxRichEditStreamModes StreamModes() const { return streamModes_; }
  void SetStreamModes(TvxRichEditStreamModes value) { streamModes_ = value; }
  // 100 or 200, of the window class in use; 0 before the first window.
  int Version() const { return version_; }
  // The left button was pressed in the control and is not yet released.
  bool LeftButtonDown() const { return leftButtonDown_; }
  // Streams carry plain text: memo mode or plain-text mode.
  bool StreamsPlainText() const { return memoMode_ || plainText_; }

  // The window's embedded objects, while AllowObjects is on and the window
  // exists.
  IRichEditOle* RichEditOle() const { return richEditOle_.Get(); }
  IRichEditOleCallback* OleCallback() const { return oleCallback_; }
  // Closes every embedded object without saving, last to first, the one
  // active in place first deactivated.
  void CloseOleObjects();

  // The selection as the control holds it.
  virtual CHARRANGE GetSelectionRange();
  bool CanRedo();
  void Redo();
  void Undo();
  int LineCount();
  int LineStart(int line);
  // 0 for a line that does not exist.
  int LineLength(int line);
  String TextRange(int start, int end);

  TvxQueryInsertObjectEvent OnQueryInsertObject;
  TvxURLClickEvent OnURLClick;
  TvxURLMoveEvent OnURLMove;
  // Fires when the control reports that its selection changed
  // (EN_SELCHANGE).
  TNotifyEvent& OnSelectionChange = onSelectionChange_;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  // The newest window class the system knows from RichEditClass down;
  // version becomes its own. Raises EvxEditError "Cannot load a RichEdit
  // library" when none is found.
  void CreateRichEditSubClass(TCreateParams& params, int& version) override;
  void CreateWnd() override;
  // The window alone: the content goes in and out by the stream modes
  // here.
  void CreatePlatformWnd() override { TCustomMemo::CreateWnd(); }
  // The content, formatting included, survives the window's re-creation.
  void DestroyWnd() override;
  TStrings* InnerLines() override { return &lines_; }
  void SetLinesText(const String& text) override { lines_.LoadText(text); }
  // The control's own: its positions count a paragraph break as one
  // character, its window text as two.
  String SelectedText() override;
  // The content comes back from what DestroyWnd kept, not through the
  // lines.
  void TextAgainThroughLines() override {}
  // The editor's bars follow the control, and a key that neither edits nor
  // moves the caret, and changed nothing, goes to the editor's host.
  void NativeKeyDownDone(TMessage& m, const TvxCustomInnerTextEditPrevState& before) override;
  // The rich edit takes the point by address.
  int CharIndexAt(TPoint p) override;

 private:
  friend class TvxRichEditStrings;
  friend class TvxRichEditOleCallback;
  friend void vxSetRichOleActive(TvxRichInnerEdit* edit, bool active);
  void AttachOle();
  void DetachOle();
  TvxCustomRichEdit* RichContainer() const;
  void SetAndRecreate(bool& field, bool value);
  void ApplyTextMode();
  void ApplyBackgroundColor();
  bool StreamIn(TStream& stream, uint32_t format, TConversion* converter = nullptr);
  bool StreamOut(TStream& stream, uint32_t format, TConversion* converter = nullptr);
  void WMSetText(TMessage& m);
  void WMSetFont(TMessage& m);
  void EMReplaceSel(TMessage& m);
  void CNKeyDownDone(TMessage& m);
  void WMEraseBkgnd(TMessage& m);
  void WMPaint(TMessage& m);
  void WMCut(TMessage& m);
  void WMPaste(TMessage& m);
  void WMTimer(TMessage& m);
  void WMMButtonDown(TMessage& m);
  void WMLButtonDown(TMessage& m);
  void WMLButtonReleased(TMessage& m);
  void EMSetCharFormat(TMessage& m);
  void EMSetParaFormat(TMessage& m);
  void EMExLineFromChar(TMessage& m);
  void EMLineLength(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMFontChanged(TMessage& m);
  void TakeFontAsDefault(HFONT font, TColor color);
  void CMDocWindowActivate(TMessage& m);
  void ENChange(TMessage& m);
  // The control's notifications, each in one entry of CNNotify's table.
  void CNNotify(TMessage& m);
  void NotifyLink(TMessage& m, bool wide);
  void NotifyMessageFilter(TMessage& m, bool wide);
  void NotifySelChange(TMessage& m, bool wide);
  void NotifyProtected(TMessage& m, bool wide);
  void NotifySaveClipboard(TMessage& m, bool wide);
  void NotifyRequestResize(TMessage& m, bool wide);
  void LinkPointedAt(const ENLINK& link);
  void LinkLeftPressed(const ENLINK& link);
  void LinkRightPressed(const ENLINK& link);
  void LinkLeftReleased(const ENLINK& link);
  void LinkRightReleased(const ENLINK& link);
  void PressLink(const ENLINK& link, bool right);
  void ReleaseLink(const ENLINK& link, bool right);
  // The editor around, while it neither goes nor loads.
  TvxCustomRichEdit* ActiveContainer() const;

  TvxRichEditStrings lines_{this};
  bool allowObjects_ = false;
  bool autoURLDetect_ = false;
  bool memoMode_ = false;
  bool selectionBar_ = false;
  bool hideScrollBars_ = true;
  TAlignment alignment_ = taLeftJustify;
  bool plainText_ = false;
  TvxRichEditClass richEditClass_ = recRichEdit20;
  TvxRichEditStreamModes streamModes_ = 0;
  int version_ = 0;
  bool leftButtonDown_ = false;
  // Version 200 is painting: its painting covers the background.
  bool painting_ = false;
  // The content while the window is remade.
  std::vector<uint8_t> saved_;
  // The document's colours shown in others that read on the background:
  // pairs of the colour shown and the document's own.
  std::vector<std::pair<COLORREF, COLORREF>> shownColors_;
  bool holdsSaved_ = false;
  // The link pressed last and the button: (-1, -1) when none.
  int linkStart_ = -1, linkEnd_ = -1;
  bool linkRightButton_ = false;
  Microsoft::WRL::ComPtr<IRichEditOle> richEditOle_;
  TvxRichEditOleCallback* oleCallback_;
};

// Makes the inner edit's embedded object the active one of its form
// (asking the editor whether its value may change) or lets it go;
// failures go to the application's exception handler.
void vxSetRichOleActive(TvxRichInnerEdit* edit, bool active);

// The rich editor's settings beyond the memo's.
class TvxCustomRichEditProperties : public TvxCustomMemoProperties {
 public:
  // The editor these properties make: TvxRichEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomRichEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  void Assign(const TPersistent* source) override;

  bool AllowObjects() const { return allowObjects_; }
  void SetAllowObjects(bool value) { SetAndSignal(allowObjects_, value); }
  bool AutoURLDetect() const { return autoURLDetect_; }
  void SetAutoURLDetect(bool value) { SetAndSignal(autoURLDetect_, value); }
  bool HideScrollBars() const { return hideScrollBars_; }
  void SetHideScrollBars(bool value) { SetAndSignal(hideScrollBars_, value); }
  bool MemoMode() const { return memoMode_; }
  void SetMemoMode(bool value) { SetAndSignal(memoMode_, value); }
  bool PlainText() const { return plainText_; }
  void SetPlainText(bool value) { SetAndSignal(plainText_, value); }
  TvxRichEditClass RichEditClass() const { return richEditClass_; }
  void SetRichEditClass(TvxRichEditClass value) { SetAndSignal(richEditClass_, value); }
  bool SelectionBar() const { return selectionBar_; }
  void SetSelectionBar(bool value) { SetAndSignal(selectionBar_, value); }
  TvxRichEditStreamModes StreamModes() const { return streamModes_; }
  void SetStreamModes(TvxRichEditStreamModes value) { SetAndSignal(streamModes_, value); }
  void SetOnQueryInsertObject(TvxQueryInsertObjectEvent handler);
  const TvxQueryInsertObjectEvent& OnQueryInsertObject() const { return onQueryInsertObject_; }

  TvxProtectChangeEvent OnProtectChange;
  TvxResizeRequestEvent OnResizeRequest;
  TvxSaveClipboardEvent OnSaveClipboard;
  TNotifyEvent OnSelectionChange;
  TvxURLClickEvent OnURLClick;
  TvxURLMoveEvent OnURLMove;

  bool SupportsValidation() override { return false; }
  bool CanRestoreValueOnEnter() override { return false; }
  uint16_t GetSupportedFeatures() override { return 0x16; }
  // Rich text shows as its plain text (unless the editor shows plain text
  // and keeps the markup), then as the memo's one line.
  String GetDisplayTextFor(const Variant& value, bool full, bool display) override;
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;

 private:
  template <typename T>
  void SetAndSignal(T& field, T value) {
    if (field == value) return;
    field = value;
    SignalChange();
  }

  bool allowObjects_ = false;
  bool autoURLDetect_ = false;
  bool hideScrollBars_ = true;
  bool memoMode_ = false;
  bool plainText_ = false;
  TvxRichEditClass richEditClass_ = recRichEdit20;
  bool selectionBar_ = false;
  TvxRichEditStreamModes streamModes_ = 0;
  TvxQueryInsertObjectEvent onQueryInsertObject_;
};

class TvxRichEditProperties : public TvxCustomRichEditProperties {
 public:
  explicit TvxRichEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomRichEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

// Measures the rich text's height where the width is given.
class TvxCustomRichEditViewData : public TvxCustomMemoViewData {
 public:
  using TvxCustomMemoViewData::TvxCustomMemoViewData;
  const char* ClassName() const override { return "TvxCustomRichEditViewData"; }
  void CalcContentSize(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                       TSize& size) override;
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
};

// Paints the rich text from an off-screen rendering, remade when dirty.
class TvxCustomRichEditViewInfo : public TvxCustomMemoViewInfo {
 public:
  ~TvxCustomRichEditViewInfo() override;
  void DrawTextContent(TvxCanvas* canvas) override;
  // The rendering shows no finer change: any change repaints the whole
  // editor (a host that paints the cell repaints all of it).
  std::unique_ptr<TvxRegion> ChangedRegionSince(const TvxContainerViewInfo& previous) override;
  // A standalone editor's themed frame is the theme's plain edit
  // background over the whole bounds, whatever the editor's state.
  void DrawNativeFrame(TvxCanvas* canvas, bool fill, int frameKind, HBRUSH brush) override;

  // The value rendered and the properties it is rendered with.
  String RichText;
  TvxCustomRichEditProperties* RichProperties = nullptr;
  bool BitmapDirty = true;

 private:
  HBITMAP bitmap_ = nullptr;
  TSize bitmapSize_{-1, -1};
};

class TvxCustomRichEdit : public TvxCustomMemo {
 public:
  explicit TvxCustomRichEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomRichEdit() override;
  static TvxCustomEditClass ClassInfo();

  TvxCustomRichEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomRichEditProperties*>(ResolveActiveProperties());
  }
  TvxCustomRichEditProperties* Properties() const {
    return static_cast<TvxCustomRichEditProperties*>(TvxCustomEdit::Properties());
  }
  TvxRichInnerEdit* RichInner() const;
  TvxRichEditStrings* RichLines() const;

  // Null until the first value is stored or the text changes.
  Variant GetEditValue() override;
  // The document as rich text, or plain text in memo or plain-text mode.
  void NormalizeEditValue(const Variant& display, Variant& value, bool focused) override;
  // Writes the selection alone. Raises EOutOfResources "Failed to selection
  // Save Stream".
  void SaveSelectionToStream(TStream& stream);
  // The editor's undo step is the rich edit's own undo (the context
  // menu's Undo), not a revert to the value held on enter.
  void RevertEditValue() override;
  // PageUp, PageDown, End and Home; arrows without Shift, Ctrl or Alt.
  bool IsNavigationKey(uint16_t key, TShiftState shift);

  // Repaints the square between the scroll bars and brings the bars in
  // line with the rich edit's own; without bars of its own the editor
  // notes where the text scrolled.
  void RefreshScrollBarArea();
  // A new parent makes the windows anew; the bars follow the new edit.
  void SetParent(TWinControl* parent) override;

  // The context menu, made on first use, with its items' states updated.
  TPopupMenu* GetPopupMenu();
  void UpdatePopupMenu(TPopupMenu* menu);
  // The click handler of the menu's items: what an item does goes by its
  // tag.
  void PopupMenuItemClick(TObject* sender);
  bool ShowContextMenu(TComponent* menu, int x, int y) override;
  void Dispatch(TMessage& message) override;
  // Not while the left button is held in the rich edit: a click there
  // selects, and the editor taking the focus would end the selection.
  bool CanFocusOnClick() override;
  // A standalone editor bound to a data storage goes back to the stored
  // document; the others keep what they show (the value is the control's).
  void RestoreValueOnEnter() override;
  // The editor's bars scroll the rich edit itself; while the thumb is
  // dragged the bar keeps its own position.
  void ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) override;
  // The bars follow the rich edit where it reports a move
  // (RefreshScrollBarArea), not on the container's refresh.
  void RefreshScrollBars() override {}
  void SynchronizeEditValueFromText() override {}

 protected:
  void StoreEditValue(const Variant& v) override;
  // A new look reverts a standalone editor bound to a data storage that
  // was not changed since entry through its binding: the formatting is the
  // stored one, not what the restyled control made of it.
  void ApplyStyleToControl(TObject* sender) override;
  void ApplyStyleToInnerControl() override;
  // The document is the rich edit's own: no value is written to it from
  // the plain text, and the text is never the value.
  void SetEditingValueKeepModified(const Variant&) override {}
  void RefreshDisplayValue() override {}
  bool NeedsDisplayRefreshOnEnter() override { return false; }
  void HandleInnerEditChange(TObject* sender) override;
  void HandlePropertiesChange(TObject* sender) override;
  bool IsEditingKey(uint16_t key, TShiftState shift) override;
  void ClearSelectedText() override;
  void CutSelectionToClipboard() override;
  void PasteClipboardText() override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  // Unless loading, OnSelectionChange of the editor's own properties, then
  // of the properties it edits with where they are a repository item's;
  // then the selection checked against the one seen last.
  void HandleInnerSelectionChange() override;

 private:
  friend class TvxRichInnerEdit;
  friend class TvxRichEditStrings;
  // What the rich edit reports, handed to the events of the editor's own
  // properties, then to those of the properties it edits with where they
  // are a repository item's.
  void ProtectChange(int start, int end, bool& allow);
  void SaveClipboard(int objects, int characters, bool& save);
  void ResizeRequest(const TRect& rect);
  template <class Member, class... Args>
  void FireOnBoth(Member event, Args&&... args);
  void CMVisibleChanged(TMessage& m);
  void EMCanPaste(TMessage& m);
  void FontToInner(TMessage& m);
  void FilterInnerControlMessage(TvxInnerMessage& m) override;
  void InnerReplaceSel(TvxInnerMessage& m);
  void InnerScrolled(TvxInnerMessage& m);
  void InnerPositionChanging(TvxInnerMessage& m);
  void InnerFrameChanged(TvxInnerMessage& m);
  void InnerNCPainted(TvxInnerMessage& m);
  bool ShowsBothScrollBars() const;
  void RouteInnerEvents();
  void WriteInnerValue(const Variant& v);

  // One of the editor's components, made on the first context popup and
  // freed with the editor.
  TPopupMenu* popupMenu_ = nullptr;
  bool nullValue_ = true;
  // Up while new properties are applied to a standalone editor: no value
  // is written into the rich edit then.
  bool applyingProperties_ = false;
};

class TvxRichEdit : public TvxCustomRichEdit {
 public:
  explicit TvxRichEdit(TComponent* owner, bool inplace = false) : TvxCustomRichEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo();
  TvxRichEditProperties* Properties() const {
    return static_cast<TvxRichEditProperties*>(TvxCustomEdit::Properties());
  }
};

// Whether the rich edit can paste what the clipboard holds (false without
// a window).
bool vxRichEditCanPaste(TvxRichInnerEdit& edit);
// Loads lines from a stream over text: for a rich edit's lines, the text
// goes in as a stream (rich text when it parses as such).
void vxLoadStringsFromText(TStrings& lines, const String& text);
// The plain text of rich text, through the module's convert helper.
String vxRichToPlainText(const String& text);
// Renders text (rich, or plain in memo mode) with the properties' settings
// into dc within rect, or only measures it; answers the height in pixels.
int vxDrawRichText(HDC dc, const TRect& rect, const String& text, bool measure, TColor textColor,
                   TColor backgroundColor, TFont* font, TvxCustomRichEditProperties* properties);

// The clipboard formats the rich edit offers, registered at module start.
struct TvxRichEditClipboardFormats {
  UINT ObjectDescriptor = 0, EmbeddedObject = 0, LinkSource = 0, RichTextFormat = 0, RichEditTextAndObjects = 0;
};
const TvxRichEditClipboardFormats& vxRichEditClipboardFormats();

// The module: the properties registered, the clipboard formats; its end
// frees the hidden helpers.
void vxRichEditInitialize();
void vxRichEditFinalize();
