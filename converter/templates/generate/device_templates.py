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

Every parameter of a device is one of a few shapes (livexml's float_param, bool_param and
enum_param), so the devices are described below as trees of those shapes. Automation and modulation targets get
their ids in document order when a file is written.
"""
import sys

from livexml import (MINUS_70_DB, PAD_GAIN_OFFSET_DB, POINTEE, bool_param, enum_param, file_ref, float_param, grid,
                     node, sample_ref, v, write_or_check)

# ---------------------------------------------------------------------------
# Sections shared by the devices

def slot(name, on, content=None):
    """A section that can be switched on and holds its settings in Slot/Value."""
    return node(name, bool_param("IsOn", on), node("Slot", node("Value", content)))


# Live stores its ranges as single-precision numbers; these are the texts it writes for them.
MIN_TIME = "0.1000000015"
MIN_LOOP_TIME = "0.200000003"


def envelope_stages(attack_level, level_lo, decay_level, sustain_level, release_level):
    """The time, level and slope knobs shared by every multi-stage envelope."""
    return [
        float_param("AttackTime", MIN_TIME, MIN_TIME, 20000),
        float_param("AttackLevel", attack_level, level_lo, 1),
        float_param("AttackSlope", 0, -1, 1),
        float_param("DecayTime", 600, 1, 60000),
        float_param("DecayLevel", decay_level, level_lo, 1),
        float_param("DecaySlope", 1, -1, 1),
        float_param("SustainLevel", sustain_level, level_lo, 1),
        float_param("ReleaseTime", 50, 1, 60000),
        float_param("ReleaseLevel", release_level, level_lo, 1),
        float_param("ReleaseSlope", 1, -1, 1),
        enum_param("LoopMode", 0),
        float_param("LoopTime", 100, MIN_LOOP_TIME, 20000),
        float_param("RepeatTime", 3, 0, 14),
        float_param("TimeVelScale", 0, -100, 100),
        v("CurrentOverlay", 0),
    ]


def mod_connections():
    return [node(f"ModConnections.{i}", v("Amount", 0), v("Connection", 0)) for i in range(2)]


# ---------------------------------------------------------------------------
# Device sections

def last_preset_ref(device):
    if device == "MultiSampler":
        return node("LastPresetRef", node("Value"))
    return node("LastPresetRef", node("Value", node(
        "AbletonDefaultPresetRef",
        file_ref(relative_path_type=0, relative_path="", path="", file_type=2),
        node("DeviceId", attrs=[("Name", device)]),
        attrs=[("Id", 1)])))


def player(parts, loop_on, loop_modulated):
    return node("Player",
                node("MultiSampleMap",
                     node("SampleParts", *parts),
                     v("LoadInRam", False),
                     v("LayerCrossfade", 0),
                     node("SourceContext")),
                node("LoopModulators",
                     v("IsModulated", loop_modulated),
                     float_param("SampleStart", 0, 0, 1),
                     float_param("SampleLength", 1, 0, 1),
                     bool_param("LoopOn", loop_on),
                     float_param("LoopLength", 1, 0, 1),
                     float_param("LoopFade", 0, 0, 1)),
                bool_param("Reverse", False),
                bool_param("Snap", True),
                float_param("SampleSelector", 0, 0, 127),
                slot("SubOsc", False),
                v("InterpolationMode", 1),
                v("UseConstPowCrossfade", True))


def pitch_envelope():
    return node("SimplerPitchEnvelope",
                *envelope_stages(attack_level=0, level_lo=-1, decay_level=1,
                                 sustain_level=0, release_level=0),
                float_param("Amount", 0, -48, 48),
                v("ScrollPosition", 0),
                attrs=[("Id", 0)])


def pitch(with_envelope):
    return node("Pitch",
                float_param("TransposeKey", 0, -48, 48),
                float_param("TransposeFine", 0, -50, 50),
                float_param("PitchLfoAmount", 0, 0, 1),
                slot("Envelope", False, pitch_envelope() if with_envelope else None),
                v("ScrollPosition", -1073741824))


def simpler_filter(resonance):
    """The filter section: low-pass at 22 kHz, envelope off."""
    return node("SimplerFilter",
                enum_param("LegacyType", 0),
                enum_param("Type", 0),
                enum_param("CircuitLpHp", 0),
                enum_param("CircuitBpNoMo", 0),
                bool_param("Slope", True),
                float_param("Freq", 22000, 30, 22000),
                float_param("LegacyQ", "0.6999999881", "0.3000000119", 10),
                float_param("Res", resonance, 0, 1.25),
                float_param("X", 0, 0, 1),
                float_param("Drive", 0, 0, 24),
                node("Envelope",
                     *envelope_stages(attack_level=0, level_lo=0, decay_level=1,
                                      sustain_level=0, release_level=0),
                     bool_param("IsOn", False),
                     float_param("Amount", 0, -72, 72),
                     v("ScrollPosition", 0)),
                float_param("ModByPitch", 1, 0, 1),
                float_param("ModByVelocity", 0, 0, 1),
                float_param("ModByLfo", 0, 0, 24),
                attrs=[("Id", 0)])


def volume_and_pan():
    return node("VolumeAndPan",
                float_param("Volume", PAD_GAIN_OFFSET_DB, -36, 36),
                float_param("VolumeVelScale", "0.349999994", 0, 1),
                float_param("VolumeKeyScale", 0, -1, 1),
                float_param("VolumeLfoAmount", 0, 0, 1),
                float_param("Panorama", 0, -1, 1),
                float_param("PanoramaKeyScale", 0, -1, 1),
                float_param("PanoramaRnd", 0, 0, 1),
                float_param("PanoramaLfoAmount", 0, 0, 1),
                node("Envelope",
                     *envelope_stages(attack_level=MINUS_70_DB, level_lo=MINUS_70_DB,
                                      decay_level=1, sustain_level=1, release_level=MINUS_70_DB)),
                node("OneShotEnvelope",
                     float_param("FadeInTime", 0, 0, 2000),
                     enum_param("SustainMode", 0),
                     float_param("FadeOutTime", "0.1000000089", 0, 2000)))


def simpler_lfo():
    return node("SimplerLfo",
                enum_param("Type", 0),
                float_param("Frequency", 1, "0.009999999776", 30),
                enum_param("RateType", 0),
                float_param("BeatRate", 4, 0, 21),
                enum_param("StereoMode", 0),
                float_param("Spin", 0, 0, 0.5),
                float_param("Phase", 0, 0, 360),
                float_param("Offset", 0, 0, 360),
                float_param("FrequencyKeyScale", 0, 0, 1),
                float_param("Smooth", 0, 0, 1),
                float_param("Attack", MIN_TIME, MIN_TIME, 20000),
                bool_param("Retrigger", True),
                float_param("Width", 0, 0, 1),
                attrs=[("Id", 0)])


def modulation_matrix():
    rows = [node(name, *mod_connections()) for name in ("KeyDst", "VelDst", "RelVelDst")]
    rows += [node(f"MidiCtrl.{i}", *mod_connections(), v("Feedback", 0)) for i in range(6)]
    return rows


def globals_section(is_simpler):
    return node("Globals",
                v("NumVoices", 2),
                v("NumVoicesEnvTimeControl", False),
                v("RetriggerMode", True),
                v("ModulationResolution", 2),
                float_param("SpreadAmount", 0, 0, 100),
                float_param("KeyZoneShift", 0, -48, 48),
                enum_param("PortamentoMode", 0),
                float_param("PortamentoTime", 50, MIN_TIME, 10000),
                v("PitchBendRange", 5),
                v("MpePitchBendRange", 48),
                v("ScrollPosition", 0),
                node("EnvScale",
                     float_param("EnvTime", 0, -100, 100),
                     float_param("EnvTimeKeyScale", 0, -100, 100),
                     bool_param("EnvTimeIncludeAttack", True)),
                v("IsSimpler", is_simpler),
                v("PlaybackMode", 0),
                v("LegacyMode", False))


def view_settings():
    return node("ViewSettings",
                v("SelectedPage", 0),
                v("ZoneEditorVisible", False),
                v("Seconds", False),
                v("SelectedSampleChannel", 0),
                v("VerticalSampleZoom", 1),
                v("IsAutoSelectEnabled", False),
                v("SimplerBreakoutVisible", False))


def device(name, parts=(), loop_on=False, resonance=0, pitch_env=False, lfo=False):
    """A Simpler (OriginalSimpler) or Sampler (MultiSampler) at its factory settings."""
    return node(name,
                v("LomId", 0),
                v("LomIdView", 0),
                v("IsExpanded", True),
                bool_param("On", True),
                v("ModulationSourceCount", 0),
                node("ParametersListWrapper", attrs=[("LomId", 0)]),
                node("Pointee", attrs=[("Id", POINTEE)]),
                v("LastSelectedTimeableIndex", 0),
                v("LastSelectedClipEnvelopeIndex", 0),
                last_preset_ref(name),
                node("LockedScripts"),
                v("IsFolded", False),
                v("ShouldShowPresetName", True),
                v("UserName", ""),
                v("Annotation", ""),
                node("SourceContext", node("Value")),
                v("OverwriteProtectionNumber", 2819),
                player(parts, loop_on, loop_modulated=name == "OriginalSimpler"),
                pitch(pitch_env),
                slot("Filter", True, simpler_filter(resonance)),
                slot("Shaper", False),
                volume_and_pan(),
                slot("AuxEnv", False),
                slot("Lfo", False, simpler_lfo() if lfo else None),
                slot("AuxLfos.0", False),
                slot("AuxLfos.1", False),
                *modulation_matrix(),
                globals_section(name == "OriginalSimpler"),
                view_settings(),
                node("SimplerSlicing", v("PlaybackMode", 0)),
                attrs=[("Id", 0)])


# ---------------------------------------------------------------------------
# The sample part

SAMPLE_FRAMES = 87752
SAMPLE_RATE = 44100
SAMPLE_NAME = "sample"
SAMPLE_RELATIVE_PATH = "Samples/Imported/sample.wav"
SAMPLE_PATH = "/Project/" + SAMPLE_RELATIVE_PATH


def value_range(name, lo, hi):
    return node(name, v("Min", lo), v("Max", hi), v("CrossfadeMin", lo), v("CrossfadeMax", hi))


def loop(name, end, mode):
    return node(name, v("Start", 0), v("End", end), v("Mode", mode), v("Crossfade", 0),
                v("Detune", 0))


def warp_properties():
    return node("SampleWarpProperties",
                node("WarpMarkers",
                     node("WarpMarker", attrs=[("Id", 0), ("SecTime", 0), ("BeatTime", 0)]),
                     node("WarpMarker", attrs=[("Id", 1), ("SecTime", 0.015625),
                                               ("BeatTime", 0.03125)])),
                v("WarpMode", 0),
                v("GranularityTones", 30),
                v("GranularityTexture", 65),
                v("FluctuationTexture", 25),
                v("ComplexProFormants", 100),
                v("ComplexProEnvelope", 128),
                v("TransientResolution", 6),
                v("TransientLoopMode", 2),
                v("TransientEnvelope", 100),
                v("IsWarped", False),
                node("Onsets", node("UserOnsets"), v("HasUserOnsets", False)),
                node("TimeSignature", node("TimeSignatures", node(
                  "RemoteableTimeSignature",
                  v("Numerator", 4), v("Denominator", 4), v("Time", 0),
                  attrs=[("Id", 0)]))),
                grid("BeatGrid", True, False))


def sample_part():
    """One sample over the whole keyboard, played from start to end, no loop."""
    return node("MultiSamplePart",
                v("LomId", 0),
                v("Name", SAMPLE_NAME),
                v("Selection", True),
                v("IsActive", True),
                v("Solo", False),
                value_range("KeyRange", 0, 127),
                value_range("VelocityRange", 1, 127),
                value_range("SelectorRange", 0, 127),
                v("RootKey", 60),
                v("Detune", 0),
                v("TuneScale", 100),
                v("Panorama", 0),
                v("Volume", 1),
                v("Link", False),
                v("SampleStart", 0),
                v("SampleEnd", SAMPLE_FRAMES),
                loop("SustainLoop", SAMPLE_FRAMES, 0),
                loop("ReleaseLoop", SAMPLE_FRAMES, 3),
                sample_ref(SAMPLE_RELATIVE_PATH, SAMPLE_PATH, SAMPLE_FRAMES, SAMPLE_RATE),
                v("SlicingThreshold", 100),
                v("SlicingBeatGrid", 4),
                v("SlicingRegions", 8),
                v("SlicingStyle", 0),
                warp_properties(),
                node("SlicePoints",
                     node("SlicePoint", attrs=[("TimeInSeconds", 0), ("Rank", 0),
                                               ("NormalizedEnergy", 1)])),
                node("ManualSlicePoints"),
                node("BeatSlicePoints"),
                node("RegionSlicePoints"),
                v("UseDynamicBeatSlices", True),
                v("UseDynamicRegionSlices", True),
                attrs=[("Id", 0), ("HasImportedSlicePoints", True), ("NeedsAnalysisData", True)])


# ---------------------------------------------------------------------------

ROOT_ATTRS = [("MajorVersion", 5), ("MinorVersion", "11.0_11300"), ("Creator", "Ableton Live 11.3d1")]


def devices():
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


def main(argv):
    documents = {name: node("Ableton", preset, attrs=ROOT_ATTRS)
                 for name, preset in devices().items()}
    return write_or_check(argv, documents, __doc__.split("\n\n")[1].strip())


if __name__ == "__main__":
    sys.exit(main(sys.argv))
