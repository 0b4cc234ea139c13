#!/usr/bin/env bash
# Builds and runs the scan-and-append benchmark; prints one figure per line.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${PELORIN_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target bench_scan >/dev/null
"$build_dir/bench/scan/bench_scan" "$@"
