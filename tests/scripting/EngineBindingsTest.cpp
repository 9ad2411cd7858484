// The engine's types as scripts see them: values, objects with identity and destruction, transforms,
// components, time and asset kinds.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "scripting/LuaAction.h"
#include "scripting/LuaBehaviour.h"
#include "support/ScriptedWorld.h"

namespace {

using engine::SceneObject;

class EngineBindings : public testsupport::ScriptedWorld {};

// Every comparison is made inside Lua, so it exercises the bound equality as well as the
// arithmetic. Cases needing statements are wrapped in a function called on the spot, because Eval
// takes an expression.
TEST_F(EngineBindings, VectorsAndColoursComputeAndCompare) {
  struct Case {
    const char* expression;
    bool expected;
  };
  // The less obvious rows: Color() is opaque white, and an omitted alpha is 1; an omitted z is 0;
  // scaling a colour includes alpha and does not clamp, so 1 * 2 stays 2. In the last row b is a
  // separate value, so writing b.x leaves a.x at 1.
  const Case cases[] = {
      {"(Vector2(1, 2) + Vector2(3, 4)) == Vector2(4, 6)", true},
      {"Vector2() == Vector2(0, 0) and Vector3() == Vector3(0, 0, 0) and Color() == Color(1, 1, 1, 1)", true},
      {"(Vector2(1, 2) - Vector2(3, 5)) == Vector2(-2, -3)", true},
      {"Vector2(1, 2) * 2 == Vector2(2, 4)", true},
      {"Vector2(1, 2) == Vector2(1, 3)", false},
      {"Vector3(1, 2, 3) * 2 == Vector3(2, 4, 6)", true},
      {"2 * Vector3(1, 1, 1) == Vector3(2, 2, 2)", true},
      {"(Vector3(5, 5, 5) - Vector3(1, 2, 3)).z == 2", true},
      {"Vector3(1, 2) == Vector3(1, 2, 0)", true},
      {"-Vector3(1, 2, 3) == Vector3(-1, -2, -3)", true},
      {"Color(1, 0, 0) == Color(1, 0, 0, 1)", true},
      {"(Color(0.5, 0.25, 0, 1) * 2) == Color(1, 0.5, 0, 2)", true},
      {"(Color(1, 1, 1, 1) - Color(0.5, 0, 0, 0)).r == 0.5", true},
      {"(function() local v = Vector2(1, 2); v.x = 5; return v.x == 5 and v.y == 2 end)()", true},
      {"(function() local a = Vector3(1, 2, 3); local b = a + Vector3(0, 0, 0); b.x = 9; return a.x == 1 end)()", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval<bool>(c.expression), c.expected) << c.expression;
  // Plain Lua arithmetic would turn '2' into a number, so the binding has to reject the string
  // itself.
  EXPECT_FALSE(Run("return Vector2(1, 2) * '2'").ok) << "no string coercion";
  EXPECT_FALSE(Run("local v = Vector2(1, 2); v.w = 1").ok) << "unknown field";
}

TEST_F(EngineBindings, ObjectsKeepOneIdentityAndReadAsNilOnceDestroyed) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root);
  SceneObject::Create("b", a);
  EXPECT_EQ(Eval<std::string>("SceneObject.Find('root'):FindChild('a/b').name"), "b");
  // rawequal bypasses any equality metamethod, so it passes only if both lookups return the very
  // same handle.
  EXPECT_TRUE(Eval<bool>("rawequal(SceneObject.Find('root'), SceneObject.Find('root'))"));
  // Table keys are compared by raw identity too; with a new handle per lookup, the second index
  // would find nothing.
  EXPECT_EQ(Eval<int>("(function() local t = {}; t[SceneObject.Find('root')] = 7; return t[SceneObject.Find('root')] end)()"), 7);
  EXPECT_TRUE(Eval<bool>("SceneObject.Find('nothing') == nil"));

