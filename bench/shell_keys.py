#!/usr/bin/env python3
# The shell views bench's keyboard: presses Pause (a key the views leave
# alone) through the X server's test extension, as a person's keyboard
# reaches a program under Wine, every 50 ms while the bench measures, and
# writes down when each press left.
#   shell_keys.py FOLDER
# The bench writes "on N" into FOLDER/probe for its N-th stretch of
# measuring, "off N" at its end and "quit" when done; the presses of
# stretch N go to FOLDER/sent-N (seconds since 1970, one a line) and
# FOLDER/done-N appears once they stopped.
import ctypes
import os
import sys
import time

folder = sys.argv[1]
x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
display = ctypes.c_void_p(x11.XOpenDisplay(None))
if not display:
    sys.exit("shell_keys: no X display")
code = x11.XKeysymToKeycode(display, ctypes.c_ulong(x11.XStringToKeysym(b"Pause")))


def press():
    xtest.XTestFakeKeyEvent(display, code, True, 0)
    xtest.XTestFakeKeyEvent(display, code, False, 0)
    x11.XFlush(display)


def order():
    try:
        with open(os.path.join(folder, "probe")) as f:
            return f.read().split()
    except OSError:
        return []


while True:
    asked = order()
    if asked == ["quit"]:
        break
    if len(asked) != 2 or asked[0] != "on":
        time.sleep(0.005)
        continue
    stretch = asked[1]
    with open(os.path.join(folder, "sent-" + stretch), "w") as sent:
        next_press = time.monotonic()
        while order() == ["on", stretch]:
            now = time.monotonic()
            if now >= next_press:
                sent.write("%.6f\n" % time.time())
                press()
                next_press += 0.05
            time.sleep(min(0.005, max(next_press - time.monotonic(), 0)))
    open(os.path.join(folder, "done-" + stretch), "w").close()
