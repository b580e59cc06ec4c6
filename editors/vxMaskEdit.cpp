// The masked editor and its properties. While a mask is set the edit gives
// every caret key, deletion, typed character, click and paste to its mode
// first; the mode edits the native edit's text through the services below,
// and what it lets through reaches the native edit as usual.
#include "editors/vxMaskEdit.h"

#include <algorithm>

#include "editors/vxEditConsts.h"
#include "editors/vxEditUtils.h"
#include "foundation/vdCore.h"
#include "platform/FormStreams.h"
#include "platform/ui/Clipboard.h"

namespace {

// Both regular-expression kinds, emkRegExpr and emkRegExprEx, count as such. Only emkStandard does
// not, so switching between the two regular-expression kinds keeps the mask syntax.
bool IsRegExprKind(TvxEditMaskKind kind) { return kind != emkStandard; }

// The text of a value as mode shows it: while editing, and always for the
// regular expressions, laid into the mask; an unfocused standard mask shows
// the value without blanks unless blanks and literals are always shown.
String FormatWithMode(TvxMaskEditCustomMode& mode, TvxCustomMaskEditProperties& properties, const String& text,
                      bool focused, bool textHasLiterals) {
  // An unfocused standard mask with AlwaysShowBlanksAndLiterals off goes to FormatForDisplay.
  // Every other case lays the text into the full mask. textHasLiterals tells the mode whether the
  // text already contains the mask's literals.
  if (focused || IsRegExprKind(mode.ReportMaskKind()) || properties.AlwaysShowBlanksAndLiterals())
    return mode.FormatText(text, textHasLiterals);
  return mode.FormatForDisplay(text, textHasLiterals);
}

}  // namespace

// --- Properties --------------------------------------------------------------------------

TvxCustomMaskEditProperties::TvxCustomMaskEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomTextEditProperties(owner, cls) {
  // This matches the published default of ValidateOnEnter, which is true.
  SetValidateOnEnter(true);
}

TvxCustomMaskEditProperties::~TvxCustomMaskEditProperties() = default;

