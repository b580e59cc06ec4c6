/*
 * Holds the steps of the installation. PathsFor derives the product folder from the chosen one.
 * InstallationExists and HasUserData inspect that folder, and KeepUserData copies the user's data
 * file to a uniquely named backup before anything replaces it. MakeYearlyFile turns the package's
 * template into the current year's file, WriteRegistryValues records the stored path, and
 * RestrictDllSearchToSystemFolder narrows run-time library loading.
 */
#include "app/Install.h"

#include <windows.h>

#include "platform/Numbers.h"
#include "platform/OsFiles.h"
#include "platform/ui/Registry.h"

namespace install {

const char kPackageName[] = "qelpkg_Quillor_Pro_5.8_B1_05-11-2021.qep";
const char kPackagePassword[] = "pelurok";
const char kConfigDatabaseName[] = "scg.qec";
const char kConfigDatabasePassword[] = "vorel";
const char kNoPackageText[] =
    "Attention, le package fichiers d'installation n'existe pas. Veuillez SVP contacter le support technique.";
const char kInstallErrorCaption[] = "Erreur d'installation";

namespace {

const char kProductSubfolder[] = "MERVALDO\\Quillor_Pro";
const char kYearlyTemplate[] = "\\Ex_Data\\DBEx_20xx.FDB";
const char kRegistryKey[] = "\\SOFTWARE\\Software MERVALDO\\";
// The user's work file, which the package brings empty, and the start of
// its dated copies' names.
const char kUserDataFile[] = "\\Common\\WrkData.FDB";
const char kUserDataCopyStem[] = "WrkData_";

}  // namespace

ProductPaths PathsFor(const String& chosenFolder) {
  ProductPaths paths;
  paths.Product = chosenFolder + "\\" + kProductSubfolder;
  // An empty chosen folder gives a Stored path that starts with "\MERVALDO".
  const bool endsWithDelimiter = !chosenFolder.empty() && chosenFolder.back() == '\\';
  paths.Stored = chosenFolder + (endsWithDelimiter ? "" : "\\") + kProductSubfolder;
  return paths;
}

bool InstallationExists(const String& productFolder) {
  // Any one of the three files counts, and the loop returns at the first one found.
  for (const char* name : {"\\Quillor.exe", "\\scg.qec", kUserDataFile})
    if (os::FileExists(productFolder + name)) return true;
  return false;
}

const char kBackUpFolder[] = "BackUp";
const char kExportFolder[] = "Files_Export";

bool HasUserData(const String& productFolder) { return os::FileExists(productFolder + kUserDataFile); }

String KeepUserData(const String& productFolder, TDateTime now) {
  if (!HasUserData(productFolder)) return "";
  const String data = productFolder + kUserDataFile;
  const String folder = productFolder + "\\" + kBackUpFolder;
  // It throws before any copy is attempted, so the data file is left untouched.
  if (!os::ForceDirectories(folder)) throw Exception("no backup folder: " + folder);
  // Two runs in one second (or a clock set back) must not lose the first
  // copy: a number follows the date until the name is free.
  const String stem = folder + "\\" + kUserDataCopyStem + FormatDateTime("yyyy-mm-dd_hhnnss", now);
  String copy = stem + ".FDB";
  // If the dated name is taken, "_2" is tried, then "_3", and so on until a name does not exist.
  for (int n = 2; os::FileExists(copy); ++n) copy = stem + "_" + IntToStr(n) + ".FDB";
  // With TRUE, the copy fails rather than overwrite an existing file. A partial copy is removed
  // before throwing.
  if (!CopyFileA(data.c_str(), copy.c_str(), TRUE)) {
    os::RemoveFile(copy);
    throw Exception("no backup of " + data);
  }
  return copy;
}

void MakeYearlyFile(const String& productFolder, int year) {
  const String templateName = productFolder + kYearlyTemplate;
  const String yearlyName = productFolder + "\\Ex_Data\\DBEx_" + IntToStr(year) + ".FDB";
  // If the rename fails and no yearly file exists, the template is left in place.
  os::RenameFile(templateName, yearlyName);
  if (os::FileExists(yearlyName)) os::RemoveFile(templateName);
}

bool WriteRegistryValues(const String& storedPath) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  registry.SetUse32BitView(true);
  // The true argument creates the key when it does not exist yet.
  if (!registry.OpenKey(kRegistryKey, true)) return false;
  registry.WriteString("ZLTR Application", "Quillor_Pro");
  registry.WriteString("ZLTR Version", "5.8");
  registry.WriteString("ZLTR Build", "1");
  registry.WriteString("ZLTR Path", storedPath);
  registry.CloseKey();
  return true;
}

void RestrictDllSearchToSystemFolder() {
  // An empty text removes the current folder from the search order used by LoadLibrary.
  SetDllDirectoryA("");
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace install
