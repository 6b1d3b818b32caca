// Copying a preset's samples into its project: layout, missing samples, replacing and errors.
#include "driver/copy_samples.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>

#include <gtest/gtest.h>

#include "files/file_error.h"
#include "files/path_text.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/preset_folder.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// Runs copy_samples on real folder trees in a temporary directory and checks both what it returns
// (the name-to-copy mapping, the missing names, the notes or the error text) and what is then on
// disk. A test usually builds a Card, writes sample files into it, describes the pads with
// preset_of and pad_playing, and opens the preset folder with on_card. The opened card, the
// project folder and a WrittenFiles record go into the call together. Tests that copy more than
// once pass the same record again, so the order of their calls matters.
Pad pad_playing(std::string sample) { return Pad{std::move(sample), {}, {}, {}}; }

// A card with a preset folder at Presets/Kit and a project folder beside it.
struct Card {
  // Must stay the first member: members are initialised in declaration order, and root, preset and
  // project are all built from it.
  testing::TempDir dir;
  fs::path root = dir.path();
  fs::path preset = dir / "Presets/Kit";
  fs::path project = dir / "Presets/Kit Project";
  // Lives as long as the card, so a second copy_samples call in a test gets the record that the
  // first call was given. A test that replaces its own earlier copies needs that one object; with
  // a fresh one per call it would not cover the same case.
  WrittenFiles written;
  Card() {
    fs::create_directories(preset);
    write_file(preset / "preset.xml", "<document/>");
    fs::create_directories(project);
  }
};

// Returns the card of the preset folder `folder`, opened as a conversion opens it.
PresetCard on_card(const fs::path& folder) { return open_preset_card(folder).value(); }

// The pairs have a const key, as the elements of a map do, so give each pad its own index.
// Everything in the preset other than its pads keeps its default value.
Preset preset_of(std::initializer_list<std::pair<const PadIndex, Pad>> pads) {
  Preset preset;
  preset.pads = pads;
  return preset;
}

TEST(CopySamples, MirrorsSampleNamesInsideTheProjectFolder) {
  Card card;
  write_file(card.preset / "Kick.wav", "kick");
  write_file(card.preset / "Drums/Snare.wav", "snare");
  write_file(card.root / "Samples/Drums/Hat.wav", "hat");
  write_file(card.root / "Presets/Shared/Clap.wav", "clap");
  // Covers the ways a name can be written: relative to the preset folder, below it, from the card
  // root with a leading "/", through "..", and with doubled slashes and a "." in it.
  const Preset preset = preset_of({{0, pad_playing("Kick.wav")},
                                   {1, pad_playing("Drums/Snare.wav")},
                                   {2, pad_playing("/Samples/Drums/Hat.wav")},
                                   {3, pad_playing("../Shared/Clap.wav")},
                                   {4, pad_playing("//Samples//./Drums/Hat.wav")}});
  const Result<SampleCopies> copies = copy_samples(preset, on_card(card.preset), card.project, "Kit.als", card.written);
  ASSERT_TRUE(copies.has_value()) << copies.error();
  EXPECT_TRUE(copies->missing_samples.empty());
  // The keys are the names exactly as the pads spell them, while the destinations are normalised.
  // Pads 2 and 4 therefore give two entries with one destination, which is allowed because both
  // names lead to the same source file. The ".." of "../Shared/Clap.wav" is dropped, leaving
  // Shared/Clap.wav below the project folder.
  const CopiedSamples expected{{"Kick.wav", card.project / "Kick.wav"},
                               {"Drums/Snare.wav", card.project / "Drums/Snare.wav"},
                               {"/Samples/Drums/Hat.wav", card.project / "Samples/Drums/Hat.wav"},
                               {"../Shared/Clap.wav", card.project / "Shared/Clap.wav"},
                               {"//Samples//./Drums/Hat.wav", card.project / "Samples/Drums/Hat.wav"}};
  EXPECT_EQ(copies->copied, expected);
  for (const auto& [name, path] : expected) EXPECT_FALSE(read_file(path).empty()) << name;
  EXPECT_EQ(read_file(card.project / "Shared/Clap.wav"), "clap");
  EXPECT_FALSE(fs::exists(card.root / "Presets/Shared/Shared")) << "nothing written beside the project";
}

