// What happens at the edges of an edit: the keys it takes itself (the
// clear key, the click key, Tab, Enter, Escape), the characters it
// refuses, its edit buttons, the clipboard messages, activation by a
// hosting control, and auto size with the anchor it keeps in place.
//
// Keys reach the edit through the platform's key virtuals, from its own
// window or, through the container's inner-control link, from the inner
// control's; the inner control's clipboard messages pass the container's
// filter first.
#include <windows.h>

#include "editors/vxEdit.h"
#include "editors/vxEditUtils.h"
#include "editors/vxEditViewData.h"
#include "foundation/vxControlsText.h"
#include "platform/FormStreams.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/Forms.h"

namespace {

constexpr TShortCut kShortCutShift = 0x2000;
constexpr TShortCut kShortCutCtrl = 0x4000;
constexpr TShortCut kShortCutAlt = 0x8000;

}  // namespace

TShortCut ShortCut(uint16_t key, TShiftState shift) {
  TShortCut result = key & 0xFF;
  if (shift & ssShift) result |= kShortCutShift;
  if (shift & ssCtrl) result |= kShortCutCtrl;
  if (shift & ssAlt) result |= kShortCutAlt;
  return result;
}

// --- Keys --------------------------------------------------------------------------------

void TvxCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
  escapeReverted_ = false;
  escapeKeyDown_ = key == VK_ESCAPE;
  try {
    // The click key is the edit's alone: OnKeyDown does not see it.
    if (!IsDefaultButtonShortCut(key, shift)) TvxCustomEditContainer::KeyDown(key, shift);
    if (key != 0) HandleEditKeyDown(key, shift);
    if (key != 0 && NeedsAfterKeyDownEvent(key, shift)) FireAfterKeyDown(key, shift);
  } catch (...) {
    escapeKeyDown_ = false;
    throw;
  }
  escapeKeyDown_ = false;
}

void TvxCustomEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  if (key == 0) return;
  TvxCustomEditProperties* properties = ResolveActiveProperties();
  const TShortCut shortCut = ShortCut(key, shift);
  if (shortCut == properties->ClearKey()) {
    ClearByKey();
    key = 0;
    return;
  }
  if (shortCut == properties->ClickKey() && FindDefaultButtonIndex() != -1) {
    ClickDefaultButtonByKey();
    key = 0;
    return;
  }
  if (!CanProcessKeyDown(key, shift)) {
    // The value may not change: the key goes to the host and no further.
    FireAfterKeyDown(key, shift);
    key = 0;
    return;
  }
  if (key == VK_TAB && IsFocusedWithInner() && !(shift & (ssAlt | ssCtrl)) && !properties->WantsTabKey()) {
    BeforeTabNavigation(shift);
    FireAfterKeyDown(key, shift);
    if (key == 0) return;
    key = 0;
    SelectNextByTab(shift);
  } else if (key == VK_RETURN && properties->ValidateOnEnter()) {
    key = 0;
    vxWithChangeEventsLocked(*this, [this] {
      if (ValidateEditValue(true) && CanPostEditValue()) PostEditValue(false);
    });
  } else if (key == VK_ESCAPE && ModifiedAfterEnter() && CanRevertValue()) {
    vxWithChangeEventsLocked(*this, [this] {
      RevertThroughDataBinding();
      SetModifiedFlag(true);
    });
    escapeReverted_ = true;
    key = 0;
  }
  // The base edit has no caret: navigation is its host's.
  if (!HandlesKeysInternally() && key >= VK_PRIOR && key <= VK_DOWN) {
    FireAfterKeyDown(key, shift);
    key = 0;
  }
}

void TvxCustomEdit::ClearByKey() {
  vxWithChangeEventsLocked(*this, [this] {
    vxWithUserEdit(*this, true, [this] {
      AssignEditValue(GetDefaultEditValue());
      if (ResolveActiveProperties()->ImmediatePost() && CanPostEditValue()) PostEditValue(false);
      validated_ = true;
    });
  });
}

// The character the key stroke made is dropped from the edit's window and
// from the inner control's, where the focus is, so that nothing is typed.
void TvxCustomEdit::ClickDefaultButtonByKey() {
  if (HandleAllocated()) vxDrainMessages(Handle(), WM_CHAR, WM_CHAR, true);
  if (InnerControl() && InnerControl()->HandleAllocated())
    vxDrainMessages(InnerControl()->Handle(), WM_CHAR, WM_CHAR, true);
  ClickDefaultButton();
}

