#!/usr/bin/env python3
"""Feeds every file given to pelorin-analyse and compares each answer with ffprobe's report,
limited to the keys Pelorin reads. Prints each difference and a count; exits 1 on any.

    compare.py HELPER FILE...
"""
import json
import os
import subprocess
import sys

STREAM_KEYS = {'index', 'codec_type', 'codec_name', 'sample_rate', 'channels', 'channel_layout', 'sample_fmt',
               'bits_per_raw_sample', 'bits_per_sample', 'width', 'height', 'avg_frame_rate', 'r_frame_rate',
               'duration', 'nb_frames', 'disposition', 'tags'}


def reduced(report):
    streams = []
    for stream in report.get('streams', []):
        kept = {k: v for k, v in stream.items() if k in STREAM_KEYS}
        if 'side_data_list' in stream:
            kept['rotations'] = [entry.get('rotation') for entry in stream['side_data_list']]
        streams.append(kept)
    form = report.get('format', {})
    return {'streams': streams, 'format': {k: v for k, v in form.items() if k in ('format_name', 'duration', 'tags')}}


def main():
    helper = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    while helper.stdout.readline().strip():
        pass
    compared = differing = declined = 0
    for path in map(os.path.abspath, sys.argv[2:]):
        helper.stdin.write(os.fsencode(path) + b'\0')
        helper.stdin.flush()
        kind, length = helper.stdout.readline().split()
        body = helper.stdout.read(int(length))
        probe = subprocess.run(['ffprobe', '-v', 'error', '-print_format', 'json', '-show_format', '-show_streams',
                                path], capture_output=True)
        if kind == b'error':
            declined += 1
            # Declined files go to ffprobe; it must fail on them too, or they cost a process.
            if probe.returncode == 0:
                print(f'declined but ffprobe reads it: {path}: {body.decode(errors="replace")}')
            continue
        compared += 1
        ours, theirs = reduced(json.loads(body)), reduced(json.loads(probe.stdout))
        if ours != theirs:
            differing += 1
            print(f'differs: {path}\n  helper:  {ours}\n  ffprobe: {theirs}')
    print(f'{compared} files compared, {differing} differ, {declined} declined')
    return 1 if differing else 0


if __name__ == '__main__':
    sys.exit(main())
