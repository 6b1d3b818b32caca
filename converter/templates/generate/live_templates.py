#!/usr/bin/env python3
"""Writes the three Live 11 documents the set builder starts from.

    python3 converter/templates/generate/live_templates.py [--check] [OUTPUT_DIR]

live_empty.als.xml is a fresh Live 11 set: two MIDI tracks, two audio tracks, the returns
"A-Reverb" and "B-Delay", a master track with tempo automation and eight scenes. Its first MIDI
track carries an example clip in its first slot; the builder copies tracks, slots, the clip and a
scene from it as patterns. audio_clip.xml is one session audio clip pointing at a sample, the
pattern for clip-mode pads. drum_rack.xml is a fresh Drum Rack with one empty pad chain (the
pattern of every chain) and the return chains "A Reverb" and "B Delay", holding the same devices as
the set's returns, their levels and the Delay's feedback on the rack's first three macros. OUTPUT_DIR defaults to the templates folder above this script. With
--check nothing is written: the script lists the files whose content differs from what it would
write and exits with 1 if any does.

Pointee ids (the Id of every *Target, Pointee and ControllerTargets.N element) are handed out in
document order from FIRST_POINTEE_ID; the master tempo and time signature keep the fixed ids the
tempo envelope refers to. livexml.py writes the documents in the layout Live itself uses.
"""
import sys

from livexml import (DEFAULT_TEMPO, MINUS_70_DB, El, PointeeIds, bool_param, enum_param, float_param, grid, node,
                     sample_ref, target, text, v, write_or_check)

NEXT_POINTEE_ID = 22153  # written as LiveSet/NextPointeeId; above every id in the set
FIRST_POINTEE_ID = 16    # ids below this are reserved for the master's tempo parameters
TEMPO_TARGET_ID = 8
TEMPO_MODULATION_ID = 9
TIME_SIGNATURE_TARGET_ID = 10

SCENE_COUNT = 8
RETURN_COUNT = 2
MIDI_CONTROLLER_COUNT = 131    # ControllerTargets.0 .. .130 of a MIDI track's sequencer
MAX_VOLUME = "1.99526238"      # +6 dB
TIME_SIGNATURE_4_4 = 201       # Live's enum value for 4/4
BEGINNING_OF_TIME = -63072000  # time of the default event of every automation envelope
LIVE_11_PROTECTION = 2816      # OverwriteProtectionNumber Live 11.0 writes
DELAY_FEEDBACK = 0.5           # the Delay's feedback, of 0 … MAX_FEEDBACK
MAX_FEEDBACK = 0.95


# --- Parameters ------------------------------------------------------------------------------

def empty_value(tag):
    return node(tag, El("Value"))


def device_header(ids):
    """The elements every device (mixer, sequencers, effects) starts with."""
    return [
        v("LomId", 0),
        v("LomIdView", 0),
        v("IsExpanded", True),
        bool_param("On", True, ids=ids),
        v("ModulationSourceCount", 0),
        El("ParametersListWrapper", [("LomId", "0")]),
        El("Pointee", [("Id", str(ids.take()))]),
        v("LastSelectedTimeableIndex", 0),
        v("LastSelectedClipEnvelopeIndex", 0),
        empty_value("LastPresetRef"),
        El("LockedScripts"),
        v("IsFolded", False),
        v("ShouldShowPresetName", False),
        v("UserName", ""),
        v("Annotation", ""),
        empty_value("SourceContext"),
    ]


def arranger_automation():
    return node("ArrangerAutomation", El("Events"), transform_view_state())


def transform_view_state():
    return node("AutomationTransformViewState",
                v("IsTransformPending", False), El("TimeAndValueTransforms"))


# --- Clip slots and sequencers ---------------------------------------------------------------

def clip_slot(index, clip=None):
    value = El("Value", (), [clip] if clip is not None else [])
    return El("ClipSlot", [("Id", str(index))], [
        v("LomId", 0),
        node("ClipSlot", value),
        v("HasStop", True),
        v("NeedRefreeze", True),
    ])


def clip_slot_list(count, first_clip=None):
    slots = [clip_slot(i, first_clip if i == 0 else None) for i in range(count)]
    return El("ClipSlotList", (), slots)


def recorder(take_counter):
    return node("Recorder", v("IsArmed", False), v("TakeCounter", take_counter))


def audio_sequencer(ids, tag, slots, attrs=()):
    """The sequencer of an audio track, and the freeze sequencer of every track."""
    el = El(tag, attrs, device_header(ids))
    el.add(slots, v("MonitoringEnum", 1), node("Sample", arranger_automation()))
    for name in ("Volume", "Transposition", "GrainSize", "Flux", "SampleOffset"):
        el.add(target(f"{name}ModulationTarget", ids.take()))
    el.add(v("PitchViewScrollPosition", -1073741824),
           v("SampleOffsetModulationScrollPosition", -1073741824),
           recorder(0))
    return el


