#!/usr/bin/env python3
"""Writes the conversion corpus: small presets that together reach every pad kind and the
limits, with tiny generated samples. check_corpus.py converts them (and the example and the
benchmark preset) and compares the sets with the recorded ones in expected/.

Usage: make_corpus.py FOLDER     writes one preset folder per corpus entry into FOLDER
"""

import struct
import sys
from pathlib import Path
from xml.sax.saxutils import quoteattr


# ---------------------------------------------------------------- samples

def riff(chunks, form=b"WAVE"):
    """RIFF bytes of (id, body) chunks; odd bodies get their pad byte."""
    body = form
    for ident, data in chunks:
        body += ident + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
    return b"RIFF" + struct.pack("<I", len(body)) + body


def wav(frames, rate=44100, channels=1, extra_before_fmt=()):
    """A 16-bit PCM WAV of `frames` frames holding a ramp (integer arithmetic, same everywhere)."""
    block = 2 * channels
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, 16)
    data = bytes((i * 7) % 256 for i in range(frames * block))
    return riff(list(extra_before_fmt) + [(b"fmt ", fmt), (b"data", data)])


AIFF = b"FORM\0\0\0\x04AIFF"


# ---------------------------------------------------------------- preset text

def attrs(values):
    return "".join(f" {k}={quoteattr(str(v))}" for k, v in values.items())


def sample_cell(row, column, filename, params=None, slices=()):
    inner = f"<params{attrs(params or {})} /><slices>"
    inner += "".join(f'<slice pos="{p}" />' for p in slices) + "</slices>"
    return f'<cell row="{row}" column="{column}" layer="0" type="sample" filename={quoteattr(filename)}>{inner}</cell>'


def asset_cell(filename, row, column, params=None):
    params = {"asssrcrow": row, "asssrccol": column, **(params or {})}
    return f'<cell type="asset" filename={quoteattr(filename)}><params{attrs(params)} /></cell>'


def note(start, length, pitch, chan, velocity=100, kind="note"):
    return {"strtks": start, "lentks": length, "pitch": pitch, "velocity": velocity, "chan": chan, "type": kind}


def sequence_cell(row, column, events, sublayer=0, params=None):
    params = params if params is not None else {"notesteplen": 5, "notestepcount": 16, "seqstepmode": 1}
    body = "".join(f"<event{attrs(e)} />" for e in events)
    return (f'<cell row="{row}" column="{column}" layer="1" seqsublayer="{sublayer}" type="noteseq">'
            f"<params{attrs(params)} /><sequence>{body}</sequence></cell>")


def song_cell(params):
    return f'<cell type="song"><params{attrs(params)} /></cell>'


def effect_cell(kind, params):
    return f'<cell type="{kind}"><params{attrs(params)} /></cell>'


def document(cells):
    return '<?xml version="1.0" encoding="UTF-8"?>\n<document><session>\n' + "\n".join(cells) + "\n</session></document>\n"


# ---------------------------------------------------------------- the corpus

