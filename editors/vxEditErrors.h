// The editors' exception classes. EvxEditError is what every editor raises
// (a message only); EvxMaskEditError reports a mask that does not compile,
// its text the heading and one line per error of the pattern. Portable: the
// mask engines raise them natively too.
#pragma once

#include "foundation/vdCore.h"

QE_DECLARE_EXCEPTION(EvxEditError, EvdException);
QE_DECLARE_EXCEPTION(EvxMaskEditError, EvxEditError);
