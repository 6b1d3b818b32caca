#!/usr/bin/env python3
"""Writes the three instrument device presets the converter embeds.

    device_templates.py [--check] [OUTPUT_FOLDER]

OUTPUT_FOLDER defaults to converter/templates (the folder above this script). It writes
simpler_default.adv.xml (a Simpler without a sample), sampler_default.adv.xml (a Sampler
without samples) and simpler_with_sample.adv.xml (a Simpler holding one sample, from which
the converter takes its sample-part pattern). With --check nothing is written: the script
lists the files whose content differs from what it would write and exits with 1 if any does.
All three are fresh devices at their factory
settings, in the form Live 11.3 writes a device preset: an Ableton root with the device as
its only child, tab indentation, one element per line.

Every parameter of a device is one of a few shapes (a knob, a switch, a choice), so the
devices are described below as trees of those shapes. Automation and modulation targets get
their ids in document order when a file is written.
"""
import math
import os
import sys

# ---------------------------------------------------------------------------
# Element tree and writer

POINTEE = object()  # placeholder for an Id handed out when the document is written


class Node:
    def __init__(self, name, attrs=(), children=()):
        self.name = name
        self.attrs = list(attrs)
        self.children = [c for c in children if c is not None]


def el(name, *children, attrs=()):
    """An element with the given children and (name, value) attribute pairs."""
    return Node(name, attrs, children)


def val(name, value):
    """An element carrying one setting in its Value attribute."""
    return Node(name, [("Value", value)])


