#!/usr/bin/env bash
# The installation benchmark (outside CI): builds the Windows preset, times
# whole installations of the demo package under Wine (from Next to the end
# page), then times the extraction of that same package by our archiver
# (zatool, host build) against unzip -P and prints the ratio. The package is
# 41 KB, so that figure is mostly the start of each process; a realistic
# corpus follows: a product-sized tree (the project's sources, text, and the
# Windows build's twelve smallest programs above 200 KB, binary: about
# 85 MB) packed the same way
# (zatool, encrypted with the installer's password), extracted by both in
# turns, medians.
#   bench/install.sh [INSTALL_RUNS] [EXTRACT_RUNS] [CORPUS_RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
installs=${1:-3}
extracts=${2:-200}
corpus_runs=${3:-5}
cmake --preset windows >/dev/null
cmake --build --preset windows -j4 --target Setup setup_package install_bench
build="$root/build/windows"
package="$build/app/qelpkg_Quillor_Pro_5.8_B1_05-11-2021.qep"
QE_BINARY_DIR="$build" cmake/wine-run.sh "$build" "$build/tests/app/install_bench.exe" "$installs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zatool="$root/build/host/tools/zatool/zatool"
# Seconds for EXTRACT_RUNS extractions of the package into a fresh folder.
time_runs() {
  local start end
  start=$(date +%s.%N)
  for _ in $(seq "$extracts"); do
    rm -rf "$work/out" && mkdir "$work/out"
    "$@" >/dev/null
  done
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
ours=$(time_runs "$zatool" x -p pelurok -d "$work/out" "$package")
peer=$(time_runs unzip -q -P pelurok "$package" -d "$work/out")
awk -v n="$extracts" -v ours="$ours" -v peer="$peer" 'BEGIN {
  printf "extraction of the package, %d runs: ours %.3f s, unzip -P %.3f s, ratio %.2f\n", n, ours, peer, ours / peer }'

# The realistic corpus: the same tree each run (sorted lists, capped).
mkdir -p "$work/tree/src" "$work/tree/bin"
for folder in platform foundation skins smooth framed archive tabledb app editors; do
  cp -r "$root/$folder" "$work/tree/src/"
done
find "$build" -name '*.exe' -size +200k -print0 | xargs -0 ls -S | tail -n 12 | while read -r exe; do
  cp "$exe" "$work/tree/bin/"
done
rm -f "$work/corpus.zip"
(cd "$work/tree" && "$zatool" a -p pelurok -m 6 "$work/corpus.zip" src bin >/dev/null)
size=$(du -sm "$work/tree" | cut -f1)
packed=$(du -sm "$work/corpus.zip" | cut -f1)
ours_all=() peer_all=()
for turn in $(seq "$corpus_runs"); do
  extracts=1
  if [ $((turn % 2)) -eq 1 ]; then
    ours_all+=("$(time_runs "$zatool" x -p pelurok -d "$work/out" "$work/corpus.zip")")
    peer_all+=("$(time_runs unzip -q -P pelurok "$work/corpus.zip" -d "$work/out")")
  else
    peer_all+=("$(time_runs unzip -q -P pelurok "$work/corpus.zip" -d "$work/out")")
    ours_all+=("$(time_runs "$zatool" x -p pelurok -d "$work/out" "$work/corpus.zip")")
  fi
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ours=$(median "${ours_all[@]}")
peer=$(median "${peer_all[@]}")
awk -v mb="$size" -v packed="$packed" -v n="$corpus_runs" -v ours="$ours" -v peer="$peer" 'BEGIN {
  printf "extraction of a realistic corpus (%d MB, %d MB packed), medians of %d alternating runs: ours %.3f s, unzip -P %.3f s, ratio %.2f\n", mb, packed, n, ours, peer, ours / peer }'
