#!/usr/bin/env bash
# Builds the host preset and times the software Lanczos3 resampler against
# Pillow's LANCZOS resize (Debian's python3-pil) on the same opaque
# pictures, outside CI. Equal work: Pillow resizes in RGBX mode (opaque, no
# premultiplying), ours resizes opaque 32-bit pixels. The sides alternate,
# TURNS turns each, and the medians count; the ratio is ours / Pillow (the
# target is at most 1). The outputs are compared first: they must agree
# within the stated tolerance, a mean absolute difference of at most 2
# levels and no channel more than 12 levels apart. They cannot agree
# exactly: ours places destination pixel i at source position i * (N - 1) /
# (M - 1) (the end pixels on the end pixels) where Pillow takes pixel
# centres, and its sums are divided by 256 without rounding, which leaves
# ours about one level darker on average.
# Arguments: rounds per turn (default 20), turns (default 5).
. "$(dirname "$0")/common.bash"
rounds=${1:-20}
turns=${2:-5}
bench_build host lanczos_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
pillow() {
  /usr/bin/python3 - "$work" "$1" "${2:-}" <<'PY'
import sys, time
from PIL import Image
work, rounds, compare = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "compare"
for line in open(f"{work}/ours.txt"):
    name, sw, sh, dw, dh, _ = line.split()
    sw, sh, dw, dh = map(int, (sw, sh, dw, dh))
    src = Image.frombytes("RGBX", (sw, sh), open(f"{work}/{name}.rgba", "rb").read())
    out = src.resize((dw, dh), Image.LANCZOS)  # warm-up
    if compare:
        ours = open(f"{work}/{name}.ours.rgba", "rb").read()
        theirs = out.tobytes()
        diffs = [abs(ours[i] - theirs[i]) for i in range(len(ours)) if i % 4 != 3]
        mean, worst = sum(diffs) / len(diffs), max(diffs)
        verdict = "agree" if mean <= 2.0 and worst <= 12 else "DIFFER"
        print(f"{name:28s} outputs: mean difference {mean:.3f}, largest {worst} levels: {verdict}")
        continue
    start = time.perf_counter()
    for _ in range(rounds):
        src.resize((dw, dh), Image.LANCZOS)
    print(name, f"{(time.perf_counter() - start) * 1000 / rounds:.3f}")
PY
}
"$BUILD_DIR/host/bench/lanczos_bench" "$work" 1 > "$work/ours.txt"
pillow 1 compare
: > "$work/ours.all"
: > "$work/pillow.all"
for _ in $(seq "$turns"); do
  "$BUILD_DIR/host/bench/lanczos_bench" "$work" "$rounds" | awk '{print $1, $6}' >> "$work/ours.all"
  pillow "$rounds" >> "$work/pillow.all"
done
median() { sort -k2 -g | awk '{v[NR] = $2} END {print v[int((NR + 1) / 2)]}'; }
for name in $(awk '{print $1}' "$work/ours.txt"); do
  ours=$(grep "^$name " "$work/ours.all" | median)
  peer=$(grep "^$name " "$work/pillow.all" | median)
  awk -v n="$name" -v a="$ours" -v b="$peer" -v t="$turns" \
    'BEGIN { printf "%-28s ours %8.2f ms  Pillow RGBX %8.2f ms  ratio %.2f (medians of %d turns)\n", n, a, b, a / b, t }'
done
