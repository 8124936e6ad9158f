#!/usr/bin/env python3
"""Reads every block of the user documents, and runs their transcripts with
cram: the tests' own .t files, and the examples of the README and the
manual page, which cram cannot read itself.

    transcripts.py run --path DIR --work DIR [--locale NAME]
                       [--locale-path DIR] [--line-end crlf] FILE...
        Runs each FILE with cram3, with DIR first on the PATH and the folder
        of this script, which holds the helpers that the transcripts source,
        as TRANSCRIPT_HELPERS. cram runs every test in the C locale; a
        transcript that takes TRANSCRIPT_LOCALE, the NAME given, sets it
        itself, found in the locale folder given (LOCPATH).
        TRANSCRIPT_LINE_END says how the build writes a text file's line
        ends: crlf, or lf unless given. A .t file runs as it is; the README
        and the manual page are checked first (see check), and then their
        examples run as FILE.t, on the document's own line numbers, so that
        a difference shows at the line of the document where it is. Each
        example starts in a new folder that already holds a file, notes.txt,
        and under a limit on the size of the files it writes; a block in
        which the limit stops the tool fails, whatever it prints after.
        With TRANSCRIPT_ACCEPT=1 in the environment, a .t file that differs
        is written over with what it printed (cram's own .err), and pinned.t
        is printed again by pinned_sums.py; the documents are never
        written.
    transcripts.py check FILE...
        Reads every block of each document and refuses, with the document's
        name and line, a block that no runner reads, an example that asks for
        a million cards or more, and a block that writes or lists files
        without making its own folder first. The README is read as
        CommonMark (markdown-it-py), so that every code block a reader sees
        is found, in lists and quotes too: a ```console block runs under
        cram, a ```sh block is a step that CI runs under "## Quick start" or
        "## Install", and every other fenced block, every indented block and
        every HTML <pre> block is refused. In the manual page, an .EX or .nf
        block runs under cram; in the Windows guide, an indented block is a
        cmd.exe session, which starts at a "cd /d" line and runs under Wine,
        a PowerShell line tagged "# PowerShell", which no test runs, or a
        list that holds no command.
    transcripts.py cram FILE
        Prints the cram form of a document's examples.
    transcripts.py commands FILE HEADING
        Prints the commands of the ```sh blocks in the section of a Markdown
        document under "## HEADING", one a line, in their order.
    transcripts.py sessions GUIDE OUTPUT
        Writes the guide's cmd.exe sessions to OUTPUT, for the test that
        runs them under Wine: "@session LINE", then "@command LINE TEXT"
        for each command, each followed by the lines it prints."""
import argparse
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pinned_sums  # noqa: E402  the tool's reading of integers, and the pins

# Each block starts in a new folder that holds this file, so that a block
# that relies on an empty folder without making one fails; and the files it
# writes are limited to this many blocks of 512 bytes or more, as a backstop
# to the million guard.
SEEDED_FILE = "notes.txt"
FILE_SIZE_LIMIT = 100000
PRELUDE = (f'cd "$(mktemp -d)" && echo kept > {SEEDED_FILE} && ulimit -f {FILE_SIZE_LIMIT} && '
           'export TRANSCRIPT_BLOCK={where}')
# The status of a tool that the file size limit stopped, as the shell gives it.
STOPPED_BY_LIMIT = 128 + signal.SIGXFSZ
NEW_FOLDER = re.compile(r'^cd "\$\(mktemp -d\)"')
WRITES_OR_LISTS = re.compile(r"\bstrategy_batch\b|\bls\b|\bmkdir\b|>")
MILLION = 1000000


class Problems(list):
    def add(self, path, line, text):
        self.append(f"{path}:{line}: {text}")

    def exit_if_any(self):
        if self:
            sys.exit("\n".join(self))


def read_lines(path):
    return open(path, encoding="utf-8").read().split("\n")


# ---- The million guard --------------------------------------------------------

PRINTF_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "v": "\v", "f": "\f", "a": "\a",
                  "b": "\b", "\\": "\\", "'": "'", '"': '"'}


def unescaped(text):
    """The text as printf and echo -e write it: their backslash escapes,
    octal ones among them, as the characters they stand for."""
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            octal = re.match(r"[0-7]{1,3}", text[i + 1:])
            if octal:
                digits = octal.group(0)
                out.append(chr(int(digits, 8) & 0xFF))
                i += 1 + len(digits)
                continue
            out.append(PRINTF_ESCAPES.get(text[i + 1], text[i + 1]))
            i += 2
            continue
        out.append(text[i])
        i += 1
    return "".join(out)