void TvxCustomMaskEditProperties::Assign(const TPersistent* source) {
  // A source of another class is assigned only by the base class, with no update bracket.
  auto* other = dynamic_cast<const TvxCustomMaskEditProperties*>(source);
  if (!other) return TvxCustomTextEditProperties::Assign(source);
  // The update is opened and closed around the whole copy. The catch closes it before rethrowing,
  // so an exception never leaves the update open.
  BeginPropertiesUpdate();
  try {
    TvxCustomTextEditProperties::Assign(source);
    // The kind is copied before the mask because SetEditMask compiles the mask in a mode of the
    // current maskKind_. A regular-expression mask set under the standard kind could fail to
    // compile.
    SetMaskKind(other->maskKind_);
    SetEditMask(other->GetEditMask());
    // SetCaseInsensitive reads the current CharCase(), so any case other than ecNormal forces true
    // whatever the source holds.
    SetCaseInsensitive(other->caseInsensitive_);
    // This is copied straight to the field, with no change signal of its own.
    ignoreMaskBlank_ = other->ignoreMaskBlank_;
    SetAlwaysShowBlanksAndLiterals(other->alwaysShowBlanksAndLiterals_);
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

void TvxCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool value) {
  // An unchanged value returns without signalling.
  if (alwaysShowBlanksAndLiterals_ == value) return;
  alwaysShowBlanksAndLiterals_ = value;
  SignalChange();
}

void TvxCustomMaskEditProperties::SetCaseInsensitive(bool value) {
  // There is no early return, so every call signals. Example: with CharCase ecUpperCase,
  // SetCaseInsensitive(false) still stores true.
  caseInsensitive_ = CharCase() != ecNormal || value;
  SignalChange();
}

void TvxCustomMaskEditProperties::SetCharCase(TEditCharCase value) {
  // Leaving ecNormal sets case insensitivity. Going back to ecNormal does not clear it.
  if (value != ecNormal) caseInsensitive_ = true;
  TvxCustomTextEditProperties::SetCharCase(value);
}

TvxEditMask TvxCustomMaskEditProperties::GetEditMask() const {
  // Only the standard kind falls back to the provider's default mask when its own mask is blank.
  // The regular-expression kinds always return editMask_.
  if (maskKind_ == emkStandard && IsBlankMask(editMask_) && DefaultValuesProvider())
    return DefaultValuesProvider()->GetEditMaskDefault();
  return editMask_;
}

// The mask is compiled in a mode of its own first, so that a bad pattern
// leaves the old mask in place.
void TvxCustomMaskEditProperties::SetEditMask(const TvxEditMask& value) {
  // A value equal to the effective mask is stored without compiling or signalling. This includes a
  // value equal to the provider's default while editMask_ is blank, which makes the default
  // explicit.
  if (value == GetEditMask()) {
    editMask_ = value;
    return;
  }
  // The mode is a temporary with no edit, destroyed at the end of the statement. If compiling
  // throws, editMask_ and the change signal are skipped.
  CreateMode(maskKind_, nullptr)->CompileMask(value);
  editMask_ = value;
  SignalChange();
}

void TvxCustomMaskEditProperties::SetMaskKind(TvxEditMaskKind value) {
  if (maskKind_ == value) return;
  // Only the kind is stored; the mask is not recompiled here. The edit's HandlePropertiesChange
  // recreates its mode and, when the syntax changes, clears the mask.
  maskKind_ = value;
  SignalChange();
}

std::unique_ptr<TvxMaskEditCustomMode> TvxCustomMaskEditProperties::CreateMode(TvxEditMaskKind kind,
                                                                              IvxMaskEditServices* edit) {
  const TvxMaskModeProperties properties = ModeProperties();
  // Any kind other than the two regular-expression kinds gets the standard mode.
  switch (kind) {
    case emkRegExpr: return std::make_unique<TvxMaskEditRegExprMode>(edit, properties);
    case emkRegExprEx: return std::make_unique<TvxMaskEditRegExprExMode>(edit, properties);
    default: return std::make_unique<TvxMaskEditStandardMode>(edit, properties);
  }
}

TvxMaskModeProperties TvxCustomMaskEditProperties::ModeProperties() const {
  // These four settings are all a mode receives. The same snapshot is compared in
  // IsFormattingModeCurrent.
  TvxMaskModeProperties properties;
  properties.BeepOnError = BeepOnError();
  properties.CaseInsensitive = caseInsensitive_;
  properties.CharCase = CharCase();
  properties.IgnoreMaskBlank = ignoreMaskBlank_;
  return properties;
}

// A mode without an edit keeps the settings it was made with; IgnoreMaskBlank
// changes without a change signal.
bool TvxCustomMaskEditProperties::IsFormattingModeCurrent(const String& mask) const {
  // Callers check that formattingMode_ is set before calling this. The cached mode counts as
  // current only if kind, mask and all four settings still match; otherwise FormattingMode
  // rebuilds it.
  const TvxMaskModeProperties made = formattingMode_->GetModeProperties(), now = ModeProperties();
  return formattingMode_->ReportMaskKind() == maskKind_ && formattingMode_->EditMask() == mask &&
         made.IgnoreMaskBlank == now.IgnoreMaskBlank && made.CaseInsensitive == now.CaseInsensitive &&
         made.CharCase == now.CharCase && made.BeepOnError == now.BeepOnError;
}

void TvxCustomMaskEditProperties::CreateFormattingMode(const String& mask) {
  // Clearing first means a mask that fails to compile leaves no cache. FormattingMode then returns
  // null, and the next call tries compiling again.
  formattingMode_.reset();
  std::unique_ptr<TvxMaskEditCustomMode> mode = CreateMode(maskKind_, nullptr);
  // A provider's mask that does not compile formats nothing.
  try {
    mode->CompileMask(mask);
  } catch (const EvxMaskEditError&) {
    return;
  }
  formattingMode_ = std::move(mode);
}

TvxMaskEditCustomMode* TvxCustomMaskEditProperties::FormattingMode() {
  const String mask = GetEditMask();
  // A blank mask formats nothing. Callers take null as "leave the text unchanged".
  if (IsBlankMask(mask)) return nullptr;
  // The mode is built lazily on first use and rebuilt whenever a setting drifted without a change
  // signal.
  if (!formattingMode_ || !IsFormattingModeCurrent(mask)) CreateFormattingMode(mask);
  return formattingMode_.get();
}

void TvxCustomMaskEditProperties::FirePropertiesChanged() {
  // Every signalled change drops the cached mode, and the next FormattingMode call rebuilds it.
  formattingMode_.reset();
  TvxCustomTextEditProperties::FirePropertiesChanged();
}

// A mask fixes the length of the text itself.
void TvxCustomMaskEditProperties::HandleMaxLengthChange() {
  if (!IsMasked()) return TvxCustomTextEditProperties::HandleMaxLengthChange();
  // SetMaxLength(0) may come back into this handler. The guard makes that nested call return at
  // once instead of recursing.
  if (maxLengthGuard_) return;
  maxLengthGuard_ = true;
  BeginPropertiesUpdate();
  // While masked, MaxLength is always forced back to 0.
  SetMaxLength(0);
  EndPropertiesUpdate(true);
  maxLengthGuard_ = false;
}

// The properties create a TvxMaskEdit.
TvxCustomEditClass TvxCustomMaskEditProperties::GetEditControlClass() { return TvxMaskEdit::ClassInfo(); }

bool TvxCustomMaskEditProperties::HasLookupItems() {
  // Lookup items are offered only while there is no mask.
  return !IsMasked() && TvxCustomTextEditProperties::HasLookupItems();
}

bool TvxCustomMaskEditProperties::IsEditValueValid(const Variant& value) {
  // While masked, any value passes here. Completeness is checked in ValidateDisplayValueFor.
  return IsMasked() || TvxCustomTextEditProperties::IsEditValueValid(value);
}

// This returns 0 while masked and 1 otherwise.
int TvxCustomMaskEditProperties::GetDisplayFormatOptions() { return IsMasked() ? 0 : 1; }

// No alternative content measure while masked.
uint16_t TvxCustomMaskEditProperties::GetSupportedFeatures() {
  const uint16_t features = TvxCustomTextEditProperties::GetSupportedFeatures();
  // Only the 0x800 bit is cleared; every other feature of the base class is kept.
  return IsMasked() ? uint16_t(features & ~0x800) : features;
}

String TvxCustomMaskEditProperties::FormatValueText(const String& text, bool focused) {
  TvxMaskEditCustomMode* mode = FormattingMode();
  // Without a compiled mode (a blank mask or one that fails), the text is returned unchanged.
  // textHasLiterals is false, so the text is laid into the mask as a bare value.
  return mode ? FormatWithMode(*mode, *this, text, focused, false) : text;
}

Variant TvxCustomMaskEditProperties::PrepareDisplayValue(const Variant& value, bool focused) {
  IvxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  // Unmasked text goes to the base class. So does unfocused text when the provider defines a
  // display format of its own. A focused masked edit always shows the value through the mask.
  if (!IsMasked() || (!focused && provider && provider->DefinesDisplayFormat(false)))
    return TvxCustomTextEditProperties::PrepareDisplayValue(value, focused);
  return Variant(FormatValueText(vdAnyVariantToAnsiString(value), focused));
}

void TvxCustomMaskEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                          TvxCustomEdit* edit) {
  // The mask check runs only when no earlier error was found. The base validation below runs in
  // every case, with the error possibly already set.
  if (!error && IsMasked()) {
    auto* maskEdit = dynamic_cast<TvxCustomMaskEdit*>(edit);
    // The edit's own live mode is preferred. Without a mask edit or its mode, for example when
    // edit is null, the properties' formatting mode is used.
    TvxMaskEditCustomMode* mode = maskEdit && maskEdit->Mode() ? maskEdit->Mode() : FormattingMode();
    // With no mode at all, nothing is flagged here.
    if (mode && !mode->IsTextComplete(vdAnyVariantToAnsiString(value))) {
      error = true;
      message = vxFetchResString(svxMaskEditInvalidEditValue);
    }
  }
  TvxCustomTextEditProperties::ValidateDisplayValueFor(value, message, error, edit);
}

