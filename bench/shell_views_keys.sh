#!/usr/bin/env bash
# Runs, under Wine, Down pressed from outside every 50 ms in the shell views
# (bench/shell_views_keys_bench.cpp): in the list of 10,000 files, and in a
# tree linked to the list over a node of 500 folders, each key's wait until
# the view has handled it against a floor making the same steps, in
# alternating order, with the load average. The program runs on cores 2
# and 3 (PROGRAM_CORES). Outside CI.
# Arguments: the number of turns (default 3; the medians count), the
# routes ("list", "tree" or "all"), the keys of each stretch (default 120).
. "$(dirname "$0")/common.bash"
bench_build windows shell_views_keys_bench
build="$BUILD_DIR/windows"

. cmake/xvfb.sh
XVFB_PID="" KEYS_PID=""
person=$(mktemp -d)
stop() {
  echo quit >>"$person/orders"
  [ -n "$KEYS_PID" ] && wait "$KEYS_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$person"
}
trap stop EXIT
trap 'exit 143' INT TERM
# The person and the program must meet on one display.
[ -z "${DISPLAY:-}" ] && start_xvfb

echo "=== load average $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$person/orders"
python3 bench/shell_keys.py "$person" &
KEYS_PID=$!
taskset -c "${PROGRAM_CORES:-2,3}" cmake/wine-run.sh "$build" "$build/tests/shell/shell_views_keys_bench.exe" \
  "${1:-3}" "Z:${person//\//\\}" "${2:-all}" "${3:-120}" || echo "the bench failed"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
