#include "archive/ZipArchiverDrives.h"

#include <unistd.h>

bool ZAIsRemovableDrive(const String&) { return false; }

void ZASetVolumeLabel(const String&, const String&) {}

uint64_t ZAAvailableMemory() {
  const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}