def midi_sequencer(ids, slots):
    el = El("MainSequencer", (), device_header(ids))
    el.add(slots, v("MonitoringEnum", 1), node("ClipTimeable", arranger_automation()), recorder(0))
    controllers = El("MidiControllers")
    for i in range(MIDI_CONTROLLER_COUNT):
        controllers.add(target(f"ControllerTargets.{i}", ids.take()))
    return el.add(controllers)


# --- Mixer -----------------------------------------------------------------------------------

def send_holder(ids, index, active):
    return El("TrackSendHolder", [("Id", str(index))], [
        float_param("Send", MINUS_70_DB, MINUS_70_DB, 1, ids=ids),
        v("Active", active),
    ])


def mixer(ids, sends, sends_active=True, track_width=93, master=False):
    el = El("Mixer", (), device_header(ids))
    el.add(El("Sends", (), [send_holder(ids, i, sends_active) for i in range(sends)]),
           bool_param("Speaker", True, ids=ids),
           v("SoloSink", False),
           v("PanMode", 0),
           float_param("Pan", 0, -1, 1, ids=ids),
           float_param("SplitStereoPanL", -1, -1, 1, ids=ids),
           float_param("SplitStereoPanR", 1, -1, 1, ids=ids),
           float_param("Volume", 1, MINUS_70_DB, MAX_VOLUME, ids=ids),
           v("ViewStateSesstionTrackWidth", track_width),
           enum_param("CrossFadeState", 1, ids=ids),
           El("SendsListWrapper", [("LomId", "0")]))
    if master:
        el.add(float_param("Tempo", DEFAULT_TEMPO, 60, 200,
                           target_id=TEMPO_TARGET_ID, modulation_id=TEMPO_MODULATION_ID, ids=ids),
               enum_param("TimeSignature", TIME_SIGNATURE_4_4,
                          target_id=TIME_SIGNATURE_TARGET_ID, ids=ids),
               float_param("GlobalGrooveAmount", 100, 0, 131.25, ids=ids),
               float_param("CrossFade", 0, -1, 1, ids=ids),
               v("TempoAutomationViewBottom", 60),
               v("TempoAutomationViewTop", 200))
    return el


# --- Tracks ----------------------------------------------------------------------------------

def routing(tag, target_value, upper, lower=""):
    return node(tag, v("Target", target_value), v("UpperDisplayString", upper),
                v("LowerDisplayString", lower))


def routings(output):
    if output == "master":
        out = routing("AudioOutputRouting", "AudioOut/Master", "Master")
    else:
        out = routing("AudioOutputRouting", "AudioOut/External/S0", "Ext. Out", "1/2")
    return [
        routing("AudioInputRouting", "AudioIn/External/S0", "Ext. In", "1/2"),
        routing("MidiInputRouting", "MidiIn/External.All/-1", "Ext: All Ins"),
        out,
        routing("MidiOutputRouting", "MidiOut/None", "None"),
    ]


def chain_views(lane_height):
    lane = El("AutomationLane", [("Id", "0")], [
        v("SelectedDevice", 0),
        v("SelectedEnvelope", 0),
        v("IsContentSelectedInDocument", False),
        v("LaneHeight", lane_height),
    ])
    return [
        node("AutomationLanes", node("AutomationLanes", lane),
             v("AreAdditionalAutomationLanesFolded", False)),
        node("ClipEnvelopeChooserViewState", v("SelectedDevice", 0), v("SelectedEnvelope", 0),
             v("PreferModulationVisible", False)),
    ]


def devices(*items):
    return node("DeviceChain", El("Devices", (), items), El("SignalModulations"))


def track_header(name, color, unfolded, envelopes=()):
    return [
        v("LomId", 0),
        v("LomIdView", 0),
        v("IsContentSelectedInDocument", False),
        v("PreferredContentViewMode", 0),
        node("TrackDelay", v("Value", 0), v("IsValueSampleBased", False)),
        node("Name", v("EffectiveName", name), v("UserName", ""), v("Annotation", ""),
             v("MemorizedFirstClipName", "")),
        v("Color", color),
        node("AutomationEnvelopes", El("Envelopes", (), envelopes)),
        v("TrackGroupId", -1),
        v("TrackUnfolded", unfolded),
        El("DevicesListWrapper", [("LomId", "0")]),
        El("ClipSlotsListWrapper", [("LomId", "0")]),
        v("ViewData", "{}"),
        node("TakeLanes", El("TakeLanes"), v("AreTakeLanesFolded", True)),
        v("LinkedTrackGroupId", -1),
    ]


def playing_state():
    """Session playback and freeze state of a MIDI or audio track."""
    return [
        v("SavedPlayingSlot", -1),
        v("SavedPlayingOffset", 0),
        v("Freeze", False),
        v("VelocityDetail", 0),
        v("NeedArrangerRefreeze", True),
        v("PostProcessFreezeClips", 0),
    ]


