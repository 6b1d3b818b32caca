#!/usr/bin/env python3
"""The progress line as a person sees it: tesselconv run with its standard error on a
pseudo-terminal draws one line in place while it converts and leaves only the summaries on the
screen; redirected, with --quiet or in app mode it draws nothing. Names from the card never reach
the terminal as control characters, and a stopped run leaves a clean line saying how far it got.

Usage: progress_line_terminal_test.py TESSELCONV EXAMPLE_PRESET_DIR TESSELCONV_FAULTS
"""

import fcntl
import os
import pty
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import unittest
import wave
from pathlib import Path

TESSELCONV = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path("build/bin/tesselconv").resolve()
EXAMPLE = Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else Path("examples/Demo Kit").resolve()
# The test build of tesselconv, which can copy as from a slow card (see files/change_step.h).
FAULTS = Path(sys.argv[3]).resolve() if len(sys.argv) > 3 else Path("build/bin/tesselconv_faults").resolve()
COLUMNS = 50
# From the first step on, every write waits a tenth of a second, as each piece of a copy from a
# slow card does: the line is redrawn between the pieces of one sample.
SLOW_CARD = {"TESSEL_FAULT_STEP": "1", "TESSEL_FAULT_KIND": "slow"}
# The one sample of the preset Long: 16 pieces of a copy.
LONG_SAMPLE_FRAMES = 8 << 20


