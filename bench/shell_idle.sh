#!/usr/bin/env bash
# Builds the Windows preset and measures, under Wine, what programs cost
# while idle: the processor time and context switches a second of the
# setup program at each wizard page and of a shell list view 10 s after it
# loaded 10,000 files, beside Wine's text editor idle in the same Wine,
# read from the Linux /proc of each Wine process and of the Wine server
# over 10 s (outside CI): the processor time is the program's and the
# server's together.
# Argument: the number of turns (default 3); the medians count.
. "$(dirname "$0")/common.bash"
bench_build windows shell_idle_bench
build="$BUILD_DIR/windows"
QE_BINARY_DIR="$build" cmake/wine-run.sh "$build" "$build/tests/shell/shell_idle_bench.exe" "${1:-3}"
