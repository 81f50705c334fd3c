#!/usr/bin/env bash
# Builds everything (incrementally) and runs every test: the normal build with all labels,
# then the unit and widget tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRACKWATER_SANITIZE=ON \
  -DBRACKWATER_WITH_SHELL=ON -DBRACKWATER_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"

status=0
(cd build && ctest --output-on-failure -j "$jobs" "$@") || status=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" "$@") || status=1
exit $status
