#!/usr/bin/env python3
"""Starts the real Tessel.exe under Wine on an Xvfb display (Qt's windows platform plugin) and
saves the screen in the app's states: empty (no preset), ready (the example preset given as its
argument), output-dialog (Ctrl+Return asks where to save), converting (the first screen after a fresh
folder inside the prefix is typed in and accepted) and done.

Usage: windows_app_screenshots.py TESSEL_EXE PRESET_FOLDER OUT_FOLDER
Wine's prefix and the Qt DLLs' folder (WINEPATH) come from the environment."""
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from wine_desktop import WINE, Display, windows_path

# The title of the folder dialog Convert opens.
DIALOG_TITLE = "Choose where Tessel saves the Live sets."


def forget_settings(display: Display) -> None:
    """Removes what an earlier run of the app stored in the prefix (its output folder), so every
    run starts as a first one."""
    subprocess.run([WINE, "reg", "delete", r"HKCU\Software\Tessel", "/f"], env=display.environment(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start(display: Display, tessel: Path, *arguments: str) -> subprocess.Popen:
    environment = display.environment()
    for name in ("QT_QPA_PLATFORM", "WINEQT_QPA_PLATFORM"):  # the platform a Windows user gets
        environment.pop(name, None)
    return subprocess.Popen([WINE, windows_path(tessel), *arguments], env=environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(app: subprocess.Popen) -> None:
    app.terminate()
    app.wait(timeout=30)


def main() -> int:
    tessel, preset, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    drive_c = Path(os.environ["WINEPREFIX"]) / "drive_c"
    with tempfile.TemporaryDirectory() as fbdir, tempfile.TemporaryDirectory(prefix="tessel-sets-", dir=drive_c) as sets:
        display = Display(Path(fbdir))
        try:
            forget_settings(display)
            blank = display.screen()
            app = start(display, tessel)
            display.settle(blank)
            display.save(out / "empty.png")
            stop(app)

            app = start(display, tessel, windows_path(preset))
            display.settle(blank)
            display.save(out / "ready.png")
            ready = display.screen()
            display.press("Tessel", "ctrl+Return")
            display.settle(ready)
            display.save(out / "output-dialog.png")
            # Ending with "\\" opens the folder in the dialog, with no completion list over it.
            display.type(DIALOG_TITLE, "C:\\" + Path(sets).name + "\\")
            time.sleep(1)
            dialog = display.screen()
            display.press(DIALOG_TITLE, "Return")
            display.save(out / "converting.png", display.change(dialog))
            display.settle(dialog)
            display.save(out / "done.png")
            stop(app)
        finally:
            display.close()
    for state in ("empty", "ready", "output-dialog", "converting", "done"):
        print(out / f"{state}.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
