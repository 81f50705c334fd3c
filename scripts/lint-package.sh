#!/usr/bin/env bash
# Makes the Debian package of a configured and built tree (the first argument) and checks it
# with lintian: any error or warning about the package fails. Exits 77 (skipped) where Debian's
# lintian is not installed.
set -euo pipefail
build_dir=$(cd "$1" && pwd)

if ! command -v lintian >/dev/null; then
  echo "skipped: lintian is not installed"
  exit 77
fi
out="$build_dir/cpack-lint"
rm -rf "$out"
(cd "$build_dir" && cpack -G DEB -B "$out" >"$build_dir/cpack-lint.log" 2>&1) || { cat "$build_dir/cpack-lint.log"; exit 1; }
debs=("$out"/brackwater_*.deb)
# lintian says so once when run as root; that is no finding about the package.
lintian --fail-on error,warning "${debs[@]}" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: ${debs[*]##*/} is clean"
