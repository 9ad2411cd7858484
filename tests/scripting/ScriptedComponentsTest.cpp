// Scripted components: set-up and callback order per variant, messages, focus, destruction, failures,
// environments, and LuaAction.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/platform/Web.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "scripting/LuaAction.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaBehaviourCustomStart.h"
#include "scripting/LuaBehaviourEx.h"
#include "scripting/LuaBehaviourWWW.h"
#include "scripting/ScriptedComponents.h"
#include "support/HttpServer.h"
#include "engine/scene/Template.h"
#include "scripting/Sandbox.h"
#include "support/ScriptedWorld.h"

namespace {

using bingo::LuaBehaviour;
using bingo::LuaBehaviourCustomStart;
using bingo::LuaBehaviourEx;
using bingo::LuaBehaviourWWW;
using engine::SceneObject;

// The script text in Recorder's ondestroy and the expected "msg901" entries spell this number out,
// so a change here has to be made there too.
constexpr int kCmd = 901;

// Records each callback once as "<name>:<callback>"; "update" only on its first call. ondestroy
// dispatches the component's command, so a handler still registered would show as "msg" after it.
std::string Recorder(const std::string& name) {
  // The name is pasted into a single-quoted Lua literal, so it must not contain a quote or a
  // backslash.
  return "local name = '" + name + "'\n" + R"(
local function t(s) table.insert(trace, name .. ':' .. s) end
function awake() t('awake') end
function start() t('start') end
local frames = 0
function update() frames = frames + 1; if frames == 1 then t('update') end end
function onmessage(p) t('msg' .. p.msgid) end
function onCallBack() t('back') end
function onCallFront() t('front') end
function ondestroy() t('destroy'); NetEventHandler.DispatchEvent(Package(901)) end
)";
}

std::shared_ptr<bingo::Package> Pack(int cmd) { return std::make_shared<bingo::Package>(cmd); }

// Tests plant or list their scripts, call Trust, then build components and read the result from
// the Lua table trace and from the log.
class ScriptedComponents : public testsupport::ScriptedWorld {
 public:
  // An object made inactive, so that fields are set before the component's created step, as a
  // template or scene sets them.
  template <class C>
  C* AddInactive(const std::string& name, const std::function<void(C&)>& fill) {
    // Going inactive before Add holds back the created step, so fill can still set fields.
    // SetActive(true) then runs that step within this call, so a script from a file has loaded, or
    // failed to load, by the time the component is returned.
    SceneObject* o = SceneObject::Create(name);
    o->SetActive(false);
    C* c = o->Add<C>();
    fill(*c);
    o->SetActive(true);
    return c;
  }

  // The path goes without the ".lua.txt" that planted files carry. Each entry of cmds becomes one
  // packHander entry, so a repeated command is kept twice and an empty list registers nothing.
  LuaBehaviour* AddFileScript(const std::string& path, std::vector<int> cmds = {kCmd}) {
    return AddInactive<LuaBehaviour>(path, [&](LuaBehaviour& c) {
      c.luaScriptPath = path;
      for (int cmd : cmds) c.packHander.push_back({cmd});
    });
  }

  // The steps after creation that every variant goes through, each dispatching or noticing once.
  void Lifecycle(SceneObject* o) {
    // This dispatch separates the variants: those already registered trace "msg901" before
    // "update", while those that register at their start miss it and show the message once, after
    // "update".
    bingo::NetEventHandler::DispatchEvent(Pack(kCmd));  // before the first active frame
    engine::Runtime::RunFrames(1);
    bingo::NetEventHandler::DispatchEvent(Pack(kCmd));
    // Losing focus must appear as "back" and regaining it as "front". A frame runs after each
    // change, so both are in the trace before the object goes.
    engine::Runtime::SetFocus(false);
    engine::Runtime::RunFrames(1);
    engine::Runtime::SetFocus(true);
    engine::Runtime::RunFrames(1);
    // The frame after Destroy lets the destruction finish, so callers can check the trace and the
    // handler counts as soon as Lifecycle returns.
    engine::Destroy(o);
    engine::Runtime::RunFrames(1);
  }

