# The X display and its test extension, through which the tests' and the
# benchmarks' scripts send keys and clicks as a person's keyboard and
# mouse reach a program under Wine: from outside the program.
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong


def open_display(caller):
    display = ctypes.c_void_p(x11.XOpenDisplay(None))
    if not display:
        sys.exit(caller + ": no X display")
    return display
