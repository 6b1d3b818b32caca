// Preset texts for tests: preset.xml documents, sample cells and reading results.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tessel::testing {

// Returns the error text of `result`, or the empty text when it holds a value.
template <typename T, typename E>
std::string error_of(const std::expected<T, E>& result) {
  return result ? std::string() : std::string(result.error());
}

// Returns a preset.xml whose session holds `cells`.
inline std::string preset_xml(std::string_view cells) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document version=\"2\"><session>" + std::string(cells) +
         "</session></document>\n";
}

// Returns a sample cell for the pad at `row`, `column` playing `filename`.
inline std::string sample_cell(int row, int column, std::string_view filename) {
  return "<cell row=\"" + std::to_string(row) + "\" column=\"" + std::to_string(column) +
         "\" layer=\"0\" type=\"sample\" filename=\"" + std::string(filename) + "\"><params/></cell>";
}

}  // namespace tessel::testing