def text(value):
    """The attribute text Live writes for a setting."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        if not math.isfinite(value):
            raise ValueError(f"not a finite number: {value}")
        if value == int(value):
            return str(int(value))
        out = repr(value)
        if "e" in out:
            raise ValueError(f"number needs an exponent: {value}")
        return out
    return str(value)


def escape(s):
    return (s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def render(root, attrs):
    """The document text: declaration, Ableton root with attrs, root below it."""
    next_id = [1]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>']

    def attr_text(node):
        parts = []
        for key, value in node.attrs:
            if value is POINTEE:
                value = next_id[0]
                next_id[0] += 1
            parts.append(f' {key}="{escape(text(value))}"')
        return "".join(parts)

    def write(node, depth):
        pad = "\t" * depth
        head = pad + "<" + node.name + attr_text(node)
        if not node.children:
            lines.append(head + " />")
            return
        lines.append(head + ">")
        for child in node.children:
            write(child, depth + 1)
        lines.append(f"{pad}</{node.name}>")

    write(el("Ableton", root, attrs=attrs), 0)
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------
# Parameter shapes

def _target(name):
    return el(name, val("LockEnvelope", 0), attrs=[("Id", POINTEE)])


def knob(name, manual, lo, hi, modulated=True):
    """A continuous parameter with its MIDI range, automatable and (usually) modulatable."""
    return el(name,
              val("LomId", 0),
              val("Manual", manual),
              el("MidiControllerRange", val("Min", lo), val("Max", hi)),
              _target("AutomationTarget"),
              _target("ModulationTarget") if modulated else None)


def switch(name, on):
    """An on/off parameter."""
    return el(name,
              val("LomId", 0),
              val("Manual", on),
              _target("AutomationTarget"),
              el("MidiCCOnOffThresholds", val("Min", 64), val("Max", 127)))


def choice(name, index):
    """A parameter choosing one of a list of modes."""
    return el(name, val("LomId", 0), val("Manual", index), _target("AutomationTarget"))


def slot(name, on, content=None):
    """A section that can be switched on and holds its settings in Slot/Value."""
    return el(name, switch("IsOn", on), el("Slot", el("Value", content)))


# Live stores its ranges as single-precision numbers; these are the texts it writes for them.
MIN_TIME = "0.1000000015"
MIN_LOOP_TIME = "0.200000003"
MINUS_70_DB = "0.0003162277571"


def envelope_stages(attack_level, level_lo, decay_level, sustain_level, release_level):
    """The time, level and slope knobs shared by every multi-stage envelope."""
    return [
        knob("AttackTime", MIN_TIME, MIN_TIME, 20000),
        knob("AttackLevel", attack_level, level_lo, 1),
        knob("AttackSlope", 0, -1, 1),
        knob("DecayTime", 600, 1, 60000),
        knob("DecayLevel", decay_level, level_lo, 1),
        knob("DecaySlope", 1, -1, 1),
        knob("SustainLevel", sustain_level, level_lo, 1),
        knob("ReleaseTime", 50, 1, 60000),
        knob("ReleaseLevel", release_level, level_lo, 1),
        knob("ReleaseSlope", 1, -1, 1),
        choice("LoopMode", 0),
        knob("LoopTime", 100, MIN_LOOP_TIME, 20000),
        knob("RepeatTime", 3, 0, 14),
        knob("TimeVelScale", 0, -100, 100),
        val("CurrentOverlay", 0),
    ]


def mod_connections():
    return [el(f"ModConnections.{i}", val("Amount", 0), val("Connection", 0)) for i in range(2)]


# ---------------------------------------------------------------------------
# Device sections

def last_preset_ref(device):
    if device == "MultiSampler":
        return el("LastPresetRef", el("Value"))
    return el("LastPresetRef", el("Value", el(
        "AbletonDefaultPresetRef",
        file_ref(relative_path_type=0, relative_path="", path="", file_type=2),
        el("DeviceId", attrs=[("Name", device)]),
        attrs=[("Id", 1)])))


def file_ref(relative_path_type, relative_path, path, file_type, size=0, crc=0):
    return el("FileRef",
              val("RelativePathType", relative_path_type),
              val("RelativePath", relative_path),
              val("Path", path),
              val("Type", file_type),
              val("LivePackName", ""),
              val("LivePackId", ""),
              val("OriginalFileSize", size),
              val("OriginalCrc", crc))


def player(parts, loop_on, loop_modulated):
    return el("Player",
              el("MultiSampleMap",
                 el("SampleParts", *parts),
                 val("LoadInRam", False),
                 val("LayerCrossfade", 0),
                 el("SourceContext")),
              el("LoopModulators",
                 val("IsModulated", loop_modulated),
                 knob("SampleStart", 0, 0, 1),
                 knob("SampleLength", 1, 0, 1),
                 switch("LoopOn", loop_on),
                 knob("LoopLength", 1, 0, 1),
                 knob("LoopFade", 0, 0, 1)),
              switch("Reverse", False),
              switch("Snap", True),
              knob("SampleSelector", 0, 0, 127),
              slot("SubOsc", False),
              val("InterpolationMode", 1),
              val("UseConstPowCrossfade", True))


def pitch_envelope():
    return el("SimplerPitchEnvelope",
              *envelope_stages(attack_level=0, level_lo=-1, decay_level=1,
                               sustain_level=0, release_level=0),
              knob("Amount", 0, -48, 48),
              val("ScrollPosition", 0),
              attrs=[("Id", 0)])


def pitch(with_envelope):
    return el("Pitch",
              knob("TransposeKey", 0, -48, 48),
              knob("TransposeFine", 0, -50, 50),
              knob("PitchLfoAmount", 0, 0, 1),
              slot("Envelope", False, pitch_envelope() if with_envelope else None),
              val("ScrollPosition", -1073741824))


def simpler_filter(resonance):
    """The filter section: low-pass at 22 kHz, envelope off."""
    return el("SimplerFilter",
              choice("LegacyType", 0),
              choice("Type", 0),
              choice("CircuitLpHp", 0),
              choice("CircuitBpNoMo", 0),
              switch("Slope", True),
              knob("Freq", 22000, 30, 22000),
              knob("LegacyQ", "0.6999999881", "0.3000000119", 10),
              knob("Res", resonance, 0, 1.25),
              knob("X", 0, 0, 1),
              knob("Drive", 0, 0, 24),
              el("Envelope",
                 *envelope_stages(attack_level=0, level_lo=0, decay_level=1,
                                  sustain_level=0, release_level=0),
                 switch("IsOn", False),
                 knob("Amount", 0, -72, 72),
                 val("ScrollPosition", 0)),
              knob("ModByPitch", 1, 0, 1),
              knob("ModByVelocity", 0, 0, 1),
              knob("ModByLfo", 0, 0, 24),
              attrs=[("Id", 0)])


def volume_and_pan():
    return el("VolumeAndPan",
              knob("Volume", -12, -36, 36),
              knob("VolumeVelScale", "0.349999994", 0, 1),
              knob("VolumeKeyScale", 0, -1, 1),
              knob("VolumeLfoAmount", 0, 0, 1),
              knob("Panorama", 0, -1, 1),
              knob("PanoramaKeyScale", 0, -1, 1),
              knob("PanoramaRnd", 0, 0, 1),
              knob("PanoramaLfoAmount", 0, 0, 1),
              el("Envelope",
                 *envelope_stages(attack_level=MINUS_70_DB, level_lo=MINUS_70_DB,
                                  decay_level=1, sustain_level=1, release_level=MINUS_70_DB)),
              el("OneShotEnvelope",
                 knob("FadeInTime", 0, 0, 2000),
                 choice("SustainMode", 0),
                 knob("FadeOutTime", "0.1000000089", 0, 2000)))


def simpler_lfo():
    return el("SimplerLfo",
              choice("Type", 0),
              knob("Frequency", 1, "0.009999999776", 30),
              choice("RateType", 0),
              knob("BeatRate", 4, 0, 21),
              choice("StereoMode", 0),
              knob("Spin", 0, 0, 0.5),
              knob("Phase", 0, 0, 360),
              knob("Offset", 0, 0, 360),
              knob("FrequencyKeyScale", 0, 0, 1),
              knob("Smooth", 0, 0, 1),
              knob("Attack", MIN_TIME, MIN_TIME, 20000),
              switch("Retrigger", True),
              knob("Width", 0, 0, 1),
              attrs=[("Id", 0)])


def modulation_matrix():
    rows = [el(name, *mod_connections()) for name in ("KeyDst", "VelDst", "RelVelDst")]
    rows += [el(f"MidiCtrl.{i}", *mod_connections(), val("Feedback", 0)) for i in range(6)]
    return rows


def globals_section(is_simpler):
    return el("Globals",
              val("NumVoices", 2),
              val("NumVoicesEnvTimeControl", False),
              val("RetriggerMode", True),
              val("ModulationResolution", 2),
              knob("SpreadAmount", 0, 0, 100),
              knob("KeyZoneShift", 0, -48, 48),
              choice("PortamentoMode", 0),
              knob("PortamentoTime", 50, MIN_TIME, 10000),
              val("PitchBendRange", 5),
              val("MpePitchBendRange", 48),
              val("ScrollPosition", 0),
              el("EnvScale",
                 knob("EnvTime", 0, -100, 100),
                 knob("EnvTimeKeyScale", 0, -100, 100),
                 switch("EnvTimeIncludeAttack", True)),
              val("IsSimpler", is_simpler),
              val("PlaybackMode", 0),
              val("LegacyMode", False))


def view_settings():
    return el("ViewSettings",
              val("SelectedPage", 0),
              val("ZoneEditorVisible", False),
              val("Seconds", False),
              val("SelectedSampleChannel", 0),
              val("VerticalSampleZoom", 1),
              val("IsAutoSelectEnabled", False),
              val("SimplerBreakoutVisible", False))


def device(name, parts=(), loop_on=False, resonance=0, pitch_env=False, lfo=False):
    """A Simpler (OriginalSimpler) or Sampler (MultiSampler) at its factory settings."""
    return el(name,
              val("LomId", 0),
              val("LomIdView", 0),
              val("IsExpanded", True),
              switch("On", True),
              val("ModulationSourceCount", 0),
              el("ParametersListWrapper", attrs=[("LomId", 0)]),
              el("Pointee", attrs=[("Id", POINTEE)]),
              val("LastSelectedTimeableIndex", 0),
              val("LastSelectedClipEnvelopeIndex", 0),
              last_preset_ref(name),
              el("LockedScripts"),
              val("IsFolded", False),
              val("ShouldShowPresetName", True),
              val("UserName", ""),
              val("Annotation", ""),
              el("SourceContext", el("Value")),
              val("OverwriteProtectionNumber", 2819),
              player(parts, loop_on, loop_modulated=name == "OriginalSimpler"),
              pitch(pitch_env),
              el("Filter", switch("IsOn", True), el("Slot", el("Value", simpler_filter(resonance)))),
              slot("Shaper", False),
              volume_and_pan(),
              slot("AuxEnv", False),
              slot("Lfo", False, simpler_lfo() if lfo else None),
              slot("AuxLfos.0", False),
              slot("AuxLfos.1", False),
              *modulation_matrix(),
              globals_section(name == "OriginalSimpler"),
              view_settings(),
              el("SimplerSlicing", val("PlaybackMode", 0)),
              attrs=[("Id", 0)])


# ---------------------------------------------------------------------------
# The sample part

SAMPLE_FRAMES = 87752
SAMPLE_RATE = 44100
SAMPLE_NAME = "sample"
SAMPLE_RELATIVE_PATH = "Samples/Imported/sample.wav"
SAMPLE_PATH = "/Project/" + SAMPLE_RELATIVE_PATH


def value_range(name, lo, hi):
    return el(name, val("Min", lo), val("Max", hi), val("CrossfadeMin", lo), val("CrossfadeMax", hi))


def loop(name, end, mode):
    return el(name, val("Start", 0), val("End", end), val("Mode", mode), val("Crossfade", 0),
              val("Detune", 0))


def sample_ref():
    return el("SampleRef",
              file_ref(relative_path_type=3, relative_path=SAMPLE_RELATIVE_PATH, path=SAMPLE_PATH,
                       file_type=2),
              val("LastModDate", 0),
              el("SourceContext"),
              val("SampleUsageHint", 0),
              val("DefaultDuration", SAMPLE_FRAMES),
              val("DefaultSampleRate", SAMPLE_RATE))


def warp_properties():
    return el("SampleWarpProperties",
              el("WarpMarkers",
                 el("WarpMarker", attrs=[("Id", 0), ("SecTime", 0), ("BeatTime", 0)]),
                 el("WarpMarker", attrs=[("Id", 1), ("SecTime", 0.015625),
                                         ("BeatTime", 0.03125)])),
              val("WarpMode", 0),
              val("GranularityTones", 30),
              val("GranularityTexture", 65),
              val("FluctuationTexture", 25),
              val("ComplexProFormants", 100),
              val("ComplexProEnvelope", 128),
              val("TransientResolution", 6),
              val("TransientLoopMode", 2),
              val("TransientEnvelope", 100),
              val("IsWarped", False),
              el("Onsets", el("UserOnsets"), val("HasUserOnsets", False)),
              el("TimeSignature", el("TimeSignatures", el(
                  "RemoteableTimeSignature",
                  val("Numerator", 4), val("Denominator", 4), val("Time", 0),
                  attrs=[("Id", 0)]))),
              el("BeatGrid",
                 val("FixedNumerator", 1),
                 val("FixedDenominator", 16),
                 val("GridIntervalPixel", 20),
                 val("Ntoles", 2),
                 val("SnapToGrid", True),
                 val("Fixed", False)))


def sample_part():
    """One sample over the whole keyboard, played from start to end, no loop."""
    return el("MultiSamplePart",
              val("LomId", 0),
              val("Name", SAMPLE_NAME),
              val("Selection", True),
              val("IsActive", True),
              val("Solo", False),
              value_range("KeyRange", 0, 127),
              value_range("VelocityRange", 1, 127),
              value_range("SelectorRange", 0, 127),
              val("RootKey", 60),
              val("Detune", 0),
              val("TuneScale", 100),
              val("Panorama", 0),
              val("Volume", 1),
              val("Link", False),
              val("SampleStart", 0),
              val("SampleEnd", SAMPLE_FRAMES),
              loop("SustainLoop", SAMPLE_FRAMES, 0),
              loop("ReleaseLoop", SAMPLE_FRAMES, 3),
              sample_ref(),
              val("SlicingThreshold", 100),
              val("SlicingBeatGrid", 4),
              val("SlicingRegions", 8),
              val("SlicingStyle", 0),
              warp_properties(),
              el("SlicePoints",
                 el("SlicePoint", attrs=[("TimeInSeconds", 0), ("Rank", 0),
                                         ("NormalizedEnergy", 1)])),
              el("ManualSlicePoints"),
              el("BeatSlicePoints"),
              el("RegionSlicePoints"),
              val("UseDynamicBeatSlices", True),
              val("UseDynamicRegionSlices", True),
              attrs=[("Id", 0), ("HasImportedSlicePoints", True), ("NeedsAnalysisData", True)])


# ---------------------------------------------------------------------------

ROOT_ATTRS = [("MajorVersion", 5), ("MinorVersion", "11.0_11300"), ("Creator", "Ableton Live 11.3d1")]


def documents():
    """File name and device of each preset this script writes."""
    return {
        "simpler_default.adv.xml":
            device("OriginalSimpler", loop_on=True, pitch_env=True, lfo=True),
        "sampler_default.adv.xml":
            # Live's Sampler carries the same LFO and pitch envelope sections as the Simpler.
            device("MultiSampler", loop_on=False, resonance="0.09090908617", pitch_env=True,
                   lfo=True),
        "simpler_with_sample.adv.xml":
            device("OriginalSimpler", parts=[sample_part()], loop_on=True, pitch_env=True,
                   lfo=True),
    }


def read_text(path):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            return f.read()
    except OSError:
        return None


def main(argv):
    args = argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) > 1:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        return 2
    out_dir = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    stale = []
    for file_name, root in documents().items():
        path = os.path.join(out_dir, file_name)
        content = render(root, ROOT_ATTRS)
        if check:
            if read_text(path) != content:
                stale.append(path)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(content)
    for path in stale:
        print(f"{path}: differs from the generated preset", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
