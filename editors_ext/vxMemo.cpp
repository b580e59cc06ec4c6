/*
 * Implements a multi-line text editor from four parts: a properties object, view data and view
 * info that measure and paint the text, and an inner native memo window wrapped by a container
 * control. Property setters signal only a real change, and the container's HandlePropertiesChange
 * pushes scroll bars, returns, tabs and word wrap onto the inner window. The inner control counts
 * its own text settings, so text it sets itself is not fed back as an edit value. It routes keys,
 * replacements, actions and drags to the container. The container keeps its own scroll bars over
 * the native ones and syncs them after scrolls, moves, edits, font and enabled changes.
 */
#include "editors_ext/vxMemo.h"

#include <algorithm>

#include "editors/vxEditConsts.h"
#include "foundation/vxContainerViewInfo.h"
#include "foundation/vxDrawTextUtils.h"
#include "platform/FormStreams.h"
#include "platform/ui/RichEdit.h"

// --- Properties --------------------------------------------------------------------------

TvxCustomEditClass TvxCustomMemoProperties::GetEditControlClass() { return TvxMemo::ClassInfo(); }

// The memo starts top-justified and without auto-select; the AutoSelect default of false declared
// in ClassInfo matches the second setting.
TvxCustomMemoProperties::TvxCustomMemoProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomTextEditProperties(owner, cls) {
  GetAlignment()->SetVert(taTopJustify);
  SetAutoSelect(false);
}

// Shared by the five setters below: assigning an equal value returns before SignalChange, so
// setting the same value again raises no change notification.
template <typename T>
void TvxCustomMemoProperties::SetAndSignal(T& field, T value) {
  if (field == value) return;
  field = value;
  SignalChange();
}

void TvxCustomMemoProperties::SetScrollBars(TScrollStyle value) { SetAndSignal(scrollBars_, value); }
// A negative count is stored as 0, which GetMaxLineCount reads as no line limit and
// IsAutoSizeActive as no auto-size; for example -3 stores 0.
void TvxCustomMemoProperties::SetVisibleLineCount(int value) { SetAndSignal(visibleLineCount_, std::max(value, 0)); }
void TvxCustomMemoProperties::SetWantReturns(bool value) { SetAndSignal(wantReturns_, value); }
void TvxCustomMemoProperties::SetWantTabs(bool value) { SetAndSignal(wantTabs_, value); }
void TvxCustomMemoProperties::SetWordWrap(bool value) { SetAndSignal(wordWrap_, value); }

// A source of another class gets the base Assign alone. For a memo source the base copy and the
// five setters run between BeginPropertiesUpdate and EndPropertiesUpdate(true), and the end call
// also runs on the error path before rethrowing, so the update never stays open.
void TvxCustomMemoProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomMemoProperties*>(source);
  if (!other) return TvxCustomTextEditProperties::Assign(source);
  BeginPropertiesUpdate();
  try {
    TvxCustomTextEditProperties::Assign(source);
    SetScrollBars(other->scrollBars_);
    SetVisibleLineCount(other->visibleLineCount_);
    SetWantReturns(other->wantReturns_);
    SetWantTabs(other->wantTabs_);
    SetWordWrap(other->wordWrap_);
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

// The base text is always asked for with true as its third argument; only a non-full request is
// reduced to the single line that vxMemoDisplayLine makes from it.
String TvxCustomMemoProperties::GetDisplayTextFor(const Variant& value, bool full, bool) {
  const String text = TvxCustomTextEditProperties::GetDisplayTextFor(value, full, true);
  return full ? text : vxMemoDisplayLine(text);
}

// Returns a factory, so each editor built from these properties gets memo view data in place of
// the text editor's; GetEditViewInfoClass does the same for view info.
TvxCustomEditViewDataClass TvxCustomMemoProperties::GetViewDataClass() {
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxCustomMemoViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomMemoProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxCustomMemoViewInfo>(); };
}

