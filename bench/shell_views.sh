#!/usr/bin/env bash
# Builds the Windows preset and times, under Wine, the shell views on a
# 10,000-file folder and a node of 500 folders (first paint and the folder
# shown whole, alone and linked, the node opened in a tree, in a combo
# box's drop-down and by a path typed in a combo box linked to the tree, a
# page scrolled, the
# window's answers to a probe meanwhile) beside a plain enumeration of the
# folder and the system's open-file dialog showing it (outside CI).
# Argument: the number of turns (default 3); the medians count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows -j2 --target shell_views_bench
build="$root/build/windows"
cmake/wine-run.sh "$build" "$build/tests/shell/shell_views_bench.exe" "${1:-3}"
