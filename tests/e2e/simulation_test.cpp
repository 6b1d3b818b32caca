// A seeded simulation of a user's life with the converter. Each sequence starts from two cards,
// a preset downloaded outside any card, a few output folders and a folder of the user's own, and
// then draws a long run of operations from a weighted table: conversions in either mode and
// either layout, several presets into one project folder, runs of the test build ended (kill),
// failed (a full disk, a failing card) or stopped (SIGTERM) at a drawn step, a second run that
// waits for a first one paused while it holds the project, and the user's own doings: changing a
// sample or the tempo on a card, moving or copying a card elsewhere, renaming a preset folder and
// adding files of their own to a project. After every operation the promises are checked:
//   - no file the converter did not write is changed or removed, and nothing is written outside
//     the output folders (every file outside them, and the user's files inside, compared whole);
//   - every ordinary conversion succeeds, and the last one of a sequence is repeated at its end;
//   - every set refers only to copies that exist (or, for a sample missing on the card, to no
//     file at all, with no length), whose length is the one the set states, and
//     whose content is a sample its own preset played; a conversion that succeeded refers to the
//     samples its preset plays now;
//   - no file from outside a card (two secrets: one beside the cards, one in the home folder of
//     the downloaded preset, named by hostile sample names and a link) reaches any project;
//   - no temporary is left in a project after a run into it succeeded.
// Operations are drawn from the seed alone (what they refer to is resolved when they run), so a
// sequence is the same on every platform and any subset of it can be replayed. A failing sequence
// prints its operations, one per line, in the form that replays it:
//   TESSEL_SIM_SEED=n TESSEL_SIM_SEQUENCES=k TESSEL_SIM_OPS=m  run sequences n .. n+k-1, m ops each
//   TESSEL_SIM_REPLAY=file                                     run the operations listed in the file
//   TESSEL_SIM_MINIMIZE=1                                      shrink each failing sequence first
//   TESSEL_SIM_ALL=1                                           go on after a failing sequence
//   TESSEL_SIM_SKIP_PRESETS=2,5                                leave out the operations on these presets
//   TESSEL_SIM_ONE_PRESET_PER_PROJECT=1                        leave out conversions into the shared folder;
//                                                              a waiting run converts the first one's preset
//   TESSEL_SIM_SKIP_KINDS=change-sample,wait                   leave out the operations of these kinds
//                                                              (all three to look past a fault already found)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "driver/preset_argument.h"
#include "files/path_text.h"
#include "files/temporary.h"
#include "support/files.h"
#include "support/gzip.h"
#include "support/platform.h"
#include "support/preset_folder.h"
#include "support/process.h"
#include "support/wav.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::kWindows;
using testing::Process;
using testing::ProcessRun;
using testing::read_file;
using testing::set_environment;
using testing::write_file;

// --- Drawing ---------------------------------------------------------------------------------

// Draws from the raw output of std::mt19937_64, which the standard fixes for every library; the
// bounded draw is its own, as the library distributions differ between standard libraries.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  // Returns a number below `bound` (above 0), every one equally likely.
  std::uint64_t below(std::uint64_t bound) {
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    std::uint64_t value = engine_();
    while (value >= limit) value = engine_();
    return value % bound;
  }
  bool one_in(std::uint64_t n) { return below(n) == 0; }

 private:
  std::mt19937_64 engine_;
};

// --- The world the operations act on ----------------------------------------------------------

// A sample a preset names, and where its file is: below the preset folder ("./"), below the card
// root ("/"), or nowhere on the card (a name that leads outside it, which must stay missing).
struct SampleDef {
  const char* name;
  bool hostile = false;
  bool link = false;  // the file is a link to the secret beside the cards (POSIX)
};

struct PresetDef {
  int card;  // index into the cards, -1 for the preset downloaded to the home folder
  const char* folder;
  std::vector<SampleDef> samples;
};

const std::vector<PresetDef> kPresets = {
    {0, "Verse", {{"./Kick.wav"}, {"./Sub/Hat.wav"}, {"/Samples/Snare.wav"}}},
    {0, "Chorus", {{"./Kick.wav"}, {"/Samples/Snare.wav"}, {"/Samples/Chorus/Pad.wav"}}},
    {0,
     "Sneaky",
     {{"./Kick.wav"}, {"/../secret.wav", true}, {"../../../secret.wav", true}, {"./Link.wav", true, true}}},
    {1, "Verse", {{"./Kick.wav"}, {"/Samples/Snare.wav"}}},
    {1, "Kit", {{"./Kick.wav"}, {"./Clap.wav"}, {"./../Verse/Kick.wav"}}},
    {-1, "Loose", {{"./Kick.wav"}, {"/.ssh/key.wav", true}}},
};
constexpr const char* kCardNames[] = {"A", "B"};
constexpr int kOutputs = 3;
// The names a preset folder may be renamed to; a name with "::" only where file names may hold ":".
const std::vector<std::string> kRenames = {"Verse", "Chorus", "Kit", "Bridge", "Intro", "Live::Set"};
// The user's own files in a project: none of them a name the converter writes.
const std::vector<std::string> kUserFiles = {"notes.txt", "Bounce/mix.wav", "My Mix.als", "Samples/Recorded/take.wav",
                                             "Ableton Project Info/Live settings.cfg"};

// --- Operations --------------------------------------------------------------------------------

enum class Kind {
  convert,
  convert_shared,
  kill,
  fail_write,
  stop,
  wait,
  change_sample,
  change_tempo,
  move_card,
  copy_card,
  rename_preset,
  add_user_file
};

