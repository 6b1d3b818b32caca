// Conversion notes of whole presets: each kind of note with its exact sentence (or none where a
// value does not matter), none for what carries over as it stands, and each once however often
// the set uses the setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "converter/builder_fixtures.h"
#include "liveset/build_live_set.h"
#include "preset/reader.h"
#include "preset/settings.h"
#include "support/mini_templates.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

const fs::path kProject = "/Music/Kit Project";

// The samples the presets below play: a.wav measured, t.aif not a WAV, e.wav a WAV without data.
MeasuredSamples copied_samples() {
  MeasuredSamples copied{{"a.wav", testing::measured_sample(kProject / "a.wav", 44100)},
                         {"e.wav", testing::measured_sample(kProject / "e.wav", std::nullopt)}};
  copied.emplace("t.aif", MeasuredSample{kProject / "t.aif", SampleMeasure{SampleInfo{std::nullopt, 44100, false}, 0}});
  return copied;
}

// A sample cell at A1 playing a.wav with these attributes on its params.
std::string pad_a1(const std::string& params, const std::string& sample = "./a.wav") {
  return R"(<cell row="0" column="0" layer="0" type="sample" filename=")" + sample + R"("><params )" + params +
         " /></cell>";
}

// Returns the note lines of converting a preset whose session holds `cells`.
std::vector<std::string> notes_of(const std::string& cells) {
  const auto preset = parse_preset("<document><session>" + cells + "</session></document>");
  EXPECT_TRUE(preset) << preset.error();
  if (!preset) return {};
  const auto build = build_live_set(testing::mini_templates().sources(), *preset, kProject, copied_samples());
  EXPECT_TRUE(build) << build.error();
  if (!build) return {};
  std::vector<std::string> lines;
  for (const ConversionNote& note : build->notes) lines.push_back(note_line(note));
  return lines;
}

const std::string kSong = R"(<cell type="song"><params globtempo="120" /></cell>)";

