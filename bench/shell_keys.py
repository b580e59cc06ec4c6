#!/usr/bin/env python3
# The shell views bench's person: clicks and presses keys through the X
# server's test extension, as a person's mouse and keyboard reach a program
# under Wine, from outside the program.
#   shell_keys.py FOLDER
# The bench appends orders, one a line, to FOLDER/orders:
#   keys N        presses Down from now on (stretch N) at a steady pace,
#                 one every 50 ms whether or not the program has handled
#                 the ones before, as a person's keys come; writes when
#                 each press left (seconds since 1970, one a line) to
#                 FOLDER/sent-N
#   stop N        ends stretch N; FOLDER/done-N appears once it stopped
#   click X Y C   C left clicks (2: a double click) at screen point X, Y
#   press KEY     one press of the key named KEY (an X keysym name)
#   quit
import ctypes
import os
import sys
import time

folder = sys.argv[1]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from x_display import open_display, x11, xtest  # noqa: E402
display = open_display("shell_keys")


def keycode(name):
    return x11.XKeysymToKeycode(display, ctypes.c_ulong(x11.XStringToKeysym(name.encode())))


def press(code):
    xtest.XTestFakeKeyEvent(display, code, True, 0)
    xtest.XTestFakeKeyEvent(display, code, False, 0)
    x11.XFlush(display)


def click(x, y, count):
    xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
    for _ in range(count):
        xtest.XTestFakeButtonEvent(display, 1, True, 0)
        xtest.XTestFakeButtonEvent(display, 1, False, 0)
    x11.XFlush(display)


down = keycode("Down")
orders_path = os.path.join(folder, "orders")
read = 0
sent = None
stretch = None
next_press = 0.0
while True:
    lines = []
    try:
        with open(orders_path) as f:
            f.seek(read)
            text = f.read()
        complete = text[: text.rfind("\n") + 1]
        read += len(complete)
        lines = complete.split("\n")[:-1]
    except OSError:
        pass
    for line in lines:
        order = line.split()
        if not order:
            continue
        if order[0] == "quit":
            sys.exit(0)
        if order[0] == "keys":
            stretch = order[1]
            sent = open(os.path.join(folder, "sent-" + stretch), "w")
            next_press = time.monotonic()
        elif order[0] == "stop":
            if sent:
                sent.close()
            sent = None
            open(os.path.join(folder, "done-" + order[1]), "w").close()
        elif order[0] == "click":
            click(int(order[1]), int(order[2]), int(order[3]))
        elif order[0] == "press":
            press(keycode(order[1]))
    if sent and time.monotonic() >= next_press:
        sent.write("%.6f\n" % time.time())
        sent.flush()
        press(down)
        # The pace is kept from the stretch's start: a late press does not
        # put off the ones after it.
        next_press += 0.05
    time.sleep(0.002 if sent else 0.005)
