// Measuring WAV files from their chunk headers, SampleRef blocks, sample names, warp markers and
// pitch splitting.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "builder_fixtures.h"
#include "files/path_text.h"
#include "samples/measured_samples.h"
#include "samples/sample_file.h"
#include "samples/sample_name.h"
#include "samples/sample_ref.h"
#include "samples/split_pitch.h"
#include "samples/warp_markers.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/wav.h"

namespace tessel {
namespace {

using testing::Chunk;
using testing::data_chunk;
using testing::fmt_chunk;
using testing::riff;

// One file and what measuring it gives. `frames` is empty when no data chunk could be measured,
// and `rate` is 44100 when no usable fmt chunk was found.
struct MeasureCase {
  const char* name;
  std::string bytes;
  std::optional<std::uint64_t> frames;
  std::uint32_t rate;
  bool declares_more = false;  // the data size was corrected to what the file holds
};

// Overwrites the block alignment, a 16-bit little-endian number at bytes 12 and 13 of the fmt
// body. It is the divisor that turns data bytes into frames, so a value of 0 must be caught before
// dividing. It also explains why a fmt body shorter than 14 bytes is of no use.
std::string fmt_with_block_align(std::uint32_t rate, std::uint16_t block_align) {
  Chunk format = fmt_chunk(rate);
  format.body[12] = char(block_align & 0xff);
  format.body[13] = char(block_align >> 8);
  return format.body;
}

// Returns `count` JUNK chunks of `size` bytes each, as they follow one another in a file.
std::string junk_chunks(std::size_t count, std::uint32_t size) {
  // The first 12 bytes are "RIFF", the size and "WAVE". Dropping them leaves the bare chunk, which
  // can then be appended to another file's bytes. The RIFF size of that file is not updated.
  const std::string one = riff({{"JUNK", std::string(size, '\0')}}).substr(12);
  std::string chunks;
  for (std::size_t i = 0; i < count; ++i) chunks += one;
  return chunks;
}

// The bytes of a "data" chunk of `bytes` bytes.
std::string data_bytes(std::uint32_t bytes) { return riff({data_chunk(bytes)}).substr(12); }

TEST(ReadSampleInfo, MeasuresFromChunkHeaders) {
  // The third member, when set, is the size the chunk header declares in place of the body's real
  // length. Here it is left empty so that the header is truthful.
  const Chunk odd_list{"LIST", std::string(7, 'x'), std::nullopt};
  const Chunk odd_fmt{"fmt ", fmt_chunk(22050).body + "e", std::nullopt};  // 17 bytes + pad byte
  // Frames are data bytes divided by the block alignment: 192000 / 4 = 48000, and 10 / 4 gives 2
  // with the rest dropped. When the declared size is wrong, the bytes present count instead: 42 /
  // 4 gives 10. For the walk limit, one fmt, `kMaxChunks` - 2 JUNK chunks and the data chunk make
  // exactly `kMaxChunks`, so the data is still found; one more JUNK chunk puts it out of reach.
  const MeasureCase cases[] = {
      {"16-bit stereo 48 kHz", riff({fmt_chunk(48000, 2, 16), data_chunk(192000)}), 48000, 48000},
      {"remainder of a partial frame dropped", riff({fmt_chunk(44100, 2, 16), data_chunk(10)}), 2, 44100},
      {"odd LIST before fmt skipped with its pad byte", riff({odd_list, fmt_chunk(32000), data_chunk(8)}), 4, 32000},
      {"odd fmt chunk skipped with its pad byte", riff({odd_fmt, data_chunk(6)}), 3, 22050},
      {"data before fmt is skipped", riff({data_chunk(8), fmt_chunk(48000)}), std::nullopt, 48000},
      {"data before and after fmt", riff({data_chunk(8), fmt_chunk(48000), data_chunk(4)}), 2, 48000},
      {"no fmt chunk", riff({data_chunk(8)}), std::nullopt, 44100},
      {"block alignment 0", riff({{"fmt ", fmt_with_block_align(48000, 0)}, data_chunk(8)}), std::nullopt, 48000},
      {"later fmt replaces the earlier", riff({fmt_chunk(8000), fmt_chunk(96000, 2), data_chunk(8)}), 2, 96000},
      {"empty data chunk", riff({fmt_chunk(44100), data_chunk(0)}), 0, 44100},
      {"data size beyond an empty rest of the file", riff({fmt_chunk(44100), {"data", "", 0xFFFFFFFEu}}), 0, 44100},
      {"placeholder 0xFFFFFFFF of an unfinished recording",
       riff({fmt_chunk(44100), {"data", std::string(40, '\1'), 0xFFFFFFFFu}}), 20, 44100, true},
      {"placeholder 0 over audio", riff({fmt_chunk(44100), {"data", std::string(40, '\1'), 0u}}), 20, 44100, true},
      {"cut short inside a frame: whole frames", riff({fmt_chunk(44100, 2, 16), {"data", std::string(42, '\1'), 100u}}),
       10, 44100, true},
      {"chunk near 4 GiB is seeked past, not read", riff({fmt_chunk(44100), {"junk", "", 0xFFFFFFFFu}}), std::nullopt,
       44100},
      {"rate 0 counts as 44100 Hz", riff({fmt_chunk(0), data_chunk(20)}), 10, 44100},
      {"fmt shorter than 14 bytes is skipped", riff({{"fmt ", fmt_chunk(48000).body.substr(0, 12)}, data_chunk(8)}),
       std::nullopt, 44100},
      {"fmt cut short after a good fmt", riff({fmt_chunk(48000), {"fmt ", "abc"}, data_chunk(8)}), 4, 48000},
      {"AIFF form", riff({fmt_chunk(48000), data_chunk(8)}, "AIFF"), std::nullopt, 44100},
      {"shorter than 12 bytes", "RIFF\4\0\0\0WAV", std::nullopt, 44100},
      {"empty file", "", std::nullopt, 44100},
      {"ends inside a chunk header", riff({fmt_chunk(48000)}) + "dat", std::nullopt, 48000},
      {"data as the last chunk walked", riff({fmt_chunk(48000)}) + junk_chunks(kMaxChunks - 2, 0) + data_bytes(8), 4,
       48000},
      {"data past the last chunk walked", riff({fmt_chunk(48000)}) + junk_chunks(kMaxChunks - 1, 0) + data_bytes(8),
       std::nullopt, 48000},
      {"chunk headers far apart", riff({fmt_chunk(48000)}) + junk_chunks(3, 5000) + data_bytes(8), 4, 48000},
  };
  testing::TempDir folder;
  for (const MeasureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so each round replaces the file of the round before.
    const auto info = read_sample_info(testing::write_file(folder / "a.wav", c.bytes));
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->frame_count, c.frames);
    EXPECT_EQ(info->sample_rate, c.rate);
    EXPECT_EQ(info->declares_more, c.declares_more);
  }
}

TEST(ReadSampleInfo, StopsEarlyInAFileOfEndlessEmptyChunks) {
  // An unfinished recording: a 4 GiB RIFF size and 500 MB of zeros, read as empty chunks.
  testing::TempDir folder;
  const auto path = testing::write_file(folder / "zeros.wav", "RIFF\xff\xff\xff\xffWAVE");
  // Growing the file fills it with zeros. Eight zero bytes read as a chunk header of size 0, so a
  // full walk would take about 62 million steps; the limit on chunks ends it early.
  std::filesystem::resize_file(path, 500'000'000);
  const auto info = read_sample_info(path);
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->frame_count, std::nullopt);
  // No fmt chunk was met, so the rate is the fallback.
  EXPECT_EQ(info->sample_rate, 44100u);
}

