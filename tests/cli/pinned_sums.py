#!/usr/bin/env python3
"""The pinned files, computed from the rules of the game alone, with none of
the tool's code or tables. Python's float is binary64 and its "%g" rounds
exactly, as C's does.

    tests/cli/pinned_sums.py > tests/cli/pinned.t
        Prints the transcript that pins, for each batch below, the size and
        SHA-256 sum of every file, with line feeds.
    tests/cli/pinned_sums.py --check tests/cli/pinned.t
        Fails, with the first line that differs, when the file is not what
        this script prints: a batch added, changed or dropped here and not
        printed again.
    tests/cli/pinned_sums.py --first-difference INPUT
        In the current folder, after the tool has run on INPUT: names each
        file that is not the one the rules give, with its card count and
        its first differing line. Prints nothing when all eight are right.
        With TRANSCRIPT_LINE_END=crlf, the carriage return before each line
        feed is taken off first."""
import hashlib
import itertools
import os
import re
import sys

BATCHES = [
    ("example", "3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 0 0 0 -1 0 0 12 0 0"),
    ("one_triple_for_all", "5 7 9"),
    ("bad_token_as_second_card_count", "4 0 0 x 0 0"),
    ("one_to_four_cards", "1 0 0 2 0 0 3 0 0 4 0 0 4 0 0 3 0 0 2 0 0 1 0 0"),
    ("thousands_of_cards", "3000 0 0 2999 0 0 1234 0 0 4001 0 0 2500 0 0 1000 0 0 999 0 0 4096 0 0"),
    ("many_pure_cards", "10 0 0 10 0 0 10 0 0 10 0 0 250000 0 0 10 0 0 10 0 0 10 0 0"),
    ("large_counts_and_the_smallest",
     "1000003 0 0 77777 0 0 2 0 0 654321 0 0 300001 0 0 -2147483648 0 0 10 0 0 4 0 0"),
    ("residues_and_a_million_cards",
     "9 0 0 11 0 0 12 0 0 5 0 0 7 0 0 999999 0 0 100000 0 0 3000 0 0"),
]

LINEAR_CASES = [True, True, True, True, False, True, True, True]
SITUATIONS = [("open: check", "fold"), ("check: bet", "call"), ("bet: call", "call"),
              ("check-bet: fold", "fold")]
INT32_MIN, INT32_MAX = -2**31, 2**31 - 1

HEADER = """\
Each pinned batch's eight files, by size and SHA-256 sum of their lines with
line feeds: where text files are translated, the carriage return before each
line feed is taken off first. tests/cli/pinned_sums.py prints this file from
the game's rules alone. Below the sums, each file that differs is named with
its card count and its first differing line.

  $ . "$TRANSCRIPT_HELPERS/pinned.sh"
"""


def card_counts(text):
    """The card count of each case: 24 reads of a 32-bit integer, each
    skipping white space and taking a sign and digits. A read that finds no
    number gives 0, one out of range the nearest bound, and after either, and
    at the end of the input, every later read keeps its integer."""
    number = re.compile(r"\s*([+-]?\d+)", re.ASCII)
    at, failed, values, counts = 0, False, [0, 0, 0], []
    for _ in range(8):
        for i in range(3):
            if failed:
                continue
            match = number.match(text, at)
            if match is None:
                failed = True
                if text[at:].strip():
                    values[i] = 0
                continue
            at = match.end()
            value = int(match.group(1))
            values[i] = min(max(value, INT32_MIN), INT32_MAX)
            failed = value != values[i] or at == len(text)
        counts.append(values[0])
    return counts


def strategy_file(card_count, linear):
    """Four lines for each card 1 to N (one block of label N below 2); the
    linear strategy starts at 0.9 and 0.1 and moves each by 0.9 / (N - 1) a
    card, added up and bounded to [0, 1]."""
    step = 0.9 / (card_count - 1) if card_count >= 2 else 0.0
    fold, call = 0.9, 0.1
    labels = range(1, card_count + 1) if card_count >= 2 else [card_count]
    lines = []
    for label in labels:
        for situation, kind in SITUATIONS:
            probability = "%g" % (fold if kind == "fold" else call) if linear else ""
            lines.append(f"{label} {situation} {probability}")
        fold, call = max(fold - step, 0.0), min(call + step, 1.0)
    return "\n".join(lines).encode()


def transcript():
    out = [HEADER]
    for name, text in BATCHES:
        out.append(f"{name.replace('_', ' ').capitalize()}:\n")
        out.append(f"  $ pinned '{text}'")
        for index, count in enumerate(card_counts(text)):
            data = strategy_file(count, LINEAR_CASES[index])
            out.append(f"  {len(data)} {hashlib.sha256(data).hexdigest()} poker.0{index + 1}.out")
        out.append("")
    return "\n".join(out)


def first_difference(name, count, actual, expected):
    actual_lines, expected_lines = actual.split(b"\n"), expected.split(b"\n")
    for number, (got, wanted) in enumerate(zip(actual_lines, expected_lines), 1):
        if got != wanted:
            return f"{name} (N = {count}): line {number} is {got!r}, not {wanted!r}"
    shorter = "ends" if len(actual_lines) < len(expected_lines) else "goes on"
    number = min(len(actual_lines), len(expected_lines)) + 1
    return f"{name} (N = {count}): {shorter} at line {number}, after {len(actual)} bytes"


def check_folder(text):
    crlf = os.environ.get("TRANSCRIPT_LINE_END") == "crlf"
    for index, count in enumerate(card_counts(text)):
        name = f"poker.0{index + 1}.out"
        try:
            with open(name, "rb") as file:
                actual = file.read()
        except OSError as error:
            print(f"{name} (N = {count}): {error.strerror}")
            continue
        if crlf:
            actual = actual.replace(b"\r\n", b"\n")
        expected = strategy_file(count, LINEAR_CASES[index])
        if actual != expected:
            print(first_difference(name, count, actual, expected))


def disagreement(path, kept, printed):
    """The first line where the kept transcript `kept` differs from the
    printed one, or None: checks_test.py gives it the faults it must find."""
    for number, (got, wanted) in enumerate(
            itertools.zip_longest(kept.split("\n"), printed.split("\n")), 1):
        if got != wanted:
            return (f"{path}:{number}: {got!r}, where this script prints {wanted!r}; print "
                    "the file again: tests/cli/pinned_sums.py > tests/cli/pinned.t")
    return None


def check_transcript(path):
    problem = disagreement(path, open(path, encoding="utf-8").read(), transcript())
    if problem:
        sys.exit(problem)


def main():
    if sys.argv[1:2] == ["--first-difference"] and len(sys.argv) == 3:
        check_folder(sys.argv[2])
    elif sys.argv[1:2] == ["--check"] and len(sys.argv) == 3:
        check_transcript(sys.argv[2])
    elif len(sys.argv) == 1:
        print(transcript(), end="")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
