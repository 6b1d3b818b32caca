// tesselconv run as a hostile card and a careless user would run it: it never replaces a file it
// did not write, copies only what a sample really is, measures and writes in bounded time, writes
// only well-formed sets and only whole ones, cleans up after interruptions and reports every
// failure, naming the file.
#ifdef _WIN32
#include <gtest/gtest.h>

// These cases drive the converter through POSIX: signals, resource limits, FIFOs, /proc,
// /dev/full and symbolic links. The Windows build runs the other suites.
TEST(Safety, RunsOnPosixOnly) {
  GTEST_SKIP() << "signals, resource limits, FIFOs, /proc, /dev/full and symbolic links are POSIX only";
}
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "support/files.h"
#include "support/gzip.h"
#include "support/preset_folder.h"
#include "support/process.h"
#include "support/wav.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::preset_xml;
using testing::Process;
using testing::ProcessOptions;
using testing::ProcessRun;
using testing::read_file;
using testing::run_tesselconv;
using testing::sample_cell;
using testing::temporaries_below;
using testing::write_file;

constexpr std::string_view kNotOurs =
    ": exists and was not written by tesselconv; move it away or choose another output folder";

// Returns the multisample zone cell of pad A1 playing `filename`.
std::string zone_cell(std::string_view filename) {
  return "<cell type=\"asset\" filename=\"" + std::string(filename) +
         "\"><params asssrcrow=\"0\" asssrccol=\"0\" keyrangebottom=\"0\" keyrangetop=\"127\"/></cell>";
}

std::string song_cell(int tempo) {
  return "<cell type=\"song\"><params globtempo=\"" + std::to_string(tempo) + "\"/></cell>";
}

// Returns the first code point of `text` that XML 1.0 does not allow (or that is not UTF-8), as
// a description, or the empty text. Written apart from the converter's own check on purpose.
std::string forbidden_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    std::size_t length = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return "bad UTF-8 at byte " + std::to_string(i);
    std::uint32_t code = length == 1 ? b0 : b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return "bad UTF-8 at byte " + std::to_string(i);
      code = code << 6 | (byte(i + k) & 0x3F);
    }
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    if (!allowed) return "character U+" + std::to_string(code) + " at byte " + std::to_string(i);
    i += length;
  }
  return {};
}

// Returns what makes the set file at `path` not a well-formed XML document, or the empty text.
std::string set_problem(const fs::path& path) {
  const auto xml = testing::gzip_decompress(read_file(path));
  if (!xml) return "not gzip: " + xml.error();
  if (std::string bad = forbidden_character(*xml); !bad.empty()) return bad;
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(xml->data(), xml->size());
  return parsed ? std::string() : std::string(parsed.description());
}

// Makes `path` a sparse file of `size` bytes that begins with `head`.
void write_sparse(const fs::path& path, std::string_view head, std::uint64_t size) {
  write_file(path, head);
  fs::resize_file(path, size);
}

// --- 1. Never replace a file the converter did not create ---

TEST(Safety, NeverReplacesAFileItDidNotWrite) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;  // below the card root
    std::string cells;                                       // of Presets/Kit
    const char* output;                                      // below the card root
    const char* theirs;                                      // the file in the way
  };
  const Case cases[] = {
      {"output is the preset folder, a card sample lands on the preset's own file",
       {{"Samples/hat.wav", "card hat"}, {"Presets/Kit/Samples/hat.wav", "kit's own hat"}, {"Presets/Kit/a.wav", "a"}},
       sample_cell(0, 0, "./a.wav") + sample_cell(0, 1, "/Samples/hat.wav"),
       "Presets/Kit",
       "Presets/Kit/Samples/hat.wav"},
      {"output is another preset's folder",
       {{"Presets/Kit/kick.wav", "kit kick"},
        {"Presets/Kit/new.wav", "new"},
        {"Presets/Kit2/kick.wav", "kit2 kick"},
        {"Presets/Kit2/preset.xml", "<document/>"}},
       sample_cell(0, 0, "./new.wav") + sample_cell(0, 1, "./kick.wav"),
       "Presets/Kit2",
       "Presets/Kit2/kick.wav"},
      {"a sample named like the other preset's preset.xml",
       {{"Presets/Kit2/preset.xml", "<document/>"}},
       sample_cell(0, 0, "./preset.xml"),
       "Presets/Kit2",
       "Presets/Kit2/preset.xml"},
      {"output is the card root, the preset's sample lands on the card's shared one",
       {{"Samples/hat.wav", "card hat"}, {"Presets/Kit/Samples/hat.wav", "kit's own hat"}},
       sample_cell(0, 0, "./Samples/hat.wav"),
       ".",
       "Samples/hat.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir card;
    for (const auto& [path, content] : c.files) write_file(card / path, content);
    write_file(card / "Presets/Kit/preset.xml", preset_xml(c.cells));
    const std::string before = read_file(card / c.theirs);
    const ProcessRun run = run_tesselconv(card.path(), {"Presets/Kit", c.output});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find((card.path() / c.theirs).lexically_normal().string() + std::string(kNotOurs)),
              std::string::npos)
        << run.err;
    EXPECT_EQ(read_file(card / c.theirs), before);
    EXPECT_FALSE(fs::exists(card / c.output / "Kit.als")) << "nothing is written once a file is in the way";
    EXPECT_FALSE(c.output != std::string("Presets/Kit") && fs::exists(card / c.output / "new.wav"))
        << "no sample is copied before the check";
  }
}

