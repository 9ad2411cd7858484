// The shop and VIP buttons over the pop-up queue with the content's windows, the VIP icon after the
// account record's refresh, the sales push over seeded draws, and the recommend windows' two roads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "config/csvMod_Activity.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/LuaCallVelkRecommend.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/ShowBuyPushView.h"
#include "hall_ui/ShowShop.h"
#include "hall_ui/ShowVip.h"
#include "network/GameManagerStatics.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/CheckActiveManager.h"
#include "scripting/ScriptEnv.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;
namespace fs = std::filesystem;

const fs::path kContent = fs::path(BINGO_SOURCE_DIR) / "content";

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// A content bundle source written as a bundle file of the persistent folder.
void WriteContentBundle(const std::string& relative, const fs::path& persistent) {
  // In the content tree the .respak path is a folder with an index.json and its asset files. The
  // same relative path becomes a single bundle file in the persistent folder, where the game looks
  // for it.
  const fs::path source = kContent / "bundles" / relative;
  const auto index = ReadJson(source / "index.json");
  testsupport::BundleBuilder bundle(index["bundle"]);
  for (const auto& asset : index["assets"]) {
    // Templates are copied whole, but sprites carry only their name and size, which is all the
    // tests look at. Other kinds are skipped, so a test that needs one must add it here.
    if (asset["kind"] == "template")
      bundle.AddTemplate(asset["name"], ReadJson(source / std::string(asset["file"])));
    else if (asset["kind"] == "sprite")
      bundle.AddSpriteSize(asset["name"], asset["size"][0], asset["size"][1]);
  }
  bundle.WriteTo(persistent / relative);
}

// Builds a table row with just the fields the push and recommend code is tested on. An absent
// recommend name means the row has no such window, and a gift of 0 means it is no gift pack. One
// path serves both the recommend and the show window.
std::shared_ptr<SystemUIBtnModel> Row(int id, int type, std::optional<std::string> recommend = {},
                                      const std::string& path = "UI/Recommend/recommend.respak", int gift = 0) {
  auto row = std::make_shared<SystemUIBtnModel>();
  row->Id = id;
  row->Type = type;
  row->RecommendPrefabName = std::move(recommend);
  row->RecommendPrefabABLocalPath = path;
  row->ShowPrefabABLocalPath = path;
  row->GiftPackageForActiveSysId = gift;
  return row;
}

class ShopVipPush : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    mid = MakeMidCanvas();
    lobby = MakeLobby();
    hall = MakeCanvas("HallCanvas");
    // Written after the base SetUp, which provides the persistent folder. The shop and VIP windows
    // and the VIP icons are loaded from these three bundles.
    WriteContentBundle("UI/UIShop/uishop.respak", persistent);
    WriteContentBundle("UI/UIVip/uivip.respak", persistent);
    WriteContentBundle("Common/VIP/vip.respak", persistent);
  }
  void TearDown() override {
    // The tables are static and would carry their rows into the next test.
    csvSystemUIBtnModel::dict.Clear();
    csvMod_Activity::dict.Clear();
    HallUiWorld::TearDown();
  }
  // Names in queue order. The window on screen is included, as its entry stays in the queue while
  // it shows.
  std::vector<std::string> Queued() const {
    std::vector<std::string> names;
    for (const auto& m : mid->pushPrefabArr) names.push_back(m->prefabName);
    return names;
  }

  MidCanvasControl* mid = nullptr;
  NetLobby* lobby = nullptr;
  engine::SceneObject* hall = nullptr;
};

TEST_F(ShopVipPush, ShopButtonsOpenOnTheirTabsAndASecondWindowWaits) {
  auto* shopObj = MakeRect("HallShop", hall, {0, 0}, {10, 10});
  // Kept inactive while the buttons are assigned, so the component does not start before its
  // fields are filled.
  shopObj->SetActive(false);
  auto* shop = shopObj->Add<ShowShop>();
  shop->btn1 = MakeButton("ShopBtn1", shopObj, {0, 0}, {50, 50});
  shop->btn2 = MakeButton("ShopBtn2", shopObj, {60, 0}, {50, 50});
  shop->DiscountBtn = MakeButton("DiscountBtn", shopObj, {120, 0}, {50, 50});
  shopObj->SetActive(true);
  engine::Runtime::RunFrames(1);

  shop->btn2->Press();
  // The tab is a shared static that the press sets at once, before the window has loaded.
  EXPECT_EQ(Player::shop_tab, 2);
  EXPECT_TRUE(Player::isOpenShopWithHallTopClick);
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(WindowsOnScreen(*mid), "ShopPrefabUI") << "shown from an idle queue";
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_EQ(mid->pushPrefabArr[0]->abName, ABName::Shop);
  EXPECT_EQ(mid->pushPrefabArr[0]->type, 3);

  shop->DiscountBtn->Press();
  engine::Runtime::RunFrames(3);
  // The press changes the tab even though the first shop window is still on screen.
  EXPECT_EQ(Player::shop_tab, 1);
  // The queue does not drop duplicates: each press adds another entry for the same prefab.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"ShopPrefabUI", "ShopPrefabUI"}));
  EXPECT_EQ(WindowsOnScreen(*mid), "ShopPrefabUI") << "the second waits behind the first";
  shop->btn1->Press();
  EXPECT_EQ(mid->pushPrefabArr.size(), 3u);
}

