// The bridge between scripts and C++: overloads and number rules, packets both ways, static
// tables, identity, errors across the C boundary, held functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "engine/base/Clock.h"
#include "engine/scene/SceneObject.h"
#include "network/NetEventHandler.h"
#include "network/Package.h"
#include "network/Player.h"
#include "scripting/Bindings.h"
#include "scripting/LuaEnv.h"
#include "support/ScriptFixture.h"

namespace {

using bingo::Package;
using bingo::Player;
using testsupport::RecordingBehaviour;

// A test component as a script class: an engine object held through its handle.
void BindRecorder(bingo::Bindings& b) {
  // Naming engine::Component as the base makes this a class whose scripts hold a handle to the
  // object instead of owning it. Find returns an empty handle when no object has the name, which a
  // script reads as nil.
  b.Class<RecordingBehaviour, engine::Component>("RecordingBehaviour")
      .Property("label", &RecordingBehaviour::label)
      .Property("peer", &RecordingBehaviour::peer)
      .Method("Mark", &RecordingBehaviour::Mark)
      .Static("Find", [](std::string name) -> engine::Ref<RecordingBehaviour> {
        engine::SceneObject* o = engine::SceneObject::FindGlobal(name);
        return o ? o->Get<RecordingBehaviour>() : nullptr;
      });
}

// Runs small chunks through Run and Eval and compares what they did with the C++ side.
// RecordingBehaviour serves as the engine object for the tests on identity and destruction.
class BridgeTest : public testsupport::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    // Added after the base set-up. A binder may come after a state is open and still reach it, as
    // ABinderAddedLaterReachesOpenAndNewStates shows.
    bingo::Bindings::Add("test.RecordingBehaviour", &BindRecorder);
  }
  // The depth of the Lua stack, used to check that failed calls leave nothing behind on it.
  int Top() const { return lua_gettop(L()); }
};

// Package.Write, one argument list per row: the same bytes as the C++ overload it names, or the
// error that names the candidates with the packet unchanged.
struct WriteCase {
  // Pasted between the brackets of p:Write( ), so a row may hold one argument or several.
  const char* args;
  std::function<void(Package&)> cpp;  // empty: no overload matches
};

TEST_F(BridgeTest, WriteOverloadsWriteTheirBytesOrNameTheCandidates) {
  const bingo::ByteArray xyz{'x', 'y', 'z'};
  // A float with a whole value is taken as an integer, while the string '7' stays a string and nil
  // is written as an empty one. 2^31 is 2147483648, one more than an int32 can hold, so it is
  // refused like 7.5 instead of being wrapped or rounded. Two integers match no candidate.
  const WriteCase cases[] = {
      {"7", [](Package& p) { p.Write(int32_t{7}); }},
      {"7.0", [](Package& p) { p.Write(int32_t{7}); }},
      {"-1", [](Package& p) { p.Write(int32_t{-1}); }},
      {"'ab'", [](Package& p) { p.Write(std::string("ab")); }},
      {"'7'", [](Package& p) { p.Write(std::string("7")); }},
      {"nil", [](Package& p) { p.Write(std::string()); }},
      {"ByteArray.FromString('xyz')", [&](Package& p) { p.Write(xyz); }},
      {"ByteArray.FromString('xyz'), 2", [&](Package& p) { p.Write(xyz, 2); }},
      {"7.5", {}},
      {"2^31", {}},
      {"true", {}},
      {"{}", {}},
      {"7, 8", {}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.args);
    // A new packet for each row, so the bytes compared are those of a single call.
    ASSERT_TRUE(Run("p = Package(130)"));
    auto r = Run(std::string("p:Write(") + c.args + ")");
    // Read before the outcome is looked at, because both branches need it: after a refusal the
    // packet must equal one that nothing was written to.
    const std::string after = Eval<std::string>("p:getHexStr()");
    Package expected(130);
    if (c.cpp) {
      ASSERT_TRUE(r) << r.error;
      c.cpp(expected);
      EXPECT_EQ(after, expected.getHexStr());
    } else {
      ASSERT_FALSE(r);
      EXPECT_NE(r.error.find("Package.Write: no overload takes"), std::string::npos) << r.error;
      // The message lists the candidates in a fixed order, so adding an overload or changing the
      // order of binding changes this text.
      EXPECT_NE(r.error.find("Write(ByteArray, integer), Write(integer), Write(string|nil), Write(ByteArray)"),
                std::string::npos)
          << r.error;
      EXPECT_EQ(after, expected.getHexStr());
    }
  }
}

