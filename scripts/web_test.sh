#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Builds the pages (scripts/web.sh) and plays them in Debian's chromium, headless, against the
# native build of the same tree: every capture and state file must be the same bytes. First the
# maths digest: the maths the pages compute with gives the same bits as natively.
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
for p in chromium nodejs python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# npm comes with the machine's Node.js where that is not Debian's; Debian's is its own package.
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
bash scripts/web.sh
bash scripts/math_digest.sh
host=${KO_WEB_HOST:-build/web-host}
cmake --build "$host" -j "${KO_JOBS:-$(nproc)}" --target belmoko kodemo minimal >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/compare.js build/web "$host"
# kodemo's sound screen: the sound resumes on a gesture, the tune plays as natively.
node tests/web/music.js build/web
