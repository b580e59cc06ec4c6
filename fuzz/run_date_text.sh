#!/bin/sh
# Fuzzes the editors' date-text readers for a while (default 600 seconds),
# outside CI. The seeds are smart-input words, locale dates and dates of the
# calendar tables, each behind the byte that picks format and calendar.
#   fuzz/run_date_text.sh [SECONDS|seeds]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/${QE_FUZZ_PRESET:-fuzz}"
seconds=${1:-600}
# "seeds" runs the target once over its seed corpus and stops (CI does).
limit="-max_total_time=$seconds"
[ "$seconds" = seeds ] && limit="-runs=0"

cmake --preset "${QE_FUZZ_PRESET:-fuzz}" -S "$here" >/dev/null
cmake --build "$build" --target date_text_fuzz -j4

corpus="$build/date_text_fuzz.work/corpus"
mkdir -p "$corpus"
seed() { printf '%b' "$2" > "$corpus/seed-$1"; }
seed today '\0000today+3'
seed words '\0001 Yesterday - 2 '
seed eom '\0002eom-30'
seed us '\0000 12/25/2021 10:30:00 PM'
seed dotted '\0001 25.12.21 13:05:00'
seed iso '\0002 2021-12-25 9:05'
seed literal '\0003 25.12.2021 AD'
seed japan '\0004 R3/5/1 10:30:00'
seed thai '\0024 25/12/2564'
seed hebrew '\0030 \0350\0345/\0346/\0372\0371\0364\0340'
seed hijri '\0020 1/9/1442'
seed edge '\0000 12/31/9999 23:59:59'
export ASAN_OPTIONS=detect_leaks=1
exec "$build/fuzz/date_text_fuzz" $limit -rss_limit_mb=2048 -max_len=256 -timeout=10 \
  -print_final_stats=1 "$corpus"
