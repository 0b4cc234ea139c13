#!/bin/bash
# pelorin-cli against what a Linux user would run instead, on the same generated WAV files, two
# jobs at a time on every side (--jobs), in interleaved rounds:
#   - pelorin-cli convert -j N (analysis, conversion and the check of every output), each file
#     analysed anew;
#   - pelorin-cli with new files (pelorin-new): fresh copies of the same files, so each is
#     analysed anew, while what pelorin-cli learnt about the tools themselves on an earlier run
#     stays, as it does for everyone after their first run;
#   - the same once more with the analyses kept from pelorin-cli's last run (pelorin-again):
#     the same files added again;
#   - a plain loop, xargs -PN over ffmpeg with pelorin-cli's own argument list for each file
#     (recorded from a run of pelorin-cli; no analysis, no checks);
#   - SoundConverter's batch mode (GStreamer, in one process), installed from Debian when missing
#     and when we may (root); left out otherwise;
#   - the floor: the same sources concatenated beforehand into one long file (not timed) and
#     encoded by one ffmpeg with pelorin-cli's own argument list: the work itself, with no
#     per-file cost at all. Its CPU seconds are the least any side can spend; its CPU seconds
#     over the jobs are the ideal wall time (summarise.py prints pelorin-cli's ratio to both).
# Prints one row per workload and program: the wall seconds and user + system CPU seconds of each
# round, and for pelorin-cli its own process's CPU apart from its children's; then, per workload,
# the median of each program's rounds and of pelorin-cli's per-round ratios to its peers
# (summarise.py), since one round on a shared machine can be off by a tenth either way.
#
#   bench/peers/run.sh [--build DIR] [--before CLI] [--rounds N] [--jobs N] [--sides LIST]
#                      [--timeline DIR] [WORKLOAD...]
#
# A workload is COUNTxSECONDS:FORMAT, e.g. 300x2:mp3 (MP3 at pelorin-cli's 320 kbps preset),
# 40x20:flac, 40x60:opus; a video format (6x20:mp4) takes 1080p testsrc clips with a tone, made
# as H.264 and AAC in MP4. Without workloads: 300x2:mp3 40x20:mp3 40x20:flac.
# --jobs N runs every side with N jobs at a time (2 unless told).
# --sides LIST runs only the sides named (comma-separated: pelorin, new, again, loop, peer, floor,
# before); all of them unless told.
# --before CLI adds another pelorin-cli (an earlier build, say) to the same rounds.
# --timeline DIR keeps, for pelorin-cli's last round of each workload, a sample every 20 ms of how
# busy each core was and how many ffmpeg ran (measure.py), and prints how often a slot was empty.
# The sampling walks /proc and costs CPU itself: compare wall times from runs without it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=build
rounds=3
jobs=2
timeline=
before=
sides=pelorin,loop,peer,again,new,floor,before
workloads=()
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --sides) sides=$2; shift 2 ;;
        --before) before=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
        --timeline) timeline=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
        *) workloads+=("$1"); shift ;;
    esac
