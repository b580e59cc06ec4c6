/*
 * Answers the archiver's drive and file questions on POSIX systems: no drive counts as removable,
 * labels are not set, free memory comes from sysconf, and an open file gets its time and
 * permissions.
 */
#include "archive/ZipArchiverDrives.h"

#include <sys/stat.h>
#include <unistd.h>

bool ZAIsRemovableDrive(const String&) { return false; }

void ZASetVolumeLabel(const String&, const String&) {}

uint64_t ZAAvailableMemory() {
  const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  // A failed sysconf returns -1, so either count at zero or below yields 0, the "system does not
  // say" answer.
  return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

void ZASetOpenFileDetails(THandle file, int64_t modTime, int32_t permissions) {
  struct timespec times[2];
  times[0].tv_sec = time_t(modTime);
  times[0].tv_nsec = 0;
  // The access time is set to the modification time.
  times[1] = times[0];
  ::futimens(int(file), times);
  // The 0777 mask keeps only the permission bits, so set-id and sticky bits are never set.
  if (permissions >= 0) ::fchmod(int(file), mode_t(uint32_t(permissions) & 0777));
}
