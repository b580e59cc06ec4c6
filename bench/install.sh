#!/usr/bin/env bash
# The installation benchmark (outside CI): builds the Windows preset, times
# whole installations of the demo package under Wine (from Next to the end
# page), then times the extraction of that same package by our archiver
# (zatool, host build) against unzip -P and prints the ratio of the
# medians. The package is 41 KB, so that figure is mostly the start of each
# process. A realistic corpus follows: a product-sized tree of 85 MB (the
# project's sources as the text, then the Windows build's programs, the
# largest first, until the tree holds 85 MB) packed the same way (zatool,
# encrypted with the installer's password), extracted by both.
# Every figure is a median, and the two tools run in turns (ours, unzip,
# unzip, ours, ...), so that neither gets the machine's quieter moments or
# a warmer cache alone.
#   bench/install.sh [INSTALL_RUNS] [EXTRACT_RUNS] [CORPUS_RUNS]
. "$(dirname "$0")/common.bash"
installs=${1:-3}
extracts=${2:-200}
corpus_runs=${3:-5}
corpus_mb=85
bench_build windows Setup setup_package install_bench
bench_build host zatool
build="$BUILD_DIR/windows"
package="$build/app/qelpkg_Quillor_Pro_5.8_B1_05-11-2021.qep"
QE_BINARY_DIR="$build" cmake/wine-run.sh "$build" "$build/tests/app/install_bench.exe" "$installs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zatool="$BUILD_DIR/host/tools/zatool/zatool"
# Seconds for one extraction of an archive into a fresh folder.
time_one() {
  local start end
  rm -rf "$work/out" && mkdir "$work/out"
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# RUNS extractions of ARCHIVE by each tool, in turns; prints the medians of
# ours and of unzip.
compare() {
  local runs=$1 archive=$2 turn
  local ours_all=() peer_all=()
  for turn in $(seq "$runs"); do
    if [ $((turn % 2)) -eq 1 ]; then
      ours_all+=("$(time_one "$zatool" x -p pelurok -d "$work/out" "$archive")")
      peer_all+=("$(time_one unzip -q -P pelurok "$archive" -d "$work/out")")
    else
      peer_all+=("$(time_one unzip -q -P pelurok "$archive" -d "$work/out")")
      ours_all+=("$(time_one "$zatool" x -p pelurok -d "$work/out" "$archive")")
    fi
  done
  echo "$(median "${ours_all[@]}") $(median "${peer_all[@]}")"
}

read -r ours peer < <(compare "$extracts" "$package")
awk -v n="$extracts" -v ours="$ours" -v peer="$peer" 'BEGIN {
  printf "extraction of the package, medians of %d alternating runs: ours %.4f s, unzip -P %.4f s, ratio %.2f\n",
    n, ours, peer, ours / peer }'

# The realistic corpus: the same tree each run (sorted lists), the programs
# added largest first until it holds corpus_mb.
mkdir -p "$work/tree/src" "$work/tree/bin"
for folder in platform foundation skins smooth framed archive tabledb app editors editors_ext shell; do
  cp -r "$root/$folder" "$work/tree/src/"
done
limit=$((corpus_mb * 1024 * 1024))
total=$(du -sb "$work/tree" | cut -f1)
while read -r bytes exe; do
  [ "$total" -ge "$limit" ] && break
  [ $((total + bytes)) -gt $((limit + limit / 20)) ] && continue
  cp "$exe" "$work/tree/bin/$(basename "$(dirname "$exe")")-$(basename "$exe")"
  total=$((total + bytes))
done < <(find "$build" -name '*.exe' -size +200k -printf '%s %p\n' | sort -k1,1nr -k2)
rm -f "$work/corpus.zip"
(cd "$work/tree" && "$zatool" a -p pelurok -m 6 "$work/corpus.zip" src bin >/dev/null)
size=$(du -sm "$work/tree" | cut -f1)
packed=$(du -sm "$work/corpus.zip" | cut -f1)
[ "$size" -lt $((corpus_mb * 9 / 10)) ] && echo "install.sh: the build holds too few programs: the corpus has $size MB" >&2
read -r ours peer < <(compare "$corpus_runs" "$work/corpus.zip")
awk -v mb="$size" -v packed="$packed" -v n="$corpus_runs" -v ours="$ours" -v peer="$peer" 'BEGIN {
  printf "extraction of a realistic corpus (%d MB, %d MB packed), medians of %d alternating runs: ours %.3f s, unzip -P %.3f s, ratio %.2f\n", mb, packed, n, ours, peer, ours / peer }'
