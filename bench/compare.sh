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
#   - the write floor's fixed cost, with an empty plan, against the tool's
#     batch of one card per case;
#   - one real file, linear and pure, on the work folder's file system and
#     on tmpfs (/dev/shm): wall time against the write floor (write_floor:
#     the same files in the tool's pieces from a buffer of the tool's size
#     in cache, through a file stream), against dd copying the same bytes,
#     and against the plain batch on std::to_chars (baseline_strategy_batch_
#     to_chars);
#   - eight real files of 10^6 cards, against the write floor writing the
#     same eight files in the tool's pieces;
#   - with --previous COMMIT, the tool of that commit, built here by its
#     example preset, against this one: the real files above, eight cases of
#     10^6 cards, the one-card batch and peak memory;
#   - without --quick, those eight files copied by dd in pieces of 1 MiB,
#     which start at a page of the file, against pieces that do not;
#   - peak resident memory, every case at N cards, into /dev/null;
#   - and, without --quick, the plain iostream batch (baseline_strategy_batch)
#     for large linear and pure batches, and more card counts.
# PAUSE (default 0.2) sets the seconds of the pause before each timed run.
# Every batch that is timed beside the tool (C stdio, std::to_chars,
# iostream and the previous tool) is first run on the same input and its
# files compared byte for byte with the tool's; one that differs stops the
# script. Where the kernel reports free pages to the host (page_reporting),
# each row ends with the memory it reported during each side's runs, and
# each side's slow runs, those over 1.5 times its median, are counted.
# Usage: bench/compare.sh [--quick] [--previous COMMIT] [build folder]
# (and bench/compare.sh --same-bytes, the byte check alone: see below)
# (default build folder: build/bench). --quick skips every run that takes
# more than a few seconds, the iostream references among them. RUNS sets
# the number of pairs (default 11); the
# small batch takes ten times as many. The work folder is made under TMPDIR
# (default /tmp): its file system is that of the real files, and the first
# line of the output names it, with the cores. A timed run that fails stops
# the script, with status 1, before its row: no figure comes from a failed
# run. The part of a card that spelling costs is bench/instructions.sh's
# linear against pure card, which repeats to the instruction.
set -euo pipefail
shopt -s inherit_errexit

# Fails unless the batch program $2 writes, for the input file $1, the
# files that the tool writes, byte for byte.
same_bytes() {
  local input="$1" program="$2"
  rm -rf same-tool same-other && mkdir same-tool same-other
  (cd same-tool && "$tool" <"../$input") && (cd same-other && "$program" <"../$input") &&
    diff -r same-tool same-other >/dev/null ||
    { echo "compare.sh: $program writes other files than the tool for $input" >&2; exit 1; }
  rm -rf same-tool same-other
}

# The byte check alone, in a folder of its own, with nothing timed:
#   bench/compare.sh --same-bytes TOOL PROGRAM INPUT
# tests/checks_test.py runs it on stand-in programs that it must refuse.
if [[ "${1:-}" == --same-bytes ]]; then
  tool="$(realpath "$2")"
  program="$(realpath "$3")"
  alone="$(mktemp -d)"
  trap 'rm -rf "$alone"' EXIT
  cp "$4" "$alone/input"
  cd "$alone"
  same_bytes input "$program"
  exit 0
fi

quick=""
previous_commit=""
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --quick) quick=1; shift ;;
    --previous) previous_commit="$2"; shift 2 ;;
    *) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/bench}" && pwd)"
tool="$build/strategy_batch"
iostream="$build/baseline_strategy_batch"
to_chars="$build/baseline_strategy_batch_to_chars"
stdio="$build/baseline_strategy_batch_stdio"
floor="$build/write_floor"
timed="$build/run_timed"
runs="${RUNS:-11}"
for binary in "$tool" "$iostream" "$to_chars" "$stdio" "$floor" "$timed"; do
  [[ -x "$binary" ]] || { echo "missing $binary: run cmake --workflow --preset bench first" >&2; exit 1; }
done

work="$(mktemp -d)"
shm="$(mktemp -d -p /dev/shm)"
trap 'rm -rf "$work" "$shm"' EXIT
cd "$work"
previous=""
if [[ -n "$previous_commit" ]]; then
  git clone -q "$root" previous-tree
  git -C previous-tree checkout -q "$previous_commit"
  cmake -S previous-tree -B previous-build -DCMAKE_BUILD_TYPE=Release -DSTRATEGY_BATCH_TESTS=OFF >/dev/null
  cmake --build previous-build --target strategy_batch -j "$(nproc)" >/dev/null
  previous="$work/previous-build/strategy_batch"
