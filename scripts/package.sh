#!/usr/bin/env bash
# Builds the Release configuration and makes the Debian package of it,
# brackwater_<version>_<arch>.deb, in the top folder. Install it with
#   sudo apt-get install ./brackwater_*.deb
# (apt-get fetches the Qt libraries it depends on) and remove it with sudo apt-get remove brackwater.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-deps.sh
# A packager's build: warnings are shown in the log, not fatal (GCC 12 reports false overlaps
# inside inlined std::string code at -O3).
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRACKWATER_BENCH=OFF >/dev/null
cmake --build build-package -j "$(nproc)" >build-package/build.log 2>&1 || { cat build-package/build.log; echo "Release build failed" >&2; exit 1; }
# The run-time dependencies come from dpkg-shlibdeps (dpkg-dev) on the installed program.
(cd build-package && cpack -G DEB -B "$PWD/cpack" >cpack.log 2>&1) || { cat build-package/cpack.log; exit 1; }
rm -f brackwater_*.deb
cp build-package/cpack/brackwater_*.deb .
ls brackwater_*.deb