def pad_kinds():
    """Every way a pad can become a track, one pad each."""
    samples = {
        "one.wav": wav(22050),
        "loop.wav": wav(44100, rate=48000, channels=2),
        "gate.wav": wav(11025),
        "Keys/low.wav": wav(8000), "Keys/mid.wav": wav(9000), "Keys/high.wav": wav(10000),
        "Vel/soft.wav": wav(4000), "Vel/hard.wav": wav(4000, rate=22050),
        "break.wav": wav(88200),
        "clip.wav": wav(176400 // 4),
        "clip2.wav": wav(44100, rate=48000),
        "overlap.wav": wav(88200),
        "long.wav": wav(66150),
        "notwav.aif": AIFF,
        "Sub/odd.wav": wav(5000, extra_before_fmt=[(b"LIST", b"abc")]),
    }
    cells = [
        # A1: plain one-shot Simpler, played by single-pitch notes: plays in one-shot mode.
        sample_cell(0, 0, "./one.wav", {"gaindb": 1500, "panpos": 250, "fx1send": 300, "fx2send": 0}),
        # A2: looping Simpler with pitch, filter low-pass, envelope.
        sample_cell(0, 1, "./loop.wav", {"loopmodes": 1, "loopstart": 1000, "loopend": 30000, "pitch": 1500,
                                          "gaindb": -3000, "dualfilcutoff": -500, "res": 700, "envattack": 200,
                                          "envdecay": 300, "envsus": 600, "envrel": 900, "rootnote": 48}),
        # A3: loop mode 2, high-pass, start and length, loop without end.
        sample_cell(0, 2, "./loop.wav", {"loopmodes": 2, "loopstart": 500, "dualfilcutoff": 400, "samstart": 100,
                                          "samlen": 20000, "pitch": -2500}),
        # A4: gated trigger with sustain below full.
        sample_cell(0, 3, "./gate.wav", {"samtrigtype": 1, "envsus": 500, "rootnote": 62}),
        # B1: Sampler laid out automatically (no root notes), one zone missing.
        sample_cell(1, 0, "./Keys/mid.wav", {"envsus": 1000}),
        asset_cell("./Keys/mid.wav", 1, 0), asset_cell("./Keys/low.wav", 1, 0),
        asset_cell("./Keys/gone.wav", 1, 0), asset_cell("./Keys/high.wav", 1, 0),
        # B2: Sampler with explicit zones and velocity ranges (one inverted range is dropped).
        sample_cell(1, 1, "./Vel/soft.wav", {"pitch": -700}),
        asset_cell("./Vel/soft.wav", 1, 1, {"rootnote": 60, "keyrangebottom": 0, "keyrangetop": 127,
                                             "velrangebottom": 0, "velrangetop": 80}),
        asset_cell("./Vel/hard.wav", 1, 1, {"rootnote": 60, "keyrangebottom": 0, "keyrangetop": 127,
                                             "velrangebottom": 81, "velrangetop": 127}),
        asset_cell("./Vel/hard.wav", 1, 1, {"rootnote": 64, "velrangebottom": 100, "velrangetop": 20}),
        # B3: sliced Simpler, slices unsorted with a duplicate, warped to 4 beats.
        sample_cell(1, 2, "./break.wav", {"cellmode": 2, "beatcount": 4}, [22050, 0, 44100, 22050, 66150]),
        # B4: slice mode without slices is a plain Simpler.
        sample_cell(1, 3, "./break.wav", {"cellmode": 2, "loopmodes": 1}),
        # C1: clip mode, played by a sequence.
        sample_cell(2, 0, "./clip.wav", {"cellmode": 1, "fx1send": 1000, "fx2send": 1000}),
        # C2: clip mode with start, length, pitch and gain, not played: gets the extra scene.
        sample_cell(2, 1, "./clip2.wav", {"cellmode": 1, "samstart": 4800, "samlen": 24000, "pitch": -700,
                                           "gaindb": 12000, "beatcount": 2}),
        # C3: plain pad whose sample is missing.
        sample_cell(2, 2, "./nowhere.wav"),
        # C4: clip pad whose sample is missing.
        sample_cell(2, 3, "./nowhere-clip.wav", {"cellmode": 1}),
        # D1: one-shot with notes of different pitches that overlap: lengthened instead.
        sample_cell(3, 0, "./overlap.wav"),
        # D2: one-shot with sustain 999: lengthened.
        sample_cell(3, 1, "./long.wav", {"envsus": 999, "rootnote": 50}),
        # D3: a sample that is not WAV.
        sample_cell(3, 2, "./notwav.aif"),
        # D4: backslash path to a WAV with an odd LIST chunk before "fmt ".
        sample_cell(3, 3, ".\\Sub\\odd.wav", {"cellmode": 2}, [10, 20]),
    ]
    cells += [
        sequence_cell(0, 0, [note(0, 240, 0, 256), note(3840, 240, 0, 256)]),
        sequence_cell(0, 1, [note(0, 960, 0, 257), note(1920, 960, 62, 257)]),
        sequence_cell(0, 3, [note(0, 480, 0, 259), note(960, 480, 0, 259)]),
        sequence_cell(1, 0, [note(0, 480, 48, 260), note(1920, 480, 60, 260), note(1920, 480, 72, 260)]),
        sequence_cell(1, 1, [note(0, 480, 60, 261, 40), note(960, 480, 60, 261, 120)]),
        sequence_cell(1, 2, [note(k * 960, 480, 36 + k, 262) for k in range(4)]),
        sequence_cell(2, 0, [note(0, 15360, 0, 264)]),
        sequence_cell(2, 2, [note(0, 480, 0, 266)]),
        sequence_cell(3, 0, [note(0, 480, 60, 268), note(960, 480, 64, 268)]),
        sequence_cell(3, 1, [note(0, 240, 0, 269), note(7680, 240, 0, 269)]),
        sequence_cell(3, 2, [note(0, 240, 0, 270)]),
        song_cell({"globtempo": "128.5", "swing": "50"}),
        effect_cell("delay", {"delaymustime": 0, "feedback": 990, "cutoff": 700, "filtenable": 1,
                              "dealybeatsync": 1, "delaypingpong": 0}),
        effect_cell("reverb", {"decay": 600}),
    ]
    return samples, document(cells)


def sequences():
    """Sequences with variations, swing, step lengths, tick modes, merged lengths and dropped events."""
    samples = {"a.wav": wav(4410), "b.wav": wav(4410), "c.wav": wav(4410), "d.wav": wav(4410)}
    cells = [sample_cell(0, c, f"./{n}.wav", {"envsus": 800}) for c, n in enumerate("abc")]
    cells.append(sample_cell(1, 0, "./d.wav", {"cellmode": 2, "rootnote": 40}, [0, 100]))
    six_steps = {"notesteplen": 5, "notestepcount": 6, "seqstepmode": 1}
    cells += [
        # Main: pad A1 with swung sixteenths; a note to another pad; dropped and skipped events.
        sequence_cell(0, 0, [note(k * 960, 480, 0, 256, 60 + k) for k in range(8)]
                      + [note(0, 0, 0, 257), note(0, 480, 0, 3), note(0, 480, 0, 300), note(0, 480, 0, 256, kind="cc"),
                         {"strtks": 480, "lentks": 480, "pitch": 61, "velocity": 300, "type": "note"}]),
        # Variation 2 at A1 only.
        sequence_cell(0, 0, [note(k * 1920, 960, 60 + k, 256) for k in range(4)], sublayer=1),
        # Variation 3 at A1; A2 plays its main again there.
        sequence_cell(0, 0, [note(0, 960, 0, 256)], sublayer=2,
                      params={"notesteplen": 12, "notestepcount": 16, "seqstepmode": 0}),
        # A2: six steps (1.5 beats), repeated to 3 beats; its note to A1 merges with A1's 4 beats into 12.
        sequence_cell(0, 1, [note(0, 240, 0, 257), note(1920, 240, 0, 257), note(960, 240, 0, 256)],
                      params=six_steps),
        # A3: odd step lengths and tick mode 0; a sequence with no pad of its own (column 5).
        sequence_cell(0, 2, [note(960, 480, 0, 258)], params={"notesteplen": "14.9", "notestepcount": 16}),
        sequence_cell(0, 5, [note(0, 480, 0, 258), note(0, 480, 0, "")]),
        # B1 slice pad: pitch fallback 36.
        sequence_cell(1, 0, [note(0, 480, 0, 260), note(960, 480, 37, 260)],
                      params={"notesteplen": 15, "notestepcount": 8, "seqstepmode": "0"}),
        song_cell({"globtempo": "90.5", "swing": "66"}),
        effect_cell("delay", {"delaymustime": 3, "feedback": 500, "cutoff": -500, "filtenable": 1,
                              "dealybeatsync": 1, "delaypingpong": 1}),
    ]
    return samples, document(cells)


def extremes():
    """Numbers beyond every range, pads outside the grid, and 70 slices (64 kept)."""
    samples = {"x.wav": wav(1000), "y.wav": wav(1000, rate=96000)}
    cells = [
        sample_cell(0, 0, "./x.wav", {"pitch": "1e30", "gaindb": "-1e9", "panpos": 5000, "fx1send": -300,
                                       "fx2send": "nan", "rootnote": -5, "samstart": -100, "samlen": "1e400",
                                       "envattack": 99999, "envdecay": -5, "envsus": " 1200 ", "envrel": "x",
                                       "dualfilcutoff": -5000, "res": 9999}),
        sample_cell(0, 1, "./y.wav", {"cellmode": 2, "beatcount": "-3", "pitch": "64.7"}, range(0, 7000, 100)),
        sample_cell(0, 2, "./x.wav", {"cellmode": 1, "samstart": 900, "samlen": 0, "gaindb": 99999000,
                                       "beatcount": "1e30"}),
        sample_cell(5, 0, "./x.wav", {"loopmodes": 7, "loopend": "9e18", "loopstart": -9}),
        sample_cell(-1, 3, "./x.wav", {"samtrigtype": 0, "pitch": -99999999}),
        sequence_cell(0, 0, [note(0, 480, 0, 256, 300), note(960, -5, -3, 256, -20)]),
        sequence_cell(0, 2, [note(0, 480, 0, 258)], params={"notesteplen": 0, "notestepcount": 4}),
        song_cell({"globtempo": "1e400", "swing": "nan"}),
        effect_cell("delay", {"delaymustime": 20, "feedback": -100, "cutoff": 1000, "filtenable": 1,
                              "dealybeatsync": 0}),
    ]
    return samples, document(cells)


def free_delay():
    """A single pad; tempo with a blank in front falls back to 120; delay unsynced at index 1."""
    samples = {"s.wav": wav(2205)}
    cells = [sample_cell(0, 0, "./s.wav"),
             song_cell({"globtempo": " 128"}),
             effect_cell("delay", {"delaymustime": 1, "feedback": 200, "cutoff": -1000, "filtenable": 1})]
    return samples, document(cells)


def too_many_pads():
    """One pad more than a set takes."""
    return {"s.wav": wav(100)}, document([sample_cell(r, c, "./s.wav") for r in range(17) for c in range(4)][:65])


def too_many_clips():
    """1025 variations of one sequence: more clips than the scenes take."""
    cells = [sample_cell(0, 0, "./s.wav")]
    cells += [sequence_cell(0, 0, [note(0, 480, 0, 256)], sublayer=s) for s in range(1025)]
    return {"s.wav": wav(100)}, document(cells)


def too_many_slots():
    """64 pads with 257 scenes: more clip slots than a list takes."""
    cells = [sample_cell(r, c, "./s.wav") for r in range(16) for c in range(4)]
    cells += [sequence_cell(0, 0, [note(0, 480, 0, 256)], sublayer=s) for s in range(257)]
    return {"s.wav": wav(100)}, document(cells)


def no_pads():
    """Nothing to convert."""
    return {}, document([song_cell({"globtempo": 100})])


def unreadable():
    """preset.xml that is not XML."""
    return {}, "<document><session><cell"


CORPUS = {
    "pad-kinds": pad_kinds,
    "sequences": sequences,
    "extremes": extremes,
    "free-delay": free_delay,
    "too-many-pads": too_many_pads,
    "too-many-clips": too_many_clips,
    "too-many-slots": too_many_slots,
    "no-pads": no_pads,
    "unreadable": unreadable,
}


def write_corpus(folder):
    """Writes every generated preset below `folder`; returns their folders by name."""
    written = {}
    for name, make in CORPUS.items():
        samples, xml_text = make()
        preset = folder / name
        for relative, data in samples.items():
            path = preset / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
        preset.mkdir(parents=True, exist_ok=True)
        (preset / "preset.xml").write_text(xml_text, encoding="utf-8")
        written[name] = preset
    return written


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_corpus(Path(sys.argv[1]))
