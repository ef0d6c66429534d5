#!/usr/bin/env bash
# The longest wait of a BBS node's locked append beside each reader of the logs (the scan, both
# viewers, the trends reading, the follower's first reading), on about BYTES of activity logs
# (default 1 GB, four nodes) and a server log of as many bytes of earlier days: nodes append to
# every log every 5 ms under the whole-file lock while each reader runs once. Target: at most
# 50 ms for every reader.
# Usage: bench/append_wait_bench.sh [BYTES]   Data goes to build-bench-data-waits, removed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bytes="${1:-1073741824}"
key="3/20/97"
build="$root/build-bench"
data="$root/build-bench-data-waits"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
  -DNVTALLY_TESTS=OFF -DNVTALLY_UI=OFF >/dev/null
cmake --build "$build" -j 6 --target nvtally_append_wait_bench nvtally_make_logs >/dev/null

rm -rf "$data"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data"
echo "generating $bytes bytes of activity logs (4 nodes) and a server log as long ..."
"$build/nvtally_make_logs" "$data" --date "$key" --nodes 4 --days 2 --seed 1 --bytes "$bytes"
# The server log: earlier days' entries first, then what the generator wrote.
mv "$data/WILDCAT.LOG" "$data/today.log"
head -c "$bytes" < <(yes "3/19/97 10:00:00 Node 1: a server entry of an earlier day") |
  sed -e '$d' -e 's/$/\r/' >"$data/WILDCAT.LOG"
cat "$data/today.log" >>"$data/WILDCAT.LOG"
rm "$data/today.log"
cat "$data"/ACTIVITY.* "$data/WILDCAT.LOG" >/dev/null  # from the page cache, as a busy board's
"$build/bench/nvtally_append_wait_bench" "$data" "$key" "JOHN DOE" |
  awk '{ print } /longest_wait_ms=/ { split($NF, f, "="); if (f[2] > 50) over = 1 }
       END { print (over ? "OVER TARGET" : "every reader within the target of 50 ms") }'
