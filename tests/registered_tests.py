#!/usr/bin/env python3
"""Holds what a build registers to what the source tree holds, minus the
rows of tests/left_out.txt for the build's preset and for what its machine
lacks. Every test names, in its CTest labels, the files it runs (several
in one label separated by commas).

    registered_tests.py --ctest CTEST --build DIR --preset NAME
                        [--without WHAT ...]

On disk are every *_test.cpp, *_test.py and .t file under tests/, every
executable script there, and every document whose blocks a runner runs:
the README or a docs/*.md with a ```console block, a manual page with an
.EX or .nf block, a guide with cmd.exe sessions. Fails, naming each, when
such a file is not registered and no row leaves it out, when a row leaves
out a file or a test that the build still registers, when a row's single
test is registered nowhere that the row does not reach, and when a row
names nothing. Without a preset there is no row to hold the build to: it
says so and exits 77, which CTest counts as skipped."""
import argparse
import fnmatch
import glob
import json
import os
import stat
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
TABLE = os.path.join(HERE, "left_out.txt")
SKIPPED = 77
sys.path.insert(0, os.path.join(HERE, "cli"))
import transcripts  # noqa: E402  the documents' blocks, as the runner reads them


def read_rows(path):
    """Each row as (line, the presets or ("without", what), pattern)."""
    rows = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = [field.strip() for field in line.split("|")]
        if len(fields) != 3 or not all(fields):
            sys.exit(f"{path}:{number}: a row is where | what | why")
        rows.append((number, fields[0].split(), fields[1]))
    return rows


def is_test_name(pattern):
    return not glob.glob(os.path.join(SOURCE, pattern))


def runs_blocks(path):
    """Whether a runner runs blocks of this document."""
    problems = transcripts.Problems()
    if path.endswith(".txt"):
        return bool(transcripts.guide_sessions(path, problems))
    if transcripts.is_roff(path):
        return bool(transcripts.roff_blocks(path, problems))
    return any(info == "console" for _, info, _, _ in transcripts.markdown_blocks(path, problems))


def on_disk():
    """The files of the tree that some test must run, relative to its top."""
    found = set()
    for pattern in ("tests/**/*_test.cpp", "tests/**/*_test.py", "tests/**/*.t", "tests/**/*"):
        for path in glob.glob(os.path.join(SOURCE, pattern), recursive=True):
            executable = os.path.isfile(path) and os.stat(path).st_mode & stat.S_IXUSR
            if pattern != "tests/**/*" or executable:
                found.add(os.path.relpath(path, SOURCE))
    for pattern in ("README.md", "docs/*.md", "docs/*.txt", "man/*.1.in"):
        for path in glob.glob(os.path.join(SOURCE, pattern)):
            if runs_blocks(path):
                found.add(os.path.relpath(path, SOURCE))
    return found


def registered(ctest, build):
    """Each registered test's name, with the files that its labels name."""
    shown = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                           capture_output=True, text=True).stdout
    tests = {}
    for test in json.loads(shown)["tests"]:
        labels = [p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"]
        # A label may name several files, separated by commas.
        tests[test["name"]] = {file for label in labels[0] for file in label.split(",")} \
            if labels else set()
    return tests


def problems_of(rows, files, tests, preset, lacks):
    def applies(where):
        return preset in where or (where[0] == "without" and " ".join(where[1:]) in lacks)

    problems = []
    run = set().union(*tests.values()) if tests else set()
    for number, where, pattern in rows:
        if is_test_name(pattern):
            names = [name for name in tests if fnmatch.fnmatchcase(name, pattern)]
            if applies(where) and names:
                problems.append(f"left_out.txt:{number} leaves out {pattern} here, and the build "
                                f"registers {names[0]}")
    for pattern in sorted({pattern for _, _, pattern in rows if is_test_name(pattern)}):
        reached = any(applies(where) for _, where, p in rows if p == pattern)
        if not reached and not any(fnmatch.fnmatchcase(name, pattern) for name in tests):
            problems.append(f"{pattern}: no row of left_out.txt leaves it out here, and the build "
                            "registers no such test")
    for file in sorted(files | run):
        leaving = [number for number, where, pattern in rows
                   if not is_test_name(pattern) and fnmatch.fnmatchcase(file, pattern)
                   and applies(where)]
        if leaving and file in run:
            problems.append(f"left_out.txt:{leaving[0]} leaves out {file} here, and the build "
                            "registers a test that runs it")
        elif not leaving and file not in run:
            problems.append(f"{file}: no test of this build runs it, and no row of left_out.txt "
                            "leaves it out here")
        elif file not in files and not os.path.exists(os.path.join(SOURCE, file)):
            problems.append(f"{file}: a test runs it, and the tree has no such file")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ctest", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--preset", default="")
    parser.add_argument("--without", action="append", default=[])
    args = parser.parse_args()
    if not args.preset:
        print("skipped: a build configured without a preset has no rows of "
              "tests/left_out.txt to be held to")
        sys.exit(SKIPPED)
    problems = problems_of(read_rows(TABLE), on_disk(), registered(args.ctest, args.build),
                           args.preset, set(args.without))
    if problems:
        print("\n".join(problems))
        sys.exit(f"registered_tests: {len(problems)} disagreements between what the {args.preset} "
                 "build registers and tests/left_out.txt")
    print(f"registered_tests: the {args.preset} build registers every test file of the tree but "
          "those that left_out.txt leaves out")


if __name__ == "__main__":
    main()