def midi_track(ids, track_id, name, color, first_clip=None):
    chain = node("DeviceChain", *chain_views(68), *routings("master"),
                 mixer(ids, RETURN_COUNT),
                 midi_sequencer(ids, clip_slot_list(SCENE_COUNT, first_clip)),
                 audio_sequencer(ids, "FreezeSequencer", clip_slot_list(SCENE_COUNT)),
                 devices())
    return El("MidiTrack", [("Id", str(track_id))],
              [*track_header(name, color, True), *playing_state(), chain,
               v("ReWireSlaveMidiTargetId", 0), v("PitchbendRange", 96)])


def audio_track(ids, track_id, name, color):
    chain = node("DeviceChain", *chain_views(68), *routings("master"),
                 mixer(ids, RETURN_COUNT),
                 audio_sequencer(ids, "MainSequencer", clip_slot_list(SCENE_COUNT)),
                 audio_sequencer(ids, "FreezeSequencer", clip_slot_list(SCENE_COUNT)),
                 devices())
    return El("AudioTrack", [("Id", str(track_id))],
              [*track_header(name, color, True), *playing_state(), chain])


def return_track(ids, track_id, name, color, device):
    chain = node("DeviceChain", *chain_views(68), *routings("master"),
                 mixer(ids, RETURN_COUNT, sends_active=False),
                 devices(device),
                 audio_sequencer(ids, "FreezeSequencer", El("ClipSlotList")))
    return El("ReturnTrack", [("Id", str(track_id))], [*track_header(name, color, False), chain])


def envelope(envelope_id, pointee_id, event):
    return El("AutomationEnvelope", [("Id", str(envelope_id))], [
        node("EnvelopeTarget", v("PointeeId", pointee_id)),
        node("Automation", node("Events", event), transform_view_state()),
    ])


def master_track(ids):
    time_signature = envelope(0, TIME_SIGNATURE_TARGET_ID, El("EnumEvent", [
        ("Id", "1"), ("Time", str(BEGINNING_OF_TIME)), ("Value", str(TIME_SIGNATURE_4_4))]))
    tempo = envelope(1, TEMPO_TARGET_ID, El("FloatEvent", [
        ("Id", "2"), ("Time", str(BEGINNING_OF_TIME)), ("Value", text(DEFAULT_TEMPO))]))
    freeze = node("FreezeSequencer",
                  audio_sequencer(ids, "AudioSequencer", El("ClipSlotList"), [("Id", "0")]))
    chain = node("DeviceChain", *chain_views(68), *routings("external"),
                 mixer(ids, 0, master=True), freeze, devices())
    return node("MasterTrack", *track_header("Master", 13, False, [time_signature, tempo]), chain)


def prehear_track(ids):
    chain = node("DeviceChain", *chain_views(68), *routings("external"),
                 mixer(ids, 0, track_width=74), devices())
    return node("PreHearTrack", *track_header("Master", -1, False), chain)


# --- Devices on the returns ------------------------------------------------------------------

def reverb(ids):
    el = El("Reverb", [("Id", "0")], device_header(ids))
    el.add(v("OverwriteProtectionNumber", LIVE_11_PROTECTION),
           float_param("PreDelay", 2.5, 0.5, 250, ids=ids),
           bool_param("BandHighOn", True, ids=ids),
           bool_param("BandLowOn", True, ids=ids),
           float_param("BandFreq", 830, 50, 18000, ids=ids),
           float_param("BandWidth", 5.85, 0.5, 9, ids=ids),
           bool_param("SpinOn", True, ids=ids),
           float_param("EarlyReflectModFreq", 0.25, 0.074, 1.3, ids=ids),
           float_param("EarlyReflectModDepth", 3, 2, 55, ids=ids),
           float_param("DiffuseDelay", 0.5, 0, 1, ids=ids),
           bool_param("ShelfHighOn", True, ids=ids),
           float_param("ShelfHiFreq", 4500, 20, 16000, ids=ids),
           float_param("ShelfHiGain", 0.7, 0.2, 1, ids=ids),
           bool_param("ShelfLowOn", False, ids=ids),
           float_param("ShelfLoFreq", 90, 20, 15000, ids=ids),
           float_param("ShelfLoGain", 0.75, 0.2, 1, ids=ids),
           bool_param("ChorusOn", True, ids=ids),
           float_param("SizeModFreq", 0.02, 0.01, 8, ids=ids),
           float_param("SizeModDepth", 0.02, 0.01, 4, ids=ids),
           float_param("DecayTime", 2000, 200, 60000, ids=ids),
           float_param("AllPassGain", 0.6, 0.001, 0.96, ids=ids),
           float_param("AllPassSize", 0.4, 0.05, 1, ids=ids),
           bool_param("FreezeOn", False, ids=ids),
           bool_param("FlatOn", True, ids=ids),
           bool_param("CutOn", True, ids=ids),
           float_param("RoomSize", 100, 0.222, 500, ids=ids),
           float_param("StereoSeparation", 100, 0, 120, ids=ids),
           v("StereoSeparationOnDrySignal", False),
           enum_param("RoomType", 2, ids=ids),
           float_param("MixReflect", 1, 0.03, 1.9953, ids=ids),
           float_param("MixDiffuse", 1, 0.03, 1.9953, ids=ids),
           float_param("MixDirect", 1, 0, 1, ids=ids))
    return el


