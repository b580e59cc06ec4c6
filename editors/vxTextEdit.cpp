// The text editor: the edit value and the text shown, selection, clipboard
// and the maximum length, the place of the native edit, and the keys and
// the wheel over the lookup items.
#include "editors/vxTextEdit.h"

#include "editors/vxEditUtils.h"
#include "editors/vxEditViewInfo.h"
#include "platform/FormStreams.h"
#include "platform/Text.h"
#include "platform/ui/Clipboard.h"

namespace {

// Runs f with the flag raised.
template <class F>
void WithFlag(bool& flag, F&& f) {
  // The earlier value is restored, not false, so a nested call leaves a flag that an outer call
  // raised still raised. The catch restores it before rethrowing.
  const bool saved = flag;
  flag = true;
  try {
    f();
  } catch (...) {
    flag = saved;
    throw;
  }
  flag = saved;
}

// Null and Empty variants both give the empty string and never reach VarToStr.
String TextOf(const Variant& v) { return VarIsNull(v) || VarIsEmpty(v) ? String() : VarToStr(v); }

}  // namespace

// --- Life cycle --------------------------------------------------------------------------

TvxCustomTextEdit::TvxCustomTextEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomEdit(owner, cls, inplace) {
  // Only an inner edit that implements the text interface gets the window colour and the
  // selection-change hook.
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) {
    InnerControl()->SetColor(clWindow);
    inner->SetOnSelectionChange([this](TObject*) { HandleInnerSelectionChange(); });
  }
  // Sets the default size of 121 by 21 while keeping the current position.
  SetBounds(Left(), Top(), 121, 21);
  // Lookup data exists only when the active properties supply a class. Every use below checks
  // HasLookupItems or lookupData_ before dereferencing it.
  if (TvxTextEditLookupDataClass make = GetActiveProperties()->GetLookupDataClass()) {
    lookupData_ = make(this);
    lookupData_->SetOnSelectItem([this](TObject*) { SelectLookupItem(); });
  }
  vxFormatControllerInstance().AddChangeListener(this);
  // Runs the full properties pass once, so the native edit picks up alignment, maximum length and
  // the rest at construction.
  HandlePropertiesChange(Properties());
}

TvxCustomTextEdit::~TvxCustomTextEdit() {
  // The native edit outlives this part of the editor.
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->SetOnSelectionChange(nullptr);
  // The shown text is captured before teardown; WindowTextForCaller answers with it while the
  // editor is destroying.
  savedText_ = GetDisplayText();
  if (TvxFormatController* controller = vxFormatControllerIfMade()) controller->RemoveChangeListener(this);
  lookupData_.reset();
}

TWinControl* TvxCustomInnerTextEdit::GetControlContainer() { return container_; }

// The result is null when the inner edit does not implement the text interface, and nearly every
// method here tests for that.
IvxInnerTextEdit* TvxCustomTextEdit::QueryInnerTextEdit() const { return dynamic_cast<IvxInnerTextEdit*>(InnerEdit()); }

// --- Value and text ----------------------------------------------------------------------

String TvxCustomTextEdit::GetDisplayText() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  return inner ? inner->GetText() : String();
}

Variant TvxCustomTextEdit::GetEditingValue() { return Variant(GetDisplayText()); }

// While the user is editing, the text is only shown: the edit value is not resynchronised and the
// modified flag is left alone.
void TvxCustomTextEdit::SetEditingValue(const Variant& v) {
  DataBinding()->ShowDisplayValue(v);
  if (UserEditInProgress()) return;
  LeaveLookupTextMode();
  SynchronizeEditValueFromText();
  SetModifiedFlag(false);
}

// In free text style with lookup items, a value whose text is not among the items raises the
// new-lookup-text event before the value is stored.
void TvxCustomTextEdit::SetEditingValueKeepModified(const Variant& v) {
  if (EditingStyle() == tesFreeText && HasLookupItems() && !lookupData_->ContainsText(TextOf(v)))
    FireNewLookupDisplayText(TextOf(v));
  TvxCustomEdit::SetEditingValueKeepModified(v);
}

// The editor's own properties' handler runs first. The repository item's handler runs too, but
// only when it is a different properties object, so one handler is never called twice.
void TvxCustomTextEdit::FireNewLookupDisplayText(const String& text) {
  auto* own = static_cast<TvxCustomTextEditProperties*>(Properties());
  if (own->OnNewLookupDisplayText) own->OnNewLookupDisplayText(this, text);
  if (!RepositoryItem()) return;
  TvxCustomTextEditProperties* active = GetActiveProperties();
  if (active != own && active->OnNewLookupDisplayText) active->OnNewLookupDisplayText(this, text);
}

void TvxCustomTextEdit::ApplyValidatedDisplayValue(const Variant& v) {
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->SetText(TextOf(v));
}

// An invalid value shows empty while focused; unfocused, as plain text.
void TvxCustomTextEdit::RefreshDisplayValue() {
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  const bool editing = UsesEditingFormat();
  const Variant value = GetEditValue();
  Variant display;
  // A valid value is formatted (the editing format when focused). An invalid one shows the empty
  // edit value while focused, or its raw text otherwise.
  if (properties->IsEditValueValid(value))
    PrepareDisplayValue(value, display, editing);
  else if (IsFocusedWithInner())
    display = properties->GetEmptyEditValue();
  else
    display = Variant(TextOf(value));
  // The modified state is saved around showing the display, so a refresh never marks the edit
  // modified. refreshingDisplay_ tells HandleInnerEditChange that the change comes from here.
  PushModifiedState();
  try {
    WithFlag(refreshingDisplay_, [&] { DataBinding()->ShowDisplayValue(display); });
  } catch (...) {
    PopModifiedState();
    throw;
  }
  PopModifiedState();
  LeaveLookupTextMode();
  RecalculateTextLayout();
}

// Typing changes only the text; the value follows here.
void TvxCustomTextEdit::SynchronizeEditValueFromText() {
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  // When the properties need no comparison, changed stays false, and no change notices are sent
  // even if the value moved.
  const bool compare = properties->NeedsEditValueComparison();
  const Variant old = GetEditValue();
  Variant value;
  NormalizeEditValue(Variant(GetDisplayText()), value, UsesEditingFormat());
  // The new value is stored before the comparison, so listeners notified below already see it.
  WriteEditValueField(value);
  const bool changed = compare && !vxEditVariantsEqual(old, value);
  // During a user edit the editor is marked modified since entry; any other synchronisation clears
  // the modified flag.
  if (UserEditInProgress())
    SetModifiedAfterEnter(true);
  else
    SetModifiedFlag(false);
  if (!changed) return;
  NotifyEditValueChange();
  if (!properties->IsChangeHandledByInnerEdit()) NotifyChange();
}

bool TvxCustomTextEdit::IsDisplayTextAcceptable(const String& text) {
  Variant value(text);
  // PrepareTextValue may rewrite the value as well as judge it, and the rewritten value is the one
  // stored. Permission is asked only during a user edit.
  bool accepted = GetActiveProperties()->PrepareTextValue(value, UsesEditingFormat());
  if (accepted && UserEditInProgress()) accepted = AskEditPermission();
  if (accepted) SetEditingValue(value);
  return accepted;
}

