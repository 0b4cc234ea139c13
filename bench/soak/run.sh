#!/usr/bin/env bash
# Ten thousand short files (a fraction of a second each, five source formats) converted to MP3
# two at a time, once by pelorin-cli and once by the window's model. Prints, every thousand
# files, the converting process's resident memory, open descriptors, threads, unreaped
# children and time per file, then whether they stayed flat after the first thousand (memory
# growth under 10 MiB, no descriptor or thread growth, no zombie, no rise in time per file)
# and whether every output is there. Exits 1 when anything grew or a file is missing.
#
#   bash bench/soak/run.sh [FILES] [cli|model|both]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${PELORIN_BUILD_DIR:-build}")
count=${1:-10000}
which=${2:-both}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target pelorin-cli pelorin-bench-soak >/dev/null
cli=$build/tools/pelorin-cli/pelorin-cli
bench=$build/bench/soak/pelorin-bench-soak
ffmpeg=$(command -v ffmpeg)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

quiet="-nostdin -hide_banner -loglevel error -y"
$ffmpeg $quiet -f lavfi -i sine=frequency=440:sample_rate=44100:duration=0.3 -ac 2 -c:a pcm_s16le "$work/src.wav"
$ffmpeg $quiet -f lavfi -i sine=frequency=550:sample_rate=48000:duration=0.3 -c:a flac "$work/src.flac"
$ffmpeg $quiet -f lavfi -i sine=frequency=660:sample_rate=44100:duration=0.3 -c:a libmp3lame -b:a 128k "$work/src.mp3"
$ffmpeg $quiet -f lavfi -i sine=frequency=770:sample_rate=48000:duration=0.3 -c:a libvorbis "$work/src.ogg"
$ffmpeg $quiet -f lavfi -i sine=frequency=880:sample_rate=44100:duration=0.3 -c:a aac "$work/src.m4a"
mkdir "$work/files"
i=0
set -- wav flac mp3 ogg m4a
while [ $i -lt "$count" ]; do
    ext=$(eval echo "\${$((i % 5 + 1))}")
    cp "$work/src.$ext" "$work/files/file $(printf %05d $i).$ext"
    i=$((i + 1))
done

status=0
if [ "$which" != model ]; then
    echo "== pelorin-cli, $count files"
    start=$(date +%s)
    "$bench" cli "$cli" "$work/out-cli" "$work/files" || status=1
    echo "pelorin-cli took $(( $(date +%s) - start )) s in all"
    rm -rf "$work/out-cli"
fi
if [ "$which" != cli ]; then
    echo "== the window's model, $count files"
    start=$(date +%s)
    "$bench" model "$work/out-model" "$work/files" || status=1
    echo "the model took $(( $(date +%s) - start )) s in all"
fi
exit $status