// --- Edit: life cycle and properties -----------------------------------------------------

TvxCustomMaskEdit::TvxCustomMaskEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomTextEdit(owner, cls, inplace) {
  // Always the standard mode first; the properties say which mode stays.
  mode_ = GetActiveProperties()->CreateMode(emkStandard, this);
  // The empty mask text is published once a mode exists, since GetEmptyMaskText reads it from
  // mode_.
  GetActiveProperties()->SetEmptyMaskText(GetEmptyMaskText());
  // The fresh standard mode is compared with the properties. This recreates it for another kind,
  // compiles the stored mask and applies the case.
  HandlePropertiesChange(Properties());
}

TvxCustomMaskEdit::~TvxCustomMaskEdit() { mode_.reset(); }

// This is empty while unmasked or before the constructor has created the mode.
String TvxCustomMaskEdit::GetEmptyMaskText() { return mode_ && IsMasked() ? mode_->GetEmptyText() : String(); }

void TvxCustomMaskEdit::RecreateMode(TvxEditMaskKind kind) {
  TvxCustomMaskEditProperties* properties = GetActiveProperties();
  // This is computed before the old mode is released, because its kind is needed. Example:
  // standard to emkRegExpr gives true; emkRegExpr to emkRegExprEx gives false.
  const bool syntaxChanged = IsRegExprKind(kind) != IsRegExprKind(mode_->ReportMaskKind());
  mode_.reset();
  mode_ = properties->CreateMode(kind, this);
  // The standard and the regular-expression syntaxes do not mix.
  if (syntaxChanged) properties->SetEditMask(String());
  // The mask is read again after any clearing. For the standard kind this can be the provider's
  // default.
  const String mask = properties->GetEditMask();
  mode_->CompileMask(mask);
  // Only a non-blank mask is laid over the current value.
  if (!properties->IsBlankMask(mask)) mode_->RefreshEditValue();
  // The empty text depends on the new mode and mask, so it is published again.
  properties->SetEmptyMaskText(GetEmptyMaskText());
}