  bool Logged(const std::string& text) const { return log.Contains(text); }

  // Polls until done() holds or ten seconds have passed. Running out of time is not reported, so
  // callers check the outcome themselves afterwards. No engine frames run here, which lets a
  // download finish before a component's first active frame.
  void PumpWeb(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
      engine::Web::Poll();
      engine::Web::WaitForActivity(10);
    }
  }
};

TEST_F(ScriptedComponents, CallbackOrderPerVariant) {
  // These lists leave out the "<name>:" prefix, which the loop at the end of the test adds from
  // the case name.
  const std::vector<std::string> fromCreation = {"awake", "msg901", "start", "update", "msg901", "back", "front",
                                                 "destroy"};
  const std::vector<std::string> fromStart = {"awake", "start", "update", "msg901", "back", "front", "destroy"};
  const std::vector<std::string> startedByCode = {"awake", "start", "msg901", "update", "msg901",
                                                  "back",  "front", "destroy"};
  // Declared ahead of the cases because their lambdas hold it by reference and fetch from it while
  // the loop runs.
  testsupport::HttpServer server;
  server.Body("/www/early.lua.txt", Recorder("early"));
  // The delay keeps this reply back until after the frame that the "late" case runs straight after
  // creating its component.
  server.Route("/www/late.lua.txt", testsupport::HttpRoute{.body = Recorder("late"),
                                                          .delayBefore = std::chrono::milliseconds(300)});
  // The listed text must equal the text the server sends, so both come from the same Recorder
  // call. The name is the full address, which is wwwluaUrl followed by wwwluaFile.
  ListText(server.Url("/www/") + "early.lua.txt", Recorder("early"));
  ListText(server.Url("/www/") + "late.lua.txt", Recorder("late"));
  ListText("mem/key.lua.txt", Recorder("map"));
  ListText("text", Recorder("ex"));
  PlantScript("LuaScript/file.lua.txt", Recorder("file"));
  PlantScript("LuaScript/custom.lua.txt", Recorder("custom"));
  PlantScript("LuaScript/empty.lua.txt", Recorder("empty"));
  Trust();
  std::string mapText = Recorder("map");
  // The key is what the "map" case gets by joining "mem/" and "key.lua.txt", so its script comes
  // from memory and no server is asked.
  bingo::ScriptEnv::downLuaScriptDict["mem/key.lua.txt"] = bingo::ByteArray(mapText.begin(), mapText.end());

  // make builds the object and brings it to the point where Lifecycle takes over, and may check
  // its own steps on the way. Its name must match the name given to Recorder, or the expected
  // prefixes will not fit.
  struct Case {
    std::string name;
    std::function<SceneObject*(ScriptedComponents&)> make;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"file", [](ScriptedComponents& t) { return &t.AddFileScript("LuaScript/file")->Object(); }, fromCreation},
      {"ex",
       [](ScriptedComponents& t) {
         return &t.AddInactive<LuaBehaviourEx>("ex", [](LuaBehaviourEx& c) {
           // The asset holds the same text that was listed under "text" before Trust.
           c.luaScript = std::make_shared<engine::TextAsset>("text", Recorder("ex"));
           c.packHander = {{kCmd}};
         })->Object();
       },
       fromStart},
      {"map",
       [](ScriptedComponents& t) {
         return &t.AddInactive<LuaBehaviourWWW>("map", [](LuaBehaviourWWW& c) {
           c.wwwluaUrl = "mem/";
           c.wwwluaFile = "key.lua.txt";
           c.packHander = {{kCmd}};
         })->Object();
       },
       fromStart},
      {"early",
       [&server](ScriptedComponents& t) {
         auto* c = t.AddInactive<LuaBehaviourWWW>("early", [&](LuaBehaviourWWW& w) {
           w.wwwluaUrl = server.Url("/www/");
           w.wwwluaFile = "early.lua.txt";
           w.packHander = {{kCmd}};
         });
         t.PumpWeb([c] { return !c->Downloading(); });  // ends before the first active frame
         EXPECT_TRUE(c->HasScript());
         return &c->Object();
       },
       fromStart},
      {"late",
       [&server](ScriptedComponents& t) {
         // Its expected list has no "start", because the component's first frame passes before the
         // script is there. Its handler is registered by then, so Lifecycle's first dispatch does
         // reach the script and "msg901" comes before "update".
         auto* c = t.AddInactive<LuaBehaviourWWW>("late", [&](LuaBehaviourWWW& w) {
           w.wwwluaUrl = server.Url("/www/");
           w.wwwluaFile = "late.lua.txt";
           w.packHander = {{kCmd}};
         });
         engine::Runtime::RunFrames(1);  // starts without a script: no "start" ever
         EXPECT_FALSE(c->HasScript());
         bingo::NetEventHandler::DispatchEvent(Pack(kCmd));  // dropped: no "onmessage" yet
         // The script runs its awake during this pump, once the delayed reply has come in.
         t.PumpWeb([c] { return !c->Downloading(); });
         EXPECT_TRUE(t.Logged("下载完成"));
         return &c->Object();
       },
       {"awake", "msg901", "update", "msg901", "back", "front", "destroy"}},
      {"custom",
       [](ScriptedComponents& t) {
         SceneObject* o = SceneObject::Create("custom");
         // Added to an active object with its fields still unset. The two frames that follow show
         // that this variant does nothing on its own, even though it is created and updated.
         auto* c = o->Add<LuaBehaviourCustomStart>();
         engine::Runtime::RunFrames(2);
         EXPECT_TRUE(t.Trace().empty()) << "idle until CustomStart";
         c->luaScriptPath = "LuaScript/custom";
         c->packHander = {{kCmd}};
         // Loads the script, runs awake and start, and registers the handler at once, which is why
         // Lifecycle's first dispatch is traced before any "update".
         c->CustomStart();
         return o;
       },
       startedByCode},
      {"empty",
       [](ScriptedComponents& t) {
         SceneObject* o = SceneObject::Create("empty");
         // Adds and starts the component in one call. With no commands given, its expected list
         // has no "msg901" at all.
         bingo::LuaCallVelk::AddLuaBehaviourCustomStart(o, "LuaScript/empty", {});
         EXPECT_EQ(t.Trace(), (std::vector<std::string>{"empty:awake", "empty:start"})) << "both before it returns";
         return o;
       },
       {"awake", "start", "update", "back", "front", "destroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one trace table, so entries left from the previous case would spoil the
    // comparison.
    ClearTrace();
    SceneObject* o = c.make(*this);
    Lifecycle(o);
    std::vector<std::string> expected;
    // For example, "awake" in the case "file" becomes "file:awake", the form Recorder writes.
    for (const auto& e : c.expected) expected.push_back(c.name + ":" + e);
    EXPECT_EQ(Trace(), expected);
    // The count must return to zero after each case, or a leftover handler would also take the
    // commands of the next one.
    EXPECT_EQ(bingo::NetEventHandler::HandlerCount(kCmd), 0u);
  }
}

// Registration remembers what it added: a second CustomStart adds nothing, and destruction takes out
// exactly the handlers added, whatever the script did to its live packHander in between. A handler
// left behind would run on the freed component when its command comes.
TEST_F(ScriptedComponents, DestructionRemovesExactlyTheHandlersRegistered) {
  // start() empties the component's own list and puts 903 in it, so after CustomStart the live
  // list no longer matches what was registered.
  PlantScript("LuaScript/moving.lua.txt", R"(
function onmessage(p) table.insert(trace, 'msg' .. p.msgid) end
function start()
  self.packHander:Clear()
  self.packHander:Add(PackageHander(903))
end
)");
  PlantScript("LuaScript/peer.lua.txt", "function onmessage(p) table.insert(trace, 'peer' .. p.msgid) end");
  Trust();
  // Created first, so its handler runs ahead of the other component's and "peer901" leads the
  // trace.
  AddFileScript("LuaScript/peer", {901});
  SceneObject* o = SceneObject::Create("moving");
  auto* c = o->Add<LuaBehaviourCustomStart>();
  c->luaScriptPath = "LuaScript/moving";
  // 901 is there twice on purpose: each entry registers its own handler, so one dispatch of 901
  // reaches the script twice.
  c->packHander = {{901}, {902}, {901}};
  c->CustomStart();
  ASSERT_TRUE(c->HasScript());
  ASSERT_EQ(c->packHander.size(), 1u) << "the script replaced its list";
  // By now the live list holds just 903. If a second start registered from it, the count for 903
  // would become 1.
  Exec("SceneObject.Find('moving'):Get('LuaBehaviourCustomStart'):CustomStart()");

  auto counts = [] {
    std::vector<size_t> out;
    for (int cmd : {901, 902, 903}) out.push_back(bingo::NetEventHandler::HandlerCount(cmd));
    return out;
  };
  auto dispatchAll = [] {
    for (int cmd : {901, 902, 903}) bingo::NetEventHandler::DispatchEvent(Pack(cmd));
  };
  // For 901 that is the peer's one handler plus two from the duplicate entries; 902 has one, and
  // 903 was never registered.
  EXPECT_EQ(counts(), (std::vector<size_t>{1 + 2, 1, 0})) << "a second start registers nothing";
  dispatchAll();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"peer901", "msg901", "msg901", "msg902"}));

  ClearTrace();
  engine::Destroy(o);
  engine::Runtime::RunFrames(1);
  // Removal that followed the live list would look for 903 and leave two handlers for 901 and one
  // for 902 behind.
  EXPECT_EQ(counts(), (std::vector<size_t>{1, 0, 0})) << "the peer's handler stays";
  // Dispatching again shows that no call reaches the destroyed component, which the counts alone
  // would not prove.
  dispatchAll();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"peer901"}));
}

