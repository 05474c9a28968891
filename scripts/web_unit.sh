#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the test programs for wasm (in build/web-wasm, beside the pages, so the library is
# compiled for wasm once) and runs each under node, whole and then shuffled, one program per
# job. The tests that cannot run there are left out by the list below, each with its
# reason; the tests that start a process of their own skip themselves (tests/support/own_process.h).
# KO_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(bash scripts/web_deps.sh)
export NODE_PATH=/usr/share/nodejs
jobs=${KO_JOBS:-$(nproc)}

# Left out under node (the native run covers each):   program  test  why
left_out=(
  "platform Codepage.TablesAgreeWithTheCLibrary  compares with the C library's iconv, which has no CP932 in wasm"
  "platform CRand.EverySeedGivesTheCLibrarysSequence  compares with the C library's rand, which is not glibc's in wasm"
  "platform CRand.UnseededStartsAsSeedOne  compares with the C library's rand, which is not glibc's in wasm"
  "platform InstanceLock.TheRendererCheckChildHoldsNeitherLockNorSocket  forks a child and binds a Unix socket"
  "platform Clock.SpinPauseLastsToTheNextTick  a pause in wasm yields to the event loop once; it does not sleep to the next millisecond"
  "sound Music.PlaysAloudAndLoopsUntilTold  needs the synthesiser, a wasm module only a page loads; under node music stays silent"
  "sound Music.OnceClosesAndStaleNotificationsChangeNothing  needs the synthesiser, a wasm module only a page loads; under node music stays silent"
  "sound Pack.FailuresGiveTheirBoxes  makes a FIFO, which the wasm file system has not"
  "draw Objects.PicturesAndPacksThatAreNotFilesGetTheirBoxes  makes a FIFO, which the wasm file system has not"
  "system Options.KeyScriptsThatAreNotFilesAreRefused  makes a FIFO, which the wasm file system has not"
  "system Recorder.AFileThatCannotBeWrittenIsSaid  writes to /dev/full and past a file size limit, neither of which wasm has"
  "system ShellTest.SecondCopyIsRefusedAndTheFirstIsAskedToComeForward  a page has no second copy to refuse: its lock holds nothing"
  "tools KopackVersion.PrintsTheProjectVersion  runs the pack tool, a native program"
)

source scripts/web_host.sh
web_host assets cp932gen

out=build/web-wasm
web_forget_other_prefix "$out" "$prefix"
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig emcmake cmake -S . -B "$out" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=ON -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DKO_WEB_PREFIX="$prefix" -DKO_CP932_TABLE="$PWD/$tables/cp932_table.inc" >/dev/null
cmake --build "$out" -j "$jobs" --target web_tests
# The game's tests read the pictures and the map beside the program, as natively.
rm -rf "$out/BMP"
cp -r "$host/BMP" "$host/map_data.txt" "$out/"

echo "web_unit: left out under node:"
for entry in "${left_out[@]}"; do
  read -r program test why <<<"$entry"
  echo "  test_$program $test: $why"
done
rm -rf "$out/logs"
mkdir -p "$out/logs"
# One program's two runs, their result lines written to its own file, printed in order below.
runs() {  # test program (.js)
  local js=$1 program filter="" p test order args log passed skipped status=0
  program=$(basename "$js" .js)
  for entry in "${left_out[@]}"; do
    read -r p test _ <<<"$entry"
    [ "test_$p" = "$program" ] && filter+="${filter:+:}$test"
  done
  for order in whole shuffled; do
    args=(--gtest_brief=1 --gtest_color=no)
    [ -n "$filter" ] && args+=("--gtest_filter=-$filter")
    [ "$order" = shuffled ] && args+=(--gtest_shuffle)
    log=$out/logs/$program.$order.log
    if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy node "$js" "${args[@]}" >"$log" 2>&1; then
      passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
      skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' "$log")
      echo "web_unit: $program ($order): ${passed:-0} passed, ${skipped:-0} skipped"
    else
      echo "web_unit: $program ($order) FAILED; its output, $log:"
      grep -v '^\[ *\(RUN\|OK\) *\]' "$log" | tail -n 60
      status=1
    fi
  done >"$out/logs/$program.result"
  return $status
}
programs=("$out"/test_game.js "$out"/test_*.js)  # the longest first
started=()
running=0
failed=0
for js in "${programs[@]}"; do
  [[ " ${started[*]} " == *" $js "* ]] && continue
  started+=("$js")
  if [ $running -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  runs "$js" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
for js in "${started[@]}"; do cat "$out/logs/$(basename "$js" .js).result"; done
exit $failed
