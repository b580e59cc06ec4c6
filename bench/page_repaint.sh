#!/usr/bin/env bash
# Builds the Windows preset and splits the repaint of each wizard page under
# Wine (outside CI): the whole window, each of its windows alone and each
# windowless control alone, beside a plain window with as many standard
# controls and, on the welcome and agreement pages, beside the floor: the
# same windows repainted by their controls' drawing operations alone; medians of
# alternating rounds, with the load average.
# Arguments: repaints per measure and rounds (defaults 100 and 5).
. "$(dirname "$0")/common.bash"
bench_build windows page_repaint_bench
build="$BUILD_DIR/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
cmake/wine-run.sh "$build" "$build/tests/foundation/page_repaint_bench.exe" "${1:-100}" "${2:-5}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
