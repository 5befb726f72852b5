#!/usr/bin/env bash
# Times standwave against the floor program (bench/floor.c, built static) on
# the example, the largest valid input (also against the floor writing as many
# bytes as the run) and a fault run, and against `wc -l` on
# a file with a 100 MB header line; prints the median ratio of each, from
# alternating pairs. Ratios, not times: the machines are shared and noisy.
# Its last rows time a batch of 1,000 files against 1,000 runs and a batch of
# 10,000 against one of 1,000.
# Usage: bench/compare.sh [PAIRS] [STANDWAVE]   (defaults: 200, build/default/standwave)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-200}
program=$(realpath "${2:-build/default/standwave}")
work=build/bench-work
mkdir -p "$work"
cc -O2 -static -o "$work/floor.linked" bench/floor.c
c++ -O2 -std=c++20 -o "$work/pair_timer" bench/pair_timer.cpp
# Both programs are timed as programs read from disk, the state of an
# installed program started after its file left the page cache: how fast a
# program starts depends on how its file's pages came into the cache (one just
# written by the linker or copied maps otherwise than one read from disk, and
# the larger the program, the more). Each is copied, synced and dropped from the
# cache; its first run reads it back.
cp "$work/floor.linked" "$work/floor"
[ "$program" -ef "$work/standwave" ] || cp "$program" "$work/standwave"
sync "$work/floor" "$work/standwave"
for file in "$work/floor" "$work/standwave"; do dd if="$file" iflag=nocache count=0 status=none; done
program=$(realpath "$work/standwave")
cd "$work"

../../bench/inputs.sh ../..

"$program" < largest.answers > /dev/null
grep -q '^numere periodice: 30' report.txt || { echo "largest.txt does not give 30 periods" >&2; exit 1; }

echo "standwave / floor, $pairs alternating pairs each"
for run in example largest fault; do
  printf '%-12s ' "$run"
  ./pair_timer "$pairs" "$run.answers" -- "$program" -- ./floor
done
# The floor writes 3,280 and 280 bytes whatever the run; the largest input's
# report and plot file are twice as long, and the longer a file the longer
# its sync. The same pairs again against a floor that writes as many bytes as
# the run did.
"$program" < largest.answers > /dev/null 2>&1
sized="$(stat -c %s report.txt) $(stat -c %s plot.txt)"
printf '%-12s ' "largest"
echo -n "(floor writing ${sized% *} + ${sized#* } bytes) "
# shellcheck disable=SC2086
./pair_timer "$pairs" largest.answers -- "$program" -- ./floor $sized
printf '%-12s ' "long header"
echo -n "(against wc -l) "
./pair_timer "$(( pairs / 10 > 3 ? pairs / 10 : 3 ))" long_header.answers -- "$program" -- /usr/bin/wc -l long_header.txt

# A batch of 1,000 copies of the example against 1,000 separate runs on the
# same copies, every output synced in both (the batch once per file system at
# its end, each run per file); one pair per 100 of the others, at least one.
rm -rf batch-in batch-out single-out
mkdir -p batch-in batch-out single-out
for i in $(seq -w 1 1000); do cp waveguide.txt "batch-in/w$i.txt"; done
batch_pairs=$(( pairs / 100 > 1 ? pairs / 100 : 1 ))
ratios=()
for (( p = 0; p < batch_pairs; p++ )); do
  start=$(date +%s%N)
  "$program" batch --distance 10 --length 20 --out batch-out batch-in/*.txt
  middle=$(date +%s%N)
  for file in batch-in/*.txt; do
    stem=${file#batch-in/}; stem=${stem%.txt}
    "$program" --distance 10 --length 20 --input "$file" --report "single-out/$stem.report.txt" \
      --plot "single-out/$stem.plot.txt"
  done
  end=$(date +%s%N)
  ratios+=("$(awk -v b=$(( middle - start )) -v s=$(( end - middle )) 'BEGIN { printf "%.3f", b / s }')")
done
cmp -s batch-out/w0001.plot.txt single-out/w0001.plot.txt || { echo "the batch's plot file differs" >&2; exit 1; }
printf '%-12s (1,000 files, against 1,000 runs; %d pairs) %s\n' "batch" "$batch_pairs" \
  "$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }')"

# How the batch's cost grows: 10,000 copies against the 1,000 above, each batch
# into its own folder that the first round fills (so every timed round
# rewrites its outputs); alternating, one pair per 100 of the others. Linear
# cost is 10.
rm -rf batch-in-10k batch-out-10k
mkdir -p batch-in-10k batch-out-10k
for i in $(seq -w 1 10000); do cp waveguide.txt "batch-in-10k/w$i.txt"; done
"$program" batch --distance 10 --length 20 --out batch-out-10k batch-in-10k/*.txt
scaling=()
for (( p = 0; p < batch_pairs; p++ )); do
  start=$(date +%s%N)
  "$program" batch --distance 10 --length 20 --out batch-out batch-in/*.txt
  middle=$(date +%s%N)
  "$program" batch --distance 10 --length 20 --out batch-out-10k batch-in-10k/*.txt
  end=$(date +%s%N)
  scaling+=("$(awk -v a=$(( middle - start )) -v b=$(( end - middle )) 'BEGIN { printf "%.2f", b / a }')")
done
printf '%-12s (10,000 files, against a batch of 1,000; %d pairs) %s\n' "batch 10k" "$batch_pairs" \
  "$(printf '%s\n' "${scaling[@]}" | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }')"
