// Start-up and shut-down of the extended editors' modules, after the
// editors' (editors/vxEditorsModules.h) and in the same manner: each puts
// its properties class, its stream class and its filter helper in the
// registries, and takes them back when it stops.
#pragma once

#include <vector>

#include "foundation/vxModules.h"

// vxMemo, vxRichEdit, vxImage, vxBlobEdit, vxCurrencyEdit, vxHyperLinkEdit,
// vxImageComboBox, vxMRUEdit, vxRadioGroup, vxButtonEdit, vxSpinEdit,
// vxCalcEdit, vxTimeEdit, vxDateEdit.
const std::vector<TvxModule>& vxEditorsExtModules();

class TvxEditorsExtModules {
 public:
  TvxEditorsExtModules() { vxStartModules(vxEditorsExtModules()); }
  ~TvxEditorsExtModules() { vxStopModules(vxEditorsExtModules()); }
  TvxEditorsExtModules(const TvxEditorsExtModules&) = delete;
  TvxEditorsExtModules& operator=(const TvxEditorsExtModules&) = delete;
};
