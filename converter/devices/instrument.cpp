// Chooses a pad's instrument shape (Sampler, sliced Simpler or plain Simpler) and applies the
// settings every shape shares.
#include <algorithm>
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

// Returns the pad's sample parts, or an empty list when no zone has its sample.
Result<std::vector<Fragment>> build_parts(Element device, const DeviceTemplates& templates, const Pad& pad,
                                          const PadSettings& settings, const MeasuredSamples& samples,
                                          const std::filesystem::path& project_folder) {
  if (!pad.assets.empty()) return build_sampler_parts(templates, pad, samples, project_folder);
  const auto sample = samples.find(pad.sample);
  if (sample == samples.end()) return std::vector<Fragment>{};

  const auto slices = settings.cell_mode == CellMode::slice ? normalised_slices(pad)
                                                           : std::vector<std::int64_t>{};
  auto part = slices.empty()
                  ? build_plain_part(device, templates, settings, sample->second, project_folder)
                  : build_sliced_part(device, templates, settings, slices, sample->second,
                                                   project_folder);
  if (!part) return fail(part.error());
  std::vector<Fragment> parts;
  parts.push_back(std::move(*part));
  return parts;
}

// Transpose, volume, filter, envelope and ids: the settings taken from the pad for every shape.
void apply_pad_settings(Element device, const PadSettings& pad, bool one_shot) {
  const auto [coarse, fine] = split_pitch(pad.pitch);
  set_value(device, paths::device::transpose_key, Value(coarse));
  set_value(device, paths::device::transpose_fine, Value(fine));
  const double volume = std::clamp(double(pad.gain) / 1000 + kPadGainOffsetDb, -36.0, 36.0);
  set_value(device, paths::device::volume, Value(volume));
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

}  // namespace

Result<std::optional<Fragment>> build_instrument(const DeviceTemplates& templates, const Pad& pad,
                                                 const PadSettings& settings, const MeasuredSamples& samples,
                                                 const std::filesystem::path& project_folder, bool one_shot) {
  Fragment device = Fragment::copy_beside(pad.assets.empty() ? templates.simpler.root() : templates.sampler.root());
  auto parts = build_parts(device.root(), templates, pad, settings, samples, project_folder);
  if (!parts) return fail(parts.error());
  if (parts->empty()) return std::nullopt;
  apply_pad_settings(device.root(), settings, one_shot);
  set_attribute(device.root(), "Id", Value(0));
  add_parts(device.root(), *parts);
  return std::optional<Fragment>(std::move(device));
}

}  // namespace tessel