// Built once on the first call as a function-local static and returned by address, so every call
// yields the same class identity for registration and lookups.
TvxCustomEditPropertiesClass TvxCustomMemoProperties::ClassInfo() {
  using P = TvxCustomMemoProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomMemoProperties", TvxCustomTextEditProperties::ClassInfo(),
      // A memo does not select its text on entry: its stored default says so.
      {BooleanProp<P>("AutoSelect", [](const P& p) { return p.AutoSelect(); },
                      [](P& p, bool v) { p.SetAutoSelect(v); }, false)},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// The rows are those vxTextEditPublishedProperties gives for the listed names, followed by the
// memo's five with their defaults: ssNone, 0 lines, WantReturns true, WantTabs false, WordWrap
// true.
std::vector<TPropInfo> vxMemoPublishedProperties() {
  using P = TvxCustomMemoProperties;
  std::vector<TPropInfo> rows =
      vxTextEditPublishedProperties({"CharCase", "HideSelection", "ImeMode", "ImeName", "MaxLength", "OEMConvert"});
  rows.insert(rows.end(), {
                              EnumProp<P>("ScrollBars", &P::ScrollBars, &P::SetScrollBars, ssNone,
                                          {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}),
                              IntegerProp<P>("VisibleLineCount", &P::VisibleLineCount, &P::SetVisibleLineCount, 0),
                              BooleanProp<P>("WantReturns", &P::WantReturns, &P::SetWantReturns, true),
                              BooleanProp<P>("WantTabs", &P::WantTabs, &P::SetWantTabs, false),
                              BooleanProp<P>("WordWrap", &P::WordWrap, &P::SetWordWrap, true),
                          });
  return rows;
}

// The public class has the custom memo properties as its parent and publishes the rows from
// vxMemoPublishedProperties; it is the class that vxMemoInitialize registers.
TvxCustomEditPropertiesClass TvxMemoProperties::ClassInfo() {
  using P = TvxMemoProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxMemoProperties", TvxCustomMemoProperties::ClassInfo(), vxMemoPublishedProperties(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// --- View --------------------------------------------------------------------------------

namespace {

// Null when the view data holds properties of another class; each caller in this file checks for
// that before reading memo settings.
TvxCustomMemoProperties* MemoPropertiesOf(TvxCustomEditProperties* properties) {
  return dynamic_cast<TvxCustomMemoProperties*>(properties);
}

// ssHorizontal and ssBoth carry a horizontal bar; this decides word wrapping, window class redraw
// bits and the extra bar height.
bool HasHorizontalBar(TScrollStyle bars) { return bars == ssHorizontal || bars == ssBoth; }

}  // namespace

// The offsets depend only on in-place mode and are copied into a rectangle as left, top, right and
// bottom.
TRect TvxCustomMemoViewData::GetTextOffsets() {
  const TvxMemoTextOffsets o = vxMemoTextOffsets(IsInplace());
  return TRect(o.Left, o.Top, o.Right, o.Bottom);
}

// Wrapping is added only when WordWrap is set and no horizontal bar is configured; for example
// WordWrap true with ssBoth lays the lines out unwrapped.
uint32_t TvxCustomMemoViewData::GetTextLayoutFlags() {
  TvxTextLayoutFlags flags = vxtlEditControl | vxtlExpandTabs | vxtlKeepLeft;
  TvxCustomMemoProperties* properties = MemoPropertiesOf(Properties());
  if (properties && properties->WordWrap() && !HasHorizontalBar(properties->ScrollBars()))
    flags |= vxtlWordWrap | vxtlCharBreak;
  if (HorzAlignment == taRightJustify) flags |= 2;
  if (HorzAlignment == taCenter) flags |= 1;
  return flags;
}

// 0 means no limit; a positive VisibleLineCount caps the lines both measured here and painted
// through the view info's MaxLineCount.
int TvxCustomMemoViewData::GetMaxLineCount() {
  TvxCustomMemoProperties* properties = MemoPropertiesOf(Properties());
  return properties && properties->VisibleLineCount() > 0 ? properties->VisibleLineCount() : 0;
}

// After the base extents, a real control (Edit set) with a horizontal bar gets the system's
// horizontal bar height added. A positive VisibleLineCount raises the minimum content height to
// that many lines, measured with the effective font on a string with a tall and a descending
// letter.
void TvxCustomMemoViewData::GetButtonsAndBorderExtents(TvxCanvas* canvas, const TvxEditSizeProperties& limits,
                                                       TSize& minContentSize, TvxCustomEditViewInfo& viewInfo,
                                                       TSize& extents) {
  TvxCustomTextEditViewData::GetButtonsAndBorderExtents(canvas, limits, minContentSize, viewInfo, extents);
  TvxCustomMemoProperties* properties = MemoPropertiesOf(Properties());
  if (!properties) return;
  if (Edit && HasHorizontalBar(properties->ScrollBars())) extents.cy += GetSystemMetrics(SM_CYHSCROLL);
  if (properties->VisibleLineCount() > 0) {
    canvas->AssignFontObject(CurrentStyle()->EffectiveFont());
    minContentSize.cy = std::max<int>(
        minContentSize.cy,
        vxMemoLinesHeight(properties->VisibleLineCount(), canvas->MeasureTextHeight("Zg"), IsInplace()));
  }
}

// The display text as lines.
void TvxCustomMemoViewData::CalcContentSize(TvxCanvas* canvas, const Variant& value,
                                            const TvxEditSizeProperties& limits, TSize& size) {
  // The base size is computed first; everything below can only enlarge it.
  TvxCustomEditViewData::CalcContentSize(canvas, value, limits, size);
  canvas->AssignFontObject(CurrentStyle()->EffectiveFont());
  String text = EditValueToDisplayText(value);
  // Set only during GetEditContentSizeAlt: a text ending in CR or LF gets one more CRLF, so the
  // empty line after the last break counts in the height.
  if (countTrailingBreak_ && !text.empty() && (text.back() == '\r' || text.back() == '\n')) text += "\r\n";
  const TSize offsets = GetContentOffsetTotals();
  // The layout box is the width limit minus the horizontal offsets, at least 1; for example a
  // limit of 100 with offsets of 12 gives 88. Without a limit, and always for height, the box is
  // 0x7FFF.
  TRect r(0, 0, limits.Width > 0 ? std::max(limits.Width - int(offsets.cx), 1) : 0x7FFF, 0x7FFF);
  // vxtlCalcRect makes the call measure into r instead of drawing, using the same flags and line
  // cap as painting.
  if (!text.empty())
    vxPaintMultilineCanvasText(canvas->Canvas(), text, r, GetTextLayoutFlags() | vxtlCalcRect, nullptr,
                               GetMaxLineCount(), 0, 0, clDefault, 1.0f);
  else
    r = TRect(0, 0, 0, canvas->MeasureTextHeight("Zg"));
  // An empty text still takes one line's height with zero width, so an empty memo is not measured
  // as zero-high.
  size.cx = std::max<int>(size.cx, r.Width() + offsets.cx);
  size.cy = std::max<int>(size.cy, r.Height() + offsets.cy);
}

void TvxCustomMemoViewData::GetEditContentSizeAlt(TvxCanvas* canvas, const Variant& value,
                                                  const TvxEditSizeProperties& limits, TSize& size) {
  // The flag is cleared on both paths, so a throw from GetEditContentSize never leaves later
  // measurements counting a trailing break.
  countTrailingBreak_ = true;
  try {
    GetEditContentSize(canvas, value, limits, size);
  } catch (...) {
    countTrailingBreak_ = false;
    throw;
  }
  countTrailingBreak_ = false;
}

void TvxCustomMemoViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                         TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // Copies the layout flags and line cap into memo view info, so DrawTextContent paints with
  // exactly the settings CalcContentSize measured with; other view info types are left as the base
  // filled them.
  TvxCustomTextEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  if (auto* info = dynamic_cast<TvxCustomMemoViewInfo*>(&viewInfo)) {
    info->LayoutFlags = GetTextLayoutFlags();
    info->MaxLineCount = GetMaxLineCount();
  }
}

void TvxCustomMemoViewInfo::DrawTextContent(TvxCanvas* canvas) {
  // Nothing is drawn for empty text. The device context is saved and restored around the
  // transparent mode, so the caller's background mode is kept after painting.
  if (Text.empty()) return;
  HDC dc = canvas->DeviceContext();
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  TRect r = TextRect;
  // The text is converted to wide characters and drawn with the selection range and its colours
  // inside the TextRect copy.
  vxPaintMultilineText(dc, AnsiToWide(Text), r, LayoutFlags, SelStart, SelLength, Font, SelBackgroundColor,
                       SelTextColor, MaxLineCount, 0, 0, TextColor, 1.0f);
  RestoreDC(dc, saved);
}

// --- Helper ------------------------------------------------------------------------------

template <class P>
String TvxInnerMemoHelperOf<P>::GetText() {
  // Reads the text through the inner lines rather than the window.
  return this->edit_->InnerLines()->Text();
}

template <class P>
void TvxInnerMemoHelperOf<P>::SetText(const String& text) {
  auto* edit = this->edit_;
  // Without a window the text goes straight to the edit, with no event locking.
  if (!edit->HandleAllocated()) return edit->SetText(text);
  TvxCustomEdit* container = edit->container_;
  // The text set here is no change of the user's: its OnChange is dropped;
  // a change of the value it makes is announced at the unlock.
  auto finish = [&] {
    --edit->internalTextSetting_;
    if (!container) return;
    TvxEditChangeEventsCatcher::ForgetHeldChange(*container);
    container->LockChangeEvents(false);
  };
  // Change events are locked before the internal counter is raised, and finish undoes both in
  // reverse order on the normal and the error path; the raised counter makes WMSetText ignore this
  // text.
  if (container) container->LockChangeEvents(true);
  ++edit->internalTextSetting_;
  try {
    // An embedded, word-wrapping memo has its lines cleared before the new text is set.
    if (container && container->IsEmbeddedEditor() && edit->WordWrap()) edit->InnerLines()->Clear();
    edit->SetLinesText(text);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

template <class P>
int TvxInnerMemoHelperOf<P>::GetSelStart() {
  return this->edit_->SelStart();
}

template <class P>
int TvxInnerMemoHelperOf<P>::GetSelLength() {
  return this->edit_->SelLength();
}

template <class P>
void TvxInnerMemoHelperOf<P>::SetSelStart(int value) {
  // Without a window the requested selection start is dropped.
  if (this->edit_->HandleAllocated()) this->edit_->SetSelStart(value);
}

template <class P>
void TvxInnerMemoHelperOf<P>::SetSelLength(int value) {
  // Without a window the requested selection length is dropped.
  if (this->edit_->HandleAllocated()) this->edit_->SetSelLength(value);
}

template <class P>
String TvxInnerMemoHelperOf<P>::GetSelText() {
  return this->edit_->SelectedText();
}

template <class P>
int TvxInnerMemoHelperOf<P>::GetLeftmostVisibleCharIndex() {
  // The character at the client origin is the first one visible; without a window the answer is 0.
  return this->edit_->HandleAllocated() ? this->edit_->CharIndexAt(TPoint(0, 0)) : 0;
}

template <class P>
TAlignment TvxInnerMemoHelperOf<P>::GetAlignment() {
  // The alignment comes from the live container's properties; with no live memo container it is
  // left-justified.
  TvxCustomMemo* memo = this->edit_->MemoContainer();
  return memo ? memo->GetActiveProperties()->GetAlignment()->Horz() : taLeftJustify;
}

// The window's alignment style follows the properties on its next creation.
template <class P>
void TvxInnerMemoHelperOf<P>::SetAlignment(TAlignment value) {
  auto* edit = this->edit_;
  if (!edit->HandleAllocated()) return;
  const LONG style = GetWindowLongA(edit->Handle(), GWL_STYLE);
  // Only the ES_RIGHT and ES_CENTER bits are compared. On a difference the window is recreated,
  // and CreateParams then sets the alignment from the container's properties, not from value.
  const LONG wanted = (style & ~(ES_RIGHT | ES_CENTER)) | (value == taRightJustify ? ES_RIGHT : 0) |
                      (value == taCenter ? ES_CENTER : 0);
  if (wanted != style) edit->RecreateWnd();
}

template <class P>
TPoint TvxInnerMemoHelperOf<P>::GetCaretPos() {
  auto* edit = this->edit_;
  if (!edit->HandleAllocated()) return TPoint(0, 0);
  DWORD start = 0;
  SendMessageA(edit->Handle(), EM_GETSEL, WPARAM(&start), 0);
  const int line = int(SendMessageA(edit->Handle(), EM_LINEFROMCHAR, start, 0));
  const int lineStart = int(SendMessageA(edit->Handle(), EM_LINEINDEX, line, 0));
  return TPoint(int(start) - lineStart, line);
}

template <class P>
TStrings* TvxInnerMemoHelperOf<P>::GetLines() {
  return this->edit_->InnerLines();
}

template <class P>
TScrollStyle TvxInnerMemoHelperOf<P>::GetScrollBars() {
  return this->edit_->ScrollBars();
}

template <class P>
bool TvxInnerMemoHelperOf<P>::GetWantReturns() {
  return this->edit_->WantReturns();
}

template <class P>
bool TvxInnerMemoHelperOf<P>::GetWantTabs() {
  return this->edit_->WantTabs();
}

template <class P>
bool TvxInnerMemoHelperOf<P>::GetWordWrap() {
  return this->edit_->WordWrap();
}

template <class P>
void TvxInnerMemoHelperOf<P>::SetCaretPos(TPoint value) {
  auto* edit = this->edit_;
  // The inverse of GetCaretPos: collapses the selection to column X of line Y. X is added to the
  // line's first index without any check here.
  if (!edit->HandleAllocated()) return;
  const LRESULT index = SendMessageA(edit->Handle(), EM_LINEINDEX, WPARAM(value.Y), 0);
  SendMessageA(edit->Handle(), EM_SETSEL, WPARAM(index + value.X), LPARAM(index + value.X));
}

template <class P>
void TvxInnerMemoHelperOf<P>::SetScrollBars(TScrollStyle value) {
  this->edit_->SetScrollBars(value);
}

template <class P>
void TvxInnerMemoHelperOf<P>::SetWantReturns(bool value) {
  this->edit_->SetWantReturns(value);
}

template <class P>
void TvxInnerMemoHelperOf<P>::SetWantTabs(bool value) {
  this->edit_->SetWantTabs(value);
}

template <class P>
void TvxInnerMemoHelperOf<P>::SetWordWrap(bool value) {
  this->edit_->SetWordWrap(value);
}

// --- Inner memo --------------------------------------------------------------------------

template <class P>
TvxInnerMemoControl<P>::TvxInnerMemoControl(TComponent* owner) : P(owner) {
  // The inner window is borderless, shows an I-beam, takes double clicks, and takes its colour and
  // font from its parent.
  this->SetControlStyle(this->ControlStyle() | csDoubleClicks);
  this->SetCursor(crIBeam);
  this->SetParentColor(true);
  this->SetParentFont(true);
  this->SetBorderStyle(bsNone);
}

template <class P>
TvxInnerMemoControl<P>::~TvxInnerMemoControl() = default;

template <class P>
TWinControl* TvxInnerMemoControl<P>::GetControlContainer() {
  return container_;
}

template <class P>
int TvxInnerMemoControl<P>::CharIndexAt(TPoint p) {
  // EM_CHARFROMPOS packs the character index into the low word; only that word is kept.
  return LOWORD(SendMessageA(this->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(p.X, p.Y)));
}

template <class P>
TvxCustomMemo* TvxInnerMemoControl<P>::MemoContainer() const {
  // Null with no container, with a container being destroyed, or when the container is not a memo,
  // so callers treat all three alike.
  return container_ && !container_->IsDestroying() ? dynamic_cast<TvxCustomMemo*>(container_) : nullptr;
}

template <class P>
void TvxInnerMemoControl<P>::CreateParams(TCreateParams& params) {
  P::CreateParams(params);
  // All border styles and both alignment bits are cleared, then the alignment is set again from
  // the container's properties, so a recreated window always follows them.
  params.Style &= ~(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | ES_RIGHT | ES_CENTER);
  params.ExStyle &= ~WS_EX_CLIENTEDGE;
  params.WindowClass.style &= ~CS_VREDRAW;
  // CS_VREDRAW is always dropped. CS_HREDRAW stays only for a wrapping memo without a horizontal
  // bar, whose lines change when its width does.
  if (HasHorizontalBar(this->ScrollBars()) || !this->WordWrap()) params.WindowClass.style &= ~CS_HREDRAW;
  if (TvxCustomMemo* memo = MemoContainer()) {
    const TAlignment horz = memo->GetActiveProperties()->GetAlignment()->Horz();
    if (horz == taRightJustify) params.Style |= ES_RIGHT;
    if (horz == taCenter) params.Style |= ES_CENTER;
  }
}

// The new window takes its text again through the lines, so that they and
// the window agree, and the container's bars follow it.
template <class P>
void TvxInnerMemoControl<P>::CreateWnd() {
  // The container forgets the old window's region before a new window exists.
  if (container_) container_->ForgetInnerWindowRegion();
  // The counter is raised while the platform window is created, so any WM_SETTEXT during creation
  // is not taken as an edit value; it is lowered on the error path too.
  ++internalTextSetting_;
  try {
    CreatePlatformWnd();
  } catch (...) {
    --internalTextSetting_;
    throw;
  }
  --internalTextSetting_;
  TextAgainThroughLines();
  SyncContainerScrollBars();
}

template <class P>
void TvxInnerMemoControl<P>::TextAgainThroughLines() {
  // Writes the window's current text back through the lines.
  InnerLines()->SetText(this->Text());
}

// The editor has seen the key already (it reaches the window only when the
// editor left it); a key that changed neither the text nor the selection
// is handed to the editor's host.
template <class P>
void TvxInnerMemoControl<P>::WMKeyDown(TMessage& m) {
  TvxCustomInnerTextEditPrevState before;
  // The text and selection are saved before the native handling, so NativeKeyDownDone can tell
  // whether the key did anything.
  vxSaveInnerTextEditState(*helper_, true, before);
  P::Dispatch(m);
  NativeKeyDownDone(m, before);
}

// While Escape goes through the key handling, the memo does not ask for
// every key (TvxCustomMemo::InnerDialogCodes): Escape may be the form's.
template <class P>
void TvxInnerMemoControl<P>::CNKeyDown(TMessage& m) {
  // Only Escape is flagged. processingEscape_ holds for the length of its dispatch, and
  // InnerDialogCodes reads it through ProcessingEscape.
  if (m.KeyCode() != VK_ESCAPE) return P::Dispatch(m);
  processingEscape_ = true;
  try {
    P::Dispatch(m);
  } catch (...) {
    processingEscape_ = false;
    throw;
  }
  processingEscape_ = false;
}

// Up and Down move the caret in the lines: they are the memo's.
template <class P>
void TvxInnerMemoControl<P>::NativeKeyDownDone(TMessage& m, const TvxCustomInnerTextEditPrevState& before) {
  TvxCustomMemo* memo = MemoContainer();
  if (!memo) return;
  // A deferred refresh is posted for every key that reaches here, even one handed on below.
  memo->PostDeferredRefresh();
  uint16_t key = m.KeyCode();
  // A key goes to the host only when it was not consumed, is nonzero, is neither Up nor Down, and
  // left text and selection unchanged; for example Home with the caret already at the line start.
  if (keyConsumed_ || key == 0 || key == VK_UP || key == VK_DOWN || vxIsInnerTextEditStateChanged(*helper_, before))
    return;
  memo->FireAfterKeyDown(key, KeyDataToShiftState(m.LParam));
  // The key is written back into WParam, since FireAfterKeyDown takes it by reference and may
  // change it.
  m.WParam = key;
}

template <class P>
void TvxInnerMemoControl<P>::SetBounds(int left, int top, int width, int height) {
  // While boundsLock_ is positive every bounds request is ignored.
  if (boundsLock_ > 0) return;
  if (!container_) return P::SetBounds(left, top, width, height);
  // The container's inner alignment is locked for the length of the base call.
  container_->LockInnerAlignment(true);
  P::SetBounds(left, top, width, height);
  container_->LockInnerAlignment(false);
}

template <class P>
void TvxInnerMemoControl<P>::SyncContainerScrollBars() {
  // Nothing is synced while either the container or this control is being destroyed.
  if (container_ && !container_->IsDestroying() && !this->IsDestroying()) container_->SyncScrollBarsWithInner(false);
}

template <class P>
void TvxInnerMemoControl<P>::ScrollWithBar(TScrollBarKind kind, TScrollCode code, int& position, HWND bar) {
  if (!this->HandleAllocated()) return;
  // A vertical line step scrolls the native memo by exactly one line through EM_LINESCROLL. Other
  // codes go as a native scroll message carrying the position and the container's bar handle.
  if (kind == sbVertical && (code == scLineUp || code == scLineDown))
    helper_->CallNativeWindowProc(EM_LINESCROLL, 0, code == scLineUp ? -1 : 1);
  else
    helper_->CallNativeWindowProc(kind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, position),
                                  LPARAM(bar));
  // The position is read back from the native bar, so the caller's bar follows where the memo
  // actually scrolled.
  position = GetScrollPos(this->Handle(), kind == sbHorizontal ? SB_HORZ : SB_VERT);
}

template <class P>
void TvxInnerMemoControl<P>::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxInnerMemoControl<P>;
  // Instead entries call the base themselves when they want it, as WMEraseBkgnd and
  // WMImeComposition do; Before entries run ahead of the base handler.
  static constexpr TMessageEntry<C> table[] = {
      {WM_ERASEBKGND, B::Instead, &C::WMEraseBkgnd},
      {WM_SETFONT, B::Before, &C::WMSetFont},
      {WM_SETTEXT, B::Before, &C::WMSetText},
      {WM_IME_COMPOSITION, B::Instead, &C::WMImeComposition},
      {WM_KEYDOWN, B::Instead, &C::WMKeyDown},
      {CN_KEYDOWN, B::Instead, &C::CNKeyDown},
      {EM_REPLACESEL, B::Instead, &C::EMReplaceSel},
  };
  DispatchMessageTable<P>(this, table, m);
}

template <class P>
bool TvxInnerMemoControl<P>::EditPermitted() {
  TvxCustomMemo* memo = MemoContainer();
  // Without a live memo container every edit is permitted.
  return !memo || memo->AskEditPermission();
}

// Composed text is typed text: it needs the editor's leave.
template <class P>
void TvxInnerMemoControl<P>::WMImeComposition(TMessage& m) {
  if (EditPermitted()) P::Dispatch(m);
}

// The editor paints the background around the lines; the native memo
// paints behind its own text.
template <class P>
void TvxInnerMemoControl<P>::WMEraseBkgnd(TMessage& m) {
  P::Dispatch(m);
}

template <class P>
void TvxInnerMemoControl<P>::WMSetFont(TMessage&) {
  // Both margins are set to 0 on each font message, and only when a window exists.
  if (this->HandleAllocated()) SendMessageA(this->Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

// Text set on the window from elsewhere becomes the edit value.
template <class P>
void TvxInnerMemoControl<P>::WMSetText(TMessage& m) {
  // Ignored during internal text setting, without a container, or while it is being destroyed. The
  // counter is raised while assigning, so the text the container writes back is not taken again.
  if (internalTextSetting_ > 0 || !container_ || container_->IsDestroying()) return;
  ++internalTextSetting_;
  try {
    container_->AssignEditValue(Variant(String(m.Text())));
  } catch (...) {
    --internalTextSetting_;
    throw;
  }
  --internalTextSetting_;
}

// A replacement's reversed line breaks (LF CR) become two breaks.
template <class P>
void TvxInnerMemoControl<P>::EMReplaceSel(TMessage& m) {
  const char* text = m.Text();
  if (!text) return P::Dispatch(m);
  const String converted = vxMemoExpandReversedBreaks(text);
  // The converted string lives until after the dispatch; afterwards the caller's original pointer
  // is put back into LParam.
  m.LParam = LPARAM(converted.c_str());
  P::Dispatch(m);
  m.LParam = LPARAM(text);
  TvxCustomMemo* memo = MemoContainer();
  // While ApplyTypedText runs, the typed-text path updates the value itself; any other replacement
  // syncs the edit value from the text here.
  if (memo && !memo->applyingTypedText_) memo->SynchronizeEditValueFromText();
}

template <class P>
bool TvxInnerMemoControl<P>::ExecuteAction(TBasicAction* action) {
  // Actions go only to a live container; otherwise the answer is false.
  return container_ && !container_->IsDestroying() && container_->ExecuteAction(action);
}

template <class P>
bool TvxInnerMemoControl<P>::UpdateTargetAction(TBasicAction* action) {
  return container_ && !container_->IsDestroying() && container_->UpdateTargetAction(action);
}

template <class P>
void TvxInnerMemoControl<P>::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  // Without a container the control drags as a plain memo; with one, the container decides through
  // InnerDragOver.
  if (!container_) return P::DragOver(source, x, y, state, accept);
  container_->InnerDragOver(this, source, x, y, state, accept);
}

template <class P>
void TvxInnerMemoControl<P>::DragDrop(TObject* source, int x, int y) {
  if (!container_) return P::DragDrop(source, x, y);
  container_->InnerDragDrop(this, source, x, y);
}

// The helper and the control are instantiated for both native bases, the plain memo and the rich
// edit.
template class TvxInnerMemoHelperOf<TMemo>;
template class TvxInnerMemoControl<TMemo>;
template class TvxInnerMemoHelperOf<TRichEdit>;
template class TvxInnerMemoControl<TRichEdit>;

TvxCustomInnerMemoHelper::~TvxCustomInnerMemoHelper() = default;

String TvxCustomInnerMemoHelper::GetText() {
  // With a window the text comes from the native control; without one, from the lines.
  return edit_->HandleAllocated() ? NativeText() : TvxInnerMemoHelperOf::GetText();
}

int TvxCustomInnerMemoHelper::GetSelStart() {
  return edit_->HandleAllocated() ? NativeSelStart() : TvxInnerMemoHelperOf::GetSelStart();
}

int TvxCustomInnerMemoHelper::GetSelLength() {
  return edit_->HandleAllocated() ? NativeSelLength() : TvxInnerMemoHelperOf::GetSelLength();
}

TvxCustomInnerMemo::TvxCustomInnerMemo(TComponent* owner) : TvxInnerMemoControl<TMemo>(owner) {
  // The helper is created once in the constructor; the control's helper methods all work through
  // it.
  helper_ = std::make_unique<TvxCustomInnerMemoHelper>(this);
}

TvxCustomInnerMemo::~TvxCustomInnerMemo() = default;

void TvxCustomInnerMemo::Dispatch(TMessage& m) {
  // Every EM_SETSEL raises OnSelChange before the base control handles the message.
  static constexpr TMessageEntry<TvxCustomInnerMemo> table[] = {
      {EM_SETSEL, TBaseCall::Before, &TvxCustomInnerMemo::EMSetSel},
  };
  DispatchMessageTable<TvxInnerMemoControl<TMemo>>(this, table, m);
}

void TvxCustomInnerMemo::EMSetSel(TMessage&) {
  if (OnSelChange) OnSelChange(this);
}

// --- The memo ----------------------------------------------------------------------------

TvxCustomMemo::TvxCustomMemo(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomTextEdit(owner, cls, inplace) {
  // Default size 185 by 89, then HandlePropertiesChange pushes the initial properties onto the
  // inner memo.
  SetBounds(Left(), Top(), 185, 89);
  lastVertPosition_ = 0;
  HandlePropertiesChange(Properties());
}

TStrings* TvxCustomMemo::Lines() const {
  // Null when no inner memo is available.
  IvxInnerMemo* inner = QueryInnerMemo();
  return inner ? inner->GetLines() : nullptr;
}

// Measured in lines, and never inside another control.
bool TvxCustomMemo::IsAutoSizeActive() { return !IsEmbeddedEditor() && GetActiveProperties()->VisibleLineCount() >= 1; }

// A memo that takes tabs counts as in place as well, which decides Tab handling.
bool TvxCustomMemo::IsInplaceMode() { return TvxCustomTextEdit::IsInplaceMode() || GetActiveProperties()->WantTabs(); }

bool TvxCustomMemo::WantsSpecialKey(uint16_t key, TShiftState shift, bool tab) {
  TvxCustomMemoProperties* properties = GetActiveProperties();
  // Return is wanted when WantReturns is set or Ctrl is held; Tab when the caller passes tab or
  // WantTabs is set; no other key is wanted.
  if (key == VK_RETURN) return properties->WantReturns() || (shift & ssCtrl);
  if (key == VK_TAB) return tab || properties->WantTabs();
  return false;
}

bool TvxCustomMemo::IsEditingKey(uint16_t key, TShiftState shift) {
  return TvxCustomTextEdit::IsEditingKey(key, shift) || WantsSpecialKey(key, shift, false);
}

void TvxCustomMemo::KeyDown(uint16_t& key, TShiftState shift) {
  const bool ctrl = (shift & ssCtrl) != 0;
  // An embedded memo sends Return to edit-key handling when Ctrl differs from WantReturns. With
  // WantReturns true, a plain Return goes there and Ctrl+Return takes the usual path.
  if (IsEmbeddedEditor() && key == VK_RETURN && ctrl != GetActiveProperties()->WantReturns())
    return TvxCustomTextEdit::HandleEditKeyDown(key, shift);
  TvxCustomTextEdit::KeyDown(key, shift);
}

void TvxCustomMemo::HandleEditKeyPress(char& key) {
  // Only a CR in an embedded memo that wants returns skips the text editor's key-press handling
  // and goes to the plain edit's.
  if (key != '\r' || !IsEmbeddedEditor() || !GetActiveProperties()->WantReturns())
    return TvxCustomTextEdit::HandleEditKeyPress(key);
  TvxCustomEdit::HandleEditKeyPress(key);
}

// Ctrl+A selects the whole text.
void TvxCustomMemo::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  TvxCustomTextEdit::HandleEditKeyDown(key, shift);
  const bool ctrlOnly = (shift & ssCtrl) && !(shift & ssShift) && !(shift & ssAlt);
  TStrings* lines = Lines();
  // Select-all runs only when the lines hold text. The key is then reported as handled after
  // key-down and cleared to 0, so nothing handles it again.
  if (key == 'A' && ctrlOnly && lines && lines->Count() > 0) {
    SelectAllText();
    FireAfterKeyDown(key, shift);
    key = 0;
  }
}

bool TvxCustomMemo::HasBuiltInScrollBars() {
  // True only once a scroll bar change has been applied, with properties present and bars other
  // than ssNone.
  return scrollBarsConfigured_ && Properties() && GetActiveProperties()->ScrollBars() != ssNone;
}

void TvxCustomMemo::ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) {
  auto* inner = dynamic_cast<TvxInnerMemoAccess*>(InnerControl());
  // Nothing happens without a typed inner memo that has a window.
  if (!inner || !InnerControl()->HandleAllocated()) return;
  TvxControlScrollBar* bar = kind == sbHorizontal ? HScrollBar() : VScrollBar();
  inner->ScrollWithBar(kind, scrollCode, scrollPos, bar && bar->HandleAllocated() ? bar->Handle() : nullptr);
  // While the thumb is tracked, a moved position notifies a scroll and repaints the inner window;
  // lastVertPosition_ records every position passed here, of either bar kind.
  if (scrollCode == scTrack && scrollPos != lastVertPosition_) {
    NotifyScrolled();
    InnerControl()->Invalidate();
  }
  lastVertPosition_ = scrollPos;
  SyncScrollBarsWithInner(false);
}

// The scroll bars first: a change of them makes both windows again.
void TvxCustomMemo::HandlePropertiesChange(TObject* sender) {
  IvxInnerMemo* inner = QueryInnerMemo();
  if (inner) {
    TvxCustomMemoProperties* properties = GetActiveProperties();
    // Only a real change of the bars takes this branch: it marks them configured, rebuilds the
    // container's bars, sets the native style, and recreates the window when it exists.
    if (inner->GetScrollBars() != properties->ScrollBars()) {
      scrollBarsConfigured_ = true;
      RebuildScrollBars();
      inner->SetScrollBars(properties->ScrollBars());
      if (HandleAllocated()) RecreateWnd();
    }
    inner->SetWantReturns(properties->WantReturns());
    inner->SetWantTabs(properties->WantTabs());
    inner->SetWordWrap(properties->WordWrap());
  }
  // The base handling runs last, after the inner memo already has the new settings.
  TvxCustomTextEdit::HandlePropertiesChange(sender);
}

void TvxCustomMemo::FillViewDataParams(TvxCustomEditViewData& data) {
  TvxCustomTextEdit::FillViewDataParams(data);
  // The view data gets no scroll bars; the inner memo scrolls its own content.
  data.HorzScrollBar = nullptr;
  data.VertScrollBar = nullptr;
}

void TvxCustomMemo::ClearSelectedText() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  // Nothing happens without a selection. A focused memo must get edit permission first.
  if (!inner || inner->GetSelLength() == 0) return;
  const bool focused = IsFocusedWithInner();
  if (focused && !AskEditPermission()) return;
  vxWithUserEdit(*this, focused, [inner] { inner->ClearSelection(); });
  // While a user edit is still in progress its end does the syncing; otherwise the lookup text
  // mode ends, the value follows the text, and the modified flag is cleared.
  if (UserEditInProgress()) return;
  LeaveLookupTextMode();
  SynchronizeEditValueFromText();
  SetModifiedFlag(false);
}

