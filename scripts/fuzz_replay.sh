#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the libFuzzer targets with clang and runs each once over its committed corpus
# (fuzz/corpus/<name>), so an input that once failed keeps passing. Non-zero on any failure.
#   scripts/fuzz_replay.sh           in build/fuzz, the fuzzing build
#   scripts/fuzz_replay.sh BUILD     in a clang sanitizer build (scripts/test.sh --sanitize's)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/fuzz}
if [ $# -eq 0 ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DKO_BUILD_FUZZ=ON -DKO_BUILD_TESTS=OFF >/dev/null
fi
targets=()
for src in fuzz/*.cpp; do targets+=("fuzz_$(basename "$src" .cpp)"); done
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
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
  mkdir -p "$dir/replay"
  if ! "$dir/fuzz/fuzz_$name" -runs=0 -timeout=60 -artifact_prefix="$dir/replay/" \
       "$corpus" >"$dir/replay/$name.log" 2>&1; then
    tail -40 "$dir/replay/$name.log" >&2
    echo "fuzz_replay: fuzz_$name failed on its corpus (log: $dir/replay/$name.log)" >&2
    status=1
  fi
done
exit $status
