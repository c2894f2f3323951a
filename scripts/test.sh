#!/usr/bin/env bash
# Installs what is needed, checks the formatting, then builds and runs every test twice:
# in the normal build and under AddressSanitizer + UndefinedBehaviorSanitizer; then fuzzes the RTF
# reader for two minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
jobs=$(nproc)

bash scripts/build.sh build
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

bash scripts/build.sh build-asan -DMELVANE_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"

bash fuzz/run.sh 120
