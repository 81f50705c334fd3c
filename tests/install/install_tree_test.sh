#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop reads from it: the
# program, the desktop entry and the AppStream file (through their validators), the man page.
# Exits 77 (skipped) when the validators are not installed.
set -euo pipefail
build_dir=$1

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

fail=0
for file in bin/brackwater share/man/man1/brackwater.1.gz share/doc/brackwater/guide.md share/doc/brackwater/copyright; do
  [ -e "$prefix/$file" ] || { echo "missing: $file"; fail=1; }
done
"$prefix/bin/brackwater" --version | grep -qx "Brackwater @PROJECT_VERSION@" || { echo "wrong --version"; fail=1; }
# A saved site that does not exist is a wrong argument: one line, exit status 2, no window.
status=0
message=$(BRACKWATER_HOME="$prefix/home" "$prefix/bin/brackwater" --site nosuch 2>&1) || status=$?
[ "$status" = 2 ] || { echo "--site nosuch exited $status"; fail=1; }
# (Qt may add a warning of its own about the environment.)
grep -qx 'brackwater: no saved site has the short name "nosuch" (see brackwater --help)' <<<"$message" ||
  { echo "--site nosuch said: $message"; fail=1; }

desktop=("$prefix"/share/applications/*.desktop)
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
desktop-file-validate "${desktop[@]}" || fail=1
grep -qx 'MimeType=x-scheme-handler/telnet;' "${desktop[@]}" || { echo "no telnet handler"; fail=1; }
# The icon the entry names is installed in the theme once it has been drawn.
icon=$(sed -n 's/^Icon=//p' "${desktop[@]}")
if [ -e "@PROJECT_SOURCE_DIR@/data/brackwater.svg" ] && [ ! -e "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]; then
  echo "icon $icon not installed"; fail=1
fi
appstreamcli validate --no-net "${metainfo[@]}" || fail=1
grep -q 'release version="@PROJECT_VERSION@"' "${metainfo[@]}" || { echo "metainfo lacks this version"; fail=1; }
# The man page must render without a warning.
if command -v groff >/dev/null; then
  warnings=$(gzip -dc "$prefix/share/man/man1/brackwater.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || { echo "$warnings"; fail=1; }
fi
exit $fail
