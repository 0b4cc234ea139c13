#!/usr/bin/python3
"""Reads run.sh's rows for one workload on standard input:

    WORKLOAD PROGRAM wall=S,cpu=S,self=S,children=S[,idle=F][,(made,N,of,M)] ...

and prints the median wall and CPU seconds of each program's rounds, then, for each pelorin-cli
row, its ratio to each peer: the median of the per-round wall ratios (rounds are interleaved, so
each round's pair met the same moment of the machine), the median CPU ratio, and the ratio of
each round. A round that made fewer outputs than it should is left out and said so.
"""

import statistics
import sys

PEERS = ("xargs+ffmpeg", "soundconverter")


def parse(cell):
    if "(made" in cell:
        return None
    values = dict(part.split("=", 1) for part in cell.split(",") if "=" in part)
    return float(values["wall"]), float(values["cpu"])


def main():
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


if __name__ == "__main__":
    main()
