#!/usr/bin/env bash
# Archive digest throughput and bundle seal/check times on generated data: [archive MiB] [bundle files].
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${PELORIN_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target pelorin-bench-core >/dev/null
"$build_dir/bench/core/pelorin-bench-core" "$@"
