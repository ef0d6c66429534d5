#!/usr/bin/env bash
# Renders the trends page of a generated board in headless Chromium and checks that a picture
# came out. With a third argument, keeps the picture there (the README's screenshot).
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
"$make_logs" "$work/logs" --date 3/20/97 --nodes 4 --days 21 --seed 7 --sessions 40 --bots 30
printf 'The Demo BBS\r\nSysop\r\nLOCAL\r\n%s\r\n   \r\n   \r\nNONE\r\n' "$work/logs" \
  >"$work/bin/NVTALLY.INI"
"$work/bin/$(basename "$trends")" --html "$work/trends.html" --days 14
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync "--user-data-dir=$work/profile"
       --hide-scrollbars --window-size=1100,1500 "--screenshot=$work/trends.png")
# Chromium will not start as root inside its sandbox; users run it without this flag.
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
timeout 120 "$browser" "${flags[@]}" "file://$work/trends.html" >"$work/chromium.log" 2>&1 || {
  cat "$work/chromium.log"
  exit 1
}
# A PNG that holds more than an empty page.
if [ "$(head -c 8 "$work/trends.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ] ||
   [ "$(wc -c <"$work/trends.png")" -lt 20000 ]; then
  echo "render_page: no picture of the page"
  exit 1
fi
[ -n "$keep" ] && cp "$work/trends.png" "$keep"
echo "render_page: rendered $(wc -c <"$work/trends.png") bytes of PNG"
