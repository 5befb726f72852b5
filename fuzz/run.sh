#!/usr/bin/env bash
# Runs each fuzz target for SECONDS (default 60) with JOBS processes (default 1),
# starting from the committed seeds; new inputs go to fuzz/corpus-work/.
# Needs the fuzz build: cmake --preset fuzz && cmake --build --preset fuzz
# Exits non-zero on any crash, sanitizer report, leak or timeout.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-1}
status=0
for target in text_rules run table csv; do
  work=fuzz/corpus-work/$target
  mkdir -p "$work" fuzz/corpus-work/artifacts
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix=fuzz/corpus-work/artifacts/)
  [ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
  echo "fuzzing $target for $seconds s"
  if ! build/fuzz/fuzz/${target}_fuzzer "${options[@]}" "$work" "fuzz/corpus/$target" \
      > "fuzz/corpus-work/$target.log" 2>&1; then
    echo "fuzz target $target failed:"
    tail -n 40 "fuzz/corpus-work/$target.log"
    status=1
  else
    # One process ends with its final stats, fork mode with the jobs' last status line.
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE|Done [0-9]+ runs|^#[0-9]+: cov:' \
      "fuzz/corpus-work/$target.log" | tail -n 1 || true
  fi
done
exit $status
