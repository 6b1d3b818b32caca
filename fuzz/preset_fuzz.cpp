// Fuzzes the preset reader: any bytes as preset.xml, then every parameter read the converter
// makes on what came out, and the settings rows with the notes they write.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "preset/model.h"
#include "preset/reader.h"
#include "preset/settings.h"

namespace {

// Reads every value of `map` with each parameter rule.
// Sums wrap: unsigned.
std::uint64_t read_all(const tessel::ParamMap& map) {
  std::uint64_t sum = 0;
  for (const auto& [name, text] : map) {
    sum += static_cast<std::uint64_t>(tessel::param_int(map, name, 7));
    const double real = tessel::param_real(map, name, 0.5);
    sum += real == real ? 1 : 0;
    sum += tessel::param_text(map, name).size();
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const tessel::Result<tessel::Preset> preset = tessel::parse_preset(content);
  if (!preset) return 0;
  std::uint64_t sum = read_all(preset->globals);
  for (const auto& [index, pad] : preset->pads) {
    sum += tessel::pad_label(index).size() + read_all(pad.params);
    for (const tessel::Asset& asset : pad.assets) sum += read_all(asset.params);
  }
  for (const tessel::NoteSequence& sequence : preset->sequences) {
    sum += read_all(sequence.params);
    for (const tessel::NoteEvent& event : sequence.events) {
      for (const std::int64_t value :
           {event.channel.value_or(0), event.start_ticks, event.length_ticks, event.pitch, event.velocity}) {
        sum += static_cast<std::uint64_t>(value);
      }
    }
  }
  for (const tessel::ConversionNote& note : tessel::read_settings(*preset).notes) {
    sum += tessel::note_line(note).size();
  }
  sum += tessel::normalize_sample_name(content).size();
  return sum == 42 ? 0 : 0;
}
