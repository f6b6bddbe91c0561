#!/usr/bin/env bash
# Builds everything with sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DCORVELLE_WERROR=ON
export ASAN_OPTIONS=detect_leaks=0
ctest --test-dir build --output-on-failure -j "$(nproc)"
