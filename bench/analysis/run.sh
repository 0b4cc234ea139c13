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

# 16-bit PCM WAV, where libavformat searches the samples for another codec: files past the
# search's 32 packets, odd block sizes, a length the header does not give (written to a pipe),
# and other codecs' streams labelled as PCM, which the search finds (AC-3, DTS, MP3, AAC in
# ADTS, E-AC-3), which start with an ID3 tag, or which follow 20,000 bytes of samples, so only a
# later look of the search can find them.
for layout in mono stereo 5.1; do
    make "pcm-long-$layout.wav" -f lavfi -i "sine=d=4:r=44100,aformat=channel_layouts=$layout" -c:a pcm_s16le
done
make pcm-3ch.wav -f lavfi -i "sine=d=2:r=8000,aformat=channel_layouts=2.1" -c:a pcm_s16le
make pcm-rf64.wav -f lavfi -i sine=d=3 -ac 2 -c:a pcm_s16le -rf64 always
make pcm-bext.wav -f lavfi -i sine=d=3 -ac 2 -c:a pcm_s16le -write_bext 1 -metadata title=bext -metadata comment=note
[ -f "$work/pcm-long-stereo.wav" ] && head -c 30000 "$work/pcm-long-stereo.wav" > "$work/pcm-cut.wav"
ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i sine=d=3 -ac 2 -c:a pcm_s16le -f wav - > "$work/pcm-piped.wav"
ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i sine=d=1:r=48000 -ac 2 -f s16le "$work/tone.raw"
head -c 20000 "$work/tone.raw" > "$work/lead.raw"
for entry in ac3:ac3 dca:dts libmp3lame:mp3 aac:adts eac3:eac3; do
    codec=${entry%%:*} muxer=${entry#*:}
    if ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "sine=d=3:r=48000" -ac 2 -c:a "$codec" -strict -2 \
        -f "$muxer" "$work/raw.$muxer" 2> /dev/null; then
        make "pcm-holding-$muxer.wav" -f s16le -ar 48000 -ac 2 -i "$work/raw.$muxer" -c:a copy
        { printf 'ID3\003\000\000\000\000\000\000'; cat "$work/raw.$muxer"; } > "$work/raw-id3.$muxer"
        make "pcm-holding-id3-$muxer.wav" -f s16le -ar 48000 -ac 2 -i "$work/raw-id3.$muxer" -c:a copy
        cat "$work/lead.raw" "$work/raw.$muxer" > "$work/raw-late.$muxer"
        make "pcm-holding-late-$muxer.wav" -f s16le -ar 48000 -ac 2 -i "$work/raw-late.$muxer" -c:a copy
        rm -f "$work/raw.$muxer" "$work/raw-id3.$muxer" "$work/raw-late.$muxer"
    fi
done
rm -f "$work/tone.raw" "$work/lead.raw"

# Damaged: the first third of some of them; empty; not media at all.
for file in "$work"/v-libx264-176x144.mp4 "$work"/a-flac-stereo-48000.flac "$work"/a-libmp3lame-stereo-48000.mp3; do
    [ -f "$file" ] && head -c "$(($(stat -c %s "$file") / 3))" "$file" > "$work/cut-$(basename "$file")"
done
: > "$work/empty.wav"
head -c 4096 /dev/urandom > "$work/noise.mp3"

echo "made $made files ($refused combinations refused by ffmpeg)"
/usr/bin/python3 "$here/compare.py" "$helper" "$work"/*
