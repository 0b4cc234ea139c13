#!/usr/bin/python3
"""Runs one command and prints what it cost, as one line:

    wall=SECONDS cpu=SECONDS self=SECONDS children=SECONDS

cpu is user + system time of the command and every descendant it waited for; self is the
command's own process alone, children the rest. The figures are read from /proc/PID/stat while
the finished command is still a zombie (waitid with WNOWAIT), the one moment they are final and
still there.

With --timeline FILE it also samples, every 20 ms, how busy each core is and how many processes
named NAME (--slot-name, default ffmpeg) run below the command, and writes one line per sample:

    SECONDS BUSY_CORE0 BUSY_CORE1 ... RUNNING_NAME

and adds to the summary line how often fewer than --slots of them ran (idle=FRACTION), counted
from the first one's start to the last one's end.
"""

import argparse
import os
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def stat_fields(pid):
    with open(f"/proc/{pid}/stat", "rb") as f:
        text = f.read().decode("utf-8", "replace")
    # The command name is in parentheses and may hold spaces; the fields follow the last ')'.
    return text[text.rindex(")") + 2 :].split()


def cpu_times(pid):
    fields = stat_fields(pid)
    # After the name: state(0) ppid(1) ... utime(11) stime(12) cutime(13) cstime(14)
    own = (int(fields[11]) + int(fields[12])) / TICKS
    waited = (int(fields[13]) + int(fields[14])) / TICKS
    return own, waited


def core_ticks():
    cores = []
    with open("/proc/stat") as f:
        for line in f:
            if line.startswith("cpu") and line[3].isdigit():
                values = [int(v) for v in line.split()[1:]]
                idle = values[3] + values[4]
                cores.append((sum(values), idle))
    return cores


def descendants_named(root, name):
    parents = {}
    names = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                text = f.read().decode("utf-8", "replace")
        except OSError:
            continue
        open_at, close_at = text.index("("), text.rindex(")")
        fields = text[close_at + 2 :].split()
        pid = int(entry)
        names[pid] = text[open_at + 1 : close_at]
        parents[pid] = int(fields[1])
    count = 0
    for pid, command in names.items():
        if command != name:
            continue
        ancestor = parents.get(pid)
        while ancestor and ancestor != root:
            ancestor = parents.get(ancestor)
        if ancestor == root:
            count += 1
    return count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--timeline")
    parser.add_argument("--slot-name", default="ffmpeg")
    parser.add_argument("--slots", type=int, default=2)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()

    started = time.monotonic()
    child = subprocess.Popen(args.command)
    samples = []
    previous = core_ticks() if args.timeline else None
    while True:
        if args.timeline:
            result = os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT | os.WNOHANG)
            if result is None:
                time.sleep(0.02)
                now = core_ticks()
                busy = [
                    1 - (idle - old_idle) / max(1, total - old_total)
                    for (total, idle), (old_total, old_idle) in zip(now, previous)
                ]
                previous = now
                samples.append((time.monotonic() - started, busy, descendants_named(child.pid, args.slot_name)))
                continue
        else:
            os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT)
        break
    wall = time.monotonic() - started
    own, waited = cpu_times(child.pid)
    status = child.wait()

    line = f"wall={wall:.2f} cpu={own + waited:.2f} self={own:.2f} children={waited:.2f}"
    if args.timeline:
        with open(args.timeline, "w") as out:
            for moment, busy, running in samples:
                out.write(f"{moment:.3f} " + " ".join(f"{b:.2f}" for b in busy) + f" {running}\n")
        working = [i for i, sample in enumerate(samples) if sample[2] > 0]
        if working:
            span = samples[working[0] : working[-1] + 1]
            short = sum(1 for _, _, running in span if running < args.slots)
            line += f" idle={short / len(span):.3f}"
    print(line)
    sys.exit(status)


if __name__ == "__main__":
    main()
