#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the Debian packages, checks them with lintian, installs them with apt (which resolves
# their Depends), runs the installed programs from another folder, builds examples/minimal
# against the installed libko-dev with CMake and with pkg-config, and removes both packages
# again, also when a step fails. Installing needs root: without it the test is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: skipped: installing the packages needs root"
  exit 0
fi
src=$PWD
bash scripts/package.sh
debs=(build/package/belmoko_*.deb build/package/libko-dev_*.deb)
export DEBIAN_FRONTEND=noninteractive
if ! command -v lintian >/dev/null; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
echo "== lintian (no errors allowed)"
lintian --fail-on error "${debs[@]}"

# Packages that were there before the test are left installed afterwards.
installed_before=()
for p in belmoko libko-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" &&
    installed_before+=("$p")
done
work=$(mktemp -d)
cleanup() {
  local remove=()
  for p in belmoko libko-dev; do
    [[ " ${installed_before[*]-} " == *" $p "* ]] || remove+=("$p")
  done
  apt-get purge -y -qq "${remove[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== apt-get install ${debs[*]}"
apt-get install -y -qq --no-install-recommends "${debs[@]/#/./}" >/dev/null
touch "$work/stamp"
sleep 1

echo "== the installed game, started from another folder"
cd "$work"
fail() {
  echo "package-test: $*" >&2
  exit 1
}
# An error box would show on standard error, captioned in Japanese ("error raised").
no_error_box() {
  if grep -q "$(printf '\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc\xe7\x99\xba\xe7\x94\x9f')" "$1"; then
    cat "$1" >&2
    exit 1
  fi
}
# Relative paths: the launcher makes them the caller's, though the game runs in its own folder.
XDG_DATA_HOME="$work/data" /usr/games/belmoko --headless --frames 60 --state state.json \
  --capture game.bmp 2>"$work/game.err" || { cat "$work/game.err" >&2; exit 1; }
no_error_box "$work/game.err"
grep -q '"frame": 60' "$work/state.json" || fail "the state file does not show 60 frames"
[ -s "$work/game.bmp" ] || fail "no capture written"
[ -L "$work/data/belmoko/map_data.txt" ] || fail "the launcher linked no map into its folder"

/usr/games/kodemo --headless --frames 3 --screen 13 2>"$work/demo.err" ||
  { cat "$work/demo.err" >&2; exit 1; }
no_error_box "$work/demo.err"
/usr/bin/kopack --help >/dev/null
changed=$(find /usr/lib/games/belmoko /usr/share/games/belmoko /usr/lib/games/kodemo \
  /usr/share/games/kodemo -newer "$work/stamp")
[ -z "$changed" ] || fail "a run wrote among the installed files: $changed"

echo "== examples/minimal against the installed libko-dev: CMake"
cmake -S "$src/examples/minimal" -B "$work/cm" -G Ninja >/dev/null
cmake --build "$work/cm" >/dev/null
"$work/cm/minimal" --headless --frames 5 --capture "$work/cm.bmp"
[ -s "$work/cm.bmp" ] || fail "the example built with CMake wrote no capture"

echo "== examples/minimal against the installed libko-dev: pkg-config"
# shellcheck disable=SC2046
c++ -std=c++20 "$src/examples/minimal/minimal.cpp" -o "$work/pc" $(pkg-config --cflags --libs ko)
"$work/cm/make_blip" "$work/blip.wav"
"$work/pc" --headless --frames 5

echo "package-test: passed"
