#!/usr/bin/env python3
"""The sizes and SHA-256 sums that PinnedFiles pins, computed from the rules
of the game alone, with none of the tool's code or tables:

    tests/pinned_sums.py

prints, for each batch below, the rows of kPinnedBatches in
strategy_batch_test.cpp. Python's float is binary64 and its "%g" rounds
exactly, as C's does; the files are those with line feeds."""
import hashlib
import re

BATCHES = [
    ("example", "3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 0 0 0 -1 0 0 12 0 0\n"),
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


def card_counts(text):
    """The card count of each case: 24 reads of a 32-bit integer, each
    skipping white space and taking a sign and digits. A read that finds no
    number gives 0, one out of range the nearest bound, and after either, and
    at the end of the input, every later read keeps its integer."""
    number = re.compile(r"\s*([+-]?\d+)")
    at, failed, values, counts = 0, False, [0, 0, 0], []
    for case in range(8):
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
    return "\n".join(lines)


def main():
    for name, text in BATCHES:
        print(f"{name}: {text!r}")
        for index, count in enumerate(card_counts(text)):
            data = strategy_file(count, LINEAR_CASES[index]).encode()
            print(f"  {{{len(data)}, \"{hashlib.sha256(data).hexdigest()}\"}},")


if __name__ == "__main__":
    main()
