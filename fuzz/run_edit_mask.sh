#!/bin/sh
# Fuzzes the edit mask for a while (default 600 seconds), outside CI. The
# seeds are masks of each kind of position with a text after a line feed.
#   fuzz/run_edit_mask.sh [SECONDS|seeds]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/${QE_FUZZ_PRESET:-fuzz}"
seconds=${1:-600}
# "seeds" runs the target once over its seed corpus and stops (CI does).
limit="-max_total_time=$seconds"
[ "$seconds" = seeds ] && limit="-runs=0"

cmake --preset "${QE_FUZZ_PRESET:-fuzz}" -S "$here" >/dev/null
cmake --build "$build" --target edit_mask_fuzz -j4

corpus="$build/edit_mask_fuzz.work/corpus"
mkdir -p "$corpus"
seed() { printf '%b' "$2" > "$corpus/seed-$1"; }
seed phone '(999) 000-0000;0;_\n0125551234'
seed saved '!99/99/00;1;_\n12/05/21'
seed cases '>LL<ll<>Aa;0\nabCD\0351f'
seed escapes '\\\\0\\\\\\\\##-cC;1;*\n0\\\\+1-x?'
seed blank '0000;0; \n1 34'
export ASAN_OPTIONS=detect_leaks=1
exec "$build/fuzz/edit_mask_fuzz" $limit -rss_limit_mb=2048 -max_len=512 -timeout=10 \
  -print_final_stats=1 "$corpus"