// One operation with every choice drawn; the fields an operation does not use keep their defaults.
struct Op {
  Kind kind = Kind::convert;
  int preset = 0;
  int out = 0;
  bool shared = false;      // into the project folder "Song" that presets share (single mode)
  bool app = false;         // app mode: the project is "<name> Project" in the output folder
  bool drum_rack = false;   // the kit layout
  int step = 0;             // the step a fault strikes, or where the first of two runs pauses
  std::string fault;        // kill, error, eio, stop
  int other = 0;            // the second run's preset, the sample, the new name or the user's file
  bool stop_first = false;  // the first of two runs is stopped while the second waits
};

class World;

struct OpKind {
  Kind kind;
  const char* name;
  unsigned weight;
  bool posix_only;  // needs signals, or a link on the card
  void (World::*action)(const Op&);
};

// A set's reference to a sample copy: the copy's path below the set's folder, and the length in
// frames the set states for it.
struct SampleReference {
  std::string relative;
  long stated;
};

// A broken promise: which, and what showed it.
struct Finding {
  std::string promise;
  std::string detail;
};

std::string op_text(const Op& op);

// Returns the content of every file below `folder` (a link as its target), by path.
using Files = std::map<std::string, std::string>;

void collect_files(const fs::path& folder, const fs::path& base, Files& files) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const std::string name = path_text(it->path().lexically_relative(base));
    if (it->is_symlink())
      files[name] = "link to " + path_text(fs::read_symlink(it->path()));
    else if (it->is_regular_file())
      files[name] = read_file(it->path());
  }
}

// Returns the frame count of a mono 16-bit WAV as tiny_wav writes it, or -1.
long wav_frames(const std::string& bytes) {
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = std::uint8_t(bytes[at + 4]) | std::uint8_t(bytes[at + 5]) << 8 |
                               std::uint8_t(bytes[at + 6]) << 16 | std::uint32_t(std::uint8_t(bytes[at + 7])) << 24;
    if (bytes.compare(at, 4, "data") == 0) return long(size / 2);
    at += 8 + size + (size & 1);
  }
  return -1;
}

class World {
 public:
  World() {
    for (int card = 0; card < 2; ++card) cards_.push_back(root() / "cards" / kCardNames[card]);
    for (const PresetDef& preset : kPresets) folders_.push_back(preset.folder);
    for (std::size_t preset = 0; preset < kPresets.size(); ++preset) {
      write_preset(int(preset), 100 + 10 * int(preset));
      for (std::size_t sample = 0; sample < kPresets[preset].samples.size(); ++sample)
        write_sample(int(preset), int(sample));
    }
    secrets_ = {write_file(root() / "cards/secret.wav", testing::tiny_wav(9001)),
                write_file(root() / "home/.ssh/key.wav", testing::tiny_wav(9002))};
    write_file(root() / "mine/letter.txt", "the user's own folder");
    outside_ = outside_files();
  }

  static const std::vector<OpKind>& kinds();

  // Runs `op` and checks every promise after it; returns the first one broken.
  std::optional<Finding> apply(const Op& op) {
    finding_.reset();
    const OpKind& kind = *std::ranges::find(kinds(), op.kind, &OpKind::kind);
    (this->*kind.action)(op);
    if (!finding_) check_promises();
    return finding_;
  }

  // The last conversion's operation, repeated as an ordinary one at the end of a sequence.
  std::optional<Op> last_conversion() const { return last_conversion_; }

 private:
  fs::path root() const { return dir_.path(); }
  fs::path out(int index) const { return root() / ("out" + std::to_string(index)); }

  fs::path preset_folder(int preset) const {
    const fs::path parent =
        kPresets[preset].card < 0 ? root() / "home/Downloads" : cards_[kPresets[preset].card] / "Presets";
    return parent / path_from_utf8(folders_[preset]);
  }
  fs::path card_root(int preset) const {
    return kPresets[preset].card < 0 ? root() / "home" : cards_[kPresets[preset].card];
  }
  // The file behind a sample name as the card holds it.
  fs::path sample_file(int preset, int sample) const {
    const std::string name = kPresets[preset].samples[sample].name;
    if (name.starts_with("/")) return card_root(preset) / path_from_utf8(name.substr(1));
    return (preset_folder(preset) / path_from_utf8(name)).lexically_normal();
  }
  // The name of the preset's set and project: its folder's name, with a ":" (which Windows does
  // not take in a file name) as "-".
  std::string set_stem(int preset) const {
    std::string stem = folders_[preset];
    std::ranges::replace(stem, ':', '-');
    return stem;
  }
  std::string project_name(int preset, bool shared) const { return shared ? "Song" : set_stem(preset) + " Project"; }
  fs::path project(const Op& op) const { return out(op.out) / path_from_utf8(project_name(op.preset, op.shared)); }
  fs::path set_of(const Op& op) const { return project(op) / path_from_utf8(set_stem(op.preset) + ".als"); }

  void write_preset(int preset, int tempo) {
    std::string cells;
    int pad = 0;
    for (const SampleDef& sample : kPresets[preset].samples)
      cells += testing::sample_cell(pad / 4, pad % 4, sample.name), ++pad;
    cells += "<cell type=\"song\"><params globtempo=\"" + std::to_string(tempo) + "\"/></cell>";
    write_file(preset_folder(preset) / "preset.xml", testing::preset_xml(cells));
  }

  // Gives the sample a content no other sample had.
  void write_sample(int preset, int sample) {
    const SampleDef& def = kPresets[preset].samples[sample];
    const fs::path file = sample_file(preset, sample);
    if (def.link) {
      if (kWindows) return;
      fs::create_directories(file.parent_path());
      fs::create_symlink("../../../secret.wav", file);
    } else if (!def.hostile) {
      write_file(file, testing::tiny_wav(std::uint32_t(40 + 3 * fresh_++)));
    }
  }

