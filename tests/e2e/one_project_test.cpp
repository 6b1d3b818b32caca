// Several presets converted into one project folder, and runs there that are stopped, crash or
// wait for each other. Whatever the order, every set plays its own preset's samples, and the
// next run finishes the project.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/gzip.h"
#include "support/preset_folder.h"
#include "support/process.h"
#include "support/wav.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::preset_xml;
using testing::Process;
using testing::ProcessRun;
using testing::read_file;
using testing::sample_cell;
using testing::temporaries_below;
using testing::write_file;

// The files below `project` (Ableton Project Info left out), each with its content.
std::map<std::string, std::string> files_of(const fs::path& project) {
  std::map<std::string, std::string> files;
  for (auto& [relative, content] : testing::project_files(project))
    files[relative.generic_string()] = std::move(content);
  return files;
}

// Returns the contents of the files the set `set` refers to, sorted.
std::vector<std::string> played_by(const fs::path& project, const std::string& set) {
  const Result<std::string> xml = testing::gzip_decompress(read_file(project / set));
  if (!xml) return {"damaged set " + set};
  const std::regex relative("<RelativePath Value=\"([^\"]+)\" />");
  std::set<std::string> referred;
  for (auto it = std::sregex_iterator(xml->begin(), xml->end(), relative); it != std::sregex_iterator(); ++it)
    referred.insert((*it)[1].str());
  std::vector<std::string> played;
  for (const std::string& file : referred)
    played.push_back(fs::is_regular_file(project / file) ? read_file(project / file) : "missing " + file);
  std::ranges::sort(played);
  return played;
}

// Returns the contents of `files`, sorted.
std::vector<std::string> contents(const std::vector<fs::path>& files) {
  std::vector<std::string> read;
  for (const fs::path& file : files) read.push_back(read_file(file));
  std::ranges::sort(read);
  return read;
}

// Two presets with a sample each of one name: their own kicks, and a snare that starts out the same.
class OneProject : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* preset : {"Verse", "Chorus"}) {
      write_file(card_ / preset / "Kick.wav", testing::tiny_wav(preset[0] == 'V' ? 8 : 12));
      write_file(card_ / preset / "Snare.wav", testing::tiny_wav(5));
      write_file(card_ / preset / "preset.xml",
                 preset_xml(sample_cell(0, 0, "./Kick.wav") + sample_cell(0, 1, "./Snare.wav")));
    }
  }

  ProcessRun convert(const std::string& preset) {
    Process run({preset, path_text(project())}, {.cwd = card_.path()});
    return run.wait();
  }

  fs::path project() const { return card_ / "My Song Project"; }

  // Checks that each converted set plays its own preset's samples, byte for byte.
  void expect_sets_play_their_own_samples(const std::vector<std::string>& presets) {
    for (const std::string& preset : presets)
      EXPECT_EQ(played_by(project(), preset + ".als"),
                contents({card_ / preset / "Kick.wav", card_ / preset / "Snare.wav"}))
          << preset;
  }

  static std::string path_text(const fs::path& path) { return path.string(); }

  testing::TempDir card_;
};

