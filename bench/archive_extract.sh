#!/usr/bin/env bash
# Builds the host preset and prints the extraction figures of the archiver
# against unzip -P, 7z x and the raw floor (outside CI), on every processor
# and again on two. Argument: the work folder, which keeps the generated
# corpora and archives between runs.
. "$(dirname "$0")/common.bash"
bench_build host archive_extract_bench zatool
work=${1:-$BUILD_DIR/host/archive_bench.work}
bench=$BUILD_DIR/host/bench/archive_extract_bench
zatool=$BUILD_DIR/host/tools/zatool/zatool
echo "=== every processor"
"$bench" "$zatool" "$work"
echo "=== two processors"
taskset -c 0,1 "$bench" "$zatool" "$work"
