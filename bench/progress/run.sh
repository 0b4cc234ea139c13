#!/usr/bin/env bash
# Cost of one progress report for 1,000 to 100,000 listed items with 16 jobs: [reports].
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${PELORIN_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target pelorin-bench-progress >/dev/null
"$build_dir/bench/progress/pelorin-bench-progress" "$@"
