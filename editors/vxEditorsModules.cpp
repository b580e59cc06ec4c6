#include "editors/vxEditorsModules.h"

#include "foundation/vxContainer.h"
#include "editors/vxDataStorage.h"

namespace {

// The controller has no owner: the module frees it.
void vxEditInitialize() { vxSetDefaultStyleController(new TvxStyleController(nullptr)); }

void vxEditFinalize() {
  std::unique_ptr<TvxStyleController> controller(vxDefaultStyleController());
  vxSetDefaultStyleController(nullptr);
}

}  // namespace

const std::vector<TvxModule>& vxEditorsModules() {
  static const std::vector<TvxModule> modules = {
      {"vxEdit", vxEditInitialize, vxEditFinalize},
      {"vxDataStorage", vxDataStorageInitialize, vxDataStorageFinalize},
  };
  return modules;
}
