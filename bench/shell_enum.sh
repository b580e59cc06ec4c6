#!/usr/bin/env bash
# Builds the Windows preset and times a shell item producer's enumeration
# and sorting of a 10,000-file folder against a plain IShellFolder
# enumeration of the same folder under Wine (outside CI). Prints the
# machine load, both times, the ratio, the range of the turns' ratios and
# the whole process's time.
# Arguments: the number of files (default 10000), the number of turns
# (default 11).
. "$(dirname "$0")/common.bash"
bench_build windows shell_enum_bench
build="$BUILD_DIR/windows"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -f "whole process (Wine start included): %e s, %M KiB" \
  cmake/wine-run.sh "$build" "$build/tests/shell/shell_enum_bench.exe" "${1:-10000}" "${2:-11}"