TEST_F(ShopVipPush, TheVipIconFollowsTheLevelAndStaysWithoutAnIcon) {
  // Set before the object is activated, because the first icon is chosen when the component
  // starts.
  Player::vipLevel = 2;
  auto* image = MakeImage("VipBtn", hall, {0, 0}, {90, 90});
  image->Object().SetActive(false);
  image->Object().Add<engine::Button>();
  auto* vip = image->Object().Add<ShowVip>();
  image->Object().SetActive(true);
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(image->GetSprite());
  EXPECT_EQ(image->GetSprite()->name, "VipUI_2");

  // The order matters. Level 9 has no icon, so the one from level 5 must stay; level 0 then shows
  // that the icon can still change.
  for (auto [level, expected] : std::vector<std::pair<int, std::string>>{{5, "VipUI_5"}, {9, "VipUI_5"}, {0, "VipUI_0"}}) {
    Player::vipLevel = level;
    // Writing the level alone does nothing visible; the account refresh is what makes the button
    // look at it again.
    lobby->RefreshClientUserInfoUI();
    engine::Runtime::RunFrames(2);
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->name, expected) << level;
  }

  image->Object().Get<engine::Button>()->Press();
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(WindowsOnScreen(*mid), "VIP_Prefab_UI");
  EXPECT_EQ(mid->pushPrefabArr[0]->abName, ABName::VipPrefab);

  // The refresh comes after the button is gone. A handler left registered would run on a destroyed
  // object, so getting through these frames is the check.
  engine::Destroy(&vip->Object());
  engine::Runtime::RunFrames(1);
  lobby->RefreshClientUserInfoUI();
  engine::Runtime::RunFrames(2);  // the handler went with the button
}