// The memo's own copy, then the selection goes as a deletion does.
void TvxCustomMemo::CutSelectionToClipboard() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (!inner || inner->GetSelLength() == 0) return;
  inner->CopySelection();
  ClearSelectedText();
}

void TvxCustomMemo::InsertTextAtCaret(const String& text) {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (!inner) return;
  const bool focused = IsFocusedWithInner();
  String inserted = text;
  const int maxLength = GetActiveProperties()->GetMaxLength();
  // The limit is counted in wide characters up to the selection start. For example a limit of 10
  // with 8 before the caret and 5 to insert leaves room 2, so the first 2 are inserted; no room
  // inserts nothing.
  if (focused && maxLength > 0) {
    const String before = inner->GetText().substr(0, size_t(std::max(inner->GetSelStart(), 0)));
    const WideString wide = AnsiToWide(text);
    if (AnsiToWide(before + text).size() > size_t(maxLength)) {
      const int room = maxLength - int(AnsiToWide(before).size());
      if (room <= 0) return;
      inserted = WideToAnsi(std::u16string_view(wide).substr(0, size_t(room)));
    }
  }
  // Permission is asked when focused or during typed text; the same condition marks the insertion
  // as a user edit.
  if ((focused || applyingTypedText_) && !AskEditPermission()) return;
  vxWithUserEdit(*this, focused || applyingTypedText_, [&] { inner->SetSelText(inserted); });
  if (UserEditInProgress()) return;
  LeaveLookupTextMode();
  SynchronizeEditValueFromText();
  SetModifiedFlag(false);
}

