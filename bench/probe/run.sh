#!/bin/sh
# Probing 200 files, four at a time: Pelorin's media probe against GNU parallel running
# the same ffprobe command line on the same files, in the same run.
#
#   bench/probe/run.sh [BUILD_DIR] [ROUNDS]
set -eu

build=${1:-build}
rounds=${2:-3}
bench="$build/bench/probe/pelorin-bench-probe"
ffprobe=$(command -v ffprobe)
ffmpeg=$(command -v ffmpeg)
[ -x "$bench" ] || { echo "build the pelorin-bench-probe target first ($bench)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Four kinds of file, fifty copies each.
quiet="-nostdin -hide_banner -loglevel error -y"
$ffmpeg $quiet -f lavfi -i sine=frequency=440:sample_rate=44100:duration=5 -c:a pcm_s16le "$work/src.wav"
$ffmpeg $quiet -f lavfi -i sine=frequency=440:sample_rate=44100:duration=5 -c:a libmp3lame -b:a 128k "$work/src.mp3"
$ffmpeg $quiet -f lavfi -i sine=frequency=440:sample_rate=96000:duration=5 -c:a flac -sample_fmt s32 "$work/src.flac"
$ffmpeg $quiet -f lavfi -i testsrc=size=320x240:rate=25:duration=5 -f lavfi -i sine=duration=5 \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest "$work/src.mp4"
mkdir "$work/files"
i=0
while [ $i -lt 50 ]; do
    for ext in wav mp3 flac mp4; do
        cp "$work/src.$ext" "$work/files/file $i.$ext"
    done
    i=$((i + 1))
done
ls "$work/files"/* > "$work/list"
count=$(wc -l < "$work/list")

now() { date +%s.%N; }

pelorin_times=""
parallel_times=""
r=0
while [ $r -lt "$rounds" ]; do
    # Alternate which one goes first so that caches favour neither.
    for which in pelorin parallel; do
        if [ $(( r % 2 )) -eq 1 ]; then which=$([ $which = pelorin ] && echo parallel || echo pelorin); fi
        if [ $which = pelorin ]; then
            t=$(tr '\n' '\0' < "$work/list" | xargs -0 "$bench" "$ffprobe" | awk '$1 == "seconds" { print $2 }')
            pelorin_times="$pelorin_times $t"
        else
            start=$(now)
            parallel -j4 -a "$work/list" "$ffprobe" -v error -print_format json -show_format -show_streams > /dev/null
            end=$(now)
            parallel_times="$parallel_times $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"
        fi
    done
    r=$((r + 1))
done

median() { echo "$@" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
p=$(median $pelorin_times)
g=$(median $parallel_times)
echo "files $count"
echo "rounds $rounds"
echo "pelorin_probe_seconds $p"
echo "parallel_ffprobe_seconds $g"
echo "ratio $(awk -v p="$p" -v g="$g" 'BEGIN { printf "%.3f", p / g }')"
