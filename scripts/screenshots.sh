#!/bin/sh
# Renders the Tessel window in each of its states, at the default and at the minimum window
# size, to PNG files, without a display, with the tessel-screenshots program (not shipped).
# Usage: scripts/screenshots.sh [build folder] [output folder]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
shooter="$build/bin/tessel-screenshots"
if [ ! -x "$shooter" ]; then
  echo "screenshots: $shooter not found; build it first: ninja -C $build tessel-screenshots" >&2
  exit 1
fi
mkdir -p "$out"
shoot() {  # state, file name, WIDTHxHEIGHT
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$shooter" "$1" "$out/$2.png" "$3" 2>/dev/null
  echo "$out/$2.png"
}
for state in empty notice ready converting stop missing failed details notes retry focus-row focus-button drop \
    rename output-dialog; do
  shoot "$state" "$state" 860x540
  shoot "$state" "$state-minimum" 720x440
done
