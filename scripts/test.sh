#!/usr/bin/env bash
# Builds everything (incrementally) and runs every test: the normal build with all labels,
# then the unit and widget tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-deps.sh
jobs=$(nproc)

# Our own warnings are errors here, and only here: a packager's build shows them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRACKWATER_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRACKWATER_SANITIZE=ON -DBRACKWATER_WERROR=ON \
  -DBRACKWATER_WITH_SHELL=ON -DBRACKWATER_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"

# A plain Release build, configured as a packager would: it must build whatever the
# optimiser warns about (GCC 12 reports false overlaps inside inlined std::string code at -O3).
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j "$jobs" >build-rel/build.log 2>&1 || { cat build-rel/build.log; echo "Release build failed" >&2; exit 1; }

status=0
# The Debian package of the Release build, checked as Debian checks packages.
lint=0
scripts/lint-package.sh build-rel || lint=$?
[ "$lint" -eq 0 ] || [ "$lint" -eq 77 ] || status=1
(cd build && ctest --output-on-failure -j "$jobs" "$@") || status=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" "$@") || status=1
exit $status