fi
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores;" \
  "work folder on $(df -T . | awk 'NR == 2 {print $2}'); $runs pairs${previous_commit:+; previous: $previous_commit}"
echo

. "$root/bench/cases_input.sh"

# Every output file of the folder $1 a link to /dev/null.
to_dev_null() {
  mkdir -p "$1"
  local case
  for case in 1 2 3 4 5 6 7 8; do ln -sf /dev/null "$1/poker.0$case.out"; done
}

# The kernel's count of the free memory it has reported to the host, in
# KiB, or nothing where it has no such count.
reporting="/sys/module/page_reporting/parameters/reported_kib"
reported_kib() { [[ -r "$reporting" ]] && cat "$reporting" || true; }

# One run of "$@" (run_timed's options first), whose "wall_ms cpu_ms
# peak_kib" go to a file and are printed after it, so that nothing runs
# beside the timed process, not even a reader of its output. A run that
# fails, or that run_timed cannot time, ends the script.
timed() {
  # The same pause before every timed run, after its outputs are deleted,
  # so that what the kernel does after a deletion meets both sides alike.
  sleep "${PAUSE:-0.2}"
  if ! "$timed" "$@" >"$work/timed"; then
    echo "compare.sh: a timed run failed: $*" >&2
    exit 1
  fi
  cat "$work/timed"
}

# Minimum, median and maximum of the numbers on standard input.
spread() {
  sort -g | awk -v d="$1" '{v[NR] = $1}
    END {printf "%.*f / %.*f / %.*f", d, v[1], d, v[int((NR + 1) / 2)], d, v[NR]}'
}

# Runs "measure_a" and "measure_b" in turn $1 times; each prints the fields
# of one timed run, and every field of both is kept, a pair a line. The
# memory that the kernel reported to the host during each run goes to
# $work/reported, a pair a line.
pairs() {
  local count="$1" i a b r0 r1 r2
  : >"$work/reported"
  for ((i = 0; i < count; i++)); do
    r0="$(reported_kib)"
    a="$(measure_a)"
    r1="$(reported_kib)"
    b="$(measure_b)"
    r2="$(reported_kib)"
    echo "$a $b"
    [[ -z "$r0" ]] || echo "$((r1 - r0)) $((r2 - r1))" >>"$work/reported"
  done >"$work/pairs"
}

# The last column of a row, from the last pairs: the slow runs of each
# side, over 1.5 times its median wall time, and where the kernel reports
# free pages, the MiB it reported during each side's runs.
slow_and_reported() {
  local side slow=()
  for side in 1 4; do
    slow+=("$(awk -v f="$side" '{print $f}' "$work/pairs" | sort -g |
      awk '{v[NR] = $1} END {m = v[int((NR + 1) / 2)]; n = 0; for (i in v) if (v[i] > 1.5 * m) n++; print n}')")
  done
  printf '%s / %s' "${slow[0]}" "${slow[1]}"
  if [[ -s "$work/reported" ]]; then
    printf '; reported %s / %s MiB' "$(awk '{s += $1} END {printf "%.0f", s / 1024}' "$work/reported")" \
      "$(awk '{s += $2} END {printf "%.0f", s / 1024}' "$work/reported")"
  fi
}

# From the last pairs, field $1 (1 wall ms, 2 CPU ms, 3 peak KiB) of A and
# of B, times $3 and $4 when given, with $2 decimals: the spread of A, of B
# and of A/B, then "x", or with $5 "faster" the spread of B/A and
# "x faster".
row() {
  local field="$1" places="$2" scale_a="${3:-1}" scale_b="${4:-1}"
  awk -v f="$field" -v a="$scale_a" -v b="$scale_b" '{print $f * a, $(f + 3) * b}' \
    "$work/pairs" >"$work/fields"
  printf '%s | %s | ' "$(awk '{print $1}' "$work/fields" | spread "$places")" \
    "$(awk '{print $2}' "$work/fields" | spread "$places")"
  if [[ "${5:-}" == faster ]]; then
    printf '%s x faster' "$(awk '{print ($1 > 0) ? $2 / $1 : 0}' "$work/fields" | spread 1)"
  else
    printf '%s x' "$(awk '{print ($2 > 0) ? $1 / $2 : 0}' "$work/fields" | spread 2)"
  fi
}

grouped() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }

echo "| measurement | strategy_batch (min / median / max) | reference (min / median / max) | ratio (min / median / max) | slow runs, A / B; reported MiB, A / B |"
echo "|---|---:|---:|---:|---|"