TEST_F(ShopVipPush, SalesPushOverSeededDraws) {
  // Row 1 is of type 1 and can qualify as a hall entry. Row 6 is of type 2 and cannot, although it
  // has a recommend window.
  csvSystemUIBtnModel::dict.Set(1, Row(1, 1, "UIShopRecommend", "UI/UIShop/uishop.respak"));
  csvSystemUIBtnModel::dict.Set(6, Row(6, 2, "UIHalloweenRecommend"));
  // The draws the push will make for a seed: the first is r, the second the candidate's index.
  auto drawsFor = [](uint64_t seed) {
    // Repeats the push's own first call, so it must keep the same range. It reseeds the shared
    // generator, so each case has to set its seed again.
    engine::Random::SetSeed(seed);
    const int r = engine::Random::Range(1, 101);
    return r;
  };
  uint64_t seed70 = 0, seed71 = 0, seedLow = 0;
  // Looks for seeds whose first draw is exactly 70 and exactly 71, the two sides of the limit. The
  // search starts at 1 because 0 stands for "not found yet".
  for (uint64_t s = 1; s < 100000 && (!seed70 || !seed71 || !seedLow); ++s) {
    const int r = drawsFor(s);
    if (r == 70 && !seed70) seed70 = s;
    if (r == 71 && !seed71) seed71 = s;
    if (r <= 70 && !seedLow) seedLow = s;
  }
  ASSERT_TRUE(seed70 && seed71 && seedLow);

  struct Case {
    const char* name;
    bool fromLogin;
    int ticket;
    int items;
    uint64_t seed;
    std::vector<int32_t> consume;
    int mall;
    std::vector<int32_t> entries;
    std::vector<std::string> expected;  // queued, or empty
    int expectedTab;                    // 0: not looked at
  };
  // Each case changes one condition. The push is held back only when tickets are over 300 and
  // items over 20: 301 and 21 stop it, 301 and 20 do not. The refused cases use the seed for 70
  // where they can, so the draw is not what stops them. With no other candidates, the second draw
  // can only land on the offer.
  const std::vector<Case> cases = {
      {"from the login", true, 0, 0, seed70, {}, 0, {}, {}, 0},
      {"301 tickets and 21 items", false, 301, 21, seed70, {}, 0, {}, {}, 0},
      {"301 tickets and 20 items", false, 301, 20, seed70, {}, 0, {}, {"ShopOfferUI"}, 0},
      {"a draw of 70", false, 0, 0, seed70, {}, 0, {}, {"ShopOfferUI"}, 0},
      {"a draw of 71", false, 0, 0, seed71, {}, 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The push reads global state, so every case sets all of it again.
    mid->pushPrefabArr.clear();
    Player::isFromLoginToHall = c.fromLogin;
    Player::ticket = c.ticket;
    Player::itemDict.clear();
    if (c.items) Player::itemDict[2001] = c.items;
    GameManagerStatics::consumeArr = c.consume;
    GameManagerStatics::isDiscountMallOpen = c.mall;
    GameManagerStatics::hallEntryIdArr = c.entries;
    // Seeded last, so that the first number drawn belongs to the push. Nothing that draws may be
    // put between this line and the frame below.
    engine::Random::SetSeed(c.seed);
    // Here the push runs through the component's own start in the next frame, not by a direct
    // call.
    auto* push = MakeRect("BuyPush", hall, {0, 0}, {1, 1})->Add<ShowBuyPushView>();
    engine::Runtime::RunFrames(1);
    EXPECT_EQ(Queued(), c.expected);
    EXPECT_EQ(WindowsOnScreen(*mid), "") << "the push never shows the queue";
    engine::Destroy(&push->Object());
    engine::Runtime::RunFrames(1);
  }

  // The candidates by what the account record holds: every seed's choice must be one of them.
  Player::isFromLoginToHall = false;
  Player::ticket = 0;
  Player::itemDict.clear();
  // Here allowed is the full set of outcomes that must turn up, with "" for a push that queues
  // nothing.
  struct Pick {
    const char* name;
    std::vector<int32_t> consume;
    int mall;
    int ticket;
    std::vector<int32_t> entries;
    std::set<std::string> allowed;
    int tab;
  };
  // An open mall adds the shop, on tab 1 up to 300 tickets and on tab 2 from 301. A filled consume
  // list brings in the hall entries: of 99, 6 and 1, the first has no row, the second is of type
  // 2, and the third gives UIShopRecommend. Without the 1, that candidate queues nothing.
  const std::vector<Pick> picks = {
      {"only the offer", {}, 0, 0, {}, {"ShopOfferUI"}, 0},
      {"mall open at 300 tickets", {}, 1, 300, {}, {"ShopOfferUI", "ShopPrefabUI"}, 1},
      {"mall open at 301 tickets", {}, 1, 301, {}, {"ShopOfferUI", "ShopPrefabUI"}, 2},
      {"a qualifying hall entry", {5}, 0, 0, {99, 6, 1}, {"ShopOfferUI", "UIShopRecommend"}, 0},
      {"no qualifying hall entry", {5}, 0, 0, {99, 6}, {"ShopOfferUI", ""}, 0},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.name);
    std::set<std::string> seen;
    for (uint64_t s = 1; s <= 60; ++s) {
      mid->pushPrefabArr.clear();
      // Reset for each seed, so a tab left by an earlier round cannot satisfy the check below.
      Player::shop_tab = 0;
      Player::ticket = p.ticket;
      GameManagerStatics::consumeArr = p.consume;
      GameManagerStatics::isDiscountMallOpen = p.mall;
      GameManagerStatics::hallEntryIdArr = p.entries;
      engine::Random::SetSeed(s);
      // A draw above 70 queues nothing and would add a false "" to the set, so those seeds are
      // left out. The peek uses up a number, hence the second seeding before the push.
      if (engine::Random::Range(1, 101) > 70) continue;
      engine::Random::SetSeed(s);
      ShowBuyPushView push;
      push.HandlePush();
      ASSERT_LE(mid->pushPrefabArr.size(), 1u);
      const std::string got = mid->pushPrefabArr.empty() ? "" : mid->pushPrefabArr[0]->prefabName;
      seen.insert(got);
      if (got == "ShopPrefabUI") {
        EXPECT_EQ(Player::shop_tab, p.tab);
      }
    }
    // Equality checks both ways: no other window is ever chosen, and each allowed one is reached
    // within the 60 seeds.
    EXPECT_EQ(seen, p.allowed);
  }
}

