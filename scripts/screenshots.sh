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
for state in empty notice ready converting missing failed; do
  QT_QPA_PLATFORM=offscreen "$app" --screenshot-state "$state" "$out/$state.png"
  echo "$out/$state.png"
done
