#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Installs what is missing, builds and runs every test.
#   scripts/test.sh             the normal build
#   scripts/test.sh --sanitize  the same suites built by clang under AddressSanitizer and
#                               UBSan, with leak detection, then the fuzz corpora replayed
# (.ci/run then compares the two builds' captures and state files: scripts/compare_builds.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build/test; extra=()
if [ "${1:-}" = "--sanitize" ]; then
  # clang here, GCC in the normal pass: both compilers run at little extra cost.
  dir=build/sanitize; extra=(-DKO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
                             -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
# Then each program in one process, whole and shuffled: no test may lean on another's state.
bash scripts/test_orders.sh "$dir"
# The sanitizer pass also replays every fuzz target's committed corpus, built in the same tree.
if [ "${1:-}" = "--sanitize" ]; then bash scripts/fuzz_replay.sh "$dir"; fi