TEST_F(BridgeTest, ConstructorsChooseByArgumentTypes) {
  ASSERT_TRUE(Run("a = Package(130)"));
  EXPECT_EQ(Eval<int32_t>("a.mid"), 130);
  // A received frame: header (length 8 with the client flag) then the command.
  ASSERT_TRUE(Run("b = Package(Package(131):GetBuffer(), 8)"));
  // The command is read out of the frame: the packet was built from bytes and a length, and 131
  // was not passed to this constructor.
  EXPECT_EQ(Eval<int32_t>("b.mid"), 131);
  // No arguments, a numeric string, a fraction, and a length of 99 for an array of three bytes.
  // None of them may give a packet.
  for (const char* bad : {"Package()", "Package('130')", "Package(1.5)", "Package(ByteArray(3), 99)"}) {
    SCOPED_TRACE(bad);
    auto r = Run(std::string("x = ") + bad);
    ASSERT_FALSE(r);
  }
  // Run once more because the result inside the loop is gone; this time the text of the error is
  // checked.
  auto r = Run("x = Package('130')");
  EXPECT_NE(r.error.find("candidates: Package(integer), Package(ByteArray, integer)"), std::string::npos) << r.error;
}

TEST_F(BridgeTest, IntegerParametersTakeIntegralNumbersWithinTheirRange) {
  struct Case {
    const char* value;
    bool fits;
  };
  // Both ends of the 16-bit range and the first value beyond each. 100.0 passes because it is
  // whole. The string '1' is not converted, and neither not-a-number nor infinity has an integer
  // value.
  const Case cases[] = {{"32767", true}, {"-32768", true}, {"32768", false}, {"-32769", false},
                        {"100.0", true}, {"0.5", false},   {"'1'", false},   {"0/0", false},
                        {"math.huge", false}};
  ASSERT_TRUE(Run("p = Package(1)"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(static_cast<bool>(Run(std::string("p:WriteShort(") + c.value + ")")), c.fits);
  }
}

TEST_F(BridgeTest, PacketsCrossBothWays) {
  // The text holds a letter of two UTF-8 bytes and the byte array starts with a zero, so a length
  // counted in characters or a copy that stops at zero would show up below.
  ASSERT_TRUE(Run(R"(
    p = LuaCallVelk.LuaNewPackage(130)
    p:Write(42); p:WriteShort(-2); p:Write("héllo"); p:Write(ByteArray.FromString("\0\1"))
    p.msgid = 131; p.mid = 132
  )"));
  auto p = Eval<std::shared_ptr<Package>>("p");
  ASSERT_TRUE(p);
  EXPECT_EQ(static_cast<int32_t>(p->msgid), 131);
  EXPECT_EQ(p->mid, 132);
  // The packet as it goes out, read back as the peer would receive it.
  std::vector<uint8_t> frame = p->GetBuffer();
  Package in(frame, static_cast<int>(frame.size()));
  // Goes back to the start of the fields before reading. A packet carries no type marks that the
  // reader could ask, so the reads must follow the order of the writes.
  in.Reset();
  EXPECT_EQ(in.ReadInt(), 42);
  EXPECT_EQ(in.ReadShort(), -2);
  EXPECT_EQ(in.ReadString(), "héllo");
  EXPECT_EQ(in.ReadByteArray(), (bingo::ByteArray{0, 1}));

  // C++ to Lua: a received packet handed to a script reads the same fields.
  Package out(200);
  out.Write(int32_t{-7});
  out.Write(std::string("ok"));
  // 2 to the power of 40 does not fit in 32 bits, so the value must cross at full width in both
  // directions.
  out.Write(int64_t{1} << 40);
  std::vector<uint8_t> bytes = out.GetBuffer();
  auto received = std::make_shared<Package>(bytes, static_cast<int>(bytes.size()));
  received->Reset();
  // Push leaves the packet on the Lua stack and lua_setglobal takes it off again, so the pair
  // leaves the depth as it was.
  bingo::Conv<std::shared_ptr<Package>>::Push(L(), received);
  lua_setglobal(L(), "r");
  EXPECT_EQ(Eval<int32_t>("r:ReadInt()"), -7);
  EXPECT_EQ(Eval<std::string>("r:ReadString()"), "ok");
  EXPECT_EQ(Eval<int64_t>("r:ReadLong()"), int64_t{1} << 40);
  EXPECT_EQ(Eval<int32_t>("r.mid"), 200);
  EXPECT_EQ(Eval<int64_t>("Package.GetPackageHeadSize(8)"), 8);
}

// A script's AutoBuffer: m_Buffer is the whole storage, as long as the capacity, the data from index
// 0 and zeros after it.
TEST_F(BridgeTest, AutoBufferStorageIsAsLongAsTheCapacity) {
  struct Case {
    const char* make;
    std::vector<int> head;  // the first bytes; the rest up to length are zeros
    int length;
  };
  // Integers are written as four bytes, highest first: 258 is 0,0,1,2 and 772 is 0,0,3,4. Clear(6)
  // after both drops the first six of eight bytes and moves 3,4 to the front, with zeros behind.
  // Clear(-1) empties the buffer but keeps its length. A capacity of 2 grows to 4 when four bytes
  // are written.
  const Case cases[] = {
      {"AutoBuffer()", {}, 1024},
      {"AutoBuffer(0)", {}, 0},
      {"AutoBuffer(8)", {}, 8},
      {"AutoBuffer(8); a:Write(258)", {0, 0, 1, 2}, 8},
      {"AutoBuffer(8); a:Write(258); a:Write(772); a:Clear(6)", {3, 4}, 8},
      {"AutoBuffer(8); a:Write(258); a:Clear(-1)", {}, 8},
      {"AutoBuffer(2); a:Write(258)", {0, 0, 1, 2}, 4},  // grown to the data
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    // A row is the rest of a chunk that starts with "a = ", so it can go on with further calls on
    // the new buffer.
    ASSERT_TRUE(Run(std::string("a = ") + c.make));
    std::vector<int> expected(static_cast<size_t>(c.length), 0);
    std::copy(c.head.begin(), c.head.end(), expected.begin());
    std::string text;
    // The script below joins its bytes the same way, with a comma after each, so a buffer of
    // length 0 gives an empty text on both sides.
    for (int v : expected) text += std::to_string(v) + ",";
    EXPECT_EQ(Eval<int32_t>("a.m_Buffer.Length"), c.length);
    EXPECT_EQ(Eval<std::string>("(function() local b, t = a.m_Buffer, {} for i = 0, b.Length - 1 do "
                                "t[#t + 1] = b[i] .. ',' end return table.concat(t) end)()"),
              text);
  }
  EXPECT_FALSE(Run("a.m_Buffer = ByteArray(4)")) << "read-only";
}

TEST_F(BridgeTest, PlayerStaticsAndContainersAreLive) {
  // Writes to plain fields and to containers land in the C++ statics themselves. A Lua table
  // assigned to a list field replaces its contents, counting from index 1 in the table and from 0
  // in the list.
  ASSERT_TRUE(Run(R"(
    Player.level = 12
    Player.gameSceneName = "Game7"
    Player.itemDict:Add(5, 3)
    Player.itemDict[6] = 4
    Player.achievementArr = {10, 20, 30}
  )"));
  EXPECT_EQ(Player::level, 12);
  EXPECT_EQ(Player::gameSceneName, "Game7");
  EXPECT_EQ(Player::itemDict, (std::map<int32_t, int32_t>{{5, 3}, {6, 4}}));
  EXPECT_EQ(Player::achievementArr, (std::vector<int32_t>{10, 20, 30}));

  // C++ writes are seen by the wrapper a script already holds.
  ASSERT_TRUE(Run("arr = Player.achievementArr; dict = Player.itemDict"));
  // Growing the vector may move its elements, so the wrapper the script already holds has to go
  // through the container and not keep a pointer into it.
  Player::achievementArr.push_back(40);
  Player::itemDict[1] = 9;
  EXPECT_EQ(Eval<int32_t>("arr.Count"), 4);
  EXPECT_EQ(Eval<int32_t>("#arr"), 4);
  // Indexes start at 0, so this is the first element, 10, plus the one just added, 40.
  EXPECT_EQ(Eval<int32_t>("arr[0] + arr[3]"), 50);
  EXPECT_EQ(Eval<bool>("arr:Contains(20) and not arr:Contains(21)"), true);
  EXPECT_EQ(Eval<bool>("dict:ContainsKey(1)"), true);
  // pairs goes through the dictionary in ascending key order, that of std::map, so key 1 comes
  // first although it was added last.
  EXPECT_EQ(Eval<std::string>("(function() local s = '' for k, v in pairs(dict) do s = s .. k .. '=' .. v .. ';' end "
                              "return s end)()"),
            "1=9;5=3;6=4;");
  EXPECT_EQ(Eval<std::string>("(function() local s = '' for i, v in pairs(arr) do s = s .. i .. ':' .. v .. ';' end "
                              "return s end)()"),
            "0:10;1:20;2:30;3:40;");
  // Remove on a list takes the value, not an index: 20 goes and the others move up. On a
  // dictionary it takes the key.
  ASSERT_TRUE(Run("arr:Remove(20); dict:Remove(5); Player.guideProgressArr:Add('1')"));
  EXPECT_EQ(Player::achievementArr, (std::vector<int32_t>{10, 30, 40}));
  EXPECT_EQ(Player::itemDict.count(5), 0u);
  EXPECT_EQ(Player::guideProgressArr, (std::vector<std::string>{"1"}));

  // Errors: an index out of range, a wrong element type, an unknown field, a read-only table.
  for (const char* bad : {"local x = arr[3]", "arr[0] = 'x'", "Player.achievementArr = {1, 'two'}",
                          "Player.noSuchField = 1", "Player.level = '3'", "PackCommand.CS_Login = 1",
                          "dict:Add(1, 2)"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Run(bad));
  }
  // Still the value set at the start: the refused string '3' did not change it.
  EXPECT_EQ(Player::level, 12);
  EXPECT_EQ(Eval<int32_t>("PackCommand.CS_Login"), 100);
  EXPECT_EQ(Eval<int32_t>("PlayerCurrentScene.PlayerAtGameScene"), 3);
}

TEST_F(BridgeTest, PlayerValuesCrossAsTheirScriptTypes) {
  // Two days ahead, so that the comparison with DateTime.Now below cannot turn while the test
  // runs.
  Player::TargetAwardTime = std::chrono::system_clock::now() + std::chrono::hours(48);
  // The script's DateTime shows local time, so the expected fields come from the same instant
  // converted to local time.
  const engine::LocalTime local = engine::Clock::ToLocal(Player::TargetAwardTime);
  EXPECT_EQ(Eval<int32_t>("Player.TargetAwardTime.Year"), local.year);
  EXPECT_EQ(Eval<int32_t>("Player.TargetAwardTime.Day"), local.day);
  EXPECT_EQ(Eval<int32_t>("Player.TargetAwardTime.Hour * 60 + Player.TargetAwardTime.Minute"),
            local.hour * 60 + local.minute);
  EXPECT_TRUE(Eval<bool>("Player.TargetAwardTime > DateTime.Now"));

  ASSERT_TRUE(Run("Player.last_heart_time = 3.5; c1 = Player.Color1"));
  Player::Color1.r = 0;  // colours cross as copies
  // Each read of the colour gives the script a new value, unlike the containers, whose wrapper is
  // the same on every read.
  EXPECT_TRUE(Eval<bool>("c1 ~= nil and not rawequal(c1, Player.Color1)"));
  // 3.5 and 4.5 have exact float values, so the trip between Lua's doubles and the C++ float loses
  // nothing.
  EXPECT_FLOAT_EQ(Player::HeartTime(), 3.5f);
  Player::AddHeartTime(1);
  EXPECT_DOUBLE_EQ(Eval<double>("Player.last_heart_time"), 4.5);
  EXPECT_TRUE(Eval<bool>("Player.UserFBIconSp == nil and Player.heart_obj == nil"));
  EXPECT_FALSE(Run("Player.heart_obj = 1"));
  ASSERT_TRUE(Run("Player.currentScene = PlayerCurrentScene.PlayerAtReadyScene"));
  EXPECT_EQ(Player::currentScene, bingo::PlayerCurrentScene::PlayerAtReadyScene);
  ASSERT_TRUE(Run("Player.AddItem(3, 2); Player.AddItem(3, 1)"));
  // Compared with the C++ state instead of with fixed numbers: what matters is that both sides see
  // the same result after the two calls.
  EXPECT_EQ(Eval<int32_t>("Player.itemDict[3]"), Player::itemDict[3]);
  EXPECT_EQ(Eval<int32_t>("Player.GetItemTotalCount()"), Player::GetItemTotalCount());
}

TEST_F(BridgeTest, OneObjectIsOneUserdata) {
  // The same shared pointer is pushed twice. The second push must find the userdata made by the
  // first; otherwise a table keyed by the packet would miss its entry when asked with the other
  // variable.
  auto pack = std::make_shared<Package>(1);
  bingo::Conv<std::shared_ptr<Package>>::Push(L(), pack);
  lua_setglobal(L(), "a");
  bingo::Conv<std::shared_ptr<Package>>::Push(L(), pack);
  lua_setglobal(L(), "b");
  EXPECT_TRUE(Eval<bool>("rawequal(a, b)"));
  EXPECT_TRUE(Eval<bool>("(function() local t = {[a] = 'x'} return t[b] == 'x' end)()"));
  EXPECT_TRUE(Eval<bool>("rawequal(Player.itemDict, Player.itemDict)"));
  // Two packets with the same command are still two objects.
  EXPECT_FALSE(Eval<bool>("rawequal(Package(1), Package(1))"));
  // The metatable is hidden behind a string, so a script that asks for it gets no table it could
  // change.
  EXPECT_EQ(Eval<std::string>("getmetatable(a)"), "locked");

  MakeRecorder("Holder", "h");
  // The same rule for an engine object held through a handle: two searches give one userdata.
  ASSERT_TRUE(Run("r1 = RecordingBehaviour.Find('Holder'); r2 = RecordingBehaviour.Find('Holder')"));
  EXPECT_TRUE(Eval<bool>("rawequal(r1, r2) and r1 == r2"));
}

TEST_F(BridgeTest, DestroyedObjectsReadAsNilAndHeldHandlesRefuseUse) {
  engine::SceneObject* holder = MakeRecorder("Holder", "h");
  engine::SceneObject* target = MakeRecorder("Target", "t");
  holder->Get<RecordingBehaviour>()->peer = target;
  ASSERT_TRUE(Run("held = RecordingBehaviour.Find('Target'); holder = RecordingBehaviour.Find('Holder')"));
  EXPECT_EQ(Eval<std::string>("held.label"), "t");
  // Checked before the destruction, so that the nulls found afterwards are known to come from it.
  EXPECT_FALSE(Eval<bool>("IsNull(held) or holder.peer == nil"));

  engine::Destroy(target);
  // Destroy takes effect when the frame is run, so the checks have to wait for it.
  engine::Runtime::RunFrames(1);
  // The variable `held` still has its userdata, and a plain comparison with nil would not show
  // that the object is gone; IsNull does. Fresh reads, through Find or the peer property, give
  // nil.
  EXPECT_TRUE(Eval<bool>("IsNull(held)"));
  EXPECT_TRUE(Eval<bool>("RecordingBehaviour.Find('Target') == nil"));
  EXPECT_TRUE(Eval<bool>("holder.peer == nil"));
  EXPECT_TRUE(Eval<bool>("IsNull(nil) and not IsNull(holder)"));

  log.Clear();
  // The second argument names the chunk, and that name comes back in the log line checked below.
  auto r = Run("local x = held.label", "destroyed");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.find("RecordingBehaviour was destroyed"), std::string::npos) << r.error;
  EXPECT_TRUE(log.Contains("LuaException: destroyed: "));
  EXPECT_TRUE(log.Contains("stack traceback"));
  // Calls and writes through the old handle fail just as reads do.
  EXPECT_FALSE(Run("held:Mark()"));
  EXPECT_FALSE(Run("held.label = 'x'"));

  engine::Runtime::RunFrames(1);  // the world goes on
  EXPECT_TRUE(Eval<bool>("holder.label == 'h'"));
}

TEST_F(BridgeTest, CppExceptionsBecomeLuaErrorsWithTheStackBalanced) {
  // Taken before the failing calls and compared after them; a value left behind by an error path
  // would change the depth.
  const int top = Top();
  // 400 longs are 3200 bytes, more than the packet holds, so a read throws in C++. pcall must
  // receive that as an ordinary Lua error, and the line after it must still run.
  ASSERT_TRUE(Run(R"(
    local p = Package(1)
    ok, err = pcall(function() for i = 1, 400 do p:ReadLong() end end)
    after = "still running"
  )"));
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_NE(Eval<std::string>("err").find("past the capacity"), std::string::npos);
  EXPECT_EQ(Eval<std::string>("after"), "still running");
  EXPECT_FALSE(Run("Package(1):ReadIntArr(-1)"));
  // Called with a dot, so the function gets no packet as its first argument and has to refuse
  // instead of reading through nothing.
  EXPECT_FALSE(Run("Package(1).ReadInt()"));  // no receiver
  EXPECT_EQ(Top(), top);
  EXPECT_FALSE(log.Contains("script bridge: entry point left the stack"));
}

TEST_F(BridgeTest, HeldFunctionsAreCountedAndReleased) {
  // The environment may hold references of its own, so the test counts from here and not from 0.
  const auto baseline = bingo::LuaEnv::LiveRefCount();
  ASSERT_TRUE(Run(R"(
    calls = 0
    function onmsg(pack) calls = calls + pack.mid end
    NetEventHandler.AddNetEvent(1019, onmsg)
    NetEventHandler.AddNetEvent(1019, onmsg)
    Player.l_Action = function() calls = calls + 1000 end
  )"));
  // Adding the same function twice makes two registrations with a reference each; the action is
  // the third.
  EXPECT_EQ(bingo::LuaEnv::LiveRefCount(), baseline + 3);
  bingo::NetEventHandler::DispatchEvent(std::make_shared<Package>(1019));
  // The handler adds the packet's command, 1019, and runs once for each registration, which gives
  // 2038.
  EXPECT_EQ(Eval<int32_t>("calls"), 2 * 1019);
  Player::l_Action();
  EXPECT_EQ(Eval<int32_t>("calls"), 2 * 1019 + 1000);
  EXPECT_TRUE(Eval<bool>("Player.l_Action ~= nil"));

  // Takes away one of the two registrations, not both. The function is matched by identity, so a
  // new closure in a later call finds nothing to remove.
  ASSERT_TRUE(Run("NetEventHandler.RomoveNetEvent(1019, onmsg)"));
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(1019), 1u);
  ASSERT_TRUE(Run("NetEventHandler.RomoveNetEvent(1019, function() end)"));  // another function: nothing
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(1019), 1u);
  ASSERT_TRUE(Run("NetEventHandler.RomoveNetEvent(1019, onmsg); Player.l_Action = nil"));
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(1019), 0u);
  // Removing the handlers and setting the action to nil must give back all three references, or
  // closures would pile up for as long as the state lives.
  EXPECT_EQ(bingo::LuaEnv::LiveRefCount(), baseline);
}

TEST_F(BridgeTest, ALuaHandlerErrorStopsTheMessageAtTheDispatcher) {
  ASSERT_TRUE(Run(R"(
    seen = ""
    NetEventHandler.AddNetEvent(1004, function(p) seen = seen .. "a" end)
    NetEventHandler.AddNetEvent(1004, function(p) error("boom") end)
    NetEventHandler.AddNetEvent(1004, function(p) seen = seen .. "c" end)
  )"));
  // Handlers run in the order they were added. The second one throws, so the third does not run
  // and the error reaches whoever called DispatchEvent.
  try {
    bingo::NetEventHandler::DispatchEvent(std::make_shared<Package>(1004));
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    // rfind with position 0 matches at the very start or not at all, so this tests for a prefix.
    EXPECT_EQ(what.rfind("LuaException: ", 0), 0u) << what;
    EXPECT_NE(what.find("boom"), std::string::npos);
    EXPECT_NE(what.find("stack traceback"), std::string::npos);
  }
  EXPECT_EQ(Eval<std::string>("seen"), "a");
}

TEST_F(BridgeTest, AFunctionOfAClosedStateIsALoggedNoOp) {
  ASSERT_TRUE(Run("function f() return 1 end"));
  lua_getglobal(L(), "f");
  // Takes its own hold on the function at the top of the stack, so the pop that follows does not
  // end it.
  bingo::LuaFunction f = bingo::LuaFunction::At(L(), -1);
  lua_pop(L(), 1);
  EXPECT_EQ(f.Call<int32_t>().value, 1);
  // Closes the state while f still refers to a function in it. The next call must notice this and
  // report a failure instead of going into the closed state.
  bingo::ScriptEnv::Shared().Reset();
  auto r = f.Call<int32_t>();
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(f.Valid());
  EXPECT_TRUE(log.Contains("script function called after its environment was closed"));
}

TEST_F(BridgeTest, ABinderAddedLaterReachesOpenAndNewStates) {
  // Static because the binder keeps the address and runs again for the new state after Reset.
  static int value = 5;
  bingo::Bindings::Add("test.Later", [](bingo::Bindings& b) { b.Table("Later").Field("value", &value); });
  EXPECT_EQ(Eval<int32_t>("Later.value"), 5);
  bingo::ScriptEnv::Shared().Reset();
  // The state is a new one here, so the table is there because the binder was run again for it.
  EXPECT_EQ(Eval<int32_t>("Later.value"), 5);
  // Another binder extends the same table.
  bingo::Bindings::Add("test.LaterMore", [](bingo::Bindings& b) { b.Table("Later").Constant("more", 6); });
  EXPECT_EQ(Eval<int32_t>("Later.value + Later.more"), 11);
}

// Delegates of every kind the system hands to scripts, each called from C++.
void BindDelegates(bingo::Bindings& b) {
  // Each entry takes a function of one signature and calls it at once with fixed arguments, so the
  // test can tell from the results that the arguments crossed correctly. Combine also brings a
  // result back.
  b.Table("Delegates")
      .Function("Action", [](std::function<void()> f) { f(); })
      .Function("WithPackage", [](std::function<void(std::shared_ptr<Package>)> f) { f(std::make_shared<Package>(77)); })
      .Function("WithBool", [](std::function<void(bool)> f) { f(true); })
      .Function("WithString", [](std::function<void(const std::string&)> f) { f("s"); })
      .Function("WithNumber", [](std::function<void(double)> f) { f(1.5); })
      .Function("Combine", [](std::function<double(double, double)> f) { return f(2, 3); });
}

TEST_F(BridgeTest, LuaFunctionsServeAsDelegatesOfEverySignature) {
  bingo::Bindings::Add("test.Delegates", &BindDelegates);
  ASSERT_TRUE(Run(R"(
    seen = {}
    Delegates.Action(function() seen[#seen + 1] = "action" end)
    Delegates.WithPackage(function(p) seen[#seen + 1] = p.mid end)
    Delegates.WithBool(function(b) seen[#seen + 1] = b end)
    Delegates.WithString(function(s) seen[#seen + 1] = s end)
    Delegates.WithNumber(function(x) seen[#seen + 1] = x end)
    combined = Delegates.Combine(function(a, b) return a * 10 + b end)
  )"));
  // The boolean goes through tostring because table.concat accepts strings and numbers and raises
  // an error on anything else.
  EXPECT_EQ(Eval<std::string>("table.concat({seen[1], seen[2], tostring(seen[3]), seen[4], seen[5]}, ',')"),
            "action,77,true,s,1.5");
  // 2 * 10 + 3 is 23; with the arguments swapped it would be 32.
  EXPECT_EQ(Eval<double>("combined"), 23.0);
  // A failing delegate is logged with its traceback and gives the default result.
  log.Clear();
  // The error stays inside the callback: the chunk that called Combine succeeds and gets 0,
  // because C++ code that calls a delegate has no script error to handle.
  ASSERT_TRUE(Run("bad = Delegates.Combine(function(a, b) error('no sum') end)"));
  EXPECT_EQ(Eval<double>("bad"), 0.0);
  EXPECT_TRUE(log.Contains("LuaException: callback: "));
  EXPECT_TRUE(log.Contains("no sum"));
  // A result of the wrong type is treated the same way, logged and replaced by 0.
  ASSERT_TRUE(Run("wrong = Delegates.Combine(function(a, b) return 'text' end)"));
  EXPECT_EQ(Eval<double>("wrong"), 0.0);
  EXPECT_TRUE(log.Contains("returned string, expected number"));
}

TEST_F(BridgeTest, ByteArraysAreZeroBasedAndDistinctFromStrings) {
  // b[1] is left unset to show that a new array starts out as zeros: the sum below is 65 + 0 +
  // 255.
  ASSERT_TRUE(Run("b = ByteArray(3); b[0] = 65; b[2] = 255; s = ByteArray.FromString('hi')"));
  EXPECT_EQ(Eval<int32_t>("b.Length + #s"), 5);
  EXPECT_EQ(Eval<std::string>("s:ToString()"), "hi");
  EXPECT_EQ(Eval<int32_t>("b[0] + b[1] + b[2]"), 65 + 255);
  // An index past the end, a value too large for a byte, a negative index, a count of 5 for an
  // array of one byte, and a negative length. Each has to raise an error instead of being clipped.
  for (const char* bad : {"b[3] = 1", "b[0] = 256", "local x = b[-1]", "Package(1):Write(ByteArray.FromString('x'), 5)",
                          "ByteArray(-1)"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Run(bad));
  }
}

}  // namespace
