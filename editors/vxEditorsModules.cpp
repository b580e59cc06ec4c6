#include "editors/vxEditorsModules.h"

#include "editors/vxDataConsts.h"
#include "editors/vxDateUtils.h"
#include "editors/vxEditConsts.h"
#include "editors/vxExtEditConsts.h"
#include "editors/vxFilterConsts.h"
#include "editors/vxFilterControlStrs.h"
#include "editors/vxLibraryStrs.h"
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
      {"vxFilterConsts", vxFilterConstsInitialize, vxFilterConstsFinalize},
      {"vxDataConsts", vxDataConstsInitialize, vxDataConstsFinalize},
      {"vxEditConsts", vxEditConstsInitialize, vxEditConstsFinalize},
      {"vxLibraryStrs", vxLibraryStrsInitialize, vxLibraryStrsFinalize},
      {"vxFilterControlStrs", vxFilterControlStrsInitialize, vxFilterControlStrsFinalize},
      {"vxExtEditConsts", vxExtEditConstsInitialize, vxExtEditConstsFinalize},
      {"vxDateUtils", vxDateUtilsInitialize, vxDateUtilsFinalize},
      {"vxEdit", vxEditInitialize, vxEditFinalize},
      {"vxDataStorage", vxDataStorageInitialize, vxDataStorageFinalize},
  };
  return modules;
}
