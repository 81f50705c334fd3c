#!/usr/bin/env bash
# Builds the client (incrementally) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "brackwater: no display to open a window on (set DISPLAY, or QT_QPA_PLATFORM=offscreen)" >&2
  exit 1
fi

scripts/ensure-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target brackwater
exec build/src/shell/qt/brackwater "$@"
