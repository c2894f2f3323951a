#!/usr/bin/env bash
# Installs what is needed, builds and starts Melvane.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec build/bin/melvane "$@"
