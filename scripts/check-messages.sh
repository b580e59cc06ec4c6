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
# A handler reads a message's parameters through TMessage's typed readings
# (platform/ui/Messages.h), where the casts of them are. Fails when any
# other product source, the dispatcher's included, casts a message's
# LParam or WParam (reinterpret_cast<HWND>(m.LParam), HWND(m.LParam),
# int(m.WParam), (RECT*)m.LParam) or splits a parameter by hand (LOWORD,
# HIWORD, GET_X_LPARAM... of a TMessage's LParam or WParam or of a queued
# MSG's lParam or wParam). Handing a parameter on whole (to
# KeyDataToShiftState, to another message) is no reading. A record of the
# same shape outside the framework (the archive's prompt dialogs) keeps
# its own readings in the record, where they read their own fields.
#
# Every product source counts, committed or not.
#
# scripts/check-messages-test.sh puts each form the check must catch into a
# scratch product file and sees it fail.
set -euo pipefail
cd "$(dirname "$0")/.."

readings='^platform/ui/Messages\.h$'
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

# A cast or a hand split of a message's parameter (a Perl expression). The
# holder is m, message, m.Message, msg, im->Message...; a functional cast
# names a type (HWND, LONG, a T-type, a built-in), where a function of
# ours would not be upper case; a C-style cast follows an operator, an
# opening or return (so "if (x) m.WParam = 0" is none).
casts_pattern() {
  local holder='\w[\w.>-]*?' param='(?:\.|->)(?:LParam|WParam)\b'
  local any_param='(?:\.|->)(?:LParam|WParam|lParam|wParam)\b'
  local type='(?:[A-Z][A-Z0-9_]*|T[A-Z]\w*|char|short|int|long|unsigned|bool|size_t|ptrdiff_t|u?int(?:8|16|32|64|ptr)_t)'
  local splits='LOWORD|HIWORD|LOBYTE|HIBYTE|GET_X_LPARAM|GET_Y_LPARAM|GET_WHEEL_DELTA_WPARAM|GET_KEYSTATE_WPARAM|GET_XBUTTON_WPARAM'
  local cast='\(\s*(?:(?:const|unsigned|struct)\s+)*[A-Za-z_][\w:]*(?:\s+[A-Za-z_]\w*)?\s*\**\s*\)'
  local p='\w_cast\s*<[^;]*?>\s*\(\s*'"$holder$param"
  p+='|\b'"$type"'\s*\(\s*'"$holder$param"
  p+='|(?:^|[=(,!?:{;&|+*/<>-]|\breturn)\s*'"$cast"'\s*\(?\s*'"$holder$param"
  p+='|\b(?:'"$splits"')\s*\(\s*'"$holder$any_param"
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

# sources [EXCLUDED]: the product sources, less those EXCLUDED names (by
# default the dispatcher's, which the number rule leaves out).
sources() {
  git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' ':!tests' ':!tools' ':!fuzz' ':!bench' |
    grep -zEv "${1:-$dispatcher}" | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done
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

# path<TAB>count for every product source but the readings' with a cast or
# a split of a message's parameter, comments left out; with a path, the
# lines of that file that have one.
scan_casts() {
  local list=(sources "$readings")
  [ $# -gt 0 ] && list=(printf '%s\0' "$1")
  "${list[@]}" | CASTS=$casts xargs -0 -r perl -ne '
      BEGIN { $casts = qr/$ENV{CASTS}/ }
      s{//.*$}{};
      if (/$casts/) { $count{$ARGV}++; print "  $.:$_" if $ENV{SHOW_LINES} }
      close ARGV if eof;
      END { exit if $ENV{SHOW_LINES}; printf "%s\t%d\n", $_, $count{$_} for sort keys %count }'
}

pattern=$(patterns)
casts=$(casts_pattern)
declare -A found=() numbers=() reads=()
while IFS=$'\t' read -r file n; do numbers[$file]=$n; found[$file]=1; done < <(scan)
while IFS=$'\t' read -r file n; do reads[$file]=$n; found[$file]=1; done < <(scan_casts)

status=0
for file in "${!found[@]}"; do
  if [ -n "${numbers[$file]:-}" ]; then
    echo "$file: tests message numbers (use a named virtual or the message table):"
    strip "$file" | grep -nE "$pattern" | sed 's/^/  /'
  fi
  if [ -n "${reads[$file]:-}" ]; then
    echo "$file: casts or splits a message's parameters (use TMessage's readings, platform/ui/Messages.h):"
    SHOW_LINES=1 scan_casts "$file"
  fi
  status=1
done
[ $status -eq 0 ] && echo "The message rule holds."
exit $status
