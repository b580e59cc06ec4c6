#!/usr/bin/env bash
# Builds the host preset and times the mini-HTML's layout against its
# tokenizer over the same texts (outside CI), the sides alternating, medians
# of the rounds. Argument: rounds (default 21).
. "$(dirname "$0")/common.bash"
bench_build host mini_html_bench
/usr/bin/time -f "whole process: %e s, %M KiB" "$BUILD_DIR/host/bench/mini_html_bench" "${1:-21}"