TEST(CopySamples, KeepsEveryDestinationInsideTheProjectFolder) {
  struct Case {
    const char* name;
    const char* source;       // relative to the card root
    const char* destination;  // relative to the project folder
  };
  // The source is found by following the whole name from Presets/Kit: "a/../../c.wav" enters a,
  // returns to Kit, climbs to Presets and finds Presets/c.wav. The destination keeps only what is
  // left after the ".." steps are resolved, here c.wav. In the last case "../Kit/./sub//y.wav"
  // comes back into the preset folder, yet its copy still goes to Kit/sub/y.wav.
  const Case cases[] = {
      {"../../x.wav", "x.wav", "x.wav"},
      {"/a/../x.wav", "x.wav", "x.wav"},
      {"a/../../c.wav", "Presets/c.wav", "c.wav"},
      {"../Kit/./sub//y.wav", "Presets/Kit/sub/y.wav", "Kit/sub/y.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new card for each case, because the first two cases share both source and destination: a
    // copy left by one could otherwise make the other pass.
    Card card;
    // On POSIX systems "a/.." can be followed only if the folder a exists, so both places where a
    // name may look for it get one.
    fs::create_directories(card.preset / "a");
    fs::create_directories(card.root / "a");
    // The content is the name itself, so reading the copy back shows which source it came from.
    write_file(card.root / c.source, c.name);
    const Result<SampleCopies> copies = copy_samples(preset_of({{0, pad_playing(c.name)}}), on_card(card.preset),
                                                     card.project, "Kit.als", card.written);
    ASSERT_TRUE(copies.has_value()) << copies.error();
    EXPECT_EQ(copies->copied, (CopiedSamples{{c.name, card.project / c.destination}}));
    EXPECT_EQ(read_file(card.project / c.destination), c.name);
  }
}

TEST(CopySamples, ReportsMissingNamesOnceInByteOrder) {
  Card card;
  // The entry exists under the sample's name but is a folder, which counts as a missing sample and
  // not as an error.
  fs::create_directories(card.preset / "folder.wav");
  // A link without a target is missing too. Where it isn't created the name simply doesn't exist,
  // so the expected list is the same on every platform.
  if (!testing::kWindows) fs::create_symlink("nowhere.wav", card.preset / "dangling.wav");
  // Nine pads give eight missing names, since zeta.wav is played twice. The last name has a null
  // character inside it, so its length of 8 is passed explicitly; without it the string would end
  // at "nul".
  const Preset preset = preset_of({{0, pad_playing("zeta.wav")},
                                   {1, pad_playing("Alpha.wav")},
                                   {2, pad_playing("/")},
                                   {3, pad_playing("folder.wav")},
                                   {4, pad_playing("zeta.wav")},
                                   {5, pad_playing("/card.wav")},
                                   {6, pad_playing("dangling.wav")},
                                   {7, pad_playing("1.wav")},
                                   {8, pad_playing(std::string("nul\0.wav", 8))}});
  const Result<SampleCopies> copies = copy_samples(preset, on_card(card.preset), card.project, "Kit.als", card.written);
  ASSERT_TRUE(copies.has_value()) << copies.error();
  // Byte order puts "/" (0x2F) before "1" (0x31), capitals before small letters, and so
  // "Alpha.wav" before "dangling.wav". The pads list the names in a different order, so pad order
  // would fail here.
  EXPECT_EQ(copies->missing_samples, (std::vector<std::string>{"/", "/card.wav", "1.wav", "Alpha.wav", "dangling.wav",
                                                               "folder.wav", std::string("nul\0.wav", 8), "zeta.wav"}));
  EXPECT_TRUE(copies->copied.empty());
}

// A preset folder that is not inside a Presets folder (downloaded on its own) is its own card: a
// name with a leading "/" starts there, and a name leading above it, or a link leading out of it,
// is missing with a note saying why, its file unread.
TEST(CopySamples, APresetOutsideAPresetsFolderIsItsOwnCard) {
  testing::TempDir home;
  // Built by hand instead of with Card, because Card puts its preset below a Presets folder, and
  // the lack of one is the point here.
  const fs::path preset = home / "Downloads/Kit";
  const fs::path project = home / "Kit Project";
  write_file(preset / "preset.xml", "<document/>");
  write_file(preset / "Samples/Kick.wav", "kick");
  write_file(home / ".ssh/id_ed25519", "private key");
  write_file(home / "Downloads/Snare.wav", "snare");
  fs::create_directories(project);
  if (!testing::kWindows) fs::create_directory_symlink(home / ".ssh", preset / "keys");
  // Only the first name stays inside the preset folder and exists there. "/.ssh/id_ed25519" also
  // stays inside, as its "/" means the preset folder, but no such file is there. The other three
  // lead out: two by climbing with "..", one through the linked folder.
  std::initializer_list<std::pair<const PadIndex, Pad>> pads = {{0, pad_playing("/Samples/Kick.wav")},
                                                                {1, pad_playing("/.ssh/id_ed25519")},
                                                                {2, pad_playing("../Snare.wav")},
                                                                {3, pad_playing("/../.ssh/id_ed25519")},
                                                                {4, pad_playing("keys/id_ed25519")}};
  WrittenFiles written;
  const Result<SampleCopies> copies = copy_samples(preset_of(pads), on_card(preset), project, "Kit.als", written);
  ASSERT_TRUE(copies.has_value()) << copies.error();
  EXPECT_EQ(copies->copied, (CopiedSamples{{"/Samples/Kick.wav", project / "Samples/Kick.wav"}}));
  // In byte order "." (0x2E) comes before "/" (0x2F), which puts "../Snare.wav" first; for the
  // same reason "/../" comes before "/.ssh".
  EXPECT_EQ(copies->missing_samples,
            (std::vector<std::string>{"../Snare.wav", "/../.ssh/id_ed25519", "/.ssh/id_ed25519", "keys/id_ed25519"}));
  std::vector<std::string> notes;
  for (const ConversionNote& note : copies->notes) notes.push_back(note_line(note));
  // There are fewer notes than missing names: "/.ssh/id_ed25519" is an ordinary absent file and
  // gets none. The link's note is expected only where the link was created, since otherwise that
  // name is merely absent as well.
  std::vector<std::string> expected_notes = {"missing sample ../Snare.wav: leads outside the card",
                                             "missing sample /../.ssh/id_ed25519: leads outside the card"};
  if (!testing::kWindows) expected_notes.push_back("missing sample keys/id_ed25519: leads outside the card");
  EXPECT_EQ(notes, expected_notes);
  EXPECT_FALSE(fs::exists(project / ".ssh")) << "nothing of the home folder copied";
  EXPECT_FALSE(fs::exists(project / "Snare.wav"));
}

TEST(CopySamples, CopiesZonesInsteadOfTheMultisamplePadsOwnSample) {
  Card card;
  write_file(card.preset / "own.wav", "own");
  write_file(card.preset / "z1.wav", "z1");
  Pad multi = pad_playing("own.wav");
  // z1.wav is named by two zones and again by pad 1, but must appear once in the result. z2.wav is
  // never written, so a missing zone is reported like any missing sample.
  multi.assets = {Asset{"z1.wav", {}}, Asset{"z2.wav", {}}, Asset{"z1.wav", {}}};
  const Result<SampleCopies> copies = copy_samples(preset_of({{0, multi}, {1, pad_playing("z1.wav")}}),
                                                   on_card(card.preset), card.project, "Kit.als", card.written);
  ASSERT_TRUE(copies.has_value()) << copies.error();
  EXPECT_EQ(copies->copied, (CopiedSamples{{"z1.wav", card.project / "z1.wav"}}));
  EXPECT_EQ(copies->missing_samples, (std::vector<std::string>{"z2.wav"}));
  // own.wav does exist in the preset folder, so its absence here shows that it was passed over and
  // not just unavailable.
  EXPECT_FALSE(fs::exists(card.project / "own.wav"));
}

TEST(CopySamples, CopiesTheTargetOfALinkWithItsPermissionBits) {
  if (testing::kWindows) GTEST_SKIP() << testing::kNoLinksOnWindows;
  Card card;
  write_file(card.root / "elsewhere/real.wav", "real content");
  // 0640 differs from the 0644 that new files commonly get, so finding it on the copy shows that
  // the bits were taken from the link's target.
  fs::permissions(card.root / "elsewhere/real.wav", fs::perms(0640));
  // The target lies outside the preset folder but inside the card, so the link may be followed.
  fs::create_symlink(card.root / "elsewhere/real.wav", card.preset / "link.wav");
  const Result<SampleCopies> copies = copy_samples(preset_of({{0, pad_playing("link.wav")}}), on_card(card.preset),
                                                   card.project, "Kit.als", card.written);
  ASSERT_TRUE(copies.has_value()) << copies.error();
  const fs::path copy = card.project / "link.wav";
  EXPECT_FALSE(fs::is_symlink(copy));
  EXPECT_EQ(read_file(copy), "real content");
  EXPECT_EQ(fs::status(copy).permissions(), fs::perms(0640));
}

TEST(CopySamples, ReplacesEarlierCopiesEvenReadOnlyOnes) {
  Card card;
  write_file(card.preset / "a.wav", "first");
  // On POSIX systems the first copy takes over this read-only mode, so the second call has to
  // replace a file that can't be opened for writing.
  fs::permissions(card.preset / "a.wav", fs::perms(0444));
  const Preset preset = preset_of({{0, pad_playing("a.wav")}});
  ASSERT_TRUE(copy_samples(preset, on_card(card.preset), card.project, "Kit.als", card.written).has_value());
  // Write access has to come back before write_file can change the source. It also gives the
  // replacement a new mode, 0644, to be checked below.
  fs::permissions(card.preset / "a.wav", fs::perms(0644));
  write_file(card.preset / "a.wav", "second, longer");
  const Result<SampleCopies> again = copy_samples(preset, on_card(card.preset), card.project, "Kit.als", card.written);
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_EQ(read_file(card.project / "a.wav"), "second, longer");
  // Windows keeps only a read-only flag, which copies never take: they stay replaceable.
  EXPECT_EQ(fs::status(card.project / "a.wav").permissions(), fs::perms(testing::kWindows ? 0666 : 0644));
  for (const auto& entry : fs::directory_iterator(card.project))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".tessel")) << "temporary file left behind";
}