def inputs_of(command):
    """What a command may give the tool: each quoted string, what echo,
    printf or Set-Content write, with their escapes read, and the lines that
    continue it, such as a here-document's."""
    first, *continued = command.split("\n")
    texts = ["\n".join(continued)] if continued else []
    texts += [unescaped(m.group(2)) for m in re.finditer(r"(['\"])(.*?)\1", first)]
    for m in re.finditer(r"\b(?:echo|printf|Set-Content)\b(.*?)(?:[|;&<>]|$)", first):
        texts.append(unescaped(re.sub(r"(['\"])", "", m.group(1))))
    return texts


def check_card_counts(problems, path, number, command):
    for text in inputs_of(command):
        if max(pinned_sums.card_counts(text)) >= MILLION:
            problems.add(path, number, "an example asks for a million cards or more")
            return


# ---- Markdown and roff blocks -------------------------------------------------

ROFF_ESCAPES = [("\\-", "-"), ("\\(aq", "'"), ("\\(dq", '"'), ("\\e", "\\"), ("\\&", "")]
HTML_CODE = re.compile(r"<(pre|code)\b", re.IGNORECASE)


def roff_text(line):
    for escape, text in ROFF_ESCAPES:
        line = line.replace(escape, text)
    return line


def is_roff(path):
    return re.search(r"\.\d(\.in)?$", path) is not None


def markdown_blocks(path, problems):
    """Each code block of a CommonMark document, in lists and quotes too:
    (line of its opening, its kind, section, its lines as the reader sees
    them). A fenced block's kind is its info string; an indented block is
    "indented" and an HTML block that holds <pre> or <code> "html"."""
    from markdown_it import MarkdownIt  # python3-markdown-it
    lines = read_lines(path)
    tokens = MarkdownIt("commonmark").parse("\n".join(lines))
    blocks, section = [], ""
    for index, token in enumerate(tokens):
        if token.type == "heading_open" and token.tag == "h2":
            section = tokens[index + 1].content.strip()
        elif token.type == "fence":
            start, end = token.map
            # The closing fence, behind a quote's ">" or a list item's indent.
            closing = lines[end - 1].lstrip(" >").rstrip() if end - 1 > start else ""
            if not (closing.startswith(token.markup) and closing.strip(token.markup[0]) == ""):
                problems.add(path, start + 1, "the block opened here is never closed")
            blocks.append((start + 1, token.info.strip(), section, token.content.split("\n")[:-1]))
        elif token.type == "code_block":
            blocks.append((token.map[0] + 1, "indented", section, token.content.split("\n")[:-1]))
        elif token.type == "html_block" and HTML_CODE.search(token.content):
            blocks.append((token.map[0] + 1, "html", section, token.content.split("\n")[:-1]))
    return blocks


def roff_blocks(path, problems):
    blocks, block = [], None
    for number, line in enumerate(read_lines(path), 1):
        if block is None and line in (".EX", ".nf"):
            block = (number, ".EE" if line == ".EX" else ".fi", [])
        elif block is not None and line == block[1]:
            blocks.append((block[0], "roff", "", block[2]))
            block = None
        elif block is not None:
            block[2].append(roff_text(line))
    if block is not None:
        problems.add(path, block[0], "the block opened here is never closed")
    return blocks


def commands_of(lines):
    """The commands of a transcript: each "$ " line with the "> " lines that
    continue it, and the document's line offset of each."""
    commands = []
    for offset, text in enumerate(lines):
        if text.startswith("$ "):
            commands.append([offset, text[2:]])
        elif text.startswith("> ") and commands:
            commands[-1][1] += "\n" + text[2:]
    return commands


def check_transcript(problems, path, start, lines):
    commands = commands_of(lines)
    if not commands:
        problems.add(path, start, "an example block without a \"$ \" command: no runner reads it")
        return
    for offset, command in commands:
        check_card_counts(problems, path, start + 1 + offset, command)
    writes = any(WRITES_OR_LISTS.search(command) for _, command in commands)
    if writes and not NEW_FOLDER.match(commands[0][1]):
        problems.add(path, start + 1 + commands[0][0],
                     'a block that writes or lists files begins with cd "$(mktemp -d)"')


def checked_blocks(path, problems):
    """The blocks of the README or the manual page that run under cram, each
    as (line of its opening, its lines), once every block is checked."""
    runnable = []
    if is_roff(path):
        for start, _, _, lines in roff_blocks(path, problems):
            check_transcript(problems, path, start, lines)
            runnable.append((start, lines))
        return runnable
    for start, info, section, lines in markdown_blocks(path, problems):
        if info == "console":
            check_transcript(problems, path, start, lines)
            runnable.append((start, lines))
        elif info == "sh" and section in ("Quick start", "Install"):
            for offset, line in enumerate(lines):
                check_card_counts(problems, path, start + 1 + offset, line)
        else:
            what = {"indented": "an indented code block", "html": "an HTML code block"}.get(
                info, f"a ```{info} block")
            problems.add(path, start, f"{what}, which no runner reads: show it as a "
                         "```console transcript, or as ```sh steps under Quick start or Install")
    return runnable


