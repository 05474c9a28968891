#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the libraries the web build links, for wasm, from Debian's own source packages in the
# same versions as the native build's (SDL2, FreeType, and fontconfig with expat, which
# choose the same faces as natively), into a cache outside the clone keyed by those versions:
#   scripts/web_deps.sh            prints the prefix the libraries are installed in
# KO_WEB_CACHE sets the cache folder (default ${XDG_CACHE_HOME:-~/.cache}/ko-web).
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
need=()
for p in emscripten nodejs timgm6mb-soundfont gperf dpkg-dev pkg-config ninja-build cmake make \
         googletest; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# npm (the pages' synthesiser) comes with the machine's Node.js where that is not Debian's.
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >&2
fi
export NODE_PATH=/usr/share/nodejs

# The versions the native build links, read off the installed packages.
version() { dpkg-query -W -f='${source:Version}' "$1"; }
sdl=$(version libsdl2-dev) ft=$(version libfreetype-dev) fc=$(version libfontconfig-dev)
expat=$(version libexpat1-dev 2>/dev/null || version libexpat1)
cache=${KO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ko-web}
# Our changes to the sources are part of the key: bump this when they change.
changes=sdl-pad-held-1
key=$(printf '%s\n' "$sdl" "$ft" "$fc" "$expat" "$(emcc --version | head -n 1)" "$changes" |
      sha256sum | cut -c1-16)
prefix=$cache/deps-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial" "$work/sources.d" "$prefix"
cd "$work"

# Debian's source packages through a private list, leaving the machine's apt set-up alone.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f"
  echo
done > sources.d/src.sources
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > sources.d/src.list
fi
apt=(-o Dir::Etc::SourceParts="$work/sources.d" -o Dir::Etc::SourceList=/dev/null
     -o Dir::State::Lists="$work/lists" -o Debug::NoDropPrivs=true)
apt-get "${apt[@]}" update -qq >&2
# A version the archive no longer serves falls back to the one it has, said on the way.
fetch() {  # source package, version
  if ! apt-get "${apt[@]}" source -qq --download-only "$1=$2" >&2 2>/dev/null; then
    echo "web_deps: $1 $2 is not in the archive; taking its current version" >&2
    apt-get "${apt[@]}" source -qq --download-only "$1" >&2
  fi
  dpkg-source -x "$(ls "$1"_*.dsc | head -n 1)" "src-$1" >/dev/null
}
fetch libsdl2 "$sdl"
# A page shows a game pad only once one of its buttons is pressed, and SDL took the state at
# that moment for the pad's resting one: the press that made it appear was never reported.
# The pad now starts released and unsampled, so its first update reports what is held.
pad=src-libsdl2/src/joystick/emscripten/SDL_sysjoystick.c
sed -i -e 's/item->timestamp = gamepadEvent->timestamp;/item->timestamp = 0;/' \
       -e 's/item->axis\[i\] = gamepadEvent->axis\[i\];/item->axis[i] = 0;/' \
       -e 's/item->analogButton\[i\] = gamepadEvent->analogButton\[i\];/item->analogButton[i] = 0;/' \
       -e 's/item->digitalButton\[i\] = gamepadEvent->digitalButton\[i\];/item->digitalButton[i] = 0;/' "$pad"
if grep -q 'gamepadEvent->\(timestamp\|axis\|analogButton\|digitalButton\)' "$pad"; then
  echo "web_deps: SDL's game pad code is not as expected; its change did not apply" >&2
  exit 1
fi
fetch freetype "$ft"
fetch expat "$expat"
fetch fontconfig "$fc"

jobs=$(nproc)
emcmake cmake -S src-libsdl2 -B b-sdl2 -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF \
  -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >b-sdl2.log
cmake --build b-sdl2 -j "$jobs" >>b-sdl2.log && cmake --install b-sdl2 >>b-sdl2.log
emcmake cmake -S src-freetype -B b-ft -G Ninja -DCMAKE_BUILD_TYPE=Release -DFT_DISABLE_ZLIB=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix" >b-ft.log
cmake --build b-ft -j "$jobs" >>b-ft.log && cmake --install b-ft >>b-ft.log
emcmake cmake -S src-expat/expat -B b-expat -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >b-expat.log
# Debian's patches test XML_DTD's value, which the CMake build defines empty.
sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' b-expat/expat_config.h
cmake --build b-expat -j "$jobs" >>b-expat.log && cmake --install b-expat >>b-expat.log
(cd src-fontconfig &&
  emconfigure ./configure --host=wasm32 --disable-shared --enable-static --disable-docs \
    --disable-nls --disable-cache-build --with-default-fonts=/fonts --with-baseconfigdir=/etc/fonts \
    --with-cache-dir=/tmp/fontconfig --prefix="$prefix" \
    FREETYPE_CFLAGS="-I$prefix/include/freetype2" FREETYPE_LIBS="-L$prefix/lib -lfreetype" \
    EXPAT_CFLAGS="-I$prefix/include" EXPAT_LIBS="-L$prefix/lib -lexpat" &&
  emmake make -C src -j "$jobs" && emmake make -C src install &&
  emmake make -C fontconfig install && emmake make install-pkgconfigDATA) >b-fontconfig.log
touch "$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