# The small batch writes its eight real files into a fresh folder, as a
# user's batch does.
cp "$root/examples/cases.txt" small.in
same_bytes small.in "$stdio"
# The folder $1 emptied and its dirty pages written back, outside the
# timing.
fresh() { rm -rf "$1" && mkdir "$1" && sync; }
measure_a() { fresh small && timed -i small.in -C small "$tool"; }
measure_b() { fresh small && timed -i small.in -C small "$stdio"; }
pairs $((runs * 10))
echo "| wall ms, small batch examples/cases.txt, real files (reference: C stdio) | $(row 1 2) its time | $(slow_and_reported) |"
echo "| CPU ms, the same (reference: C stdio) | $(row 2 2) its cost | $(slow_and_reported) |"

# The floor's fixed cost: its start, its buffer made and filled, and no
# file; beside it the tool's batch of one card per case.
to_dev_null null
cases_input 1 >tiny.in
: >empty.plan
measure_a() { fresh small && timed -i tiny.in -C small "$tool"; }
measure_b() { timed -C null "$floor" ../empty.plan; }
pairs $((runs * 10))
echo "| wall ms, one card per case, real files (reference: write floor, empty plan) | $(row 1 2) its time | $(slow_and_reported) |"
echo "| CPU ms, the same (reference: write floor, empty plan) | $(row 2 2) its cost | $(slow_and_reported) |"
if [[ -n "$previous" ]]; then
  same_bytes tiny.in "$previous"
  measure_b() { fresh small && timed -i tiny.in -C small "$previous"; }
  pairs $((runs * 10))
  echo "| wall ms, one card per case, real files (reference: previous tool) | $(row 1 2) its time | $(slow_and_reported) |"
fi

# One real file in case 1 (linear) or 5 (pure), the other cases one card
# each, into a fresh folder; the floor writes the same eight files by the
# plan made from the tool's own, and dd copies the large one.
# $4 is the folder the files go to, on the file system that $5 names.
real_file() {
  local strategy="$1" case="$2" cards="$3" at="$4" system="$5" size
  cases_input "$cards" "$case" >file.in
  fresh source && timed -i file.in -C source "$tool" >/dev/null
  "$floor" --plan source/poker.0?.out >plan
  size="$(stat -c %s "source/poker.0$case.out")"
  local what="one real $strategy file of $(grouped "$cards") cards, $((size / 1000000)) MB, on $system"
  measure_a() { fresh "$at/run" && timed -i file.in -C "$at/run" "$tool"; }
  measure_b() { fresh "$at/floor" && timed -C "$at/floor" "$floor" "$work/plan"; }
  pairs "$runs"
  echo "| wall ms, $what (reference: write floor) | $(row 1 1) the floor | $(slow_and_reported) |"
  if [[ -n "$previous" ]]; then
    same_bytes file.in "$previous"
    measure_b() { fresh "$at/run" && timed -i file.in -C "$at/run" "$previous"; }
    pairs "$((runs < 21 ? 21 : runs))"
    echo "| wall ms, the same (reference: previous tool; $((runs < 21 ? 21 : runs)) pairs) | $(row 1 1) the previous | $(slow_and_reported) |"
  fi
  if [[ "$at" == "$work" ]]; then
    same_bytes file.in "$to_chars"
    measure_b() { fresh "$at/run" && timed -i file.in -C "$at/run" "$to_chars"; }
    pairs "$runs"
    echo "| wall ms, the same (reference: plain batch on std::to_chars, same bytes) | $(row 1 1 1 1 faster) | $(slow_and_reported) |"
    measure_b() { rm -f copy.out && sync && timed dd "if=source/poker.0$case.out" of=copy.out bs=128K status=none; }
    pairs "$runs"
    echo "| wall ms, the same (reference: dd bs=128K copying it) | $(row 1 1) the copy | $(slow_and_reported) |"
  fi
  rm -rf "$at/run" "$at/floor" source copy.out
  sync
}
filesystem="$(df -T . | awk 'NR == 2 {print $2}')"
real_file linear 1 1000000 "$work" "$filesystem"
real_file pure 5 1000000 "$work" "$filesystem"
real_file linear 1 1000000 "$shm" tmpfs
real_file pure 5 1000000 "$shm" tmpfs
[[ -n "$quick" ]] || real_file linear 1 3000000 "$work" "$filesystem"

