// What the archiver asks of the drive that holds a volume: whether it is
// removable, and giving a spanned disk its label. Elsewhere than on Windows
// no drive counts as removable and labels are not set. And what it asks of
// the machine: the memory free for decoding, and the time and permissions
// of a file it extracted, set through the open file.
#pragma once

#include <cstdint>

#include "platform/OsFiles.h"
#include "platform/Text.h"

bool ZAIsRemovableDrive(const String& fileName);
// Failures are ignored: a label only helps a person sort the disks.
void ZASetVolumeLabel(const String& fileName, const String& label);
// The physical memory free for use now, in bytes; 0 when the system does
// not say.
uint64_t ZAAvailableMemory();
// Gives a file open for writing its modification time (seconds since
// 1970-01-01 UTC; the access time too, where the system keeps one) and,
// where the system keeps them and permissions is not -1, its Unix
// permission bits. Failures are ignored, as for a file named.
void ZASetOpenFileDetails(THandle file, int64_t modTime, int32_t permissions);