TEST(Safety, ReplacesWhatItWroteAndAcceptsIdenticalFiles) {
  testing::TempDir card;
  write_file(card / "Kit/kick.wav", testing::tiny_wav(4));
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav")));
  write_file(card / "out/kick.wav", testing::tiny_wav(4));  // the user's, but the very bytes
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "out"}).status, 0);
  write_file(card / "Kit/kick.wav", testing::tiny_wav(9));
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav") + song_cell(90)));
  EXPECT_EQ(read_file(card / "out/kick.wav"), testing::tiny_wav(4)) << "the identical file was left as it was";
  // The identical file is still the user's: a different sample may not replace it.
  EXPECT_EQ(run_tesselconv(card.path(), {"Kit", "out"}).status, 1);
  fs::remove(card / "out/kick.wav");
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "out"}).status, 0);
  write_file(card / "Kit/kick.wav", testing::tiny_wav(12));
  const ProcessRun again = run_tesselconv(card.path(), {"Kit", "out"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_file(card / "out/kick.wav"), testing::tiny_wav(12));
}

// Returns the inode number and modification time of `path`, which change when it is replaced.
std::pair<ino_t, std::int64_t> identity(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {0, 0};
#ifdef __APPLE__
  const struct timespec& modified = status.st_mtimespec;
#else
  const struct timespec& modified = status.st_mtim;
#endif
  return {status.st_ino, std::int64_t(modified.tv_sec) * 1'000'000'000 + modified.tv_nsec};
}

TEST(Safety, RecognisesItsOwnProjectWhereverItWasCopied) {
  testing::TempDir card;
  write_file(card / "Kit/kick.wav", testing::tiny_wav(4));
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav")));
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "out"}).status, 0);

  // Converting an unchanged preset again leaves every file as it is: nothing is copied or written.
  const auto kick = identity(card / "out/kick.wav"), set = identity(card / "out/Kit.als");
  const auto record = identity(card / "out/Ableton Project Info/tessel-files.txt");
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "out"}).status, 0);
  EXPECT_EQ(identity(card / "out/kick.wav"), kick);
  EXPECT_EQ(identity(card / "out/Kit.als"), set);
  EXPECT_EQ(identity(card / "out/Ableton Project Info/tessel-files.txt"), record);

  // A project restored from a backup has new inode numbers; its files are still the converter's.
  ASSERT_EQ(std::system(("cp -a '" + (card / "out").string() + "' '" + (card / "restored").string() + "'").c_str()), 0);
  const ProcessRun restored = run_tesselconv(card.path(), {"Kit", "restored"});
  EXPECT_EQ(restored.status, 0) << restored.err;
  // Copied without its times, the set is recognised by its content.
  ASSERT_EQ(std::system(("cp -r '" + (card / "out").string() + "' '" + (card / "copied").string() + "'").c_str()), 0);
  const ProcessRun copied = run_tesselconv(card.path(), {"Kit", "copied"});
  EXPECT_EQ(copied.status, 0) << copied.err;

  // A set the system left empty after a crash (it is replaced without waiting for the disk).
  fs::resize_file(card / "restored/Kit.als", 0);
  const ProcessRun emptied = run_tesselconv(card.path(), {"Kit", "restored"});
  EXPECT_EQ(emptied.status, 0) << emptied.err;
  EXPECT_EQ(set_problem(card / "restored/Kit.als"), "");

  // A changed source is copied again; a copy the user changed is theirs.
  write_file(card / "Kit/kick.wav", testing::tiny_wav(6));
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "restored"}).status, 0);
  EXPECT_EQ(read_file(card / "restored/kick.wav"), testing::tiny_wav(6));
  write_file(card / "restored/kick.wav", testing::tiny_wav(6) + "edited");
  write_file(card / "Kit/kick.wav", testing::tiny_wav(7));
  const ProcessRun edited = run_tesselconv(card.path(), {"Kit", "restored"});
  EXPECT_EQ(edited.status, 1);
  EXPECT_EQ(edited.err, "copying kick.wav: " + (card / "restored/kick.wav").string() + std::string(kNotOurs) + "\n");
}

