#!/usr/bin/env bash
# The message rule's check (scripts/check-messages.sh) catches each way a
# product file may test a message's number: every form below goes into a
# scratch source of its own in a product folder, not added to git, and one
# run of the check must name each of them (no form names another's
# variables, so each is caught on its own lines); a scratch source that
# only handles messages through its table must pass. The tree itself must
# pass first, or a failure would prove nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

# Headers: the build takes every .cpp of a library folder, and a build
# running meanwhile must not see the scratch files.
probe_prefix=foundation/zz_message_rule_probe

# name|source line (a function body around it is added)
forms=(
  "a switch on a message named otherwise|switch (uMessage) { default: break; }"
  "msg compared with a registered message|if (msg == registeredMessage) return 1;"
  "uMsg compared with a registered message|if (uMsg == registeredMessage) return 1;"
  "a hook's message field compared|if (cwp->message == WM_SETFOCUS) return 1;"
  "std::find over a list of messages|return std::find(std::begin(kPresses), std::end(kPresses), msg.message) != std::end(kPresses);"
  "a progress bar's message|if (code == PBM_SETPOS) return 1;"
  "a tree view's notification code|switch (code) { case TVN_SELCHANGEDA: return 1; }"
  "a case label of a message in a file not yet in git|switch (kind) { case WM_PAINT: return 1; }"
  "a case label of a message plus an offset|switch (kind) { case WM_USER + 1: return 1; }"
  "a button's command code|if (HIWORD(code) == BN_CLICKED) return 1;"
  "an edit's command code|if (code != EN_CHANGE) return 0;"
  "a list box's command code|if (code == LBN_DBLCLK) return 1;"
  "a combo box's command code|if (code == CBN_SELCHANGE) return 1;"
  "a static's command code|if (code == STN_CLICKED) return 1;"
  "a tab control's message|if (kind == TCM_SETCURSEL) return 1;"
  "a toolbar's message|if (kind == TB_PRESSBUTTON) return 1;"
  "an up-down's message|if (kind == UDM_SETPOS) return 1;"
  "a comparison with a message constant named without prefix|constexpr unsigned kWake = WM_APP + 1; if (kind == kWake) return 1;"
  "a comparison with a registered message named without prefix|static const unsigned kDock = RegisterWindowMessageA(\"dock\"); if (kDock == kind) return 1;"
  "a set of messages asked to count one|if (kPresses.count(msg)) return 1;"
  "a map of messages asked to find one|if (kHandlers.find(m.Msg) != kHandlers.end()) return 1;"
  "std::ranges::contains over a list of messages|return std::ranges::contains(kPresses, uMsg);"
)

fails=0
run_check() { bash scripts/check-messages.sh >"$1" 2>&1; }

out=$(mktemp)
trap 'rm -f "$probe_prefix"_*.h "$out"' EXIT
if ! run_check "$out"; then
  cat "$out"
  echo "FAIL: the tree breaks the message rule already; the forms prove nothing"
  exit 1
fi

# write_probe FILE LINE
write_probe() {
  printf '%s\n' '// A scratch source of scripts/check-messages-test.sh.' \
    'int Probe(unsigned uMessage, unsigned msg, unsigned uMsg, unsigned kind, unsigned code) {' \
    "  $2" '  return 0;' '}' >"$1"
}

for i in "${!forms[@]}"; do
  write_probe "$probe_prefix"_"$i".h "${forms[$i]#*|}"
done
if run_check "$out"; then
  echo "FAIL: the check passes every form"
  fails=${#forms[@]}
else
  for i in "${!forms[@]}"; do
    name=${forms[$i]%%|*}
    if grep -q "^$probe_prefix"_"$i.h: tests message numbers" "$out"; then
      echo "ok: the check fails on $name"
    else
      echo "FAIL: the check misses $name"
      fails=$((fails + 1))
    fi
  done
  [ $fails -eq 0 ] || cat "$out"
fi
rm -f "$probe_prefix"_*.h

write_probe "$probe_prefix"_clean.h "return Dispatch(uMessage, msg, uMsg, kind, code);"
if run_check "$out"; then
  echo "ok: the check passes a source without a message test"
else
  cat "$out"
  echo "FAIL: the check fails on a source without a message test"
  fails=$((fails + 1))
fi

[ $fails -eq 0 ] && echo "The check catches every form." || echo "The check misses $fails form(s)."
exit $((fails > 0))
