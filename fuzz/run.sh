#!/usr/bin/env bash
# Runs one fuzz target (fuzz/NAME_fuzz.cpp).
#   bash fuzz/run.sh NAME seeds     once over its seeds, in the host-asan
#                                   build (CI does)
#   bash fuzz/run.sh NAME SECONDS   fuzzes it for SECONDS of its own CPU
#                                   time, in the fuzz build
# The seeds: the lines of fuzz/NAME.seeds (a seed a line: its name, a tab,
# its bytes in printf %b escapes; inputs the fuzzer found join them), what
# the program NAME_seeds writes with our own writers, and for a few targets
# files made with outside tools (see make_seeds below).
# A long run keeps its corpus, crashes and log between runs in
# ${XDG_CACHE_HOME:-~/.cache}/qe-fuzz/NAME, and ends with a summary line
#   NAME cpu=SECONDS executions=N coverage=C outcome=clean|<artifact>
# which it also leaves there in "summary". It stops the fuzzer once its CPU
# time reaches SECONDS, however loaded the machine: run it under nice on a
# shared one. QE_FUZZ_NO_BUILD=1 skips the build (run_all.sh builds first).
set -euo pipefail
name=${1:?usage: fuzz/run.sh NAME seeds|SECONDS}
mode=${2:?usage: fuzz/run.sh NAME seeds|SECONDS}
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$here/fuzz/${name}_fuzz.cpp" ] || { echo "fuzz/run.sh: no fuzz target $name" >&2; exit 2; }
case $mode in
  seeds) preset=host-asan ;;
  *[!0-9]* | '') echo "fuzz/run.sh: SECONDS must be a whole number, or seeds" >&2; exit 2 ;;
  *) preset=fuzz ;;
esac
build=$here/build/$preset

# What each target takes besides its seeds: libFuzzer options, and the
# programs its seeds are made with. Every target has a time-out, the
# seconds one input may take before it counts as a hang (libFuzzer's own
# is 20 minutes): ten, or thirty for those fed the largest inputs, far
# above what any input took.
options=(-rss_limit_mb=2048)
timeout=10
tools=()
case $name in
  archive_dir) options+=(-max_len=200000); timeout=30; tools=(zatool) ;;
  archive_extract) options+=(-max_len=65536); timeout=30; tools=(zatool) ;;
  date_text) options+=(-max_len=256) ;;
  edit_mask) options+=(-max_len=512) ;;
  form_stream) options+=(-max_len=65536 -dict="$here/fuzz/form_stream.dict"); timeout=30 ;;
  id_list | regexpr_mask | tabledb_codec | variant_stream) options+=(-max_len=4096) ;;
  image_list) options+=(-max_len=65536); timeout=30 ;;
  image_value | packed_bitmap) options+=(-max_len=16384) ;;
  mask_modes) options+=(-max_len=1024) ;;
  mini_html) options+=(-max_len=8192 -dict="$here/fuzz/mini_html.dict") ;;
  picture_header) options+=(-max_len=4096) ;;
  # Every record type of a skin stream lies in its first kilobytes, and
  # short inputs run many times faster: the seeds are cut there.
  skins_stream) options+=(-max_len=65536); timeout=30; tools=(skins_streams) ;;
  tabledb_file) options=(-rss_limit_mb=4096 -max_len=65536); timeout=30 ;;
  tabledb_filter) options+=(-max_len=4096 -dict="$here/fuzz/tabledb_filter.dict") ;;
esac
options+=(-timeout="$timeout")
# Extraction, and the database file target's check, write into a scratch
# folder under TMPDIR (a memory file system unless the caller gives one).
case $name in archive_extract | tabledb_file) export TMPDIR=${TMPDIR:-/dev/shm} ;; esac

targets=("${name}_fuzz" "${tools[@]}")
[ -f "$here/fuzz/${name}_seeds.cpp" ] && targets+=("${name}_seeds")
if [ "${QE_FUZZ_NO_BUILD:-}" != 1 ]; then
  cmake --preset "$preset" -S "$here" >/dev/null
  cmake --build "$build" --target "${targets[@]}" -j2
fi

