// Scripted local actions of the pop-up queue that end their own entry while they run: the action
// finishes, its error (raised after the end) is still reported, and the queue goes on from what the
// action left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/HallUiTypes.h"
#include "hall_ui/MidCanvasControl.h"
#include "support/ScriptFixture.h"

namespace bingo {
namespace {

class PopUpQueueScript : public testsupport::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    ResetHallUiForTests();
    RegisterHallUi();
    auto* canvas = engine::SceneObject::Create("MidCanvas", nullptr, true);
    auto* bg = engine::SceneObject::Create("blackBg", canvas, true);
    bg->Add<engine::Image>();
    bg->SetActive(false);
    mid = canvas->Add<MidCanvasControl>();
    mid->blackBg = bg;
  }
  void TearDown() override {
    engine::Runtime::Reset();
    ResetHallUiForTests();
    ScriptWorld::TearDown();
  }
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (const auto& model : mid->pushPrefabArr) out.push_back(model->prefabName);
    return out;
  }
  MidCanvasControl* mid = nullptr;
};

TEST_F(PopUpQueueScript, ActionThatEndsItsOwnEntryFinishesAndItsErrorIsReported) {
  struct Case {
    const char* label;
    const char* end;  // Lua statement run inside the action
    std::vector<std::string> queue;
    int secondShown;  // runs of the second entry's action
  };
  const Case cases[] = {
      {"CloseAndShowNext", "layer:CloseAndShowNext()", {"second"}, 1},
      {"Stop", "layer:Stop()", {}, 0},
      {"ClearTheQueue", "layer.pushPrefabArr:Clear()", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mid->Stop();
    mid->DestroyAllAndHidden();
    log.Clear();
    const std::string lua = std::string(R"(
      steps = {}
      secondShown = 0
      local layer = MidCanvasControl.Instance
      layer:AddPush(0, "", "first", 0, nil, function()
        layer:GetBlackBg():SetActive(true)
        steps[#steps + 1] = "began"
        )") + c.end + R"(
        steps[#steps + 1] = "ended"
        error("after the end of its entry")
      end, false, true, 3, true)
      layer:AddPush(0, "", "second", 0, nil, function()
        secondShown = secondShown + 1
        layer:GetBlackBg():SetActive(true)
      end, false, true, 3, true)
      layer:ShowPush()
    )";
    auto r = Run(lua);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Eval<std::string>("table.concat(steps, ',')"), "began,ended");
    EXPECT_EQ(Eval<int>("secondShown"), c.secondShown);
    EXPECT_EQ(Queue(), c.queue);
    EXPECT_TRUE(mid->blackBg->ActiveSelf());
    EXPECT_EQ(log.Count("after the end of its entry"), 1) << "the action's error is reported once";
  }
}

}  // namespace
}  // namespace bingo
