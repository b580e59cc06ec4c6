#!/bin/sh
# Fuzzes the editors' typed Variant records and the value types' cell
# readers for a while (default 600 seconds), outside CI, from seeds written
# by our own writer.
#   fuzz/run_variant_stream.sh [SECONDS|seeds]
exec "$(dirname "$0")/fuzz_seeded_target.sh" variant_stream 4096 "${1:-600}"
