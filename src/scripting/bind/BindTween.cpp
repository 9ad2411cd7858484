// Tweens for scripts: move, scale and fade with an ease, a delay, loops, a completion callback and
// kill, and sequences with append, join, interval and callback. Tween handles are weak: a killed tween
// ignores every call. Callbacks are Lua functions; their errors are logged and the tween goes on.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using Callback = std::function<void()>;
}  // namespace

// Registers the enums first, then tween handles, sequences and the factory table. A script starts
// with a Tweens function, gets a handle and chains settings on it, as they return the handle
// again. For several steps it takes NewSequence and adds tweens, intervals and callbacks. For
// example, appending a move of 0.5, an interval of 1 and a fade of 0.5 gives a sequence of length
// 0.5 + 1 + 0.5 = 2.
void BindTween(Bindings& b) {
  {
    // The enum starts with no entries because the loop below adds them from the engine's own
    // names, so no second list of eases has to be kept here.
    TableBuilder ease = b.Enum<Ease>("Ease", {});
    // Relies on the ease values running from 0 to kEaseCount - 1 without gaps, as the counter is
    // cast straight to Ease. The temporary string lives until the end of the statement, so its
    // c_str() stays valid for the whole Constant call.
    for (int i = 0; i < engine::kEaseCount; ++i)
      ease.Constant(std::string(engine::EaseName(static_cast<Ease>(i))).c_str(), static_cast<lua_Integer>(i));
  }
  // Unlike the eases, the loop kinds are listed by hand, so a new LoopType needs an entry here
  // before scripts can name it.
  b.Enum<LoopType>("LoopType",
                   {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});

  // Settings return a Tween by value for chaining, while Kill, Complete, Play, Pause and Restart
  // return nothing and so end a chain. The shorter overloads call the C++ method with fewer
  // arguments and leave the rest to its own defaults. SetRelative and OnStepComplete are bound
  // only here and return a plain Tween, even when called on a sequence, so append and join the
  // steps before calling them in a chain.
  b.Class<Tween>("Tween")
      .Overloads("SetEase", [](Tween& t, Ease e) { return t.SetEase(e); },
                 [](Tween& t, Ease e, float amplitude) { return t.SetEase(e, amplitude); },
                 [](Tween& t, Ease e, float amplitude, float period) { return t.SetEase(e, amplitude, period); })
      .Method("SetDelay", [](Tween& t, float seconds) { return t.SetDelay(seconds); })
      .Overloads("SetLoops", [](Tween& t, int count) { return t.SetLoops(count); },
                 [](Tween& t, int count, LoopType kind) { return t.SetLoops(count, kind); })
      .Method("SetRelative", [](Tween& t, bool relative) { return t.SetRelative(relative); })
      .Method("OnComplete", [](Tween& t, Callback fn) { return t.OnComplete(std::move(fn)); })
      .Method("OnStepComplete", [](Tween& t, Callback fn) { return t.OnStepComplete(std::move(fn)); })
      .Overloads("Kill", [](Tween& t) { t.Kill(); }, [](Tween& t, bool complete) { t.Kill(complete); })
      .Method("Complete", [](Tween& t) { t.Complete(); })
      .Method("Play", [](Tween& t) { t.Play(); })
      .Method("Pause", [](Tween& t) { t.Pause(); })
      .Method("Restart", [](Tween& t) { t.Restart(); })
      .Method("IsActive", [](Tween& t) { return t.IsActive(); })
      .Method("IsPlaying", [](Tween& t) { return t.IsPlaying(); })
      .Method("IsComplete", [](Tween& t) { return t.IsComplete(); })
      .Method("Duration", [](Tween& t) { return t.Duration(); })
      .Method("Elapsed", [](Tween& t) { return t.Elapsed(); });

  // The settings again on sequences, so that a chain keeps its sequence.
  b.Class<Sequence, Tween>("Sequence")
      .Method("Append", [](Sequence& s, const Tween& t) { return s.Append(t); })
      .Method("Join", [](Sequence& s, const Tween& t) { return s.Join(t); })
      .Method("Insert", [](Sequence& s, float at, const Tween& t) { return s.Insert(at, t); })
      .Method("Prepend", [](Sequence& s, const Tween& t) { return s.Prepend(t); })
      .Method("AppendInterval", [](Sequence& s, float seconds) { return s.AppendInterval(seconds); })
      .Method("PrependInterval", [](Sequence& s, float seconds) { return s.PrependInterval(seconds); })
      .Method("AppendCallback", [](Sequence& s, Callback fn) { return s.AppendCallback(std::move(fn)); })
      .Method("InsertCallback", [](Sequence& s, float at, Callback fn) { return s.InsertCallback(at, std::move(fn)); })
      .Overloads("SetEase", [](Sequence& s, Ease e) { s.SetEase(e); return s; },
                 [](Sequence& s, Ease e, float amplitude) { s.SetEase(e, amplitude); return s; })
      .Method("SetDelay", [](Sequence& s, float seconds) { s.SetDelay(seconds); return s; })
      .Overloads("SetLoops", [](Sequence& s, int count) { s.SetLoops(count); return s; },
                 [](Sequence& s, int count, LoopType kind) { s.SetLoops(count, kind); return s; })
      .Method("OnComplete", [](Sequence& s, Callback fn) { s.OnComplete(std::move(fn)); return s; });

  // BindRoundScriptSurface adds PunchScale to this same table name. Scale picks its overload by
  // whether the target size is a number or a Vector3, and Fade by whether the target is a Graphic
  // or a CanvasGroup. KillTarget takes an object, a transform or a component, but the complete
  // flag is accepted only together with an object; for a transform, a script passes its Object
  // instead. The results of KillTarget and KillAll are handed back to the script.
  b.Table("Tweens")
      .Function("Move", [](engine::Transform& t, engine::Vector3 to, float d) { return Tweens::Move(t, to, d); })
      .Function("MoveLocal",
                [](engine::Transform& t, engine::Vector3 to, float d) { return Tweens::MoveLocal(t, to, d); })
      .Overloads("Scale", [](engine::Transform& t, float to, float d) { return Tweens::Scale(t, to, d); },
                 [](engine::Transform& t, engine::Vector3 to, float d) { return Tweens::Scale(t, to, d); })
      .Overloads("Fade", [](engine::Graphic& g, float to, float d) { return Tweens::Fade(g, to, d); },
                 [](engine::CanvasGroup& g, float to, float d) { return Tweens::Fade(g, to, d); })
      .Function("Color", [](engine::Graphic& g, engine::Color to, float d) { return Tweens::Color(g, to, d); })
      .Function("Fill", [](engine::Image& i, float to, float d) { return Tweens::Fill(i, to, d); })
      .Function("Delay", [](float d) { return Tweens::Delay(d); })
      .Function("NewSequence", [] { return Tweens::NewSequence(); })
      .Overloads("KillTarget", [](engine::SceneObject& o) { return Tweens::KillTarget(&o); },
                 [](engine::Transform& t) { return Tweens::KillTarget(t); },
                 [](engine::Component& c) { return Tweens::KillTarget(&c); },
                 [](engine::SceneObject& o, bool complete) { return Tweens::KillTarget(&o, complete); })
      .Function("KillAll", [] { return Tweens::KillAll(); })
      .Function("IsTweening", [](engine::Transform& t) { return Tweens::IsTweening(t); });
}

}  // namespace bingo
