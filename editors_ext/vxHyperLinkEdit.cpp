/*
 * Builds the hyperlink editor on top of the text editor. Its properties add a link colour, a
 * prefix and how it is used, single-click starting and a start key. Its style and view info give
 * the text the link colour and, outside editing, an underline. Key, press and release handlers all
 * funnel into StartLink. StartLink runs the OnStartClick handlers of the editor's own properties
 * and of its active properties, and opens the display text itself only when neither has one. The
 * class infos describe what is streamed, and the module functions register the editor with the
 * repository and the filter controller and unregister it again.
 */
#include "editors_ext/vxHyperLinkEdit.h"

#include "editors/vxEditConsts.h"
#include "editors_ext/vxHyperLinkEditShell.h"
#include "foundation/vxControls.h"
#include "platform/FormStreams.h"
#include "platform/ui/Forms.h"

// --- Properties --------------------------------------------------------------------------

TvxCustomEditClass TvxCustomHyperLinkEditProperties::GetEditControlClass() { return TvxHyperLinkEdit::ClassInfo(); }

TvxCustomHyperLinkEditProperties::TvxCustomHyperLinkEditProperties(TPersistent* owner,
                                                                   TvxCustomEditPropertiesClass cls)
    : TvxCustomTextEditProperties(owner, cls), prefix_(vxHyperLinkDefaultPrefix()) {
  // AutoSelect starts off, which agrees with the streamed default of false for AutoSelect.
  SetAutoSelect(false);
}

void TvxCustomHyperLinkEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomHyperLinkEditProperties*>(source);
  // A source of any other class gets only the text editor's assignment.
  if (!other) return TvxCustomTextEditProperties::Assign(source);
  // The setters below each signal a change. The update bracket wraps them so they act as one
  // change, and the handler is copied directly without a signal.
  BeginPropertiesUpdate();
  TvxCustomTextEditProperties::Assign(source);
  SetLinkColor(other->linkColor_);
  SetPrefix(other->prefix_);
  SetSingleClick(other->singleClick_);
  SetStartKey(other->startKey_);
  SetUsePrefix(other->usePrefix_);
  OnStartClick = other->OnStartClick;
  EndPropertiesUpdate(true);
}

void TvxCustomHyperLinkEditProperties::SetLinkColor(TColor value) {
  // Setting the same value again changes nothing and signals nothing.
  if (linkColor_ == value) return;
  linkColor_ = value;
  SignalChange();
}

void TvxCustomHyperLinkEditProperties::SetSingleClick(bool value) {
  if (singleClick_ == value) return;
  singleClick_ = value;
  SignalChange();
}

TvxCustomEditViewInfoClass TvxCustomHyperLinkEditProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxHyperLinkEditViewInfo>(); };
}

uint16_t TvxCustomHyperLinkEditProperties::GetSupportedFeatures() {
  // Single-click mode adds bit 1 to the features the text editor reports.
  return TvxCustomTextEditProperties::GetSupportedFeatures() | (singleClick_ ? 1 : 0);
}

void TvxCustomHyperLinkEditProperties::ValidateDisplayValueFor(Variant& value, String& message, bool& error,
                                                                TvxCustomEdit* edit) {
  // Under upAlways the prefix is added before the text editor validates, so the base validation
  // sees the prefixed text.
  if (usePrefix_ == upAlways) value = AddLinkPrefix(VarToStr(value));
  TvxCustomTextEditProperties::ValidateDisplayValueFor(value, message, error, edit);
}

// --- Style and view ------------------------------------------------------------------------

// The link colour in every state, the disabled one too.
TColor TvxHyperLinkStyle::GetTextColor() {
  // A style with direct access reports its own stored colour instead of the link colour.
  if (DirectAccess()) return TvxEditStyle::GetTextColor();
  // While the editor is still being made or already going, it is not (or
  // no longer) a hyperlink editor.
  IvxContainerStyleOwner* owner = ContainerOwner();
  auto* edit = owner ? dynamic_cast<TvxCustomHyperLinkEdit*>(owner->StyledControl()) : nullptr;
  // Blue is used whenever no hyperlink editor with properties is reachable through the style's
  // owner.
  return edit && edit->Properties() ? edit->GetActiveProperties()->LinkColor() : clBlue;
}

