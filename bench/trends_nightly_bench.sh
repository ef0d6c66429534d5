#!/usr/bin/env bash
# The nightly nvtally-trends run against a full reading of the same logs, as whole processes in
# paired runs (farm-bench): about BYTES of logs (default 1 GB, 8 nodes) of which the last day is
# new since the last run. The nightly run goes on from where the last one stopped, with the
# history that run left; the full reading has no history and reads every log whole (and stores
# every day). Target: the nightly run at most 0.1 x the full reading.
# Usage: bench/trends_nightly_bench.sh [BYTES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bytes="${1:-1073741824}"
build="$root/build-bench"
data="$root/build-bench-nightly"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
  -DNVTALLY_TESTS=OFF -DNVTALLY_UI=OFF >/dev/null
cmake --build "$build" -j "${NVTALLY_JOBS:-4}" --target nvtally-trends nvtally_make_logs >/dev/null
rm -rf "$data"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/bin" "$data/logs" "$data/out" "$data/today"
cp "$build/nvtally-trends" "$data/bin/"
today=$(date +%-m/%-d/%y)
"$build/nvtally_make_logs" "$data/logs" --date "$today" --seed 1 --nodes 8 --days 60 \
  --sessions 250 --bytes "$bytes"
printf 'Bench BBS\r\nSysop\r\nLOCAL\r\n%s\r\n   \r\n   \r\nNONE\r\n' "$data/logs" \
  >"$data/bin/NVTALLY.INI"

# Yesterday's logs: each cut before the separator of its first session of today, the cut part
# kept aside to be appended again, so each log stays the same file.
for log in "$data/logs"/ACTIVITY.*; do
  at=$(LC_ALL=C awk -v key=" $today" '
    index($0, key) { print (sep >= 0 ? sep : at); found = 1; exit }
    /----------------------------------------/ { sep = at }
    { at += length($0) + 1 }
    BEGIN { sep = -1; at = 0 }
    END { if (!found) print at }' "$log")
  tail -c +$((at + 1)) "$log" >"$data/today/${log##*/}"
  truncate -s "$at" "$log"
done
"$data/bin/nvtally-trends" --out "$data/out"  # last night's run: the history and its points
cp "$data/bin/NVHISTORY.DB" "$data/yesterday.db"
for log in "$data/logs"/ACTIVITY.*; do
  cat "$data/today/${log##*/}" >>"$log"
done
size=$(cat "$data/logs"/ACTIVITY.* | wc -c)
echo "trends nightly: $size bytes of logs, the last day new"
history="$data/bin/NVHISTORY.DB"
farm-bench -n 5 --timeout 3000 \
  --vs "sh -c 'rm -f $history $history-wal $history-shm; exec $data/bin/nvtally-trends --out $data/out'" \
  -- sh -c "rm -f $history-wal $history-shm; cp $data/yesterday.db $history; exec $data/bin/nvtally-trends --out $data/out"
