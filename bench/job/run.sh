#!/bin/sh
# Runs the same forty short ffmpeg conversions, two at a time, through Pelorin's FFmpegJob
# and through GNU parallel, alternating, and prints wall and CPU times of each round.
# Usage: bench/job/run.sh [build-folder] [rounds]
set -eu
build=${1:-build}
rounds=${2:-3}
bench=$build/bench/job/pelorin-bench-job
[ -x "$bench" ] || { echo "build the pelorin-bench-job target in $build first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
out=$work/out

ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
    -ac 2 -c:a pcm_s16le "$work/tone.wav"
ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i "testsrc=size=320x240:rate=25:duration=1" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p -c:a aac -shortest "$work/clip.mp4"
"$bench" commands "$work" "$out" > "$work/commands.txt"

fresh() { rm -rf "$out"; mkdir -p "$out"; }

# One warm-up of each so that caches do not favour the second.
fresh; parallel -j2 < "$work/commands.txt" > /dev/null
fresh; "$bench" run "$work" "$out" > /dev/null

i=1
while [ "$i" -le "$rounds" ]; do
    fresh
    /usr/bin/time -f "parallel wall %e s  user+sys of parallel and ffmpeg %U+%S s" \
        parallel -j2 < "$work/commands.txt" 2>&1 >/dev/null | tail -n 1
    fresh
    "$bench" run "$work" "$out"
    i=$((i + 1))
done
