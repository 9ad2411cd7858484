// The raw-table downloader and the notice reader against a loopback HTTP server, with routines run by
// the engine's frame loop.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/LoadJsonManager.h"
#include "config/ReadTableHandle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/platform/Web.h"
#include "support/HttpServer.h"
#include "support/TableFixture.h"

namespace {

using namespace bingo;

// Binary mode keeps each CR LF as it is, which the byte comparisons need. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A row without the column gives "?", so a missing cell fails a comparison visibly instead of
// passing as an empty one. The rows pointer must not be null.
std::vector<std::string> Column(const CsvRows& rows, const char* column) {
  std::vector<std::string> out;
  for (CsvRow row : *rows) out.emplace_back(row.Get(column).value_or("?"));
  return out;
}

class RawTables : public testsupport::TableFixture {
 protected:
  // The runtime is reset first so that nothing from an earlier test is left in it, and the
  // component type is registered before it is added to the host. One frame runs before any test
  // starts a routine.
  void SetUp() override {
    TableFixture::SetUp();
    engine::Runtime::Reset();
    LoadJsonManager::Register();
    host = engine::SceneObject::Create("host");
    notices = host->Add<LoadJsonManager>();
    engine::Runtime::RunFrames(1);
  }
  // Requests are cancelled before the runtime that runs the routines waiting on them is reset. The
  // base goes last, the reverse of SetUp.
  void TearDown() override {
    engine::Web::CancelAll();
    engine::Runtime::Reset();
    TableFixture::TearDown();
  }
  // Runs the routine on the host to its end.
  void Run(engine::Routine routine) {
    // Each pass waits briefly for network activity and then asks whether the component has any
    // routine left, so another routine still running on it would hold this up as well. A failed
    // assertion leaves only this helper, not the test that called it.
    auto handle = host->Get<LoadJsonManager>()->StartRoutine(std::move(routine));
    ASSERT_TRUE(engine::Runtime::RunUntil(
        [&] {
          engine::Web::WaitForActivity(5);
          return notices->RunningRoutineCount() == 0;
        },
        60.0));
  }

