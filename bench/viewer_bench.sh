#!/usr/bin/env bash
# The viewers' benchmarks:
#   (a) caller details for one caller over 1 GB of earlier days in four activity logs plus today,
#       from the request to the lines handed to the window, as a ratio to `grep -F -c NAME` over
#       the same logs (target: at most 2), with its peak memory (a log is never loaded whole);
#   (b) the viewer filled with 200,000 lines: adding them up to the first picture (target: at
#       most 1 s), the slowest scroll step, and the memory taken as a ratio to the bytes shown
#       (target: under 5);
#   (c) a list of about 4,000 rows holding one 10 MB line (a server-log entry that passes all four
#       tests, so four rows; a line inside a caller's block, one row) against the same list
#       without it, as separate processes, best of 15: the list's first picture and moving the
#       selection over 50 rows (targets: each at most 2 times), the peak memory (target: at most
#       64 MB more), and the whole request from the click to the viewer shown, against
#       `grep -F -c` of today's date over the same log (the least any reader of that log pays).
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
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
# Output goes to a file: GNU grep that writes to /dev/null stops at its first match.
best_of_3() {
  local best="" start end t
  for _ in 1 2 3; do
    start=$(now)
    "$@" >"$data/out"
    end=$(now)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    best=$(smaller "$best" "$t")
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

long_bytes=10485760
# The best time of 15 runs of one case (a few milliseconds each, so a busy machine's noise is of
# their size); the last run's other figures.
long_case() {
  local request=$1 bytes=$2 out best_paint="" best_select="" best_request=""
  mkdir -p "$data/$request-$bytes"
  for _ in $(seq 15); do
    out=$(QT_QPA_PLATFORM=offscreen "$build/bench/nvtally_viewer_bench" long-line "$request" \
      "$data/$request-$bytes" "$bytes" 2>/dev/null)
    best_paint=$(smaller "$best_paint" "$(echo "$out" | field paint_seconds)")
    best_select=$(smaller "$best_select" "$(echo "$out" | field select_seconds)")
    best_request=$(smaller "$best_request" "$(echo "$out" | field request_seconds)")
  done
  echo "paint=$best_paint select=$best_select request=$best_request" \
    "peak_kib=$(echo "$out" | field peak_kib) rows=$(echo "$out" | field rows)"
}
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
for request in server details; do
  plain=$(long_case "$request" 0)
  long=$(long_case "$request" "$long_bytes")
  log="$data/$request-$long_bytes/WILDCAT.LOG"
  [ "$request" = details ] && log="$data/$request-$long_bytes/ACTIVITY.1"
  grep_s=$(best_of_3 grep -F -c -- "$key" "$log")
  paint_ratio=$(ratio_of "$(echo "$long" | field paint)" "$(echo "$plain" | field paint)")
  select_ratio=$(ratio_of "$(echo "$long" | field select)" "$(echo "$plain" | field select)")
  extra_mb=$(awk -v a="$(echo "$long" | field peak_kib)" -v b="$(echo "$plain" | field peak_kib)" \
    'BEGIN { printf "%.1f", (a - b) / 1024 }')
  echo "(c) $request, $(echo "$long" | field rows) rows with a 10 MB line against" \
    "$(echo "$plain" | field rows) without:" \
    "first picture $(echo "$long" | field paint)s / $(echo "$plain" | field paint)s = $paint_ratio" \
    "(target <= 2: $(verdict "$paint_ratio" 2)), 50 rows of selection" \
    "$(echo "$long" | field select)s / $(echo "$plain" | field select)s = $select_ratio" \
    "(target <= 2: $(verdict "$select_ratio" 2)), peak +${extra_mb} MB" \
    "(target <= 64: $(verdict "$extra_mb" 64)); the request itself" \
    "$(echo "$long" | field request)s / $(echo "$plain" | field request)s, grep -F -c ${grep_s}s"
done
