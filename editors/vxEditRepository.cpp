// The repository items whose properties edits share, and the repository
// that holds them.
#include <algorithm>
#include <string_view>

#include "editors/vxEditRepository.h"

#include "platform/FormStreams.h"

TvxEditRepositoryItem::TvxEditRepositoryItem(TComponent* owner, TvxCustomEditPropertiesClass cls)
    : TComponent(owner) {
  MakeProperties(cls);
}

void TvxEditRepositoryItem::MakeProperties(TvxCustomEditPropertiesClass cls) {
  // Replaces any previous properties object, which the unique_ptr destroys, and hooks the new one
  // so each change it reports reaches this item's listeners.
  properties_ = cls->CreateProperties(this);
  properties_->OnPropertiesChanged = [this](TObject*) { NotifyPropertiesChanged(); };
}

void TvxEditRepositoryItem::SetPropertiesClassName(const String& name) {
  // The same name returns early: the properties object is kept and no listener hears a change.
  if (name == PropertiesClassName()) return;
  // An editor's properties class is one the editors registered.
  const TvxRegisteredClasses& registered = vxRegisteredEditPropertiesList();
  for (int i = 0; i < registered.Count(); ++i)
    if (registered.Items(i)->ClassName() == name) {
      // A registered class named name becomes the properties class: its fresh object replaces the
      // old one, with default values, and every listener then hears ItemPropertiesChanged.
      MakeProperties(static_cast<TvxCustomEditPropertiesClass>(registered.Items(i)));
      NotifyPropertiesChanged();
      return;
    }
  // No registered class matched: the current properties object stays as it was.
  throw EReadError("Class %s not found", {name});
}

TvxEditRepositoryItem::~TvxEditRepositoryItem() {
  // The index is checked against Count again because a listener may remove itself, or others,
  // while being told.
  for (int i = listeners_.Count() - 1; i >= 0; --i)
    if (i < listeners_.Count()) listeners_.Items(i)->ItemRemoved(this);
  // Leaving the repository here is what removes this item from the repository's list; FreeAllItems
  // relies on that to end.
  SetRepository(nullptr);
  properties_.reset();
}

void TvxEditRepositoryItem::NotifyPropertiesChanged() {
  for (int i = listeners_.Count() - 1; i >= 0; --i)
    if (i < listeners_.Count()) listeners_.Items(i)->ItemPropertiesChanged(this);
}

void TvxEditRepositoryItem::SetRepository(TvxEditRepository* repository) {
  // Leaving or joining the same repository twice is a no-op, so no remove-then-add happens.
  if (repository_ == repository) return;
  if (repository_) repository_->RemoveItem(this);
  repository_ = repository;
  if (repository_) repository_->AddItem(this);
}

String TvxEditRepositoryItem::GetDefaultItemName() const {
  static constexpr std::string_view kPrefix = "TvxEditRepository";
  const String className = ClassName();
  // For example, class name "TvxEditRepositoryItem" in a repository named "Repo1" gives
  // "Repo1Item"; with no repository it gives "Item", and a class name without the prefix gives
  // only the repository's name.
  const size_t at = className.find(kPrefix);
  const String suffix = at == String::npos ? String() : className.substr(at + kPrefix.size());
  return (repository_ ? repository_->Name() : String()) + suffix;
}

TComponent* TvxEditRepositoryItem::GetParentComponent() const { return repository_; }

void TvxEditRepositoryItem::SetParentComponent(TComponent* parent) {
  // While loading, the parent is set in ReadState instead.
  if (!IsLoading()) SetRepository(dynamic_cast<TvxEditRepository*>(parent));
}

void TvxEditRepositoryItem::ReadState(TReader& reader) {
  TComponent::ReadState(reader);
  // A reader whose parent is not a repository leaves the item where it was.
  if (auto* repository = dynamic_cast<TvxEditRepository*>(reader.Parent())) SetRepository(repository);
}

TClass TvxEditRepositoryItemClass() {
  using I = TvxEditRepositoryItem;
  // Streamed items are built with the default properties class; the stored PropertiesClassName
  // then swaps it.
  static const TClassInfo info(
      "TvxEditRepositoryItem", TComponentClass(),
      {StringProp<I>("PropertiesClassName", &I::PropertiesClassName, &I::SetPropertiesClassName),
       ObjectProp<I>("Properties", &I::Properties)},
      [](TComponent* owner) -> TComponent* { return new TvxEditRepositoryItem(owner); });
  return &info;
}

TvxEditRepository::~TvxEditRepository() { FreeAllItems(); }

void TvxEditRepository::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  // Items owned by other components are not written under this repository.
  for (TvxEditRepositoryItem* item : items_)
    if (item->Owner() == root) proc(item);
}

TClass TvxEditRepositoryClass() {
  static const TClassInfo info("TvxEditRepository", TComponentClass(), {},
                               [](TComponent* owner) -> TComponent* { return new TvxEditRepository(owner); });
  return &info;
}

void TvxEditRepository::AddItem(TvxEditRepositoryItem* item) {
  // A repeated add is ignored, so the list holds each item once.
  if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
}

void TvxEditRepository::RemoveItem(TvxEditRepositoryItem* item) { std::erase(items_, item); }

// Every item goes, the last first, whoever owns it; each leaves the list
// (and its owner's components) as it goes.
void TvxEditRepository::FreeAllItems() {
  while (!items_.empty()) delete items_.back();
}
