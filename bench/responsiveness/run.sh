#!/usr/bin/env bash
# How late the GUI thread gets while the model analyses and converts with 16 jobs: [files] [seconds] [format].
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${PELORIN_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target pelorin-bench-responsiveness >/dev/null
"$build_dir/bench/responsiveness/pelorin-bench-responsiveness" "$@"
