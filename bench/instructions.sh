#!/usr/bin/env bash
# Instructions per card, counted by callgrind: steady from run to run on a
# noisy machine, where times are not. For a batch whose case 1 (linear) or
# case 5 (pure) has N cards and whose other cases have 1, the count less
# that of the batch of all ones, divided by N: the cost of a card alone,
# without starting the process and opening the files. Every file is a
# symlink to /dev/null.
# Usage: bench/instructions.sh [build folder]   (default: build/bench)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/bench}" && pwd)"
tool="$build/strategy_batch"
[[ -x "$tool" ]] || { echo "missing $tool: run cmake --workflow --preset bench first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "needs valgrind (Debian package valgrind)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
for case in 1 2 3 4 5 6 7 8; do ln -s /dev/null "poker.0$case.out"; done

. "$root/bench/cases_input.sh"

# Instructions of one run of the tool on input "$1".
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$tool" <<<"$1" 2>&1 |
    awk '/Collected/ {print $4}'
}

ones="$(instructions "$(cases_input 1)")"
declare -A per_card_of
echo "| strategy | N | instructions per card |"
echo "|---|---:|---:|"
for row in linear:1:100000 linear:1:1000000 linear:1:3000000 pure:5:1000000; do
  IFS=: read -r strategy case cards <<<"$row"
  total="$(instructions "$(cases_input "$cards" "$case")")"
  [[ -n "$total" ]] || { echo "callgrind gave no count for N = $cards in case $case" >&2; exit 1; }
  per_card="$(awk -v t="$total" -v b="$ones" -v n="$cards" 'BEGIN {printf "%.1f", (t - b) / n}')"
  echo "| $strategy | $(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$cards") | $per_card |"
  per_card_of["$strategy:$cards"]="$per_card"
done
# The part of a linear card that spelling its numbers costs: the pure card
# writes the same lines without them.
echo
echo "linear / pure at N = 1,000,000: $(awk -v l="${per_card_of[linear:1000000]}" \
  -v p="${per_card_of[pure:1000000]}" 'BEGIN {printf "%.2f", l / p}') times the instructions"
