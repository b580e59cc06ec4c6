// The object model every component stands on: TObject, TPersistent with
// Assign, TComponent with ownership, names, state and free notifications,
// and a registry of component classes by name.
//
// Ownership: a component created with an owner is freed by that owner, last
// created first. Deleting a component removes it from its owner and tells
// every component that asked for a free notification (Notification with
// opRemove) so that no one keeps a dangling pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "Errors.h"

class TReader;

class TObject {
 public:
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return "TObject"; }
};

// The common event shape: a notification naming its sender.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TPersistent : public TObject {
 public:
  const char* ClassName() const override { return "TPersistent"; }
  // Copies source into this object. Raises EConvertError
  // "Cannot assign a %s to a %s" when neither side knows the other.
  virtual void Assign(const TPersistent* source);
  // The object this one belongs to, for streaming and the designer.
  TPersistent* PersistentOwner() const { return GetOwner(); }

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  virtual TPersistent* GetOwner() const { return nullptr; }
};

QE_DECLARE_EXCEPTION(EComponentError, Exception);

enum TComponentStateFlag : uint32_t {
  csLoading = 0x0001,
  csReading = 0x0002,
  csWriting = 0x0004,
  csDestroying = 0x0008,
  csDesigning = 0x0010,
  csAncestor = 0x0020,
  csUpdating = 0x0040,
  csFixups = 0x0080,
  csFreeNotification = 0x0100,
  csInline = 0x0200,
  csDesignInstance = 0x0400,
};
using TComponentState = uint32_t;

enum TOperation { opInsert, opRemove };

class TComponent;

// The owner's components hear of a new component (Notification with
// opInsert) once it is whole: its most-derived constructor has run, so a
// cast to its class holds. A new-expression of a component passes this
// notice to the allocation function as a default argument; the language
// keeps such a temporary to the end of the full-expression, after the
// constructors, and as it ends the notice runs the component's
// ConstructionEnded, owner or not, then tells the owner. A component not
// made by a new-expression (on the stack, a member) is told of at once,
// from its constructor, unless its class announces itself when it is
// built; its construction ends where its class calls
// TComponent::Constructed.
class TComponentInsertNotice {
 public:
  TComponentInsertNotice() = default;
  TComponentInsertNotice(const TComponentInsertNotice&) = delete;
  TComponentInsertNotice& operator=(const TComponentInsertNotice&) = delete;
  // A notification may raise; it reaches the code that made the component.
  ~TComponentInsertNotice() noexcept(false);

 private:
  friend class TComponent;
  const char* block_ = nullptr;
  size_t size_ = 0;
  TComponent* component_ = nullptr;
  bool ownerToTell_ = false;                 // the owner's components are not told of it yet
  TComponentInsertNotice* below_ = nullptr;  // the notice of an enclosing new-expression
};

class TComponent : public TPersistent {
 public:
  // Components are made with new as usual; the notice rides along (above).
  static void* operator new(size_t size, TComponentInsertNotice&& notice = TComponentInsertNotice());
  static void* operator new(size_t, void* place) noexcept { return place; }
  // Frees the block when a constructor raises.
  static void operator delete(void* block, TComponentInsertNotice&& notice) noexcept;
  // A delete-expression: BeforeDestruction while the whole object still
  // lives, then its destructors, then the block goes.
  static void operator delete(TComponent* component, std::destroying_delete_t) noexcept;

  explicit TComponent(TComponent* owner);
  // For a class whose owner's components must see it as what it is, however
  // it is made: on the stack or as a member, it is told of when its
  // constructor calls Constructed, not from this one. Made by a
  // new-expression, it is told of when that ends, as any component.
  struct TAnnounceWhenBuilt {};
  TComponent(TComponent* owner, TAnnounceWhenBuilt);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  const char* ClassName() const override { return "TComponent"; }

