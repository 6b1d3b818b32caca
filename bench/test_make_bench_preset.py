#!/usr/bin/env python3
"""Checks that make_bench_preset.py writes the presets the benchmarks rely on.

Run: python3 -m unittest discover -s bench
"""

import subprocess
import sys
import tempfile
import unittest
import wave
import xml.etree.ElementTree as ET
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "make_bench_preset.py"


def make(*args):
    return subprocess.run([sys.executable, str(SCRIPT), *map(str, args)], capture_output=True, text=True)


def cells(folder, kind):
    session = ET.parse(folder / "preset.xml").getroot().find("session")
    return [c for c in session if c.get("type") == kind]


def local_file(folder, filename):
    assert filename.startswith("./"), filename
    return folder / filename[2:]


class BenchPresetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.preset = Path(cls.tmp.name) / "Bench"
        result = make(cls.preset)
        assert result.returncode == 0, result.stderr
        cls.pads = {int(c.get("row")) * 4 + int(c.get("column")): c for c in cells(cls.preset, "sample")}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def pad_in_mode(self, cellmode):
        return [c for c in self.pads.values() if c.find("params").get("cellmode") == cellmode]

    def test_sixteen_pads_with_two_second_stereo_samples(self):
        self.assertEqual(sorted(self.pads), list(range(16)))
        for index, pad in self.pads.items():
            self.assertEqual(pad.get("layer"), "0")
            with self.subTest(pad=index), wave.open(str(local_file(self.preset, pad.get("filename")))) as w:
                self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()),
                                 (2, 2, 44100, 88200))

    def test_every_pad_has_a_main_sequence_and_three_variations(self):
        seen = {}
        for seq in cells(self.preset, "noteseq"):
            key = int(seq.get("row")) * 4 + int(seq.get("column"))
            seen.setdefault(key, []).append(int(seq.get("seqsublayer")))
            events = list(seq.find("sequence"))
            self.assertEqual(seq.get("layer"), "1")
            self.assertEqual(len(events), int(seq.find("params").get("notestepcount")))
            self.assertTrue(all(int(e.get("chan")) - 256 in self.pads and e.get("type") == "note" for e in events))
        self.assertEqual(seen, {pad: [0, 1, 2, 3] for pad in range(16)})

    def test_covers_every_instrument_shape(self):
        self.assertEqual(len(self.pad_in_mode("1")), 1)
        sliced = self.pad_in_mode("2")
        self.assertEqual(len(sliced), 1)
        slices = [int(s.get("pos")) for s in sliced[0].find("slices")]
        self.assertGreater(len(slices), 1)
        self.assertTrue(all(0 <= s < 88200 for s in slices))
        self.assertTrue(any(p.find("params").get("loopmodes") != "0" for p in self.pads.values()))
        assets = cells(self.preset, "asset")
        owners = {int(a.find("params").get("asssrcrow")) * 4 + int(a.find("params").get("asssrccol"))
                  for a in assets}
        self.assertEqual(len(assets), 3)
        self.assertEqual(len(owners), 1)
        self.assertIn(owners.pop(), self.pads)
        self.assertTrue(all(local_file(self.preset, a.get("filename")).is_file() for a in assets))

    def test_song_and_delay_cells(self):
        song, delay = cells(self.preset, "song"), cells(self.preset, "delay")
        self.assertEqual(song[0].find("params").get("globtempo"), "120")
        self.assertIsNotNone(delay[0].find("params").get("feedback"))


class BenchCardTest(unittest.TestCase):
    def test_card_holds_numbered_presets_under_presets(self):
        with tempfile.TemporaryDirectory() as tmp:
            card = Path(tmp) / "CARD"
            self.assertEqual(make("--card", 3, "--variations", 0, card).returncode, 0)
            presets = sorted(p.name for p in (card / "Presets").iterdir())
            self.assertEqual(presets, ["Bench 01", "Bench 02", "Bench 03"])
            for name in presets:
                folder = card / "Presets" / name
                self.assertEqual({int(s.get("seqsublayer")) for s in cells(folder, "noteseq")}, {0})
                self.assertEqual(len(list((folder / "Samples").glob("*.wav"))), 16)

    def test_names_sort_in_order_at_any_count(self):
        sys.path.insert(0, str(SCRIPT.parent))
        from make_bench_preset import card_preset_name
        for count in (3, 99, 100, 1000):
            with self.subTest(count=count):
                names = [card_preset_name(n, count) for n in range(1, count + 1)]
                self.assertEqual(names, sorted(names))
                self.assertEqual(len(set(names)), count)
        self.assertEqual(card_preset_name(7, 20), "Bench 07")
        self.assertEqual(card_preset_name(7, 100), "Bench 007")

    def test_rejects_bad_counts(self):
        for args in (["--card", 0], ["--card", -1], ["--variations", -1], []):
            with self.subTest(args=args), tempfile.TemporaryDirectory() as tmp:
                result = make(*args, *([Path(tmp) / "x"] if args else []))
                self.assertEqual(result.returncode, 2)
                self.assertFalse((Path(tmp) / "x").exists())


if __name__ == "__main__":
    unittest.main()
