// The record of the files a conversion wrote: what it recognises after being read and saved again.
#include "driver/written_files.h"

#include <set>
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

// Which sets refer to which copy survives saving and loading, names of any bytes included; a
// record written before sets were noted loads with no set for any file; and a record without
// them is what an older converter reads back up to the first line it does not know.
TEST(WrittenFiles, KeepsWhichSetsReferToWhichCopy) {
  testing::TempDir dir;
  write_file(dir / "Kick.wav", "RIFF");
  const Result<FileStatus> status = file_status(dir / "Kick.wav");
  ASSERT_TRUE(status) << status.error();
  const Result<Folder> info = Folder::open(dir.path());
  ASSERT_TRUE(info) << info.error();

  WrittenFiles record = WrittenFiles::load(*info);
  for (const char* file : {"Kick.wav", "Kick 2.wav", "Sub/Line\nFeed.wav"}) record.add(file, *status);
  record.refer("Verse.als", {"Kick.wav", "Sub/Line\nFeed.wav"}, true);
  record.refer("Chorus 1 2.als", {"Kick 2.wav"}, true);
  record.refer("Bridge.als", {"Kick.wav"}, false);
  ASSERT_TRUE(record.save(*info));
  WrittenFiles loaded = WrittenFiles::load(*info);
  EXPECT_EQ(loaded.users("Kick.wav"), (std::set<std::string>{"Bridge.als", "Verse.als"}));
  EXPECT_EQ(loaded.users("Kick 2.wav"), (std::set<std::string>{"Chorus 1 2.als"}));
  EXPECT_EQ(loaded.users("Sub/Line\nFeed.wav"), (std::set<std::string>{"Verse.als"}));
  EXPECT_TRUE(loaded.wrote("Sub/Line\nFeed.wav", *status));

  loaded.refer("Verse.als", {"Kick 2.wav"}, true);  // Verse now refers to that copy only
  EXPECT_EQ(loaded.users("Kick.wav"), (std::set<std::string>{"Bridge.als"}));
  EXPECT_EQ(loaded.users("Kick 2.wav"), (std::set<std::string>{"Chorus 1 2.als", "Verse.als"}));
  EXPECT_EQ(loaded.users("Sub/Line\nFeed.wav"), std::set<std::string>{});

  write_file(dir / std::string(kWrittenFilesName), "tessel written files 2\n4 7 - - 8 Kick.wav\n");
  const WrittenFiles older = WrittenFiles::load(*info);
  EXPECT_NE(older.find("Kick.wav"), nullptr);
  EXPECT_EQ(older.users("Kick.wav"), std::set<std::string>{});
}