  TComponent* Owner() const { return owner_; }
  const String& Name() const { return name_; }
  // A name must be a valid identifier (or empty) and unique among the
  // owner's components, else EComponentError.
  virtual void SetName(const String& name);
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t tag) { tag_ = tag; }
  // A part that its owner makes in its own constructor (a control's inner
  // edit or button): a form stream leaves it out, since reading the owner
  // makes it again.
  bool IsSubComponent() const { return subComponent_; }
  void SetSubComponent(bool value) { subComponent_ = value; }

  TComponentState ComponentState() const { return state_; }
  bool IsLoading() const { return (state_ & csLoading) != 0; }
  // While a form stream reads this component's own values; its Loaded (and
  // the Loaded of every component read with it) runs once this is over.
  bool IsReading() const { return (state_ & csReading) != 0; }
  bool IsDestroying() const { return (state_ & csDestroying) != 0; }
  bool IsDesigning() const { return (state_ & csDesigning) != 0; }
  // Puts this component and its owned ones in a designer's hands, or takes
  // them out; a component made by a designing owner designs too.
  void SetDesigning(bool value);

  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  TComponent* FindComponent(std::string_view name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees every owned component now, last first. Derived classes whose owned
  // components refer back to them call it first thing in their destructor.
  void DestroyComponents();

  // Marks this component and, recursively, its owned ones as destroying.
  void Destroying();
  // The first step of freeing a component (by a delete-expression, its
  // owner's included), before any of its destructors has run: a class
  // does here what needs the object whole. Nothing here.
  virtual void BeforeDestruction() {}

  // Asks for a Notification(this-or-that, opRemove) when the other dies.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Loading bracket used when a form builds its components from its
  // description: BeginLoading sets csLoading|csReading on this component and
  // its owned ones; EndLoading clears csReading on all of them first, then
  // calls Loaded on each, owned components first: a component that acts on
  // another from its Loaded finds it read, not being read.
  void BeginLoading();
  void EndLoading();
  // Leaves the loading state without Loaded, after a failed read.
  void CancelLoading();

  // Update bracket of a component that is changed as a whole, outside
  // loading: Updating sets csUpdating and Updated clears it; a component
  // that defers work while updating does it in its Updated.
  bool IsUpdating() const { return (state_ & csUpdating) != 0; }
  virtual void Updating() { IncludeState(csUpdating); }
  virtual void Updated() { ExcludeState(csUpdating); }

  // Where a component sits in a form stream when that is not under its
  // owner: under its parent component, which lists it among its children.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}
  // Calls proc with each component that root owns and that is written
  // under this one, besides the components this one owns.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {}
  // Reads this component's properties and children; the reader's Parent()
  // is the component it is read under (FormStreams.cpp).
  virtual void ReadState(TReader& reader);

 protected:
  virtual void Notification(TComponent* component, TOperation operation);
  // Called when loading ends; clears csLoading.
  virtual void Loaded();
  void SetComponentState(TComponentState state) { state_ = state; }
  void IncludeState(TComponentState flags) { state_ |= flags; }
  void ExcludeState(TComponentState flags) { state_ &= ~flags; }
  TPersistent* GetOwner() const override { return owner_; }
  // The step that ends the construction of a component made outside a
  // new-expression, called by its class as the constructor ends: runs
  // ConstructionEnded, once; then, for a class made with TAnnounceWhenBuilt,
  // tells the owner's components of this component, unless they were or
  // will be told otherwise. A new-expression ends the construction itself,
  // after every constructor: a call made then does nothing.
  void Constructed();
  // What a class does once the whole object is built, where the override
  // of the most-derived class answers: as the new-expression that made the
  // component ends, or in Constructed. Nothing here.
  virtual void ConstructionEnded() {}

 private:
  friend class TComponentInsertNotice;
  // Joins the owner; false when the notice of a new-expression tells of it.
  bool Join(TComponent* owner);
  // True when a new-expression under way makes this component: its notice
  // then ends the construction.
  bool JoinInsertNotice(bool ownerToTell);
  void Insert(TComponent* component);
  void InsertQuietly(TComponent* component);
  // The notice of a new-expression under way no longer tells the owner
  // of this component (told now); or forgets it whole (gone).
  void ForgetInsertNotice(bool whole);
  void Remove(TComponent* component);
  void NotifyAll(TComponent* component, TOperation operation);
  void ClearReading();
  void RunLoaded();

  TComponent* owner_ = nullptr;
  String name_;
  intptr_t tag_ = 0;
  bool subComponent_ = false;
  // Made with TAnnounceWhenBuilt outside a new-expression, not yet told of.
  bool announcePending_ = false;
  // Made outside a new-expression, its construction not yet ended.
  bool constructionPending_ = false;
  TComponentState state_ = 0;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
};

// Registry of component classes by name (compared without regard to case).
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;
// Raises EComponentError "Class %s already registered" for a second class of
// the same name.
void RegisterComponentClass(const String& className, TComponentFactory factory);
void UnregisterComponentClass(const String& className);
// Returns an empty function when absent.
TComponentFactory FindComponentClass(std::string_view className);
// Raises EComponentError "Class %s not found" when absent.
TComponentFactory GetComponentClass(std::string_view className);