TEST(CopySamples, LeavesSamplesIntactWhenProjectIsThePresetFolderOrCardRoot) {
  Card card;
  write_file(card.preset / "Kick.wav", "kick");
  write_file(card.preset / "sub/Hat.wav", "hat");
  write_file(card.root / "Samples/Snare.wav", "snare");
  // In both project folders some names have their own source as destination. With the preset
  // folder as project this holds for Kick.wav and the sub/Hat.wav name; with the card root it
  // holds for the two names that start with "/". Copying such a file over itself must not empty
  // it.
  const Preset preset = preset_of({{0, pad_playing("Kick.wav")},
                                   {1, pad_playing("sub/../sub/Hat.wav")},
                                   {2, pad_playing("/Samples/Snare.wav")},
                                   {3, pad_playing("/Presets/Kit/Kick.wav")}});
  for (const fs::path& project : {card.preset, card.root}) {
    SCOPED_TRACE(path_text(project));
    const Result<SampleCopies> copies = copy_samples(preset, on_card(card.preset), project, "Kit.als", card.written);
    ASSERT_TRUE(copies.has_value()) << copies.error();
    // A sample that is already at its destination still gets an entry, so the result has all four
    // names in either folder.
    EXPECT_EQ(copies->copied.size(), 4u);
    EXPECT_EQ(read_file(card.preset / "Kick.wav"), "kick");
    EXPECT_EQ(read_file(card.preset / "sub/Hat.wav"), "hat");
    EXPECT_EQ(read_file(card.root / "Samples/Snare.wav"), "snare");
  }
  EXPECT_EQ(read_file(card.preset / "Samples/Snare.wav"), "snare") << "card sample copied into the preset folder";
  EXPECT_EQ(read_file(card.root / "Kick.wav"), "kick") << "preset sample copied to the card root";
}

