// Every road by which a scripted component runs a text, against every state of its digest: only a
// listed, matching source text runs; anything else is refused with its line and leaves the component
// without callbacks.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManager.h"
#include "network/NetEventHandler.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaBehaviourCustomStart.h"
#include "scripting/LuaBehaviourEx.h"
#include "scripting/LuaBehaviourWWW.h"
#include "scripting/ScriptedComponents.h"
#include "support/ScriptedWorld.h"

namespace {

using engine::SceneObject;

// Leaves two marks: 'ran' comes from the chunk body and 'awake' from a callback, so the trace
// shows separately that the text was executed and that its functions were picked up.
const std::string kScript = "table.insert(trace, 'ran'); function awake() table.insert(trace, 'awake') end";

// Listed is the one state that may run. Unlisted and NoList both deliver the plain script without
// listing it; they differ in that NoList also skips Trust().
enum class State { Listed, Unlisted, ChangedAfterSigning, Precompiled, NoList };

class ComponentTrustRoads : public testsupport::ScriptedWorld {
 public:
  // The text as the road delivers it, listed as the state says; returns the text to deliver.
  std::string Prepare(State state, const std::function<void(const std::string&)>& list) {
    std::string text = state == State::Precompiled ? Precompiled(kScript) : kScript;
    // The precompiled form is listed as well, so its refusal comes from being precompiled and not
    // from a missing digest.
    if (state == State::Listed || state == State::Precompiled) list(text);
    // The original text is listed and a longer one is returned, so the delivered text no longer
    // matches its digest. Had the added line run, it would show in the trace.
    if (state == State::ChangedAfterSigning) {
      list(text);
      text += "\ntable.insert(trace, 'tampered')";
    }
    return text;
  }
};

struct Road {
  const char* name;
  bool byDigest;  // a text without a path: an unlisted text is a digest mismatch
  // Plants and lists for the state, then makes the component; returns it.
  std::function<bingo::ScriptedBehaviour*(ComponentTrustRoads&, State)> run;
};

// Prepares the file for roads that read by path. For Listed and Precompiled, the listing callback
// already plants the right file. ChangedAfterSigning plants twice, with the changed text replacing
// the listed one; that second planting must leave the digest list alone, or the change would match
// again.
std::string FileAfterSigning(ComponentTrustRoads& t, State s, const std::string& relative) {
  std::string text = t.Prepare(s, [&](const std::string& listed) { t.PlantScript(relative, listed); });
  if (s != State::Listed && s != State::Precompiled) t.PlantScript(relative, text, true, false);
  return text;
}

TEST_F(ComponentTrustRoads, OnlyListedMatchingTextsRun) {
  const Road roads[] = {
      {"LuaBehaviour", false,
       [](ComponentTrustRoads& t, State s) -> bingo::ScriptedBehaviour* {
         FileAfterSigning(t, s, "LuaScript/road.lua.txt");
         // Trust() comes after the listing, so that the road's own entry is in the list when the
         // component looks for it.
         if (s != State::NoList) t.Trust();
         SceneObject* o = SceneObject::Create("road");
         // Kept inactive until the path and subscription are set, since activation is what makes
         // the component load its script.
         o->SetActive(false);
         auto* c = o->Add<bingo::LuaBehaviour>();
         c->luaScriptPath = "LuaScript/road";
         c->packHander = {{950}};
         o->SetActive(true);
         return c;
       }},
      {"LuaBehaviourCustomStart", false,
       [](ComponentTrustRoads& t, State s) -> bingo::ScriptedBehaviour* {
         FileAfterSigning(t, s, "LuaScript/road.lua.txt");
         if (s != State::NoList) t.Trust();
         SceneObject* o = SceneObject::Create("road");
         // Path and subscriptions are handed over in one call that also creates the component, so
         // this road needs no inactive phase; the component is fetched from the object afterwards.
         bingo::LuaCallVelk::AddLuaBehaviourCustomStart(o, "LuaScript/road", {950});
         return o->Get<bingo::LuaBehaviourCustomStart>();
       }},
      {"LuaBehaviourEx", true,
       [](ComponentTrustRoads& t, State s) -> bingo::ScriptedBehaviour* {
         // The text is listed under a bundle-style key, while the asset below is named just
         // "road". The component gets no path to look up, which is why this road is marked
         // byDigest.
         std::string text = t.Prepare(s, [&](const std::string& listed) { t.ListText("ui.respak#road", listed); });
         if (s != State::NoList) t.Trust();
         SceneObject* o = SceneObject::Create("road");
         o->SetActive(false);
         auto* c = o->Add<bingo::LuaBehaviourEx>();
         c->luaScript = std::make_shared<engine::TextAsset>("road", text);
         o->SetActive(true);
         return c;
       }},
      {"LuaBehaviourWWW", true,
       [](ComponentTrustRoads& t, State s) -> bingo::ScriptedBehaviour* {
         std::string text = t.Prepare(s, [&](const std::string& listed) { t.ListText("scripts/road", listed); });
         if (s != State::NoList) t.Trust();
         // The dictionary key has to equal the component's two fields joined: "scripts/" + "road"
         // gives "scripts/road".
         bingo::ScriptEnv::downLuaScriptDict["scripts/road"] = bingo::ByteArray(text.begin(), text.end());
         SceneObject* o = SceneObject::Create("road");
         o->SetActive(false);
         auto* c = o->Add<bingo::LuaBehaviourWWW>();
         c->wwwluaUrl = "scripts/";
         c->wwwluaFile = "road";
         o->SetActive(true);
         return c;
       }},
  };
  struct StateCase {
    State state;
    const char* reason;  // empty: runs
  };
  const StateCase states[] = {
      {State::Listed, ""},
      {State::Unlisted, "script refused (unlisted)"},
      {State::ChangedAfterSigning, "script refused (digest mismatch)"},
      {State::Precompiled, "script refused (precompiled chunk)"},
      {State::NoList, "script refused (no digest list)"},
  };
  // Runs each of the four roads through all five states, 20 pairs in one test, so everything a
  // pair leaves behind must be cleared before the next.
  for (const auto& road : roads) {
    for (const auto& st : states) {
      SCOPED_TRACE(std::string(road.name) + " / " + (st.reason[0] ? st.reason : "listed"));
      // Each pair starts from an empty store and folder state.
      signer.Clear();
      // A digest list left by the previous pair would give NoList a list after all, so the file
      // goes before the environment is reset and initialised again.
      std::filesystem::remove(persistent / "digests.txt");
      bingo::ScriptEnv::ResetForTests();
      bingo::GameManager::Init();
      // The signer has just been emptied, so no script is listed yet; the road calls Trust() again
      // once it has listed its text.
      if (st.state != State::NoList) Trust();
      ClearTrace();
      log.Clear();
      bingo::NetEventHandler::ResetForTests();

      bingo::ScriptedBehaviour* c = road.run(*this, st.state);
      // A refused script still leaves its component on the object, so the pointer is required in
      // every state.
      ASSERT_NE(c, nullptr);
      engine::Runtime::RunFrames(1);
      // An empty reason marks the state that runs.
      if (!st.reason[0]) {
        EXPECT_EQ(Trace(), (std::vector<std::string>{"ran", "awake"}));
        EXPECT_TRUE(c->HasScript());
        EXPECT_EQ(log.Count("script refused"), 0);
      } else {
        // A text without a path cannot be reported as unlisted, because there is no entry name to
        // miss; its digest simply matches nothing. The expected line is swapped for that
        // combination alone.
        const std::string reason =
            road.byDigest && st.state == State::Unlisted ? "script refused (digest mismatch)" : st.reason;
        EXPECT_TRUE(Trace().empty());
        EXPECT_FALSE(c->HasScript());
        // An empty trace shows that nothing ran during this frame; empty callbacks show that
        // nothing could run in later ones.
        EXPECT_TRUE(c->luaUpdate.Empty() && c->luaMessage.Empty() && c->luaStart.Empty());
        // Exactly one line per refusal: running a frame must not try the script again and log it
        // twice.
        EXPECT_EQ(log.Count(reason), 1) << reason;
      }
      // Removes this pair's "road" object before the next pair resets the environment and creates
      // another of the same name.
      engine::Runtime::Reset();
    }
  }
}

}  // namespace
