#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++
  qt6-base-dev
  zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libclang-rt-14-dev
  fonts-dejavu-core
  tinymux
  dpkg-dev desktop-file-utils appstream groff-base lintian
  nlohmann-json3-dev
  openssl
  xvfb dbus-daemon at-spi2-core imagemagick
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