TEST(CopySamples, NeverReplacesAnotherSampleOfThePreset) {
  Card card;
  write_file(card.preset / "x.wav", "preset's own");
  write_file(card.root / "x.wav", "card's");
  // With the preset folder as the project, both names lead to x.wav inside it, but from two
  // different files. That is an error, unlike two spellings of one file, because one pad would end
  // up playing the wrong sample.
  const Preset preset = preset_of({{0, pad_playing("x.wav")}, {1, pad_playing("/x.wav")}});
  const Result<SampleCopies> copies = copy_samples(preset, on_card(card.preset), card.preset, "Kit.als", card.written);
  EXPECT_EQ(testing::error_of(copies), "copying x.wav: x.wav: is also the copy of /x.wav, a different file");
  EXPECT_EQ(read_file(card.preset / "x.wav"), "preset's own");

  // Here the clash is not with a sample: the copy of the card's preset.xml would land on the
  // preset's own preset.xml.
  const Preset over_preset_file = preset_of({{0, pad_playing("/preset.xml")}});
  write_file(card.root / "preset.xml", "card's file");
  EXPECT_EQ(
      testing::error_of(copy_samples(over_preset_file, on_card(card.preset), card.preset, "Kit.als", card.written)),
      "copying /preset.xml: " + path_text(card.preset / "preset.xml") +
          ": is a file this preset reads; it is not replaced");
  EXPECT_EQ(read_file(card.preset / "preset.xml"), "<document/>");
}