void TvxCustomTextEdit::AssignTextIfEditable(const String& text) {
  // Nothing is written unless permission is given; the modified mark follows only a write.
  if (!AskEditPermission()) return;
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->SetText(text);
  SetModifiedAfterEnter(true);
}

void TvxCustomTextEdit::ReapplyDisplay() {
  // Signals the properties' change before redisplaying, so the redisplay uses the current
  // properties.
  GetActiveProperties()->SignalChange();
  RefreshDisplayValue();
}

bool TvxCustomTextEdit::CanEditText() {
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  // Only the normal echo mode counts as editable text; a password edit never does.
  return properties->EchoMode() == eemNormal && !IsEffectivelyReadOnly();
}

// In lookup text mode a text that is the current item but for letter case
// takes the item's letters.
void TvxCustomTextEdit::ValidateDisplayValue(Variant& value, String& message, bool& error) {
  if (EditingStyle() == tesFreeText && HasLookupItems() && lookupTextMode_) {
    // The current item's display text is compared without regard to case. For example, a typed
    // "apple" becomes "Apple" before the base validation runs.
    const String item = lookupData_->GetDisplayText(lookupData_->GetCurrentKeyValue());
    if (AnsiSameText(TextOf(value), item)) value = Variant(item);
  }
  TvxCustomEdit::ValidateDisplayValue(value, message, error);
}

// A display refresh does not mark the edit modified. A change notice
// that left the text as it was (a key the length limit refused) is no
// change.
void TvxCustomTextEdit::HandleInnerEditChange(TObject* sender) {
  const String text = GetDisplayText();
  // A notice with the same text as the last one returns early, so a notice that changed nothing
  // triggers no change handling.
  if (text == notifiedText_) return;
  notifiedText_ = text;
  // Change events stay locked for the whole handling and are unlocked on both the normal and the
  // exception path.
  LockChangeEvents(true);
  try {
    // Only a change caused by RefreshDisplayValue has its modified state saved and restored.
    if (refreshingDisplay_) PushModifiedState();
    TvxCustomEdit::HandleInnerEditChange(sender);
    if (refreshingDisplay_) PopModifiedState();
    // Without a text area the view info paints the text, so its layout must follow each change.
    if (!HasTextArea()) RecalculateTextLayout();
    TvxCustomTextEditProperties* properties = GetActiveProperties();
    // Thousand separators are regrouped only while the editor has focus, for numeric values whose
    // properties ask for separators.
    if (properties->HasNumericValue() && properties->UsesThousandSeparator(refreshingDisplay_) && IsFocusedWithInner())
      vxReformatThousandSeparators(*this);
  } catch (...) {
    LockChangeEvents(false);
    throw;
  }
  LockChangeEvents(false);
}

void vxReformatThousandSeparators(TvxCustomTextEdit& edit) {
  IvxInnerTextEdit* inner = edit.QueryInnerTextEdit();
  if (!inner) return;
  String text = inner->GetText();
  // The caret position goes to the regrouping along with the text, so the caret can be moved to
  // match the inserted or removed separators.
  int caret = inner->GetSelStart();
  // A failed regrouping, or one that gives the same text, writes nothing, and the caret and
  // selection stay untouched.
  if (!vxRegroupThousandSeparators(text, caret) || text == inner->GetText()) return;
  inner->SetText(text);
  // The adjusted caret is set after SetText and the selection is collapsed onto it.
  inner->SetSelStart(caret);
  inner->SetSelLength(0);
}

// An input method value of the editor's own read from the form stands:
// the properties' value read with it counts as given already, so only a
// later change of the properties replaces it.
void TvxCustomTextEdit::Loaded() {
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  // Recording the properties' current values makes the comparisons in HandlePropertiesChange find
  // nothing changed, so the editor's own setting is kept.
  if (ImeMode() != imDontCare) propertiesImeMode_ = properties->ImeMode();
  if (!ImeName().empty()) propertiesImeName_ = properties->ImeName();
  TvxCustomEdit::Loaded();
}

void TvxCustomTextEdit::HandlePropertiesChange(TObject* sender) {
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  if (HasLookupItems()) {
    lookupData_->NotifyItemsChanged();
    // While this editor is storing a lookup value, the lookup data is not resynchronised with the
    // text being written.
    if (!storingLookupValue_) lookupData_->SyncWithEditText();
  }
  if (!IsInnerEditMissing() && !HasTextArea()) RecalculateTextLayout();
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) {
    // The editor's input-method settings follow the properties only when the properties' value
    // differs from the one last seen; the editor's own values are what the native edit receives
    // below.
    if (properties->ImeMode() != propertiesImeMode_) SetImeMode(propertiesImeMode_ = properties->ImeMode());
    if (properties->ImeName() != propertiesImeName_) SetImeName(propertiesImeName_ = properties->ImeName());
    inner->SetAlignment(properties->GetAlignment()->Horz());
    inner->SetUseLeftAlignmentOnEditing(properties->UseLeftAlignmentOnEditing());
    // An embedded editor never auto-selects, whatever the properties say.
    inner->SetAutoSelect(properties->AutoSelect() && !IsEmbeddedEditor());
    inner->SetCharCase(properties->CharCase());
    inner->SetEchoMode(properties->EchoMode());
    inner->SetHideSelection(properties->HideSelection());
    inner->SetImeMode(ImeMode());
    inner->SetImeName(ImeName());
    inner->SetMaxLength(properties->GetMaxLength());
    inner->SetOEMConvert(properties->OEMConvert());
    inner->SetPasswordChar(properties->PasswordChar());
    EvaluateInputHook();
    // The display is not resynchronised while a value is being posted.
    if (!Posting()) SynchronizeDisplayValue();
    RecalculateTextLayout();
  }
  TvxCustomEdit::HandlePropertiesChange(sender);
  // The base handler may leave no inner control, so the steps after it check again.
  if (!InnerControl()) return;
  // The editing style may have given or taken the text area: the native
  // edit is clipped anew.
  if (HandleAllocated()) Realign();
  InnerControl()->Invalidate();
}

void TvxCustomTextEdit::SynchronizeDisplayValue() {
  if (IsInnerEditMissing()) return;
  const TvxTextEditingStyle style = EditingStyle();
  // For free text and no-text styles, the display is refreshed from the binding only when the user
  // has not modified the text since entering.
  if (style == tesFreeText || style == tesNoText) {
    if (!ModifiedAfterEnter()) DataBinding()->RefreshEditDisplay();
    return;
  }
  // Unless there is an unvalidated user modification or standalone data mode, the display is
  // simply rebuilt from the value.
  if (!((ModifiedAfterEnter() && !Validated()) || IsStandaloneDataMode())) return RefreshDisplayValue();
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  Variant text(GetDisplayText());
  // A text that passes the text rules is kept as typed; only a rejected one is replaced by the
  // empty value. That replacement keeps the modified state.
  if (properties->PrepareTextValue(text, true)) return;
  PushModifiedState();
  try {
    DataBinding()->ShowDisplayValue(properties->GetEmptyEditValue());
  } catch (...) {
    PopModifiedState();
    throw;
  }
  PopModifiedState();
  // After clearing, the edit value follows the now-empty text unless the user has modified it
  // since entering.
  if (!ModifiedAfterEnter()) SynchronizeEditValueFromText();
}

