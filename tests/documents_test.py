#!/usr/bin/env python3
"""What the documents name, beside what their blocks show. The README and
docs/*.md are read as CommonMark, through the parse that the transcripts'
runner uses, so that a heading inside any code block is no anchor:

- every relative link resolves, and so does its anchor;
- every path of the source tree that they give exists (in their text and
  their code blocks), and so does every path that the manual page and the
  Windows guide give, read as plain text;
- every test they name in a code span (`Suite.Name`, `Suite.*`) is defined
  in a test source;
- every build path (build/PRESET/NAME) is a target or a file that the
  preset builds;
- every ```sh block parses under sh -n (dash on Debian): a block for bash
  says ```bash;
- every Markdown document gives a relative link and a path of the tree:
  a reader that found none would pass every check above.

    documents_test.py [SOURCE-DIR]

The checking is problems_in, on any tree: checks_test.py gives it small
trees with the faults it must find."""
import fnmatch
import glob
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "cli"))
import transcripts  # noqa: E402  the one reader of the Markdown documents

# A path of the tree starts a word that is not the end of another path,
# such as /usr/src/googletest or build/default/tests/cli-path; it may end in
# a pattern such as src/strategy_batch.* or tests/*_test.cpp.
SOURCE_PATH = re.compile(r"(?:^|[^A-Za-z0-9_./-])((?:man|docs|examples|bench|src|tests|cmake)/"
                         r"[A-Za-z0-9_./-]*[A-Za-z0-9_](?:\.?\*[A-Za-z0-9_.]*)?)")
TEST_NAME = re.compile(r"^[A-Z][A-Za-z0-9]+\.(?:[A-Z][A-Za-z0-9]+|\*)$")
TEST_DEFINITION = re.compile(r"\bTEST(?:_F|_P)?\((\w+), (\w+)\)")
BUILD_PATH = re.compile(r"\bbuild/([a-z0-9<>-]+)/([A-Za-z0-9_.*<>/-]*[A-Za-z0-9_*>])")
TARGET = re.compile(r"\b(?:add_executable|add_strategy_test)\((\w+)")
# The build folder's own files beside the targets: the manual page, the
# packages, the emulator's prefix and the tool's wrapper for the transcripts.
BUILT_FILE = re.compile(r"strategy_batch\.1|strategy-batch_.*\.deb|strategy_batch-.*-win64\.zip|"
                        r"wine(?:\.log)?|tests/cli-path")


def parse(path):
    from markdown_it import MarkdownIt  # python3-markdown-it
    return MarkdownIt("commonmark").parse(open(path, encoding="utf-8").read())


def texts(tokens):
    """Each piece of text a reader sees, as (line, kind, text): "code" for
    a code span, "block" for a code block's contents, else "text"."""
    for token in tokens:
        line = token.map[0] + 1 if token.map else 0
        if token.type in ("fence", "code_block"):
            yield line, "block", token.content
        elif token.type == "inline":
            # A paragraph's lines are its text's soft and hard breaks.
            for child in token.children:
                if child.type in ("softbreak", "hardbreak"):
                    line += 1
                elif child.type == "code_inline":
                    yield line, "code", child.content
                elif child.type == "text":
                    yield line, "text", child.content


def anchor_of(heading):
    """GitHub's anchor for a heading: lower case, punctuation but hyphens
    and underscores dropped, spaces as hyphens."""
    kept = (c.lower() if c.isalnum() or c in "-_" else "-" if c == " " else "" for c in heading)
    return "".join(kept)


def anchors(tokens):
    return {anchor_of("".join(child.content for child in tokens[index + 1].children
                              if child.type in ("text", "code_inline")))
            for index, token in enumerate(tokens) if token.type == "heading_open"}


def links(tokens):
    for token in tokens:
        if token.type == "inline":
            line = token.map[0] + 1
            for child in token.children:
                if child.type in ("softbreak", "hardbreak"):
                    line += 1
                elif child.type == "link_open":
                    yield line, child.attrs["href"]


def in_source_tree(source, path):
    if "*" not in path:
        return os.path.exists(os.path.join(source, path))
    return bool(glob.glob(os.path.join(source, path)))


def defined_tests(source):
    tests = set()
    for path in glob.glob(os.path.join(source, "tests", "*.cpp")):
        for suite, name in TEST_DEFINITION.findall(open(path, encoding="utf-8").read()):
            tests.update({f"{suite}.{name}", f"{suite}.*"})
    return tests


