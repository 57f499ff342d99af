#!/usr/bin/env python3
"""Runs a program with its standard input from a file and its standard output
either on a pseudo-terminal, drained as fast as it is written (64 KB reads), or
redirected to a file, and prints the wall time in milliseconds from the start
of the program to its end (and, on the terminal, to the last byte drained).
This script's own start is outside the time.

usage: terminal_run.py terminal|redirected ANSWERS CONSOLE_FILE PROGRAM
(CONSOLE_FILE takes the console bytes in both ways.)"""
import os
import pty
import subprocess
import sys
import time


def main():
    mode, answers, console, program = sys.argv[1:5]
    with open(answers, "rb") as stdin, open(console, "wb") as out:
        if mode == "redirected":
            start = time.perf_counter()
            status = subprocess.call([program], stdin=stdin, stdout=out)
            print(f"{(time.perf_counter() - start) * 1000:.3f}")
            return status
        controller, terminal = pty.openpty()
        start = time.perf_counter()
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
        status = child.wait()
        print(f"{(time.perf_counter() - start) * 1000:.3f}")
        return status


if __name__ == "__main__":
    sys.exit(main())
