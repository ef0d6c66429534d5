#!/usr/bin/env bash
# The activity log editor on a 50 MB log, side by side with a minimal Qt program that reads the
# same file into a plain-text editor:
#   load: whole process, from start to the text shown and ready (the editor's own figure from the
#         file dialog's choice is printed too), as a ratio to the minimal program (aim: <= 1.2);
#   peak memory of each process, as a ratio (aim: <= 1.2);
#   a key typed at the end of the text until it is painted (aim: <= 100 ms);
#   File > Save of one typed line end more, against cp of the file followed by sync (aim: <= 2).
# Usage: bench/editor_bench.sh [BUILD_DIR] [ROUNDS]   (a build with -DNVTALLY_BENCH=ON; default
# build-editor-bench, configured and built when missing). EDITOR_BENCH_MB sets the size.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-editor-bench}"
rounds="${2:-3}"
mb="${EDITOR_BENCH_MB:-50}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNVTALLY_BENCH=ON \
    -DNVTALLY_TESTS=OFF >/dev/null
fi
build="$(cd "$build" && pwd)"  # the editor makes the log directory current
cmake --build "$build" --target nvtally_editor_bench nvtally_editor_minimal nvtally_make_logs \
  >/dev/null
work="$build/editor-bench"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
"$build/nvtally_make_logs" "$work" --date 3/20/97 --nodes 1 --days 3 --seed 1 \
  --bytes $((mb << 20)) >/dev/null
log="$work/ACTIVITY.1"
cp "$log" "$work/original"
export QT_QPA_PLATFORM=offscreen

best() { sort -g | head -1; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
timed() { /usr/bin/time -f "wall=%e peak_kib=%M" "$@" 2>&1 >/dev/null | grep wall=; }

for _ in $(seq "$rounds"); do
  cp "$work/original" "$log"
  timed "$build/bench/nvtally_editor_bench" "$log" >>"$work/editor.txt"
  timed "$build/bench/nvtally_editor_minimal" "$log" >>"$work/minimal.txt"
  timed "$build/bench/nvtally_editor_minimal" "$log" --nowrap >>"$work/nowrap.txt"
  cp "$work/original" "$log"
  "$build/bench/nvtally_editor_bench" "$log" --key --save 2>/dev/null >>"$work/inside.txt"
  start=$(date +%s.%N)
  cp "$log" "$work/copy" && sync
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "cp_seconds=%.3f\n", b - a }' >>"$work/cp.txt"
  rm -f "$work/copy"
done
editor_s=$(field wall <"$work/editor.txt" | best)
minimal_s=$(field wall <"$work/minimal.txt" | best)
editor_kib=$(field peak_kib <"$work/editor.txt" | best)
minimal_kib=$(field peak_kib <"$work/minimal.txt" | best)
nowrap_s=$(field wall <"$work/nowrap.txt" | best)
nowrap_kib=$(field peak_kib <"$work/nowrap.txt" | best)
choice_s=$(grep load_seconds "$work/inside.txt" | field load_seconds | best)
key_ms=$(field key_ms <"$work/inside.txt" | best)
save_s=$(field save_seconds <"$work/inside.txt" | best)
cp_s=$(field cp_seconds <"$work/cp.txt" | best)
echo "log: $(wc -c <"$log") bytes, $(wc -l <"$work/original") lines; best of $rounds"
echo "load: editor ${editor_s}s (${choice_s}s from the choice), minimal ${minimal_s}s: ratio $(ratio "$editor_s" "$minimal_s") (aim <= 1.2)"
echo "peak memory: editor $((editor_kib / 1024)) MB, minimal $((minimal_kib / 1024)) MB: ratio $(ratio "$editor_kib" "$minimal_kib") (aim <= 1.2)"
echo "against the minimal program without wrapping: load ratio $(ratio "$editor_s" "$nowrap_s"), memory ratio $(ratio "$editor_kib" "$nowrap_kib")"
echo "key at the end painted in ${key_ms} ms (aim <= 100)"
echo "save ${save_s}s, cp+sync ${cp_s}s: ratio $(ratio "$save_s" "$cp_s") (aim <= 2)"
