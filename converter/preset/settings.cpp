#include "preset/settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace tessel {
namespace {

constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();

// One whole-number setting: its name in preset.xml, the value an absent or unreadable text
// gives, the range the value is held to, and where it goes.
template <typename Settings>
struct IntSetting {
  std::string_view name;
  std::int64_t fallback;
  std::int64_t min, max;
  std::int64_t Settings::*field;
};

// The pad settings, one entry each.
constexpr IntSetting<PadSettings> kPadTable[] = {
    {"samtrigtype", 0, kLowest, kHighest, &PadSettings::trigger_type},
    {"loopmodes", 0, kLowest, kHighest, &PadSettings::loop_mode},
    {"loopstart", 0, kLowest, kHighest, &PadSettings::loop_start},
    {"loopend", 0, kLowest, kHighest, &PadSettings::loop_end},
    {"rootnote", 0, kLowest, kHighest, &PadSettings::root_key},
    {"samstart", 0, kLowest, kHighest, &PadSettings::sample_start},
    {"samlen", 0, kLowest, kHighest, &PadSettings::sample_length},
    {"beatcount", 0, kLowest, kHighest, &PadSettings::beat_count},
    {"pitch", 0, kLowest, kHighest, &PadSettings::pitch},
    {"gaindb", 0, kLowest, kHighest, &PadSettings::gain},
    {"panpos", 0, -1000, 1000, &PadSettings::pan},
    {"fx2send", 0, 0, 1000, &PadSettings::reverb_send},
    {"fx1send", 0, 0, 1000, &PadSettings::delay_send},
    {"envattack", 0, 0, 1000, &PadSettings::attack},
    {"envdecay", 0, 0, 1000, &PadSettings::decay},
    {"envsus", 1000, 0, 1000, &PadSettings::sustain},
    {"envrel", 200, 0, 1000, &PadSettings::release},
    {"dualfilcutoff", 0, -1000, 1000, &PadSettings::filter},
    {"res", 500, 0, 1000, &PadSettings::resonance},
};

// The multisample zone settings.
constexpr IntSetting<ZoneSettings> kZoneTable[] = {
    {"rootnote", 0, kLowest, kHighest, &ZoneSettings::root_note},
    {"keyrangebottom", 0, kLowest, kHighest, &ZoneSettings::key_min},
    {"keyrangetop", 127, kLowest, kHighest, &ZoneSettings::key_max},
    {"velrangebottom", 0, kLowest, kHighest, &ZoneSettings::vel_min},
    {"velrangetop", 127, kLowest, kHighest, &ZoneSettings::vel_max},
};

// The delay cell's whole-number settings ("delay." and the setting's own name).
constexpr IntSetting<DelaySettings> kDelayTable[] = {
    {"delay.feedback", 0, 0, 1000, &DelaySettings::feedback},
    {"delay.delaymustime", 6, 0, 11, &DelaySettings::time_index},
    {"delay.cutoff", 0, -1000, 1000, &DelaySettings::cutoff},
};

template <typename Settings, std::size_t N>
Settings read_table(const ParamMap& params, const IntSetting<Settings> (&table)[N]) {
  Settings settings;
  for (const IntSetting<Settings>& entry : table) {
    settings.*entry.field = std::clamp(param_int(params, entry.name, entry.fallback), entry.min, entry.max);
  }
  return settings;
}

CellMode cell_mode_of(const ParamMap& params) {
  const std::string mode = param_text(params, "cellmode");
  if (mode == "1") return CellMode::clip;
  if (mode == "2") return CellMode::slice;
  return CellMode::sample;
}

// Returns the real stored under `name` when it is finite, else `fallback`.
double finite_real(const ParamMap& params, std::string_view name, double fallback) {
  const double value = param_real(params, name, fallback);
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

PadSettings read_pad_settings(const Pad& pad) {
  PadSettings settings = read_table(pad.params, kPadTable);
  settings.cell_mode = cell_mode_of(pad.params);
  settings.multisample = !pad.assets.empty();
  if (settings.root_key < 1) settings.root_key = kDefaultRootKey;
  return settings;
}

std::map<PadIndex, PadSettings> read_pad_settings(const std::map<PadIndex, Pad>& pads) {
  std::map<PadIndex, PadSettings> settings;
  for (const auto& [index, pad] : pads) settings.emplace(index, read_pad_settings(pad));
  return settings;
}

ZoneSettings read_zone_settings(const ParamMap& params) { return read_table(params, kZoneTable); }

SongSettings read_song_settings(const ParamMap& globals) {
  SongSettings settings;
  const double tempo = finite_real(globals, "globtempo", kDefaultTempo);
  settings.tempo = tempo > 0 ? std::clamp(tempo, kMinTempo, kMaxTempo) : kDefaultTempo;
  settings.swing = std::clamp(finite_real(globals, "swing", kDefaultSwing), 0.0, 100.0);
  settings.delay = read_table(globals, kDelayTable);
  settings.delay.present = globals.contains("delay.feedback");
  settings.delay.ping_pong = param_text(globals, "delay.delaypingpong") == "1";
  settings.delay.beat_sync = param_text(globals, "delay.dealybeatsync") != "0";
  settings.delay.filter_on = param_text(globals, "delay.filtenable") == "1";
  return settings;
}

}  // namespace tessel