TEST_F(OneProject, EverySetPlaysItsOwnSamples) {
  struct Step {
    const char* preset;
    const char* changed;              // a sample of the preset given new content first, or nullptr
    const char* note;                 // a note the conversion gives, or ""
    std::vector<std::string> copies;  // the sample copies in the project afterwards
  };
  const std::string kick_note = "Kick.wav is used by Verse.als with other content; this set's copy is Kick 2.wav";
  const Step steps[] = {
      {"Verse", nullptr, "", {"Kick.wav", "Snare.wav"}},
      // Its own kick beside Verse's; the identical snare shared.
      {"Chorus", nullptr, kick_note.c_str(), {"Kick 2.wav", "Kick.wav", "Snare.wav"}},
      // Each again: its own copies as they are, nothing new.
      {"Verse", nullptr, "", {"Kick 2.wav", "Kick.wav", "Snare.wav"}},
      {"Chorus", nullptr, kick_note.c_str(), {"Kick 2.wav", "Kick.wav", "Snare.wav"}},
      // A sample only this set refers to is updated in place.
      {"Verse", "Verse/Kick.wav", "", {"Kick 2.wav", "Kick.wav", "Snare.wav"}},
      // A shared one that changes is kept for the other set; the changed one goes beside it.
      {"Chorus",
       "Chorus/Snare.wav",
       "Snare.wav is used by Verse.als with other content; this set's copy is Snare 2.wav",
       {"Kick 2.wav", "Kick.wav", "Snare 2.wav", "Snare.wav"}},
      {"Verse", "Verse/Snare.wav", "", {"Kick 2.wav", "Kick.wav", "Snare 2.wav", "Snare.wav"}},
  };
  std::vector<std::string> converted;
  std::uint32_t frames = 30;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.preset) + (step.changed ? std::string(" after changing ") + step.changed : ""));
    if (step.changed) write_file(card_ / step.changed, testing::tiny_wav(frames++));
    const ProcessRun run = convert(step.preset);
    ASSERT_EQ(run.status, 0) << run.err;
    if (*step.note != '\0') {
      EXPECT_NE(run.out.find(step.note), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.out.find("is used by"), std::string::npos) << run.out;
    }
    if (std::ranges::find(converted, step.preset) == converted.end()) converted.push_back(step.preset);
    expect_sets_play_their_own_samples(converted);
    std::vector<std::string> copies;
    for (const auto& [name, content] : files_of(project()))
      if (!name.ends_with(".als")) copies.push_back(name);
    EXPECT_EQ(copies, step.copies);
  }
}

