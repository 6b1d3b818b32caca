#!/bin/sh
# Renders the Tessel window in each of its states, at the default and at the minimum window
# size, to PNG files, without a display.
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
shoot() {  # state, file name, WIDTHxHEIGHT
  QT_QPA_PLATFORM=offscreen "$app" --screenshot-state "$1" "$out/$2.png" "$3" 2>/dev/null
  echo "$out/$2.png"
}
for state in empty notice ready converting missing failed retry drop rename output-dialog; do
  shoot "$state" "$state" 860x540
  shoot "$state" "$state-minimum" 720x440
done
