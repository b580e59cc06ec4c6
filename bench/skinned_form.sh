#!/usr/bin/env bash
# Builds the Windows preset and times full repaints of the wizard's main
# window under Wine, skinned against unskinned in alternating rounds, for
# each page (outside CI); medians.
# Argument: repaints per page and look (default 200).
. "$(dirname "$0")/common.bash"
bench_build windows skinned_form_bench
build="$BUILD_DIR/windows"
/usr/bin/time -f "whole process: %e s, %M KiB" cmake/wine-run.sh "$build" "$build/tests/skins/skinned_form_bench.exe" "${1:-200}"
