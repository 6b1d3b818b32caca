// The SampleRef block through which a set points at a sample copied into its project folder.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/result.h"
#include "document/xml_tree.h"

namespace tessel {

// Fills a SampleRef block (an instance of the sample_ref template pattern) for `sample` below
// `project_folder`, last modified at `modified` (seconds since 1970); fails with "sample outside
// the project".
Result<void> write_sample_ref(Element sample_ref, const std::filesystem::path& sample,
                              const std::filesystem::path& project_folder, std::int64_t modified,
                              std::int64_t default_duration, std::uint32_t default_sample_rate);

}  // namespace tessel
