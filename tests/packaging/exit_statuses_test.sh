#!/usr/bin/env bash
# exit_statuses_test.sh PAGE COMMAND [PAGE COMMAND ...]: each manual page's exit-status table
# holds the rows that `COMMAND --help` prints, status for status, word for word.
set -euo pipefail

# The rows of a page's table in scdoc: "|  N" and under it ":  meaning".
page_rows() {
  awk '/^# EXIT STATUS/ { on = 1; next } /^# / { on = 0 }
       on && /^\|/ { sub(/^\|[ \t]*/, ""); status = $0; next }
       on && /^:[ \t]/ && status != "" { sub(/^:[ \t]*/, ""); print status "  " $0; status = "" }' "$1"
}

# The rows after "Exit status:" in the usage, one "  N  meaning" a line; a usage that has them on
# one line, "N meaning, N meaning.", is read the same way.
usage_rows() {
  awk '/^Exit status:/ { on = 1; sub(/^Exit status:[ \t]*/, ""); if ($0 == "") next }
       on { text = text " " $0 }
       END { print text }' |
    sed -E 's/^ +//; s/\.$//; s/ +([0-9]+)  / \n\1  /g; s/, ([0-9]+) /\n\1  /g; s/^([0-9]+) ([^ ])/\1  \2/' |
    sed -E 's/^ +//; s/ +$//; /^$/d'
}

failed=0
while [ $# -ge 2 ]; do
  page=$1 command=$2
  shift 2
  want=$(page_rows "$page")
  got=$("$command" --help 2>&1 | usage_rows)
  if [ -z "$want" ] || [ "$want" != "$got" ]; then
    echo "FAIL $(basename "$page"): its exit statuses differ from $(basename "$command") --help"
    diff <(echo "$want") <(echo "$got") || true
    failed=1
  else
    echo "ok   $(basename "$page"): $(echo "$want" | wc -l) statuses, as $(basename "$command") --help prints them"
  fi
done
exit "$failed"
