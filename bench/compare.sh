#!/usr/bin/env bash
# Whole-program measurements, each against a reference program run in turn
# with it (A B A B ...). Every run is timed from outside, as a whole process,
# by bench/run_timed: the clock is read right before its fork and right
# after its wait, and nothing else runs in between. Outputs are removed, and
# dirty pages written back with sync, outside the timed part. Each figure is
# given as the minimum, median and maximum over the runs, and each ratio as
# those of the ratios of the pairs.
#   - small batch: examples/cases.txt into real files, against the same
#     batch in plain C stdio (baseline_strategy_batch_stdio);
#   - linear against pure per card at the same N, into /dev/null, each less
#     a batch of one card per case: the part of a card that spelling costs;
#   - one real file, linear and pure: wall time against the write floor
#     (write_floor: the same files in the tool's pieces from a buffer of the
#     tool's size in cache, through a file stream) and against dd copying the
#     same bytes;
#   - peak resident memory, every case at N cards, into /dev/null;
#   - and, without --quick, the plain iostream batch (baseline_strategy_batch)
#     for large linear and pure batches, and more card counts.
# Usage: bench/compare.sh [--quick] [build folder]   (default: build/bench)
# --quick skips every run that takes more than a few seconds, the iostream
# references among them, and takes under a minute. RUNS sets the number of
# pairs (default 11); the small batch takes ten times as many. The work folder is made under TMPDIR (default /tmp): its file system
# is that of the real files, and the first line of the output names it.
set -euo pipefail

quick=""
if [[ "${1:-}" == "--quick" ]]; then
  quick=1
  shift
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/bench}" && pwd)"
tool="$build/strategy_batch"
iostream="$build/baseline_strategy_batch"
stdio="$build/baseline_strategy_batch_stdio"
floor="$build/write_floor"
timed="$build/run_timed"
runs="${RUNS:-11}"
for binary in "$tool" "$iostream" "$stdio" "$floor" "$timed"; do
  [[ -x "$binary" ]] || { echo "missing $binary: run cmake --workflow --preset bench first" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores;" \
  "work folder on $(df -T . | awk 'NR == 2 {print $2}'); $runs pairs"
echo

# Input with card count $1 in the cases listed after it and 1 elsewhere.
cases_input() {
  local count="$1" case
  shift
  for case in 1 2 3 4 5 6 7 8; do
    if [[ " $* " == *" $case "* ]]; then printf '%s 0 0 ' "$count"; else printf '1 0 0 '; fi
  done
}

# Every output file of the folder $1 a link to /dev/null.
to_dev_null() {
  mkdir -p "$1"
  local case
  for case in 1 2 3 4 5 6 7 8; do ln -sf /dev/null "$1/poker.0$case.out"; done
}

# One run of "$@" (run_timed's options first); its "wall_ms cpu_ms peak_kib"
# go to a file, which `last` reads afterwards, so that nothing runs beside
# the timed process, not even a reader of its output.
timed() { "$timed" "$@" >"$work/timed"; }
# Field $1 of the last timed run; with $2, that field times $2.
last() { awk -v f="$1" -v k="${2:-1}" '{print $f * k}' "$work/timed"; }

# Minimum, median and maximum of the numbers on standard input.
spread() {
  sort -g | awk -v d="$1" '{v[NR] = $1}
    END {printf "%.*f / %.*f / %.*f", d, v[1], d, v[int((NR + 1) / 2)], d, v[NR]}'
}

# Runs "measure_a" and "measure_b" in turn $1 times, each printing one
# number; prints the spread of A, of B and of A/B, with $2 decimals, then
# "x its cost" (or "x faster" and the spread of B/A, when $3 is "faster").
paired() {
  local count="$1" places="$2" i
  for ((i = 0; i < count; i++)); do
    echo "$(measure_a) $(measure_b)"
  done >"$work/pairs"
  printf '%s | %s | ' "$(awk '{print $1}' "$work/pairs" | spread "$places")" \
    "$(awk '{print $2}' "$work/pairs" | spread "$places")"
  if [[ "${3:-}" == faster ]]; then
    printf '%s x faster' "$(awk '{print ($1 > 0) ? $2 / $1 : 0}' "$work/pairs" | spread 1)"
  else
    printf '%s x' "$(awk '{print ($2 > 0) ? $1 / $2 : 0}' "$work/pairs" | spread 2)"
  fi
}

grouped() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }

echo "| measurement | strategy_batch (min / median / max) | reference (min / median / max) | ratio (min / median / max) |"
echo "|---|---:|---:|---:|"

# The small batch writes its eight real files into a fresh folder, as a
# user's batch does.
cp "$root/examples/cases.txt" small.in
fresh() { rm -rf "$1" && mkdir "$1" && sync; }
small_wall() { measure_a() { fresh small && timed -i small.in -C small "$tool" && last 1; }
  measure_b() { fresh small && timed -i small.in -C small "$stdio" && last 1; }; }