// A run that ends without finishing drops what it expected, and keeps what the record expected
// when it was loaded: a run before it may have put those files in place, and only the
// expectation vouches for them.
TEST(WrittenFiles, ARunThatEndsEarlyKeepsTheExpectationsItFound) {
  testing::TempDir dir;
  const Result<Folder> info = Folder::open(dir.path());
  ASSERT_TRUE(info) << info.error();
  WrittenFiles interrupted = WrittenFiles::load(*info);
  interrupted.expect("Kit.als", 100, 0x1234);
  ASSERT_TRUE(interrupted.save(*info));

  WrittenFiles next = WrittenFiles::load(*info);
  EXPECT_TRUE(next.expects_any());
  next.expect("Kick.wav", 40, std::nullopt, std::nullopt, true);
  next.expect("Kit.als", 120, 0x5678);
  next.forget_own_expected();
  ASSERT_TRUE(next.save(*info));
  const WrittenFiles after = WrittenFiles::load(*info);
  EXPECT_EQ(after.find_expected("Kick.wav"), nullptr);
  ASSERT_NE(after.find_expected("Kit.als"), nullptr);
  EXPECT_EQ(after.find_expected("Kit.als")->size, 100u);
  EXPECT_EQ(after.find_expected("Kit.als")->checksum, 0x1234u);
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

// What a set was built from and the summary of its conversion survive saving and loading, texts
// of any bytes included; a damaged summary leaves the build without one (so the set is converted
// again), and a record cut at the first line an older converter does not know keeps every line
// before it.
TEST(WrittenFiles, KeepsWhatEachSetWasBuiltFromAndItsSummary) {
  testing::TempDir dir;
  const Result<Folder> info = Folder::open(dir.path());
  ASSERT_TRUE(info) << info.error();
  SetSources sources{"0.1.0", "drum-rack Kit \"1\"", "/out/Kit Project", {"Presets/Kit/preset.xml", 812, 17}, {}};
  sources.samples["./Kick.wav"] = {SourceStamp{"Presets/Kit/Kick.wav", 44, 1'700'000'000'123'456'789}, false};
  sources.samples["/Gone\n.wav"] = {std::nullopt, false};
  sources.samples["/../Away.wav"] = {std::nullopt, true};
  ConversionSummary summary;
  summary.set_path = "/out/Kit Project/Kit.als";
  summary.tempo = "120 5";
  summary.missing_samples = {"/../Away.wav", "/Gone\n.wav"};
  summary.silent_tracks = {"B1 Gone"};
  summary.scenes = 3;
  summary.dropped_notes = 2;
  summary.pad_count = 4;
  summary.notes = {{std::nullopt, "missing sample /../Away.wav: leads outside the card"}, {5, "swing - 2"}};
  summary.kit = {{0, "Kick", "one-shot", false, true}, {5, "Gone\n", "", true, false}};

  WrittenFiles record = WrittenFiles::load(*info);
  record.expect("Kick.wav", 44);
  record.set_build("Kit.als", sources, summary);
  record.set_build("Other.als", sources, ConversionSummary{});
  ASSERT_TRUE(record.save(*info));
  const WrittenFiles loaded = WrittenFiles::load(*info);
  const SetBuild* build = loaded.build("Kit.als");
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(build->sources, sources);
  ASSERT_TRUE(build->summary);
  const ConversionSummary& kept = *build->summary;
  EXPECT_EQ(kept.set_path, fs::path()) << "the set's path is the project's, not the record's";
  EXPECT_EQ(kept.tempo, summary.tempo);
  EXPECT_EQ(kept.missing_samples, summary.missing_samples);
  EXPECT_EQ(kept.silent_tracks, summary.silent_tracks);
  EXPECT_EQ(kept.scenes, 3u);
  EXPECT_EQ(kept.dropped_notes, 2u);
  EXPECT_EQ(kept.pad_count, 4u);
  EXPECT_EQ(kept.notes, summary.notes);
  ASSERT_EQ(kept.kit.size(), 2u);
  EXPECT_EQ(kept.kit[1].pad, 5);
  EXPECT_EQ(kept.kit[1].name, "Gone\n");
  EXPECT_TRUE(kept.kit[1].missing);
  EXPECT_TRUE(kept.kit[0].in_rack);
  EXPECT_EQ(kept.kit[0].plays, "one-shot");

  const std::string text = testing::read_file(dir / std::string(kWrittenFilesName));
  const std::size_t built = text.find("\nbuilt ");
  const std::size_t summaries = text.find("\nsummary ");
  ASSERT_NE(built, std::string::npos);
  ASSERT_NE(summaries, std::string::npos);
  EXPECT_LT(text.find("\nexpected "), built) << "the lines an older converter reads come first";

  // A summary cut short: the build it belongs to is kept without one.
  write_file(dir / std::string(kWrittenFilesName), text.substr(0, summaries + 20) + "\n");
  const WrittenFiles damaged = WrittenFiles::load(*info);
  ASSERT_NE(damaged.build("Kit.als"), nullptr);
  EXPECT_FALSE(damaged.build("Kit.als")->summary);

  // An older converter's reading: the lines before the first it does not know.
  write_file(dir / std::string(kWrittenFilesName), text.substr(0, built + 1) + "later 3 abc\n");
  const WrittenFiles older = WrittenFiles::load(*info);
  EXPECT_EQ(older.build("Kit.als"), nullptr);
  EXPECT_NE(older.find_expected("Kick.wav"), nullptr);
}

}  // namespace
}  // namespace tessel
