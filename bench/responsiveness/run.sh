#!/usr/bin/env bash
# How late the GUI thread gets while the model analyses and converts with 16 jobs:
#   run.sh [--window] [files] [seconds] [format]
# --window shows the main window over the model, under Xvfb when there is no display.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${PELORIN_BUILD_DIR:-build}"
target=pelorin-bench-responsiveness
if [[ "${1:-}" == --window ]]; then
  target=pelorin-bench-responsiveness-window
  shift
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target "$target" >/dev/null
program="$build_dir/bench/responsiveness/$target"
if [[ "$target" != *-window ]]; then
  exec "$program" "$@"
fi
run=("$program" "$@")
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}")
fi
# A desktop session has a session bus. Without one, the accessibility bridge's first use
# starts a bus on the fly in the middle of the run, and the measurement shows that instead.
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]] && command -v dbus-run-session >/dev/null; then
  run=(dbus-run-session -- "${run[@]}")
fi
exec "${run[@]}"
