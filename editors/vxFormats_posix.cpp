// Away from Windows nothing broadcasts locale or clock changes: the
// controller keeps no window.
#include "editors/vxFormats.h"

void TvxFormatController::AllocateWindow() {}
void TvxFormatController::DeallocateWindow() {}
