// Widgets and tweens as scripts drive them: each widget's main value, event listeners that are Lua
// functions, and tweens with eases, delays, loops, callbacks, kills and sequences.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "support/ScriptedWorld.h"

namespace {

using engine::SceneObject;
using V = std::vector<std::string>;

// Resets the tweens after the base set-up, so that a tween left running by one test cannot move
// objects or call back in the next.
class WidgetBindings : public testsupport::ScriptedWorld {
 protected:
  void SetUp() override {
    ScriptedWorld::SetUp();
    engine::Tweens::ResetForTests();
  }
};

TEST_F(WidgetBindings, ButtonListenersAreLuaFunctions) {
  SceneObject* o = SceneObject::Create("btn");
  auto* button = o->Add<engine::Button>();
  // btn, f, g and h are globals because later chunks need them: RemoveListener is given the same
  // function values that were added here.
  Exec(R"(
btn = SceneObject.Find('btn'):Get('Button')
f = function() table.insert(trace, 'f') end
g = function() error('g fails') end
h = function() table.insert(trace, 'h') end
btn.onClick:AddListener(f); btn.onClick:AddListener(g); btn.onClick:AddListener(h)
)");
  // g raises between f and h. Its error is logged and h still runs.
  button->Press();
  EXPECT_EQ(Trace(), (V{"f", "h"}));
  EXPECT_TRUE(log.Contains("LuaException: listener: "));
  EXPECT_TRUE(log.Contains("g fails"));
  ClearTrace();
  Exec("btn.onClick:RemoveListener(g); btn.onClick:RemoveListener(f); btn.onClick:Invoke()");
  EXPECT_EQ(Trace(), (V{"h"}));
  EXPECT_EQ(Eval<int>("btn.onClick.Count"), 1);
  Exec("btn.interactable = false");
  EXPECT_FALSE(button->interactable);

  // Keeps the event itself in a global, so it can be used after its button is gone.
  Exec("ev = btn.onClick");
  engine::Destroy(o);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(Eval<bool>("IsNull(btn)"));
  // Uses Run and not Exec because the call is meant to fail, and the error text is checked below.
  auto r = Run("ev:Invoke()");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("widget was destroyed"), std::string::npos) << r.error;
}

TEST_F(WidgetBindings, EachWidgetShowsItsMainValue) {
  SceneObject* o = SceneObject::Create("w");
  auto* image = o->Add<engine::Image>();
  SceneObject* t = SceneObject::Create("t");
  auto* text = t->Add<engine::Text>();
  auto* toggle = SceneObject::Create("tg")->Add<engine::Toggle>();
  auto* slider = SceneObject::Create("sl")->Add<engine::Slider>();
  auto* input = SceneObject::Create("in")->Add<engine::InputField>();
  auto* group = SceneObject::Create("cg")->Add<engine::CanvasGroup>();
  // The sprite's 40 by 20 size is what SetNativeSize copies into the transform, checked below
  // through SizeDelta.
  image->SetSprite(engine::Sprite::CreateSized("pic", 40, 20));
  // The slider's maxValue is raised to 10 before a value is set, so 4 and 6 are both in range. Its
  // listener is added after the 4, so just the change to 6 is traced.
  Exec(R"(
local img = SceneObject.Find('w'):Get('Image')
img.color = Color(1, 0, 0, 0.5)
img.fillAmount = 0.25
img:SetNativeSize()
spriteName = img.sprite.name
local txt = SceneObject.Find('t'):Get('Text')
txt.text = 'hello'; txt.fontSize = 30; txt.color = Color(0, 1, 0)
local tg = SceneObject.Find('tg'):Get('Toggle')
tg.onValueChanged:AddListener(function(on) table.insert(trace, 'toggle ' .. tostring(on)) end)
tg.isOn = true
local sl = SceneObject.Find('sl'):Get('Slider')
sl.maxValue = 10; sl.value = 4
sl.onValueChanged:AddListener(function(v) table.insert(trace, 'slider ' .. v) end)
sl.value = 6
local inp = SceneObject.Find('in'):Get('InputField')
inp.onValueChanged:AddListener(function(s) table.insert(trace, 'input ' .. s) end)
inp.text = 'abc'
SceneObject.Find('cg'):Get('CanvasGroup').alpha = 0.3
)");
  EXPECT_EQ(image->GetColor(), (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  EXPECT_EQ(o->GetTransform().SizeDelta(), (engine::Vector2{40, 20}));
  EXPECT_EQ(Eval<std::string>("spriteName"), "pic");
  EXPECT_EQ(text->GetText(), "hello");
  EXPECT_EQ(text->fontSize, 30);
  // Lua gave three components, so the alpha was filled in as 1.
  EXPECT_EQ(text->GetColor(), (engine::Color{0, 1, 0, 1}));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_FLOAT_EQ(slider->Value(), 6);
  EXPECT_EQ(input->GetText(), "abc");
  EXPECT_FLOAT_EQ(group->alpha, 0.3f);
  // The slider's value reaches Lua as a float, which is why it is joined as "6.0" and not "6".
  EXPECT_EQ(Trace(), (V{"toggle true", "slider 6.0", "input abc"}));
  EXPECT_FALSE(Run("SceneObject.Find('w'):Get('Image').fillAmount = 'full'").ok);
}

TEST_F(WidgetBindings, TweensMoveScaleFadeAndCallBack) {
  SceneObject* o = SceneObject::Create("mover");
  auto* image = o->Add<engine::Image>();
  Exec(R"(
local t = SceneObject.Find('mover').transform
move = Tweens.Move(t, Vector3(10, 0, 0), 1):SetEase(Ease.Linear):OnComplete(function() table.insert(trace, 'moved') end)
Tweens.Scale(t, 2, 1):SetDelay(1):SetEase(Ease.Linear)
Tweens.Fade(SceneObject.Find('mover'):Get('Image'), 0, 0.5):SetLoops(2):OnComplete(function() table.insert(trace, 'faded') end)
)");
  // Halfway through a linear move from 0 to 10 gives 5; the tolerance allows for whole frames. The
  // fade has finished at most its first loop, so nothing has called back.
  engine::Runtime::RunFor(0.5);
  EXPECT_NEAR(o->GetTransform().Position().x, 5, 0.2);
  EXPECT_TRUE(Trace().empty());
  // At 1.05 seconds the move has ended, and so has the fade with its two loops of 0.5 seconds.
  engine::Runtime::RunFor(0.55);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 10);
  EXPECT_EQ(Trace(), (V{"moved", "faded"})) << "in the order they were made";
  EXPECT_FLOAT_EQ(image->GetColor().a, 0);
  // The scale began at 1 second, so it has run for about 0.05 seconds and stands near 1.05, within
  // the tolerance.
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 1, 0.1) << "scale waits for its delay";
  // This brings the total to 2.1 seconds, past the scale's end at 2: one second of delay and one
  // of motion.
  engine::Runtime::RunFor(1.05);
  EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 2);
  EXPECT_FALSE(Eval<bool>("move:IsActive()"));
}

