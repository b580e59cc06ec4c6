#!/bin/sh
# Fuzzes the checks of item identifier lists from outside for a while
# (default 600 seconds), outside CI. The seeds are the desktop, lists of one
# to three items, a list with bytes after it and a list of 260 items.
#   fuzz/run_id_list.sh [SECONDS|seeds]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/${QE_FUZZ_PRESET:-fuzz}"
seconds=${1:-600}
# "seeds" runs the target once over its seed corpus and stops (CI does).
limit="-max_total_time=$seconds"
[ "$seconds" = seeds ] && limit="-runs=0"

cmake --preset "${QE_FUZZ_PRESET:-fuzz}" -S "$here" >/dev/null
cmake --build "$build" --target id_list_fuzz -j4

corpus="$build/id_list_fuzz.work/corpus"
mkdir -p "$corpus"
printf '\000\000' >"$corpus/seed-desktop"
printf '\006\000abcd\000\000' >"$corpus/seed-one"
printf '\004\000ab\005\000xyz\003\000q\000\000' >"$corpus/seed-three"
printf '\004\000ab\000\000\377\377\377' >"$corpus/seed-trailing"
/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(b"\x04\x00ab" * 260 + b"\x00\x00")' >"$corpus/seed-deep"
export ASAN_OPTIONS=detect_leaks=1
exec "$build/fuzz/id_list_fuzz" $limit -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 "$corpus"
