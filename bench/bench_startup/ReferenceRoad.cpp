/*
 * Runs one timed iteration of three phases in a row: it unpacks a zip archive below a folder,
 * fetches a list of addresses into numbered files there, then reads a list of files whole. The
 * reads come last because they open paths below the folder that the unpacking fills.
 */
#include "ReferenceRoad.h"

#include <curl/curl.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace benchstartup {

namespace fs = std::filesystem;

namespace {

size_t ToFile(char* data, size_t size, size_t count, void* file) {
  // libcurl takes a short byte count as a write error and ends the transfer, so the items fwrite
  // reports are turned back into bytes.
  return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

}  // namespace

void RunReferenceRoad(const fs::path& archive, const std::vector<std::string>& urls,
                      const std::vector<std::string>& reads, const fs::path& persistent, PhaseClock& phases) {
  phases.Start("extract");
  int error = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  // An archive that does not open counts as zero entries, which skips the loop.
  const zip_int64_t n = za ? zip_get_num_entries(za, 0) : 0;
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < n; ++i) {
    const fs::path out = persistent / zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
    fs::create_directories(out.parent_path());
    zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    FILE* file = std::fopen(out.c_str(), "wb");
    // zip_fread gives 0 at the end of an entry and -1 on an error, and both end the loop; an entry
    // of 150000 bytes needs at least three reads of the 65536-byte buffer.
    for (zip_int64_t got; (got = zip_fread(zf, buffer.data(), buffer.size())) > 0;)
      std::fwrite(buffer.data(), 1, static_cast<size_t>(got), file);
    std::fclose(file);
    zip_fclose(zf);
  }
  if (za) zip_close(za);

  phases.Mark("fetch");
  CURL* curl = curl_easy_init();
  int index = 0;
  for (const std::string& url : urls) {
    const fs::path out = persistent / "fetched" / std::to_string(index++);
    fs::create_directories(out.parent_path());
    FILE* file = std::fopen(out.c_str(), "wb");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &ToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    curl_easy_perform(curl);
    std::fclose(file);
  }
  curl_easy_cleanup(curl);

  phases.Mark("reads");
  size_t total = 0;
  for (const std::string& rel : reads) {
    std::ifstream in(persistent / rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    total += s.str().size();
  }
  // Keeps the sum from being optimised away as an unused result.
  benchmark::DoNotOptimize(total);
  phases.Stop();
}

}  // namespace benchstartup
