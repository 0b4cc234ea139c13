#!/usr/bin/env bash
# Builds and runs the window benchmark (100,000 rows, offscreen); prints one figure per line.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${PELORIN_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target bench_window >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build_dir/bench/window/bench_window" "$@"
