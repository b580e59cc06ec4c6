#!/usr/bin/env bash
# The message rule, checked in the sources: a control handles a message in
# a named virtual or in one entry of its message table, and a native
# control's notification (WM_NOTIFY's code) in one entry of its
# notification table, never by comparing or switching on the number.
# Fails when product code outside the dispatcher (platform/ui/Controls.h,
# and the files of its code that route messages to the tables and
# virtuals: Controls.cpp, ControlsWindow.cpp, ControlsMessages.cpp, and
# ControlsPaint.cpp with the graphic control's dispatcher; and
# platform/MessageTables.h, the walk every table takes) switches on a
# message, has a case label of one, compares a message number or a
# command's notification code (an entry of its own in the table, with the
# code) or looks one up in a list of numbers.
#
# A message loop looks at the message it takes from the queue (MSG's
# message field) to decide where it goes: that look is allowed in the
# message loops alone, the application's (platform/ui/Forms.cpp) and the
# one modal loop every library runs (platform/ui/ModalLoop.cpp), and only
# on the queued record there.
#
# Every product source counts, committed or not.
#
# scripts/check-messages.allow lists the files that still do, each to be
# converted: a file not on the list fails the check, and so does a file on
# the list that no longer does (it comes off the list), so the list only
# shrinks. The check prints the list with each file's count.
# scripts/check-messages-test.sh puts each form the check must catch into a
# scratch product file and sees it fail.
set -euo pipefail
cd "$(dirname "$0")/.."

allow_file=scripts/check-messages.allow
dispatcher='^platform/(ui/Controls(|Window|Messages|Paint)\.(h|cpp)|MessageTables\.h)$'
loops='^platform/ui/(Forms|ModalLoop)\.cpp$'
# The prefixes of message numbers: the system's, the framework's (CM_, CN_)
# and the libraries' own, and of the native controls' notification codes,
# those a WM_NOTIFY carries and those a command carries (BN_CLICKED...).
prefix='(WM|CM|CN|EM|LB|CB|BM|SBM|STM|PBM|TVM|LVM|HDM|TTM|TCM|TB|UDM|DXM|VXM|VXSM|TVN|LVN|HDN|NM|BN|EN|LBN|CBN|STN)_[A-Z0-9_]+'
# A name that holds a message: msg, uMsg, Msg, message, uMessage, m.Msg,
# cwp->message.
holder='[A-Za-z_]*([Mm]sg|[Mm]essage)\b'
compare='(==|!=|<=|>=| < | > )'

# Constants that hold a message number under a name without a prefix (one
# defined as a message plus an offset, or as a registered message) count
# as message names wherever they are compared.
unprefixed() {
  sources | PREFIX=$prefix xargs -0 -r perl -ne '
      BEGIN { $prefix = qr/$ENV{PREFIX}/ }
      s{//.*$}{};
      print "$1\n" while /\b([A-Za-z_]\w*) *= *\(? *(?:$prefix *\+|RegisterWindowMessage[AW]? *\()/g' |
    grep -vxE "$prefix" | sort -u | paste -sd'|'
}

patterns() {
  local name=$prefix learned
  learned=$(unprefixed)
  [ -n "$learned" ] && name="(${prefix}|${learned})"
  local p="switch *\\(.*${holder}"
  p+="|\\bcase +${name}\\b"
  p+="|${compare} *${name}\\b"
  p+="|\\b${name} *${compare}"
  p+="|\\b${holder} *${compare}"
  p+="|${compare} *[A-Za-z_.>-]*\\b${holder}"
  p+="|\\bstd::(ranges::)?(find|count|binary_search|any_of|contains)\\b.*\\b${holder}"
  p+="|\\.(find|count|contains) *\\( *[A-Za-z_.>-]*\\b${holder} *\\)"
  printf '%s' "$p"
}

# path<TAB>count for every product source with a raw message test, in one
# pass over all of them with the edits of strip. Left out: comments, the
# lines of the message loops that look at a queued message (MSG's message
# field, in the loops' own files), and the list and combo boxes' result
# codes (LB_ERR), which are no messages.
strip() {
  local loop='$^'
  [[ $1 =~ $loops ]] && loop='.*\bmsg\.message\b.*'
  sed -E "s|//.*\$||; s/${loop}//; s/\\b(LB|CB)_(ERR|ERRSPACE|OKAY)\\b/RESULT/g" "$1"
}

sources() {
  git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' ':!tests' ':!tools' ':!fuzz' ':!bench' |
    grep -zEv "$dispatcher" | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done
}

scan() {
  sources | PATTERN=$pattern LOOPS=$loops xargs -0 -r perl -ne '
      BEGIN { $pattern = qr/$ENV{PATTERN}/; $loops = qr/$ENV{LOOPS}/ }
      s{//.*$}{};
      s/.*\bmsg\.message\b.*// if $ARGV =~ $loops;
      s/\b(LB|CB)_(ERR|ERRSPACE|OKAY)\b/RESULT/g;
      $count{$ARGV}++ if /$pattern/;
      END { printf "%s\t%d\n", $_, $count{$_} for sort keys %count }'
}

pattern=$(patterns)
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
