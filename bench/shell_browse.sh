#!/usr/bin/env bash
# Runs, under Wine, a shell list view browsed to the desktop and then to a
# folder of 10,000 files (bench/shell_browse_bench.cpp), RUNS times, each in
# a Wine prefix of its own made just before (a copy of the build's
# template, its Wine server and helper processes started by this run), and
# prints each run's steps and the longest time the program answered
# nothing; a run whose program answers nothing for STALL seconds prints
# where each of its threads stands. With BUSY above 0, that many loops
# that only spin run beside the program on its cores (PROGRAM_CORES, all
# by default), as a machine busy with a build gives it. Outside CI.
# Arguments: the number of runs (default 7), the number of files (default
# 10000), STALL (default 10), BUSY (default 0).
. "$(dirname "$0")/common.bash"
bench_build windows shell_browse_bench
build="$BUILD_DIR/windows"
cores=${PROGRAM_CORES:-0-$(($(nproc) - 1))}
scratch=$(mktemp -d)
busy=()
stop() {
  [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null
  rm -rf "$scratch"
}
trap stop EXIT
for _ in $(seq "${4:-0}"); do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  busy+=($!)
done
for run in $(seq "${1:-7}"); do
  echo "=== run $run (load average $(cut -d' ' -f1-3 /proc/loadavg); ${#busy[@]} busy loops on cores $cores)"
  export WINEPREFIX="$scratch/prefix-$run"
  start=$(date +%s.%N)
  taskset -c "$cores" timeout 400 cmake/wine-run.sh "$build" "$build/tests/shell/shell_browse_bench.exe" \
    "${2:-10000}" "${3:-10}" || echo "the run failed or was stopped ($?)"
  echo "whole run, the prefix's making included: $(echo "$(date +%s.%N) - $start" | bc) s"
  WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
done
