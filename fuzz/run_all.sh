#!/usr/bin/env bash
# Runs every fuzz target for MINUTES of CPU time each, CORES of them at a
# time (default 1), in the fuzz build, then prints a table: target, CPU
# seconds it got, executions, coverage (edges reached) and outcome ("clean",
# or the file of the input that failed). Each target keeps its corpus
# between runs in ${XDG_CACHE_HOME:-~/.cache}/qe-fuzz/NAME (see run.sh);
# its log of this run is the "log" there. On a shared machine:
#   nice -n 19 bash fuzz/run_all.sh 30 3
set -euo pipefail
minutes=${1:?usage: fuzz/run_all.sh MINUTES [CORES]}
cores=${2:-1}
case $minutes$cores in *[!0-9]*) echo "fuzz/run_all.sh: MINUTES and CORES are whole numbers" >&2; exit 2 ;; esac
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/fuzz
state=${XDG_CACHE_HOME:-$HOME/.cache}/qe-fuzz

names=()
for source in "$here"/fuzz/*_fuzz.cpp; do
  source=${source##*/}
  names+=("${source%_fuzz.cpp}")
done

# Everything built once, before the runs share the cores.
cmake --preset fuzz -S "$here" >/dev/null
built=(zatool skins_streams)
for name in "${names[@]}"; do
  built+=("${name}_fuzz")
  [ -f "$here/fuzz/${name}_seeds.cpp" ] && built+=("${name}_seeds")
done
cmake --build "$build" --target "${built[@]}" -j2

for name in "${names[@]}"; do rm -f "$state/$name/summary"; done
printf '%s\n' "${names[@]}" |
  QE_FUZZ_NO_BUILD=1 xargs -P "$cores" -I{} bash "$here/fuzz/run.sh" {} $((minutes * 60)) || true

printf '%-16s %8s %12s %9s  %s\n' target cpu-s executions coverage outcome
failed=0
for name in "${names[@]}"; do
  line=$(cat "$state/$name/summary" 2>/dev/null || echo "$name cpu=- executions=- coverage=- outcome=did-not-run")
  field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$line"; }
  outcome=${line#* outcome=}
  printf '%-16s %8s %12s %9s  %s\n' "$name" "$(field cpu)" "$(field executions)" "$(field coverage)" "$outcome"
  [ "$outcome" = clean ] || failed=1
done
exit $failed
