#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, checks the formatting, then builds and runs every test twice:
# in the normal build and under AddressSanitizer + UndefinedBehaviorSanitizer, against a
# PostgreSQL server of their own; then fuzzes the RTF reader for two minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
jobs=$(nproc)

# One throw-away PostgreSQL server for both passes' server-library tests and one CUPS print
# server for the printing tests, gone on any exit.
server_dir=$(mktemp -d)
cups_dir=$(mktemp -d)
trap 'bash scripts/pg-server.sh stop "$server_dir" >/dev/null 2>&1 || true; rm -rf "$server_dir"
      bash scripts/cups-server.sh stop "$cups_dir" >/dev/null 2>&1 || true; rm -rf "$cups_dir"' EXIT
MELVANE_TEST_SERVER=$(bash scripts/pg-server.sh start "$server_dir")
MELVANE_TEST_CUPS=$(bash scripts/cups-server.sh start "$cups_dir")
export MELVANE_TEST_SERVER MELVANE_TEST_CUPS

bash scripts/build.sh build
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

bash scripts/build.sh build-asan -DMELVANE_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"

bash fuzz/run.sh 120
