#!/usr/bin/env bash
# The setup program's start under Wine (outside CI): launch to the painted
# welcome page against the sum of the splash's own waits, the same start
# with the waits off, the memory held at the welcome page, and whole
# repaints of each page sent from another process, beside those of a plain
# window with as many standard controls.
#   bench/startup.sh [STARTS] [REPAINTS]   (defaults 3 and 200)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows -j3 --target Setup startup_bench
build="$root/build/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
QE_WINE_DESKTOP=1 QE_BINARY_DIR="$build" cmake/wine-run.sh "$build" "$build/tests/app/startup_bench.exe" "${1:-3}" "${2:-200}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
