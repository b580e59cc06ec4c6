#!/usr/bin/env python3
# Key strokes through the X server's test extension, as a person's keyboard
# reaches a program under Wine: from outside the program, one stroke at a
# time, in the X server's own order.
#   x_keys.py DONE KEY...
# Each KEY is an X keysym name ("b", "Return", "Down"), or names joined by
# '+' pressed in order and released in reverse ("alt+Down": Down pressed
# while Alt is held). DONE is created once every stroke has been sent.
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
display = ctypes.c_void_p(x11.XOpenDisplay(None))
if not display:
    sys.exit("x_keys: no X display")

MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}


def keycode(name):
    code = x11.XKeysymToKeycode(display, ctypes.c_ulong(x11.XStringToKeysym(MODIFIERS.get(name, name).encode())))
    if not code:
        sys.exit("x_keys: no key for " + name)
    return code


def send(code, down):
    xtest.XTestFakeKeyEvent(display, code, down, 0)
    x11.XFlush(display)
    # A person's strokes are some milliseconds apart.
    time.sleep(0.03)


for chord in sys.argv[2:]:
    codes = [keycode(name) for name in chord.split("+")]
    for code in codes:
        send(code, True)
    for code in reversed(codes):
        send(code, False)
x11.XSync(display, False)
open(sys.argv[1], "w").close()
