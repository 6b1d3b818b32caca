#!/usr/bin/env python3
"""The app as a blind user meets it: Orca, the GNOME screen reader, runs with its speech reaching no
speech server and its debug log on, on a virtual X display with a window manager and the
accessibility bus, and the app is driven only from the keyboard. What Orca would have said is read
back from its log.

  screen_reader_test.py TESSEL_APP EXAMPLE_PRESET_DIR

The app runs from a copy beside a paced stand-in for the tesselconv beside TESSEL_APP, which runs
that converter and passes its report on slowly, so that a run is heard while it is on. Everything
runs with a private home, session bus and display, and is ended however the test ends. Without Xvfb, openbox, dbus-daemon, the
accessibility bus, Orca or xdotool the test is skipped (status 77), except where the environment
variable CI is set: there a missing program is a failure.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
PROGRAMS = ["Xvfb", "openbox", "dbus-daemon", "orca", "xdotool"]
BUS_LAUNCHERS = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]
PRESETS = 60
RUN_PRESETS = 3


# Starts Orca as /usr/bin/orca does, with three changes for a test: its debug log is written line by
# line (Orca leaves it to the file's buffer); Orcas of other sessions of this user, which Orca
# would refuse to run beside, are left alone: this one has its own bus and display; and its speech
# is on but reaches no speech server. Orca writes all it says to its log; with speech switched off
# instead, it would leave out what it says as a message (a changed name, a combo box's new value).
ORCA_LAUNCHER = r"""
import builtins, runpy, sys
import orca.speech
orca.speech._initSpeechServer = lambda module_name, server_info: None
orca_program, debug_path = sys.argv[1], sys.argv[2]
_open = builtins.open
def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_path and "w" in mode:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)
builtins.open = open_line_buffered
orca = runpy.run_path(orca_program, run_name="orca_program")
orca["main"].__globals__["otherOrcas"] = lambda: []  # run_path returns a copy of the program's globals
sys.argv = ["orca"] + sys.argv[3:]
sys.exit(orca["main"]())
"""


# tesselconv as on a slow card: a run's report reaches the app a line every PACE seconds, so the run
# lasts long enough to be heard while it is on. Asked for the projects already in a folder, it
# answers at once. A stop request is passed on to the converter.
PACE = 1.5
PACED_CONVERTER = r"""
import signal, subprocess, sys, time
converter = subprocess.Popen([{converter!r}] + sys.argv[1:], stdout=subprocess.PIPE)
signal.signal(signal.SIGTERM, lambda *_: converter.terminate())
pace = 0 if "--existing" in sys.argv else {pace}
for line in converter.stdout:
    time.sleep(pace)
    sys.stdout.buffer.write(line)
    sys.stdout.flush()
