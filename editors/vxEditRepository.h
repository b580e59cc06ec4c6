// The edit repository: named items, each owning a properties object that
// any number of edits can use instead of their own, and the interface
// through which an edit follows its item. Files: vxEditRepository.cpp.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "editors/vxEditProperties.h"
#include "platform/Interfaces.h"

class TvxEditRepository;
class TvxEditRepositoryItem;

// What an edit hears from the repository item whose properties it uses.
class IvxRepositoryItemFollower : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{4E27D642-022B-4CD2-AB96-64C7CF9B3299}");
  virtual void ItemRemoved(TvxEditRepositoryItem* item) = 0;
  virtual void ItemPropertiesChanged(TvxEditRepositoryItem* item) = 0;
};

// A properties object that any number of edits can use instead of their
// own. A change of its settings reaches every edit that follows it; its
// destruction tells them first.
class TvxEditRepositoryItem : public TComponent {
 public:
  explicit TvxEditRepositoryItem(TComponent* owner, TvxCustomEditPropertiesClass cls =
                                                         TvxCustomEditProperties::ClassInfo());
  ~TvxEditRepositoryItem() override;
  const char* ClassName() const override { return "TvxEditRepositoryItem"; }

  TvxCustomEditProperties* Properties() const { return properties_.get(); }
  TvxCustomEditPropertiesClass GetPropertiesClass() const { return properties_->PropertiesClass(); }
  // The properties' class by its name: a form stream stores it ahead of
  // the properties' values, which are read into an object of that class
  // (an edit refuses an item of another class than its own properties').
  String PropertiesClassName() const { return GetPropertiesClass()->ClassName(); }
  void SetPropertiesClassName(const String& name);
  TvxEditRepository* Repository() const { return repository_; }
  void SetRepository(TvxEditRepository* repository);
  // The class name after "TvxEditRepository", behind the repository's name.
  String GetDefaultItemName() const;

  void AddListener(IvxRepositoryItemFollower* listener) { listeners_.Add(listener); }
  void RemoveListener(IvxRepositoryItemFollower* listener) { listeners_.Remove(listener); }
  // Every listener, the last first, hears ItemPropertiesChanged.
  virtual void NotifyPropertiesChanged();

  // In a form stream an item sits under its repository.
  bool HasParent() const override { return repository_ != nullptr; }
  TComponent* GetParentComponent() const override;
  // Ignored while loading: the stream places the item (ReadState).
  void SetParentComponent(TComponent* parent) override;
  // Reads the item, then joins the repository it was read under.
  void ReadState(TReader& reader) override;

  TNotifyEvent PropertiesEvents;

 private:
  void MakeProperties(TvxCustomEditPropertiesClass cls);

  TInterfaceList<IvxRepositoryItemFollower> listeners_;
  std::unique_ptr<TvxCustomEditProperties> properties_;
  TvxEditRepository* repository_ = nullptr;
};

TClass TvxEditRepositoryItemClass();
TClass TvxEditRepositoryClass();

// Holds named repository items; frees them, the last first, when it goes.
class TvxEditRepository : public TComponent {
 public:
  explicit TvxEditRepository(TComponent* owner) : TComponent(owner) {}
  ~TvxEditRepository() override;
  const char* ClassName() const override { return "TvxEditRepository"; }

  int Count() const { return int(items_.size()); }
  TvxEditRepositoryItem* Items(int index) const { return items_.at(size_t(index)); }
  void AddItem(TvxEditRepositoryItem* item);
  void RemoveItem(TvxEditRepositoryItem* item);
  void FreeAllItems();
  // The items that root owns, for a form stream to write under the
  // repository.
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
  // A new item of the class made by create, owned by owner (the
  // repository when nil) and put into this repository.
  template <class Item>
  Item* CreateItem() {
    return CreateItemOwnedBy<Item>(this);
  }
  template <class Item>
  Item* CreateItemOwnedBy(TComponent* owner = nullptr) {
    Item* item = new Item(owner ? owner : this);
    item->SetRepository(this);
    return item;
  }

 private:
  std::vector<TvxEditRepositoryItem*> items_;
};