# Eight real files of a million cards, against the floor that writes the
# same eight files in the tool's pieces, then against the previous tool.
cases_input 1000000 1 2 3 4 5 6 7 8 >eight.in
fresh source && timed -i eight.in -C source "$tool" >/dev/null
"$floor" --plan source/poker.0?.out >eight.plan
rm -rf source
measure_a() { fresh run && timed -i eight.in -C run "$tool"; }
measure_b() { fresh floor && timed -C floor "$floor" "$work/eight.plan"; }
pairs "$runs"
echo "| wall ms, eight real files of 1,000,000 cards, on $filesystem (reference: write floor) | $(row 1 1) the floor | $(slow_and_reported) |"
echo "| CPU ms, the same (reference: write floor) | $(row 2 1) the floor | $(slow_and_reported) |"
rm -rf run floor
if [[ -n "$previous" ]]; then
  same_bytes eight.in "$previous"
  measure_a() { fresh run && timed -i eight.in -C run "$tool"; }
  measure_b() { fresh run && timed -i eight.in -C run "$previous"; }
  pairs "$runs"
  echo "| wall ms, eight real files of 1,000,000 cards, on $filesystem (reference: previous tool) | $(row 1 0) the previous | $(slow_and_reported) |"
  echo "| CPU ms, the same (reference: previous tool) | $(row 2 0) the previous | $(slow_and_reported) |"
  rm -rf run
fi

# The same eight files copied by dd in whole pieces of 1 MiB, against
# pieces of 1,048,600 bytes, which start inside a page: how the file system
# and the machine take writes that start at a page, apart from the tool.
if [[ -z "$quick" ]]; then
  cases_input 1000000 1 2 3 4 5 6 7 8 >eight.in
  fresh source && timed -i eight.in -C source "$tool" >/dev/null
  copy_all='for f in source/poker.0?.out; do dd "if=$f" "of=copies/${f#source/}" "bs=$0" iflag=fullblock status=none; done'
  measure_a() { fresh copies && timed bash -c "$copy_all" 1M; }
  measure_b() { fresh copies && timed bash -c "$copy_all" 1048600; }
  pairs "$runs"
  echo "| wall ms, the eight files copied by dd bs=1M, on $filesystem (reference: dd bs=1048600) | $(row 1 0) | $(slow_and_reported) |"
  echo "| CPU ms, the same (reference: dd bs=1048600) | $(row 2 0) | $(slow_and_reported) |"
  rm -rf source copies
fi

# The plain iostream batch, which takes seconds a run.
if [[ -z "$quick" ]]; then
  cases_input 10000000 1 >large.in
  cases_input 2000000 1 >large_iostream.in
  same_bytes large_iostream.in "$iostream"
  measure_a() { timed -i large.in -C null "$tool"; }
  measure_b() { timed -i large_iostream.in -C null "$iostream"; }
  pairs "$runs"
  echo "| CPU ns per card, linear, N = 10^7 in case 1 (reference: iostream, N = 2 * 10^6) | $(row 2 1 0.1 0.5 faster) | $(slow_and_reported) |"
  cases_input 2000000 1 2 3 4 6 7 8 >linear.in
  same_bytes linear.in "$iostream"
  measure_a() { timed -i linear.in -C null "$tool"; }
  measure_b() { timed -i linear.in -C null "$iostream"; }
  pairs 3
  echo "| CPU ms, linear, 7 x 2,000,000 cards (reference: iostream; 3 pairs) | $(row 2 0 1 1 faster) | $(slow_and_reported) |"
  cases_input 5000000 5 >pure.in
  same_bytes pure.in "$iostream"
  measure_a() { timed -i pure.in -C null "$tool"; }
  measure_b() { timed -i pure.in -C null "$iostream"; }
  pairs "$runs"
  echo "| CPU ms, pure, 5,000,000 cards (reference: iostream) | $(row 2 0 1 1 faster) | $(slow_and_reported) |"
fi

# Peak memory, every case at N cards, against the previous tool when there
# is one; the batches of seconds a run are run three times.
memory_counts=(10 10000 3000000)
[[ -n "$quick" ]] || memory_counts=(10 10000 3000000 30000000 100000000)
for count in "${memory_counts[@]}"; do
  cases_input "$count" 1 2 3 4 5 6 7 8 >memory.in
  repeats="$runs"
  ((count <= 3000000)) || repeats=3
  if [[ -n "$previous" ]] && ((count <= 3000000)); then
    measure_a() { timed -i memory.in -C null "$tool"; }
    measure_b() { timed -i memory.in -C null "$previous"; }
    pairs "$repeats"
    echo "| peak RSS KiB, N = $(grouped "$count") in every case (reference: previous tool) | $(row 3 0) | $(slow_and_reported) |"
    continue
  fi
  for ((i = 0; i < repeats; i++)); do
    peak="$(timed -i memory.in -C null "$tool")"
    echo "${peak##* }"
  done >"$work/peaks"
  rss="$(spread 0 <"$work/peaks")"
  echo "| peak RSS KiB, N = $(grouped "$count") in every case ($repeats runs) | $rss | | | |"
done
