#!/usr/bin/env bash
# kill -9 during extraction into an empty folder: extracts an archive of
# small and large files (several over 1 MiB) and kills zatool at a random
# moment, TRIALS times (default 20). After each kill, every file under its
# final name must have its whole contents (unfinished ones may only lie
# under a temporary "FC" name); the run that is let finish must give them
# all and leave no temporary file.
#   tools/zatool/extract_kill_trials.sh ZATOOL [TRIALS]
set -euo pipefail
shopt -s nullglob
zatool=$(realpath "$1")
trials=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mkdir src
python3 -c "
import random
random.seed(2)
for i in range(24):
    size = 3000000 + i if i % 3 == 0 else 40000 + 500 * i
    with open('src/f%02d.bin' % i, 'wb') as f:
        f.write(bytes(random.getrandbits(4) for _ in range(size)))
"
"$zatool" a -m 1 arc.zip src >/dev/null

# How long a whole extraction takes, to spread the kills over it.
start=$(date +%s%N)
"$zatool" x -d timing arc.zip
full_ns=$(( $(date +%s%N) - start ))

failed=0
for trial in $(seq 1 "$trials"); do
  rm -rf out
  delay_ns=$(( (RANDOM * 32768 + RANDOM) % full_ns ))
  "$zatool" x -d out arc.zip &
  pid=$!
  sleep "$(printf '%d.%09d' $((delay_ns / 1000000000)) $((delay_ns % 1000000000)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -d out/src ] || continue
  for f in out/src/*; do
    case "$(basename "$f")" in FC~*.partial) continue ;; esac
    if ! cmp -s "$f" "src/$(basename "$f")"; then
      echo "trial $trial: $f wrong after a kill at ${delay_ns} ns"
      failed=$((failed + 1))
    fi
  done
done
"$zatool" x -d out arc.zip
leftovers=$(find out -name 'FC*' | wc -l)
diff -r src out/src >/dev/null || { echo "the finishing run did not give every file"; failed=$((failed + 1)); }
echo "$trials kill -9 trials, $failed wrong files; temporary files left after a finished run: $leftovers"
[ "$failed" -eq 0 ] && [ "$leftovers" -eq 0 ]
