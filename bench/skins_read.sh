#!/usr/bin/env bash
# Builds the Windows preset's skins benchmark and times, under Wine, the
# skins' module start (32 skins read from their resources, every picture
# decoded) against libpng alone on the same pictures, alternating, with the
# memory the start adds and the decoded pictures' share of it (outside CI).
# Argument: rounds (default 7).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows -j3 --target skins_read_bench
build="$root/build/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -f "whole process: %e s, %M KiB" cmake/wine-run.sh "$build" "$build/tests/skins/skins_read_bench.exe" "${1:-7}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
