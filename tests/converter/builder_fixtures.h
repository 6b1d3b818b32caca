// Small stand-ins for the device, sample part, clip and Delay documents the device and clip
// builders edit (just the elements they read or write, with recognisable starting values), and
// measured samples, so that no builder test needs a file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "document/templates.h"
#include "document/xml_tree.h"
#include "preset/model.h"
#include "samples/measured_samples.h"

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

inline constexpr std::string_view kSampleRefXml =
    "<SampleRef><FileRef><RelativePathType Value='0'/><RelativePath Value='old'/><Path Value='old'/>"
    "<Type Value='1'/><LivePackName Value='pack'/><LivePackId Value='pack'/>"
    "<OriginalFileSize Value='9'/><OriginalCrc Value='9'/></FileRef><LastModDate Value='1'/>"
    "<SourceContext/><SampleUsageHint Value='0'/><DefaultDuration Value='1'/>"
    "<DefaultSampleRate Value='1'/></SampleRef>";

inline std::string sample_part_xml() {
  return "<MultiSamplePart Id='7' HasImportedSlicePoints='true'><Name Value=''/>"
         "<KeyRange><Min Value='5'/><Max Value='6'/><CrossfadeMin Value='5'/><CrossfadeMax Value='6'/></KeyRange>"
         "<VelocityRange><Min Value='5'/><Max Value='6'/><CrossfadeMin Value='5'/><CrossfadeMax Value='6'/>"
         "</VelocityRange><RootKey Value='1'/><SampleStart Value='1'/><SampleEnd Value='1'/>"
         "<SustainLoop><Start Value='0'/><End Value='87752'/><Mode Value='0'/></SustainLoop>"
         "<ReleaseLoop><Mode Value='3'/></ReleaseLoop>" +
         std::string(kSampleRefXml) +
         "<SlicingStyle Value='0'/><SampleWarpProperties><WarpMarkers>"
         "<WarpMarker Id='0' SecTime='0' BeatTime='0'/><WarpMarker Id='1' SecTime='0.5' BeatTime='1'/>"
         "</WarpMarkers><WarpMode Value='4'/><IsWarped Value='false'/></SampleWarpProperties>"
         "<SlicePoints><SlicePoint TimeInSeconds='0.1' Rank='0' NormalizedEnergy='1'/></SlicePoints>"
         "<ManualSlicePoints/></MultiSamplePart>";
}

// A Simpler (root "OriginalSimpler") or Sampler (root "MultiSampler") without parts.
inline std::string device_xml(std::string_view root) {
  return "<" + std::string(root) +
         " Id='99'><Player><MultiSampleMap><SampleParts/></MultiSampleMap>"
         "<LoopModulators><LoopOn><Manual Value='unset'/></LoopOn></LoopModulators></Player>"
         "<Pitch><TransposeKey><Manual Value='0'/></TransposeKey><TransposeFine><Manual Value='0'/></TransposeFine>"
         "</Pitch><Filter><IsOn><Manual Value='unset'/></IsOn><Slot><Value><SimplerFilter Id='0'>"
         "<Type><Manual Value='0'/></Type><Freq><Manual Value='22000'/></Freq><Res><Manual Value='0'/></Res>"
         "</SimplerFilter></Value></Slot></Filter><VolumeAndPan><Volume><Manual Value='0'/></Volume>"
         "<Envelope><AttackTime><Manual Value='0.5'/></AttackTime><DecayTime><Manual Value='600'/></DecayTime>"
         "<SustainLevel><Manual Value='0.5'/></SustainLevel><ReleaseTime><Manual Value='50'/></ReleaseTime>"
         "</Envelope><OneShotEnvelope><FadeInTime><Manual Value='7'/></FadeInTime>"
         "<SustainMode><Manual Value='1'/></SustainMode></OneShotEnvelope></VolumeAndPan>"
         "<Globals><PlaybackMode Value='0'/></Globals></" +
         std::string(root) + ">";
}

inline std::string audio_clip_xml() {
  return "<AudioClip Id='4' Time='0'><CurrentStart Value='9'/><CurrentEnd Value='9'/><Loop>"
         "<LoopStart Value='9'/><LoopEnd Value='9'/><StartRelative Value='9'/><LoopOn Value='false'/>"
         "<OutMarker Value='9'/><HiddenLoopStart Value='9'/><HiddenLoopEnd Value='9'/></Loop>"
         "<Name Value=''/>" +
         std::string(kSampleRefXml) +
         "<Onsets><HasUserOnsets Value='true'/></Onsets><WarpMode Value='4'/><IsWarped Value='false'/>"
         "<WarpMarkers><WarpMarker Id='0' SecTime='0' BeatTime='0'/></WarpMarkers><SampleVolume Value='1'/>"
         "<PitchCoarse Value='9'/><PitchFine Value='9'/><LaunchMode Value='0'/></AudioClip>";
}

// Returns a fragment parsed from `xml`; fails the test when it does not parse.
inline Fragment parse_fragment(std::string_view xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_buffer(xml.data(), xml.size())) << xml;
  return Fragment::copy_of(doc.document_element());
}

inline DeviceTemplates device_templates() {
  return {parse_fragment(device_xml("OriginalSimpler")), parse_fragment(device_xml("MultiSampler")),
          parse_fragment(sample_part_xml())};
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

inline Pad pad_with(std::string sample, ParamMap params = {}) {
  Pad pad;
  pad.sample = std::move(sample);
  pad.params = std::move(params);
  return pad;
}

}  // namespace tessel::testing
