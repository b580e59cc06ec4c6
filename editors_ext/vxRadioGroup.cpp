// The caption items, the button group and the radio group: the items and
// their change reports, the child buttons the group keeps in step with its
// items, their columns and arrow keys, and the radio group's value store.
#include "editors_ext/vxRadioGroup.h"

#include <algorithm>

#include "editors/vxEditConsts.h"
#include "editors/vxEditUtils.h"
#include "editors/vxVariants.h"

namespace {

// The button-group feature bits (the editor framework's capability flags).
constexpr uint16_t kButtonGroupFeatures = 0x58F;
// Added to the features only while the group has at least one item (see GetSupportedFeatures).
constexpr uint16_t kButtonGroupItemsFeature = 0x20;
// Added by the radio-group properties on top of the button group's features.
constexpr uint16_t kRadioGroupFeatures = 0x210;
// Every button-group properties class adds this option to the group box's value options.
constexpr int kButtonGroupValueOption = 0x04;

// The item keys the value mapping reads.
std::vector<TvxRadioItemKey> ItemKeys(const TvxCustomRadioGroupProperties& properties) {
  // Builds one key per item, in item order, so key i belongs to item i. The list is built afresh
  // on each call, so every value-to-index or index-to-value lookup reads all the items.
  std::vector<TvxRadioItemKey> keys;
  const int count = properties.Items()->Count();
  keys.reserve(size_t(count));
  for (int i = 0; i < count; ++i) keys.push_back({properties.Item(i)->Caption(), properties.Item(i)->Value()});
  return keys;
}

// Both the variant type and the value must match, so values of different types always count as
// different, whatever vxVariantsEqual would say; a setter given the same value in another type
// still stores it and signals.
bool SameTypeAndValue(const Variant& a, const Variant& b) {
  return VarType(a) == VarType(b) && vxVariantsEqual(a, b);
}

}  // namespace

// --- Button-group items --------------------------------------------------------------------------

void TvxButtonGroupItem::Assign(const TPersistent* source) {
  // Enabled is copied only from another button-group item; the caption-item part is then assigned
  // by the base for any source.
  if (const auto* other = dynamic_cast<const TvxButtonGroupItem*>(source)) enabled_ = other->enabled_;
  TvxCaptionItem::Assign(source);
}

void TvxButtonGroupItem::SetEnabled(bool value) {
  // Setting the value it already has does nothing and reports nothing.
  if (enabled_ == value) return;
  enabled_ = value;
  Changed(false);
}

// Enabled is set in code only: a stream holds the caption-item fields.
TClass TvxButtonGroupItemClass() {
  // The class info is built once, on the first call, and the same pointer is returned on every
  // call.
  static const TClassInfo info("TvxButtonGroupItem", TvxCaptionItemClass());
  return &info;
}

// The factories make their items outside any collection: an item joins
// only once it is whole, since joining reports the change at once and the
// group then reads the item.
TvxButtonGroupItems::TvxButtonGroupItems(TvxCustomButtonGroupProperties* owner, TCollectionItemFactory factory)
    : TvxCaptionItems(owner, std::move(factory)), properties_(owner) {}

// An addition or a deletion is reported by the change that follows it.
void TvxButtonGroupItems::Notify(TCollectionItem* item, TCollectionNotification action) {
  // Extraction is ignored. An addition records the last index because the new item is at the end;
  // a deletion records the item's own index while it is still in the collection. Nothing is
  // reported here: pending_ holds the index and operation for the next HandleItemUpdate without an
  // item.
  if (action == cnExtracting) return;
  changedIndex_ = action == cnAdded ? Count() - 1 : item->Index();
  operation_ = action == cnAdded ? bgcAdd : bgcDelete;
  pending_ = true;
}

// With an item, only that item changed in place. Without one, the collection changed: a pending
// addition or deletion is reported with its index, otherwise bgcChanged with index -1. The pending
// note is always cleared, so it is reported at most once.
void TvxButtonGroupItems::HandleItemUpdate(TCollectionItem* item) {
  if (item) {
    ReportChange(item->Index(), bgcChanged);
  } else {
    ReportChange(pending_ ? changedIndex_ : -1, pending_ ? operation_ : bgcChanged);
  }
  pending_ = false;
}

void TvxButtonGroupItems::ReportChange(int index, TvxButtonGroupChange operation) {
  // While the properties are update-locked nothing is reported; the index and operation that
  // Notify recorded stay in the fields.
  if (properties_->IsUpdateLocked()) return;
  changedIndex_ = index;
  operation_ = operation;
  // reporting_ is raised only for the length of SignalChange, so code reached from the signal can
  // read the index and operation as belonging to this report.
  reporting_ = true;
  try {
    properties_->SignalChange();
  } catch (...) {
    // Lowered on an exception too, so a failed report never leaves the items looking as if a
    // report were still running.
    reporting_ = false;
    throw;
  }
  reporting_ = false;
}

// --- Button-group properties ------------------------------------------------------------------------

TvxCustomButtonGroupProperties::TvxCustomButtonGroupProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomGroupBoxProperties(owner, cls) {
  // Virtual calls made in a constructor reach only this class's overrides, so the radio-group
  // properties call MakeItems again in their own constructor.
  MakeItems();
}

TvxCustomButtonGroupProperties::~TvxCustomButtonGroupProperties() {
  // The items go first, while nothing listens to their reports.
  BeginPropertiesUpdate();
  items_.reset();
}