TEST(Safety, ASecondConversionIntoAProjectWaitsForTheFirst) {
  testing::TempDir card;
  write_file(card / "Kit/kick.wav", testing::tiny_wav());
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav")));
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "out"}).status, 0);
  // This process holds the lock as a conversion that never ends would.
  const int lock = ::open((card / "out/Ableton Project Info/tessel-lock").c_str(), O_RDWR);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const ProcessRun waited = run_tesselconv(card.path(), {"Kit", "out"});
  ::close(lock);
  EXPECT_EQ(waited.status, 1);
  EXPECT_EQ(waited.err,
            (card / "out").string() +
                ": another conversion is writing into this project folder; try again when it has finished\n");
}

TEST(Safety, SamplesNamedLikeTheProjectsOwnFilesFailBeforeAnythingIsCopied) {
  struct Case {
    const char* sample;  // in the preset folder, played by pad A2
    const char* error;   // after "copying {sample without ./}: OUT/{destination}: "
    const char* destination;
  };
  const Case cases[] = {
      {"./Kit.als", "is the project's set file", "Kit.als"},
      {"./KIT.als", "is the project's set file", "KIT.als"},
      {"./Ableton Project Info/tessel-files.txt", "is in Ableton Project Info, which holds the project's own files",
       "Ableton Project Info/tessel-files.txt"},
      {"./ableton project info", "is in Ableton Project Info, which holds the project's own files",
       "ableton project info"},
      {"./Sub/.tessel-copy-1-0", "has the name of a temporary file of tesselconv", "Sub/.tessel-copy-1-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    testing::TempDir card;
    write_file(card / "Kit/a.wav", testing::tiny_wav());
    write_file(card / "Kit" / c.sample, testing::tiny_wav(5));
    write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./a.wav") + sample_cell(0, 1, c.sample)));
    const ProcessRun run = run_tesselconv(card.path(), {"Kit", "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "copying " + std::string(c.sample).substr(2) + ": " + (card / "out" / c.destination).string() +
                           ": " + c.error + "\n");
    EXPECT_FALSE(fs::exists(card / "out/a.wav")) << "nothing is copied";
  }
}

TEST(Safety, SamplesComeOnlyFromTheCard) {
  testing::TempDir host;
  const fs::path card = host / "card";
  write_file(host / "secret.wav", testing::tiny_wav(3));
  write_file(card / "Presets/Shared/Kick.wav", testing::tiny_wav(4));
  write_file(card / "Presets/Kit/own.wav", testing::tiny_wav(5));
  fs::create_symlink(host / "secret.wav", card / "Presets/Kit/link.wav");
  write_file(card / "Presets/Kit/preset.xml",
             preset_xml(sample_cell(0, 0, "./../../../../../../../../../etc/passwd") +
                        sample_cell(0, 1, "./../Shared/Kick.wav") + sample_cell(0, 2, "./link.wav") +
                        sample_cell(0, 3, "/../secret.wav") + sample_cell(1, 0, "./own.wav")));
  const ProcessRun run = run_tesselconv(card, {"Presets/Kit", "out"});
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("missing samples: ../../../../../../../../../etc/passwd, /../secret.wav, link.wav\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(read_file(card / "out/Shared/Kick.wav"), testing::tiny_wav(4))
      << "a folder beside the preset is on the card";
  EXPECT_EQ(read_file(card / "out/own.wav"), testing::tiny_wav(5));
  EXPECT_FALSE(fs::exists(card / "out/etc/passwd"));
  EXPECT_FALSE(fs::exists(card / "out/link.wav"));
  EXPECT_FALSE(fs::exists(card / "out/secret.wav"));
}

// A preset downloaded on its own is its own card: no name of it reaches the user's other files,
// in either mode, and a name that tries says so.
TEST(Safety, ADownloadedPresetReadsNothingOfTheHomeFolder) {
  testing::TempDir home;
  write_file(home / ".ssh/id_ed25519", "PRIVATE KEY");
  write_file(home / "Downloads/Kit/kick.wav", testing::tiny_wav(4));
  write_file(home / "Downloads/Kit/preset.xml",
             preset_xml(sample_cell(0, 0, "./kick.wav") + sample_cell(0, 1, "/.ssh/id_ed25519") +
                        sample_cell(0, 2, "./../../.ssh/id_ed25519")));
  const ProcessRun single = run_tesselconv(home / "Downloads", {"Kit"});
  EXPECT_EQ(single.status, 0) << single.err;
  EXPECT_NE(single.out.find("  missing samples: ../../.ssh/id_ed25519, /.ssh/id_ed25519\n"), std::string::npos)
      << single.out;
  EXPECT_NE(single.out.find("  missing sample ../../.ssh/id_ed25519: leads outside the card\n"), std::string::npos)
      << single.out;
  EXPECT_EQ(read_file(home / "Downloads/Kit Project/kick.wav"), testing::tiny_wav(4));
  EXPECT_FALSE(fs::exists(home / "Downloads/Kit Project/.ssh"));

  const ProcessRun app = run_tesselconv(home.path(), {"--app", "out", "Downloads/Kit"});
  EXPECT_EQ(app.status, 0) << app.err;
  EXPECT_NE(app.out.find(R"("missing_files":["../../.ssh/id_ed25519","/.ssh/id_ed25519"])"), std::string::npos)
      << app.out;
  EXPECT_NE(app.out.find("missing sample ../../.ssh/id_ed25519: leads outside the card"), std::string::npos) << app.out;
  EXPECT_FALSE(fs::exists(home / "out/Kit Project/.ssh"));
}

// A sample's folder swapped for a link off the card after the run looked at the sample and before
// it copies it (the test build pauses at the step that makes the copy's folder): the copy is
// read from the card or not at all, so the run fails and nothing from outside reaches the project.
TEST(Safety, ASampleFolderSwappedForALinkDuringTheRunIsNotFollowed) {
  testing::TempDir dir;
  const fs::path card = dir / "card";
  write_file(card / "Presets/Kit/S/Kick.wav", testing::tiny_wav(4));
  write_file(card / "Presets/Kit/preset.xml", preset_xml(sample_cell(0, 0, "./S/Kick.wav")));
  write_file(dir / "outside/S/Kick.wav", testing::tiny_wav(9));
  const fs::path log = dir / "steps";
  const ProcessOptions faults{.cwd = card, .program = fs::path(TESSELCONV_FAULTS_PATH)};
  testing::set_environment("TESSEL_FAULT_LOG", log.string());
  ASSERT_EQ(Process({"Presets/Kit", "out"}, faults).wait().status, 0);
  // The step that makes out/S, the copy's folder: after the plan, before the sample is opened again.
  std::string step;
  std::istringstream steps(read_file(log));
  for (std::string line; std::getline(steps, line);)
    if (line.ends_with(" create-folder " + (card / "out/S").string())) step = line.substr(0, line.find(' '));
  ASSERT_FALSE(step.empty()) << read_file(log);
  fs::remove_all(card / "out");
  fs::remove(log);

  testing::set_environment("TESSEL_FAULT_STEP", step);
  testing::set_environment("TESSEL_FAULT_KIND", "pause");
  Process paused({"Presets/Kit", "out"}, faults);
  const auto reached = [&] { return ("\n" + read_file(log)).find("\n" + step + " ") != std::string::npos; };
  for (int i = 0; i < 200 && !reached(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool in_pause = reached();
  if (in_pause) {
    fs::rename(card / "Presets/Kit/S", card / "Presets/Kit/S before");
    fs::create_directory_symlink(dir / "outside/S", card / "Presets/Kit/S");
  }
  const ProcessRun swapped = paused.wait();
  for (const char* name : {"TESSEL_FAULT_LOG", "TESSEL_FAULT_STEP", "TESSEL_FAULT_KIND"})
    testing::set_environment(name, "");
  ASSERT_TRUE(in_pause) << "the run never reached step " << step;
  EXPECT_EQ(swapped.status, 1);
  EXPECT_EQ(swapped.err, "copying S/Kick.wav: leads outside the card\n");
  EXPECT_FALSE(fs::exists(card / "out/S/Kick.wav"));
}

// Two presets of one folder name on one card, Presets/Kit and Archive/Kit, are two origins: the
// second converted into the first's project says whose project it replaces. On a card with a
// volume name (mounted, in a mount namespace of the test's own, as /media/CARD and again as
// /media/u/CARD) a preset is one origin wherever the card is mounted.
TEST(Safety, TwoPresetsOfOneNameOnOneCardAreTwoOrigins) {
  testing::TempDir dir;
  for (const char* kit : {"card/Presets/Kit", "card/Archive/Kit"}) {
    write_file(dir / kit / "kick.wav", testing::tiny_wav(4));
    write_file(dir / kit / "preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav")));
  }
  ASSERT_EQ(run_tesselconv(dir.path(), {"card/Presets/Kit", "P"}).status, 0);
  const ProcessRun archive = run_tesselconv(dir.path(), {"card/Archive/Kit", "P"});
  EXPECT_EQ(archive.status, 0) << archive.err;
  EXPECT_NE(archive.out.find("  replaces the project converted from " + (dir / "card/Presets/Kit").string() + " on "),
            std::string::npos)
      << archive.out;

  if (::geteuid() != 0 || !fs::exists("/usr/bin/unshare") || !fs::is_directory("/media"))
    GTEST_SKIP() << "needs root, unshare and /media to mount the card as a named volume";
  const std::string card = (dir / "card").string(), converter = TESSELCONV_PATH;
  const std::string script =
      "set -e; mount -t tmpfs tessel /media; mkdir -p /media/CARD /media/u/CARD; "
      "mount --bind '" +
      card + "' /media/CARD; mount --bind '" + card +
      "' /media/u/CARD; "
      "'" +
      converter +
      "' /media/CARD/Presets/Kit V; echo '#'; "
      "'" +
      converter +
      "' /media/u/CARD/Presets/Kit V; echo '#'; "
      "'" +
      converter + "' /media/u/CARD/Archive/Kit V";
  const ProcessRun mounted =
      Process({"--mount", "sh", "-c", script}, {.cwd = dir.path(), .program = "/usr/bin/unshare"}).wait();
  ASSERT_EQ(mounted.status, 0) << mounted.err << mounted.out;
  std::vector<std::string> runs(1);
  std::istringstream lines(mounted.out);
  for (std::string line; std::getline(lines, line);) {
    if (line == "#") {
      runs.emplace_back();
    } else if (line.find("replaces the project") != std::string::npos) {
      runs.back() += line;
    }
  }
  ASSERT_EQ(runs.size(), 3u) << mounted.out;
  EXPECT_EQ(runs[0], "") << "a first conversion";
  EXPECT_EQ(runs[1], "") << "the card mounted elsewhere is the same card";
  // The record keeps the origin of the first conversion, as the card was mounted then.
  EXPECT_TRUE(runs[2].starts_with("  replaces the project converted from /media/CARD/Presets/Kit on ")) << runs[2];
}

// --- 2. Copies are bounded by what the source really is ---

TEST(Safety, CopiesOnlyRegularFilesOfRealFileSystemsUpToTheirSize) {
  testing::TempDir card;
  fs::create_directories(card / "Kit");
  fs::create_symlink("/proc/self/pagemap", card / "Kit/pagemap.wav");
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./pagemap.wav")));
  // A link off the card names no sample of it: reported missing, never opened.
  const ProcessRun proc = run_tesselconv(card.path(), {"Kit", "out"});
  EXPECT_EQ(proc.status, 0) << proc.err;
  EXPECT_NE(proc.out.find("missing samples: pagemap.wav"), std::string::npos) << proc.out;
  EXPECT_LT(proc.bytes_written, 1u << 20);

  constexpr std::uint64_t kSparseSize = 50u << 20;
  write_sparse(card / "Kit/sparse.wav", testing::tiny_wav(), kSparseSize);
  ::mkfifo((card / "Kit/fifo.wav").c_str(), 0600);
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./sparse.wav") + sample_cell(0, 1, "./fifo.wav")));
  const ProcessRun sparse = run_tesselconv(card.path(), {"Kit", "out"});
  EXPECT_EQ(sparse.status, 0) << sparse.err;
  EXPECT_NE(sparse.out.find("missing samples: fifo.wav"), std::string::npos) << sparse.out;
  struct stat copy {};
  ASSERT_EQ(::stat((card / "out/sparse.wav").c_str(), &copy), 0);
  EXPECT_EQ(std::uint64_t(copy.st_size), kSparseSize);
  EXPECT_LE(std::uint64_t(copy.st_blocks) * 512, kSparseSize + (1u << 20));
}

// --- 3. Measuring a WAV costs a few reads, whatever its chunks ---

TEST(Safety, ConvertsSamplesOfEndlessTinyChunks) {
  testing::TempDir card;
  // An unfinished recording: a RIFF size of 4 GiB and nothing but zeros, read as empty chunks.
  write_sparse(card / "Kit/zeros.wav", "RIFF\xff\xff\xff\xffWAVE", 20u << 20);
  std::string junk = "RIFF\xff\xff\xff\xffWAVE";
  for (int i = 0; i < (1 << 20); ++i) junk += std::string("JUNK\0\0\0\0", 8);
  write_file(card / "Kit/junk.wav", junk);
  write_file(card / "Kit/preset.xml",
             preset_xml(sample_cell(0, 0, "./zeros.wav") + sample_cell(0, 1, "./junk.wav") +
                        "<cell row=\"0\" column=\"2\" layer=\"0\" type=\"sample\" filename=\"./junk.wav\">"
                        "<params cellmode=\"1\"/></cell>"));
  // Measuring takes milliseconds; the limit only turns a walk of millions of chunks into a failure.
  const ProcessRun run = Process({"Kit", "out"}, {.cwd = card.path(), .cpu_seconds_limit = 20}).wait();
  EXPECT_EQ(run.status, 0) << run.err << " signal " << run.signal;
  EXPECT_EQ(set_problem(card / "out/Kit.als"), "");
}

// --- 4. A set reported as written is well-formed XML ---

TEST(Safety, WritesWellFormedSetsWhateverTheNames) {
  struct Case {
    const char* what;
    std::string folder;                  // the preset folder's name
    std::string sample;                  // the sample file's name in it
    std::optional<std::string> project;  // a project name given after "::"
  };
  const Case cases[] = {
      {"control character in the folder name", "K\x01it", "kick.wav", std::nullopt},
      {"control character and U+FFFF in the project name", "Kit", "kick.wav", "Live\x1fKit\xEF\xBF\xBF"},
      {"control character in the sample name", "Kit",
       "ki\x02"
       "ck.wav",
       std::nullopt},
      {"U+FFFE and a broken sequence in the sample name", "Kit",
       "\xEF\xBF\xBE"
       "k\xff.wav",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir card;
    write_file(card / c.folder / c.sample, testing::tiny_wav());
    write_file(card / c.folder / "preset.xml", preset_xml(sample_cell(0, 0, "./" + c.sample)));
    const std::string location = c.folder + (c.project ? "::" + *c.project : "");
    const ProcessRun run = run_tesselconv(card.path(), {"--app", "out", location});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.out.find("\"ok\":true"), std::string::npos) << run.out;
    std::vector<fs::path> sets;
    for (const auto& entry : fs::directory_iterator(card / "out"))
      for (const auto& inner : fs::directory_iterator(entry.path()))
        if (inner.path().extension() == ".als") sets.push_back(inner.path());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(set_problem(sets.front()), "");

    // The set points at the copy by a name the copy really has.
    pugi::xml_document document;
    const std::string xml = testing::gzip_decompress(read_file(sets.front())).value_or("");
    ASSERT_TRUE(document.load_buffer(xml.data(), xml.size()));
    const pugi::xml_node relative = document.select_node("//SampleRef/FileRef/RelativePath").node();
    ASSERT_TRUE(relative);
    EXPECT_TRUE(fs::is_regular_file(sets.front().parent_path() / relative.attribute("Value").value()))
        << relative.attribute("Value").value();
  }
}

// --- 5. Writing the set is atomic; 6. concurrent conversions never corrupt it ---

TEST(Safety, AFailedSetWriteLeavesTheOldSetAndNoTemporary) {
  testing::TempDir card;
  write_file(card / "Kit/kick.wav", testing::tiny_wav());
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav") + song_cell(100)));
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "out"}).status, 0);
  const std::string good = read_file(card / "out/Kit.als");
  ASSERT_GT(good.size(), 4096u);

  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav") + song_cell(130)));
  const ProcessRun full = Process({"Kit", "out"}, {.cwd = card.path(), .file_size_limit = 4096}).wait();
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, (card / "out/Kit.als").string() + ": File too large (os error 27)\n");
  EXPECT_EQ(read_file(card / "out/Kit.als"), good);
  EXPECT_EQ(temporaries_below(card / "out"), std::vector<fs::path>{});

  // A hard link to the set is another name of the old file, which the new set does not touch.
  fs::create_hard_link(card / "out/Kit.als", card / "backup.als");
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "out"}).status, 0);
  EXPECT_EQ(read_file(card / "backup.als"), good);
  EXPECT_NE(read_file(card / "out/Kit.als"), good);
  EXPECT_EQ(set_problem(card / "out/Kit.als"), "");

  // A set name that is a hard link to the user's own file is theirs.
  write_file(card / "mine.als", "my own set");
  fs::create_directories(card / "other");
  fs::create_hard_link(card / "mine.als", card / "other/Kit.als");
  const ProcessRun linked = run_tesselconv(card.path(), {"Kit", "other"});
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(linked.err, (card / "other/Kit.als").string() + std::string(kNotOurs) + "\n");
  EXPECT_EQ(read_file(card / "mine.als"), "my own set");
}

