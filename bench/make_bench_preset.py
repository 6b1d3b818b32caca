#!/usr/bin/env python3
"""Writes benchmark presets for tesselconv.

One preset: 16 pads, each with a two-second stereo 16-bit 44.1 kHz sample, and a
note sequence on every pad with variations. Most pads are one-shots; one loops,
one is a multisample, one is sliced and one plays in clip mode, so every
instrument builder is timed. A card holds N such presets under CARD/Presets/.

Usage: make_bench_preset.py [--variations V] PRESET_FOLDER
       make_bench_preset.py [--variations V] --card N CARD_FOLDER
"""

import argparse
import array
import io
import math
import sys
import wave
import xml.etree.ElementTree as ET
from pathlib import Path

RATE = 44100
SECONDS = 2
PADS = 16
STEPS = 32
LOOPING_PAD, MULTISAMPLE_PAD, SLICED_PAD, CLIP_PAD = 12, 13, 14, 15


def sample_name(pad):
    return f"Samples/Pad {pad + 1:02}.wav"


def tone(pad):
    """Two seconds of a decaying stereo tone, one pitch per pad, as WAV file bytes."""
    hz = 55.0 * 2 ** (pad / 4)
    pcm = array.array("h")
    for i in range(RATE * SECONDS):
        level = 0.8 * math.exp(-i / (0.6 * RATE)) * math.sin(2 * math.pi * hz * i / RATE)
        pcm.extend((round(level * 32767), round(level * 0.7 * 32767)))
    if sys.byteorder == "big":
        pcm.byteswap()
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return out.getvalue()


def pad_params(pad):
    params = {"cellmode": "0", "samtrigtype": "0", "loopmodes": "0", "rootnote": "0", "pitch": str(pad * 100),
              "gaindb": "0", "panpos": str(pad * 100 - 750), "envattack": "10", "envdecay": "200", "envsus": "800",
              "envrel": "200", "dualfilcutoff": str(pad * 50 - 400), "res": "300", "fx1send": "100",
              "fx2send": "200", "samstart": "0", "samlen": "0", "loopstart": "0", "loopend": "0", "beatcount": "0"}
    if pad == LOOPING_PAD:
        params.update(loopmodes="1", loopstart=str(RATE // 2), loopend=str(RATE))
    elif pad == SLICED_PAD:
        params.update(cellmode="2", beatcount="4")
    elif pad == CLIP_PAD:
        params.update(cellmode="1", beatcount="4")
    return params


def events(pad, sublayer):
    """A note on every step, with velocity and pitch moving with the step and the variation."""
    out = []
    for step in range(STEPS):
        pitch = 0 if pad != MULTISAMPLE_PAD and pad != SLICED_PAD else 36 + (step + sublayer) % 12
        out.append({"strtks": str(step * 960), "lentks": str(480 + 120 * ((step + sublayer) % 4)),
                    "pitch": str(pitch), "velocity": str(60 + (step * 7 + sublayer * 13) % 64),
                    "chan": str(256 + pad), "type": "note"})
    return out


def cell(parent, attributes, params):
    element = ET.SubElement(parent, "cell", attributes)
    ET.SubElement(element, "params", params)
    return element


def preset_xml(variations):
    root = ET.Element("document")
    session = ET.SubElement(root, "session")
    for pad in range(PADS):
        row, column = divmod(pad, 4)
        sample = cell(session, {"row": str(row), "column": str(column), "layer": "0", "type": "sample",
                                "filename": "./" + sample_name(pad)}, pad_params(pad))
        slices = ET.SubElement(sample, "slices")
        if pad == SLICED_PAD:
            for k in range(16):
                ET.SubElement(slices, "slice", {"pos": str(k * RATE * SECONDS // 16)})
    for k, source in enumerate((MULTISAMPLE_PAD, 4, 8)):  # every sample file is used
        cell(session, {"type": "asset", "filename": "./" + sample_name(source)},
             {"asssrcrow": str(MULTISAMPLE_PAD // 4), "asssrccol": str(MULTISAMPLE_PAD % 4),
              "rootnote": str(48 + 12 * k), "keyrangebottom": str(42 + 12 * k if k else 0),
              "keyrangetop": str(53 + 12 * k if k < 2 else 127)})
    for pad in range(PADS):
        row, column = divmod(pad, 4)
        for sublayer in range(variations + 1):
            seq = cell(session, {"row": str(row), "column": str(column), "layer": "1",
                                 "seqsublayer": str(sublayer), "type": "noteseq"},
                       {"notesteplen": "5", "notestepcount": str(STEPS), "seqstepmode": "1"})
            notes = ET.SubElement(seq, "sequence")
            for event in events(pad, sublayer):
                ET.SubElement(notes, "event", event)
    cell(session, {"type": "song"}, {"globtempo": "120", "swing": "55"})
    cell(session, {"type": "delay"}, {"delaymustime": "6", "feedback": "400", "cutoff": "-200", "filtenable": "1",
                                      "dealybeatsync": "1", "delaypingpong": "1"})
    ET.indent(root, space="  ")
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(root, encoding="unicode") + "\n"


def card_preset_name(number, count):
    """The folder name of preset `number` (from 1) of a card of `count`: numbered with as many
    digits as the largest, at least two, so that the folders sort in their order."""
    return f"Bench {number:0{max(2, len(str(count)))}}"


def write_preset(folder, samples, xml_text):
    for pad, data in enumerate(samples):
        path = folder / sample_name(pad)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    (folder / "preset.xml").write_text(xml_text, encoding="utf-8")


def main(argv):
    parser = argparse.ArgumentParser(description="Write benchmark presets for tesselconv.")
    parser.add_argument("folder", type=Path, help="preset folder, or card folder with --card")
    parser.add_argument("--card", type=int, metavar="N", help="write N presets under FOLDER/Presets/")
    parser.add_argument("--variations", type=int, default=3, help="variations per sequence (default 3)")
    args = parser.parse_args(argv)
    if args.variations < 0 or (args.card is not None and args.card < 1):
        parser.error("--variations must be 0 or more and --card 1 or more")

    samples = [tone(pad) for pad in range(PADS)]
    xml_text = preset_xml(args.variations)
    if args.card is None:
        write_preset(args.folder, samples, xml_text)
    else:
        for n in range(1, args.card + 1):
            write_preset(args.folder / "Presets" / card_preset_name(n, args.card), samples, xml_text)


if __name__ == "__main__":
    main(sys.argv[1:])
