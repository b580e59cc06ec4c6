// Start-up and shut-down of the editor framework's modules, after the
// foundation's (vxModules.h) and in the same manner: the program starts
// them once before it makes its first editor and stops them when it ends.
#pragma once

#include <vector>

#include "foundation/vxModules.h"

// The six resource-string modules (vxFilterConsts, vxDataConsts,
// vxEditConsts, vxLibraryStrs, vxFilterControlStrs, vxExtEditConsts), the
// calendar tables' cache (vxDateUtils), then vxEdit (the editors' default style controller, which every root
// container style falls back to).
const std::vector<TvxModule>& vxEditorsModules();

class TvxEditorsModules {
 public:
  TvxEditorsModules() { vxStartModules(vxEditorsModules()); }
  ~TvxEditorsModules() { vxStopModules(vxEditorsModules()); }
  TvxEditorsModules(const TvxEditorsModules&) = delete;
  TvxEditorsModules& operator=(const TvxEditorsModules&) = delete;
};
