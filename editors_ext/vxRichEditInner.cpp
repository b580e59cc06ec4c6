// The native rich edit inside the rich editor, and the objects embedded in
// its text.
#include "editors_ext/vxRichEdit.h"

#include <algorithm>
#include <vector>

#include "editors/vxEditConsts.h"
#include "editors/vxEditErrors.h"
#include "editors/vxEditUtils.h"
#include "editors/vxExtEditConsts.h"
#include "editors_ext/vxRichEditShared.h"
#include "platform/FormStreams.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MdiForms.h"
#include "platform/ui/OleForm.h"

using Microsoft::WRL::ComPtr;
using namespace rich_edit_shared;

// --- Inner edit --------------------------------------------------------------------------

TvxRichInnerEditHelper::TvxRichInnerEditHelper(TvxRichInnerEdit* edit) : TvxInnerMemoHelperOf<TRichEdit>(edit) {
  edit->SetPlainText(false);
  edit->SetWordWrap(false);
}

TvxRichInnerEditHelper::~TvxRichInnerEditHelper() = default;

TvxRichInnerEdit::TvxRichInnerEdit(TComponent* owner) : Inherited(owner), oleCallback_(new TvxRichEditOleCallback(this)) {
  helper_ = std::make_unique<TvxRichInnerEditHelper>(this);
}

// The window goes with the platform's destructor, after this one: the
// objects are closed now, and the callback, which the window may still
// hold, no longer reaches this edit.
TvxRichInnerEdit::~TvxRichInnerEdit() {
  DetachOle();
  oleCallback_->Detach();
  oleCallback_->Release();
}

TvxCustomRichEdit* TvxRichInnerEdit::RichContainer() const {
  return dynamic_cast<TvxCustomRichEdit*>(MemoContainer());
}

void TvxRichInnerEdit::SetAndRecreate(bool& field, bool value) {
  if (field == value) return;
  field = value;
  if (HandleAllocated()) RecreateWnd();
}

// Switched off, the objects are closed before the window is remade.
void TvxRichInnerEdit::SetAllowObjects(bool value) {
  if (allowObjects_ == value) return;
  if (!value) DetachOle();
  SetAndRecreate(allowObjects_, value);
}

// The window's OLE interface, and the callback installed.
void TvxRichInnerEdit::AttachOle() {
  if (!allowObjects_) return;
  if (!SendMessageA(Handle(), EM_GETOLEINTERFACE, 0, LPARAM(richEditOle_.ReleaseAndGetAddressOf())) || !richEditOle_)
    throw EOutOfResources(vxFetchResString(vxSEditRichEditOleInterfaceFail));
  if (!SendMessageA(Handle(), EM_SETOLECALLBACK, 0, LPARAM(static_cast<IRichEditOleCallback*>(oleCallback_))))
    throw EOutOfResources(vxFetchResString(vxSEditRichEditCallBackFail));
}

// The objects go with the window: none stays active in place on the form.
void TvxRichInnerEdit::DetachOle() {
  if (TOleForm* oleForm = TOleForm::Of(GetParentForm(this), false); oleForm && oleForm->ActiveOleControl() == this)
    oleForm->SetActiveOleControl(nullptr);
  CloseOleObjects();
  richEditOle_.Reset();
}

void TvxRichInnerEdit::CloseOleObjects() {
  if (!richEditOle_) return;
  for (LONG i = richEditOle_->GetObjectCount() - 1; i >= 0; --i) {
    REOBJECT object{};
    object.cbStruct = sizeof object;
    if (FAILED(richEditOle_->GetObject(i, &object, REO_GETOBJ_POLEOBJ)) || !object.poleobj) continue;
    if (object.dwFlags & REO_INPLACEACTIVE) richEditOle_->InPlaceDeactivate();
    object.poleobj->Close(OLECLOSE_NOSAVE);
    object.poleobj->Release();
  }
}
void TvxRichInnerEdit::SetAutoURLDetect(bool value) { SetAndRecreate(autoURLDetect_, value); }
void TvxRichInnerEdit::SetHideScrollBars(bool value) { SetAndRecreate(hideScrollBars_, value); }

void TvxRichInnerEdit::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  if (HandleAllocated()) RecreateWnd();
}
void TvxRichInnerEdit::SetMemoMode(bool value) { SetAndRecreate(memoMode_, value); }
void TvxRichInnerEdit::SetSelectionBar(bool value) { SetAndRecreate(selectionBar_, value); }