TEST(ReadSampleInfo, FailsNamingTheFile) {
  testing::TempDir folder;
  const auto missing = folder / "gone.wav";
  EXPECT_EQ(read_sample_info(missing).error(), testing::not_found_error(missing));

  // The length is passed explicitly because the string would otherwise end at the NUL. A system
  // call would stop there too and open "a" instead, so such a name has to be refused beforehand.
  const auto nul = std::filesystem::path(std::string("a\0b.wav", 7));
  EXPECT_EQ(read_sample_info(nul).error(), std::string("a\0b.wav", 7) + ": file name contained an unexpected NUL byte");

  // The "fmt " chunk claims 4 GiB but the file ends a few bytes later: an error, no huge buffer.
  const auto lying = testing::write_file(folder / "lying.wav", riff({{"fmt ", fmt_chunk(44100).body, 0xFFFFFFF0u}}));
  EXPECT_EQ(read_sample_info(lying).error(), path_text(lying) + ": the \"fmt \" chunk runs past the end of the file");

  // Keeps the 12-byte form header, the 8-byte chunk header and 10 bytes of the body, less than the
  // chunk declares. A fmt chunk that is short but complete is skipped, while one that the file
  // cuts off is an error.
  const auto cut = testing::write_file(folder / "cut.wav", riff({fmt_chunk(44100)}).substr(0, 12 + 8 + 10));
  EXPECT_EQ(read_sample_info(cut).error(), path_text(cut) + ": the \"fmt \" chunk runs past the end of the file");

  std::filesystem::create_directories(folder / "dir.wav");
  EXPECT_EQ(read_sample_info(folder / "dir.wav").error(),
            testing::os_error(folder / "dir.wav", EISDIR, 5));  // Windows opens no folder as a file: access denied
}

