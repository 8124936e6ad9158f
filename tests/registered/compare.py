#!/usr/bin/env python3
"""The tests that a build registers, against the list that git keeps of its
preset, so that a test that leaves the suite, or joins it, fails until the
list says so.

    compare.py CTEST BUILD LIST
        Fails with every name that one of the two has and the other lacks.
    compare.py --write CTEST BUILD LIST
        Writes the names that the build registers to LIST, sorted."""
import argparse
import json
import subprocess
import sys


def registered(ctest, build):
    shown = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                           capture_output=True, text=True).stdout
    return sorted(test["name"] for test in json.loads(shown)["tests"])


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--write", action="store_true")
    parser.add_argument("ctest")
    parser.add_argument("build")
    parser.add_argument("list")
    args = parser.parse_args()
    names = registered(args.ctest, args.build)
    if args.write:
        with open(args.list, "w", encoding="utf-8") as out:
            out.write("".join(name + "\n" for name in names))
        return
    try:
        listed = [line for line in open(args.list, encoding="utf-8").read().split("\n") if line]
    except OSError as error:
        sys.exit(f"{args.list}: {error.strerror}")
    lost = sorted(set(listed) - set(names))
    new = sorted(set(names) - set(listed))
    for name in lost:
        print(f"listed but not registered: {name}")
    for name in new:
        print(f"registered but not listed: {name}")
    if lost or new:
        sys.exit(f"{args.list}: {len(lost)} tests left the suite and {len(new)} joined it; once "
                 f"that is meant, write the list again: {sys.argv[0]} --write {args.ctest} "
                 f"{args.build} {args.list}")


if __name__ == "__main__":
    main()
