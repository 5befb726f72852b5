#!/bin/sh
# Rewrites tests/golden/ from the program as built: for each example, its
# report, plot file and chart. Run it only when a change of the output is
# meant, then read the diff (git diff tests/golden) before committing it.
#   tools/update-golden.sh [PROGRAM]   (default: build/test/standwave)
set -eu
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/test/standwave}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# example, extremum distance, guide length: the answers the tests give.
for row in "waveguide 10 20" "falling_start 10 12"; do
  set -- $row
  cp "examples/$1.txt" "$work/$1.txt"
  (cd "$work" && printf '%s\n%s\n%s.txt\nreport.txt\nplot.txt\n' "$2" "$3" "$1" |
    "$program" --chart chart.svg >/dev/null)
  cp "$work/report.txt" "tests/golden/$1.report"
  cp "$work/plot.txt" "tests/golden/$1.plot"
  cp "$work/chart.svg" "tests/golden/$1.svg"
  rm -f "$work/report.txt" "$work/plot.txt" "$work/chart.svg"
done
git status --short tests/golden
