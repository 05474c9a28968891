#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the examples against an installed library and runs them headless:
#   examples/minimal (UTF-8 mode) with g++ and clang++, through find_package(ko) and through
#   pkg-config, at -Wall -Wextra -Werror; the four captures must be the same bytes.
#   examples/porting (CP932 literals through GCC's charset flags) with g++, both routes; the
#   two captures must be the same bytes.
#   examples/check.sh [PREFIX] [WORK]   PREFIX of the installed library (default /usr, where
#                                       the libko-dev package puts it), WORK a scratch folder
# Exit status 0 when every build ran and matched; messages name what failed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=${1:-/usr}
work=${2:-$(mktemp -d /tmp/ko-examples.XXXXXX)}
mkdir -p "$work"
strict="-Wall -Wextra -Werror"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Where ko.pc is: lib/pkgconfig or Debian's lib/<triplet>/pkgconfig.
pcdir=$(dirname "$(find "$prefix/lib" -path '*/pkgconfig/ko.pc' 2>/dev/null | head -1)")
export PKG_CONFIG_PATH=$pcdir${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}
status=0
fail() { echo "examples/check: $*" >&2; status=1; }

step() {  # log name, command...
  local log=$work/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -20 "$log" >&2
    fail "$* failed (log $log)"
    return 1
  fi
}

[ -f "$pcdir/ko.pc" ] || { echo "examples/check: no ko.pc under $prefix/lib" >&2; exit 1; }
# The example's sound, written by its own tool.
step blip c++ -std=c++20 "$here/minimal/make_blip.cpp" -o "$work/make_blip" &&
  step blipwav "$work/make_blip" "$work/blip.wav"

run() {  # name, executable: a headless run of 20 frames with a capture
  local exe=$2
  cp -f "$work/blip.wav" "$(dirname "$exe")/blip.wav" 2>/dev/null
  step "run-$1" "$exe" --headless --no-wait --seed 3 --frames 20 --capture "$work/$1.bmp"
}

for cxx in g++ clang++; do
  b=$work/cmake-$cxx
  step "cmake-$cxx" env CXX=$cxx cmake -S "$here/minimal" -B "$b" -DCMAKE_PREFIX_PATH="$prefix" \
       "-DCMAKE_CXX_FLAGS=$strict" &&
    step "build-$cxx" cmake --build "$b" --target minimal && run "minimal-cmake-$cxx" "$b/minimal"
  mkdir -p "$work/pc-$cxx"
  # shellcheck disable=SC2046,SC2086
  step "pc-$cxx" $cxx -std=c++20 $strict "$here/minimal/minimal.cpp" -o "$work/pc-$cxx/minimal" \
       $(pkg-config --cflags --libs ko) && run "minimal-pc-$cxx" "$work/pc-$cxx/minimal"
done

b=$work/cmake-porting
step cmake-porting env CXX=g++ cmake -S "$here/porting" -B "$b" -DCMAKE_PREFIX_PATH="$prefix" \
     "-DCMAKE_CXX_FLAGS=$strict" &&
  step build-porting cmake --build "$b" && run porting-cmake "$b/porting"
mkdir -p "$work/pc-porting"
# shellcheck disable=SC2046,SC2086
step pc-porting g++ -std=c++20 $strict -finput-charset=UTF-8 -fexec-charset=CP932 \
     "$here/porting/porting.cpp" -o "$work/pc-porting/porting" $(pkg-config --cflags --libs ko) &&
  run porting-pc "$work/pc-porting/porting"

same() {  # reference, others...: every capture present and equal to the first
  local ref=$work/$1.bmp
  shift
  [ -s "$ref" ] || { fail "no capture $ref"; return; }
  for other in "$@"; do
    [ -s "$work/$other.bmp" ] || { fail "no capture $work/$other.bmp"; continue; }
    cmp -s "$ref" "$work/$other.bmp" || fail "$other draws differently from $(basename "$ref" .bmp)"
  done
}
same minimal-cmake-g++ minimal-pc-g++ minimal-cmake-clang++ minimal-pc-clang++
same porting-cmake porting-pc

if [ $status -eq 0 ]; then
  echo "examples/check: minimal 4 builds and porting 2 builds ran, captures identical"
  [ -z "${2:-}" ] && rm -rf "$work"
fi
exit $status
