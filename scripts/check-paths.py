#!/usr/bin/env python3
"""Checks that text becomes a path, and a path text, only through the file layer's conversion.

On Windows the narrow std::filesystem::path constructor and path::string() read and write text in
the process's code page, not UTF-8, and garble every name outside ASCII. The converter turns text
into paths with path_from_utf8 and paths into text with path_text (converter/files/path_text.h);
outside converter/files/ nothing may construct a path from a narrow string or call string() or
generic_string() on one.

Usage: check-paths.py [CONVERTER_FOLDER]
Exits with 1, listing every offending line.
"""
import re
import sys
from pathlib import Path

PATTERNS = [
    (re.compile(r"\b(?:std::filesystem|fs)::path\s*[({]\s*(?!\))"), "constructs a path from text"),
    (re.compile(r"\.(?:generic_)?string\(\)"), "calls string() on a path"),
    (re.compile(r"\.(?:generic_)?u8string\(\)"), "calls u8string() on a path"),
]
ALLOWED = {"files"}  # the file layer holds the one conversion


def main(argv):
    root = Path(argv[0]) if argv else Path(__file__).resolve().parents[1] / "converter"
    problems = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or source.relative_to(root).parts[0] in ALLOWED:
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            code = line.split("//", 1)[0]
            for pattern, what in PATTERNS:
                if pattern.search(code):
                    problems.append(f"{source.relative_to(root)}:{number}: {what}: {line.strip()}")
    for problem in problems:
        print(problem)
    if problems:
        print("use path_from_utf8 and path_text from files/path_text.h instead", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
