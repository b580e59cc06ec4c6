#!/usr/bin/env bash
# Builds the Windows preset and times typing into a text editor against the
# system's EDIT under Wine (outside CI). Argument: characters (default 1000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target text_edit_bench -j4
build="$root/build/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
cmake/wine-run.sh "$build" "$build/tests/editors/text_edit_bench.exe" "${1:-1000}"