TColor TvxHyperLinkEditViewInfo::GetLinkColor() {
  const TColor color = static_cast<TvxCustomHyperLinkEditProperties*>(Properties)->LinkColor();
  // Only the default blue gives way to the skin's hyperlink colour. Any other chosen colour is
  // kept under a skin too.
  if (SkinPainter && color == clBlue) return SkinPainter->HyperLinkTextColor();
  return color;
}

void TvxHyperLinkEditViewInfo::GetEditSkinColors(TColor& background, TColor& text) {
  TvxCustomTextEditViewInfo::GetEditSkinColors(background, text);
  text = GetLinkColor();
}

bool TvxHyperLinkEditViewInfo::HasHotPart() {
  return TvxCustomTextEditViewInfo::HasHotPart() ||
         static_cast<TvxCustomHyperLinkEditProperties*>(Properties)->SingleClick();
}

void TvxHyperLinkEditViewInfo::AdjustTextCanvasFont(TCanvas* canvas) {
  TvxCustomTextEditViewInfo::AdjustTextCanvasFont(canvas);
  // With Edit set, the text editor's font is left as it is. Otherwise the text is underlined and
  // drawn in the link colour.
  if (Edit) return;
  canvas->Font()->SetStyle(canvas->Font()->Style() | fsUnderline);
  canvas->Font()->SetColor(GetLinkColor());
}

// --- Editor --------------------------------------------------------------------------------

void TvxCustomHyperLinkEdit::StartLink() {
  TvxCustomHyperLinkEditProperties* own = Properties();
  TvxCustomHyperLinkEditProperties* active = GetActiveProperties();
  bool handled = false;
  // Both the own and the active properties' handlers may run. When the active properties are the
  // own ones, the handler runs only once.
  if (own->OnStartClick) {
    own->OnStartClick(this);
    handled = true;
  }
  if (active != own && active->OnStartClick) {
    active->OnStartClick(this);
    handled = true;
  }
  // Any handler counts as handling the start, so the default opening of the display text is
  // skipped.
  if (handled) return;
  vxStartHyperLink(GetDisplayText(), active->UsePrefix(), active->Prefix());
}

void TvxCustomHyperLinkEdit::SelectAllText() {
  // In place with single click, selecting all is skipped.
  if (IsInplaceMode() && GetActiveProperties()->SingleClick()) return;
  TvxCustomTextEdit::SelectAllText();
}

void TvxCustomHyperLinkEdit::GetPainterDefaultColors(TColor& background, TColor& text) {
  TvxCustomTextEdit::GetPainterDefaultColors(background, text);
  // A clDefault text colour is left for the painter to choose.
  if (text == clDefault) return;
  auto* viewInfo = dynamic_cast<TvxHyperLinkEditViewInfo*>(GetViewInfo());
  // Without a hyperlink view info the properties' colour is used directly, so no skin colour
  // replaces it.
  text = viewInfo ? viewInfo->GetLinkColor() : GetActiveProperties()->LinkColor();
}

void TvxCustomHyperLinkEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  // The key is zeroed to show the caller it was consumed, and the text editor's key handling never
  // sees it.
  if (vxHyperLinkIsStartKey(ShortCut(key, shift), GetActiveProperties()->StartKey())) {
    StartLink();
    key = 0;
    return;
  }
  TvxCustomTextEdit::HandleEditKeyDown(key, shift);
}

// The point is tested against the view info's ClientRect.
bool TvxCustomHyperLinkEdit::InsideClient(int x, int y) { return GetViewInfo()->ClientRect.Contains(TPoint(x, y)); }

void TvxCustomHyperLinkEdit::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The text editor handles the press first, and the link starts only afterwards.
  TvxCustomTextEdit::HandleMouseDown(button, shift, x, y);
  if (button == mbLeft &&
      vxHyperLinkStartsOnPress(GetActiveProperties()->SingleClick(), (shift & ssDouble) != 0, InsideClient(x, y)))
    StartLink();
}