TEST(SplitPitch, GivesSemitonesAndCentsRoundingHalvesToEven) {
  // The pitch is in thousandths of a semitone and the fine part in cents. 1500 lies halfway and
  // goes to the even 2, leaving -50 cents; 2500 also goes to 2, leaving +50. -12345 gives -12 and
  // -345 / 10 = -34.5. At the 64-bit extremes the fine part is 0, as a double of that size holds
  // no fraction.
  const struct {
    std::int64_t pitch;
    std::int64_t coarse;
    double fine;
  } cases[] = {
      {0, 0, 0},
      {1500, 2, -50},
      {2500, 2, 50},
      {-500, 0, -50},
      {-12345, -12, -34.5},
      {-700, -1, 30},
      {12000, 12, 0},
      {1234, 1, 23.4},
      {std::numeric_limits<std::int64_t>::max(), 9223372036854776, 0},
      {std::numeric_limits<std::int64_t>::min(), -9223372036854776, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    const auto [coarse, fine] = split_pitch(c.pitch);
    EXPECT_EQ(coarse, c.coarse);
    EXPECT_EQ(fine, c.fine);
  }
}

TEST(SampleName, DropsTheLastExtension) {
  // A leading dot does not start an extension, so ".hidden" stays whole and ".hidden.wav" loses
  // just ".wav". A trailing slash leaves the path without a file name, so the folder's name is
  // used. The root, "." and ".." give an empty name. An invalid unit becomes U+FFFD, whose UTF-8
  // bytes are EF BF BD.
  const struct {
    std::filesystem::path path;
    const char* name;
  } cases[] = {
      {"/p/Samples/kick.wav", "kick"},
      {"/p/kick.WAV", "kick"},
      {"take.1.wav", "take.1"},
      {"/p/.hidden", ".hidden"},
      {"/p/noext", "noext"},
      {"/p/.hidden.wav", ".hidden"},
      {"/p/dir/", "dir"},
      {"/", ""},
      {"/p/..", ""},
      {"/p/.", ""},
      {testing::path_with_invalid_unit("/p/bad", ".wav"), "bad\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(sample_name(c.path), c.name) << c.path;
}

TEST(WarpMarkers, ReplaceAllMarkersWithTwo) {
  Fragment markers = testing::parse_fragment(
      "<WarpMarkers><WarpMarker Id='0' SecTime='1' BeatTime='1'/><WarpMarker Id='1' SecTime='2' BeatTime='2'/>"
      "<WarpMarker Id='2' SecTime='3' BeatTime='3'/></WarpMarkers>");
  // The time is tiny on purpose: default stream formatting would write it as 1e-07, and the file
  // needs plain decimals. The three old markers also check that surplus ones are removed and that
  // the ids start again at 0.
  write_warp_markers(markers.root(), 0.0000001, 8);
  std::ostringstream out;
  // Raw format adds no indentation or line breaks, so the output can be compared as one string.
  markers.root().print(out, "", pugi::format_raw);
  EXPECT_EQ(out.str(),
            "<WarpMarkers><WarpMarker Id=\"0\" SecTime=\"0\" BeatTime=\"0\"/>"
            "<WarpMarker Id=\"1\" SecTime=\"0.0000001\" BeatTime=\"8\"/></WarpMarkers>");
}

// GoogleTest builds a new fixture for each test, so `ref` starts from the unmodified pattern and
// nothing written by one test reaches the next.
class SampleRefTest : public ::testing::Test {
 protected:
  Fragment ref = testing::parse_pattern(testing::kSampleRefXml, {Pattern::sample_ref});
  std::filesystem::path project = "/Music/Kit Project";
};

TEST_F(SampleRefTest, FillsTheFileRefAndDefaults) {
  const auto sample = project / "Samples/Imported/a.wav";
  // The last three arguments are the modification time, the length in frames and the sample rate,
  // which end up in LastModDate, DefaultDuration and DefaultSampleRate.
  ASSERT_TRUE(write_sample_ref(ref.root(), sample, project, 1700000000, 88200, 48000));
  const Element r = ref.root();
  EXPECT_EQ(testing::value_at(r, "FileRef/RelativePathType"), "3");
  EXPECT_EQ(testing::value_at(r, "FileRef/RelativePath"), "Samples/Imported/a.wav");
  EXPECT_EQ(testing::value_at(r, "FileRef/Path"), sample.generic_string());  // "/" on Windows too, as Live writes it
  EXPECT_EQ(testing::value_at(r, "FileRef/Type"), "2");
  EXPECT_EQ(testing::value_at(r, "FileRef/LivePackName"), "");
  EXPECT_EQ(testing::value_at(r, "FileRef/LivePackId"), "");
  EXPECT_EQ(testing::value_at(r, "FileRef/OriginalFileSize"), "0");
  EXPECT_EQ(testing::value_at(r, "FileRef/OriginalCrc"), "0");
  EXPECT_EQ(testing::value_at(r, "LastModDate"), "1700000000");
  EXPECT_EQ(testing::value_at(r, "DefaultDuration"), "88200");
  EXPECT_EQ(testing::value_at(r, "DefaultSampleRate"), "48000");
  EXPECT_EQ(testing::value_at(r, "SampleUsageHint"), "0");  // untouched
}

TEST_F(SampleRefTest, ProjectFolderWithTrailingSeparator) {
  // A trailing separator gives a `std::filesystem` path an empty last component. Compared as it
  // stands, it would match nothing in the sample's path, and the sample would seem to lie outside.
  ASSERT_TRUE(write_sample_ref(ref.root(), project / "b.wav", project.string() + "/", 0, 1, 44100));
  EXPECT_EQ(testing::value_at(ref.root(), "FileRef/RelativePath"), "b.wav");
}

TEST_F(SampleRefTest, RejectsSamplesOutsideTheProject) {
  // "Kit Project 2" begins with the same characters as the project folder, so a plain text prefix
  // test would accept it. The comparison has to respect folder boundaries.
  EXPECT_EQ(write_sample_ref(ref.root(), "/Music/Kit Project 2/a.wav", project, 0, 1, 44100).error(),
            "sample outside the project");
  EXPECT_EQ(write_sample_ref(ref.root(), "/Music/a.wav", project, 0, 1, 44100).error(), "sample outside the project");
}

// Measuring a copy reads its header and its modification time, once.
TEST(MeasureSample, HeaderAndModificationTime) {
  testing::TempDir folder;
  const struct {
    std::time_t mtime;
    std::int64_t modified;
  } cases[] = {{1700000000, 1700000000}, {-5, 0}};
  // A time before 1970 is negative and is held to 0, so -5 gives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "modified at " << c.mtime);
    const auto path = testing::write_wav(folder / "a.wav", 48000, 96);
    // Set after writing, because writing the file again gives it the current time.
    testing::set_modification_time(path, c.mtime);
    const auto measure = measure_sample(path);
    ASSERT_TRUE(measure) << measure.error();
    EXPECT_EQ(measure->info.frame_count, 96u);
    EXPECT_EQ(measure->info.sample_rate, 48000u);
    EXPECT_EQ(measure->modified, c.modified);
  }
}

TEST(MeasureSample, KeepsEachSamplesOwnError) {
  testing::TempDir folder;
  const auto present = testing::write_wav(folder / "a.wav", 44100, 10);
  const auto missing = folder / "gone.wav";
  // The result is keyed by the name given, and each entry holds its own result or error. A missing
  // file therefore does not cost the others their measurements.
  const MeasuredSamples measured = measure_samples({{"a.wav", present}, {"gone.wav", missing}});
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_TRUE(measured.at("a.wav").measure.has_value());
  EXPECT_EQ(measured.at("a.wav").path, present);
  EXPECT_EQ(measured.at("gone.wav").measure.error(), testing::not_found_error(missing));
}

}  // namespace
}  // namespace tessel