bool TvxCustomEdit::CanProcessKeyDown(uint16_t key, TShiftState shift) {
  return DataBinding()->IsValueModified() || !IsEditingKey(key, shift) || AskEditPermission();
}

void TvxCustomEdit::FireAfterKeyDown(uint16_t& key, TShiftState shift) {
  if (OnHostKeyDown) OnHostKeyDown(this, key, shift);
}

void TvxCustomEdit::KeyPress(char& key) {
  if (key == char(VK_ESCAPE) && escapeReverted_) {
    // The Escape that reverted the value types nothing.
    escapeReverted_ = false;
    key = 0;
    return;
  }
  TvxCustomEditContainer::KeyPress(key);
  if (key != 0) HandleEditKeyPress(key);
}

void TvxCustomEdit::FilterKeyPress(char& key) {
  if (vxIsTextInputChar(key) && !IsCharValidForValue(key)) {
    key = 0;
    MessageBeep(0);
  } else if (!DataBinding()->IsValueModified() && IsEditingChar(key) && !AskEditPermission()) {
    key = 0;
  }
}

bool TvxCustomEdit::IsCharValidForValue(char ch) {
  IvxEditDefaultValuesProvider* provider = ResolveActiveProperties()->DefaultValuesProvider();
  return !provider || provider->IsCharAcceptable(ch) || provider->AcceptsAnyChar();
}

void TvxCustomEdit::KeyUp(uint16_t& key, TShiftState shift) {
  TvxCustomEditContainer::KeyUp(key, shift);
  if (key != 0) HandleEditKeyUp(key, shift);
}

bool TvxCustomEdit::IsDefaultButtonShortCut(uint16_t key, TShiftState shift) {
  return FindDefaultButtonIndex() != -1 && ShortCut(key, shift) == ResolveActiveProperties()->ClickKey();
}

bool TvxCustomEdit::IsClearOrClickKey(uint16_t key, TShiftState shift) {
  return ShortCut(key, shift) == ResolveActiveProperties()->ClearKey() ||
         TvxCustomEdit::IsDefaultButtonShortCut(key, shift);
}

bool TvxCustomEdit::CanUseMouseWheel(TShiftState shift) {
  return !inplaceMode_ || ResolveActiveProperties()->UseMouseWheel() || (shift & ssCtrl);
}

void TvxCustomEdit::FocusInnerControl() {
  if (innerEdit_) innerEdit_->SafeSetFocus();
}

void TvxCustomEdit::FocusStateChanged() {
  if (IsDestroying() || refocusingAfterError_) return;
  const bool focusedAndActive = IsFocusedWithInner() && GetActiveWindow() != nullptr;
  if (focusedAndActive == focusedAndActive_) return;
  focusedAndActive_ = focusedAndActive;
  TvxCustomEditContainer::FocusStateChanged();
  ValidateOnFormClose();
}

void TvxCustomEdit::CreateContainerHandle() {
  TvxCustomEditContainer::CreateContainerHandle();
  if (InnerControl() && IsFocusedWithInner()) FocusInnerControl();
}

// A visible in-place edit stands in its host's place: Tab does not visit
// the host as well.
void TvxCustomEdit::CollectTabOrder(std::vector<TWinControl*>& list) {
  TvxCustomEditContainer::CollectTabOrder(list);
  if (inplaceMode_ && Visible() && Parent()) std::erase(list, static_cast<TWinControl*>(Parent()));
}

// --- Edit buttons ------------------------------------------------------------------------

int TvxCustomEdit::FindButtonAtPoint(TPoint p) {
  const TvxCustomEditViewInfo* info = GetViewInfo();
  for (int i = 0; i < info->ButtonCount(); ++i)
    if (vxIsPointInRect(info->Button(i)->Bounds, p)) return i;
  return -1;
}

int TvxCustomEdit::FindDefaultButtonIndex() {
  const TvxCustomEditViewInfo* info = GetViewInfo();
  for (int i = 0; i < info->ButtonCount(); ++i)
    if (info->Button(i)->Data.Default) return i;
  return -1;
}

