/*
 * Keeps the table of the extended editors' modules, each entry a name with the function that
 * starts it and the one that stops it. The table is built on the first call and the same vector is
 * returned by reference on every call. Because of this, starting and stopping walk the same
 * entries.
 */
#include "editors_ext/vxEditorsExtModules.h"

#include "editors_ext/vxBlobEdit.h"
#include "editors_ext/vxButtonEdit.h"
#include "editors_ext/vxCalc.h"
#include "editors_ext/vxCurrencyEdit.h"
#include "editors_ext/vxDateEdit.h"
#include "editors_ext/vxHyperLinkEdit.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxImageComboBox.h"
#include "editors_ext/vxMRUEdit.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRadioGroup.h"
#include "editors_ext/vxRichEdit.h"
#include "editors_ext/vxSpinEdit.h"
#include "editors_ext/vxTimeEdit.h"

const std::vector<TvxModule>& vxEditorsExtModules() {
  // A function-local static is built once, safely even across threads, and lives until exit, so
  // the reference returned below never dangles.
  static const std::vector<TvxModule> modules = {
      {"vxMemo", vxMemoInitialize, vxMemoFinalize},
      {"vxRichEdit", vxRichEditInitialize, vxRichEditFinalize},
      {"vxImage", vxImageInitialize, vxImageFinalize},
      {"vxBlobEdit", vxBlobEditInitialize, vxBlobEditFinalize},
      {"vxCurrencyEdit", vxCurrencyEditInitialize, vxCurrencyEditFinalize},
      {"vxHyperLinkEdit", vxHyperLinkEditInitialize, vxHyperLinkEditFinalize},
      {"vxImageComboBox", vxImageComboBoxInitialize, vxImageComboBoxFinalize},
      {"vxMRUEdit", vxMRUEditInitialize, vxMRUEditFinalize},
      {"vxRadioGroup", vxRegisterRadioGroup, vxUnregisterRadioGroup},
      {"vxButtonEdit", vxButtonEditInitialize, vxButtonEditFinalize},
      {"vxSpinEdit", vxSpinEditInitialize, vxSpinEditFinalize},
      {"vxCalcEdit", vxCalcEditInitialize, vxCalcEditFinalize},
      {"vxTimeEdit", vxTimeEditInitialize, vxTimeEditFinalize},
      {"vxDateEdit", vxDateEditInitialize, vxDateEditFinalize},
  };
  // Callers get a const reference and cannot change the entries.
  return modules;
}