void TvxCustomMemo::ApplyTypedText(const String& text, bool post) {
  // The flag tells EMReplaceSel and InsertTextAtCaret that the text comes through typed-text
  // application; it is cleared on the error path too.
  applyingTypedText_ = true;
  try {
    TvxCustomTextEdit::ApplyTypedText(text, post);
  } catch (...) {
    applyingTypedText_ = false;
    throw;
  }
  applyingTypedText_ = false;
}

void TvxCustomMemo::HandleInnerEditChange(TObject* sender) {
  TvxCustomTextEdit::HandleInnerEditChange(sender);
  // A deferred refresh follows every inner text change.
  PostDeferredRefresh();
}

// The container's bars cover the native memo's, so that only the square
// between them is painted on the memo's frame; they follow the native ones
// when the memo reports a scroll (WMCommandScrolled), when its window
// moves, and after each change of the text (HandleInnerEditChange).
void TvxCustomMemo::FilterInnerControlMessage(TvxInnerMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomMemo;
  // Non-client paints hide the native bars, both window-position messages resync the bars, and
  // replacements go through InnerReplaceSel.
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {WM_NCPAINT, B::Instead, &C::InnerNCPaintWithoutBars},
      {WM_WINDOWPOSCHANGING, B::Before, &C::InnerMovedScrollBars},
      {WM_WINDOWPOSCHANGED, B::Before, &C::InnerMovedScrollBars},
      {EM_REPLACESEL, B::Instead, &C::InnerReplaceSel},
  };
  vxDispatchInnerMessageTable<TvxCustomTextEdit>(this, table, m);
}

