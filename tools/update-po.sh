#!/bin/sh
# Extracts the program's messages from the sources into the catalog template
# and brings each language's catalog up to date with it:
#   tools/update-po.sh        writes po/standwave.pot and merges it into po/LANG.po
#   tools/update-po.sh DIR    writes DIR/standwave.pot alone (the translation test)
set -eu
cd "$(dirname "$0")/.."

out=${1:-po}
# The program's own sources, not its tests; sorted, so the template's order is stable.
sources=$(find src -name '*.cpp' ! -name '*_test.cpp' -o -name '*.h' ! -name '*_test.h' | LC_ALL=C sort)
# Every keyword takes a c-format message (%1$s placeholders, %% for a percent
# sign), so that msgfmt --check compares each translation's placeholders with
# its message's.
# shellcheck disable=SC2086 # the sources are a list of words
xgettext --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS: --no-wrap --sort-by-file --add-location=file \
  --package-name=standwave --package-version="$(sed -n 's/^project(standwave VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
  --msgid-bugs-address=standwave@users.noreply.github.com --copyright-holder="standwave developers" \
  --keyword= --keyword=translate --keyword=marked --keyword=translatePlural:1,2 --keyword=pluralMessage:1,2 \
  --keyword=markedPlural:1,2 --keyword=sayPlural:2,3 --flag=sayPlural:2:c-format --flag=sayPlural:3:c-format \
  --flag=translate:1:c-format --flag=marked:1:c-format --flag=translatePlural:1:c-format \
  --flag=translatePlural:2:c-format --flag=pluralMessage:1:c-format --flag=pluralMessage:2:c-format \
  --flag=markedPlural:1:c-format --flag=markedPlural:2:c-format \
  -o "$out/standwave.pot.new" $sources
# A template that differs only in its creation date is left as it was.
if [ -f "$out/standwave.pot" ] &&
  diff -q -I '^"POT-Creation-Date:' "$out/standwave.pot" "$out/standwave.pot.new" >/dev/null; then
  rm "$out/standwave.pot.new"
else
  mv "$out/standwave.pot.new" "$out/standwave.pot"
fi

[ $# -gt 0 ] && exit 0
for language in $(grep -v '^#' po/LINGUAS); do
  msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching "po/$language.po" po/standwave.pot
  # A message the sources no longer have is dropped, not kept as obsolete.
  msgattrib --no-wrap --no-obsolete -o "po/$language.po" "po/$language.po"
done
