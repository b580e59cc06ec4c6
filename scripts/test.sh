#!/usr/bin/env bash
# Builds every target of every preset and runs every test: the native
# tests in host-asan (clang with the sanitizers), with each fuzz target once
# over its seed corpus, and windows under Wine. Of the host preset (GCC,
# optimised), the Windows and sanitizer builds run the tools (target
# qe_host_tools); its tests build, so that GCC's warnings in them fail the
# run, but do not run, since running the same native suite a second time
# would find nothing the sanitizers miss. host-nounity compiles the
# portable libraries a source at a time and links all of them: a definition
# that only a unity batch made visible fails it. The sanitizer build
# compiles them the same way, before it: host-nounity finds its compiles in
# the compiler cache. The native stages run
# beside the Windows ones, from the end of the host build on. Prints the
# time each stage took.
#
# Windows tests run in two lanes: each lane has its own Xvfb display, Wine
# prefix and persistent wineserver, and CTest gives every test that shows
# windows (label "gui") one lane to itself (cmake/lanes.json). Tests that
# show none run beside them in a Wine session of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
. cmake/xvfb.sh
bash scripts/setup.sh

jobs=$(nproc)
# The display lanes' ids, as cmake/lanes.json lists them.
mapfile -t LANES < <(grep -o '"id": *"[0-9]*"' cmake/lanes.json | grep -o '[0-9]*')
status=0
started=$SECONDS

# children_cpu PID: the processor time, user and system, in hundredths of a
# second, of every process that shell PID has waited for (its own children
# and, through them, theirs). Not a daemon's: the Wine servers leave their
# parents.
children_cpu() {
  local stat fields
  read -r stat </proc/"$1"/stat
  read -ra fields <<<"${stat##*) }"
  echo "${fields[13]} ${fields[14]}"
}

# stage NAME COMMAND...: runs one stage and prints its time, and the
# processor time it took: on a busy machine the wall time says little of
# what the stage costs.
stage() {
  local name=$1 t0=$SECONDS rc=0 shell=$BASHPID user0 sys0 user1 sys1
  shift
  echo "=== $name"
  read -r user0 sys0 < <(children_cpu "$shell")
  "$@" || rc=$?
  read -r user1 sys1 < <(children_cpu "$shell")
  echo "=== $name: $((SECONDS - t0)) s (processor: user $(((user1 - user0) / 100)) s, system $(((sys1 - sys0) / 100)) s)$([ $rc -eq 0 ] || echo ", FAILED")"
  return $rc
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" ${1:+--target "$@"}
}

# One of the Windows build's steps draws the picture sheets under Wine, a
# minute and more that mostly waits on the display and the wineserver while
# it holds one of the build's job slots: one slot more keeps every core
# compiling.
build_windows() {
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j"$((jobs + 1))"
}

# walk: scripts/run.sh with no display, on the Windows build just made (its
# own build step finds nothing to do): the wizard walked once with real
# input, the demo package installed and its rows read back, in a Wine
# prefix of its own, so that the command the README gives cannot break
# unnoticed.
walk() {
  env -u DISPLAY CMAKE_BUILD_PARALLEL_LEVEL="$jobs" bash scripts/run.sh
}

