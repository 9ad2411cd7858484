// The table reader against the fast-cpp-csv-parser reference, on the same files with a warm page
// cache: a generated 100,000 x 20 table and the sample tables of content/tables. Ours reads through
// the row cache, emptied before every iteration; both touch every cell by position.
#include <benchmark/benchmark.h>
#include <libfccp/csv.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "config/CsvMgr.h"
#include "config/TableRegistry.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

// Holds bare file names because each reader needs its own path form: ReadOurs prefixes a name with
// "/config/", while the reference benchmarks join it to root for a full path.
struct Files {
  fs::path root;
  std::string largeName = "Large.csv";
  std::vector<std::string> samples;  // file names under root/config
};

// The tables are written once per process, on the first call, through a function-local static.
// Each benchmark calls this before its timed loop, so the file generation stays out of the
// measurement. The process id in the directory name keeps two simultaneous runs apart.
const Files& Prepared() {
  static const Files files = [] {
    Files f;
    f.root = fs::temp_directory_path() / ("bingo-bench-config-" + std::to_string(::getpid()));
    fs::create_directories(f.root / "config");
    {
      std::ofstream out(f.root / "config" / f.largeName, std::ios::binary);
      std::string line;
      for (int c = 0; c < 20; ++c) line += (c ? "," : "") + std::string("Col") + std::to_string(c);
      out << line << "\r\n";
      for (int r = 0; r < 100000; ++r) {
        line.clear();
        for (int c = 0; c < 20; ++c) {
          if (c) line += ',';
          // Even columns hold numbers and odd ones text, so row 1 has "text_1_1" in column 1 and
          // (7919 + 209458) % 1000000 = 217377 in column 2. The largest sum, 793777203 at row
          // 99999 and column 18, still fits a 32-bit int. No cell contains a comma or a quote,
          // which the unquoted reference parse relies on.
          if (c % 2 == 0)
            line += std::to_string((r * 7919 + c * 104729) % 1000000);
          else
            line += "text_" + std::to_string(r % 977) + "_" + std::to_string(c);
        }
        out << line << "\r\n";
      }
    }
    // The iteration order of a directory is unspecified, but both sample benchmarks walk this one
    // list, so they read the same tables in the same order.
    for (const auto& entry : fs::directory_iterator(fs::path(BINGO_SOURCE_DIR) / "content" / "tables")) {
      if (entry.path().extension() != ".csv") continue;
      fs::copy_file(entry.path(), f.root / "config" / entry.path().filename(), fs::copy_options::overwrite_existing);
      f.samples.push_back(entry.path().filename().string());
    }
    // ReadOurs asks for "/config/<name>", which has to resolve to the files written above, so this
    // must come before the first read.
    engine::Folders::SetPersistent(f.root);
    engine::Log::SetStderr(false);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Prepared().root, ec);
    });
    return f;
  }();
  return files;
}

// Summing the cell lengths makes each cell's read count towards the result; callers pass the sum
// to DoNotOptimize so the work can't be dropped.
std::size_t ReadOurs(const std::string& name) {
  bingo::CsvRows rows = bingo::CsvMgr::ReadLocalCsv("/config/" + name);
  std::size_t touched = 0;
  for (bingo::CsvRow row : *rows)
    for (std::size_t i = 0; i < row.Size(); ++i) touched += row.At(i).size();
  return touched;
}

// Splits the first line at commas with no regard for quotes. Binary mode keeps the '\r' of a
// "\r\n" ending, so it is cut off here; otherwise it would become part of the last column's name.
// An empty line, or a file that can't be opened, gives one empty name rather than none.
std::vector<std::string> HeaderOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = line.find(',', start);
    names.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