# Archives of a few folders, written by the zip programs at hand and our own
# (the extraction target's password is "fuzz"), and one cut short.
zips() {
  local dir=$1 work password=$2
  work=$(mktemp -d)
  mkdir -p "$work/src/sub"
  seq 1 2000 >"$work/src/a.txt"
  head -c 3000 /dev/urandom >"$work/src/sub/b.bin"
  : >"$work/src/empty"
  # Permissions other than a new file's, read-only among them, and a time
  # with odd seconds and minutes.
  printf 'run\n' >"$work/src/sub/tool.sh"
  printf 'keep\n' >"$work/src/sub/locked.txt"
  chmod 750 "$work/src/sub/tool.sh"
  chmod 444 "$work/src/sub/locked.txt"
  touch -d '2011-07-19 13:47:39' "$work/src/sub/tool.sh" "$work/src/sub/locked.txt"
  (
    cd "$work"
    zip -qr seed-zip.zip src
    zip -qr -P "$password" seed-zip-p.zip src
    7z a -tzip -bd seed-7z.zip src >/dev/null
    7z a -tzip -bd -mem=ZipCrypto -p"$password" seed-7z-p.zip src >/dev/null
    python3 -c "import zipfile
with zipfile.ZipFile('seed-py.zip','w',zipfile.ZIP_DEFLATED) as z: z.write('src/a.txt'); z.write('src/sub/b.bin'); z.comment=b'comment'"
    "$build/tools/zatool/zatool" a -m 6 seed-za.zip src
    "$build/tools/zatool/zatool" a -m 0 -p "$password" seed-za-p.zip src
    head -c 400 seed-zip.zip >seed-cut.zip
    # One entry alone, which the extraction loop decodes and writes itself
    # rather than handing to the decoding workers: stored and deflated,
    # small, just under the size decoded in memory and above it, plain
    # and encrypted.
    mkdir one
    printf 'a single line\n' >one/small.txt
    python3 -c "import sys; sys.stdout.write('line of a large file\n' * 49000)" >one/mid.txt
    python3 -c "import sys; sys.stdout.write('line of a larger file\n' * 80000)" >one/big.txt
    python3 -c "import zipfile
for name, method in (('stored', zipfile.ZIP_STORED), ('deflated', zipfile.ZIP_DEFLATED)):
    with zipfile.ZipFile('seed-one-' + name + '.zip', 'w', method) as z: z.write('one/small.txt')
for name in ('mid', 'big'):
    with zipfile.ZipFile('seed-one-' + name + '.zip', 'w', zipfile.ZIP_DEFLATED) as z: z.write('one/' + name + '.txt')"
    "$build/tools/zatool/zatool" a -m 0 -p "$password" seed-one-stored-p.zip one/small.txt
    "$build/tools/zatool/zatool" a -m 6 -p "$password" seed-one-deflated-p.zip one/small.txt
    "$build/tools/zatool/zatool" a -m 9 -p "$password" seed-one-mid-p.zip one/mid.txt
    zip -q -P "$password" seed-one-big-p.zip one/big.txt
    cp seed-*.zip "$dir/"
  )
  rm -rf "$work"
}

# Small pictures of each format written by Python's PIL, each behind the
# byte that picks its reader.
pictures() {
  /usr/bin/python3 - "$1" <<'PY'
import io, sys
from PIL import Image
out = sys.argv[1]
img = Image.new("RGBA", (37, 21), (200, 30, 40, 128))
seeds = {
    "png": (1, lambda b: img.save(b, "PNG")),
    "bmp": (2, lambda b: img.convert("RGB").save(b, "BMP")),
    "gif": (4, lambda b: img.convert("P").save(b, "GIF", comment=b"seed")),
    "jpg": (0, lambda b: img.convert("RGB").save(b, "JPEG")),
    "jpg-progressive": (0, lambda b: img.convert("RGB").save(b, "JPEG", progressive=True)),
    "tif-le": (3, lambda b: img.save(b, "TIFF")),
    "tif-be": (3, lambda b: img.convert("RGB").save(b, "TIFF", byteorder=">")),
}
for name, (selector, save) in seeds.items():
    b = io.BytesIO()
    try:
        save(b)
    except TypeError:
        continue  # an older PIL without the byte-order option
    open(f"{out}/seed-{name}", "wb").write(bytes([selector]) + b.getvalue())
PY
}

