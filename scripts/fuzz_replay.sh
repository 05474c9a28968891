#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the libFuzzer targets with clang and runs each once over its committed corpus
# (fuzz/corpus/<name>), so an input that once failed keeps passing. Non-zero on any failure.
#   scripts/fuzz_replay.sh
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DKO_BUILD_FUZZ=ON -DKO_BUILD_TESTS=OFF >/dev/null
targets=()
for src in fuzz/*.cpp; do targets+=("fuzz_$(basename "$src" .cpp)"); done
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]}"
status=0
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  corpus=fuzz/corpus/$name
  if [ ! -d "$corpus" ]; then
    echo "fuzz_replay: no corpus folder $corpus" >&2
    status=1
    continue
  fi
  echo "== fuzz_$name: $(ls "$corpus" | wc -l) inputs"
  # Crash files go to a scratch folder, never into the corpus or the source tree.
  mkdir -p build/fuzz/replay
  if ! "build/fuzz/fuzz/fuzz_$name" -runs=0 -timeout=60 -artifact_prefix=build/fuzz/replay/ \
       "$corpus" >"build/fuzz/replay/$name.log" 2>&1; then
    tail -40 "build/fuzz/replay/$name.log" >&2
    echo "fuzz_replay: fuzz_$name failed on its corpus (log: build/fuzz/replay/$name.log)" >&2
    status=1
  fi
done
exit $status
