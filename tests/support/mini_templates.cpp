// The small template documents the builder tests use in place of the embedded ones.
#include "support/mini_templates.h"

#include "support/pattern_xml.h"

namespace tessel::testing {
namespace {

// Assembles the template documents as XML text by joining strings. slots() fills track(),
// branch_send() and return_branch() fill drum_rack(), and delay_device() serves both the set's
// second return track and the rack's second return chain; mini_templates() puts the results
// together with the device and sample part texts of pattern_xml.h. Nothing here parses the result,
// so a tag opened in one literal has to be closed by a later one.
std::string slots(bool with_clip) {
  std::string out;
  for (int i = 0; i < 2; ++i) {
    // A slot is a ClipSlot within a ClipSlot: the outer one carries the Id and HasStop, the inner
    // one the Value that holds the clip.
    out += "<ClipSlot Id=\"" + std::to_string(i) + "\"><LomId Value=\"0\" /><ClipSlot><Value>";
    // With with_clip, slot 0 holds a clip and slot 1 stays empty, so the track offers both forms;
    // without it both slots are empty.
    if (with_clip && i == 0) {
      out +=
          R"(<MidiClip Id="0" Time="0"><CurrentStart Value="0" /><CurrentEnd Value="4" />)"
          R"(<Loop><LoopStart Value="0" /><LoopEnd Value="4" /><StartRelative Value="0" /><LoopOn Value="false" />)"
          R"(<OutMarker Value="4" /><HiddenLoopStart Value="0" /><HiddenLoopEnd Value="4" /></Loop>)"
          R"(<Name Value="" /><Notes><KeyTracks><KeyTrack Id="0"><Notes /><MidiKey Value="60" /></KeyTrack></KeyTracks>)"
          R"(<NoteIdGenerator><NextId Value="2" /></NoteIdGenerator></Notes></MidiClip>)";
    }
    out += "</Value></ClipSlot><HasStop Value=\"true\" /></ClipSlot>";
  }
  return out;
}

// Returns one track element, with kind as its tag name. Only the main sequencer can get the clip;
// the freeze sequencer's slots are empty in either case. The AutomationTarget Ids 1 to 3 are
// fixed, so the MIDI and the audio track of the set repeat them and such an Id alone does not tell
// which track it belongs to.
std::string track(const char* kind, int id, bool with_clip) {
  return std::string("<") + kind + " Id=\"" + std::to_string(id) +
         R"("><Name><EffectiveName Value="x" /><UserName Value="" /></Name><DeviceChain>)"
         R"(<Mixer><Pan><Manual Value="0" /><AutomationTarget Id="1"><LockEnvelope Value="0" /></AutomationTarget></Pan>)"
         R"(<Sends><TrackSendHolder Id="0"><Send><Manual Value="1" /><AutomationTarget Id="2" /></Send></TrackSendHolder>)"
         R"(<TrackSendHolder Id="1"><Send><Manual Value="1" /><AutomationTarget Id="3" /></Send></TrackSendHolder></Sends></Mixer>)"
         R"(<MainSequencer><ClipSlotList>)" +
         slots(with_clip) + R"(</ClipSlotList></MainSequencer><FreezeSequencer><ClipSlotList>)" + slots(false) +
         R"(</ClipSlotList></FreezeSequencer><DeviceChain><Devices /></DeviceChain></DeviceChain></)" + kind + ">";
}

// Returns a Delay whose parameters all have the same shape, a Manual value of 0 and a controller
// range from 0 to 0.95, whatever the parameter. Code that needs another parameter must find its
// name added to this list.
std::string delay_device() {
  std::string out = R"(<Delay Id="0">)";
  for (const char* name : {"DelayLine_SyncL", "DelayLine_SyncR", "DelayLine_TimeL", "DelayLine_TimeR",
                           "DelayLine_SimpleDelayTimeL", "DelayLine_SimpleDelayTimeR", "DelayLine_SyncedSixteenthL",
                           "DelayLine_SyncedSixteenthR", "DelayLine_OffsetL", "DelayLine_OffsetR", "DelayLine_Link",
                           "DelayLine_PingPong", "Feedback", "Filter_On", "Filter_Frequency", "Filter_Bandwidth"}) {
    out += std::string("<") + name + "><Manual Value=\"0\" /><MidiControllerRange><Min Value=\"0\" />" +
           "<Max Value=\"0.95\" /></MidiControllerRange></" + name + ">";
  }
  return out + "</Delay>";
}

// Returns one send of a pad chain. The index is written twice, as the element's Id and as the
// Value of Index, so branch_send(1) has 1 in both places and the two cannot drift apart.
std::string branch_send(int index) {
  return "<AudioBranchSendInfo Id=\"" + std::to_string(index) +
         R"("><Send><Manual Value="0.0003162277571" /><AutomationTarget Id="1" /></Send><Index Value=")" +
         std::to_string(index) + R"(" /></AudioBranchSendInfo>)";
}

