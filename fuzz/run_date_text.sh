#!/bin/sh
# Fuzzes the editors' date-text readers for a while (default 600 seconds),
# outside CI. The seeds (date_text.seeds) are smart-input words, locale
# dates and dates of the calendar tables, each behind the byte that picks
# format and calendar.
#   fuzz/run_date_text.sh [SECONDS|seeds]
FUZZ_TIMEOUT=10
export FUZZ_TIMEOUT
exec "$(dirname "$0")/fuzz_seeded_target.sh" date_text 256 "$@"