void TvxCustomMaskEdit::HandlePropertiesChange(TObject* sender) {
  // Calls made before the constructor has created mode_ go to the base class only.
  if (!mode_) return TvxCustomTextEdit::HandlePropertiesChange(sender);
  TvxCustomMaskEditProperties* properties = GetActiveProperties();
  bool kindChanged = false, caseChanged = false, maskChanged = false, echoChanged = false;
  int selStart = 0, selLength = 0;
  // Notifications stay locked while SetEditMask and SetMaxLength run below, so they do not
  // re-enter this handler. The lock is released on every exit, including exceptions.
  properties->SetChangeNotificationLocked(true);
  try {
    const String mask = properties->GetEditMask();
    // IsFormatChanging forces the mask to be applied again even when its text is unchanged.
    maskChanged = mode_->EditMask() != mask || properties->IsFormatChanging();
    kindChanged = mode_->ReportMaskKind() != properties->MaskKind();
    caseChanged = properties->CharCase() != mode_->CharCase;
    // The kind goes first: RecreateMode builds and compiles the new mode, and ApplyNewMask then
    // works on that mode.
    if (kindChanged) RecreateMode(properties->MaskKind());
    if (maskChanged) ApplyNewMask(mask);
    if (caseChanged) ApplyCharCase();
    echoChanged = properties->EchoMode() != modeEchoMode_;
    // The selection is saved only when a window exists. It is restored after the base handler has
    // run.
    if (echoChanged && HandleAllocated()) {
      selStart = GetSelectionStart();
      selLength = GetSelectionLength();
    }
    // A pending value is applied when there is a value or the inner edit is missing, and only
    // while masked.
    if ((!VarIsNull(GetEditValue()) || TvxCustomEdit::IsInnerEditMissing()) && properties->IsMasked())
      mode_->ApplyPendingValue();
  } catch (...) {
    properties->SetChangeNotificationLocked(false);
    throw;
  }
  properties->SetChangeNotificationLocked(false);
  // Only a mode that is a TvxMaskEditRegExprMode gets the setting. This is done after the lock is
  // released.
  if (auto* regExpr = dynamic_cast<TvxMaskEditRegExprMode*>(mode_.get()))
    regExpr->SetCaseInsensitive(properties->CaseInsensitive());
  TvxCustomTextEdit::HandlePropertiesChange(sender);
  if (echoChanged) {
    if (HandleAllocated()) SetSelection(selStart, selLength);
    // modeEchoMode_ records the echo mode last applied, so the next change can be detected.
    modeEchoMode_ = properties->EchoMode();
  }
  // The lookup text depends on kind, case and mask, so it is rebuilt when any of them changed.
  if (kindChanged || caseChanged || maskChanged) UpdateLookupText();
}

void TvxCustomMaskEdit::ApplyNewMask(const String& mask) {
  TvxCustomMaskEditProperties* properties = GetActiveProperties();
  // The mask sets the text length, so MaxLength is cleared before compiling.
  if (properties->GetMaxLength() != 0) properties->SetMaxLength(0);
  mode_->CompileMask(mask);
  // A mask set together with a new kind outlives the kind's reset.
  if (properties->StoredEditMask() != mask && !properties->IsBlankMask(mask)) properties->SetEditMask(mask);
  // A non-blank mask is laid over the current value. For a blank standard mask, a one-character
  // selection is collapsed to the caret.
  if (!properties->IsBlankMask(mask))
    mode_->RefreshEditValue();
  else if (mode_->ReportMaskKind() == emkStandard && HandleAllocated() && GetSelectionLength() == 1)
    TvxCustomTextEdit::SetSelectionLength(0);
  // The empty text follows the newly compiled mask.
  properties->SetEmptyMaskText(GetEmptyMaskText());
}

void TvxCustomMaskEdit::ApplyCharCase() {
  // Back to normal case, the native edit stops converting before the value
  // is shown again in its own letters.
  if (GetActiveProperties()->CharCase() == ecNormal)
    if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->SetCharCase(ecNormal);
  mode_->RefreshEditValue();
  // The case is recorded last. HandlePropertiesChange compares this field with the properties to
  // decide whether case changed.
  mode_->CharCase = GetActiveProperties()->CharCase();
}

void TvxCustomMaskEdit::Loaded() {
  TvxCustomTextEdit::Loaded();
  // Loading sets the value without the mask (see SetEditingValue), so a masked edit reformats the
  // loaded text here.
  if (!IsMasked()) return;
  // Change events are locked, so taking over the loaded text does not look like a user edit.
  vxWithChangeEventsLocked(*this, [this] { StoreWindowTextAsValue(); });
}

// The displayed text becomes the value. SetEditingValue lays it into the mask and passes it to the
// mode.
void TvxCustomMaskEdit::StoreWindowTextAsValue() { SetEditingValue(Variant(GetDisplayText())); }

// --- Edit: value and text ----------------------------------------------------------------

void TvxCustomMaskEdit::HandOverWindowText() {
  // The mode is told the native edit's current text, so its own state matches what is shown.
  if (IsMasked() && CanApplyMaskToText()) mode_->HandleTextSet(GetDisplayText());
}

void TvxCustomMaskEdit::UpdateLookupText() {
  // The lookup text is the display with the mask's blanks removed. Without a mode it is the
  // display text unchanged.
  lookupText_ = mode_ ? mode_->FormatForDisplay(GetDisplayText(), true) : GetDisplayText();
}

void TvxCustomMaskEdit::SetEditingValue(const Variant& v) {
  // While loading, the value is set plainly; Loaded applies the mask afterwards.
  if (!mode_ || !IsMasked() || IsLoading()) return TvxCustomTextEdit::SetEditingValue(v);
  // textHasLiterals is true here: the incoming value may already contain the mask's literals.
  const String text = FormatWithMode(*mode_, *GetActiveProperties(), vdAnyVariantToAnsiString(v), IsFocusedWithInner(), true);
  TvxCustomTextEdit::SetEditingValue(Variant(text));
  HandOverWindowText();
}

