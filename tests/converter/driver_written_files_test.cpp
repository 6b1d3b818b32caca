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

}  // namespace
}  // namespace tessel
