#!/bin/sh
# Compares the editors' calendar tables with the independent references on
# every day of each calendar's range (the unit tests compare a sample).
# Needs python3-icu and python3-convertdate, and the host build.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/host}
all=$(mktemp)
trap 'rm -f "$all"' EXIT
"$root/tools/calendars/calendar_references.py" --all > "$all"
wc -l < "$all" | xargs printf '%s reference days\n'
QE_CALENDAR_REFERENCES=$all "$build/tests/editors/editors_core_tests" \
  --gtest_filter='CalendarTables.AgreeWithTheIndependentReferences'
