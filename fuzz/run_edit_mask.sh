#!/bin/sh
# Fuzzes the edit mask for a while (default 600 seconds), outside CI. The
# seeds (edit_mask.seeds) are masks of each kind of position with a text
# after a line feed.
#   fuzz/run_edit_mask.sh [SECONDS|seeds]
FUZZ_TIMEOUT=10
export FUZZ_TIMEOUT
exec "$(dirname "$0")/fuzz_seeded_target.sh" edit_mask 512 "$@"
