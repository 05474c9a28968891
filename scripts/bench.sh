#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds in Release and runs every benchmark; each ends with its "ratio NAME VALUE" lines.
# The pages' figures need emscripten and chromium: scripts/web_bench.sh gives them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=OFF -DKO_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
