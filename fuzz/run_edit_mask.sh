#!/bin/sh
# Fuzzes the mask pattern compiler and automaton (and the standard mask) for
# a while (default 600 seconds), outside CI, from the seeds of
# edit_mask_seeds: masks and patterns with scripts of typing and steps back.
#   fuzz/run_edit_mask.sh [SECONDS|seeds]
exec "$(dirname "$0")/fuzz_seeded_target.sh" edit_mask 4096 "$@"
