// The record of the files a conversion wrote: what it recognises after being read and saved again.
#include "driver/written_files.h"

#include <string>

#include <gtest/gtest.h>

#include "files/file_status.h"
#include "files/folder.h"
#include "support/files.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

// An older record kept times in whole seconds; an entry of it that nothing refreshes must still
// fit its file once the record has been saved again in the current form.
TEST(WrittenFiles, ATimeRecordedInWholeSecondsStillFitsAfterTheRecordIsSavedAgain) {
  testing::TempDir dir;
  const fs::path kick = dir / "Kick.wav";
  write_file(kick, "RIFF");
  const Result<FileStatus> status = file_status(kick);
  ASSERT_TRUE(status) << status.error();
  // ext4 and NTFS keep a time between two seconds (all but once in millions of writes).
  if (status->modified_nanoseconds % 1'000'000'000 == 0) GTEST_SKIP() << "this file system kept whole seconds";

  const std::int64_t seconds = status->modified_nanoseconds / 1'000'000'000;
  write_file(dir / std::string(kWrittenFilesName),
             "tessel written files 1\n7 4 " + std::to_string(seconds) + " 8 Kick.wav\n");
  const Result<Folder> info = Folder::open(dir.path());
  ASSERT_TRUE(info) << info.error();
  WrittenFiles record = WrittenFiles::load(*info);
  EXPECT_TRUE(record.wrote("Kick.wav", *status));

  record.add("Other.wav", *status);  // something changed, so the record is written again
  ASSERT_TRUE(record.save(*info));
  EXPECT_TRUE(WrittenFiles::load(*info).wrote("Kick.wav", *status));
}

// Origins keep their place on the volume through a save and a load; an origin of a record written
// before places were kept reads without one, and every line after it still reads.
TEST(WrittenFiles, OriginsKeepTheirPlaceAndOlderOnesReadWithout) {
  testing::TempDir dir;
  const Result<Folder> info = Folder::open(dir.path());
  ASSERT_TRUE(info) << info.error();
  write_file(dir / std::string(kWrittenFilesName),
             "tessel written files 2\n"
             "origin 7 Old.als 5 21 /media/u/CARD/Old Kit 4 CARD\n"
             "place 9 Other.als 3 Kit\n");  // the place of an origin the record does not hold
  WrittenFiles record = WrittenFiles::load(*info);
  ASSERT_NE(record.origin("Old.als"), nullptr);
  EXPECT_EQ(record.origin("Old.als")->place, std::nullopt);
  EXPECT_EQ(record.origin("Other.als"), nullptr);

  const SetOrigin placed{"/media/u/CARD/Archive/Kit", "CARD", 7, "Archive/Kit"};
  const SetOrigin unplaced{"/home/u/Kit", "", 8, std::nullopt};
  record.set_origin("Kit.als", placed);
  record.set_origin("Home.als", unplaced);
  record.expect("Kick.wav", 4);
  ASSERT_TRUE(record.save(*info));
  const WrittenFiles again = WrittenFiles::load(*info);
  ASSERT_NE(again.origin("Kit.als"), nullptr);
  EXPECT_EQ(*again.origin("Kit.als"), placed);
  ASSERT_NE(again.origin("Home.als"), nullptr);
  EXPECT_EQ(*again.origin("Home.als"), unplaced);
  EXPECT_EQ(again.origin("Old.als")->place, std::nullopt);
  EXPECT_NE(again.find_expected("Kick.wav"), nullptr) << "the lines before the places read as before";
}

}  // namespace
}  // namespace tessel
