// The set's gzip framing: the fixed header, round trips and sizes.
#include "driver/gzip.h"

#include <random>

#include <gtest/gtest.h>

#include "support/gzip.h"

namespace tessel {
namespace {

TEST(Gzip, WritesTheFixedHeaderAndRoundTrips) {
  std::mt19937 random(7);
  std::string noise(100'000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string inputs[] = {"", "<?xml version=\"1.0\"?>\n<Ableton />", std::string(1 << 20, 'a'), noise};
  for (const std::string& input : inputs) {
    SCOPED_TRACE(std::to_string(input.size()) + " bytes starting " + input.substr(0, 8));
    const Result<std::string> packed = gzip_compress(input);
    ASSERT_TRUE(packed.has_value()) << packed.error();
    ASSERT_GE(packed->size(), 18u);
    EXPECT_EQ(packed->substr(0, 10), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10));
    const std::uint32_t length = static_cast<std::uint32_t>(input.size());
    EXPECT_EQ(packed->substr(packed->size() - 4),
              std::string({static_cast<char>(length), static_cast<char>(length >> 8), static_cast<char>(length >> 16),
                           static_cast<char>(length >> 24)}));
    EXPECT_EQ(testing::gzip_decompress(*packed), input);
  }
}

TEST(Gzip, RejectsDamagedData) {
  std::string packed = *gzip_compress("some text that is long enough to compress somewhat somewhat");
  std::string flipped = packed;
  flipped[12] ^= 0x55;
  std::string wrong_length = packed;
  wrong_length[wrong_length.size() - 1] ^= 0x01;
  for (const std::string& data :
       {std::string(), std::string("\x1f\x8b"), packed.substr(0, packed.size() - 3), flipped, std::string(40, 'x')})
    EXPECT_FALSE(testing::gzip_decompress(data).has_value());
  EXPECT_FALSE(testing::gzip_decompress(wrong_length).has_value()) << "length in the trailer is checked";
}

}  // namespace
}  // namespace tessel
