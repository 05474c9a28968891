#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The pages' speed in Debian's chromium, headless ("ratio NAME VALUE" lines at the end): the
# frame period with a window, the load to the first frame from 127.0.0.1, and the frame work
# against the native build. Builds as scripts/web_test.sh does, which installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh >/dev/null
host=${KO_WEB_HOST:-build/web-host}
cmake --build "$host" -j "${KO_JOBS:-$(nproc)}" --target belmoko >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/bench.js build/web "$host"
