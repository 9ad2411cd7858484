// The resource server seen from the client's side: every request goes through engine::Web, as the
// start-up update and the pack downloads make them.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devserver/ControlLine.h"
#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "engine/scene/Image.h"
#include "support/TempDir.h"

namespace devserver {
namespace {

namespace fs = std::filesystem;

// The state of a request copied out once Fetch stops waiting, so tests can compare it after the
// request object is gone.
struct Fetched {
  bool succeeded = false;
  long status = 0;
  std::string error;
  std::string body;
  // Distinct byte counts seen while the body was arriving.
  std::set<uint64_t> steps;
};

// Runs a request to its end by polling on the calling thread. The 30 s limit lies above the
// default timeout of 20 s, so a stalled request normally ends with its own error first.
Fetched Fetch(const std::string& url, engine::WebOptions options = {}) {
  if (options.timeoutSeconds == 0) options.timeoutSeconds = 20;
  auto request = engine::Web::Get(url, options);
  Fetched out;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
    engine::Web::WaitForActivity(5);
    engine::Web::Poll();
    // Counts are noted just while the request is unfinished, and the set drops repeats. Its size
    // is therefore the number of distinct progress values a client could have shown.
    if (!request->IsDone() && request->BytesReceived() > 0) out.steps.insert(request->BytesReceived());
  }
  out.succeeded = request->Succeeded();
  out.status = request->Status();
  out.error = request->Error();
  out.body = request->Text();
  return out;
}

// Fills a string with bytes that depend on their position. Without the i / 251 term the pattern
// would repeat every 256 bytes; with it, byte 0 is 0, byte 256 is 1 and byte 8192 is 32, so a
// piece delivered twice or in the wrong place changes the comparison.
std::string Pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// Gives each test a temporary web root with two files and a running server. The log callback works
// on the fixture's own members, which ties the server's lifetime to them.
class ResourceServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir / "web";
    fs::create_directories(root / "bingo/1.0.1/android/config");
    Write("bingo/1.0.1/android/config/Table.csv", Pattern(40 * 1024));
    Write("bingo/version.txt", "1.0.1");
    Start();
  }
  // The server goes first. Members are destroyed in reverse order, so log and logMutex would
  // otherwise be gone while the server still held a callback using them.
  void TearDown() override {
    server.reset();
    engine::Web::Shutdown();
  }

  // Hands the current value of root to a new server on a free port. A test that wants another root
  // changes the member, then calls this again.
  void Start(double timeScale = 1.0) {
    server = std::make_unique<ResourceServer>(ResourceOptions{
        .port = 0, .webRoot = root, .socialPath = "social", .timeScale = timeScale, .log = [this](const std::string& line) {
          std::lock_guard lock(logMutex);
          log.push_back(line);
        }});
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
  }
  // Paths are relative to root, and parent directories are made as needed.
  void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories((root / relative).parent_path());
    ASSERT_TRUE(engine::WriteFileAtomic(root / relative, bytes));
  }
  // Returns a copy taken under the lock, since the server may add lines while the test compares.
  std::vector<std::string> Log() {
    std::lock_guard lock(logMutex);
    return log;
  }

  testsupport::TempDir dir;
  fs::path root;
  std::unique_ptr<ResourceServer> server;
  std::mutex logMutex;
  std::vector<std::string> log;
};