// The native memo's bars stay part of its window but are not painted: its
// frame is painted without their style bits, set back by ScrollBars after,
// and the container's bars show over them. With both, the square where
// they meet takes the size grip's colour. A memo without bars keeps its
// style as it is: the system tells of a style written again as of a
// change (two sent messages each time, every repaint).
void TvxCustomMemo::InnerNCPaintWithoutBars(TvxInnerMessage& m) {
  IvxInnerMemo* memo = QueryInnerMemo();
  // Without native scroll bar info or an inner memo, the inner window paints normally.
  if (!vxNativeScrollBarInfoAvailable() || !memo) return m.CallInner();
  const HWND window = m.Inner()->Handle();
  const LONG bars = WS_HSCROLL | WS_VSCROLL;
  const auto setStyle = [window](LONG style) {
    if (GetWindowLongA(window, GWL_STYLE) != style) SetWindowLongA(window, GWL_STYLE, style);
  };
  setStyle(GetWindowLongA(window, GWL_STYLE) & ~bars);
  m.CallInner();
  // If either party went away during the paint, the style is not touched again.
  if (!m.PartiesLive()) return;
  const TScrollStyle scrollBars = memo->GetScrollBars();
  // The bar bits are set back from the memo's configured bars, not from the style before the
  // paint.
  const LONG shown = (HasHorizontalBar(scrollBars) ? WS_HSCROLL : 0) |
                     (scrollBars == ssVertical || scrollBars == ssBoth ? WS_VSCROLL : 0);
  setStyle((GetWindowLongA(window, GWL_STYLE) & ~bars) | shown);
  // Only with both bars is there a corner to fill.
  if (scrollBars == ssBoth) PaintNativeBarsCorner(window);
}

