#!/bin/sh
# Renders the Tessel window in each of its states to PNG files, without a display.
# Usage: scripts/screenshots.sh [build folder] [output folder]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
app="$build/bin/Tessel"
if [ ! -x "$app" ]; then
  echo "screenshots: $app not found; build it first: ninja -C $build Tessel" >&2
  exit 1
fi
mkdir -p "$out"
shoot() {  # state, file name, optional WIDTHxHEIGHT
  QT_QPA_PLATFORM=offscreen "$app" --screenshot-state "$1" "$out/$2.png" ${3:-}
  echo "$out/$2.png"
}
for state in empty notice ready converting missing failed drop rename; do
  shoot "$state" "$state"
done
shoot failed failed-minimum-size 720x440
