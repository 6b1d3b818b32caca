// The one element walk: document order over elements only, stopping where asked, and the
// first-child lookup that passes over text and processing instructions of the same name.
#include "common/element_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

constexpr const char* kXml = "<a>text<b><c/><?c pi?><!--c--></b><d><e>more</e></d><c/></a>";

std::vector<std::string> visited_until(pugi::xml_node root, std::string_view stop) {
  std::vector<std::string> names;
  walk_elements(root, [&](pugi::xml_node element) {
    names.emplace_back(element.name());
    return stop != element.name();
  });
  return names;
}

TEST(ElementWalk, VisitsElementsInDocumentOrderAndStopsWhereAsked) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(kXml, pugi::parse_default | pugi::parse_pi | pugi::parse_comments));
  const pugi::xml_node a = doc.document_element();
  EXPECT_EQ(visited_until(a, ""), (std::vector<std::string>{"a", "b", "c", "d", "e", "c"}));
  EXPECT_EQ(visited_until(a, "d"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(std::string(walk_elements(a, [](pugi::xml_node e) { return std::string_view(e.name()) != "e"; }).name()),
            "e");
  EXPECT_FALSE(walk_elements(a, [](pugi::xml_node) { return true; }));
  // A walk from an inner element stays below it.
  EXPECT_EQ(visited_until(a.child("b"), ""), (std::vector<std::string>{"b", "c"}));
}

TEST(ElementWalk, FirstChildElementPassesOverOtherNodes) {
  pugi::xml_document doc;
  ASSERT_TRUE(
      doc.load_string("<b>t<?c pi?><!--c--><x/><c/></b>", pugi::parse_default | pugi::parse_pi | pugi::parse_comments));
  const pugi::xml_node b = doc.document_element();
  EXPECT_EQ(std::string(first_child_element(b).name()), "x");
  EXPECT_EQ(first_child_element(b, "c"), b.last_child());
  EXPECT_FALSE(first_child_element(b, "y"));
  EXPECT_FALSE(first_child_element(b.child("x")));
}

}  // namespace
}  // namespace tessel
