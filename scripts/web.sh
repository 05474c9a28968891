#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the game and kodemo as pages into build/web (index.html, the .js, .wasm and .data):
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve build/web on 127.0.0.1 (prints the address)
# The wasm libraries come from scripts/web_deps.sh (cached outside the clone); the pictures,
# the map, the demo's sounds and the code page tables (the run-time one and <ko/cp932.h>'s)
# from a native build in build/web-host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
prefix=$(bash scripts/web_deps.sh)
export NODE_PATH=/usr/share/nodejs
jobs=${KO_JOBS:-$(nproc)}

# What a native build makes and the page only reads.
cmake -S . -B build/web-host -G Ninja -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=OFF >/dev/null
cmake --build build/web-host -j "$jobs" --target assets kodemo_sounds cp932gen >/dev/null
mkdir -p build/web-host/ko
build/web-host/cp932gen build/web-host/cp932_table.inc build/web-host/ko/cp932_table.h
mkdir -p build/web-host/demo-sounds
build/web-host/kodemo_sounds build/web-host/demo-sounds >/dev/null

# Each page's file tree: game/ is its working folder; fonts and their configuration sit where
# they sit natively, so fontconfig chooses the same faces. Only the faces the programs use.
stage=build/web-stage
rm -rf "$stage"
fonts=(/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
       /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
for tree in game demo; do
  root=$stage/$tree
  mkdir -p "$root/game" "$root/etc"
  cp -rL /etc/fonts "$root/etc/fonts"
  for f in "${fonts[@]}"; do
    mkdir -p "$root$(dirname "$f")"
    cp "$f" "$root$f"
  done
done
cp -r build/web-host/BMP build/web-host/map_data.txt "$stage/game/game/"
mkdir -p "$stage/game/game/keys"
cp tests/data/keys/*.keys "$stage/game/game/keys/" 2>/dev/null || true
cp build/web-host/demo-sounds/* "$stage/demo/game/"
# kodemo plays MIDI: the soundfont where the native search finds it, cut to the presets its
# tune selects (the same render in a tenth of the download), and the synthesiser's wasm build
# (npm's, pinned in web/synth) beside the pages.
mkdir -p "$stage/demo/usr/share/sounds/sf2"
python3 scripts/sf2_subset.py /usr/share/sounds/sf2/TimGM6mb.sf2 \
  "$stage/demo/usr/share/sounds/sf2/TimGM6mb.sf2" "$stage"/demo/game/*.mid >/dev/null
(cd web/synth && npm ci --no-audit --no-fund --silent)

PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig emcmake cmake -S . -B build/web-wasm -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=OFF -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DKO_WEB_PREFIX="$prefix" -DKO_CP932_TABLE="$PWD/build/web-host/cp932_table.inc" \
  -DKO_WEB_DATA_GAME="$PWD/$stage/game" -DKO_WEB_DATA_DEMO="$PWD/$stage/demo" >/dev/null
# The data files are packed when the programs link, so a new stage relinks them.
rm -f build/web-wasm/belmoko.js build/web-wasm/kodemo.js
cmake --build build/web-wasm -j "$jobs" --target belmoko kodemo

rm -rf build/web
mkdir -p build/web
cp web/index.html build/web/
for p in belmoko kodemo; do cp build/web-wasm/$p.js build/web-wasm/$p.wasm build/web-wasm/$p.data build/web/; done
synth=web/synth/node_modules/js-synthesizer/externals
cp "$synth/libfluidsynth-2.3.0.js" "$synth/LICENSE.fluidsynth.txt" build/web/
echo "web: build/web written ($(du -sh build/web | cut -f1))"
if [ "${1:-}" = "--serve" ]; then
  exec node web/serve.js build/web
fi
