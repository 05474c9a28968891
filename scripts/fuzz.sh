#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds every libFuzzer target with clang and runs each for a while (default 60 s):
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
secs=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DKO_BUILD_FUZZ=ON -DKO_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)"
for f in build/fuzz/fuzz/fuzz_*; do
  name=$(basename "$f")
  mkdir -p "build/fuzz/corpus/$name"
  echo "== $name"
  # New finds go to the first folder; the committed corpus seeds the run.
  "$f" -max_total_time="$secs" "build/fuzz/corpus/$name" "fuzz/corpus/${name#fuzz_}"
done
