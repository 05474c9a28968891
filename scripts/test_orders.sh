#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Runs every test program of a build in one process, as ctest does not: whole in its own
# order, and shuffled twice with a fixed seed (printed, so a failure can be replayed), each
# under a time limit that kills it (SDL turns SIGTERM into a quit event, so a hung test would
# outlive a plain timeout). Every run is a job of its own, one per core, the game's program
# (the longest) first; a test writes only paths of its own process, so the runs of one program
# overlap too. Tests that start a process of their own (tests/support/own_process.h) check
# nothing the order can change and skip themselves here (KO_ORDER_RUN); ctest runs them.
#   scripts/test_orders.sh [BUILD_FOLDER]     (default build/test)
# KO_SHUFFLE_SEED picks another seed, KO_ORDER_LIMIT the seconds one run may take.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/test}
seed=${KO_SHUFFLE_SEED:-2026}
limit=${KO_ORDER_LIMIT:-900}
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KO_ORDER_RUN=1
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
echo "  KO_ORDER_RUN=1 $dir/<program> --gtest_shuffle --gtest_repeat=2 --gtest_random_seed=$seed"
# One run of a program: "whole" or "shuffled".
order() {
  local name=$1 mode=$2
  if [ "$mode" = whole ]; then
    run "$name" "$log/$name.whole.txt"
  else
    run "$name" "$log/$name.shuffled.txt" --gtest_shuffle --gtest_repeat=2 \
      --gtest_random_seed="$seed"
  fi
}

# The shuffled run repeats the program, so it is the longer of the two.
runs=()
for name in "${programs[@]}"; do runs+=("$name shuffled" "$name whole"); done
failed=0
running=0
for r in "${runs[@]}"; do
  if [ $running -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  order $r &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ $failed -eq 0 ] || echo "test_orders: some runs failed (logs in $log)" >&2
exit $failed
