#!/usr/bin/env bash
# Builds the Release configuration and makes the Debian package of it, brackwater_<version>_<arch>.deb,
# in the top folder. Install it with: sudo apt-get install ./brackwater_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRACKWATER_BENCH=OFF >/dev/null
cmake --build build-package -j "$(nproc)"
(cd build-package && cpack -G DEB -B "$PWD/cpack" >/dev/null)
rm -f brackwater_*.deb
cp build-package/cpack/brackwater_*.deb .
ls brackwater_*.deb
