#!/usr/bin/env bash
# The message rule, checked in the sources: a control handles a message in
# a named virtual or in one entry of its message table, never by comparing
# or switching on the message's number. Fails when product code outside the
# dispatcher (platform/ui/Controls.h, and the files of its code that route
# messages to the tables and virtuals: Controls.cpp, ControlsWindow.cpp,
# ControlsMessages.cpp, and ControlsPaint.cpp with the graphic control's
# dispatcher; and platform/MessageTables.h, the walk every table
# takes) switches on a message, has a case label of one, or compares a
# message number.
#
# scripts/check-messages.allow lists the files that still do, each to be
# converted: a file not on the list fails the check, and so does a file on
# the list that no longer does (it comes off the list), so the list only
# shrinks. The check prints the list with each file's count.
set -euo pipefail
cd "$(dirname "$0")/.."

allow_file=scripts/check-messages.allow
dispatcher='^platform/(ui/Controls(|Window|Messages|Paint)\.(h|cpp)|MessageTables\.h)$'
# The prefixes of message numbers: the system's, the framework's (CM_, CN_)
# and the libraries' own.
prefix='(WM|CM|CN|EM|LB|CB|BM|SBM|STM|TVM|LVM|HDM|TTM|DXM|VXM|VXSM)_[A-Z0-9_]+'
pattern="switch *\\([^)]*\\b(Msg|msg|uMsg|message)\\)"
pattern+="|\\bcase +${prefix} *:"
pattern+="|(==|!=|<=|>=| < | > ) *${prefix}\\b"
pattern+="|\\b${prefix} *(==|!=|<=|>=| < | > )"
pattern+="|\\bMsg *(==|!=|<=|>=| < | > )"
pattern+="|(==|!=) *[A-Za-z_.>-]*\\bMsg\\b"

# path<TAB>count for every product source with a raw message test, in one
# pass over all of them with the edits of strip. Left out: comments, and
# the lines of message loops that look at a queued message (MSG's message
# field), and the list and combo boxes' result codes (LB_ERR), which are
# no messages.
strip() { sed -E 's|//.*$||; s/.*(\.|->)message\b.*//; s/\b(LB|CB)_(ERR|ERRSPACE|OKAY)\b/RESULT/g' "$1"; }

scan() {
  git ls-files -z -- '*.cpp' '*.h' ':!tests' ':!tools' ':!fuzz' ':!bench' | grep -zEv "$dispatcher" |
    PATTERN=$pattern xargs -0 perl -ne '
      BEGIN { $pattern = qr/$ENV{PATTERN}/ }
      s{//.*$}{}; s/.*(\.|->)message\b.*//; s/\b(LB|CB)_(ERR|ERRSPACE|OKAY)\b/RESULT/g;
      $count{$ARGV}++ if /$pattern/;
      END { printf "%s\t%d\n", $_, $count{$_} for sort keys %count }'
}

mapfile -t allowed < <(grep -v '^#' "$allow_file" | sed '/^\s*$/d')
declare -A found=()
while IFS=$'\t' read -r file n; do found[$file]=$n; done < <(scan)

status=0
echo "Files still allowed to test message numbers (${#allowed[@]}, the list only shrinks):"
for file in "${allowed[@]}"; do
  if [ -n "${found[$file]:-}" ]; then
    printf '  %-48s %s\n' "$file" "${found[$file]}"
  else
    printf '  %-48s clean: take it off %s\n' "$file" "$allow_file"
    status=1
  fi
done
for file in "${!found[@]}"; do
  if ! printf '%s\n' "${allowed[@]}" | grep -qxF "$file"; then
    echo "$file: tests message numbers (use a named virtual or the message table):"
    strip "$file" | grep -nE "$pattern" | sed 's/^/  /'
    status=1
  fi
done
[ $status -eq 0 ] && echo "The message rule holds outside the files listed."
exit $status
