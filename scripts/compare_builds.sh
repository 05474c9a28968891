#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Runs the game, kodemo and the minimal example headless in two builds (two compilers: the
# normal pass's GCC and the sanitizer pass's clang) and compares their captures and state
# files byte for byte: the game with every key script under tests/data/keys and without keys,
# kodemo on each of its screens. Non-zero when any output differs or is missing.
#   scripts/compare_builds.sh BUILD_A BUILD_B      (default build/test build/sanitize)
set -uo pipefail
cd "$(dirname "$0")/.."
a=${1:-build/test}
b=${2:-build/sanitize}
out=$(mktemp -d /tmp/ko-compare.XXXXXX)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The sanitizer build's runs are checked for leaks by its tests; here only their outputs count.
export ASAN_OPTIONS=detect_leaks=0
status=0

# One run in each build: the same arguments, outputs under out/{a,b}/NAME.*.
both() {  # name, program (relative to the build), arguments...
  local name=$1 prog=$2
  shift 2
  local side dir
  for side in a b; do
    dir=$a
    [ $side = b ] && dir=$b
    mkdir -p "$out/$side"
    local args=("$@")
    args=("${args[@]//@OUT@/$out/$side/$name}")
    if ! (cd "$dir" && "./$prog" --headless --no-wait "${args[@]}") >"$out/$side/$name.log" 2>&1; then
      echo "FAIL $name: $dir/$prog exited non-zero (log $out/$side/$name.log)"
      status=1
    fi
  done
}

for keys in tests/data/keys/*.keys; do
  name=game-$(basename "$keys" .keys)
  both "$name" belmoko --seed 7 --frames "$(awk '$1 ~ /^[0-9]+$/ {n = $1} END {print n + 60}' "$keys")" \
    --keys "$PWD/$keys" --capture @OUT@.bmp --state @OUT@.json
done
both game-idle belmoko --seed 11 --frames 200 --capture @OUT@.bmp --state @OUT@.json
for screen in $(seq 0 13); do
  both "kodemo-$screen" kodemo --seed 3 --frames 120 --screen "$screen" --capture @OUT@.bmp
done
both minimal examples/minimal --seed 3 --frames 60 --capture @OUT@.bmp

compared=0
for f in "$out"/a/*.bmp "$out"/a/*.json; do
  [ -e "$f" ] || continue
  other=$out/b/$(basename "$f")
  compared=$((compared + 1))
  if ! cmp -s "$f" "$other"; then
    echo "DIFFERENT $(basename "$f"): $a and $b (kept in $out)"
    status=1
  fi
done
if [ $compared -lt 18 ]; then
  echo "compare_builds: only $compared outputs were written" >&2
  status=1
fi
if [ $status -eq 0 ]; then
  echo "compare_builds: $compared captures and state files identical between $a and $b"
  rm -rf "$out"
fi
exit $status
