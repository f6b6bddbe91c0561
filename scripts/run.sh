#!/usr/bin/env bash
# Builds an optimised Corvelle (RelWithDebInfo, no tests) into build-run/ and starts it with the given
# arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLE_BUILD_TESTS=OFF
cmake --build build-run
exec build-run/Corvelle/corvelle "$@"
