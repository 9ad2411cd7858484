// Archive extraction against a plain libzip loop. Both extract the same 2,000-file archive (the size of
// the shipped start-up archive): ours with every entry checked, written to a staging folder, verified
// and moved into place; the reference writes each entry straight to its path with no checks at all.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "engine/platform/Zip.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 2000;

struct Fixture {
  testsupport::TempDir dir{"bingo-bench-zip"};
  fs::path archive = dir / "assets.zip";
  std::int64_t bytes = 0;

  Fixture() {
    engine::ZipWriter writer;
    for (int i = 0; i < kFiles; ++i) {
      // Table-like text of varied length, compressing about as well as the game's tables and scripts.
      std::string body;
      const int rows = 20 + (i * 37) % 120;
      for (int r = 0; r < rows; ++r)
        body += std::to_string(i) + "," + std::to_string(r * 7919 % 1000) + ",name_" + std::to_string((i + r) % 97) +
                ",0.5," + std::to_string(r * i % 31) + "\n";
      bytes += static_cast<std::int64_t>(body.size());
      writer.Add("res/folder" + std::to_string(i % 40) + "/sub" + std::to_string(i % 7) + "/file" + std::to_string(i) +
                     ".csv",
                 std::move(body));
    }
    if (!writer.Save(archive)) throw std::runtime_error("cannot write the benchmark archive");
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

bool ReferenceExtract(const fs::path& archive, const fs::path& target) {
  int code = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  if (!za) return false;
  char buffer[64 * 1024];
  zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    fs::path path = target / zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
    fs::create_directories(path.parent_path());
    zip_file_t* file = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
      if (::write(fd, buffer, static_cast<std::size_t>(n)) != n) break;
    ::close(fd);
    zip_fclose(file);
  }
  zip_discard(za);
  return true;
}

enum class Start {
  kNoFolder,     // the target folder does not exist yet
  kEmptyFolder,  // the persistent folder at first run: it exists (log, preferences) but holds no resource
  kFullTree,     // a newer build unpacks again over the tree of the previous run
};

template <bool kOurs>
void RunExtract(benchmark::State& state, Start start) {
  auto& fixture = Shared();
  const fs::path target = fixture.dir / (kOurs ? "ours" : "reference");
  auto reset = [&] {
    fs::remove_all(target);
    if (start == Start::kEmptyFolder) fs::create_directories(target / "LuaScript");
  };
  reset();
  if (start == Start::kFullTree) ReferenceExtract(fixture.archive, target);
  for (auto _ : state) {
    if (start != Start::kFullTree) {
      state.PauseTiming();
      reset();
      state.ResumeTiming();
    }
    bool ok = false;
    if constexpr (kOurs) {
      ok = engine::ExtractZip(fixture.archive, target).ok;
    } else {
      ok = ReferenceExtract(fixture.archive, target);
    }
    if (!ok) state.SkipWithError("extraction failed");
  }
  fs::remove_all(target);
  state.SetBytesProcessed(state.iterations() * fixture.bytes);
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_ZipExtract_Ours(benchmark::State& state) { RunExtract<true>(state, Start::kEmptyFolder); }
void BM_ZipExtract_Reference(benchmark::State& state) { RunExtract<false>(state, Start::kEmptyFolder); }
void BM_ZipExtractNewFolder_Ours(benchmark::State& state) { RunExtract<true>(state, Start::kNoFolder); }
void BM_ZipExtractNewFolder_Reference(benchmark::State& state) { RunExtract<false>(state, Start::kNoFolder); }
void BM_ZipExtractOverTree_Ours(benchmark::State& state) { RunExtract<true>(state, Start::kFullTree); }
void BM_ZipExtractOverTree_Reference(benchmark::State& state) { RunExtract<false>(state, Start::kFullTree); }

BENCHMARK(BM_ZipExtract_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipExtract_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipExtractNewFolder_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipExtractNewFolder_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipExtractOverTree_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipExtractOverTree_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