# Writes every seed of the target into the folder $1, emptied first.
make_seeds() {
  local dir=$1 seed bytes skins
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ -f "$here/fuzz/$name.seeds" ]; then
    while IFS=$'\t' read -r seed bytes; do printf '%b' "$bytes" >"$dir/seed-$seed"; done <"$here/fuzz/$name.seeds"
  fi
  case $name in
    archive_dir | archive_extract) zips "$dir" fuzz ;;
    picture_header) pictures "$dir" ;;
    skins_stream)
      # The skins come from the host build that provides the build-time
      # tools; the seeds program adds each cut down to one element a group.
      skins=$(sed -n 's/^QE_SKINS_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
      cp "$skins"/*.skin "$dir/"
      "$build/fuzz/skins_stream_seeds" "$skins" "$dir"
      return
      ;;
  esac
  if [ -f "$here/fuzz/${name}_seeds.cpp" ]; then "$build/fuzz/${name}_seeds" "$dir"; fi
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
fuzzer=$build/fuzz/${name}_fuzz

if [ "$mode" = seeds ]; then
  seeds=$build/fuzz/$name.seeds.d
  make_seeds "$seeds"
  cd "$build/fuzz"
  exec "$fuzzer" -runs=0 "${options[@]}" -print_final_stats=1 "$seeds"
fi

# A long run: new inputs go into the kept corpus, the seeds are read beside
# it.
state=${XDG_CACHE_HOME:-$HOME/.cache}/qe-fuzz/$name
mkdir -p "$state/corpus" "$state/crashes"
make_seeds "$state/seeds"
log=$state/log
rm -f "$state/summary"

cpu_seconds() {  # user + system time of process $1, whole seconds
  awk -v tick="$(getconf CLK_TCK)" '{ print int(($14 + $15) / tick) }' "/proc/$1/stat" 2>/dev/null || echo 0
}

# libFuzzer's -timeout is wall time: on a loaded machine, under nice, a
# unit of a few milliseconds can wait longer than that for a core. A timeout
# is run again alone; when it ends within the timeout in CPU time, it is
# kept as wall-timeout-* (not a finding) and the fuzzing goes on for the
# time that is left. The log of each part is appended to the last.
cd "$state"
: >"$log"
cpu=0
executions=0
coverage=0
while :; do
  part=$state/log.part
  "$fuzzer" "${options[@]}" -artifact_prefix="$state/crashes/" -print_final_stats=1 \
    "$state/corpus" "$state/seeds" >"$part" 2>&1 &
  pid=$!
  used=0
  while kill -0 "$pid" 2>/dev/null; do
    now=$(cpu_seconds "$pid")
    [ "$now" -gt "$used" ] && used=$now
    # Again each second: a signal that comes before libFuzzer handles it is
    # lost where the caller's shell ignores SIGINT (a background job).
    if [ $((cpu + used)) -ge "$mode" ]; then
      kill -INT "$pid" 2>/dev/null || true
    fi
    sleep 1
  done
  rc=0
  wait "$pid" || rc=$?
  cat "$part" >>"$log"
  cpu=$((cpu + used))
  n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$part" | tail -n 1)
  executions=$((executions + ${n:-0}))
  c=$(grep -o 'cov: [0-9]*' "$part" | tail -n 1 | cut -d' ' -f2 || true)
  coverage=${c:-$coverage}
  # A slow unit is written too, as a note, and the run goes on.
  artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$part" | grep -v '/slow-unit-' | tail -n 1 || true)
  rm -f "$part"
  case ${artifact##*/} in
    timeout-*)
      again=
      if /usr/bin/time -o "$state/again" -f '%U %S' "$fuzzer" "$artifact" >/dev/null 2>&1; then
        again=$(awk '{ print int($1 + $2) }' "$state/again")
      fi
      if [ -n "$again" ] && [ "$again" -lt "$timeout" ]; then
        mv "$artifact" "$state/crashes/wall-${artifact##*/}"
        echo "$name: ${artifact##*/} took ${again}s of CPU alone: a wait for a core, fuzzing on" >>"$log"
        [ "$cpu" -lt "$mode" ] && continue
        artifact=
        rc=72
      fi
      ;;
  esac
  break
done
# libFuzzer ends an interrupted run (by this script or by hand) with its
# interrupt code, 72.
if [ -n "$artifact" ]; then
  outcome=$artifact
elif [ $rc = 0 ] || [ $rc = 72 ]; then
  outcome=clean
else
  outcome="failed($rc)"
fi
summary="$name cpu=$cpu executions=$executions coverage=$coverage outcome=$outcome"
echo "$summary" >"$state/summary"
echo "$summary"
[ "$outcome" = clean ]