def preset_builds(source):
    """Each configure preset, with whether it builds the tests and the
    benchmarks, as the preset or the first it inherits from sets them."""
    presets = {p["name"]: p for p in json.load(open(os.path.join(source, "CMakePresets.json")))
               ["configurePresets"]}

    def option(name, key):
        preset = presets[name]
        if key in preset.get("cacheVariables", {}):
            return preset["cacheVariables"][key] == "ON"
        return "inherits" in preset and option(preset["inherits"], key)

    return {name: (option(name, "STRATEGY_BATCH_TESTS"), option(name, "STRATEGY_BATCH_BENCHMARKS"))
            for name in presets}


def targets_of(source, folder):
    return set(TARGET.findall(open(os.path.join(source, folder, "CMakeLists.txt")).read()))


def check_build_path(problems, where, presets, targets, preset, name):
    if preset != "<preset>" and preset not in presets:
        problems.append(f"{where}: no such preset")
        return
    tests, benchmarks = (True, False) if preset == "<preset>" else presets[preset]
    if name in targets["tests"]:
        if not tests:
            problems.append(f"{where}: the preset builds no tests")
    elif name in targets["bench"]:
        if not benchmarks:
            problems.append(f"{where}: the preset builds no benchmarks")
    elif name not in targets["src"] and not BUILT_FILE.fullmatch(name):
        problems.append(f"{where}: no target or file of the build has that name")


def check_markdown(problems, source, path, tests, presets, targets):
    name = os.path.relpath(path, source)
    tokens = parse(path)
    counts = {"links": 0, "paths": 0}
    for line, target in links(tokens):
        if "://" in target or target.startswith("mailto:"):
            continue
        counts["links"] += 1
        file, _, anchor = target.partition("#")
        resolved = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
        if not os.path.exists(resolved):
            problems.append(f"{name}:{line}: {target} does not exist")
        elif anchor and (not resolved.endswith(".md") or anchor not in anchors(parse(resolved))):
            problems.append(f"{name}:{line}: no heading for {target}")
    for line, kind, text in texts(tokens):
        for path_named in SOURCE_PATH.findall(text):
            counts["paths"] += 1
            if not in_source_tree(source, path_named):
                problems.append(f"{name}:{line}: {path_named} is not in the source tree")
        if kind == "code" and TEST_NAME.match(text) and text not in tests:
            problems.append(f"{name}:{line}: no test source defines the test {text}")
        for preset, built in BUILD_PATH.findall(text):
            check_build_path(problems, f"{name}:{line}: build/{preset}/{built}", presets, targets,
                             preset, built)
    for start, info, _, lines in transcripts.markdown_blocks(path, transcripts.Problems()):
        if info == "sh":
            parsed = subprocess.run(["sh", "-n"], input="\n".join(lines) + "\n", text=True,
                                    capture_output=True)
            if parsed.returncode != 0:
                problems.append(f"{name}:{start}: a ```sh block that sh cannot read; name the "
                                f"shell it needs in the fence: {parsed.stderr.strip()}")
    # Each document links to another and names the files it is about.
    if not counts["links"] or not counts["paths"]:
        problems.append(f"{name}: gives {counts['links']} relative links and {counts['paths']} "
                        "paths of the source tree: is it read at all?")


def problems_in(source):
    """What the documents of the tree at `source` name that it lacks."""
    problems = []
    tests = defined_tests(source)
    presets = preset_builds(source)
    targets = {folder: targets_of(source, folder) for folder in ("src", "tests", "bench")}
    markdown = [os.path.join(source, "README.md"), *sorted(glob.glob(f"{source}/docs/*.md"))]
    for path in markdown:
        check_markdown(problems, source, path, tests, presets, targets)
    for path in (f"{source}/man/strategy_batch.1.in", f"{source}/docs/windows-guide.txt"):
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            for path_named in SOURCE_PATH.findall(transcripts.roff_text(line)):
                if not in_source_tree(source, path_named):
                    problems.append(f"{os.path.relpath(path, source)}:{number}: {path_named} is "
                                    "not in the source tree")
    return problems


def main():
    source = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(HERE))
    problems = problems_in(source)
    if problems:
        sys.exit("\n".join(problems))
    print("documents_test: the links, paths, test names and build paths of the Markdown "
          "documents, the manual page and the guide hold")


if __name__ == "__main__":
    main()
