/*
 * Implements the MRU editor's properties, the editor itself and their class registration. The
 * properties add an ellipsis button when constructed, and route every list change through
 * vxAddMRUItem or vxCutMRUList, which report removed texts through FireDeleteLookupItem. The
 * editor enters its display text into the active properties' list in three cases: on Enter without
 * a chosen list row, on validation, and on a list choice. vxMRUEditInitialize registers the
 * classes, the repository entry and the filter helper, and vxMRUEditFinalize removes the helper
 * and the entry again.
 */
#include "editors_ext/vxMRUEdit.h"

#include "editors/vxEditConsts.h"
#include "platform/FormStreams.h"

// --- Properties --------------------------------------------------------------------------

namespace {

// The button the constructor adds after the combo box's own one; index 0 is treated as the
// drop-down button.
constexpr int kEllipsisButton = 1;

}  // namespace

TvxCustomEditClass TvxCustomMRUEditProperties::GetEditControlClass() { return TvxMRUEdit::ClassInfo(); }

TvxCustomMRUEditProperties::TvxCustomMRUEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomComboBoxProperties(owner, cls) {
  // The ellipsis is made the default button and takes the glyph; the list is editable and uses MRU
  // lookup.
  TvxEditButton* ellipsis = Buttons()->AddButton();
  ellipsis->SetKind(bkEllipsis);
  ellipsis->SetDefault(true);
  MoveButtonGlyph(kEllipsisButton);
  SetDropDownListStyle(lsEditList);
  SetMRULookupMode(true);
}

void TvxCustomMRUEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomMRUEditProperties*>(source);
  // A source that is not MRU properties copies only the combo box settings.
  if (!other) return TvxCustomComboBoxProperties::Assign(source);
  // Copying the base, the count, the ellipsis and the events inside one properties update produces
  // one change.
  BeginPropertiesUpdate();
  TvxCustomComboBoxProperties::Assign(source);
  SetMaxItemCount(other->maxItemCount_);
  SetShowEllipsis(other->showEllipsis_);
  OnButtonClick = other->OnButtonClick;
  OnDeleteLookupItem = other->OnDeleteLookupItem;
  EndPropertiesUpdate(true);
}

void TvxCustomMRUEditProperties::SetMaxItemCount(int value) {
  // The count is normalised first, so a negative value is stored as 0.
  value = vxMRUMaxItemCount(value);
  if (maxItemCount_ == value) return;
  maxItemCount_ = value;
  // Lowering the count cuts the list before the change is signalled, and each removed text is
  // reported through OnDeleteLookupItem.
  CutList();
  SignalChange();
}

void TvxCustomMRUEditProperties::SetShowEllipsis(bool value) {
  if (showEllipsis_ == value) return;
  BeginPropertiesUpdate();
  showEllipsis_ = value;
  Buttons()->ButtonAt(kEllipsisButton)->SetVisible(value);
  // Without the ellipsis the glyph shows on the drop-down button.
  MoveButtonGlyph(value ? kEllipsisButton : 0);
  SignalChange();
  EndPropertiesUpdate(true);
}

void TvxCustomMRUEditProperties::FireNewLookupItem(const String& text) {
  if (OnNewLookupDisplayText) OnNewLookupDisplayText(this, text);
}

void TvxCustomMRUEditProperties::TransferItemsTo(TvxCustomEditProperties* other) {
  // Properties that are not MRU properties get nothing, and assigning a list to itself is skipped.
  if (auto* mru = dynamic_cast<TvxCustomMRUEditProperties*>(other); mru && mru != this) mru->GetItems()->Assign(GetItems());
}

void TvxCustomMRUEditProperties::AddMRUItem(const String& text, bool announce) {
  // The new-item callback is passed only when announce is set; an empty TvxMRUNewItem stands for
  // no announcement. Removals are always reported.
  vxAddMRUItem(
      *GetLookupItems(), text, maxItemCount_, announce ? [this](const String& t) { FireNewLookupItem(t); } : TvxMRUNewItem(),
      [this](int index) { FireDeleteLookupItem(index); });
}

void TvxCustomMRUEditProperties::CutList() {
  vxCutMRUList(*GetLookupItems(), maxItemCount_, [this](int index) { FireDeleteLookupItem(index); });
}

void TvxCustomMRUEditProperties::FireDeleteLookupItem(int index) {
  if (OnDeleteLookupItem) OnDeleteLookupItem(this, index);
}

// --- Editor --------------------------------------------------------------------------------

