#!/usr/bin/env bash
# Times tesselconv in app mode on a card of benchmark presets against a baseline of
# copying the card's samples and gzip -6 of every set XML it writes, side by side
# in one hyperfine run: converting the card into a new output folder, and converting it again
# into the projects it already has there. Counts the bytes each writes to files.
# Goal (reported, not enforced): ratio <= 1.1, converting again faster than the first time.
#
# Usage: scripts/bench-card.sh
#   TESSELCONV=path  time this converter instead of building build/bin/tesselconv (Release)
#   BUILD_DIR=dir    build folder when building (default: build)
#   PRESETS=n        presets on the card (default: 20)
#   RUNS=n           timed runs per command (default: hyperfine's own choice)
set -euo pipefail
# shellcheck source=../bench/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../bench/common.sh"
require_tools python3 hyperfine gzip /usr/bin/time

bin=$(tessel_converter)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$tessel_root/bench/make_bench_preset.py" --card "${PRESETS:-20}" "$tmp/card"
"$bin" --app "$tmp/out" "$tmp/card" >"$tmp/events.jsonl"

# Every preset must convert; keep each written set's XML for the baseline.
mkdir "$tmp/xml"
python3 - "$tmp/events.jsonl" "${PRESETS:-20}" >"$tmp/sets.txt" <<'PY'
import json, sys
results = [e for e in map(json.loads, open(sys.argv[1])) if "ok" in e or "error" in e]
failed = [e for e in results if not e.get("ok")]
if failed or len(results) != int(sys.argv[2]):
    sys.exit(f"bench: app mode converted {len(results) - len(failed)} of {sys.argv[2]} presets: {failed[:3]}")
print("\n".join(e["out"] for e in results))
PY
n=0
while IFS= read -r set_path; do
  n=$((n + 1))
  gzip -dc "$set_path" >"$tmp/xml/$n.xml"
done <"$tmp/sets.txt"

echo "tesselconv: $bin"
echo "card: $n presets, $(du -sh "$tmp/card" | cut -f1) with samples; set XML $(du -ch "$tmp"/xml/*.xml | tail -n1 | cut -f1) in all"
q=$(printf '%q' "$tmp")
"$bin" --app "$tmp/again" "$tmp/card" >/dev/null
hyperfine --style basic --warmup 1 ${RUNS:+--runs "$RUNS"} --export-json "$tmp/times.json" \
  --prepare "rm -rf $q/out $q/base && mkdir $q/base" \
  --command-name "tesselconv --app OUT CARD" "$(printf '%q ' "$bin" --app "$tmp/out" "$tmp/card")" \
  --prepare "true" \
  --command-name "tesselconv --app EXISTING CARD" "$(printf '%q ' "$bin" --app "$tmp/again" "$tmp/card")" \
  --prepare "rm -rf $q/base && mkdir $q/base" \
  --command-name "cp -r samples + gzip -6 sets" \
  "cd $q/card && cp -r --parents Presets/*/Samples $q/base && for f in $q/xml/*.xml; do gzip -6 -c \"\$f\" >/dev/null; done"

echo "results:"
report_medians "$tmp/times.json" 1.1
rm -rf "$tmp/out"
echo "first conversion:"
report_bytes_written "$bin" --app "$tmp/out" "$tmp/card"
echo "converting the card again into its projects:"
report_bytes_written "$bin" --app "$tmp/out" "$tmp/card"
rm -rf "$tmp/out"
report_peak_memory "$bin" --app "$tmp/out" "$tmp/card"
