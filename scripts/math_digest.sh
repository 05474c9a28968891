#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the maths digest natively (build/web-host, or KO_WEB_HOST's) and for wasm
# (build/web-wasm, as scripts/web.sh configured it), runs both, the wasm one under node, and
# compares their outputs: every function of <ko/math.h> must give the same bits over the same inputs.
# Non-zero when they differ or a build or run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
jobs=${KO_JOBS:-$(nproc)}
host=${KO_WEB_HOST:-build/web-host}
for dir in "$host" build/web-wasm; do
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    echo "math_digest: $dir is not configured; run scripts/web.sh first" >&2
    exit 1
  fi
done
out=$(mktemp -d /tmp/ko-mathdigest.XXXXXX)
for dir in "$host" build/web-wasm; do
  if ! cmake --build "$dir" -j "$jobs" --target mathdigest >"$out/build.log" 2>&1; then
    cat "$out/build.log" >&2
    echo "math_digest: building mathdigest in $dir failed" >&2
    exit 1
  fi
done
"$host/mathdigest" >"$out/native.txt"
node build/web-wasm/mathdigest.js >"$out/wasm.txt"
if ! diff "$out/native.txt" "$out/wasm.txt"; then
  echo "math_digest: the native and the wasm build differ (outputs kept in $out)" >&2
  exit 1
fi
echo "math_digest: $(wc -l <"$out/native.txt") functions, $(awk '{n += $3} END {print n}' "$out/native.txt") inputs, the same bits natively and in wasm"
rm -rf "$out"