void TvxCustomHyperLinkEdit::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TvxCustomTextEdit::HandleMouseUp(button, shift, x, y);
  // Whether text is selected is passed in, so a release that ends a selection can be told apart
  // from a plain click.
  if (button == mbLeft && vxHyperLinkStartsOnRelease(GetActiveProperties()->SingleClick(), GetSelectionLength() > 0,
                                                     InsideClient(x, y)))
    StartLink();
}

void TvxCustomHyperLinkEdit::NotifyMouseEnter(TControl* control) {
  TvxCustomTextEdit::NotifyMouseEnter(control);
  ShowHandCursor();
}

void TvxCustomHyperLinkEdit::NotifyMouseLeave(TControl* control) {
  TvxCustomTextEdit::NotifyMouseLeave(control);
  RestoreCursor();
}

void TvxCustomHyperLinkEdit::ActivateInplaceByMouse(TShiftState shift, int x, int y,
                                                    std::unique_ptr<TvxCustomEditData>& data) {
  // The hand is set before the text editor's in-place activation runs.
  ShowHandCursor();
  TvxCustomTextEdit::ActivateInplaceByMouse(shift, x, y, data);
}

void TvxCustomHyperLinkEdit::HandlePropertiesChange(TObject* sender) {
  TvxCustomTextEdit::HandlePropertiesChange(sender);
  // The style is applied again so that a changed link colour takes effect.
  ApplyStyleToControl(Style());
}

// The hand shows over a single-click link whose editor keeps the default
// cursor; the pointer leaving brings the editor's cursor back.
void TvxCustomHyperLinkEdit::ShowHandCursor() {
  // The hand replaces only crDefault, so the cursor recorded here is always crDefault.
  if (!GetActiveProperties()->SingleClick() || Cursor() != crDefault) return;
  replacedCursor_ = Cursor();
  SetCursors(crvxHandPoint);
}

void TvxCustomHyperLinkEdit::RestoreCursor() {
  // The cursor is restored only while the hand is still showing, so a cursor set elsewhere in the
  // meantime is kept.
  if (!GetActiveProperties()->SingleClick() || Cursor() != crvxHandPoint) return;
  SetCursors(replacedCursor_);
}

// On the inner edit and the editor, and shown at once where the pointer is.
void TvxCustomHyperLinkEdit::SetCursors(TCursor cursor) {
  // The inner edit gets the cursor as well, since it covers most of the editor.
  if (IvxCustomInnerEdit* inner = InnerEdit()) inner->GetInnerControl()->SetCursor(cursor);
  SetCursor(cursor);
  ::SetCursor(Screen->Cursors(cursor == crDefault ? TCursor(crArrow) : cursor));
}

// --- Classes and module -------------------------------------------------------------------

