#!/bin/bash
# pelorin-analyse against ffprobe on a few hundred generated files: audio codecs × containers ×
# channel layouts × sample rates, video codecs × containers, and tagged, damaged and empty files.
# Every answer must equal ffprobe's report on the keys Pelorin reads.
#
#   bench/analysis/run.sh [BUILD_DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
helper="$build/tools/pelorin-analyse/pelorin-analyse"
[ -x "$helper" ] || { echo "build the pelorin-analyse target first ($helper)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

made=0 refused=0
make() { # NAME ARGUMENTS...: a file, or nothing when ffmpeg refuses the combination
    local name=$1
    shift
    if ffmpeg -nostdin -hide_banner -loglevel error -y "$@" "$work/$name" 2> /dev/null; then
        made=$((made + 1))
    else
        rm -f "$work/$name"
        refused=$((refused + 1))
    fi
}

audio=(wav:pcm_s16le wav:pcm_s24le wav:pcm_f32le wav:pcm_u8 flac:flac mp3:libmp3lame ogg:libvorbis
       opus:libopus m4a:aac m4a:alac mka:flac mka:pcm_s32le aiff:pcm_s16be ac3:ac3 eac3:eac3 wma:wmav2
       mp2:mp2 wv:wavpack tta:tta caf:pcm_s16le)
for entry in "${audio[@]}"; do
    extension=${entry%%:*} codec=${entry#*:}
    for layout in mono stereo 2.1 quad 5.1 7.1; do
        for rate in 22050 48000; do
            make "a-$codec-$layout-$rate.$extension" -f lavfi -i "sine=d=0.5:r=$rate,aformat=channel_layouts=$layout" \
                -c:a "$codec" -metadata "title=$codec $layout" -metadata:s:a:0 language=eng
        done
    done
done

video=(mp4:libx264 mp4:libx265 mp4:mpeg4 mkv:libvpx-vp9 mkv:libx264 webm:libvpx avi:mjpeg avi:mpeg4 mov:prores
       ts:mpeg2video flv:flv 3gp:h263 mpg:mpeg1video ogv:libtheora)
for entry in "${video[@]}"; do
    extension=${entry%%:*} codec=${entry#*:}
    for size in 176x144 352x288; do
        make "v-$codec-$size.$extension" -f lavfi -i "testsrc=d=0.5:s=$size:r=25" -f lavfi -i sine=d=0.5 \
            -c:v "$codec" -shortest
        make "v-$codec-$size-silent.$extension" -f lavfi -i "testsrc=d=0.5:s=$size:r=25" -c:v "$codec"
    done
done

# Damaged: the first third of some of them; empty; not media at all.
for file in "$work"/v-libx264-176x144.mp4 "$work"/a-flac-stereo-48000.flac "$work"/a-libmp3lame-stereo-48000.mp3; do
    [ -f "$file" ] && head -c "$(($(stat -c %s "$file") / 3))" "$file" > "$work/cut-$(basename "$file")"
done
: > "$work/empty.wav"
head -c 4096 /dev/urandom > "$work/noise.mp3"

echo "made $made files ($refused combinations refused by ffmpeg)"
/usr/bin/python3 "$here/compare.py" "$helper" "$work"/*
