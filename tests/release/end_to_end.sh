#!/usr/bin/env bash
# A release the way docs/updates.md makes one, from the real `bundle` target to an installed copy that
# updates itself: build 100 is built, checked and installed; build 101 is built and released with
# `pelorin-publish release`; a plain HTTP server on 127.0.0.1 serves it; the installed copy finds
# it, stages it and installs it when it quits; started again, it is build 101.
#
# Usage: end_to_end.sh SOURCE_DIR WORK_DIR KEYGEN_PROGRAM
# KEYGEN_PROGRAM is an already built pelorin-publish, used only to make the key the build needs.
set -euo pipefail

source_dir=$1
work=$2
keygen=$3
# Its own identifier keeps the test copy apart from any Pelorin running in this session, and a
# single-instance name of this run's own from other runs of the test at the same time.
bundle_id=org.pelorin.PelorinReleaseTest
instance_id="org.pelorin.Test.release$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"

fail() {
  echo "end_to_end: $*" >&2
  exit 1
}

# Everything but the build folder starts afresh; the build folder is kept so that a second run
# compiles only what changed.
mkdir -p "$work"
find "$work" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
mkdir -p "$work"/{apps,www,home,config,data,runtime}
chmod 700 "$work/runtime"
server_pid=
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill -9 "$app_pid" 2>/dev/null || true
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The release key, made the way a publisher makes it.
key="$work/release.key"
public_key=$("$keygen" keygen --out "$key" 2>/dev/null)

build="$work/build"
configure() {
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_BUILD_TESTS=OFF \
    -DPELORIN_BUNDLE_ID="$bundle_id" -DPELORIN_BUILD="$1" -DPELORIN_UPDATE_KEY="$public_key" \
    -DPELORIN_SIGNING_KEY_FILE="$key" ${PELORIN_RELEASE_TEST_CMAKE_ARGS:-} >/dev/null
}
info_value() {
  python3 -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb")).get(sys.argv[2], ""))' \
    "$1/Contents/Info.plist" "$2"
}
# Runs the app folder's desktop program the way a person's session would, without a display.
desktop_env=(env -i "PATH=$PATH" "HOME=$work/home" "XDG_CONFIG_HOME=$work/config" "XDG_DATA_HOME=$work/data"
  "XDG_RUNTIME_DIR=$work/runtime" "LANG=C.UTF-8" "PELORIN_INSTANCE_ID=$instance_id")

echo "end_to_end: building build 100" >&2
configure 100
cmake --build "$build" --target bundle >/dev/null
app="$build/Pelorin.app"

# The layout of the app folder, its Info.plist and its seal.
for program in Pelorin pelorin-cli pelorin-analyse; do
  [[ -f "$app/Contents/MacOS/$program" && -x "$app/Contents/MacOS/$program" ]] ||
    fail "the app folder has no Contents/MacOS/$program"
done
[[ -d "$app/Contents/Resources" ]] || fail "the app folder has no Contents/Resources"
[[ "$(info_value "$app" CFBundleIdentifier)" == "$bundle_id" ]] || fail "wrong CFBundleIdentifier"
[[ "$(info_value "$app" CFBundleVersion)" == 100 ]] || fail "wrong CFBundleVersion"
[[ "$(info_value "$app" CFBundleExecutable)" == Pelorin ]] || fail "wrong CFBundleExecutable"
[[ "$(info_value "$app" PelorinUpdateKey)" == "$public_key" ]] || fail "wrong PelorinUpdateKey"
"$build/tools/pelorin-publish/pelorin-publish" verify-seal --public-key "$public_key" "$app" >/dev/null ||
  fail "the seal of the app folder does not verify"
version=$(info_value "$app" CFBundleShortVersionString)
# No display at all: --version must not need one.
answer=$("${desktop_env[@]}" "$app/Contents/MacOS/Pelorin" --version)
[[ "$answer" == "Pelorin $version (build 100)" ]] || fail "--version said \"$answer\""
"${desktop_env[@]}" "$app/Contents/MacOS/Pelorin" --help | grep -q -- --version || fail "--help does not list --version"
"${desktop_env[@]}" "$app/Contents/MacOS/pelorin-cli" --version >/dev/null || fail "pelorin-cli --version failed"

cp -a "$app" "$work/apps/Pelorin.app"
installed="$work/apps/Pelorin.app"

echo "end_to_end: building and releasing build 101" >&2
configure 101
cmake --build "$build" --target bundle >/dev/null
printf 'Faster conversions\n' >"$work/notes.txt"
"$build/tools/pelorin-publish/pelorin-publish" release --key "$key" --minimum-system 2.17 \
  --notes "$work/notes.txt" --out "$work/www" "$app" >/dev/null
[[ -f "$work/www/Pelorin-101.zip" && -f "$work/www/latest.json" ]] || fail "the release wrote no files"
"$build/tools/pelorin-publish/pelorin-publish" verify --public-key "$public_key" "$work/www/latest.json" >/dev/null

python3 -u -m http.server --bind 127.0.0.1 --directory "$work/www" 0 >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log" | head -n 1)
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || fail "the HTTP server did not start"

echo "end_to_end: the installed build 100 looks for an update" >&2
"${desktop_env[@]}" QT_QPA_PLATFORM=offscreen PELORIN_SERVER="http://127.0.0.1:$port/" \
  "$installed/Contents/MacOS/Pelorin" >"$work/app.log" 2>&1 &
app_pid=$!
# The first check starts 10 s after launch; the last step of a staging that succeeded is the
# time of the successful check in the settings file.
settings="$work/config/Pelorin/Pelorin.json"
for _ in $(seq 600); do
  grep -q lastSuccessfulUpdateCheck "$settings" 2>/dev/null && break
  kill -0 "$app_pid" 2>/dev/null || fail "Pelorin ended early: $(cat "$work/app.log")"
  sleep 0.1
done
grep -q lastSuccessfulUpdateCheck "$settings" 2>/dev/null || fail "no update was staged within 60 s"
staged=("$work"/data/Pelorin/Update/101.*/Pelorin.app)
[[ -d "${staged[0]}" ]] || fail "build 101 was not staged"
grep -q '"GET /Pelorin-101.zip' "$work/server.log" || fail "the archive was not downloaded"

# Quitting installs the staged build (installing automatically is on by default).
kill -TERM "$app_pid"
for _ in $(seq 300); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "Pelorin did not quit within 30 s"
wait "$app_pid" || true
app_pid=

[[ "$(info_value "$installed" CFBundleVersion)" == 101 ]] || fail "build 101 was not installed"
answer=$("${desktop_env[@]}" "$installed/Contents/MacOS/Pelorin" --version)
[[ "$answer" == "Pelorin $version (build 101)" ]] || fail "the installed copy says \"$answer\""
"$build/tools/pelorin-publish/pelorin-publish" verify-seal --public-key "$public_key" "$installed" >/dev/null ||
  fail "the installed app folder's seal does not verify"
# The empty lock file that keeps two installs apart stays; nothing else may.
leftovers=$(ls -A "$work/apps" | tr '\n' ' ')
[[ "$leftovers" == ".Pelorin.app.lock Pelorin.app " ]] || fail "left beside the app: $leftovers"
[[ ! -s "$work/apps/.Pelorin.app.lock" ]] || fail "the lock file is not empty"
[[ -z "$(ls -A "$work/data/Pelorin/Update" 2>/dev/null)" ]] || fail "the install left its staging folder"
echo "end_to_end: build 100 updated itself to build 101" >&2
