# SPDX-License-Identifier: Zlib
# Sourced by the web scripts. The native build the pages take their pictures, map, sounds and
# code page tables from, and are compared with: build/web-host, a release build made here, or
# KO_WEB_HOST, a native build of this tree already configured (.ci/run lends the test pass's,
# so the tree is not compiled natively a second time).
#   web_host TARGET...   builds those targets there; sets host, and tables (the tables' folder)
web_host() {
  host=${KO_WEB_HOST:-build/web-host}
  if [ -n "${KO_WEB_HOST:-}" ]; then
    if [ ! -f "$host/CMakeCache.txt" ]; then
      echo "web: KO_WEB_HOST=$host is not a configured build" >&2
      exit 1
    fi
  else
    cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$host" -j "${KO_JOBS:-$(nproc)}" --target "$@" >/dev/null
  tables=build/web-tables
  mkdir -p "$tables/ko"
  "$host/cp932gen" "$tables/cp932_table.inc" "$tables/ko/cp932_table.h"
}

# A wasm build folder configured against other wasm libraries (their cache key changed)
# keeps the old ones' paths in its cache: it is configured afresh.
#   web_forget_other_prefix FOLDER PREFIX
web_forget_other_prefix() {
  if [ "$(cat "$1/ko-web-prefix" 2>/dev/null)" != "$2" ]; then
    rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles"
    mkdir -p "$1"
    printf '%s\n' "$2" >"$1/ko-web-prefix"
  fi
}
