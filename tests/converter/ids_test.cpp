// Pointee ids handed to the copies of a pattern.
#include <gtest/gtest.h>

#include "document/ids.h"
#include "document/templates.h"
#include "document/xml_writer.h"

namespace tessel {
namespace {

// Ids go to elements that carry an Id and are a Pointee, end in Target or begin with
// ControllerTargets, as the expected text shows; other Ids stay as written.
TEST(NumberedPattern, EachCopyTakesTheNextIdsInDocumentOrder) {
  pugi::xml_document doc;
  ASSERT_TRUE(parse_template(R"(<AutomationTarget Id="5">
      <Pointee Id="9" /><Pointee /><ModulationTarget />
      <Target Id="1" /><Targets Id="1" /><ControllerTargetsX Id="1" /><ControllerTargets.0 Id="1" />
      <VolumeModulationTarget Id="1"><LockEnvelope Value="0" /></VolumeModulationTarget>
      <MidiTrack Id="3" /><ClipSlot Id="0" /><Arget Id="2" />
    </AutomationTarget>)",
                             doc)
                  .has_value());
  // Six elements count: AutomationTarget, the first Pointee, Target, ControllerTargetsX,
  // ControllerTargets.0 and VolumeModulationTarget. The second Pointee and ModulationTarget have
  // no Id to replace.
  const NumberedPattern pattern(Fragment::copy_of(doc.document_element()));
  EXPECT_EQ(pattern.id_count(), 6u);

  // Both calls advance this counter by six, 100 to 106 to 112, so the second copy's ids begin
  // where the first copy's end.
  std::int64_t next = 100;
  const Fragment first = pattern.copy(next);
  pugi::xml_document set;
  const Element second = pattern.insert_copy(set, 0, next);
  EXPECT_EQ(next, 112);

  const std::string written = write_document(first.root());
  EXPECT_NE(written.find(R"(<AutomationTarget Id="100"><Pointee Id="101" /><Pointee /><ModulationTarget />)"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find(R"(<Target Id="102" /><Targets Id="1" /><ControllerTargetsX Id="103" />)"), std::string::npos)
      << written;
  EXPECT_NE(written.find(R"(<ControllerTargets.0 Id="104" /><VolumeModulationTarget Id="105">)"), std::string::npos)
      << written;
  EXPECT_NE(written.find(R"(<MidiTrack Id="3" /><ClipSlot Id="0" /><Arget Id="2" />)"), std::string::npos) << written;
  EXPECT_NE(write_document(second).find(R"(<AutomationTarget Id="106"><Pointee Id="107" />)"), std::string::npos);
  // Read after the second copy was made: had they shared nodes, this would be 111.
  EXPECT_EQ(attribute(find_path(first.root(), "VolumeModulationTarget"), "Id"), "105") << "copies are independent";
}

}  // namespace
}  // namespace tessel