def delay(ids):
    el = El("Delay", [("Id", "0")], device_header(ids))
    el.add(v("OverwriteProtectionNumber", LIVE_11_PROTECTION),
           enum_param("DelayLine_SmoothingMode", 1, ids=ids),
           bool_param("DelayLine_Link", True, ids=ids),
           bool_param("DelayLine_PingPong", False, ids=ids))
    for side in "LR":
        el.add(bool_param(f"DelayLine_Sync{side}", True, ids=ids))
    for side in "LR":
        el.add(float_param(f"DelayLine_Time{side}", 0.1, 0.001, 5, ids=ids))
    for side in "LR":
        el.add(float_param(f"DelayLine_SimpleDelayTime{side}", 100, 1, 300, ids=ids))
    for side in "LR":
        el.add(float_param(f"DelayLine_PingPongDelayTime{side}", 1, 1, 999, ids=ids))
    for side in "LR":
        el.add(enum_param(f"DelayLine_SyncedSixteenth{side}", 2, ids=ids))
    for side in "LR":
        el.add(float_param(f"DelayLine_Offset{side}", 0, -0.333, 0.333, ids=ids))
    el.add(v("DelayLine_CompatibilityMode", 0),
           float_param("Feedback", DELAY_FEEDBACK, 0, MAX_FEEDBACK, ids=ids),
           bool_param("Freeze", False, ids=ids),
           bool_param("Filter_On", True, ids=ids),
           float_param("Filter_Frequency", 1000, 50, 18000, ids=ids),
           float_param("Filter_Bandwidth", 8, 0.5, 9, ids=ids),
           float_param("Modulation_Frequency", 0.5, 0.01, 40, ids=ids),
           float_param("Modulation_AmountTime", 0, 0, 1, ids=ids),
           float_param("Modulation_AmountFilter", 0, 0, 1, ids=ids),
           float_param("DryWet", 1, 0, 1, ids=ids),
           v("DryWetMode", 1))
    return el


# --- Clips -----------------------------------------------------------------------------------

def loop_block(start, end):
    return node("Loop", v("LoopStart", start), v("LoopEnd", end), v("StartRelative", 0),
                v("LoopOn", True), v("OutMarker", end), v("HiddenLoopStart", start),
                v("HiddenLoopEnd", end))


def follow_action(jump_index):
    return node("FollowAction",
                v("FollowTime", 4), v("IsLinked", True), v("LoopIterations", 1),
                v("FollowActionA", 4), v("FollowActionB", 0),
                v("FollowChanceA", 100), v("FollowChanceB", 0),
                v("JumpIndexA", jump_index), v("JumpIndexB", jump_index),
                v("FollowActionEnabled", False))


def clip_common(length, color, take_id, grid_fixed):
    """The elements MIDI and audio clips share, from LomId to TakeId."""
    return [
        v("LomId", 0),
        v("LomIdView", 0),
        v("CurrentStart", 0),
        v("CurrentEnd", length),
        loop_block(0, length),
        v("Name", ""),
        v("Annotation", ""),
        v("Color", color),
        v("LaunchMode", 0),
        v("LaunchQuantisation", 0),
        node("TimeSignature", node("TimeSignatures", El("RemoteableTimeSignature", [("Id", "0")], [
            v("Numerator", 4), v("Denominator", 4), v("Time", 0)]))),
        node("Envelopes", El("Envelopes")),
        node("ScrollerTimePreserver", v("LeftTime", 0), v("RightTime", length)),
        node("TimeSelection", v("AnchorTime", 0), v("OtherTime", 0)),
        v("Legato", False),
        v("Ram", False),
        node("GrooveSettings", v("GrooveId", -1)),
        v("Disabled", False),
        v("VelocityAmount", 0),
        follow_action(1),
        grid("Grid", True, grid_fixed),
        v("FreezeStart", 0),
        v("FreezeEnd", 0),
        v("IsWarped", True),
        v("TakeId", take_id),
    ]


# The example notes of the pattern clip: (pitch, start, duration, velocity), one bar of a beat.
EXAMPLE_NOTES = [
    (36, 0, 0.5, 110), (36, 2.5, 0.5, 96), (38, 1, 0.5, 100), (38, 3, 0.5, 100),
    (42, 0.5, 0.25, 80), (42, 1.5, 0.25, 80), (42, 2.5, 0.25, 80), (42, 3.5, 0.25, 80),
]


def key_tracks(notes):
    tracks = El("KeyTracks")
    note_id = 1
    for index, pitch in enumerate(sorted({n[0] for n in notes})):
        events = El("Notes")
        for _, start, duration, velocity in sorted(n for n in notes if n[0] == pitch):
            events.add(El("MidiNoteEvent", [
                ("Time", text(start)), ("Duration", text(duration)), ("Velocity", str(velocity)),
                ("VelocityDeviation", "0"), ("OffVelocity", "64"), ("Probability", "1"),
                ("IsEnabled", "true"), ("NoteId", str(note_id))]))
            note_id += 1
        tracks.add(El("KeyTrack", [("Id", str(index))], [events, v("MidiKey", pitch)]))
    return tracks, note_id


