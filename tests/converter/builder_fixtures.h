// The device, sample part and clip stand-ins (support/pattern_xml.h) parsed and checked against
// the template path list, and measured samples, so that no builder test needs a file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "document/template_paths.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "samples/measured_samples.h"
#include "support/pattern_xml.h"

namespace tessel::testing {

// The modification time every measured test sample carries.
inline constexpr std::int64_t kSampleModified = 1700000000;

// A sample copied to `path` and measured as `frames` frames (none: not a WAV) at `rate`. The
// builders take the measure as it is: no file is needed.
inline MeasuredSample measured_sample(std::filesystem::path path, std::optional<std::uint64_t> frames,
                                      std::uint32_t rate = 44100) {
  return {std::move(path), SampleMeasure{SampleInfo{frames, rate}, kSampleModified}};
}

// A copied sample whose measuring failed with `error`.
inline MeasuredSample unmeasurable_sample(std::filesystem::path path, std::string error) {
  return {std::move(path), fail(std::move(error))};
}

// Returns a fragment parsed from `xml`; fails the test when it does not parse.
inline Fragment parse_fragment(std::string_view xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_buffer(xml.data(), xml.size())) << xml;
  return Fragment::copy_of(doc.document_element());
}

// Returns a fragment parsed from `xml`, an instance of each of `patterns`; fails the test when it
// lacks a path listed for one of them, as load_templates would fail on a template.
inline Fragment parse_pattern(std::string_view xml, std::initializer_list<Pattern> patterns) {
  Fragment fragment = parse_fragment(xml);
  for (const Pattern pattern : patterns) {
    const auto checked = check_paths(fragment.root(), pattern, fragment.root().name());
    EXPECT_TRUE(checked.has_value()) << checked.error();
  }
  return fragment;
}

// Returns a sample part pattern whose SampleRef is checked too.
inline Fragment parse_sample_part(std::string_view xml) {
  Fragment part = parse_pattern(xml, {Pattern::sample_part});
  const auto checked =
      check_paths(find_path(part.root(), paths::sample_part::sample_ref.path), Pattern::sample_ref, "SampleRef");
  EXPECT_TRUE(checked.has_value()) << checked.error();
  return part;
}

inline DeviceTemplates device_templates() {
  return {NumberedPattern(parse_pattern(device_xml("OriginalSimpler"), {Pattern::device})),
          NumberedPattern(parse_pattern(device_xml("MultiSampler"), {Pattern::device})),
          parse_sample_part(sample_part_xml())};
}

// Returns the Value attribute at `path`, or "<missing>".
inline std::string value_at(Element element, std::string_view path) {
  return child_value(element, path).value_or("<missing>");
}

// Returns every attribute text at or below `element` that spells an infinity or NaN.
inline std::vector<std::string> non_finite_values(Element element) {
  std::vector<std::string> found;
  const auto check = [&](Element e) {
    for (pugi::xml_attribute a : e.attributes()) {
      const std::string text = a.value();
      if (text.find("inf") != std::string::npos || text.find("nan") != std::string::npos) {
        found.push_back(std::string(e.name()) + "@" + a.name() + "=" + text);
      }
    }
  };
  check(element);
  for (const pugi::xpath_node& node : element.select_nodes(".//*")) check(node.node());
  return found;
}

}  // namespace tessel::testing
