#!/usr/bin/env python3
# Types keys through the X server's test extension for text_edit_bench, as
# a person's keyboard reaches a program under Wine, and measures the
# processor time the program and its Wine server spend on them.
#   text_edit_keys.py FOLDER PROGRAM PACE_MS KEY...
# FOLDER is where the program and this script meet by files: this script
# creates "ready" once it has found the Wine server, waits for "go", reads
# the run time of every thread of the program (the process of this Wine
# prefix whose command line names PROGRAM) and of the Wine server
# (/proc/*/task/*/schedstat), presses and releases each KEY (an
# X keysym name) PACE_MS milliseconds apart, waits for "handled" (the
# program has handled and painted every key), reads the run times again
# and writes "PROGRAM_NS SERVER_NS" to "done".
import ctypes
import glob
import os
import sys
import time

folder, program_name, pace = sys.argv[1], sys.argv[2], float(sys.argv[3]) / 1000
keys = sys.argv[4:]

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from x_display import open_display, x11, xtest  # noqa: E402
display = open_display("text_edit_keys")


def process_of(name):
    prefix = ("WINEPREFIX=" + os.environ["WINEPREFIX"]).encode()
    for cmdline in glob.glob("/proc/[0-9]*/cmdline"):
        p = int(cmdline.split("/")[2])
        try:
            with open(cmdline, "rb") as f:
                if name.encode() not in f.read().split(b"\0")[0]:
                    continue
            with open("/proc/%d/environ" % p, "rb") as f:
                if prefix in f.read().split(b"\0"):
                    return p
        except OSError:
            continue
    sys.exit("text_edit_keys: no process of %s in this prefix" % name)


def run_ns(p):
    total = 0
    for stat in glob.glob("/proc/%d/task/*/schedstat" % p):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def wait_for(name):
    path = os.path.join(folder, name)
    while not os.path.exists(path):
        time.sleep(0.001)


def keycode(name):
    code = x11.XKeysymToKeycode(display, ctypes.c_ulong(x11.XStringToKeysym(name.encode())))
    if not code:
        sys.exit("text_edit_keys: no key for " + name)
    return code


codes = [keycode(k) for k in keys]
pid, server = process_of(program_name), process_of("wineserver")
open(os.path.join(folder, "ready"), "w").close()
wait_for("go")
program_before, server_before = run_ns(pid), run_ns(server)
for code in codes:
    xtest.XTestFakeKeyEvent(display, code, True, 0)
    x11.XFlush(display)
    xtest.XTestFakeKeyEvent(display, code, False, 0)
    x11.XFlush(display)
    time.sleep(pace)
x11.XSync(display, False)
wait_for("handled")
result = "%d %d" % (run_ns(pid) - program_before, run_ns(server) - server_before)
with open(os.path.join(folder, "done.tmp"), "w") as f:
    f.write(result)
os.rename(os.path.join(folder, "done.tmp"), os.path.join(folder, "done"))