TEST(CopySamples, NeverWritesThroughLinksInsideTheProjectFolder) {
  if (testing::kWindows) GTEST_SKIP() << testing::kNoLinksOnWindows;
  Card card;
  write_file(card.preset / "Drums/Kick.wav", "kick");
  write_file(card.preset / "Snare.wav", "snare");
  write_file(card.root / "outside/Snare.wav", "outside");
  fs::create_directories(card.root / "outside/Drums");
  // Two links cover two places in a destination path: a folder on the way to the file, and the
  // file itself.
  fs::create_directory_symlink(card.root / "outside/Drums", card.project / "Drums");
  fs::create_symlink(card.root / "outside/Snare.wav", card.project / "Snare.wav");

  const Result<SampleCopies> into_linked_folder = copy_samples(
      preset_of({{0, pad_playing("Drums/Kick.wav")}}), on_card(card.preset), card.project, "Kit.als", card.written);
  // Linux reports the refused link as "not a directory", macOS as a loop.
  const std::string linked = "copying Drums/Kick.wav: " + path_text(card.project / "Drums") + ": ";
  EXPECT_TRUE(testing::error_of(into_linked_folder) == linked + system_error_text(ENOTDIR) ||
              testing::error_of(into_linked_folder) == linked + system_error_text(ELOOP))
      << testing::error_of(into_linked_folder);
  EXPECT_FALSE(fs::exists(card.root / "outside/Drums/Kick.wav"));

  // A link the user put there is theirs: neither followed nor replaced.
  const Result<SampleCopies> over_link = copy_samples(preset_of({{0, pad_playing("Snare.wav")}}), on_card(card.preset),
                                                      card.project, "Kit.als", card.written);
  // The link is refused with the same message as any other entry that the record doesn't list, and
  // the checks below make sure that neither the link nor its target has changed.
  EXPECT_EQ(testing::error_of(over_link), "copying Snare.wav: " + not_written_by_us(card.project / "Snare.wav"));
  EXPECT_TRUE(fs::is_symlink(card.project / "Snare.wav"));
  EXPECT_EQ(read_file(card.root / "outside/Snare.wav"), "outside");
}

