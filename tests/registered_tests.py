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
out a file or a test that the build still registers, and when a row's
single test is registered nowhere that the row does not reach. In every
preset it fails for a row that names nothing: a row's "what" is a file or a
glob of files of the tree, or, after "test ", a glob of tests that the tree
defines (a TEST of tests/*.cpp, a name that tests/CMakeLists.txt gives, a
transcript of a file of the tree). Without a preset there is no row to hold
the build to: it says so and exits 77, which CTest counts as skipped.

The judging is problems_of, on rows, files and tests held in memory;
checks_test.py gives it the faults it must find."""
import argparse
import fnmatch
import glob
import json
import os
import re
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
    """Each row as (line, the presets or ("without", what), kind, pattern),
    the kind "test" for a pattern of test names, else "file"."""
    rows = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = [field.strip() for field in line.split("|")]
        if len(fields) != 3 or not all(fields):
            sys.exit(f"{path}:{number}: a row is where | what | why")
        kind, pattern = ("test", fields[1][5:].strip()) if fields[1].startswith("test ") \
            else ("file", fields[1])
        rows.append((number, fields[0].split(), kind, pattern))
    return rows


def tree_files(source):
    """Every file of the tree, relative to its top, but the build folders'."""
    found = set()
    for folder, subfolders, names in os.walk(source):
        subfolders[:] = [name for name in subfolders
                         if not (folder == source and name in ("build", ".git"))]
        found.update(os.path.relpath(os.path.join(folder, name), source) for name in names)
    return found


def defined_tests(source, files):
    """The names of the tests that the tree defines: Suite.Name for each
    TEST of tests/*.cpp, each name that tests/CMakeLists.txt gives a test,
    and transcript:FILE (and FILE (LOCALE), for each locale it names) for
    each document and .t file among `files`."""
    names = set()
    for path in glob.glob(os.path.join(source, "tests", "*.cpp")):
        text = open(path, encoding="utf-8").read()
        names.update(f"{suite}.{name}" for suite, name in
                     re.findall(r"\bTEST(?:_F|_P)?\((\w+), (\w+)\)", text))
    cmake = open(os.path.join(source, "tests", "CMakeLists.txt"), encoding="utf-8").read()
    names.update(re.findall(r"\badd_test\(NAME (\w+)", cmake))
    names.update(re.findall(r"\badd_script_test\((\w+)", cmake))
    locales = set(re.findall(r"\b[a-z][a-z]_[A-Z][A-Z]\.UTF-8\b", cmake))
    for file in files:
        names.add(f"transcript:{file}")
        names.update(f"transcript:{file} ({locale})" for locale in locales)
    return names


def runs_blocks(path):
    """Whether a runner runs blocks of this document."""
    problems = transcripts.Problems()
    if path.endswith(".txt"):
        return bool(transcripts.guide_sessions(path, problems))
    if transcripts.is_roff(path):
        return bool(transcripts.roff_blocks(path, problems))
    return any(info == "console" for _, info, _, _ in transcripts.markdown_blocks(path, problems))


def on_disk(source):
    """The files of the tree that some test must run, relative to its top."""
    found = set()
    for pattern in ("tests/**/*_test.cpp", "tests/**/*_test.py", "tests/**/*.t", "tests/**/*"):
        for path in glob.glob(os.path.join(source, pattern), recursive=True):
            executable = os.path.isfile(path) and os.stat(path).st_mode & stat.S_IXUSR
            if pattern != "tests/**/*" or executable:
                found.add(os.path.relpath(path, source))
    for pattern in ("README.md", "docs/*.md", "docs/*.txt", "man/*.1.in"):
        for path in glob.glob(os.path.join(source, pattern)):
            if runs_blocks(path):
                found.add(os.path.relpath(path, source))
    return found


def registered(ctest, build):
    """Each registered test's name, with the files that its labels name."""
    return tests_of(subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                                   check=True, capture_output=True, text=True).stdout)


def tests_of(shown):
    """The tests of CTest's JSON listing, each with the files its labels name."""
    tests = {}
    for test in json.loads(shown)["tests"]:
        labels = [p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"]
        # A label may name several files, separated by commas.
        tests[test["name"]] = {file for label in labels[0] for file in label.split(",")} \
            if labels else set()
    return tests


def problems_of(rows, files, tests, preset, lacks, tree, defined):
    """What disagrees, for the preset and what its machine lacks: `rows` as
    read_rows reads them, `files` the files that some test must run,
    `tests` each registered test with the files it runs, `tree` every file
    of the tree and `defined` every test name that the tree defines."""
    def applies(where):
        return preset in where or (where[0] == "without" and " ".join(where[1:]) in lacks)

    problems = []
    run = set().union(*tests.values()) if tests else set()
    for number, where, kind, pattern in rows:
        named = tree if kind == "file" else defined
        if not any(fnmatch.fnmatchcase(name, pattern) for name in named):
            what = "file of the tree" if kind == "file" else "test that the tree defines"
            problems.append(f"left_out.txt:{number}: {pattern} names no {what}")
        if kind == "test":
            names = [name for name in tests if fnmatch.fnmatchcase(name, pattern)]
            if applies(where) and names:
                problems.append(f"left_out.txt:{number} leaves out {pattern} here, and the build "
                                f"registers {names[0]}")
    for pattern in sorted({pattern for _, _, kind, pattern in rows if kind == "test"}):
        reached = any(applies(where) for _, where, _, p in rows if p == pattern)
        if not reached and not any(fnmatch.fnmatchcase(name, pattern) for name in tests):
            problems.append(f"{pattern}: no row of left_out.txt leaves it out here, and the build "
                            "registers no such test")
    for file in sorted(files | run):
        leaving = [number for number, where, kind, pattern in rows
                   if kind == "file" and fnmatch.fnmatchcase(file, pattern) and applies(where)]
        if leaving and file in run:
            problems.append(f"left_out.txt:{leaving[0]} leaves out {file} here, and the build "
                            "registers a test that runs it")
        elif not leaving and file not in run:
            problems.append(f"{file}: no test of this build runs it, and no row of left_out.txt "
                            "leaves it out here")
        elif file not in files and file not in tree:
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
    tree = tree_files(SOURCE)
    problems = problems_of(read_rows(TABLE), on_disk(SOURCE), registered(args.ctest, args.build),
                           args.preset, set(args.without), tree, defined_tests(SOURCE, tree))
    if problems:
        print("\n".join(problems))
        sys.exit(f"registered_tests: {len(problems)} disagreements between what the {args.preset} "
                 "build registers and tests/left_out.txt")
    print(f"registered_tests: the {args.preset} build registers every test file of the tree but "
          "those that left_out.txt leaves out")


if __name__ == "__main__":
    main()
