#!/usr/bin/env bash
# The message rule's check (scripts/check-messages.sh) catches each way a
# product file may test a message's number, and each way it may cast or
# split a message's parameter by hand: every form below goes into a
# scratch source of its own in a product folder, not added to git, and one
# run of the check must name each of them (no form names another's
# variables, so each is caught on its own lines); a scratch source that
# only handles messages through its table and reads them through the
# readings must pass. The tree itself must pass first, or a failure would
# prove nothing.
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

# name|source line: a message's parameter cast or split by hand.
param_forms=(
  "a reinterpret_cast of LParam to a record|auto* r = reinterpret_cast<RECT*>(m.LParam);"
  "a reinterpret_cast of WParam to a handle|HDC dc = reinterpret_cast<HDC>(message.WParam);"
  "a static_cast of WParam|const auto code = static_cast<TScrollCode>(m.WParam);"
  "a functional cast to a handle|if (HWND(m.LParam) == nullptr) return 1;"
  "a functional cast to a number|const int count = int(m.WParam);"
  "a functional cast to a fixed-width number|const uint16_t key = uint16_t(im->Message.WParam);"
  "a functional cast to a type of ours|TShortCut key = TShortCut(keyMessage.WParam & 0xFF);"
  "a C-style cast to a pointer|RECT* r = (RECT*)m.LParam;"
  "a C-style cast to a handle|return (HWND)message.WParam == nullptr;"
  "LOWORD of WParam|const int id = LOWORD(m.WParam);"
  "HIWORD of LParam|const int y = HIWORD(m.LParam);"
  "a signed coordinate by hand|const int x = short(LOWORD(m.Message.LParam));"
  "GET_X_LPARAM of a queued message|const int x = GET_X_LPARAM(msg.lParam);"
  "GET_Y_LPARAM of a message|const int y = GET_Y_LPARAM(m.LParam);"
  "GET_WHEEL_DELTA_WPARAM of a queued message|const int turn = GET_WHEEL_DELTA_WPARAM(queued->wParam);"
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

# write_probe FILE LINE...
write_probe() {
  local file=$1
  shift
  {
    printf '%s\n' '// A scratch source of scripts/check-messages-test.sh.' \
      'int Probe(unsigned uMessage, unsigned msg, unsigned uMsg, unsigned kind, unsigned code) {'
    printf '  %s\n' "$@"
    printf '%s\n' '  return 0;' '}'
  } >"$file"
}

for i in "${!forms[@]}"; do
  write_probe "$probe_prefix"_"$i".h "${forms[$i]#*|}"
done
for i in "${!param_forms[@]}"; do
  write_probe "$probe_prefix"_p"$i".h "${param_forms[$i]#*|}"
done
if run_check "$out"; then
  echo "FAIL: the check passes every form"
  fails=$((${#forms[@]} + ${#param_forms[@]}))
else
  # expect FILE-SUFFIX WHAT-THE-CHECK-SAYS NAME
  expect() {
    if grep -q "^$probe_prefix"_"$1.h: $2" "$out"; then
      echo "ok: the check fails on $3"
    else
      echo "FAIL: the check misses $3"
      fails=$((fails + 1))
    fi
  }
  for i in "${!forms[@]}"; do expect "$i" "tests message numbers" "${forms[$i]%%|*}"; done
  for i in "${!param_forms[@]}"; do
    expect p"$i" "casts or splits a message's parameters" "${param_forms[$i]%%|*}"
  done
  [ $fails -eq 0 ] || cat "$out"
fi
rm -f "$probe_prefix"_*.h

# Clean: the readings, a parameter handed on whole, a parameter tested or
# set, an item's own lParam, a statement after a condition.
write_probe "$probe_prefix"_clean.h "return Dispatch(uMessage, msg, uMsg, kind, code);" \
  "if (!m.LParam) return KeyDataToShiftState(m.LParam) + int(m.Point().X) + m.CommandId();" \
  "if (kind) m.WParam = WPARAM(font); Perform(m.Msg, m.WParam, m.LParam);" \
  "return reinterpret_cast<TTreeNode*>(item.lParam) != nullptr;"
if run_check "$out"; then
  echo "ok: the check passes a source without a message test"
else
  cat "$out"
  echo "FAIL: the check fails on a source without a message test"
  fails=$((fails + 1))
fi

[ $fails -eq 0 ] && echo "The check catches every form." || echo "The check misses $fails form(s)."
exit $((fails > 0))
