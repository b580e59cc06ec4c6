// The repository items whose properties edits share, and the repository
// that holds them.
#include <algorithm>
#include <string_view>

#include "editors/vxEditRepository.h"

TvxEditRepositoryItem::TvxEditRepositoryItem(TComponent* owner, TvxCustomEditPropertiesClass cls)
    : TComponent(owner), properties_(cls->CreateProperties(this)) {
  properties_->OnPropertiesChanged = [this](TObject*) { NotifyPropertiesChanged(); };
}

TvxEditRepositoryItem::~TvxEditRepositoryItem() {
  for (int i = listeners_.Count() - 1; i >= 0; --i)
    if (i < listeners_.Count()) listeners_.Items(i)->ItemRemoved(this);
  SetRepository(nullptr);
  properties_.reset();
}

void TvxEditRepositoryItem::NotifyPropertiesChanged() {
  for (int i = listeners_.Count() - 1; i >= 0; --i)
    if (i < listeners_.Count()) listeners_.Items(i)->ItemPropertiesChanged(this);
}

void TvxEditRepositoryItem::SetRepository(TvxEditRepository* repository) {
  if (repository_ == repository) return;
  if (repository_) repository_->RemoveItem(this);
  repository_ = repository;
  if (repository_) repository_->AddItem(this);
}

String TvxEditRepositoryItem::GetDefaultItemName() const {
  static constexpr std::string_view kPrefix = "TvxEditRepository";
  const String className = ClassName();
  const size_t at = className.find(kPrefix);
  const String suffix = at == String::npos ? String() : className.substr(at + kPrefix.size());
  return (repository_ ? repository_->Name() : String()) + suffix;
}

TvxEditRepository::~TvxEditRepository() { FreeAllItems(); }

void TvxEditRepository::AddItem(TvxEditRepositoryItem* item) {
  if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
}

void TvxEditRepository::RemoveItem(TvxEditRepositoryItem* item) { std::erase(items_, item); }

// Each item leaves the list as it goes.
void TvxEditRepository::FreeAllItems() {
  while (!items_.empty()) {
    TvxEditRepositoryItem* item = items_.back();
    if (item->Owner() == this) {
      delete item;
    } else {
      item->SetRepository(nullptr);
    }
  }
}
