#!/bin/sh
# Runs a fuzz target NAME_fuzz from its seeds for SECONDS (default 600), or
# once over the seeds with "seeds" (CI does). The run_NAME.sh scripts call it.
#   fuzz/fuzz_seeded_target.sh NAME MAX_LEN [SECONDS|seeds]
# The seeds come from fuzz/NAME.seeds where it exists (a seed a line: its
# name, a tab, its bytes in printf %b escapes), else from the NAME_seeds
# program, which writes them with our own writer. FUZZ_TIMEOUT, when set,
# is the seconds one input may take.
# Every run_*.sh script builds in the preset QE_FUZZ_PRESET names: fuzz
# (coverage for long runs) by default; CI runs the seeds in host-asan's.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/${QE_FUZZ_PRESET:-fuzz}"
name=$1
max_len=$2
seconds=${3:-600}
limit="-max_total_time=$seconds"
[ "$seconds" = seeds ] && limit="-runs=0"
seeds="$here/fuzz/$name.seeds"
targets="${name}_fuzz"
[ -f "$seeds" ] || targets="$targets ${name}_seeds"

cmake --preset "${QE_FUZZ_PRESET:-fuzz}" -S "$here" >/dev/null
cmake --build "$build" --target $targets -j4

corpus="$build/${name}_fuzz.work/corpus"
mkdir -p "$corpus"
if [ -f "$seeds" ]; then
  while IFS='	' read -r seed bytes; do printf '%b' "$bytes" >"$corpus/seed-$seed"; done <"$seeds"
else
  "$build/fuzz/${name}_seeds" "$corpus"
fi
export ASAN_OPTIONS=detect_leaks=1
exec "$build/fuzz/${name}_fuzz" $limit -rss_limit_mb=2048 -max_len="$max_len" ${FUZZ_TIMEOUT:+-timeout=$FUZZ_TIMEOUT} \
  -print_final_stats=1 "$corpus"
