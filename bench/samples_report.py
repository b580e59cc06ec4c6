#!/usr/bin/env python3
# The functions a sampled thread's time went to (bench/ThreadSamples.h):
# for each tag of the samples file, the share of samples in which each
# function stood anywhere on the stack (inclusive) and on top (its own),
# the program's frames named from its symbols, other modules' by module.
#   samples_report.py SAMPLES PROGRAM.exe [TOP]
import bisect
import collections
import subprocess
import sys

samples_path, program = sys.argv[1], sys.argv[2]
top = int(sys.argv[3]) if len(sys.argv) > 3 else 40
program_name = program.replace("\\", "/").rsplit("/", 1)[-1].lower()
base = 0x140000000

lines = [line.split() for line in open(samples_path) if line.strip()]
# The program's functions from its symbol table, by address.
symbols = []
for line in subprocess.run(["x86_64-w64-mingw32-nm", "-C", "--defined-only", program], capture_output=True,
                           text=True).stdout.split("\n"):
    fields = line.split(" ", 2)
    if len(fields) == 3 and fields[1] in "tT":
        symbols.append((int(fields[0], 16), fields[2]))
symbols.sort()
starts = [address for address, _ in symbols]


def function_at(offset):
    i = bisect.bisect_right(starts, base + offset) - 1
    return symbols[i][1] if i >= 0 else hex(offset)


def name(frame):
    module, _, offset = frame.partition("+0x")
    if module.lower() == program_name:
        return function_at(int(offset, 16))
    return module


by_tag = collections.defaultdict(list)
for line in lines:
    by_tag[line[0]].append([name(f) for f in line[1:]])
for tag, stacks in by_tag.items():
    inclusive, own = collections.Counter(), collections.Counter()
    for stack in stacks:
        for function in set(stack):
            inclusive[function] += 1
        if stack:
            own[stack[0]] += 1
    print("== %s: %d samples" % (tag, len(stacks)))
    print("  inclusive:")
    for function, count in inclusive.most_common(top):
        print("  %5.1f%%  %s" % (100.0 * count / len(stacks), function))
    print("  own:")
    for function, count in own.most_common(15):
        print("  %5.1f%%  %s" % (100.0 * count / len(stacks), function))
