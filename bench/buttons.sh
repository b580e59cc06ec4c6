#!/usr/bin/env bash
# Builds the Windows preset and, under Wine (outside CI):
# - times full paints of a form of 50 push buttons against the same form
#   of the system's BUTTON controls;
# - measures what the pointer resting on a push button costs: the
#   processor time of the program and of the Wine server, over SECONDS,
#   read in Linux's /proc (each thread's run time, schedstat), beside the
#   pointer resting on the text area of Wine's text editor, the peer, and
#   on the floor: a plain window that runs only what the mouse tracking
#   must run while the pointer rests on a hot button, its 10 ms tick, with
#   the three thread hooks the popups install once for the thread at the
#   module's start, whether a popup is open or not (buttons_bench
#   rest-floor-hooks), and that window without the hooks (rest-floor), the
#   tick alone. The sides take turns over TURNS, in an order that rotates;
#   the medians and their ratios are printed, with the load. Targets: at
#   most 1.2x the floor, at most 2x the text editor;
# - counts the requests the program's main thread makes to the Wine server
#   in each 10 ms tick of the pointer's tracking while it rests (a sample
#   traced with WINEDEBUG=+server; a tick is from one cursor query,
#   set_cursor, to the next), and prints the requests of one tick, in the
#   application's loop and in the modal loop of a popup or a pointer mode,
#   beside the floor's.
# Arguments: full paints per round (default 1000), seconds of a rest
# (default 10), turns (default 3).
. "$(dirname "$0")/common.bash"
bench_build windows buttons_bench
build="$BUILD_DIR/windows"
bench="$build/tests/foundation/buttons_bench.exe"
prefix=${WINEPREFIX:-$build/wineprefix}
seconds=${2:-10}
turns=${3:-3}
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

# Requests to the Wine server in one tick of the resting pointer's tracking
# in loop ("rest": the application's loop, "rest-modal": the modal loop).
requests_per_tick() {
  local loop=$1 trace thread first last
  trace=$(mktemp)
  # The server traces the requests, to its own error output: the trace
  # needs a server started by this run, not one still alive after the last.
  WINEPREFIX=$prefix wineserver -w
  WINEDEBUG=+server cmake/wine-run.sh "$build" "$bench" "$loop" 3 >/dev/null 2>"$trace" || true
  # The thread that queries the cursor most is the one that ticks; its
  # requests (not their replies) between its last 100 cursor queries.
  thread=$(grep -o '^[0-9a-f]*: set_cursor( flags=00000000' "$trace" | cut -d: -f1 | sort | uniq -c | sort -rn |
    awk 'NR == 1 { print $2 }')
  grep "^$thread: [a-z_]*( " "$trace" | awk '{ print $2 }' | tr -d '(' >"$trace.requests"
  if [ "$(grep -c '^set_cursor$' "$trace.requests" || true)" -gt 101 ]; then
    last=$(grep -n '^set_cursor$' "$trace.requests" | tail -1 | cut -d: -f1)
    first=$(grep -n '^set_cursor$' "$trace.requests" | tail -101 | head -1 | cut -d: -f1)
    echo "Wine server requests per tick of the resting pointer, $loop: $(echo "scale=1; ($last - $first) / 100" | bc)" \
      "(one tick: $(sed -n "$((last - (last - first) / 100 + 1)),${last}p" "$trace.requests" | tr '\n' ' '))"
  fi
  rm -f "$trace" "$trace.requests"
}
requests_per_tick rest
requests_per_tick rest-modal
requests_per_tick rest-floor
requests_per_tick rest-floor-hooks
/usr/bin/time -f "whole process: %e s, %M KiB" cmake/wine-run.sh "$build" "$bench" "${1:-1000}"


# The processes of this prefix whose command line holds $1.
pids_of() {
  local pid
  for pid in $(pgrep -f -- "$1" || true); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && echo "$pid"
  done
  return 0
}

# Nanoseconds the threads of the given processes have run.
run_ns() {
  local total=0 pid task ns
  for pid in "$@"; do
    for task in /proc/"$pid"/task/*; do
      read -r ns _ <"$task/schedstat" 2>/dev/null || continue
      total=$((total + ns))
    done
  done
  echo "$total"
}

# Milliseconds of processor a second, program and Wine server together,
# while side ("rest" or "rest-peer") holds the pointer at rest.
rest_cost() {
  local side=$1 needle=$2 out pid program server before after
  out=$(mktemp)
  cmake/wine-run.sh "$build" "$bench" "$side" $((seconds + 2)) >"$out" 2>&1 &
  pid=$!
  for _ in $(seq 600); do grep -q resting "$out" && break; sleep 0.1; done
  if ! grep -q resting "$out"; then
    cat "$out" >&2
    wait "$pid" || true
    rm -f "$out"
    return 1
  fi
  program=$(pids_of "$needle")
  server=$(pids_of wineserver)
  before=$(run_ns $program $server)
  sleep "$seconds"
  after=$(run_ns $program $server)
  wait "$pid" || true
  rm -f "$out"
  echo "scale=2; ($after - $before) / 1000000 / $seconds" | bc
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }'; }

own=() floor=() hooked=() peer=()
sides=(own floor hooked peer)
for turn in $(seq "$turns"); do
  for k in 0 1 2 3; do
    case ${sides[$(((turn + k) % 4))]} in
      own) own+=("$(rest_cost rest buttons_bench.exe)") ;;
      floor) floor+=("$(rest_cost rest-floor buttons_bench.exe)") ;;
      hooked) hooked+=("$(rest_cost rest-floor-hooks buttons_bench.exe)") ;;
      peer) peer+=("$(rest_cost rest-peer notepad.exe)") ;;
    esac
  done
done
own_ms=$(printf '%s\n' "${own[@]}" | median)
floor_ms=$(printf '%s\n' "${floor[@]}" | median)
hooked_ms=$(printf '%s\n' "${hooked[@]}" | median)
peer_ms=$(printf '%s\n' "${peer[@]}" | median)
ratio() { printf "%.2f" "$(echo "scale=4; $1 / $2" | bc)"; }
echo "pointer resting on a push button: $own_ms ms/s (turns: ${own[*]})"
echo "the floor, the tick with the popups' thread hooks: $hooked_ms ms/s (turns: ${hooked[*]})"
echo "the tick alone, without the hooks: $floor_ms ms/s (turns: ${floor[*]})"
echo "pointer resting on the text editor: $peer_ms ms/s (turns: ${peer[*]})"
echo "ratio to the floor: $(ratio "$own_ms" "$hooked_ms") (target 1.2 at most); to the tick alone:" \
  "$(ratio "$own_ms" "$floor_ms"); to the text editor: $(ratio "$own_ms" "$peer_ms") (target 2 at most)" \
  "(program and Wine server, medians of $turns turns of $seconds s)"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
