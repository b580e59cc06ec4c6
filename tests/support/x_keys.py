#!/usr/bin/env python3
# Key strokes through the X server's test extension, as a person's keyboard
# reaches a program under Wine: from outside the program, one stroke at a
# time, in the X server's own order.
#   x_keys.py DONE KEY...
# Each KEY is an X keysym name ("b", "Return", "Down"), or names joined by
# '+' pressed in order and released in reverse ("alt+Down": Down pressed
# while Alt is held), or such a chord prefixed "inorder:", released in the
# order pressed (Alt first, as xdotool's key command does). "pause=MS"
# sends the next stroke MS milliseconds later, as a person does, and
# "move=X,Y" moves the pointer to a point of the screen. DONE is created
# once every stroke has been sent.
import ctypes
import sys
import time

from x_display import open_display, x11, xtest
display = open_display("x_keys")

MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}


borrowed = {}
# Keys left without a keysym for the run.
blank = set()


def free_keycode():
    low, high = ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    per = ctypes.c_int()
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    count = high.value - low.value + 1
    syms = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    taken = set(borrowed.values()) | blank
    for i in range(count):
        code = low.value + i
        if code not in taken and all(syms[i * per.value + j] == 0 for j in range(per.value)):
            x11.XFree(syms)
            return code
    sys.exit("x_keys: no free key")


def set_keysym(code, sym):
    syms = (ctypes.c_ulong * 2)(sym, sym)
    x11.XChangeKeyboardMapping(display, code, 2, syms, 1)
    x11.XSync(display, False)


def keysym(name):
    sym = x11.XStringToKeysym(MODIFIERS.get(name, name).encode())
    if not sym:
        sys.exit("x_keys: no keysym " + name)
    return sym


def keycode(name):
    sym = keysym(name)
    code = borrowed.get(sym) or x11.XKeysymToKeycode(display, ctypes.c_ulong(sym))
    if not code:
        code = free_keycode()
        set_keysym(code, sym)
        borrowed[sym] = code
    return code


def send(code, down):
    xtest.XTestFakeKeyEvent(display, code, down, 0)
    x11.XFlush(display)
    # A person's strokes are some milliseconds apart.
    time.sleep(0.03)


PAUSE = "pause="
MOVE = "move="
IN_ORDER = "inorder:"
strokes = sys.argv[2:]


def chord_names(chord):
    return chord.removeprefix(IN_ORDER).split("+")


# A key put on the keyboard goes on the device that last sent a key: the
# test extension's own keyboard is made that one first, by a stroke of a
# key that has no keysym and keeps none, which reaches no program.
names = [name for chord in strokes if not chord.startswith((PAUSE, MOVE)) for name in chord_names(chord)]
if any(x11.XKeysymToKeycode(display, ctypes.c_ulong(keysym(name))) == 0 for name in names):
    code = free_keycode()
    blank.add(code)
    xtest.XTestFakeKeyEvent(display, code, True, 0)
    xtest.XTestFakeKeyEvent(display, code, False, 0)
    x11.XSync(display, False)
codes = {chord: [keycode(name) for name in chord_names(chord)] for chord in strokes
         if not chord.startswith((PAUSE, MOVE))}
for chord in strokes:
    if chord.startswith(PAUSE):
        time.sleep(int(chord.removeprefix(PAUSE)) / 1000)
    elif chord.startswith(MOVE):
        x, y = (int(v) for v in chord.removeprefix(MOVE).split(","))
        xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
        x11.XFlush(display)
    else:
        for code in codes[chord]:
            send(code, True)
        for code in codes[chord] if chord.startswith(IN_ORDER) else reversed(codes[chord]):
            send(code, False)
if borrowed:
    # The program reads a key's keysym as it takes the stroke from the
    # server: the keys stay a moment, as a person's layout would, before
    # they go.
    time.sleep(0.3)
for code in borrowed.values():
    set_keysym(code, 0)
x11.XSync(display, False)
open(sys.argv[1], "w").close()
