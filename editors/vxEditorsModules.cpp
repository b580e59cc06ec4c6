/*
 * Lists the editors' modules, each by name with its initialize and finalize routines, and defines
 * the two routines of the core editor module. Its initialization installs the wheel cursor,
 * registers the style, controller, repository and properties classes, and creates one unowned
 * style controller that becomes both the default edit style controller and the default style
 * controller; its finalization clears both defaults and destroys that controller.
 */
#include "editors/vxEditorsModules.h"

#include "editors/vxCheckBox.h"
#include "editors/vxComboBox.h"
#include "editors/vxDataConsts.h"
#include "editors/vxDataStorage.h"
#include "editors/vxDateUtils.h"
#include "editors/vxEdit.h"
#include "editors/vxEditConsts.h"
#include "editors/vxEditPaint.h"
#include "editors/vxEditStyles.h"
#include "editors/vxExtEditConsts.h"
#include "editors/vxFilterConsts.h"
#include "editors/vxFilterControlStrs.h"
#include "editors/vxFormats.h"
#include "editors/vxLibraryStrs.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxTextEditProperties.h"
#include "foundation/vxContainer.h"

namespace {

// The controller has no owner: the module frees it.
void vxEditInitialize() {
  // Skipped when there is no Screen object; the cursor is loaded by name from the running module's
  // resources.
  if (Screen) Screen->SetCursors(crvxEditMouseWheel, LoadCursorA(GetModuleHandleA(nullptr), "VXEDIT_MOUSEWHEEL"));
  RegisterPersistentClasses(
      {TvxEditStyleClass(), TvxEditStyleControllerClass(), TvxEditRepositoryClass(), TvxEditRepositoryItemClass(),
       TvxCustomEditProperties::ClassInfo(), TvxCustomEditPropertiesValuesClass()});
  // One controller is stored under two defaults, so both must be cleared before it is freed.
  vxSetDefaultEditStyleController(new TvxEditStyleController(nullptr));
  vxSetDefaultStyleController(vxDefaultEditStyleController());
}

void vxEditFinalize() {
  // Held in a unique_ptr, the controller is deleted only when the function returns, after both
  // defaults below are cleared, so neither refers to it while it is destroyed.
  std::unique_ptr<TvxStyleController> controller(vxDefaultEditStyleController());
  vxSetDefaultStyleController(nullptr);
  vxSetDefaultEditStyleController(nullptr);
  UnregisterPersistentClass(TvxEditStyleClass());
  UnregisterPersistentClass(TvxEditStyleControllerClass());
  UnregisterPersistentClass(TvxEditRepositoryClass());
  UnregisterPersistentClass(TvxEditRepositoryItemClass());
}

}  // namespace

const std::vector<TvxModule>& vxEditorsModules() {
  // A function-local static: built once on the first call, even with concurrent first calls, and
  // returned by reference after, so every caller shares one list.
  static const std::vector<TvxModule> modules = {
      {"vxFilterConsts", vxFilterConstsInitialize, vxFilterConstsFinalize},
      {"vxDataConsts", vxDataConstsInitialize, vxDataConstsFinalize},
      {"vxEditConsts", vxEditConstsInitialize, vxEditConstsFinalize},
      {"vxLibraryStrs", vxLibraryStrsInitialize, vxLibraryStrsFinalize},
      {"vxFilterControlStrs", vxFilterControlStrsInitialize, vxFilterControlStrsFinalize},
      {"vxExtEditConsts", vxExtEditConstsInitialize, vxExtEditConstsFinalize},
      {"vxDateUtils", vxDateUtilsInitialize, vxDateUtilsFinalize},
      {"vxFormats", vxFormatsInitialize, vxFormatsFinalize},
      {"vxEdit", vxEditInitialize, vxEditFinalize},
      {"vxTextEdit", vxTextEditInitialize, vxTextEditFinalize},
      {"vxMaskEdit", vxMaskEditInitialization, vxMaskEditFinalization},
      {"vxCheckBox", vxCheckBoxModuleInitialize, vxCheckBoxModuleFinalize},
      {"vxDropDownEdit", vxDropDownEditorsInitialize, vxDropDownEditorsFinalize},
      {"vxDataStorage", vxDataStorageInitialize, vxDataStorageFinalize},
      {"vxEditPaint", vxBrushCacheModuleInitialize, vxBrushCacheModuleFinalize},
  };
  return modules;
}
