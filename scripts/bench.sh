#!/usr/bin/env bash
# Times tesselconv on the benchmark preset against gzip -6 of the set XML it writes, side by side
# in one hyperfine run: a first conversion into a new project folder, and converting again into
# that existing project (the common case of converting a card again). Counts the bytes each
# writes to files, and measures the conversion's peak memory.
# Goals (reported, not enforced): both ratios <= 1.0, peak memory under 64 MB.
#
# Usage: scripts/bench.sh
#   TESSELCONV=path  time this converter instead of building build/bin/tesselconv (Release)
#   BUILD_DIR=dir    build folder when building (default: build)
#   RUNS=n           timed runs per command (default: hyperfine's own choice)
set -euo pipefail
# shellcheck source=../bench/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../bench/common.sh"
require_tools python3 hyperfine gzip /usr/bin/time

bin=$(tessel_converter)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$tessel_root/bench/make_bench_preset.py" "$tmp/Bench"
summary=$("$bin" "$tmp/Bench" "$tmp/out")
set_path=${summary%%$'\n'*}
gzip -dc "$set_path" >"$tmp/set.xml"

echo "tesselconv: $bin"
echo "preset: 16 pads, $(du -sh "$tmp/Bench" | cut -f1) with samples; set XML $(du -h "$tmp/set.xml" | cut -f1)"
convert=$(printf '%q ' "$bin" "$tmp/Bench" "$tmp/out")
again=$(printf '%q ' "$bin" "$tmp/Bench" "$tmp/again")
"$bin" "$tmp/Bench" "$tmp/again" >/dev/null
hyperfine --style basic --warmup 2 ${RUNS:+--runs "$RUNS"} --export-json "$tmp/times.json" \
  --prepare "rm -rf $(printf '%q' "$tmp/out")" --command-name "tesselconv PRESET NEW" "$convert" \
  --prepare "true" --command-name "tesselconv PRESET EXISTING" "$again" \
  --prepare "true" --command-name "gzip -6 -c set.xml" "gzip -6 -c $(printf '%q' "$tmp/set.xml") >/dev/null"

echo "results:"
report_medians "$tmp/times.json" 1.0
rm -rf "$tmp/out"
echo "first conversion:"
report_bytes_written "$bin" "$tmp/Bench" "$tmp/out"
echo "converting again into the existing project:"
report_bytes_written "$bin" "$tmp/Bench" "$tmp/out"
rm -rf "$tmp/out"
PEAK_GOAL_MB=64 report_peak_memory "$bin" "$tmp/Bench" "$tmp/out"