void TvxCustomMaskEdit::NormalizeEditValue(const Variant& display, Variant& value, bool focused) {
  TvxCustomMaskEditProperties* properties = GetActiveProperties();
  if (!mode_ || !properties->IsMasked()) return TvxCustomTextEdit::NormalizeEditValue(display, value, focused);
  // Only the standard mode knows whether its mask saves literals.
  auto* standard = dynamic_cast<TvxMaskEditStandardMode*>(mode_.get());
  const bool unsavedLiterals =
      standard && !standard->Mask().SaveLiterals() && properties->AlwaysShowBlanksAndLiterals();
  // The display is stripped by FormatForDisplay when focused, for the regular-expression modes,
  // and for a standard mask that shows literals it does not save. Example: an unfocused standard
  // mask that does not save literals but always shows them has them removed from the value.
  if (focused || !standard || unsavedLiterals)
    value = Variant(mode_->FormatForDisplay(vdAnyVariantToAnsiString(display), true));
  else
    TvxCustomTextEdit::NormalizeEditValue(display, value, focused);
}

void TvxCustomMaskEdit::RefreshDisplayValue() {
  TvxCustomTextEdit::RefreshDisplayValue();
  // The base class refreshes the display first; the mode then takes over the new text.
  if (mode_) HandOverWindowText();
}

void TvxCustomMaskEdit::HandleInnerEditChange(TObject* sender) {
  // The lookup text is updated before the base handler runs, so code it triggers reads the current
  // text.
  UpdateLookupText();
  TvxCustomTextEdit::HandleInnerEditChange(sender);
}

String TvxCustomMaskEdit::GetTextForLookup() {
  // While masked, the cached text from UpdateLookupText is returned, not the display.
  return IsMasked() ? lookupText_ : TvxCustomTextEdit::GetTextForLookup();
}

// A text set from outside becomes the value, shown through the mask; the
// value kept is what the display holds without the mask's blanks (and
// without literals the mask does not save).
bool TvxCustomMaskEdit::ApplyTextFromLookup(const String& text) {
  if (!mode_ || !IsMasked()) return TvxCustomTextEdit::ApplyTextFromLookup(text);
  // Assigning the value puts it through the mask. UpdateLookupText then strips the displayed
  // result, and that stripped text is stored.
  AssignEditValue(text);
  UpdateLookupText();
  WriteEditValueField(Variant(lookupText_));
  return true;
}

// Even a blank mask keeps the text from being edited as plain text.
bool TvxCustomMaskEdit::CanEditText() {
  // GetEditMask may return the provider's default for a blank standard mask, which also blocks
  // plain editing.
  return GetActiveProperties()->GetEditMask().empty() && TvxCustomTextEdit::CanEditText();
}

// --- Edit: keys, mouse and clipboard -----------------------------------------------------

void TvxCustomMaskEdit::NativeKeyDown(uint16_t key) {
  // The key goes straight to the native window procedure and skips HandleEditKeyDown. An lParam of
  // 1 is a repeat count of one.
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->CallNativeWindowProc(WM_KEYDOWN, key, 1);
}

void TvxCustomMaskEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  // Clear and click keys always take the base path, even while masked.
  if (!mode_ || !IsMasked() || IsClearOrClickKey(key, shift)) return TvxCustomTextEdit::HandleEditKeyDown(key, shift);
  // A refused key still fires the after-key-down event and is then swallowed.
  if (!CanProcessKeyDown(key, shift)) {
    FireAfterKeyDown(key, shift);
    key = 0;
    return;
  }
  // shiftFlag_ holds the Shift state of the last key other than Tab. HandleMouseMove raises it
  // only for the length of a drag highlight.
  if (key != VK_TAB) shiftFlag_ = (shift & ssShift) != 0;
  const bool ctrl = (shift & ssCtrl) != 0;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      // With the popup open, Up and Down go on to the base handler. Otherwise they fire the event
      // and never reach the text.
      if (IsOwnPopupVisible()) break;
      FireAfterKeyDown(key, shift);
      key = 0;
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = key == VK_LEFT;
      if (ctrl) {
        // Ctrl goes as Home or End, and then to the mask's first input
        // position or its end.
        NativeKeyDown(left ? VK_HOME : VK_END);
        // The mode's answer decides whether the original Ctrl+arrow still reaches the base
        // handler.
        if (!(left ? mode_->MoveToStart() : mode_->MoveToEnd())) key = 0;
        break;
      }
      // The bound is read before moving, since a move changes the position. A refused move at the
      // first input position or at the end fires the after-key-down event; any refused move is
      // swallowed.
      const bool atBound = left ? mode_->IsAtFirstInput() : mode_->IsAtEnd();
      if (left ? mode_->MoveLeft() : mode_->MoveRight()) break;
      if (atBound) FireAfterKeyDown(key, shift);
      key = 0;
      break;
    }
    case VK_DELETE:
      // Shift+Delete with a selection is the native cut.
      if (!(shift & ssShift)) {
        // Plain Delete goes through the mode, and a false answer swallows the key.
        if (!mode_->DeleteForward()) key = 0;
      } else if (GetSelectionLength() == 0) {
        // Shift+Delete without a selection deletes backward through the mode. With a selection the
        // key passes through unchanged.
        if (!mode_->DeleteBackward()) key = 0;
      }
      break;
    case VK_INSERT:
      // Shift+Insert pastes as Ctrl+V does, through the editor's paste
      // (the native edit would paste past the mask).
      if ((shift & ssShift) && !ctrl) {
        if (InnerControl()) SendMessageA(InnerControl()->Handle(), WM_PASTE, 0, 0);
        // The key is swallowed so the native edit does not paste as well.
        key = 0;
      }
      break;
    case VK_HOME:
      // Home and End move through the mode, which decides whether the native key still runs.
      if (!mode_->MoveToStart()) key = 0;
      break;
    case VK_END:
      if (!mode_->MoveToEnd()) key = 0;
      break;
    default: break;
  }
  // Every key not swallowed above reaches the base handler.
  if (key != 0) TvxCustomTextEdit::HandleEditKeyDown(key, shift);
}

