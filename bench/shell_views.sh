#!/usr/bin/env bash
# Runs, under Wine, the shell views as a person uses them
# (bench/shell_views_bench.cpp): a 10,000-file folder of mixed sizes and
# types opened in the list, a node of 500 folders opened by a click on its
# button, a double click, a pick in the
# combo box's drop-down and a typed path, each with clicks and keys from
# outside the program through the X server (bench/shell_keys.py; Down every
# 50 ms, handled or not), and how long each key waits, each turn's worst
# key of each route too; each change of the list's view style over the big
# folder until its first paint ends, against a plain owner-data list of the
# system's making the steps the view must make for each row (the floor),
# in alternating order, with the ratio and the load average. The program
# runs on cores 2 and 3
# (PROGRAM_CORES), alone, then with a compile beside it pinned to the same
# cores (two compilers at a time, again and again), each RUNS times.
# Outside CI.
# Arguments: the number of turns of each run (default 3; the medians
# count), the number of runs of each condition (default 1), "list" for
# the list's routes alone ("report" for those in the list and report styles
# alone, "tree" for the tree's, "all" for every route),
# and the number of files of the big folder (default 10000).
. "$(dirname "$0")/common.bash"
bench_build windows shell_views_bench
build="$BUILD_DIR/windows"

. cmake/xvfb.sh
XVFB_PID="" KEYS_PID="" COMPILE_PIDS=()
person=$(mktemp -d)
stop() {
  echo quit >>"$person/orders"
  [ -n "$KEYS_PID" ] && wait "$KEYS_PID" 2>/dev/null || true
  for pid in "${COMPILE_PIDS[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$person"
}
trap stop EXIT
# Stopped from outside, it stops the compile and the person too.
trap 'exit 143' INT TERM
# The person and the program must meet on one display.
[ -z "${DISPLAY:-}" ] && start_xvfb

run() {
  echo "=== $1 (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  rm -f "$person"/orders "$person"/sent-* "$person"/done-*
  : >"$person/orders"
  python3 bench/shell_keys.py "$person" &
  KEYS_PID=$!
  taskset -c "$program_cores" cmake/wine-run.sh "$build" "$build/tests/shell/shell_views_bench.exe" "${2:-3}" "Z:${person//\//\\}" ${3:-all} ${4:-} || echo "the bench failed"
  echo quit >>"$person/orders"
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  wait "$KEYS_PID" || true
  KEYS_PID=""
}

program_cores=${PROGRAM_CORES:-2,3}
for i in $(seq "${2:-1}"); do run "quiet, run $i" "${1:-3}" "${3:-}" "${4:-}"; done
# The compile works on a copy of the sources in a scratch folder, outside
# the source folder.
scratch="$person/compile"
mkdir -p "$scratch"
cp -r archive platform "$scratch/"
for job in 1 2; do
  (cd "$scratch" && exec setsid taskset -c "$program_cores" bash -c 'while :; do c++ -std=c++20 -O2 -I. \
    -finput-charset=UTF-8 -c archive/ZipArchiverFormat.cpp -o /dev/null; done') &
  COMPILE_PIDS+=($!)
done
for i in $(seq "${2:-1}"); do run "with a compile beside on the same cores $program_cores, run $i" "${1:-3}" "${3:-}" "${4:-}"; done
