#!/usr/bin/env bash
# Whole-program measurements, side by side in one run:
#   - CPU time of strategy_batch against the plain iostream batch, both
#     writing to /dev/null, for the linear strategy (N = 2,000,000 in the
#     seven linear cases) and the pure strategy (N = 5,000,000 in case 5);
#   - wall time of writing one real file of 3,000,000 cards against dd
#     copying that same file with bs=128K;
#   - peak resident memory for N = 10, 3 * 10^7 and 10^8 in every case.
# Usage: bench/compare.sh [build folder]   (default: build/bench)
# Each time is the best of REPEAT runs (default 3).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/bench}" && pwd)"
tool="$build/strategy_batch"
baseline="$build/baseline_strategy_batch"
repeat="${REPEAT:-3}"
for binary in "$tool" "$baseline"; do
  [[ -x "$binary" ]] || { echo "missing $binary: run cmake --workflow --preset bench first" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "needs GNU time (Debian package time)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Input with card count $1 in the cases listed after it and 1 elsewhere.
cases_input() {
  local count="$1" case
  shift
  for case in 1 2 3 4 5 6 7 8; do
    if [[ " $* " == *" $case "* ]]; then printf '%s 0 0 ' "$count"; else printf '1 0 0 '; fi
  done
}

to_dev_null() {
  rm -f poker.0?.out
  local case
  for case in 1 2 3 4 5 6 7 8; do ln -s /dev/null "poker.0$case.out"; done
}

# CPU seconds of one run of $1 on input $2: perf's task clock where perf
# works (microseconds), else GNU time's user + system (10 ms steps).
cpu_seconds() {
  if perf stat -x, -e task-clock true >/dev/null 2>&1; then
    perf stat -x, -e task-clock "$1" <<<"$2" 2>&1 >/dev/null | awk -F, '/task-clock/ {printf "%.3f\n", $1 / 1000}'
  else
    /usr/bin/time -f '%U %S' "$1" <<<"$2" 2>&1 >/dev/null | awk '{print $1 + $2}'
  fi
}

# Best CPU seconds of $repeat runs of $1 on input $2.
best_cpu() {
  local best="" run seconds
  for ((run = 0; run < repeat; run++)); do
    seconds="$(cpu_seconds "$1" "$2")"
    best="$(awk -v a="$seconds" -v b="$best" 'BEGIN {print (b == "" || a < b) ? a : b}')"
  done
  echo "$best"
}

# Best wall seconds of $repeat runs of the command in "$@".
best_wall() {
  local best="" run start end seconds
  for ((run = 0; run < repeat; run++)); do
    start="$(date +%s.%N)"
    "$@"
    end="$(date +%s.%N)"
    seconds="$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.3f\n", e - s}')"
    best="$(awk -v a="$seconds" -v b="$best" 'BEGIN {print (b == "" || a < b) ? a : b}')"
  done
  echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", (b > 0) ? a / b : 0}'; }

echo "| measurement | strategy_batch | reference | ratio |"
echo "|---|---:|---:|---:|"

to_dev_null
linear="$(cases_input 2000000 1 2 3 4 6 7 8)"
pure="$(cases_input 5000000 5)"
tool_linear="$(best_cpu "$tool" "$linear")"
base_linear="$(best_cpu "$baseline" "$linear")"
echo "| CPU s, linear, 7 x 2,000,000 cards to /dev/null (reference: iostream) | $tool_linear | $base_linear | $(ratio "$base_linear" "$tool_linear") x faster |"
tool_pure="$(best_cpu "$tool" "$pure")"
base_pure="$(best_cpu "$baseline" "$pure")"
echo "| CPU s, pure, 5,000,000 cards to /dev/null (reference: iostream) | $tool_pure | $base_pure | $(ratio "$base_pure" "$tool_pure") x faster |"

rm -f poker.0?.out
file_input="$(cases_input 3000000 1)"
write_file() { "$tool" <<<"$file_input"; }
copy_file() { dd if=poker.01.out of=copy.out bs=128K status=none; }
write_file
tool_wall="$(best_wall write_file)"
dd_wall="$(best_wall copy_file)"
size="$(stat -c %s poker.01.out)"
echo "| wall s, one real file of 3,000,000 cards, $((size / 1000000)) MB (reference: dd bs=128K copy) | $tool_wall | $dd_wall | $(ratio "$tool_wall" "$dd_wall") x the copy |"
rm -f poker.0?.out copy.out

to_dev_null
for count in 10 30000000 100000000; do
  rss="$(/usr/bin/time -f '%M' "$tool" <<<"$(cases_input "$count" 1 2 3 4 5 6 7 8)" 2>&1 >/dev/null)"
  echo "| peak RSS KiB, N = $count in every case, to /dev/null | $rss | | |"
done
