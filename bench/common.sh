# shellcheck shell=bash
# Helpers shared by scripts/bench and scripts/bench-card. Source it; it defines
# functions only. Needs python3; the timing helpers need hyperfine and /usr/bin/time.

tessel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Prints the path of the converter to time: $TESSELCONV when set, otherwise
# $BUILD_DIR/bin/tesselconv (default build/), built in Release first.
tessel_converter() {
  if [[ -n ${TESSELCONV:-} ]]; then
    [[ -x $TESSELCONV ]] || { echo "bench: TESSELCONV=$TESSELCONV is not an executable" >&2; return 1; }
    printf '%s\n' "$TESSELCONV"
    return
  fi
  local build=${BUILD_DIR:-$tessel_root/build}
  if [[ -f $build/CMakeCache.txt ]]; then
    cmake -S "$tessel_root" -B "$build" -DCMAKE_BUILD_TYPE=Release >&2 || return 1
  else
    cmake -S "$tessel_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_APP=OFF >&2 || return 1
  fi
  cmake --build "$build" --target tesselconv >&2 || return 1
  printf '%s\n' "$build/bin/tesselconv"
}

# Exits with a message unless every named program is on the PATH.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is needed" >&2; exit 1; }
  done
}

# Prints the medians of the commands in hyperfine's JSON export $1 and the ratio of each but the
# last over the last, against the goals $2 ...: one for each command in order, the last one for
# the commands after it, "-" for none.
report_medians() {
  python3 - "$@" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
goals = sys.argv[2:]
for r in results:
    print(f"  median {r['median'] * 1000:9.1f} ms  {r['command']}")
for i, r in enumerate(results[:-1]):
    goal = goals[min(i, len(goals) - 1)]
    shown = "" if goal == "-" else f" (goal <= {goal})"
    print(f"  ratio {r['median'] / results[-1]['median']:.2f}{shown}  {r['command']}")
PY
}

# Runs the command "$@" once under strace and prints how many bytes it wrote to files and copied
# between them (write, pwrite and copy_file_range), standard output and error left out.
report_bytes_written() {
  command -v strace >/dev/null || { echo "  (strace not installed: bytes written not counted)"; return; }
  local log
  log=$(mktemp)
  strace -f -qq -e trace=write,pwrite64,copy_file_range -e signal=none -o "$log" "$@" >/dev/null
  python3 - "$log" <<'PY'
import re, sys
total = calls = 0
for line in open(sys.argv[1]):
    m = re.search(r"(write|pwrite64|copy_file_range)\((\d+),.*= (\d+)$", line)
    if m and (m[1] == "copy_file_range" or int(m[2]) > 2):
        total += int(m[3]); calls += 1
print(f"  {total} bytes written to files in {calls} calls")
PY
  rm -f "$log"
}

# Runs the command "$@" once (output discarded) and prints its peak resident
# memory in MB against the goal $PEAK_GOAL_MB when set.
report_peak_memory() {
  local log
  log=$(mktemp)
  if ! /usr/bin/time -v -o "$log" "$@" >/dev/null; then
    rm -f "$log"
    echo "bench: $* failed" >&2
    return 1
  fi
  awk -F': ' -v goal="${PEAK_GOAL_MB:-}" '/Maximum resident set size/ {
      printf "  peak memory %.1f MB%s\n", $2 / 1024, goal ? " (goal < " goal " MB)" : "" }' "$log"
  rm -f "$log"
}
