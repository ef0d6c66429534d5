#!/usr/bin/env bash
# nvtally-trends against the daily batch run "nvtally OUTPUT" on the same logs, as whole
# processes, the logs ending today: (a) 60 days of 2,000 sessions (8 nodes of 250); (b) about
# BYTES of logs (default 1 GB), as many earlier days as fill it; (c) one day of 320,000 sessions,
# where the daily run parses every line as the trends program does for every day. Prints the best of three wall times of each, their
# ratio (target: at most 2) and the peak memory of nvtally-trends (target: under 64 MB plus 200
# bytes per distinct caller per day).
# Usage: bench/trends_bench.sh [BYTES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bytes="${1:-1073741824}"
build="$root/build-bench"
data="$root/build-bench-trends"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
  -DNVTALLY_TESTS=OFF -DNVTALLY_UI=OFF >/dev/null
cmake --build "$build" --target nvtally nvtally-trends nvtally_make_logs >/dev/null
rm -rf "$data"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/bin"
cp "$build/nvtally" "$build/nvtally-trends" "$data/bin/"

best_of_3() {  # wall seconds and peak KiB of the best run
  local best="" kib=""
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$data/time" "$@" >/dev/null 2>&1 || true
    read -r t k <"$data/time"
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$t kib=$k
    fi
  done
  echo "$best $kib"
}

run_case() {  # name, then the generator's options
  local name=$1
  shift
  rm -rf "$data/logs"
  # Today's date, so that the daily run has today's sessions to parse.
  "$build/nvtally_make_logs" "$data/logs" --date "$(date +%-m/%-d/%y)" --seed 1 "$@"
  printf 'Bench BBS\r\nSysop\r\nLOCAL\r\n%s\r\n   \r\n   \r\nNONE\r\n' "$data/logs" >"$data/bin/NVTALLY.INI"
  cat "$data/logs"/ACTIVITY.* >/dev/null
  local size daily trends
  size=$(cat "$data/logs"/ACTIVITY.* | wc -c)
  daily=$(best_of_3 "$data/bin/nvtally" OUTPUT)
  trends=$(best_of_3 "$data/bin/nvtally-trends" --out "$data")
  awk -v n="$name" -v s="$size" -v d="$daily" -v t="$trends" 'BEGIN {
    split(d, a, " "); split(t, b, " ");
    printf "%s: %d bytes; daily %.2fs, trends %.2fs: ratio %.2f (target <= 2); trends peak %.1f MB\n",
      n, s, a[1], b[1], (a[1] > 0 ? b[1] / a[1] : 0), b[2] / 1024 }'
}

run_case "(a) 60 days x 2,000 sessions" --nodes 8 --days 60 --sessions 250
run_case "(b) $bytes bytes" --nodes 8 --days 60 --sessions 250 --bytes "$bytes"
run_case "(c) one day of 320,000 sessions" --nodes 8 --days 1 --sessions 40000
