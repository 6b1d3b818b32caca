// Small stand-ins for the Simpler, Sampler, sample part, SampleRef and audio clip patterns: just
// the elements the builders read or write, with recognisable starting values.
#pragma once

#include <string>
#include <string_view>

namespace tessel::testing {

// Supplies XML fragments as text for building larger documents. This sample reference is spliced
// into both sample_part_xml() and audio_clip_xml(), so a change here reaches both, while
// device_xml() leaves SampleParts empty for parts to be added. Attributes use single quotes, which
// XML allows and which need no escaping in the literals.
inline constexpr std::string_view kSampleRefXml =
    "<SampleRef><FileRef><RelativePathType Value='0'/><RelativePath Value='old'/><Path Value='old'/>"
    "<Type Value='1'/><LivePackName Value='pack'/><LivePackId Value='pack'/>"
    "<OriginalFileSize Value='9'/><OriginalCrc Value='9'/></FileRef><LastModDate Value='1'/>"
    "<SourceContext/><SampleUsageHint Value='0'/><DefaultDuration Value='1'/>"
    "<DefaultSampleRate Value='1'/></SampleRef>";

inline std::string sample_part_xml() {
  // The root key 1 lies outside the key range 5 to 6, so the two cannot be mistaken for each
  // other. The second warp marker puts beat 1 at 0.5 s, which makes 120 beats per minute.
  // kSampleRefXml is turned into a string because a string view cannot be joined to a literal with
  // +.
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
  // root names both the opening and the closing tag and is the only difference between the two
  // devices, so a Sampler made here also holds a SimplerFilter and a PlaybackMode. TransposeKey
  // has its AutomationTarget before Manual, so Manual is not the first child everywhere. The value
  // 'unset' is neither true nor false, so it matches neither setting of a switch.
  return "<" + std::string(root) +
         " Id='99'><Player><MultiSampleMap><SampleParts/></MultiSampleMap>"
         "<LoopModulators><LoopOn><Manual Value='unset'/></LoopOn></LoopModulators></Player>"
         "<Pitch><TransposeKey><AutomationTarget Id='5'/><Manual Value='0'/></TransposeKey><TransposeFine><Manual "
         "Value='0'/></TransposeFine>"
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

// Returns a clip whose start and end are both 9, a span of no length until a builder writes real
// positions. LoopOn, IsWarped and the single warp marker at 0 hold ordinary values, so a test
// cannot tell from them alone whether they were written.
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

}  // namespace tessel::testing
