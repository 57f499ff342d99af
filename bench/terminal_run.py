#!/usr/bin/env python3
"""Runs a program with its standard input from a file and its standard output
either on a pseudo-terminal, drained as fast as it is written (64 KB reads), or
redirected to a file. Both ways cost the same start of this script, so that the
benchmark compares only where the console goes.

usage: terminal_run.py terminal|redirected ANSWERS CONSOLE_FILE PROGRAM
(CONSOLE_FILE takes the console bytes in both ways.)"""
import os
import pty
import subprocess
import sys


def main():
    mode, answers, console, program = sys.argv[1:5]
    with open(answers, "rb") as stdin, open(console, "wb") as out:
        if mode == "redirected":
            return subprocess.call([program], stdin=stdin, stdout=out)
        controller, terminal = pty.openpty()
        child = subprocess.Popen([program], stdin=stdin, stdout=terminal)
        os.close(terminal)
        while True:
            try:
                chunk = os.read(controller, 65536)
            except OSError:  # the terminal is gone with the program
                break
            if not chunk:
                break
            out.write(chunk)
        os.close(controller)
        return child.wait()


if __name__ == "__main__":
    sys.exit(main())
