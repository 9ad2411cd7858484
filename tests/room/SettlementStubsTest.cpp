// The settlement panel's way back to the hall and the development reader of the settlement reply.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "network/NetEventHandler.h"
#include "room/JieSuan.h"
#include "room/TestJieSuan.h"
#include "PanelWorld.h"

namespace bingo {
namespace {

class SettlementStubs : public testsupport::PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    Builtin({}, [](testsupport::BundleBuilder& b) {
      b.AddScene("1Main", nlohmann::json::parse(R"({"scene": "1Main", "roots": [{"name": "Hall"}]})"));
    });
  }
};

TEST_F(SettlementStubs, TheCloseButtonLoadsTheHallAtOnce) {
  auto* canvas = MakeCanvas("Canvas");
  auto* panel = MakeRect("JieSuanPanel", canvas, {0, 0}, {600, 600});
  auto* close = MakeButton("CloseBtn", panel, {0, -200}, {120, 60});
  panel->Add<JieSuan>()->closeBtn = close;
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/JieSuanPanel/CloseBtn"));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
}

#if defined(BINGO_DEV_TOOLS)
TEST_F(SettlementStubs, TheReaderLogsEveryGainOfTheReplyAndLetsGoWhenDestroyed) {
  auto* reader = engine::SceneObject::Create("TestJieSuan")->Add<TestJieSuan>();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(NetEventHandler::HandlerCount(105), 1u);
  struct Case {
    const char* label;
    std::vector<std::pair<int32_t, int32_t>> attributes, items;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"gains of both kinds", {{1, 250}, {3, 12}}, {{2001, 1}},
       {"GetJieSuanData: 2 attribute gains, 1 item gains", "属性id:1  getNum:250", "属性id:3  getNum:12",
        "道具id:2001  getNum:1"}},
      {"no gains at all", {}, {}, {"GetJieSuanData: 0 attribute gains, 0 item gains"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    log.Clear();
    Receive(105, [&](Package& p) {
      p.Write(static_cast<int32_t>(c.attributes.size()));
      for (auto [id, n] : c.attributes) p.Write(id), p.Write(n);
      p.Write(static_cast<int32_t>(c.items.size()));
      for (auto [id, n] : c.items) p.Write(id), p.Write(n);
      for (int16_t v = 1; v <= 5; ++v) p.Write(v);
    });
    std::vector<std::string> lines;
    for (const auto& e : log.Entries())
      if (e.message.rfind("GetJieSuanData", 0) == 0 || e.message.find("getNum:") != std::string::npos)
        lines.push_back(e.message);
    EXPECT_EQ(lines, c.lines);
  }
  engine::Destroy(&reader->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(NetEventHandler::HandlerCount(105), 0u);
}
#endif

}  // namespace
}  // namespace bingo
