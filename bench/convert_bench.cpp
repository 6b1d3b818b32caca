// Times each phase of converting a preset: reading, copying samples, building the set, writing
// the XML and compressing it. The preset is the example kit unless TESSEL_BENCH_PRESET names
// another folder (for instance one written by make_bench_preset.py).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/xml_writer.h"
#include "driver/copy_samples.h"
#include "driver/gzip.h"
#include "files/process_memory.h"
#include "liveset/build_live_set.h"
#include "preset/reader.h"
#include "samples/measured_samples.h"

namespace {

namespace fs = std::filesystem;

fs::path preset_folder() {
  const char* chosen = std::getenv("TESSEL_BENCH_PRESET");
  return fs::canonical(chosen ? chosen : EXAMPLE_PRESET_DIR);
}

// A project folder holding the preset's samples, made once for the whole run.
struct Project {
  fs::path folder = fs::temp_directory_path() / ("tessel-bench-" + std::to_string(::getpid()));
  tessel::Preset preset = tessel::read_preset(preset_folder()).value();
  tessel::SampleCopies samples;
  tessel::WrittenFiles written;  // what the copies replace on each run: the copies of the run before
  tessel::PresetCard card = tessel::open_preset_card(preset_folder()).value();
  Project() {
    fs::create_directories(folder);
    samples = tessel::copy_samples(preset, card, folder, "Bench.als", written).value();
  }
  ~Project() { fs::remove_all(folder); }
};

Project& project() {
  static Project made;
  return made;
}

void BM_ReadPreset(benchmark::State& state) {
  const fs::path folder = preset_folder();
  for (auto _ : state) benchmark::DoNotOptimize(tessel::read_preset(folder));
}

void BM_CopySamples(benchmark::State& state) {
  Project& p = project();
  for (auto _ : state)
    benchmark::DoNotOptimize(tessel::copy_samples(p.preset, p.card, p.folder, "Bench.als", p.written));
}

void BM_BuildLiveSet(benchmark::State& state) {
  Project& p = project();
  const auto measured = tessel::measure_samples(p.samples.copied);
  for (auto _ : state) benchmark::DoNotOptimize(tessel::build_live_set(p.preset, p.folder, measured));
}

void BM_WriteDocument(benchmark::State& state) {
  Project& p = project();
  const auto build = tessel::build_live_set(p.preset, p.folder, tessel::measure_samples(p.samples.copied)).value();
  for (auto _ : state) benchmark::DoNotOptimize(tessel::write_document(build.document.document_element()));
}

void BM_Gzip(benchmark::State& state) {
  Project& p = project();
  const auto build = tessel::build_live_set(p.preset, p.folder, tessel::measure_samples(p.samples.copied)).value();
  const std::string xml = tessel::write_document(build.document.document_element());
  for (auto _ : state) benchmark::DoNotOptimize(tessel::gzip_compress(xml));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}

BENCHMARK(BM_ReadPreset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLiveSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gzip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tessel::tune_process_memory();  // as the converter itself runs
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
