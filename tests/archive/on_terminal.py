"""Runs a command on a terminal of its own and answers its questions.

    python3 on_terminal.py ANSWERS COMMAND [ARGS...]

ANSWERS, separated by commas, are typed in turn at each question (a line
ending in "only: "); when none is left, the terminal's end of input is.
What the command wrote goes to standard output; its exit status is ours.
"""
import os
import pty
import sys

answers = [a for a in sys.argv[1].split(',') if a]
pid, fd = pty.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
out = b''
while True:
    try:
        data = os.read(fd, 1024)
    except OSError:  # the command has ended
        break
    if not data:
        break
    out += data
    if out.endswith(b'only: '):
        os.write(fd, (answers.pop(0) + '\n').encode() if answers else b'\x04')
_, status = os.waitpid(pid, 0)
sys.stdout.write(out.decode(errors='replace'))
sys.exit(os.waitstatus_to_exitcode(status))