// The corner between the native bars as the system places them: across
// the vertical bar, down the horizontal one, in client coordinates moved
// by (2, 2); nothing unless both show.
void TvxCustomMemo::PaintNativeBarsCorner(HWND window) {
  SCROLLBARINFO horz{}, vert{};
  horz.cbSize = vert.cbSize = sizeof(SCROLLBARINFO);
  if (!vxQueryScrollBarInfo(window, OBJID_HSCROLL, horz) || !vxQueryScrollBarInfo(window, OBJID_VSCROLL, vert) ||
      !vxNativeScrollBarShown(horz) || !vxNativeScrollBarShown(vert))
    return;
  // The corner spans the vertical bar's width and the horizontal bar's height; both corners are
  // turned into client coordinates before the (2, 2) shift.
  POINT topLeft{vert.rcScrollBar.left, horz.rcScrollBar.top}, bottomRight{vert.rcScrollBar.right, horz.rcScrollBar.bottom};
  ::ScreenToClient(window, &topLeft);
  ::ScreenToClient(window, &bottomRight);
  vxPaintSizeGripSquare(this, TRect(topLeft.x + 2, topLeft.y + 2, bottomRight.x + 2, bottomRight.y + 2));
}

// A replacement from outside needs the editor's leave while it has the
// focus; a read-only memo takes it all the same.
void TvxCustomMemo::InnerReplaceSel(TvxInnerMessage& m) {
  auto* inner = dynamic_cast<TCustomEdit*>(InnerControl());
  // An unfocused memo, a permitted edit, or a read-only inner edit lets the replacement through to
  // the base filter.
  if (!IsFocusedWithInner() || AskEditPermission() || (inner && inner->ReadOnly()))
    return TvxCustomEdit::FilterInnerControlMessage(m);
  // Otherwise the replacement is dropped and answered with 0.
  m.Message.Result = 0;
}

