#!/usr/bin/env bash
# Builds the host preset and times the mask engine per typed character: a
# date and time mask typed with auto-complete, and patterns that make
# backtracking matchers exponential, at two text lengths (outside CI).
# Argument: rounds (default 11).
. "$(dirname "$0")/common.bash"
bench_build host edit_mask_bench
"$BUILD_DIR/host/bench/edit_mask_bench" "${1:-11}"