# fuzz_seeds: each fuzz target once over its seeds, as many at once as
# there are cores (the sanitizer build has just built every target and what
# its seeds are made with). Their scratch folders go to a folder of this
# run, removed at its end. A target that fails shows the end of its log.
fuzz_seeds() {
  new_scratch
  printf '%s\n' fuzz/*_fuzz.cpp | SCRATCH_DIR=$SCRATCH_DIR xargs -P "$jobs" -I{} bash -c '
    name=$(basename "$1" _fuzz.cpp)
    log=build/host-asan/fuzz-$name.log
    if TMPDIR=$SCRATCH_DIR QE_FUZZ_NO_BUILD=1 bash fuzz/run.sh "$name" seeds >"$log" 2>&1; then
      echo "--- $name ($log)"
    else
      echo "--- $name FAILED ($log)"
      tail -n 30 "$log"
      exit 1
    fi' fuzz_seed {}
}

# windows_lanes: the display lanes, and one more of the same kind,
# "windowless", for the tests that take no lane. Those must not share a
# lane's Wine session: programs starting and ending in it held up the mouse
# buttons sent to a lane's window test by five seconds and more (its moves
# still came), which failed the test.
windows_lanes() {
  local build=$PWD/build/windows lane starters=() holder
  export WINEDEBUG=-all
  mkdir -p "$build/lanes"
  for lane in "${LANES[@]}" windowless; do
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
  for lane in "${LANES[@]}" windowless; do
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
  export WINEPREFIX=$build/wineprefix-lane-windowless
  DISPLAY=$(cat "$build/lanes/windowless.display")
  export DISPLAY
}

# native_test PRESET: the native suites write many small files (70000 in
# one test); they write them to memory when it has room, several times
# faster than to disk.
native_test() {
  new_scratch
  TMPDIR=$SCRATCH_DIR ctest --preset "$1" -j"$jobs"
}

# new_scratch: SCRATCH_DIR becomes a fresh folder that the run removes at
# its end, in memory when it has room.
new_scratch() {
  if [ "$(df -k --output=avail /dev/shm 2>/dev/null | tail -n1)" -gt 2000000 ] 2>/dev/null; then
    SCRATCH_DIR=$(mktemp -d /dev/shm/qe-test.XXXXXX)
  else
    SCRATCH_DIR=$(mktemp -d "${TMPDIR:-/tmp}/qe-test.XXXXXX")
  fi
  SCRATCH+=("$SCRATCH_DIR")
}

# windows_test: the Windows suite under CTest. A program that fails runs
# once more, and the stage still fails when it fails again: on a machine as
# busy as two cores running two display lanes, the window system under Wine
# now and then delivers input or activation late enough to fail a window
# test that passes on every other run. Each failed run's output stays in
# the log, and the stage ends by naming the programs that failed once.
windows_test() {
  local log=build/windows/ctest.log rc=0 failed
  ctest --preset windows -j"$jobs" --repeat until-pass:2 2>&1 | tee "$log" || rc=$?
  failed=$(grep -oE 'Test +#[0-9]+: [A-Za-z0-9_]+ \.*\*\*\*' "$log" | awk '{print $3}' | sort -u | tr '\n' ' ')
  [ -z "$failed" ] || echo "=== windows: failed once and ran again: $failed"
  return $rc
}

# python3_direct: python3 as the tests start it, with no version manager's
# shim in front: such a shim, a script that works out which interpreter to
# run at every start, took 1.3 s of processor time a start where the
# interpreter itself takes 0.15, and the archive's interoperability tests
# start python3 some sixty times. The interpreter the shim picks goes first
# on the path of the run, under the build folder.
python3_direct() {
  local python
  python=$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null) || return 0
  if [ -n "$python" ] && [ "$(command -v python3)" != "$python" ]; then
    mkdir -p build/python
    ln -sfn "$python" build/python/python3
    PATH=$PWD/build/python:$PATH
  fi
}

python3_direct
XVFB_PIDS=()
PREFIXES=()
SCRATCH=()
HOLDERS=()
native=
cleanup() {
  local prefix pid holder
  if [ -n "$native" ] && kill -0 "$native" 2>/dev/null; then kill -- "-$native" 2>/dev/null || true; fi
  rm -rf "${SCRATCH[@]}"
  for holder in "${HOLDERS[@]}"; do exec {holder}>&-; done
  for prefix in "${PREFIXES[@]}"; do WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; done
  for pid in "${XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf build/windows/lanes
}
trap cleanup EXIT

# native_stages: the sanitizer build, the build without unity batches (the
# sanitizer build's compiles, from the compiler cache, linked), the
# sanitizer tests and the fuzz seeds, and the fuzz preset.
native_stages() {
  local rc=0 asan=0
  stage "host-asan: build (and the fuzz targets)" build host-asan || asan=1
  stage "host-nounity: build (the portable libraries a source at a time, linked whole)" build host-nounity || rc=1
  if [ $asan -eq 0 ]; then
    stage "host-asan: test" native_test host-asan || rc=1
    stage "host-asan: each fuzz target once over its seeds" fuzz_seeds || rc=1
  else
    rc=1
  fi
  stage "fuzz: build" build fuzz || rc=1
  return $rc
}

# The message rule in the sources, and the check itself on each form it
# must catch: seconds, no build needed.
stage "source: the message rule" bash scripts/check-messages.sh || status=1
stage "source: the message rule's check" bash scripts/check-messages-test.sh || status=1
# The whole host preset, its tools and its tests, before the Windows and
# sanitizer builds start: they build the tools in the same folder
# (cmake/HostTools.cmake), which must not see another build at work there.
stage "host: build" build host
# The native stages need nothing of the Windows ones but the host tools:
# they start now, at the lowest priority, and take only the time the
# Windows stages leave: the build's gaps, the walk and the start of the
# lanes, which mostly wait on Wine, and about two fifths of the Windows
# tests' time (their programs wait on Wine and the display). Started after
# the Windows build instead, they ran alone for three minutes after the
# Windows tests. Their output is printed once both are done.
native_log=build/native-stages.log
# In a process group of its own (job control on while it starts), so that a
# run that stops early ends it whole, its compilers too.
set -m
(
  renice -n 19 -p "$BASHPID" >/dev/null || true
  SCRATCH=()
  trap 'rm -rf "${SCRATCH[@]}"' EXIT
  rc=0
  native_stages || rc=$?
  echo "=== native stages done at $((SECONDS - started)) s"
  exit $rc
) >"$native_log" 2>&1 &
native=$!
set +m
stage "windows: build" build_windows
stage "windows: walk the wizard (scripts/run.sh)" walk || status=1
stage "windows: start the Wine lanes" windows_lanes
stage "windows: test" windows_test || status=1
wait "$native" || status=1
cat "$native_log"

read -r user sys < <(children_cpu $$)
echo "=== total: $((SECONDS - started)) s (processor: user $((user / 100)) s, system $((sys / 100)) s)"
if [ $status -eq 0 ]; then echo "=== all tests passed"; else echo "=== some tests failed"; fi
exit $status