void TvxCustomMaskEdit::HandleEditKeyPress(char& key) {
  if (!mode_ || !IsMasked()) return TvxCustomTextEdit::HandleEditKeyPress(key);
  // Tab and Escape never arrive as characters.
  if (key == '\t' || key == char(VK_ESCAPE)) {
    key = 0;
    return;
  }
  FilterKeyPress(key);
  // Enter and characters zeroed by the filter pass no further.
  if (key == 0 || key == '\r') return;
  // Copy, paste and cut (Ctrl+C, V, X): the control does them, and the
  // mode takes the text it is left with at the next key.
  if (key == 3 || key == 22 || key == 24) return TvxCustomTextEdit::HandleEditKeyPress(key);
  // The flag is cleared before each character, so it describes only this one.
  mode_->KeyRefused = false;
  // Backspace deletes backward; every other character is typed into the mask. A false answer
  // swallows the character.
  const bool goOn = key == vxMaskEditBackspace ? mode_->DeleteBackward() : mode_->TypeChar(key);
  if (!goOn) key = 0;
}

void TvxCustomMaskEdit::HookInnerEditWindowProc() {
  TWinControl* inner = InnerControl();
  if (!inner || !mode_ || !IsMasked()) return TvxCustomTextEdit::HookInnerEditWindowProc();
  // While masked, hooking only switches the native edit's redrawing off. The unhook below switches
  // it back on.
  SendMessageA(inner->Handle(), WM_SETREDRAW, 0, 0);
}

void TvxCustomMaskEdit::UnhookInnerEditWindowProc() {
  TWinControl* inner = InnerControl();
  if (!inner || !mode_ || !IsMasked()) return TvxCustomTextEdit::UnhookInnerEditWindowProc();
  // Invalidating after redraw is re-enabled shows the changes made while redrawing was off.
  SendMessageA(inner->Handle(), WM_SETREDRAW, 1, 0);
  inner->Invalidate();
}

void TvxCustomMaskEdit::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The left press highlights the current position before the base class handles the click.
  if (mode_ && IsMasked() && button == mbLeft) mode_->HighlightCurrentChar();
  TvxCustomTextEdit::HandleMouseDown(button, shift, x, y);
}

// A drag selects: nothing is highlighted on the way.
void TvxCustomMaskEdit::HandleMouseMove(TShiftState shift, int x, int y) {
  if (mode_ && IsMasked() && (shift & ssLeft)) {
    // The previous flag is saved and restored, so the Shift state of the last key survives the
    // drag.
    const bool saved = shiftFlag_;
    shiftFlag_ = true;
    mode_->HighlightCurrentChar();
    shiftFlag_ = saved;
  }
  TvxCustomTextEdit::HandleMouseMove(shift, x, y);
}

// The native edit placed the caret on the press; the release reports it.
void TvxCustomMaskEdit::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomTextEdit::HandleMouseUp(button, shift, x, y);
  // Only a left release reports the caret to the mode.
  if (button == mbLeft) HandleInnerSelectionChange();
}

void TvxCustomMaskEdit::DblClick() {
  // A double click prepares the mode as entering the edit does.
  if (mode_ && IsMasked()) mode_->PrepareOnEnter();
  TvxCustomTextEdit::DblClick();
}

void TvxCustomMaskEdit::DoEnter() {
  // On entering, the mode prepares only when AutoSelect is on.
  if (mode_ && IsMasked() && GetActiveProperties()->AutoSelect()) mode_->PrepareOnEnter();
  TvxCustomTextEdit::DoEnter();
}

void TvxCustomMaskEdit::HandleInnerSelectionChange() {
  // modeCaretGuard_ is raised while the mode moves the selection itself, so its own moves do not
  // call HighlightCurrentChar again.
  if (!modeCaretGuard_ && mode_ && IsMasked()) mode_->HighlightCurrentChar();
}

void TvxCustomMaskEdit::CutSelectionToClipboard() {
  if (!mode_ || !IsMasked()) return TvxCustomTextEdit::CutSelectionToClipboard();
  // When the focused edit may not be changed, nothing is copied either.
  if (IsFocusedWithInner() && !AskEditPermission()) return;
  CopySelectionToClipboard();
  // The selection is copied first. Then, if the mode allows the deletion, a simulated backspace
  // removes it natively.
  if (mode_->DeleteForward()) SimulateChar(vxMaskEditBackspace);
}

