#include "editors/vxEditorsModules.h"

#include "foundation/vxContainer.h"
#include "editors/vxDataStorage.h"
#include "editors/vxEditPaint.h"
#include "editors/vxEditStyles.h"

namespace {

// The controller has no owner: the module frees it.
void vxEditInitialize() { vxSetDefaultStyleController(new TvxEditStyleController(nullptr)); }

void vxEditFinalize() {
  std::unique_ptr<TvxStyleController> controller(vxDefaultStyleController());
  vxSetDefaultStyleController(nullptr);
}

}  // namespace

const std::vector<TvxModule>& vxEditorsModules() {
  static const std::vector<TvxModule> modules = {
      {"vxEdit", vxEditInitialize, vxEditFinalize},
      {"vxDataStorage", vxDataStorageInitialize, vxDataStorageFinalize},
      {"vxEditPaint", vxBrushCacheModuleInitialize, vxBrushCacheModuleFinalize},
  };
  return modules;
}
