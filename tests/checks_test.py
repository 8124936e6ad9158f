#!/usr/bin/env python3
"""The checks that keep the suite and CI from drifting, each shown refusing
the faults it is there for: one table a check, each row a small fixture
made for it (rows, files and tests in memory, a tree of a few files, two
stand-in programs) and the words its refusal must hold, or None where the
check must take it. A check that let a planted fault through, or refused
the sound fixture, fails its row.

    checks_test.py

The checks: registered_tests.py's judging, documents_test.py's,
pinned_sums.py --check, tests/mutants/run --check, bench/compare.sh's
byte check, and .ci/run's counting checks (tests/support/ci_checks.sh).
The runner's own rules, its accept mode among them, are
tests/cli/transcripts_test.py's."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "cli"))
import documents_test  # noqa: E402
import pinned_sums  # noqa: E402
import registered_tests  # noqa: E402


def load_script(path, name):
    """A Python script without the .py ending, as a module."""
    loader = importlib.machinery.SourceFileLoader(name, path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(name, loader))
    loader.exec_module(module)
    return module


mutants_run = load_script(os.path.join(HERE, "mutants", "run"), "mutants_run")


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def judged(problems, expected):
    """None when the check judged as it must, else what went wrong."""
    got = "\n".join(problems)
    if expected is None:
        return f"refused the sound fixture:\n{got}" if got else None
    return None if expected in got else f"expected a refusal with {expected!r}, got:\n{got or '-'}"


# ---- registered_tests.py: rows, files and tests in memory -----------------

SOUND_REGISTRATION = {
    "rows": [(1, ["default"], "file", "tests/cli/windows/*.t"),
             (2, ["default"], "test", "Only.OnWindows")],
    "files": {"tests/a_test.cpp", "tests/cli/x.t", "tests/cli/windows/w.t"},
    "tests": {"A.One": {"tests/a_test.cpp"}, "transcript:tests/cli/x.t": {"tests/cli/x.t"}},
    "tree": {"tests/a_test.cpp", "tests/cli/x.t", "tests/cli/windows/w.t", "tests/left_out.txt"},
    "defined": {"A.One", "Only.OnWindows", "transcript:tests/cli/x.t"},
}
EVERY_PRESET = "default debug clang i686 aarch64 s390x windows".split()


def registration(**changes):
    case = {key: (value.copy() if hasattr(value, "copy") else value)
            for key, value in SOUND_REGISTRATION.items()}
    for key, change in changes.items():
        case[key] = change(case[key])
    return case


REGISTRATION_CASES = [
    ("the sound fixture", registration(), None),
    ("a transcript that no test runs", registration(files=lambda f: f | {"tests/cli/extra.t"}),
     "tests/cli/extra.t: no test of this build runs it"),
    ("a row that leaves out a file the build runs",
     registration(tests=lambda t: {**t, "transcript:tests/cli/windows/w.t": {"tests/cli/windows/w.t"}}),
     "left_out.txt:1 leaves out tests/cli/windows/w.t here"),
    ("a row that leaves out a test the build registers",
     registration(tests=lambda t: {**t, "Only.OnWindows": {"tests/a_test.cpp"}}),
     "left_out.txt:2 leaves out Only.OnWindows here, and the build registers"),
    ("a row for every preset naming a test that no source defines",
     registration(rows=lambda r: r + [(3, EVERY_PRESET, "test", "NoSuch.Test")]),
     "left_out.txt:3: NoSuch.Test names no test that the tree defines"),
    ("a row for every preset with a misspelled path",
     registration(rows=lambda r: r + [(3, EVERY_PRESET, "file", "tests/cli/windwos/*.t")]),
     "left_out.txt:3: tests/cli/windwos/*.t names no file of the tree"),
    ("a test name in a row without the test marker",
     registration(rows=lambda r: r + [(3, ["windows"], "file", "A.One")]),
     "left_out.txt:3: A.One names no file of the tree"),
    ("a misspelled path in a row of the default preset",
     registration(rows=lambda r: [(1, ["default"], "file", "tests/cli/window/*.t"), r[1]]),
     "names no file of the tree"),
    ("a single test that neither a row here nor the build reaches",
     registration(rows=lambda r: [r[0], (2, ["windows"], "test", "Only.OnWindows")]),
     "Only.OnWindows: no row of left_out.txt leaves it out here"),
    ("a label naming a file that the tree lacks",
     registration(tests=lambda t: {**t, "A.Two": {"tests/gone_test.cpp"}}),
     "tests/gone_test.cpp: a test runs it, and the tree has no such file"),
]


def registration_verdicts():
    for name, case, expected in REGISTRATION_CASES:
        problems = registered_tests.problems_of(case["rows"], case["files"], case["tests"],
                                                "default", set(), case["tree"], case["defined"])
        yield f"registered_tests: {name}", judged(problems, expected)
    # What must be run is found on disk by patterns: each kind of file, in a
    # tree of its own.
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, {"tests/cli/extra.t": "", "tests/b_test.py": "", "tests/c_test.cpp": "",
                          "tests/tool.sh": "", "tests/support/notes.txt": "",
                          "README.md": "# T\n\n```console\n$ true\n```\n", "docs/plain.md": "# P\n"})
        os.chmod(os.path.join(root, "tests/tool.sh"), 0o755)
        found = registered_tests.on_disk(root)
        wanted = {"tests/cli/extra.t", "tests/b_test.py", "tests/c_test.cpp", "tests/tool.sh",
                  "README.md"}
        yield ("registered_tests: the files that some test must run, found on disk",
               None if found == wanted else f"found {sorted(found)}, not {sorted(wanted)}")
    # The files a test runs, from CTest's listing: a label may name several.
    shown = ('{"tests": [{"name": "Guide.Runs", "properties": [{"name": "LABELS", "value": '
             '["tests/guide_test.cpp,docs/guide.txt"]}]}, {"name": "bare"}]}')
    got = registered_tests.tests_of(shown)
    wanted = {"Guide.Runs": {"tests/guide_test.cpp", "docs/guide.txt"}, "bare": set()}
    yield ("registered_tests: the files of a label that names two",
           None if got == wanted else f"read {got}, not {wanted}")


# ---- documents_test.py: a tree of a few documents ---------------------------

SOUND_DOCUMENTS = {
    "README.md": "# Tool\n\nSee [the guide](docs/guide.md#usage) and `src/main.cpp`.\n\n"
                 "```sh\ncmake --workflow --preset default\n```\n",
    "docs/guide.md": "# Guide\n\n## Usage\n\nBack to [the README](../README.md); the code is "
                     "`src/main.cpp`, tested by `Suite.Name` in `build/default/a_test`.\n",
    "docs/windows-guide.txt": "Guide\n",
    "man/strategy_batch.1.in": ".TH T 1\n",
    "CMakePresets.json": '{"configurePresets": [{"name": "default", "cacheVariables": '
                         '{"STRATEGY_BATCH_TESTS": "ON"}}]}\n',
    "src/CMakeLists.txt": "add_executable(strategy_batch main.cpp)\n",
    "src/main.cpp": "",
    "tests/CMakeLists.txt": "add_strategy_test(a_test a_test.cpp)\n",
    "tests/a_test.cpp": "TEST(Suite, Name) {}\n",
    "bench/CMakeLists.txt": "",
}


def documents(**changes):
    return {**SOUND_DOCUMENTS, **changes}


GUIDE = SOUND_DOCUMENTS["docs/guide.md"]
DOCUMENT_CASES = [
    ("the sound fixture", documents(), None),
    ("a document with no link at all",
     documents(**{"docs/guide.md": GUIDE.replace("[the README](../README.md)", "the README")}),
     "docs/guide.md: gives 0 relative links"),
    ("a document that names no path of the tree",
     documents(**{"docs/guide.md": "# Guide\n\n## Usage\n\nBack to [the README](../README.md).\n"}),
     "docs/guide.md: gives 1 relative links and 0 paths"),
    ("an anchor on a link to a document that is not Markdown",
     documents(**{"docs/guide.md": GUIDE + "\nSee [Windows](windows-guide.txt#no-such-part).\n"}),
     "no heading for windows-guide.txt#no-such-part"),
    ("an anchor that no heading gives",
     documents(**{"README.md": SOUND_DOCUMENTS["README.md"].replace("#usage", "#use")}),
     "no heading for docs/guide.md#use"),
    ("a link to a file that the tree lacks",
     documents(**{"docs/guide.md": GUIDE.replace("../README.md", "../READ.md")}),
     "../READ.md does not exist"),
    ("a source path that the tree lacks",
     documents(**{"docs/guide.md": GUIDE.replace("`src/main.cpp`", "`src/mian.cpp`")}),
     "src/mian.cpp is not in the source tree"),
    ("a test that no source defines",
     documents(**{"docs/guide.md": GUIDE.replace("Suite.Name", "Suite.Other")}),
     "no test source defines the test Suite.Other"),
    ("a build path of a preset that builds no such target",
     documents(**{"docs/guide.md": GUIDE.replace("build/default/a_test", "build/default/b_test")}),
     "build/default/b_test: no target or file of the build has that name"),
    ("a glob that matches no file of the tree",
     documents(**{"docs/guide.md": GUIDE.replace("`src/main.cpp`", "`src/other.*`")}),
     "src/other.* is not in the source tree"),
    ("a build path of a preset that does not exist",
     documents(**{"docs/guide.md": GUIDE.replace("build/default/a_test", "build/nightly/a_test")}),
     "build/nightly/a_test: no such preset"),
    ("a test binary in the build of a preset without tests",
     documents(**{"CMakePresets.json": SOUND_DOCUMENTS["CMakePresets.json"].replace('"ON"', '"OFF"')}),
     "build/default/a_test: the preset builds no tests"),
    ("a sh block that sh cannot read",
     documents(**{"README.md": SOUND_DOCUMENTS["README.md"].replace(
         "cmake --workflow", "[[ -d build ]] && cmake --workflow (")}),
     "a ```sh block that sh cannot read"),
    ("a path in the manual page that the tree lacks",
     documents(**{"man/strategy_batch.1.in": ".TH T 1\nSee examples/none.txt.\n"}),
     "examples/none.txt is not in the source tree"),
    ("a path in the Windows guide that the tree lacks",
     documents(**{"docs/windows-guide.txt": "Guide\n\nSee docs/none.md.\n"}),
     "docs/none.md is not in the source tree"),
]


def document_verdicts():
    for name, files, expected in DOCUMENT_CASES:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            yield f"documents_test: {name}", judged(documents_test.problems_in(root), expected)


# ---- pinned_sums.py --check: two transcripts in memory ----------------------

PRINTED = "One batch:\n\n  $ sums\n  100 aaa poker.01.out\n\nAnother:\n\n  $ sums\n  200 bbb poker.01.out\n"
PINNED_CASES = [
    ("the transcript as printed", PRINTED, None),
    ("one line changed", PRINTED.replace("100 aaa", "100 aab"), "pinned.t:4: '  100 aab"),
    ("its last batch gone", PRINTED[:PRINTED.index("\nAnother")],
     "pinned.t:6: None, where this script prints 'Another:'"),
    ("a line added", PRINTED + "  300 ccc poker.02.out\n", "pinned.t:10: '  300 ccc"),
]


def pinned_verdicts():
    for name, kept, expected in PINNED_CASES:
        problem = pinned_sums.disagreement("pinned.t", kept, PRINTED)
        yield f"pinned_sums --check: {name}", judged([problem] if problem else [], expected)


# ---- tests/mutants/run --check: slips against a tree of one file ------------

MUTANT_CASES = [
    ("a slip whose text stands once", "int first = 1;", None),
    ("a slip whose text is gone", "int third = 1;", "its text stands 0 times in src/a.cpp"),
    ("a slip whose text stands twice", " = 1;", "its text stands 2 times in src/a.cpp"),
]


def mutant_verdicts():
    # A slip without the text it puts in stops the listing at once.
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, {"mutants.txt": "name: half a slip\nfile: src/a.cpp\nfrom: int first\n"})
        try:
            mutants_run.read_mutants(os.path.join(root, "mutants.txt"))
            said = []
        except SystemExit as stop:
            said = [str(stop)]
        yield "mutants --check: a slip without its to:", judged(said, "half a slip: no to")
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, {"src/a.cpp": "int first = 1;\nint second = 1;\n"})
        for name, text, expected in MUTANT_CASES:
            slip = {"name": name, "file": "src/a.cpp", "from": text, "to": "x"}
            yield f"mutants --check: {name}", judged(mutants_run.stale_slips(root, [slip]),
                                                     expected)


# ---- bench/compare.sh's byte check: stand-in programs -----------------------

# A batch program that writes a line ending in a space into each file it
# is given, from the card count of its input.
STAND_IN = '#!/bin/sh\nread count rest\nfor case in {cases}; do\n' \
           '  printf "%s open: check{space}" "$count" >poker.0$case.out\ndone\n'
SAME = STAND_IN.format(cases="1 2 3 4 5 6 7 8", space=" ")
BYTE_CASES = [
    ("the same files", SAME, None),
    ("the space ending each pure line dropped", STAND_IN.format(cases="1 2 3 4 5 6 7 8", space=""),
     "writes other files than the tool"),
    ("a file missing", STAND_IN.format(cases="1 2 3 4 5 6 7", space=" "),
     "writes other files than the tool"),
    ("a program that fails after writing the same files", SAME + "exit 1\n",
     "writes other files than the tool"),
]


def byte_verdicts():
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, {"tool": SAME, "input": "3 0 0\n"})
        os.chmod(os.path.join(root, "tool"), 0o755)
        for number, (name, program, expected) in enumerate(BYTE_CASES):
            other = os.path.join(root, f"other{number}")
            write_tree(root, {f"other{number}": program})
            os.chmod(other, 0o755)
            run = subprocess.run(["bash", os.path.join(SOURCE, "bench", "compare.sh"), "--same-bytes",
                                  os.path.join(root, "tool"), other, os.path.join(root, "input")],
                                 capture_output=True, text=True)
            said = [run.stderr.strip() or f"status {run.returncode}"] if run.returncode else []
            yield f"compare.sh --same-bytes: {name}", judged(said, expected)


# ---- .ci/run's counting checks: files in a folder ---------------------------

CI_CASES = [
    ("check_two_commands", "the Quick start's two commands", "cmake one\ncmake two\n", None),
    ("check_two_commands", "one command", "cmake one\n", "has 1 commands, not two"),
    ("check_two_commands", "three commands", "cmake one\ncmake two\ncmake three\n",
     "has 3 commands, not two"),
    ("check_crlf_text", "a text file with CR LF on every line", "one\r\ntwo\r\n", None),
    ("check_crlf_text", "a text file with LF line ends", "one\ntwo\n", "0 of its lines end"),
    ("check_crlf_text", "one LF among CR LF", "one\r\ntwo\nthree\r\n", "2 of its lines end"),
    ("check_crlf_text", "a last line without its line end", "one\r\ntwo", "end with CR LF"),
]


INSTALLED = {"bin/strategy_batch": "", "share/man/man1/strategy_batch.1.gz": "",
             "share/doc/strategy-batch/copyright": "", "share/doc/strategy-batch/changelog.gz": "",
             "share/doc/strategy-batch/examples/cases.txt":
                 open(os.path.join(SOURCE, "examples", "cases.txt"), encoding="utf-8").read()}
INSTALL_CASES = [
    ("an install of every file", {}, True, None),
    ("an install without its manual page", {"share/man/man1/strategy_batch.1.gz": None}, True,
     "lacks share/man/man1/strategy_batch.1.gz"),
    ("an install whose tool is not executable", {}, False, "is not executable"),
    ("an install of another example input",
     {"share/doc/strategy-batch/examples/cases.txt": "1 0 0\n"}, True, "holds another"),
]


def ci_verdicts():
    checks = os.path.join(HERE, "support", "ci_checks.sh")
    for name, changes, executable, expected in INSTALL_CASES:
        with tempfile.TemporaryDirectory() as root:
            files = {path: text for path, text in {**INSTALLED, **changes}.items()
                     if text is not None}
            write_tree(root, files)
            os.chmod(os.path.join(root, "bin/strategy_batch"), 0o755 if executable else 0o644)
            run = subprocess.run(["bash", "-c", '. "$1" && check_installed "$2"', "bash", checks,
                                  root], capture_output=True, text=True)
            said = [run.stdout.strip() or f"status {run.returncode}"] if run.returncode else []
            yield f"ci_checks.sh check_installed: {name}", judged(said, expected)
    with tempfile.TemporaryDirectory() as root:
        for number, (function, name, text, expected) in enumerate(CI_CASES):
            path = os.path.join(root, f"file{number}")
            with open(path, "w", encoding="utf-8", newline="") as out:
                out.write(text)
            run = subprocess.run(["bash", "-c", f'. "$1" && {function} "$2"', "bash", checks, path],
                                 capture_output=True, text=True)
            said = [run.stdout.strip() or f"status {run.returncode}"] if run.returncode else []
            yield f"ci_checks.sh {function}: {name}", judged(said, expected)


def main():
    wrong = 0
    count = 0
    for verdicts in (registration_verdicts, document_verdicts, pinned_verdicts, mutant_verdicts,
                     byte_verdicts, ci_verdicts):
        for name, problem in verdicts():
            count += 1
            if problem:
                wrong += 1
                print(f"FAIL {name}: {problem}")
            else:
                print(f"ok   {name}")
    if wrong:
        sys.exit(f"checks_test: {wrong} of {count} planted faults judged otherwise")


if __name__ == "__main__":
    main()
