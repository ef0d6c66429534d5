#!/usr/bin/env bash
# Renders the trends page of a generated board in headless Chromium at a desktop's width and a
# phone's, and checks what a reader would see: a picture at each width, no sideways scroll of the
# page (a wide table scrolls in its own box), and no two labels of a chart's axis overlapping or
# reaching out of their chart. The page has no script; the checks run in a copy with one added.
# With a third argument, keeps the desktop picture there (the README's screenshot) and the phone
# picture beside it with -phone before the extension.
#   render_page.sh NVTALLY-TRENDS MAKE-LOGS [PNG]
# Exit 77 (skipped) when Chromium is not installed.
set -euo pipefail
trends=$1
make_logs=$2
keep=${3:-}
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "render_page: skipped: no chromium on PATH (apt-get install chromium)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/logs" "$work/profile"
cp "$trends" "$work/bin/"
# Today's board, so that today's day and month are the ones in progress; over 100 days, so that
# the monthly view has several months.
"$make_logs" "$work/logs" --date "$(date +%-m/%-d/%y)" --now 10:00 --nodes 4 --days 100 --seed 7 \
  --sessions 40 --bots 30
printf 'The Demo BBS\r\nSysop\r\nLOCAL\r\n%s\r\n   \r\n   \r\nNONE\r\n' "$work/logs" \
  >"$work/bin/NVTALLY.INI"
"$work/bin/$(basename "$trends")" --html "$work/trends.html"
grep -q '(so far)' "$work/trends.html" || { echo "render_page: today not marked so far"; exit 1; }
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync "--user-data-dir=$work/profile" --hide-scrollbars)
# Chromium will not start as root inside its sandbox; users run it without this flag.
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
run_browser() {
  timeout 120 "$browser" "${flags[@]}" "$@" 2>"$work/chromium.log" || {
    cat "$work/chromium.log"
    exit 1
  }
}
# The checks, written into the page for --dump-dom to print.
sed 's|</body>|<script>\
const out = [];\
const root = document.scrollingElement;\
out.push("scroll " + root.scrollWidth + " " + innerWidth);\
let labels = 0;\
for (const svg of document.querySelectorAll("svg")) {\
  const box = svg.getBoundingClientRect();\
  if (box.width === 0) continue;\
  const ticks = [...svg.querySelectorAll("text.tick")].map(t => t.getBoundingClientRect());\
  labels += ticks.length;\
  for (const t of ticks) {\
    if (t.left < box.left - 0.5 \|\| t.right > box.right + 0.5) out.push("outside " + svg.querySelector("title").textContent);\
  }\
  for (let i = 1; i < ticks.length; ++i) {\
    const a = ticks[i - 1], b = ticks[i];\
    if (a.right > b.left \&\& b.right > a.left \&\& a.bottom > b.top \&\& b.bottom > a.top) out.push("overlap " + svg.querySelector("title").textContent);\
  }\
}\
out.push("labels " + labels);\
const pre = document.createElement("pre");\
pre.id = "checks";\
pre.textContent = out.join("\\n");\
document.body.append(pre);\
</script></body>|' "$work/trends.html" >"$work/checked.html"
status=0
for size in 1280,2000 375,2000; do
  width=${size%,*}
  run_browser "--window-size=$size" --dump-dom "file://$work/checked.html" >"$work/dom-$width.html"
  checks=$(sed -n '/<pre id="checks">/,/<\/pre>/p' "$work/dom-$width.html" |
    sed 's/<[^>]*>//g')
  read -r _ scroll inner <<<"$(grep '^scroll' <<<"$checks")"
  read -r _ labels <<<"$(grep '^labels' <<<"$checks")"
  if [ -z "$scroll" ] || [ "${labels:-0}" -eq 0 ]; then
    echo "render_page: the checks did not run at $width px"
    status=1
  elif [ "$scroll" -gt "$inner" ]; then
    echo "render_page: the page scrolls sideways at $width px ($scroll > $inner)"
    status=1
  fi
  if grep -E '^(overlap|outside)' <<<"$checks"; then
    echo "render_page: labels overlap or stand outside their chart at $width px"
    status=1
  fi
  run_browser "--window-size=$size" "--screenshot=$work/trends-$width.png" "file://$work/trends.html"
  # A PNG that holds more than an empty page.
  if [ "$(head -c 8 "$work/trends-$width.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ] ||
     [ "$(wc -c <"$work/trends-$width.png")" -lt 20000 ]; then
    echo "render_page: no picture of the page at $width px"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit "$status"
if [ -n "$keep" ]; then
  cp "$work/trends-1280.png" "$keep"
  cp "$work/trends-375.png" "${keep%.*}-phone.${keep##*.}"
fi
echo "render_page: no sideways scroll and no overlapping labels at 1280 and 375 px ($labels labels at 375)"
