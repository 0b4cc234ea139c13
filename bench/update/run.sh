#!/usr/bin/env bash
# Peak resident memory of an update check that downloads a large archive from a local server,
# verifies, unpacks and checks it: [archive MiB, default 200]. The archive holds that many MiB of
# random bytes, so it does not compress.
set -euo pipefail
cd "$(dirname "$0")/../.."
size_mib="${1:-200}"
build_dir="${PELORIN_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target bench_update pelorin-publish >/dev/null
publish="$build_dir/tools/pelorin-publish/pelorin-publish"

work="$(mktemp -d)"
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$publish" keygen --out "$work/key" >"$work/public-key" 2>/dev/null
public_key="$(tail -n 1 "$work/public-key")"
bundle_id="$(grep -o 'PELORIN_BUNDLE_ID="[^"]*"' "$build_dir/build.ninja" | head -n 1 | cut -d'"' -f2 || true)"
bundle_id="${bundle_id:-org.pelorin.Pelorin}"
make_app() { # folder build key-or-empty
  mkdir -p "$1/Contents/MacOS" "$1/Contents/Resources"
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n'
    printf '<key>CFBundleIdentifier</key><string>%s</string>\n' "$bundle_id"
    printf '<key>CFBundleShortVersionString</key><string>%s.0</string>\n' "$2"
    printf '<key>CFBundleVersion</key><string>%s</string>\n' "$2"
    [[ -n "$3" ]] && printf '<key>PelorinUpdateKey</key><string>%s</string>\n' "$3"
    printf '</dict></plist>\n'
  } >"$1/Contents/Info.plist"
  printf '#!/bin/sh\nexit 0\n' >"$1/Contents/MacOS/Pelorin"
  chmod 755 "$1/Contents/MacOS/Pelorin"
}
make_app "$work/apps/Pelorin.app" 1 "$public_key"
"$publish" seal --key "$work/key" "$work/apps/Pelorin.app" >/dev/null
make_app "$work/new/Pelorin.app" 2 ""
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$work/new/Pelorin.app/Contents/Resources/large"
"$publish" seal --key "$work/key" "$work/new/Pelorin.app" >/dev/null
"$publish" release --key "$work/key" --minimum-system 2.17 --out "$work/www" "$work/new/Pelorin.app" >/dev/null
echo "bench_update: archive of $(du -m "$work/www/Pelorin-2.zip" | cut -f1) MiB" >&2

python3 tests/update/update_server.py "$work/www" >"$work/port" &
server_pid=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
port="$(head -n 1 "$work/port")"
unset PELORIN_SERVER
"$build_dir/bench/update/bench_update" "$work/apps/Pelorin.app" "http://127.0.0.1:$port/" \
  "$work/data/Pelorin/Update" "$work/settings.json"
