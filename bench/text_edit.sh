#!/usr/bin/env bash
# Builds the Windows preset and times typing into a text editor, a date mask
# and a memo against the system's own controls under Wine (outside CI).
# Arguments: characters (default 1000) and rounds (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target text_edit_bench -j4
build="$root/build/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
cmake/wine-run.sh "$build" "$build/tests/editors/text_edit_bench.exe" "${1:-1000}" "${2:-5}"
