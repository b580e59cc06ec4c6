// The start-up's timeline, for the start-up benchmark. The test switch
// QE_SETUP_TIMELINE names a file: each mark appends a line to it, the
// milliseconds since the process was created, the process's private bytes
// and its working set in MB, its processor time in milliseconds, the
// performance counter in milliseconds (one clock for every process, so
// that the program that launched this one reads the marks against its
// own), and what was reached. Unset, a mark costs one test of a flag.
#pragma once

namespace timeline {

void Mark(const char* what);
// Whether the marks are written.
bool On();

}  // namespace timeline