void TvxCustomTextEdit::EvaluateInputHook() {
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  // The input hook runs only for a numeric value with bounds, a reloadable binding and a text
  // inner edit, all four together.
  if (DataBinding()->CanReloadValue() && properties->HasNumericValue() && QueryInnerTextEdit() &&
      properties->HasValueBounds())
    InputHook();
}

// --- Place of the native edit ------------------------------------------------------------

int TvxCustomTextEdit::MeasureLineHeight() {
  // Measures a two-letter sample with the editor's font selected into a screen DC; the old object
  // is selected back before the DC is released.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SIZE size{};
  GetTextExtentPoint32A(dc, "Wg", 2, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cy;
}

// The line height, in the client rectangle of the view info, placed by the
// vertical alignment and never above the top.
void TvxCustomTextEdit::ApplyStyleToInnerControl() {
  // An inner control without the text interface gets the base styling directly.
  if (!QueryInnerTextEdit()) return TvxCustomEdit::ApplyStyleToInnerControl();
  ApplyInnerEditAppearance();
}

void TvxCustomTextEdit::ApplyStyleToControl(TObject* sender) {
  auto* inner = dynamic_cast<TvxCustomInnerTextEdit*>(InnerControl());
  TvxCustomTextEditProperties* properties = inner && !IsDestroying() ? GetActiveProperties() : nullptr;
  // A password edit with no password character has its inner edit recreated before the base
  // styling runs.
  if (properties && properties->EchoMode() == eemPassword && properties->PasswordChar() == 0) inner->Recreate();
  TvxCustomEdit::ApplyStyleToControl(sender);
}

void TvxCustomTextEdit::ApplyInnerEditAppearance() {
  IvxCustomInnerEdit* inner = QueryInnerTextEdit() ? InnerEdit() : nullptr;
  if (!inner) return;
  // The base styling runs with the inner edit's bounds locked, and the bounds are unlocked on both
  // the normal and the exception path.
  inner->LockBounds(true);
  try {
    TvxCustomEdit::ApplyStyleToInnerControl();
  } catch (...) {
    inner->LockBounds(false);
    throw;
  }
  inner->LockBounds(false);
}

void TvxCustomTextEdit::PlaceInnerEdit() {
  // placing_ makes any call that arrives during placement return at once.
  if (!QueryInnerTextEdit() || placing_) return;
  WithFlag(placing_, [this] {
    const int h = MeasureLineHeight();
    const TRect r = GetViewInfo() ? GetViewInfo()->ClientRect : ClientRect();
    int y = r.Top;
    switch (GetActiveProperties()->GetAlignment()->Vert()) {
      case taTopJustify: break;
      case taBottomJustify: y = r.Bottom - h; break;
      // With the client rectangle's Top at 2 and Bottom at 20 and a line height of 14, centring
      // gives 2 + (18 - 14) / 2 = 4, and bottom alignment gives 6.
      case taVCenter: y = r.Top + (r.Bottom - r.Top - h) / 2; break;
    }
    // A line taller than the rectangle would put the bottom-aligned or centred top above r.Top;
    // for example a height of 22 gives -2, which is raised to 2.
    y = std::max(y, int(r.Top));
    TWinControl* inner = InnerControl();
    // The width reaches one pixel past the rectangle's right edge, and SetBounds is called only
    // when the bounds really differ.
    const TRect bounds(r.Left, y, r.Right + 1, y + h);
    if (inner->BoundsRect() != bounds) inner->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  });
}

// Where the view info paints the text (list-only editors), it shows the
// selection: on the selection bar the typed part inverted.
void TvxCustomTextEdit::RecalculateTextLayout() {
  TvxCustomTextEditViewInfo* info = GetTextEditViewInfo();
  if (!info || IsDestroying()) return;
  std::unique_ptr<TvxCustomEditViewData> data = CreateViewData();
  // Only view data of the text kind copies the shown text into the view info.
  if (auto* text = dynamic_cast<TvxCustomTextEditViewData*>(data.get()))
    text->AssignDisplayTextToViewInfo(Variant(GetDisplayText()), *info);
  // Without a window handle only the text is assigned; the selection and the repaint are skipped.
  if (!HandleAllocated()) return;
  RecalculateAtCursor();
  info->SelStart = 0;
  info->SelLength = 0;
  const TvxTextEditingStyle style = EditingStyle();
  // The selection is painted by the view info only for list-only style in lookup text mode with a
  // fixed list selection; otherwise it stays empty.
  if (style == tesListOnly && lookupTextMode_ && GetActiveProperties()->FixedListSelection()) {
    const int length = GetSelectionLength();
    if (info->DrawSelectionBar) {
      // The selection bar inverts the typed part: for the text "Apple" with the completed "ple"
      // selected, SelLength is 5 - 3 = 2, starting at 0.
      info->SelLength = int(info->Text.size()) - length;
      info->SelBackgroundColor = clHighlightText;
      info->SelTextColor = clHighlight;
    } else {
      info->SelStart = GetSelectionStart();
      info->SelLength = length;
      info->SelBackgroundColor = clHighlight;
      info->SelTextColor = clHighlightText;
    }
  }
  Invalidate();
}

TvxWindowRegion TvxCustomTextEdit::CalcChildClipArea(const TRect& bounds, TControl* child) {
  // For the inner edit, while there is no text area, this returns the empty region value without
  // asking the base class.
  if (child && child == InnerControl() && !HasTextArea()) return TvxWindowRegion{false, TRect()};
  return TvxCustomEdit::CalcChildClipArea(bounds, child);
}

TvxEditSizeProperties TvxCustomTextEdit::GetAutoSizeConstraints() {
  if (!GetViewInfo()) return TvxCustomEdit::GetAutoSizeConstraints();
  return TvxEditSizeProperties{-1, 1, -1};
}

bool TvxCustomTextEdit::HasTextArea() {
  const TvxTextEditingStyle style = EditingStyle();
  // Only free text and list-matched text styles give the native edit a text area, and only when
  // the inner edit is present.
  return (style == tesFreeText || style == tesListMatchedText) && !IsInnerEditMissing();
}

// --- Selection and clipboard -------------------------------------------------------------

int TvxCustomTextEdit::GetSelectionStart() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  const TvxTextEditingStyle style = EditingStyle();
  // No-text style, and list-only style outside lookup text mode, report a selection at 0 with
  // length 0 whatever the native edit holds.
  if (!inner || style == tesNoText || (style == tesListOnly && !lookupTextMode_)) return 0;
  return inner->GetSelStart();
}

int TvxCustomTextEdit::GetSelectionLength() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  const TvxTextEditingStyle style = EditingStyle();
  if (!inner || style == tesNoText || (style == tesListOnly && !lookupTextMode_)) return 0;
  return inner->GetSelLength();
}

void TvxCustomTextEdit::SetSelectionStart(int value) {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  // Only no-text style ignores the setters; list-only style still moves the native selection.
  if (inner && EditingStyle() != tesNoText) inner->SetSelStart(value);
}

void TvxCustomTextEdit::SetSelectionLength(int value) {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (inner && EditingStyle() != tesNoText) inner->SetSelLength(value);
}

void TvxCustomTextEdit::SetSelection(int start, int length) {
  SetSelectionStart(start);
  SetSelectionLength(length);
}