  // Keeps handles to both the object and its transform across the destruction, so each can be
  // checked for going stale.
  ASSERT_TRUE(Run("held = SceneObject.Find('root'); heldT = held.transform; SceneObject.Destroy(held)").ok);
  EXPECT_FALSE(Eval<bool>("IsNull(held) or IsNull(heldT)")) << "destroyed at the end of the frame";
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(Eval<bool>("SceneObject.Find('root') == nil"));
  // The variables still hold their handles after the object is gone, so IsNull is asked; the fresh
  // Find above simply returns nil.
  EXPECT_TRUE(Eval<bool>("IsNull(held) and IsNull(heldT)"));
  log.Clear();
  // Using a stale handle must raise a Lua error that names the type, both for a method call here
  // and for a property read on the transform below.
  auto r = Run("held:SetActive(false)");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("SceneObject was destroyed"), std::string::npos) << r.error;
  EXPECT_TRUE(log.Contains("LuaException: "));
  EXPECT_TRUE(log.Contains("stack traceback"));
  r = Run("return heldT.localPosition");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Transform was destroyed"), std::string::npos) << r.error;
  engine::Runtime::RunFrames(1);  // the frame loop goes on
}

TEST_F(EngineBindings, InjectionsOfDestroyedObjectsReadAsNil) {
  // probe looks the injection up at each call and keeps no copy, so it can notice that the target
  // was destroyed in the meantime.
  PlantScript("LuaScript/inj.lua.txt", "function probe() return self.injections[0].value end");
  Trust();
  SceneObject* target = SceneObject::Create("target");
  SceneObject* o = SceneObject::Create("holder");
  // Stays inactive until the path and injections are set, as the script receives them when it is
  // loaded on activation.
  o->SetActive(false);
  auto* c = o->Add<bingo::LuaBehaviour>();
  c->luaScriptPath = "LuaScript/inj";
  c->injections = {{"target", engine::Ref<SceneObject>(target)}};
  o->SetActive(true);
  ASSERT_TRUE(c->HasScript());
  ASSERT_TRUE(Run("holder = SceneObject.Find('holder'):Get('LuaBehaviour')").ok);
  // One injection is reachable in two ways: under its name in the script's environment, and by
  // zero-based index through self.injections.
  EXPECT_EQ(Eval<std::string>("holder.scriptEnv.target.name"), "target");
  EXPECT_EQ(Eval<std::string>("holder.scriptEnv.probe().name"), "target");
  engine::Destroy(target);
  engine::Runtime::RunFrames(1);
  // The entry itself is still there; only its value reads as nil. The holder was not destroyed, so
  // its own fields keep working.
  EXPECT_TRUE(Eval<bool>("holder.scriptEnv.probe() == nil"));
  EXPECT_EQ(Eval<std::string>("holder.luaScriptPath"), "LuaScript/inj");
}