// What the user did to a copy another set refers to is left as it is: the next preset's copy of
// that name goes beside it, and the set whose copy it was finds it as the user left it.
TEST_F(OneProject, ACopyAnotherSetUsesIsLeftAsTheUserLeftIt) {
  const struct {
    const char* what;
    std::function<void(const fs::path& copy)> act;
    int verse_again;  // the status of Verse converted again afterwards
  } cases[] = {
      // Put back from Verse's own sample, which its set refers to.
      {"removed", [](const fs::path& copy) { fs::remove(copy); }, 0},
      // A file the user changed is theirs: Verse refuses to replace it, naming it.
      {"edited", [](const fs::path& copy) { write_file(copy, "the user's edit"); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(project());
    ASSERT_EQ(convert("Verse").status, 0);
    c.act(project() / "Kick.wav");
    const std::string before = fs::exists(project() / "Kick.wav") ? read_file(project() / "Kick.wav") : "(none)";
    const ProcessRun chorus = convert("Chorus");
    ASSERT_EQ(chorus.status, 0) << chorus.err;
    EXPECT_NE(chorus.out.find("Kick.wav is used by Verse.als with other content; this set's copy is Kick 2.wav"),
              std::string::npos)
        << chorus.out;
    expect_sets_play_their_own_samples({"Chorus"});
    EXPECT_EQ(fs::exists(project() / "Kick.wav") ? read_file(project() / "Kick.wav") : "(none)", before);
    const ProcessRun verse = convert("Verse");
    EXPECT_EQ(verse.status, c.verse_again) << verse.err;
    if (c.verse_again == 0) expect_sets_play_their_own_samples({"Verse", "Chorus"});
  }
}

#ifndef _WIN32

// The numbered name of a copy beside another whose name is as long as file systems allow is
// shortened to fit, never inside a character. (Not under Wine: it finds no file's final path past
// 260 characters, and such a name in a temporary folder passes them.)
TEST_F(OneProject, ACopyBesideOneWithTheLongestNameFitsTheFileSystem) {
  const std::string name = std::string(249, 'K') + "\xC3\xA9.wav";  // 255 bytes, ending in "é"
  const auto utf8 = [](const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); };
  for (const char* preset : {"Verse", "Chorus"}) {
    write_file(card_ / preset / utf8(name), testing::tiny_wav(preset[0] == 'V' ? 8 : 12));
    write_file(card_ / preset / "preset.xml", preset_xml(sample_cell(0, 0, "./" + name)));
  }
  ASSERT_EQ(convert("Verse").status, 0);
  const ProcessRun chorus = convert("Chorus");
  ASSERT_EQ(chorus.status, 0) << chorus.err;
  EXPECT_EQ(read_file(project() / utf8(name)), testing::tiny_wav(8));
  EXPECT_EQ(read_file(project() / (std::string(249, 'K') + " 2.wav")), testing::tiny_wav(12));
}

// A converter test build whose writes each take a tenth of a second from the first on, as a copy
// from a slow card does, piece by piece.
std::unique_ptr<Process> slow_conversion(const fs::path& card, const std::string& preset, const fs::path& project) {
  testing::set_environment("TESSEL_FAULT_STEP", "1");
  testing::set_environment("TESSEL_FAULT_KIND", "slow");
  auto run =
      std::make_unique<Process>(std::vector<std::string>{preset, project.string()},
                                testing::ProcessOptions{.cwd = card, .program = fs::path(TESSELCONV_FAULTS_PATH)});
  testing::set_environment("TESSEL_FAULT_STEP", "");
  testing::set_environment("TESSEL_FAULT_KIND", "");
  return run;
}

// Waits until a sample is being copied into `project` (its temporary is there); false after 20 s.
bool copying_into(const fs::path& project) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(project, ec))
      if (entry.path().filename().string().starts_with(".tessel-copy-")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Gives the preset's kick `megabytes` of content (sparse, so cheap to make), different each time.
void make_kick_large(const fs::path& kick, std::uint64_t megabytes) {
  static std::uint32_t frames = 40;
  write_file(kick, testing::tiny_wav(frames++));
  fs::resize_file(kick, megabytes << 20);
}

// A stop during a long copy ends the run at once: within well under a second, with what the run
// found left as it was (nothing for a first conversion, the project before for a re-conversion)
// and no temporary.
TEST_F(OneProject, AStopDuringALongCopyEndsTheRunAtOnce) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first conversion" : "re-conversion");
    fs::remove_all(project());
    if (!first) {
      ASSERT_EQ(convert("Verse").status, 0);
    }
    const auto before = files_of(project());
    make_kick_large(card_ / "Verse/Kick.wav", 30);  // thirty pieces: three seconds at this pace
    std::unique_ptr<Process> run = slow_conversion(card_.path(), "Verse", project());
    ASSERT_TRUE(copying_into(project())) << "the copy never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto asked = std::chrono::steady_clock::now();
    ::kill(run->pid(), SIGTERM);
    const ProcessRun stopped = run->wait();
    const auto took = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(stopped.signal, SIGTERM) << stopped.err;
    EXPECT_LT(took, std::chrono::seconds(1)) << "a stop waits for one piece of the copy, not the whole file";
    EXPECT_EQ(fs::exists(project()), !first);
    EXPECT_TRUE(files_of(project()) == before) << "what the run found is left as it was";
    EXPECT_EQ(temporaries_below(card_.path()), std::vector<fs::path>{});
    const ProcessRun again = convert("Verse");
    EXPECT_EQ(again.status, 0) << again.err;
    expect_sets_play_their_own_samples({"Verse"});
  }
}

// Returns the number of the step just after the one that renames the set `set_name` into place,
// in a conversion of `preset` (which the test build then performs).
std::size_t step_after_placing(const fs::path& card, const std::string& preset, const fs::path& project,
                               const std::string& set_name) {
  const fs::path log = card / "steps.log";
  testing::set_environment("TESSEL_FAULT_LOG", log.string());
  Process run({preset, project.string()}, {.cwd = card, .program = fs::path(TESSELCONV_FAULTS_PATH)});
  const ProcessRun ran = run.wait();
  testing::set_environment("TESSEL_FAULT_LOG", "");
  EXPECT_EQ(ran.status, 0) << ran.err;
  std::istringstream steps(read_file(log));
  fs::remove(log);
  std::size_t step = 0;
  for (std::string change, path; steps >> step >> change && std::getline(steps, path);)
    if (change == "rename" && path.ends_with("/" + set_name)) return step + 1;
  return 0;
}

