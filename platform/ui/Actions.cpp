/*
 * Implements actions, their links and the list that owns them. An action keeps a vector of link
 * pointers, and each link keeps a pointer back to its action. SetAction, the destructors and
 * SetActionList keep both sides in step. A TCustomAction setter stores the value and hands it to
 * each TActionLink client. Change tells every link through OnChange. Execute and Update run the
 * action's own handler when there is one; otherwise they offer the action to the focused control
 * and the controls that contain it. A TActionList deletes its remaining actions and follows its
 * image component through free notifications.
 */
#include "platform/ui/Actions.h"

#include <algorithm>

// --- TBasicAction ------------------------------------------------------------------------

TBasicAction::~TBasicAction() {
  // The links stay with their controls, which drop them on the free
  // notification that follows.
  for (TBasicActionLink* link : clients_) link->action_ = nullptr;
  // Because each link's action_ was nulled first, a link destroyed later finds no action in
  // SetAction(nullptr) and never touches this vector.
  clients_.clear();
}

namespace {

// Offers the action to the focused control and then to each control it
// lies in, until one of them takes it.
bool OfferToTargets(TBasicAction* action, bool (IActionTarget::*offer)(TBasicAction*)) {
  // If FindControl returns no control, the loop offers the action to nothing and the result is
  // false.
  for (TControl* control = TWinControl::FindControl(GetFocus()); control; control = control->Parent())
    if (auto* target = dynamic_cast<IActionTarget*>(control); target && (target->*offer)(action)) return true;
  return false;
}

}  // namespace

bool TBasicAction::Execute() {
  // With a handler set, Execute answers true whatever the handler did, and no target is asked.
  if (!OnExecute) return OfferToTargets(this, &IActionTarget::ExecuteAction);
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  // Same rule as Execute: a set OnUpdate means true and no targets.
  if (!OnUpdate) return OfferToTargets(this, &IActionTarget::UpdateTargetAction);
  OnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  // A copy: a control may drop its link while it takes the change in.
  const std::vector<TBasicActionLink*> links = clients_;
  // The find skips a link that an earlier OnChange removed, so an object that may be gone is not
  // called.
  for (TBasicActionLink* link : links)
    if (std::find(clients_.begin(), clients_.end(), link) != clients_.end() && link->OnChange) link->OnChange(this);
}

// --- TContainedAction --------------------------------------------------------------------

TContainedAction::~TContainedAction() {
  // Leaving the list here is what lets the list's destructor loop end: each delete shrinks
  // actions_ by one.
  if (actionList_) std::erase(actionList_->actions_, this);
}

void TContainedAction::SetActionList(TActionList* list) {
  if (actionList_ == list) return;
  if (actionList_) std::erase(actionList_->actions_, this);
  actionList_ = list;
  if (list) list->actions_.push_back(this);
  // The action is appended, so Index is the last position. Links hear Change because the new list
  // may have other images.
  Change();
}

int TContainedAction::Index() const {
  if (!actionList_) return -1;
  const auto& actions = actionList_->actions_;
  // SetActionList keeps actionList_ and the vector in step, so the find succeeds. For example, the
  // third action of a list gives 2.
  return int(std::find(actions.begin(), actions.end(), this) - actions.begin());
}

// --- TCustomAction -----------------------------------------------------------------------

namespace {

// Hands one property to every link that takes properties.
template <typename Set>
void ForEachActionLink(TBasicAction* action, Set set) {
  // Only links of class TActionLink get properties; a plain TBasicActionLink hears of the action
  // only through Change.
  for (int i = 0; i < action->ClientCount(); ++i)
    if (auto* link = dynamic_cast<TActionLink*>(action->Clients(i))) set(link);
}

}  // namespace

bool TCustomAction::Execute() {
  // Update runs first so that OnUpdate can disable the action before the enabled test.
  Update();
  if (!enabled_) return false;
  // Outside a group, AutoCheck flips. Inside a group it only checks. With GroupIndex 2 and Checked
  // true, the condition is false and the action stays checked.
  if (autoCheck_ && (!checked_ || groupIndex_ == 0)) SetChecked(!checked_);
  return TBasicAction::Execute();
}

void TCustomAction::SetCaption(const String& value) {
  if (caption_ == value) return;
  caption_ = value;
  ForEachActionLink(this, [&](TActionLink* link) { link->SetCaption(value); });
}

void TCustomAction::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  // The others in the group are unchecked before this action's links show the check.
  if (value) UncheckGroup();
  ForEachActionLink(this, [&](TActionLink* link) { link->SetChecked(value); });
}

void TCustomAction::UncheckGroup() {
  if (groupIndex_ <= 0 || !ActionList()) return;
  TActionList* list = ActionList();
  for (int i = 0; i < list->ActionCount(); ++i) {
    auto* other = dynamic_cast<TCustomAction*>(list->Actions(i));
    // SetChecked(false) never calls UncheckGroup again, so this does not recurse. Only actions in
    // the same list are compared.
    if (other && other != this && other->groupIndex_ == groupIndex_) other->SetChecked(false);
  }
}

void TCustomAction::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  ForEachActionLink(this, [&](TActionLink* link) { link->SetEnabled(value); });
}

void TCustomAction::SetHint(const String& value) {
  if (hint_ == value) return;
  hint_ = value;
  ForEachActionLink(this, [&](TActionLink* link) { link->SetHint(value); });
}

void TCustomAction::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  ForEachActionLink(this, [&](TActionLink* link) { link->SetImageIndex(value); });
}

void TCustomAction::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  ForEachActionLink(this, [&](TActionLink* link) { link->SetVisible(value); });
}

void TCustomAction::SetGroupIndex(int value) {
  if (groupIndex_ == value) return;
  groupIndex_ = value;
  // Joining a new group while checked unchecks that group's other members, so at most one of them
  // stays checked.
  if (checked_) UncheckGroup();
}

// --- TActionList -------------------------------------------------------------------------

TActionList::~TActionList() {
  // Stops the image component's free notifications before the list goes, so the list is not told
  // about a component it no longer watches.
  SetImages(nullptr);
  // The list is the actions' owner: each leaves the list as it goes.
  while (!actions_.empty()) delete actions_.back();
}

void TActionList::SetImages(TComponent* images) {
  if (images_ == images) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = images;
  if (images_) images_->FreeNotification(this);
  ImagesChanged();
}

void TActionList::ImagesChanged() {
  if (IsDestroying()) return;
  // Iterates over a copy so that a Change handler that alters the list does not invalidate the
  // loop.
  for (TContainedAction* action : std::vector<TContainedAction*>(actions_)) action->Change();
}

void TActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == images_) {
    // The image component is being freed, so the pointer is cleared without
    // RemoveFreeNotification. The actions then hear that the images changed.
    images_ = nullptr;
    ImagesChanged();
  }
}

// --- TBasicActionLink --------------------------------------------------------------------

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

void TBasicActionLink::SetAction(TBasicAction* action) {
  // The early return keeps a link from appearing twice in clients_.
  if (action_ == action) return;
  if (action_) std::erase(action_->clients_, this);
  action_ = action;
  if (action_) action_->clients_.push_back(this);
}

// Without an action the result is false, and the action is not called.
bool TBasicActionLink::Execute() { return action_ && action_->Execute(); }

bool TBasicActionLink::Update() { return action_ && action_->Update(); }
