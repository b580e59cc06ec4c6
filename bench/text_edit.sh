#!/usr/bin/env bash
# Builds the Windows preset and times typing into a text editor, a date mask
# and a memo against the system's own controls under Wine (outside CI).
# Arguments: characters (default 1000) and rounds (default 5); or "keys",
# then keys (default 200), rounds (default 5) and the milliseconds between
# keys (default 20): the text editor and the date mask, each beside an
# EDIT, typed real keys through the X server, their processor time compared
# (bench/text_edit_keys.py).
. "$(dirname "$0")/common.bash"
bench_build windows text_edit_bench
build="$BUILD_DIR/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
QE_SOURCE_DIR=$root cmake/wine-run.sh "$build" "$build/tests/editors/text_edit_bench.exe" "$@"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
