#!/usr/bin/env bash
# The Romanian manual page against the English one: the same sections in the
# same order, the same items (options, error numbers, prompts, files) in each,
# every option named, and groff and man read it without a warning.
# Usage: man_page_test.sh doc/standwave.1 doc/standwave.ro.1
set -u
english=$1
romanian=$2
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# Each English section's name and its Romanian name, in the page's order.
sections_ro() {
  sed -e 's/^NAME$/NUME/' -e 's/^SYNOPSIS$/REZUMAT/' -e 's/^DESCRIPTION$/DESCRIERE/' -e 's/^OPTIONS$/OPȚIUNI/' \
      -e 's/^BATCH$/LOT/' -e 's/^"MEASUREMENT FILE"$/"FIȘIERUL DE MĂSURĂTORI"/' -e 's/^CONVERT$/CONVERTIRE/' \
      -e 's/^"REPORT FILE"$/"FIȘIERUL RAPORT"/' -e 's/^RESULTS$/REZULTATE/' -e 's/^WARNINGS$/AVERTISMENTE/' \
      -e 's/^FIT$/AJUSTARE/' -e 's/^"PLOT FILE"$/"FIȘIERUL PENTRU GRAFICĂ"/' -e 's/^CHART$/DIAGRAMĂ/' \
      -e 's/^"JSON AND CSV FILES"$/"FIȘIERELE JSON ȘI CSV"/' -e 's/^"EXIT STATUS"$/"STARE DE IEȘIRE"/' \
      -e 's/^ERRORS$/ERORI/' -e 's/^ENVIRONMENT$/MEDIU/' -e 's/^FILES$/FIȘIERE/' -e 's/^EXAMPLE$/EXEMPLU/' -e 's/^"SEE ALSO"$/"VEZI ȘI"/'
}
sections() { sed -n 's/^\.SH //p' "$1"; }
expected=$(sections "$english" | sections_ro)
found=$(sections "$romanian")
[ "$expected" = "$found" ] ||
  fail "sections differ (English, translated, against Romanian):"$'\n'"$(diff <(echo "$expected") <(echo "$found"))"

# The first word of each item's head (the line after .TP or .TQ): an option,
# an error number, a prompt's first word, a file; the same list in both.
items() { awk 'head { print $2; head = 0 } /^\.(TP|TQ)$/ { head = 1 }' "$1"; }
item_diff=$(diff <(items "$english") <(items "$romanian")) || fail "items differ:"$'\n'"$item_diff"

# Every option the English page names, wherever it names it.
options() { grep -o '\\-\\-[a-z][a-z\\-]*' "$1" | sort -u; }
missing=$(comm -23 <(options "$english") <(options "$romanian"))
[ -z "$missing" ] || fail "options the Romanian page does not name: $(tr '\n' ' ' <<<"$missing")"

# Read as man and lintian read it: UTF-8 through preconv, onto a terminal.
warnings=$(groff -k -man -ww -z -Tutf8 "$romanian" 2>&1)
[ -z "$warnings" ] || fail "groff: $warnings"
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$romanian" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man: $warnings"
fi

[ "$failed" = 0 ] && echo "the Romanian manual page has every section, item and option of the English one"
exit "$failed"
