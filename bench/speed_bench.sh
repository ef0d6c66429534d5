#!/usr/bin/env bash
# Whole processes as a SysOp runs them, each as a ratio to a yardstick on the same files, in one
# run with the data made once (median of five paired runs, A and B in turn):
#   (a) a day that dominates the logs (50,000 sessions of 20,000 callers), in two shapes: 4 nodes
#       (the README's) and 8 nodes: "nvtally OUTPUT" against LC_ALL=C mawk counting header lines
#       per caller (target: at most 1.0), and against grep -F -c of today's key;
#   (b) about BYTES of earlier days (default 1 GB) in 8 node logs, today's sessions at the end:
#       against cat into /dev/null (target: at most 0.8) and grep -F -c (target: at most 0.4;
#       both for 8 or more cores);
#   (c) about BYTES in one log holding one week of days as busy as each other, today the last:
#       against cat (target: at most 1.2);
#   (d) the bulletin run alone for 32,767 callers against cp of the two finished bulletins to new
#       files and sync of them (target: at most 1.5);
#   (e) the caller details of one caller over the logs of (b), from the request to the lines
#       handed to the viewer, against grep -F -c of the name (target: at most 0.3);
#   (f) whether "nvtally OUTPUT" maps any Qt library (the loader's own account, LD_DEBUG);
#   (g) the interactive start from the end of the scan to the first picture, against a minimal
#       Qt program that reads the tally, sorts and shows it (target: at most 1.3 at 20,000
#       callers; the cost per caller at 30,000 at most 1.2 times that at 1,500);
# and the peak memory of each. NVTALLY_BENCH_CPUS (a taskset list, e.g. 0-7) pins every process
# to those processors; NVTALLY_BENCH_PROGRAM times another build's nvtally in place of this one.
# Usage: bench/speed_bench.sh [BYTES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bytes="${1:-1073741824}"
build="$root/build-bench"
data="$root/build-bench-speed"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
  -DNVTALLY_TESTS=OFF >/dev/null
cmake --build "$build" --target nvtally nvtally_make_logs nvtally_bulletin_bench \
  nvtally_details_bench nvtally_list_bench >/dev/null
rm -rf "$data"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/bin"
cp "${NVTALLY_BENCH_PROGRAM:-$build/nvtally}" "$data/bin/nvtally"
today=$(date +%-m/%-d/%y)
pin=()
if [ -n "${NVTALLY_BENCH_CPUS:-}" ]; then pin=(taskset -c "$NVTALLY_BENCH_CPUS"); fi
echo "on $("${pin[@]}" nproc) of $(nproc --all) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"

# Five paired runs of A and B; prints the median wall seconds of each, the median of the pairs'
# ratios and A's largest peak in MB.
timed() {  # output file, command...: "wall_seconds peak_kib"
  local out=$1 start end
  shift
  start=$(date +%s.%N)
  # Not into /dev/null: GNU grep stops at the first match there, even when counting.
  "${pin[@]}" /usr/bin/time -f "%M" -o "$out.kib" "$@" >"$out.stdout" 2>&1 || true
  end=$(date +%s.%N)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$out.kib")" >"$out"
}
median() { sort -n | sed -n 3p; }
paired() {  # A-command... -- B-command...
  local a=() b=()
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  : >"$data/pairs"
  "${a[@]}" >/dev/null 2>&1 || true  # warm-up, not counted
  "${b[@]}" >/dev/null 2>&1 || true
  for _ in 1 2 3 4 5; do
    timed "$data/ta" "${a[@]}"
    timed "$data/tb" "${b[@]}"
    echo "$(cat "$data/ta") $(cat "$data/tb")" >>"$data/pairs"
  done
  echo "$(awk '{ print $1 }' "$data/pairs" | median) $(awk '{ print $3 }' "$data/pairs" | median)" \
    "$(awk '{ printf "%.2f\n", ($3 > 0) ? $1 / $3 : 0 }' "$data/pairs" | median)" \
    "$(awk '{ m = ($2 > m) ? $2 : m } END { printf "%.1f", m / 1024 }' "$data/pairs")"
}
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit) ? "ok" : "OVER TARGET" }'; }
config() {  # the log directory; no bulletins
  printf 'Bench BBS\r\nSysop\r\nLOCAL\r\n%s\r\n   \r\n   \r\nNONE\r\n' "$1" >"$data/bin/NVTALLY.INI"
}
report() {  # what, then "A B ratio peak", target
  local what=$1 a b ratio peak
  read -r a b ratio peak <<<"$2"
  echo "$what: ${a}s against ${b}s: ratio $ratio (target <= $3: $(verdict "$ratio" "$3")); peak ${peak} MB"
}
logs() { printf '%s\n' "$1"/ACTIVITY.*; }