def cram_lines(path):
    """The document as a cram test of as many lines: each example block's
    lines indented, its opening line the prelude that starts it in a new
    folder of its own, and every other line empty."""
    problems = Problems()
    blocks = checked_blocks(path, problems)
    problems.exit_if_any()
    out = [""] * len(read_lines(path))
    for start, lines in blocks:
        out[start - 1] = "  $ " + PRELUDE.format(where=shlex.quote(f"{path}:{start}"))
        for offset, text in enumerate(lines):
            out[start + offset] = "  " + text
    return out


def section_commands(path, heading):
    problems = Problems()
    commands = [line for _, info, section, lines in markdown_blocks(path, problems)
                if info == "sh" and section == heading for line in lines if line.strip()]
    problems.exit_if_any()
    if not commands:
        sys.exit(f"{path}: no commands under ## {heading}")
    return commands


# ---- The Windows guide ----------------------------------------------------------

SESSION_START = re.compile(r'^cd /d +"?[A-Za-z]:\\[^"]*"?$', re.IGNORECASE)
POWERSHELL_TAG = "# PowerShell"
# A prompt with anything after it: pasted whole, its ">" redirects.
PROMPT = re.compile(r"[A-Za-z]:\\[^ >]*>\s*\S")
COMMAND_WORDS = re.compile(r"^(cd|type|echo|mkdir|md|for|copy|del|dir|set|cmd|call|start|"
                           r"Set-Content|Get-Content|Out-File)\b", re.IGNORECASE)


def guide_blocks(path):
    """Each indented block: runs of lines that start with a space, ended by
    a blank line, as (line of its first, its lines)."""
    blocks, block = [], None
    for number, line in enumerate(read_lines(path), 1):
        if line.startswith(" ") and line.strip():
            if block is None:
                block = (number, [])
            block[1].append(line)
        elif block is not None:
            blocks.append(block)
            block = None
    if block is not None:
        blocks.append(block)
    return blocks


def guide_sessions(path, problems):
    """The guide's cmd.exe sessions, each a list of [line, command, output
    lines]; commands are indented by two spaces, what they print by six."""
    sessions = []
    for number, line in enumerate(read_lines(path), 1):
        if PROMPT.search(line):
            problems.add(path, number, "a prompt before a command: pasted whole, its \">\" "
                         "redirects over a file")
    for start, lines in guide_blocks(path):
        first = lines[0].strip()
        if SESSION_START.match(first):
            session = []
            for offset, line in enumerate(lines):
                number = start + offset
                if line.startswith("      "):
                    if not session:
                        problems.add(path, number, "output before any command")
                    else:
                        session[-1][2].append(line[6:])
                elif line.startswith("  ") and not line.startswith("   "):
                    check_card_counts(problems, path, number, line)
                    if POWERSHELL_TAG in line:
                        problems.add(path, number, "a PowerShell line inside a cmd.exe session")
                    session.append([number, line[2:], []])
                else:
                    problems.add(path, number, "a line that is neither a command (indented by "
                                 "two spaces) nor its output (by six) inside a session")
            sessions.append((start, session))
        elif all(POWERSHELL_TAG in line for line in lines):
            for offset, line in enumerate(lines):
                check_card_counts(problems, path, start + offset, line)
        else:
            for offset, line in enumerate(lines):
                text = line.strip()
                if ".exe" in text or re.search(r"[<>]", text) or COMMAND_WORDS.match(text):
                    problems.add(path, start + offset,
                                 "a command outside a session: start the session with a "
                                 '"cd /d" line, or tag a PowerShell line "# PowerShell"')
                    break
    return sessions


def write_sessions(guide, output):
    problems = Problems()
    sessions = guide_sessions(guide, problems)
    problems.exit_if_any()
    with open(output, "w", encoding="utf-8") as out:
        for start, session in sessions:
            out.write(f"@session {start}\n")
            for number, command, printed in session:
                out.write(f"@command {number} {command}\n")
                out.writelines(line + "\n" for line in printed)


# ---- Commands -------------------------------------------------------------------

def check(files):
    problems = Problems()
    for path in files:
        if path.endswith(".txt"):
            if not guide_sessions(path, problems) and not problems:
                problems.add(path, 1, "no cmd.exe session")
        else:
            checked_blocks(path, problems)
    problems.exit_if_any()


