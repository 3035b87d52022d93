#!/usr/bin/env python3
"""Runs each benchmark program of the Linux build and of the Windows build (under wine) one after
the other, pinned to the same processor, and prints the median of each benchmark side by side,
with the load average before and after. Wine is not Windows: the figures are informative.

Usage: compare_benchmarks.py --linux build/bin --windows build-windows/bin --prefix WINEPREFIX
       [--wine /usr/lib/wine/wine64] [--cpu 3] [--repetitions 5] [--filter REGEX] [PROGRAM...]
"""
import argparse
import json
import os
import subprocess
import sys

PROGRAMS = ["ParseBench", "DisplayStateBench", "LineCostsBench", "ResultsFeedBench", "IniBench",
            "ImageBench", "RecordBench", "ConnectionBench", "RenderBench", "TextBench"]


def load():
    with open("/proc/loadavg") as loadavg:
        return loadavg.read().split()[0]


def medians(command, env, cwd):
    out = subprocess.run(command, capture_output=True, text=True, env=env, cwd=cwd, timeout=900).stdout
    start = out.find("{")
    if start < 0:
        return {}
    report = json.loads(out[start:])
    return {b["run_name"]: (b["real_time"], b["time_unit"]) for b in report.get("benchmarks", [])
            if b.get("aggregate_name") == "median"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--wine", default="/usr/lib/wine/wine64")
    parser.add_argument("--cpu", default="3")
    parser.add_argument("--repetitions", default="5")
    parser.add_argument("--filter", default=".")
    parser.add_argument("programs", nargs="*", default=PROGRAMS)
    args = parser.parse_args()
    args.linux, args.windows = os.path.abspath(args.linux), os.path.abspath(args.windows)
    flags = [f"--benchmark_repetitions={args.repetitions}", "--benchmark_report_aggregates_only=true",
             "--benchmark_format=json", f"--benchmark_filter={args.filter}", "--benchmark_min_time=0.2"]
    env = dict(os.environ, WINEPREFIX=args.prefix, WINEDEBUG="-all", QT_QPA_PLATFORM="offscreen",
               QT_QPA_FONTDIR="Z:" + os.path.abspath(os.path.join(args.windows, "..", "test-fonts")).replace("/", "\\"))
    print(f"load average before: {load()}", flush=True)
    print(f"| benchmark | Linux | Windows under wine | wine / Linux |\n|---|---|---|---|", flush=True)
    for program in args.programs:
        pin = ["taskset", "-c", args.cpu]
        linux = medians(pin + [os.path.join(args.linux, program)] + flags, env, args.linux)
        windows = medians(pin + [args.wine, program + ".exe"] + flags, env, args.windows)
        for name, (time, unit) in linux.items():
            other = windows.get(name)
            ratio = f"{other[0] / time:.2f}" if other and time > 0 else "-"
            shown = f"{other[0]:.3g} {other[1]}" if other else "not run"
            print(f"| {name} | {time:.3g} {unit} | {shown} | {ratio} |", flush=True)
    print(f"load average after: {load()}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