  // The contents the preset's samples have on the card now.
  std::set<std::string> current_samples(int preset) const {
    std::set<std::string> contents;
    for (std::size_t sample = 0; sample < kPresets[preset].samples.size(); ++sample) {
      if (kPresets[preset].samples[sample].hostile) continue;
      const fs::path file = sample_file(preset, int(sample));
      if (fs::is_regular_file(file)) contents.insert(read_file(file));
    }
    return contents;
  }

  std::set<std::string> secrets() const {
    std::set<std::string> contents;
    for (const fs::path& secret : secrets_) contents.insert(read_file(secret));
    return contents;
  }

  Files outside_files() const {
    Files files;
    for (const char* folder : {"cards", "home", "mine"}) collect_files(root() / folder, root(), files);
    return files;
  }

  void fail(std::string promise, std::string detail) {
    if (finding_) return;
    const std::string base = path_text(root());
    for (std::size_t at; (at = detail.find(base)) != std::string::npos;) detail.replace(at, base.size(), "ROOT");
    finding_ = Finding{std::move(promise), std::move(detail)};
  }

  // --- Running the converter ---

  std::vector<std::string> arguments(const Op& op) const {
    std::vector<std::string> args;
    if (op.app && !op.shared) {
      args = {"--app"};
      if (op.drum_rack) args.push_back("--drum-rack");
      args.push_back(path_text(out(op.out)));
      // As the app names a preset: a folder whose own name holds "::" is followed by the separator.
      args.push_back(preset_argument(path_text(preset_folder(op.preset)), ""));
      return args;
    }
    if (op.drum_rack) args.push_back("--drum-rack");
    args.push_back(path_text(preset_folder(op.preset)));
    args.push_back(path_text(project(op)));
    return args;
  }

  static bool succeeded(const Op& op, const ProcessRun& run) {
    if (run.status != 0) return false;
    return !(op.app && !op.shared) || run.out.find("\"ok\":true") != std::string::npos;
  }

  static std::string outcome(const ProcessRun& run) {
    std::string text =
        run.signal != 0 ? "signal " + std::to_string(run.signal) : "status " + std::to_string(run.status);
    const std::string said = run.err.empty() ? run.out : run.err;
    if (!said.empty()) text += ": " + said.substr(0, said.find_last_not_of('\n') + 1);
    return text;
  }

  // Notes that a run is about to write the preset's set (its owners may be several presets:
  // presets of one folder name share a set name), and the samples it may copy.
  void expect_run(const Op& op) {
    const std::set<std::string> now = current_samples(op.preset);
    played_[op.preset].insert(now.begin(), now.end());
    owners_[path_text(set_of(op))].insert(op.preset);
    last_conversion_ = op;
    last_conversion_->kind = Kind::convert;
  }

  // Checks what a run that succeeded left: the set refers to the preset's samples as they are
  // now, and the project holds no temporary.
  void check_success(const Op& op) { check_success(op.preset, project(op), set_of(op)); }

  // The same for the set `set` in the project folder `folder`, written from `preset`.
  void check_success(int preset, const fs::path& folder, const fs::path& set) {
    const std::set<std::string> now = current_samples(preset);
    for (const auto& [reference, content] : references(set))
      if (secrets().contains(content))
        fail("nothing outside the card is read", path_text(set) + " refers to " + reference + ", a secret");
      else if (!now.contains(content))
        fail("a set refers to copies of its own preset's samples",
             path_text(set) + " refers to " + reference + ", which is not one of the samples its preset plays now");
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
      if (is_temporary_name(path_text(it->path().filename())))
        fail("no temporary remains after a run that succeeded", path_text(it->path()));
  }

  ProcessRun run_plain(const Op& op) {
    expect_run(op);
    return Process(arguments(op), {.cwd = root()}).wait();
  }

  ProcessRun run_faulty(const Op& op, const std::string& kind, int step) {
    expect_run(op);
    set_environment("TESSEL_FAULT_STEP", std::to_string(step));
    set_environment("TESSEL_FAULT_KIND", kind);
    ProcessRun run = Process(arguments(op), {.cwd = root(), .program = fs::path(TESSELCONV_FAULTS_PATH)}).wait();
    set_environment("TESSEL_FAULT_STEP", "");
    set_environment("TESSEL_FAULT_KIND", "");
    return run;
  }

 public:
  void convert(const Op& op) {
    const ProcessRun run = run_plain(op);
    if (!succeeded(op, run)) return fail("the next ordinary conversion succeeds", op_text(op) + " -> " + outcome(run));
    check_success(op);
  }

  void fault(const Op& op) {
    const ProcessRun run = run_faulty(op, op.fault, op.step);
    bool expected = run.status == 0 || (op.fault == "kill" && run.status == 137) ||
                    ((op.fault == "error" || op.fault == "eio") && run.status == 1 && !run.err.empty());
#ifndef _WIN32
    expected = expected || (op.fault == "stop" && run.signal == SIGTERM);
#endif
    if (!expected) return fail("a run ends as its fault says", op_text(op) + " -> " + outcome(run));
    if (succeeded(op, run)) check_success(op);
  }

