/*
 * Provides the skinned library's base component, sortable owned collection, owning object list,
 * two class registries, weak object links and a few text and number helpers. A TvxComponent keeps
 * up to three design-time links, watches each linked component for freeing, and on destruction
 * resets every weak link that points at it through the shared link controller. The owned
 * collection guards its change notification and its sort with state bits, so nested notifications
 * and sorts started from inside them are ignored. The description registry stores each class in
 * its string list's object slot and sorts through its owner's virtual CompareEntries.
 */
#include "vxClasses.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

// --- TvxComponent ---------------------------------------------------------------

TvxComponent::~TvxComponent() {
  // Clearing the weak links after marking the component as destroying makes every holder read
  // nullptr instead of a pointer to a freed object.
  BeforeDestruction();
  vxResetObjectLinks(this);
}

void TvxComponent::BeforeDestruction() {
  if (!IsDestroying()) Destroying();
}

void TvxComponent::SetFakeComponentLink(int index, TComponent* component) {
  // The new component is stored before the search below, so the search sees the slots as they now
  // are.
  TComponent* old = std::exchange(fakeLinks_[index], component);
  if (old == component) return;
  if (component) component->FreeNotification(this);
  // One component may fill several slots; its free notification is removed only when no slot still
  // holds it, so a component linked twice stays watched until both links are gone.
  if (old && std::find(std::begin(fakeLinks_), std::end(fakeLinks_), old) == std::end(fakeLinks_))
    old->RemoveFreeNotification(this);
}

void TvxComponent::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // Every slot holding the freed component is cleared, so FakeComponentLink never hands back a
  // freed pointer.
  for (TComponent*& link : fakeLinks_)
    if (link == component) link = nullptr;
}

void TvxComponent::UpdateFakeLinks() {
  if (!IsDesigning() || IsDestroying() || !Owner()) return;
  std::vector<TComponent*> list;
  GetFakeComponentLinks(list);
  // With two components listed, slots 0 and 1 take them and slot 2 is cleared; entries past the
  // third are ignored.
  for (int i = 0; i < FakeLinkCount; ++i) SetFakeComponentLink(i, size_t(i) < list.size() ? list[size_t(i)] : nullptr);
}

void TvxComponent::Loaded() {
  TComponent::Loaded();
  UpdateFakeLinks();
}

TClass TvxComponentClass() {
  auto link = [](const char* name, int index) {
    return ComponentProp<TvxComponent>(
        name, [index](const TvxComponent& c) { return c.FakeComponentLink(index); },
        [index](TvxComponent& c, TComponent* v) { c.SetFakeComponentLink(index, v); });
  };
  // A function-local static: built on the first call, and every call returns the same address.
  static const TClassInfo info("TvxComponent", TComponentClass(),
                               {link("FakeComponentLink1", 0), link("FakeComponentLink2", 1),
                                link("FakeComponentLink3", 2)},
                               [](TComponent* owner) { return new TvxComponent(owner); });
  return &info;
}

// --- TvxOwnedInterfacedCollection --------------------------------------------------

TvxOwnedInterfacedCollection::~TvxOwnedInterfacedCollection() {
  // Setting the flag before Clear makes InDestruction true while the items go and keeps
  // HandleItemUpdate from raising OnChange for them.
  state_ |= stDestroying;
  Clear();
}

