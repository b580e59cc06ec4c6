#!/usr/bin/env bash
# Builds the host preset and prints the table database codec ratios against
# openssl speed and zlib (outside CI). Argument: seconds per measurement.
. "$(dirname "$0")/common.bash"
bench_build host tabledb_codec_bench
"$BUILD_DIR/host/bench/tabledb_codec_bench" "${1:-1}"
