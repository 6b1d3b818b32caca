// Element tree operations, number formats and the written form of a document.
#include <gtest/gtest.h>

#include "document/templates.h"
#include "document/xml_tree.h"
#include "document/xml_writer.h"

namespace tessel {
namespace {

pugi::xml_document parse(std::string_view xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(parse_template(xml, doc).has_value());
  return doc;
}

TEST(FormatReal, ShortestRoundTripWithoutExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {120.0, "120"},
      {0.25, "0.25"},
      {-1.0, "-1"},
      {0.0003162277571, "0.0003162277571"},
      {1e-7, "0.0000001"},
      {16.0, "16"},
      {4.5, "4.5"},
      {-0.25, "-0.25"},
      {-0.0, "0"},
      {1e21, "1000000000000000000000"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-63072000.0, "-63072000"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_real(c.value), c.text) << c.value;
}

TEST(Value, FormatsIntegersTextsAndFlags) {
  EXPECT_EQ(Value(std::int64_t{-3}).text(), "-3");
  EXPECT_EQ(Value(0).text(), "0");
  EXPECT_EQ(Value(std::size_t{100}).text(), "100");
  EXPECT_EQ(Value("a&b").text(), "a&b");
  EXPECT_EQ(Value::flag(true).text(), "true");
  EXPECT_EQ(Value::flag(false).text(), "false");
}

TEST(Paths, FirstMatchOnlyAndEmptySegmentsFail) {
  auto doc = parse("<R><Tracks><MidiTrack Id='1'><Name/></MidiTrack><MidiTrack Id='2'/></Tracks></R>");
  const Element root = doc.document_element();
  EXPECT_EQ(attribute(find_path(root, "Tracks/MidiTrack"), "Id"), "1");
  EXPECT_TRUE(find_path(root, "Tracks/MidiTrack/Name"));

  for (const char* missing : {"Tracks/", "Tracks//MidiTrack", "", "Tracks/AudioTrack", "/Tracks"}) {
    EXPECT_FALSE(find_path(root, missing)) << missing;
  }
}

TEST(SetAttribute, KeepsAttributeOrderAndAppendsNewValue) {
  auto doc = parse(R"(<R><A Value="1" Id="7" /><B Id="3" /></R>)");
  const Element root = doc.document_element();
  set_attribute(find_path(root, "A"), "Value", 2.5);
  set_attribute(find_path(root, "B"), "Value", "x");
  EXPECT_EQ(write_document(root),
            R"(<?xml version="1.0" encoding="UTF-8"?><R><A Value="2.5" Id="7" /><B Id="3" Value="x" /></R>)");
}

TEST(ChildValue, AbsentWhenElementOrAttributeMissing) {
  auto doc = parse(R"(<R><A Value="v" /><B /></R>)");
  const Element root = doc.document_element();
  EXPECT_EQ(child_value(root, "A"), "v");
  EXPECT_EQ(child_value(root, "B"), std::nullopt);
  EXPECT_EQ(child_value(root, "C"), std::nullopt);
}

TEST(FindDescendant, DepthFirstAndNeverTheStartElement) {
  auto doc = parse("<MidiClip><X><Y><Z n='1'/></Y></X><Z n='2'/></MidiClip>");
  const Element root = doc.document_element();
  EXPECT_EQ(attribute(find_descendant(root, "Z"), "n"), "1");
  EXPECT_FALSE(find_descendant(root, "MidiClip"));
}

TEST(SetFloatEvents, RewritesEveryFloatEventValueOnly) {
  auto doc = parse(
      R"(<E><FloatEvent Time="-1" Value="1" /><Events><FloatEvent Time="2" Value="3" /><Other Value="4" /></Events></E>)");
  set_float_events(doc.document_element(), "98.5");
  EXPECT_EQ(
      write_document(doc.document_element()),
      R"(<?xml version="1.0" encoding="UTF-8"?><E><FloatEvent Time="-1" Value="98.5" /><Events><FloatEvent Time="2" Value="98.5" /><Other Value="4" /></Events></E>)");
}

TEST(Writer, EscapesAttributesAndTextDifferently) {
  pugi::xml_document doc;
  Element root = doc.append_child("R");
  append_element(root, "A", {{"Value", "q\"a&b<c>d'e\nf\rg"}});
  root.append_child(pugi::node_pcdata).set_value("t\"&<>'");
  append_element(root, "Value");
  EXPECT_EQ(write_document(root),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><A Value=\"q&quot;a&amp;b&lt;c&gt;d&apos;e&#xA;f&#xD;g\" />"
            "t\"&amp;&lt;&gt;'<Value /></R>");
}

TEST(Writer, ReplacesWhatXmlForbidsWithTheReplacementCharacter) {
  const struct {
    const char* name;
    std::string value;
    std::string written;  // in an attribute and in text alike
  } cases[] = {
      {"control characters",
       "a\x01"
       "b\x1f",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
      {"tab stays", "a\tb", "a\tb"},
      {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"U+FFFD and other characters stay", "\xEF\xBF\xBD\xC3\xA9\xF0\x9F\x8E\xB5",
       "\xEF\xBF\xBD\xC3\xA9\xF0\x9F\x8E\xB5"},
      {"broken sequences", "\xff.\xC3(\xE2\x82", "\xEF\xBF\xBD.\xEF\xBF\xBD(\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document doc;
    Element root = doc.append_child("R");
    append_element(root, "A", {{"Value", c.value}});
    root.append_child(pugi::node_pcdata).set_value(c.value.c_str());
    EXPECT_EQ(write_document(root),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><A Value=\"" + c.written + "\" />" + c.written + "</R>");
  }
}

TEST(Writer, TemplateIndentationDoesNotSurvive) {
  auto doc =
      parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>\n\t<A Value=\"1\" />\n\t<B>\n\t\t<C />\n\t</B>\n</R>\n");
  EXPECT_EQ(write_document(doc.document_element()),
            R"(<?xml version="1.0" encoding="UTF-8"?><R><A Value="1" /><B><C /></B></R>)");
}

TEST(Writer, StripBlankTextKeepsRealText) {
  pugi::xml_document doc;
  Element root = doc.append_child("R");
  root.append_child(pugi::node_pcdata).set_value(" \t\n");
  append_element(root, "A");
  root.append_child(pugi::node_pcdata).set_value(" x ");
  strip_blank_text(root);
  EXPECT_EQ(write_document(root), R"(<?xml version="1.0" encoding="UTF-8"?><R><A /> x </R>)");
}

TEST(Fragment, CopiesAreIndependent) {
  auto doc = parse(R"(<R><A Value="1"><B Value="2" /></A></R>)");
  Fragment copy = Fragment::copy_of(find_path(doc.document_element(), "A"));
  set_attribute(find_path(copy.root(), "B"), "Value", 3);
  EXPECT_EQ(child_value(doc.document_element(), "A/B"), "2");
  EXPECT_EQ(child_value(copy.root(), "B"), "3");
}

TEST(InsertCopy, PlacesBeforeIndexOrAtEnd) {
  auto doc = parse("<R><A/><B/></R>");
  pugi::xml_document other;
  Element x = other.append_child("X");
  Element root = doc.document_element();
  insert_copy(root, 0, x);
  insert_copy(root, 2, x);
  insert_copy(root, 4, x);
  EXPECT_EQ(write_document(root), R"(<?xml version="1.0" encoding="UTF-8"?><R><X /><A /><X /><B /><X /></R>)");
}

}  // namespace
}  // namespace tessel