sys.exit(converter.wait())
"""


def install_app(root, app):
    """Copies the app to a folder of its own, beside a paced converter that runs the app's own
    (the app starts the tesselconv beside it), and returns the copy."""
    folder = os.path.join(root, "app")
    os.makedirs(folder)
    copy = shutil.copy2(app, folder)
    converter = os.path.join(folder, "tesselconv")
    with open(converter, "w") as f:
        f.write(f"#!{sys.executable}\n")
        f.write(PACED_CONVERTER.format(converter=os.path.join(os.path.dirname(app), "tesselconv"), pace=PACE))
    os.chmod(converter, 0o755)
    return copy


class Failure(Exception):
    pass


def log(text):
    print(f"[{time.monotonic() - START:6.1f}s] {text}", flush=True)


START = time.monotonic()


class Session:
    """The processes of one desktop session, ended in reverse order of their start."""

    def __init__(self, root):
        self.root = root
        self.processes = []
        home = os.path.join(root, "home")
        runtime = os.path.join(root, "runtime")
        for d in (home, runtime):
            os.makedirs(d, mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
            "GTK_A11Y": "atspi",
        }

    def start(self, name, argv, **kwargs):
        out = open(os.path.join(self.root, f"{name}.out"), "w")
        process = subprocess.Popen(argv, env=self.env, stdout=kwargs.pop("stdout", out), stderr=out,
                                   start_new_session=True, **kwargs)
        self.processes.append((name, process))
        return process

    def end(self):
        for name, process in reversed(self.processes):
            if process.poll() is not None:
                continue
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                continue
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(5)

    def run(self, argv, timeout=10):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)


def start_display(session):
    read, write = os.pipe()
    session.start("xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                  pass_fds=(write,))
    os.close(write)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n"):
        if time.monotonic() > deadline:
            raise Failure("Xvfb did not report its display within 20 s")
        chunk = os.read(read, 16)
        if not chunk:
            raise Failure("Xvfb ended before reporting its display")
        number += chunk
    os.close(read)
    session.env["DISPLAY"] = ":" + number.decode().strip()


def start_bus(session):
    process = session.start("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address"],
                            stdout=subprocess.PIPE)
    address = process.stdout.readline().decode().strip()
    if not address:
        raise Failure("dbus-daemon gave no address")
    session.env["DBUS_SESSION_BUS_ADDRESS"] = address


class OrcaLog:
    """Orca's debug log, read as it grows; `mark` sets where the next waits start looking."""

    def __init__(self, path):
        self.path = path
        self.start = 0

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def mark(self):
        self.start = len(self.text())

    def since_mark(self):
        return self.text()[self.start:]

    def spoken(self):
        """Returns what Orca said since the mark, one utterance each."""
        return re.findall(r"SPEECH OUTPUT: '(.*)'", self.since_mark())

    def settle(self, quiet=1.0, timeout=60):
        """Waits until Orca has received and handled no event for `quiet` seconds: it has caught up,
        as a user waits to hear what a key did before pressing the next."""
        deadline = time.monotonic() + timeout
        count, since = -1, time.monotonic()
        while time.monotonic() < deadline:
            now = len(re.findall(r"EVENT MANAGER: (?:\S+ for \[|Dequeued)", self.text()))
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.2)
        raise Failure(f"Orca was still busy after {timeout} s")

    def wait_for(self, what, pattern, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = re.search(pattern, self.since_mark())
            if found:
                log(f"heard {what}: {found.group(0)!r}")
                return found
            time.sleep(0.1)
        said = "\n  ".join(self.spoken()[-15:])
        raise Failure(f"Orca never presented {what} within {timeout} s (/{pattern}/); it said since:\n  {said}")

    def wait_for_utterances(self, what, patterns, timeout=20):
        """Waits until Orca has said, since the mark, an utterance matching each of `patterns` in
        their order (with others between them)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            heard, said = [], iter(self.spoken())
            for pattern in patterns:
                found = next((u for u in said if re.match(pattern, u)), None)
                if found is None:
                    break
                heard.append(found)
            if len(heard) == len(patterns):
                log(f"heard {what}: {' / '.join(heard)!r}")
                return heard
            time.sleep(0.1)
        said = "\n  ".join(self.spoken()[-15:])
        raise Failure(f"Orca never presented {what} within {timeout} s ({patterns}); it said since:\n  {said}")

    def wait_for_speech(self, what, pattern, timeout=20):
        return self.wait_for(what, r"SPEECH OUTPUT: '[^'\n]*" + pattern + r"[^\n]*", timeout)


def key(session, *keys):
    session.run(["xdotool", "key", "--delay", "60", *keys])


def type_text(session, text):
    session.run(["xdotool", "type", "--delay", "80", text], timeout=120)


def focus_of(orca):
    """Returns Orca's locus of focus as "role | name", as it last changed."""
    changes = re.findall(r"ORCA: Changing locusOfFocus from .* to \[(.*)\]\. Notify", orca.text())
    return changes[-1] if changes else ""


def tab_to(session, orca, control, limit=30):
    """Presses Tab until Orca's focus, as "role | name", matches the pattern `control`, waiting
    each time for Orca to catch up."""
    for _ in range(limit):
        orca.settle(quiet=0.8)
        if re.search(control, focus_of(orca)):
            log(f"Tab reached {focus_of(orca)}")
            return
        key(session, "Tab")
    raise Failure(f"Tab never reached {control} in {limit} presses; the focus is on {focus_of(orca)}")


def make_presets(root, example):
    """A Presets folder of PRESETS copies of the example kit, and beside it a folder whose name
    begins the same, so that the file dialog's completion list is open when "Presets" is typed,
    holding RUN_PRESETS more kits for a run."""
    card = os.path.join(root, "card")
    for i in range(1, PRESETS + 1):
        shutil.copytree(example, os.path.join(card, "Presets", f"Kit {i:02d}"))
    for i in range(1, RUN_PRESETS + 1):
        shutil.copytree(example, os.path.join(card, "Presets Old", f"Old Kit {i}"))
    return os.path.join(card, "Presets")


def add_presets(session, orca, folder, summary):
    """Enter on "Add presets", the folder's name typed into the dialog, which opens in the card,
    and Return pressed with the completion list open; the summary and the focus back on "Add
    presets" are heard, Orca finding the window active."""
    tab_to(session, orca, r"\| Add presets")
    orca.mark()
    key(session, "Return")
    orca.wait_for_speech("the Add presets dialog", r"Add presets dialog")
    orca.settle()
    type_text(session, folder)
    orca.settle()  # the completion list is open by now
    orca.mark()
    key(session, "Return")
    orca.wait_for_speech("the summary of the added presets", summary)
    orca.wait_for_speech("the focus back on Add presets", r"Add presets.*push button", timeout=10)
    if "Unable to find active window" in orca.since_mark():
        raise Failure("Orca found no active window after Add presets")


def scenario(session, orca):
    orca.wait_for_speech("the window", r"Tessel", timeout=30)
    add_presets(session, orca, "Presets", rf"notification {PRESETS} presets")
    # Tab moves the focus on, into the list.
    tab_to(session, orca, r"\| Kit 01")
    log("the keyboard reaches the list after Add presets")

    # A remove is spoken, and the focus goes to Undo.
    orca.mark()
    key(session, "Delete")
    orca.wait_for_speech("the notice of the remove", "notification Removed “Kit 01” from the list")
    orca.wait_for_speech("the focus on Undo", "Undo push button")

    # A refused rename is spoken, and again when it is refused again (the focus is back on Rename…).
    tab_to(session, orca, r"\| Rename")
    for attempt in (1, 2):
        orca.mark()
        key(session, "Return")
        orca.wait_for_speech("the rename dialog", "Project name")
        key(session, "ctrl+a")
        type_text(session, "Kit 03")
        orca.mark()
        key(session, "Return")
        orca.wait_for_speech(f"the notice of refused rename {attempt}", "notification .* is not renamed")

    # Enter on "Clear list" clears the list; it opens no dialog.
    tab_to(session, orca, r"\| Clear list")
    orca.mark()
    key(session, "Return")
    orca.wait_for_speech("the notice of Clear list", f"notification Removed {PRESETS - 1} presets from the list")
    orca.wait_for_speech("the focus on Undo", "Undo push button")
    orca.settle()
    if "Choose where Tessel saves" in orca.since_mark():
        raise Failure("Enter on Clear list opened the Save to dialog")

    # Ctrl+Return asks where to save from anywhere; Escape leaves the question.
    add_presets(session, orca, "Presets Old", rf"notification {RUN_PRESETS} presets")
    orca.mark()
    key(session, "ctrl+Return")
    orca.wait_for_speech("the Save to dialog from Ctrl+Return", "Choose where Tessel saves")
    orca.settle()
    orca.mark()
    key(session, "Escape")
    orca.wait_for_speech("the focus back on Add presets", r"Add presets.*push button", timeout=10)

    # The drum pads' choice is read with its value, and each new value as the arrow keys change it.
    orca.mark()
    choosing = orca.start
    tab_to(session, orca, "combo box")  # named after its choice; "Drum pads" is its label
    orca.wait_for_speech("the drum pads' choice", "Drum pads combo box")
    orca.wait_for("its value", r"SPEECH OUTPUT: 'a track each")
    for arrow, value in (("Up", "one Drum Rack"), ("Down", "a track each")):
        orca.mark()
        key(session, arrow)
        orca.wait_for(f"the choice {value!r} after {arrow}", rf"SPEECH OUTPUT: '{value}'")
    # Its list: Alt+Down opens it, Up and Return choose, and the focus comes back
    # to the box with the new choice; Down puts the first one back.
    orca.settle()
    orca.mark()
    key(session, "alt+Down")
    orca.wait_for_speech("the list", "(?:List with 2 items|a track each)")
    orca.settle()
    orca.mark()
    key(session, "Up")
    orca.wait_for_speech("the other choice in the list", "one Drum Rack")
    orca.settle()
    orca.mark()
    key(session, "Return")
    orca.wait_for_speech("the box with the choice made in the list", "Drum pads combo box")
    orca.wait_for("its new value", r"SPEECH OUTPUT: 'one Drum Rack")
    orca.settle()
    if "Choose where Tessel saves" in orca.since_mark():
        raise Failure("Return in the drum pads' list opened the Save to dialog")
    orca.mark()
    key(session, "Down")
    orca.wait_for("the choice put back", r"SPEECH OUTPUT: 'a track each'")
    orca.settle()
    if "SPEECH OUTPUT: 'Selection deleted" in orca.text()[choosing:]:
        raise Failure("Orca said \"Selection deleted\" as a choice changed")

    # A run: Enter on the convert button asks where to save, Return saves there; the button, now Stop,
    # is heard, then the run's progress and its summary, and the focus stays on the button.
    tab_to(session, orca, r"\| Convert")
    orca.mark()
    key(session, "Return")
    orca.wait_for_speech("the Save to dialog", "Choose where Tessel saves")
    orca.settle()
    orca.mark()
    key(session, "Return")
    orca.wait_for_speech("the button become Stop", r"\bStop\b", timeout=30)
    orca.wait_for_speech("the run's progress", rf"notification Converting \d of {RUN_PRESETS}", timeout=60)
    orca.wait_for_speech("the run's summary", rf"notification {RUN_PRESETS} presets: {RUN_PRESETS} converted",
                         timeout=120)
    orca.settle()
    # Orca names the button as it was when the focus reached it.
    if not re.fullmatch(r"push button \| (Stop|Convert.*)", focus_of(orca)):
        raise Failure(f"the focus left the convert button at the run's end, for {focus_of(orca)}")
    # In the list, a row is read as its name, its status and its figures with what they count; where
    # it is from and its notes are read on request ("where am I"), not at every move.
    tab_to(session, orca, "table cell")
    orca.mark()
    key(session, "ctrl+Home")
    orca.settle()
    orca.mark()
    key(session, "Down")
    orca.wait_for_utterances("the second row: its name, status and figures",
                             [r"Old Kit 2\b", r"Converted\b", r"\d+ pads?\b", r"\d+ scenes?\b", r"[\d.]+ BPM\b"])
    orca.settle()
    row = orca.spoken()
    log(f"the row was read as {row!r}")
    first_name = next(i for i, u in enumerate(row) if re.match(r"Old Kit 2\b", u))
    if any(re.match(r"Converted\b", u) for u in row[:first_name]):
        raise Failure(f"the row's status was read before its name: {row!r}")
    told_too_much = [u for u in row if "Presets Old" in u or "Open in Live" in u or "not carried over;" in u]
    if told_too_much:
        raise Failure(f"moving to a row read its path, notes or button too: {told_too_much!r}")
    orca.mark()
    key(session, "KP_Enter")
    orca.wait_for("where the row's preset is from, on request",
                  r"SPEECH OUTPUT: '[^\n]*(?:\n[ \t]+[^\n]*)*?Presets Old/Old Kit 2\.'")
    orca.settle()

    # Tab leaves the list for the pads, the details being no stop of their own (all they hold is read
    # with the row), so no splitter stands between: the pad the arrows start from is read.
    orca.mark()
    key(session, "Tab")
    orca.wait_for_speech("the current pad as the focus enters the pads", r"\b[A-D][1-4](?: [^,']+)?, ")
    orca.settle()
    if not re.match(r"table cell \| [A-D][1-4]\b", focus_of(orca)):
        raise Failure(f"Tab from the list went to {focus_of(orca)}, not to a pad")
    if re.search(r"Changing locusOfFocus from .* to \[[^]\n]*(?:Details|splitter)", orca.since_mark(), re.I):
        raise Failure("Tab from the list stopped at the details or the splitter")

    empty = re.findall(r"SPEECH OUTPUT: 'notification[.\s]*'", orca.text())
    if empty:
        raise Failure(f"Orca read {len(empty)} empty notification(s)")


PRESET_FOLDER = ""


def main():
    global PRESET_FOLDER
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    app, example = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    missing = [p for p in PROGRAMS if not shutil.which(p)]
    launcher = next((b for b in BUS_LAUNCHERS if os.access(b, os.X_OK)), None)
    if not launcher:
        missing.append("at-spi-bus-launcher")
    if missing:
        message = "missing " + ", ".join(missing) + " (scripts/install-deps installs them)"
        if os.environ.get("CI"):
            print("FAIL: " + message)
            return 1
        print("SKIP: " + message)
        return SKIP

    root = tempfile.mkdtemp(prefix="tessel-orca-")
    session = Session(root)
    orca_log = OrcaLog(os.path.join(root, "orca.log"))
    PRESET_FOLDER = make_presets(root, example)
    status = 1
    try:
        start_display(session)
        start_bus(session)
        session.start("openbox", ["openbox", "--sm-disable"])
        session.start("a11y-bus", [launcher, "--launch-immediately"])
        prefs = os.path.join(root, "orca-prefs")
        os.makedirs(prefs)
        orca_program = shutil.which("orca")
        with open(orca_program) as f:  # the Python Orca is installed for, named on its first line
            python = f.readline()[2:].strip().split()[0]
        session.start("orca", [python, "-c", ORCA_LAUNCHER, orca_program, orca_log.path,
                               "-u", prefs, "-d", "braille", "-d", "main-window",
                               "-d", "splash-window", "--debug-file", orca_log.path])
        orca_log.wait_for("Orca started", r"ORCA: Startup complete|ORCA: Starting registry", timeout=60)
        time.sleep(2)
        orca_log.mark()
        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        session.env["QT_QPA_PLATFORM"] = "xcb"
        session.start("tessel", [install_app(root, app)], cwd=os.path.dirname(PRESET_FOLDER))
        scenario(session, orca_log)
        status = 0
        log("PASS")
    except (Failure, subprocess.TimeoutExpired) as failure:
        log(f"FAIL: {failure}")
        log(f"the session's logs are in {root}")
    finally:
        session.end()
        if status == 0 and not os.environ.get("TESSEL_KEEP_ORCA_LOG"):
            shutil.rmtree(root, ignore_errors=True)
        elif status == 0:
            log(f"Orca's log: {orca_log.path}")
    return status


if __name__ == "__main__":
    sys.exit(main())