String TvxCustomTextEdit::GetSelectedText() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  return inner ? inner->GetSelText() : String();
}

void TvxCustomTextEdit::SelectAllText() {
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->SelectAll();
}

void TvxCustomTextEdit::ClearSelectedText() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (!inner || inner->GetSelLength() == 0) return;
  // The change counts as a user edit when focused, or when a text request such as ApplyTypedText
  // is in progress.
  vxWithUserEdit(*this, IsFocusedWithInner() || textRequest_, [&] {
    const int start = inner->GetSelStart();
    String text = inner->GetText();
    // The selected range is cut out of the text; the caret goes to its start only when the new
    // text is accepted.
    text.erase(size_t(start), size_t(inner->GetSelLength()));
    if (IsDisplayTextAcceptable(text)) SetSelection(start, 0);
  });
}

// The maximum length holds for the user's insertions. A full edit takes no
// more: what goes in is cut to the room left, and the text after the
// selection stays.
bool TvxCustomTextEdit::PrepareInsertedText(const String& inserted, String& newText, int& caret) {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (!inner) return false;
  // The inserted text is cut at its first NUL character.
  const String text = inserted.substr(0, inserted.find('\0'));
  const TvxTextEditingStyle style = EditingStyle();
  if (UserEditInProgress() && style == tesNoText) return false;
  // In list styles the insertion replaces the whole text, so the selection is widened to
  // everything first.
  if (style == tesListOnly || style == tesNoText) inner->SelectAll();
  const String current = inner->GetText();
  // A negative or out-of-range native selection is clamped into the current text before slicing.
  const size_t selStart = std::min(size_t(std::max(inner->GetSelStart(), 0)), current.size());
  const size_t selEnd = std::min(selStart + size_t(std::max(inner->GetSelLength(), 0)), current.size());
  const int maxLength = GetActiveProperties()->GetMaxLength();
  // The maximum length is counted in wide characters. Example: a limit of 5, text "abcd" with "c"
  // selected, inserting "xyz": 2 before and 1 after leave room for 2, giving "abxyd" with the
  // caret at 4.
  if (UserEditInProgress() && style == tesFreeText && maxLength > 0) {
    const String before = current.substr(0, selStart), after = current.substr(selEnd);
    const size_t limit = size_t(maxLength), beforeWide = AnsiToWide(before).size();
    // When the text before the selection alone is over the limit, nothing is inserted.
    if (beforeWide > limit) return false;
    const size_t kept = beforeWide + AnsiToWide(after).size();
    const WideString wide = AnsiToWide(text);
    const size_t room = kept < limit ? limit - kept : 0;
    const String fitting = wide.size() > room ? WideToAnsi(std::u16string_view(wide).substr(0, room)) : text;
    // A non-empty insertion with no room is refused; an empty one (a delete) still goes through.
    if (!text.empty() && fitting.empty()) return false;
    newText = before + fitting + after;
    caret = int(selStart + fitting.size());
  } else {
    // In list-only style the inserted text becomes the entire text, and the caret goes after it.
    newText = style == tesListOnly ? text : current.substr(0, selStart) + text + current.substr(selEnd);
    caret = int(selStart + text.size());
  }
  Variant value(newText);
  bool accepted = GetActiveProperties()->PrepareTextValue(value, UsesEditingFormat());
  // Like IsDisplayTextAcceptable, the prepared value may differ from the text built above, and the
  // prepared value is what the caller writes.
  if (accepted && UserEditInProgress()) accepted = AskEditPermission();
  if (accepted) newText = VarToStr(value);
  return accepted;
}

void TvxCustomTextEdit::ApplyTypedText(const String& text, bool post) {
  // textRequest_ makes InsertTextAtCaret treat the insertion as a user edit even when the editor
  // is not focused.
  textRequest_ = true;
  try {
    InsertTextAtCaret(text);
    // Posting straight away happens only for a non-embedded editor without focus that is able to
    // post.
    if (post && !IsEmbeddedEditor() && CanPostEditValue() && !IsFocusedWithInner()) {
      LockChangeEvents(true);
      try {
        StoreEditValueDirect(GetDisplayText());
        PostEditValue(false);
      } catch (...) {
        LockChangeEvents(false);
        throw;
      }
      LockChangeEvents(false);
    }
  } catch (...) {
    textRequest_ = false;
    throw;
  }
  // The modified mark and the flag reset happen only on the normal path; the catch resets the flag
  // and rethrows.
  SetModifiedAfterEnter(true);
  textRequest_ = false;
}

void TvxCustomTextEdit::InsertTextAtCaret(const String& text) {
  vxWithUserEdit(*this, IsFocusedWithInner() || textRequest_, [&] {
    String newText;
    int caret = 0;
    // A refused insertion leaves both the text and the caret unchanged.
    if (!PrepareInsertedText(text, newText, caret)) return;
    SetEditingValue(Variant(newText));
    SetSelection(caret, 0);
  });
}

// Password text never goes to the clipboard.
void TvxCustomTextEdit::CopySelectionToClipboard() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (!inner || GetActiveProperties()->EchoMode() == eemPassword) return;
  const TvxTextEditingStyle style = EditingStyle();
  // In list styles the whole text is copied, since it is selected entirely first.
  if (style == tesListOnly || style == tesNoText) inner->SelectAll();
  if (inner->GetSelLength() > 0) inner->CopySelection();
}

void TvxCustomTextEdit::CutSelectionToClipboard() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (!inner || inner->GetSelLength() == 0 || GetActiveProperties()->EchoMode() == eemPassword) return;
  // Without focus, the cut is done by copying and then inserting an empty string in place of the
  // selection.
  if (!IsFocusedWithInner()) {
    CopySelectionToClipboard();
    return InsertTextAtCaret(String());
  }
  vxWithUserEdit(*this, true, [&] {
    String newText;
    int caret = 0;
    // With focus, PrepareInsertedText only checks that deleting the selection is allowed; the
    // native edit then performs the cut itself.
    if (PrepareInsertedText(String(), newText, caret)) inner->CallNativeWindowProc(WM_CUT, 0, 0);
  });
}

// Focused, the native edit pastes within its own length limit (the
// maximum length); unfocused, the text goes in at the caret.
void TvxCustomTextEdit::PasteClipboardText() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (!inner || !Clipboard()->HasFormat(CF_TEXT)) return;
  const String text = vxClipboardTextForEditor();
  if (!IsFocusedWithInner()) return InsertTextAtCaret(text);
  vxWithUserEdit(*this, true, [&] {
    String newText;
    int caret = 0;
    // The check uses the clipboard text, and the native edit then performs the paste only if that
    // check passes.
    if (PrepareInsertedText(text, newText, caret)) inner->CallNativeWindowProc(WM_PASTE, 0, 0);
  });
}

void TvxCustomTextEdit::CheckSelectionChange() {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (!inner || !InnerControl()->HandleAllocated()) return;
  // A changed first visible character is reported as scrolling, and the selection is not compared
  // on that call.
  if (inner->GetLeftmostVisibleCharIndex() != firstVisibleChar_) return NotifyScrolled();
  const int start = inner->GetSelStart(), length = inner->GetSelLength();
  // Only a start or length that differs from the last one seen raises the selection notice.
  if (start == seenSelStart_ && length == seenSelLength_) return;
  seenSelStart_ = start;
  seenSelLength_ = length;
  NotifySelectionChanged();
}

