#!/usr/bin/env bash
# Runs every test program of a build folder in one process: whole in its own order, then
# shuffled twice with a fixed seed, each under a time limit that kills it (SDL turns SIGTERM
# into a quit event, so a hung test would outlive a plain timeout).
#   scripts/test_orders.sh [build folder]   (default build/test)
# KO_SHUFFLE_SEED picks another seed; KO_ORDER_LIMIT the seconds a program may take.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/test}
seed=${KO_SHUFFLE_SEED:-2026}
limit=${KO_ORDER_LIMIT:-900}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
log=$dir/test-orders
mkdir -p "$log"
failed=0
run() {  # name, out file, arguments...
  local name=$1 out=$2
  shift 2
  local start=$SECONDS
  timeout -s KILL "$limit" "$dir/$name" "$@" >"$out" 2>&1
  local rc=$?
  if [ $rc -eq 0 ]; then
    echo "ok   $name $* ($((SECONDS - start)) s)"
  else
    [ $rc -eq 137 ] && echo "killed after $limit s" >>"$out"
    echo "FAIL $name $* (exit $rc, $((SECONDS - start)) s); output in $out"
    grep -E '^\[  FAILED  \]|^killed' "$out" | sort -u | head -20
    failed=1
  fi
}
programs=()
for t in "$dir"/test_*; do
  [ -f "$t" ] && [ -x "$t" ] && programs+=("$(basename "$t")")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "no test programs in $dir" >&2
  exit 1
fi
echo "shuffle seed $seed (replay: $dir/<program> --gtest_shuffle --gtest_repeat=2 --gtest_random_seed=$seed)"
for name in "${programs[@]}"; do
  run "$name" "$log/$name.whole.txt"
  run "$name" "$log/$name.shuffled.txt" --gtest_shuffle --gtest_repeat=2 --gtest_random_seed="$seed"
done
exit $failed