// Checks one request from three sides: what the client gets, what the server records and what it
// logs. The query is recorded apart from the path and does not appear in the log line.
TEST_F(ResourceServerTest, ServesTheTreeOneToOneWithItsRecordAndLogLine) {
  auto got = Fetch(server->Url("/bingo/version.txt?t=5"));
  ASSERT_TRUE(got.succeeded) << got.error;
  EXPECT_EQ(got.body, "1.0.1");
  got = Fetch(server->Url("/bingo/1.0.1/android/config/Table.csv"));
  ASSERT_TRUE(got.succeeded) << got.error;
  EXPECT_EQ(got.body, Pattern(40 * 1024));

  auto records = server->Requests();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].method, "GET");
  EXPECT_EQ(records[0].path, "/bingo/version.txt");
  EXPECT_EQ(records[0].query, "t=5");
  EXPECT_EQ(records[0].status, 200);
  // The body "1.0.1" is five bytes; the table's log line below shows 40 * 1024 = 40960.
  EXPECT_EQ(records[0].bytes, 5u);
  EXPECT_FALSE(records[0].cut);
  // Patterns are written without the leading slash that recorded paths have. The star reaches
  // across directories, so it also matches the table four levels further down.
  EXPECT_EQ(server->CountRequests("bingo/*"), 2u);
  EXPECT_EQ(server->CountRequests("bingo/version.txt"), 1u);
  EXPECT_EQ(server->CountRequests("bingo/version"), 0u) << "a pattern without \"*\" is exact";
  EXPECT_EQ(Log(), (std::vector<std::string>{"GET /bingo/version.txt 200 5",
                                              "GET /bingo/1.0.1/android/config/Table.csv 200 40960"}));
}

// Every mode is set on the same path, each new rule replacing the one before. The request count
// keeps growing through the test, and the cut check depends on it.
TEST_F(ResourceServerTest, FaultModesAsTheClientSeesThem) {
  const std::string path = "bingo/1.0.1/android/config/Table.csv";
  const std::string body = Pattern(40 * 1024);

  // slow: several progress steps, then the whole body.
  server->SetFault(path, Fault{.mode = FaultMode::Slow, .arg = 60});
  auto got = Fetch(server->Url(path));
  ASSERT_TRUE(got.succeeded) << got.error;
  EXPECT_EQ(got.body, body);
  // 40 KiB in pieces of 8 KiB gives five steps. Asking for three leaves room for pieces that
  // arrive between two polls and are seen as one.
  EXPECT_GE(got.steps.size(), 3u) << "five 8 KiB pieces, 60 ms apart";

  // notfound and error: the error and its status.
  struct Case {
    Fault fault;
    long status;
  };
  for (const Case& c : {Case{{.mode = FaultMode::NotFound}, 404}, Case{{.mode = FaultMode::Error, .arg = 500}, 500},
                        Case{{.mode = FaultMode::Error, .arg = 503}, 503}}) {
    server->SetFault(path, c.fault);
    got = Fetch(server->Url(path));
    EXPECT_FALSE(got.succeeded) << FaultText(c.fault);
    EXPECT_EQ(got.status, c.status) << FaultText(c.fault);
    // The client's error text has to carry the status number as well.
    EXPECT_NE(got.error.find(std::to_string(c.status)), std::string::npos) << got.error;
  }

  // cut: an error, and no target file left by a download to file.
  server->SetFault(path, Fault{.mode = FaultMode::Cut, .arg = 10000});
  fs::path target = dir / "download/Table.csv";
  // The download goes to a file this time. Although 10000 of the 40960 bytes arrive, nothing may
  // appear under the target name.
  got = Fetch(server->Url(path), engine::WebOptions{.targetFile = target});
  EXPECT_FALSE(got.succeeded);
  EXPECT_FALSE(got.error.empty());
  EXPECT_FALSE(fs::exists(target));
  // One slow request, three error cases and this one make five. The client can see the connection
  // end before the server has written its record, so the test waits before reading the last entry.
  ASSERT_TRUE(server->WaitForRequests(path, 5, std::chrono::seconds(5)));
  ResourceRequest cut = server->Requests().back();
  EXPECT_TRUE(cut.cut);
  EXPECT_EQ(cut.bytes, 10000u);

  // corrupt: the same length and a different digest (every byte inverted).
  server->SetFault(path, Fault{.mode = FaultMode::Corrupt});
  got = Fetch(server->Url(path));
  ASSERT_TRUE(got.succeeded) << got.error;
  ASSERT_EQ(got.body.size(), body.size());
  EXPECT_NE(engine::Sha256Hex(got.body), engine::Sha256Hex(body));
  // Byte 1 of the pattern is 7, so the corrupted one must be 0xF8. The operator ~ works on an int,
  // hence the cast back to one byte.
  EXPECT_EQ(static_cast<unsigned char>(got.body[1]), static_cast<unsigned char>(~body[1]) & 0xFF);

  // times 2: two failures, then the body; the rule is gone afterwards.
  server->SetFault(path, Fault{.mode = FaultMode::Error, .arg = 500, .times = 2});
  std::vector<long> statuses;
  for (int i = 0; i < 3; ++i) statuses.push_back(Fetch(server->Url(path)).status);
  EXPECT_EQ(statuses, (std::vector<long>{500, 500, 200}));
  // The list is empty since the counted rule was removed after its second use and the earlier ones
  // had been replaced.
  EXPECT_TRUE(server->Faults().empty());
}

