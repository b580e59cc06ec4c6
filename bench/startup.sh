#!/usr/bin/env bash
# The setup program's start under Wine (outside CI): launch to the painted
# welcome page against the sum of the splash's own waits and against the
# floor (a program making the splash's own steps alone, in alternating
# starts) and against a second floor that adds the steps the program's
# modules and forms are bound to make, the same start with the waits off, the memory held at the welcome page, and whole
# repaints of each page sent from another process, beside those of a plain
# window with as many standard controls. One start of the program and one
# of the text editor, before the measured ones, warm Wine and the disk
# cache and are not counted.
#   bench/startup.sh [STARTS] [REPAINTS]   (defaults 3 and 200)
. "$(dirname "$0")/common.bash"
bench_build windows Setup startup_bench
build="$BUILD_DIR/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
QE_WINE_DESKTOP=1 QE_BINARY_DIR="$build" cmake/wine-run.sh "$build" "$build/tests/app/startup_bench.exe" "${1:-3}" "${2:-200}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