// The text editor's codes: Tab in in-place mode (IsInplaceMode, which
// taking tabs answers too), unless Ctrl is held. While Escape goes through
// the key handling, the memo does not ask for every key: Escape may be the
// host's or the form's.
LRESULT TvxCustomMemo::InnerDialogCodes(TWinControl* inner, LRESULT own) {
  own = TvxCustomTextEdit::InnerDialogCodes(inner, own);
  // Inner controls other than the memo keep the base codes unchanged.
  if (inner != InnerControl()) return own;
  auto* memo = dynamic_cast<TvxInnerMemoAccess*>(inner);
  // DLGC_WANTALLKEYS is dropped only while the inner memo is dispatching Escape.
  if (memo && memo->ProcessingEscape()) own &= ~LRESULT(DLGC_WANTALLKEYS);
  return own;
}

// In place a Tab the host left is not text: only a memo that takes tabs
// types it.
bool TvxCustomMemo::InnerTypesTab(TWinControl* inner) {
  // Other inner controls follow the text editor's rule.
  return inner == InnerControl() ? GetActiveProperties()->WantTabs() : TvxCustomTextEdit::InnerTypesTab(inner);
}

void TvxCustomMemo::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomMemo;
  // Moves, non-client size calculations and settings changes post a deferred refresh; horizontal
  // and vertical scroll notifications sync the bars.
  static constexpr TMessageEntry<C> table[] = {
      {WM_WINDOWPOSCHANGED, B::Before, &C::RefreshAfter},
      {WM_NCCALCSIZE, B::Before, &C::RefreshAfter},
      {CM_WININICHANGE, B::Before, &C::RefreshAfter},
      {WM_COMMAND, B::Before, &C::WMCommandScrolled, EN_HSCROLL},
      {WM_COMMAND, B::Before, &C::WMCommandScrolled, EN_VSCROLL},
  };
  DispatchMessageTable<TvxCustomTextEdit>(this, table, m);
}