TEST_F(ScriptedComponents, EnvironmentsArePrivateOverSharedGlobals) {
  // The main chunk writes mine and shared_seen_a as globals and reads shared from outside. other
  // is never set, so it reads as nil.
  PlantScript("LuaScript/a.lua.txt", "mine = 'a'; shared_seen_a = shared; table.insert(trace, 'a sees ' .. tostring(other))");
  PlantScript("LuaScript/b.lua.txt", "table.insert(trace, 'b sees ' .. tostring(mine) .. ' ' .. shared .. ' ' .. target.name)");
  Trust();
  // Set in the real globals before either component loads, because b joins shared into a string
  // and would raise an error if it were nil.
  ASSERT_TRUE(Run("shared = 'G'").ok);
  SceneObject* first = SceneObject::Create("first");
  SceneObject* second = SceneObject::Create("second");
  auto* a = AddFileScript("LuaScript/a", {});
  EXPECT_TRUE(a->HasScript());
  AddInactive<LuaBehaviour>("b", [&](LuaBehaviour& c) {
    c.luaScriptPath = "LuaScript/b";
    // Both injections use the name "target". The later one wins, so the script sees "second".
    c.injections = {{"target", engine::Ref<SceneObject>(first)}, {"target", engine::Ref<SceneObject>(second)}};
  });
  EXPECT_EQ(Trace(), (std::vector<std::string>{"a sees nil", "b sees nil G second"}));
  EXPECT_EQ(Eval<std::string>("tostring(mine)"), "nil") << "a component's globals stay in its table";
  EXPECT_EQ(Eval<bool>("IsNull(nil) ~= nil"), true);
}

