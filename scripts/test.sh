#!/usr/bin/env bash
# Builds every preset and runs every test: the native tests in host-asan
# (clang with the sanitizers), with each fuzz target once over its seed
# corpus, and windows under Wine. Of the host preset (GCC, optimised) it
# builds the libraries and programs, not the tests (target qe_native): the
# Windows build takes its build-time tools from there, and running the same
# native suite a second time would find nothing the sanitizers miss. Prints
# the time each stage took, and all of them again at the end.
#
# Once the host build stands, two roads run side by side: the native one
# (sanitizer build, its tests, the fuzz targets over their seeds), whose
# lines are marked "native |", and the Windows one (build, lanes, tests
# under Wine). Much of the Windows road waits on Wine and the display (the
# gallery's sheets drawn at build time, the tests' windows, the lanes'
# start), time in which the native road's compiles and tests use the cores.
#
# Windows tests run in two lanes: each lane has its own Xvfb display, Wine
# prefix and persistent wineserver, and CTest gives every test that shows
# windows (label "gui") one lane to itself (cmake/lanes.json). Tests that
# show none run beside them in lane 0's prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
. cmake/xvfb.sh
bash scripts/setup.sh

jobs=$(nproc)
# The display lanes' ids, as cmake/lanes.json lists them.
mapfile -t LANES < <(grep -o '"id": *"[0-9]*"' cmake/lanes.json | grep -o '[0-9]*')
status=0
started=$SECONDS
# The run's own scratch: the native suites' files, the stage times, the
# native road's exit status. In memory when it has room: the native suites
# write many small files (70000 in one test), several times faster there
# than on disk.
if [ "$(df -k --output=avail /dev/shm 2>/dev/null | tail -n1)" -gt 2000000 ] 2>/dev/null; then
  RUN_DIR=$(mktemp -d /dev/shm/qe-test.XXXXXX)
else
  RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/qe-test.XXXXXX")
fi
: >"$RUN_DIR/stages"

# stage NAME COMMAND...: runs one stage and prints its time.
stage() {
  local name=$1 t0=$SECONDS rc=0 line
  shift
  echo "=== $name"
  "$@" || rc=$?
  line="$name: $((SECONDS - t0)) s, ended at $((SECONDS - started)) s$([ $rc -eq 0 ] || echo ", FAILED")"
  echo "=== $line"
  echo "$line" >>"$RUN_DIR/stages"
  return $rc
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" ${1:+--target "$@"}
}

# fuzz_seeds: each fuzz target once over its seeds. Their scratch folders
# go to a folder of this run, removed at its end.
fuzz_seeds() {
  local script log
  new_scratch
  for script in fuzz/run_*.sh; do
    log=build/host-asan/$(basename "$script" .sh).log
    echo "--- $script ($log)"
    TMPDIR=$SCRATCH_DIR QE_FUZZ_PRESET=host-asan bash "$script" seeds >"$log" 2>&1 || { tail -n 30 "$log"; return 1; }
  done
}

windows_lanes() {
  local build=$PWD/build/windows lane starters=() holder
  export WINEDEBUG=-all
  mkdir -p "$build/lanes"
  for lane in "${LANES[@]}"; do
    start_xvfb
    XVFB_PIDS+=("$XVFB_PID")
    echo "$DISPLAY" >"$build/lanes/$lane.display"
    PREFIXES+=("$build/wineprefix-lane-$lane")
    # The wrapper makes the prefix on first use, then one persistent
    # wineserver serves the whole run. Not the server that made the prefix:
    # that one keeps the list of services from before the prefix was set
    # up, and every program that asks for the RPC service (COM, the virtual
    # desktop) would wait out its ten seconds of time-outs.
    (
      export WINEPREFIX=$build/wineprefix-lane-$lane
      mkdir -p "$WINEPREFIX"
      wineserver -k 2>/dev/null || true
      CTEST_RESOURCE_GROUP_0_DISPLAY="id:$lane,slots:1" \
        cmake/wine-run.sh "$build" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
      wineserver -k 2>/dev/null || true
      wineserver -w
      wineserver -p
    ) &
    starters+=($!)
  done
  wait "${starters[@]}"
  starters=()
  for lane in "${LANES[@]}"; do
    # Wine's desktop process starts with the first program that shows a
    # window and inherits its output: start it here with none attached, or
    # it would hold a test's output pipe open. Wine closes a desktop a
    # second after the last program on it ends, and the next program to
    # show a window would wait while explorer starts it again: a console
    # that reads a pipe this script holds open stays on the desktop for the
    # whole run, and starts the desktop from there.
    exec {holder}> >(CTEST_RESOURCE_GROUP_0_DISPLAY="id:$lane,slots:1" \
      exec cmake/wine-run.sh "$build" cmd /q /k rundll32.exe user32.dll,MessageBeep >/dev/null 2>&1)
    HOLDERS+=("$holder")
    # Returns once the desktop is up.
    CTEST_RESOURCE_GROUP_0_DISPLAY="id:$lane,slots:1" \
      cmake/wine-run.sh "$build" rundll32.exe user32.dll,MessageBeep </dev/null >/dev/null 2>&1 &
    starters+=($!)
  done
  wait "${starters[@]}" || true
  # Tests without a lane share lane 0's prefix and display.
  export WINEPREFIX=$build/wineprefix-lane-0
  DISPLAY=$(cat "$build/lanes/0.display")
  export DISPLAY
}

# native_test PRESET
native_test() {
  new_scratch
  TMPDIR=$SCRATCH_DIR ctest --preset "$1" -j"$jobs"
}

# new_scratch: SCRATCH_DIR becomes a fresh folder of the run's scratch.
new_scratch() {
  SCRATCH_DIR=$(mktemp -d "$RUN_DIR/scratch.XXXXXX")
}

XVFB_PIDS=()
PREFIXES=()
HOLDERS=()
cleanup() {
  local prefix pid holder
  for holder in "${HOLDERS[@]}"; do exec {holder}>&-; done
  for prefix in "${PREFIXES[@]}"; do WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; done
  for pid in "${XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf build/windows/lanes "$RUN_DIR"
}
trap cleanup EXIT

native_road() {
  stage "host-asan: build (and the fuzz targets)" build host-asan || return 1
  local rc=0
  stage "host-asan: test" native_test host-asan || rc=1
  stage "host-asan: each fuzz target once over its seeds" fuzz_seeds || rc=1
  return $rc
}

windows_road() {
  stage "windows: build" build windows || return 1
  stage "windows: start two Wine lanes" windows_lanes || return 1
  stage "windows: test" ctest --preset windows -j"$jobs"
}

stage "host: build (libraries and programs)" build host qe_native
{
  rc=0
  native_road || rc=1
  echo $rc >"$RUN_DIR/native.rc"
} 2>&1 | sed -u 's/^/native | /' &
native=$!
windows_road || status=1
wait $native || true
[ "$(cat "$RUN_DIR/native.rc" 2>/dev/null)" = 0 ] || status=1

echo "=== stages"
cat "$RUN_DIR/stages"
echo "=== total: $((SECONDS - started)) s"
if [ $status -eq 0 ]; then echo "=== all tests passed"; else echo "=== some tests failed"; fi
exit $status