// Returns one return chain around device, which is inserted as it stands and so must be a
// complete, well-formed element.
std::string return_branch(int index, const std::string& device) {
  return "<ReturnBranch Id=\"" + std::to_string(index) + R"("><DeviceChain><AudioToAudioDeviceChain Id="0"><Devices>)" +
         device + "</Devices></AudioToAudioDeviceChain></DeviceChain></ReturnBranch>";
}

// A Drum Rack with one pad chain (sends to two return chains) and the Reverb and Delay returns.
std::string drum_rack() {
  // The sends and the return chains are listed in the same order: index 0 goes with the Reverb and
  // index 1 with the Delay. The pad's own Devices element is empty, ready to take an instrument.
  return R"(<DrumGroupDevice Id="0"><UserName Value="" /><On><AutomationTarget Id="1" /></On><Branches>)"
         R"(<DrumBranch Id="0"><Name><EffectiveName Value="" /><UserName Value="" /></Name><IsSelected Value="false" />)"
         R"(<DeviceChain><MidiToAudioDeviceChain Id="0"><Devices /></MidiToAudioDeviceChain></DeviceChain>)"
         R"(<MixerDevice><Panorama><Manual Value="0" /><AutomationTarget Id="2" /></Panorama><SendInfos>)" +
         branch_send(0) + branch_send(1) +
         R"(</SendInfos></MixerDevice><BranchInfo><ReceivingNote Value="68" /><SendingNote Value="60" />)"
         R"(<ChokeGroup Value="0" /></BranchInfo></DrumBranch></Branches><ReturnBranches>)" +
         return_branch(0, R"(<Reverb Id="0" />)") + return_branch(1, delay_device()) +
         R"(</ReturnBranches><MacroControls.2><Manual Value="0" /></MacroControls.2><MacroDefaults.2 Value="0" />)"
         "</DrumGroupDevice>";
}

}  // namespace