  // As a member it outlives TearDown, so the server is still there while open requests are being
  // cancelled.
  testsupport::HttpServer server;
  engine::SceneObject* host = nullptr;
  LoadJsonManager* notices = nullptr;
};

TEST_F(RawTables, DownloadWritesTheTmpFileAndARepeatGivesTheFreshRows) {
  server.Body("/res/config/AllVersion.csv", "FileName,Version\r\na.csv,1.0.0\r\n");
  Run(ReadTableHandle::Instance.DownLoadTableAndRead(server.Url("/res/config/AllVersion.csv")));
  EXPECT_TRUE(ReadTableHandle::Instance.lastReadOk);
  EXPECT_EQ(ReadAll(Persistent() / "config/tmp_AllVersion.csv"), "FileName,Version\r\na.csv,1.0.0\r\n");
  EXPECT_EQ(Column(ReadTableHandle::Instance.table, "Version"), std::vector<std::string>{"1.0.0"});
  // Comparing addresses shows that the handle shares the cached rows instead of parsing the file a
  // second time.
  EXPECT_EQ(ReadTableHandle::Instance.table.get(), CsvMgr::ReadLocalCsv("/config/tmp_AllVersion.csv").get());
  // Holding the pointer keeps the first list alive, so the repeat has to put a new list in its
  // place and not change this one.
  const CsvRows first = ReadTableHandle::Instance.table;

  server.Body("/res/config/AllVersion.csv", "FileName,Version\r\na.csv,2.0.0\r\nb.csv,1.0.0\r\n");
  Run(ReadTableHandle::Instance.DownLoadTableAndRead(server.Url("/res/config/AllVersion.csv")));
  EXPECT_EQ(Column(ReadTableHandle::Instance.table, "Version"), (std::vector<std::string>{"2.0.0", "1.0.0"}));
  // The cache must be renewed along with the handle, or later local reads would still see version
  // 1.0.0.
  EXPECT_EQ(Column(CsvMgr::ReadLocalCsv("/config/tmp_AllVersion.csv"), "Version"),
            (std::vector<std::string>{"2.0.0", "1.0.0"}));
  EXPECT_EQ(Column(first, "Version"), std::vector<std::string>{"1.0.0"});  // holders keep the older list
}

TEST_F(RawTables, FailedDownloadKeepsTableWritesNoFileAndSaysSo) {
  server.Body("/ok/Good.csv", "Id\r\n7\r\n");
  // The 404 comes with a body, which must not be mistaken for a table or written to disk.
  server.Route("/gone/Bad.csv", testsupport::HttpRoute{.body = "nope", .status = 404});
  Run(ReadTableHandle::Instance.DownLoadTableAndRead(server.Url("/ok/Good.csv")));
  ASSERT_TRUE(ReadTableHandle::Instance.lastReadOk);
  Run(ReadTableHandle::Instance.DownLoadTableAndRead(server.Url("/gone/Bad.csv")));
  EXPECT_FALSE(ReadTableHandle::Instance.lastReadOk);
  EXPECT_TRUE(log->Contains("DownLoadTableAndRead"));
  EXPECT_FALSE(std::filesystem::exists(Persistent() / "config/tmp_Bad.csv"));
  // The good download's row 7 is still in place, so callers have to look at lastReadOk to learn
  // that the latest request failed.
  EXPECT_EQ(Column(ReadTableHandle::Instance.table, "Id"), std::vector<std::string>{"7"});

  // A failed local request right after keeps the downloaded rows too.
  Run(ReadTableHandle::Instance.ReadLocalTable(server.Url("/gone/Bad.csv")));
  EXPECT_FALSE(ReadTableHandle::Instance.lastReadOk);
  EXPECT_EQ(Column(ReadTableHandle::Instance.table, "Id"), std::vector<std::string>{"7"});
}

// A body of exactly the size, whose first line is the header "Id" and whose second the given id.
std::string TableOfSize(std::size_t size, const std::string& id) {
  // For id "8" the text before the padding is 7 bytes. A size smaller than that would cut into the
  // header or the id, so callers pass far larger ones.
  std::string text = "Id\r\n" + id + "\r\n";
  text.resize(size, 'x');  // one last line without a CR LF: a row of its own
  return text;
}

TEST_F(RawTables, TableBodyOverTheTableCapIsRefusedAndTheOlderRowsStay) {
  const std::string older = "Id\r\n7\r\n";
  server.Body("/t/Cap.csv", older);
  Run(ReadTableHandle::Instance.DownLoadTableAndRead(server.Url("/t/Cap.csv")));
  ASSERT_TRUE(ReadTableHandle::Instance.lastReadOk);

  // One byte over the cap is the smallest body that must be refused.
  const std::string over = TableOfSize(CsvMgr::kMaxFileBytes + 1, "8");
  for (const bool chunked : {false, true}) {  // refused on its Content-Length, or on the bytes counted
    SCOPED_TRACE(chunked ? "chunked" : "announced");
    // Without this the log line of the first pass would satisfy the check in the second.
    log->Clear();
    server.Route("/t/Cap.csv", testsupport::HttpRoute{.body = over, .chunked = chunked});
    Run(ReadTableHandle::Instance.DownLoadTableAndRead(server.Url("/t/Cap.csv")));
    EXPECT_FALSE(ReadTableHandle::Instance.lastReadOk);
    EXPECT_TRUE(log->Contains("size cap of " + std::to_string(CsvMgr::kMaxFileBytes) + " bytes"));
    // Sizes and first cells only: a failure must not print 64 MiB.
    const CsvRows& table = ReadTableHandle::Instance.table;
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ((*table)[0].Get("Id"), "7");
    // The older file is 7 bytes, so any part of the new body written before the refusal would
    // change the size.
    EXPECT_EQ(std::filesystem::file_size(Persistent() / "config/tmp_Cap.csv"), older.size());
    EXPECT_EQ(CsvMgr::ReadLocalCsv("/config/tmp_Cap.csv")->size(), 1u);
  }

  // A local request reads its whole body too: a file over the cap is refused the same way.
  const auto big = WriteFile("elsewhere/Cap.csv", "Id\r\n9\r\n");
  // Growing the file by its size alone avoids building more than the cap in memory.
  std::filesystem::resize_file(big, CsvMgr::kMaxFileBytes + 1);  // sparse
  // A small valid table of the same name lies in the config folder. Had the request been accepted,
  // the rows would come from there and show 9, so the 7 below proves the refusal.
  WriteTable("Cap.csv", {"Id", "9"});
  Run(ReadTableHandle::Instance.ReadLocalTable("file://" + big.string()));
  EXPECT_FALSE(ReadTableHandle::Instance.lastReadOk);
  EXPECT_EQ(Column(ReadTableHandle::Instance.table, "Id"), std::vector<std::string>{"7"});
}

TEST_F(RawTables, NoticeBodyOverSixteenMebibytesIsRefusedAndTheOlderNoticeStays) {
  ASSERT_EQ(LoadJsonManager::kMaxNoticeBytes, 16u << 20);
  // {"isOpen":"1","msg":"<padding>"} of exactly the given size.
  auto notice = [](std::size_t size, char fill) {
    // The head is 21 bytes and the tail 2, so the message is the size less 23. A size under 23
    // would wrap around in the unsigned subtraction.
    const std::string head = R"({"isOpen":"1","msg":")", tail = R"("})";
    return head + std::string(size - head.size() - tail.size(), fill) + tail;
  };
  const std::string url = server.Url("/big.json");
  int calls = 0;
  // Counts how often the callback runs. It is expected once for each notice stored and not at all
  // for a refused one.
  auto count = [&] { ++calls; };
  server.Body("/big.json", notice(LoadJsonManager::kMaxNoticeBytes, 'a'));  // exactly at the cap: read
  Run(notices->GetJsonWithUrl2(url, count));
  ASSERT_NE(notices->GetModel(url), nullptr);
  EXPECT_EQ(notices->GetModel(url)->msg.size(), LoadJsonManager::kMaxNoticeBytes - 23);  // less {"isOpen":"1","msg":""}
  EXPECT_EQ(calls, 1);

  for (const bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "announced");
    log->Clear();
    // The new notice is one byte too long and filled with 'b', so the first character of the
    // stored message tells which of the two was kept.
    server.Route("/big.json",
                 testsupport::HttpRoute{.body = notice(LoadJsonManager::kMaxNoticeBytes + 1, 'b'), .chunked = chunked});
    Run(notices->GetJsonWithUrl2(url, count));
    EXPECT_EQ(calls, 1);
    ASSERT_NE(notices->GetModel(url), nullptr);
    // Looking at one character keeps a failure from printing the whole message.
    EXPECT_EQ(notices->GetModel(url)->msg.front(), 'a');
    EXPECT_TRUE(log->Contains("LoadJsonManager")) << "refused with a log line";
    EXPECT_TRUE(log->Contains(url));
  }
}

