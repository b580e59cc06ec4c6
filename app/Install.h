// The pieces of the installation that the parameters page runs in order:
// the product folder's names, the user's data kept aside, the yearly
// exercise file, the registry values and the program's DLL search. The
// shortcuts are in Shortcuts.h.
#pragma once

#include "platform/DateTime.h"
#include "platform/Text.h"
#include "platform/Variant.h"

namespace install {

// The installation package, looked up in the current folder, and its
// password.
extern const char kPackageName[];
extern const char kPackagePassword[];
// The configuration database inside the product folder and its password.
extern const char kConfigDatabaseName[];
extern const char kConfigDatabasePassword[];

struct ProductPaths {
  // The folder files are written to: the chosen folder, a backslash and
  // "MERVALDO\Quillor_Pro". A chosen drive root ("D:\") gives a doubled
  // separator, which the file system takes.
  String Product;
  // The same folder as stored in the database and the registry: no
  // doubled separator.
  String Stored;
};
ProductPaths PathsFor(const String& chosenFolder);

// True when the folder already holds an installation of the product.
bool InstallationExists(const String& productFolder);

// The installation's own folders below the product folder, as the
// configuration rows name them: the user's backups and the exported files.
extern const char kBackUpFolder[];
extern const char kExportFolder[];

// True when the folder holds the user's data file of an earlier
// installation, which KeepUserData copies aside.
bool HasUserData(const String& productFolder);

// The user's data file of an earlier installation, which the package's
// empty copy replaces, is first copied to the BackUp folder under a name
// that carries the date and time (never over an earlier copy). Returns the
// copy's name, or an empty text when there was no such file. Throws when
// the copy cannot be made, so that nothing of the user's is replaced.
String KeepUserData(const String& productFolder, TDateTime now);

// Every entry of the package, whatever its attributes.
constexpr int kPackageSearchAttr = 10431;

// The message of a package missing from the current folder.
extern const char kNoPackageText[];
// The caption of every message that stops or refuses the installation.
extern const char kInstallErrorCaption[];


// Renames "Ex_Data\DBEx_20xx.FDB" to the year's name and deletes the
// template once the year's file is there. An earlier installation's yearly
// file of that year is kept.
void MakeYearlyFile(const String& productFolder, int year);

// Records the installation under HKEY_LOCAL_MACHINE in the 32-bit view,
// where the 32-bit product reads it. False, silently, when the key cannot
// be opened (no right to write there).
bool WriteRegistryValues(const String& storedPath);

// Libraries the program loads by name at run time come from the system
// folder only, never from the folder the package was started from.
void RestrictDllSearchToSystemFolder();

}  // namespace install