small_cpu() { measure_a() { fresh small && timed -i small.in -C small "$tool" && last 2; }
  measure_b() { fresh small && timed -i small.in -C small "$stdio" && last 2; }; }
small_wall
echo "| wall ms, small batch examples/cases.txt, real files (reference: C stdio) | $(paired $((runs * 10)) 2) its time |"
small_cpu
echo "| CPU ms, the same (reference: C stdio) | $(paired $((runs * 10)) 2) its cost |"

# Linear against pure per card at the same N: the pure strategy writes the
# same lines without the numbers. Each side takes off the CPU time of a
# batch of one card per case, run just before it, which is the cost of
# starting the process and opening the files.
to_dev_null null
cases_input 1 >tiny.in
cpu_ns_per_card() {
  local tiny run
  tiny="$(timed -i tiny.in -C null "$tool" && last 2)"
  run="$(timed -i "$1" -C null "$tool" && last 2)"
  awk -v t="$tiny" -v r="$run" -v n="$2" 'BEGIN {print (r - t) * 1e6 / n}'
}
card_counts=(1000000)
[[ -n "$quick" ]] || card_counts=(100000 1000000 10000000)
for cards in "${card_counts[@]}"; do
  cases_input "$cards" 1 2 3 4 6 7 8 >linear_cards.in
  cases_input "$cards" 5 >pure_cards.in
  measure_a() { cpu_ns_per_card linear_cards.in $((7 * cards)); }
  measure_b() { cpu_ns_per_card pure_cards.in "$cards"; }
  echo "| CPU ns per card, linear in 7 cases of N = $(grouped "$cards") (reference: pure, the same N) | $(paired "$runs" 1) its cost |"
done

# One real file in case 1 (linear) or 5 (pure), the other cases one card
# each, into a fresh folder; the floor writes the same eight files by the
# plan made from the tool's own, and dd copies the large one.
real_file() {
  local strategy="$1" case="$2" cards="$3" size
  cases_input "$cards" "$case" >file.in
  fresh source && timed -i file.in -C source "$tool"
  "$floor" --plan source/poker.0?.out >plan
  size="$(stat -c %s "source/poker.0$case.out")"
  measure_a() { fresh run && timed -i file.in -C run "$tool" && last 1; }
  measure_b() { fresh floor && timed -C floor "$floor" ../plan && last 1; }
  echo "| wall ms, one real $strategy file of $(grouped "$cards") cards, $((size / 1000000)) MB (reference: write floor) | $(paired "$runs" 1) the floor |"
  measure_b() { rm -f copy.out && sync && timed dd "if=source/poker.0$case.out" of=copy.out bs=128K status=none && last 1; }
  echo "| wall ms, the same (reference: dd bs=128K copying it) | $(paired "$runs" 1) the copy |"
  rm -rf run floor source copy.out
  sync
}
real_file linear 1 1000000
real_file pure 5 1000000
[[ -n "$quick" ]] || real_file linear 1 3000000

# The plain iostream batch, which takes seconds a run.
if [[ -z "$quick" ]]; then
  cases_input 10000000 1 >large.in
  cases_input 2000000 1 >large_iostream.in
  measure_a() { timed -i large.in -C null "$tool" && last 2 0.1; }
  measure_b() { timed -i large_iostream.in -C null "$iostream" && last 2 0.5; }
  echo "| CPU ns per card, linear, N = 10^7 in case 1 (reference: iostream, N = 2 * 10^6) | $(paired "$runs" 1 faster) |"
  cases_input 2000000 1 2 3 4 6 7 8 >linear.in
  measure_a() { timed -i linear.in -C null "$tool" && last 2; }
  measure_b() { timed -i linear.in -C null "$iostream" && last 2; }
  echo "| CPU ms, linear, 7 x 2,000,000 cards (reference: iostream; 3 pairs) | $(paired 3 0 faster) |"
  cases_input 5000000 5 >pure.in
  measure_a() { timed -i pure.in -C null "$tool" && last 2; }
  measure_b() { timed -i pure.in -C null "$iostream" && last 2; }
  echo "| CPU ms, pure, 5,000,000 cards (reference: iostream) | $(paired "$runs" 0 faster) |"
fi

# Peak memory, every case at N cards; the batches of seconds a run are
# run three times.
memory_counts=(10 3000000)
[[ -n "$quick" ]] || memory_counts=(10 3000000 30000000 100000000)
for count in "${memory_counts[@]}"; do
  cases_input "$count" 1 2 3 4 5 6 7 8 >memory.in
  repeats="$runs"
  ((count <= 3000000)) || repeats=3
  for ((i = 0; i < repeats; i++)); do timed -i memory.in -C null "$tool" && last 3; done >"$work/peaks"
  rss="$(spread 0 <"$work/peaks")"
  echo "| peak RSS KiB, N = $(grouped "$count") in every case ($repeats runs) | $rss | | |"
done
