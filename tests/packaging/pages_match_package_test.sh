#!/usr/bin/env bash
# pages_match_package_test.sh BUILD PAGE COMMAND [PAGE COMMAND ...]: each manual page names only
# files that the package installs (every /opt/ and /usr/ path in it, checked against the build
# installed as the package installs it), and each option it lists is one that `COMMAND --help`
# names, told in the same words where the usage has a line of its own for it.
set -euo pipefail
build=$1
shift
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /opt/nvtally >/dev/null

# A page's text as a reader sees it: scdoc's emphasis and escapes taken out.
plain() { sed -E 's/\\(.)/\1/g; s/\*//g'; }
# One line, every run of blanks made one blank.
squeezed() { tr '\n\t' '  ' | sed -E 's/ +/ /g; s/^ //; s/ $//'; }

# The options of a page: "FORM<TAB>description", FORM as "--name ARG" for each name of the item.
page_options() {
  awk '/^# OPTIONS/ { on = 1; next } /^# / { on = 0 }
       on && /^\*-/ { if (term != "") print term "\t" text; term = $0; text = ""; next }
       on && /^\t/ && term != "" { text = text " " $0; next }
       on && /^$/ { next }
       END { if (term != "") print term "\t" text }' "$1"
}

# The description of `FORM` in a usage that gives it a line of its own ("  --out DIR  text",
# continued on lines indented deeper); empty when it has none.
usage_row() {
  awk -v form="$2" '
    function flush() { if (found) { print text; found = 0; done = 1 } }
    done { next }
    /^  +-/ { flush(); line = $0; sub(/^ +/, "", line)
              if (index(line, form "  ") == 1) { found = 1; text = substr(line, length(form) + 1) }
              next }
    found && /^   +[^ -]/ { text = text " " $0; next }
    { flush() }
    END { flush() }' "$1"
}

failed=0
while [ $# -ge 2 ]; do
  page=$1 command=$2 name=$(basename "$1")
  shift 2
  "$command" --help >"$root/usage.txt" 2>&1
  problems=()
  # Every path the page names in the package's own places is a file the package installs.
  for path in $(plain <"$page" | grep -oE '(/opt|/usr)/[A-Za-z0-9._/@-]*[A-Za-z0-9_]' | sort -u); do
    [ -e "$root$path" ] || [ -L "$root$path" ] || problems+=("it names $path, which the package does not install")
  done
  while IFS=$'\t' read -r term text; do
    term=$(printf '%s' "$term" | plain)
    want=$(printf '%s' "$text" | plain | squeezed)
    IFS=',' read -ra forms <<<"$term"
    for form in "${forms[@]}"; do
      form=$(printf '%s' "$form" | squeezed)
      opt=${form%% *}
      grep -qE -- "(^|[][ |])$(printf '%s' "$opt" | sed 's/[?]/[?]/g')([] |]|$)" "$root/usage.txt" ||
        problems+=("its option $opt is not in --help")
    done
    first=$(printf '%s' "${forms[0]}" | squeezed)
    row=$(usage_row "$root/usage.txt" "$first" | squeezed)
    if [ -n "$row" ] && [ "$row" != "$want" ]; then
      problems+=("it tells $first as \"$want\", --help as \"$row\"")
    fi
  done < <(page_options "$page")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $name: its paths are the package's and its options those of $(basename "$command") --help"
  else
    echo "FAIL $name:"
    printf '       %s\n' "${problems[@]}"
    failed=1
  fi
done
exit "$failed"
