#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the Debian packages twice, in different folders at different times, and checks that
# the .deb files are byte for byte the same (diffoscope shows where they are not); checks them
# with lintian, the metainfo with appstreamcli and the desktop entry with desktop-file-validate;
# installs the four packages with apt (which resolves their Depends), runs the installed
# programs from another folder, builds examples/minimal against the installed libko-dev with
# CMake and with pkg-config, and purges the packages again, also when a step fails, checking
# that nothing of theirs is left under /usr. Installing needs root: without it the test is
# skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: skipped: installing the packages needs root"
  exit 0
fi
start=$SECONDS
fail() {
  echo "package-test: $*" >&2
  exit 1
}
export DEBIAN_FRONTEND=noninteractive
tools=()
command -v lintian >/dev/null || tools+=(lintian)
command -v appstreamcli >/dev/null || tools+=(appstream)
command -v desktop-file-validate >/dev/null || tools+=(desktop-file-utils)
command -v diffoscope >/dev/null || tools+=(diffoscope-minimal)
if [ ${#tools[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${tools[@]}" >/dev/null
fi

echo "== dpkg-buildpackage, twice"
out=build/package again=build/package-again
bash scripts/package.sh "$out" >/dev/null
# The second in another time zone (a day ahead of UTC) and with another umask, so that a date,
# a time or a permission that leaked into a package shows.
(umask 0002 && TZ=Pacific/Kiritimati bash scripts/package.sh "$again" >/dev/null)
packages=(belmoko belmoko-data ko-tools libko-dev)
debs=()
for p in "${packages[@]}"; do
  f=$(ls "$out/${p}"_*.deb)
  debs+=("$f")
done
differ=0
for f in "$out"/*.deb; do
  g="$again/$(basename "$f")"
  [ -e "$g" ] || fail "the second build made no $(basename "$f")"
  if ! cmp -s "$f" "$g"; then
    echo "package-test: $(basename "$f") differs between the builds:" >&2
    diffoscope --no-progress "$f" "$g" >&2 || true
    differ=1
  fi
done
[ "$differ" -eq 0 ] || fail "the builds are not reproducible"
echo "   $(ls "$out"/*.deb | wc -l) .deb files, byte-identical"

echo "== lintian -I --pedantic (no errors, no warnings)"
# As an unprivileged user, as lintian asks, on a copy that user can read.
lint=$(mktemp -d)
cp "$out"/*.changes "$out"/*.deb "$out"/*.buildinfo "$lint"/
chmod -R a+rX "$lint"
as=()
id nobody >/dev/null 2>&1 && as=(runuser -u nobody -- env HOME="$lint")
"${as[@]}" lintian -I --pedantic --fail-on error,warning "$lint"/*.changes ||
  { rm -rf "$lint"; fail "lintian found errors or warnings"; }
rm -rf "$lint"

echo "== appstreamcli validate, desktop-file-validate"
meta=$(mktemp -d)
dpkg-deb -x "$out"/belmoko-data_*.deb "$meta"
appstreamcli validate --no-net --pedantic "$meta"/usr/share/metainfo/*.metainfo.xml
# The tree as a software centre reads it: the metainfo with its desktop entry and icons.
appstreamcli validate-tree --no-net --pedantic "$meta"
desktop-file-validate "$meta"/usr/share/applications/*.desktop
for size in 48 64 128 256; do
  [ -s "$meta/usr/share/icons/hicolor/${size}x${size}/apps/belmoko.png" ] ||
    fail "no ${size}x${size} icon"
done
rm -rf "$meta"

# Packages that were there before the test are left installed afterwards.
installed_before=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" &&
    installed_before+=("$p")
done
work=$(mktemp -d)
cleanup() {
  local remove=()
  for p in "${packages[@]}"; do
    [[ " ${installed_before[*]-} " == *" $p "* ]] || remove+=("$p")
  done
  [ ${#remove[@]} -eq 0 ] || apt-get purge -y -qq "${remove[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== apt-get install ${debs[*]}"
apt-get install -y -qq --no-install-recommends "${debs[@]/#/./}" >/dev/null
for p in "${packages[@]}"; do
  dpkg-query -L "$p" >>"$work/files"
done
touch "$work/stamp"
sleep 1

echo "== the installed game, started from another folder"
cd "$work"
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

echo "== kodemo and kopack"
/usr/bin/kodemo --headless --frames 3 --screen 13 2>"$work/demo.err" ||
  { cat "$work/demo.err" >&2; exit 1; }
no_error_box "$work/demo.err"
# The sound screen plays the tune from the tools' data folder.
grep -q "^midi:" "$work/demo.err" || { cat "$work/demo.err" >&2; fail "kodemo played no tune"; }
status=0
version=$(/usr/bin/kopack --version) || status=$?
[ "$status" -eq 0 ] && [ "$version" = "kopack $(dpkg-query -W -f='${Version}' ko-tools)" ] ||
  fail "kopack --version printed '$version' with status $status"
/usr/bin/kopack --help >/dev/null
changed=$(find /usr/lib/games/belmoko /usr/share/games/belmoko /usr/share/ko-tools \
  -newer "$work/stamp")
[ -z "$changed" ] || fail "a run wrote among the installed files: $changed"

echo "== examples/minimal, as libko-dev installs it, against the installed libko-dev: CMake"
cp -r /usr/share/doc/libko-dev/examples/minimal "$work/example"
cmake -S "$work/example" -B "$work/cm" -G Ninja >/dev/null
cmake --build "$work/cm" >/dev/null
"$work/cm/minimal" --headless --frames 5 --capture "$work/cm.bmp"
[ -s "$work/cm.bmp" ] || fail "the example built with CMake wrote no capture"

echo "== examples/minimal against the installed libko-dev: pkg-config"
# shellcheck disable=SC2046
c++ -std=c++20 "$work/example/minimal.cpp" -o "$work/pc" $(pkg-config --cflags --libs ko)
"$work/cm/make_blip" "$work/blip.wav"
"$work/pc" --headless --frames 5

echo "== examples/minimal and examples/porting against the installed libko-dev: g++ and clang++, CMake and pkg-config"
bash "$src/examples/check.sh" /usr "$work/examples" || fail "the examples do not build or draw alike against the installed libko-dev"

if [ ${#installed_before[@]} -eq 0 ]; then
  echo "== apt-get purge, then nothing of the packages under /usr"
  apt-get purge -y -qq "${packages[@]}" >/dev/null
  left=()
  while read -r path; do
    case $path in /usr/*) ;; *) continue ;; esac
    if [ -d "$path" ] && [ ! -L "$path" ]; then
      # A folder other packages share stays; one only these packages held must go.
      dpkg-query -S "$path" >/dev/null 2>&1 || left+=("$path")
    elif [ -e "$path" ] || [ -L "$path" ]; then
      left+=("$path")
    fi
  done < <(sort -u "$work/files")
  [ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
fi

echo "package-test: passed in $((SECONDS - start)) s"
