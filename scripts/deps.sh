#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Installs the Debian 12 packages the build, the game and the tests need, if any are missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config git
      libsdl2-dev libfreetype-dev libfontconfig-dev fontconfig
      fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
      libfluidsynth-dev timgm6mb-soundfont libpng-dev groff-base man-db
      libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xdotool x11-utils xauth libx11-dev
      clang libclang-rt-14-dev
      libpixman-1-dev liballegro4-dev
      libexpat1-dev zlib1g-dev tiled
      debhelper lintian appstream desktop-file-utils diffoscope-minimal)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
