// A data binding that takes every action offered to it, as a binding to a
// data set takes the data set's actions: the editors' tests of action
// forwarding use it.
#pragma once

#include <vector>

#include "editors/vxEdit.h"

class TActionTakingBinding : public TvxEditDataBinding {
 public:
  using TvxEditDataBinding::TvxEditDataBinding;
  bool ExecuteControlAction(TBasicAction* action) override {
    executed.push_back(action);
    return true;
  }
  bool UpdateControlAction(TBasicAction* action) override {
    updated.push_back(action);
    return true;
  }
  std::vector<TBasicAction*> executed, updated;
};
