#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers on, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build-test -DSTRATIK_SANITIZE=ON -DSTRATIK_BENCH=OFF
cd build-test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300