void TvxRichInnerEdit::SetRichEditClass(TvxRichEditClass value) {
  if (richEditClass_ == value) return;
  richEditClass_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TvxRichInnerEdit::CreateRichEditSubClass(TCreateParams& p, int& version) {
  TRichEditWindowClass found{};
  try {
    found = FindRichEditWindowClass(p.WindowClass.hInstance, richEditClass_);
  } catch (const EOutOfResources&) {
    throw EvxEditError(vxFetchResString(vxSEditRichEditLibraryError));
  }
  CreateSubClass(p, found.Name);
  version = version_ = found.Version;
}

// The platform's parameters make the subclass of the window class found
// (CreateRichEditSubClass).
void TvxRichInnerEdit::CreateParams(TCreateParams& p) {
  Inherited::CreateParams(p);
  p.WindowClass.style |= CS_HREDRAW | CS_VREDRAW;
  if (!MemoContainer()) {
    if (alignment_ == taRightJustify) p.Style |= ES_RIGHT;
    if (alignment_ == taCenter) p.Style |= ES_CENTER;
  }
  if (!hideScrollBars_) p.Style |= ES_DISABLENOSCROLL;
  if (selectionBar_) p.Style |= ES_SELECTIONBAR;
  p.Style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

// The events are switched on last: what the new window is given is no
// change of the text.
void TvxRichInnerEdit::CreateWnd() {
  Inherited::CreateWnd();
  AttachOle();
  if (MaxLength() == 0) SendMessageA(Handle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  ApplyTextMode();
  const bool detect = autoURLDetect_ && !memoMode_ && !(Container() && Container()->IsInDesignMode());
  SendMessageA(Handle(), EM_AUTOURLDETECT, detect, 0);
  if (holdsSaved_) {
    TMemoryStream saved;
    saved.Write(saved_.data(), int64_t(saved_.size()));
    saved.SetPosition(0);
    StreamIn(saved, StreamsPlainText() ? vxSF_TEXT : vxSF_RTF);
    saved_.clear();
    holdsSaved_ = false;
  }
  ApplyBackgroundColor();
  SendMessageA(Handle(), EM_SETEVENTMASK, 0, kRichEditEventMask);
}

// The rich edit paints its background in a colour of its own, not in the
// control's colour.
void TvxRichInnerEdit::ApplyBackgroundColor() {
  if (!HandleAllocated()) return;
  SendMessageA(Handle(), EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(Color())));
  ShowReadableColors(Handle(), COLORREF(ColorToRGB(Color())), shownColors_);
}

void TvxRichInnerEdit::DestroyWnd() {
  DetachOle();
  TMemoryStream content;
  holdsSaved_ = StreamOut(content, StreamsPlainText() ? vxSF_TEXT : vxSF_RTF);
  saved_ = content.Bytes();
  TCustomMemo::DestroyWnd();
}

// A control in memo mode holds plain text, else rich text; changing the
// mode needs an empty control.
void TvxRichInnerEdit::ApplyTextMode() {
  const LRESULT mode = SendMessageA(Handle(), EM_GETTEXTMODE, 0, 0);
  const LRESULT wanted = memoMode_ ? TM_PLAINTEXT : TM_RICHTEXT;
  if ((mode & (TM_PLAINTEXT | TM_RICHTEXT)) == wanted) return;
  const String text = WindowText(Handle());
  SetWindowTextA(Handle(), "");
  SendMessageA(Handle(), EM_SETTEXTMODE, (mode & ~LRESULT(TM_PLAINTEXT | TM_RICHTEXT)) | wanted, 0);
  SetWindowTextA(Handle(), text.c_str());
}

// What is read in is shown in colours that read on the background.
bool TvxRichInnerEdit::StreamIn(TStream& stream, uint32_t format, TConversion* converter) {
  ShowOwnColors(Handle(), shownColors_);
  const bool read = RichEditStreamIn(Handle(), stream, format, converter);
  ShowReadableColors(Handle(), COLORREF(ColorToRGB(Color())), shownColors_);
  return read;
}

// Rich text is written as the document holds it, not as the editor shows it.
// The system's control here ends rich text with a NUL byte, which is no
// part of it (and would end a value or a file with it): the text is taken
// whole first, and goes through the converter without it.
bool TvxRichInnerEdit::StreamOut(TStream& stream, uint32_t format, TConversion* converter) {
  const TOwnColorSpan own(Handle(), shownColors_);
  const TAutoColorSpan span(Handle(), format & vxSF_RTF ? DefaultTextColor(Handle()) : kAutoColor);
  TMemoryStream written;
  if (!RichEditStreamOut(Handle(), written, format, nullptr)) return false;
  std::vector<uint8_t> bytes = written.Bytes();
  if ((format & vxSF_RTF) && !bytes.empty() && bytes.back() == 0) bytes.pop_back();
  TConversion passThrough;
  try {
    (converter ? converter : &passThrough)->ConvertWriteStream(stream, bytes.data(), int(bytes.size()));
  } catch (const Exception&) {
    return false;
  }
  return true;
}

String TvxRichInnerEdit::SelectedText() {
  if (!HandleAllocated()) return String();
  String text(size_t(std::max(SelLength(), 0)) + 1, '\0');
  text.resize(size_t(std::max<LRESULT>(SendMessageA(Handle(), EM_GETSELTEXT, 0, LPARAM(text.data())), 0)));
  return text;
}

int TvxRichInnerEdit::CharIndexAt(TPoint p) {
  POINTL point{p.X, p.Y};
  return int(SendMessageA(Handle(), EM_CHARFROMPOS, 0, LPARAM(&point)));
}

bool TvxRichInnerEdit::CanRedo() { return HandleAllocated() && SendMessageA(Handle(), EM_CANREDO, 0, 0) != 0; }
void TvxRichInnerEdit::Redo() {
  if (HandleAllocated()) SendMessageA(Handle(), EM_REDO, 0, 0);
}
void TvxRichInnerEdit::Undo() {
  if (HandleAllocated()) SendMessageA(Handle(), EM_UNDO, 0, 0);
}
bool vxRichEditCanPaste(TvxRichInnerEdit& edit) {
  return edit.HandleAllocated() && SendMessageA(edit.Handle(), EM_CANPASTE, 0, 0) != 0;
}

CHARRANGE TvxRichInnerEdit::GetSelectionRange() {
  CHARRANGE range{};
  if (HandleAllocated()) SendMessageA(Handle(), EM_EXGETSEL, 0, LPARAM(&range));
  return range;
}
int TvxRichInnerEdit::LineCount() { return int(SendMessageA(Handle(), EM_GETLINECOUNT, 0, 0)); }
int TvxRichInnerEdit::LineStart(int line) { return int(SendMessageA(Handle(), EM_LINEINDEX, WPARAM(line), 0)); }

int TvxRichInnerEdit::LineLength(int line) {
  const int start = LineStart(line);
  return start < 0 ? 0 : int(SendMessageA(Handle(), EM_LINELENGTH, WPARAM(start), 0));
}

String TvxRichInnerEdit::TextRange(int start, int end) {
  if (!HandleAllocated() || end <= start) return String();
  String text(size_t(end - start + 1), '\0');
  TEXTRANGEA range{{start, end}, text.data()};
  text.resize(size_t(std::max<LRESULT>(SendMessageA(Handle(), EM_GETTEXTRANGE, 0, LPARAM(&range)), 0)));
  return text;
}

TvxCustomRichEdit* TvxRichInnerEdit::ActiveContainer() const {
  TvxCustomRichEdit* editor = RichContainer();
  return editor && !editor->IsLoading() ? editor : nullptr;
}

// Memo mode holds plain text: rich text set as window text shows as its
// plain text.
void TvxRichInnerEdit::WMSetText(TMessage& m) {
  const char* text = m.Text();
  if (!memoMode_ || !text || !vxIsRichText(text)) return Inherited::Dispatch(m);
  const String plain = vxRichToPlainText(text);
  m.LParam = LPARAM(plain.c_str());
  Inherited::Dispatch(m);
  m.LParam = LPARAM(text);
}

// The font of the whole text would replace every run's own format: rich
// text takes it, and the font's colour, as the default format. Plain text
// in memo mode takes the font as the control does, and its colour.
void TvxRichInnerEdit::WMSetFont(TMessage& m) {
  if (!HandleAllocated()) return Inherited::Dispatch(m);
  const TColor color = Font()->Color();
  if (memoMode_) {
    Inherited::Dispatch(m);
    SetDefaultCharFormat(Handle(), nullptr, &color);
    return;
  }
  TakeFontAsDefault(m.Font(), Font()->Color());
  m.Result = 0;
}

// The text of the old default colour follows the new one, as text without
// a colour of its own does (the control here gives loaded text the default
// colour of the moment as its own: left in it, that text would be written
// in a colour of its own); text of other colours keeps its own.
void TvxRichInnerEdit::TakeFontAsDefault(HFONT font, TColor color) {
  ShowOwnColors(Handle(), shownColors_);
  const COLORREF before = DefaultTextColor(Handle());
  SetDefaultCharFormat(Handle(), font, &color);
  RecolorText(Handle(), before, DefaultTextColor(Handle()));
  ShowReadableColors(Handle(), COLORREF(ColorToRGB(Color())), shownColors_);
  InvalidateRect(Handle(), nullptr, TRUE);
}

// A new font: plain text in memo mode takes it as the window's font; rich
// text of a standalone editor as its default format, in the editor's
// styled font colour; in a cell the document keeps the formats it has.
void TvxRichInnerEdit::CMFontChanged(TMessage& m) {
  if (!HandleAllocated()) return Inherited::Dispatch(m);
  if (memoMode_) {
    SendMessageA(Handle(), WM_SETFONT, WPARAM(Font()->Handle()), 1);
    return;
  }
  TvxCustomRichEdit* editor = RichContainer();
  if (editor && !editor->IsEmbeddedEditor()) TakeFontAsDefault(Font()->Handle(), editor->GetStyledFont()->Color());
}

// A replacement goes to the control as it is: the line breaks are the
// control's own (the editor's side decides whether it may be made).
void TvxRichInnerEdit::EMReplaceSel(TMessage& m) { TRichEdit::Dispatch(m); }

// Version 200 types a line break on Enter whatever the dialog codes say:
// with WantReturns off, Enter without Ctrl is taken here.
void TvxRichInnerEdit::CNKeyDownDone(TMessage& m) {
  if (m.Result != 0 || m.KeyCode() != VK_RETURN || version_ < 200 || WantReturns()) return;
  if (KeyDataToShiftState(m.LParam) & ssCtrl) return;
  m.Result = 1;
  helper_->SetKeyConsumed(true);
}

void TvxRichInnerEdit::NativeKeyDownDone(TMessage& m, const TvxCustomInnerTextEditPrevState& before) {
  TvxCustomRichEdit* editor = RichContainer();
  if (!editor) return;
  editor->SyncScrollBarsWithInner(false);
  uint16_t key = m.KeyCode();
  const TShiftState shift = KeyDataToShiftState(m.LParam);
  if (KeyConsumed() || key == 0 || editor->IsEditingKey(key, shift) ||
      vxIsInnerTextEditStateChanged(*helper_, before) || editor->IsNavigationKey(key, shift))
    return;
  editor->FireAfterKeyDown(key, shift);
  m.WParam = key;
}

// Version 200 paints its background with the text, and in a cell the
// editor paints around it: no erasing of its own then.
void TvxRichInnerEdit::WMEraseBkgnd(TMessage& m) {
  TvxCustomRichEdit* editor = RichContainer();
  if (painting_ || (editor && editor->IsEmbeddedEditor())) {
    m.Result = 1;
    return;
  }
  m.Result = helper_->CallNativeWindowProc(WM_ERASEBKGND, m.WParam, 0);
}

void TvxRichInnerEdit::WMPaint(TMessage& m) {
  if (version_ < 200) return Inherited::Dispatch(m);
  painting_ = true;
  try {
    Inherited::Dispatch(m);
  } catch (...) {
    painting_ = false;
    throw;
  }
  painting_ = false;
}

// A cut the editor refuses still copies.
void TvxRichInnerEdit::WMCut(TMessage& m) {
  if (SelLength() == 0) return;
  if (EditPermitted()) return Inherited::Dispatch(m);
  if (TvxCustomRichEdit* editor = RichContainer()) editor->CopySelectionToClipboard();
}

void TvxRichInnerEdit::WMPaste(TMessage& m) {
  if (CountClipboardFormats() > 0 && EditPermitted()) Inherited::Dispatch(m);
}

// The control scrolls on its timers (a drag past its edge): the editor's
// bars follow.
void TvxRichInnerEdit::WMTimer(TMessage&) {
  if (TvxCustomRichEdit* editor = RichContainer()) editor->RefreshScrollBarArea();
}

// The middle button is the editor's, at the same place.
void TvxRichInnerEdit::WMMButtonDown(TMessage& m) {
  m.Result = 1;
  TvxCustomRichEdit* editor = RichContainer();
  if (!editor || !editor->HandleAllocated()) return;
  const int x = m.Point().X + Left(), y = m.Point().Y + Top();
  SendMessageA(editor->Handle(), WM_MBUTTONDOWN, m.WParam, MAKELPARAM(x, y));
}

// Marked before the control and the editor hear of the press.
void TvxRichInnerEdit::WMLButtonDown(TMessage&) { leftButtonDown_ = true; }
void TvxRichInnerEdit::WMLButtonReleased(TMessage&) { leftButtonDown_ = false; }

// Formatting the selection the user sees asks the editor's leave (its
// OnEditing hears of it); the format is applied whatever the answer.
void TvxRichInnerEdit::EMSetCharFormat(TMessage& m) {
  if (Focused() && (m.WParam & SCF_SELECTION) && SelLength() > 0) EditPermitted();
}

void TvxRichInnerEdit::EMSetParaFormat(TMessage&) {
  if (ActiveContainer() && Focused()) EditPermitted();
}

// In memo mode a position at the start of a line is that line's, also
// where the control answers the line before.
void TvxRichInnerEdit::EMExLineFromChar(TMessage& m) {
  if (!memoMode_) return;
  if (SendMessageA(Handle(), EM_LINEINDEX, WPARAM(m.Result + 1), 0) == m.LParam) ++m.Result;
}

// In memo mode the empty last line is 0 characters long.
void TvxRichInnerEdit::EMLineLength(TMessage& m) {
  if (!memoMode_) return;
  const LRESULT line = SendMessageA(Handle(), EM_EXLINEFROMCHAR, 0, m.WParamNumber<LPARAM>());
  const LRESULT start = SendMessageA(Handle(), EM_LINEINDEX, WPARAM(line), 0);
  if (line == LineCount() - 1 && start >= GetWindowTextLengthA(Handle())) m.Result = 0;
}

// In a cell the editor paints around the control: the platform's own
// colour handling is a standalone editor's alone.
void TvxRichInnerEdit::CMColorChanged(TMessage& m) {
  TvxCustomRichEdit* editor = RichContainer();
  if (!editor || !editor->IsEmbeddedEditor()) Inherited::Dispatch(m);
  ApplyBackgroundColor();
}

// An MDI child's in-place activation ended: the frame shows its own menu
// and no object's tools.
void TvxRichInnerEdit::CMDocWindowActivate(TMessage& m) {
  if (m.WParam != 0 || !oleCallback_->Frame()) return;
  oleCallback_->Frame()->SetMenu(nullptr, nullptr, nullptr);
  oleCallback_->Frame()->SetBorderSpace(nullptr);
}

// A change typed into the focused control asks the editor's leave first
// (its OnEditing hears of it), unless the editor holds its change events.
void TvxRichInnerEdit::ENChange(TMessage&) {
  TvxCustomRichEdit* editor = ActiveContainer();
  if (editor && Focused() && !editor->AreChangeEventsLocked()) editor->AskEditPermission();
}

// The notifications of the control: links, selection, protected text, a
// size it asks for and data it leaves on the clipboard. A notification the
// table does not name, and those its handlers pass on, go to the memo.
void TvxRichInnerEdit::CNNotify(TMessage& m) {
  using C = TvxRichInnerEdit;
  using E = TNotifyEntry<C, TMessage>;
  static constexpr E table[] = {
      {EN_LINK, false, &C::NotifyLink},           {EN_MSGFILTER, false, &C::NotifyMessageFilter},
      {EN_SELCHANGE, false, &C::NotifySelChange}, {EN_PROTECTED, false, &C::NotifyProtected},
      {EN_SAVECLIPBOARD, false, &C::NotifySaveClipboard}, {EN_REQUESTRESIZE, false, &C::NotifyRequestResize},
  };
  if (!RunNotifyTable(this, table, m.Notify().code, m))
    Inherited::Dispatch(m);
}

// A link reports the pointer over it, and a click: a press and a release
// of the same button on the same link. At design time the link is the
// control's alone.
void TvxRichInnerEdit::NotifyLink(TMessage& m, bool) {
  if (this->IsDesigning()) return Inherited::Dispatch(m);
  using C = TvxRichInnerEdit;
  using B = TBaseCall;
  struct TLinkEntry {
    UINT Msg;
    TBaseCall Base;
    void (C::*Handler)(const ENLINK&);
  };
  // The mouse message the link saw, by what it means here.
  static constexpr TLinkEntry table[] = {
      {WM_MOUSEMOVE, B::Instead, &C::LinkPointedAt},
      {WM_LBUTTONDOWN, B::Instead, &C::LinkLeftPressed},   {WM_RBUTTONDOWN, B::Instead, &C::LinkRightPressed},
      {WM_LBUTTONUP, B::Instead, &C::LinkLeftReleased},    {WM_RBUTTONUP, B::Instead, &C::LinkRightReleased},
  };
  const ENLINK& link = m.NotifyAs<ENLINK>();
  RunMessageTable(this, table, link.msg, link, [] {});
  Inherited::Dispatch(m);
}

void TvxRichInnerEdit::LinkPointedAt(const ENLINK& link) {
  if (OnURLMove) OnURLMove(this, TextRange(link.chrg.cpMin, link.chrg.cpMax));
}

void TvxRichInnerEdit::LinkLeftPressed(const ENLINK& link) { PressLink(link, false); }
void TvxRichInnerEdit::LinkRightPressed(const ENLINK& link) { PressLink(link, true); }
void TvxRichInnerEdit::LinkLeftReleased(const ENLINK& link) { ReleaseLink(link, false); }
void TvxRichInnerEdit::LinkRightReleased(const ENLINK& link) { ReleaseLink(link, true); }

void TvxRichInnerEdit::PressLink(const ENLINK& link, bool right) {
  linkStart_ = link.chrg.cpMin;
  linkEnd_ = link.chrg.cpMax;
  linkRightButton_ = right;
}

void TvxRichInnerEdit::ReleaseLink(const ENLINK& link, bool right) {
  const int start = link.chrg.cpMin, end = link.chrg.cpMax;
  if (right == linkRightButton_ && start == linkStart_ && end == linkEnd_ && OnURLClick)
    OnURLClick(this, TextRange(start, end), right ? mbRight : mbLeft);
  linkStart_ = linkEnd_ = -1;
}

// The filter's notices of the editor's own window (id 0) stop here, but
// at design time.
void TvxRichInnerEdit::NotifyMessageFilter(TMessage& m, bool) {
  if (m.Notify().idFrom != 0 || this->IsDesigning()) Inherited::Dispatch(m);
}

void TvxRichInnerEdit::NotifySelChange(TMessage& m, bool) {
  if (OnSelectionChange) OnSelectionChange(this);
  Inherited::Dispatch(m);
}

void TvxRichInnerEdit::NotifyProtected(TMessage& m, bool) {
  const ENPROTECTED& change = m.NotifyAs<ENPROTECTED>();
  bool allow = true;
  if (TvxCustomRichEdit* editor = RichContainer()) editor->ProtectChange(change.chrg.cpMin, change.chrg.cpMax, allow);
  m.Result = allow ? 0 : 1;
}

void TvxRichInnerEdit::NotifySaveClipboard(TMessage& m, bool) {
  const ENSAVECLIPBOARD& data = m.NotifyAs<ENSAVECLIPBOARD>();
  bool save = true;
  if (TvxCustomRichEdit* editor = RichContainer()) editor->SaveClipboard(data.cObjectCount, data.cch, save);
  m.Result = save ? 0 : 1;
}

// The size asked for, in the editor's coordinates: the editor's frame
// around the rich edit's rectangle, where the editor stands.
void TvxRichInnerEdit::NotifyRequestResize(TMessage& m, bool) {
  const RECT& r = m.NotifyAs<REQRESIZE>().rc;
  if (TvxCustomRichEdit* editor = RichContainer()) {
    const int dx = editor->Width() - Width(), dy = editor->Height() - Height();
    editor->ResizeRequest(TRect(r.left + editor->Left(), r.top + editor->Top(), r.right + dx + editor->Left(),
                                r.bottom + dy + editor->Top()));
  }
  Inherited::Dispatch(m);
}

void TvxRichInnerEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxRichInnerEdit;
  static constexpr TMessageEntry<C> table[] = {
      {WM_SETTEXT, B::Instead, &C::WMSetText},
      {WM_SETFONT, B::Instead, &C::WMSetFont},
      {EM_REPLACESEL, B::Instead, &C::EMReplaceSel},
      {CN_KEYDOWN, B::Before, &C::CNKeyDownDone},
      {WM_ERASEBKGND, B::Instead, &C::WMEraseBkgnd},
      {WM_PAINT, B::Instead, &C::WMPaint},
      {WM_CUT, B::Instead, &C::WMCut},
      {WM_PASTE, B::Instead, &C::WMPaste},
      {WM_TIMER, B::Before, &C::WMTimer},
      {WM_MBUTTONDOWN, B::Instead, &C::WMMButtonDown},
      {WM_LBUTTONDOWN, B::After, &C::WMLButtonDown},
      {WM_LBUTTONUP, B::After, &C::WMLButtonReleased},
      {WM_CAPTURECHANGED, B::After, &C::WMLButtonReleased},
      {EM_SETCHARFORMAT, B::After, &C::EMSetCharFormat},
      {EM_SETPARAFORMAT, B::After, &C::EMSetParaFormat},
      {EM_EXLINEFROMCHAR, B::Before, &C::EMExLineFromChar},
      {EM_LINELENGTH, B::Before, &C::EMLineLength},
      {CM_COLORCHANGED, B::Instead, &C::CMColorChanged},
      {CM_FONTCHANGED, B::Instead, &C::CMFontChanged},
      {CM_DOCWINDOWACTIVATE, B::After, &C::CMDocWindowActivate},
      {CN_COMMAND, B::After, &C::ENChange, EN_CHANGE},
      {CN_NOTIFY, B::Instead, &C::CNNotify},
  };
  DispatchMessageTable<Inherited>(this, table, m);
}

// --- Embedded objects ---------------------------------------------------------------------

void TvxRichEditOleCallback::Detach() {
  ReleaseFrame();
  edit_ = nullptr;
}

void TvxRichEditOleCallback::PrepareFrame() {
  if (!edit_ || !edit_->AllowObjects() || frame_) return;
  TCustomForm* form = GetParentForm(edit_);
  if (!form) return;
  TOleForm* document = TOleForm::Of(form);
  TOleForm* frame = document;
  if (dynamic_cast<TMdiChildForm*>(form) && Application->MainForm())
    frame = TOleForm::Of(Application->MainForm());
  document->QueryInterface(IID_PPV_ARGS(&document_));
  frame->QueryInterface(IID_PPV_ARGS(&frame_));
  frameForm_ = frame == document ? form : Application->MainForm();
}

void TvxRichEditOleCallback::ReleaseFrame() {
  frame_.Reset();
  document_.Reset();
  frameForm_ = nullptr;
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  accelerators_ = nullptr;
  acceleratorCount_ = 0;
}

HRESULT TvxRichEditOleCallback::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid != IID_IUnknown && iid != IID_IRichEditOleCallback) return *object = nullptr, E_NOINTERFACE;
  *object = static_cast<IRichEditOleCallback*>(this);
  AddRef();
  return S_OK;
}