bool TvxCustomEdit::ClickDefaultButton() {
  const int index = FindDefaultButtonIndex();
  if (index == -1) return false;
  FireButtonClick(index);
  return true;
}

void TvxCustomEdit::FireButtonClick(int index) {
  const int collectionIndex = GetViewInfo()->Button(index)->Index;
  if (properties_->OnButtonClick) properties_->OnButtonClick(this, collectionIndex);
  if (repositoryItem_ && ResolveActiveProperties()->OnButtonClick)
    ResolveActiveProperties()->OnButtonClick(this, collectionIndex);
}

bool TvxCustomEdit::HandleButtonAccelerator(char ch) {
  const TvxCustomEditViewInfo* info = GetViewInfo();
  TvxEditButtons* buttons = ResolveActiveProperties()->Buttons();
  for (int i = 0; i < info->ButtonCount(); ++i) {
    TvxEditButton* button = buttons->ButtonAt(info->Button(i)->Index);
    if (button->Enabled() && IsAccel(ch, button->Caption())) {
      FireButtonClick(i);
      return true;
    }
  }
  return false;
}

// A left press while the double-click window of an activation by mouse is
// open is the second click of a double click. A press that the view info
// shows on a button while the edit holds the mouse makes it the pressed
// button.
void TvxCustomEdit::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && doubleClickTimer_->Enabled()) {
    StopDoubleClickTimer();
    if (FindButtonAtPoint(TPoint(x, y)) == -1) DblClick();
  }
  TvxCustomEditContainer::HandleMouseDown(button, shift, x, y);
  if (button != mbLeft || !HandleAllocated() || GetCapture() != Handle()) return;
  const int index = FindButtonAtPoint(TPoint(x, y));
  if (index != -1 && GetViewInfo()->Button(index)->Data.State == ebstPressed) SetPressedButtonIndex(index);
}

// Quick clicks on a button each count: the second press of a double click
// presses the button again.
void TvxCustomEdit::DblClick() {
  const TPoint p = HandleAllocated() ? ScreenToClient(vxCurrentCursorPos()) : TPoint(-1, -1);
  if (FindButtonAtPoint(p) == -1) return TvxCustomEditContainer::DblClick();
  vxSendMouseMessage(this, WM_LBUTTONDOWN, vxCurrentShiftState() | ssLeft, p);
  Click();
}

void TvxCustomEdit::ContainerStateChanged() {
  const TvxCustomEditViewInfo* info = GetViewInfo();
  const int released = info->PrevPressedIndex != info->PressedIndex ? info->PrevPressedIndex : -1;
  if (released != -1) {
    HandleButtonUp(released);
    if (released == info->HotIndex) FireButtonClick(released);
  } else if (info->PressedIndex != -1 && info->PressedIndex != info->PrevPressedIndex) {
    HandleButtonDown(info->PressedIndex);
  }
}

String TvxCustomEdit::GetButtonHintText(int index) {
  String text;
  if (index >= 0) text = ResolveActiveProperties()->Buttons()->ButtonAt(GetViewInfo()->Button(index)->Index)->Hint();
  if (text.empty() && ShowHint()) text = Hint();
  return text;
}

// --- Messages ----------------------------------------------------------------------------

// The inner edit's clipboard messages go through the editor's rules
// unless the inner edit keeps a clipboard of its own.
void TvxCustomEdit::FilterInnerControlMessage(TvxInnerMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomEdit;
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {WM_CUT, B::Instead, &C::InnerCut},
      {WM_PASTE, B::Instead, &C::InnerPaste},
      {WM_UNDO, B::After, &C::InnerUndo},
      {WM_CONTEXTMENU, B::Instead, &C::InnerContextMenu},
  };
  vxDispatchInnerMessageTable<TvxCustomEditContainer>(this, table, m);
}

// A menu asked for over the native edit, by the mouse or from the keyboard
// ((-1, -1)), is the editor's: OnContextPopup, then its PopupMenu. Only
// what neither takes (an editor without a menu) reaches the native edit,
// which shows its own.
void TvxCustomEdit::InnerContextMenu(TvxInnerMessage& m) {
  const TPoint screen = m.Message.Point();
  const TPoint p = screen == TPoint(-1, -1) ? screen : ScreenToClient(screen);
  if (IsInDesignMode() || !HandleContextPopup(p)) return TvxCustomEditContainer::FilterInnerControlMessage(m);
  m.Message.Result = 1;
}

