// The pop-in of windows and the click bounce of buttons. Durations and eases are part of the game's
// look; the click guards run on the runtime's unscaled time, so the game's time scale never changes
// them.
#include "core/Helper.h"
#include "engine/base/Ease.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace bingo {

namespace {

engine::Tween PopIn(engine::Transform& tf, bool useOldScale) {
  const float former = useOldScale ? tf.LocalScale().x : 1.0f;
  tf.SetLocalScale({0.3f, 0.3f, 0.3f});
  return engine::Tweens::Scale(tf, engine::Vector3{former, former, former}, 0.7f)
      .SetEase(engine::Ease::OutElastic, 1.7f);
}

float Grow(float component) { return component < 0 ? component - 0.2f : component + 0.2f; }

// Out 0.1 s and back 0.1 s; done runs when the return ends, or when either half is killed (its
// object destroyed), so a sequenced gate never stays closed for the rest of the run.
void Bounce(engine::Transform& tf, std::function<void()> done) {
  const engine::Vector3 rest = tf.LocalScale();
  const engine::Vector3 out{Grow(rest.x), Grow(rest.y), rest.z};
  auto finished = std::make_shared<bool>(false);
  auto finish = [finished, done = std::move(done)] {
    if (*finished) return;
    *finished = true;
    if (done) done();
  };
  auto returned = std::make_shared<bool>(false);
  engine::Tweens::Scale(tf, out, 0.1f)
      .SetEase(engine::Ease::OutBounce)
      .OnComplete([&tf, rest, finish, returned] {
        *returned = true;
        engine::Tweens::Scale(tf, rest, 0.1f).SetEase(engine::Ease::OutBounce).OnKill(finish);
      })
      .OnKill([finish, returned] {
        if (!*returned) finish();
      });
}

}  // namespace

void Helper::UIOpenSwoosher(engine::Transform* tf) {
  if (tf) PopIn(*tf, true);
}

engine::Tween Helper::UIOpenSwoosherWithReturn(engine::Transform* tf) { return UIOpenSwoosherWithReturn(tf, true); }

engine::Tween Helper::UIOpenSwoosherWithReturn(engine::Transform* tf, bool useOldScale) {
  return tf ? PopIn(*tf, useOldScale) : engine::Tween();
}

void Helper::ButtonClickSwoosher(engine::Transform* tf) {
  if (!tf) return;
  const auto now = static_cast<float>(engine::Time::UnscaledNow());
  if (now - lastClick < 0.3f) return;
  lastClick = now;
  Bounce(*tf, {});
}

void Helper::ButtonClickSwoosherWithSeq(engine::Transform* tf) {
  if (!tf || !isReadToClickBig) return;
  const auto now = static_cast<float>(engine::Time::UnscaledNow());
  if (now - lastClick2 < 0.3f) return;
  lastClick2 = now;
  isReadToClickBig = false;
  Bounce(*tf, [] { isReadToClickBig = true; });
}

}  // namespace bingo
