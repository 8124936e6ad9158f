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
        and under a limit on the size of the files it writes.
    transcripts.py check FILE...
        Reads every block of each document and refuses, with the document's
        name and line, a block that no runner reads, an example that asks for
        a million cards or more, and a block that writes or lists files
        without making its own folder first. In the README, a ```console
        block runs under cram and a ```sh block is a step that CI runs under
        "## Quick start" or "## Install"; in the manual page, an .EX or .nf
        block runs under cram; in the Windows guide, an indented block is a
        cmd.exe session, which starts at a "cd /d" line and runs under Wine,
        a PowerShell line tagged "# PowerShell", which Wine cannot run, or a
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
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pinned_sums import card_counts  # noqa: E402  the tool's reading of integers

# Each block starts in a new folder that holds this file, so that a block
# that relies on an empty folder without making one fails; and the files it
# writes are limited to this many blocks of 512 bytes or more, as a backstop
# to the million guard.
SEEDED_FILE = "notes.txt"
FILE_SIZE_LIMIT = 100000
PRELUDE = f'cd "$(mktemp -d)" && echo kept > {SEEDED_FILE} && ulimit -f {FILE_SIZE_LIMIT}'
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
        if max(card_counts(text)) >= MILLION:
            problems.add(path, number, "an example asks for a million cards or more")
            return


# ---- Markdown and roff blocks -------------------------------------------------

FENCE = re.compile(r"^( *)(`{3,}|~{3,})(.*)$")
ROFF_ESCAPES = [("\\-", "-"), ("\\(aq", "'"), ("\\(dq", '"'), ("\\e", "\\"), ("\\&", "")]


def roff_text(line):
    for escape, text in ROFF_ESCAPES:
        line = line.replace(escape, text)
    return line


def is_roff(path):
    return re.search(r"\.\d(\.in)?$", path) is not None


def markdown_blocks(path, problems):
    """Each fenced block: (line of its opening fence, info string, section,
    its lines without the fence's own indent)."""
    blocks, block, section = [], None, ""
    for number, line in enumerate(read_lines(path), 1):
        if block is None:
            if line.startswith("## "):
                section = line[3:].strip()
            fence = FENCE.match(line)
            if fence:
                indent, marks, info = fence.groups()
                block = (number, info.strip(), section, len(indent), marks, [])
        elif line.strip() == block[4] and len(line) - len(line.lstrip(" ")) <= block[3] + 3:
            blocks.append((block[0], block[1], block[2], block[5]))
            block = None
        else:
            indent = block[3]
            block[5].append(line[indent:] if line[:indent].strip() == "" else line.lstrip(" "))
    if block is not None:
        problems.add(path, block[0], "the block opened here is never closed")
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
            problems.add(path, start, f"a ```{info} block, which no runner reads: show it as a "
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
        out[start - 1] = "  $ " + PRELUDE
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
    if arguments[:1] == ["check"] and len(arguments) >= 2:
        check(arguments[1:])
    elif arguments[:1] == ["cram"] and len(arguments) == 2:
        print("\n".join(cram_lines(arguments[1])))
    elif arguments[:1] == ["commands"] and len(arguments) == 3:
        print("\n".join(section_commands(arguments[1], arguments[2])))
    elif arguments[:1] == ["sessions"] and len(arguments) == 3:
        write_sessions(arguments[1], arguments[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
