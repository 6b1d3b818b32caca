#!/usr/bin/env python3
"""Unpacks the Windows zip into a fresh folder inside the Wine prefix and, from there, runs
tesselconv.exe --version, converts the example preset, and starts Tessel.exe with that preset on
an Xvfb display and closes it with Alt+F4. Only what the zip holds is on Wine's search path, so a
missing DLL or plugin fails it.

Usage: windows_zip_test.py ZIP PRESET_FOLDER VERSION   (Wine's prefix from WINEPREFIX)"""
import os
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

from wine_desktop import WINE, Display, windows_path


def run(command: list, environment: dict, what: str) -> str:
    done = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"windows-zip: {what} failed ({done.returncode:#x}): {done.stderr.strip()}")
    return done.stdout


def main() -> int:
    archive, preset, version = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    environment = {k: v for k, v in os.environ.items() if k not in ("WINEPATH", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM")}
    environment["WINEDEBUG"] = "-all,err+module"  # names a DLL that is missing
    drive_c = Path(environment["WINEPREFIX"]) / "drive_c"
    folder = Path(tempfile.mkdtemp(prefix="tessel-zip-", dir=drive_c))
    with zipfile.ZipFile(archive) as packed:
        packed.extractall(folder)
        names = packed.namelist()
    top = folder / archive.stem
    if not (top / "Tessel.exe").is_file():
        sys.exit(f"windows-zip: {archive.name} has no {archive.stem}/Tessel.exe: {names}")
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
            display.press("Tessel", "alt+F4")
            code = app.wait(timeout=60)
            if code != 0:
                sys.exit(f"windows-zip: Tessel.exe ended with {code:#x}: {app.stderr.read().strip()}")
        finally:
            display.close()
    print(f"windows-zip: {archive.name} ({len(names)} entries) runs from {inside}: "
          f"tesselconv.exe {version}, the example converted, Tessel.exe started and closed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
