#!/bin/sh
# Writes the tables of tests/tables/ as a spreadsheet program exports them:
# gnumeric's ssconvert saves the readings of examples/waveguide.txt, with a
# position column in mm, as CSV, TSV and UTF-16 text. Run from the sources'
# top folder; commit what changed (the tests read the files, not ssconvert).
set -eu
out=tests/tables
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sheet: a header row, then position and reading, one row per reading.
tail -n +3 examples/waveguide.txt | tr -d '\r' |
  awk 'BEGIN { print "Position (mm),U (mV)" } { printf "%.1f,%s\n", (NR - 1) * 0.5, $0 }' >"$work/sheet.csv"
ssconvert --import-type=Gnumeric_stf:stf_csvtab "$work/sheet.csv" "$work/sheet.gnumeric"
# As a spreadsheet's "Save as CSV": every cell quoted, CR LF line ends.
ssconvert --export-type=Gnumeric_stf:stf_assistant -O 'separator=, quoting-mode=always eol=windows' "$work/sheet.gnumeric" "$out/waveguide-quoted.csv"
# Tab-separated, LF line ends, quotes only where needed.
tab=$(printf '\t')
ssconvert --export-type=Gnumeric_stf:stf_assistant -O "separator=\"$tab\" quoting-mode=auto eol=unix" "$work/sheet.gnumeric" "$out/waveguide.tsv"
# UTF-16, which the converter refuses with a word on what to do.
head -n 4 "$work/sheet.csv" >"$work/short.csv"
ssconvert --import-type=Gnumeric_stf:stf_csvtab "$work/short.csv" "$work/short.gnumeric"
ssconvert --export-type=Gnumeric_stf:stf_assistant -O 'separator=, charset=UTF-16' "$work/short.gnumeric" "$out/utf16.csv"
