// What an in-place editor keeps between its activations. Files:
// vxEditData.cpp.
#pragma once

#include <memory>

#include "foundation/vxClasses.h"

class TvxCustomEdit;

// What an in-place editor remembers between its activations, owned by the
// hosting control. It starts cleared; a host that wants the editor to
// forget clears it again. When the edit goes, it forgets the edit.
class TvxCustomEditData {
 public:
  explicit TvxCustomEditData(TvxCustomEdit* edit);
  virtual ~TvxCustomEditData();
  TvxCustomEditData(const TvxCustomEditData&) = delete;
  TvxCustomEditData& operator=(const TvxCustomEditData&) = delete;
  bool Cleared() const { return cleared_; }
  void SetCleared(bool value) { cleared_ = value; }
  TvxCustomEdit* Edit() const { return edit_; }
  // Cleared, and the edit (while it exists) is told.
  void MarkCleared();

 private:
  void HandleEditFreed(TComponent* component);

  bool cleared_ = false;
  TvxCustomEdit* edit_;
  std::unique_ptr<TvxFreeNotificator> freeNotificator_;
};
