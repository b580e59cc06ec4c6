#!/usr/bin/env bash
# Builds the Windows preset and times an editor with three buttons (a hover
# recalculation and a full paint) against the system's EDIT under Wine
# (outside CI). Argument: full paints and hover moves (default 1000).
. "$(dirname "$0")/common.bash"
bench_build windows edit_view_bench
build="$BUILD_DIR/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -f "whole process: %e s, %M KiB" cmake/wine-run.sh "$build" "$build/tests/editors/edit_view_bench.exe" "${1:-1000}"
