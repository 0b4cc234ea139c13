#!/bin/sh
# pelorin-cli converting forty short WAV files to MP3 two at a time, against GNU parallel
# running, two at a time, ffprobe, the very ffmpeg argument list pelorin-cli builds and
# ffprobe of the output (pelorin-cli's check of a finished file) for each file. Same run,
# alternating which goes first; prints the wall time of every run, one per line, and the
# ratio of the totals.
#
#   bench/pipeline/run.sh [BUILD_DIR] [ROUNDS]
set -eu

build=${1:-build}
rounds=${2:-3}
cli=$build/tools/pelorin-cli/pelorin-cli
helper=$build/bench/pipeline/pelorin-bench-pipeline
for program in "$cli" "$helper"; do
    [ -x "$program" ] || { echo "build the pelorin-cli and pelorin-bench-pipeline targets first ($program)" >&2; exit 2; }
done
command -v parallel > /dev/null || { echo "GNU parallel is needed" >&2; exit 2; }
ffmpeg=$(command -v ffmpeg)
ffprobe=$(command -v ffprobe)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# pelorin-cli keeps its journal in the data folder: never the user's.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
out=$work/out

quiet="-nostdin -hide_banner -loglevel error -y"
$ffmpeg $quiet -f lavfi -i sine=frequency=440:sample_rate=44100:duration=5 -ac 2 -c:a pcm_s16le "$work/src.wav"
mkdir "$work/files"
i=1
while [ $i -le 40 ]; do
    cp "$work/src.wav" "$work/files/tone $(printf %02d $i).wav"
    i=$((i + 1))
done

# The lists must be identical: run pelorin-cli once through an ffmpeg that logs its arguments.
mkdir "$work/logging"
ln -s "$ffprobe" "$work/logging/ffprobe"
cat > "$work/logging/ffmpeg" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$work/logging/arguments.\$\$"
exec "$ffmpeg" "\$@"
SCRIPT
chmod +x "$work/logging/ffmpeg"
first="$work/files/tone 01.wav"
"$cli" convert -f mp3 --ffmpeg "$work/logging" -o "$work/check" "$first" > /dev/null
logged=$(grep -l -x -F "$first" "$work/logging"/arguments.* | head -n 1)
"$helper" arguments "$ffprobe" "$work/check/tone 01.mp3" "$first" > "$work/expected"
# Only the output differs: pelorin-cli writes a hidden part file and renames it when done.
head -n -1 "$logged" > "$work/logged"
head -n -1 "$work/expected" > "$work/built"
if ! cmp -s "$work/logged" "$work/built"; then
    echo "argument lists differ:" >&2
    diff "$work/logged" "$work/built" >&2 || true
    exit 1
fi
echo "argument lists identical: $(tr '\n' ' ' < "$work/logged")"

set -- "$work/files"/*.wav
"$helper" commands "$ffprobe" "$ffmpeg" "$out" "$@" > "$work/commands"

now() { date +%s.%N; }
fresh() { rm -rf "$out"; mkdir -p "$out"; }
run_pelorin() {
    fresh
    start=$(now)
    "$cli" convert -f mp3 -j 2 -o "$out" "$work/files" > "$work/pelorin.out"
    end=$(now)
    [ "$(grep -c '^done' "$work/pelorin.out")" -eq 40 ] || { echo "pelorin-cli did not convert all" >&2; exit 1; }
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}
run_parallel() {
    fresh
    start=$(now)
    parallel -j2 < "$work/commands" > /dev/null
    end=$(now)
    [ "$(ls "$out" | wc -l)" -eq 40 ] || { echo "parallel did not convert all" >&2; exit 1; }
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

# One warm-up of each so that caches favour neither.
run_parallel > /dev/null
run_pelorin > /dev/null

pelorin_total=0
parallel_total=0
r=1
while [ $r -le "$rounds" ]; do
    if [ $((r % 2)) -eq 1 ]; then order="pelorin parallel"; else order="parallel pelorin"; fi
    for which in $order; do
        t=$(run_$which)
        echo "round $r $which $t s"
        if [ $which = pelorin ]; then
            pelorin_total=$(awk -v a="$pelorin_total" -v b="$t" 'BEGIN { print a + b }')
        else
            parallel_total=$(awk -v a="$parallel_total" -v b="$t" 'BEGIN { print a + b }')
        fi
    done
    r=$((r + 1))
done
echo "pelorin-cli total $pelorin_total s"
echo "parallel total $parallel_total s"
awk -v a="$pelorin_total" -v b="$parallel_total" 'BEGIN { printf "ratio pelorin-cli/parallel %.3f\n", a / b }'