void TvxCustomTextEdit::NotifyEditValueChange() {
  TvxCustomEdit::NotifyEditValueChange();
  NotifyTextChanged();
}

void TvxCustomTextEdit::SyncScrollBarsWithInner(bool paramsOnly) {
  TvxCustomEdit::SyncScrollBarsWithInner(paramsOnly);
  CheckSelectionChange();
}

void TvxCustomTextEdit::NotifyScrolled() {
  // Records the first visible character, so the next CheckSelectionChange compares against the
  // scrolled position.
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) firstVisibleChar_ = inner->GetLeftmostVisibleCharIndex();
  if (vxEditNotificationListener) vxEditNotificationListener->Scrolled(InnerControl());
}

void TvxCustomTextEdit::NotifySelectionChanged() {
  if (vxEditNotificationListener) vxEditNotificationListener->SelectionChanged(InnerControl());
}

void TvxCustomTextEdit::NotifyTextChanged() {
  if (vxEditNotificationListener) vxEditNotificationListener->TextChanged(InnerControl());
}

void TvxCustomTextEdit::NotifyAppearanceUpdated() {
  if (vxEditNotificationListener) vxEditNotificationListener->AppearanceUpdated(InnerControl());
}

void TvxCustomTextEdit::InnerFocusEntered(TvxInnerMessage&) {
  if (vxEditNotificationListener) vxEditNotificationListener->FocusEntered(InnerControl());
}

void TvxCustomTextEdit::InnerFocusLeft(TvxInnerMessage&) {
  if (vxEditNotificationListener) vxEditNotificationListener->FocusLeft();
}

// The messages the edit follows first; then WM_CLEAR goes through the text
// rules, and a replacement the edit may not make is swallowed.
void TvxCustomTextEdit::FilterInnerControlMessage(TvxInnerMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomTextEdit;
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {WM_CLEAR, B::Instead, &C::InnerClear},
      {EM_REPLACESEL, B::Instead, &C::InnerReplaceSel},
  };
  // The notification handlers run before the dispatch table, for every message.
  HandleInnerEditMessage(m);
  // WM_CLEAR and EM_REPLACESEL are handled by this editor in place of the base handling; all other
  // messages go to the base class.
  vxDispatchInnerMessageTable<TvxCustomEdit>(this, table, m);
}

// Before the native edit sees them: size and font changes may scroll the
// text, key and button releases may have moved the selection, an undo is
// told as it arrives; painting and colouring post the follow-up that
// tells of the repaint once the native edit has painted.
void TvxCustomTextEdit::HandleInnerEditMessage(TvxInnerMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomTextEdit;
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {WM_SIZE, B::Instead, &C::InnerMayScroll},
      {WM_SETFONT, B::Instead, &C::InnerMayScroll},
      {WM_KEYUP, B::Instead, &C::InnerMaySelect},
      {WM_LBUTTONUP, B::Instead, &C::InnerMaySelect},
      {WM_RBUTTONUP, B::Instead, &C::InnerMaySelect},
      {WM_MBUTTONUP, B::Instead, &C::InnerMaySelect},
      {WM_SETFOCUS, B::Instead, &C::InnerFocusEntered},
      {WM_KILLFOCUS, B::Instead, &C::InnerFocusLeft},
      {WM_PAINT, B::Instead, &C::InnerPainting},
      {WM_CTLCOLOREDIT, B::Instead, &C::InnerPainting},
      {CN_CTLCOLOREDIT, B::Instead, &C::InnerPainting},
      {EM_UNDO, B::Instead, &C::InnerUndoing},
      {WM_UNDO, B::Instead, &C::InnerUndoing},
      {VXM_INNEREDITPAINTED, B::Instead, &C::InnerPainted},
  };
  RunMessageTable(this, table, m.Message.Msg, m, [] {});
}

void TvxCustomTextEdit::InnerPainting(TvxInnerMessage&) {
  TWinControl* inner = InnerControl();
  // The follow-up is posted, not sent, so it arrives after the native edit has finished the paint
  // in progress.
  if (inner && inner->HandleAllocated()) PostMessageA(inner->Handle(), VXM_INNEREDITPAINTED, 0, 0);
}

void TvxCustomTextEdit::InnerPainted(TvxInnerMessage&) {
  TWinControl* inner = InnerControl();
  // Queued copies of the follow-up are drained, so a run of paints ends in one appearance notice.
  if (inner && inner->HandleAllocated())
    vxDrainMessages(inner->Handle(), VXM_INNEREDITPAINTED, VXM_INNEREDITPAINTED, true);
  NotifyAppearanceUpdated();
}

void TvxCustomTextEdit::InnerUndoing(TvxInnerMessage&) {
  if (vxEditNotificationListener) vxEditNotificationListener->Undone();
}

LRESULT TvxCustomTextEdit::InnerDialogCodes(TWinControl* inner, LRESULT own) {
  if (inner != InnerControl()) return TvxCustomEdit::InnerDialogCodes(inner, own);
  // The edit always asks for character messages.
  own |= DLGC_WANTCHARS;
  // In place, the editor takes Tab only while Ctrl is up (a non-negative GetKeyState); an embedded
  // editor or one with its popup open takes all keys.
  if (IsInplaceMode() && GetKeyState(VK_CONTROL) >= 0) own |= DLGC_WANTTAB;
  if (IsEmbeddedEditor() || IsOwnPopupVisible()) own |= DLGC_WANTALLKEYS;
  return own;
}

// A click in the text is the editor's click, unless the editor takes no
// click events (the combo box raises OnClick on value changes only); a
// double click is always the editor's.
void TvxCustomTextEdit::InnerClicked(TWinControl* inner, bool twice) {
  // A single click in the text is dropped when the editor has no click events; a double click
  // always reaches the base class.
  if (inner == InnerControl() && !twice && !(ControlStyle() & csClickEvents)) return;
  TvxCustomEdit::InnerClicked(inner, twice);
}

void TvxCustomTextEdit::InnerMayScroll(TvxInnerMessage&) { NotifyScrolled(); }
void TvxCustomTextEdit::InnerMaySelect(TvxInnerMessage&) { CheckSelectionChange(); }

void TvxCustomTextEdit::InnerClear(TvxInnerMessage& m) {
  auto* native = dynamic_cast<TCustomEdit*>(InnerControl());
  // The result is 0 whether or not anything is cleared; a read-only native edit clears nothing.
  m.Message.Result = 0;
  if (native && native->ReadOnly()) return;
  vxWithUserEdit(*this, true, [this] { ClearSelectedText(); });
}

void TvxCustomTextEdit::InnerReplaceSel(TvxInnerMessage& m) {
  // An unfocused replacement, or a focused one with permission, goes to the base handling; a
  // refused one is swallowed with result 0.
  if (!IsFocusedWithInner() || AskEditPermission()) return TvxCustomEdit::FilterInnerControlMessage(m);
  m.Message.Result = 0;
}

// --- Keys and the wheel ------------------------------------------------------------------

