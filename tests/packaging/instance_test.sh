#!/usr/bin/env bash
# instance_test.sh NVTALLY-INSTANCE: the directory it makes for a BBS, the lines its options set
# in NVTALLY.INI, the log list and the schedule it writes, the steps it says are left, and its
# warning when root runs it.
set -euo pipefail
instance=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # check WHAT COMMAND...: one line, ok or FAIL
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
line() { sed -n "$1p" "$2"; }

mkdir -p "$work/logs" "$work/display" "$work/www"
printf 'x\r\n' >"$work/logs/ACTIVITY.1"
printf 'x\r\n' >"$work/logs/ACTIVITY.2"
cd "$work"

# A fresh directory with every option, the paths given relative: lines 4 to 6 name them whole,
# the logs are listed, and the schedule runs the launchers, the trends page into the web
# directory; what is left is the schedule alone.
"$instance" --logs logs --display display/ --web www "$work/bbs o'mine" >out.txt 2>err.txt
bbs="$work/bbs o'mine"
check "lines 4 to 6 hold the directories the options name, with CR LF" \
  [ "$(line 4 "$bbs/NVTALLY.INI")$(line 5 "$bbs/NVTALLY.INI")$(line 6 "$bbs/NVTALLY.INI")" = \
    "$work/logs"$'\r'"$work/display/NVTALLY.BBS"$'\r'"$work/www/nvtally.html"$'\r' ]
check "the other lines are the defaults" \
  [ "$(sed -n '1p;2p;3p;7p' "$bbs/NVTALLY.INI" | tr -d '\r' | tr '\n' '|')" = "My BBS|SysOp Name|SomeWhere, USA|7|" ]
check "the logs are listed into NVTALLY.ACT" \
  [ "$(cat "$work/logs/NVTALLY.ACT")" = $'ACTIVITY.1\r\nACTIVITY.2\r' ]
check "the schedule runs the trim, the bulletins twice and the trends page into the web directory" \
  [ "$(grep -v '^#' "$bbs/nvtally.cron")" = "5 0 * * *     '$work/bbs o'\\''mine/nvtally-trim'
*/15 * * * *  '$work/bbs o'\\''mine/nvtally' OUTPUT
58 23 * * *   '$work/bbs o'\\''mine/nvtally' OUTPUT
15 0 * * *    '$work/bbs o'\\''mine/nvtally-trends' --out '$work/www'" ]
check "the launchers run the installed programs, nvtally-live among them" \
  bash -c 'for p in nvtally nvtally-trim nvtally-trends nvtally-live; do
             [ -x "$1/$p" ] && grep -qF "/$p'"'"'" "$1/$p" || exit 1; done' _ "$bbs"
check "a launcher runs the program beside nvtally-instance" \
  bash -c '"$1/nvtally-trim" --version | grep -q "^nvtally-trim "' _ "$bbs"
check "the schedule is the one step left" \
  bash -c '[ "$(grep -c "^  [0-9]\." "$1")" -eq 1 ] && grep -q "^  1\. Schedule" "$1" &&
           grep -qF "crontab -u " "$1"' _ out.txt

# Without options: line 4 empty, and the steps say to name the logs and schedule the runs.
"$instance" "$work/plain" >out.txt 2>err.txt
check "without options line 4 is empty and the bulletins lie in the directory" \
  [ "$(sed -n '4,6p' "$work/plain/NVTALLY.INI" | tr -d '\r' | tr '\n' '|')" = "|$work/plain/NVTALLY.BBS|$work/plain/nvtally.html|" ]
check "the steps left name line 4, where the bulletins go, and the schedule" \
  bash -c 'grep -q "^  1\. Name the BBS.s log directory" "$1" &&
           grep -q "^  2\. The ANSI bulletin goes to .*NVTALLY.BBS,$" "$1" &&
           grep -q "where no caller sees it" "$1" &&
           grep -q -- "--display DIR" "$1" && grep -q "^  3\. Schedule" "$1" &&
           grep -q "^  4\. The HTML page and the trends page go to" "$1" &&
           grep -q -- "--web DIR" "$1"' _ out.txt

# Again, on a configuration the SysOp has edited: the lines the options name are set, the
# others stay as they were; a log list that is there is kept; a missing bulletin directory is
# a step to take.
printf '%s\r\n' "Own BBS" "Own Name" "Here" "/old/logs" "/old/NVTALLY.BBS" "/old/nvtally.html" \
  "NONE" "an eighth line" >"$work/plain/NVTALLY.INI"
printf 'ACTIVITY.1\r\n' >"$work/logs/NVTALLY.ACT"
"$instance" --logs "$work/logs" --display "$work/new display" "$work/plain" >out.txt 2>err.txt
check "a second run sets the lines its options name and keeps the SysOp's others" \
  [ "$(tr -d '\r' <"$work/plain/NVTALLY.INI" | tr '\n' '|')" = "Own BBS|Own Name|Here|$work/logs|$work/new display/NVTALLY.BBS|/old/nvtally.html|NONE|an eighth line|" ]
check "a log list that is there is kept" [ "$(cat "$work/logs/NVTALLY.ACT")" = $'ACTIVITY.1\r' ]
check "the missing bulletin directories are steps, with the command that makes them" \
  bash -c 'grep -qF "install -d -o " "$1" && grep -qF "new display" "$1" &&
           grep -qF "/old" "$1"' _ out.txt

# Root owns what a run as root makes: said, with the way to run it as the BBS's user.
as_root=()
[ "$(id -u)" -eq 0 ] || { unshare -r true 2>/dev/null && as_root=(unshare -r); }
if [ "$(id -u)" -eq 0 ] || [ ${#as_root[@]} -gt 0 ]; then
  "${as_root[@]}" "$instance" "$work/rooted" >out.txt 2>err.txt
  check "run as root, it warns that root owns the directory and names sudo -u" \
    bash -c 'grep -q "warning: this ran as root" "$1" && grep -qF "sudo -u bbs nvtally-instance" "$1"' _ err.txt
else
  echo "skip the warning of a run as root: neither root nor unshare -r here"
fi
"$instance" "$work/mine" >out.txt 2>err.txt || true
if [ "$(id -u)" -ne 0 ]; then
  check "run as another user, no warning" [ ! -s err.txt ]
fi

for args in "" "--logs" "--bogus $work/x" "$work/a $work/b"; do
  status=0
  # shellcheck disable=SC2086
  "$instance" $args >/dev/null 2>&1 || status=$?
  check "\"$args\" is a bad argument (status 2)" [ "$status" -eq 2 ]
done
exit "$failed"
