#!/usr/bin/env python3
"""The rules of transcripts.py, one case a row: a small document, and the
verdict that its check and its run must give it, with the built tool on the
PATH. Each row is a document a developer could write; a runner that lets a
wrong one through, or refuses a true one, fails its row. Last, taking new
output writes a failing .t file and never a document.

    transcripts_test.py --path DIR --work DIR"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "transcripts.py")

# A true example, in each form a reader may meet it; WRONG is the same
# example with a wrong exit status.
TRUE = '''$ cd "$(mktemp -d)"
$ printf '3 0 0' | strategy_batch; echo $?
0
$ wc -l < poker.05.out
11
'''
WRONG = TRUE.replace("echo $?\n0", "echo $?\n2")


def indent(text, by):
    return "".join(by + line if line else line for line in text.splitlines(True))


# (name, document file name, its text, verdict): "runs" (its examples
# pass under cram), "fails" (they show a difference), "accepted" (the check
# takes it and it holds no example for cram: a step that CI runs, a guide
# session that runs under Wine), or "refused: " and the words the refusal
# holds.
CASES = [
    ("a console block that is right", "README.md", f"# T\n\n```console\n{TRUE}```\n", "runs"),
    ("a console block that is wrong", "README.md", f"# T\n\n```console\n{WRONG}```\n", "fails"),
    ("a tilde fence that is wrong", "README.md", f"# T\n\n~~~console\n{WRONG}~~~\n", "fails"),
    ("a longer fence that is wrong", "README.md", f"# T\n\n````console\n{WRONG}````\n", "fails"),
    ("a console block in a list item that is right", "README.md",
     f"# T\n\n- Run it:\n\n  ```console\n{indent(TRUE, '  ')}  ```\n", "runs"),
    ("a console block in a list item that is wrong", "README.md",
     f"# T\n\n- Run it:\n\n  ```console\n{indent(WRONG, '  ')}  ```\n", "fails"),
    ("a console block in a quote that is wrong", "README.md",
     f"# T\n\n> ```console\n{indent(WRONG, '> ')}> ```\n", "fails"),
    ("an indented code block", "README.md", f"# T\n\nText.\n\n{indent(WRONG, '    ')}",
     "refused: an indented code block"),
    ("an HTML pre block", "README.md", f"# T\n\n<pre>\n{WRONG}</pre>\n",
     "refused: an HTML code block"),
    ("a fence without an info string", "README.md", f"# T\n\n```\n{TRUE}```\n",
     "refused: which no runner reads"),
    ("a sh block outside Quick start and Install", "README.md",
     "# T\n\n## Usage\n\n```sh\nstrategy_batch < cases.txt\n```\n",
     "refused: which no runner reads"),
    ("a sh block under Install", "README.md",
     "# T\n\n## Install\n\n```sh\ncmake --install build/example\n```\n", "accepted"),
    ("a fence never closed", "README.md", f"# T\n\n```console\n{TRUE}",
     "refused: never closed"),
    ("a million cards", "README.md",
     "# T\n\n```console\n$ cd \"$(mktemp -d)\"\n$ printf '1000000 0 0' | strategy_batch\n```\n",
     "refused: a million cards or more"),
    ("a million cards behind an octal escape", "README.md",
     "# T\n\n```console\n$ cd \"$(mktemp -d)\"\n$ printf '\\0611000000' | strategy_batch\n```\n",
     "refused: a million cards or more"),
    ("a million cards in a here-document", "README.md",
     "# T\n\n```console\n$ cd \"$(mktemp -d)\"\n$ strategy_batch <<EOF\n> 2000000 0 0\n> EOF\n```\n",
     "refused: a million cards or more"),
    ("just under a million cards, stopped by the size limit", "README.md",
     "# T\n\n```console\n$ cd \"$(mktemp -d)\"\n"
     "$ printf '999999 0 0' | strategy_batch 2>/dev/null; echo done\ndone\n```\n",
     "fails: the file size limit stopped strategy_batch"),
    ("a block that writes files in the folder it starts in", "README.md",
     "# T\n\n```console\n$ printf '3 0 0' | strategy_batch\n$ ls | wc -l\n8\n```\n",
     "refused: begins with cd"),
    ("a new folder made only after the tool ran", "README.md",
     "# T\n\n```console\n$ printf '3 0 0' | strategy_batch\n$ cd \"$(mktemp -d)\"\n```\n",
     "refused: begins with cd"),
    ("a block that relies on an empty folder", "README.md",
     "# T\n\n```console\n$ find . -type f | wc -l\n0\n```\n", "fails"),
    ("a manual page example that is wrong", "tool.1.in",
     f".TH T 1\n.SH EXAMPLES\n.EX\n{WRONG}.EE\n", "fails"),
    ("a manual page nf block that is wrong", "tool.1.in",
     f".TH T 1\n.SH EXAMPLES\n.nf\n{WRONG}.fi\n", "fails"),
    ("a manual page nf block that is right, with escapes", "tool.1.in",
     ".TH T 1\n.nf\n$ cd \"$(mktemp \\-d)\"\n$ printf \\(aq3 0 0\\(aq | strategy_batch; echo $?\n0\n.fi\n",
     "runs"),
    ("a manual page block without a command", "tool.1.in", ".TH T 1\n.EX\n3 0 0\n.EE\n",
     "refused: without a \"$ \" command"),
    ("a guide session in its form", "guide.txt",
     "Guide\n\n  cd /d C:\\work\n  strategy_batch.exe < cases.txt\n      done\n", "accepted"),
    ("a guide prompt before a command", "guide.txt",
     "Guide\n\n  cd /d C:\\work\n  C:\\work> strategy_batch.exe < cases.txt\n",
     "refused: a prompt before a command"),
    ("a guide session whose output is indented by three", "guide.txt",
     "Guide\n\n  cd /d C:\\work\n  type poker.01.out\n   1 open: check 0.9\n",
     "refused: neither a command"),
    ("a guide command outside a session", "guide.txt",
     "Guide\n\n  strategy_batch.exe < cases.txt\n", "refused: a command outside a session"),
]


def verdict(args, name, file_name, text):
    folder = os.path.join(args.work, name.replace(" ", "_"))
    os.makedirs(folder)
    document = os.path.join(folder, file_name)
    with open(document, "w", encoding="utf-8") as out:
        out.write(text)
    check = subprocess.run([sys.executable, RUNNER, "check", document], capture_output=True,
                           text=True)
    if check.returncode != 0:
        return "refused: " + check.stdout + check.stderr
    # A guide's sessions run only under Wine; a document whose cram form
    # holds no command has nothing for cram to run.
    if file_name.endswith(".txt") or "  $ " not in subprocess.run(
            [sys.executable, RUNNER, "cram", document], capture_output=True, text=True).stdout:
        return "accepted"
    run = subprocess.run([sys.executable, RUNNER, "run", "--path", args.path, "--work",
                          os.path.join(folder, "work"), document], capture_output=True, text=True)
    return "runs" if run.returncode == 0 else "fails: " + run.stdout + run.stderr


def accept_problems(args):
    """Taking new output (TRANSCRIPT_ACCEPT=1) on a wrong README example and
    a failing .t file: only the .t file is written, with what it printed so
    that it passes, and named; the document stays as it was."""
    folder = os.path.join(args.work, "taking_new_output")
    os.makedirs(folder)
    readme, transcript = os.path.join(folder, "README.md"), os.path.join(folder, "wrong.t")
    readme_text = f"# T\n\n```console\n{WRONG}```\n"
    with open(readme, "w", encoding="utf-8") as out:
        out.write(readme_text)
    with open(transcript, "w", encoding="utf-8") as out:
        out.write(indent(WRONG, "  "))
    taken = subprocess.run([sys.executable, RUNNER, "run", "--path", args.path, "--work",
                            os.path.join(folder, "work"), readme, transcript],
                           env={**os.environ, "TRANSCRIPT_ACCEPT": "1"}, capture_output=True,
                           text=True)
    problems = []
    if open(readme, encoding="utf-8").read() != readme_text:
        problems.append("it wrote the README")
    if f"wrote {transcript} anew" not in taken.stdout:
        problems.append(f"it did not name {transcript}:\n{taken.stdout}")
    again = subprocess.run([sys.executable, RUNNER, "run", "--path", args.path, "--work",
                            os.path.join(folder, "again"), transcript], capture_output=True,
                           text=True)
    if again.returncode != 0:
        problems.append(f"the .t file it wrote fails:\n{again.stdout}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--path", required=True, help="the folder of the tool's wrapper")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    wrong = 0
    for name, file_name, text, expected in CASES:
        got = verdict(args, name, file_name, text)
        kind, _, words = expected.partition(": ")
        if not got.startswith(kind) or words not in got:
            wrong += 1
            print(f"FAIL {name}: expected {expected!r}, got:\n{got}")
        else:
            print(f"ok   {name}")
    problems = accept_problems(args)
    if problems:
        wrong += 1
        print("FAIL taking new output: " + "; ".join(problems))
    else:
        print("ok   taking new output writes the failing .t file alone")
    if wrong:
        sys.exit(f"transcripts_test: {wrong} of {len(CASES) + 1} cases got another verdict")


if __name__ == "__main__":
    main()
