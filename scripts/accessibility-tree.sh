#!/usr/bin/env bash
# Prints what a screen reader gets from the running client: the AT-SPI tree of the main
# window, with each control's role and name. Needs a display (an Xvfb will do) and Debian's
# at-spi2-core and python3-pyatspi.
#
#   DISPLAY=:91 scripts/accessibility-tree.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${DISPLAY:-}" ] || { echo "accessibility-tree: set DISPLAY (an Xvfb will do)" >&2; exit 1; }
home=$(mktemp -d)
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately & launcher=$!
  sleep 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 BRACKWATER_HOME="$1" build/src/shell/qt/brackwater & client=$!
  /usr/bin/python3 scripts/atspi_tree.py 4 || true
  kill $client $launcher
  rm -rf "$1"
' _ "$home"