TvxCustomEditPropertiesClass TvxCustomHyperLinkEditProperties::ClassInfo() {
  using P = TvxCustomHyperLinkEditProperties;
  // This level publishes no properties of its own: its list is empty.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomHyperLinkEditProperties", TvxCustomTextEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// Prefix is written only when it differs from the default prefix of the
// moment: a translated default is not
// stored, an empty prefix is.
TvxCustomEditPropertiesClass TvxHyperLinkEditProperties::ClassInfo() {
  using P = TvxHyperLinkEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxHyperLinkEditProperties", TvxCustomHyperLinkEditProperties::ClassInfo(),
      {
          // UsePrefix seen as a Boolean: read from older forms, never written.
          StoredWhen<P>(BooleanProp<P>("AutoComplete", &P::AutoComplete, &P::SetAutoComplete),
                   [](const auto&) { return false; }),
          BooleanProp<P>("AutoSelect", [](const P& p) { return p.AutoSelect(); },
                         [](P& p, bool v) { p.SetAutoSelect(v); }, false),
          EnumProp<P>("ImeMode", &P::ImeMode, &P::SetImeMode, imDontCare,
                      {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
                       "imKata", "imChinese", "imSHanguel", "imHanguel"}),
          StringProp<P>("ImeName", &P::ImeName, &P::SetImeName),
          BooleanProp<P>("IncrementalSearch", &P::IncrementalSearch, &P::SetIncrementalSearch, true),
          IntegerProp<P>(
              "LinkColor", [](const P& p) { return int64_t(p.LinkColor()); },
              [](P& p, int64_t v) { p.SetLinkColor(TColor(v)); }, int64_t(clBlue)),
          ObjectProp<P>("LookupItems", &P::GetLookupItems),
          BooleanProp<P>("LookupItemsSorted", &P::LookupItemsSorted, &P::SetLookupItemsSorted, false),
          StoredWhen<P>(StringProp<P>("Prefix", &P::Prefix, &P::SetPrefix),
                        [](const P& p) { return vxHyperLinkIsPrefixStored(p.Prefix()); }),
          BooleanProp<P>("SingleClick", &P::SingleClick, &P::SetSingleClick, false),
          IntegerProp<P>(
              "StartKey", [](const P& p) { return int64_t(p.StartKey()); },
              [](P& p, int64_t v) { p.SetStartKey(TShortCut(v)); }, vxHyperLinkDefaultStartKey),
          EnumProp<P>("UsePrefix", &P::UsePrefix, &P::SetUsePrefix, upAlways,
                      {"upAlways", "upOnlyOnExecute", "upNever"}),
      },
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

namespace {

TvxContainerStyle* CreateHyperLinkStyle(TPersistent* owner, TvxContainerStyleState state, TvxContainerStyle* parent,
                                        bool directAccess) {
  // Both editor class infos take this factory, so every hyperlink editor gets a TvxHyperLinkStyle.
  return new TvxHyperLinkStyle(owner, state, parent, directAccess);
}

}  // namespace

// The link's style publishes what every editor style does.
TClass TvxHyperLinkStyleClass() {
  static const TClassInfo info("TvxHyperLinkStyle", TvxEditStyleClass());
  return &info;
}

TvxCustomEditClass TvxCustomHyperLinkEdit::ClassInfo() {
  // Only the published TvxHyperLinkEdit below has a constructor factory and a published
  // Properties. This class gives neither.
  static const TvxEditClassInfo info(
      "TvxCustomHyperLinkEdit", TvxCustomTextEdit::ClassInfo(), {}, {},
      TvxCustomHyperLinkEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); }, {}, {}, CreateHyperLinkStyle);
  return &info;
}

TvxCustomEditClass TvxHyperLinkEdit::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxHyperLinkEdit", TvxCustomHyperLinkEdit::ClassInfo(),
      {ObjectProp<TvxHyperLinkEdit>("Properties", &TvxHyperLinkEdit::Properties)},
      [](TComponent* owner) { return new TvxHyperLinkEdit(owner); }, TvxHyperLinkEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); }, {}, {}, CreateHyperLinkStyle);
  return &info;
}

TvxCustomFilterEditHelperClass TvxFilterHyperLinkEditHelper::ClassInfo() {
  // The helper is a function-local static, made on first use and shared by every caller.
  static const TvxFilterHyperLinkEditHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterHyperLinkEditHelper", TvxFilterTextEditHelper::ClassInfo(),
                                                 helper);
  return &info;
}

void vxHyperLinkEditInitialize() {
  // The properties, the style and the editor are made known to streaming by their class names.
  RegisterPersistentClasses(
      {TvxHyperLinkEditProperties::ClassInfo(), TvxHyperLinkStyleClass(), TvxHyperLinkEdit::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxHyperLinkEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryHyperLinkItem));
  vxFilterEditsController().RegisterHelper(TvxHyperLinkEditProperties::ClassInfo(),
                                           TvxFilterHyperLinkEditHelper::ClassInfo());
}

void vxHyperLinkEditFinalize() {
  // The two registrations are undone in reverse order. The persistent classes are not
  // unregistered.
  vxFilterEditsController().UnregisterHelper(TvxHyperLinkEditProperties::ClassInfo(),
                                             TvxFilterHyperLinkEditHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxHyperLinkEditProperties::ClassInfo());
}
