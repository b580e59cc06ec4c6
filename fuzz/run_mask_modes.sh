#!/bin/sh
# Types random keys into the mask edit modes for a while (default 600
# seconds), outside CI. The seeds (mask_modes.seeds) are standard masks,
# regular expressions and extended-mode patterns with scripts of typing,
# caret keys, clicks, drags and pastes.
#   fuzz/run_mask_modes.sh [SECONDS|seeds]
exec "$(dirname "$0")/fuzz_seeded_target.sh" mask_modes 1024 "$@"