void TvxCustomMRUEdit::AddItem(const String& text) {
  // Empty text is never entered.
  if (text.empty()) return;
  TvxCustomMRUEditProperties* active = GetActiveProperties();
  // A text not yet in the list is announced here through the editor, so AddMRUItem is called
  // without its own announcement.
  if (active->GetLookupItems()->IndexOf(text) < 0) FireNewLookupDisplayText(text);
  active->AddMRUItem(text, false);
}

void TvxCustomMRUEdit::FireButtonClick(int index) {
  // Clicks on any button other than the ellipsis are ignored here.
  if (GetViewInfo()->Button(index)->Index != kEllipsisButton) return;
  if (Properties()->OnButtonClick) Properties()->OnButtonClick(this);
  // With a repository item the active properties' handler fires as well, after the editor's own
  // one.
  if (RepositoryItem() && GetActiveProperties()->OnButtonClick) GetActiveProperties()->OnButtonClick(this);
}

void TvxCustomMRUEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN && !(shift & ssAlt)) {
    TvxComboBoxLookupData* lookup = GetComboLookupData();
    // When the popup shows a chosen row, SelectLookupItem enters that text instead; Alt+Enter
    // enters nothing.
    if (!PopupVisible() || !lookup || lookup->ListItemIndex() < 0) AddItem(GetDisplayText());
  }
  // The base class handles the key after the text has been entered.
  TvxCustomComboBox::HandleEditKeyDown(key, shift);
}

// A validated text is entered as well.
void TvxCustomMRUEdit::SetEditingValueKeepModified(const Variant& v) {
  // The display text is entered before the base class stores the value.
  AddItem(GetDisplayText());
  TvxCustomComboBox::SetEditingValueKeepModified(v);
}

void TvxCustomMRUEdit::SelectLookupItem() {
  TvxCustomComboBox::SelectLookupItem();
  // Stepping through the list enters nothing, and neither does an edit that is refused permission.
  if (!SteppingLookup() && AskEditPermission()) AddItem(GetDisplayText());
}

// --- Classes and module -------------------------------------------------------------------

TvxCustomEditPropertiesClass TvxCustomMRUEditProperties::ClassInfo() {
  using P = TvxCustomMRUEditProperties;
  // Built once on the first call; it chains to the combo box properties and publishes no
  // properties at this level.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomMRUEditProperties", TvxCustomComboBoxProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

namespace {

// The combo box's settings (the MRU list is its Items), the MRU settings,
// and validation on Enter.
std::vector<TPropInfo> MRUPublishedProperties() {
  using P = TvxMRUEditProperties;
  // Properties are listed in order: mask edit, then combo box, then the three MRU settings.
  std::vector<TPropInfo> properties = vxMaskEditPublishedProperties();
  for (TPropInfo& row : vxComboBoxPublishedProperties<P>()) properties.push_back(std::move(row));
  properties.push_back(IntegerProp<P>("MaxItemCount", &P::MaxItemCount, &P::SetMaxItemCount, 0));
  properties.push_back(BooleanProp<P>("ShowEllipsis", &P::ShowEllipsis, &P::SetShowEllipsis, true));
  properties.push_back(BooleanProp<P>(
      "ValidateOnEnter", [](const P& p) { return p.ValidateOnEnter(); }, [](P& p, bool v) { p.SetValidateOnEnter(v); },
      true));
  return properties;
}

}  // namespace

TvxCustomEditPropertiesClass TvxMRUEditProperties::ClassInfo() {
  using P = TvxMRUEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxMRUEditProperties", TvxCustomMRUEditProperties::ClassInfo(), MRUPublishedProperties(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomMRUEdit::ClassInfo() {
  // The inner edit is created by the drop-down inner edit factory.
  static const TvxEditClassInfo info("TvxCustomMRUEdit", TvxCustomComboBox::ClassInfo(), {}, {},
                                     TvxCustomMRUEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxMRUEdit::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxMRUEdit", TvxCustomMRUEdit::ClassInfo(), {ObjectProp<TvxMRUEdit>("Properties", &TvxMRUEdit::Properties)},
      [](TComponent* owner) { return new TvxMRUEdit(owner); }, TvxMRUEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomDropDownInnerEdit(owner); });
  return &info;
}

void vxMRUEditInitialize() {
  RegisterPersistentClasses({TvxMRUEditProperties::ClassInfo(), TvxMRUEdit::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxMRUEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryMRUItem));
  vxFilterEditsController().RegisterHelper(TvxMRUEditProperties::ClassInfo(), TvxFilterTextEditHelper::ClassInfo());
}

void vxMRUEditFinalize() {
  // Removes in the reverse order of registration; the persistent classes stay registered.
  vxFilterEditsController().UnregisterHelper(TvxMRUEditProperties::ClassInfo(),
                                             TvxFilterTextEditHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxMRUEditProperties::ClassInfo());
}