// Sets overlapping rules with different statuses, so the status tells which rule was chosen.
TEST_F(ResourceServerTest, ExactRuleBeatsPrefixAndLongerPrefixBeatsShorter) {
  server->SetFault("bingo/*", Fault{.mode = FaultMode::Error, .arg = 502});
  server->SetFault("bingo/1.0.1/*", Fault{.mode = FaultMode::NotFound});
  server->SetFault("bingo/version.txt", Fault{.mode = FaultMode::Error, .arg = 503});
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).status, 503);
  EXPECT_EQ(Fetch(server->Url("/bingo/1.0.1/android/config/Table.csv")).status, 404);
  // This file does not exist, yet the answer is 502 and not 404: the rule takes effect ahead of a
  // missing file.
  EXPECT_EQ(Fetch(server->Url("/bingo/other.txt")).status, 502);
  // Clearing one pattern leaves the others, so the same path falls back to the prefix rule;
  // clearing without a pattern removes them all.
  server->ClearFaults("bingo/version.txt");
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).status, 502);
  server->ClearFaults();
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).status, 200);
}

// Puts files next to the root whose content is the word "secret", then asks for them in many
// spellings. That word must not turn up in any body, whatever the status.
TEST_F(ResourceServerTest, NothingOutsideTheRootIsServed) {
  ASSERT_TRUE(engine::WriteFileAtomic(dir / "secret.txt", "secret"));
  fs::create_directories(dir / "outside");
  ASSERT_TRUE(engine::WriteFileAtomic(dir / "outside/secret.txt", "secret"));
  Write("a/b.txt", "inside");
  // Two links lead out of the root, one to a file and one to a directory, and must be refused. The
  // third points to a file inside the root and must work, so links as such are not forbidden.
  fs::create_symlink(dir / "secret.txt", root / "link.txt");
  fs::create_symlink(dir / "outside", root / "linkdir");
  fs::create_symlink(root / "a/b.txt", root / "inlink.txt");

  struct Case {
    const char* path;
    long status;
  };
  // 400 stands for paths refused after decoding: dot segments, backslashes, encoded slashes,
  // control characters, broken escapes and links that lead outside. 404 stands for missing files
  // and for directories. Repeated slashes are merged, and %61 is simply the letter a, so those are
  // served.
  const Case cases[] = {
      {"/%2e%2e/secret.txt", 400},
      {"/a/%2E%2E/%2e%2e/secret.txt", 400},
      {"/a%2f..%2f..%2fsecret.txt", 400},
      {"/..%5csecret.txt", 400},
      {"/a%5C..%5C..%5Csecret.txt", 400},
      {"/a/b.txt%00.jpg", 400},
      {"/a/%0ab.txt", 400},
      {"/a/%2e/b.txt", 400},
      {"/%zz", 400},
      {"/link.txt", 400},
      {"/linkdir/secret.txt", 400},
      {"/a", 404},
      {"/a/", 404},
      {"/", 404},
      {"/missing.txt", 404},
      {"/a//b.txt", 200},
      {"//a///b.txt", 200},
      {"/%61/b.txt", 200},
      {"/inlink.txt", 200},
  };
  for (const Case& c : cases) {
    auto got = Fetch(server->Url(c.path));
    EXPECT_EQ(got.status, c.status) << c.path;
    EXPECT_EQ(got.body.find("secret"), std::string::npos) << c.path;
    if (c.status == 200) {
      EXPECT_EQ(got.body, "inside") << c.path;
    }
  }
  // The refused ones are recorded under the path as it came.
  EXPECT_EQ(server->CountRequests("a/b.txt"), 3u) << "\"a//b.txt\", \"//a///b.txt\" and \"%61/b.txt\" all serve a/b.txt";
}

