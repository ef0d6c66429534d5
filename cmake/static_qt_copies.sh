#!/usr/bin/env bash
# Checks a mingw-w64 program linked with a static Qt for a copy of ours that Qt's code cannot run.
#
# An inline or template function (a standard library template, a Qt header's) is compiled into
# every object that uses it, and the linker keeps one copy: the first it meets, which is ours,
# since our objects come before Qt's libraries. GCC compiles a caller knowing which registers its
# own object's copy leaves alone, and keeps values in them across the call, even those the
# Windows calling convention lets a callee change. So when the copy kept is ours, and it writes a
# register that Qt's copy left alone, the Qt code that calls it finds that register changed: a
# crash, or worse, far from the cause. Qt's random generator and the standard Mersenne twister
# did this once.
#
# Reads the link map; for each function whose kept copy is not Qt's while a Qt library's copy was
# dropped, compares the volatile registers the two may write. A copy that calls out counts as
# writing them all. Prints each conflict and ends with status 1 if there is one.
#   static_qt_copies.sh LINK_MAP QT_PREFIX
set -euo pipefail
map=$1
qt=$2
objdump=${NVTALLY_OBJDUMP:-x86_64-w64-mingw32-objdump}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "SECTION<TAB>kept or dropped<TAB>FILE" for every .text$ section of a function, from both halves
# of the map; a long section name stands on a line of its own, the rest on the next.
awk -v OFS='\t' '
  /^Discarded input sections/ { part = "dropped" }
  /^Linker script and memory map/ { part = "kept" }
  part == "" { next }
  pending != "" {
    file = $0; sub(/^ *0x[0-9a-f]+ +0x[0-9a-f]+ /, "", file)
    print pending, part, file; pending = ""; next
  }
  /^ \.text\$/ {
    if (NF == 1) { pending = $1; next }
    file = $0; sub(/^ *[^ ]+ +0x[0-9a-f]+ +0x[0-9a-f]+ /, "", file)
    print $1, part, file
  }' "$map" >"$work/sections"

# "SECTION<TAB>KEPT FILE<TAB>QT FILE" for each copy a Qt library dropped of a section kept from a
# file that is not Qt's.
awk -F'\t' -v OFS='\t' -v qt="$qt/" '
  index($3, qt) == 1 { if ($2 == "dropped") qt_copies[$1] = qt_copies[$1] "\n" $3; next }
  $2 == "kept" { ours[$1] = $3 }
  END {
    for (s in ours) {
      if (!(s in qt_copies)) continue
      n = split(substr(qt_copies[s], 2), files, "\n")
      for (i = 1; i <= n; ++i) print s, ours[s], files[i]
    }
  }' "$work/sections" >"$work/suspects"

# The object FILE names: a path, or ARCHIVE(MEMBER), taken out of the archive beforehand.
object() {
  if [[ $1 =~ ^(.*)\((.*)\)$ ]]; then
    echo "$work/$(printf '%s' "${BASH_REMATCH[1]}" | md5sum | cut -c1-16)/${BASH_REMATCH[2]}"
  else
    echo "$1"
  fi
}

