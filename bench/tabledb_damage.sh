#!/usr/bin/env bash
# Builds the host preset and damages a sample database file in COUNT ways
# (truncations, flipped bits, runs of random bytes), then lists each damaged
# file that reads back differently from the original while the check calls
# it sound, with the structure its damage lies in (outside CI).
# Arguments: COUNT (default 500), SEED (default 1); or --flips COUNT [SEED]:
# single bits flipped past the headers of an encrypted table of 2,000 rows.
. "$(dirname "$0")/common.bash"
bench_build host tabledb_damage
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$BUILD_DIR/host/bench/tabledb_damage" "$@"
