/*
 * Lists the foundation's modules with their start and stop functions in one fixed order, and runs
 * such a list. Starting goes first to last, stopping goes last to first, so each module is stopped
 * before the modules it was started after. If a module throws while starting, the modules already
 * started are stopped before the exception moves on. The list is built on the first call, and that
 * same vector is returned every time.
 */
#include "foundation/vxModules.h"

#include "foundation/vdCore.h"
#include "foundation/vdGDIPlusClasses.h"
#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vdOffice11.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxButtons.h"
#include "foundation/vxClasses.h"
#include "foundation/vxContainer.h"
#include "foundation/vxControls.h"
#include "foundation/vxDrawTextUtils.h"
#include "foundation/vxDWMApi.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxImageList.h"
#include "foundation/vxLookAndFeelPainters.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxScrollBar.h"

const std::vector<TvxModule>& vxFoundationModules() {
  // A function-local static, built once on first use and kept until the program exits. The order
  // of the entries is the start order.
  static const std::vector<TvxModule> modules = {
      {"vdCore", vdCoreInitialize, vdCoreFinalize},
      {"vxClasses", vxClassesInitialize, vxClassesFinalize},
      {"vxGeometry", vxGeometryInitialize, vxGeometryFinalize},
      {"vdGDIPlusAPI", vdGDIPlusAPIInitialize, vdGDIPlusAPIFinalize},
      {"vxDWMApi", vxDWMApiInitialize, vxDWMApiFinalize},
      {"vdUxTheme", vdUxThemeInitialize, vdUxThemeFinalize},
      {"vdThemeManager", vdThemeManagerInitialize, vdThemeManagerFinalize},
      {"vxDrawTextUtils", vxDrawTextUtilsInitialize, vxDrawTextUtilsFinalize},
      {"vxGraphics", vxGraphicsInitialize, vxGraphicsFinalize},
      {"vdGDIPlusClasses", vdGDIPlusClassesInitialize, vdGDIPlusClassesFinalize},
      {"vdOffice11", vdOffice11Initialize, vdOffice11Finalize},
      {"vxControls", vxControlsInitialize, vxControlsFinalize},
      {"vxLookAndFeels", vxLookAndFeelsInitialize, vxLookAndFeelsFinalize},
      {"vxLookAndFeelPainters", vxLookAndFeelPaintersStart, vxLookAndFeelPaintersStop},
      {"vxContainer", vxContainerInitialize, vxContainerFinalize},
      {"vxImageList", vxImageListInitialize, vxImageListFinalize},
      {"vxScrollBar", vxScrollBarInitialize, vxScrollBarFinalize},
      {"vxButtons", vxButtonsInitialize, vxButtonsFinalize},
  };
  return modules;
}

void vxStartModules(const std::vector<TvxModule>& modules) {
  for (size_t i = 0; i < modules.size(); ++i) {
    try {
      modules[i].Initialize();
    } catch (...) {
      // Stops only entries 0 to i-1, last first. Entry i threw, so its Finalize is not called. The
      // k-- > 0 form counts an unsigned index down without wrapping: with i = 0 the body never
      // runs.
      for (size_t k = i; k-- > 0;) modules[k].Finalize();
      // Rethrows the original exception unchanged.
      throw;
    }
  }
}

void vxStopModules(const std::vector<TvxModule>& modules) {
  // The same countdown: with three modules it finalizes 2, then 1, then 0. An empty list does
  // nothing.
  for (size_t i = modules.size(); i-- > 0;) modules[i].Finalize();
}
