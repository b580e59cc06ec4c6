// The state an in-place editor keeps between its activations.
#include "editors/vxEdit.h"

// Watches the edit so its freeing nulls edit_; the starting clear reaches the edit, which acts on
// it only once ActivateInplace makes this data its current one.
TvxCustomEditData::TvxCustomEditData(TvxCustomEdit* edit)
    : edit_(edit), freeNotificator_(std::make_unique<TvxFreeNotificator>(nullptr)) {
  freeNotificator_->OnFreeNotification = [this](TComponent* component) { HandleEditFreed(component); };
  if (edit_) freeNotificator_->Subscribe(edit_);
  MarkCleared();
}

TvxCustomEditData::~TvxCustomEditData() {
  if (edit_) freeNotificator_->Unsubscribe(edit_);
}

void TvxCustomEditData::MarkCleared() {
  cleared_ = true;
  if (edit_) edit_->CheckEditDataCleared(this);
}

// Freeing of any other component leaves edit_ alone.
void TvxCustomEditData::HandleEditFreed(TComponent* component) {
  if (component == edit_) edit_ = nullptr;
}