// The library takes one argument per column, so the index sequence unpacks both containers: for N
// = 3 the call becomes read_row(cells[0], cells[1], cells[2]). The names are indexed without a
// check and must number at least N.
template <std::size_t N, std::size_t... I>
std::size_t ReadReferenceN(const std::string& path, const std::vector<std::string>& names, std::index_sequence<I...>) {
  // An empty trim list leaves spaces in the cells, and quotes are treated as ordinary characters.
  io::CSVReader<N, io::trim_chars<>, io::no_quote_escape<','>> in(path);
  in.read_header(io::ignore_extra_column, names[I]...);
  // Declared outside the loop so that the strings' buffers are reused from row to row.
  std::array<std::string, N> cells;
  std::size_t touched = 0;
  while (in.read_row(cells[I]...))
    for (const auto& cell : cells) touched += cell.size();
  return touched;
}

template <std::size_t N>
std::size_t ReadReference(const std::string& path, const std::vector<std::string>& names) {
  return ReadReferenceN<N>(path, names, std::make_index_sequence<N>{});
}

// Dispatch on a file's column count: the reference fixes it at compile time.
std::size_t ReadReferenceAny(const std::string& path, const std::vector<std::string>& names) {
  // A header of 7 names runs ReadReference<7>. Widths from 2 to 25 have a case; a sample table
  // outside that range ends the process in the default branch, so a wider table needs a case added
  // below.
  switch (names.size()) {
#define BINGO_CASE(n) \
  case n:             \
    return ReadReference<n>(path, names);
    BINGO_CASE(2) BINGO_CASE(3) BINGO_CASE(4) BINGO_CASE(5) BINGO_CASE(6) BINGO_CASE(7) BINGO_CASE(8)
    BINGO_CASE(9) BINGO_CASE(10) BINGO_CASE(11) BINGO_CASE(12) BINGO_CASE(13) BINGO_CASE(14) BINGO_CASE(15)
    BINGO_CASE(16) BINGO_CASE(17) BINGO_CASE(18) BINGO_CASE(19) BINGO_CASE(20) BINGO_CASE(21) BINGO_CASE(22)
    BINGO_CASE(23) BINGO_CASE(24) BINGO_CASE(25)
#undef BINGO_CASE
    default:
      std::abort();
  }
}

void BM_CsvLarge_Ours(benchmark::State& state) {
  const Files& f = Prepared();
  ReadOurs(f.largeName);  // warm the page cache
  for (auto _ : state) {
    // The warm-up read above also filled the row cache, so without this reset even the first
    // iteration could be served from memory. It sits inside the loop, so its own cost is part of
    // the measured time.
    bingo::CsvMgr::ResetForTests();
    benchmark::DoNotOptimize(ReadOurs(f.largeName));
  }
  bingo::CsvMgr::ResetForTests();
}

void BM_CsvLarge_Reference(benchmark::State& state) {
  const Files& f = Prepared();
  const std::string path = (f.root / "config" / f.largeName).string();
  const auto names = HeaderOf(path);
  // This untimed pass warms the page cache. The 20 must match the number of columns Prepared
  // writes to the large table.
  ReadReference<20>(path, names);
  for (auto _ : state) benchmark::DoNotOptimize(ReadReference<20>(path, names));
}

void BM_CsvSamples_Ours(benchmark::State& state) {
  const Files& f = Prepared();
  for (auto _ : state) {
    bingo::CsvMgr::ResetForTests();
    std::size_t touched = 0;
    // One iteration is a pass over the whole sample set, so the reported time is for all the
    // tables together, not for one.
    for (const auto& name : f.samples) touched += ReadOurs(name);
    benchmark::DoNotOptimize(touched);
  }
  bingo::CsvMgr::ResetForTests();
}

void BM_CsvSamples_Reference(benchmark::State& state) {
  const Files& f = Prepared();
  std::vector<std::pair<std::string, std::vector<std::string>>> files;
  for (const auto& name : f.samples) {
    const std::string path = (f.root / "config" / name).string();
    // Paths and column names are collected before timing starts; the loop then pays for the
    // library's own opening, header check and parsing.
    files.emplace_back(path, HeaderOf(path));
  }
  for (auto _ : state) {
    std::size_t touched = 0;
    for (const auto& [path, names] : files) touched += ReadReferenceAny(path, names);
    benchmark::DoNotOptimize(touched);
  }
}

BENCHMARK(BM_CsvLarge_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvLarge_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvSamples_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CsvSamples_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
