#!/usr/bin/env python3
"""Writes the "Demo Kit" example preset: preset.xml and its synthesised samples.

Every sound is built from sines, saws and seeded noise, so running the script
again rewrites byte-identical files. Samples are mono, 16-bit, 44.1 kHz.

Usage: make-demo-kit.py [PRESET_FOLDER]   (default: "Demo Kit" beside this script)
"""

import math
import random
import struct
import sys
import wave
import xml.etree.ElementTree as ET
from pathlib import Path

RATE = 44100
TEMPO = 124
SWING = 58
SIXTEENTH = RATE * 60 / TEMPO / 4  # frames, not whole


def seconds(s):
    return round(s * RATE)


def sixteenths(n):
    return round(n * SIXTEENTH)


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# --- building blocks: each returns a list of floats in -1 .. 1 -------------

def noise(n, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def highpass(xs, cutoff_hz):
    a = 1.0 / (1.0 + 2 * math.pi * cutoff_hz / RATE)
    out, prev_x, prev_y = [], 0.0, 0.0
    for x in xs:
        prev_y = a * (prev_y + x - prev_x)
        prev_x = x
        out.append(prev_y)
    return out


def lowpass(xs, cutoff_hz):
    k = 1.0 - math.exp(-2 * math.pi * cutoff_hz / RATE)
    out, y = [], 0.0
    for x in xs:
        y += k * (x - y)
        out.append(y)
    return out


def decay(xs, tau, attack=0.002):
    """Shapes xs with a short linear attack and an exponential decay (seconds)."""
    a = max(1, seconds(attack))
    return [x * min(1.0, i / a) * math.exp(-i / (tau * RATE)) for i, x in enumerate(xs)]


def sweep(n, hz_at):
    """A sine whose frequency at frame i is hz_at(i / RATE)."""
    out, phase = [], 0.0
    for i in range(n):
        out.append(math.sin(phase))
        phase += 2 * math.pi * hz_at(i / RATE) / RATE
    return out


def saw(n, hz, harmonics=12):
    return [sum(math.sin(2 * math.pi * hz * h * i / RATE) / h for h in range(1, harmonics + 1)) * 0.55
            for i in range(n)]


def mix(*parts):
    out = [0.0] * max(len(p) for p in parts)
    for part in parts:
        for i, x in enumerate(part):
            out[i] += x
    return out


def scaled(xs, gain):
    return [x * gain for x in xs]


def normalised(xs, peak=0.89):
    top = max(abs(x) for x in xs) or 1.0
    return [x * peak / top for x in xs]


def place(length, hits):
    """Mixes (frame, sound) hits into a buffer of length frames, cutting at the end."""
    out = [0.0] * length
    for at, sound in hits:
        for i, x in enumerate(sound[:length - at]):
            out[at + i] += x
    return out


# --- the kit ------------------------------------------------------------------

def kick():
    n = seconds(0.35)
    body = decay(sweep(n, lambda t: 45 + 110 * math.exp(-t / 0.035)), 0.11, attack=0.001)
    click = decay(highpass(noise(seconds(0.01), 1), 2000), 0.002, attack=0.0001)
    return mix(body, scaled(click, 0.3))


def snare():
    n = seconds(0.25)
    tone = decay(sweep(n, lambda t: 185 + 40 * math.exp(-t / 0.01)), 0.045)
    rattle = decay(highpass(noise(n, 2), 1200), 0.07)
    return mix(scaled(tone, 0.6), scaled(rattle, 0.7))


def hat(length, tau, seed):
    return decay(highpass(noise(seconds(length), seed), 7000), tau, attack=0.0005)


def clap():
    n = seconds(0.25)
    burst = highpass(noise(n, 4), 900)
    shape = []
    for i in range(n):
        t = i / RATE
        flams = sum(math.exp(-(t - d) / 0.006) for d in (0.0, 0.011, 0.022) if t >= d)
        tail = math.exp(-(t - 0.03) / 0.07) if t >= 0.03 else 0.0
        shape.append(min(1.0, flams) * 0.7 + tail * 0.5)
    return [x * s for x, s in zip(burst, shape)]


def tom(hz):
    n = seconds(0.2)
    return decay(sweep(n, lambda t: hz * (1 + 0.45 * math.exp(-t / 0.03))), 0.09)


def rim():
    n = seconds(0.09)
    return mix(decay(sweep(n, lambda t: 1700), 0.012), scaled(decay(highpass(noise(n, 5), 3000), 0.004), 0.5))


def shaker():
    n = seconds(0.12)
    grains = highpass(noise(n, 6), 5000)
    return [x * math.sin(math.pi * i / n) ** 2 for i, x in enumerate(grains)]


def bass():
    # Held at full level after the attack, so a sustain loop anywhere past it is smooth.
    n = seconds(0.4)
    tone = lowpass(saw(n, midi_hz(36)), 900)
    return [x * min(1.0, i / seconds(0.005)) for i, x in enumerate(tone)]


def stab():
    n = seconds(0.3)
    chord = mix(*(saw(n, midi_hz(note), harmonics=8) for note in (60, 63, 67, 70)))
    return decay(lowpass(chord, 2500), 0.12)


def keys(note):
    n = seconds(0.25)
    hz = midi_hz(note)
    tone = [math.sin(2 * math.pi * hz * i / RATE) + 0.3 * math.sin(4 * math.pi * hz * i / RATE)
            + 0.08 * math.sin(6 * math.pi * hz * i / RATE) for i in range(n)]
    return decay(tone, 0.16, attack=0.003)


def riser():
    n = seconds(0.25)
    swell = highpass(noise(n, 7), 2500)
    return [x * (0.2 + 0.8 * i / n) for i, x in enumerate(swell)]


def drum_break():
    """Two beats of kick, hats and snare: eight sixteenths, one per slice."""
    k, s, h = kick(), snare(), hat(0.05, 0.015, 8)
    hits = [(sixteenths(0), k), (sixteenths(3), k), (sixteenths(4), s), (sixteenths(7), s)]
    hits += [(sixteenths(i), scaled(h, 0.5)) for i in range(8)]
    return place(sixteenths(8), hits)


def groove_loop():
    """Two beats of rim, shaker, tom and bass: the clip-mode loop."""
    r, sh, lo, b = rim(), shaker(), tom(95), bass()
    hits = [(sixteenths(i), scaled(sh, 0.4)) for i in range(0, 8, 2)]
    hits += [(sixteenths(i), scaled(r, 0.5)) for i in (3, 6)]
    hits += [(sixteenths(0), scaled(lo, 0.6)), (sixteenths(5), scaled(b[:sixteenths(2)], 0.5))]
    return place(sixteenths(8), hits)


# Sample file names (relative to the preset folder) and their sounds.
SAMPLES = {
    "Kick.wav": kick,
    "Snare.wav": snare,
    "Closed Hat.wav": lambda: hat(0.06, 0.02, 9),
    "Open Hat.wav": lambda: hat(0.25, 0.1, 10),
    "Clap.wav": clap,
    "Toms/Tom Low.wav": lambda: tom(95),
    "Toms/Tom Mid.wav": lambda: tom(130),
    "Toms/Tom High.wav": lambda: tom(175),
    "Bass C1.wav": bass,
    "Stab Cm7.wav": stab,
    "Keys/Keys C2.wav": lambda: keys(48),
    "Keys/Keys C3.wav": lambda: keys(60),
    "Keys/Keys C4.wav": lambda: keys(72),
    "Break 124.wav": drum_break,
    "Groove Loop 124.wav": groove_loop,
    "Rim.wav": rim,
    "Shaker.wav": shaker,
    "Riser.wav": riser,
}


def write_wav(path, samples):
    frames = struct.pack(f"<{len(samples)}h", *(round(max(-1.0, min(1.0, x)) * 32767) for x in samples))
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# --- preset.xml ---------------------------------------------------------------

PAD_DEFAULTS = {
    "cellmode": "0", "samtrigtype": "0", "loopmodes": "0", "pitch": "0", "gaindb": "0",
    "panpos": "0", "rootnote": "0", "samstart": "0", "samlen": "0", "loopstart": "0", "loopend": "0",
    "envattack": "0", "envdecay": "0", "envsus": "1000", "envrel": "200",
    "dualfilcutoff": "0", "res": "500", "fx1send": "0", "fx2send": "0", "beatcount": "0",
}

# (row, column, file name as stored, parameters that differ from PAD_DEFAULTS).
# Names use the "./" form, except the toms, which use the Windows ".\" form.
PADS = [
    (0, 0, "./Kick.wav", {"gaindb": "1500"}),
    (0, 1, "./Snare.wav", {"fx2send": "250"}),
    (0, 2, "./Closed Hat.wav", {"panpos": "150"}),
    (0, 3, "./Open Hat.wav", {"gaindb": "-3000", "panpos": "-150", "samtrigtype": "1"}),
    (1, 0, "./Clap.wav", {"fx1send": "200", "fx2send": "300"}),
    (1, 1, ".\\Toms\\Tom Low.wav", {"panpos": "-350"}),
    (1, 2, ".\\Toms\\Tom Mid.wav", {"pitch": "-500"}),
    (1, 3, ".\\Toms\\Tom High.wav", {"pitch": "1500", "panpos": "350"}),
    (2, 0, "./Bass C1.wav", {"rootnote": "36", "loopmodes": "1", "samtrigtype": "1",
                             "loopstart": str(seconds(0.1)), "loopend": str(seconds(0.1) + round(8 * RATE / midi_hz(36))),
                             "envrel": "120"}),
    (2, 1, "./Stab Cm7.wav", {"rootnote": "60", "samtrigtype": "1", "envattack": "20", "envdecay": "300",
                              "envsus": "400", "envrel": "250", "dualfilcutoff": "-350", "res": "400",
                              "fx1send": "350"}),
    # Multisample pad: its zones are the asset cells below; its own file name is only its label.
    (2, 2, "./Keys/Keys C3.wav", {"fx2send": "400", "envrel": "300"}),
    (2, 3, "./Break 124.wav", {"cellmode": "2", "rootnote": "36", "beatcount": "2"}),
    (3, 0, "./Groove Loop 124.wav", {"cellmode": "1", "beatcount": "2", "gaindb": "-2000"}),
    (3, 1, "./Rim.wav", {"samstart": "200", "samlen": "3000"}),
    (3, 2, "./Shaker.wav", {"panpos": "-400", "dualfilcutoff": "300", "res": "200"}),
    (3, 3, "./Riser.wav", {"loopmodes": "2", "loopstart": str(seconds(0.1)), "loopend": str(seconds(0.2)),
                           "panpos": "300", "fx1send": "500", "fx2send": "500"}),
]

# Zones of the multisample pad at row 2, column 2, each with its root and key range.
ASSETS = [
    ("./Keys/Keys C2.wav", {"rootnote": "48", "keyrangebottom": "0", "keyrangetop": "54"}),
    ("./Keys/Keys C3.wav", {"rootnote": "60", "keyrangebottom": "55", "keyrangetop": "66",
                            "velrangebottom": "0", "velrangetop": "127"}),
    ("./Keys/Keys C4.wav", {"rootnote": "72", "keyrangebottom": "67", "keyrangetop": "127"}),
]

# The break's slices: one per sixteenth note.
SLICES = [sixteenths(i) for i in range(8)]


def steps(pattern):
    """Steps of a pattern text: "x" loud, "o" soft, anything else a rest."""
    return [(i, 110 if c == "x" else 70) for i, c in enumerate(pattern) if c in "xo"]


def pad_channel(row, column):
    return str(256 + row * 4 + column)


def sequences():
    """(row, column, sub-layer, params, events) per sequence cell; an event is
    (strtks, lentks, pitch, velocity, chan or None for the sequence's own pad)."""
    step_params = {"notesteplen": "5", "notestepcount": "16", "seqstepmode": "1"}

    def drum(row, column, pattern):
        return [(s * 960, 480, 0, v, pad_channel(row, column)) for s, v in steps(pattern)]

    hats = drum(0, 2, "x.o.x.o.x.o.x.oo")
    hats.append((14 * 960, 960, 0, 90, pad_channel(0, 3)))  # the hat line also opens the open hat
    bass_line = [(0, 1440, 36, 110, None), (4 * 960, 480, 36, 90, None), (6 * 960, 960, 39, 100, None),
                 (10 * 960, 960, 43, 100, None), (16 * 960, 1440, 34, 110, None), (24 * 960, 1920, 41, 100, None)]
    bass_fill = [(s * 960, 480, 36 + (s % 3) * 12, v, None) for s, v in steps("x.x.o.x.x.o.x.xo")]
    keys_chords = [(b * 960, 1800, p, 80, None) for b in (0, 2) for p in (48, 60, 63, 67)]
    keys_chords += [(3 * 960, 480, 72, 95, None), (3 * 960 + 480, 480, 70, 85, None)]
    slices = [(s * 960, 960, 36 + s % 8, 100, pad_channel(2, 3)) for s in range(0, 16, 2)]
    return [
        (0, 0, 0, step_params, drum(0, 0, "x...x...x...x...")),
        (0, 0, 1, step_params, drum(0, 0, "x..x..x...x.x...")),
        (0, 1, 0, step_params, drum(0, 1, "....x.......x...")),
        (0, 2, 0, step_params, hats),
        (0, 3, 0, step_params, drum(0, 3, "......x.........")),
        (0, 2, 1, {"notesteplen": "12", "notestepcount": "32", "seqstepmode": "1"},
         drum(0, 2, "x.x.x.xxx.x.x.xxx.x.x.xxx.xoxoxx")),
        (1, 0, 1, step_params, drum(1, 0, "....x..o....x..x")),
        (1, 1, 0, step_params, drum(1, 1, "..............x.")),
        (2, 0, 0, {"notesteplen": "5", "notestepcount": "32", "seqstepmode": "1"}, bass_line),
        (2, 0, 1, step_params, bass_fill),
        (2, 1, 0, step_params, [(s * 960, 240, 60, v, pad_channel(2, 1)) for s, v in steps("..x....o..x.....")]),
        (2, 2, 0, {"notesteplen": "5", "notestepcount": "16", "seqstepmode": "0"}, keys_chords),
        (2, 3, 0, step_params, slices),
        (3, 0, 0, step_params, [(0, 8 * 960, 0, 100, pad_channel(3, 0)), (8 * 960, 8 * 960, 0, 100, pad_channel(3, 0))]),
    ]


def cell(parent, attributes, params):
    element = ET.SubElement(parent, "cell", attributes)
    ET.SubElement(element, "params", params)
    return element


def preset_xml():
    root = ET.Element("document")
    session = ET.SubElement(root, "session")
    for row, column, filename, params in PADS:
        pad = cell(session, {"row": str(row), "column": str(column), "layer": "0", "type": "sample",
                             "filename": filename}, {**PAD_DEFAULTS, **params})
        slices = ET.SubElement(pad, "slices")
        if params.get("cellmode") == "2":
            for pos in SLICES:
                ET.SubElement(slices, "slice", {"pos": str(pos)})
    for filename, params in ASSETS:
        cell(session, {"type": "asset", "filename": filename},
             {"asssrcrow": "2", "asssrccol": "2", **params})
    for row, column, sublayer, params, events in sequences():
        seq = cell(session, {"row": str(row), "column": str(column), "layer": "1", "seqsublayer": str(sublayer),
                             "type": "noteseq"}, params)
        notes = ET.SubElement(seq, "sequence")
        for strtks, lentks, pitch, velocity, chan in events:
            attributes = {"strtks": str(strtks), "lentks": str(lentks), "pitch": str(pitch),
                          "velocity": str(velocity)}
            if chan is not None:
                attributes["chan"] = chan
            ET.SubElement(notes, "event", {**attributes, "type": "note"})
    cell(session, {"type": "song"}, {"globtempo": str(TEMPO), "swing": str(SWING)})
    cell(session, {"type": "delay"}, {"delaymustime": "6", "feedback": "450", "cutoff": "-300", "filtenable": "1",
                                      "dealybeatsync": "1", "delaypingpong": "1"})
    cell(session, {"type": "reverb"}, {"decay": "600", "predelay": "40", "damping": "500"})
    ET.indent(root, space="  ")
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(root, encoding="unicode") + "\n"


def main(argv):
    if len(argv) > 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = Path(argv[1]) if len(argv) == 2 else Path(__file__).resolve().parent / "Demo Kit"
    folder.mkdir(parents=True, exist_ok=True)
    for name, sound in SAMPLES.items():
        write_wav(folder / name, normalised(sound()))
    (folder / "preset.xml").write_text(preset_xml(), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
