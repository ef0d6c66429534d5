#!/usr/bin/env bash
# nvtally-trends against a minimal "LC_ALL=C mawk" program that counts sessions per (day, caller)
# over the same logs, as whole processes, in paired runs: (a) 60 days of 2,000 sessions (8 nodes
# of 250); (b) about BYTES of logs (default 1 GB), as many earlier days as fill it; (c) the same
# as a damaged board (the generator's hostile mode). Prints the medians of five paired runs,
# their ratio (target: at most 3) and the peak memory of nvtally-trends (target: at most 64 MB
# plus 200 bytes per distinct caller of the period), for the default run (--out: the page alone,
# the last 30 days) and for everything (--json and --csv over every day).
# Usage: bench/trends_bench.sh [BYTES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bytes="${1:-1073741824}"
build="$root/build-bench"
data="$root/build-bench-trends"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
  -DNVTALLY_TESTS=OFF -DNVTALLY_UI=OFF >/dev/null
cmake --build "$build" -j 4 --target nvtally-trends nvtally_make_logs >/dev/null
rm -rf "$data"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/bin"
cp "$build/nvtally-trends" "$data/bin/"

# The yardstick: a header line is one with a "[" after column 8 and a date.
cat >"$data/yardstick.awk" <<'AWK'
{ b = index($0, "[") }
b > 8 && match($0, /[0-9]+\/[0-9]+\/[0-9][0-9]/) { c[substr($0, RSTART, RLENGTH) SUBSEP substr($0, 7, b - 8)]++ }
END { for (k in c) n++; print n }
AWK

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Five paired runs of the yardstick and of nvtally-trends with the given options: the medians of
# their wall seconds and of the trends run's peak KiB.
paired() {
  : >"$data/yard"
  : >"$data/trends"
  : >"$data/kib"
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f "%e" -o "$data/time" env LC_ALL=C mawk -f "$data/yardstick.awk" \
      "$data/logs"/ACTIVITY.* >/dev/null
    cat "$data/time" >>"$data/yard"
    # Each run reads the logs whole: a history left by the run before would let it go on from
    # there and read nothing.
    rm -f "$data/bin/NVHISTORY.DB" "$data/bin/NVHISTORY.DB-wal" "$data/bin/NVHISTORY.DB-shm"
    /usr/bin/time -f "%e %M" -o "$data/time" "$data/bin/nvtally-trends" "$@" >/dev/null 2>&1
    read -r t k <"$data/time"
    echo "$t" >>"$data/trends"
    echo "$k" >>"$data/kib"
  done
  echo "$(median <"$data/yard") $(median <"$data/trends") $(median <"$data/kib")"
}

report() {  # name, what, size, callers, "mawk trends kib"
  awk -v n="$1" -v w="$2" -v s="$3" -v c="$4" -v r="$5" 'BEGIN {
    split(r, a, " ");
    printf "%s, %s: %d bytes; mawk %.2fs, trends %.2fs: ratio %.2f (target <= 3); peak %.1f MB (bound %.1f MB, %d callers)\n",
      n, w, s, a[1], a[2], (a[1] > 0 ? a[2] / a[1] : 0), a[3] / 1024, 64 + c * 200 / 1048576, c }'
}

run_case() {  # name, then the generator's options
  local name=$1
  shift
  rm -rf "$data/logs" "$data/out"
  mkdir -p "$data/logs"
  "$build/nvtally_make_logs" "$data/logs" --date "$(date +%-m/%-d/%y)" --seed 1 "$@"
  printf 'Bench BBS\r\nSysop\r\nLOCAL\r\n%s\r\n   \r\n   \r\nNONE\r\n' "$data/logs" \
    >"$data/bin/NVTALLY.INI"
  cat "$data/logs"/ACTIVITY.* >/dev/null
  local size all page
  size=$(cat "$data/logs"/ACTIVITY.* | wc -c)
  "$data/bin/nvtally-trends" --csv "$data/out/all" --from 1900-01-01
  "$data/bin/nvtally-trends" --csv "$data/out/page"
  all=$(($(wc -l <"$data/out/all/callers.csv") - 1))
  page=$(($(wc -l <"$data/out/page/callers.csv") - 1))
  report "$name" "page" "$size" "$page" "$(paired --out "$data/out")"
  report "$name" "everything" "$size" "$all" \
    "$(paired --json "$data/out/t.jsonl" --csv "$data/out" --from 1900-01-01)"
}

run_case "(a) 60 days x 2,000 sessions" --nodes 8 --days 60 --sessions 250
run_case "(b) $bytes bytes" --nodes 8 --days 60 --sessions 250 --bytes "$bytes"
# (c) a damaged board of that size: lines cut, joined and run to hundreds of kilobytes, a node's
# clock set wrong (days that come back out of order), names of every kind.
run_case "(c) $bytes bytes, damaged" --nodes 8 --days 60 --sessions 250 --bytes "$bytes" --hostile