int TvxOwnedInterfacedCollection::CompareOrder(TCollectionItem* item1, TCollectionItem* item2) {
  const int d = item1->Index() - item2->Index();
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

void TvxOwnedInterfacedCollection::HandleItemUpdate(TCollectionItem* item) {
  // Notifications raised by the sort or the platform's update while one runs are dropped; the
  // catch below clears the flag so an exception does not leave the collection deaf.
  if (state_ & stUpdating) return;
  state_ |= stUpdating;
  try {
    // Only a whole-collection change resorts; a change to one item does not.
    if (sorted_ && !item) Sort();
    TOwnedCollection::Update(item);
  } catch (...) {
    state_ &= ~stUpdating;
    throw;
  }
  state_ &= ~stUpdating;
  if (!(state_ & stDestroying) && OnChange) OnChange(this, item);
}

void TvxOwnedInterfacedCollection::Sort() {
  // The sorting flag stops the SetIndex moves below from starting another sort.
  if (UpdateCount() > 0 || (state_ & stSorting)) return;
  state_ |= stSorting;
  try {
    std::vector<TCollectionItem*> items;
    for (int i = 0; i < Count(); ++i) items.push_back(Items(i));
    // The items are copied out first because SetIndex renumbers them while moving; the stable sort
    // keeps equal items in their present order, and only the sign of the comparison counts.
    std::stable_sort(items.begin(), items.end(), [this](TCollectionItem* a, TCollectionItem* b) {
      return (OnCompare ? OnCompare(this, a, b) : CompareOrder(a, b)) < 0;
    });
    BeginUpdate();
    try {
      // Setting positions in ascending order works because moving an item to i from a later
      // position only shifts positions i and above, leaving those already placed untouched.
      for (size_t i = 0; i < items.size(); ++i) items[i]->SetIndex(int(i));
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  } catch (...) {
    state_ &= ~stSorting;
    throw;
  }
  state_ &= ~stSorting;
}

void TvxOwnedInterfacedCollection::SetSorted(bool value) {
  if (sorted_ == value) return;
  sorted_ = value;
  // Turning sorting on sorts at once; turning it off keeps the current order.
  if (sorted_) Sort();
}

// --- TvxStringList ------------------------------------------------------------------

void TvxStringList::Sort() {
  if (Compare)
    CustomSort(Compare);
  else
    TStringList::Sort();
}

// --- TvxObjectList ------------------------------------------------------------------

void TvxObjectList::RemoveAllItems() {
  // The entries always go; the objects are deleted only when the list owns them.
  if (ownsObjects_)
    for (int i = 0; i < list_.Count(); ++i) delete GetItem(i);
  list_.Clear();
}

void TvxObjectList::FreeAndDelete(int index) {
  // The item is read and freed before its entry is deleted, while the index still points at it.
  delete GetItem(index);
  list_.Delete(index);
}

int TvxObjectList::FreeAndRemove(TObject* item) {
  const int index = IndexOf(item);
  if (index >= 0) FreeAndDelete(index);
  return index;
}

// --- TvxRegisteredClassList -----------------------------------------------------------

bool TvxRegisteredClassList::Find(TClass itemClass, int& index) const {
  // With pairs for A then C, where C descends from B and B from A, Find(B) meets C first (index 1,
  // scan goes on), then A (index 0, true); Register(B) therefore inserts at 1, giving A, B, C.
  for (int i = Count() - 1; i >= 0; --i) {
    const TClass c = items_[size_t(i)].ItemClass;
    if (itemClass->InheritsFrom(c)) {
      index = i;
      return true;
    }
    if (c->InheritsFrom(itemClass)) index = i;
  }
  return false;
}

void TvxRegisteredClassList::Register(TClass itemClass, TClass registeredClass) {
  // Starting at -1 lets Register tell that no descendant pair was met.
  int index = -1;
  const bool found = Find(itemClass, index);
  const TvxRegisteredClassListItemData pair{itemClass, registeredClass};
  if (found)
    items_.insert(items_.begin() + index + 1, pair);
  else if (index >= 0)
    items_.insert(items_.begin() + index, pair);
  else
    items_.push_back(pair);
}

void TvxRegisteredClassList::Unregister(TClass itemClass, TClass registeredClass) {
  // Every pair with both classes equal goes, so a pair registered twice is removed entirely.
  std::erase_if(items_, [&](const TvxRegisteredClassListItemData& d) {
    return d.ItemClass == itemClass && d.RegisteredClass == registeredClass;
  });
}

TClass TvxRegisteredClassList::FindClass(TClass itemClass) const {
  int index = -1;
  return Find(itemClass, index) ? items_[size_t(index)].RegisteredClass : nullptr;
}

// --- TvxRegisteredClasses ---------------------------------------------------------------

namespace {

// A class reference rides in the string list's object slot; the list never
// reaches through it.
TObject* ClassAsObject(TClass cls) { return reinterpret_cast<TObject*>(const_cast<TClassInfo*>(cls)); }
TClass ObjectAsClass(TObject* object) { return reinterpret_cast<TClass>(object); }

}  // namespace

void TvxRegisteredClassesStringList::Sort() {
  // CompareEntries is virtual, so a descendant registry decides this order.
  CustomSort([this](TStringList*, int index1, int index2) { return owner_->CompareEntries(index1, index2); });
}

int TvxRegisteredClassesStringList::AddClass(const String& description, TClass cls) {
  return AddObject(description, ClassAsObject(cls));
}

TClass TvxRegisteredClassesStringList::Classes(int index) const { return ObjectAsClass(GetObject(index)); }

int TvxRegisteredClassesStringList::IndexOfClass(TClass cls) const { return IndexOfObject(ClassAsObject(cls)); }

// The moved-from registry receives a fresh empty list pointing back at it, so it stays usable, and
// the moved list is repointed here so its sorting asks the new owner.
TvxRegisteredClasses::TvxRegisteredClasses(TvxRegisteredClasses&& other) noexcept
    : items_(std::exchange(other.items_, std::make_unique<TvxRegisteredClassesStringList>(&other))),
      registerClasses_(other.registerClasses_),
      sorted_(other.sorted_) {
  items_->owner_ = this;
}

void TvxRegisteredClasses::Register(TClass cls, const String& description) {
  // A class already present keeps its first description.
  if (IndexOf(cls) >= 0) return;
  items_->AddClass(description, cls);
  if (sorted_) Sort();
  // Persistent-class registration happens only in a registry constructed with registerClasses.
  if (registerClasses_) RegisterPersistentClass(cls);
}

void TvxRegisteredClasses::Unregister(TClass cls) {
  const int index = IndexOf(cls);
  if (index >= 0) items_->Delete(index);
}

String TvxRegisteredClasses::GetDisplayName(int index) const { return vxDescriptionDisplayName(Descriptions(index)); }

int TvxRegisteredClasses::CompareEntries(int index1, int index2) const {
  // Only the display names are compared, so the part after "|" never changes the order.
  return AnsiCompareText(GetDisplayName(index1), GetDisplayName(index2));
}

void TvxRegisteredClasses::Sort() { items_->Sort(); }

void TvxRegisteredClasses::SetSorted(bool value) {
  if (sorted_ == value) return;
  sorted_ = value;
  if (sorted_) Sort();
}

// --- Weak object links ------------------------------------------------------------------

namespace {

// The live links; it exists while any link does.
struct TvxObjectLinkController {
  // Only links still pointing at an object; a reset link leaves this vector but still counts in
  // users until its holder frees it.
  std::vector<TvxObjectLink*> links;
  int users = 0;
};

std::unique_ptr<TvxObjectLinkController>& Controller() {
  static std::unique_ptr<TvxObjectLinkController> controller;
  return controller;
}

}  // namespace

TvxObjectLink* vxNewObjectLink(TObject* object) {
  if (!object) return nullptr;
  auto& c = Controller();
  if (!c) c = std::make_unique<TvxObjectLinkController>();
  ++c->users;
  auto* link = new TvxObjectLink{object};
  c->links.push_back(link);
  return link;
}

void vxFreeObjectLink(TvxObjectLink* link) {
  if (!link) return;
  auto& c = Controller();
  // A reset link was already taken out of the vector by vxResetObjectLinks, so only a live one is
  // searched for.
  if (link->Ref) std::erase(c->links, link);
  delete link;
  // The controller is destroyed with its last link and created again by the next vxNewObjectLink.
  if (--c->users == 0) c.reset();
}

void vxResetObjectLinks(TObject* object) {
  auto& c = Controller();
  if (!c) return;
  // Walking backward keeps each erase from shifting an entry not yet checked.
  for (size_t i = c->links.size(); i-- > 0;)
    if (c->links[i]->Ref == object) {
      c->links[i]->Ref = nullptr;
      c->links.erase(c->links.begin() + ptrdiff_t(i));
    }
}

// Counts links not yet freed, reset ones included.
int vxObjectLinkCount() { return Controller() ? Controller()->users : 0; }

// --- TvxFreeNotificator -------------------------------------------------------------------

void TvxFreeNotificator::Subscribe(TComponent* component) {
  if (component) component->FreeNotification(this);
}

void TvxFreeNotificator::Unsubscribe(TComponent* component) {
  if (component) component->RemoveFreeNotification(this);
}

void TvxFreeNotificator::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && OnFreeNotification) OnFreeNotification(component);
}

// --- Free helpers ---------------------------------------------------------------------------

int vxCharByteLength(std::string_view text, int position) {
  if (position < 1 || size_t(position) > text.size()) return 0;
  const size_t i = size_t(position - 1);
  // A lead byte counts as 2 only when another byte follows it; a lead byte in the last position
  // counts as 1.
  return vdIsAnsiLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

String vxDescriptionDisplayName(std::string_view description) {
  // "Button|Hint" gives "Button"; a description without "|" is returned whole.
  return String(description.substr(0, description.find('|')));
}

int32_t vxRangeCenter(int32_t a, int32_t b) {
  // The 64-bit sum cannot overflow; since integer division truncates toward zero, a negative sum
  // is lowered by 1 first: -3 and 0 give (-4) / 2 = -2, the floor of -1.5.
  const int64_t sum = int64_t(a) + b;
  return int32_t(sum >= 0 ? sum / 2 : (sum - 1) / 2);
}