bool TvxCustomEdit::InnerKeepsOwnClipboard() const { return innerEdit_ && innerEdit_->HandlesClipboardItself(); }

void TvxCustomEdit::InnerCut(TvxInnerMessage& m) {
  if (InnerKeepsOwnClipboard()) return TvxCustomEditContainer::FilterInnerControlMessage(m);
  vxWithUserEdit(*this, true, [this] {
    if (AskEditPermission())
      CutSelectionToClipboard();
    else
      CopySelectionToClipboard();
  });
}

void TvxCustomEdit::InnerPaste(TvxInnerMessage& m) {
  if (InnerKeepsOwnClipboard() || !AskEditPermission()) return TvxCustomEditContainer::FilterInnerControlMessage(m);
  vxWithUserEdit(*this, true, [this] { PasteClipboardText(); });
}

// Asked so that OnEditing runs and the edit enters edit mode.
void TvxCustomEdit::InnerUndo(TvxInnerMessage&) { AskEditPermission(); }

void TvxCustomEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomEdit;
  static constexpr TMessageEntry<TvxCustomEdit> table[] = {
      {WM_CUT, B::Instead, &C::HandleCutMessage},
      {WM_COPY, B::Instead, &C::HandleCopyMessage},
      {WM_PASTE, B::Instead, &C::HandlePasteMessage},
      {CM_DIALOGCHAR, B::Instead, &C::HandleDialogCharMessage},
      {CM_HINTSHOW, B::Instead, &C::HandleHintShowMessage},
      {CM_SHOWINGCHANGED, B::Before, &C::HandleShowingChangedMessage},
      {CM_ENTER, B::Before, &C::HandleEnterMessage},
  };
  DispatchMessageTable<TvxCustomEditContainer>(this, table, m);
}

// The clipboard messages sent to the editor itself: a cut from an editor
// that cannot change copies, a paste into one does nothing.
bool TvxCustomEdit::IsClipboardEditable() {
  return !ResolveActiveProperties()->GetReadOnly() && DataBinding()->HasDataAvailable();
}

void TvxCustomEdit::HandleCopyMessage(TMessage& m) {
  m.Result = 0;
  CopySelectionToClipboard();
}

void TvxCustomEdit::HandleCutMessage(TMessage& m) {
  m.Result = 0;
  const bool editable = IsClipboardEditable();
  vxWithUserEdit(*this, true, [&] {
    if (editable)
      CutSelectionToClipboard();
    else
      CopySelectionToClipboard();
  });
}

void TvxCustomEdit::HandlePasteMessage(TMessage& m) {
  m.Result = 0;
  if (IsClipboardEditable()) vxWithUserEdit(*this, true, [this] { PasteClipboardText(); });
}

void TvxCustomEdit::HandleDialogCharMessage(TMessage& m) {
  if (HandleButtonAccelerator(m.CharCode()))
    m.Result = 1;
  else
    TvxCustomEditContainer::Dispatch(m);
}

// Outside the editor's parts no hint shows; over a part, the hint is its
// text to the first '|', shown while the mouse stays on the part.
void TvxCustomEdit::HandleHintShowMessage(TMessage& m) {
  THintInfo* hint = m.LParamAs<THintInfo>();
  TvxCustomEditViewInfo* info = GetViewInfo();
  const int part = info->HitTestPart(hint->CursorPos);
  if (part == -2) {
    m.Result = -1;
    return;
  }
  hint->HintStr = GetShortHint(GetButtonHintText(part));
  hint->CursorRect = info->GetPartRect(part);
  m.Result = 0;
}

void TvxCustomEdit::HandleShowingChangedMessage(TMessage&) {
  if (Showing()) AlignInnerControl();
}

bool TvxCustomEdit::HandleContextPopup(TPoint mousePos) {
  return TvxCustomEditContainer::HandleContextPopup(mousePos) || inplaceMode_;
}

// --- In-place activation -----------------------------------------------------------------

