#!/usr/bin/env bash
# Configures and builds everything with clang into build-clang/: the libraries, the program, the tests and the
# libFuzzer harnesses, with AddressSanitizer and UBSan and warnings as errors. The tests run from the GCC
# build (scripts/test.sh); arguments go to the build, for example --target corvelle_fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVELLE_SANITIZE=ON \
    -DCORVELLE_FUZZ=ON -DCORVELLE_BUILD_TESTS=ON -DCORVELLE_WERROR=ON
cmake --build build-clang "$@"