done
[ ${#workloads[@]} -gt 0 ] || workloads=(300x2:mp3 40x20:mp3 40x20:flac)

cli=$(cd "$build" && pwd)/tools/pelorin-cli/pelorin-cli
[ -x "$cli" ] || { echo "build the pelorin-cli target first ($cli)" >&2; exit 2; }
measure="/usr/bin/python3 $here/measure.py"
summarise="/usr/bin/python3 $here/summarise.py"
ffmpeg=$(command -v ffmpeg)
ffprobe=$(command -v ffprobe)

wanted() { [[ ",$sides," == *",$1,"* ]]; }

if wanted peer && ! command -v soundconverter > /dev/null && [ "$(id -u)" = 0 ]; then
    echo "installing soundconverter from Debian" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y soundconverter > /dev/null
fi
peer=
wanted peer && peer=$(command -v soundconverter || true)
wanted peer && [ -z "$peer" ] && echo "soundconverter is not installed: its column stays empty" >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# pelorin-cli keeps its journal in the data folder: never the user's.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
# pelorin-new's own cache, never wiped: it keeps what was learnt about the tools.
known_tools="$work/cache-new"
quiet=(-nostdin -hide_banner -loglevel error -y)

# A folder whose ffmpeg records each argument list (NUL-separated, one file per run) for the
# loop, and runs the real one.
mkdir "$work/logging"
ln -s "$ffprobe" "$work/logging/ffprobe"
cat > "$work/logging/ffmpeg" << SCRIPT
#!/bin/sh
printf '%s\0' "\$@" > "$work/logging/arguments.\$\$"
exec "$ffmpeg" "\$@"
SCRIPT
chmod +x "$work/logging/ffmpeg"

# pelorin-cli's argument list for one file of a workload, with the input and the output replaced
# by "$1" and "$2" of a sh -c script: the loop's command for each file.
loop_script() {
    local format=$1 sample=$2
    rm -f "$work/logging"/arguments.*
    "$cli" convert -q -f "$format" -j 1 --ffmpeg "$work/logging" -o "$work/recorded" "$sample" > /dev/null
    local logged
    logged=$(grep -l -a -F -- "$sample" "$work/logging"/arguments.* | head -n 1)
    local -a arguments=()
    mapfile -d '' arguments < "$logged"
    local script="exec $ffmpeg" previous=
    local count=${#arguments[@]} i
    for ((i = 0; i < count; i++)); do
        local argument=${arguments[$i]}
        if [ "$previous" = -i ] && [ "$argument" = "$sample" ]; then
            script+=' "$1"'
        elif [ $i -eq $((count - 1)) ]; then
            script+=' "$2"'
        else
            script+=" $(printf '%q' "$argument")"
        fi
        previous=$argument
    done
    rm -rf "$work/recorded"
    # pelorin-cli reads the progress report; here nobody does.
    printf '%s > /dev/null' "$script"
}

row() {
    printf '%-12s %-16s' "$1" "$2"
    shift 2
    printf ' %s' "$@"
    printf '\n'
}

for workload in "${workloads[@]}"; do
    count=${workload%%x*}
    rest=${workload#*x}
    seconds=${rest%%:*}
    format=${rest#*:}
    files="$work/files-$workload"
    mkdir -p "$files"
    case $format in
        mp4 | mkv | hevc | webm | avi | wmv | prores | gif)
            source=mp4
            "$ffmpeg" "${quiet[@]}" -f lavfi -i "testsrc=size=1920x1080:rate=25:duration=$seconds" \
                -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" -ac 2 \
                -c:v libx264 -preset ultrafast -crf 18 -pix_fmt yuv420p -c:a aac -b:a 192k "$work/source.$source"
            ;;
        *)
            source=wav
            "$ffmpeg" "${quiet[@]}" -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" -ac 2 \
                -c:a pcm_s16le "$work/source.$source"
            ;;
    esac
    for ((i = 1; i <= count; i++)); do
        cp "$work/source.$source" "$files/tone $(printf %04d $i).$source"
    done
    # pelorin-new starts from a cache that has met the tools, as any run after a user's first.
    [ -d "$known_tools" ] || XDG_CACHE_HOME=$known_tools "$cli" probe "$work/source.$source" > /dev/null
    script=$(loop_script "$format" "$files/tone 0001.$source")
    extension=$format
    [ "$format" = aac ] && extension=m4a
    # The floor's source: every file of the workload, one after the other, in one WAV file.
    (cd "$files" && find . -name "*.$source" | sort | sed "s|^\./\(.*\)$|file '$files/\1'|") > "$work/sources.txt"
    "$ffmpeg" "${quiet[@]}" -f concat -safe 0 -i "$work/sources.txt" -c copy "$work/floor.$source"
    case $format in
        mp3) peer_options=(-f mp3 -m cbr -q 320) ;;
        *) peer_options=(-f "$format") ;;
    esac

    declare -A results=()
    for ((round = 1; round <= rounds; round++)); do
        # Who goes first moves on each round, so a slower moment of the machine hits each in turn.
        # pelorin-new's files are copied anew each round, and left to settle first: analyses of
        # files written in the last two seconds are not kept, which would spare it that work.
        rm -rf "$work/new"
        cp -r "$files" "$work/new"
        sleep 2
        order=(pelorin loop peer again new floor)
        [ -n "$before" ] && order+=(before)
        for ((shift = 0; shift < (round - 1) % ${#order[@]}; shift++)); do
            order=("${order[@]:1}" "${order[0]}")
        done
        for who in "${order[@]}"; do
            wanted "$who" || continue
            out="$work/out"
            rm -rf "$out"
            mkdir -p "$out"
            case $who in
                before)
                    rm -rf "$XDG_CACHE_HOME"
                    line=$($measure "$before" convert -q -f "$format" -j "$jobs" -o "$out" "$files"/*.$source \
                        2>> "$work/before.log" | grep '^wall=' || true)
                    made=$(find "$out" -name "*.$extension" | wc -l)
                    ;;
                pelorin)
                    # Every file analysed anew: the cache of analyses starts empty.
                    rm -rf "$XDG_CACHE_HOME"
                    options=()
                    if [ -n "$timeline" ] && [ "$round" -eq "$rounds" ]; then
                        options=(--timeline "$timeline/$workload.txt")
                    fi
                    line=$($measure --slots "$jobs" "${options[@]}" "$cli" convert -q -f "$format" -j "$jobs" -o "$out" "$files"/*.$source \
                        2>> "$work/pelorin.log" | grep '^wall=' || true)
                    made=$(find "$out" -name "*.$extension" | wc -l)
                    ;;
                new)
                    line=$(XDG_CACHE_HOME=$known_tools $measure "$cli" convert -q -f "$format" -j "$jobs" -o "$out" \
                        "$work/new"/*.$source 2>> "$work/pelorin.log" | grep '^wall=' || true)
                    made=$(find "$out" -name "*.$extension" | wc -l)
                    ;;
                again)
                    # The same files added again: their analyses are kept from the last cold run.
                    line=$($measure "$cli" convert -q -f "$format" -j "$jobs" -o "$out" "$files"/*.$source \
                        2>> "$work/pelorin.log" | grep '^wall=' || true)
                    made=$(find "$out" -name "*.$extension" | wc -l)
                    ;;
                loop)
                    line=$(cd "$files" && find . -name "*.$source" -print0 | sort -z \
                        | sed -z "s|^\./\(.*\)\.$source$|$files/\1.$source\n$out/\1.$extension|" | tr '\n' '\0' \
                        | $measure xargs -0 -n 2 -P "$jobs" sh -c "$script" sh 2>> "$work/loop.log")
                    made=$(find "$out" -name "*.$extension" | wc -l)
                    ;;
                peer)
                    [ -n "$peer" ] || continue
                    line=$(cd "$work" && $measure "$peer" -b -r -j "$jobs" "${peer_options[@]}" -o "$out" "$files" \
                        2>> "$work/peer.log" | grep '^wall=' || true)
                    made=$(find "$out" -type f | wc -l)
                    ;;
                floor)
                    line=$($measure sh -c "$script" sh "$work/floor.$source" "$out/floor.$extension" 2>> "$work/floor.log")
                    # One output holds them all.
                    made=$(($(find "$out" -name "*.$extension" | wc -l) * count))
                    ;;
            esac
            if [ "$made" -ne "$count" ]; then
                line="$line (made $made of $count)"
            fi
            results[$who]+="${line// /,} "
        done
    done
    {
        ! wanted pelorin || row "$workload" pelorin-cli ${results[pelorin]}
        ! wanted new || row "$workload" pelorin-new ${results[new]}
        ! wanted again || row "$workload" pelorin-again ${results[again]}
        [ -z "$before" ] || ! wanted before || row "$workload" pelorin-before ${results[before]}
        ! wanted loop || row "$workload" xargs+ffmpeg ${results[loop]}
        [ -z "$peer" ] || row "$workload" soundconverter ${results[peer]}
        ! wanted floor || row "$workload" floor ${results[floor]}
    } > "$work/rows"
    cat "$work/rows"
    $summarise --jobs "$jobs" < "$work/rows"
    if [ -n "$timeline" ] && [ -f "$timeline/$workload.txt" ]; then
        echo "  timeline of pelorin-cli's last round: $timeline/$workload.txt"
    fi
    rm -rf "$files" "$work/new" "$work/floor.$source"
    unset results
done
