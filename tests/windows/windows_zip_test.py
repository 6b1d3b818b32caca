#!/usr/bin/env python3
"""Unpacks the Windows zip into a fresh folder inside the Wine prefix, checks that no file in it
holds a path of the machine it was made on, and, from there, runs tesselconv.exe --version,
converts the example preset, and starts Tessel.exe with that preset on an Xvfb display and closes
it with Alt+F4. Only what the zip holds is on Wine's search path, so a missing DLL or plugin
fails it.

Usage: windows_zip_test.py ZIP PRESET_FOLDER VERSION   (Wine's prefix from WINEPREFIX)"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

from wine_desktop import WINE, Display, windows_path


# Where a path of the machine the zip was made on would start: its system, homes and checkout.
LINUX_PATHS = re.compile(rb"(?:/usr|/home|/root|/tmp|/build|" + re.escape(os.getcwd().encode()) + rb")/[\x21-\x7e]+")


def linux_path_in(data: bytes) -> str | None:
    """Returns the first path of the build machine found in `data`, if any."""
    found = LINUX_PATHS.search(data)
    return found.group().decode("ascii", "replace") if found else None


def run(command: list, environment: dict, what: str) -> str:
    done = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"windows-zip: {what} failed ({done.returncode:#x}): {done.stderr.strip()}")
    return done.stdout


def close(display: Display, app: subprocess.Popen) -> int:
    """Closes the app's window with Alt+F4 and returns its exit status. A window that has only
    just appeared may miss the keys, so they are pressed again, up to four times."""
    for _ in range(4):
        display.press("Tessel", "alt+F4")
        try:
            return app.wait(timeout=15)
        except subprocess.TimeoutExpired:
            pass
    app.kill()
    sys.exit("windows-zip: Tessel.exe did not close on Alt+F4")


def main() -> int:
    archive, preset, version = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("WINEPATH", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM") and not k.startswith("WINEQT_")}
    environment["WINEDEBUG"] = "-all,err+module"  # names a DLL that is missing
    drive_c = Path(environment["WINEPREFIX"]) / "drive_c"
    folder = Path(tempfile.mkdtemp(prefix="tessel-zip-", dir=drive_c))
    with zipfile.ZipFile(archive) as packed:
        packed.extractall(folder)
        names = packed.namelist()
    top = folder / archive.stem
    if not (top / "Tessel.exe").is_file():
        sys.exit(f"windows-zip: {archive.name} has no {archive.stem}/Tessel.exe: {names}")
    for notice in ("LICENSE", "THIRD-PARTY-NOTICES.md", "LGPL-3.0.txt", "GPL-3.0.txt"):
        if not (top / "licenses" / notice).is_file():
            sys.exit(f"windows-zip: {archive.name} has no licenses/{notice}, which it owes")
    for path in sorted(top.rglob("*")):
        if path.is_file() and (found := linux_path_in(path.read_bytes())):
            sys.exit(f"windows-zip: {path.relative_to(top)} holds a path of the build machine: {found}")
    inside = "C:\\" + str(top.relative_to(drive_c)).replace("/", "\\")

    printed = run([WINE, f"{inside}\\tesselconv.exe", "--version"], environment, "tesselconv.exe --version")
    if version not in printed:
        sys.exit(f"windows-zip: tesselconv.exe --version printed {printed!r}, not {version}")
    project = top / "out" / "Demo Kit Project"
    run([WINE, f"{inside}\\tesselconv.exe", windows_path(preset), f"{inside}\\out\\Demo Kit Project"],
        environment, "converting the example")
    if not (project / "Demo Kit.als").is_file():
        sys.exit(f"windows-zip: no set in {project}")

    with tempfile.TemporaryDirectory() as fbdir:
        display = Display(Path(fbdir))
        try:
            blank = display.screen()
            app = subprocess.Popen([WINE, f"{inside}\\Tessel.exe", windows_path(preset)],
                                   env={**environment, "DISPLAY": display.name},
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            display.settle(blank)
            if app.poll() is not None:
                sys.exit(f"windows-zip: Tessel.exe stopped at start ({app.returncode:#x}): {app.stderr.read().strip()}")
            code = close(display, app)
            if code != 0:
                sys.exit(f"windows-zip: Tessel.exe ended with {code:#x}: {app.stderr.read().strip()}")
        finally:
            display.close()
    print(f"windows-zip: {archive.name} ({len(names)} entries) runs from {inside}: "
          f"tesselconv.exe {version}, the example converted, Tessel.exe started and closed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
