// The settings rows of pads, zones, sequences, the song and the delay, one per setting, and the
// reading of a preset through them. To change a setting's range or default, edit its row here.
#include "preset/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "preset/number_text.h"
#include "preset/setting_row.h"

namespace tessel {
namespace {

// A 0 … 1000 control mapped through a cubic curve onto 0 … `max_seconds` seconds, in ms.
template <int kMaxSeconds>
double cubic_ms(double control) {
  const double x = control / 1000;
  return ((x * (x * x)) * kMaxSeconds) * 1000;
}

double thousandths(double value) { return value / 1000; }
double send_level(double send) { return std::max(send / 1000, kMinGain); }
double pad_volume_db(double gain) { return gain / 1000 + kPadGainOffsetDb; }

constexpr std::array<std::string_view, 3> kCellModes = {"0", "1", "2"};
constexpr std::array<std::string_view, 1> kOn = {"1"};
constexpr std::array<std::string_view, 1> kOff = {"0"};

// The pad settings.
constexpr SettingRow kCellMode{
    .name = "cellmode", .label = "cell mode", .kind = SettingKind::choice, .fallback = 0, .choices = kCellModes};
constexpr SettingRow kTriggerType{
    .name = "samtrigtype", .label = "trigger type", .kind = SettingKind::whole, .fallback = 0};
constexpr SettingRow kLoopMode{.name = "loopmodes", .label = "loop mode", .kind = SettingKind::whole, .fallback = 0};
constexpr SettingRow kLoopStart{.name = "loopstart", .label = "loop start", .kind = SettingKind::whole, .fallback = 0};
constexpr SettingRow kLoopEnd{.name = "loopend", .label = "loop end", .kind = SettingKind::whole, .fallback = 0};
// 0 is the Blackbox's "no root key"; below it the stored key is not one.
double root_key_or_default(double key) { return key < 1 ? kDefaultRootKey : key; }
constexpr SettingRow kRootKey{.name = "rootnote",
                              .label = "root key",
                              .kind = SettingKind::whole,
                              .fallback = 0,
                              .min = 0,
                              .max = kHighest,
                              .out_of_bounds = OutOfBounds::fallback,
                              .to_live = root_key_or_default};
constexpr SettingRow kSampleStart{
    .name = "samstart", .label = "sample start", .kind = SettingKind::whole, .fallback = 0};
constexpr SettingRow kSampleLength{
    .name = "samlen", .label = "sample length", .kind = SettingKind::whole, .fallback = 0};
constexpr SettingRow kBeatCount{.name = "beatcount", .label = "beat count", .kind = SettingKind::whole, .fallback = 0};
// Kept as stored (thousandths of a semitone); Simpler and clips transpose by at most 48 semitones.
double semitones(double pitch) { return std::round(pitch / 1000); }
constexpr SettingRow kPitch{.name = "pitch",
                            .label = "pitch",
                            .kind = SettingKind::whole,
                            .fallback = 0,
                            .to_live = semitones,
                            .live_min = -48,
                            .live_max = 48,
                            .live_unit = " semitones",
                            .hold_live = false};
constexpr SettingRow kGain{.name = "gaindb",
                           .label = "gain",
                           .kind = SettingKind::whole,
                           .fallback = 0,
                           .to_live = pad_volume_db,
                           .live_max = kMaxVolumeDb,
                           .live_unit = " dB"};
constexpr SettingRow kPan{.name = "panpos",
                          .label = "pan",
                          .kind = SettingKind::whole,
                          .fallback = 0,
                          .min = -1000,
                          .max = 1000,
                          .to_live = thousandths};
constexpr SettingRow kReverbSend{.name = "fx2send",
                                 .label = "reverb send",
                                 .kind = SettingKind::whole,
                                 .fallback = 0,
                                 .min = 0,
                                 .max = 1000,
                                 .to_live = send_level};
constexpr SettingRow kDelaySend{.name = "fx1send",
                                .label = "delay send",
                                .kind = SettingKind::whole,
                                .fallback = 0,
                                .min = 0,
                                .max = 1000,
                                .to_live = send_level};
constexpr SettingRow kAttack{.name = "envattack",
                             .label = "attack",
                             .kind = SettingKind::whole,
                             .fallback = 0,
                             .min = 0,
                             .max = 1000,
                             .to_live = cubic_ms<9>};
constexpr SettingRow kDecay{.name = "envdecay",
                            .label = "decay",
                            .kind = SettingKind::whole,
                            .fallback = 0,
                            .min = 0,
                            .max = 1000,
                            .to_live = cubic_ms<38>};
constexpr SettingRow kSustain{.name = "envsus",
                              .label = "sustain",
                              .kind = SettingKind::whole,
                              .fallback = 1000,
                              .min = 0,
                              .max = 1000,
                              .to_live = thousandths};
constexpr SettingRow kRelease{.name = "envrel",
                              .label = "release",
                              .kind = SettingKind::whole,
                              .fallback = 200,
                              .min = 0,
                              .max = 1000,
                              .to_live = cubic_ms<38>};
constexpr SettingRow kFilter{.name = "dualfilcutoff",
                             .label = "filter",
                             .kind = SettingKind::whole,
                             .fallback = 0,
                             .min = -1000,
                             .max = 1000,
                             .to_live = thousandths};
constexpr SettingRow kResonance{.name = "res",
                                .label = "resonance",
                                .kind = SettingKind::whole,
                                .fallback = 500,
                                .min = 0,
                                .max = 1000,
                                .to_live = thousandths};

// The multisample zone settings: kept as stored; the notes say what the Sampler cannot take.
constexpr SettingRow kZoneRootKey{
    .name = "rootnote", .label = "zone root key", .kind = SettingKind::whole, .fallback = 0};
constexpr SettingRow kKeyMin{
    .name = "keyrangebottom", .label = "zone lowest key", .kind = SettingKind::whole, .fallback = 0};
constexpr SettingRow kKeyMax{
    .name = "keyrangetop", .label = "zone highest key", .kind = SettingKind::whole, .fallback = 127};
constexpr SettingRow kVelMin{
    .name = "velrangebottom", .label = "zone lowest velocity", .kind = SettingKind::whole, .fallback = 0};
constexpr SettingRow kVelMax{
    .name = "velrangetop", .label = "zone highest velocity", .kind = SettingKind::whole, .fallback = 127};

// The sequence settings.
constexpr std::array<double, 15> kStepLengths{32,  16,   8,    4,    2,     0.25, 1,     0.25,
                                              0.5, 0.25, 0.25, 0.25, 0.125, 0.25, 0.0625};
double step_beats(double code) { return code < 0 ? 0.25 : kStepLengths[static_cast<std::size_t>(code)]; }
constexpr SettingRow kStepLength{.name = "notesteplen",
                                 .label = "step length",
                                 .kind = SettingKind::whole,
                                 .fallback = -1,
                                 .min = 0,
                                 .max = 14,
                                 .out_of_bounds = OutOfBounds::fallback,
                                 .to_live = step_beats,
                                 .live_unit = " beats"};
constexpr SettingRow kStepCount{
    .name = "notestepcount", .label = "step count", .kind = SettingKind::whole, .fallback = 16, .min = 1};
constexpr SettingRow kStepMode{
    .name = "seqstepmode", .label = "step mode", .kind = SettingKind::flag, .fallback = 0, .choices = kOff};

// The song and delay settings ("delay." and the setting's own name).
constexpr SettingRow kTempo{.name = "globtempo",
                            .label = "tempo",
                            .kind = SettingKind::real,
                            .fallback = kDefaultTempo,
                            .min = 0,
                            .max = kHighest,
                            .out_of_bounds = OutOfBounds::fallback,
                            .above_min = true,
                            .live_min = kMinTempo,
                            .live_max = kMaxTempo,
                            .live_unit = " BPM"};
constexpr SettingRow kSwing{
    .name = "swing", .label = "swing", .kind = SettingKind::real, .fallback = kDefaultSwing, .min = 0, .max = 100};
constexpr SettingRow kFeedback{.name = "delay.feedback",
                               .label = "delay feedback",
                               .kind = SettingKind::whole,
                               .fallback = 0,
                               .min = 0,
                               .max = 1000,
                               .to_live = thousandths,
                               .live_max = 0.95,
                               .live_unit = "%",
                               .note_scale = 100};
constexpr SettingRow kDelayTime{.name = "delay.delaymustime",
                                .label = "delay time",
                                .kind = SettingKind::whole,
                                .fallback = 6,
                                .min = 0,
                                .max = 11};
constexpr SettingRow kDelayCutoff{.name = "delay.cutoff",
                                  .label = "delay filter",
                                  .kind = SettingKind::whole,
                                  .fallback = 0,
                                  .min = -1000,
                                  .max = 1000,
                                  .to_live = thousandths};
constexpr SettingRow kPingPong{.name = "delay.delaypingpong",
                               .label = "delay ping-pong",
                               .kind = SettingKind::flag,
                               .fallback = 0,
                               .choices = kOn};
constexpr SettingRow kBeatSync{
    .name = "delay.dealybeatsync", .label = "delay sync", .kind = SettingKind::flag, .fallback = 0, .choices = kOff};
constexpr SettingRow kFilterOn{.name = "delay.filtenable",
                               .label = "delay filter switch",
                               .kind = SettingKind::flag,
                               .fallback = 0,
                               .choices = kOn};

std::vector<std::int64_t> normalised_slices(std::vector<std::int64_t> slices, const RowReader& reader, bool sliced) {
  std::ranges::sort(slices);
  slices.erase(std::unique(slices.begin(), slices.end()), slices.end());
  if (slices.size() > kMaxSlices) {
    if (sliced) {
      reader.note(counted(slices.size(), "slice") + "; Simpler takes the first " + std::to_string(kMaxSlices));
    }
    slices.resize(kMaxSlices);
  }
  return slices;
}

// Notes a zone range a Sampler cannot take as stored: it is held to 0 … 127 there (a lowest
// velocity of 0 becomes 1 without a note: no note plays at velocity 0).
void note_range(const RowReader& reader, std::string_view what, std::int64_t min, std::int64_t max) {
  if (min >= 0 && min <= 127 && max >= 0 && max <= 127) return;
  reader.note(std::string(what) + " range " + std::to_string(min) + " to " + std::to_string(max) +
              " is outside 0 to 127; held to it");
}

void note_skipped_cells(const SkippedCells& skipped, ConversionNotes& notes) {
  if (skipped.unknown != 0)
    notes.push_back({std::nullopt, counted(skipped.unknown, "cell") + " of an unknown kind skipped"});
  if (skipped.zones_without_pad != 0) {
    notes.push_back(
        {std::nullopt, counted(skipped.zones_without_pad, "multisample zone") + " without a sample pad skipped"});
  }
}

void note_reverb(const ParamMap& globals, ConversionNotes& notes) {
  const bool any =
      std::ranges::any_of(globals, [](const ParamMap::Entry& e) { return e.first.starts_with("reverb."); });
  if (any)
    notes.push_back({std::nullopt, "reverb settings are not carried over; the Reverb return keeps Live's defaults"});
}

}  // namespace

ZoneSettings read_zone_settings(PadIndex index, const Asset& asset, ConversionNotes& notes) {
  const RowReader reader(asset.params, index, notes);
  ZoneSettings zone{.sample = asset.sample,
                    .root_note = reader.whole(kZoneRootKey),
                    .key_min = reader.whole(kKeyMin),
                    .key_max = reader.whole(kKeyMax),
                    .vel_min = reader.whole(kVelMin),
                    .vel_max = reader.whole(kVelMax)};
  note_range(reader, "zone velocity", zone.vel_min, zone.vel_max);
  return zone;
}

PadSettings read_pad_settings(PadIndex index, const Pad& pad, ConversionNotes& notes) {
  const RowReader reader(pad.params, index, notes);
  PadSettings s;
  s.sample = pad.sample;
  s.cell_mode = static_cast<CellMode>(reader.whole(kCellMode));
  for (const Asset& asset : pad.assets) s.zones.push_back(read_zone_settings(index, asset, notes));
  // Key ranges count only when some zone names its root key; otherwise the zones are laid out.
  if (std::ranges::any_of(s.zones, [](const ZoneSettings& zone) { return zone.root_note != 0; })) {
    for (const ZoneSettings& zone : s.zones) note_range(reader, "zone key", zone.key_min, zone.key_max);
  }
  s.slices = normalised_slices(pad.slice_points, reader, s.cell_mode == CellMode::slice);
  s.trigger_type = reader.whole(kTriggerType);
  s.loop_mode = reader.whole(kLoopMode);
  s.loop_start = reader.whole(kLoopStart);
  s.loop_end = reader.whole(kLoopEnd);
  s.root_key = truncated(reader.value(kRootKey));
  s.sample_start = reader.whole(kSampleStart);
  s.sample_length = reader.whole(kSampleLength);
  s.beat_count = reader.whole(kBeatCount);
  s.pitch = reader.whole_within_live(kPitch);
  s.volume_db = reader.value(kGain);
  s.pan = reader.value(kPan);
  s.reverb_send = reader.value(kReverbSend);
  s.delay_send = reader.value(kDelaySend);
  s.attack_ms = reader.value(kAttack);
  s.decay_ms = reader.value(kDecay);
  s.sustain = reader.value(kSustain);
  s.release_ms = reader.value(kRelease);
  s.filter = reader.value(kFilter);
  s.resonance = reader.value(kResonance);
  return s;
}

SequenceSettings read_sequence_settings(const NoteSequence& sequence, ConversionNotes& notes) {
  const RowReader reader(sequence.params, sequence.pad, notes);
  return {.pad = sequence.pad,
          .row = sequence.row,
          .column = sequence.column,
          .sublayer = sequence.seqsublayer,
          .step_beats = reader.value(kStepLength),
          .step_count = reader.whole(kStepCount),
          .ticks_per_beat = reader.flag(kStepMode),
          .events = sequence.events};
}

SongSettings read_song_settings(const ParamMap& globals, ConversionNotes& notes) {
  const RowReader reader(globals, std::nullopt, notes);
  SongSettings song;
  song.tempo = reader.value(kTempo);
  song.swing = reader.value(kSwing);
  song.delay.present = globals.contains("delay.feedback");
  song.delay.feedback = reader.value(kFeedback);
  song.delay.time_index = reader.whole(kDelayTime);
  song.delay.cutoff = reader.value(kDelayCutoff);
  song.delay.ping_pong = reader.flag(kPingPong);
  song.delay.beat_sync = !reader.flag(kBeatSync);
  song.delay.filter_on = reader.flag(kFilterOn);
  note_reverb(globals, notes);
  return song;
}

PresetSettings read_settings(const Preset& preset) {
  PresetSettings settings;
  settings.song = read_song_settings(preset.globals, settings.notes);
  note_skipped_cells(preset.skipped, settings.notes);
  for (const auto& [index, pad] : preset.pads)
    settings.pads.emplace(index, read_pad_settings(index, pad, settings.notes));
  for (const NoteSequence& sequence : preset.sequences) {
    settings.sequences.push_back(read_sequence_settings(sequence, settings.notes));
  }
  return settings;
}

}  // namespace tessel