STOPPED_WRAPPER = """#!/bin/sh
# The tool on the PATH of a document's examples: a run that the file size
# limit stops is noted for the runner, whatever the block prints after it.
"{tool}" "$@"
status=$?
if [ "$status" -eq {stopped} ]; then echo "$TRANSCRIPT_BLOCK" >>"{note}"; fi
exit "$status"
"""


def stopping_path(work, path_dir):
    """A folder whose strategy_batch runs the one in path_dir and notes, in
    a file it returns, each block whose tool the file size limit stopped."""
    wrapper_dir = os.path.join(work, "document-path")
    os.makedirs(wrapper_dir)
    note = os.path.join(work, "stopped-blocks")
    wrapper = os.path.join(wrapper_dir, "strategy_batch")
    tool = os.path.join(os.path.abspath(path_dir), "strategy_batch")
    with open(wrapper, "w", encoding="utf-8") as out:
        out.write(STOPPED_WRAPPER.format(tool=tool, stopped=STOPPED_BY_LIMIT, note=note))
    os.chmod(wrapper, 0o755)
    return wrapper_dir, note


def accept(source, test):
    """Writes what a .t file printed over it: pinned.t from its script."""
    if os.path.basename(source) == "pinned.t":
        printed = pinned_sums.transcript()
    elif os.path.exists(test + ".err"):
        printed = open(test + ".err", encoding="utf-8").read()
    else:
        return
    if printed != open(source, encoding="utf-8").read():
        with open(source + ".new", "w", encoding="utf-8") as out:
            out.write(printed)
        os.replace(source + ".new", source)
        print(f"transcripts: wrote {source} anew: read its diff before you commit it")


def run(args):
    cram = shutil.which("cram3") or shutil.which("cram")
    if cram is None:
        sys.exit("the transcripts need cram: install python3-cram (Debian, Ubuntu)")
    # cram writes a .err file beside each test that fails, so the tests run
    # from copies in the build folder, never from the source tree.
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    tests, documents = [], set()
    for file in args.files:
        name = os.path.basename(file)
        if file.endswith(".t"):
            target = os.path.join(args.work, name)
            shutil.copyfile(file, target)
        else:
            target = os.path.join(args.work, name + ".t")
            with open(target, "w", encoding="utf-8") as out:
                out.write("\n".join(cram_lines(file)))
            documents.add(target)
        tests.append((file, target))
    path_dir, stopped = args.path, None
    if documents:
        path_dir, stopped = stopping_path(args.work, args.path)
    environment = dict(os.environ)
    environment.update({"TRANSCRIPT_LOCALE": args.locale, "TRANSCRIPT_LINE_END": args.line_end})
    if args.locale_path:
        environment["LOCPATH"] = args.locale_path
    environment["PATH"] = os.path.abspath(path_dir) + os.pathsep + environment.get("PATH", "")
    # The shell functions that the tests' own transcripts source.
    environment["TRANSCRIPT_HELPERS"] = os.path.dirname(os.path.abspath(__file__))
    status = subprocess.run([cram, "--shell=/bin/sh", *(t for _, t in tests)],
                            env=environment).returncode
    if stopped and os.path.exists(stopped):
        for where in sorted(set(open(stopped, encoding="utf-8").read().splitlines())):
            print(f"{where}: the file size limit stopped strategy_batch in the block opened here")
        status = status or 1
    if os.environ.get("TRANSCRIPT_ACCEPT") == "1":
        for source, test in tests:
            if test not in documents:
                accept(source, test)
    return status


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    runner = commands.add_parser("run")
    runner.add_argument("--path", required=True)
    runner.add_argument("--work", required=True)
    runner.add_argument("--locale", default="C")
    runner.add_argument("--locale-path")
    runner.add_argument("--line-end", choices=["lf", "crlf"], default="lf")
    runner.add_argument("files", nargs="+")
    checker = commands.add_parser("check")
    checker.add_argument("files", nargs="+")
    printer = commands.add_parser("cram")
    printer.add_argument("file")
    lister = commands.add_parser("commands")
    lister.add_argument("file")
    lister.add_argument("heading")
    sessions = commands.add_parser("sessions")
    sessions.add_argument("guide")
    sessions.add_argument("output")
    args = parser.parse_args()
    if args.command == "run":
        sys.exit(run(args))
    elif args.command == "check":
        check(args.files)
    elif args.command == "cram":
        print("\n".join(cram_lines(args.file)))
    elif args.command == "commands":
        print("\n".join(section_commands(args.file, args.heading)))
    else:
        write_sessions(args.guide, args.output)


if __name__ == "__main__":
    main()
