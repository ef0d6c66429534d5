#!/usr/bin/env bash
# Whole processes as a SysOp runs them, each as a ratio to a yardstick on the same files, in one
# run with each data set made once (median of five paired runs, A and B in turn):
#   (a) a busy day: about 200 MB of today's sessions (56,000 of 20,000 callers) in 4 and in 8
#       node logs: "nvtally OUTPUT" against LC_ALL=C mawk counting header lines per caller
#       (target: at most 0.6 on 8 or more cores), and against grep -F -c of today's key;
#   (b) about BYTES of earlier days (default 1 GB) in 8 node logs, today's sessions at the end:
#       against cat into /dev/null (target: at most 0.8) and grep -F -c (target: at most 0.4;
#       both for 8 or more cores);
#   (c) about BYTES in one log: a week of December (the week that ends 15 days before today, so
#       that on a day of early January its dates hold today's day and pass the key's filter) and
#       a quiet today at its end: against cat (target: at most 0.8 on 8 or more cores);
#   (d) both bulletins for 32,767 callers: a batch run less the same run with no bulletin paths,
#       against cp of the two finished bulletins to new files and sync of them (target: at most
#       1.5 on 8 or more cores);
#   (e) the caller details of one caller over the logs of (b), from the request to the lines
#       handed to the viewer, against grep -F -c of the name (target: at most 0.3);
#   (f) whether "nvtally OUTPUT" maps any Qt library (the loader's own account, LD_DEBUG);
#   (g) the interactive start from the end of the scan to the first picture, against a minimal
#       Qt program that reads the tally, sorts and shows it (target: at most 1.3 at 20,000
#       callers; the cost per caller at 30,000 at most 1.2 times that at 1,500);
# and the peak memory of each. With NVTALLY_BENCH_BASE (another build's nvtally, e.g. the one
# before a change) the runs of (a) to (d) are also timed pinned to 1 and to 2 cores against that
# build's (target: a median ratio of at most 1.03). NVTALLY_BENCH_CPUS (a taskset list, e.g.
# 0-7) pins every other process to those processors; NVTALLY_BENCH_PROGRAM times another build's
# nvtally in place of this one.
# Usage: bench/speed_bench.sh [BYTES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bytes="${1:-1073741824}"
build="$root/build-bench"
data="$root/build-bench-speed"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
  -DNVTALLY_TESTS=OFF >/dev/null
cmake --build "$build" --target nvtally nvtally_make_logs \
  nvtally_details_bench nvtally_list_bench >/dev/null