def midi_clip():
    tracks, next_note_id = key_tracks(EXAMPLE_NOTES)
    return El("MidiClip", [("Id", "0"), ("Time", "0")], [
        *clip_common(4, 16, 0, True),
        node("Notes", tracks, node("PerNoteEventStore", El("EventLists")),
             node("NoteIdGenerator", v("NextId", next_note_id))),
        v("BankSelectCoarse", -1),
        v("BankSelectFine", -1),
        v("ProgramChange", -1),
        v("NoteEditorFoldInZoom", -1),
        v("NoteEditorFoldInScroll", 0),
        v("NoteEditorFoldOutZoom", -1),
        v("NoteEditorFoldOutScroll", 0),
        v("NoteEditorFoldScaleZoom", -1),
        v("NoteEditorFoldScaleScroll", 0),
        node("ScaleInformation", v("RootNote", 0), v("Name", "Major")),
        v("IsInKey", False),
        v("NoteSpellingPreference", 3),
        v("PreferFlatRootNote", False),
        grid("ExpressionGrid", False, False),
    ])


# The sample the pattern audio clip refers to until the builder points it at a pad's sample:
# two seconds at 44.1 kHz, spanning four beats at 120 BPM, in a project at the root folder.
PATTERN_SAMPLE_PATH = "/Samples/Pattern/loop.wav"
PATTERN_SAMPLE_FRAMES = 88200
PATTERN_SAMPLE_RATE = 44100
PATTERN_BEATS = 4


def audio_clip():
    seconds = PATTERN_SAMPLE_FRAMES / PATTERN_SAMPLE_RATE
    markers = El("WarpMarkers", (), [
        El("WarpMarker", [("Id", "0"), ("SecTime", "0"), ("BeatTime", "0")]),
        El("WarpMarker", [("Id", "1"), ("SecTime", text(seconds)),
                          ("BeatTime", str(PATTERN_BEATS))]),
    ])
    fades = node("Fades",
                 v("FadeInLength", 0), v("FadeOutLength", 0), v("ClipFadesAreInitialized", True),
                 v("CrossfadeInState", 0), v("FadeInCurveSkew", 0), v("FadeInCurveSlope", 0),
                 v("FadeOutCurveSkew", 0), v("FadeOutCurveSlope", 0),
                 v("IsDefaultFadeIn", True), v("IsDefaultFadeOut", True))
    return El("AudioClip", [("Id", "4"), ("Time", "0")], [
        *clip_common(PATTERN_BEATS, 3, -1, False),
        sample_ref(PATTERN_SAMPLE_PATH.lstrip("/"), PATTERN_SAMPLE_PATH, PATTERN_SAMPLE_FRAMES, PATTERN_SAMPLE_RATE),
        node("Onsets", El("UserOnsets"), v("HasUserOnsets", False)),
        v("WarpMode", 0),
        v("GranularityTones", 30),
        v("GranularityTexture", 65),
        v("FluctuationTexture", 25),
        v("TransientResolution", 6),
        v("TransientLoopMode", 2),
        v("TransientEnvelope", 100),
        v("ComplexProFormants", 100),
        v("ComplexProEnvelope", 128),
        v("Sync", True),
        v("HiQ", True),
        v("Fade", True),
        fades,
        v("PitchCoarse", 0),
        v("PitchFine", 0),
        v("SampleVolume", 1),
        v("MarkerDensity", 2),
        v("AutoWarpTolerance", 4),
        markers,
        El("SavedWarpMarkersForStretched"),
        v("MarkersGenerated", False),
        v("IsSongTempoMaster", False),
    ])


# --- The set ---------------------------------------------------------------------------------

def scene(index):
    return El("Scene", [("Id", str(index))], [
        follow_action(0),
        v("Name", ""),
        v("Annotation", ""),
        v("Color", -1),
        v("Tempo", DEFAULT_TEMPO),
        v("IsTempoEnabled", False),
        v("TimeSignatureId", TIME_SIGNATURE_4_4),
        v("IsTimeSignatureEnabled", False),
        v("LomId", 0),
        El("ClipSlotsListWrapper", [("LomId", "0")]),
    ])


def expression_lane(index, lane_type, size, minimized):
    return El("ExpressionLane", [("Id", str(index))], [
        v("Type", lane_type), v("Size", size), v("IsMinimized", minimized)])


