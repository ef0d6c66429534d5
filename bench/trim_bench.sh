#!/usr/bin/env bash
# Times the log trimmer on a 1 GB activity log whose cutoff line lies near its start, against
# cp of the same file, and prints the ratio (the trimmer's aim: at most 1.5 times cp).
#
# Usage: bench/trim_bench.sh [BUILD_DIR] [ROUNDS]
# BUILD_DIR holds a built nvtally_core (default: build-trim-bench, configured and built when
# missing).
# The log lives in BUILD_DIR/trim-bench and is deleted at the end (kept with TRIM_BENCH_KEEP=1);
# TRIM_BENCH_MB sets its size (default 1024). Rounds alternate the trim and the copies; the best
# of each counts, as other work on the machine only ever makes a round slower.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-trim-bench}"
rounds="${2:-5}"
size_mb="${TRIM_BENCH_MB:-1024}"

if [[ ! -f "$build/libnvtally_core.a" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_TESTS=OFF \
    -DNVTALLY_UI=OFF >/dev/null
fi
ninja -C "$build" nvtally_core >/dev/null
driver="$build/trim_driver"
c++ -std=c++20 -O2 -I "$root/src" "$root/bench/trim_driver.cpp" "$build/libnvtally_core.a" \
  -o "$driver"

work="$build/trim-bench"
rm -rf "$work"
mkdir -p "$work"
[[ -n "${TRIM_BENCH_KEEP:-}" ]] || trap 'rm -rf "$work"' EXIT

# Three days of a busy node, 3/12/97 to 3/20/97: a few thousand lines before the cutoff day
# 3/13/97 (TrimDays 7 on 3/20/97), then lines of the later days up to the size asked for.
python3 - "$work/ACTIVITY.1" "$size_mb" <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2]) << 20
sep = b"-" * 40 + b"\r\n"
def session(day, n):
    return (b"%02d:%02d JOHN DOE %d [12] - DALLAS, TEXAS on %s\r\n" % (n // 60 % 24, n % 60, n, day)
            + b"%02d:%02d Wrote message to ALL about the weather today\r\n" % (n // 60 % 24, n % 60)
            + b"%02d:%02d File GAME%d.ZIP downloaded\r\n" % (n // 60 % 24, n % 60, n)
            + b"%02d:%02d Door - TRADEWARS                Running door\r\n" % (n // 60 % 24, n % 60)
            + b"%02d:%02d Signed off\r\n" % (n // 60 % 24, (n + 5) % 60) + sep)
with open(path, "wb") as f:
    f.write(b"".join(session(b"3/12/97", n) for n in range(1000)))
    written = 0
    n = 0
    while written < size:
        day = b"3/%d/97" % (13 + min(7, written * 8 // size))
        block = b"".join(session(day, n + i) for i in range(4096))
        f.write(block)
        written += len(block)
        n += 4096
PY
printf 'ACTIVITY.1\r\n' >"$work/NVTALLY.ACT"
printf '03:00 3/13/97 server started\r\n' >"$work/WILDCAT.LOG"
log_bytes=$(stat -c %s "$work/ACTIVITY.1")

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
least() { awk -v x="$1" -v y="$2" 'BEGIN { print (y == "" || x < y) ? x : y }'; }
best_trim="" best_cp="" best_same_job=""
for ((i = 1; i <= rounds; i++)); do
  # The trimmed log starts with the cutoff line, so each round copies all but the first lines.
  printf '3/19/97\r\n' >"$work/NVTALLY.DAT"
  sync
  t0=$(now); "$driver" "$work" 1997 3 20 7 2>/dev/null; t1=$(now)
  [[ "$(tr -d '\r\n' <"$work/NVTALLY.DAT")" == "3/20/97" ]] || { echo "the trim did not run" >&2; exit 1; }
  sync
  t2=$(now); cp "$work/ACTIVITY.1" "$work/COPY.1"; t3=$(now)
  sync
  # The trimmer's whole job done by the shell: the copy, on the disk, renamed over a file as
  # large as the log.
  t4=$(now); cp "$work/ACTIVITY.1" "$work/COPY.2"; sync "$work/COPY.2"; mv "$work/COPY.2" "$work/COPY.1"; t5=$(now)
  rm -f "$work/COPY.1"
  trim=$(seconds "$t0" "$t1") cp_time=$(seconds "$t2" "$t3") same_job=$(seconds "$t4" "$t5")
  echo "round $i: trim ${trim}s, cp ${cp_time}s, cp + sync + mv ${same_job}s"
  best_trim=$(least "$trim" "$best_trim")
  best_cp=$(least "$cp_time" "$best_cp")
  best_same_job=$(least "$same_job" "$best_same_job")
done
awk -v t="$best_trim" -v c="$best_cp" -v s="$best_same_job" -v n="$log_bytes" 'BEGIN {
  printf "log %.0f MB; best of the rounds: trim %.3fs, cp %.3fs, cp + sync + mv %.3fs\n", n / 1048576, t, c, s
  printf "ratio trim / cp: %.2f (aim: at most 1.5); trim / (cp + sync + mv): %.2f\n", t / c, t / s
}'