TEST_F(ScriptedComponents, CallbackErrorsAreLoggedAndTheComponentKeepsRunning) {
  PlantScript("LuaScript/bad.lua.txt", R"(
local n = 0
function update() n = n + 1; table.insert(trace, 'update' .. n); if n == 1 then error('boom in update') end end
function onmessage(p) error('boom in onmessage') end
)");
  // The parameter list is never closed, so this file fails to compile and none of it runs.
  PlantScript("LuaScript/syntax.lua.txt", "function awake( table.insert(trace, 'never') end");
  // This file compiles and defines awake before its main chunk raises. awake must still not be
  // called.
  PlantScript("LuaScript/raises.lua.txt", "function awake() table.insert(trace, 'never') end error('main chunk fails')");
  Trust();
  auto* bad = AddFileScript("LuaScript/bad");
  // The first frame's update raises after its trace entry; "update2" in the next frame shows that
  // one error does not stop later calls.
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"update1", "update2"}));
  // The logged line names the component type, the script path and the callback that failed.
  EXPECT_TRUE(log.Contains("LuaException: LuaBehaviour LuaScript/bad: update: "));
  EXPECT_TRUE(log.Contains("boom in update"));
  EXPECT_TRUE(log.Contains("stack traceback"));
  bingo::NetEventHandler::DispatchEvent(Pack(kCmd));
  EXPECT_TRUE(log.Contains("boom in onmessage"));
  EXPECT_TRUE(bad->HasScript());

  ClearTrace();
  for (const char* path : {"LuaScript/syntax", "LuaScript/raises", "LuaScript/missing"}) {
    SCOPED_TRACE(path);
    auto* c = AddFileScript(path);
    EXPECT_FALSE(c->HasScript());
    // AddFileScript asks for kCmd each time, so the single handler left is the one of the
    // component running LuaScript/bad.
    EXPECT_EQ(bingo::NetEventHandler::HandlerCount(kCmd), 1u) << "left without a script: no commands";
  }
  EXPECT_TRUE(log.Contains("LuaException: LuaBehaviour LuaScript/raises: "));
  // Logged for LuaScript/missing, the one path for which no file was planted.
  EXPECT_TRUE(log.Contains("文件未找到=======================================================  "));
  // The count goes on from two to three, so the three failed components did not disturb the
  // running one and added nothing of their own.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"update3"}));
}

