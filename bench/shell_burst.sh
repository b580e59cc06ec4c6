#!/usr/bin/env bash
# Builds the Windows preset and runs the shell list view's burst test with
# 5,000 files (CI runs it with a few hundred): another thread writes the
# files into the watched folder and tells the shell of each while the list
# handles its messages, and the test prints how many changes the list
# heard and how long the burst took.
# Argument: the number of files (default 5000).
. "$(dirname "$0")/common.bash"
bench_build windows shell_tests
build="$BUILD_DIR/windows"
QE_SHELL_BURST_FILES=${1:-5000} /usr/bin/time -f "whole run: %e s" \
  cmake/wine-run.sh "$build" "$build/tests/shell/shell_tests.exe" --gtest_filter='*ABurstOfChanges*'
