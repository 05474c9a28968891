#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the game, kodemo and the minimal example as pages into build/web (index.html, the
# .js, .wasm and .data of each; ?program=kodemo or ?program=minimal picks the others):
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve build/web on 127.0.0.1 (prints the address)
# The wasm libraries come from scripts/web_deps.sh (cached outside the clone); the pictures,
# the map, the demo's sounds and the code page tables (the run-time one and <ko/cp932.h>'s)
# from a native build: build/web-host, or KO_WEB_HOST's (scripts/web_host.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# brotli makes the compressed copies the server sends; fontTools cuts kodemo's faces
need=()
for p in brotli python3-fonttools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
prefix=$(bash scripts/web_deps.sh)
export NODE_PATH=/usr/share/nodejs
jobs=${KO_JOBS:-$(nproc)}

# What a native build makes and the page only reads.
source scripts/web_host.sh
web_host assets kodemo_sounds cp932gen make_blip
made=build/web-made
rm -rf "$made"
mkdir -p "$made/demo-sounds"
"$host/kodemo_sounds" "$made/demo-sounds" >/dev/null
"$host/make_blip" "$made/blip.wav"

# Each page's file tree: game/ is its working folder; fonts and their configuration sit where
# they sit natively, so fontconfig chooses the same faces. Only the faces the programs use.
stage=build/web-stage
rm -rf "$stage"
# Faces per page: the game and the example draw with the gothic face only; kodemo asks for
# the gothic and the mincho face; none asks for bold, which is synthesised.
gothic=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
mincho=/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
declare -A faces=([game]="$gothic" [demo]="$gothic $mincho" [minimal]="$gothic")
for tree in game demo minimal; do
  root=$stage/$tree
  mkdir -p "$root/game" "$root/etc"
  cp -rL /etc/fonts "$root/etc/fonts"
  for f in ${faces[$tree]}; do
    mkdir -p "$root$(dirname "$f")"
    cp "$f" "$root$f"
  done
done
cp -r "$host/BMP" "$host/map_data.txt" "$stage/game/game/"
mkdir -p "$stage/game/game/keys"
cp tests/data/keys/*.keys "$stage/game/game/keys/" 2>/dev/null || true
cp "$made"/demo-sounds/* "$stage/demo/game/"
cp "$made/blip.wav" "$stage/minimal/game/"
# kodemo plays MIDI: the soundfont where the native search finds it, cut to the presets its
# tune selects (the same render in a tenth of the download), and the synthesiser's wasm build
# (npm's, pinned in web/synth) beside the pages.
mkdir -p "$stage/demo/usr/share/sounds/sf2"
python3 scripts/sf2_subset.py /usr/share/sounds/sf2/TimGM6mb.sf2 \
  "$stage/demo/usr/share/sounds/sf2/TimGM6mb.sf2" "$stage"/demo/game/*.mid >/dev/null
(cd web/synth && npm ci --no-audit --no-fund --silent)
# kodemo draws only its own texts: its faces are cut to the characters its sources hold
# (and ASCII, kana, punctuation), which draw as the whole faces do.
mapfile -t demo_sources < <(find demo -name '*.cpp' -o -name '*.h' | sort)
for f in ${faces[demo]}; do
  /usr/bin/python3 scripts/web_faces.py "$f" "$stage/demo$f" "${demo_sources[@]}"
done

web_forget_other_prefix build/web-wasm "$prefix"
# The test programs are configured too (scripts/web_unit.sh builds them here), not built.
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig emcmake cmake -S . -B build/web-wasm -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=ON -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DKO_WEB_PREFIX="$prefix" -DKO_CP932_TABLE="$PWD/$tables/cp932_table.inc" \
  -DKO_WEB_DATA_GAME="$PWD/$stage/game" -DKO_WEB_DATA_DEMO="$PWD/$stage/demo" \
  -DKO_WEB_DATA_MINIMAL="$PWD/$stage/minimal" >/dev/null
# The data files are packed when the programs link, so a new stage relinks them.
programs=(belmoko kodemo minimal)
for p in "${programs[@]}"; do rm -f "build/web-wasm/$p.js"; done
cmake --build build/web-wasm -j "$jobs" --target "${programs[@]}"

rm -rf build/web
mkdir -p build/web
cp web/index.html build/web/
for p in "${programs[@]}"; do cp build/web-wasm/$p.js build/web-wasm/$p.wasm build/web-wasm/$p.data build/web/; done
synth=web/synth/node_modules/js-synthesizer/externals
cp "$synth/libfluidsynth-2.3.0.js" "$synth/LICENSE.fluidsynth.txt" build/web/
cp web/synth/SOURCE.txt build/web/libfluidsynth-2.3.0.SOURCE.txt
# Compressed copies beside each file, which web/serve.js sends to a browser accepting them;
# a file unchanged since the last build keeps its copies (brotli at its top levels is slow).
kept=build/web-wasm/compressed
mkdir -p "$kept"
pids=()
for f in build/web/*; do
  n=$(basename "$f")
  (
    if ! cmp -s "$f" "$kept/$n"; then
      rm -f "$kept/$n"
      gzip -9 -n -c "$f" >"$kept/$n.gz"
      brotli -q 10 -c "$f" >"$kept/$n.br"
      cp "$f" "$kept/$n"
    fi
    cp "$kept/$n.gz" "$kept/$n.br" build/web/
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || { echo "web: compressing build/web failed" >&2; exit 1; }; done
# What each page fetches: the page, the program's .js, .wasm and .data, and kodemo the
# synthesiser.
size() { stat -c %s "$@" | awk '{ s += $1 } END { print s }'; }
for p in "${programs[@]}"; do
  files=(index.html $p.js $p.wasm $p.data)
  [ $p = kodemo ] && files+=(libfluidsynth-2.3.0.js)
  printf 'web: %s page download %s bytes with brotli, %s with gzip, %s uncompressed\n' "$p" \
    "$(cd build/web && size "${files[@]/%/.br}")" "$(cd build/web && size "${files[@]/%/.gz}")" \
    "$(cd build/web && size "${files[@]}")"
done
echo "web: build/web written ($(du -sh build/web | cut -f1))"
if [ "${1:-}" = "--serve" ]; then
  exec node web/serve.js build/web
fi