void TvxCustomMaskEdit::PasteClipboardText() {
  if (!mode_ || !IsMasked()) return TvxCustomTextEdit::PasteClipboardText();
  // Only CF_TEXT is taken; without it the paste does nothing.
  if (Clipboard()->HasFormat(CF_TEXT)) InsertTextAtCaret(vxClipboardTextForEditor());
}

// The text goes in over as many characters as it has, laid into the mask
// by the mode.
void TvxCustomMaskEdit::InsertTextAtCaret(const String& text) {
  if (!mode_ || !IsMasked()) return TvxCustomTextEdit::InsertTextAtCaret(text);
  // The mode must know the pasted length before PrepareForPaste. FinishPaste runs after the native
  // insertion.
  mode_->ClipboardTextLength = int(text.size());
  mode_->PrepareForPaste();
  TvxCustomTextEdit::InsertTextAtCaret(text);
  mode_->FinishPaste();
}

// --- Edit: the services the mode uses -----------------------------------------------------

TvxMaskModeProperties TvxCustomMaskEdit::GetMaskProperties() const {
  return Self()->GetActiveProperties()->ModeProperties();
}

bool TvxCustomMaskEdit::IsInnerEditMissing() const { return Self()->TvxCustomEdit::IsInnerEditMissing(); }

bool TvxCustomMaskEdit::HasWindow() const { return Self()->HandleAllocated(); }

String TvxCustomMaskEdit::GetWindowText() const { return Self()->GetDisplayText(); }

void TvxCustomMaskEdit::ApplyValidatedDisplayValue(const String& text) {
  // The text goes straight into the native edit, without passing through the value.
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->SetText(text);
}

// Editing means focused and modified since entering.
bool TvxCustomMaskEdit::IsEditing() const { return Self()->IsFocusedWithInner() && ModifiedAfterEnter(); }

String TvxCustomMaskEdit::PrepareDisplayValue() const {
  TvxCustomMaskEdit* self = Self();
  // The display value is prepared as the properties prepare it for the current focus state.
  return vdAnyVariantToAnsiString(self->GetActiveProperties()->PrepareDisplayValue(self->GetEditValue(), self->IsFocusedWithInner()));
}

void TvxCustomMaskEdit::AssignEditValue(const String& value) { TvxCustomTextEdit::AssignEditValue(Variant(value)); }

int TvxCustomMaskEdit::GetSelectionStart() const { return Self()->TvxCustomTextEdit::GetSelectionStart(); }

int TvxCustomMaskEdit::GetSelectionLength() const { return Self()->TvxCustomTextEdit::GetSelectionLength(); }

// Unfocused there is no caret: the selection's end stands for it.
int TvxCustomMaskEdit::GetCaretPosition() const {
  TvxCustomMaskEdit* self = Self();
  if (!self->IsFocusedWithInner()) return GetSelectionStart() + GetSelectionLength();
  // When focused, the real caret character index is used.
  return self->FindCaretCharIndex();
}

void TvxCustomMaskEdit::SetSelectionStart(int start) { TvxCustomTextEdit::SetSelectionStart(start); }

void TvxCustomMaskEdit::SetSelectionLength(int length) { TvxCustomTextEdit::SetSelectionLength(length); }

void TvxCustomMaskEdit::SetSelectionStartGuarded(int start) {
  // The previous guard is restored, not cleared, so nested guarded calls keep the outer guard
  // raised.
  const bool saved = modeCaretGuard_;
  modeCaretGuard_ = true;
  TvxCustomTextEdit::SetSelectionStart(start);
  modeCaretGuard_ = saved;
}

void TvxCustomMaskEdit::SetSelectionLengthGuarded(int length) {
  const bool saved = modeCaretGuard_;
  modeCaretGuard_ = true;
  TvxCustomTextEdit::SetSelectionLength(length);
  modeCaretGuard_ = saved;
}

void TvxCustomMaskEdit::SimulateKeyDown(TvxMaskEditKey key) { NativeKeyDown(uint16_t(key)); }

void TvxCustomMaskEdit::SimulateChar(char c) {
  // The character is widened through uint8_t, so codes above 127 are not sign-extended into
  // wParam.
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit()) inner->CallNativeWindowProc(WM_CHAR, WPARAM(uint8_t(c)), 1);
}

void TvxCustomMaskEdit::SimulateText(const String& text) {
  if (IvxInnerTextEdit* inner = QueryInnerTextEdit())
    inner->CallNativeWindowProc(EM_REPLACESEL, TRUE, LPARAM(text.c_str()));
}

// --- Class descriptions and the module ---------------------------------------------------

