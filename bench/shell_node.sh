#!/usr/bin/env bash
# Builds the Windows preset and times, under Wine, each shell call the
# shell views make for their items (bench/shell_node_bench.cpp): over a
# node of 500 folders and a folder of 10,000 files, with the whole opening
# of the node in a shell tree view and a plain native tree's inserts beside
# it. Prints the machine load before and after. Outside CI.
# Argument: the number of turns (default 5).
. "$(dirname "$0")/common.bash"
bench_build windows shell_node_bench
build="$BUILD_DIR/windows"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
cmake/wine-run.sh "$build" "$build/tests/shell/shell_node_bench.exe" "${1:-5}"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