bool TvxCustomTextEdit::IsCharValidForValue(char ch) {
  // A character passes if the base class allows it or if the properties' ValidChars has its byte
  // set.
  return TvxCustomEdit::IsCharValidForValue(ch) || GetActiveProperties()->ValidChars()[uint8_t(ch)];
}

bool TvxCustomTextEdit::IsEditingKey(uint16_t key, TShiftState shift) {
  // Delete is always an editing key; the lookup keys follow only with non-empty navigable lookup
  // items and no popup open.
  if (TvxCustomEdit::IsEditingKey(key, shift) || key == VK_DELETE) return true;
  // With the popup open the keys move in the popup's list.
  if (!HasLookupItems() || lookupData_->IsEmpty() || !CanNavigateLookup(0) || IsOwnPopupVisible()) return false;
  // Page up and page down move in the lookup list, and so do up and down, but only without Alt.
  return key == VK_PRIOR || key == VK_NEXT || ((key == VK_UP || key == VK_DOWN) && !(shift & ssAlt));
}

// 8 is backspace; 22 and 24 are the control codes for Ctrl+V and Ctrl+X; bytes from 32 up are the
// printable ones.
bool TvxCustomTextEdit::IsEditingChar(char ch) { return ch == 8 || ch == 22 || ch == 24 || uint8_t(ch) >= 32; }

// A move that changes the current item is the user's change: the editor
// clicks, and posts at once with ImmediatePost.
void TvxCustomTextEdit::MoveLookup(TvxEditGoDirection direction) {
  vxWithChangeEventsLocked(*this, [&] {
    WithFlag(steppingLookup_, [&] {
      const Variant oldKey = lookupData_->GetCurrentKeyValue();
      // Value changes are locked during the move and unlocked on both paths; if the current key
      // ends up unchanged, nothing further happens.
      LockValueChange(true);
      try {
        lookupData_->Go(direction, false);
      } catch (...) {
        LockValueChange(false);
        throw;
      }
      LockValueChange(false);
      if (vxEditVariantsEqual(oldKey, lookupData_->GetCurrentKeyValue())) return;
      HandleUserModification();
      // A post needs the ability to post, ImmediatePost and a successful validation, all three.
      if (CanPostEditValue() && GetActiveProperties()->ImmediatePost() && ValidateEditValue(true)) PostEditValue(false);
    });
  });
}

void TvxCustomTextEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  const TvxTextEditingStyle style = EditingStyle();
  // In list-only style, left, right and delete only leave lookup text mode; they are reported as
  // after-key-down and swallowed.
  if (style == tesListOnly && !IsClearOrClickKey(key, shift) &&
      (key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE)) {
    SetLookupTextMode(false);
    FireAfterKeyDown(key, shift);
    key = 0;
    return;
  }
  // The consumed mark stays up through the base handling and is cleared at the end only if the key
  // survived.
  if (inner) inner->SetKeyConsumed(true);
  // The mode is read before the base handler, which may change it; Enter then selects the item
  // that was current in lookup mode.
  const bool wasLookupText = lookupTextMode_;
  TvxCustomEdit::HandleEditKeyDown(key, shift);
  if (key == VK_RETURN && wasLookupText && lookupData_) {
    lookupData_->SelectCurrentItem();
    SelectAllText();
  }
  TvxEditGoDirection direction;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT: SetLookupTextMode(false); break;
    case VK_DELETE:
      // In list-matched text style Delete is swallowed after being reported; in other styles it
      // leaves lookup text mode and goes through.
      if (style == tesListMatchedText) {
        FireAfterKeyDown(key, shift);
        key = 0;
      } else {
        SetLookupTextMode(false);
      }
      break;
    default:
      if (!vxLookupKeyDirection(key, shift, style, direction)) break;
      if (HasLookupItems() && CanNavigateLookup(0) && !lookupData_->IsEmpty()) {
        // With navigable items, the key is swallowed even when permission is refused and nothing
        // moves.
        if (AskEditPermission()) MoveLookup(direction);
        key = 0;
      } else if (key != VK_HOME && key != VK_END && inner && !inner->IsMultiLine()) {
        FireAfterKeyDown(key, shift);
        key = 0;
      }
      break;
  }
  // End with no selection, outside list-only style, ends lookup text mode.
  if (key == VK_END && style != tesListOnly && GetSelectionLength() == 0) SetLookupTextMode(false);
  if (key != 0 && inner) inner->SetKeyConsumed(false);
}

// Enter is dropped in place and when the edit does not beep on it; the
// incremental search may take the character.
void TvxCustomTextEdit::HandleEditKeyPress(char& key) {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  if (inner) inner->SetKeyConsumed(true);
  TvxCustomEdit::HandleEditKeyPress(key);
  // Escape is also dropped in place; a key set to 0 returns with the consumed mark still up.
  if ((key == '\r' && (!beepOnEnter_ || IsEmbeddedEditor())) || (key == 27 && IsEmbeddedEditor())) key = 0;
  if (key == 0) return;
  // Typing a key clears the storing flag before the search begins.
  storingLookupValue_ = false;
  // An empty list completes nothing: free text outside the lookup text
  // mode types as it is, without a search that reads and copies the whole
  // text each keystroke (a memo's ten thousand lines).
  const bool searches = HasLookupItems() && (lookupTextMode_ || EditingStyle() != tesFreeText || !lookupData_->IsEmpty());
  // Only backspace and printable characters reach the lookup search.
  if (searches && (key == 8 || uint8_t(key) >= 32)) TypeIntoLookup(key);
  if (key != 0 && inner) inner->SetKeyConsumed(false);
}

// The search of the text rules over the lookup items, on the edit's text
// and selection; a completed text is shown with its tail selected.
bool TvxCustomTextEdit::TypeIntoLookup(char& key) {
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  TvxLookupTyping typing;
  typing.Style = EditingStyle();
  typing.Incremental = properties->IsLookupIncrementalSearch();
  typing.FixedListSelection = properties->FixedListSelection();
  // The trail byte of a double-byte character still being delivered
  // completes the search text, and is shown as the start of the tail.
  const char pending = QueryInnerTextEdit() ? QueryInnerTextEdit()->GetImePendingChar() : 0;
  // The search runs on the text with the pending byte appended. On success that byte is moved from
  // the end of the text to the front of the tail, so "AB" with pending 'C' and a tail "D" becomes
  // text "AB", tail "CD".
  typing.Locate = [this, pending](String& text, String& tail) {
    if (pending) text += pending;
    const bool found = lookupData_->Locate(text, tail, false);
    if (found && pending) {
      tail.insert(tail.begin(), text.back());
      text.pop_back();
    }
    return found;
  };
  TvxLookupTextState state;
  state.Text = GetDisplayText();
  state.SelStart = GetSelectionStart();
  state.SelLength = GetSelectionLength();
  state.LookupTextMode = lookupTextMode_;
  // The key from before the keystroke; a different key afterwards marks the user's modification.
  const Variant oldKey = lookupData_->GetCurrentKeyValue();
  TvxLookupKeyResult result = lkrTyped;
  vxWithUserEdit(*this, true, [&] {
    LockValueChange(true);
    try {
      // storingLookupValue_ is raised so the properties pass does not resynchronise the lookup
      // data with the text being written.
      WithFlag(storingLookupValue_, [&] {
        const String before = state.Text;
        result = key == 8 ? typing.Backspace(state) : typing.TypeChar(state, key);
        // A search left with nothing to search for empties the text too.
        if (result == lkrCompleted || state.Text != before)
          if (IsDisplayTextAcceptable(state.Text)) SetSelection(state.SelStart, state.SelLength);
      });
    } catch (...) {
      LockValueChange(false);
      throw;
    }
    LockValueChange(false);
  });
  // The lookup text mode the search left behind is applied once all value locks are released.
  SetLookupTextMode(state.LookupTextMode);
  if (!vxEditVariantsEqual(oldKey, lookupData_->GetCurrentKeyValue())) HandleUserModification();
  // Any result other than plain typing consumes the key, so the native edit does not insert it
  // again.
  if (result != lkrTyped) key = 0;
  return result == lkrCompleted;
}

