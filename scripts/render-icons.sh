#!/usr/bin/env bash
# Renders the program's pictures from data/brackwater.svg: the about box's 35 by 34 picture and
# the square icons for the desktop. Needs rsvg-convert (Debian librsvg2-bin); the results are
# committed, so the build itself does not need it.
set -euo pipefail
cd "$(dirname "$0")/../data"
command -v rsvg-convert >/dev/null || { echo "render-icons: rsvg-convert missing (apt-get install librsvg2-bin)" >&2; exit 1; }
rsvg-convert -w 35 -h 34 brackwater.svg -o brackwater-35x34.png
for size in 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" brackwater.svg -o "icons/${size}x${size}/brackwater.png"
done