TEST(Safety, ConcurrentConversionsIntoOneFolderNeverReportACorruptSet) {
  testing::TempDir card;
  for (const char* side : {"A", "B"}) {
    write_file(card / side / "Kit" / (std::string(side) + ".wav"), testing::tiny_wav(side[0] == 'A' ? 4 : 9));
    std::string pads;
    for (int pad = 0; pad < 16; ++pad) pads += sample_cell(pad / 4, pad % 4, "./" + std::string(side) + ".wav");
    write_file(card / side / "Kit/preset.xml", preset_xml(pads + song_cell(side[0] == 'A' ? 90 : 140)));
  }
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const fs::path out = card / ("out" + std::to_string(round));
    Process a({"A/Kit", out.string()}, {.cwd = card.path()});
    Process b({"B/Kit", out.string()}, {.cwd = card.path()});
    const ProcessRun ran_a = a.wait(), ran_b = b.wait();
    EXPECT_TRUE(ran_a.status == 0 || ran_b.status == 0) << ran_a.err << ran_b.err;
    for (const ProcessRun& run : {ran_a, ran_b}) EXPECT_TRUE(run.status == 0 || !run.err.empty());
    EXPECT_EQ(set_problem(out / "Kit.als"), "");
    EXPECT_EQ(temporaries_below(out), std::vector<fs::path>{});
  }
}

