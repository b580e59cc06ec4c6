/*
 * Items that belong to at most one collection at a time, and the collection that owns them,
 * numbers them and reports their changes. An item joins and leaves only through SetCollection,
 * which calls the collection's InsertItem and RemoveItem; these keep the list, the item's back
 * pointer and its id together. Changes go through ItemChanged, which between BeginUpdate and
 * EndUpdate only marks one as pending, so a batch ends in a single Update(nullptr).
 */
#include "Collections.h"

// --- TCollectionItem ------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* collection) {
  if (collection == collection_) return;
  if (collection_) collection_->RemoveItem(this);
  if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const { return collection_ ? collection_->items_.IndexOf(const_cast<TCollectionItem*>(this)) : -1; }

void TCollectionItem::SetIndex(int index) {
  int current = Index();
  if (current < 0 || current == index) return;
  collection_->MoveItem(current, index);
  Changed(true);
}

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

void TCollectionItem::Changed(bool allItems) {
  if (collection_) collection_->ItemChanged(allItems ? nullptr : this);
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

// --- TCollection ----------------------------------------------------------------------

TCollection::TCollection(TCollectionItemFactory factory) : factory_(std::move(factory)) {}

// The destructor of each deleted item takes that item out of the list, so the count falls until
// the loop ends; the last item goes first.
TCollection::~TCollection() {
  // The derived parts are gone: no Update or Notify can reach them now.
  updateCount_ = 1;
  while (Count() > 0) delete Items(Count() - 1);
}

TCollectionItem* TCollection::Add() {
  if (!factory_) throw EInvalidOperation("Collection of %s has no item factory", {ClassName()});
  // The item joins the collection from its base constructor: the change is
  // reported once it is whole, so that no listener reads a half-built item.
  BeginUpdate();
  TCollectionItem* item;
  try {
    item = factory_(this);
    // A factory that built its item outside any collection still hands it
    // to this one.
    item->SetCollection(this);
  } catch (...) {
    // The update count is restored on failure too, and a change already pending is reported then.
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (%d)", {index});
  BeginUpdate();
  TCollectionItem* item;
  try {
    item = Add();
    // Add appends and the item is then moved. With Count 3, Insert(1) adds at 3 and moves the item
    // to 1; the outer update turns both changes into one Update.
    item->SetIndex(index);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  // Listeners hear cnDeleting while the item is still listed; its destructor then reports
  // cnExtracting through RemoveItem.
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (Count() == 0) return;
  BeginUpdate();
  try {
    while (Count() > 0) Delete(Count() - 1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  // Unbalanced calls at zero do nothing. Only the outermost end reports, and only when something
  // changed in between.
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  if (!changePending_) return;
  changePending_ = false;
  Update(nullptr);
}

void TCollection::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TCollection*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    // Each copy is a new item from this collection's factory, with a new id.
    for (int i = 0; i < other->Count(); ++i) Add()->Assign(other->Items(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->id_ == id) return Items(i);
  return nullptr;
}

void TCollection::Changed() { ItemChanged(nullptr); }

void TCollection::ItemChanged(TCollectionItem* item) {
  if (updateCount_ > 0) {
    changePending_ = true;
    return;
  }
  Update(item);
}

void TCollection::InsertItem(TCollectionItem* item) {
  items_.Add(item);
  item->collection_ = this;
  item->id_ = nextId_++;
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // Listeners are notified before the item leaves the list, so they can still find it there.
  Notify(item, cnExtracting);
  items_.Remove(item);
  item->collection_ = nullptr;
  Changed();
}

void TCollection::MoveItem(int curIndex, int newIndex) { items_.Move(curIndex, newIndex); }
