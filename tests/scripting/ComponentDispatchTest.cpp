// Messages to scripted components through the hall connection's queue, one per frame, pushed from a
// script: handler order, repeated subscriptions, Lua handlers, a failing handler, destroyed components,
// and no references left behind.
#include <gtest/gtest.h>

#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "scripting/LuaBehaviour.h"
#include "support/ScriptedWorld.h"

namespace {

using engine::SceneObject;

class ComponentDispatch : public testsupport::ScriptedWorld {
 public:
  // Adds the component while its object is inactive, so the script path and subscriptions are
  // already in place when activation brings the component up.
  bingo::LuaBehaviour* Add(const std::string& path, std::vector<int> cmds) {
    SceneObject* o = SceneObject::Create(path);
    o->SetActive(false);
    auto* c = o->Add<bingo::LuaBehaviour>();
    c->luaScriptPath = path;
    // One entry per number, with duplicates kept: {900, 900} gives two subscriptions, which is why
    // A is traced twice for a single message.
    for (int cmd : cmds) c->packHander.push_back({cmd});
    o->SetActive(true);
    return c;
  }
  // Clears the trace first, so the result covers just the one frame run here. NetLobby.Instance
  // must exist before the call, since the push goes through it.
  std::vector<std::string> PushAndRun() {
    ClearTrace();
    EXPECT_TRUE(Run("NetLobby.Instance:PushPackage(Package(900))").ok);
    engine::Runtime::RunFrames(1);
    return Trace();
  }
};

TEST_F(ComponentDispatch, QueuedMessagesReachEverySubscriptionInOrder) {
  // Taken before any component or handler exists, so the comparison at the end catches every
  // reference the test leaves behind.
  const std::ptrdiff_t baseline = bingo::LuaEnv::LiveRefCount();
  SceneObject::Create("net")->Add<bingo::NetLobby>();
  PlantScript("A.lua.txt", R"(
function onmessage(p) table.insert(trace, 'A' .. p.msgid); if failA then error('A fails') end end
function update() if failA then table.insert(trace, 'A update') end end
)");
  PlantScript("B.lua.txt", "function onmessage(p) table.insert(trace, 'B' .. p.msgid) end");
  Trust();
  auto* a = Add("A", {900, 900});
  Add("B", {900});
  engine::Runtime::RunFrames(1);

  using V = std::vector<std::string>;
  EXPECT_EQ(PushAndRun(), (V{"A900", "A900", "B900"}));

  // The function is kept in a global because removal has to name the same function value; clearing
  // it afterwards drops the script's own hold on it.
  ASSERT_TRUE(Run("h = function(p) table.insert(trace, 'lua' .. p.msgid) end NetEventHandler.AddNetEvent(900, h)").ok);
  EXPECT_EQ(PushAndRun(), (V{"A900", "A900", "B900", "lua900"}));
  ASSERT_TRUE(Run("NetEventHandler.RomoveNetEvent(900, h) h = nil").ok);
  EXPECT_EQ(PushAndRun(), (V{"A900", "A900", "B900"}));

  // A records its message before raising, so both A900 entries still appear. B900 and A's update
  // in the same frame show that the error stops neither the next handler nor the component.
  ASSERT_TRUE(Run("failA = true").ok);
  log.Clear();
  EXPECT_EQ(PushAndRun(), (V{"A900", "A900", "B900", "A update"}));
  // Two lines, because each of A's two subscriptions fails separately.
  EXPECT_EQ(log.Count("LuaException: LuaBehaviour A: onmessage: "), 2);
  EXPECT_TRUE(log.Contains("A fails"));
  EXPECT_TRUE(log.Contains("stack traceback"));
  ClearTrace();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Trace(), (V{"A update"}));
  ASSERT_TRUE(Run("failA = false").ok);

  // Only A's subscriptions may go with its object: from three handlers for 900, B's one remains.
  engine::Destroy(&a->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(PushAndRun(), (V{"B900"}));
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(900), 1u);

  // The reset drops the remaining objects, then a full collection releases what Lua still held;
  // counting before both would include references that are merely waiting to be freed.
  engine::Runtime::Reset();
  ASSERT_TRUE(Run("collectgarbage()").ok);
  EXPECT_EQ(bingo::LuaEnv::LiveRefCount(), baseline);
}

}  // namespace
