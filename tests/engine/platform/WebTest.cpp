/*
 * Runs the web layer against a test HTTP server and local files, and checks bodies, progress,
 * errors, target files and callbacks. Requests move forward inside Web::Poll, so a typical test
 * makes a request, polls until it is done or a time limit passes, and then inspects the request
 * and the folder. Two parameterised suites send tables of good and failing answers through
 * downloads to memory and to a file. The layer's pending requests are shared by the whole process,
 * which is why the fixture shuts it down after each test.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Web.h"
#include "support/HttpServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::Web;
using engine::WebOptions;
using engine::WebRequest;
using testsupport::HttpRoute;
using testsupport::HttpServer;

// Builds repeatable content in which lost, doubled or swapped chunks show up. The factor 131 is
// odd, so it runs through all 256 byte values before repeating, and i / 997 shifts the sequence by
// one every 997 bytes to break that period. Byte 1 is 131, byte 2 is 262 & 0xFF = 6, and byte 997
// is 48 where the plain product would give 47.
std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + i / 997) & 0xFF);
  return s;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so tests that
// care about the difference also check that the file exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Does not create folders, so the parent must exist. The stream closes on return, which makes the
// content ready for the next reader.
void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// Sorted because directory_iterator promises no order. Subfolders are listed by name but not
// entered, and a leftover temporary file would show up as an extra name.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Polls as the runtime's frame loop does until the request is done or the wall-clock limit passes.
bool PollUntilDone(const std::shared_ptr<WebRequest>& request, std::chrono::milliseconds limit = 10s) {
  // Uses the steady clock, so a change of the system time cannot shorten or stretch the limit.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
    Web::Poll();
    Web::WaitForActivity(20);
  }
  // False means that the limit ran out. Callers wrap this in ASSERT_TRUE, because results read
  // from an unfinished request would say nothing.
  return request->IsDone();
}

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place with a unique suffix, so it needs a writable buffer
    // and the final name is in pattern only after the call.
    std::string pattern = (fs::temp_directory_path() / "web-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Requests end first, while their server and target folder still exist; then the server stops
    // and the folder goes. The error_code form of remove_all keeps a failed cleanup from throwing.
    Web::Shutdown();
    server_.Stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  HttpServer server_;
  fs::path dir_;
};

TEST_F(WebTest, BodyArrivesWithRisingProgress) {
  const std::string body = Pattern(256 * 1024);
  // 256 KiB in pieces of 32 KiB makes 8 chunks, 30 ms apart, so progress moves in steps of about
  // one eighth and polling has time to see values in between.
  server_.Route("/slow.bin", HttpRoute{.body = body, .delayPerChunk = 30ms, .chunkSize = 32 * 1024});
  auto request = Web::Get(server_.Url("/slow.bin"));
  // A request counts as pending as soon as it is made, before the first Poll.
  EXPECT_EQ(Web::PendingCount(), 1);

  std::vector<float> seen;
  // Loops by hand instead of calling PollUntilDone, to take a progress sample after each Poll.
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
    Web::Poll();
    seen.push_back(request->Progress());
    Web::WaitForActivity(5);
  }
  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Text(), body);
  EXPECT_EQ(request->Bytes().size(), body.size());
  EXPECT_EQ(request->BytesReceived(), body.size());
  EXPECT_EQ(request->BytesExpected(), static_cast<std::int64_t>(body.size()));
  EXPECT_EQ(request->Progress(), 1.0f);
  EXPECT_EQ(Web::PendingCount(), 0);

  // Progress may stand still between two polls but must not fall back. The next check asks for a
  // value strictly inside the range, so a jump from 0 to 1 fails.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.1f && p < 0.9f; }))
      << "no progress seen between the first and the last chunk";
}

TEST_F(WebTest, NothingMovesUntilPolledAndCallbacksRunOnThePollingThread) {
  server_.Body("/a.txt", "alpha");
  int calls = 0;
  bool doneInCallback = false;
  std::thread::id callbackThread;
  auto request = Web::Get(server_.Url("/a.txt"));
  request->OnDone([&](WebRequest& r) {
    ++calls;
    doneInCallback = r.IsDone() && r.Succeeded();
    callbackThread = std::this_thread::get_id();
  });
  // Gives a transfer running in the background time to show itself: without a Poll, not even the
  // server may see the request.
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(server_.Requests("/a.txt"), 0);
  EXPECT_EQ(calls, 0);

  // A thread of its own plays the main thread: the callback must run there, inside its Poll.
  std::thread::id pollingThread;
  std::thread loop([&] {
    pollingThread = std::this_thread::get_id();
    PollUntilDone(request);
  });
  // After the join, this thread may read the plain variables written by the polling thread without
  // a lock.
  loop.join();
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(doneInCallback);
  EXPECT_EQ(callbackThread, pollingThread);
  EXPECT_EQ(request->Text(), "alpha");

  // A callback set after completion waits for the next Poll, and runs once.
  int late = 0;
  request->OnDone([&](WebRequest&) { ++late; });
  EXPECT_EQ(late, 0);
  Web::Poll();
  Web::Poll();
  EXPECT_EQ(late, 1);
  EXPECT_EQ(calls, 1);
}

// The target path runs through "file", which is a regular file, so the folder below it cannot be
// created.
TEST_F(WebTest, RequestThatCannotStartFailsAtTheNextPoll) {
  WriteFile(dir_ / "file", "x");
  int calls = 0;
  auto request = Web::Get(server_.Url("/a"), WebOptions{.targetFile = dir_ / "file" / "below" / "t.bin"});
  request->OnDone([&](WebRequest&) { ++calls; });
  // Get does not report the failure on the spot. Holding it back until the next Poll lets the
  // caller attach a callback first, so a failed start arrives the same way as other failures.
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(Web::PendingCount(), 1);
  Web::Poll();
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Succeeded());
  EXPECT_NE(request->Error().find("t.bin"), std::string::npos) << request->Error();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(server_.Requests("/a"), 0);
}

// The target name belongs to a folder that is not empty, so a file cannot be moved over it. The
// transfer itself works and the failure comes at the final move, when a temporary file already
// exists and has to be removed.
TEST_F(WebTest, TargetThatCannotBeReplacedFailsWithoutLeavingTheTemporaryFile) {
  server_.Body("/a", "alpha");
  fs::create_directories(dir_ / "taken" / "inner");
  auto request = Web::Get(server_.Url("/a"), WebOptions{.targetFile = dir_ / "taken"});
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_FALSE(request->Succeeded());
  EXPECT_NE(request->Error().find("cannot move download"), std::string::npos) << request->Error();
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"taken"});
  EXPECT_EQ(Listing(dir_ / "taken"), std::vector<std::string>{"inner"});
}

// Successful downloads, in memory and into a target file.
struct GoodCase {
  const char* name;
  HttpRoute route;
  // A value of 0 sets no cap: the 70000-byte cases pass with it.
  std::uint64_t maxBytes;
};

// GoogleTest finds this overload by argument type and uses it in its messages; without it a
// parameter would be printed as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class WebGoodDownload : public WebTest, public ::testing::WithParamInterface<GoodCase> {};

// Both downloads are pending at once, so polling for the first also moves the second along.
TEST_P(WebGoodDownload, ArrivesWholeInMemoryAndInTheTargetFile) {
  const auto& c = GetParam();
  server_.Route("/f", c.route);

  auto inMemory = Web::Get(server_.Url("/f"), WebOptions{.maxBytes = c.maxBytes});
  // The folder "sub" does not exist yet; the layer has to create it.
  const fs::path target = dir_ / "sub" / "f.bin";
  auto toFile = Web::Get(server_.Url("/f"), WebOptions{.maxBytes = c.maxBytes, .targetFile = target});
  ASSERT_TRUE(PollUntilDone(inMemory));
  ASSERT_TRUE(PollUntilDone(toFile));

  EXPECT_TRUE(inMemory->Succeeded()) << inMemory->Error();
  EXPECT_EQ(inMemory->Text(), c.route.body);
  EXPECT_TRUE(toFile->Succeeded()) << toFile->Error();
  // A download into a file keeps no copy of the body in memory, but still counts its bytes.
  EXPECT_TRUE(toFile->Text().empty());
  EXPECT_EQ(toFile->BytesReceived(), c.route.body.size());
  EXPECT_EQ(ReadFile(target), c.route.body);
  // Proves that the target was really created, which ReadFile alone cannot tell for an empty body,
  // and that no temporary file stayed beside it.
  EXPECT_EQ(Listing(dir_ / "sub"), std::vector<std::string>{"f.bin"});
}

// The cap is inclusive: 5000 bytes pass a cap of 5000. The chunked variant announces no length, so
// there the limit depends on counting the bytes as they come.
INSTANTIATE_TEST_SUITE_P(
    Web, WebGoodDownload,
    ::testing::Values(GoodCase{"Plain", HttpRoute{.body = Pattern(70000)}, 0},
                      GoodCase{"Chunked", HttpRoute{.body = Pattern(70000), .chunked = true}, 0},
                      GoodCase{"Empty", HttpRoute{.body = ""}, 0},
                      GoodCase{"ExactlyAtTheCap", HttpRoute{.body = Pattern(5000)}, 5000},
                      GoodCase{"ChunkedExactlyAtTheCap", HttpRoute{.body = Pattern(5000), .chunked = true}, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

// Failures: each must report why, and leave the target as it was (absent, or the older file).
struct BadCase {
  const char* name;
  std::optional<HttpRoute> route;  // none: the server knows no such path
  WebOptions options;
  const char* error;  // expected in Error()
  // The status of the answer if one came, so 200 even when the body then failed, and 0 when the
  // time ran out before any answer.
  long status;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

enum class Target { Memory, NewFile, ExistingFile };
// Indexed by the numeric value of Target, so the names must stay in the order of the enumerators.
const char* const kTargetNames[] = {"Memory", "NewFile", "ExistingFile"};
void PrintTo(Target t, std::ostream* os) { *os << kTargetNames[static_cast<int>(t)]; }

// Combines each of the 9 cases with each of the 3 targets, which gives 27 tests.
class WebFailedDownload : public WebTest, public ::testing::WithParamInterface<std::tuple<BadCase, Target>> {};

TEST_P(WebFailedDownload, ReportsWhyAndLeavesTheTargetAsItWas) {
  const auto& [c, mode] = GetParam();
  if (c.route) server_.Route("/f", *c.route);
  // Works on a copy, because the parameter is const and the target path exists only once the
  // fixture has made its folder.
  WebOptions options = c.options;
  const fs::path target = dir_ / "f.bin";
  if (mode != Target::Memory) options.targetFile = target;
  // Puts an older file in place before the request, to show that a failed download never touches
  // it.
  if (mode == Target::ExistingFile) WriteFile(target, "the older version");

  int calls = 0;
  auto request = Web::Get(server_.Url("/f"), options);
  request->OnDone([&](WebRequest&) { ++calls; });
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_FALSE(request->Succeeded());
  EXPECT_EQ(calls, 1);
  EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
  EXPECT_EQ(request->Status(), c.status);
  if (mode == Target::ExistingFile) {
    EXPECT_EQ(ReadFile(target), "the older version");
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"f.bin"});
  } else {
    // Neither a partial target nor a temporary file may remain.
    EXPECT_TRUE(Listing(dir_).empty());
  }
}

// The byte counts in the messages follow from the routes. A body of 100000 cut after 40000 leaves
// 60000, and 5000 announced with 1000 sent leaves 4000. In SlowBody the chunks are 2 s apart and
// the limit is 0.5 s, so just the first 1000 bytes arrive. SlowToAnswer waits 5 s against a limit
// of 0.3 s and has no status to report.
const BadCase kBadCases[] = {
    {"NotFound", std::nullopt, {}, "HTTP status 404", 404},
    {"ServerError", HttpRoute{.body = "oops", .status = 500}, {}, "HTTP status 500", 500},
    {"CutOffMidBody", HttpRoute{.body = Pattern(100000), .cutAfter = 40000}, {}, "60000 bytes remaining", 200},
    {"CutOffChunked", HttpRoute{.body = Pattern(100000), .chunked = true, .cutAfter = 40000}, {}, "", 200},
    {"ContentLengthTooLarge", HttpRoute{.body = Pattern(1000), .announcedSize = 5000}, {}, "4000 bytes remaining", 200},
    {"OverTheCapAnnounced", HttpRoute{.body = Pattern(10000)}, {.maxBytes = 4000}, "size cap of 4000 bytes", 200},
    {"OverTheCapChunked", HttpRoute{.body = Pattern(10000), .chunked = true}, {.maxBytes = 4000},
     "size cap of 4000 bytes", 200},
    {"SlowToAnswer", HttpRoute{.body = "late", .delayBefore = 5s}, {.timeoutSeconds = 0.3}, "timed out after 0.3 s", 0},
    {"SlowBody", HttpRoute{.body = Pattern(4000), .delayPerChunk = 2s, .chunkSize = 1000}, {.timeoutSeconds = 0.5},
     "timed out after 0.5 s with 1000 bytes", 200},
};

// Gives names such as NotFound_Memory. GoogleTest accepts letters, digits and underscores here and
// needs each name to be unique, so a new case needs a name of its own.
std::string BadCaseName(const ::testing::TestParamInfo<std::tuple<BadCase, Target>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + kTargetNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Web, WebFailedDownload,
                         ::testing::Combine(::testing::ValuesIn(kBadCases),
                                            ::testing::Values(Target::Memory, Target::NewFile, Target::ExistingFile)),
                         BadCaseName);

TEST_F(WebTest, OverTheCapStopsTheTransferEarlyAndSaysSo) {
  // 200 chunks of 1000 bytes, 200 ms apart: the whole body would take 40 s to arrive.
  const HttpRoute slow{.body = Pattern(200000), .delayPerChunk = 200ms, .chunkSize = 1000};
  HttpRoute slowChunked = slow;
  slowChunked.chunked = true;
  server_.Route("/announced", slow);
  server_.Route("/chunked", slowChunked);
  server_.Body("/small", "within");
  // With a cap of 2500, the announced length of 200000 is refused at the headers. The chunked
  // answer has no length and gets further: two chunks make 2000, and the third would make 3000.
  auto announced = Web::Get(server_.Url("/announced"), WebOptions{.maxBytes = 2500});
  auto chunked = Web::Get(server_.Url("/chunked"), WebOptions{.maxBytes = 2500});
  auto small = Web::Get(server_.Url("/small"), WebOptions{.maxBytes = 2500});
  auto notFound = Web::Get(server_.Url("/none"), WebOptions{.maxBytes = 2500});
  // The default limit of 10 s is far below the 40 s of a full transfer, so getting through this
  // loop already shows that both slow ones were stopped early.
  for (const auto& r : {announced, chunked, small, notFound}) ASSERT_TRUE(PollUntilDone(r)) << r->Url();

  EXPECT_FALSE(announced->Succeeded());
  EXPECT_TRUE(announced->OverCap());
  EXPECT_EQ(announced->BytesReceived(), 0u) << "refused on its Content-Length, before the body";
  EXPECT_TRUE(announced->Text().empty());
  EXPECT_FALSE(chunked->Succeeded());
  EXPECT_TRUE(chunked->OverCap());
  EXPECT_LE(chunked->BytesReceived(), 2500u) << "stopped at the first chunk past the cap";
  EXPECT_LE(chunked->Text().size(), 2500u);
  EXPECT_NE(chunked->Error().find("size cap of 2500 bytes"), std::string::npos) << chunked->Error();

  EXPECT_TRUE(small->Succeeded());
  EXPECT_FALSE(small->OverCap());
  EXPECT_FALSE(notFound->Succeeded());
  // OverCap tells a refused size apart from other failures, so a 404 must not set it even though a
  // cap was given.
  EXPECT_FALSE(notFound->OverCap());
}

TEST_F(WebTest, FileAddressesAndPlainPathsReadLikeWebAddresses) {
  // The space and the '#' are there on purpose: in an address a '#' starts the fragment, so a
  // plain path passed on as it is would be cut at that point.
  const fs::path folder = dir_ / "shipped files #1";
  fs::create_directories(folder);
  const std::string content = Pattern(30000);  // holds NUL bytes
  WriteFile(folder / "assets.zip", content);
  const std::string plain = (folder / "assets.zip").string();

  std::string fileUrl = "file://";
  // Encodes just the two special characters used in the folder name above, which makes this the
  // properly written form of the same path.
  for (char c : plain) fileUrl += c == ' ' ? std::string("%20") : c == '#' ? std::string("%23") : std::string(1, c);

  for (const std::string& address : {plain, fileUrl}) {
    SCOPED_TRACE(address);
    auto request = Web::Get(address);
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), content);
    // Local reads have no HTTP status, so callers must judge success by Succeeded() and not by a
    // status of 200.
    EXPECT_EQ(request->Status(), 0);

    // The second round downloads over the copy.zip of the first, so this also covers replacing an
    // existing target.
    auto copy = Web::Get(address, WebOptions{.targetFile = dir_ / "copy.zip"});
    ASSERT_TRUE(PollUntilDone(copy));
    EXPECT_TRUE(copy->Succeeded()) << copy->Error();
    EXPECT_EQ(ReadFile(dir_ / "copy.zip"), content);

    // The cap holds for local files too: 30000 bytes against 100, and no target file is left.
    auto capped = Web::Get(address, WebOptions{.maxBytes = 100, .targetFile = dir_ / "capped.zip"});
    ASSERT_TRUE(PollUntilDone(capped));
    EXPECT_FALSE(capped->Succeeded());
    EXPECT_FALSE(fs::exists(dir_ / "capped.zip"));
  }

  // A missing file, a folder and an empty address all fail; none of them yields an empty body.
  for (const std::string& missing : {(folder / "none.zip").string(), "file://" + (dir_ / "none.zip").string(),
                                     folder.string(), "file://" + dir_.string(), std::string()}) {
    SCOPED_TRACE(missing);
    auto request = Web::Get(missing, WebOptions{.targetFile = dir_ / "none.zip"});
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_FALSE(request->Error().empty());
    EXPECT_FALSE(fs::exists(dir_ / "none.zip"));
  }
  // Taken after all the rounds: the failed and capped reads left neither targets nor temporary
  // files.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"copy.zip", "shipped files #1"}));
}

TEST_F(WebTest, AddressesWithSpacesAndNonAsciiBytesAreEncodedOnTheWay) {
  const fs::path folder = dir_ / "persistent data é";
  fs::create_directories(folder);
  WriteFile(folder / "map.respak", "bundle bytes");
  server_.Body("/Common/Map/map 2.respak", "remote bundle");

  // Callers may pass either form. The raw space has to be encoded, while the '%' of "%20" must be
  // left alone; encoding it again would give "%2520" and ask for a different file.
  const std::pair<std::string, const char*> cases[] = {
      {"file://" + (folder / "map.respak").string(), "bundle bytes"},  // as a folder path is joined, unencoded
      {server_.Url("/Common/Map/map 2.respak"), "remote bundle"},
      {server_.Url("/Common/Map/map%202.respak"), "remote bundle"},  // already encoded stays as it is
  };
  for (const auto& [address, body] : cases) {
    SCOPED_TRACE(address);
    auto request = Web::Get(address);
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), body);
  }
}

TEST_F(WebTest, FilesOfAServedFolderDownloadByTheirPaths) {
  fs::create_directories(dir_ / "www" / "config");
  WriteFile(dir_ / "www" / "version.txt", "1.0.2\n");
  WriteFile(dir_ / "www" / "config" / "AllVersion.csv", "name,md5\n");
  // A second server, separate from the fixture's, which answers from the files under "www".
  HttpServer folder(dir_ / "www");
  folder.Body("/version.txt", "9.9.9");  // a route wins over the file

  // A null body stands for an expected 404. That includes "/config", which exists but is a folder,
  // not a file.
  const std::pair<const char*, const char*> cases[] = {
      {"/version.txt", "9.9.9"}, {"/config/AllVersion.csv", "name,md5\n"}, {"/config/none.csv", nullptr},
      {"/config", nullptr}};
  for (const auto& [path, body] : cases) {
    SCOPED_TRACE(path);
    auto request = Web::Get(folder.Url(path));
    ASSERT_TRUE(PollUntilDone(request));
    if (body) {
      EXPECT_TRUE(request->Succeeded()) << request->Error();
      EXPECT_EQ(request->Text(), body);
    } else {
      EXPECT_EQ(request->Status(), 404);
    }
  }
}

TEST_F(WebTest, RedirectsAreFollowedWithinBoundsAndOnlyToTheWeb) {
  const std::string body = Pattern(20000);
  server_.Body("/new.bin", body);
  // The redirect carries a body of its own, so the checks below would notice if that text landed
  // in the target file or in the expected size.
  server_.Route("/old.bin", HttpRoute{.body = "moved, see /new.bin", .status = 302, .location = server_.Url("/new.bin")});
  server_.Redirect("/hop.bin", "/old.bin", 301);

  // "/hop.bin" takes two steps, first to "/old.bin" and then to "/new.bin", and must end with the
  // status of the last answer, not 301 or 302.
  for (auto* path : {"/old.bin", "/hop.bin"}) {
    auto request = Web::Get(server_.Url(path), WebOptions{.targetFile = dir_ / "new.bin"});
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(ReadFile(dir_ / "new.bin"), body);
    EXPECT_EQ(request->BytesExpected(), static_cast<std::int64_t>(body.size()));
  }
  auto inMemory = Web::Get(server_.Url("/old.bin"));
  ASSERT_TRUE(PollUntilDone(inMemory));
  EXPECT_EQ(inMemory->Text(), body);
  // Two downloads into a file and one into memory, each of which reached the final address once.
  EXPECT_EQ(server_.Requests("/new.bin"), 3);

  server_.Redirect("/loop", "/loop");
  auto loop = Web::Get(server_.Url("/loop"));
  ASSERT_TRUE(PollUntilDone(loop));
  EXPECT_FALSE(loop->Succeeded());
  EXPECT_NE(loop->Error().find("redirect"), std::string::npos) << loop->Error();
  // The first request plus the redirects that were followed; the redirect after those is refused
  // without another request.
  EXPECT_EQ(server_.Requests("/loop"), Web::kMaxRedirects + 1);

  // A server must not steer the client into reading local files.
  WriteFile(dir_ / "secret.txt", "local only");
  server_.Redirect("/sneaky", "file://" + (dir_ / "secret.txt").string());
  auto sneaky = Web::Get(server_.Url("/sneaky"));
  ASSERT_TRUE(PollUntilDone(sneaky));
  EXPECT_FALSE(sneaky->Succeeded());
  EXPECT_EQ(sneaky->Text().find("local only"), std::string::npos);
}

// Write callback for curl. It must return the number of bytes it took, since curl aborts the
// transfer on a different count. The data is not NUL-terminated, so the length is passed along.
std::size_t AppendTo(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

TEST_F(WebTest, HttpsRefusesACertificateItCannotVerify) {
  const auto tls = HttpServer::WriteSelfSignedCertificate(dir_);
  HttpServer secure({}, tls);
  secure.Body("/a.txt", "over tls");
  auto request = Web::Get(secure.Url("/a.txt"), WebOptions{.targetFile = dir_ / "a.txt"});
  ASSERT_TRUE(PollUntilDone(request));
  EXPECT_FALSE(request->Succeeded());
  EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
  EXPECT_FALSE(fs::exists(dir_ / "a.txt"));
  // The handshake fails before an HTTP request is sent, so the path and headers never reach a
  // server that could not prove who it is.
  EXPECT_EQ(secure.Requests("/a.txt"), 0);

  // The server is sound: a client told to trust this very certificate gets the body.
  std::string body;
  CURL* easy = curl_easy_init();
  // The temporary string may go away after this call, because curl copies string options. The
  // pointer given as WRITEDATA is not copied that way, so body has to live until the transfer
  // ends.
  curl_easy_setopt(easy, CURLOPT_URL, secure.Url("/a.txt").c_str());
  // Replaces curl's default set of trusted certificates with this one. Verification itself stays
  // on.
  curl_easy_setopt(easy, CURLOPT_CAINFO, tls.certificate.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendTo);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  EXPECT_EQ(curl_easy_perform(easy), CURLE_OK);
  curl_easy_cleanup(easy);
  EXPECT_EQ(body, "over tls");
}

TEST_F(WebTest, CancelStopsTheTransferRemovesTheTemporaryFileAndDropsTheCallback) {
  // Ten chunks, 200 ms apart, take about 2 s, which leaves plenty of time to cancel in the middle
  // of the body.
  server_.Route("/slow.bin", HttpRoute{.body = Pattern(100000), .delayPerChunk = 200ms, .chunkSize = 10000});
  int calls = 0;
  auto request = Web::Get(server_.Url("/slow.bin"), WebOptions{.targetFile = dir_ / "slow.bin"});
  request->OnDone([&](WebRequest&) { ++calls; });
  const auto end = std::chrono::steady_clock::now() + 5s;
  // Waits for the first bytes, so that the cancel hits a running transfer with a temporary file
  // already on disk.
  while (request->BytesReceived() == 0 && std::chrono::steady_clock::now() < end) {
    Web::Poll();
    Web::WaitForActivity(20);
  }
  ASSERT_GT(request->BytesReceived(), 0u);
  EXPECT_EQ(Listing(dir_).size(), 1u);  // the temporary file beside the target

  // Takes effect at once: the state checked below is final without another Poll.
  request->Cancel();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Cancelled());
  EXPECT_FALSE(request->Succeeded());
  EXPECT_EQ(Web::PendingCount(), 0);
  // The extra polls give a callback that was wrongly kept the chance to run.
  for (int i = 0; i < 5; ++i) Web::Poll();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Listing(dir_).empty());

  // Cancelling a completed request whose callback is still due drops the callback too.
  server_.Body("/quick", "quick");
  auto quick = Web::Get(server_.Url("/quick"));
  ASSERT_TRUE(PollUntilDone(quick));
  quick->OnDone([&](WebRequest&) { ++calls; });
  quick->Cancel();
  Web::Poll();
  EXPECT_EQ(calls, 0);
  // The cancel came after completion, so the result stays a success and just the callback is lost.
  EXPECT_TRUE(quick->Succeeded());
}

TEST_F(WebTest, ShutdownCancelsEverythingAndTheLayerStartsAgain) {
  server_.Route("/slow", HttpRoute{.body = "x", .delayBefore = 5s});
  server_.Body("/quick", "quick");
  int calls = 0;
  auto first = Web::Get(server_.Url("/slow"), WebOptions{.targetFile = dir_ / "a"});
  auto second = Web::Get(server_.Url("/slow"));
  first->OnDone([&](WebRequest&) { ++calls; });
  second->OnDone([&](WebRequest&) { ++calls; });
  // Starts both transfers, so Shutdown meets requests already under way; the server's delay of 5 s
  // keeps them from finishing.
  Web::Poll();
  Web::Shutdown();
  EXPECT_TRUE(first->Cancelled());
  EXPECT_TRUE(second->Cancelled());
  EXPECT_EQ(Web::PendingCount(), 0);
  EXPECT_TRUE(Listing(dir_).empty());

  // No separate start call is needed after Shutdown: the next Get brings the layer back.
  auto again = Web::Get(server_.Url("/quick"));
  ASSERT_TRUE(PollUntilDone(again));
  EXPECT_EQ(again->Text(), "quick");
  // Checked at the end, after more polling, so callbacks dropped by Shutdown would also be caught
  // if they ran late.
  EXPECT_EQ(calls, 0);
}

TEST_F(WebTest, RequestsRunSideBySideAndOutliveTheirCallersReference) {
  std::vector<std::string> bodies;
  for (int i = 0; i < 6; ++i) {
    // The sizes run from 10000 to 13885 in steps of 777. Shorter patterns are the beginnings of
    // longer ones, so the differing lengths are what reveals a body delivered to the wrong
    // request.
    bodies.push_back(Pattern(10000 + i * 777));
    server_.Route("/p" + std::to_string(i), HttpRoute{.body = bodies.back(), .delayPerChunk = 20ms, .chunkSize = 4096});
  }
  // Sized in advance, so a callback can fill its own slot in whatever order the requests finish.
  // The index is captured by value because i changes with the loop.
  std::vector<std::string> got(bodies.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // The caller keeps no reference: the layer holds the request until its callback has run.
    Web::Get(server_.Url("/p" + std::to_string(i)))->OnDone([&got, i](WebRequest& r) { got[i] = r.Text(); });
  }
  EXPECT_EQ(Web::PendingCount(), 6);
  const auto end = std::chrono::steady_clock::now() + 10s;
  // With no request kept to ask, the pending count is the sign that all are finished and their
  // callbacks have run.
  while (Web::PendingCount() > 0 && std::chrono::steady_clock::now() < end) {
    Web::Poll();
    Web::WaitForActivity(20);
  }
  EXPECT_EQ(got, bodies);
}

}  // namespace
