// The scripts' view of the hall widgets: their fields and public operations on the shared script
// environment.
#include <gtest/gtest.h>

#include "config/csvBigMapModel.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallComingClickControl.h"
#include "hall_ui/HallGamePointClickColorControl.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/HallShowTopPic.h"
#include "hall_ui/HallUiTypes.h"
#include "hall_ui/SetMidRightProgress.h"
#include "network/Player.h"
#include "sdk/SdkScript.h"
#include "support/ScriptFixture.h"

namespace bingo {
namespace {

// Lets Lua find hall widgets by object name, call their operations and set their fields, then
// checks the C++ side. A widget is reached with SceneObject.Find followed by Get with its class
// name, so both names in the script must match what the test created. TearDown clears the static
// map rows and player data as well as the scene.
class HallWidgetsBindings : public testsupport::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    ResetHallUiForTests();
    RegisterHallUi();
  }
  void TearDown() override {
    // Runs first, so the widgets are gone before the rows and player data they read are cleared.
    engine::Runtime::Reset();
    csvBigMapModel::dict.Clear();
    Player::ResetForTests();
    ResetHallUiForTests();
    ScriptWorld::TearDown();
  }
};

TEST_F(HallWidgetsBindings, ScriptsDriveTheCounterTheAnalyticsTheTintAndSetTheKeepersPoints) {
  auto* bar = engine::SceneObject::Create("TopPic", nullptr, true);
  auto* counter = bar->Add<HallShowTopPic>();
  counter->NumText = engine::SceneObject::Create("NumText", bar, true)->Add<engine::Text>();
  auto row = std::make_shared<BigMapModel>();
  row->Id = 2;
  // A picture of 2 x 2 has 4 pieces and the player holds 3. In the ready scene the counter shows
  // the current level's pieces against the total, hence "3/4".
  row->RowsAndColumns = {2, 2};
  csvBigMapModel::dict.Set(2, row);
  Player::gameId = 2;
  Player::pictureCountDict[2] = 3;
  Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;

  auto* holder = engine::SceneObject::Create("Coming", nullptr, true);
  holder->Add<HallComingClickControl>();
  auto* icon = engine::SceneObject::Create("Icon", nullptr, true);
  icon->Add<engine::Image>();
  auto* tint = icon->Add<HallGamePointClickColorControl>();
  tint->iconBtn = icon->Add<engine::Button>();
  engine::SceneObject::Create("Point1", nullptr, true);
  engine::SceneObject::Create("Point2", nullptr, true);
  auto* keeper = engine::SceneObject::Create("Keeper", nullptr, true)->Add<SetMidRightProgress>();

  auto r = Run(R"(
    SceneObject.Find("TopPic"):Get("HallShowTopPic"):ShowNumStr()
    SceneObject.Find("Coming"):Get("HallComingClickControl"):RightMidBtnClick()
    SceneObject.Find("Icon"):Get("HallGamePointClickColorControl"):OnPointerDown()
    local keeper = SceneObject.Find("Keeper"):Get("SetMidRightProgress")
    keeper.gamePoint1 = SceneObject.Find("Point1")
    keeper.gamePoint2 = SceneObject.Find("Point2")
    keeper:RefreshDownLoadProgressProgress()
  )");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(counter->NumText->GetText(), "3/4");
  bool sent = false;
  for (const std::string& line : sdk::CallRecord::Lines())
    sent |= line.find("ComingSoonGame-Click") != std::string::npos;
  EXPECT_TRUE(sent);
  // The tint is a short fade and not an instant change, so time has to pass before the final grey
  // of 200/255 is compared.
  engine::Runtime::RunFor(0.2);
  EXPECT_FLOAT_EQ(icon->Get<engine::Image>()->GetColor().r, 200.0f / 255.0f);
  // The points were assigned from the script, so this shows that a scene object set on the Lua
  // side lands in the C++ field and can be used there.
  ASSERT_TRUE(keeper->gamePoint1);
  EXPECT_EQ(keeper->gamePoint1->Name(), "Point1");
  EXPECT_EQ(keeper->gamePoint2->Name(), "Point2");
}

}  // namespace
}  // namespace bingo
