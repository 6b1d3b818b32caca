// Names compared as a disk that ignores case compares them.
#include "common/disk_name.h"

#include <gtest/gtest.h>

#include "support/disk_name_cases.h"

namespace tessel {
namespace {

TEST(SameDiskName, FoldsCaseAndComposition) {
  for (const testing::DiskNameCase& c : testing::kDiskNameCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(same_disk_name(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(same_disk_name(c.b, c.a), c.same) << "the other way round";
    EXPECT_EQ(disk_name_key(c.a) == disk_name_key(c.b), c.same) << "by their keys";
  }
}

TEST(DiskNameKey, IsFoldedAndComposed) {
  struct Case {
    std::string_view name, key;
  };
  const Case cases[] = {
      {"", ""},
      {"Kit", "kit"},
      {"CAFE\u0301", "caf\u00e9"},
      {"Stra\u00dfe", "strasse"},
      {"\u01c5", "\u01c6"},
      {"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c3"},
      {"a\xff"
       "b",
       "a\uFFFD"
       "b"},  // bytes that are no UTF-8 read as U+FFFD
      {"\xc3", "\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(disk_name_key(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace tessel