// Killed after the new set is in place but before the record confirms it, then stopped during a
// copy, then run plainly: the last run finishes, as after either interruption alone.
TEST_F(OneProject, ACrashThenAStopLeaveAProjectTheNextRunFinishes) {
  ASSERT_EQ(convert("Verse").status, 0);
  write_file(card_ / "Verse/preset.xml", preset_xml(sample_cell(0, 0, "./Kick.wav") + sample_cell(0, 1, "./Snare.wav") +
                                                    "<cell type=\"song\"><params globtempo=\"133\"/></cell>"));
  const std::size_t step = step_after_placing(card_.path(), "Verse", project(), "Verse.als");
  ASSERT_NE(step, 0u);
  fs::remove_all(project());
  write_file(card_ / "Verse/preset.xml",
             preset_xml(sample_cell(0, 0, "./Kick.wav") + sample_cell(0, 1, "./Snare.wav")));
  ASSERT_EQ(convert("Verse").status, 0);
  write_file(card_ / "Verse/preset.xml", preset_xml(sample_cell(0, 0, "./Kick.wav") + sample_cell(0, 1, "./Snare.wav") +
                                                    "<cell type=\"song\"><params globtempo=\"133\"/></cell>"));

  testing::set_environment("TESSEL_FAULT_STEP", std::to_string(step));
  testing::set_environment("TESSEL_FAULT_KIND", "kill");
  Process crashing({"Verse", project().string()}, {.cwd = card_.path(), .program = fs::path(TESSELCONV_FAULTS_PATH)});
  const ProcessRun crashed = crashing.wait();
  testing::set_environment("TESSEL_FAULT_STEP", "");
  testing::set_environment("TESSEL_FAULT_KIND", "");
  ASSERT_EQ(crashed.status, 137) << crashed.err;

  make_kick_large(card_ / "Verse/Kick.wav", 8);
  std::unique_ptr<Process> stopping = slow_conversion(card_.path(), "Verse", project());
  ASSERT_TRUE(copying_into(project())) << "the copy never started";
  ::kill(stopping->pid(), SIGTERM);
  EXPECT_EQ(stopping->wait().signal, SIGTERM);

  for (int run = 0; run < 2; ++run) {
    const ProcessRun plain = convert("Verse");
    EXPECT_EQ(plain.status, 0) << plain.err;
  }
  expect_sets_play_their_own_samples({"Verse"});
}

// A run waiting for the lock while the run holding it is stopped goes on with what that run
// left: nothing (a first conversion takes everything back) or the project before.
TEST_F(OneProject, ARunWaitingForAStoppedRunGoesOnWithWhatItLeft) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "the stopped run was a first conversion" : "the stopped run was a re-conversion");
    fs::remove_all(project());
    if (!first) {
      ASSERT_EQ(convert("Verse").status, 0);
    }
    make_kick_large(card_ / "Verse/Kick.wav", 20);
    std::unique_ptr<Process> holding = slow_conversion(card_.path(), "Verse", project());
    ASSERT_TRUE(copying_into(project())) << "the copy never started";
    Process waiting({"Verse", project().string()}, {.cwd = card_.path()});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // long enough to be waiting on the lock
    ::kill(holding->pid(), SIGTERM);
    EXPECT_EQ(holding->wait().signal, SIGTERM);
    const ProcessRun waited = waiting.wait();
    EXPECT_EQ(waited.status, 0) << waited.err;
    expect_sets_play_their_own_samples({"Verse"});
    EXPECT_EQ(temporaries_below(card_.path()), std::vector<fs::path>{});
  }
}

#endif

}  // namespace
}  // namespace tessel
