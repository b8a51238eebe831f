#!/usr/bin/env python3
"""tarvik capture of a counting sensor for SECONDS (default 600).

Every report the simulated sensor sends carries its index, so the lines tell what was lost. Prints
the reports lost (index gaps, and what tarvik told), the latency of the lines (arrival against
the sensor's clock, the earliest line taken as on time): median, 99th percentile and maximum, and
how far the second marks drifted from real time.

    bench/with_busy_loops.sh 2 bench/capture_soak.py build/default/tools/tarvik/tarvik [SECONDS]
"""
import json
import os
import selectors
import signal
import subprocess
import sys
import tempfile
import time

PERIOD_S = 0.008
WRAP = 100_000  # the stream's length; a run of 800 s or more wraps


def triple(i):
    # X = 1000 + i % 50000, Y = i // 50000 as the log shows them (less 8192)
    return [8192 + 1000 + i % 50000, 8192 + i // 50000, 8192]


def index_of(line):
    fields = line.split(";\t")
    return int(fields[1]) - 1000 + 50000 * int(fields[2]), int(fields[4].rstrip(";"))


def main():
    tarvik = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 600
    with tempfile.TemporaryDirectory() as folder:
        scenario = os.path.join(folder, "counting.json")
        with open(scenario, "w") as out:
            json.dump({"sensors": [{"serial": "C1", "product": "TRKPRIM",
                                    "stream": [triple(i) for i in range(WRAP)]}]}, out)
        err = open(os.path.join(folder, "err.txt"), "w+")
        capture = subprocess.Popen([tarvik, "--simulate=" + scenario, "capture", "C1"],
                                   stdout=subprocess.PIPE, stderr=err)
        arrivals = []  # (index, second mark, arrival time)
        pending = b""
        selector = selectors.DefaultSelector()
        selector.register(capture.stdout, selectors.EVENT_READ)
        end = time.monotonic() + seconds
        try:
            while time.monotonic() < end:
                if not selector.select(timeout=0.5):
                    continue
                chunk = os.read(capture.stdout.fileno(), 65536)
                now = time.monotonic()
                if not chunk:
                    break
                pending += chunk
                *lines, pending = pending.split(b"\n")
                for line in lines:
                    index, mark = index_of(line.decode())
                    arrivals.append((index, mark, now))
        finally:
            capture.send_signal(signal.SIGINT)
            capture.wait()
        err.seek(0)
        told = err.read()

    lost = sum(b[0] - a[0] - 1 for a, b in zip(arrivals, arrivals[1:]))
    repeated = sum(1 for a, b in zip(arrivals, arrivals[1:]) if b[0] <= a[0])
    base = min(t - i * PERIOD_S for i, _, t in arrivals)
    lateness = sorted((t - i * PERIOD_S - base) * 1000 for i, _, t in arrivals)
    q = lambda f: lateness[min(len(lateness) - 1, int(f * len(lateness)))]
    marks = [(mark, t) for _, mark, t in arrivals if mark]
    first_mark, first_time = marks[0]
    drift = max(abs((t - first_time) - (m - first_mark)) for m, t in marks) * 1000
    print(f"capture of {seconds:.0f} s: {len(arrivals)} reports, "
          f"{lost} lost, {repeated} repeated or out of order")
    print(f"  latency ms: median {q(0.5):.1f}, p99 {q(0.99):.1f}, max {lateness[-1]:.1f}")
    print(f"  second marks: {len(marks)}, largest drift from real time {drift:.1f} ms")
    print(f"  told on standard error: {told.strip() or 'nothing'}")


if __name__ == "__main__":
    main()
