#!/usr/bin/env bash
# Whole-program measurements, each against a reference program in the same
# run: the two are run in turn, A B A B ..., the ratio is taken pair by pair
# and the table shows the medians, so that drift of a noisy machine moves
# both sides of a pair alike.
#   - small batch: CPU time on examples/cases.txt against the same batch in
#     plain C stdio (baseline_strategy_batch_stdio);
#   - large linear file: CPU time per card at N = 10^7 in case 1 against the
#     plain iostream batch (baseline_strategy_batch) at N = 2 * 10^6;
#   - linear and pure batches against the iostream batch, all cases;
#   - linear against pure per card at N = 10^5, 10^6 and 10^7;
#   - one real file of 10^6 and of 3 * 10^6 cards: wall time against dd
#     bs=128K copying the same bytes, and against the write floor
#     (write_floor: the same bytes from memory, in the tool's pieces, through
#     a file stream), each writing a file that did not exist before;
#   - peak resident memory for N = 10, 3 * 10^7 and 10^8 in every case.
# Every file of the large runs but the real one is a symlink to /dev/null.
# Usage: bench/compare.sh [build folder]   (default: build/bench)
# PAIRS sets the number of pairs of the large runs (default 5); the small
# batch takes ten times as many.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/bench}" && pwd)"
tool="$build/strategy_batch"
iostream="$build/baseline_strategy_batch"
stdio="$build/baseline_strategy_batch_stdio"
floor="$build/write_floor"
pairs="${PAIRS:-5}"
for binary in "$tool" "$iostream" "$stdio" "$floor"; do
  [[ -x "$binary" ]] || { echo "missing $binary: run cmake --workflow --preset bench first" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "needs GNU time (Debian package time)" >&2; exit 1; }
if ! perf stat -x, -e task-clock true >/dev/null 2>&1; then
  echo "needs perf stat for CPU times (Debian package linux-perf)" >&2
  exit 1
fi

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

# CPU milliseconds of one run of $1 with standard input from file $2: the
# task clock of the process itself, from its start to its exit.
cpu_ms() {
  perf stat -x, -e task-clock "$1" <"$2" 2>&1 >/dev/null | awk -F, '/task-clock/ {print $1}'
}

# Wall milliseconds of one run of the command in "$@".
wall_ms() {
  local start end
  start="$(date +%s%N)"
  "$@"
  end="$(date +%s%N)"
  awk -v ns="$((end - start))" 'BEGIN {print ns / 1e6}'
}

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Runs "measure_a" and "measure_b" in turn $1 times; prints the median of
# A, of B and of A/B.
paired() {
  local count="$1" i
  for ((i = 0; i < count; i++)); do
    echo "$(measure_a) $(measure_b)"
  done >"$work/pairs"
  echo "$(awk '{print $1}' "$work/pairs" | median) $(awk '{print $2}' "$work/pairs" | median)" \
    "$(awk '{print ($2 > 0) ? $1 / $2 : 0}' "$work/pairs" | median)"
}

fmt() { awk -v v="$1" -v d="$2" 'BEGIN {printf "%.*f", d, v}'; }
seconds() { awk -v ms="$1" 'BEGIN {printf "%.3f", ms / 1000}'; }
grouped() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }
inverse() { awk -v r="$1" -v k="${2:-1}" 'BEGIN {printf "%.1f", (r > 0) ? k / r : 0}'; }

echo "| measurement (medians of paired runs) | strategy_batch | reference | ratio |"
echo "|---|---:|---:|---:|"

# The small batch writes its eight real files, replacing those of the run
# before, as a user's batch does.
mkdir small
cp "$root/examples/cases.txt" small.in
measure_a() { (cd small && cpu_ms "$tool" ../small.in); }
measure_b() { (cd small && cpu_ms "$stdio" ../small.in); }
read -r a b r <<<"$(paired $((pairs * 10)))"
echo "| CPU ms, small batch examples/cases.txt, real files (reference: C stdio) | $(fmt "$a" 2) | $(fmt "$b" 2) | $(fmt "$r" 2) x its cost |"
rm -rf small

to_dev_null

cases_input 10000000 1 >large.in
cases_input 2000000 1 >large_iostream.in
measure_a() { cpu_ms "$tool" large.in; }
measure_b() { cpu_ms "$iostream" large_iostream.in; }
read -r a b r <<<"$(paired "$pairs")"
a_card="$(awk -v t="$a" 'BEGIN {print t * 1e6 / 10000000}')"
b_card="$(awk -v t="$b" 'BEGIN {print t * 1e6 / 2000000}')"
echo "| CPU ns per card, linear, N = 10^7 in case 1 (reference: iostream, N = 2 * 10^6) | $(fmt "$a_card" 1) | $(fmt "$b_card" 1) | $(inverse "$r" 5) x faster |"