// --- 7. Interrupted copies leave nothing behind ---

TEST(Safety, RemovesTheTemporaryOnInterruptAndStaleOnesOnTheNextRun) {
  testing::TempDir card;
  write_sparse(card / "Kit/big.wav", testing::tiny_wav(), 256u << 20);
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./big.wav")));
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    const fs::path out = card / ("out" + std::to_string(signal_number));
    Process run({"Kit", out.string()}, {.cwd = card.path()});
    // The sample's copy is the temporary in the project folder itself; the record's, in Ableton
    // Project Info, may come and go before it.
    const auto copying = [&] {
      return std::ranges::any_of(temporaries_below(out), [&](const fs::path& t) { return t.parent_path() == out; });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool started = false;
    while (!(started = copying()) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(started) << "the copy never started";
    ::kill(run.pid(), signal_number);
    EXPECT_EQ(run.wait().signal, signal_number);
    EXPECT_EQ(temporaries_below(out), std::vector<fs::path>{});
  }

  // Under the project's lock every temporary of the converter is one an interrupted conversion
  // left, whether its process has gone or its id now belongs to another running program.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  write_file(card / "Kit/big.wav", testing::tiny_wav());
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./Sub/big.wav")));
  write_file(card / "Kit/Sub/big.wav", testing::tiny_wav());
  const std::string stale = ".tessel-copy-" + std::to_string(gone) + "-0";
  const std::string reused = ".tessel-copy-" + std::to_string(::getpid()) + "-0";
  const std::string users = ".tessel-copy-notes.txt";  // not of the converter's form
  for (const fs::path& folder : {card / "left", card / "left/Sub", card / "left/Ableton Project Info"}) {
    write_file(folder / stale, "left by a killed run");
    write_file(folder / reused, "left by a run before a reboot");
    write_file(folder / users, "the user's");
  }
  ASSERT_EQ(run_tesselconv(card.path(), {"Kit", "left"}).status, 0);
  for (const fs::path& folder : {card / "left", card / "left/Sub", card / "left/Ableton Project Info"}) {
    EXPECT_FALSE(fs::exists(folder / stale)) << folder;
    EXPECT_FALSE(fs::exists(folder / reused)) << folder;
    EXPECT_TRUE(fs::exists(folder / users)) << folder;
  }
}

// --- 8. Many names for one sample, and huge zone lists, stay bounded ---

TEST(Safety, CopiesOneFileOnceWhateverItsSpellings) {
  testing::TempDir card;
  constexpr std::uint64_t kSize = 16u << 20;
  write_file(card / "Kit/big.wav", testing::tiny_wav() + std::string(kSize, '\x01'));
  std::string zones = sample_cell(0, 0, "./big.wav");
  std::string spelling = "./big.wav";
  for (int i = 0; i < 1000; ++i, spelling = "./" + spelling) zones += zone_cell(spelling);
  write_file(card / "Kit/preset.xml", preset_xml(zones));
  const ProcessRun run = run_tesselconv(card.path(), {"Kit", "out"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_LT(run.bytes_written, 2 * kSize) << "copied more than once";
}

TEST(Safety, RefusesHugePresetsBeforeCreatingAnything) {
  struct Case {
    const char* what;
    std::string cells;
    std::string error;
  };
  std::string zones = sample_cell(0, 0, "./a.wav"), pads;
  for (int i = 0; i < 2000; ++i) zones += zone_cell("./a.wav");
  for (int i = 0; i < 65; ++i) pads += sample_cell(i / 4, i % 4, "./a.wav");
  const Case cases[] = {
      {"2000 zones on one pad", zones, "pad A1 has 2000 multisample zones; a Sampler takes at most 1024\n"},
      {"65 pads", pads, "preset.xml has 65 pads; a set takes at most 64\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir card;
    write_file(card / "Kit/a.wav", testing::tiny_wav());
    write_file(card / "Kit/preset.xml", preset_xml(c.cells));
    const ProcessRun run = run_tesselconv(card.path(), {"Kit"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.error);
    EXPECT_FALSE(fs::exists(card / "Kit Project"));
  }
}

// --- 9. A failed write of the output is a failure ---

TEST(Safety, AFailedWriteOfStandardOutputIsAFailure) {
  testing::TempDir card;
  write_file(card / "Kit/kick.wav", testing::tiny_wav());
  write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav")));
  const std::vector<std::string> runs[] = {{"Kit", "single"}, {"--app", "app", "Kit"}, {"--app", "app", "Nothing"}};
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const ProcessRun run = Process(args, {.cwd = card.path(), .stdout_path = "/dev/full"}).wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "tesselconv: cannot write the results to standard output: No space left on device (os error 28)\n");
  }
  // A reader that hangs up: the converter ends with the failure status, not by SIGPIPE.
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[0] + " " + args[1] + " to a closed pipe");
    const ProcessRun run = Process(args, {.cwd = card.path(), .stdout_hung_up = true}).wait();
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tesselconv: cannot write the results to standard output: Broken pipe (os error 32)\n");
  }
}

// --- 11. Errors name their file ---

TEST(Safety, ErrorsNameTheirFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& card)> arrange;
    std::vector<std::string> args;
    std::string error;  // with CARD for the card's path
  };
  const Case cases[] = {
      {"output below a file",
       [](const fs::path& card) { write_file(card / "a-file", ""); },
       {"Kit", "a-file/out"},
       "a-file/out/Ableton Project Info: Not a directory (os error 20)"},
      {"a file where the sample's folder goes",
       [](const fs::path& card) { write_file(card / "out/Sub", ""); },
       {"Kit", "out"},
       "copying Sub/kick.wav: CARD/out/Sub/kick.wav: Not a directory (os error 20)"},
      {"the set's folder is a file",
       [](const fs::path& card) { write_file(card / "out/Kit.als/x", ""); },
       {"Kit", "out"},
       "CARD/out/Kit.als" + std::string(kNotOurs)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir card;
    write_file(card / "Kit/Sub/kick.wav", testing::tiny_wav());
    write_file(card / "Kit/preset.xml", preset_xml(sample_cell(0, 0, "./Sub/kick.wav")));
    c.arrange(card.path());
    const ProcessRun run = run_tesselconv(card.path(), c.args);
    std::string expected = c.error;
    if (expected.starts_with("CARD")) expected.replace(0, 4, card.path().string());
    if (const std::size_t at = expected.find(" CARD"); at != std::string::npos)
      expected.replace(at + 1, 4, card.path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, expected + "\n");
  }
}

