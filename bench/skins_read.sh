#!/usr/bin/env bash
# Builds the Windows preset's skins benchmark and times, under Wine, the
# skins' module start (32 skins read from their resources, every picture
# kept as its file until first asked for) and the skins' writer, each
# alternating with its floor (the system calls its pictures cost, all
# decoded, and nothing else), with the memory the start adds and the
# pictures' pixels once decoded (outside CI), and the setup program's
# skins' step (the start and the pictures its start asks for) alternating
# with its floor (the calls the skin streams' reading makes for them:
# resources, brushes, those pictures decoded). Then the cold start alone,
# the one the setup program makes, in fresh processes: the medians of its
# processor time and of the floor's, and of the cold skins' step and its
# floor.
# Arguments: rounds (default 7), cold starts (default 7).
. "$(dirname "$0")/common.bash"
bench_build windows skins_read_bench
build="$BUILD_DIR/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -f "whole process: %e s, %M KiB" cmake/wine-run.sh "$build" "$build/tests/skins/skins_read_bench.exe" "${1:-7}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "${2:-7}"); do
  cmake/wine-run.sh "$build" "$build/tests/skins/skins_read_bench.exe" cold
done | awk '/^cold:/ { start[n] = $4; floor[n] = $10; n++ }
  /^cold step:/ { step[m] = $3; stepFloor[m] = $11; m++ }
  function median(a, n,   i, j, t) {
    for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[int(n / 2)] : (a[n / 2 - 1] + a[n / 2]) / 2
  }
  END {
    s = median(start, n); f = median(floor, n)
    printf "%d cold starts, one a process, medians: %.1f ms of processor (target under 500 ms); the floor on the same pictures %.1f ms; ratio %.2f\n", n, s, f, s / f
    s = median(step, m); f = median(stepFloor, m)
    printf "the setup program'"'"'s skins'"'"' step (the cold start and the pictures its start asks for), medians: %.1f ms; its floor %.1f ms; ratio %.2f (target within 1.2)\n", s, f, s / f
  }'
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