def song_settings():
    """Transport, grid, view and editing state of a fresh set, after the scenes."""
    view_states = node("ViewStates", *(v(name, value) for name, value in [
        ("SessionIO", 1), ("SessionSends", 1), ("SessionReturns", 1), ("SessionMixer", 1),
        ("SessionTrackDelay", 0), ("SessionCrossFade", 0), ("SessionShowOverView", 0),
        ("ArrangerIO", 1), ("ArrangerReturns", 1), ("ArrangerMixer", 1),
        ("ArrangerTrackDelay", 0), ("ArrangerShowOverView", 1)]))
    corner = "-2147483648"
    return [
        node("Transport",
             v("PhaseNudgeTempo", 10), v("LoopOn", False), v("LoopStart", 0),
             v("LoopLength", 16), v("LoopIsSongStart", False), v("CurrentTime", 0),
             v("PunchIn", False), v("PunchOut", False), v("MetronomeTickDuration", 0),
             v("DrawMode", False)),
        node("SongMasterValues", El("SessionScrollerPos", [("X", "0"), ("Y", "0")])),
        El("SignalModulations"),
        v("GlobalQuantisation", 4),
        v("AutoQuantisation", 0),
        grid("Grid", True, False),
        node("ScaleInformation", v("RootNote", 0), v("Name", "Major")),
        v("InKey", False),
        v("SmpteFormat", 0),
        node("TimeSelection", v("AnchorTime", 0), v("OtherTime", 0)),
        node("SequencerNavigator",
             node("BeatTimeHelper", v("CurrentZoom", 0.25)),
             El("ScrollerPos", [("X", "0"), ("Y", "0")]),
             El("ClientSize", [("X", "800"), ("Y", "600")])),
        v("IsContentSplitterOpen", True),
        v("IsExpressionSplitterOpen", True),
        node("ExpressionLanes",
             expression_lane(0, 0, 41, False), expression_lane(1, 1, 41, False),
             expression_lane(2, 2, 41, True), expression_lane(3, 3, 41, True)),
        node("ContentLanes", expression_lane(0, 4, 41, False), expression_lane(1, 5, 25, True)),
        v("ViewStateFxSlotCount", 4),
        v("ViewStateSessionMixerHeight", 120),
        node("Locators", El("Locators")),
        El("DetailClipKeyMidis"),
        El("TracksListWrapper", [("LomId", "0")]),
        El("VisibleTracksListWrapper", [("LomId", "0")]),
        El("ReturnTracksListWrapper", [("LomId", "0")]),
        El("ScenesListWrapper", [("LomId", "0")]),
        El("CuePointsListWrapper", [("LomId", "0")]),
        v("ChooserBar", 0),
        v("Annotation", ""),
        v("SoloOrPflSavedValue", True),
        v("SoloInPlace", True),
        v("CrossfadeCurve", 2),
        v("LatencyCompensation", 2),
        v("HighlightedTrackIndex", 0),
        node("GroovePool", v("LomId", 0), El("Grooves")),
        v("AutomationMode", False),
        v("SnapAutomationToGrid", True),
        v("ArrangementOverdub", False),
        v("ColorSequenceIndex", 0),
        node("AutoColorPickerForPlayerAndGroupTracks", v("NextColorIndex", 4)),
        node("AutoColorPickerForReturnAndMasterTracks", v("NextColorIndex", 2)),
        v("ViewData", "{}"),
        v("ResetNonautomatedMidiControllersOnClipStarts", False),
        v("MidiFoldIn", False),
        v("MidiFoldMode", 0),
        v("MultiClipFocusMode", False),
        v("MultiClipLoopBarHeight", 0),
        v("MidiPrelisten", False),
        El("LinkedTrackGroups"),
        v("AccidentalSpellingPreference", 3),
        v("PreferFlatRootNote", False),
        v("UseWarperLegacyHiQMode", False),
        El("VideoWindowRect", [("Top", corner), ("Left", corner), ("Bottom", corner),
                               ("Right", corner)]),
        v("ShowVideoWindow", True),
        v("TrackHeaderWidth", 93),
        v("ViewStateArrangerHasDetail", True),
        v("ViewStateSessionHasDetail", True),
        v("ViewStateDetailIsSample", False),
        view_states,
    ]


def live_set():
    ids = PointeeIds(FIRST_POINTEE_ID)
    tracks = node("Tracks",
                  midi_track(ids, 4, "1-MIDI", 16, first_clip=midi_clip()),
                  midi_track(ids, 5, "2-MIDI", 16),
                  audio_track(ids, 6, "3-Audio", 3),
                  audio_track(ids, 7, "4-Audio", 3),
                  return_track(ids, 2, "A-Reverb", 20, reverb(ids)),
                  return_track(ids, 3, "B-Delay", 20, delay(ids)))
    master = master_track(ids)
    prehear = prehear_track(ids)
    if ids.next > NEXT_POINTEE_ID:
        raise SystemExit(f"pointee ids reach {ids.next}, above NextPointeeId {NEXT_POINTEE_ID}")
    sends_pre = node("SendsPre", *(El("SendPreBool", [("Id", str(i)), ("Value", "false")])
                                   for i in range(RETURN_COUNT)))
    body = node("LiveSet",
                v("NextPointeeId", NEXT_POINTEE_ID),
                v("OverwriteProtectionNumber", LIVE_11_PROTECTION),
                v("LomId", 0),
                v("LomIdView", 0),
                tracks, master, prehear, sends_pre,
                node("Scenes", *(scene(i) for i in range(SCENE_COUNT))),
                *song_settings())
    return El("Ableton", [("MajorVersion", "5"), ("MinorVersion", "11.0_434"),
                          ("Creator", "Ableton Live 11.1d1")], [body])


