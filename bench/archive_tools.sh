#!/usr/bin/env bash
# Creation and extraction of a realistic corpus (about 8,000 files and
# 230 MB copied from the system's own folders) by zatool beside zip -6 (and
# zatool's default level beside zip -1), unzip and 7z, on 1 and on 2 processors (each run pinned to them with
# taskset). Every tool runs under /usr/bin/time, which gives the wall time
# and the peak resident memory the same way for all; the tools alternate
# within each round, and the figures are medians of ROUNDS rounds (5 by
# default). Outside CI: it prints figures, it checks nothing.
#
#   bench/archive_tools.sh [WORK_FOLDER] [ROUNDS] [CPU_SETS]
# WORK_FOLDER (default /tmp/archive_tools.work) keeps the corpus between
# runs; it must lie outside the source tree. CPU_SETS (default "0 0,1")
# are the taskset lists to run on, one after the other: one processor, as
# the archiver runs on one thread, and two.
. "$(dirname "$0")/common.bash"
bench_build host zatool >/dev/null
zatool=$BUILD_DIR/host/tools/zatool/zatool
work=${1:-/tmp/archive_tools.work}
rounds=${2:-5}
cpu_sets=${3:-0 0,1}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The corpus: one file in 16 of the regular files under 16 MB of
# /usr/share and /usr/lib (fixed sample), up to 8,100 files or 240 MB:
# mostly small files, and a few dozen large ones.
corpus=$work/corpus
if [ ! -d "$corpus" ]; then
  echo "copying the corpus into $corpus"
  mkdir -p "$corpus"
  { find /usr/share /usr/lib -xdev -type f -readable -size -16384k 2>/dev/null || true; } | LC_ALL=C sort |
    awk 'BEGIN { srand(7) } rand() < 0.063' | python3 -c '
import os, shutil, sys
dest = sys.argv[1]
files = total = 0
for line in sys.stdin:
    src = line.rstrip("\n")
    try:
        size = os.path.getsize(src)
        if files >= 8100 or total + size > 240_000_000:
            continue
        target = os.path.join(dest, src.lstrip("/"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(src, target)
    except OSError:
        continue
    files += 1
    total += size
print(f"{files} files, {total / 1e6:.1f} MB")
' "$corpus"
fi
echo "corpus: $(find "$corpus" -type f | wc -l) files, $(du -sm "$corpus" | cut -f1) MiB on disk"

# Runs a command pinned to cpus, appending "seconds peak_kib" to log.
timed() {
  local cpus=$1 log=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/time.txt" taskset -c "$cpus" "$@" >/dev/null 2>&1 || echo "failed: $*" >&2
  cat "$work/time.txt" >> "$log"
}

# Median seconds and median peak MiB of a log.
medians() {
  python3 -c '
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
t = statistics.median(float(r[0]) for r in rows)
m = statistics.median(float(r[1]) for r in rows) / 1024
print(f"{t:.3f} {m:.1f}")
' "$1"
}

for cpus in $cpu_sets; do
  n=$(taskset -c "$cpus" nproc)
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  rm -f "$work"/*.log
  for ((r = 0; r < rounds; r++)); do
    # Creation: zatool a at level 6 and zip -6, both of the folder given.
    rm -f "$work/ours.zip" "$work/zip.zip"
    (cd "$work" && timed "$cpus" "$work/a-zatool.log" "$zatool" a -m 6 ours.zip corpus)
    (cd "$work" && timed "$cpus" "$work/a-zip.log" zip -q -r -6 zip.zip corpus)
    rm -f "$work/ours1.zip" "$work/zip1.zip"
    (cd "$work" && timed "$cpus" "$work/a1-zatool.log" "$zatool" a ours1.zip corpus)
    (cd "$work" && timed "$cpus" "$work/a1-zip.log" zip -q -r -1 zip1.zip corpus)
    # Extraction of the zip -6 archive, into new folders.
    rm -rf "$work/x-zatool" "$work/x-unzip" "$work/x-7z"
    timed "$cpus" "$work/x-zatool.log" "$zatool" x -o -d "$work/x-zatool" "$work/zip.zip"
    timed "$cpus" "$work/x-unzip.log" unzip -q -o "$work/zip.zip" -d "$work/x-unzip"
    timed "$cpus" "$work/x-7z.log" 7z x -bd -y "-o$work/x-7z" "$work/zip.zip"
  done
  diff -rq "$work/x-zatool/corpus" "$corpus" >&2 || echo "zatool's extracted tree differs from the corpus (above)" >&2
  read -r az azm <<<"$(medians "$work/a-zatool.log")"
  read -r ap apm <<<"$(medians "$work/a-zip.log")"
  read -r a1z a1zm <<<"$(medians "$work/a1-zatool.log")"
  read -r a1p a1pm <<<"$(medians "$work/a1-zip.log")"
  read -r xz xzm <<<"$(medians "$work/x-zatool.log")"
  read -r xu xum <<<"$(medians "$work/x-unzip.log")"
  read -r x7 x7m <<<"$(medians "$work/x-7z.log")"
  so=$(stat -c %s "$work/ours.zip")
  sp=$(stat -c %s "$work/zip.zip")
  echo "=== $n processors (taskset -c $cpus), medians of $rounds alternating rounds; load before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
  printf "create  zatool a -m 6  %8.3f s  peak %6.1f MiB  %d bytes\n" "$az" "$azm" "$so"
  printf "create  zip -6         %8.3f s  peak %6.1f MiB  %d bytes\n" "$ap" "$apm" "$sp"
  python3 -c "import sys; a,b,c,d=map(float,sys.argv[1:]); print(f'create  time zatool/zip {a/b:.3f} (target 1.0 at most)   size zatool/zip {c/d:.4f}')" "$az" "$ap" "$so" "$sp"
  printf "create  zatool a        %8.3f s  peak %6.1f MiB  %d bytes (default level)\n" "$a1z" "$a1zm" "$(stat -c %s "$work/ours1.zip")"
  printf "create  zip -1         %8.3f s  peak %6.1f MiB  %d bytes\n" "$a1p" "$a1pm" "$(stat -c %s "$work/zip1.zip")"
  python3 -c "import sys; a,b=map(float,sys.argv[1:]); print(f'create  time zatool default/zip -1 {a/b:.3f} (target 1.0 at most)')" "$a1z" "$a1p"
  printf "extract zatool x       %8.3f s  peak %6.1f MiB\n" "$xz" "$xzm"
  printf "extract unzip          %8.3f s  peak %6.1f MiB\n" "$xu" "$xum"
  printf "extract 7z x           %8.3f s  peak %6.1f MiB\n" "$x7" "$x7m"
  python3 -c "import sys; a,b,c=map(float,sys.argv[1:]); print(f'extract time zatool/unzip {a/b:.3f} (target 0.9 at most)   zatool/7z {a/c:.3f}')" "$xz" "$xu" "$x7"
done
rm -rf "$work/x-zatool" "$work/x-unzip" "$work/x-7z" "$work"/*.log "$work/time.txt"