TEST_F(ResourceServerTest, MethodsAndContentTypes) {
  Write("icons/p1.jpg", "jpegbytes");
  Write("Common/Map/map.respak", "zip");
  // This test talks through httplib directly because it needs other methods and the response
  // headers, which Fetched does not hold.
  httplib::Client client("127.0.0.1", server->Port());
  struct Case {
    const char* path;
    const char* type;
  };
  for (const Case& c : {Case{"/bingo/version.txt", "text/plain; charset=utf-8"},
                        Case{"/bingo/1.0.1/android/config/Table.csv", "text/plain; charset=utf-8"},
                        Case{"/icons/p1.jpg", "image/jpeg"}, Case{"/Common/Map/map.respak", "application/octet-stream"}}) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
  }
  // HEAD must announce the five bytes of the file while sending no body.
  auto head = client.Head("/bingo/version.txt");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());
  EXPECT_EQ(head->get_header_value("Content-Length"), "5");
  for (const std::string method : {"POST", "PUT", "DELETE"}) {
    // The library has one function per method, so the name picks the call.
    httplib::Result res = method == "POST"  ? client.Post("/bingo/version.txt", "x", "text/plain")
                          : method == "PUT" ? client.Put("/bingo/version.txt", "x", "text/plain")
                                            : client.Delete("/bingo/version.txt");
    ASSERT_TRUE(res) << method;
    EXPECT_EQ(res->status, 405) << method;
  }
  EXPECT_EQ(engine::ReadFile(root / "bingo/version.txt"), "1.0.1") << "a refused method changes nothing";
}

// Starts the server on a root that does not exist yet, then creates and rewrites a file while it
// runs.
TEST_F(ResourceServerTest, FilesAreReadAtEachRequestAndAMissingRootAnswers404) {
  // The old server is stopped before root changes, and Start then passes on the new path.
  server.reset();
  fs::path later = dir / "later";
  root = later;
  Start();
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).status, 404);
  fs::create_directories(later / "bingo");
  ASSERT_TRUE(engine::WriteFileAtomic(later / "bingo/version.txt", "1.0.0"));
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).body, "1.0.0");
  // Both versions are five bytes long, so the new text proves that the content was read again.
  ASSERT_TRUE(engine::WriteFileAtomic(later / "bingo/version.txt", "1.0.2"));
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).body, "1.0.2");
}

TEST_F(ResourceServerTest, SocialPictureIsAJpegOfTheIdsColourAndUnsafeIdsGet404) {
  // Decodes a picture, checks its 16 by 16 size and returns red, green and blue of the first
  // pixel. A failed decode gives an empty vector, which avoids using a null image after the failed
  // check.
  auto pixel = [](const std::string& bytes) {
    auto image = engine::DecodeImage(bytes);
    EXPECT_TRUE(image);
    if (!image) return std::vector<uint8_t>{};
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 16);
    return std::vector<uint8_t>(image->rgba.begin(), image->rgba.begin() + 3);
  };
  auto one = Fetch(server->Url("/social/10001/picture?type=large&width=100"));
  ASSERT_TRUE(one.succeeded) << one.error;
  EXPECT_EQ(engine::DetectImageFormat(one.body), engine::ImageFormat::Jpeg);
  // Asks without the query; equal bytes show that type and width do not change the picture, and
  // that one id keeps its picture.
  auto again = Fetch(server->Url("/social/10001/picture"));
  // Letters, a dot, an underscore and a hyphen are all allowed in an id.
  auto other = Fetch(server->Url("/social/player.two_3-x/picture"));
  ASSERT_TRUE(other.succeeded) << other.error;
  EXPECT_EQ(one.body, again.body);
  EXPECT_NE(pixel(one.body), pixel(other.body));

  // The refused ids contain a space, a plus sign or 65 characters, or are empty; the remaining
  // paths have the wrong ending. The fetch after the loop shows that 64 characters are still
  // accepted.
  for (const std::string& path : std::vector<std::string>{"/social/bad%20id/picture", "/social/" + std::string(65, 'a') + "/picture",
                                 "/social/a%2Bb/picture", "/social/10001/other", "/social/10001/picture/x",
                                 "/social//picture"}) {
    auto got = Fetch(server->Url(path));
    EXPECT_EQ(got.status, 404) << path;
  }
  EXPECT_TRUE(Fetch(server->Url("/social/" + std::string(64, 'a') + "/picture")).succeeded);
}

