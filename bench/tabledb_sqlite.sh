#!/usr/bin/env bash
# Prints the table data set's ratios against SQLite through its C API
# (outside CI), pinned to two cores so that both sides run on the same ones;
# prints the machine's load before and after, which a shared machine's
# figures need beside them.
# Arguments: rows to append, rows to scan, lookups, memo rows, rows of each
# of six writers, rows appended for the peak memory; or --writers ROWS
# [TURNS], or --writers-encrypted ROWS [TURNS] (six writers of an encrypted
# file with the default lock tries: how many give up), or --memory ROWS
# alone, or --walks ROWS LOOKUPS (the walks with their floor, and the
# lookups); or --lookups [ROWS [LOOKUPS]] for the lookups' separate check
# (tabledb_sqlite_lookups).
# QE_BENCH_CPUS names the cores (default 2,3).
. "$(dirname "$0")/common.bash"
cpus=${QE_BENCH_CPUS:-2,3}
program=tabledb_sqlite_bench
if [ "${1:-}" = --lookups ]; then
  program=tabledb_sqlite_lookups
  shift
fi
bench_build host "$program"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "load before: $(uptime)"
taskset -c "$cpus" "$BUILD_DIR/host/bench/$program" "$@"
echo "load after: $(uptime)"
