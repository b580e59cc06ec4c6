/*
 * Defines the library's translatable resource strings, each with its built-in English text, and a
 * table that pairs each one with its name. vxLibraryStrsInitialize registers that table under the
 * group "BaseLibrary", and vxLibraryStrsFinalize unregisters the same group, so the two run as a
 * pair with initialize first.
 */
#include "editors/vxLibraryStrs.h"

#include "editors/vxEditConsts.h"

// The %s in these messages is filled with one argument when the text is formatted.
TvdResourceString svxCantCreateRegistryKey("Can't create the registry key: \\%s");
TvdResourceString svxCantOpenRegistryKey("Can't open the registry key: \\%s");
TvdResourceString svxErrorStoreObject("Error store %s object");
TvdResourceString svxConverterCantCreateStyleRepository("Can't create the Style Repository");
// Date words follow: relative days, weekdays, ordinals, "bom", "eom" and "now"; they are
// translatable like the messages above.
TvdResourceString vxSDateToday("today");
TvdResourceString vxSDateYesterday("yesterday");
TvdResourceString vxSDateTomorrow("tomorrow");
TvdResourceString vxSDateSunday("Sunday");
TvdResourceString vxSDateMonday("Monday");
TvdResourceString vxSDateTuesday("Tuesday");
TvdResourceString vxSDateWednesday("Wednesday");
TvdResourceString vxSDateThursday("Thursday");
TvdResourceString vxSDateFriday("Friday");
TvdResourceString vxSDateSaturday("Saturday");
TvdResourceString vxSDateFirst("first");
TvdResourceString vxSDateSecond("second");
TvdResourceString vxSDateThird("third");
TvdResourceString vxSDateFourth("fourth");
TvdResourceString vxSDateFifth("fifth");
TvdResourceString vxSDateSixth("sixth");
TvdResourceString vxSDateSeventh("seventh");
TvdResourceString vxSDateBOM("bom");
TvdResourceString vxSDateEOM("eom");
TvdResourceString vxSDateNow("now");

namespace {

// Both the register and the unregister call receive this same variable, so unregistration sees
// whatever registration left in it.
int libraryStrsStartCount = 0;

// Each entry's name matches its variable's name; a string that is declared but missing here is not
// registered.
const TvxResStringEntry kLibraryStrs[] = {
    {"svxCantCreateRegistryKey", &svxCantCreateRegistryKey},
    {"svxCantOpenRegistryKey", &svxCantOpenRegistryKey},
    {"svxErrorStoreObject", &svxErrorStoreObject},
    {"svxConverterCantCreateStyleRepository", &svxConverterCantCreateStyleRepository},
    {"vxSDateToday", &vxSDateToday},
    {"vxSDateYesterday", &vxSDateYesterday},
    {"vxSDateTomorrow", &vxSDateTomorrow},
    {"vxSDateSunday", &vxSDateSunday},
    {"vxSDateMonday", &vxSDateMonday},
    {"vxSDateTuesday", &vxSDateTuesday},
    {"vxSDateWednesday", &vxSDateWednesday},
    {"vxSDateThursday", &vxSDateThursday},
    {"vxSDateFriday", &vxSDateFriday},
    {"vxSDateSaturday", &vxSDateSaturday},
    {"vxSDateFirst", &vxSDateFirst},
    {"vxSDateSecond", &vxSDateSecond},
    {"vxSDateThird", &vxSDateThird},
    {"vxSDateFourth", &vxSDateFourth},
    {"vxSDateFifth", &vxSDateFifth},
    {"vxSDateSixth", &vxSDateSixth},
    {"vxSDateSeventh", &vxSDateSeventh},
    {"vxSDateBOM", &vxSDateBOM},
    {"vxSDateEOM", &vxSDateEOM},
    {"vxSDateNow", &vxSDateNow},
};

}  // namespace

void vxLibraryStrsInitialize() { vxRegisterResStrings(libraryStrsStartCount, "BaseLibrary", kLibraryStrs); }

void vxLibraryStrsFinalize() { vxUnregisterResStrings(libraryStrsStartCount, "BaseLibrary"); }