ULONG TvxRichEditOleCallback::AddRef() { return ULONG(InterlockedIncrement(&references_)); }

ULONG TvxRichEditOleCallback::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return ULONG(left);
}

// A compound file in memory, freed with its last reference.
HRESULT TvxRichEditOleCallback::GetNewStorage(LPSTORAGE* storage) {
  if (!storage) return E_INVALIDARG;
  *storage = nullptr;
  ComPtr<ILockBytes> bytes;
  if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return E_OUTOFMEMORY;
  if (FAILED(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                          storage)))
    return *storage = nullptr, E_OUTOFMEMORY;
  return S_OK;
}

HRESULT TvxRichEditOleCallback::GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                                                  LPOLEINPLACEFRAMEINFO frameInfo) {
  PrepareFrame();
  if (!edit_ || !frame_ || !edit_->AllowObjects()) return E_NOTIMPL;
  if (!frame || !document || !frameInfo) return E_INVALIDARG;
  frame_.CopyTo(frame);
  document_.CopyTo(document);
  frameInfo->fMDIApp = FALSE;
  frame_->GetWindow(&frameInfo->hwndFrame);
  if (!accelerators_ && frameForm_ && frameForm_->Menu())
    accelerators_ = frameForm_->Menu()->CreateShortCutTable({0, 2, 4}, acceleratorCount_);
  frameInfo->haccel = accelerators_;
  frameInfo->cAccelEntries = UINT(acceleratorCount_);
  return S_OK;
}

