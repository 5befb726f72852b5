#!/usr/bin/env bash
# Writes the timed runs' inputs into the current folder: the example, the
# largest valid input and a 100 MB header line, with the answers of each run
# and of a fault run (a missing measurement file). Used by bench/compare.sh and
# tools/update-run-path.py. Usage: bench/inputs.sh SOURCE_DIR
set -euo pipefail
source_dir=$1

cp "$source_dir/examples/waveguide.txt" waveguide.txt
# 797 readings, one period every 26 samples: exactly 30 periods, the most a run may have.
awk 'BEGIN { printf "largest valid input\r\n0\r\n";
             for (i = 0; i < 797; i++) printf "%.6f\r\n", 100 - 30 * cos(2 * 3.14159265358979 * i / 26) }' > largest.txt
# A header line of 100 MB, then the example's readings.
{ head -c 100000000 /dev/zero | tr '\0' 'h'; printf '\r\n'; tail -n +2 waveguide.txt; } > long_header.txt

printf '10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n' > example.answers
printf '5\n20\nlargest.txt\nreport.txt\nplot.txt\n' > largest.answers
printf '10\n20\nmissing.txt\nreport.txt\nplot.txt\n' > fault.answers
printf '10\n20\nlong_header.txt\nreport.txt\nplot.txt\n' > long_header.answers
