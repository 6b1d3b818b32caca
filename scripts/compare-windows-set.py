#!/usr/bin/env python3
"""Converts a preset with the Linux tesselconv and with tesselconv.exe under Wine, and checks that
both give the same project folder listing, the same summary apart from the set path, and the same
set apart from the sample paths (`Path`) and dates (`LastModDate`); the Windows set must hold
drive-letter paths with "/" separators, as Live on Windows writes them.

Usage: compare-windows-set.py [--outside-ascii] LINUX_TESSELCONV WINDOWS_TESSELCONV PRESET_FOLDER WORK_FOLDER
  --outside-ascii  convert a copy of the preset whose folder, samples and sub-folders are renamed
                   with Latin accents, CJK and an emoji (the names in RENAMED), so that every name
                   crosses the UTF-8 and UTF-16 conversions
Wine is /usr/lib/wine/wine64, with the WINEPREFIX and WINEDEBUG of the environment."""
import gzip
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

WINE = "/usr/lib/wine/wine64"
PATH_VALUE = re.compile(r'(<Path Value=")([^"]*)(")')
DATE_VALUE = re.compile(r'(<LastModDate Value=")([^"]*)(")')


# Parts of the example's names and what the copy outside ASCII calls them.
RENAMED = {"Kick": "K\u00efck \u6771", "Snare": "Sn\u00e4re \U0001F941", "Keys": "K\u00e9ys \u9375\u76e4",
           "Toms": "T\u00f2ms \u592a\u9f13"}
OUTSIDE_ASCII_NAME = "\u00dcn\u00ef Kit \u6771\u4eac \U0001F941"


def outside_ascii_copy(preset: Path, work: Path) -> Path:
    """Copies `preset` into `work` under OUTSIDE_ASCII_NAME with every RENAMED part renamed, in
    its file and folder names and in the sample names of its preset.xml."""
    copy = work / "source" / OUTSIDE_ASCII_NAME
    for source in sorted(preset.rglob("*")):
        relative = str(source.relative_to(preset))
        for old, new in RENAMED.items():
            relative = relative.replace(old, new)
        target = copy / relative
        if source.is_dir():
            target.mkdir(parents=True, exist_ok=True)
        elif source.name == "preset.xml":
            text = source.read_text(encoding="utf-8")
            for old, new in RENAMED.items():
                text = text.replace(old, new)
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text, encoding="utf-8")
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(source, target)
    return copy


def windows_path(path: Path) -> str:
    """The path as a program under Wine names it: this machine's files are on drive Z:."""
    return "Z:" + str(path.resolve()).replace("/", "\\")


def convert(command: list[str], project: Path) -> str:
    run = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit(f"compare-windows-set: {' '.join(command)} failed ({run.returncode}): {run.stderr.strip()}")
    if not any(project.glob("*.als")):
        sys.exit(f"compare-windows-set: no set in {project}")
    return run.stdout


def listing(folder: Path) -> list[str]:
    return sorted(str(p.relative_to(folder)) + ("/" if p.is_dir() else "") for p in folder.rglob("*"))


def masked(xml: str) -> str:
    return DATE_VALUE.sub(r"\1…\3", PATH_VALUE.sub(r"\1…\3", xml))


def main() -> None:
    args = [a for a in sys.argv[1:] if a != "--outside-ascii"]
    linux_bin, windows_bin, preset, work = args[0], args[1], Path(args[2]), Path(args[3])
    shutil.rmtree(work, ignore_errors=True)
    if "--outside-ascii" in sys.argv:
        preset = outside_ascii_copy(preset, work)
    name = preset.resolve().name
    linux_project = work / "linux" / f"{name} Project"
    windows_project = work / "windows" / f"{name} Project"
    windows_project.parent.mkdir(parents=True)
    linux_summary = convert([linux_bin, str(preset), str(linux_project)], linux_project)
    windows_summary = convert(
        [WINE, windows_path(Path(windows_bin)), windows_path(preset), windows_path(windows_project)], windows_project)

    problems = []
    if listing(linux_project) != listing(windows_project):
        problems.append(f"project folders differ:\n  linux:   {listing(linux_project)}\n  windows: {listing(windows_project)}")
    set_line, _, windows_rest = windows_summary.partition("\n")
    if set_line != windows_path(windows_project / f"{name}.als"):
        problems.append(f"the summary names the set {set_line!r}, not in the Windows form")
    if linux_summary.partition("\n")[2] != windows_rest:
        problems.append(f"summaries differ:\n{linux_summary}\n{windows_summary}")

    linux_xml = gzip.decompress((linux_project / f"{name}.als").read_bytes()).decode()
    windows_xml = gzip.decompress((windows_project / f"{name}.als").read_bytes()).decode()
    paths = [m[2] for m in PATH_VALUE.finditer(windows_xml) if m[2]]
    bad = [p for p in paths if not re.fullmatch(r"[A-Z]:/[^\\]*", p)]
    if bad:
        problems.append(f"sample paths not in Live's Windows form: {bad[:3]}")
    expected_prefix = windows_path(windows_project).replace("\\", "/") + "/"
    if any(not p.startswith(expected_prefix) for p in paths):
        problems.append(f"sample paths outside {expected_prefix}: {paths[:3]}")
    if masked(linux_xml) != masked(windows_xml):
        problems.append("the sets differ in more than Path and LastModDate values")
        (work / "linux.xml").write_text(masked(linux_xml))
        (work / "windows.xml").write_text(masked(windows_xml))
    if problems:
        sys.exit("compare-windows-set: " + "\n".join(problems))
    print(f"Windows set of {name}: same as Linux apart from {len(paths)} sample paths and their dates; "
          f"same project folder ({len(listing(windows_project))} entries)")


if __name__ == "__main__":
    main()
