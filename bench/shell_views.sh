#!/usr/bin/env bash
# Builds the Windows preset and times, under Wine, the shell views on a
# 10,000-file folder and a node of 500 folders (first paint and the folder
# shown whole, alone and linked, the node opened in a tree, in a combo
# box's drop-down and by a path typed in a combo box linked to the tree, a
# page scrolled, the folder sorted) beside a plain enumeration of the folder
# and the system's open-file dialog showing it, and how long a key pressed
# meanwhile waits: bench/shell_keys.py presses one every 50 ms through the
# X server, as a person's keyboard does. The program runs on cores 0 and
# 1, twice: alone there, then with a compile beside it on the same two
# cores (two compilers at a time, again and again). Outside CI.
# Argument: the number of turns of each run (default 3); the medians count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows -j2 --target shell_views_bench
build="$root/build/windows"

. cmake/xvfb.sh
XVFB_PID="" KEYS_PID="" COMPILE_PIDS=()
keys=$(mktemp -d)
stop() {
  echo quit >"$keys/probe"
  [ -n "$KEYS_PID" ] && wait "$KEYS_PID" 2>/dev/null || true
  for pid in "${COMPILE_PIDS[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$keys"
}
trap stop EXIT
# The keys and the program must meet on one display.
[ -z "${DISPLAY:-}" ] && start_xvfb
python3 bench/shell_keys.py "$keys" &
KEYS_PID=$!

run() {
  echo "=== $1"
  taskset -c 0,1 cmake/wine-run.sh "$build" "$build/tests/shell/shell_views_bench.exe" "${2:-3}" "Z:${keys//\//\\}"
}

run "quiet" "${1:-3}"
for job in 1 2; do
  setsid taskset -c 0,1 bash -c 'while :; do c++ -std=c++20 -O2 -I. -finput-charset=UTF-8 \
    -c archive/ZipArchiverFormat.cpp -o /dev/null; done' &
  COMPILE_PIDS+=($!)
done
run "with a compile on cores 0 and 1 beside" "${1:-3}"
