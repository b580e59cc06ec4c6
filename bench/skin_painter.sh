#!/usr/bin/env bash
# Builds the Windows preset and times, under Wine, the start-up
# registration of the 32 skins and the first use of Black, cold and warm,
# and a push button painted with the Black skin against the standard
# painter, alternating (outside CI). Argument: draws per
# painter (default 5000).
. "$(dirname "$0")/common.bash"
bench_build windows skin_painter_bench
build="$BUILD_DIR/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -f "whole process: %e s, %M KiB" cmake/wine-run.sh "$build" "$build/tests/skins/skin_painter_bench.exe" "${1:-5000}"
