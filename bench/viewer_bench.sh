#!/usr/bin/env bash
# The viewers' benchmarks:
#   (a) caller details for one caller over 1 GB of earlier days in four activity logs plus today,
#       from the request to the lines handed to the window, as a ratio to `grep -F -c NAME` over
#       the same logs (target: at most 2), with its peak memory (a log is never loaded whole);
#   (b) the viewer filled with 200,000 lines: adding them up to the first picture (target: at
#       most 1 s), the slowest scroll step, and the memory taken as a ratio to the bytes shown
#       (target: under 5).
# Usage: bench/viewer_bench.sh [BYTES]   (default 1 GB). Data goes to build-bench-data, removed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bytes="${1:-1073741824}"
key="3/20/97"
name="JOHN DOE"
build="$root/build-bench-viewers"
data="$root/build-bench-data-viewers"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
  -DNVTALLY_TESTS=OFF >/dev/null
cmake --build "$build" --target nvtally_details_bench nvtally_viewer_bench nvtally_make_logs \
  >/dev/null

rm -rf "$data"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data"

now() { date +%s.%N; }
# Output goes to a file: GNU grep that writes to /dev/null stops at its first match.
best_of_3() {
  local best="" start end t
  for _ in 1 2 3; do
    start=$(now)
    "$@" >"$data/out"
    end=$(now)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
  done
  echo "$best"
}
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit) ? "ok" : "OVER TARGET" }'; }

echo "generating $bytes bytes of logs (4 nodes) ..."
"$build/nvtally_make_logs" "$data" --date "$key" --nodes 4 --days 2 --seed 1 --bytes "$bytes"
size=$(cat "$data"/ACTIVITY.* | wc -c)
cat "$data"/ACTIVITY.* >/dev/null
grep_s=$(best_of_3 grep -F -c -- "$name" "$data"/ACTIVITY.*)
result=$("$build/bench/nvtally_details_bench" "$data" "$key" "$name" 3)
details_s=$(echo "$result" | field seconds)
ratio=$(awk -v a="$details_s" -v b="$grep_s" 'BEGIN { printf "%.2f", a / b }')
peak_mb=$(awk -v k="$(echo "$result" | field peak_kib)" 'BEGIN { printf "%.1f", k / 1024 }')
echo "(a) $size bytes, $(echo "$result" | field lines) lines for $name: details ${details_s}s," \
  "grep -F -c ${grep_s}s: ratio $ratio (target <= 2: $(verdict "$ratio" 2)); peak ${peak_mb} MB"

result=$(QT_QPA_PLATFORM=offscreen "$build/bench/nvtally_viewer_bench" 200000 2>/dev/null)
add_s=$(echo "$result" | field add_seconds)
memory=$(echo "$result" | field memory_ratio)
echo "(b) 200,000 lines ($(echo "$result" | field bytes) bytes): added and drawn in ${add_s}s" \
  "(target <= 1: $(verdict "$add_s" 1)), slowest scroll step $(echo "$result" | field worst_scroll_ms) ms," \
  "memory $memory x the bytes (target < 5: $(verdict "$memory" 4.99))"