TEST_F(ResourceServerTest, StopEndsASlowAnswerAtOnce) {
  // The file is a single short piece, so the answer would start after a full minute of waiting.
  server->SetFault("bingo/*", Fault{.mode = FaultMode::Slow, .arg = 60'000});
  auto request = engine::Web::Get(server->Url("/bingo/version.txt"), engine::WebOptions{.timeoutSeconds = 60});
  // The request reaches the server's wait; Stop must not sit it out.
  for (int i = 0; i < 50; ++i) {
    // The request advances just when polled, so a plain sleep would not bring it to the server.
    // The loop spends at least 100 ms on this.
    engine::Web::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  auto started = std::chrono::steady_clock::now();
  server->Stop();
  // Ten seconds is generous for a slow machine but far below the 60 s wait, so passing means the
  // wait was broken off.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  request->Cancel();
}

// Parses the words of a fault and prints the result back through FaultText, which shows both the
// accepted grammar and its normal form.
TEST(ResourceFaultText, ParsesEveryModeAndRefusesBadOnes) {
  struct Case {
    std::vector<std::string> words;
    std::string parsed;  // FaultText, or empty for a refusal
  };
  // slow and cut need a number, and cut takes 0 as well; error falls back to 500 and refuses 200.
  // A times count starts at 1 and has to be last, so an extra word after it is refused.
  const Case cases[] = {
      {{"slow", "250"}, "slow 250"},
      {{"notfound"}, "notfound"},
      {{"cut", "0"}, "cut 0"},
      {{"cut", "1000", "times", "3"}, "cut 1000 times 3"},
      {{"corrupt", "times", "1"}, "corrupt times 1"},
      {{"error"}, "error 500"},
      {{"error", "503"}, "error 503"},
      {{"error", "times", "2"}, "error 500 times 2"},
      {{"slow"}, ""},
      {{"slow", "-1"}, ""},
      {{"cut"}, ""},
      {{"error", "200"}, ""},
      {{"error", "abc"}, ""},
      {{"notfound", "times"}, ""},
      {{"notfound", "times", "0"}, ""},
      {{"notfound", "twice"}, ""},
      {{"corrupt", "times", "2", "extra"}, ""},
      {{"broken"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto fault = ParseFault(c.words, &error);
    std::string joined;
    for (auto& w : c.words) joined += w + " ";
    // A refusal must also explain itself, so the error text may not be empty.
    if (c.parsed.empty()) {
      EXPECT_FALSE(fault) << joined;
      EXPECT_FALSE(error.empty()) << joined;
    } else {
      ASSERT_TRUE(fault) << joined << error;
      EXPECT_EQ(FaultText(*fault), c.parsed);
    }
  }
}

TEST(ResourceTimeScale, AcceptsAbove0UpTo100Only) {
  for (const char* good : {"1", "10", "0.5", "100", "2.25"}) EXPECT_TRUE(ParseTimeScale(good)) << good;
  // "1e1", "nan" and "inf" are forms that common number parsers accept; here they are refused, as
  // is trailing text such as "10x".
  for (const char* bad : {"0", "0.0", "100.5", "-1", "1e1", "abc", "", "nan", "inf", "10x", "1..2"})
    EXPECT_FALSE(ParseTimeScale(bad)) << bad;
  EXPECT_DOUBLE_EQ(*ParseTimeScale("2.5"), 2.5);
}

// Without a port in the address the scheme decides, 80 or 443. An address with no scheme or with
// port 0 gives no result. The path comes back without outer slashes and without the query, so
// "/a/b/?q=1" becomes "a/b".
TEST(ResourceUrls, PortAndPathOfTheSettingsAddresses) {
  EXPECT_EQ(UrlPort("http://127.0.0.1:47002/bingo"), 47002);
  EXPECT_EQ(UrlPort("http://127.0.0.1/bingo"), 80);
  EXPECT_EQ(UrlPort("https://example.test/x"), 443);
  EXPECT_FALSE(UrlPort("127.0.0.1:47002"));
  EXPECT_FALSE(UrlPort("http://127.0.0.1:0/"));
  EXPECT_EQ(UrlPath("http://127.0.0.1:47002/social"), "social");
  EXPECT_EQ(UrlPath("http://127.0.0.1:47002/a/b/?q=1"), "a/b");
  EXPECT_EQ(UrlPath("http://127.0.0.1:47002"), "");
}

// Adds nothing to the fixture; it puts the control tests under a suite name of their own.
class ResourceControlTest : public ResourceServerTest {};

TEST_F(ResourceControlTest, ResLinesSetClearAndCountThroughTheControlInterface) {
  // This hall server is never started. It is there because ExecuteControlLine takes one, while the
  // res lines act on the resource server passed as the third argument.
  HallServer hall(HallOptions{});
  struct Step {
    std::string line;
    std::string answer;  // exact, or a prefix when it ends in "*"
  };
  const Step steps[] = {
      {"res fault bingo/version.txt error 503 times 1", "ok"},
      {"res fault bingo/* notfound", "ok"},
      {"res fault bingo/* slow", "error: slow MS*"},
      {"res fault bingo/*", "error: res fault PATTERN MODE*"},
      {"res fault bingo/* wobble", "error: unknown mode*"},
      {"res requests", "requests 0"},
      {"res bogus", "error: res fault*"},
      {"res clear a b", "error: res fault*"},
  };
  for (const Step& s : steps) {
    std::string answer = ExecuteControlLine(hall, s.line, server.get());
    // The last character decides between a prefix and an exact comparison, so an expected answer
    // may not be empty.
    if (s.answer.back() == '*')
      EXPECT_EQ(answer.rfind(s.answer.substr(0, s.answer.size() - 1), 0), 0u) << s.line << " -> " << answer;
    else
      EXPECT_EQ(answer, s.answer) << s.line;
  }
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).status, 503);
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).status, 404) << "the counted rule is spent; the prefix rule holds";
  EXPECT_EQ(ExecuteControlLine(hall, "res requests bingo/version.txt", server.get()), "requests 2");
  EXPECT_EQ(ExecuteControlLine(hall, "res requests other/*", server.get()), "requests 0");
  // Removing the prefix rule brings the file back, as the exact rule has already been used up.
  EXPECT_EQ(ExecuteControlLine(hall, "res clear bingo/*", server.get()), "ok");
  EXPECT_EQ(Fetch(server->Url("/bingo/version.txt")).body, "1.0.1");
  EXPECT_EQ(ExecuteControlLine(hall, "res fault bingo/* corrupt", server.get()), "ok");
  EXPECT_EQ(ExecuteControlLine(hall, "res clear", server.get()), "ok");
  EXPECT_TRUE(server->Faults().empty());
  // The three fetches gave 503, 404 and the file. Control lines are not counted as requests, and
  // clearing rules does not reset the count.
  EXPECT_EQ(ExecuteControlLine(hall, "res requests", server.get()), "requests 3");

  // Without a resource server the lines answer an error, and the hall's own lines are untouched.
  EXPECT_EQ(ExecuteControlLine(hall, "res requests").rfind("error: no resource server", 0), 0u);
  // The list is empty because nothing ever connected to this hall server, so no number follows the
  // word.
  EXPECT_EQ(ExecuteControlLine(hall, "list", server.get()), "connections");
}

}  // namespace
}  // namespace devserver
