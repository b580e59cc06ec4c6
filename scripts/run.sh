#!/usr/bin/env bash
# Builds the setup program and runs it under Wine.
#
# On the user's display it shows the wizard in a 1024x768 Wine desktop.
# With no display it walks the wizard once as a person would, with real
# input, on a private Xvfb (tools/driver/walk): it installs the demo package
# into build/windows/walk/install/, saves a PNG of the splash and of every
# page in build/windows/walk/, then prints the configuration rows the
# installation wrote and the list of pictures. It builds only what it runs:
# the host tools the Windows build needs, Setup.exe, the demo package and
# the walk. The build's output goes to build/run.log.
#
# CMAKE_BUILD_PARALLEL_LEVEL, when set, is the number of compile jobs (the
# host tools' build, which the Windows build starts, takes it too); else one
# per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/windows
log=$root/build/run.log
started=$SECONDS
mkdir -p build
: >"$log"

say() { echo "run: $*"; }

# quietly WHAT COMMAND...: runs a step with its output in the log; on a
# failure, shows the log's end and stops.
quietly() {
  local what=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log"
    say "$what failed; the whole log: $log"
    exit 1
  fi
}

# Wine tells of every drive it cannot read (the Unix root behind Z:, for
# one), and its desktop process of the private display going away at the
# end, on standard error: none of it is the program's.
wine_quiet() {
  "$@" 2> >(grep --line-buffered -v -e '^wine: Read access denied for device' -e '^X connection to .* broken' >&2)
}

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
say "checking the packages it needs (scripts/setup.sh)"
quietly "the set-up" bash scripts/setup.sh

targets=(Setup setup_package)
what="Setup.exe and the demo package"
if [ -z "${DISPLAY:-}" ]; then
  targets+=(setup_walk)
  what="Setup.exe, the demo package and the walk"
fi
say "building the host tools, $what ($CMAKE_BUILD_PARALLEL_LEVEL jobs; log: $log)"
# The Windows build takes its tools from the host preset's folder: it is
# configured as the host preset, so that it compiles through the shared
# compiler cache as the test run's host build does.
quietly "configuring" cmake --preset host
quietly "configuring" cmake --preset windows
quietly "the build" cmake --build --preset windows --target "${targets[@]}"
say "built in $((SECONDS - started)) s"

[ -f "$build/wineprefix/.qe-ready" ] || say "making the Wine prefix in $build/wineprefix (first run only)"
if [ -n "${DISPLAY:-}" ]; then
  say "starting the wizard on $DISPLAY"
  # The program looks for its package in the folder it is started from.
  cd "$build/app"
  wine_quiet "$root/cmake/wine-run.sh" "$build" explorer /desktop=MERVALDO,1024x768 Setup.exe
  exit
fi

say "walking the wizard under Wine on a private display (no DISPLAY is set)"
# The walk's pictures show the window frames: in a Wine virtual desktop.
QE_BINARY_DIR="$build" QE_WINE_DESKTOP=1 wine_quiet cmake/wine-run.sh "$build" \
  "$build/tools/driver/walk/setup_walk.exe" </dev/null || {
  say "the walk failed"
  exit 1
}

database=$build/walk/install/MERVALDO/Quillor_Pro/scg.qec
echo
echo "Configuration rows the installation wrote ($database):"
# The tables and their records, without their fields and indexes; the
# database holds its texts in Windows-1252.
"$root/build/host/tools/tomedb/tomedb" dump "$database" -p vorel | iconv -f WINDOWS-1252 -t UTF-8 |
  grep -E '^(Table [^ ]*:|  record )'
echo
echo "Pictures ($build/walk/):"
ls -1 "$build"/walk/*.png
say "done in $((SECONDS - started)) s"