# "FILE<TAB>SECTION<TAB>REGISTERS" for sections named on the standard input of the object FILE:
# the volatile registers (rax rcx rdx r8-r11 xmm0-5) each may write, or "all" if it calls out,
# through a call, a jump elsewhere or a jump through a register.
writes() {
  local file=$1 sections=()
  mapfile -t sections
  "$objdump" -dr --no-show-raw-insn "${sections[@]/#/-j}" "$(object "$file")" 2>/dev/null |
    awk -v OFS='\t' -v file="$file" '
    function full(r) {
      sub(/^%/, "", r)
      if (r ~ /^[re]?[abcd]x$/ || r ~ /^[abcd][lh]$/) return "r" substr(r, length(r) - 1, 1) "x"
      if (r ~ /^r(8|9|10|11)[dwb]?$/) { sub(/[dwb]$/, "", r); return r }
      if (r ~ /^[xy]mm[0-5]$/) return "xmm" substr(r, 4)
      return ""
    }
    function add(r) { r = full(r); if (r != "") w[r] = 1 }
    function done(  r, list) {
      if (section == "") return
      if (all) list = "all"
      else for (r in w) list = list (list == "" ? "" : " ") r
      print file, section, list
      section = ""
    }
    /^Disassembly of section / {
      done(); section = $4; sub(/:$/, "", section); all = 0; jumped = 0; delete w; next
    }
    /IMAGE_REL_AMD64|R_X86_64/ { if (jumped) all = 1; next }
    {
      jumped = 0
      sub(/#.*/, "")
      if (split($0, t, "\t") < 2) next
      ins = t[2]; sub(/^ +/, "", ins); sub(/ +$/, "", ins)
      while (ins ~ /^(lock|rep[nez]*|data16|notrack|bnd|cs|ds) /) sub(/^[a-z0-9]+ +/, "", ins)
      op = ins; sub(/ .*/, "", op)
      args = substr(ins, length(op) + 1); gsub(/ /, "", args)
      if (op ~ /^call/) { all = 1; next }
      if (op ~ /^jmp/) { if (args ~ /^\*/) all = 1; else jumped = 1; next }
      if (op ~ /^j/ || op ~ /^(cmp[bwlq]?|test[bwlq]?|push[wlq]?|u?comis[sd]|v?ptest|nop[wl]?|retq?|prefetch.*|bt[wlq]?|ud2|int3|leaveq?)$/) next
      if (op ~ /^(movs|stos|lods|scas|cmps)/) { add("rcx"); add("rax"); next }
      if (op ~ /^(cbtw|cwtl|cltq|cwtd|cltd|cqto|cpuid|rdtscp?|xgetbv)$/) { add("rax"); add("rdx"); add("rcx"); next }
      if (op ~ /^(i?mul|i?div)[bwlq]?$/ && args !~ /,/) { add("rax"); add("rdx"); next }
      if (op ~ /^cmpxchg/) add("rax")
      dest = args; sub(/.*,/, "", dest)
      if (dest !~ /\)$/) add(dest)
      if (op ~ /^(xchg|xadd)/) { src = args; sub(/,.*/, "", src); add(src) }
    }
    END { done() }'
}

# Every copy's registers, with one disassembly per object.
{ cut -f1,2 "$work/suspects"; cut -f1,3 "$work/suspects"; } | sort -u -t$'\t' -k2,2 -k1,1 |
  awk -F'\t' '{ print $2 "\t" $1 }' >"$work/copies"
# Each archive's members taken out in one pass.
sed -n 's/^\(.*\)(\(.*\))$/\1\t\2/p' <(cut -f1 "$work/copies" | uniq) | sort |
  awk -F'\t' '$1 != last { if (NR > 1) print ""; printf "%s", $1; last = $1 } { printf "\t%s", $2 }
    END { if (NR) print "" }' |
  while IFS=$'\t' read -r archive members; do
    dir=$(dirname "$(object "$archive(x)")")
    mkdir -p "$dir"
    IFS=$'\t' read -ra names <<<"$members"
    archive=$(realpath "$archive")
    (cd "$dir" && ar x "$archive" "${names[@]}")
  done
cut -f1 "$work/copies" | uniq | while IFS= read -r file; do
  awk -F'\t' -v f="$file" '$1 == f { print $2 }' "$work/copies" | writes "$file"
done >"$work/writes"

# A copy of ours that writes a register one of Qt's copies leaves alone.
awk -F'\t' '
  FILENAME == ARGV[1] { regs[$1 "\t" $2] = $3; next }
  {
    ours = regs[$2 "\t" $1]; theirs = regs[$3 "\t" $1]
    if (theirs == "all" || ours == "") next
    n = split(ours, r, " "); extra = ""
    for (i = 1; i <= n; ++i) if (index(" " theirs " ", " " r[i] " ") == 0) extra = extra " " r[i]
    if (extra == "") next
    sub(/^\.text\$/, "", $1)
    printf "static_qt_copies: %s is kept from %s, which writes%s; the copy of %s does not, and " \
      "its callers may keep values there\n", $1, $2, extra, $3
    ++conflicts
  }
  END { exit conflicts > 0 }' "$work/writes" "$work/suspects" >&2