TEST_F(ShopVipPush, RecommendWindowsByTheirRow) {
  engine::Runtime::RunFrames(2);
  ASSERT_TRUE(CheckActiveManager::Instance);
  // Ties system id 6 to an activity, which is what makes row 6 an activity row below. Row 8 has no
  // such entry and takes the same road through its gift number 7.
  auto activity = std::make_shared<ActivityModel>();
  activity->Id = 1;
  activity->sysId = 6;
  csvMod_Activity::dict.Set(1, activity);

  // Absent rows and rows without a recommend window change nothing.
  LuaCallVelk::AddRecommendModel(nullptr);
  LuaCallVelk::AddRecommendModel(Row(3, 1));
  // Id 6 belongs to an activity, so this also shows that an empty name stops the call before it
  // reaches the updater.
  LuaCallVelk::AddRecommendModel(Row(6, 2, ""));
  EXPECT_TRUE(mid->pushPrefabArr.empty());
  EXPECT_FALSE(CheckActiveManager::DownLoadEndWithSysId);

  // A plain row is queued with the window's own bundle name.
  LuaCallVelk::AddRecommendModel(Row(1, 1, "UIShopRecommend", "UI/UIShop/uishop.respak"));
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  // A reference into the queue's first entry. It must not be read after the loop below clears the
  // queue.
  const auto& pushed = *mid->pushPrefabArr[0];
  EXPECT_EQ(pushed.abName, ABName::Shop);
  EXPECT_EQ(pushed.localPath, "UI/UIShop/uishop.respak");
  EXPECT_EQ(pushed.prefabName, "UIShopRecommend");
  EXPECT_FALSE(pushed.pack);
  EXPECT_FALSE(pushed.doLocalPush);
  EXPECT_TRUE(pushed.showBlackBgAlph);
  EXPECT_EQ(pushed.type, 3);
  EXPECT_TRUE(pushed.clearBgBeforeShow);
  EXPECT_EQ(WindowsOnScreen(*mid), "") << "queued, not shown";

  // An activity row and a gift pack go to the updater with the recommend flag and the two callbacks.
  for (auto row : {Row(6, 2, "UIHalloweenRecommend", "Activity/Activity6/activity6.respak"),
                   Row(8, 2, "UIPiggyRecommend", "Activity/Activity7/activity7.respak", 7)}) {
    SCOPED_TRACE(row->Id);
    csvSystemUIBtnModel::dict.Set(row->Id, row);
    // Put on another value in each round, so that the state found afterwards was set by this call
    // and not left from the round before.
    CheckActiveManager::checkPointType = CheckPointType::GetAssetFromLocal;
    mid->pushPrefabArr.clear();
    LuaCallVelk::AddRecommendModel(row);
    EXPECT_TRUE(mid->pushPrefabArr.empty()) << "the updater queues it once the pack is checked";
    EXPECT_EQ(CheckActiveManager::checkPointType, CheckPointType::CompareVersionCodeFromServer);
    ASSERT_TRUE(CheckActiveManager::DownLoadEndWithSysId);
    // target() gives null unless the function holds exactly this pointer type, so wrapping the
    // callback in a lambda would fail here even if it did the same work.
    auto* target = CheckActiveManager::DownLoadEndWithSysId.target<void (*)(int32_t)>();
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, &LuaCallVelk::DownLoadEndWithSysId);
    ASSERT_TRUE(CheckActiveManager::DownLoadFail);
    // Stops the check just started and resets the updater, so the first row's work does not run on
    // into the second round.
    CheckActiveManager::Instance->StopAllCoroutine();
    CheckActiveManager::Instance->BackToDefalutPos();
  }
}

TEST_F(ShopVipPush, TheHallSessionsHookAndTheScriptsReachTheRecommendWindows) {
  RegisterHallUi();  // fills the hook as start-up does
  // Goes through the hook and not LuaCallVelk directly, so the queued entry proves that the
  // registration connected the two.
  UiHooks::AddRecommendModel(Row(1, 1, "UIShopRecommend", "UI/UIShop/uishop.respak"));
  EXPECT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_FALSE(log.Contains("nothing registered"));

  // The script fetches its row by id, so the table has to hold it; the call above passed its row
  // directly.
  csvSystemUIBtnModel::dict.Set(1, Row(1, 1, "UIShopRecommend", "UI/UIShop/uishop.respak"));
  auto& env = ScriptEnv::Shared();
  auto run = env.DoString(
      "LuaCallVelk.AddRecommendModel(csvSystemUIBtnModel.GetItemData(1))\n"
      "LuaCallVelk.DownLoadEndWithSysId(1)\n"
      "LuaCallVelk.DownLoadFail()\n",
      "t", "t");
  ASSERT_TRUE(run.ok) << run.error;
  // One entry came from the hook and one from the script's first call. The two download callbacks
  // must be callable from Lua but add nothing to the queue here.
  EXPECT_EQ(mid->pushPrefabArr.size(), 2u);
}

}  // namespace