TEST_F(WidgetBindings, KilledTweensNeverCompleteAndSequencesRunInOrder) {
  SceneObject* o = SceneObject::Create("mover");
  SceneObject* p = SceneObject::Create("other");
  // The joined scale runs alongside the first move, from 0 to 0.5 seconds. The interval lasts
  // until 1.0, the callback comes there, and the last move runs until 1.5.
  Exec(R"(
local t = SceneObject.Find('mover').transform
k = Tweens.Move(t, Vector3(10, 0, 0), 1):OnComplete(function() table.insert(trace, 'never') end)
k:Kill()
local q = SceneObject.Find('other').transform
seq = Tweens.NewSequence()
seq:Append(Tweens.MoveLocal(q, Vector3(1, 0, 0), 0.5))
seq:Join(Tweens.Scale(q, 3, 0.5))
seq:AppendInterval(0.5)
seq:AppendCallback(function() table.insert(trace, 'callback at ' .. string.format('%.1f', Time.Now)) end)
seq:Append(Tweens.MoveLocal(q, Vector3(1, 5, 0), 0.5)):OnComplete(function() table.insert(trace, 'sequence done') end)
)");
  engine::Runtime::RunFor(0.5);
  EXPECT_FLOAT_EQ(p->GetTransform().LocalPosition().x, 1);
  EXPECT_FLOAT_EQ(p->GetTransform().LocalScale().x, 3);
  // Reaches 1.55 seconds, just past the end of the sequence.
  engine::Runtime::RunFor(1.05);
  // The time is written with one decimal, so a small overshoot by the frame step does not change
  // the text.
  EXPECT_EQ(Trace(), (V{"callback at 1.0", "sequence done"}));
  EXPECT_FLOAT_EQ(p->GetTransform().LocalPosition().y, 5);
  // Killed before any frame ran, the move never left its starting point.
  EXPECT_EQ(o->GetTransform().Position().x, 0);
  EXPECT_FALSE(Eval<bool>("k:IsActive()"));
  ASSERT_TRUE(Run("k:Kill(); k:Play()").ok) << "a killed handle ignores every call";
  // Scripts see the enum entries as plain numbers, so these checks pin the values they rely on.
  EXPECT_EQ(Eval<int>("Ease.Linear"), 1);
  EXPECT_EQ(Eval<int>("LoopType.Yoyo"), 1);
}

}  // namespace
