#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the whole test suite,
# then the AddressSanitizer + UndefinedBehaviorSanitizer build of the window-less library and its tests,
# then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/dependencias.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1

cmake -S . -B build/teste -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRVANE_WERROR=ON
cmake --build build/teste -j "${jobs}"
ctest --test-dir build/teste --output-on-failure -j 1

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRVANE_WERROR=ON \
  -DMIRVANE_ONLY_FUNCOES=ON -DMIRVANE_SANITIZE=ON
cmake --build build/asan -j "${jobs}"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j 1

# The fuzz targets of every reader of outside input, a few seconds each (clang with libFuzzer).
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVANE_WERROR=ON \
  -DMIRVANE_FUZZ=ON
cmake --build build/fuzz -j "${jobs}"
ctest --test-dir build/fuzz --output-on-failure -j 1
