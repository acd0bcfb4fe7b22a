#!/usr/bin/env python3
"""Prints the speed figures next to their goals, each measured against its reference in one run.

    bench/goals.py [BUILD_DIR]    (default: build/release; a release build)

Runs bench/glowplug_bench for the ratios (our physics step against the same world in plain
Bullet, the frame loop's hooks against a plain loop of virtual calls, loading the town against
reading and parsing its files, a town ten times larger against today's) and app/glowplug for the
headless speeds and the taxi shift's frame-time spread (its --frame-times CSV).

The spread is taken from each frame's least time over three runs of the shift. A run is the same
frame for frame every time (fixed steps, no wall clock), but the machine it runs on is not: a
virtual machine here stops a busy program some 500 times a second for 50 to 150 us, which lands
in more than one frame in a hundred of a 25 us frame and so sets a single run's 99th percentile
by itself. The least of three keeps what the frames cost and drops most of those stops; the
single run's figure is printed beside it.
"""
import csv
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release"))
GLOWPLUG = os.path.join(BUILD, "app", "glowplug")
BENCH = os.path.join(BUILD, "bench", "glowplug_bench")
DATA = os.path.join(ROOT, "scenes")


def bench_times():
    names = "BM_TownPhysicsStep|BM_TownPlainBullet|BM_FrameLoopHooks|BM_PlainVirtualCalls|" \
            "BM_TownLoad|BM_TownParseFiles|BM_PhysicsStepTown"
    with tempfile.TemporaryDirectory() as tmp:
        results = os.path.join(tmp, "bench.json")
        subprocess.run([BENCH, "--benchmark_filter=" + names, "--benchmark_repetitions=3",
                        "--benchmark_report_aggregates_only=true", "--benchmark_out=" + results,
                        "--benchmark_out_format=json"],
                       check=True, capture_output=True, text=True, cwd=ROOT)
        with open(results) as f:
            report = json.load(f)
    times = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") == "median":
            times[b["run_name"]] = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
    return times


def timed_run(args):
    start = time.perf_counter()
    out = subprocess.run([GLOWPLUG, "run", "--data", DATA] + args, check=True, capture_output=True,
                         text=True, cwd=ROOT).stdout
    return time.perf_counter() - start, out


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))]


def main():
    rows = []
    wall, _ = timed_run(["Town", "--seconds", "600", "--hour", "12"])
    rows.append(("Town headless, game s per wall s (600 s)", 600 / wall, ">=", 400))

    runs = []
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(3):
            frames = os.path.join(tmp, "frames%d.csv" % i)
            wall, out = timed_run(["--hour", "12", "--script", "scenes/scripts/taxi_shift.script",
                                   "--frame-times", frames])
            if i == 0:
                game = float(out.strip().splitlines()[-1].split()[0])
                rows.append(("Taxi shift, game s per wall s", game / wall, ">=", 400))
            with open(frames) as f:
                runs.append([float(r["total_us"]) for r in csv.DictReader(f)])
    single = percentile(runs[0], 99) / percentile(runs[0], 50)
    least = [min(frame) for frame in zip(*runs)]
    median = percentile(least, 50)
    rows.append(("Taxi shift frame time p99 / median, least of 3 runs (p50 %.1f us, p99 %.1f us;"
                 " one run %.2f)" % (median, percentile(least, 99), single),
                 percentile(least, 99) / median, "<=", 1.3))

    t = bench_times()
    rows.append(("Town physics step / plain Bullet (%.1f us / %.1f us)"
                 % (t["BM_TownPhysicsStep"] * 1e6, t["BM_TownPlainBullet"] * 1e6),
                 t["BM_TownPhysicsStep"] / t["BM_TownPlainBullet"], "<=", 1.3))
    rows.append(("Frame-loop hooks / plain virtual calls",
                 t["BM_FrameLoopHooks"] / t["BM_PlainVirtualCalls"], "<=", 1.2))
    rows.append(("Town load / reading and parsing its files (%.2f ms / %.2f ms)"
                 % (t["BM_TownLoad"] * 1e3, t["BM_TownParseFiles"] * 1e3),
                 t["BM_TownLoad"] / t["BM_TownParseFiles"], "<=", 1.5))
    one, ten = t["BM_PhysicsStepTown/quarters:1"], t["BM_PhysicsStepTown/quarters:10"]
    rows.append(("Ten-times town step / today's (%.1f us / %.1f us)" % (ten * 1e6, one * 1e6),
                 ten / one, "<=", 10))

    width = max(len(r[0]) for r in rows)
    print("%-*s  %8s  %s" % (width, "Figure", "Now", "Goal"))
    failed = 0
    for name, value, op, goal in rows:
        ok = value >= goal if op == ">=" else value <= goal
        failed += not ok
        print("%-*s  %8.2f  %s %g  %s" % (width, name, value, op, goal, "ok" if ok else "MISSED"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
