#!/usr/bin/env bash
# The layered splash's render and push under Wine (outside CI), on a splash
# set up as the setup program's, each step beside its peer.
#   bench/splash.sh [ROUNDS]   (default 60)
. "$(dirname "$0")/common.bash"
bench_build windows splash_bench
build="$BUILD_DIR/windows"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
cmake/wine-run.sh "$build" "$build/tests/app/splash_bench.exe" "${1:-60}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
