#!/usr/bin/env python3
"""Checks the committed "Demo Kit" example: it reads back as the preset it claims to be,
its samples are valid WAV files, and the script regenerates it byte for byte.

Run: python3 -m unittest discover -s examples
"""

import filecmp
import subprocess
import sys
import tempfile
import unittest
import wave
import xml.etree.ElementTree as ET
from pathlib import Path

HERE = Path(__file__).resolve().parent
KIT = HERE / "Demo Kit"


def sample_path(folder, filename):
    """Where a preset-relative file name ("./a/b.wav" or ".\\a\\b.wav") points inside folder."""
    name = filename.replace("\\", "/")
    if not name.startswith("./"):
        raise AssertionError(f"{filename!r} is not relative to the preset folder")
    return folder / name[2:]


def read_kit(folder):
    session = ET.parse(folder / "preset.xml").getroot().find("session")
    pads, assets, sequences, globals_ = {}, [], [], {}
    for cell in session:
        kind, params = cell.get("type"), cell.find("params").attrib
        if kind == "sample" and cell.get("layer") == "0":
            index = int(cell.get("row")) * 4 + int(cell.get("column"))
            holder = cell.find("slices")
            slices = [int(s.get("pos")) for s in holder] if holder is not None else []
            pads[index] = {"filename": cell.get("filename"), "params": params, "slices": slices}
        elif kind == "asset":
            assets.append({"filename": cell.get("filename"), "params": params})
        elif kind == "noteseq" and cell.get("layer") == "1":
            sequences.append({"row": int(cell.get("row")), "column": int(cell.get("column")),
                              "sublayer": int(cell.get("seqsublayer")), "params": params,
                              "events": [e.attrib for e in cell.find("sequence")]})
        elif kind in ("song", "delay", "reverb"):
            prefix = "" if kind == "song" else kind + "."
            globals_.update({prefix + k: v for k, v in params.items()})
    return pads, assets, sequences, globals_


def frames(path):
    with wave.open(str(path)) as w:
        return w.getnframes()


class DemoKitTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pads, cls.assets, cls.sequences, cls.globals = read_kit(KIT)

    def pad_with(self, name, value):
        found = [p for p in self.pads.values() if p["params"].get(name) == value]
        self.assertEqual(len(found), 1, f"pads with {name}={value}")
        return found[0]

    def test_fills_the_grid(self):
        self.assertEqual(sorted(self.pads), list(range(16)))

    def test_every_sample_is_a_short_mono_16_bit_wav(self):
        names = [p["filename"] for p in self.pads.values()] + [a["filename"] for a in self.assets]
        for name in names:
            with self.subTest(name=name), wave.open(str(sample_path(KIT, name))) as w:
                self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (1, 2, 44100))
                self.assertTrue(0 < w.getnframes() <= 2 * 44100)
                self.assertNotEqual(w.readframes(w.getnframes()).strip(b"\0"), b"", "silent sample")

    def test_uses_both_relative_name_forms_and_subfolders(self):
        names = [p["filename"] for p in self.pads.values()]
        self.assertTrue(any(n.startswith("./") and "/" in n[2:] for n in names + [a["filename"] for a in self.assets]))
        self.assertTrue(any(n.startswith(".\\") and "\\" in n[2:] for n in names))

    def test_samples_stay_small(self):
        total = sum(f.stat().st_size for f in KIT.rglob("*.wav"))
        self.assertLess(total, 512 * 1024)

    def test_multisample_zones_play_at_their_own_pitch(self):
        owners = {int(a["params"]["asssrcrow"]) * 4 + int(a["params"]["asssrccol"]) for a in self.assets}
        self.assertEqual(len(self.assets), 3)
        self.assertEqual(len(owners), 1)
        self.assertIn(owners.pop(), self.pads)
        # A zone without a root key would play at key 0 next to zones that give theirs.
        for a in self.assets:
            p = a["params"]
            self.assertLessEqual(int(p["keyrangebottom"]), int(p["rootnote"]))
            self.assertLessEqual(int(p["rootnote"]), int(p["keyrangetop"]))

    def test_sliced_pad_slices_lie_inside_its_sample(self):
        pad = self.pad_with("cellmode", "2")
        length = frames(sample_path(KIT, pad["filename"]))
        self.assertGreater(len(pad["slices"]), 1)
        self.assertTrue(all(0 <= s < length for s in pad["slices"]), pad["slices"])
        self.assertGreater(int(pad["params"]["beatcount"]), 0)

    def test_clip_mode_pad_has_a_beat_count(self):
        pad = self.pad_with("cellmode", "1")
        self.assertGreater(int(pad["params"]["beatcount"]), 0)

    def test_loop_points_lie_inside_their_samples(self):
        looping = [p for p in self.pads.values() if p["params"]["loopmodes"] != "0"]
        self.assertTrue(looping)
        for pad in looping:
            with self.subTest(pad=pad["filename"]):
                start, end = int(pad["params"]["loopstart"]), int(pad["params"]["loopend"])
                self.assertTrue(0 <= start < end <= frames(sample_path(KIT, pad["filename"])))

    def test_partial_playback_lies_inside_its_sample(self):
        for pad in self.pads.values():
            start, length = int(pad["params"]["samstart"]), int(pad["params"]["samlen"])
            with self.subTest(pad=pad["filename"]):
                self.assertLessEqual(start + length, frames(sample_path(KIT, pad["filename"])))

    def test_every_note_targets_an_existing_pad(self):
        for seq in self.sequences:
            own = seq["row"] * 4 + seq["column"]
            for event in seq["events"]:
                target = int(event["chan"]) - 256 if event.get("chan") else own
                with self.subTest(seq=(seq["row"], seq["column"], seq["sublayer"]), event=event):
                    self.assertEqual(event["type"], "note")
                    self.assertIn(target, self.pads)

    def test_events_start_inside_their_clip(self):
        step_beats = {"5": 0.25, "12": 0.125}
        for seq in self.sequences:
            step = step_beats[seq["params"]["notesteplen"]]
            clip = step * int(seq["params"]["notestepcount"])
            tick = 1 / 960 if seq["params"]["seqstepmode"] == "0" else step / 960
            for event in seq["events"]:
                with self.subTest(seq=(seq["row"], seq["column"], seq["sublayer"]), start=event["strtks"]):
                    self.assertLess(int(event["strtks"]) * tick, clip)

    def test_has_main_sequences_and_a_variation(self):
        sublayers = {s["sublayer"] for s in self.sequences}
        self.assertEqual(sublayers, {0, 1})
        self.assertGreater(len({(s["row"], s["column"]) for s in self.sequences}), 4)

    def test_song_and_delay_settings(self):
        self.assertEqual(self.globals["globtempo"], "124")
        self.assertNotEqual(self.globals["swing"], "50")
        for name in ("delay.feedback", "delay.delaymustime", "delay.dealybeatsync", "delay.delaypingpong",
                     "delay.cutoff", "delay.filtenable"):
            self.assertIn(name, self.globals)

    def test_script_regenerates_the_kit_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, str(HERE / "make-demo-kit.py"), tmp], check=True)
            made = sorted(p.relative_to(tmp) for p in Path(tmp).rglob("*") if p.is_file())
            committed = sorted(p.relative_to(KIT) for p in KIT.rglob("*") if p.is_file())
            self.assertEqual(made, committed)
            for name in made:
                with self.subTest(file=str(name)):
                    self.assertTrue(filecmp.cmp(Path(tmp) / name, KIT / name, shallow=False))


if __name__ == "__main__":
    unittest.main()
