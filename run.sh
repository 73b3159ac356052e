#!/usr/bin/env bash
# Installs what is missing, builds, and starts Stratik on the given document
# (the sample document when none is given).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build -DSTRATIK_SANITIZE=OFF -DSTRATIK_TESTS=OFF -DSTRATIK_BENCH=OFF
doc="${1:-}"
if [ -z "$doc" ] && [ -f build/bin/data/sample.stk ]; then doc=build/bin/data/sample.stk; fi
if [ -n "$doc" ]; then doc="$(realpath "$doc")"; exec build/bin/stratik "$doc"; fi
exec build/bin/stratik
