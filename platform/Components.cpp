/*
 * Assignment fallbacks of the persistent base, and the component tree: ownership, names,
 * notifications, teardown and loading. The notice form of new records its block on a thread-local
 * stack, and the TComponent constructor claims the notice whose block holds it. The notice is
 * passed as a temporary, so it is destroyed at the end of the full expression, after every
 * constructor; ConstructionEnded and the owner's opInsert wait until then. Components made without
 * a notice get both from Constructed().
 */
#include "Components.h"

#include <algorithm>

// --- TPersistent -------------------------------------------------------------

void TPersistent::Assign(const TPersistent* source) {
  if (source) {
    // Assignment is double-dispatched: the source's AssignTo decides, and the base version
    // refuses.
    source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a %s to a %s", {"nil", ClassName()});
}

void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError("Cannot assign a %s to a %s", {ClassName(), dest ? dest->ClassName() : "nil"});
}

// --- TComponent --------------------------------------------------------------

namespace {

bool IsValidIdent(std::string_view s) {
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (s.empty() || !alpha(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// The notices of the new-expressions under way on this thread, innermost
// first: a constructor's arguments or body may make components too.
thread_local TComponentInsertNotice* pendingNotices = nullptr;

}  // namespace

void* TComponent::operator new(size_t size, TComponentInsertNotice&& notice) {
  void* block = ::operator new(size);
  // The block's range lets a TComponent recognise its notice by its own address, even when that
  // address is a base part that does not start the block.
  notice.block_ = static_cast<const char*>(block);
  notice.size_ = size;
  notice.below_ = pendingNotices;
  pendingNotices = &notice;
  return block;
}

// Runs when a constructor in the new-expression throws; any TComponent part already built has
// detached itself from the notice in its destructor.
void TComponent::operator delete(void* block, TComponentInsertNotice&&) noexcept { ::operator delete(block); }

void TComponent::operator delete(TComponent* component, std::destroying_delete_t) noexcept {
  // This is called before any destructor runs, so virtual calls still reach the whole object.
  // dynamic_cast<void*> then finds the start of the block, which the TComponent part need not be.
  component->BeforeDestruction();
  void* block = dynamic_cast<void*>(component);
  component->~TComponent();
  ::operator delete(block);
}

TComponentInsertNotice::~TComponentInsertNotice() noexcept(false) {
  // The notice need not be the innermost one, so it is unlinked wherever it sits.
  for (TComponentInsertNotice** link = &pendingNotices; *link; link = &(*link)->below_)
    if (*link == this) {
      *link = below_;
      break;
    }
  TComponent* component = component_;
  if (!component) return;
  component->ConstructionEnded();
  // ownerToTell_ is cleared when the component was announced another way. owner_ is read now
  // because it may have changed during construction.
  if (ownerToTell_ && component->owner_) component->owner_->NotifyAll(component, opInsert);
}

TComponent::TComponent(TComponent* owner) {
  if (Join(owner)) owner->NotifyAll(this, opInsert);
}

TComponent::TComponent(TComponent* owner, TAnnounceWhenBuilt) { announcePending_ = Join(owner); }

bool TComponent::Join(TComponent* owner) {
  if (owner) owner->InsertQuietly(this);
  // True only with an owner and no notice to claim, and the caller then announces at once;
  // otherwise the notice, or Constructed for the TAnnounceWhenBuilt form, announces. An ownerless
  // component still claims a notice.
  return !JoinInsertNotice(owner != nullptr) && owner;
}

bool TComponent::JoinInsertNotice(bool ownerToTell) {
  const char* self = reinterpret_cast<const char*>(this);
  for (TComponentInsertNotice* n = pendingNotices; n; n = n->below_)
    if (!n->component_ && self >= n->block_ && self < n->block_ + n->size_) {
      n->component_ = this;
      n->ownerToTell_ = ownerToTell;
      return true;
    }
  constructionPending_ = true;
  return false;
}

void TComponent::Constructed() {
  if (constructionPending_) {
    constructionPending_ = false;
    ConstructionEnded();
  }
  if (!announcePending_) return;
  announcePending_ = false;
  if (owner_) owner_->NotifyAll(this, opInsert);
}

TComponent::~TComponent() {
  // This detaches from any notice still pending, so a component destroyed inside its own
  // new-expression is not touched when the notice ends.
  ForgetInsertNotice(true);
  Destroying();
  // Tell everyone who holds a pointer to us, then forget them: they may be
  // dying too and call back into RemoveFreeNotification.
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    auto& back = other->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= int(components_.size()))
    throw EListError("List index out of bounds (%d)", {index});
  return components_[size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::SetName(const String& name) {
  // An unchanged name returns early. FindComponent ignores case and may find this component
  // itself, which is allowed.
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError("\"%s\" is not a valid component name", {name});
  if (owner_ && !name.empty()) {
    TComponent* other = owner_->FindComponent(name);
    if (other && other != this) throw EComponentError("A component named %s already exists", {name});
  }
  name_ = name;
}

void TComponent::InsertComponent(TComponent* component) {
  // The component is announced here, so neither its notice nor Constructed announces it again; the
  // notice still ends its construction.
  component->ForgetInsertNotice(false);
  component->announcePending_ = false;
  InsertQuietly(component);
  NotifyAll(component, opInsert);
}

void TComponent::InsertQuietly(TComponent* component) {
  if (component->owner_) component->owner_->RemoveComponent(component);
  if (!component->name_.empty() && FindComponent(component->name_))
    throw EComponentError("A component named %s already exists", {component->name_});
  Insert(component);
  if (IsDesigning()) component->SetDesigning(true);
}

// A component told of now is not told of again when its new-expression
// ends; one gone is not touched then.
void TComponent::ForgetInsertNotice(bool whole) {
  for (TComponentInsertNotice* n = pendingNotices; n; n = n->below_)
    if (n->component_ == this) {
      n->ownerToTell_ = false;
      if (whole) n->component_ = nullptr;
    }
}

void TComponent::SetDesigning(bool value) {
  if (value) IncludeState(csDesigning);
  else ExcludeState(csDesigning);
  for (TComponent* c : components_) c->SetDesigning(value);
}

void TComponent::RemoveComponent(TComponent* component) {
  NotifyAll(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::Remove(TComponent* component) {
  components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
  component->owner_ = nullptr;
}

void TComponent::NotifyAll(TComponent* component, TOperation operation) {
  // Our owned components hear of every insertion and removal among them.
  Notification(component, operation);
  // Indices, not iterators: a Notification that adds a component does not invalidate the walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    TComponent* c = components_[i];
    if (c != component) c->Notification(component, operation);
  }
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // The child is removed without notice before deletion, so its destructor finds no owner and
    // does not call back into this dying one.
    Remove(c);
    delete c;
  }
}

void TComponent::Destroying() {
  if (state_ & csDestroying) return;
  state_ |= csDestroying;
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
    freeNotifies_.push_back(component);
    component->freeNotifies_.push_back(this);
  }
  state_ |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
  auto& back = component->freeNotifies_;
  back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
}

void TComponent::BeginLoading() {
  state_ |= csLoading | csReading;
  for (TComponent* c : components_) c->BeginLoading();
}

void TComponent::EndLoading() {
  // Every reading flag in the tree is cleared before any Loaded runs. RunLoaded then calls Loaded
  // children first, and only on components still marked as loading.
  ClearReading();
  RunLoaded();
}

void TComponent::ClearReading() {
  for (TComponent* c : components_) c->ClearReading();
  state_ &= ~csReading;
}

void TComponent::RunLoaded() {
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunLoaded();
  if (state_ & csLoading) Loaded();
}

void TComponent::CancelLoading() {
  for (TComponent* c : components_) c->CancelLoading();
  state_ &= ~(csLoading | csReading);
}

void TComponent::Loaded() { state_ &= ~csLoading; }