printf '%s\n' '#!/bin/sh' "LC_ALL=C exec mawk -v k=\"$today\" 'index(\$0, k) { c[\$2 \" \" \$3]++ } END { print length(c) }' \"\$@\"" >"$data/awk_count"
chmod +x "$data/awk_count"
for nodes in 4 8; do
  echo "(a) generating a day that dominates the logs, $nodes nodes ..."
  "$build/nvtally_make_logs" "$data/busy" --date "$today" --nodes "$nodes" --days 2 --seed 1 \
    --sessions $((50000 / nodes)) --callers 20000 --activities 220
  config "$data/busy"
  mapfile -t busy < <(logs "$data/busy")
  cat "${busy[@]}" >/dev/null
  report "(a) $nodes nodes, $(cat "${busy[@]}" | wc -c) bytes, nvtally OUTPUT vs mawk per-caller count" \
    "$(paired "$data/bin/nvtally" OUTPUT -- "$data/awk_count" "${busy[@]}")" 1.0
  report "(a) the same vs grep -F -c" \
    "$(paired "$data/bin/nvtally" OUTPUT -- grep -F -c -- "$today" "${busy[@]}")" 4.0
  rm -rf "$data/busy"
done

echo "(b) generating $bytes bytes of earlier days in 8 node logs ..."
"$build/nvtally_make_logs" "$data/big" --date "$today" --nodes 8 --days 2 --seed 1 --bytes "$bytes"
config "$data/big"
mapfile -t big < <(logs "$data/big")
cat "${big[@]}" >/dev/null
report "(b) $(cat "${big[@]}" | wc -c) bytes, nvtally OUTPUT vs cat > /dev/null" \
  "$(paired "$data/bin/nvtally" OUTPUT -- sh -c 'cat "$@" >/dev/null' cat "${big[@]}")" 0.8
report "(b) the same vs grep -F -c" \
  "$(paired "$data/bin/nvtally" OUTPUT -- grep -F -c -- "$today" "${big[@]}")" 0.4

# The details run in-process, best of five, against grep as a process, best of five.
name="JOHN DOE"
details=$("${pin[@]}" "$build/bench/nvtally_details_bench" "$data/big" "$today" "$name" 5)
grep_s=$(for _ in 1 2 3 4 5; do
  timed "$data/tg" grep -F -c -- "$name" "${big[@]}"
  awk '{ print $1 }' "$data/tg"
done | sort -n | head -1)
details_s=$(echo "$details" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
details_peak=$(echo "$details" | sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p')
report "(e) caller details of $name over the same logs vs grep -F -c of the name" \
  "$details_s $grep_s $(awk -v a="$details_s" -v b="$grep_s" 'BEGIN { printf "%.2f", a / b }') \
$(awk -v k="$details_peak" 'BEGIN { printf "%.1f", k / 1024 }')" 0.3

qt=$(cd / && LD_DEBUG=files "$data/bin/nvtally" OUTPUT 2>&1 >/dev/null | grep -c 'file=libQt' || true)
echo "(f) nvtally OUTPUT maps $qt Qt libraries (target: none: $([ "$qt" -eq 0 ] && echo ok || echo 'OVER TARGET'))"
rm -rf "$data/big"

# Seven days of one node as busy as each other, about 3,560 bytes a session.
echo "(c) generating about $bytes bytes in one log of one week ..."
"$build/nvtally_make_logs" "$data/week" --date "$today" --nodes 1 --days 7 --seed 1 \
  --sessions $((bytes / 7 / 3560)) --callers 20000 --activities 220
config "$data/week"
mapfile -t week < <(logs "$data/week")
cat "${week[@]}" >/dev/null
report "(c) $(cat "${week[@]}" | wc -c) bytes in one log, nvtally OUTPUT vs cat > /dev/null" \
  "$(paired "$data/bin/nvtally" OUTPUT -- sh -c 'cat "$@" >/dev/null' cat "${week[@]}")" 1.2
rm -rf "$data/week"

mkdir -p "$data/bulletins"
bulletin=$("${pin[@]}" "$build/bench/nvtally_bulletin_bench" "$data/bulletins" 32767)
copy_s=$(for _ in 1 2 3 4 5; do
  timed "$data/tc" sh -c 'cd "$1" && cp NVTALLY.BBS a.bbs && cp NVTALLY.HTM a.htm && sync a.bbs a.htm' \
    copy "$data/bulletins"
  rm -f "$data/bulletins/a.bbs" "$data/bulletins/a.htm"
  awk '{ print $1 }' "$data/tc"
done | median)
run_s=$(echo "$bulletin" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
peak=$(echo "$bulletin" | sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p')
ratio=$(awk -v a="$run_s" -v b="$copy_s" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')
report "(d) both bulletins for 32,767 callers vs cp + sync of them" \
  "$run_s $copy_s $ratio $(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')" 1.5

for n in 1500 20000 30000; do
  "${pin[@]}" "$build/bench/nvtally_list_bench" "$n" 2>/dev/null
done | tee "$data/list"
at() { sed -n "s/^callers=$1 .*$2=\([0-9.]*\).*/\1/p" "$data/list"; }
echo "(g) at 20,000 callers: ratio $(at 20000 ratio) (target <= 1.3: $(verdict "$(at 20000 ratio)" 1.3));" \
  "cost per caller at 30,000 over 1,500: $(awk -v a="$(at 30000 per_caller_us)" -v b="$(at 1500 per_caller_us)" \
  'BEGIN { r = a / b; printf "%.2f (target <= 1.2: %s)", r, (r <= 1.2) ? "ok" : "OVER TARGET" }')"
