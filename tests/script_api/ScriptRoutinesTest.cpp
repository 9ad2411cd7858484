// Lua coroutines as routines of a scripted component: seconds of scaled time, a frame and a web
// request waited for in that order; a routine that stops with its object's deactivation; an error or a
// bad wait that ends the routine only, logged with its traceback, while the component runs on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "script_api/LuaCallVelk.h"
#include "script_api/ScriptApiWorld.h"
#include "support/HttpServer.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;
namespace fs = std::filesystem;

// Each case plants a script, starts it on a new object and then steps frames. Scripts write their
// results through `shared`, an alias of `_G`, so that the C++ side can read them from the shared
// environment with Global or Marks; failures are read from the log. The object's activation and
// lifetime decide how long a routine lives, so the cases change the object and watch the globals
// to see what became of the routine.
class ScriptRoutines : public scriptapitest::ScriptApiWorld {
 protected:
  // A component on a new object running the script; its start is called at once.
  engine::SceneObject* Start(const std::string& name, const std::string& script) {
    // Plant must come before Trust, and Trust before the component is added: the first scrambles
    // the file and notes its stored bytes, the second signs and reloads the list the loader goes
    // by.
    Plant("LuaScript/test/" + name + ".lua.txt", script, true);
    Trust();
    auto* host = engine::SceneObject::Create(name);
    // The module path leaves out the .lua.txt that the file carries on disk. The empty braces mean
    // that the component listens to no packet command.
    LuaCallVelk::AddLuaBehaviourCustomStart(host, "LuaScript/test/" + name, {});
    return host;
  }
  // Gives an empty list while the script has not yet set `marks`, so a test can poll it from the
  // first frame on.
  std::vector<int64_t> Marks() {
    std::vector<int64_t> out;
    lua_State* L = ScriptEnv::Shared().L();
    lua_getglobal(L, "marks");
    // The table check comes before lua_rawlen, so a nil global ends the loop at once. Each turn
    // pops its element, which puts the table back at -1 for the next condition.
    for (lua_Integer i = 1; lua_istable(L, -1) && i <= static_cast<lua_Integer>(lua_rawlen(L, -1)); ++i) {
      lua_rawgeti(L, -1, i);
      out.push_back(lua_tointeger(L, -1));
      lua_pop(L, 1);
    }
    // Pops the table, or the nil found instead of it; without this each poll would leave one more
    // value on the shared stack.
    lua_pop(L, 1);
    return out;
  }
};

TEST_F(ScriptRoutines, ARoutineWaitsSecondsThenAFrameThenAWebRequest) {
  const fs::path served = persistent.parent_path() / "served";
  fs::create_directories(served);
  std::ofstream(served / "notice.txt") << "round at nine";
  testsupport::HttpServer http(served);
  lua_State* L = ScriptEnv::Shared().L();
  const std::string url = http.Url("/notice.txt");
  // The address comes from the running server, so it reaches the script as a global set before the
  // start.
  lua_pushlstring(L, url.data(), url.size());
  lua_setglobal(L, "noticeUrl");

  Start("Waits", R"(
    local shared = _G
    function start()
      self:StartRoutine(function()
        shared.marks = { Time.FrameCount }
        coroutine.yield(1.0)
        table.insert(shared.marks, Time.FrameCount)
        coroutine.yield()
        table.insert(shared.marks, Time.FrameCount)
        local request = Web.Get(shared.noticeUrl)
        coroutine.yield(request)
        shared.body = request.text
        table.insert(shared.marks, Time.FrameCount)
      end)
    end
  )");
  // The script sets `body` before it inserts the fourth mark, so once four marks are seen the text
  // is there as well. A start at frame 100 would give 100, 130, 131 and then 132 or later.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return Marks().size() == 4; }, std::chrono::seconds(10)));
  const auto marks = Marks();
  // 30 frames make one second; the frame wait is one more; the request takes what it takes.
  EXPECT_EQ(marks[1] - marks[0], 30);
  EXPECT_EQ(marks[2] - marks[1], 1);
  EXPECT_GE(marks[3] - marks[2], 1);
  EXPECT_EQ(Global<std::string>("body"), "round at nine");
}