TEST_F(ScriptedComponents, LuaActionRunsThePlayersActionWhileAsked) {
  SceneObject* o = SceneObject::Create("action");
  auto* action = o->Add<bingo::LuaAction>();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(log.Count("未注册"), 0) << "nothing asked";
  // Called directly, the component looks for an action although neither flag is set. With none
  // registered it logs one line.
  action->LuaActions();
  EXPECT_EQ(log.Count("未注册"), 1);

  // n counts the calls, one for each frame while isl_ActionUpdate is true, so three frames give 3.
  ASSERT_TRUE(Run("n = 0; Player.l_Action = function() n = n + 1 end; Player.isl_ActionUpdate = true").ok);
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Eval<int>("n"), 3);
  ASSERT_TRUE(Run("Player.isl_ActionUpdate = false").ok);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Eval<int>("n"), 3);

  // At its first active frame only, when isl_ActionStart is set.
  ASSERT_TRUE(Run("Player.isl_ActionStart = true").ok);
  // The first component is past its first active frame and ignores the start flag, so n rises
  // once, from 3 to 4, although two frames run.
  SceneObject::Create("second")->Add<bingo::LuaAction>();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Eval<int>("n"), 4);

  ASSERT_TRUE(Run("Player.l_Action = nil; Player.isl_ActionUpdate = true").ok);
  // Drops the line logged earlier in this test, so the count below is two components times two
  // frames, which is 4.
  log.Clear();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(log.Count("未注册"), 4) << "every frame, for each of the two";
}

TEST_F(ScriptedComponents, DebugLoaderIsAddedForEachComponentThatAsks) {
  PlantScript("LuaScript/dbg.lua.txt", "local m = require('LuaScript/mod'); table.insert(trace, m.value)");
  PlantScript("LuaScript/mod.lua.txt", "return {value = 'from module'}");
  Trust();
  // Taken after Trust and used as a base, so the test does not depend on how many searchers are
  // there already.
  const int before = bingo::SearcherCount(L());
  for (int i = 0; i < 2; ++i)
    AddInactive<LuaBehaviour>("dbg", [](LuaBehaviour& c) {
      c.luaScriptPath = "LuaScript/dbg";
      c.bDebug = true;
    });
  EXPECT_EQ(bingo::SearcherCount(L()), before + 2);
  // This component leaves bDebug unset and adds no searcher, yet its require still finds the
  // module.
  AddFileScript("LuaScript/dbg", {});
  EXPECT_EQ(bingo::SearcherCount(L()), before + 2);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"from module", "from module", "from module"}));
}