TEST(ConversionNotes, EachCaseGivesItsSentence) {
  const struct {
    const char* name;
    std::string cells;
    const char* note;
  } cases[] = {
      {"tempo above Live's", R"(<cell type="song"><params globtempo="1200" /></cell>)" + pad_a1(""),
       "tempo 1200 BPM is above Live's 999 BPM; set to 999 BPM"},
      {"tempo below Live's", R"(<cell type="song"><params globtempo="12.5" /></cell>)" + pad_a1(""),
       "tempo 12.5 BPM is below Live's 20 BPM; set to 20 BPM"},
      {"tempo not positive", R"(<cell type="song"><params globtempo="0" /></cell>)" + pad_a1(""),
       "tempo 0 is not above 0; set to 120"},
      {"tempo unreadable", R"(<cell type="song"><params globtempo=" 128" /></cell>)" + pad_a1(""),
       "tempo \" 128\" is not a value the Blackbox writes; taken as 120"},
      {"swing", R"(<cell type="song"><params swing="120" /></cell>)" + pad_a1(""),
       "swing 120 is above 100; set to 100"},
      {"gain", pad_a1(R"(gaindb="52000")"), "A1: gain +40 dB is above Live's +36 dB; set to +36 dB"},
      {"pitch", pad_a1(R"(pitch="-50400")"),
       "A1: pitch -50 semitones is below Live's -48 semitones; kept as it stands"},
      {"pan", pad_a1(R"(panpos="-1500")"), "A1: pan -1500 is below -1000; set to -1000"},
      {"reverb send", pad_a1(R"(fx2send="1001")"), "A1: reverb send 1001 is above 1000; set to 1000"},
      {"delay send", pad_a1(R"(fx1send="-1")"), "A1: delay send -1 is below 0; set to 0"},
      {"attack", pad_a1(R"(samtrigtype="1" envattack="2000")"), "A1: attack 2000 is above 1000; set to 1000"},
      {"decay", pad_a1(R"(envdecay="-20")"), "A1: decay -20 is below 0; set to 0"},
      {"sustain", pad_a1(R"(envsus="1200")"), "A1: sustain 1200 is above 1000; set to 1000"},
      {"release", pad_a1(R"(envrel="long")"), "A1: release \"long\" is not a value the Blackbox writes; taken as 200"},
      {"filter", pad_a1(R"(dualfilcutoff="1500")"), "A1: filter 1500 is above 1000; set to 1000"},
      {"resonance", pad_a1(R"(res="-5")"), "A1: resonance -5 is below 0; set to 0"},
      {"cell mode", pad_a1(R"(cellmode="3")"), "A1: cell mode \"3\" is not a value the Blackbox writes; taken as 0"},
      {"root key", pad_a1(R"(rootnote="-12")"), "A1: root key -12 is below 0; set to 60"},
      {"zone key range",
       pad_a1("") + R"(<cell type="asset" filename="./a.wav"><params rootnote="60" keyrangetop="130" /></cell>)",
       "A1: zone key range 0 to 130 is outside 0 to 127; held to it"},
      {"zone key range laid out: none",
       pad_a1("") + R"(<cell type="asset" filename="./a.wav"><params keyrangetop="130" /></cell>)", nullptr},
      {"zone velocity range",
       pad_a1("") + R"(<cell type="asset" filename="./a.wav"><params velrangebottom="-1" /></cell>)",
       "A1: zone velocity range -1 to 127 is outside 0 to 127; held to it"},
      {"slices past 64",
       [] {
         std::string slices = "<slices>";
         for (int i = 0; i < 65; ++i) slices += "<slice pos=\"" + std::to_string(i * 100) + "\" />";
         return R"(<cell row="0" column="0" layer="0" type="sample" filename="./a.wav"><params cellmode="2" />)" +
                slices + "</slices></cell>";
       }(),
       "A1: 65 slices; Simpler takes the first 64"},
      {"step length",
       pad_a1("") + R"(<cell row="0" column="0" layer="1" type="noteseq"><params notesteplen="20" />)"
                    R"(<sequence><event strtks="0" type="note" /></sequence></cell>)",
       "A1: step length 20 is above 14; set to 0.25 beats"},
      {"delay feedback", pad_a1("") + R"(<cell type="delay"><params feedback="990" /></cell>)",
       "delay feedback 99% is above Live's 95%; set to 95%"},
      {"delay time", pad_a1("") + R"(<cell type="delay"><params feedback="500" delaymustime="12" /></cell>)",
       "delay time 12 is above 11; set to 11"},
      {"delay filter", pad_a1("") + R"(<cell type="delay"><params feedback="500" cutoff="-1001" /></cell>)",
       "delay filter -1001 is below -1000; set to -1000"},
      {"gain below Live's", pad_a1(R"(gaindb="-30000")"), "A1: gain -42 dB is below Live's -36 dB; set to -36 dB"},
      {"one-shot attack",
       pad_a1(R"(envattack="700")") +
           R"(<cell row="0" column="0" layer="1" type="noteseq"><sequence><event type="note" /></sequence></cell>)",
       "A1: attack 3087 ms is longer than the one-shot fade-in's 2000 ms; set to 2000 ms"},
      {"sample start outside the sample", pad_a1(R"(samstart="50000")"),
       "A1: sample start 50000 is outside a.wav, which has 44100 frames; kept as it stands"},
      {"loop end outside the sample", pad_a1(R"(loopmodes="1" loopend="44101")"),
       "A1: loop end 44101 is outside a.wav, which has 44100 frames; kept as it stands"},
      {"slices outside the sample",
       R"(<cell row="0" column="0" layer="0" type="sample" filename="./a.wav"><params cellmode="2" />)"
       R"(<slices><slice pos="0" /><slice pos="-5" /><slice pos="50000" /></slices></cell>)",
       "A1: 2 slice positions outside a.wav, which has 44100 frames; kept as it stands"},
      {"reverb", pad_a1("") + R"(<cell type="reverb"><params decay="600" /></cell>)",
       "reverb settings are not carried over; the Reverb return keeps Live's defaults"},
      {"not a WAV", pad_a1("", "./t.aif"), "A1: t.aif is not a WAV file; its length is taken as unknown"},
      {"unmeasurable WAV", pad_a1("", "./e.wav"),
       "A1: e.wav holds no audio data that can be measured; its length is taken as unknown"},
      {"unknown cells", pad_a1("") + R"(<cell type="sample" layer="2" /><cell type="fx" />)",
       "2 cells of an unknown kind skipped"},
      {"zones without a pad", pad_a1("") + R"(<cell type="asset" filename="./a.wav"><params asssrcrow="3" /></cell>)",
       "1 multisample zone without a sample pad skipped"},
      {"sequences without a pad",
       pad_a1("") +
           R"(<cell row="2" column="0" layer="1" type="noteseq"><sequence><event strtks="0" type="note" /></sequence></cell>)",
       "1 sequence for a pad that does not exist skipped"},
      {"events other than notes",
       pad_a1("") +
           R"(<cell row="0" column="0" layer="1" type="noteseq"><sequence><event type="cc" /><event type="cc" />)"
           R"(<event type="note" /></sequence></cell>)",
       "2 sequence events other than notes skipped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(notes_of(c.cells), c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
  }
}

TEST(ConversionNotes, WhatCarriesOverAsItStandsGivesNone) {
  // Every setting at a value the set takes as it is, including the Blackbox's "no root key" 0 and
  // a lowest velocity of 0.
  EXPECT_EQ(notes_of(kSong +
                     pad_a1(R"(cellmode="0" rootnote="0" gaindb="48000" panpos="1000" fx1send="1000" )"
                            R"(envattack="1000" envsus="0" dualfilcutoff="-1000" res="1000")") +
                     R"(<cell type="asset" filename="./a.wav"><params velrangebottom="0" keyrangetop="127" /></cell>)"
                     R"(<cell type="delay"><params feedback="950" delaymustime="11" /></cell>)"
                     R"(<cell row="0" column="0" layer="1" type="noteseq"><params notesteplen="14" />)"
                     R"(<sequence><event type="note" /></sequence></cell>)"),
            std::vector<std::string>{});
}

TEST(ConversionNotes, EachKindOnceAndPresetWideFirst) {
  // A pad used by two sequences and a clip-mode pad still gives one note per setting, and the
  // preset's own notes come before the pads', which come in pad order.
  const std::string cells =
      R"(<cell row="1" column="0" layer="0" type="sample" filename="./a.wav"><params panpos="4000" /></cell>)" +
      pad_a1(R"(gaindb="60000")") +
      R"(<cell row="0" column="0" layer="1" type="noteseq" seqsublayer="0"><sequence><event type="note" /></sequence></cell>)"
      R"(<cell row="0" column="0" layer="1" type="noteseq" seqsublayer="1"><sequence><event type="note" /></sequence></cell>)"
      R"(<cell type="reverb"><params decay="1" /></cell><cell type="odd" />)";
  EXPECT_EQ(notes_of(cells), (std::vector<std::string>{
                                 "reverb settings are not carried over; the Reverb return keeps Live's defaults",
                                 "1 cell of an unknown kind skipped",
                                 "A1: gain +48 dB is above Live's +36 dB; set to +36 dB",
                                 "B1: pan 4000 is above 1000; set to 1000",
                             }));
}

TEST(ConversionNotes, TheExamplePresetNotesOnlyItsReverb) {
  std::ifstream file(fs::path(EXAMPLE_PRESET_DIR) / "preset.xml", std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  const auto preset = parse_preset(content.str());
  ASSERT_TRUE(preset) << preset.error();
  ConversionNotes notes = read_settings(*preset).notes;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(note_line(notes[0]), "reverb settings are not carried over; the Reverb return keeps Live's defaults");
}

}  // namespace
}  // namespace tessel