// The routine loops without end, so only the deactivation can stop the count.
TEST_F(ScriptRoutines, ARoutineStopsWhenItsObjectIsDeactivated) {
  engine::SceneObject* host = Start("Stops", R"(
    local shared = _G
    shared.ticks = 0
    function start()
      self:StartRoutine(function()
        while true do
          shared.ticks = shared.ticks + 1
          coroutine.yield()
        end
      end)
    end
  )");
  engine::Runtime::RunFrames(5);
  const int running = Global<int>("ticks");
  // One less than the frames run, which leaves room for the frame in which the routine begins.
  EXPECT_GE(running, 4);
  host->SetActive(false);
  engine::Runtime::RunFrames(5);
  host->SetActive(true);
  engine::Runtime::RunFrames(5);
  // With 5 ticks at the deactivation the count must still be 5 here, after five inactive and five
  // active frames. That also shows that the reactivation did not start a second routine.
  EXPECT_EQ(Global<int>("ticks"), running) << "a deactivated object's routines are gone for good";
}

TEST_F(ScriptRoutines, AnErrorOrABadWaitEndsTheRoutineAndTheComponentRunsOn) {
  // `name` serves as both module and object name, `body` is pasted into the routine, and `logged`
  // is a piece of the expected error line.
  struct Case {
    const char* name;
    const char* body;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"Raises", "coroutine.yield() error(\"the card ran out\")", "the card ran out"},
      {"BadWait", "coroutine.yield(\"soon\")", "yielded a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The previous case's component would count too.
    if (auto* old = engine::SceneObject::FindGlobal(cases.front().name)) engine::Destroy(old);
    // This frame comes between the old component's destruction and the new script, which sets the
    // same `updates` global back to 0.
    engine::Runtime::RunFrames(1);
    // The first body yields once before it raises, so its error comes on a resume and not inside
    // start. The second fails at the yield itself. In both, `after` turns true only if the routine
    // gets past its body.
    Start(c.name, std::string(R"(
      local shared = _G
      shared.updates = 0
      shared.after = false
      function start()
        self:StartRoutine(function()
          )") + c.body + R"(
          shared.after = true
        end)
      end
      function update() shared.updates = shared.updates + 1 end
    )");
    // Lets the routine fail first, so that the updates counted from here on all happen after the
    // error.
    engine::Runtime::RunFrames(5);
    const int updates = Global<int>("updates");
    engine::Runtime::RunFrames(5);
    EXPECT_EQ(Global<int>("updates"), updates + 5) << "update still runs";
    EXPECT_FALSE(Global<bool>("after"));
    int errorLines = 0;
    for (const auto& e : log.Entries()) errorLines += e.message.starts_with("LuaException: ");
    // The log was cleared at the top of this turn, so the count is this case's own. A routine
    // resumed again after its failure could add a second line.
    EXPECT_EQ(errorLines, 1);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(log.Contains("routine: "));
  }
}

TEST_F(ScriptRoutines, TheErrorLineCarriesTheCoroutinesTraceback) {
  Start("Deep", R"(
    local function deeper() error("no ball") end
    function start()
      self:StartRoutine(function()
        coroutine.yield()
        deeper()
      end)
    end
  )");
  engine::Runtime::RunFrames(3);
  std::string line;
  // The last match is kept. If nothing matches, the line stays empty and both searches below fail.
  for (const auto& e : log.Entries())
    if (e.message.find("no ball") != std::string::npos) line = e.message;
  EXPECT_NE(line.find("stack traceback"), std::string::npos) << line;
  // `deeper` is called only inside the coroutine, so its name in the line shows that the trace was
  // taken from the coroutine's own stack.
  EXPECT_NE(line.find("deeper"), std::string::npos) << line;
}

TEST_F(ScriptRoutines, ScriptsDownloadOverHttpOnly) {
  fs::create_directories(persistent / "x");
  std::ofstream(persistent / "x/secret.txt") << "s";
  // The file exists, so a missing file cannot be the reason for the nil. The comparison is made in
  // Lua because Global then only has to read a boolean.
  Run("refused = Web.Get('file://" + (persistent / "x/secret.txt").string() + "') == nil");
  EXPECT_TRUE(Global<bool>("refused"));
  EXPECT_TRUE(log.Contains("Web.Get: refused"));
}

}  // namespace
