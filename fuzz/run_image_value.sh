#!/bin/sh
# Fuzzes the image editor's values (the header, the bitmap and JPEG
# readers) for a while (default 600 seconds), outside CI, from seeds
# written by our own writers.
#   fuzz/run_image_value.sh [SECONDS|seeds]
set -eu
exec "$(dirname "$0")/fuzz_seeded_target.sh" image_value 16384 "$@"