  void wait(const Op& op) {
#ifndef _WIN32
    const fs::path log = root() / "steps.log";
    fs::remove(log);
    expect_run(op);
    set_environment("TESSEL_FAULT_LOG", path_text(log));
    set_environment("TESSEL_FAULT_STEP", std::to_string(op.step));
    set_environment("TESSEL_FAULT_KIND", "pause");
    set_environment("TESSEL_FAULT_PAUSE_MS", "1200");
    Process first(arguments(op), {.cwd = root(), .program = fs::path(TESSELCONV_FAULTS_PATH)});
    for (const char* name : {"TESSEL_FAULT_LOG", "TESSEL_FAULT_STEP", "TESSEL_FAULT_KIND", "TESSEL_FAULT_PAUSE_MS"})
      set_environment(name, "");
    // Until the first run pauses at its step, or has ended before reaching it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const fs::path state = "/proc/" + std::to_string(first.pid()) + "/stat";
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string steps = read_file(log);
      if (std::count(steps.begin(), steps.end(), '\n') >= op.step) break;
      const std::string stat = read_file(state);
      if (const std::size_t at = stat.rfind(')'); at != std::string::npos && stat.compare(at, 3, ") Z") == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The second run converts another preset into the same project folder, in single mode.
    const fs::path folder = project(op);
    const int second = op.other % int(kPresets.size());
    played_[second].merge(current_samples(second));
    const fs::path second_set = folder / path_from_utf8(set_stem(second) + ".als");
    owners_[path_text(second_set)].insert(second);
    std::vector<std::string> args;
    if (op.drum_rack) args.push_back("--drum-rack");
    args.push_back(path_text(preset_folder(second)));
    args.push_back(path_text(folder));
    Process waiting(args, {.cwd = root()});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (op.stop_first) ::kill(first.pid(), SIGTERM);
    const ProcessRun ran_first = first.wait();
    const ProcessRun ran_second = waiting.wait();
    if (!(ran_first.status == 0 || ran_first.signal == SIGTERM))
      return fail("a run ends as its fault says", op_text(op) + " (first run) -> " + outcome(ran_first));
    if (ran_second.status != 0)
      return fail("a run that waits continues on what the run before it left",
                  op_text(op) + " (second run) -> " + outcome(ran_second));
    // The second run went on after the first: a set of the same name is the second's now.
    if (succeeded(op, ran_first) && second_set != set_of(op)) check_success(op);
    check_success(second, folder, second_set);
#else
    (void)op;
#endif
  }

  void change_sample(const Op& op) {
    const auto& samples = kPresets[op.preset].samples;
    const int sample = op.other % int(samples.size());
    if (samples[sample].hostile || !fs::exists(sample_file(op.preset, sample))) return;
    fs::remove(sample_file(op.preset, sample));
    write_sample(op.preset, sample);
    outside_ = outside_files();
  }

  void change_tempo(const Op& op) {
    if (!fs::exists(preset_folder(op.preset))) return;
    write_preset(op.preset, 60 + op.other);
    outside_ = outside_files();
  }

  void move_card(const Op& op) {
    const int card = std::max(kPresets[op.preset].card, 0);
    const fs::path moved = root() / "cards" / (std::string(kCardNames[card]) + "-moved-" + std::to_string(fresh_++));
    fs::rename(cards_[card], moved);
    cards_[card] = moved;
    outside_ = outside_files();
  }

  void copy_card(const Op& op) {
    const int card = std::max(kPresets[op.preset].card, 0);
    const fs::path copy = root() / "cards" / (std::string(kCardNames[card]) + "-copy-" + std::to_string(fresh_++));
    fs::copy(cards_[card], copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    cards_[card] = copy;
    outside_ = outside_files();
  }

  void rename_preset(const Op& op) {
    const std::string& name = kRenames[op.other % kRenames.size()];
    if (kWindows && name.find(':') != std::string::npos) return;
    const fs::path to = preset_folder(op.preset).parent_path() / path_from_utf8(name);
    if (fs::exists(to) || !fs::exists(preset_folder(op.preset))) return;
    fs::rename(preset_folder(op.preset), to);
    folders_[op.preset] = name;
    outside_ = outside_files();
  }

  void add_user_file(const Op& op) {
    if (!fs::is_directory(project(op))) return;
    const fs::path file = project(op) / path_from_utf8(kUserFiles[op.other % kUserFiles.size()]);
    if (fs::exists(file) && !user_files_.contains(path_text(file))) return;
    user_files_[path_text(file)] = "the user's own, version " + std::to_string(fresh_++);
    write_file(file, user_files_[path_text(file)]);
  }

 private:
  // The samples a set refers to, by the name it gives them, with their content; a reference that
  // does not hold its stated length, or leads nowhere, breaks a promise.
  // The sample references of the set file `bytes`, or nothing when it is damaged; sets read
  // before are not parsed again.
  const std::optional<std::vector<SampleReference>>& references_in(const std::string& bytes) {
    const auto known = parsed_sets_.find(bytes);
    if (known != parsed_sets_.end()) return known->second;
    std::optional<std::vector<SampleReference>>& references = parsed_sets_[bytes];
    const Result<std::string> xml = testing::gzip_decompress(bytes);
    pugi::xml_document document;
    if (!xml || !document.load_buffer(xml->data(), xml->size())) return references;
    references.emplace();
    for (const pugi::xpath_node& node : document.select_nodes("//SampleRef")) {
      const std::string relative = node.node().child("FileRef").child("RelativePath").attribute("Value").value();
      if (!relative.empty())
        references->push_back({relative, std::atol(node.node().child("DefaultDuration").attribute("Value").value())});
    }
    return references;
  }

  // Returns true when `content` is what one of the presets converted into `set` holds on its card
  // now.
  bool current_sample_of_owner(const fs::path& set, const std::string& content) const {
    const auto owners = owners_.find(path_text(set));
    if (owners == owners_.end()) return false;
    return std::ranges::any_of(owners->second, [&](int preset) { return current_samples(preset).contains(content); });
  }

  std::vector<std::pair<std::string, std::string>> references(const fs::path& set) {
    std::vector<std::pair<std::string, std::string>> found;
    if (!fs::exists(set)) {
      fail("a run that succeeded leaves its set", path_text(set));
      return found;
    }
    const std::optional<std::vector<SampleReference>> sample_references = references_in(read_file(set));
    if (!sample_references) {
      fail("every set is whole", path_text(set) + " does not decompress or parse");
      return found;
    }
    for (const auto& [relative, stated] : *sample_references) {
      const fs::path copy = set.parent_path() / path_from_utf8(relative);
      // A sample missing on the card is named with no length, where the project would hold it,
      // so that Live can find it. What Live finds there may only be a copy an earlier conversion
      // of this set made of its own preset's sample (before the preset lost it).
      if (stated == 0) {
        if (fs::exists(copy) && !played_by_owners(set).contains(read_file(copy)))
          fail("a set refers to copies of its own preset's samples",
               path_text(set) + " names the missing sample " + relative +
                   ", where a sample none of its presets played is");
        continue;
      }
      if (!fs::is_regular_file(copy)) {
        fail("every set refers only to copies that exist", path_text(set) + " refers to " + relative);
        continue;
      }
      const std::string content = read_file(copy);
      // A re-conversion that fails or stops after replacing a copy with its preset's changed
      // sample, before placing the new set, leaves the old set naming the new sample with its old
      // length; the next run makes them agree. Whose sample the copy holds is still checked.
      if (stated != wav_frames(content) && !current_sample_of_owner(set, content))
        fail("a set's copies hold the samples it was made with", path_text(set) + " states " + std::to_string(stated) +
                                                                     " frames for " + relative + ", which has " +
                                                                     std::to_string(wav_frames(content)));
      found.emplace_back(relative, content);
    }
    return found;
  }

  // Returns every sample content the presets converted into the set `set` have played.
  std::set<std::string> played_by_owners(const fs::path& set) const {
    std::set<std::string> played;
    if (const auto owners = owners_.find(path_text(set)); owners != owners_.end())
      for (const int owner : owners->second)
        if (const auto samples = played_.find(owner); samples != played_.end())
          played.insert(samples->second.begin(), samples->second.end());
    return played;
  }

  void check_promises() {
    const Files outside = outside_files();
    for (const auto& [name, content] : outside_) {
      const auto now = outside.find(name);
      if (now == outside.end())
        fail("no file the converter did not write is removed", name);
      else if (now->second != content)
        fail("no file the converter did not write is changed", name);
    }
    for (const auto& [name, content] : outside)
      if (!outside_.contains(name)) fail("nothing is written outside the output folder", name);
    for (const auto& [name, content] : user_files_) {
      const fs::path file = path_from_utf8(name);
      if (!fs::exists(file))
        fail("no file of the user's in a project is removed", name);
      else if (read_file(file) != content)
        fail("no file of the user's in a project is changed", name);
    }
    const std::set<std::string> secrets = this->secrets();
    for (int index = 0; index < kOutputs; ++index) {
      Files written;
      collect_files(out(index), root(), written);
      for (const auto& [name, content] : written) {
        if (secrets.contains(content))
          fail("nothing outside the card is read", name + " holds a secret from outside the card");
        const fs::path file = root() / path_from_utf8(name);
        if (file.extension() != ".als" || user_files_.contains(path_text(file)) ||
            is_temporary_name(path_text(file.filename())))
          continue;
        const std::set<std::string> played = played_by_owners(file);
        for (const auto& [reference, copy] : references(file))
          if (!played.contains(copy))
            fail("a set refers to copies of its own preset's samples",
                 name + " refers to " + reference + ", a sample none of its presets played");
      }
    }
  }

  testing::TempDir dir_;
  std::vector<fs::path> cards_;
  std::vector<std::string> folders_;  // each preset's folder name now
  std::vector<fs::path> secrets_;
  Files outside_;                                  // every file outside the output folders
  std::map<std::string, std::string> user_files_;  // the user's files in projects
  std::map<int, std::set<std::string>> played_;    // every sample content each preset has played
  std::map<std::string, std::set<int>> owners_;    // the presets converted into each set path
  std::optional<Op> last_conversion_;
  std::optional<Finding> finding_;
  std::map<std::string, std::optional<std::vector<SampleReference>>> parsed_sets_;  // by the set file's bytes
  int fresh_ = 0;
};

const std::vector<OpKind>& World::kinds() {
  static const std::vector<OpKind> table = {
      {Kind::convert, "convert", 24, false, &World::convert},
      {Kind::convert_shared, "convert-shared", 10, false, &World::convert},
      {Kind::kill, "kill", 9, false, &World::fault},
      {Kind::fail_write, "fail-write", 9, false, &World::fault},
      {Kind::stop, "stop", 9, true, &World::fault},
      {Kind::wait, "wait", 4, true, &World::wait},
      {Kind::change_sample, "change-sample", 7, false, &World::change_sample},
      {Kind::change_tempo, "change-tempo", 5, false, &World::change_tempo},
      {Kind::move_card, "move-card", 3, false, &World::move_card},
      {Kind::copy_card, "copy-card", 2, false, &World::copy_card},
      {Kind::rename_preset, "rename-preset", 4, false, &World::rename_preset},
      {Kind::add_user_file, "add-user-file", 6, false, &World::add_user_file},
  };
  return table;
}

const OpKind& kind_of(Kind kind) { return *std::ranges::find(World::kinds(), kind, &OpKind::kind); }

// --- Drawing, printing and reading sequences -----------------------------------------------------

// The highest step a fault is drawn at: a first conversion of three samples takes about 25.
constexpr int kMaxStep = 28;

Op draw_op(Draw& draw) {
  unsigned total = 0;
  for (const OpKind& kind : World::kinds()) total += kind.posix_only && kWindows ? 0 : kind.weight;
  std::uint64_t pick = draw.below(total);
  Op op;
  for (const OpKind& kind : World::kinds()) {
    const unsigned weight = kind.posix_only && kWindows ? 0 : kind.weight;
    if (pick < weight) {
      op.kind = kind.kind;
      break;
    }
    pick -= weight;
  }
  // Every field is drawn for every operation, so an operation's choices never depend on another's kind.
  op.preset = int(draw.below(kPresets.size()));
  op.out = int(draw.below(kOutputs));
  op.shared = op.kind == Kind::convert_shared || draw.one_in(4);
  op.app = !op.shared && draw.one_in(2);
  op.drum_rack = draw.one_in(3);
  op.step = 1 + int(draw.below(kMaxStep));
  static const char* const kFaults[] = {"error", "eio"};
  const char* fault = kFaults[draw.below(2)];
  op.other = int(draw.below(60));
  op.stop_first = !kWindows && draw.one_in(2);
  if (op.kind == Kind::kill) op.fault = "kill";
  if (op.kind == Kind::fail_write) op.fault = fault;
  if (op.kind == Kind::stop) op.fault = "stop";
  if (op.kind == Kind::convert_shared) op.kind = Kind::convert, op.shared = true;
  return op;
}

// The comma-separated words of the environment variable `name`.
std::set<std::string> listed(const char* name) {
  std::set<std::string> words;
  std::istringstream list(std::getenv(name) == nullptr ? "" : std::getenv(name));
  for (std::string word; std::getline(list, word, ',');)
    if (!word.empty()) words.insert(word);
  return words;
}

// The presets whose operations TESSEL_SIM_SKIP_PRESETS leaves out.
std::set<int> skipped_presets() {
  std::set<int> skipped;
  for (const std::string& preset : listed("TESSEL_SIM_SKIP_PRESETS")) skipped.insert(std::stoi(preset));
  return skipped;
}

std::vector<Op> draw_sequence(std::uint64_t seed, int length) {
  Draw draw(seed);
  const std::set<int> skipped = skipped_presets();
  const std::set<std::string> skipped_kinds = listed("TESSEL_SIM_SKIP_KINDS");
  std::vector<Op> ops;
  for (int i = 0; i < length; ++i) {
    Op op = draw_op(draw);
    if (std::getenv("TESSEL_SIM_ONE_PRESET_PER_PROJECT") != nullptr) {
      if (op.shared) continue;
      op.other = op.preset;
    }
    const bool waits_on_skipped = op.kind == Kind::wait && skipped.contains(op.other % int(kPresets.size()));
    if (!skipped.contains(op.preset) && !waits_on_skipped && !skipped_kinds.contains(kind_of(op.kind).name))
      ops.push_back(op);
  }
  return ops;
}

std::string op_text(const Op& op) {
  std::string text = kind_of(op.kind).name;
  const bool converts = op.kind == Kind::convert || op.kind == Kind::kill || op.kind == Kind::fail_write ||
                        op.kind == Kind::stop || op.kind == Kind::wait;
  const PresetDef& preset = kPresets[op.preset];
  text += " preset=" + std::to_string(op.preset) + " (" + (preset.card < 0 ? "home" : kCardNames[preset.card]) + "/" +
          preset.folder + ")";
  if (converts || op.kind == Kind::add_user_file)
    text += " out=" + std::to_string(op.out) + " project=" + (op.shared ? "shared" : "own");
  if (converts)
    text += std::string(" mode=") + (op.app && !op.shared ? "app" : "single") +
            " layout=" + (op.drum_rack ? "drum-rack" : "tracks");
  if (!op.fault.empty()) text += " fault=" + op.fault;
  if (!op.fault.empty() || op.kind == Kind::wait) text += " step=" + std::to_string(op.step);
  if (op.kind != Kind::convert && op.kind != Kind::kill && op.kind != Kind::fail_write && op.kind != Kind::stop &&
      op.kind != Kind::move_card && op.kind != Kind::copy_card)
    text += " other=" + std::to_string(op.other);
  if (op.kind == Kind::wait) text += std::string(" stop-first=") + (op.stop_first ? "yes" : "no");
  return text;
}

// Reads one line of op_text back (the preset's description in parentheses is ignored).
std::optional<Op> parse_op(const std::string& line) {
  std::istringstream words(line);
  std::string name;
  if (!(words >> name) || name.starts_with("#")) return std::nullopt;
  Op op;
  const auto kind = std::ranges::find_if(World::kinds(), [&](const OpKind& k) { return name == k.name; });
  if (kind == World::kinds().end()) throw std::runtime_error("unknown operation: " + name);
  op.kind = kind->kind == Kind::convert_shared ? Kind::convert : kind->kind;
  for (std::string word; words >> word;) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = word.substr(0, equals), value = word.substr(equals + 1);
    if (key == "preset") op.preset = std::stoi(value);
    if (key == "out") op.out = std::stoi(value);
    if (key == "project") op.shared = value == "shared";
    if (key == "mode") op.app = value == "app";
    if (key == "layout") op.drum_rack = value == "drum-rack";
    if (key == "fault") op.fault = value;
    if (key == "step") op.step = std::stoi(value);
    if (key == "other") op.other = std::stoi(value);
    if (key == "stop-first") op.stop_first = value == "yes";
  }
  if (kind->kind == Kind::convert_shared) op.shared = true;
  return op;
}

std::vector<Op> parse_ops(const std::string& text) {
  std::vector<Op> ops;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (const std::optional<Op> op = parse_op(line)) ops.push_back(*op);
  return ops;
}

std::string sequence_text(const std::vector<Op>& ops) {
  std::string text;
  for (const Op& op : ops) text += op_text(op) + "\n";
  return text;
}

// --- Running sequences ---------------------------------------------------------------------------

struct Outcome {
  std::optional<Finding> finding;
  std::size_t failed_at = 0;  // the operation that broke it (ops.size() for the closing conversion, or none)
};

// Runs `ops` in a fresh world, then repeats the last conversion as an ordinary one.
Outcome run_sequence(const std::vector<Op>& ops) {
  World world;
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (std::optional<Finding> finding = world.apply(ops[i])) return {finding, i};
  if (const std::optional<Op> last = world.last_conversion())
    if (std::optional<Finding> finding = world.apply(*last)) return {finding, ops.size()};
  return {std::nullopt, ops.size()};
}

// Shrinks a failing sequence: drops every operation whose removal still breaks the same promise.
std::vector<Op> minimized(std::vector<Op> ops, const Finding& finding) {
  const Outcome first = run_sequence(ops);
  ops.resize(std::min(ops.size(), first.failed_at + 1));
  for (std::size_t i = ops.size(); i-- > 0;) {
    std::vector<Op> fewer = ops;
    fewer.erase(fewer.begin() + std::ptrdiff_t(i));
    const Outcome outcome = run_sequence(fewer);
    if (outcome.finding && outcome.finding->promise == finding.promise) {
      fewer.resize(std::min(fewer.size(), outcome.failed_at + 1));
      ops = std::move(fewer);
      i = std::min(i, ops.size());
    }
  }
  return ops;
}

int environment_number(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value == nullptr ? otherwise : std::atoi(value);
}

// Reports a failing sequence the way it can be replayed.
void report(const std::string& title, const std::vector<Op>& ops, const Outcome& outcome) {
  std::vector<Op> shown = ops;
  if (std::getenv("TESSEL_SIM_MINIMIZE") != nullptr) shown = minimized(ops, *outcome.finding);
  ADD_FAILURE() << title << " breaks the promise: " << outcome.finding->promise << "\n  " << outcome.finding->detail
                << "\nat operation " << outcome.failed_at + 1
                << (outcome.failed_at == ops.size() ? " (the closing conversion)" : "")
                << ". Replay (TESSEL_SIM_REPLAY=<file with these lines>):\n"
                << sequence_text(shown);
}

// Runs the sequences of the seeds asked for; stops at the first failing one unless asked not to.
void run_seeds(int first_seed, int sequences, int length) {
  const auto started = std::chrono::steady_clock::now();
  int ran = 0;
  std::map<std::string, int> kinds_run;
  for (int seed = first_seed; seed < first_seed + sequences; ++seed) {
    const std::vector<Op> ops = draw_sequence(std::uint64_t(seed), length);
    const Outcome outcome = run_sequence(ops);
    ++ran;
    for (std::size_t i = 0; i < std::min(ops.size(), outcome.failed_at + 1); ++i)
      ++kinds_run[kind_of(ops[i].kind).name];
    if (outcome.finding) {
      report("seed " + std::to_string(seed), ops, outcome);
      if (std::getenv("TESSEL_SIM_ALL") == nullptr) break;
    }
  }
  int operations = 0;
  std::string kinds;
  for (const auto& [name, count] : kinds_run) operations += count, kinds += " " + name + "=" + std::to_string(count);
  std::printf("simulation: %d sequences from seed %d, %d operations (%s), %.1f s\n", ran, first_seed, operations,
              kinds.c_str() + 1, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

// The fixed seeds of the test command (fewer under Wine, whose process start is slow); more by
// hand with TESSEL_SIM_SEED, TESSEL_SIM_SEQUENCES and TESSEL_SIM_OPS.
TEST(Simulation, RandomSequencesKeepEveryPromise) {
  if (const char* replay = std::getenv("TESSEL_SIM_REPLAY")) {
    const std::vector<Op> ops = parse_ops(read_file(replay));
    const Outcome outcome = run_sequence(ops);
    if (outcome.finding) report(replay, ops, outcome);
    return;
  }
  run_seeds(environment_number("TESSEL_SIM_SEED", 1), environment_number("TESSEL_SIM_SEQUENCES", kWindows ? 2 : 6),
            environment_number("TESSEL_SIM_OPS", kWindows ? 20 : 40));
}

// The operation text reads back as the operation it prints, so a printed sequence replays.
TEST(Simulation, PrintedSequencesReadBackAsDrawn) {
  const std::vector<Op> ops = draw_sequence(7, 200);
  const std::vector<Op> read = parse_ops(sequence_text(ops));
  ASSERT_EQ(read.size(), ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(op_text(read[i]), op_text(ops[i]));
}

// Runs a printed sequence and fails with its report when it breaks a promise.
void expect_replay_keeps_promises(const char* name, const char* text) {
  const std::vector<Op> ops = parse_ops(text);
  const Outcome outcome = run_sequence(ops);
  if (outcome.finding) report(name, ops, outcome);
}

// A first conversion paused while it holds the project, and a second run waiting for it with a
// preset of the same folder name from the other card: the second replaces the set and its copies
// (Kick.wav has the same place on both cards), and the first, converted again, takes them back.
TEST(Simulation, ANamesakeThatWaitsReplacesTheSetWithItsOwnSamples) {
  if (kWindows) GTEST_SKIP() << "pausing a run at a step relies on /proc, which Windows does not have";
  expect_replay_keeps_promises(
      "namesake waits", "wait preset=0 out=2 project=own mode=app layout=tracks step=21 other=9 stop-first=no\n");
}

// Sequences the simulation found breaking a promise, shrunk to the operations that matter. They
// are disabled while the converter breaks them; each says what it shows. A fault's step counts
// the steps a conversion takes now: where a change adds or removes steps, find the step that
// shows the case again in the step log (TESSEL_FAULT_LOG) before taking a replay's pass as a fix.

// A preset outside any card (downloaded to the home folder) names "/.ssh/key.wav": the folder
// above its parent is taken for its card, so the user's key is copied into the project.
TEST(Simulation, ADownloadedPresetReadsNothingOfTheHomeFolder) {
  expect_replay_keeps_promises("downloaded preset", "convert preset=5 out=0 project=own mode=single layout=tracks\n");
}

// Two presets, each with its own Kick.wav, converted into one project folder: the second's copy
// replaces the first's, which the first set still plays.
TEST(Simulation, TwoPresetsInOneFolderKeepTheirOwnSamples) {
  expect_replay_keeps_promises("two presets, one folder",
                               "convert preset=0 out=0 project=shared mode=single layout=tracks\n"
                               "convert preset=1 out=0 project=shared mode=single layout=tracks\n");
}

// A re-conversion after a sample changed on the card, failed (disk full) or ended (kill) after
// the new copy replaced the old one and before the new set was placed: the old set then names its
// preset's new sample (with the old length) until the next run, and never another preset's.
TEST(Simulation, AnInterruptedReconversionLeavesTheOldSetItsPresetsSamples) {
  expect_replay_keeps_promises("failed after the copy",
                               "convert preset=0 out=0 project=own mode=single layout=tracks\n"
                               "change-sample preset=0 other=0\n"
                               "fail-write preset=0 out=0 project=own mode=single layout=tracks fault=error step=9\n");
  expect_replay_keeps_promises("killed after the copy",
                               "convert preset=0 out=0 project=own mode=single layout=tracks\n"
                               "change-sample preset=0 other=0\n"
                               "kill preset=0 out=0 project=own mode=single layout=tracks fault=kill step=8\n");
}

// Killed after the new set was placed and before the record confirmed it, then stopped: every
// later run refuses the set as not the converter's.
TEST(Simulation, ACrashThenAStopLeavesAProjectTheNextRunTakes) {
  if (kWindows) GTEST_SKIP() << "stopping a run at a step raises SIGTERM, which Windows does not have";
  expect_replay_keeps_promises("crash then stop",
                               "convert preset=0 out=0 project=own mode=single layout=tracks\n"
                               "change-tempo preset=0 other=1\n"
                               "kill preset=0 out=0 project=own mode=single layout=tracks fault=kill step=8\n"
                               "change-tempo preset=0 other=2\n"
                               "stop preset=0 out=0 project=own mode=single layout=tracks fault=stop step=2\n"
                               "convert preset=0 out=0 project=own mode=single layout=tracks\n");
  // The same after a first conversion, and with another preset of that name converted next.
  expect_replay_keeps_promises("first conversion crashed, then stopped",
                               "kill preset=3 out=1 project=own mode=app layout=drum-rack fault=kill step=22\n"
                               "stop preset=3 out=1 project=own mode=app layout=tracks fault=stop step=5\n"
                               "convert preset=0 out=1 project=own mode=single layout=tracks\n");
}

// A first conversion paused while it holds the project, a second run into the same folder
// waiting for it, and the first stopped: the second fails, its record gone from under it.
TEST(Simulation, ARunThatWaitsContinuesAfterTheFirstIsStopped) {
  if (kWindows) GTEST_SKIP() << "stopping a run raises SIGTERM, which Windows does not have";
  expect_replay_keeps_promises(
      "waiting run", "wait preset=4 out=2 project=own mode=app layout=drum-rack step=5 other=4 stop-first=yes\n");
}

// A first conversion into a shared folder killed while it copies into a sub-folder; the next
// conversion into the folder, of a preset with no sample there, succeeds and leaves the killed
// run's temporary in that sub-folder.
TEST(Simulation, ARunThatSucceedsLeavesNoTemporaryInTheProject) {
  expect_replay_keeps_promises("temporary in a sub-folder",
                               "kill preset=0 out=1 project=shared mode=single layout=tracks fault=kill step=17\n"
                               "convert preset=2 out=1 project=shared mode=single layout=tracks\n");
}

// A run killed while it saves its record leaves a temporary in Ableton Project Info; the next
// run fails to remove it (the card fails that one step), goes on, reports success and leaves it.
TEST(Simulation, DISABLED_ARunThatCannotRemoveAStaleTemporaryDoesNotReportSuccess) {
  expect_replay_keeps_promises("stale temporary kept",
                               "kill preset=4 out=2 project=own mode=single layout=drum-rack fault=kill step=19\n"
                               "fail-write preset=4 out=2 project=own mode=app layout=tracks fault=eio step=2\n");
}

// A preset folder named "Live::Set", converted in app mode: the location is split at the "::",
// so the run converts (or, as here, fails to find) a preset "Live".
TEST(Simulation, AFolderNamedWithTwoColonsConvertsInAppMode) {
  if (kWindows) GTEST_SKIP() << "Windows takes no \":\" in a file name";
  expect_replay_keeps_promises("two colons",
                               "rename-preset preset=0 other=5\n"
                               "convert preset=0 out=0 project=own mode=app layout=tracks\n");
}

}  // namespace
}  // namespace tessel