HRESULT TvxRichEditOleCallback::ShowContainerUI(BOOL show) {
  if (!edit_) return E_NOTIMPL;
  if (!show) {
    PrepareFrame();
    vxSetRichOleActive(edit_, true);
  } else {
    if (frame_) frame_->SetBorderSpace(nullptr);
    ReleaseFrame();
    vxSetRichOleActive(edit_, false);
  }
  return S_OK;
}

// An object the user inserts (at the selection) is the editor's to allow;
// one the control places itself is always allowed.
HRESULT TvxRichEditOleCallback::QueryInsertObject(LPCLSID classId, LPSTORAGE, LONG position) {
  if (position != -1) return S_OK;
  bool allow = true;
  if (edit_ && edit_->OnQueryInsertObject) edit_->OnQueryInsertObject(edit_, allow, classId ? *classId : CLSID_NULL);
  return allow ? S_OK : E_NOTIMPL;
}

HRESULT TvxRichEditOleCallback::DeleteObject(LPOLEOBJECT object) {
  if (object) object->Close(OLECLOSE_NOSAVE);
  return S_OK;
}

HRESULT TvxRichEditOleCallback::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) { return S_OK; }

HRESULT TvxRichEditOleCallback::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// The control puts its own data on the clipboard.
HRESULT TvxRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* data) {
  if (data) *data = nullptr;
  return E_NOTIMPL;
}

