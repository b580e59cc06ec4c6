#!/usr/bin/env bash
# Builds the benchmark outside the source tree and prints the table data
# set's ratios against SQLite through its C API (outside CI), pinned to two cores
# so that both sides run on the same ones; prints the machine's load before
# and after, which a shared machine's figures need beside them.
# Arguments: rows to append, rows to scan, lookups, memo rows, rows of each
# of six writers, rows appended for the peak memory; or --writers ROWS
# [TURNS], or --memory ROWS alone, or --walks ROWS LOOKUPS (the walks with
# their floor, and the lookups); or --lookups [ROWS [LOOKUPS]] for the
# lookups' separate check (tabledb_sqlite_lookups).
# QE_BENCH_BUILD names the build folder (default: a folder under $TMPDIR);
# QE_BENCH_CPUS the cores (default 2,3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QE_BENCH_BUILD:-${TMPDIR:-/tmp}/tabledb-sqlite-bench-build}
cpus=${QE_BENCH_CPUS:-2,3}
cmake --preset host -S "$root" -B "$build" >/dev/null
program=tabledb_sqlite_bench
if [ "${1:-}" = --lookups ]; then
  program=tabledb_sqlite_lookups
  shift
fi
cmake --build "$build" --target "$program" -j2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "load before: $(uptime)"
taskset -c "$cpus" "$build/bench/$program" "$@"
echo "load after: $(uptime)"