std::unique_ptr<TvxButtonGroupItems> TvxCustomButtonGroupProperties::CreateItems() {
  // Each item the collection makes is a plain button-group item; the radio-group properties
  // replace these items with ones that carry a value.
  return std::make_unique<TvxButtonGroupItems>(this, [](TCollection*) { return new TvxButtonGroupItem(nullptr); });
}

TvxCustomEditPropertiesClass TvxCustomButtonGroupProperties::ClassInfo() {
  using P = TvxCustomButtonGroupProperties;
  // Built once: the three streamed properties on top of the group box's, with factories for the
  // properties object and its values object.
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomButtonGroupProperties", TvxCustomGroupBoxProperties::ClassInfo(),
      {
          IntegerProp<P>("Columns", [](const P& p) { return int64_t(p.Columns()); },
                         [](P& p, int64_t v) { p.SetColumns(int(v)); }, 1),
          ObjectProp<P>("Items", [](const P& p) -> TPersistent* { return p.Items(); }),
          BooleanProp<P>("WordWrap", [](const P& p) { return p.WordWrap(); }, [](P& p, bool v) { p.SetWordWrap(v); },
                         false),
      },
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
  return &info;
}

void TvxCustomButtonGroupProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TvxCustomButtonGroupProperties*>(source);
  // From anything other than button-group properties, only the group-box part is assigned.
  if (!other) return TvxCustomGroupBoxProperties::Assign(source);
  // The bracket holds back the reports of the setters below so they arrive as one at
  // EndPropertiesUpdate(true); the catch closes the bracket before rethrowing, so the update count
  // stays balanced.
  BeginPropertiesUpdate();
  try {
    TvxCustomGroupBoxProperties::Assign(source);
    SetColumns(other->columns_);
    items_->Assign(other->items_.get());
    SetWordWrap(other->wordWrap_);
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

std::unique_ptr<TvxCustomEditProperties> TvxCustomButtonGroupProperties::CreateSameClassInstance() const {
  // The copy gets three items captioned A, B and C, each added before its caption is set, laid out
  // in three columns.
  std::unique_ptr<TvxCustomEditProperties> made = TvxCustomGroupBoxProperties::CreateSameClassInstance();
  auto* copy = static_cast<TvxCustomButtonGroupProperties*>(made.get());
  for (const char* caption : {"A", "B", "C"}) static_cast<TvxCaptionItem*>(copy->Items()->Add())->SetCaption(caption);
  copy->SetColumns(3);
  return made;
}

void TvxCustomButtonGroupProperties::SetColumns(int value) {
  // Values below 1 are stored as 1, so 0 or -3 both become 1 and report only if the column count
  // was not already 1.
  value = std::max(value, 1);
  if (columns_ == value) return;
  columns_ = value;
  SignalChange();
}

void TvxCustomButtonGroupProperties::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  SignalChange();
}

// The laid-out column count for the current item count and Columns; the radio-group properties
// override this with their own rule.
int TvxCustomButtonGroupProperties::GetColumnCount() { return vxButtonGroupColumnCount(items_->Count(), columns_); }

int TvxCustomButtonGroupProperties::GetValueOptions() {
  return TvxCustomGroupBoxProperties::GetValueOptions() | kButtonGroupValueOption;
}

uint16_t TvxCustomButtonGroupProperties::GetSupportedFeatures() {
  // The items bit appears only while there is at least one item, so the feature set changes when
  // the first item is added or the last one removed.
  return kButtonGroupFeatures | (items_->Count() > 0 ? kButtonGroupItemsFeature : 0);
}

// --- Button group ------------------------------------------------------------------------------------