TEST_F(RawTables, UrlQueriesAreDroppedAndUnsafeNamesRefused) {
  server.Body("/t/List.csv", "Id\r\n1\r\n");
  // The query and the fragment must not reach the file name, which has to come out as
  // tmp_List.csv.
  Run(ReadTableHandle::Instance.DownLoadTableAndRead(server.Url("/t/List.csv?v=3#top")));
  EXPECT_TRUE(ReadTableHandle::Instance.lastReadOk);
  EXPECT_TRUE(std::filesystem::exists(Persistent() / "config/tmp_List.csv"));

  // An empty result means the name is refused. In the second address the slashes and dots belong
  // to the query, so it has to be cut off before the last slash is looked for. The encoded dots
  // and the space are refused as well.
  for (const auto& [url, name] : std::vector<std::pair<std::string, std::string>>{
           {"http://h/a/b.csv", "b.csv"}, {"http://h/a/b.csv?x=/../../y", "b.csv"}, {"http://h/a/..", ""},
           {"http://h/a/", ""}, {"http://h/a/%2e%2e", ""}, {"http://h/a/b c.csv", ""}, {"b.csv#frag", "b.csv"}}) {
    EXPECT_EQ(ReadTableHandle::TableFileName(url), name) << url;
  }
  Run(ReadTableHandle::Instance.DownLoadTableAndRead(server.Url("/t/")));
  EXPECT_FALSE(ReadTableHandle::Instance.lastReadOk);
  // The server saw no request, so a bad name is turned down before anything is sent.
  EXPECT_EQ(server.Requests("/t/"), 0);
}

TEST_F(RawTables, LocalReadTakesTheConfigFileWhateverFolderTheUrlNames) {
  WriteTable("BottomGame.csv", {"Id,SceneName", "201,Game201Scene"});
  // This decoy has the same name but id 999. The URL contributes its file name, while the rows
  // come from the config folder and show 201.
  WriteFile("elsewhere/BottomGame.csv", "Id,SceneName\r\n999,Other\r\n");
  const std::string url = "file://" + (Persistent() / "elsewhere/BottomGame.csv").string();
  Run(ReadTableHandle::Instance.ReadLocalTable(url));
  EXPECT_TRUE(ReadTableHandle::Instance.lastReadOk);
  EXPECT_EQ(Column(ReadTableHandle::Instance.table, "Id"), std::vector<std::string>{"201"});
}

