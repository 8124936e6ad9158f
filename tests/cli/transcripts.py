#!/usr/bin/env python3
"""Runs transcripts with cram: the tests' own .t files, and the examples of
the README and the manual page, which cram cannot read itself.

    transcripts.py run --path DIR --work DIR [--locale NAME]
                       [--locale-path DIR] [--line-end crlf] FILE...
        Runs each FILE with cram3, with DIR first on the PATH and the folder
        of this script, which holds the helpers that the transcripts source,
        as TRANSCRIPT_HELPERS. cram runs every test in the C locale; a
        transcript that takes TRANSCRIPT_LOCALE, the NAME given, sets it
        itself, found in the locale folder given (LOCPATH).
        TRANSCRIPT_LINE_END says how the build writes a text file's line
        ends: crlf, or lf unless given. A .t
        file runs as it is; a Markdown document's ```console blocks and a manual page's
        .EX blocks with "$ " prompts run as FILE.t, each block in a new
        empty folder, on the document's own line numbers, so that a
        difference shows at the line of the document where it is.
    transcripts.py cram FILE
        Prints the cram form of a document's examples.
    transcripts.py commands FILE HEADING
        Prints the commands of the ```sh blocks in the section of a Markdown
        document under "## HEADING", one a line, in their order.

An example of a document that asks for a million cards or more fails: the
documents offer nothing that writes gigabytes."""
import os
import re
import shutil
import subprocess
import sys

# What a block of a document looks like, by the document's kind: the line
# that opens it, the line that closes it, and how its lines read as a reader
# sees them.
MARKDOWN = ("```console", "```", lambda line: line)
ROFF_ESCAPES = [("\\-", "-"), ("\\(aq", "'"), ("\\(dq", '"'), ("\\e", "\\"), ("\\&", "")]


def roff_text(line):
    for escape, text in ROFF_ESCAPES:
        line = line.replace(escape, text)
    return line


ROFF = (".EX", ".EE", roff_text)

# A whole number of seven digits or more in a command; below zero, a card
# count writes one block.
MILLIONS = re.compile(r"(?<![\w.\\-])\d{7,}")


def kind_of(path):
    return ROFF if re.search(r"\.\d(\.in)?$", path) else MARKDOWN


def cram_lines(path):
    """The document as a cram test of as many lines: each example block's
    lines indented, its opening line a command that starts the block in an
    empty folder of its own, and every other line empty."""
    opening, closing, as_read = kind_of(path)
    lines = open(path, encoding="utf-8").read().split("\n")
    out, block, problems = [], None, []
    for number, line in enumerate(lines, 1):
        if block is None and line == opening:
            block = []
        elif block is not None and line == closing:
            if any(text.startswith("$ ") for text in block):
                out.append('  $ cd "$(mktemp -d)"')
                out.extend("  " + text for text in block)
            else:
                out.extend("" for _ in range(len(block) + 1))
            out.append("")
            block = None
        elif block is not None:
            text = as_read(line)
            if text.startswith("$ ") and MILLIONS.search(text):
                problems.append(f"{path}:{number}: an example asks for a million cards or more")
            block.append(text)
        else:
            out.append("")
    if block is not None:
        problems.append(f"{path}: the block opened at the end is never closed")
    if problems:
        sys.exit("\n".join(problems))
    return out


def section_commands(path, heading):
    commands, in_section, in_block = [], False, False
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("## "):
            in_section = line[3:].strip() == heading
        elif in_section and line == "```sh":
            in_block = True
        elif in_block and line == "```":
            in_block = False
        elif in_block and line.strip():
            commands.append(line)
    if not commands:
        sys.exit(f"{path}: no commands under ## {heading}")
    return commands


def run(arguments):
    path_dir, work, files = None, None, []
    settings = {"TRANSCRIPT_LOCALE": "C", "TRANSCRIPT_LINE_END": "lf"}
    options = {"--locale": "TRANSCRIPT_LOCALE", "--locale-path": "LOCPATH",
               "--line-end": "TRANSCRIPT_LINE_END"}
    while arguments:
        argument = arguments.pop(0)
        if argument == "--path":
            path_dir = arguments.pop(0)
        elif argument == "--work":
            work = arguments.pop(0)
        elif argument in options:
            settings[options[argument]] = arguments.pop(0)
        else:
            files.append(argument)
    if not (path_dir and work and files):
        sys.exit(__doc__)
    cram = shutil.which("cram3") or shutil.which("cram")
    if cram is None:
        sys.exit("the transcripts need cram: install python3-cram (Debian, Ubuntu)")
    # cram writes a .err file beside each test that fails, so the tests run
    # from copies in the build folder, never from the source tree.
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    tests = []
    for file in files:
        name = os.path.basename(file)
        if file.endswith(".t"):
            target = os.path.join(work, name)
            shutil.copyfile(file, target)
        else:
            target = os.path.join(work, name + ".t")
            with open(target, "w", encoding="utf-8") as out:
                out.write("\n".join(cram_lines(file)))
        tests.append(target)
    environment = dict(os.environ)
    environment.update(settings)
    environment["PATH"] = os.path.abspath(path_dir) + os.pathsep + environment.get("PATH", "")
    # The shell functions that the tests' own transcripts source.
    environment["TRANSCRIPT_HELPERS"] = os.path.dirname(os.path.abspath(__file__))
    return subprocess.run([cram, "--shell=/bin/sh", *tests], env=environment).returncode


def main():
    arguments = sys.argv[1:]
    if arguments[:1] == ["run"]:
        sys.exit(run(arguments[1:]))
    if arguments[:1] == ["cram"] and len(arguments) == 2:
        print("\n".join(cram_lines(arguments[1])))
    elif arguments[:1] == ["commands"] and len(arguments) == 3:
        print("\n".join(section_commands(arguments[1], arguments[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