void TvxCustomEdit::ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) {
  if (!data) data = CreateEditData();
  editData_ = data.get();
  CheckEditDataCleared(editData_);
  SetVisible(true);
  if (HandleAllocated() && CanFocus()) {
    SetFocus();
    if (ResolveActiveProperties()->AutoSelect()) SelectAllText();
  }
  RefreshDisplayValue();
  SetModifiedFlag(false);
}

void TvxCustomEdit::CheckEditDataCleared(TvxCustomEditData* data) {
  if (!data || data != editData_ || !data->Cleared()) return;
  HandleEditDataCleared();
  data->SetCleared(false);
}

void TvxCustomEdit::ActivateInplaceByKey(char key, std::unique_ptr<TvxCustomEditData>& data) {
  HookInnerEditWindowProc();
  try {
    ActivateInplace(data);
    // Sent as a typed key comes: its key press first, where the editor's
    // own handling (a mask) takes it, then the character when none did.
    if (IsActivationKeyForwarded(key) && !SendMessageA(Handle(), CN_CHAR, WPARAM(uint8_t(key)), 0))
      SendMessageA(Handle(), WM_CHAR, WPARAM(uint8_t(key)), 0);
  } catch (...) {
    UnhookInnerEditWindowProc();
    throw;
  }
  UnhookInnerEditWindowProc();
}

void TvxCustomEdit::HookInnerEditWindowProc() {
  if (!InnerControl() || innerEditHook_) return;
  innerEditHook_ = vxGetWindowProcController()->HookHandleWindowProc(
      InnerControl()->Handle(), [this](TMessage& m) { CallInnerEditWindowProc(m); });
}

void TvxCustomEdit::UnhookInnerEditWindowProc() {
  if (TvxWindowProcController* controller = vxGetWindowProcController()) controller->UnhookWindowProc(innerEditHook_);
}

void TvxCustomEdit::CallInnerEditWindowProc(TMessage& message) { vxCallPreviousWindowProc(innerEditHook_, message); }

void TvxCustomEdit::ActivateInplaceByMouse(TShiftState shift, int x, int y,
                                           std::unique_ptr<TvxCustomEditData>& data) {
  ActivateInplace(data);
  TPoint p(x, y);
  if (Parent()) p = ScreenToClient(Parent()->ClientToScreen(p));
  if (shift & ssLeft) {
    vxSendMouseMessage(this, WM_MOUSEMOVE, 0, p);
    vxSendMouseMessage(this, WM_LBUTTONDOWN, shift, p);
    // The button came up while the press was being handled.
    if (MouseCapture() && !(vxCurrentShiftState() & ssLeft)) SetMouseCapture(false);
  } else {
    vxSendMouseMessage(this, WM_LBUTTONUP, shift, p);
  }
  doubleClickTimer_->SetInterval(GetDoubleClickTime());
  doubleClickTimer_->SetEnabled(true);
}

bool TvxCustomEdit::ValidateInplaceEdit() {
  StopDoubleClickTimer();
  SetUserEditInProgress(false);
  const bool ok = ValidateEditValue(true);
  if (ok) {
    RefreshDisplayValue();
    validated_ = true;
  }
  return ok;
}

// --- Auto size ---------------------------------------------------------------------------

void TvxCustomEdit::SetAutoSize(bool value) {
  if (value == autoSize_ || inplaceMode_) return;
  autoSize_ = value;
  HandleAutoSizeChange();
  if (!value) return;
  EnsureHandle();
  AlignInnerControl();
  RefreshFromCursor(false);
}

bool TvxCustomEdit::IsButtonsAutoWidth() { return ResolveActiveProperties()->ButtonAreaMode() == 2; }

bool TvxCustomEdit::IsAutoWidthActive() {
  const TAlign align = Align();
  return IsAutoSizeActive() && IsButtonsAutoWidth() && (align == alNone || align == alLeft || align == alRight);
}

TvxEditSizeProperties TvxCustomEdit::GetAutoSizeConstraints() {
  TvxEditSizeProperties c;
  c.Height = -1;
  c.MaxLineCount = 1;
  c.Width = IsAutoWidthActive() && !IsAutoWidthSuppressed() ? INT32_MAX : Width();
  return c;
}