TvxCustomButtonGroup::TvxCustomButtonGroup(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomGroupBox(owner, cls, inplace) {
  // Button groups do not size themselves, and the group is a tab stop.
  SetAutoSize(false);
  SetTabStop(true);
}

// Freeing a focused button moves the focus, and the group would hear of it
// with its derived part gone: it counts as destroying from here on.
TvxCustomButtonGroup::~TvxCustomButtonGroup() {
  Destroying();
  // Frees every button. Because IsDestroying is now up, SyncButtonCount reads no properties and
  // only trims.
  SyncButtonCount(0);
}

// The button's position in buttons_, or -1 if it is not one of the group's buttons.
int TvxCustomButtonGroup::IndexOfButton(const TWinControl* button) const {
  const auto it = std::find(buttons_.begin(), buttons_.end(), button);
  return it == buttons_.end() ? -1 : int(it - buttons_.begin());
}

int TvxCustomButtonGroup::RowCount() {
  TvxCustomButtonGroupProperties* properties = ButtonGroupProperties();
  // Rows follow from the item count and the column count the properties compute.
  return vxButtonGroupRowCount(properties->Items()->Count(), properties->GetColumnCount());
}

// A focused button is focus within the group.
bool TvxCustomButtonGroup::IsFocusedWithInner() {
  if (TvxCustomGroupBox::IsFocusedWithInner()) return true;
  // Embedded, a focused button does not count as focus within the group; only the base's test
  // decides.
  if (IsEmbeddedEditor()) return false;
  return std::any_of(buttons_.begin(), buttons_.end(), [](TWinControl* b) { return b->Focused(); });
}

bool TvxCustomButtonGroup::OwnsPaintDC(HDC dc) {
  // True when dc is one of the buttons' drawing handles; each button's handle is asked for again
  // on every call.
  for (int i = 0; i < ButtonCount(); ++i)
    if (dc == GetButtonDrawingHandle(i)) return true;
  return false;
}

void TvxCustomButtonGroup::PositionButtons() {
  auto* info = dynamic_cast<const TvxButtonGroupViewInfo*>(ViewInfo());
  // Without button-group view info, or while the view lists a different number of buttons than the
  // group has, the buttons are left where they are.
  if (!info || info->GroupButtons.size() != buttons_.size()) return;
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->SetBoundsRect(info->GroupButtons[i]->Bounds);
}

// The button's keys are the group's, and its mouse reaches the group in
// the group's coordinates.
void TvxCustomButtonGroup::InitButton(TWinControl* button) {
  button->SetParentShowHint(false);
  button->SetParent(this);
  LinkInnerControl(button);
}

void TvxCustomButtonGroup::SyncButtonCount(int count) {
  // While destroying, items stays null: the deletion step below is skipped and only the trim to
  // count runs.
  TvxCustomButtonGroupProperties* properties = IsDestroying() ? nullptr : ButtonGroupProperties();
  TvxButtonGroupItems* items = properties ? properties->Items() : nullptr;
  auto freeButton = [this](size_t index) {
    TWinControl* button = buttons_[index];
    buttons_.erase(buttons_.begin() + ptrdiff_t(index));
    UnlinkInnerControl(button);
    delete button;
  };
  // During a deletion report, the deleted item's button is freed at its own index, so the buttons
  // after it stay matched to their items. Example: items 0 to 3, item 1 deleted, count 3: button 1
  // is freed, the old buttons 2 and 3 become buttons 1 and 2, and the trim below removes nothing.
  if (items && items->IsReportingChange()) {
    const int index = items->ChangedIndex();
    if (items->ChangeOperation() == bgcDelete && int(buttons_.size()) > count && index >= 0 &&
        index < int(buttons_.size()))
      freeButton(size_t(index));
  }
  // Alignment is held while buttons come and go, and is applied once at EnableAlign.
  DisableAlign();
  while (int(buttons_.size()) > count) freeButton(buttons_.size() - 1);
  while (int(buttons_.size()) < count) {
    // The items make the buttons again when the group is read: a stream
    // does not hold them.
    TWinControl* button = CreateButton();
    // Marked as a subcomponent of the group.
    button->SetSubComponent(true);
    buttons_.push_back(button);
    InitButton(button);
  }
  EnableAlign();
}

void TvxCustomButtonGroup::ApplyButtonColor() {
  const TColor color = GetBackgroundColor();
  for (TWinControl* button : buttons_) button->SetColor(color);
}

void TvxCustomButtonGroup::SyncButtons() {
  TvxCustomButtonGroupProperties* properties = ButtonGroupProperties();
  // Button count first, so that button i matches item i for the loop below; a button is enabled
  // only while both the group and its item are enabled.
  SyncButtonCount(properties->Items()->Count());
  RefreshFromCursor(false);
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->SetEnabled(Enabled() && properties->Items()->Items(int(i))->Enabled());
  ApplyButtonColor();
  for (TWinControl* button : buttons_) button->SetCursor(Cursor());
}

void TvxCustomButtonGroup::HandlePropertiesChange(TObject* sender) {
  // Nothing is synced while reading a stream or while destroying; ReadState syncs once reading has
  // ended.
  if (!(ComponentState() & csReading) && !IsDestroying()) SyncButtons();
  TvxCustomGroupBox::HandlePropertiesChange(sender);
}

void TvxCustomButtonGroup::ApplyStyleToControl(TObject* sender) {
  TvxCustomGroupBox::ApplyStyleToControl(sender);
  // Skipped while forwardingMouse_ is up, as well as while destroying.
  if (!forwardingMouse_ && !IsDestroying()) SyncButtons();
}

bool TvxCustomButtonGroup::RecalculateState(TPoint p, int buttonCode, bool mouseEvent, TShiftState shift) {
  const bool result = TvxCustomGroupBox::RecalculateState(p, buttonCode, mouseEvent, shift);
  // The base's recalculation can move the view's button rectangles, so the buttons are placed
  // after it.
  PositionButtons();
  return result;
}

// The arrows move the focus between the buttons: left and right by a
// column, up and down within one. They stay the group's where they cannot
// move: the form would otherwise take them to the next control.
void TvxCustomButtonGroup::KeyDown(uint16_t& key, TShiftState shift) {
  static constexpr struct {
    uint16_t Key;
    TvxGroupArrowKey Arrow;
  } kArrows[] = {{VK_LEFT, gakLeft}, {VK_UP, gakUp}, {VK_RIGHT, gakRight}, {VK_DOWN, gakDown}};
  // The arrows act only while one of the buttons has the focus. The key is then zeroed even when
  // there is no target or the target is disabled, so the base never sees it.
  const auto focused = std::find_if(buttons_.begin(), buttons_.end(), [](TWinControl* b) { return b->Focused(); });
  for (const auto& arrow : kArrows) {
    if (arrow.Key != key || focused == buttons_.end()) continue;
    const int target = vxButtonGroupArrowTarget(int(focused - buttons_.begin()), int(buttons_.size()), RowCount(),
                                                arrow.Arrow);
    if (target >= 0 && buttons_[size_t(target)]->Enabled()) buttons_[size_t(target)]->SetFocus();
    key = 0;
  }
  if (key != 0) TvxCustomGroupBox::KeyDown(key, shift);
}

void TvxCustomButtonGroup::ActivateInplaceByMouse(TShiftState shift, int x, int y,
                                                  std::unique_ptr<TvxCustomEditData>& data) {
  // After activation the point is turned from the parent's coordinates into the group's. The
  // button under it gets a move and a left press at its centre, or, with the left button not held,
  // a release.
  ActivateInplace(data);
  TPoint p(x, y);
  if (Parent()) p = ScreenToClient(Parent()->ClientToScreen(p));
  const auto hit =
      std::find_if(buttons_.begin(), buttons_.end(), [&](TWinControl* b) { return b->BoundsRect().Contains(p); });
  if (hit == buttons_.end()) return;
  TWinControl* button = *hit;
  const TPoint centre(button->Width() / 2, button->Height() / 2);
  if (shift & ssLeft) {
    vxSendMouseMessage(button, WM_MOUSEMOVE, 0, centre);
    vxSendMouseMessage(button, WM_LBUTTONDOWN, shift, centre);
  } else {
    vxSendMouseMessage(button, WM_LBUTTONUP, shift, centre);
  }
}

void TvxCustomButtonGroup::CreateContainerHandle() {
  TvxCustomGroupBox::CreateContainerHandle();
  // Once the window exists, the buttons are made to match the items and the display value is shown
  // on them.
  SyncButtons();
  RefreshDisplayValue();
}

void TvxCustomButtonGroup::ReadState(TReader& reader) {
  TvxCustomGroupBox::ReadState(reader);
  // HandlePropertiesChange skipped syncing while reading, so the buttons catch up with the items
  // read here.
  SyncButtons();
  RefreshDisplayValue();
}

void TvxCustomButtonGroup::CursorPropertyChanged() {
  TvxCustomGroupBox::CursorPropertyChanged();
  SyncButtons();
}

void TvxCustomButtonGroup::HandleEnabledChange() {
  TvxCustomGroupBox::HandleEnabledChange();
  SyncButtons();
}

// --- Radio-group items and properties ------------------------------------------------------------------

void TvxRadioGroupItem::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TvxRadioGroupItem*>(source)) value_ = other->value_;
  TvxButtonGroupItem::Assign(source);
}