TEST_F(RawTables, CreateAndDeleteStayInThePersistentFolder) {
  auto& handle = ReadTableHandle::Instance;
  const std::string config = (Persistent() / "config").string();
  EXPECT_TRUE(handle.CreateFile(config, "x.csv", std::string_view("a much longer first content")));
  // The second content is shorter than the first, so a file that was not emptied before writing
  // would still end in the old text.
  EXPECT_TRUE(handle.CreateFile(config, "x.csv", std::string_view("new")));
  EXPECT_EQ(ReadAll(Persistent() / "config/x.csv"), "new");
  // The test never makes the folder "sub"; creating the file has to make it.
  EXPECT_TRUE(handle.CreateFile(Persistent().string(), "sub/y.bin", std::string_view("y")));
  // Two steps up from config lead to the parent of the persistent folder, which is where the check
  // below looks for the file.
  EXPECT_FALSE(handle.CreateFile(config, "../../escape.txt", std::string_view("z")));
  EXPECT_FALSE(handle.CreateFile("/tmp", "escape.txt", std::string_view("z")));
  EXPECT_FALSE(std::filesystem::exists(Persistent().parent_path() / "escape.txt"));
  EXPECT_TRUE(handle.DeleteFile(config, "x.csv"));
  EXPECT_FALSE(std::filesystem::exists(Persistent() / "config/x.csv"));
  EXPECT_TRUE(handle.DeleteFile(config, "x.csv"));  // missing is no error
  // A missing file inside the folder counts as success, so false here means that the folder was
  // refused.
  EXPECT_FALSE(handle.DeleteFile("/etc", "passwd"));
}

TEST_F(RawTables, NoticeIsStoredPerUrlAndOnlyObjectsCount) {
  // The extra key is not part of the notice and must not stop it from being read.
  server.Body("/notice.json", R"({"isOpen":"1","msg":"Maintenance at 10:00","extra":5})");
  server.Body("/list.json", R"(["isOpen","1"])");
  // The number 1 in place of the string "1" makes the whole notice invalid, whereas an absent key,
  // as in the partial one, is accepted and leaves an empty string.
  server.Body("/badtype.json", R"({"isOpen":1,"msg":"x"})");
  server.Body("/partial.json", R"({"msg":"only a message"})");
  server.Body("/broken.json", R"({"isOpen":)");
  int calls = 0;
  auto count = [&] { ++calls; };
  Run(notices->GetJsonWithUrl2(server.Url("/notice.json"), count));
  ASSERT_NE(notices->GetModel(server.Url("/notice.json")), nullptr);
  EXPECT_EQ(notices->GetModel(server.Url("/notice.json"))->msg, "Maintenance at 10:00");
  EXPECT_EQ(notices->GetModel(server.Url("/notice.json"))->isOpen, "1");
  EXPECT_EQ(calls, 1);

  // No route is set for the last path, so it covers a failed request next to the three bodies that
  // arrive but cannot be used.
  for (const char* path : {"/list.json", "/badtype.json", "/broken.json", "/missing.json"}) {
    Run(notices->GetJsonWithUrl2(server.Url(path), count));
    EXPECT_EQ(notices->GetModel(server.Url(path)), nullptr) << path;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log->Contains("not a JSON object"));

  // This call starts its routine itself, so the test polls for the stored notice instead of using
  // Run. The null callback must be accepted.
  notices->GetJsonWithUrl(server.Url("/partial.json"), nullptr);
  ASSERT_TRUE(engine::Runtime::RunUntil(
      [&] {
        engine::Web::WaitForActivity(5);
        return notices->GetModel(server.Url("/partial.json")) != nullptr;
      },
      60.0));
  EXPECT_EQ(notices->GetModel(server.Url("/partial.json"))->isOpen, "");
  // Asking for an address that was never read gives null and not an empty notice.
  EXPECT_EQ(notices->GetModel("http://never.read/"), nullptr);
  EXPECT_NE(engine::ComponentRegistry::Instance().Find("LoadJsonManager"), nullptr);
}

}  // namespace