// Fills each member with a text of its own, so the views given out by sources() stay valid only
// while the returned object lives and its strings are unchanged.
MiniTemplates mini_templates() {
  MiniTemplates t;
  std::string scenes;
  // The scenes get Ids 0 to 7, while slots() makes just two slots for each list, so the two counts
  // differ in this set.
  for (int i = 0; i < 8; ++i) scenes += "<Scene Id=\"" + std::to_string(i) + "\"><Name Value=\"\" /></Scene>";
  // The XML declaration must be the very first text of the document, so nothing may come before it
  // in this literal. NextPointeeId starts at 1000, above the other Ids in the set. The first
  // master envelope has PointeeId 8, the Id of the tempo's AutomationTarget; the second has 9,
  // which no target here carries, so the tempo envelope is recognised by its Id.
  t.live_empty =
      R"(<?xml version="1.0" encoding="UTF-8"?>
<Ableton MajorVersion="5"><LiveSet><NextPointeeId Value="1000" /><Tracks>)" +
      track("MidiTrack", 10, true) + track("AudioTrack", 11, false) +
      R"(<ReturnTrack Id="2"><DeviceChain><DeviceChain><Devices><Reverb Id="0" /></Devices></DeviceChain></DeviceChain></ReturnTrack>)"
      R"(<ReturnTrack Id="3"><DeviceChain><DeviceChain><Devices>)" +
      delay_device() +
      R"(</Devices></DeviceChain></DeviceChain></ReturnTrack></Tracks>)"
      R"(<MasterTrack><AutomationEnvelopes><Envelopes>)"
      R"(<AutomationEnvelope Id="0"><EnvelopeTarget><PointeeId Value="8" /></EnvelopeTarget><Automation><Events><FloatEvent Id="1" Time="-63072000" Value="120" /></Events></Automation></AutomationEnvelope>)"
      R"(<AutomationEnvelope Id="1"><EnvelopeTarget><PointeeId Value="9" /></EnvelopeTarget><Automation><Events><FloatEvent Id="1" Time="0" Value="1" /></Events></Automation></AutomationEnvelope>)"
      R"(</Envelopes></AutomationEnvelopes><DeviceChain><Mixer><Tempo><LomId Value="0" /><Manual Value="120" />)"
      R"(<AutomationTarget Id="8"><LockEnvelope Value="0" /></AutomationTarget></Tempo></Mixer></DeviceChain></MasterTrack>)"
      R"(<Scenes>)" +
      scenes + R"(</Scenes></LiveSet></Ableton>)";
  t.simpler = "<Ableton>" + device_xml("OriginalSimpler") + "</Ableton>";
  t.sampler = "<Ableton>" + device_xml("MultiSampler") + "</Ableton>";
  // This Simpler has only the path down to SampleParts with one part in it. It lacks the Pitch,
  // Filter and VolumeAndPan elements that device_xml() writes, so edits of those need the simpler
  // text.
  t.simpler_with_sample = R"(<Ableton><OriginalSimpler Id="0"><Player><MultiSampleMap><SampleParts>)" +
                          sample_part_xml() + "</SampleParts></MultiSampleMap></Player></OriginalSimpler></Ableton>";
  // Unlike the Simpler and Sampler texts, the clip is its own root, with no Ableton element around
  // it. Its start, loop and markers agree on a span from 0 to 4, where audio_clip_xml() has 9
  // throughout.
  t.audio_clip =
      R"(<AudioClip Id="4" Time="0"><CurrentStart Value="0" /><CurrentEnd Value="4" />)"
      R"(<Loop><LoopStart Value="0" /><LoopEnd Value="4" /><StartRelative Value="0" /><LoopOn Value="false" />)"
      R"(<OutMarker Value="4" /><HiddenLoopStart Value="0" /><HiddenLoopEnd Value="4" /></Loop><Name Value="" />)"
      R"(<SampleRef><FileRef><RelativePathType Value="0" /><RelativePath Value="" /><Path Value="" />)"
      R"(<Type Value="1" /><LivePackName Value="" /><LivePackId Value="" /><OriginalFileSize Value="0" />)"
      R"(<OriginalCrc Value="0" /></FileRef><LastModDate Value="0" /><SourceContext /><SampleUsageHint Value="0" />)"
      R"(<DefaultDuration Value="0" /><DefaultSampleRate Value="44100" /></SampleRef><Onsets><UserOnsets />)"
      R"(<HasUserOnsets Value="true" /></Onsets><WarpMode Value="4" /><IsWarped Value="false" />)"
      R"(<WarpMarkers><WarpMarker Id="0" SecTime="0" BeatTime="0" /></WarpMarkers><LaunchMode Value="0" />)"
      R"(<PitchCoarse Value="0" /><PitchFine Value="0" /><SampleVolume Value="1" /></AudioClip>)";
  t.drum_rack = drum_rack();
  return t;
}

}  // namespace tessel::testing
