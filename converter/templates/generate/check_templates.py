#!/usr/bin/env python3
"""Checks that the templates hold what the builders rely on.

    python3 converter/templates/generate/check_templates.py [TEMPLATE_DIR]

Every element path the builders edit is read from converter/document/template_paths.def, the list
the converter checks when it loads its templates, and looked up on every instance of its pattern.
Prints one line per problem and exits with status 1 when there is any. TEMPLATE_DIR defaults to
the templates folder above this script.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET
from collections import defaultdict

from livexml import DEFAULT_TEMPO, text

NEXT_POINTEE_ID = 22153
MIDI_TRACK_POINTEES = 156
AUDIO_TRACK_POINTEES = 30
SCENES = 8
PATH_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                         "document", "template_paths.def")
LISTED = re.compile(r'^TEMPLATE_PATH\((\w+), (\w+), "([^"]*)"\)$', re.M)
DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n'


def is_pointee(el):
    name = el.tag
    return "Id" in el.attrib and len(name) >= 6 and (
        name.endswith("Target") or name == "Pointee"
        or (len(name) >= 17 and name.startswith("ControllerTargets")))


def pointees(el):
    return [e for e in el.iter() if is_pointee(e)]


def listed_paths(path=PATH_LIST):
    """The paths of template_paths.def by pattern name, in list order."""
    by_pattern = defaultdict(list)
    with open(path, encoding="utf-8") as f:
        for pattern, _, element_path in LISTED.findall(f.read()):
            by_pattern[pattern].append(element_path)
    return by_pattern


PATHS = listed_paths()


class Report:
    def __init__(self):
        self.problems = []

    def require(self, ok, message):
        if not ok:
            self.problems.append(message)
        return ok

    def element(self, parent, path, where):
        found = parent.find(path)
        self.require(found is not None, f"{where}: {path} missing")
        return found

    def pattern(self, instance, pattern, where):
        """Looks up every listed path of pattern below instance."""
        if self.require(instance is not None, f"{where} missing"):
            for path in PATHS[pattern]:
                self.element(instance, path, where)

    def value(self, parent, path, expected, where):
        found = self.element(parent, path, where)
        if found is not None:
            self.require(found.get("Value") == expected,
                         f"{where}: {path} is {found.get('Value')!r}, expected {expected!r}")


def check_layout(raw, name, report):
    report.require(raw.startswith(DECLARATION), f"{name}: XML declaration missing")
    indents = re.findall(r"^([ \t]*)<", raw, re.M)
    report.require(all(set(i) <= {"\t"} for i in indents), f"{name}: indentation is not tabs")


def check_track(track, kind, expected_pointees, report):
    where = f"first {kind}"
    report.pattern(track, "track", where)
    holders = track.findall("DeviceChain/Mixer/Sends/TrackSendHolder")
    report.require([h.get("Id") for h in holders] == ["0", "1"],
                   f"{where}: send holders {[h.get('Id') for h in holders]}, expected 0 and 1")
    for holder in holders:
        report.pattern(holder, "send_holder", f"{where} send {holder.get('Id')}")
    for sequencer in ("MainSequencer", "FreezeSequencer"):
        slots = track.findall(f"DeviceChain/{sequencer}/ClipSlotList/ClipSlot")
        report.require([s.get("Id") for s in slots] == [str(i) for i in range(SCENES)],
                       f"{where}: {sequencer} slots are not Id 0..{SCENES - 1}")
        for slot in slots:
            report.pattern(slot, "clip_slot", f"{where} {sequencer} slot {slot.get('Id')}")
    chain = report.element(track, "DeviceChain/DeviceChain/Devices", where)
    if chain is not None:
        report.require(len(chain) == 0, f"{where}: device list is not empty")
    count = len(pointees(track))
    report.require(count == expected_pointees,
                   f"{where}: {count} pointee-bearing elements, expected {expected_pointees}")


def check_midi_clip(live_set, report):
    clip = live_set.find("Tracks/MidiTrack/DeviceChain/MainSequencer/ClipSlotList/ClipSlot/"
                         "ClipSlot/Value/MidiClip")
    if not report.require(clip is not None, "first MIDI slot holds no MidiClip"):
        return
    first = next(live_set.iter("MidiClip"))
    report.require(first is clip, "the example clip is not the first MidiClip of the set")
    report.pattern(clip, "clip", "MidiClip")
    report.pattern(clip, "midi_clip", "MidiClip")
    notes = clip.findall("Notes/KeyTracks/KeyTrack/Notes/MidiNoteEvent")
    report.require(notes, "MidiClip: no example notes")
    ids = sorted(int(n.get("NoteId")) for n in notes)
    next_id = clip.find("Notes/NoteIdGenerator/NextId")
    report.require(ids == list(range(1, len(ids) + 1)) and next_id is not None
                   and next_id.get("Value") == str(len(ids) + 1),
                   "MidiClip: note ids are not 1..n with NextId n+1")
    report.require(not pointees(clip), "MidiClip: holds pointee-bearing elements")


def check_master(live_set, report):
    master = report.element(live_set, "MasterTrack", "LiveSet")
    if master is None:
        return
    report.pattern(master, "master_track", "MasterTrack")
    tempo = report.element(master, "DeviceChain/Mixer/Tempo", "MasterTrack")
    if tempo is not None:
        report.value(tempo, "Manual", text(DEFAULT_TEMPO), "master tempo")
        target = report.element(tempo, "AutomationTarget", "master tempo")
        if target is not None:
            report.require(target.get("Id") == "8", "master tempo: AutomationTarget Id is not 8")
    envelopes = master.findall("AutomationEnvelopes/Envelopes/AutomationEnvelope")
    report.require(len(envelopes) == 2, f"master: {len(envelopes)} envelopes, expected 2")
    tempo_envelopes = [e for e in envelopes
                       if (p := e.find("EnvelopeTarget/PointeeId")) is not None
                       and p.get("Value") == "8"]
    if report.require(len(tempo_envelopes) == 1, "master: no single tempo envelope"):
        events = [(e.tag, e.get("Time"), e.get("Value"))
                  for e in tempo_envelopes[0].find("Automation/Events")]
        report.require(events == [("FloatEvent", "-63072000", text(DEFAULT_TEMPO))],
                       f"master tempo envelope events {events}")
    others = [e for e in envelopes if e not in tempo_envelopes]
    report.require(all(not list(e.iter("FloatEvent")) for e in others),
                   "master: a non-tempo envelope holds a FloatEvent")
    targets = {e.get("Id") for e in pointees(live_set)}
    for e in envelopes:
        pointee = e.find("EnvelopeTarget/PointeeId")
        report.require(pointee is not None and pointee.get("Value") in targets,
                       "master: an envelope points at no pointee")


def check_returns(live_set, report):
    returns = live_set.findall("Tracks/ReturnTrack")
    names = [r.find("Name/EffectiveName").get("Value") for r in returns]
    report.require(names == ["A-Reverb", "B-Delay"], f"return tracks {names}")
    if len(returns) != 2:
        return
    report.element(returns[0], "DeviceChain/DeviceChain/Devices/Reverb", "A-Reverb")
    report.pattern(returns[1].find("DeviceChain/DeviceChain/Devices/Delay"), "delay", "B-Delay Delay")


def parse(raw, name, report):
    try:
        return ET.fromstring(raw)
    except ET.ParseError as e:
        report.require(False, f"{name}: not well-formed XML: {e}")
        return None


def read_checked(path, report):
    """The parsed root of the template at path after checking its layout, or None."""
    raw = open(path, encoding="utf-8").read()
    name = os.path.basename(path)
    check_layout(raw, name, report)
    return parse(raw, name, report)


def check_empty_set(path, report):
    root = read_checked(path, report)
    if root is None:
        return
    expected_root = {"MajorVersion": "5", "MinorVersion": "11.0_434",
                     "Creator": "Ableton Live 11.1d1"}
    report.require(root.tag == "Ableton"
                   and all(root.get(k) == val for k, val in expected_root.items()),
                   f"root is {root.tag} {root.attrib}")
    live_set = report.element(root, "LiveSet", "Ableton")
    if live_set is None:
        return
    report.pattern(live_set, "live_set", "LiveSet")
    report.value(live_set, "NextPointeeId", str(NEXT_POINTEE_ID), "LiveSet")
    ids = [int(e.get("Id")) for e in pointees(root)]
    report.require(len(ids) == len(set(ids)), "pointee ids repeat")
    report.require(max(ids) < NEXT_POINTEE_ID, f"pointee id {max(ids)} not below NextPointeeId")

    kinds = [t.tag for t in live_set.find("Tracks")]
    report.require(kinds == ["MidiTrack"] * 2 + ["AudioTrack"] * 2 + ["ReturnTrack"] * 2,
                   f"tracks {kinds}")
    track_ids = [t.get("Id") for t in live_set.find("Tracks")]
    report.require(len(track_ids) == len(set(track_ids)), "track ids repeat")
    for kind, count in (("MidiTrack", MIDI_TRACK_POINTEES), ("AudioTrack", AUDIO_TRACK_POINTEES)):
        track = report.element(live_set, f"Tracks/{kind}", "LiveSet")
        if track is not None:
            check_track(track, kind, count, report)
    check_midi_clip(live_set, report)
    check_returns(live_set, report)
    check_master(live_set, report)
    scenes = live_set.findall("Scenes/Scene")
    report.require([s.get("Id") for s in scenes] == [str(i) for i in range(SCENES)],
                   "scenes are not Id 0..7")
    for scene in scenes:
        report.pattern(scene, "scene", f"scene {scene.get('Id')}")


def check_audio_clip(path, report):
    clip = read_checked(path, report)
    if clip is None:
        return
    report.require(clip.tag == "AudioClip" and clip.get("Id") == "4" and clip.get("Time") == "0",
                   f"audio clip root is {clip.tag} {clip.attrib}")
    report.pattern(clip, "clip", "AudioClip")
    report.pattern(clip, "audio_clip", "AudioClip")
    report.pattern(clip.find("SampleRef"), "sample_ref", "AudioClip SampleRef")
    markers = [(float(m.get("SecTime")), float(m.get("BeatTime")))
               for m in clip.findall("WarpMarkers/WarpMarker")]
    report.require(len(markers) == 2 and markers[1][0] > markers[0][0]
                   and markers[1][1] > markers[0][1], f"AudioClip: warp markers {markers}")
    report.require(not pointees(clip), "AudioClip: holds pointee-bearing elements")


def check_devices(folder, report):
    for file_name, device in (("simpler_default.adv.xml", "OriginalSimpler"),
                              ("sampler_default.adv.xml", "MultiSampler")):
        root = read_checked(os.path.join(folder, file_name), report)
        if root is not None:
            report.pattern(root.find(device), "device", f"{file_name} {device}")
    root = read_checked(os.path.join(folder, "simpler_with_sample.adv.xml"), report)
    if root is None:
        return
    part = next(root.iter("MultiSamplePart"), None)
    report.pattern(part, "sample_part", "MultiSamplePart")
    if part is not None:
        report.pattern(part.find("SampleRef"), "sample_ref", "MultiSamplePart SampleRef")


def check_macros(rack, turned, report):
    """Each named macro turns its parameter (a KeyMidi on channel 16 naming the macro), and nothing else
    is mapped."""
    mapped = {}
    for param in rack.iter():
        key = param.find("KeyMidi")
        if key is not None and key.find("Channel").get("Value") == "16":
            mapped[int(key.find("NoteOrController").get("Value"))] = param
    for name, param in turned.items():
        index = next((i for i in range(16) if rack.find(f"MacroDisplayNames.{i}").get("Value") == name), None)
        report.require(index is not None and mapped.get(index) is param and param is not None,
                       f"drum rack: macro {name!r} does not turn its parameter")
    report.require(len(mapped) == len(turned), f"drum rack: {len(mapped)} mapped parameters")


def check_drum_rack(path, report):
    rack = read_checked(path, report)
    if rack is None:
        return
    report.require(rack.tag == "DrumGroupDevice", f"drum rack root is {rack.tag}")
    report.pattern(rack, "drum_rack", "DrumGroupDevice")
    branches = rack.findall("Branches/DrumBranch")
    report.require(len(branches) == 1, f"drum rack: {len(branches)} pad chains, expected 1")
    for branch in branches:
        report.pattern(branch, "drum_branch", "DrumBranch")
        report.require(not branch.find("DeviceChain/MidiToAudioDeviceChain/Devices"), "DrumBranch: holds a device")
        sends = branch.findall("MixerDevice/SendInfos/AudioBranchSendInfo")
        report.require([s.find("Index").get("Value") for s in sends] == ["0", "1"],
                       "DrumBranch: sends are not Index 0 and 1")
        for send in sends:
            report.pattern(send, "branch_send", "AudioBranchSendInfo")
    returns = rack.findall("ReturnBranches/ReturnBranch")
    names = [r.find("Name/EffectiveName").get("Value") for r in returns]
    report.require(names == ["A Reverb", "B Delay"], f"return chains {names}")
    for chain in returns:
        report.pattern(chain, "return_branch", "ReturnBranch")
    if len(returns) == 2:
        devices = "DeviceChain/AudioToAudioDeviceChain/Devices"
        report.element(returns[0], devices + "/Reverb", "Reverb chain")
        report.pattern(returns[1].find(devices + "/Delay"), "delay", "Delay chain Delay")
        check_macros(rack, {"Reverb": returns[0].find("MixerDevice/Volume"),
                            "Delay": returns[1].find("MixerDevice/Volume"),
                            "Delay Feedback": returns[1].find(devices + "/Delay/Feedback")}, report)
    ids = [int(e.get("Id")) for e in pointees(rack)]
    report.require(len(ids) == len(set(ids)), "drum rack: pointee ids repeat")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(here)
    report = Report()
    report.require(PATHS, f"{PATH_LIST}: no paths listed")
    check_empty_set(os.path.join(folder, "live_empty.als.xml"), report)
    check_audio_clip(os.path.join(folder, "audio_clip.xml"), report)
    check_devices(folder, report)
    check_drum_rack(os.path.join(folder, "drum_rack.xml"), report)
    for problem in report.problems:
        print(problem)
    print(f"{len(report.problems)} problem(s)")
    return 1 if report.problems else 0


if __name__ == "__main__":
    sys.exit(main())
