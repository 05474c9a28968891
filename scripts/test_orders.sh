#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Runs every test program of a build in one process, as ctest does not: whole in its own
# order, then shuffled twice with a fixed seed (printed, so a failure can be replayed), each
# under a time limit that kills it (SDL turns SIGTERM into a quit event, so a hung test would
# outlive a plain timeout). Programs run side by side, one per core; the two runs of one
# program run one after the other, since a test may use fixed paths beside the program.
#   scripts/test_orders.sh [BUILD_FOLDER]     (default build/test)
# KO_SHUFFLE_SEED picks another seed, KO_ORDER_LIMIT the seconds one run may take.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/test}
seed=${KO_SHUFFLE_SEED:-2026}
limit=${KO_ORDER_LIMIT:-900}
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
log=$dir/test-orders
mkdir -p "$log"

# One run: its result line (and the failed tests' names) printed at once when it ends.
run() {  # program, log file, arguments...
  local name=$1 out=$2
  shift 2
  local start=$SECONDS rc
  timeout -s KILL "$limit" "$dir/$name" "$@" >"$out" 2>&1
  rc=$?
  local what="$name${*:+ $*}"
  if [ $rc -eq 0 ]; then
    echo "ok   $what ($((SECONDS - start)) s)"
    return 0
  fi
  [ $rc -eq 137 ] && echo "killed after $limit s" >>"$out"
  { echo "FAIL $what (exit $rc after $((SECONDS - start)) s), output in $out"
    grep -E '^\[  FAILED  \] [A-Za-z]|^killed' "$out" | sort -u | head -20; } | cat
  return 1
}

programs=()
# The game's suite is the longest: it starts first, so it never runs alone at the end.
for t in "$dir"/test_game "$dir"/test_*; do
  name=$(basename "$t")
  [ -f "$t" ] && [ -x "$t" ] || continue
  [[ " ${programs[*]} " == *" $name "* ]] || programs+=("$name")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "test_orders: no test programs in $dir" >&2
  exit 1
fi
echo "whole and shuffled runs, seed $seed; replay one with:"
echo "  $dir/<program> --gtest_shuffle --gtest_repeat=2 --gtest_random_seed=$seed"
# Both runs of one program, whole first; fails when either does.
both() {
  local name=$1 rc=0
  run "$name" "$log/$name.whole.txt" || rc=1
  run "$name" "$log/$name.shuffled.txt" --gtest_shuffle --gtest_repeat=2 \
    --gtest_random_seed="$seed" || rc=1
  return $rc
}

failed=0
running=0
for name in "${programs[@]}"; do
  if [ $running -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  both "$name" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ $failed -eq 0 ] || echo "test_orders: some runs failed (logs in $log)" >&2
exit $failed
