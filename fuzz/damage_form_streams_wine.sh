#!/bin/sh
# Reads the form streams of the real windowed classes under Wine, damaged at
# random, for ROUNDS seeded rounds a class (default 5000; CI runs 60): each
# must read whole or fail with a read error that leaves nothing behind.
# The native fuzz target (run.sh form_stream) covers the reader's shapes
# without windows; this covers the classes themselves.
#   fuzz/damage_form_streams_wine.sh [ROUNDS]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/windows"
cmake --preset windows -S "$here" >/dev/null
cmake --build "$build" --target framed_tests -j4
QE_FORM_STREAM_ROUNDS=${1:-5000} exec "$here/cmake/wine-run.sh" "$build" "$build/tests/framed/framed_tests.exe" \
  --gtest_filter='*RandomlyDamagedStream*' --gtest_brief=1
