#!/bin/sh
# The catalogs against the sources: the template in po/ is the one the
# sources make, and every language of po/LINGUAS translates each message,
# with no fuzzy or untranslated entry, the placeholders of each translation
# those of its message (msgfmt --check), and Romanian's comma-below letters.
set -eu
cd "$(dirname "$0")/.."
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
status=0
fail() {
  echo "translation test: $*" >&2
  status=1
}

tools/update-po.sh "$made"
# The creation date is the only line that may differ.
if ! diff -u -I '^"POT-Creation-Date:' po/standwave.pot "$made/standwave.pot" >"$made/pot.diff"; then
  cat "$made/pot.diff" >&2
  fail "po/standwave.pot is not what the sources give: run tools/update-po.sh"
fi
for language in $(grep -v '^#' po/LINGUAS); do
  catalog=po/$language.po
  # Every message of the sources is in the catalog, translated and not fuzzy.
  msgcmp "$catalog" "$made/standwave.pot" || fail "$catalog lacks a translation (above)"
  msgfmt --check --check-accelerators=_ -o /dev/null "$catalog" || fail "$catalog: msgfmt --check failed (above)"
  for kind in --only-fuzzy --untranslated; do
    left=$(msgattrib --no-wrap --no-obsolete "$kind" "$catalog" | grep -c '^msgid ".' || true)
    [ "$left" -eq 0 ] || fail "$catalog: $left message(s) by $kind (the header aside)"
  done
  if [ "$(msgattrib --only-obsolete "$catalog" | grep -c '^#~ msgid' || true)" -ne 0 ]; then
    fail "$catalog holds obsolete messages: run tools/update-po.sh and drop them"
  fi
done
# Romanian writes s and t with a comma below (U+0218..U+021B), not a cedilla.
if grep -n "$(printf '\305\236\|\305\237\|\305\242\|\305\243')" po/ro.po >&2; then
  fail "po/ro.po has s or t with a cedilla (above): use the comma-below letters"
fi
[ "$status" -eq 0 ] && echo "translation test: 1 passed, 0 failed"
exit "$status"