# Linear against pure per card at the same N: the pure strategy writes the
# same lines without the numbers, so it is the cost of the text alone. Each
# side takes off the CPU time of a batch of one card per case, run beside
# it, which is the cost of starting the process and opening the files.
cases_input 1 >tiny.in
# CPU ns per card of one run on input file $1 of $2 cards, less the one-card
# batch run just before it.
cpu_ns_per_card() {
  local tiny run
  tiny="$(cpu_ms "$tool" tiny.in)"
  run="$(cpu_ms "$tool" "$1")"
  awk -v t="$tiny" -v r="$run" -v n="$2" 'BEGIN {print (r - t) * 1e6 / n}'
}
for cards in 100000 1000000 10000000; do
  cases_input "$cards" 1 2 3 4 6 7 8 >linear_cards.in
  cases_input "$cards" 5 >pure_cards.in
  measure_a() { cpu_ns_per_card linear_cards.in $((7 * cards)); }
  measure_b() { cpu_ns_per_card pure_cards.in "$cards"; }
  read -r a b r <<<"$(paired $((pairs * 2)))"
  echo "| CPU ns per card, linear in 7 cases of N = $(grouped "$cards") (reference: pure, the same N) | $(fmt "$a" 1) | $(fmt "$b" 1) | $(fmt "$r" 2) x its cost |"
done

cases_input 2000000 1 2 3 4 6 7 8 >linear.in
measure_a() { cpu_ms "$tool" linear.in; }
measure_b() { cpu_ms "$iostream" linear.in; }
read -r a b r <<<"$(paired "$pairs")"
echo "| CPU s, linear, 7 x 2,000,000 cards (reference: iostream) | $(seconds "$a") | $(seconds "$b") | $(inverse "$r") x faster |"

cases_input 5000000 5 >pure.in
measure_a() { cpu_ms "$tool" pure.in; }
measure_b() { cpu_ms "$iostream" pure.in; }
read -r a b r <<<"$(paired "$pairs")"
echo "| CPU s, pure, 5,000,000 cards (reference: iostream) | $(seconds "$a") | $(seconds "$b") | $(inverse "$r") x faster |"

# The real file: each run writes into a folder of its own that did not
# exist before; removing the last run's file and flushing dirty pages
# happen outside the timed part, for the tool and for dd alike.
rm -f poker.0?.out
write_file() { mkdir run && cd run && "$tool" <../file.in && cd ..; }
copy_file() { dd if=source/poker.01.out of=copy.out bs=128K status=none; }
measure_a() {
  rm -rf run && sync
  wall_ms write_file
}
measure_b() {
  rm -f copy.out && sync
  wall_ms copy_file
}
# The write floor times itself from its open to its close; the tool's time
# is the whole process, which takes about a millisecond more to start and
# to write its seven one-card files.
write_from_memory() {
  rm -f floor.out && sync
  "$floor" source/poker.01.out floor.out
}
for cards in 1000000 3000000; do
  cases_input "$cards" 1 >file.in
  mkdir source && (cd source && "$tool" <../file.in)
  size="$(stat -c %s source/poker.01.out)"
  read -r a b r <<<"$(paired "$pairs")"
  echo "| wall s, one real file of $(grouped "$cards") cards, $((size / 1000000)) MB (reference: dd bs=128K copy) | $(seconds "$a") | $(seconds "$b") | $(fmt "$r" 2) x the copy |"
  measure_b() { write_from_memory; }
  read -r a b r <<<"$(paired "$pairs")"
  echo "| wall s, the same file (reference: write floor, its bytes from memory in the tool's pieces) | $(seconds "$a") | $(seconds "$b") | $(fmt "$r" 2) x the floor |"
  measure_b() {
    rm -f copy.out && sync
    wall_ms copy_file
  }
  rm -rf run source copy.out floor.out
done

to_dev_null
for count in 10 30000000 100000000; do
  rss="$(/usr/bin/time -f '%M' "$tool" <<<"$(cases_input "$count" 1 2 3 4 5 6 7 8)" 2>&1 >/dev/null)"
  echo "| peak RSS KiB, N = $count in every case | $rss | | |"
done