TvxCustomEditPropertiesClass TvxCustomMaskEditProperties::ClassInfo() {
  using P = TvxCustomMaskEditProperties;
  // The class info is built once. The custom class publishes no properties; both classes create
  // TvxTextEditPropertiesValues.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomMaskEditProperties", TvxCustomTextEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

const std::vector<TPropInfo>& vxMaskEditPublishedProperties() {
  using P = TvxCustomMaskEditProperties;
  // The rows are built once: the text edit's rows, then the mask rows. EditMask is read through
  // StoredEditMask and has no default value.
  static const std::vector<TPropInfo> rows = [] {
    std::vector<TPropInfo> r = vxTextEditPublishedProperties();
    r.push_back(BooleanProp<P>("AlwaysShowBlanksAndLiterals", &P::AlwaysShowBlanksAndLiterals,
                               &P::SetAlwaysShowBlanksAndLiterals, false));
    r.push_back(BooleanProp<P>("CaseInsensitive", &P::CaseInsensitive, &P::SetCaseInsensitive, true));
    r.push_back(StringProp<P>("EditMask", &P::StoredEditMask, &P::SetEditMask));
    r.push_back(BooleanProp<P>("IgnoreMaskBlank", &P::IgnoreMaskBlank, &P::SetIgnoreMaskBlank, false));
    r.push_back(EnumProp<P>("MaskKind", &P::MaskKind, &P::SetMaskKind, emkStandard,
                            {"emkStandard", "emkRegExpr", "emkRegExprEx"}));
    r.push_back(BooleanProp<P>("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, true));
    return r;
  }();
  return rows;
}

TvxCustomEditPropertiesClass TvxMaskEditProperties::ClassInfo() {
  // Only this class publishes the mask rows.
  static const TvxEditPropertiesClassInfo info(
      "TvxMaskEditProperties", TvxCustomMaskEditProperties::ClassInfo(), vxMaskEditPublishedProperties(),
      [](TPersistent* owner) { return std::make_unique<TvxMaskEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomMaskEdit::ClassInfo() {
  // The custom edit has no creation function of its own. Both edit classes create a
  // TvxCustomInnerTextEdit as their native edit.
  static const TvxEditClassInfo info("TvxCustomMaskEdit", TvxCustomTextEdit::ClassInfo(), {}, {},
                                     TvxCustomMaskEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxMaskEdit::ClassInfo() {
  // TvxMaskEdit publishes Properties and can be created.
  static const TvxEditClassInfo info(
      "TvxMaskEdit", TvxCustomMaskEdit::ClassInfo(), {ObjectProp<TvxMaskEdit>("Properties", &TvxMaskEdit::GetProperties)},
      [](TComponent* owner) { return new TvxMaskEdit(owner); }, TvxMaskEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

// --- Filter helper -----------------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterMaskEditHelper::ClassInfo() {
  // One helper instance serves every lookup of this class info.
  static const TvxFilterMaskEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterMaskEditHelper", TvxFilterTextEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

TvxFilterOperators TvxFilterMaskEditHelper::GetAllowedFilterOperators(TvxValueTypeClass, bool extended) const {
  // With no properties, like operators are never allowed.
  return AllowedFilterOperatorsFor(nullptr, nullptr, extended);
}

TvxFilterOperators TvxFilterMaskEditHelper::AllowedFilterOperatorsFor(const TvxCustomEditProperties* properties,
                                                                     TvxValueTypeClass type, bool extended) const {
  const auto* mask = dynamic_cast<const TvxCustomMaskEditProperties*>(properties);
  // Like operators are allowed only for an unmasked mask editor whose value type holds text.
  const bool likeAllowed = mask && !mask->IsMasked() && type && type->HoldsText();
  // The base set keeps the like-type codes 7 and 8 only for a text type.
  return TvxCustomFilterEditHelper::GetAllowedFilterOperators(likeAllowed ? type : nullptr, extended);
}

void TvxFilterMaskEditHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                      const TvxCustomEditProperties& source, bool keep) const {
  TvxFilterTextEditHelper::PrepareFilterProperties(properties, source, keep);
  auto* mask = dynamic_cast<TvxCustomMaskEditProperties*>(properties);
  if (!mask) return;
  // Filter editors never keep emkRegExpr; it becomes emkRegExprEx. AutoSelect is on only while
  // unmasked.
  if (mask->MaskKind() == emkRegExpr) mask->SetMaskKind(emkRegExprEx);
  mask->SetAutoSelect(!mask->IsMasked());
}

// --- Module ------------------------------------------------------------------------------

void vxMaskEditInitialization() {
  // The properties and the edit class are registered for streaming, then with the repository and
  // the filter controller.
  RegisterPersistentClasses({TvxMaskEditProperties::ClassInfo(), TvxMaskEdit::ClassInfo()});
  // The description as the string table holds it, not as replaced.
  vxRegisteredEditPropertiesList().Register(TvxMaskEditProperties::ClassInfo(),
                                            String(svxSEditRepositoryMaskItem.Original));
  vxFilterEditsController().RegisterHelper(TvxMaskEditProperties::ClassInfo(), TvxFilterMaskEditHelper::ClassInfo());
}

void vxMaskEditFinalization() {
  // Finalization undoes the helper and repository registrations in the reverse order of
  // initialization.
  vxFilterEditsController().UnregisterHelper(TvxMaskEditProperties::ClassInfo(),
                                             TvxFilterMaskEditHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxMaskEditProperties::ClassInfo());
}