void TvxRadioGroupItem::SetValue(const Variant& value) {
  // Compared by type and value, so a value of another type is stored and reported even when it
  // compares equal.
  if (SameTypeAndValue(value_, value)) return;
  value_ = value;
  Changed(false);
}

TClass TvxRadioGroupItemClass() {
  using I = TvxRadioGroupItem;
  // Value is streamed as a variant, with Null passed as its default, on top of the button-group
  // item's fields.
  static const TClassInfo info("TvxRadioGroupItem", TvxButtonGroupItemClass(),
                               {
                                   VariantProp<I>("Value", [](const I& i) { return i.Value(); },
                                                  [](I& i, const Variant& v) { i.SetValue(v); }, Null()),
                               });
  return &info;
}

TvxCustomEditClass TvxCustomRadioGroupProperties::GetEditControlClass() { return TvxRadioGroup::ClassInfo(); }

TvxCustomRadioGroupProperties::TvxCustomRadioGroupProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomButtonGroupProperties(owner, cls) {
  // Called again now that this class's overrides are in effect, so the items are radio-group items
  // that carry values.
  MakeItems();
}

TvxRadioGroupItems::TvxRadioGroupItems(TvxCustomButtonGroupProperties* owner)
    : TvxButtonGroupItems(owner, [](TCollection*) { return new TvxRadioGroupItem(nullptr); }) {}

std::unique_ptr<TvxButtonGroupItems> TvxCustomRadioGroupProperties::CreateItems() {
  return std::make_unique<TvxRadioGroupItems>(this);
}

