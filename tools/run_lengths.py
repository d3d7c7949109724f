#!/usr/bin/env python3
"""How long the autoplay bot's runs last: plays SEEDS sessions (one per seed, a new player each) with the
given reaction time and mistake rate, and prints the distribution of the run lengths (game seconds from
the start of play to the run's end, revivals included) as a table.

    tools/run_lengths.py [--binary build/release/apps/quillrun/quillrun] [--seeds 50] [--seconds 900]
                         [--reaction 250] [--mistakes 0] [--first]

--first counts only the first run of each session (a new player's first run, from the track's start);
otherwise every run that ended counts. Sessions run in parallel, one per core.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys


def play(binary, seed, seconds, reaction, mistakes):
    args = [binary, "--headless", "--autoplay", "--seed", str(seed), "--seconds", str(seconds)]
    if reaction:
        args += ["--reaction", str(reaction)]
    if mistakes:
        args += ["--mistakes", str(mistakes)]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    runs = []
    for line in out.splitlines():
        record = json.loads(line)
        if "run" in record:
            runs.append(record)
    return seed, runs


def percentile(values, share):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    at = share * (len(ordered) - 1)
    low = int(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/release/apps/quillrun/quillrun")
    parser.add_argument("--seeds", type=int, default=50)
    parser.add_argument("--seconds", type=float, default=900)
    parser.add_argument("--reaction", type=int, default=250)
    parser.add_argument("--mistakes", type=float, default=0)
    parser.add_argument("--first", action="store_true")
    options = parser.parse_args()
    if not os.path.exists(options.binary):
        sys.exit(f"no game at {options.binary}: build it first (make play, or cmake --build --preset release)")

    lengths, cut, crashes = [], 0, {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        jobs = [pool.submit(play, options.binary, seed, options.seconds, options.reaction, options.mistakes)
                for seed in range(1, options.seeds + 1)]
        for job in concurrent.futures.as_completed(jobs):
            _, runs = job.result()
            for run in runs[:1] if options.first else runs:
                if run["end"] != "over":
                    cut += 1  # the session's time ran out first: the run lasted at least this long
                lengths.append(run["duration"])
                for kind, n in run["crashes"].items():
                    crashes[kind] = crashes.get(kind, 0) + n
    if not lengths:
        sys.exit("no runs")
    print(f"reaction {options.reaction} ms, mistakes {options.mistakes:g}, {options.seeds} seeds of "
          f"{options.seconds:g} s, {'first runs' if options.first else 'every run'}: {len(lengths)} runs "
          f"({cut} still going when the session ended)")
    print()
    print("| runs | shortest | 10 % | 25 % | median | 75 % | 90 % | longest | mean |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    cells = [min(lengths)] + [percentile(lengths, p) for p in (0.1, 0.25, 0.5, 0.75, 0.9)] + \
            [max(lengths), statistics.fmean(lengths)]
    print(f"| {len(lengths)} | " + " | ".join(f"{v:.0f} s" for v in cells) + " |")
    print()
    bounds = [0, 15, 30, 60, 120, 180, 300, 600, float("inf")]
    print("| run length | runs | share |")
    print("|---|---:|---:|")
    for low, high in zip(bounds, bounds[1:]):
        n = sum(1 for v in lengths if low <= v < high)
        label = f"{low:.0f} s and more" if high == float("inf") else f"{low:.0f} to {high:.0f} s"
        print(f"| {label} | {n} | {100 * n / len(lengths):.0f} % |")
    print()
    print("crashes by kind: " + ", ".join(f"{k} {v}" for k, v in sorted(crashes.items())))


if __name__ == "__main__":
    main()
