// Chooses a pad's instrument shape (Sampler, sliced Simpler or plain Simpler) and applies the
// settings every shape shares.
#include <cmath>
#include <string>

#include "devices/instrument.h"

#include "devices/envelope.h"
#include "devices/filter.h"
#include "devices/sampler.h"
#include "devices/simpler.h"
#include "devices/slicing.h"
#include "document/template_paths.h"
#include "samples/split_pitch.h"

namespace tessel {
namespace {

// Returns the part of a single-sample pad, plain or sliced, built on `device`.
Result<Fragment> build_single_part(Element device, const DeviceTemplates& templates, const PadSettings& pad,
                                   const MeasuredSample& sample, const std::filesystem::path& project_folder) {
  const bool sliced = pad.cell_mode == CellMode::slice && !pad.slices.empty();
  return sliced ? build_sliced_part(device, templates, pad, sample, project_folder)
                : build_plain_part(device, templates, pad, sample, project_folder);
}

// Transpose, volume, filter, envelope and ids: the settings taken from the pad for every shape.
void apply_pad_settings(Element device, const PadSettings& pad, bool one_shot) {
  const auto [coarse, fine] = split_pitch(pad.pitch);
  set_value(device, paths::device::transpose_key, Value(coarse));
  set_value(device, paths::device::transpose_fine, Value(fine));
  set_value(device, paths::device::volume, Value(pad.volume_db.floored));
  apply_filter(device, pad);
  apply_envelope(device, pad, one_shot);
}

void add_parts(Element device, std::vector<Fragment>& parts) {
  const Element sample_parts = element_at(device, paths::device::sample_parts);
  for (std::size_t position = 0; position < parts.size(); ++position) {
    const Element part = append_fragment(sample_parts, std::move(parts[position]));
    set_attribute(part, "Id", Value(position));
  }
}

// Returns `ms` as the notes show a time: whole milliseconds.
std::string shown_ms(double ms) { return std::to_string(static_cast<std::int64_t>(std::round(ms))) + " ms"; }

}  // namespace

void note_instrument_limits(PadIndex index, const PadSettings& pad, bool one_shot, ConversionNotes& notes) {
  if (!pad.volume_db.note.empty()) notes.push_back({index, pad.volume_db.note});
  if (one_shot && pad.attack_ms > kMaxFadeInMs) {
    notes.push_back({index, "attack " + shown_ms(pad.attack_ms) + " is longer than the one-shot fade-in's " +
                                shown_ms(kMaxFadeInMs) + "; set to " + shown_ms(kMaxFadeInMs)});
  }
}

Result<std::optional<Fragment>> build_instrument(const DeviceTemplates& templates, const PadSettings& pad,
                                                 const MeasuredSamples& samples,
                                                 const std::filesystem::path& project_folder, bool one_shot,
                                                 std::int64_t& next_pointee_id) {
  // The device is copied, and takes its ids, only once it is known to have a part.
  std::vector<Fragment> parts;
  Fragment device;
  if (pad.multisample()) {
    auto built = build_sampler_parts(templates, pad, samples, project_folder);
    if (!built) return fail(built.error());
    if (built->empty()) return std::nullopt;
    parts = std::move(*built);
    device = templates.sampler.copy(next_pointee_id);
  } else {
    const auto sample = samples.find(pad.sample);
    if (sample == samples.end()) return std::nullopt;
    device = templates.simpler.copy(next_pointee_id);
    auto part = build_single_part(device.root(), templates, pad, sample->second, project_folder);
    if (!part) return fail(part.error());
    parts.push_back(std::move(*part));
  }
  apply_pad_settings(device.root(), pad, one_shot);
  set_attribute(device.root(), "Id", Value(0));
  add_parts(device.root(), parts);
  return std::optional<Fragment>(std::move(device));
}

}  // namespace tessel
