// The autoplay's tap through a cover: a tap at the object's centre whatever lies over it, as a
// finger on a guide's mask, against the plain tap that waits for the object to be uncovered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/PlayLog.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiImage.h"
#include "support/UiWorld.h"

namespace {

// A mask that hands a click to whatever lies under it, as a guide's mask does over its target.
class ForwardingCover : public engine::Component, public engine::PointerHandler {
 public:
  uint32_t HandledKinds() const override {
    return engine::KindBit(engine::PointerKind::Down) | engine::KindBit(engine::PointerKind::Up) |
           engine::KindBit(engine::PointerKind::Click);
  }
  void OnPointerClick(engine::PointerEventData& data) override {
    for (const auto& hit : engine::PointerRouter::HitList(data.position)) {
      engine::SceneObject* o = hit.object.Get();
      if (o && o != &Object()) engine::PointerRouter::Execute(o, engine::PointerKind::Click, data);
    }
  }
};

class AutoplayTapThrough : public testsupport::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    auto* canvas = MakeCanvas("Canvas");
    target = &MakeButton("Target", canvas, {0, 0}, {100, 100})->Object();
    cover = &MakeImage("Cover", canvas, {0, 0}, {400, 400})->Object();
  }

  // Plays the steps until they are done or failed, at most `frames` frames; the autoplay line of the
  // end.
  std::string Play(const std::string& text, int frames = 60) {
    auto parse = app::Autoplay::FromText(text, "t.autoplay");
    EXPECT_TRUE(parse.steps) << parse.error;
    if (!parse.steps) return "";
    app::PlayLog log(nullptr);
    std::string last;
    log.AddListener([&](std::string_view kind, std::string_view detail) {
      if (kind == "autoplay") last = std::string(detail);
    });
    app::Autoplay autoplay(*parse.steps, log);
    for (int i = 0; i < frames && !autoplay.Done() && !autoplay.Failed(); ++i) {
      engine::Runtime::RunFrames(1);
      autoplay.Frame();
    }
    engine::Runtime::RunFrames(2);
    return last;
  }

  engine::SceneObject* target = nullptr;
  engine::SceneObject* cover = nullptr;
};

TEST_F(AutoplayTapThrough, AForwardingCoverHandsTheTapToTheObjectUnderIt) {
  cover->Add<ForwardingCover>();
  EXPECT_NE(Play("tap Canvas/Target within 0.5\n").find("failed: covered by Canvas/Cover"), std::string::npos);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Play("tap-through Canvas/Target\n"), "1 tap-through Canvas/Target");
  EXPECT_EQ(events, (std::vector<std::string>{"Target.click"}));
}

TEST_F(AutoplayTapThrough, ACoverThatSwallowsTapsKeepsThem) {
  EXPECT_EQ(Play("tap-through Canvas/Target\n"), "1 tap-through Canvas/Target");
  EXPECT_TRUE(events.empty()) << "the cover took the tap, as it would a finger's";
}

TEST_F(AutoplayTapThrough, ItWaitsForTheObjectToShow) {
  cover->SetActive(false);
  target->SetActive(false);
  EXPECT_NE(Play("tap-through Canvas/Target within 0.3\n").find("failed: not active after 0.3 s"), std::string::npos);
  target->SetActive(true);
  EXPECT_EQ(Play("tap-through Canvas/Missing within 0.3\ntap-through Canvas/Target\n").find("failed: not found"), 2u);
  EXPECT_EQ(Play("tap-through Canvas/Target\n"), "1 tap-through Canvas/Target");
  EXPECT_EQ(events, (std::vector<std::string>{"Target.click"}));
}

}  // namespace
