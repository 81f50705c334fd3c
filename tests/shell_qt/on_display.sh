#!/usr/bin/env bash
# Runs a widget test on a real X display with a screen reader's bus: a private Xvfb on a free
# display number and a private session bus with AT-SPI, both ended by their pids afterwards.
# What offscreen cannot show (a paint reaching the screen, accessibility events) is checked
# here. Without Xvfb, dbus-run-session or AT-SPI the test is skipped (exit 77).
#
#   on_display.sh TEST_BINARY [TEST_FUNCTION ...]
set -uo pipefail
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" > /dev/null 2>&1 || { echo "on_display: $tool is missing; skipped"; exit 77; }
done
[ "${1:-}" = "--inside" ] && {
  shift
  /usr/libexec/at-spi-bus-launcher --launch-immediately & launcher=$!
  sleep 0.5
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
  status=$?
  kill "$launcher" 2> /dev/null
  exit $status
}
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" & xvfb=$!
read -r -t 10 number < "$work/display" || { echo "on_display: Xvfb did not start; skipped"; kill "$xvfb" 2> /dev/null; rm -rf "$work"; exit 77; }
DISPLAY=":$number" dbus-run-session -- "$0" --inside "$@"
status=$?
kill "$xvfb" 2> /dev/null
wait "$xvfb" 2> /dev/null
rm -rf "$work"
exit $status