TEST_F(ScriptedComponents, ScriptedComponentsComeFromTemplatesWithTheirFields) {
  PlantScript("LuaScript/tpl.lua.txt", "function awake() table.insert(trace, 'awake with ' .. tostring(label and label.name)) end");
  Trust();
  // The injection refers to the child "Label" by name, and the same command is listed twice to
  // show that template entries are not merged.
  nlohmann::json tree = {
      {"name", "Panel"},
      {"components",
       {{{"type", "LuaBehaviour"},
         {"fields",
          {{"luaScriptPath", "LuaScript/tpl"},
           {"injections", {{{"name", "label"}, {"value", {{"ref", "Label"}}}}}},
           {"packHander", {{{"cmd", kCmd}}, {{"cmd", kCmd}}}}}}}}},
      {"children", {{{"name", "Label"}}}}};
  auto tpl = std::make_shared<engine::TemplateAsset>("Panel", tree);
  ASSERT_NE(tpl, nullptr);
  // awake has already run when Clone returns, as the trace is checked without running a frame.
  SceneObject* copy = engine::Clone(tpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"awake with Label"})) << "injections are set before awake";
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(kCmd), 2u);
  auto* c = copy->Get<LuaBehaviour>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->luaScriptPath, "LuaScript/tpl");
}

TEST_F(ScriptedComponents, ScriptPathsThatLeaveTheDataFolderLoadNothing) {
  // A validly signed script waits where each escaping path would lead.
  const std::string outside = "table.insert(trace, 'escaped')";
  PlantScript("../x.lua.txt", outside);
  PlantScript("inside.lua.txt", outside);
  Trust();
  // In turn: a parent step, an absolute path, a backslash, a parent step further in, an empty
  // path, a doubled slash and an embedded zero byte. The length 7 keeps that byte, six letters
  // plus the zero; cut there, the name would match the planted inside.lua.txt.
  const std::string paths[] = {"../x", (temp->Path() / "x").string(), "a\\b", "a/../../x", "", "a//b",
                               std::string("inside\0", 7)};
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    // Cleared for each path, so a refusal logged for an earlier one cannot satisfy the check.
    log.Clear();
    auto* c = AddFileScript(path);
    EXPECT_FALSE(c->HasScript());
    EXPECT_TRUE(log.Contains("module name refused: ")) << path;
  }
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(Trace().empty());
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(kCmd), 0u);
}

TEST_F(ScriptedComponents, AFailedScriptDownloadLeavesTheComponentWithoutScript) {
  testsupport::HttpServer server;
  // The 404 comes with a body, which must not be taken for a script.
  server.Route("/gone.lua.txt", testsupport::HttpRoute{.body = "missing", .status = 404});
  PlantScript("LuaScript/peer.lua.txt", "function onmessage(p) table.insert(trace, 'peer') end");
  Trust();
  AddFileScript("LuaScript/peer");
  auto* c = AddInactive<LuaBehaviourWWW>("www", [&](LuaBehaviourWWW& w) {
    w.wwwluaUrl = server.Url("/");
    w.wwwluaFile = "gone.lua.txt";
    w.packHander = {{kCmd}};
  });
  PumpWeb([c] { return !c->Downloading(); });
  EXPECT_FALSE(c->HasScript());
  EXPECT_TRUE(log.Contains("LuaBehaviourWWW: script download failed ("));
  EXPECT_FALSE(log.Contains("下载完成"));
  engine::Runtime::RunFrames(1);
  // One handler is the peer's and one is this component's. Unlike a file script that fails to
  // load, this variant registers even though it has no script.
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(kCmd), 2u) << "registers at its start as usual";
  bingo::NetEventHandler::DispatchEvent(Pack(kCmd));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"peer"})) << "and ignores the messages";
}

