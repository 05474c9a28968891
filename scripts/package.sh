#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the Debian packages from the source package in debian/ (belmoko, belmoko-data,
# ko-tools, libko-dev and the debug symbols) and leaves them, with the .changes and .buildinfo
# files, in one folder (build/package unless given):
#   scripts/package.sh [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/package}
export DEBIAN_FRONTEND=noninteractive
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
if ! command -v dpkg-buildpackage >/dev/null || ! command -v dh >/dev/null; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends dpkg-dev debhelper fakeroot >/dev/null
fi
# The Build-Depends, as debian/control lists them.
if ! dpkg-checkbuilddeps 2>/dev/null; then
  $sudo apt-get build-dep -y -qq ./ >/dev/null
fi

# dpkg-buildpackage writes its results beside the source folder; a copy of the source in a
# folder of its own keeps them there and leaves the work tree's own build folders out. In a git
# checkout the copy is of the tracked files as they are in the work tree.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/belmoko"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z | while IFS= read -r -d '' f; do
    if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
  done | xargs -0 cp -P --parents -t "$stage/belmoko"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$stage/belmoko"
fi
(cd "$stage/belmoko" && dpkg-buildpackage -us -uc -b -j"${KO_JOBS:-$(nproc)}" >"$stage/build.log" 2>&1) || {
  tail -25 "$stage/build.log" >&2
  echo "package: dpkg-buildpackage failed (the last lines of its log are above)" >&2
  exit 1
}
mkdir -p "$out"
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo
cp "$stage"/*.deb "$stage"/*.changes "$stage"/*.buildinfo "$out"/
ls "$out"/*.deb
