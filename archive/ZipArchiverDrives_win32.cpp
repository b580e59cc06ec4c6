#include <windows.h>

#include "archive/ZipArchiverDrives.h"

namespace {

// "X:\" for a name that starts with a drive letter; otherwise the current
// drive (null).
String DriveRoot(const String& fileName) {
  if (fileName.size() >= 2 && fileName[1] == ':') return fileName.substr(0, 2) + "\\";
  return String();
}

const char* RootOrNull(const String& root) { return root.empty() ? nullptr : root.c_str(); }

}  // namespace

bool ZAIsRemovableDrive(const String& fileName) {
  const String root = DriveRoot(fileName);
  return GetDriveTypeA(RootOrNull(root)) == DRIVE_REMOVABLE;
}

void ZASetVolumeLabel(const String& fileName, const String& label) {
  const String root = DriveRoot(fileName);
  SetVolumeLabelA(RootOrNull(root), label.c_str());
}

uint64_t ZAAvailableMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? uint64_t(status.ullAvailPhys) : 0;
}

// Windows keeps no Unix permissions: only the time is set.
void ZASetOpenFileDetails(THandle file, int64_t modTime, int32_t) {
  // 100-nanosecond steps since 1601-01-01.
  const uint64_t ticks = uint64_t(modTime + 11644473600LL) * 10000000ULL;
  FILETIME ft;
  ft.dwLowDateTime = DWORD(ticks);
  ft.dwHighDateTime = DWORD(ticks >> 32);
  SetFileTime(reinterpret_cast<HANDLE>(file), nullptr, nullptr, &ft);
}