TEST_F(ScriptedComponents, ADownloadStillRunningWhenTheComponentGoesIsCancelled) {
  testsupport::HttpServer server;
  server.Route("/slow.lua.txt", testsupport::HttpRoute{.body = "table.insert(trace, 'late')",
                                                      .delayBefore = std::chrono::milliseconds(300)});
  // The text is listed, so an empty trace at the end comes from the cancelled download and not
  // from a refused script.
  ListText(server.Url("/") + "slow.lua.txt", "table.insert(trace, 'late')");
  Trust();
  auto* c = AddInactive<LuaBehaviourWWW>("www", [&](LuaBehaviourWWW& w) {
    w.wwwluaUrl = server.Url("/");
    w.wwwluaFile = "slow.lua.txt";
  });
  // The delayed reply cannot have come yet. Without this check the test could pass with no
  // transfer to cancel.
  ASSERT_TRUE(c->Downloading());
  engine::Destroy(&c->Object());
  engine::Runtime::RunFrames(1);
  // Waits until no request is pending, so a late completion would have had its chance to run the
  // script before the trace is checked.
  PumpWeb([] { return engine::Web::PendingCount() == 0; });
  EXPECT_TRUE(Trace().empty());
}

TEST_F(ScriptedComponents, ScriptsDriveComponentsThroughTheirMembers) {
  PlantScript("LuaScript/cs.lua.txt", "function onmessage(p) table.insert(trace, self.luaScriptPath .. ' ' .. p.msgid) end");
  const std::string www = "function onmessage(p) table.insert(trace, 'www ' .. p.msgid) end";
  // The name "from script" is not used again; the same text is later handed to StartLua as bytes
  // and accepted.
  ListText("from script", www);
  Trust();
  SceneObject::Create("host");
  // The commands are passed once as a plain Lua table and once as an engine list, and both forms
  // must fill packHander.
  Exec(R"(
local host = SceneObject.Find('host')
LuaCallVelk.AddLuaBehaviourCustomStart(host, 'LuaScript/cs', {901, 902})
Player.achievementArr:Add(903)
LuaCallVelk.AddLuaBehaviourCustomStart(host, 'LuaScript/cs', Player.achievementArr)
)");
  SceneObject* host = SceneObject::FindGlobal("host");
  auto all = host->GetAll<LuaBehaviourCustomStart>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->packHander.size(), 2u);
  ASSERT_EQ(all[1]->packHander.size(), 1u);
  EXPECT_EQ(all[1]->packHander[0].cmd, 903);
  for (int cmd : {901, 902, 903}) bingo::NetEventHandler::DispatchEvent(Pack(cmd));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"LuaScript/cs 901", "LuaScript/cs 902", "LuaScript/cs 903"}));

  ClearTrace();
  bingo::ScriptEnv::downLuaScriptDict["unlisted"] = {'x', '=', '1'};
  // wwwluaFile stays unset, so the key is just "unlisted". The bytes are found in the map, but
  // their text was never listed, so they are not run.
  auto* w = AddInactive<LuaBehaviourWWW>("www", [](LuaBehaviourWWW& c) { c.wwwluaUrl = "unlisted"; });
  EXPECT_FALSE(w->HasScript()) << "refused";
  // The script is passed inside a Lua long bracket so that its single quotes need no escaping; it
  // must not contain two closing brackets in a row. No component registered 42 or 43, so these
  // messages reach onmessage without the dispatcher.
  Exec(R"(
local w = SceneObject.Find('www'):Get('LuaBehaviourWWW')
w:StartLua(ByteArray.FromString([[)" + www + R"(]]))
w:SendMessageToLua(Package(42))
SceneObject.Find('host'):Get('LuaBehaviourCustomStart'):SendMessageToLua(Package(43))
)");
  EXPECT_TRUE(w->HasScript());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"www 42", "LuaScript/cs 43"}));
  EXPECT_FALSE(Run("SceneObject.Find('www'):Get('LuaBehaviourWWW'):StartLua('text')").ok)
      << "bytes only as a ByteArray";
}

}  // namespace