// A card whose Presets folder this user may not list is no empty card: in both modes the
// system's reason names the folder. Run as an unprivileged user (nobody) through setpriv.
TEST(Safety, AnUnreadableFolderIsReportedWithTheSystemsReason) {
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv to become nobody";
  testing::TempDir dir;
  write_file(dir / "Card/Presets/Kit/preset.xml", preset_xml(sample_cell(0, 0, "./a.wav")));
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(dir / "Card", fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
  fs::permissions(dir / "Card/Presets", fs::perms::owner_all);
  const std::vector<std::string> as_nobody = {"--reuid=65534", "--regid=65534", "--clear-groups", TESSELCONV_PATH};
  const auto run_as_nobody = [&](std::vector<std::string> args) {
    args.insert(args.begin(), as_nobody.begin(), as_nobody.end());
    return Process(args, {.cwd = dir.path(), .program = "/usr/bin/setpriv"}).wait();
  };
  const std::string folder = (dir / "Card/Presets").string();
  const ProcessRun app = run_as_nobody({"--app", (dir / "out").string(), (dir / "Card").string()});
  EXPECT_EQ(app.status, 0);
  EXPECT_TRUE(app.out.starts_with("{\"error\":\"" + folder + ": Permission denied (os error 13)\"")) << app.out;
  EXPECT_NE(app.out.find(",\"kind\":\"permission\","), std::string::npos) << app.out;
  const ProcessRun single = run_as_nobody({(dir / "Card/Presets/Kit").string(), (dir / "out").string()});
  EXPECT_EQ(single.status, 1);
  EXPECT_NE(single.err.find("Permission denied (os error 13)"), std::string::npos) << single.err;
  EXPECT_NE(single.err.find(folder), std::string::npos) << single.err;
  fs::permissions(dir / "Card/Presets", fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
}

}  // namespace
}  // namespace tessel
#endif
