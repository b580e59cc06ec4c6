#!/usr/bin/env bash
# Builds the host preset and times the mask engine per typed character: a
# date and time mask typed with auto-complete, and patterns that make
# backtracking matchers exponential, at two text lengths (outside CI).
# Argument: rounds (default 11).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset host >/dev/null
cmake --build --preset host --target edit_mask_bench -j4
"$root/build/host/bench/edit_mask_bench" "${1:-11}"
