#!/usr/bin/env python3
"""Checks that the converter's folders include each other only downwards.

The folders of converter/ stand in ranks; a file may include headers of its own folder and of
folders of a lower rank, never of its own rank's other folders or of a higher one:

    0 common   1 files   2 preset, document   3 samples   4 devices, clips   5 liveset   6 driver

Usage: check-layers.py [--graph] [CONVERTER_FOLDER]
  --graph  also print which folder includes which
Exits with 1, listing every offending include, when a file includes upwards or sideways, or when
a folder has no rank.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

RANKS = {
    "common": 0,
    "files": 1,
    "preset": 2, "document": 2,
    "samples": 3,
    "devices": 4, "clips": 4,
    "liveset": 5,
    "driver": 6,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)
SKIPPED = {"templates"}  # the embedded documents and their generators, no C++ headers


def main(argv):
    show_graph = "--graph" in argv
    args = [a for a in argv if a != "--graph"]
    root = Path(args[0]) if args else Path(__file__).resolve().parents[1] / "converter"
    problems, graph = [], defaultdict(set)
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or source.parent == root:
            continue
        folder = source.relative_to(root).parts[0]
        if folder in SKIPPED:
            continue
        if folder not in RANKS:
            problems.append(f"{source.relative_to(root)}: folder {folder}/ has no rank")
            continue
        for target in INCLUDE.findall(source.read_text(encoding="utf-8")):
            if target == folder:
                continue
            graph[folder].add(target)
            if target not in RANKS:
                problems.append(f"{source.relative_to(root)}: includes {target}/, which has no rank")
            elif RANKS[target] >= RANKS[folder]:
                problems.append(f"{source.relative_to(root)}: includes {target}/ (rank {RANKS[target]}) "
                                f"from {folder}/ (rank {RANKS[folder]})")
    if show_graph:
        for folder in sorted(graph, key=lambda f: (RANKS.get(f, 99), f)):
            print(f"{folder} -> {', '.join(sorted(graph[folder], key=lambda f: (RANKS.get(f, 99), f)))}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