// A drop links with Ctrl and Shift, copies with Ctrl, else moves, when the
// source allows it.
HRESULT TvxRichEditOleCallback::GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) {
  if (drag || !effect) return S_OK;
  DWORD wanted = DROPEFFECT_MOVE;
  if ((keyState & MK_CONTROL) && (keyState & MK_SHIFT))
    wanted = DROPEFFECT_LINK;
  else if (keyState & MK_CONTROL)
    wanted = DROPEFFECT_COPY;
  if (*effect & wanted) *effect = wanted;
  return S_OK;
}

// The editor shows its own menu.
HRESULT TvxRichEditOleCallback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* menu) {
  if (menu) *menu = nullptr;
  if (!edit_) return S_OK;
  TvxCustomRichEdit* editor = edit_->RichContainer();
  if (editor && editor->HandleAllocated()) {
    POINT cursor{};
    GetCursorPos(&cursor);
    PostMessageA(editor->Handle(), WM_CONTEXTMENU, WPARAM(edit_->Handle()), MAKELPARAM(cursor.x, cursor.y));
  }
  return S_OK;
}

void vxSetRichOleActive(TvxRichInnerEdit* edit, bool active) {
  TCustomForm* form = GetParentForm(edit);
  if (!form) return;
  try {
    TvxCustomRichEdit* editor = edit->RichContainer();
    if (active && editor && (!editor->IsValueModifiable() || !editor->AskEditPermission())) active = false;
    if (active) {
      TOleForm* oleForm = TOleForm::Of(form);
      if (TWinControl* previous = oleForm->ActiveOleControl(); previous && previous != edit)
        previous->Perform(CM_UIDEACTIVATE, 0, 0);
      oleForm->SetActiveOleControl(edit);
      if (edit->AllowObjects() && edit->CanFocus()) edit->SetFocus();
      return;
    }
    if (TOleForm* oleForm = TOleForm::Of(form, false); oleForm && oleForm->ActiveOleControl() == edit)
      oleForm->SetActiveOleControl(nullptr);
    if (form->ActiveControl() == edit && edit->AllowObjects() && edit->HandleAllocated()) {
      ::SetFocus(edit->Handle());
      // The selection set again reports itself as a change.
      const CHARRANGE selection = edit->GetSelectionRange();
      edit->Perform(EM_SETSEL, WPARAM(selection.cpMin), LPARAM(selection.cpMax));
    }
  } catch (...) {
    HandleControlException(edit);
  }
}