# --- The Drum Rack ---------------------------------------------------------------------------

MACRO_COUNT = 16
LIVE_11_3_PROTECTION = 2819  # OverwriteProtectionNumber Live 11.3 writes
DEFAULT_MIDI_NOTE = 60       # the note a chain sends to its instrument, and the one it answers to:
DEFAULT_RECEIVING_NOTE = 128 - DEFAULT_MIDI_NOTE  # Live stores 128 minus the note


def default_preset_ref(device_id):
    file_ref = node("FileRef", v("RelativePathType", 0), v("RelativePath", ""), v("Path", ""),
                    v("Type", 2), v("LivePackName", ""), v("LivePackId", ""),
                    v("OriginalFileSize", 0), v("OriginalCrc", 0))
    return node("LastPresetRef", node("Value", El("AbletonDefaultPresetRef", [("Id", "1")], [
        file_ref, El("DeviceId", [("Name", device_id)])])))


def rack_header(ids, device_id, show_preset_name):
    """device_header with Live's default preset reference, as racks and chain mixers have it."""
    header = device_header(ids)
    names = [el.tag for el in header]
    header[names.index("LastPresetRef")] = default_preset_ref(device_id)
    header[names.index("ShouldShowPresetName")] = v("ShouldShowPresetName", show_preset_name)
    header[names.index("SourceContext")] = node("SourceContext", El("Value"))
    return header


def branch_send(ids, index, active):
    return El("AudioBranchSendInfo", [("Id", str(index))], [
        float_param("Send", MINUS_70_DB, MINUS_70_DB, 1, ids=ids),
        v("Active", active),
        v("Index", index),
    ])


def branch_mixer(ids, sends_active):
    """The mixer of a chain: volume, pan, a send to each return chain, output to the rack."""
    el = node("MixerDevice", *rack_header(ids, "AudioBranchMixerDevice", False))
    routable = routing("Routable", "AudioOut/None", "No Output").add(
        node("MpeSettings", v("ZoneType", 0), v("FirstNoteChannel", 1), v("LastNoteChannel", 15)))
    return el.add(v("OverwriteProtectionNumber", LIVE_11_3_PROTECTION),
                  bool_param("Speaker", True, ids=ids),
                  float_param("Volume", 1, MINUS_70_DB, MAX_VOLUME, ids=ids),
                  float_param("Panorama", 0, -1, 1, ids=ids),
                  El("SendInfos", (), [branch_send(ids, i, sends_active) for i in range(RETURN_COUNT)]),
                  node("RoutingHelper", routable, v("TargetEnum", 0)),
                  El("SendsListWrapper", [("LomId", "0")]))


def branch(ids, tag, index, name, chain, devices, sends_active):
    """A chain of a rack: its devices, view state and mixer."""
    source = node("SourceContext", node("Value", El("BranchSourceContext", [("Id", "0")], [
        El("OriginalFileRef"), v("BrowserContentPath", ""), El("PresetRef"), v("BranchDeviceId", "")])))
    return El(tag, [("Id", str(index))], [
        v("LomId", 0),
        node("Name", v("EffectiveName", name), v("UserName", ""), v("Annotation", ""),
             v("MemorizedFirstClipName", "")),
        v("IsSelected", False),
        node("DeviceChain", El(chain, [("Id", "0")], [El("Devices", (), devices), El("SignalModulations")])),
        node("BranchSelectorRange", v("Min", 0), v("Max", 0), v("CrossfadeMin", 0), v("CrossfadeMax", 0)),
        v("IsSoloed", False),
        v("SessionViewBranchWidth", 55),
        v("IsHighlightedInSessionView", False),
        source,
        v("Color", 16),
        v("AutoColored", True),
        v("AutoColorScheme", 0),
        v("SoloActivatedInSessionMixer", False),
        El("DevicesListWrapper", [("LomId", "0")]),
        branch_mixer(ids, sends_active),
    ])


def drum_branch(ids):
    el = branch(ids, "DrumBranch", 0, "", "MidiToAudioDeviceChain", [], True)
    return el.add(node("BranchInfo", v("ReceivingNote", DEFAULT_RECEIVING_NOTE),
                       v("SendingNote", DEFAULT_MIDI_NOTE), v("ChokeGroup", 0)))


# The rack's first macros and what each turns, as Live stores a mapping: a KeyMidi on the mapped
# parameter, on channel 16, naming the macro's index. The converter sets the feedback macro from
# the preset's delay (its index is in the converter's template path list).
REVERB_MACRO, DELAY_MACRO, FEEDBACK_MACRO = 0, 1, 2
MACRO_NAMES = {REVERB_MACRO: "Reverb", DELAY_MACRO: "Delay", FEEDBACK_MACRO: "Delay Feedback"}
MACRO_TOP = 127
# Where a macro over a chain volume's whole range stands at 0 dB: Live's faders put 0 dB at 85 %.
ZERO_DB_MACRO = "107.950005"