def run_on_terminal(args, cwd, stdout_too, program=TESSELCONV, env=None, columns=COLUMNS):
    """Runs `program` (tesselconv) with standard error (and standard output when `stdout_too`) on a
    pseudo-terminal `columns` wide, with `env` added to its environment; returns (status, what the
    terminal got, standard output)."""
    main, secondary = pty.openpty()
    fcntl.ioctl(secondary, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    attributes = termios.tcgetattr(secondary)
    attributes[1] &= ~termios.ONLCR  # bytes as written, no "\r" added before "\n"
    termios.tcsetattr(secondary, termios.TCSANOW, attributes)
    process = subprocess.Popen([program, *args], cwd=cwd, stdin=subprocess.DEVNULL, stderr=secondary,
                               stdout=secondary if stdout_too else subprocess.PIPE, env={**os.environ, **(env or {})})
    os.close(secondary)
    seen = b""
    while True:
        try:
            chunk = os.read(main, 65536)
        except OSError:  # the terminal's other side closed: the process is gone
            break
        if not chunk:
            break
        seen += chunk
    out = b""
    if not stdout_too:
        out = process.stdout.read()
        process.stdout.close()
    status = process.wait()
    os.close(main)
    return status, seen.decode(), out.decode()


def screen(text):
    """Returns the lines a terminal shows after `text`: "\\r" goes back to the line's start."""
    lines, line, column = [], [], 0
    for char in text:
        if char == "\r":
            column = 0
        elif char == "\n":
            lines.append("".join(line).rstrip())
            line, column = [], 0
        else:
            line[column:column + 1] = [char]
            column += 1
    if line:
        lines.append("".join(line).rstrip())
    return lines


def make_long_preset(folder):
    """Makes the preset folder `folder`, whose one pad plays a long sample."""
    folder.mkdir(parents=True)
    (folder / "preset.xml").write_text(
        '<?xml version="1.0" encoding="UTF-8"?>\n<document version="2"><session>'
        '<cell row="0" column="0" layer="0" type="sample" filename="./Long.wav"><params/></cell>'
        "</session></document>\n", encoding="utf-8")
    with wave.open(str(folder / "Long.wav"), "wb") as sample:
        sample.setnchannels(1)
        sample.setsampwidth(2)
        sample.setframerate(44100)
        sample.writeframes(bytes(2 * LONG_SAMPLE_FRAMES))


def byte_figures(terminal):
    """Returns the (copied, total) byte figures of every line drawn."""
    return [(m.group(1), m.group(2)) for drawn in terminal.split("\r")
            for m in [re.search(r"  (\S+ \S*B) of (\S+ \S*B)", drawn)] if m]


class ProgressLine(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="tessel-progress-")
        self.dir = Path(self.scratch.name)
        for name in ("A", "B"):
            shutil.copytree(EXAMPLE, self.dir / "Card" / "Presets" / name)

    def tearDown(self):
        self.scratch.cleanup()

    def test_drawn_in_place_and_replaced_by_the_summaries(self):
        make_long_preset(self.dir / "Slow" / "Presets" / "Long")
        cases = {
            "a card": (["Card", "out"], TESSELCONV, None, COLUMNS, "\rConverting 1 of 2: A",
                       "2 of 2 presets converted\n"),
            # Moving while one long sample is copied, bytes and time left.
            "one long sample from a slow card": (["Slow", "out"], FAULTS, SLOW_CARD, 80,
                                                 "\rConverting 1 of 1: Long", "1 of 1 preset converted\n"),
        }
        for label, (args, program, env, columns, first_line, closing) in cases.items():
            with self.subTest(label):
                shutil.rmtree(self.dir / "out", ignore_errors=True)
                status, terminal, out = run_on_terminal(args, self.dir, stdout_too=False, program=program, env=env,
                                                        columns=columns)
                self.assertEqual(status, 0, terminal)
                self.assertIn(first_line, terminal)
                for drawn in terminal.split("\r"):
                    self.assertLess(len(drawn), columns, "a line that wraps cannot be redrawn in place")
                self.assertEqual(screen(terminal), [""], "the line is cleared when the preset ends")
                self.assertTrue(out.endswith(closing), out)
                if env:
                    figures = byte_figures(terminal)
                    self.assertTrue(any(copied not in ("0 B", total) for copied, total in figures),
                                    f"no figure drawn while the sample was copied: {figures}")
                    self.assertIn(" left", terminal)

    def test_the_screen_holds_only_what_is_printed_without_it(self):
        status, terminal, _ = run_on_terminal(["Card", "out"], self.dir, stdout_too=True)
        self.assertEqual(status, 0, terminal)
        shutil.rmtree(self.dir / "out")
        plain = subprocess.run([TESSELCONV, "Card", "out"], cwd=self.dir, capture_output=True, text=True)
        self.assertEqual(screen(terminal), plain.stdout.splitlines())
        self.assertIn("Converting 1 of 2", terminal)

    def test_one_preset_shows_it_too(self):
        status, terminal, out = run_on_terminal(["Card/Presets/A", "out"], self.dir, stdout_too=False)
        self.assertEqual(status, 0, terminal)
        self.assertIn("\rConverting 1 of 1: A", terminal)
        self.assertEqual(screen(terminal), [""])

    def test_nothing_drawn_when_redirected_quiet_or_for_the_app(self):
        cases = {
            "redirected": (["Card", "out"], None),
            "--quiet": (["--quiet", "Card", "out"], "terminal"),
            "--app": (["--app", "out", "Card"], "terminal"),
        }
        for label, (args, where) in cases.items():
            with self.subTest(label):
                shutil.rmtree(self.dir / "out", ignore_errors=True)
                if where == "terminal":
                    status, err, _ = run_on_terminal(args, self.dir, stdout_too=False)
                else:
                    done = subprocess.run([TESSELCONV, *args], cwd=self.dir, capture_output=True, text=True)
                    status, err = done.returncode, done.stderr
                self.assertEqual(status, 0, err)
                self.assertEqual(err, "")

    def test_names_from_the_card_cannot_steer_the_terminal(self):
        # A title change, a bell and a screen clear in folder names, one preset broken.
        (self.dir / "Card" / "Presets" / "B").rename(self.dir / "Card" / "Presets" / "Kit\x1b]0;owned\x07")
        broken = self.dir / "Card" / "Presets" / "Bad\x1b[2J\nName"
        broken.mkdir()
        (broken / "preset.xml").write_bytes(b"")
        status, terminal, _ = run_on_terminal(["Card", "out"], self.dir, stdout_too=True)
        self.assertEqual(status, 1, terminal)
        for control in ("\x1b", "\x07"):
            self.assertNotIn(control, terminal)
        self.assertIn("  Bad?[2J?Name: ", terminal, "a failure stays on its one line")

    def test_a_stopped_run_clears_the_line_and_says_how_far_it_got(self):
        # The stop arrives while the second preset's samples are copied.
        log = self.dir / "steps"
        subprocess.run([FAULTS, "Card", "probe"], cwd=self.dir, capture_output=True,
                       env={**os.environ, "TESSEL_FAULT_LOG": str(log)}, check=True)
        steps = log.read_text().splitlines()
        second = next(int(line.split()[0]) for line in steps if "B Project" in line and "Kick" in line)
        status, terminal, _ = run_on_terminal(["Card", "out"], self.dir, stdout_too=False, program=FAULTS,
                                              env={"TESSEL_FAULT_STEP": str(second),
                                                   "TESSEL_FAULT_KIND": "stop"})
        self.assertNotEqual(status, 0, terminal)
        self.assertIn("\rConverting 1 of 2: A", terminal)
        self.assertEqual(screen(terminal), ["stopped before the conversion finished: 1 of 2 presets converted"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
