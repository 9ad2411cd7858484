// The downloaded script of a LuaBehaviourWWW is read whole into memory: a body over the script cap
// is refused before it is held, and the component is left without a script.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/platform/Web.h"
#include "scripting/LuaBehaviourWWW.h"
#include "support/HttpServer.h"
#include "support/ScriptedWorld.h"

namespace {

using bingo::LuaBehaviourWWW;
using engine::SceneObject;

// A script that records its name, padded with a comment to exactly the given size.
std::string ScriptOfSize(const std::string& name, std::size_t size) {
  std::string text = "table.insert(trace, '" + name + "')\n--";
  text.resize(size, 'x');
  return text;
}

class LuaBehaviourWWWCap : public testsupport::ScriptedWorld {
 protected:
  LuaBehaviourWWW* AddDownloaded(const std::string& file) {
    SceneObject* o = SceneObject::Create(file);
    o->SetActive(false);
    auto* c = o->Add<LuaBehaviourWWW>();
    c->wwwluaUrl = server.Url("/www/");
    c->wwwluaFile = file;
    o->SetActive(true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (c->Downloading() && std::chrono::steady_clock::now() < until) {
      engine::Web::Poll();
      engine::Web::WaitForActivity(10);
    }
    EXPECT_FALSE(c->Downloading());
    return c;
  }

  testsupport::HttpServer server;
};

TEST_F(LuaBehaviourWWWCap, ScriptOverSixteenMebibytesIsRefusedAndNeverRuns) {
  ASSERT_EQ(LuaBehaviourWWW::kMaxScriptBytes, 16u << 20);
  const std::string atCap = ScriptOfSize("at cap", LuaBehaviourWWW::kMaxScriptBytes);
  const std::string over = ScriptOfSize("over", LuaBehaviourWWW::kMaxScriptBytes + 1);
  server.Body("/www/at.lua.txt", atCap);
  server.Body("/www/over.lua.txt", over);
  server.Route("/www/overchunked.lua.txt", testsupport::HttpRoute{.body = over, .chunked = true});
  // Listed, so that only the size can keep the larger one from running.
  ListText(server.Url("/www/at.lua.txt"), atCap);
  ListText(server.Url("/www/over.lua.txt"), over);
  ListText(server.Url("/www/overchunked.lua.txt"), over);
  Trust();

  auto* at = AddDownloaded("at.lua.txt");
  EXPECT_TRUE(at->HasScript());
  EXPECT_EQ(Trace(), std::vector<std::string>{"at cap"});

  for (const char* file : {"over.lua.txt", "overchunked.lua.txt"}) {
    SCOPED_TRACE(file);
    log.Clear();
    auto* c = AddDownloaded(file);
    EXPECT_FALSE(c->HasScript());
    EXPECT_TRUE(log.Contains("LuaBehaviourWWW: script download failed (size cap of 16777216 bytes exceeded): " +
                             server.Url("/www/") + file));
    EXPECT_FALSE(log.Contains("下载完成"));
  }
  EXPECT_EQ(Trace(), std::vector<std::string>{"at cap"});
}

}  // namespace
