// Copies every sample a preset uses into the project folder, mirroring its sample name. All
// destinations are planned and checked before the first copy, so a preset that would replace a
// file the converter did not write fails before anything is copied.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/result.h"
#include "driver/preset_card.h"
#include "driver/written_files.h"
#include "files/card_root.h"
#include "preset/conversion_notes.h"
#include "preset/model.h"
#include "samples/copied_samples.h"

namespace tessel {

struct SampleCopies {
  std::vector<std::string> missing_samples;  // ascending byte order, no duplicates
  // Why a missing sample was not read, and each copy put beside a file another set uses.
  ConversionNotes notes;
  CopiedSamples copied;
  std::set<std::string> used;               // the copies' paths below the project folder, "/"-separated
  std::map<std::string, SampleRead> reads;  // what each sample name led to, by name
};

// Why a sample whose name leads off the card is missing: it is never read.
inline constexpr std::string_view kLeadsOutside = "leads outside the card";

// Told, before the first copy, while each is made (after each mebibyte) and after each, the bytes
// copied so far and the bytes of all the copies to make (the samples already in place not counted).
using CopyProgress = std::function<void(std::uint64_t copied, std::uint64_t total)>;

// The error of a conversion that stopped because the process was asked to.
inline constexpr std::string_view kStopped = "stopped before the conversion finished";

// Returns the copies made and the names without a file on the card. Every sample of the preset
// folder is opened from `card` (see open_preset_card): a name that leads off
// it, through ".." or a symbolic link, counts as without a file, with a note saying so, and its
// file is never read. Each destination file is copied once however many names lead to it; a
// destination may hold only nothing, a byte-identical file, the source itself, or a file
// `written` records (each copy made is added to it; a recorded copy of an unchanged source is
// left as it is). A recorded file that another set than `set_name` refers to is never changed:
// a copy with the same content shares it, one with other content goes to a free name beside it
// ("Kick 2.wav"), with a note. A destination that is the set `set_name`, inside Ableton Project Info or a
// temporary name fails before anything is copied. Fails with "copying {name}: {path}: {what}"
// or a file error naming the folder. The project folder is absolute and free of symbolic links.
// Before the first copy is put in place, every copy to be made is expected in `written` and
// `before_copying` is called (to save the record); its error ends the copying. `progress` hears
// of the bytes copied. Fails with kStopped when the process is asked to stop.
Result<SampleCopies> copy_samples(const Preset& preset, const PresetCard& card,
                                  const std::filesystem::path& project_folder, std::string_view set_name,
                                  WrittenFiles& written, const std::function<Result<void>()>& before_copying = {},
                                  const CopyProgress& progress = {});

// Returns what the sample `name` of the preset whose folder is `preset_place` below the root of
// `card` leads to now, as copy_samples finds it. Fails as copy_samples does for a name it cannot
// look up, or whose file is on a pseudo file system.
Result<SampleRead> sample_read(const CardRoot& card, std::string_view preset_place, const std::string& name);

// Returns the error for `path`, an existing file that no conversion wrote.
std::string not_written_by_us(const std::filesystem::path& path);

}  // namespace tessel
