#!/usr/bin/env python3
"""Fails when the include arrows between the source folders differ from the layer table.

The table is the one docs/architecture.md shows under "Folders and what each may use": a row per
folder, its library, the folders (in backticks, ending in /) and libraries it may use, and Qt.
Every #include "..." of a production file (tests and benchmarks aside) from one folder into
another must be listed there, and every folder listed must be included somewhere, so the page
and the code stay one map.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE = ROOT / "docs" / "architecture.md"
ROW = re.compile(r"^\| `([a-z_/]+)/` \| `[a-z_]+` \| (.*?) \| [^|]+ \|$")
FOLDER = re.compile(r"`([a-z_/]+)/`")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
NOT_PRODUCTION = ("tests/", "bench/", "build/")


def read_table():
    table = {}
    for line in PAGE.read_text(encoding="utf-8").splitlines():
        match = ROW.match(line)
        if match:
            table[match.group(1)] = set(FOLDER.findall(match.group(2)))
    return table


def folder_of(path, folders):
    owners = [folder for folder in folders if path.startswith(folder + "/")]
    return max(owners, key=len) if owners else None


def main():
    table = read_table()
    if not table:
        print(f"check-layers: no layer table found in {PAGE.relative_to(ROOT)}", file=sys.stderr)
        return 1
    files = subprocess.run(["git", "ls-files", "*.cpp", "*.h", "*.h.in"], cwd=ROOT, check=True,
                           capture_output=True, text=True).stdout.split()
    problems = []
    used = {folder: set() for folder in table}
    for path in files:
        if path.startswith(NOT_PRODUCTION):
            continue
        source = folder_of(path, table)
        if source is None:
            problems.append(f"{path}: its folder is not in the layer table")
            continue
        for number, line in enumerate((ROOT / path).read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            target = folder_of(match.group(1), table) if match else None
            if target is None or target == source:
                continue
            used[source].add(target)
            if target not in table[source]:
                problems.append(f"{path}:{number}: {source}/ may not include {match.group(1)}")
    for folder, allowed in sorted(table.items()):
        for unused in sorted(allowed - used[folder]):
            problems.append(f"the layer table lets {folder}/ use {unused}/, which it does not")
    if problems:
        print("Layers differ from docs/architecture.md:", file=sys.stderr)
        for problem in problems:
            print(f"  {problem}", file=sys.stderr)
        return 1
    print(f"Layers: {len(files)} files checked against {len(table)} folders, all as the table says.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