rm -rf "$data"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/bin" "$data/base" "$data/bulletin-bin"
cp "${NVTALLY_BENCH_PROGRAM:-$build/nvtally}" "$data/bin/nvtally"
cp "${NVTALLY_BENCH_PROGRAM:-$build/nvtally}" "$data/bulletin-bin/nvtally"
if [ -n "${NVTALLY_BENCH_BASE:-}" ]; then cp "$NVTALLY_BENCH_BASE" "$data/base/nvtally"; fi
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
  local status=0
  "${pin[@]}" /usr/bin/time -q -f "%M" -o "$out.kib" "$@" >"$out.stdout" 2>&1 || status=$?
  # A yardstick may end 1 (grep finding nothing); a program of ours must end 0.
  if [ "$status" -gt 1 ] || { [ "$status" -ne 0 ] && [[ "$1" == "$data"/* ]]; }; then
    echo "a timed run ended $status: $* ($(head -c 300 "$out.stdout"))" >&2
  fi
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
  local dir
  for dir in bin base; do
    printf 'Bench BBS\r\nSysop\r\nLOCAL\r\n%s\r\n   \r\n   \r\nNONE\r\n' "$1" >"$data/$dir/NVTALLY.INI"
  done
}
report() {  # what, then "A B ratio peak", target
  local what=$1 a b ratio peak
  read -r a b ratio peak <<<"$2"
  echo "$what: ${a}s against ${b}s: ratio $ratio (target <= $3: $(verdict "$ratio" "$3")); peak ${peak} MB"
}
logs() { printf '%s\n' "$1"/ACTIVITY.*; }
# This build against NVTALLY_BENCH_BASE's, pinned to 1 and to 2 cores, on the data at hand.
versus_base() {  # what
  [ -n "${NVTALLY_BENCH_BASE:-}" ] || return 0
  local cpus saved=("${pin[@]}") a b ratio peak
  for cpus in 0 0-1; do
    pin=(taskset -c "$cpus")
    read -r a b ratio peak <<<"$(paired "$data/bin/nvtally" OUTPUT -- "$data/base/nvtally" OUTPUT)"
    echo "$1 on cpus $cpus: ${a}s against the base build's ${b}s: ratio $ratio (target <= 1.03: $(verdict "$ratio" 1.03))"
  done
  pin=("${saved[@]}")
}

printf '%s\n' '#!/bin/sh' "LC_ALL=C exec mawk -v k=\"$today\" 'index(\$0, k) { c[\$2 \" \" \$3]++ } END { print length(c) }' \"\$@\"" >"$data/awk_count"
chmod +x "$data/awk_count"
for nodes in 4 8; do
  echo "(a) generating a day that dominates the logs, $nodes nodes ..."
  "$build/nvtally_make_logs" "$data/busy" --date "$today" --nodes "$nodes" --days 2 --seed 1 \
    --sessions $((56000 / nodes)) --callers 20000 --activities 220
  config "$data/busy"
  mapfile -t busy < <(logs "$data/busy")
  cat "${busy[@]}" >/dev/null
  report "(a) $nodes nodes, $(cat "${busy[@]}" | wc -c) bytes, nvtally OUTPUT vs mawk per-caller count" \
    "$(paired "$data/bin/nvtally" OUTPUT -- "$data/awk_count" "${busy[@]}")" 0.6
  report "(a) the same vs grep -F -c" \
    "$(paired "$data/bin/nvtally" OUTPUT -- grep -F -c -- "$today" "${busy[@]}")" 4.0
  versus_base "(a) $nodes nodes"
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
versus_base "(b)"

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

# A week of December in one log, about 1,580 bytes a session, and a quiet today after it.
echo "(c) generating about $bytes bytes in one log: a week of December and today ..."
"$build/nvtally_make_logs" "$data/week" --date "$today" --nodes 1 --days 8 --gap 15 --seed 1 \
  --sessions $((bytes / 7 / 226)) --today-sessions 20000 --callers 20000 --activities 8
config "$data/week"
mapfile -t week < <(logs "$data/week")
cat "${week[@]}" >/dev/null
report "(c) $(cat "${week[@]}" | wc -c) bytes in one log, nvtally OUTPUT vs cat > /dev/null" \
  "$(paired "$data/bin/nvtally" OUTPUT -- sh -c 'cat "$@" >/dev/null' cat "${week[@]}")" 0.8
versus_base "(c)"
rm -rf "$data/week"

# The bulletins of a day that fills the caller tally: the same batch run with and without them.
echo "(d) generating a day of 32,767 callers and more ..."
"$build/nvtally_make_logs" "$data/full" --date "$today" --nodes 4 --days 1 --seed 1 \
  --sessions 30000 --callers 45000 --activities 8
config "$data/full"
mkdir -p "$data/bulletins"
printf 'Bench BBS\r\nSysop\r\nLOCAL\r\n%s\r\n%s\r\n%s\r\nNONE\r\n' "$data/full" \
  "$data/bulletins/NVTALLY.BBS" "$data/bulletins/NVTALLY.HTM" >"$data/bulletin-bin/NVTALLY.INI"
read -r with_s without_s _ peak <<<"$(paired "$data/bulletin-bin/nvtally" OUTPUT -- "$data/bin/nvtally" OUTPUT)"
copy_s=$(for _ in 1 2 3 4 5; do
  timed "$data/tc" sh -c 'cd "$1" && cp NVTALLY.BBS a.bbs && cp NVTALLY.HTM a.htm && sync a.bbs a.htm' \
    copy "$data/bulletins"
  rm -f "$data/bulletins/a.bbs" "$data/bulletins/a.htm"
  awk '{ print $1 }' "$data/tc"
done | median)
bulletins_s=$(awk -v a="$with_s" -v b="$without_s" 'BEGIN { printf "%.4f", a - b }')
ratio=$(awk -v a="$bulletins_s" -v b="$copy_s" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')
report "(d) both bulletins ($(cat "$data/bulletins/NVTALLY.BBS" "$data/bulletins/NVTALLY.HTM" | wc -c) bytes): ${with_s}s less ${without_s}s vs cp + sync of them" \
  "$bulletins_s $copy_s $ratio $peak" 1.5
versus_base "(d) the run without bulletins"
rm -rf "$data/full" "$data/bulletins"

for n in 1500 20000 30000; do
  "${pin[@]}" "$build/bench/nvtally_list_bench" "$n" 2>/dev/null
done | tee "$data/list"
at() { sed -n "s/^callers=$1 .*$2=\([0-9.]*\).*/\1/p" "$data/list"; }
echo "(g) at 20,000 callers: ratio $(at 20000 ratio) (target <= 1.3: $(verdict "$(at 20000 ratio)" 1.3));" \
  "cost per caller at 30,000 over 1,500: $(awk -v a="$(at 30000 per_caller_us)" -v b="$(at 1500 per_caller_us)" \
  'BEGIN { r = a / b; printf "%.2f (target <= 1.2: %s)", r, (r <= 1.2) ? "ok" : "OVER TARGET" }')"