TvxCustomEditPropertiesClass TvxCustomRadioGroupProperties::ClassInfo() {
  using P = TvxCustomRadioGroupProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomRadioGroupProperties", TvxCustomButtonGroupProperties::ClassInfo(),
      {
          StoredWhen<P>(StringProp<P>("DefaultCaption", [](const P& p) { return p.DefaultCaption(); },
                                      [](P& p, const String& v) { p.SetDefaultCaption(v); }),
                        [](const P& p) { return !p.DefaultCaption().empty(); }),
          VariantProp<P>("DefaultValue", [](const P& p) { return p.DefaultValue(); },
                         [](P& p, const Variant& v) { p.SetDefaultValue(v); }, Null()),
      },
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxRadioGroupProperties::ClassInfo() {
  static const TvxEditPropertiesClassInfo info(
      "TvxRadioGroupProperties", TvxCustomRadioGroupProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxRadioGroupProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
  return &info;
}

void TvxCustomRadioGroupProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TvxCustomRadioGroupProperties*>(source);
  // From anything other than radio-group properties, only the button-group part is assigned.
  if (!other) return TvxCustomButtonGroupProperties::Assign(source);
  BeginPropertiesUpdate();
  try {
    TvxCustomButtonGroupProperties::Assign(source);
    SetDefaultCaption(other->defaultCaption_);
    SetDefaultValue(other->defaultValue_);
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

void TvxCustomRadioGroupProperties::SetDefaultCaption(const String& value) {
  if (defaultCaption_ == value) return;
  defaultCaption_ = value;
  SignalChange();
}

void TvxCustomRadioGroupProperties::SetDefaultValue(const Variant& value) {
  if (SameTypeAndValue(defaultValue_, value)) return;
  defaultValue_ = value;
  SignalChange();
}

int TvxCustomRadioGroupProperties::ItemIndexOfValue(const Variant& value) const {
  // The item index that value maps to, found by vxRadioItemIndexOf over the current item keys.
  return vxRadioItemIndexOf(ItemKeys(*this), value);
}

Variant TvxCustomRadioGroupProperties::ValueOfItemIndex(int index) const {
  // The value for an item index, found by vxRadioValueOf over the current item keys, with
  // defaultValue_ handed in.
  return vxRadioValueOf(ItemKeys(*this), index, defaultValue_);
}

int TvxCustomRadioGroupProperties::GetColumnCount() {
  return vxRadioGroupColumnCount(Items()->Count(), Columns());
}

bool TvxCustomRadioGroupProperties::AreEditValuesEqual(const Variant& a, const Variant& b) {
  // Two edit values are equal when they map to the same item index, not when the values themselves
  // match.
  return ItemIndexOfValue(a) == ItemIndexOfValue(b);
}

String TvxCustomRadioGroupProperties::GetDisplayTextFor(const Variant& value, bool, bool) {
  const int index = ItemIndexOfValue(value);
  // An index below 0 shows DefaultCaption; otherwise the item's caption.
  return index < 0 ? defaultCaption_ : Item(index)->Caption();
}

uint16_t TvxCustomRadioGroupProperties::GetSupportedFeatures() {
  return TvxCustomButtonGroupProperties::GetSupportedFeatures() | kRadioGroupFeatures;
}

Variant TvxCustomRadioGroupProperties::PrepareDisplayValue(const Variant& value, bool) {
  // The display value is the item index the value maps to.
  return Variant(ItemIndexOfValue(value));
}

// --- Radio group ----------------------------------------------------------------------------------------

TvxCustomEditClass TvxCustomRadioGroup::ClassInfo() {
  using G = TvxCustomRadioGroup;
  // ItemIndex is not const because it reads the checked button, so the getter casts const away.
  static const TvxEditClassInfo info(
      "TvxCustomRadioGroup", TvxCustomGroupBox::ClassInfo(),
      {
          BooleanProp<G>("AutoSize", [](const G& g) { return g.AutoSize(); }, [](G& g, bool v) { g.SetAutoSize(v); },
                         false),
          IntegerProp<G>("ItemIndex", [](const G& g) { return int64_t(const_cast<G&>(g).ItemIndex()); },
                         [](G& g, int64_t v) { g.SetItemIndex(int(v)); }, -1),
          // The item index is the value in a form.
          UnpublishedProp("EditValue"),
      },
      {}, TvxCustomRadioGroupProperties::ClassInfo());
  return &info;
}

TvxCustomEditClass TvxRadioGroup::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxRadioGroup", TvxCustomRadioGroup::ClassInfo(), {ObjectProp<TvxRadioGroup>("Properties", &TvxRadioGroup::Properties)},
      [](TComponent* owner) { return new TvxRadioGroup(owner); }, TvxRadioGroupProperties::ClassInfo());
  return &info;
}

TvxCustomRadioGroup::TvxCustomRadioGroup(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomButtonGroup(owner, cls, inplace) {
  // Of the current style, only csParentBackground is kept; the rest of the style is set here. The
  // group then takes a 185 by 105 size at its current position.
  SetControlStyle((ControlStyle() & csParentBackground) | csCaptureMouse | csClickEvents | csSetCaption |
                  csDoubleClicks | csReplicatable);
  SetBounds(Left(), Top(), 185, 105);
}

bool TvxCustomRadioGroup::IsLoadingOrUpdating() {
  return IsLoading() || IsReading() || IsUpdating();
}

int TvxCustomRadioGroup::CheckedButtonIndex() const {
  // The first checked button, or -1 when none is checked.
  for (int i = 0; i < ButtonCount(); ++i)
    if (RadioButton(i)->Checked()) return i;
  return -1;
}

int TvxCustomRadioGroup::ItemIndex() {
  // While loading, updating or designing, the stored index is returned; otherwise the checked
  // button decides.
  if (IsLoadingOrUpdating() || IsDesigning()) return storedItemIndex_;
  return CheckedButtonIndex();
}

void TvxCustomRadioGroup::SetItemIndex(int value) {
  // While loading or updating, the index is only remembered; Loaded or Updated applies it through
  // ApplyStoredItemIndex.
  if (IsLoadingOrUpdating()) {
    storedItemIndex_ = value;
    return;
  }
  // With 3 buttons, 7 becomes 2 and -5 becomes -1; with no buttons every value becomes -1, since
  // the upper bound is then -1 too.
  const int index = std::clamp(value, -1, ButtonCount() - 1);
  Variant v;
  // The index becomes its item's value through NormalizeEditValue and is stored like any edit
  // value, not forced.
  NormalizeEditValue(Variant(index), v, UsesEditingFormat());
  StoreGroupValue(v, false);
  // At design time the stored index follows, so that ItemIndex reads back what was set.
  if (IsDesigning()) storedItemIndex_ = index;
}

void TvxCustomRadioGroup::NormalizeEditValue(const Variant& display, Variant& value, bool) {
  // The display value is taken as an item index and mapped to that item's value.
  value = GetActiveProperties()->ValueOfItemIndex(int(display.AsInteger()));
}

String TvxCustomRadioGroup::GetDisplayText() { return GetActiveProperties()->GetDisplayTextFor(GetEditValue(), true, false); }

void TvxCustomRadioGroup::StoreEditValue(const Variant& v) { StoreGroupValue(v, false); }

void TvxCustomRadioGroup::StoreGroupValue(const Variant& v, bool forced) {
  // Change events stay locked throughout; the base stores the value first, then the stored value
  // is read back as an item index.
  LockChangeEvents(true);
  try {
    TvxCustomButtonGroup::StoreEditValue(v);
    const int index = GetActiveProperties()->ItemIndexOfValue(GetEditValue());
    // Buttons are touched and a change reported only when forced or when the mapped index differs
    // from the checked button.
    if (forced || index != CheckedButtonIndex()) {
      AlignButtonsWith(index, forced);
      HandleUserModification();
      NotifyChange();
    }
    // Outside a user edit, storing a value leaves the editor unmodified.
    if (!UserEditInProgress()) SetModifiedFlag(false);
  } catch (...) {
    LockChangeEvents(false);
    throw;
  }
  LockChangeEvents(false);
  // Runs after the lock is lifted, on success only.
  RefreshFromCursor(false);
}

void TvxCustomRadioGroup::AlignButtonsWith(int index, bool forced) {
  // Not forced, the buttons follow the value quietly: an index below 0 unchecks the checked
  // button, and an index past the last button changes nothing. Forced, the button has already
  // checked itself.
  if (!forced) {
    if (index < 0) {
      const int checked = CheckedButtonIndex();
      if (checked >= 0) RadioButton(checked)->SetCheckedQuietly(false);
    } else if (index < ButtonCount()) {
      RadioButton(index)->SetCheckedQuietly(true);
    }
  }
  // The focus follows the new button only while the group holds it through a button rather than
  // its own window.
  if (index >= 0 && index < ButtonCount() && IsFocusedWithInner() && GetFocus() != Handle() &&
      RadioButton(index)->CanFocus())
    RadioButton(index)->SetFocus();
  // The stored index is kept in step only while loading, updating or designing.
  if (IsLoadingOrUpdating() || IsDesigning()) storedItemIndex_ = index;
}

void TvxCustomRadioGroup::ButtonChecked(TvxCustomRadioGroupButton* button) {
  LockChangeEvents(true);
  try {
    // For the length of the store, the user-edit flag says whether the group had the focus; the
    // previous flag is put back afterwards, also on an exception.
    const bool focused = IsFocusedWithInner();
    const bool savedPermission = UserEditInProgress();
    SetUserEditInProgress(focused);
    try {
      if (!IsLoadingOrUpdating()) {
        Variant v;
        NormalizeEditValue(Variant(IndexOfButton(button)), v, UsesEditingFormat());
        // Forced, so the change is reported even though the button is already checked.
        StoreGroupValue(v, true);
      }
    } catch (...) {
      SetUserEditInProgress(savedPermission);
      throw;
    }
    SetUserEditInProgress(savedPermission);
    // Posted at once only for a focused group with ImmediatePost, and only when posting is
    // possible and validation passes.
    if (focused && GetActiveProperties()->ImmediatePost() && CanPostEditValue() && ValidateEditValue(true))
      PostEditValue(false);
  } catch (...) {
    LockChangeEvents(false);
    throw;
  }
  LockChangeEvents(false);
}

// Index -1 leaves no button checked.
void TvxCustomRadioGroup::ResetToDefaultValue() { SetItemIndex(-1); }

void TvxCustomRadioGroup::SetFocus() {
  const int checked = CheckedButtonIndex();
  // The checked button takes the focus if it can; otherwise the group's own window does.
  if (checked >= 0 && RadioButton(checked)->CanFocus()) return RadioButton(checked)->SetFocus();
  TvxCustomButtonGroup::SetFocus();
}

// A focused button is no reason to keep the focus from the group's own
// window: with none checked, focusing the group moves the focus there.
bool TvxCustomRadioGroup::FocusIsInside() {
  // While any button has the focus this returns false; otherwise the group box's test decides.
  for (int i = 0; i < ButtonCount(); ++i)
    if (Buttons(i)->Focused()) return false;
  return TvxCustomButtonGroup::IsFocusedWithInner();
}

void TvxCustomRadioGroup::ActivateInplace(std::unique_ptr<TvxCustomEditData>& data) {
  TvxCustomButtonGroup::ActivateInplace(data);
  // With no buttons nothing is focused; with none checked, the first button is chosen because
  // max(-1, 0) is 0.
  if (ButtonCount() == 0) return;
  TvxCustomRadioGroupButton* button = RadioButton(std::max(CheckedButtonIndex(), 0));
  if (button->CanFocus()) button->SetFocus();
}

// The group stands in the tab order through its buttons, and only while
// one of them is checked: the checked one is the tab stop. What the editor
// lists besides (in place, its host leaves the list) stays.
void TvxCustomRadioGroup::CollectTabOrder(std::vector<TWinControl*>& list) {
  TvxCustomButtonGroup::CollectTabOrder(list);
  // The group itself and all of its buttons are first removed from the list.
  std::erase(list, static_cast<TWinControl*>(this));
  // Listed by the group's own tab order while an accelerator moves the
  // focus inside: they come once, as follows.
  for (int i = 0; i < ButtonCount(); ++i) std::erase(list, Buttons(i));
  // Buttons go back in only when the group is a tab stop or holds the focus, and an item is
  // chosen; then each enabled button is added, in button order.
  if (!(TabStop() || IsFocusedWithInner()) || ItemIndex() == -1) return;
  for (int i = 0; i < ButtonCount(); ++i)
    if (RadioButton(i)->Enabled()) list.push_back(RadioButton(i));
}

void TvxCustomRadioGroup::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TvxCustomRadioGroup> table[] = {
      {CM_CTL3DCHANGED, TBaseCall::Before, &TvxCustomRadioGroup::CMCtl3DChanged},
  };
  // CM_CTL3DCHANGED runs before the base's handling; all other messages go to the button group.
  DispatchMessageTable<TvxCustomButtonGroup>(this, table, m);
}

// The buttons' look may follow Ctl3D: their state is taken again.
void TvxCustomRadioGroup::CMCtl3DChanged(TMessage&) { RefreshFromCursor(false); }

void TvxCustomRadioGroup::SetDragMode(TDragMode value) {
  TvxCustomButtonGroup::SetDragMode(value);
  // Each button takes the group's drag mode.
  for (int i = 0; i < ButtonCount(); ++i) RadioButton(i)->SetDragMode(value);
}

void TvxCustomRadioGroup::SetDragKind(TDragKind value) {
  TvxCustomButtonGroup::SetDragKind(value);
  // Each button takes the group's drag kind.
  for (int i = 0; i < ButtonCount(); ++i) RadioButton(i)->SetDragKind(value);
}

void TvxCustomRadioGroup::HandleParentBackgroundSwitch() {
  TvxCustomButtonGroup::HandleParentBackgroundSwitch();
  // Each button follows the group's parent-background setting.
  for (int i = 0; i < ButtonCount(); ++i) RadioButton(i)->SetParentBackground(ParentBackground());
}

bool TvxCustomRadioGroup::IsInternalScrollControl(TControl* control) {
  if (TvxCustomButtonGroup::IsInternalScrollControl(control)) return true;
  // The group's buttons count as its own internal controls too.
  for (int i = 0; i < ButtonCount(); ++i)
    if (control == Buttons(i)) return true;
  return false;
}

void TvxCustomRadioGroup::HandleResize() {
  TvxCustomButtonGroup::HandleResize();
  // At design time, a group that needs its parent's background repaints on each resize.
  if (IsDesigning() && NeedsParentBackground()) Invalidate();
}

// Each new button is a radio button made with this group as its owner.
TWinControl* TvxCustomRadioGroup::CreateButton() { return new TvxCustomRadioGroupButton(this); }

HDC TvxCustomRadioGroup::GetButtonDrawingHandle(int index) { return RadioButton(index)->CanvasHandle(); }

void TvxCustomRadioGroup::SyncButtons() {
  // The index is read before the base sync, which can change the buttons, and is applied again
  // afterwards if the checked button no longer matches it.
  const int index = ItemIndex();
  TvxCustomButtonGroup::SyncButtons();
  if (IsLoadingOrUpdating()) return;
  if (CheckedButtonIndex() != index) SetItemIndex(index);
  TvxCustomRadioGroupProperties* properties = GetActiveProperties();
  for (int i = 0; i < ButtonCount(); ++i) {
    // Button i takes item i's caption; the base sync has already made the button count equal to
    // the item count.
    RadioButton(i)->SetCaption(properties->Item(i)->Caption());
    RadioButton(i)->SetWordWrap(properties->WordWrap());
    RadioButton(i)->Invalidate();
  }
}

// The buttons draw in the kind their views' style draws in, and are as
// transparent as the group.
void TvxCustomRadioGroup::ApplyButtonColor() {
  TvxCustomButtonGroup::ApplyButtonColor();
  const auto* info = dynamic_cast<const TvxButtonGroupViewInfo*>(ViewInfo());
  if (!info || info->GroupButtons.empty()) return;
  // The first button view's style decides the look-and-feel kind for every button.
  const TvxLookAndFeelKind kind = vxLookAndFeelKindOfButtonStyle(info->GroupButtons.front()->Data.Style);
  for (int i = 0; i < ButtonCount(); ++i) {
    RadioButton(i)->LookAndFeel()->SetKind(kind);
    RadioButton(i)->SetTransparent(Transparent());
  }
}

LRESULT TvxCustomRadioGroup::InnerDialogCodes(TWinControl* inner, LRESULT own) {
  if (!dynamic_cast<TvxCustomRadioGroupButton*>(inner)) return TvxCustomButtonGroup::InnerDialogCodes(inner, own);
  // In place, a button wants Tab unless Ctrl is down; GetKeyState is negative while the key is
  // held.
  if (IsInplaceMode() && GetKeyState(VK_CONTROL) >= 0) own |= DLGC_WANTTAB;
  // Embedded, the buttons want the arrow keys.
  if (IsEmbeddedEditor()) own |= DLGC_WANTARROWS;
  return own;
}

void TvxCustomRadioGroup::InnerClicked(TWinControl* inner, bool twice) {
  if (!dynamic_cast<TvxCustomRadioGroupButton*>(inner)) return TvxCustomButtonGroup::InnerClicked(inner, twice);
  // A single click raises the group's Click; double clicks, and clicks while loading or updating,
  // do not.
  if (!twice && !IsLoadingOrUpdating()) Click();
}

bool TvxCustomRadioGroup::NeedsDataCopyPaint() {
  // No data-copy painting while a button's background is being drawn.
  return !drawingButtonBackground_ && TvxCustomButtonGroup::NeedsDataCopyPaint();
}

void TvxCustomRadioGroup::Loaded() {
  TvxCustomButtonGroup::Loaded();
  // The index read from the stream is applied once loading ends.
  ApplyStoredItemIndex();
}

// The choice made before the update is what ItemIndex reads while it lasts
// and what its end applies again, unless changed meanwhile: the stored
// index is kept up to date only while loading or designing.
void TvxCustomRadioGroup::Updating() {
  // Taken before the base begins the update, while ItemIndex still reads the checked button.
  storedItemIndex_ = ItemIndex();
  TvxCustomButtonGroup::Updating();
}

void TvxCustomRadioGroup::Updated() {
  TvxCustomButtonGroup::Updated();
  ApplyStoredItemIndex();
}

void TvxCustomRadioGroup::ApplyStoredItemIndex() {
  // Value changes and change events are locked. An unbound group first takes DefaultValue, then
  // the stored index is applied; both locks are lifted, on an exception too, before the final
  // sync.
  LockValueChange(true);
  LockChangeEvents(true);
  try {
    if (!IsDataStorageBound()) SetEditValue(GetActiveProperties()->DefaultValue());
    SetItemIndex(storedItemIndex_);
  } catch (...) {
    LockChangeEvents(false, false);
    LockValueChange(false);
    throw;
  }
  LockChangeEvents(false, false);
  LockValueChange(false);
  SyncButtons();
}

// --- Filter helper ------------------------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterRadioGroupHelper::ClassInfo() {
  // One helper object and one class info, made on the first call and shared by every caller.
  static const TvxFilterRadioGroupHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterRadioGroupHelper", TvxFilterComboBoxHelper::ClassInfo(),
                                                 helper);
  return &info;
}

void TvxFilterRadioGroupHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                        const TvxCustomEditProperties& source, bool keep) const {
  auto* combo = dynamic_cast<TvxCustomComboBoxProperties*>(properties);
  const auto* radio = dynamic_cast<const TvxCustomRadioGroupProperties*>(&source);
  // In a filter row the radio group is edited as a fixed-list combo box holding the captions, so
  // combo item i stands for radio item i.
  if (!combo || !radio) return TvxCustomFilterEditHelper::PrepareFilterProperties(properties, source, keep);
  TStringList* items = combo->GetItems();
  items->BeginUpdate();
  items->Clear();
  for (int i = 0; i < radio->Items()->Count(); ++i) items->Add(radio->Item(i)->Caption());
  items->EndUpdate();
  combo->SetDropDownListStyle(lsFixedList);
  combo->AttachDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(combo);
}

void TvxFilterRadioGroupHelper::GetFilterValueAndText(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                                                      String& text, Variant& value) const {
  auto* combo = dynamic_cast<TvxCustomComboBox*>(edit);
  auto* radio = dynamic_cast<TvxCustomRadioGroupProperties*>(properties);
  if (!combo || !radio) return TvxCustomFilterEditHelper::GetFilterValueAndText(edit, properties, text, value);
  const int index = combo->GetItemIndex();
  // No selection, or one past the items, gives DefaultValue and DefaultCaption.
  if (index < 0 || index >= radio->Items()->Count()) {
    value = radio->DefaultValue();
    text = radio->DefaultCaption();
    return;
  }
  value = radio->Item(index)->Value();
  text = radio->Item(index)->Caption();
}