TEST(CopySamples, ReportsFailures) {
  Card card;
  write_file(card.preset / "sub/a.wav", "a");
  write_file(card.project / "sub", "a file where a folder is needed");
  // The platforms notice the file in the way at different points, so the expected text differs in
  // its path as well as its code: Windows names the folder "sub", the others name the file below
  // it.
  EXPECT_EQ(
      testing::error_of(copy_samples(preset_of({{0, pad_playing("sub/a.wav")}}), on_card(card.preset), card.project,
                                     "Kit.als", card.written)),
      "copying sub/a.wav: " + (testing::kWindows ? testing::os_error(card.project / "sub", 0, 267)  // ERROR_DIRECTORY
                                                 : testing::os_error(card.project / "sub/a.wav", ENOTDIR, 0)));

  write_file(card.preset / "b.wav", "b");
  // A folder takes the place of the copy, and it has something in it, so it is refused like a file
  // the record doesn't know.
  fs::create_directories(card.project / "b.wav/inside");
  EXPECT_EQ(testing::error_of(copy_samples(preset_of({{0, pad_playing("b.wav")}}), on_card(card.preset), card.project,
                                           "Kit.als", card.written)),
            "copying b.wav: " + not_written_by_us(card.project / "b.wav"));
}

TEST(CopySamples, ReportsAnUnreadableSampleWithItsName) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no permission bits that could make a file unreadable";
#else
  // Root can read a file whatever its mode, so the expected error would not occur.
  if (::geteuid() == 0) GTEST_SKIP() << "permission checks do not apply to root";
#endif
  Card card;
  write_file(card.preset / "locked.wav", "x");
  fs::permissions(card.preset / "locked.wav", fs::perms::none);
  // A sample that exists but can't be read ends the call with an error; it is not added to the
  // missing samples, as an absent one would be.
  EXPECT_EQ(testing::error_of(copy_samples(preset_of({{0, pad_playing("locked.wav")}}), on_card(card.preset),
                                           card.project, "Kit.als", card.written)),
            "copying locked.wav: " + path_text(card.preset / "locked.wav") + ": Permission denied (os error 13)");
}

// The bytes copied, told before the first copy and after each, out of the bytes of the copies to
// make: the samples already in place count for nothing.
TEST(CopySamples, ReportsTheBytesCopiedAfterEachFile) {
  Card card;
  write_file(card.preset / "a.wav", "12345");
  write_file(card.preset / "b.wav", "123");
  const Preset preset = preset_of({{0, pad_playing("a.wav")}, {1, pad_playing("b.wav")}, {2, pad_playing("gone.wav")}});
  using Reports = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
  struct Step {
    const char* label;
    std::string b_content;  // written to b.wav before the step
    Reports reports;
  };
  // The first step copies 5 + 3 = 8 bytes, and gone.wav adds nothing to the total. In the last
  // step a.wav is already in place, so only the 6 bytes of the changed b.wav count. With nothing
  // to copy there is no report at all, not even one of 0 out of 0.
  const Step steps[] = {
      {"first", "123", {{0, 8}, {5, 8}, {8, 8}}},
      {"all in place", "123", {}},
      {"one changed", "123456", {{0, 6}, {6, 6}}},
  };
  // The steps build on each other through the one card and its record, so their order must not
  // change.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    // Rewrites b.wav only when its content differs, so the step that expects no copying finds the
    // source untouched.
    if (read_file(card.preset / "b.wav") != step.b_content) write_file(card.preset / "b.wav", step.b_content);
    Reports reports;
    const Result<SampleCopies> copies =
        copy_samples(preset, on_card(card.preset), card.project, "Kit.als", card.written, {},
                     [&](std::uint64_t copied, std::uint64_t total) { reports.emplace_back(copied, total); });
    ASSERT_TRUE(copies.has_value()) << copies.error();
    EXPECT_EQ(reports, step.reports);
  }
}

}  // namespace
}  // namespace tessel