bool TvxCustomTextEdit::HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The base class gets the wheel first; the lookup only gets it when the base did not use it.
  if (TvxCustomEdit::HandleMouseWheel(shift, wheelDelta, mousePos)) return true;
  if (!CanNavigateLookup(1) || IsOwnPopupVisible() || !HasLookupItems() || lookupData_->IsEmpty() ||
      !CanUseMouseWheel(shift))
    return false;
  // The wheel counts as handled even when permission is refused and nothing moves.
  if (AskEditPermission()) MoveLookup(vxLookupWheelDirection(wheelDelta));
  return true;
}

void TvxCustomTextEdit::DoExit() {
  TvxCustomEdit::DoExit();
  // Leaving the editor always ends lookup text mode, after the base exit handling.
  SetLookupTextMode(false);
}

int TvxCustomTextEdit::FindCaretCharIndex() {
  auto* inner = dynamic_cast<TvxCustomInnerTextEdit*>(InnerControl());
  return inner && inner->HandleAllocated() ? vxFindCaretCharIndex(inner->Handle()) : 0;
}

// --- Lookup items ------------------------------------------------------------------------

void TvxCustomTextEdit::SetLookupTextMode(bool value) {
  // Without a window handle the call is ignored entirely, so the mode does not change either.
  if (lookupTextMode_ == value || !HandleAllocated()) return;
  lookupTextMode_ = value;
  RecalculateAtCursor();
  RecalculateTextLayout();
}

void TvxCustomTextEdit::LeaveLookupTextMode() {
  if (HasLookupItems()) SetLookupTextMode(false);
}

int TvxCustomTextEdit::GetItemIndex() {
  if (!lookupData_) return -1;
  const Variant key = lookupData_->GetCurrentKeyValue();
  // Without lookup data, or with a Null or cleared key, the index is -1.
  return VarIsNull(key) || VarIsClear(key) ? -1 : ValueToItemIndex(key);
}

bool TvxCustomTextEdit::IsOwnWindow(HWND wnd) {
  // A window owned by the notification listener also counts as this editor's own.
  return TvxCustomEdit::IsOwnWindow(wnd) || (vxEditNotificationListener && vxEditNotificationListener->OwnsWindow(wnd));
}

TObject* TvxCustomTextEdit::GetSelectedItemObject() {
  const int index = GetItemIndex();
  TStringList* items = GetActiveProperties()->GetLookupItems();
  // An index outside the items, including -1, gives no object.
  return index >= 0 && index < items->Count() ? items->GetObject(index) : nullptr;
}

Variant TvxCustomTextEdit::LookupItemToEditValue(int index) {
  Variant value;
  // The item's display text is normalized with the display format, not the editing one.
  NormalizeEditValue(Variant(lookupData_->GetDisplayText(Variant(index))), value, false);
  return value;
}

void TvxCustomTextEdit::SelectLookupItem() {
  const Variant value = LookupItemToEditValue(GetItemIndex());
  const bool changed = !vxCompareVariantsEqual(value, GetEditValue());
  // Permission is asked only when the item's value differs from the current edit value.
  if (changed && !AskEditPermission()) return;
  // Assigning keeps the modified state; the editor is marked modified afterwards only if the value
  // really changed.
  PushModifiedState();
  try {
    WithFlag(storingLookupValue_, [&] { AssignEditValue(value); });
  } catch (...) {
    PopModifiedState();
    throw;
  }
  PopModifiedState();
  if (changed) SetModifiedAfterEnter(true);
  SelectAllText();
  RefreshFromCursor(false);
}

void TvxCustomTextEdit::SetItemIndex(int index) {
  if (!lookupData_) return;
  const int old = GetItemIndex();
  LockValueChange(true);
  try {
    lookupData_->SetCurrentKey(ItemIndexToValue(index));
    const Variant value = LookupItemToEditValue(GetItemIndex());
    // The edit value is written only when the item's value differs from it.
    if (!vxEditVariantsEqual(value, GetEditValue()))
      WithFlag(storingLookupValue_, [&] { SetEditValue(value); });
  } catch (...) {
    LockValueChange(false);
    throw;
  }
  LockValueChange(false);
  // The modified flag is cleared and a click is raised only when the index actually changed.
  if (GetItemIndex() == old) return;
  SetModifiedFlag(false);
  Click();
}

// --- Window text -------------------------------------------------------------------------

// The edit's own window text is the text of the value: setting it goes
// through the text rules, reading it answers the lookup text.
void TvxCustomTextEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomTextEdit;
  static constexpr TMessageEntry<C> table[] = {
      {WM_SETTEXT, B::Instead, &C::WMSetText},
      {WM_GETTEXT, B::Instead, &C::WMGetText},
      {WM_GETTEXTLENGTH, B::Instead, &C::WMGetTextLength},
      {WM_COMMAND, B::Before, &C::HandleCommandMessage},
      {WM_CLEAR, B::Instead, &C::WMClear},
      {WM_SETFOCUS, B::After, &C::WMSetFocus},
      {VXM_REPLACETEXT, B::Before, &C::ReplaceTextRequested},
  };
  // Before runs the handler ahead of the base dispatch, After runs it afterwards, and Instead
  // replaces the base dispatch.
  DispatchMessageTable<TvxCustomEdit>(this, table, m);
}

bool TvxCustomTextEdit::ValidateOnFormClose() {
  const bool result = TvxCustomEdit::ValidateOnFormClose();
  // The inner control is repainted after the base validation, whatever its result.
  if (TWinControl* inner = InnerControl()) inner->Invalidate();
  return result;
}

void TvxCustomTextEdit::ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) {
  TvxCustomEdit::ActivateInplace(data);
  if (!HandleAllocated()) return;
  // The selection is collapsed first; with AutoSelect the whole text is then selected.
  SetSelection(0, 0);
  if (GetActiveProperties()->AutoSelect()) SelectAllText();
}

void TvxCustomTextEdit::CallInnerEditWindowProc(TMessage& message) {
  using B = TBaseCall;
  using C = TvxCustomTextEdit;
  static constexpr TMessageEntry<C> table[] = {{WM_SETFOCUS, B::Instead, &C::HookedInnerSetFocus}};
  // Other messages go on to the base window procedure.
  RunMessageTable(this, table, message.Msg, message, [&] { TvxCustomEdit::CallInnerEditWindowProc(message); });
}

