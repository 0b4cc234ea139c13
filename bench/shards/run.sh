#!/bin/sh
# Three `pelorin-cli convert --shard K/3` runs started at once into one output folder against
# one run, with the same number of conversions at a time in total (three shards of one job
# against one run of three jobs). Same files, alternating which goes first; prints the wall
# time of every run, the ratio of the totals and what sharding costs per file. Also checks that
# both give the same output tree.
#
#   bench/shards/run.sh [BUILD_DIR] [FILES] [ROUNDS]
set -eu

build=${1:-build}
files=${2:-48}
rounds=${3:-3}
cli=$build/tools/pelorin-cli/pelorin-cli
[ -x "$cli" ] || { echo "build the pelorin-cli target first ($cli)" >&2; exit 2; }
ffmpeg=$(command -v ffmpeg)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# pelorin-cli keeps its journal in the data folder: never the user's.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

"$ffmpeg" -nostdin -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 \
    -ac 2 -c:a pcm_s16le "$work/src.wav"
# Eight albums; every sixth file has a namesake in another format, as libraries do.
i=1
while [ "$i" -le "$files" ]; do
    album="$work/lib/Album $((i % 8))"
    mkdir -p "$album"
    if [ $((i % 6)) -eq 0 ]; then
        "$ffmpeg" -nostdin -loglevel error -y -i "$work/src.wav" -c:a flac \
            "$work/lib/Album $(((i - 1) % 8))/track $((i - 1)).flac"
    else
        cp "$work/src.wav" "$album/track $i.wav"
    fi
    i=$((i + 1))
done
count=$(find "$work/lib" -type f | wc -l)

now() { date +%s.%N; }
elapsed() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.3f\n", e - s }'; }
run_single() {
    rm -rf "$work/single"
    start=$(now)
    "$cli" convert -f mp3 -j 3 -q -o "$work/single" "$work/lib" > "$work/single.out"
    end=$(now)
    [ "$(grep -c '^done' "$work/single.out")" -eq "$count" ] || { echo "one run missed files" >&2; exit 1; }
    elapsed "$start" "$end"
}
run_shards() {
    rm -rf "$work/shared"
    start=$(now)
    for k in 1 2 3; do
        "$cli" convert -f mp3 -j 1 -q --shard "$k/3" -o "$work/shared" "$work/lib" > "$work/shard$k.out" &
    done
    wait
    end=$(now)
    [ "$(cat "$work"/shard?.out | grep -c '^done')" -eq "$count" ] || { echo "the shards missed files" >&2; exit 1; }
    elapsed "$start" "$end"
}

run_single > /dev/null
run_shards > /dev/null
(cd "$work/single" && find . | sort) > "$work/single.tree"
(cd "$work/shared" && find . | sort) > "$work/shared.tree"
cmp -s "$work/single.tree" "$work/shared.tree" || { echo "the trees differ" >&2; diff "$work/single.tree" "$work/shared.tree" >&2; exit 1; }
echo "$count files; trees identical"
for k in 1 2 3; do echo "shard $k/3 converts $(grep -c '^done' "$work/shard$k.out") files"; done

single_total=0
shards_total=0
r=1
while [ "$r" -le "$rounds" ]; do
    if [ $((r % 2)) -eq 1 ]; then order="single shards"; else order="shards single"; fi
    for which in $order; do
        t=$(run_$which)
        echo "round $r $which $t s"
        if [ "$which" = single ]; then
            single_total=$(awk -v a="$single_total" -v b="$t" 'BEGIN { print a + b }')
        else
            shards_total=$(awk -v a="$shards_total" -v b="$t" 'BEGIN { print a + b }')
        fi
    done
    r=$((r + 1))
done
echo "one run (-j 3) total $single_total s"
echo "three shards (-j 1 each) total $shards_total s"
awk -v a="$shards_total" -v b="$single_total" -v n="$count" -v r="$rounds" 'BEGIN {
    printf "ratio shards/one run %.3f\n", a / b
    printf "sharding cost per file %.1f ms\n", (a - b) / r / n * 1000
}'
