#!/usr/bin/env bash
# Soak runs outside CI:
#   writers  six processes append ROWS rows each (Twofish CFB8, a 200-byte
#            memo) to one table beside two readers, and every row must
#            arrive once (the default wait's figure is the benchmark's:
#            bench/tabledb_sqlite.sh --writers);
#   kills    writers killed before every write of a fixed run of modifies
#            and deletes, then before a random write of COUNT random runs;
#            after each the table must open, check sound, list every row in
#            every index in order and hold each row's old or new values.
# Arguments: writers [ROWS] (default 8000), kills [COUNT] (default 100).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --preset host >/dev/null
cmake --build --preset host --target tabledb_tests -j4
tests="$root/build/host/tests/tabledb/tabledb_tests"
case "${1:-}" in
  writers)
    QE_TOMEDB_WRITER_ROWS=${2:-8000} "$tests" --gtest_filter='TomeDBFileAccess.SixWritersAppendEveryRowOnce' ;;
  kills)
    QE_TOMEDB_RANDOM_KILLS=${2:-100} "$tests" \
      --gtest_filter='TomeDBInterrupted.AWriterKilledWhileModifyingOrDeletingLeavesEachRowOldOrNewAndEveryIndexWhole' ;;
  *)
    echo "usage: $0 writers [ROWS] | kills [COUNT]" >&2
    exit 2 ;;
esac
