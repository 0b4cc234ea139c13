#!/usr/bin/python3
"""Reads run.sh's rows for one workload on standard input:

    WORKLOAD PROGRAM wall=S,cpu=S,self=S,children=S[,idle=F][,(made,N,of,M)] ...

and prints the median wall and CPU seconds of each program's rounds, then, for each pelorin-cli
row, its ratio to each peer: the median of the per-round wall ratios (rounds are interleaved, so
each round's pair met the same moment of the machine), the median CPU ratio, and the ratio of
each round. A round that made fewer outputs than it should is left out and said so.

The floor row (one ffmpeg over all the sources as one file) is no peer to race: each pelorin-cli
row is set against its CPU seconds and against the ideal wall time, the floor's CPU seconds over
the number of jobs (--jobs, 2 unless told), round by round and then the median.
"""

import argparse
import statistics
import sys

PEERS = ("xargs+ffmpeg", "soundconverter")


def parse(cell):
    if "(made" in cell:
        return None
    values = dict(part.split("=", 1) for part in cell.split(",") if "=" in part)
    return float(values["wall"]), float(values["cpu"])


def floor_ratios(program, measured, floor, jobs):
    pairs = [(ours, theirs) for ours, theirs in zip(measured, floor) if ours and theirs]
    if not pairs:
        return
    cpus = [ours[1] / theirs[1] for ours, theirs in pairs]
    walls = [ours[0] / (theirs[1] / jobs) for ours, theirs in pairs]
    each = " ".join(f"{r:.2f}" for r in cpus)
    print(
        f"  {program} / floor: CPU {statistics.median(cpus):.2f} (rounds {each}),"
        f" wall {statistics.median(walls):.2f} of the ideal (floor CPU / {jobs} jobs)"
    )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=2)
    jobs = parser.parse_args().jobs
    rounds = {}
    workload = None
    for line in sys.stdin:
        fields = line.split()
        if len(fields) < 2:
            continue
        workload, program = fields[0], fields[1]
        rounds[program] = [parse(cell) for cell in fields[2:]]
    if not workload:
        return
    print(f"{workload} medians (wall s / CPU s):")
    for program, measured in rounds.items():
        good = [m for m in measured if m]
        if not good:
            print(f"  {program:16} no complete round")
            continue
        missing = len(measured) - len(good)
        wall = statistics.median(m[0] for m in good)
        cpu = statistics.median(m[1] for m in good)
        note = f" ({missing} incomplete round(s) left out)" if missing else ""
        print(f"  {program:16} {wall:7.2f} / {cpu:7.2f}{note}")
        if program == "floor":
            print(f"  {'ideal wall':16} {cpu / jobs:7.2f}   (floor CPU / {jobs} jobs)")
    for program, measured in rounds.items():
        if not program.startswith("pelorin"):
            continue
        for peer in PEERS:
            if peer not in rounds:
                continue
            pairs = [(ours, theirs) for ours, theirs in zip(measured, rounds[peer]) if ours and theirs]
            if not pairs:
                continue
            walls = [ours[0] / theirs[0] for ours, theirs in pairs]
            cpus = [ours[1] / theirs[1] for ours, theirs in pairs]
            each = " ".join(f"{r:.2f}" for r in walls)
            print(
                f"  {program} / {peer}: wall {statistics.median(walls):.2f}"
                f" (rounds {each}), CPU {statistics.median(cpus):.2f}"
            )
        if "floor" in rounds:
            floor_ratios(program, measured, rounds["floor"], jobs)


if __name__ == "__main__":
    main()
