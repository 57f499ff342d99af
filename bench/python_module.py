"""Times the Python module on a bench input, in one process:
  - precipconv.read of the file against precipconv.convert of it to the daily
    text file (medians of RUNS runs each, taken in turn);
  - one file read on one thread against COPIES copies of it read on as many
    threads at once (the interpreter's lock is released while a file
    converts, so the threads convert in parallel).

usage: PYTHONPATH=BUILD/python /usr/bin/python3 bench/python_module.py FILE [RUNS] [COPIES]
"""

import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

import precipconv


def timed(action):
    start = time.perf_counter()
    action()
    return time.perf_counter() - start


def main():
    source = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    copies = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    work = tempfile.mkdtemp()
    try:
        output = os.path.join(work, "out.day")
        reads, converts = [], []
        for _ in range(runs):
            reads.append(timed(lambda: precipconv.read(source)))
            converts.append(timed(lambda: precipconv.convert(source, output)))
        read, convert = statistics.median(reads), statistics.median(converts)
        print(f"read {read * 1000:.1f} ms, convert {convert * 1000:.1f} ms: read / convert {read / convert:.2f}")

        files = []
        for i in range(copies):
            files.append(os.path.join(work, f"copy{i}.txt"))
            shutil.copy(source, files[-1])

        def all_at_once():
            threads = [threading.Thread(target=precipconv.read, args=(f,)) for f in files]
            for t in threads:
                t.start()
            for t in threads:
                t.join()

        one = statistics.median(timed(lambda: precipconv.read(files[0])) for _ in range(runs))
        many = statistics.median(timed(all_at_once) for _ in range(runs))
        print(f"{copies} files on {copies} threads {many * 1000:.1f} ms, one file {one * 1000:.1f} ms: "
              f"{many / one:.2f} times one file")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
