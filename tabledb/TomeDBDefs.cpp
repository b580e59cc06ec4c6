// Definition collections of tables, fields and indexes.
#include "tabledb/TomeDBDefs.h"

namespace {

// Runs a change of an item inside its collection's update bracket, which
// closes also when the change fails.
template <class Change>
void InUpdate(TCollection* collection, Change change) {
  // An item outside any collection is changed directly, with no bracket.
  if (!collection) {
    change();
    return;
  }
  collection->BeginUpdate();
  // EndUpdate runs on both paths, so the collection's update count stays balanced when the change
  // throws.
  try {
    change();
  } catch (...) {
    collection->EndUpdate();
    throw;
  }
  collection->EndUpdate();
}

}  // namespace

TTomeFieldDef::TTomeFieldDef(TCollection* collection) : TTomeNamedItem(collection) {}

void TTomeFieldDef::Assign(const TPersistent* source) {
  const auto* def = dynamic_cast<const TTomeFieldDef*>(source);
  // A source that is not a field definition goes to the base Assign.
  if (!def) {
    TTomeNamedItem::Assign(source);
    return;
  }
  // All four values change inside one update bracket.
  InUpdate(Collection(), [&] {
    SetName(def->Name());
    FieldType = def->FieldType;
    DataSize = def->DataSize;
    DPMode = def->DPMode;
  });
}

TTomeIndexDef::TTomeIndexDef(TCollection* collection) : TTomeNamedItem(collection) {}

void TTomeIndexDef::Assign(const TPersistent* source) {
  const auto* def = dynamic_cast<const TTomeIndexDef*>(source);
  if (!def) {
    TTomeNamedItem::Assign(source);
    return;
  }
  InUpdate(Collection(), [&] {
    SetName(def->Name());
    options_ = def->Options();
    FieldIdxes = def->FieldIdxes;
  });
}

TTomeTableDefs::TTomeTableDefs(TPersistent* database)
    : TOwnedCollection(database, [](TCollection* c) { return new TTomeTableDef(c); }) {}

// The item is named once it is whole: its class name is then its own.
TTomeDefCollection::TTomeDefCollection(TPersistent* owner, TCollectionItemFactory factory)
    : TOwnedCollection(owner, [factory = std::move(factory)](TCollection* c) {
        // The item is named only after the factory's constructor has finished. For a TTomeFieldDef
        // with ID 0, Copy("TTomeFieldDef", 2, 5) gives "TomeF", and with 0 + 1 the name is
        // "TomeF1".
        TCollectionItem* made = factory(c);
        auto* item = static_cast<TTomeNamedItem*>(made);
        if (item->Name().empty()) item->SetName(Copy(item->ClassName(), 2, 5) + IntToStr(item->ID() + 1));
        return made;
      }) {}

TTomeFieldDefs::TTomeFieldDefs(TPersistent* owner)
    : TTomeDefCollection(owner, [](TCollection* c) { return new TTomeFieldDef(c); }) {}

TTomeIndexDefs::TTomeIndexDefs(TPersistent* owner)
    : TTomeDefCollection(owner, [](TCollection* c) { return new TTomeIndexDef(c); }) {}

int FindDefIndex(const TCollection& defs, std::string_view name) {
  for (int i = 0; i < defs.Count(); ++i)
    if (AnsiSameText(static_cast<const TTomeNamedItem*>(defs.Items(i))->Name(), name)) return i;
  return -1;
}
