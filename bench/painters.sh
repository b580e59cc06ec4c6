#!/usr/bin/env bash
# Builds the Windows preset and times the standard painter against the
# system's frame-control drawing of the same elements under Wine (outside
# CI). Argument: draws per element (default 10000).
. "$(dirname "$0")/common.bash"
bench_build windows painters_bench
build="$BUILD_DIR/windows"
/usr/bin/time -f "whole process: %e s, %M KiB" cmake/wine-run.sh "$build" "$build/tests/foundation/painters_bench.exe" "${1:-10000}"