void TvxCustomTextEdit::HookedInnerSetFocus(TMessage&) {
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  // While the procedure is hooked, focus reaching the native edit selects all text when its own
  // AutoSelect is on.
  if (inner && inner->GetAutoSelect()) inner->SelectAll();
}

void TvxCustomTextEdit::UnhookInnerEditWindowProc() {
  TvxCustomEdit::UnhookInnerEditWindowProc();
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  TWinControl* control = InnerControl();
  if (!inner || !control || !control->HandleAllocated()) return;
  // After unhooking, focus is sent again with AutoSelect switched off, so the native edit takes
  // focus without selecting all; the setting is restored on both paths.
  const bool autoSelect = inner->GetAutoSelect();
  inner->SetAutoSelect(false);
  try {
    SendMessageA(control->Handle(), WM_SETFOCUS, 0, 0);
  } catch (...) {
    inner->SetAutoSelect(autoSelect);
    throw;
  }
  inner->SetAutoSelect(autoSelect);
}

void TvxCustomTextEdit::WMClear(TMessage&) {
  vxWithUserEdit(*this, true, [this] {
    // Clearing needs writable properties and available data from the binding.
    if (!GetActiveProperties()->GetReadOnly() && DataBinding()->HasDataAvailable()) ClearSelectedText();
  });
}

// The focus passes on to the native edit, whose window must be there.
void TvxCustomTextEdit::WMSetFocus(TMessage&) {
  TWinControl* inner = InnerControl();
  // Neither an embedded editor nor a control whose handle is being destroyed creates the inner
  // window here.
  if (inner && !IsEmbeddedEditor() && !(ControlState() & csDestroyingHandle)) inner->HandleNeeded();
}

// The replacement is the user's kind of change (permission, the maximum
// length); the selection it makes on the way is not shown.
void TvxCustomTextEdit::ReplaceTextRequested(TMessage& m) {
  const auto* request = m.LParamAs<TvxReplaceTextRequest>();
  IvxInnerTextEdit* inner = QueryInnerTextEdit();
  TWinControl* control = InnerControl();
  // A request without the LParam data, without a text inner edit, or without its window handle
  // does nothing.
  if (!request || !inner || !control || !control->HandleAllocated()) return;
  TvxCustomTextEditProperties* properties = GetActiveProperties();
  const bool hideSelection = properties->HideSelection();
  auto restore = [&] {
    properties->SetHideSelection(hideSelection);
    textRequest_ = false;
  };
  // textRequest_ marks the replacement as this editor's own request to the handlers it passes
  // through, and it is lowered again on both paths.
  textRequest_ = true;
  try {
    properties->SetHideSelection(true);
    inner->SetSelStart(request->SelStart);
    inner->SetSelLength(request->SelLength);
    // A wParam of 1 makes the replacement undoable; the text goes out as wide characters through
    // SendMessageW.
    SendMessageW(control->Handle(), EM_REPLACESEL, 1, LPARAM(request->Text.c_str()));
    inner->SetSelStart(request->CaretPos);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  // Giving HideSelection back may have made the native window again, which
  // loses the caret: it goes back where the request put it.
  if (control->HandleAllocated() && (inner->GetSelStart() != request->CaretPos || inner->GetSelLength() != 0))
    inner->SetSelStart(request->CaretPos);
}

// The native edit's notices, once the platform has passed them on: a text
// change and scrolling reach the notification listener.
void TvxCustomTextEdit::HandleCommandMessage(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomTextEdit;
  static constexpr TMessageEntry<C> table[] = {
      {WM_COMMAND, B::Instead, &C::InnerTextChanged, EN_CHANGE},
      {WM_COMMAND, B::Instead, &C::InnerScrolled, EN_HSCROLL},
      {WM_COMMAND, B::Instead, &C::InnerScrolled, EN_VSCROLL},
  };
  RunMessageTable(this, table, WM_COMMAND, m, [] {});
}

void TvxCustomTextEdit::InnerTextChanged(TMessage&) { NotifyTextChanged(); }
void TvxCustomTextEdit::InnerScrolled(TMessage&) { NotifyScrolled(); }

void TvxCustomTextEdit::WMSetText(TMessage& m) {
  // A WM_SETTEXT arriving while one is already being applied goes straight to the base dispatch,
  // so ApplyTextFromLookup can set the window text without looping.
  if (settingText_) return TvxCustomEdit::Dispatch(m);
  m.Result = 0;
  WithFlag(settingText_, [&] {
    const char* text = m.Text();
    // A null text pointer is applied as the empty string.
    m.Result = ApplyTextFromLookup(text ? String(text) : String());
  });
}

String TvxCustomTextEdit::ReadText() {
  // Without a handle, the text comes from WindowTextForCaller, as it does for WM_GETTEXT.
  if (HandleAllocated()) return TvxCustomEdit::ReadText();
  return WindowTextForCaller();
}

// A password goes to the edit's own thread alone: a request that another
// thread or another program sends (InSendMessage: the window's own thread
// calls its procedure directly) is answered with no text.
String TvxCustomTextEdit::WindowTextForCaller() {
  // While destroying, the text saved by the destructor is the answer.
  if (IsDestroying()) return savedText_;
  if (GetActiveProperties()->EchoMode() == eemPassword && InSendMessage()) return String();
  return GetTextForLookup();
}

// The length is that of the same text WM_GETTEXT would give, in chars, without the terminator.
void TvxCustomTextEdit::WMGetTextLength(TMessage& m) { m.Result = LRESULT(WindowTextForCaller().size()); }

void TvxCustomTextEdit::WMGetText(TMessage& m) {
  const String text = WindowTextForCaller();
  const size_t size = m.TextBufferSize();
  m.Result = 0;
  if (size < 1 || !m.TextBuffer()) return;
  // At most size minus 1 chars are copied, then a NUL; a 4-char buffer and the text "abcdef" give
  // "abc" and the result 3.
  const size_t n = std::min(text.size(), size - 1);
  char* buffer = m.TextBuffer();
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  m.Result = LRESULT(n);
}

// --- Class descriptions ------------------------------------------------------------------

TvxCustomEditClass TvxCustomTextEdit::ClassInfo() {
  using E = TvxCustomTextEdit;
  // BeepOnEnter defaults to true; Text is read from a form but never stored, since the edit value
  // holds it.
  static const TvxEditClassInfo info(
      "TvxCustomTextEdit", TvxCustomEdit::ClassInfo(),
      {
          BooleanProp<E>("BeepOnEnter", [](const E& e) { return e.BeepOnEnter(); },
                         [](E& e, bool v) { e.SetBeepOnEnter(v); }, true),
          // The text shown: read from a form, never written, the edit
          // value holding it.
          StoredWhen<E>(StringProp<E>("Text", &E::Text, &E::SetText), [](const E&) { return false; }),
      },
      {}, TvxCustomTextEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxTextEdit::ClassInfo() {
  // TvxTextEdit adds the published Properties object to what TvxCustomTextEdit describes, and it
  // creates the same inner edit.
  static const TvxEditClassInfo info(
      "TvxTextEdit", TvxCustomTextEdit::ClassInfo(), {ObjectProp<TvxTextEdit>("Properties", &TvxTextEdit::Properties)},
      [](TComponent* owner) { return new TvxTextEdit(owner); }, TvxTextEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}
