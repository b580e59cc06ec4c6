#!/usr/bin/env bash
# Archives of many small entries: zatool beside zip and unzip on a tree of
# 70,000 files (and one of 7,000, to see how memory grows with entries).
# Each operation runs under /usr/bin/time -v, which gives the wall time and
# the peak resident memory the same way for every tool; the tools
# alternate within each round and the figures are medians of ROUNDS rounds
# (3 by default), pinned to CPUS (default "0,1", two processors). Outside
# CI: it prints figures and the machine's load, it checks nothing.
#
#   create   zatool a ARCHIVE TREE        zip -q -r ARCHIVE TREE
#   add one  zatool a ARCHIVE one.txt     zip -q ARCHIVE one.txt     (a copy of the archive)
#   delete   zatool d ARCHIVE NAME        zip -q -d ARCHIVE NAME     (a copy of the archive)
#   list     zatool l ARCHIVE             unzip -l ARCHIVE
#   extract  zatool x -o -d DIR ARCHIVE   unzip -q -o ARCHIVE -d DIR (zip's archive, both)
#
#   bench/archive_many.sh [WORK_FOLDER] [ROUNDS] [CPUS]
# WORK_FOLDER (default /tmp/archive_many.work) keeps the trees between runs;
# it must lie outside the source tree.
. "$(dirname "$0")/common.bash"
bench_build host zatool >/dev/null
zatool=$BUILD_DIR/host/tools/zatool/zatool
work=${1:-/tmp/archive_many.work}
rounds=${2:-3}
cpus=${3:-0,1}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# A tree of COUNT text files of 100 to 2,100 bytes, 1,000 to a folder.
make_tree() {
  local dir=$1 count=$2
  [ -d "$dir" ] && return
  python3 - "$dir" "$count" <<'EOF'
import os, random, sys
dest, count = sys.argv[1], int(sys.argv[2])
random.seed(count)
words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda".split()
for i in range(count):
    folder = os.path.join(dest, "d%03d" % (i // 1000))
    os.makedirs(folder, exist_ok=True)
    size = random.randint(100, 2100)
    text = []
    while sum(map(len, text)) < size:
        text.append(random.choice(words) + " %d\n" % random.randint(0, 99999))
    with open(os.path.join(folder, "f%05d.txt" % i), "w") as f:
        f.write("".join(text)[:size])
EOF
}

# Runs a command pinned to the processors in folder, appending
# "seconds peak_kib" to log.
timed() {
  local log=$1 folder=$2
  shift 2
  (cd "$folder" && /usr/bin/time -v -o "$work/time.txt" taskset -c "$cpus" "$@" >/dev/null 2>&1) ||
    echo "failed: $*" >&2
  python3 - "$work/time.txt" >>"$log" <<'EOF'
import sys
fields = dict(line.strip().rsplit(": ", 1) for line in open(sys.argv[1]) if ": " in line)
wall = fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"].split(":")
seconds = sum(float(part) * 60 ** i for i, part in enumerate(reversed(wall)))
print(seconds, fields["Maximum resident set size (kbytes)"])
EOF
}

# "median_seconds median_peak_mib" of a log.
medians() {
  python3 -c '
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
print(f"{statistics.median(float(r[0]) for r in rows):.3f} {statistics.median(float(r[1]) for r in rows) / 1024:.1f}")
' "$1"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A peak
for count in 7000 70000; do
  tree=tree$count
  make_tree "$work/$tree" "$count"
  echo "one more file" >"$work/one.txt"
  name=$(printf '%s/d%03d/f%05d.txt' "$tree" $(((count / 2) / 1000)) $((count / 2)))
  rm -f "$work"/*.log
  for ((r = 0; r < rounds; r++)); do
    rm -rf "$work/run" && mkdir -p "$work/run"
    timed "$work/create-zatool.log" "$work" "$zatool" a run/ours.zip "$tree"
    timed "$work/create-zip.log" "$work" zip -q -r run/theirs.zip "$tree"
    for tool in zatool zip; do
      cp "$work/run/theirs.zip" "$work/run/$tool-add.zip"
      cp "$work/run/theirs.zip" "$work/run/$tool-del.zip"
    done
    timed "$work/add-zatool.log" "$work" "$zatool" a run/zatool-add.zip one.txt
    timed "$work/add-zip.log" "$work" zip -q run/zip-add.zip one.txt
    timed "$work/delete-zatool.log" "$work" "$zatool" d run/zatool-del.zip "$name"
    timed "$work/delete-zip.log" "$work" zip -q -d run/zip-del.zip "$name"
    timed "$work/list-zatool.log" "$work" "$zatool" l run/theirs.zip
    timed "$work/list-unzip.log" "$work" unzip -l run/theirs.zip
    timed "$work/extract-zatool.log" "$work" "$zatool" x -o -d run/x-zatool run/theirs.zip
    timed "$work/extract-unzip.log" "$work" unzip -q -o run/theirs.zip -d run/x-unzip
  done
  diff -rq "$work/run/x-zatool/$tree" "$work/$tree" >&2 || echo "zatool's extracted tree differs (above)" >&2
  echo "=== $count entries, medians of $rounds alternating rounds on processors $cpus"
  for op in create:zip add:zip delete:zip list:unzip extract:unzip; do
    name=${op%%:*} peer=${op##*:}
    read -r ts tm <<<"$(medians "$work/$name-zatool.log")"
    read -r ps pm <<<"$(medians "$work/$name-$peer.log")"
    peak[$name-$count]=$tm
    python3 -c "import sys; n,p,a,b,c,d=sys.argv[1:]; print(f'{n:8} zatool {float(a):7.3f} s {float(b):6.1f} MiB   {p:6} {float(c):7.3f} s {float(d):6.1f} MiB   time ratio {float(a)/float(c):.2f}' + {'create': ' (target 1.0 at most)', 'extract': ' (target 0.9 at most)'}.get(n, ''))" \
      "$name" "$peer" "$ts" "$tm" "$ps" "$pm"
  done
done
echo "=== zatool's peak memory per entry added, from 7,000 to 70,000 entries"
for op in create add delete list extract; do
  python3 -c "import sys; op,a,b=sys.argv[1:]; print(f'{op:8} {(float(b)-float(a))*1048576/63000:6.0f} bytes an entry')" \
    "$op" "${peak[$op-7000]}" "${peak[$op-70000]}"
done
echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -rf "$work/run" "$work"/*.log "$work/time.txt"