void TvxCustomMemo::RefreshAfter(TMessage&) { PostDeferredRefresh(); }

// The native memo scrolled (by a key, the wheel, a drag past its edge or a
// message): the container's bars take its bars' place again.
void TvxCustomMemo::WMCommandScrolled(TMessage& m) {
  TWinControl* inner = InnerControl();
  // Only notifications from the inner window resync the bars.
  if (inner && inner->HandleAllocated() && m.CommandWindow() == inner->Handle()) SyncScrollBarsWithInner(false);
}

void TvxCustomMemo::HandleEnabledChange() {
  TvxCustomTextEdit::HandleEnabledChange();
  // The bars are resynced after the enabled state changes.
  SyncScrollBarsWithInner(false);
}

void TvxCustomMemo::FontPropertyChanged() {
  TvxCustomTextEdit::FontPropertyChanged();
  // The bars are resynced after a font change, which can change the line layout.
  SyncScrollBarsWithInner(false);
}

TvxCustomEditClass TvxCustomMemo::ClassInfo() {
  // The inner control for every custom memo is a TvxCustomInnerMemo.
  static const TvxEditClassInfo info("TvxCustomMemo", TvxCustomTextEdit::ClassInfo(), {}, {},
                                     TvxCustomMemoProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomInnerMemo(owner); });
  return &info;
}

TvxCustomEditClass TvxMemo::ClassInfo() {
  using M = TvxMemo;
  // Publishes the lines and properties and unpublishes EditValue, so a form stores the text
  // through Lines only.
  static const TvxEditClassInfo info(
      "TvxMemo", TvxCustomMemo::ClassInfo(),
      {
          ObjectProp<M>("Lines", [](const M& m) -> TPersistent* { return m.Lines(); }),
          ObjectProp<M>("Properties", &M::Properties),
          // The lines are the value in a form.
          UnpublishedProp("EditValue"),
      },
      [](TComponent* owner) { return new TvxMemo(owner); }, TvxMemoProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerMemo(owner); });
  return &info;
}

// --- Filter helper and module ------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterMemoHelper::ClassInfo() {
  // One static helper instance is shared by every lookup of this class.
  static const TvxFilterMemoHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterMemoHelper", TvxFilterTextEditHelper::ClassInfo(), helper);
  return &info;
}

void vxMemoInitialize() {
  // Both classes are registered for streaming, then the memo properties are listed under their
  // resource name and tied to the filter memo helper.
  RegisterPersistentClasses({TvxMemoProperties::ClassInfo(), TvxMemo::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxMemoProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryMemoItem));
  vxFilterEditsController().RegisterHelper(TvxMemoProperties::ClassInfo(), TvxFilterMemoHelper::ClassInfo());
}

// The module's end takes back the filter helper; the editor stays in the
// properties registry.
void vxMemoFinalize() {
  vxFilterEditsController().UnregisterHelper(TvxMemoProperties::ClassInfo(), TvxFilterMemoHelper::ClassInfo());
}