TvxFilterOperators TvxFilterRadioGroupHelper::GetAllowedFilterOperators(TvxValueTypeClass, bool extended) const {
  // The operators come from vxRadioGroupFilterOperators and depend only on extended.
  return vxRadioGroupFilterOperators(extended);
}

void TvxFilterRadioGroupHelper::ApplyFilterValue(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                                                 const Variant& value) const {
  auto* combo = dynamic_cast<TvxCustomComboBox*>(edit);
  auto* radio = dynamic_cast<TvxCustomRadioGroupProperties*>(properties);
  if (!combo || !radio) return;
  // The combo selects the item index that PrepareDisplayValue maps the filter value to.
  combo->SetItemIndex(radio->PrepareDisplayValue(value, combo->Focused()).AsInteger());
}

// --- Module ---------------------------------------------------------------------------------------

void vxRegisterRadioGroup() {
  // What a radio group's stream holds besides the editors' own classes
  // (its panel style is the group box's), and the radio button alone.
  RegisterPersistentClasses({TvxRadioGroupProperties::ClassInfo(), TvxRadioGroup::ClassInfo(), TvxRadioGroupItemClass(),
                             TvxPanelStyleClass(), TvxRadioButtonClass()});
  TvxRegisteredClasses& list = vxRegisteredEditPropertiesList();
  // Added to the properties list only if it is not already there.
  if (list.IndexOf(TvxRadioGroupProperties::ClassInfo()) < 0)
    list.Register(TvxRadioGroupProperties::ClassInfo(), vxFetchResString(svxSEditRepositoryRadioGroupItem));
  TvxFilterEditsController& filters = vxFilterEditsController();
  // The filter helper is registered only when a different one, or none, is found.
  if (filters.FindHelper(TvxRadioGroupProperties::ClassInfo()) != TvxFilterRadioGroupHelper::ClassInfo())
    filters.RegisterHelper(TvxRadioGroupProperties::ClassInfo(), TvxFilterRadioGroupHelper::ClassInfo());
}

void vxUnregisterRadioGroup() {
  // Removes only this helper's registration; the persistent classes and the properties list entry
  // stay.
  vxFilterEditsController().UnregisterHelper(TvxRadioGroupProperties::ClassInfo(),
                                             TvxFilterRadioGroupHelper::ClassInfo());
}
