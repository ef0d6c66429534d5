#!/usr/bin/env bash
# Times the log trimmer on a 1 GB activity log against the same job done by the shell (cp of the
# log, sync of the copy, mv of the copy over the log), and prints the ratios, for two logs: one that keeps 7/8
# of itself (a SysOp who trims daily drops about one day of TrimDays + 1; aim: at most 0.88, the
# 0.80 measured before plus a tenth for noise) and one that keeps 1/8 (aim: at most 0.47).
#
# Usage: bench/trim_bench.sh [BUILD_DIR] [ROUNDS]
# BUILD_DIR holds a built nvtally_maintenance (default: build-trim-bench, configured and built
# when missing).
# The logs live in BUILD_DIR/trim-bench and are deleted at the end (kept with TRIM_BENCH_KEEP=1);
# TRIM_BENCH_MB sets their size (default 1024). Rounds alternate the trim and the shell's job;
# the best of each counts, as other work on the machine only ever makes a round slower. The
# trim's peak memory (resident, from /usr/bin/time -v) is printed too; aim: under 64 MB.
# Before it cuts, a trim keeps the days in the history NVHISTORY.DB, reading the log from where
# the last reading stopped: each round first has a run that trims nothing (TrimDays -3) leave
# that point, as the nightly trends run does; the first trim of a board without a history, which
# reads the whole log, is timed once beside.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-trim-bench}"
rounds="${2:-3}"
size_mb="${TRIM_BENCH_MB:-1024}"

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_TESTS=OFF \
    -DNVTALLY_UI=OFF >/dev/null
fi
ninja -C "$build" nvtally_maintenance nvtally_trends nvtally_history >/dev/null
driver="$build/trim_driver"
c++ -std=c++20 -O2 -pthread -I "$root/src" "$root/bench/trim_driver.cpp" \
  "$build/libnvtally_maintenance.a" "$build/libnvtally_trends.a" "$build/libnvtally_history.a" \
  "$build/libnvtally_core.a" "$build/libnvtally_platform.a" -lsqlite3 -o "$driver"

work="$build/trim-bench"
rm -rf "$work"
mkdir -p "$work"
[[ -n "${TRIM_BENCH_KEEP:-}" ]] || trap 'rm -rf "$work"' EXIT

# A busy node's sessions: (8 - KEEP) eighths of the log on 3/12/97, then the cutoff day 3/13/97
# (TrimDays 7 on 3/20/97) and the days after it, KEEP eighths.
make_log() {
  python3 - "$1" "$size_mb" "$2" <<'PY'
import sys
path, size, keep = sys.argv[1], int(sys.argv[2]) << 20, int(sys.argv[3])
sep = b"-" * 40 + b"\r\n"
def session(day, n):
    t = b"%02d:%02d" % (n // 60 % 24, n % 60)
    return (t + b" JOHN DOE %d [12] - DALLAS, TEXAS on %s\r\n" % (n, day)
            + t + b" Wrote message to ALL about the weather today\r\n"
            + t + b" File GAME%d.ZIP downloaded\r\n" % n
            + t + b" Door - TRADEWARS                Running door\r\n"
            + t + b" Signed off\r\n" + sep)
with open(path, "wb") as f:
    written, n = 0, 0
    while written < size:
        part = written * 8 // size
        day = b"3/12/97" if part < 8 - keep else b"3/%d/97" % (13 + min(7, part - (8 - keep)))
        block = b"".join(session(day, n + i) for i in range(4096))
        f.write(block)
        written += len(block)
        n += 4096
PY
}

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
least() { awk -v x="$1" -v y="$2" 'BEGIN { print (y == "" || x < y) ? x : y }'; }

for keep in 7 1; do
  make_log "$work/ORIGINAL" "$keep"
  printf 'ACTIVITY.1\r\n' >"$work/NVTALLY.ACT"
  printf '03:00 3/13/97 server started\r\n' >"$work/WILDCAT.LOG"
  best_trim="" best_same_job="" peak_kb=0
  cp "$work/ORIGINAL" "$work/ACTIVITY.1"
  printf '3/19/97\r\n' >"$work/NVTALLY.DAT"
  rm -f "$work"/NVHISTORY.DB*
  sync
  t0=$(now); "$driver" "$work" 1997 3 20 7 >/dev/null 2>&1; t1=$(now)
  echo "keep $keep/8: the first trim, without a history: $(seconds "$t0" "$t1")s"
  for ((i = 1; i <= rounds; i++)); do
    cp "$work/ORIGINAL" "$work/ACTIVITY.1"
    rm -f "$work"/NVHISTORY.DB*
    printf '3/19/97\r\n' >"$work/NVTALLY.DAT"
    "$driver" "$work" 1997 3 20 -3 >/dev/null 2>&1  # last night's reading: the history's point
    printf '3/19/97\r\n' >"$work/NVTALLY.DAT"
    sync
    t0=$(now); /usr/bin/time -v -o "$work/time.txt" "$driver" "$work" 1997 3 20 7 2>/dev/null; t1=$(now)
    kb=$(awk -F: '/Maximum resident set size/ { print $2 + 0 }' "$work/time.txt")
    peak_kb=$((kb > peak_kb ? kb : peak_kb))
    [[ "$(tr -d '\r\n' <"$work/NVTALLY.DAT")" == "3/20/97" ]] || { echo "the trim did not run" >&2; exit 1; }
    cp "$work/ORIGINAL" "$work/ACTIVITY.1"
    sync
    # The job as the shell does it: the copy, on the disk, renamed over the log.
    t2=$(now); cp "$work/ACTIVITY.1" "$work/COPY.1"; sync "$work/COPY.1"; mv "$work/COPY.1" "$work/ACTIVITY.1"; t3=$(now)
    trim=$(seconds "$t0" "$t1") same_job=$(seconds "$t2" "$t3")
    echo "keep $keep/8, round $i: trim ${trim}s (peak $((kb / 1024)) MB), cp + sync + mv ${same_job}s"
    best_trim=$(least "$trim" "$best_trim")
    best_same_job=$(least "$same_job" "$best_same_job")
  done
  aim=$([[ $keep == 7 ]] && echo 0.88 || echo 0.47)
  awk -v t="$best_trim" -v s="$best_same_job" -v k="$keep" -v aim="$aim" -v kb="$peak_kb" 'BEGIN {
    printf "keep %d/8: best trim %.3fs, cp + sync + mv %.3fs, ratio %.2f (aim: at most %s); trim peak %.1f MB (aim: under 64)\n", k, t, s, t / s, aim, kb / 1024
  }'
done