TEST_F(EngineBindings, TransformsMoveAndRearrangeTheTree) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root);
  SceneObject* b = SceneObject::Create("b", root);
  // GetChild counts from zero, so index 1 is b, the second child created. Both handles are globals
  // because later checks reuse them.
  ASSERT_TRUE(Run(R"(
local root = SceneObject.Find('root').transform
a = root:Find('a'); b = root:GetChild(1)
a.localPosition = Vector3(1, 2, 3)
a.localScale = Vector3(2, 2, 2)
b:SetParent(a, false)
)").ok);
  EXPECT_EQ(a->GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(b->Parent(), a);
  // Moving b under a takes it off root's list, which drops from two children to one.
  EXPECT_EQ(root->ChildCount(), 1);
  EXPECT_TRUE(Eval<bool>("rawequal(b.parent, a)")) << "one handle per transform";
  EXPECT_TRUE(Eval<bool>("a ~= b and a ~= SceneObject.Find('root') and a == b.parent"));
  // SetParent(a, false) keeps b's local position at zero. Its world position is then a's position
  // (1, 2, 3) plus a's scale of 2 applied to zero, which is (1, 2, 3).
  EXPECT_TRUE(Eval<bool>("b.position == Vector3(1, 2, 3)"));
  EXPECT_EQ(Eval<int>("a.childCount"), 1);
  // An index past the end and an unknown name both give nil and not an error.
  EXPECT_TRUE(Eval<bool>("a:GetChild(5) == nil and a:Find('zzz') == nil"));
  EXPECT_EQ(Eval<std::string>("b.Object.name"), "b");
  EXPECT_TRUE(Eval<bool>("SceneObject.Find('root').transform.parent == nil"));
  // A nil parent moves the object to the top level.
  ASSERT_TRUE(Run("b:SetParent(nil)").ok);
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(EngineBindings, ComponentsTimeAndKinds) {
  SceneObject* o = SceneObject::Create("rec");
  o->Add<testsupport::RecordingBehaviour>("r");
  // Get accepts the base type's name: the object carries a RecordingBehaviour, and 'Behaviour'
  // finds it.
  ASSERT_TRUE(Run("rec = SceneObject.Find('rec'):Get('Behaviour')").ok);
  EXPECT_EQ(Eval<std::string>("rec.Object.name"), "rec");
  EXPECT_TRUE(Eval<bool>("rec.enabled"));
  ASSERT_TRUE(Run("rec.enabled = false").ok);
  // Read back from C++, to show that the Lua write reached the component and not just its handle.
  EXPECT_FALSE(o->Get<testsupport::RecordingBehaviour>()->Enabled());
  EXPECT_TRUE(Eval<bool>("SceneObject.Find('rec'):Get('LuaBehaviour') == nil"));

  // Some frames must pass first, or the clocks could agree merely by all being zero.
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Eval<int64_t>("Time.FrameCount"), engine::Time::FrameCount());
  EXPECT_DOUBLE_EQ(Eval<double>("Time.Now"), engine::Time::Now());
  EXPECT_DOUBLE_EQ(Eval<double>("Time.Delta"), engine::Time::Delta());
  EXPECT_FALSE(Run("Time.FrameCount = 1").ok);

  // Scripts may use these numbers directly, so each name is pinned to its value; reordering the
  // C++ enum would fail here.
  const std::pair<const char*, int> kinds[] = {{"Template", 0}, {"Scene", 1}, {"Sprite", 2}, {"Texture", 3},
                                               {"Audio", 4},    {"Text", 5},  {"Material", 6}, {"Animation", 7},
                                               {"Font", 8},     {"Manifest", 9}};
  for (const auto& [name, value] : kinds) EXPECT_EQ(Eval<int>(std::string("AssetType.") + name), value) << name;
  EXPECT_FALSE(Run("AssetType.Sprite = 5").ok);
  // Read again after the refused write, since an error alone would not prove that the value was
  // left unchanged.
  EXPECT_EQ(Eval<int>("AssetType.Sprite"), 2);
}

// Scripts see the engine's types under the engine's own names, and under no other.
TEST_F(EngineBindings, EngineTypesKeepTheEnginesNames) {
  SceneObject* o = SceneObject::Create("named");
  SceneObject::Create("child", o);
  o->Add<testsupport::RecordingBehaviour>("r");
  ASSERT_TRUE(Run("n = SceneObject.Find('named'); c = n:FindChild('child'); r = n:Get('Behaviour')").ok);
  EXPECT_TRUE(Eval<bool>("rawequal(r.Object, n) and rawequal(n.transform.Object, n)"));
  EXPECT_TRUE(Eval<bool>("r.IsActiveAndEnabled and n.ActiveSelf and c.ActiveInHierarchy"));
  ASSERT_TRUE(Run("n:SetActive(false)").ok);
  // Deactivating the parent leaves the child's own flag set; only its state in the hierarchy turns
  // false. Checking both flags on the child shows that the bindings do not mix them up.
  EXPECT_TRUE(Eval<bool>("not n.ActiveSelf and c.ActiveSelf and not c.ActiveInHierarchy and not r.IsActiveAndEnabled"));
  // The object is activated again before the component is added. Add returns the same handle that
  // a later Get finds.
  ASSERT_TRUE(Run("n:SetActive(true); added = n:Add('LuaAction')").ok);
  EXPECT_NE(o->Get<bingo::LuaAction>(), nullptr);
  EXPECT_TRUE(Eval<bool>("added ~= nil and rawequal(n:Get('LuaAction'), added)"));
  ASSERT_TRUE(Run("copy = SceneObject.Clone(n); SceneObject.MarkSurvivor(n)").ok);
  EXPECT_EQ(Eval<std::string>("copy.name"), "named(Clone)");
  EXPECT_TRUE(o->IsSurvivor());

  // At half scale, scaled and unscaled time drift apart. At scale 1 a binding that swapped the two
  // would go unnoticed.
  engine::Time::SetScale(0.5);
  engine::Runtime::RunFrames(3);
  // Expected values are read after the last frame, and none runs before the comparisons, so Lua
  // and C++ see the same clock readings.
  const std::pair<const char*, double> times[] = {
      {"Delta", engine::Time::Delta()},
      {"UnscaledDelta", engine::Time::UnscaledDelta()},
      {"Now", engine::Time::Now()},
      {"UnscaledNow", engine::Time::UnscaledNow()},
      {"RealNow", engine::Time::RealNow()},
      {"FrameCount", static_cast<double>(engine::Time::FrameCount())},
      {"Scale", 0.5},
  };
  for (const auto& [name, value] : times) EXPECT_DOUBLE_EQ(Eval<double>(std::string("Time.") + name), value) << name;
  EXPECT_NE(engine::Time::Delta(), engine::Time::UnscaledDelta()) << "the two are told apart";

  // Reading an unknown name gives nil without an error, so each of these can be compared directly.
  for (const char* other : {"n.activeSelf", "n.activeInHierarchy", "n.GetComponent", "n.AddComponent",
                            "SceneObject.Instantiate", "SceneObject.DontDestroyOnLoad", "n.transform.gameObject",
                            "r.gameObject", "r.isActiveAndEnabled", "Time.deltaTime", "Time.unscaledDeltaTime",
                            "Time.time", "Time.unscaledTime", "Time.realtimeSinceStartup", "Time.frameCount",
                            "Time.timeScale"}) {
    EXPECT_TRUE(Eval<bool>(std::string(other) + " == nil")) << other;
  }
}

TEST_F(EngineBindings, DestroyAfterADelayAndSurviveSceneLoads) {
  SceneObject::Create("later");
  ASSERT_TRUE(Run("SceneObject.Destroy(SceneObject.Find('later'), 0.5)").ok);
  // Brackets the 0.5 delay from both sides: the object must outlast 14 frames and be gone after
  // 16. The two-frame margin avoids depending on which exact frame the delay ends in.
  engine::Runtime::RunFrames(14);
  EXPECT_NE(SceneObject::FindGlobal("later"), nullptr);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(SceneObject::FindGlobal("later"), nullptr);

  SceneObject::Create("keep");
  ASSERT_TRUE(Run("SceneObject.MarkSurvivor(SceneObject.Find('keep'))").ok);
  EXPECT_TRUE(SceneObject::FindGlobal("keep")->IsSurvivor());
  // The second argument is the parent of the copy. Here the original serves as parent of its own
  // clone, so the clone ends up one level below "keep".
  ASSERT_TRUE(Run("copy = SceneObject.Clone(SceneObject.Find('keep'), SceneObject.Find('keep').transform)").ok);
  EXPECT_EQ(Eval<std::string>("copy.name"), "keep(Clone)");
  EXPECT_EQ(Eval<std::string>("copy.transform.parent.Object.name"), "keep");
}

}  // namespace
