// Platform services against plain library use. The web pair downloads the same 50 MB body from a
// loopback server: through the web layer, polled as the frame loop polls it, and through one blocking
// libcurl easy transfer into memory.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/platform/Web.h"
#include "support/HttpServer.h"

namespace {

// 50 MiB, or 52,428,800 bytes.
constexpr std::size_t kDownloadSize = 50u << 20;

testsupport::HttpServer& DownloadServer() {
  static testsupport::HttpServer server;
  // The static initializer fills the body and adds the route once, on the first call. Both
  // download benchmarks call this before their loops, so that work is not timed.
  static const bool routed = [] {
    std::string body(kDownloadSize, '\0');
    // Keeps bits 24 to 31 of the product, which gives varied bytes instead of a run of zeros.
    // Index 1 gives 9E (hex).
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 2654435761u >> 24);
    server.Route("/big.bin", testsupport::HttpRoute{.body = std::move(body), .chunkSize = 1u << 20});
    return true;
  }();
  (void)routed;
  return server;
}

void BM_WebDownload_Ours(benchmark::State& state) {
  const std::string url = DownloadServer().Url("/big.bin");
  for (auto _ : state) {
    auto request = engine::Web::Get(url);
    while (!request->IsDone()) {
      engine::Web::Poll();
      engine::Web::WaitForActivity(10);
    }
    // Done does not mean successful, so the outcome is checked here, and a body of the wrong size
    // counts as a failure too.
    if (!request->Succeeded() || request->Bytes().size() != kDownloadSize) {
      state.SkipWithError(("download failed: " + request->Error()).c_str());
      break;
    }
    benchmark::DoNotOptimize(request->Bytes().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadSize));
}

// libcurl takes a return value other than the size it offered as a write error and aborts the
// transfer, so the full count is returned. The user pointer is the string set with
// CURLOPT_WRITEDATA.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void BM_WebDownload_Reference(benchmark::State& state) {
  const std::string url = DownloadServer().Url("/big.bin");
  curl_global_init(CURL_GLOBAL_DEFAULT);
  for (auto _ : state) {
    // A new string for each pass, so the growth of its memory is part of the measured time.
    std::string body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (result != CURLE_OK || body.size() != kDownloadSize) {
      state.SkipWithError(curl_easy_strerror(result));
      break;
    }
    benchmark::DoNotOptimize(body.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadSize));
}

// The frame loop polls every frame, also when nothing is pending.
void BM_WebPollIdle(benchmark::State& state) {
  for (auto _ : state) engine::Web::Poll();
}

// Wall time is used because a download is largely waiting, which the benchmark thread's CPU time
// would not show.
BENCHMARK(BM_WebDownload_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WebDownload_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WebPollIdle);

}  // namespace

BENCHMARK_MAIN();