def linear_macro(value, low, high):
    """The macro value that sets a linear parameter, mapped over low … high, to value."""
    return (value - low) / (high - low) * MACRO_TOP


MACRO_VALUES = {REVERB_MACRO: ZERO_DB_MACRO, DELAY_MACRO: ZERO_DB_MACRO,
                FEEDBACK_MACRO: linear_macro(DELAY_FEEDBACK, 0, MAX_FEEDBACK)}


def mapped(param, macro_index):
    """The parameter element `param` turned by the rack's macro `macro_index`."""
    key = node("KeyMidi", v("PersistentKeyString", ""), v("IsNote", False), v("Channel", 16),
               v("NoteOrController", macro_index), v("LowerRangeNote", -1), v("UpperRangeNote", -1),
               v("ControllerMapMode", 0))
    param.children.insert(1, key)  # after LomId
    return param


def child(el, tag):
    return next(c for c in el.children if c.tag == tag)


def macro(ids, index):
    return node(f"MacroControls.{index}", v("LomId", 0), v("Manual", MACRO_VALUES.get(index, 0)),
                node("MidiControllerRange", v("Min", 0), v("Max", MACRO_TOP)),
                target("AutomationTarget", ids.take()), target("ModulationTarget", ids.take()))


def numbered(tag, value):
    return [v(f"{tag}.{i}", value(i)) for i in range(MACRO_COUNT)]


def return_chain(ids, index, device, macro_index):
    """A return chain named as Live names it (its letter and its device), its level on a macro."""
    el = branch(ids, "ReturnBranch", index, f"{chr(ord('A') + index)} {device.tag}", "AudioToAudioDeviceChain",
                [device], False)
    mapped(child(child(el, "MixerDevice"), "Volume"), macro_index)
    return el


def mapped_delay(ids):
    device = delay(ids)
    mapped(child(device, "Feedback"), FEEDBACK_MACRO)
    return device


def drum_rack():
    ids = PointeeIds(1)
    el = El("DrumGroupDevice", [("Id", "0")], rack_header(ids, "DrumGroupDevice", True))
    el.add(v("OverwriteProtectionNumber", LIVE_11_3_PROTECTION),
           node("Branches", drum_branch(ids)),
           v("IsBranchesListVisible", False),
           v("IsReturnBranchesListVisible", False),
           v("IsRangesEditorVisible", False),
           v("AreDevicesVisible", True),
           v("NumVisibleMacroControls", 8),
           *(macro(ids, i) for i in range(MACRO_COUNT)),
           *numbered("MacroDisplayNames", lambda i: MACRO_NAMES.get(i, f"Macro {i + 1}")),
           *numbered("MacroDefaults", lambda i: MACRO_VALUES.get(i, 0)),
           *numbered("MacroAnnotations", lambda i: ""),
           *numbered("ForceDisplayGenericValue", lambda i: False),
           v("AreMacroControlsVisible", True),
           v("IsAutoSelectEnabled", True),
           float_param("ChainSelector", 0, 0, 127, ids=ids),
           v("ChainSelectorRelativePosition", -1073741824),
           v("ViewsToRestoreWhenUnfolding", 0),
           node("ReturnBranches",
                return_chain(ids, 0, reverb(ids), REVERB_MACRO),
                return_chain(ids, 1, mapped_delay(ids), DELAY_MACRO)),
           v("BranchesSplitterProportion", 0.5),
           v("ShowBranchesInSessionMixer", False),
           *numbered("MacroColor", lambda i: -1),
           v("LockId", 0),
           v("LockSeal", 0),
           El("ChainsListWrapper", [("LomId", "0")]),
           El("ReturnChainsListWrapper", [("LomId", "0")]),
           node("MacroVariations", El("MacroSnapshots")),
           *numbered("ExcludeMacroFromRandomization", lambda i: False),
           *numbered("ExcludeMacroFromSnapshots", lambda i: False),
           v("AreMacroVariationsControlsVisible", False),
           v("ChainSelectorFilterMidiCtrl", False),
           v("RangeTypeIndex", 1),
           v("ShowsZonesInsteadOfNoteNames", True),
           v("IsMidiSectionVisible", False),
           v("AreSendsVisible", False),
           v("ArePadsVisible", True),
           v("PadScrollPosition", 19),
           El("DrumPadsListWrapper", [("LomId", "0")]),
           El("VisibleDrumPadsListWrapper", [("LomId", "0")]))
    return el


def main(argv):
    documents = {"live_empty.als.xml": live_set(), "audio_clip.xml": audio_clip(), "drum_rack.xml": drum_rack()}
    return write_or_check(argv, documents, __doc__.split("\n\n")[1].strip())


if __name__ == "__main__":
    sys.exit(main(sys.argv))
