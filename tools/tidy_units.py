#!/usr/bin/env python3
"""The translation units a change since REV reaches, for clang-tidy: a source that changed, or one whose
object (in BUILD_DIR's ninja dependency log) includes a header that changed. Prints one source path a line.
A unit ninja knows no dependencies of is printed too, so nothing is skipped on a guess.

    tools/tidy_units.py BUILD_DIR REV
"""
import json
import os
import shlex
import subprocess
import sys


def main():
    build_dir, since = sys.argv[1], sys.argv[2]
    root = os.getcwd()
    changed = subprocess.run(["git", "diff", "--name-only", since, "HEAD", "--", "*.h", "*.cpp"],
                             check=True, capture_output=True, text=True).stdout.split()
    changed = {os.path.realpath(os.path.join(root, path)) for path in changed}
    deps = {}
    current = None
    log = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], check=True, capture_output=True,
                         text=True).stdout
    for line in log.splitlines():
        if line and not line.startswith(" "):
            current = os.path.realpath(os.path.join(build_dir, line.split(":", 1)[0]))
            deps[current] = set()
        elif line.strip() and current:
            deps[current].add(os.path.realpath(os.path.join(build_dir, line.strip())))
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        commands = json.load(f)
    for entry in commands:
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        words = entry.get("arguments") or shlex.split(entry["command"])
        output = entry.get("output") or (words[words.index("-o") + 1] if "-o" in words else "")
        output = os.path.realpath(os.path.join(entry["directory"], output))
        headers = deps.get(output)
        if source in changed or headers is None or headers & changed:
            print(source)


if __name__ == "__main__":
    main()