void TvxCustomEdit::CalculateAutoSize(int& width, int& height) {
  if (!IsAutoSizeActive()) return;
  TvxScreenCanvas* canvas = vxScreenCanvasInstance();
  // The measure for auto-sizing (a memo counts a trailing empty line there).
  const TSize size =
      CreateViewData()->CalculateEditSize(canvas, GetEditValue(), GetAutoSizeConstraints(), GetViewInfo(), true);
  canvas->ReleaseScreenDC();
  if (IsAutoWidthActive()) width = size.cx;
  const TAlign align = Align();
  if (align != alLeft && align != alRight && align != alClient && align != alCustom) height = size.cy;
}

void TvxCustomEdit::AdjustAutoSizeAnchor() {
  if (IsLoading() || (ControlState() & csReadingState)) return;
  TvxEditAlignment* alignment = ResolveActiveProperties()->GetAlignment();
  if (UsesHorzAutoSizeAnchor())
    anchorX_ = Left() + (alignment->Horz() == taCenter ? (Width() + 1) / 2 : Width());
  if (UsesVertAutoSizeAnchor())
    anchorY_ = Top() + (alignment->Vert() == taVCenter ? (Height() + 1) / 2 : Height());
}

bool TvxCustomEdit::CanChangeSize(int& width, int& height) {
  if (!TvxCustomEditContainer::CanChangeSize(width, height)) return false;
  if (!IsLoading()) CalculateAutoSize(width, height);
  return true;
}

// The new size grows towards the anchor's far side: the anchor (the centre
// or the right and bottom edge) stays where it was.
void TvxCustomEdit::AlignInnerControl() {
  if (!HandleAllocated() || IsDestroying()) return;
  int width = Width(), height = GetHeight();
  CalculateAutoSize(width, height);
  int left = Left(), top = Top();
  if (UsesAutoSizeAnchor() && IsAutoWidthActive() && !IsAutoWidthSuppressed()) {
    if (!keepStreamedAnchors_) AdjustAutoSizeAnchor();
    keepStreamedAnchors_ = false;
    TvxEditAlignment* alignment = ResolveActiveProperties()->GetAlignment();
    if (UsesHorzAutoSizeAnchor() && anchorX_ != INT32_MAX)
      left = anchorX_ - (alignment->Horz() == taCenter ? (width + 1) / 2 : width);
    if (UsesVertAutoSizeAnchor() && anchorY_ != INT32_MAX)
      top = anchorY_ - (alignment->Vert() == taVCenter ? (height + 1) / 2 : height);
  }
  TvxCustomEditContainer::SetBounds(left, top, width, height);
  PlaceInnerEdit();
}

int TvxCustomEdit::GetHeight() {
  EnsureHandle();
  return Height();
}

void TvxCustomEdit::EnsureHandle() {
  if (creatingHandle_ || HandleAllocated() || IsDestroying() || !vxCanAllocateHandle(this)) return;
  creatingHandle_ = true;
  try {
    HandleNeeded();
  } catch (...) {
    creatingHandle_ = false;
    throw;
  }
  creatingHandle_ = false;
}

// A dimension auto size computes is not stored; the anchors are written as
// they stand now and applied at once when read.
void TvxCustomEdit::DeclareSizeAndAnchorProperties(TFiler& filer) {
  filer.DefineProperty(
      "Height", [this](TReader& r) { SetHeight(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(GetHeight()); }, !IsAutoSizeActive());
  filer.DefineProperty(
      "Width", [this](TReader& r) { SetWidth(r.ReadInteger()); }, [this](TWriter& w) { w.WriteInteger(Width()); },
      !(IsAutoSizeActive() && IsButtonsAutoWidth() && !IsAutoWidthIgnored()));
  filer.DefineProperty(
      "AnchorX",
      [this](TReader& r) {
        anchorX_ = r.ReadInteger();
        AlignInnerControl();
      },
      [this](TWriter& w) {
        AdjustAutoSizeAnchor();
        w.WriteInteger(anchorX_);
      },
      UsesHorzAutoSizeAnchor());
  filer.DefineProperty(
      "AnchorY",
      [this](TReader& r) {
        anchorY_ = r.ReadInteger();
        AlignInnerControl();
      },
      [this](TWriter& w) {
        AdjustAutoSizeAnchor();
        w.WriteInteger(anchorY_);
      },
      UsesVertAutoSizeAnchor());
}
