#!/usr/bin/env bash
# Configures and builds Corvelle with its tests (AddressSanitizer and UBSan) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVELLE_SANITIZE=ON -DCORVELLE_BUILD_TESTS=ON "$@"
cmake --build build
