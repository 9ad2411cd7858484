// The level point: its set-up from the row the map gives it, the event gate, the picture badges, the
// tap and the download queue's callbacks, the edge effect and its own time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/media/Audio.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/ShowMapPoints3.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/HallMapWorld.h"

namespace {

using namespace bingo;
using testsupport::EventRow;
using testsupport::MapRow;
using testsupport::Regular;

// A missing child, image or sprite all end in the same fallback name, so a point without a picture
// can stand in the table like any other case.
std::string SpriteName(const CheckpointClick& p) {
  auto* icon = p.Object().FindChild("IconButton");
  auto* image = icon ? icon->Get<engine::Image>() : nullptr;
  return image && image->GetSprite() ? image->GetSprite()->name : "";
}

engine::Vector2 Size(const engine::SceneObject& o) { return o.GetTransform().Size(); }

// The marker for a missing text differs from a blank one, so a test can tell an absent object from
// an empty label.
std::string TextOf(const engine::SceneObject* o) {
  auto* t = o ? o->Get<engine::Text>() : nullptr;
  return t ? t->GetText() : "<none>";
}

// Counts since the last ClearPlayLog, so a test that compares exact numbers has to clear the log
// first.
int Clicks() {
  int n = 0;
  for (const auto& play : engine::Audio::PlayLog())
    if (play.clip.find("Click_effect") != std::string::npos) ++n;
  return n;
}

// MakeMap is called by the tests and not from a SetUp, because one test needs a table of its own
// without progress entries or server addresses.
class LevelPoint : public testsupport::HallMapWorld {
 protected:
  // Level 5 on a table with an open row, rows locked at 7 and at 999, a slot with an event point whose
  // progress is 99 and one whose progress is 100, a holiday row and a row of another map kind.
  void MakeMap() {
    // The arguments are id, slot and unlock level, and the flag marks a slot that carries an event
    // point. At level 5 the rows with 7 and 999 are locked and those with 1 are open.
    std::vector<MapRow> rows = {Regular(1, 1, 1), Regular(2, 2, 7), Regular(3, 3, 999), Regular(4, 4, 1, true),
                                Regular(5, 5, 1, true), Regular(6, 6, 1), Regular(7, 7, 1)};
    // The server types pick different address rows; type 2 finds none, which leaves point 3 with
    // no host and port 0.
    rows[0].serverType = 1;
    rows[1].serverType = 0;
    rows[2].serverType = 2;
    rows[5].mapType = 2;
    rows[6].mapType = 3;
    rows[3].name = "Slot Four";
    rows.push_back(EventRow(100, 4));
    rows.push_back(EventRow(101, 5));
    // Index 7 is row 100, the first one pushed after the seven regular rows, so this line must
    // follow the push. The name returns in the message for a closed event point.
    rows[7].name = "Party";
    ASSERT_TRUE(LoadMap(rows));
    LoadIpTable();
    Player::level = 5;
    Player::hasOverGuide = true;
    // The keys are the slots' ids 4 and 5, not the event rows' ids 100 and 101. A value of 99
    // keeps row 100 closed and 100 opens row 101, so the pair sits on both sides of the limit.
    Player::gameId_HalloweenProgressDic = {{4, 99}, {5, 100}};
    // Row 7 has no icons: its point keeps the template's picture.
    WriteLevelIconBundle({1, 2, 3, 4, 5, 6, 7, 100, 101}, {7});
    WriteMapBundle(1);
    // Writing and caching come before MakeHall so that the points are placed within the first
    // frames, with no wait for file reads.
    CacheBundles(true, true);
    MakeLayers();
    ASSERT_TRUE(MakeHall());
    MakeLobby();
    engine::Runtime::RunFrames(2);
    // Row 7 lies in the second window to the right.
    SetContentX(1310 - Content()->GetTransform().Size().x);
    engine::Runtime::RunFrames(2);
  }
};

TEST_F(LevelPoint, SetUpFollowsTheRow) {
  MakeMap();
  struct Case {
    int id;
    bool lockShown;
    std::string unlockText;
    bool pointNumShown;
    std::string sprite;
    engine::Vector2 tapArea;
    std::string host;
    int port;
    std::string dump;
  };
  // Point 2 needs level 7, so it shows its lock and the number. Point 3 has 999, which counts as
  // coming soon: the lock is hidden, although its text is still filled in. Both lose their number
  // badge and use the "_icon_1" picture. A closed event point also uses "_icon_1" but keeps its
  // number and shows no lock. The tap area is smaller for a slot with an event point and differs
  // again for the holiday row and for event points.
  const Case cases[] = {
      {1, false, "", true, "1_icon_0", {210, 370}, "10.0.0.1", 7001, "point 1"},
      {2, true, "7", false, "2_icon_1", {210, 370}, "10.0.0.2", 7002, "point 2 locked"},
      {3, false, "999", false, "3_icon_1", {210, 370}, "", 0, "point 3 locked soon"},
      {4, false, "", true, "4_icon_0", {190, 190}, "10.0.0.1", 7001, "point 4"},
      {6, false, "", true, "6_icon_0", {230, 210}, "10.0.0.1", 7001, "point 6"},
      {7, false, "", true, "", {210, 370}, "10.0.0.1", 7001, "point 7"},
      {100, false, "", true, "100_icon_1", {129, 128}, "10.0.0.1", 7001, "point 100 closed"},
      {101, false, "", true, "101_icon_0", {129, 128}, "10.0.0.1", 7001, "point 101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CheckpointClick* p = Point(c.id);
    ASSERT_TRUE(p);
    engine::SceneObject& o = p->Object();
    EXPECT_EQ(o.FindChild("LockImage")->ActiveSelf(), c.lockShown);
    EXPECT_EQ(TextOf(o.Find("LockImage/UnlockLevelText")), c.unlockText);
    EXPECT_EQ(o.FindChild("PointNumImage")->ActiveSelf(), c.pointNumShown);
    EXPECT_EQ(SpriteName(*p), c.sprite);
    EXPECT_EQ(Size(p->clickBtn->Object()), c.tapArea);
    EXPECT_EQ(p->gameHost, c.host);
    EXPECT_EQ(p->gamePort, c.port);
    EXPECT_EQ(p->Describe(), c.dump);
    EXPECT_EQ(p->SceneName, "Game" + std::to_string(c.id));
    EXPECT_EQ(p->SceneAssetName, "game" + std::to_string(c.id) + "scene.respak");
    EXPECT_EQ(p->RootAssetName, "Game" + std::to_string(c.id) + "Scene");
  }
  // The missing icon was named in the log; the event gate added no progress entries of its own.
  EXPECT_TRUE(log.Contains("no sprite \"7_icon_0\""));
  // These two checks complete the picture of the locked points: the coming-soon image belongs to
  // 999 alone, not to an ordinary unlock level.
  EXPECT_EQ(Point(3)->comingSoonImg->ActiveSelf(), true);
  EXPECT_EQ(Point(2)->comingSoonImg->ActiveSelf(), false);
}

TEST_F(LevelPoint, APictureReplyOpensTheEventPoint) {
  MakeMap();
  CheckpointClick* party = Point(100);
  ASSERT_TRUE(party);
  EXPECT_FALSE(party->halloweenProgressAllowJoinGame);
  // Changing the number does not open the point by itself; the package makes it look again.
  // Starting from 99, the step to 100 is the smallest that opens it.
  Player::gameId_HalloweenProgressDic[4] = 100;
  NetLobby::Instance->PushPackage(std::make_shared<Package>(PackCommand::CC_RefreshHallMapPicProgress));
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(party->halloweenProgressAllowJoinGame);
  EXPECT_EQ(SpriteName(*party), "100_icon_0");
  EXPECT_EQ(party->Describe(), "point 100");
}

TEST_F(LevelPoint, AnEventRowWithoutProgressGetsAnEntryOfZeroAndStaysClosed) {
  ASSERT_TRUE(LoadMap({Regular(1, 1, 1, true), EventRow(100, 1)}));
  Player::level = 5;
  Player::hasOverGuide = true;
  WriteLevelIconBundle({1, 100});
  WriteMapBundle(1);
  CacheBundles(true, true);
  MakeLayers();
  ASSERT_TRUE(MakeHall());
  engine::Runtime::RunFrames(2);
  ASSERT_TRUE(Point(100));
  // The entry is made under the slot's id 1, and its 0 is below 100, so the gate stays shut.
  EXPECT_EQ(Player::gameId_HalloweenProgressDic.at(1), 0);
  EXPECT_EQ(Point(100)->Describe(), "point 100 closed");
  // Without a server-address row the address stays unset.
  EXPECT_EQ(Point(1)->gameHost, "");
  EXPECT_EQ(Point(1)->gamePort, 0);
}

// No hall is made here. Each case draws on its own clone of the point template, which keeps the
// badge rules apart from scrolling and placement.
class Badges : public testsupport::HallMapWorld {
 protected:
  void SetUp() override {
    HallMapWorld::SetUp();
    std::vector<MapRow> rows = {Regular(1, 1, 1), Regular(2, 2, 9), Regular(3, 3, 1, true), Regular(5, 5, 1),
                                Regular(6, 6, 1), EventRow(100, 3)};
    rows[3].mapType = 2;
    rows[4].mapType = 3;
    ASSERT_TRUE(LoadMap(rows));
    Player::level = 5;
    Player::hasGetPictrueCountFromServer = true;
    tmpl = engine::Resources::Load<engine::TemplateAsset>("GamePointModel");
    ASSERT_TRUE(tmpl);
  }
  // A copy of the template with every badge shown and reading "?", so that what a draw leaves alone
  // shows.
  CheckpointClick* Copy(int id) {
    // The row and id are filled in by hand because no map hands them to this copy; AddIcon works
    // from them.
    engine::SceneObject* o = engine::Clone(tmpl);
    auto* p = o->Get<CheckpointClick>();
    p->BigMapModel = csvBigMapModel::GetBigMapData(id);
    p->gameId = id;
    for (const auto& obj : {p->RightTopProgressModel, p->RightBottomProgressModel, p->finishProgressObj,
                            p->bottomPicHolidayObj})
      obj->SetActive(true);
    for (const auto& text : {p->RightTopProgressText, p->RightBottomProgressText, p->bottomPicHolidayProgressText})
      text->SetText("?");
    return p;
  }
  std::shared_ptr<engine::TemplateAsset> tmpl;
};

// Since every badge starts shown, a true in the table can mean either shown by the draw or left
// alone, while a false proves that the draw hid it. In the same way "?" means that the text was
// not written.
TEST_F(Badges, EachMapKindDrawsItsOwnBadge) {
  struct Case {
    const char* label;
    int id;
    int owned;
    int progress;  // of slot 3's event, for row 100
    bool counts;
    bool hideAll;
    bool noScale;
    // Right top shown and text, right bottom shown and text, finish mark, holiday badge and text.
    bool rt;
    const char* rtText;
    bool rb;
    const char* rbText;
    bool fin;
    bool hol;
    const char* holText;
  };
  // With 3 of 12 pieces a regular level writes "3/12" at the top right and hides the finish mark;
  // with 12 the mark stays and the counter goes. With 13 neither branch applies, so the counter
  // keeps its "?". An open event point does the same at the bottom right. A holiday row writes its
  // own text up to "12/12". In the "all hidden" case the text is still written, so the hiding
  // comes on top of the normal draw.
  const Case cases[] = {
      {"regular below", 1, 3, 0, true, false, false, true, "3/12", false, "?", false, true, "?"},
      {"regular equal", 1, 12, 0, true, false, false, false, "?", false, "?", true, true, "?"},
      {"regular above", 1, 13, 0, true, false, false, true, "?", false, "?", true, true, "?"},
      {"regular locked", 2, 3, 0, true, false, false, false, "?", false, "?", true, true, "?"},
      {"event below", 100, 3, 100, true, false, false, false, "?", true, "3/12", false, true, "?"},
      {"event equal", 100, 12, 100, true, false, false, false, "?", false, "?", true, true, "?"},
      {"event above", 100, 13, 100, true, false, false, false, "?", true, "?", true, true, "?"},
      {"event closed", 100, 3, 99, true, false, false, false, "?", false, "?", true, true, "?"},
      {"holiday none", 5, 0, 0, true, false, false, false, "?", false, "?", true, true, "0/12"},
      {"holiday equal", 5, 12, 0, true, false, false, false, "?", false, "?", true, true, "12/12"},
      {"holiday above", 5, 13, 0, true, false, false, false, "?", false, "?", true, true, "?"},
      {"other kind", 6, 3, 0, true, false, false, true, "?", true, "?", true, true, "?"},
      {"no piece count", 1, 3, 0, true, false, true, true, "?", true, "?", true, true, "?"},
      {"no counts yet", 1, 3, 0, false, false, false, true, "?", true, "?", true, true, "?"},
      {"all hidden", 1, 3, 0, true, true, false, false, "3/12", false, "?", false, false, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both tables are replaced for every case, so no count or progress is carried over from the
    // one before.
    Player::pictureCountDict = {{c.id, c.owned}};
    Player::gameId_HalloweenProgressDic = {{3, c.progress}};
    Player::hasGetPictrueCountFromServer = c.counts;
    // The piece counts live in a static table, so the case that empties it refills it with 12 for
    // each row at the end of the loop. Otherwise the later cases would draw nothing.
    if (c.noScale) csvBigMapModel::scaleID.Clear();
    CheckpointClick* p = Copy(c.id);
    // Set before AddIcon, because the draw reads it.
    p->HiddenRightTopPictureProgress = c.hideAll;
    p->AddIcon();
    EXPECT_EQ(p->RightTopProgressModel->ActiveSelf(), c.rt);
    EXPECT_EQ(p->RightTopProgressText->GetText(), c.rtText);
    EXPECT_EQ(p->RightBottomProgressModel->ActiveSelf(), c.rb);
    EXPECT_EQ(p->RightBottomProgressText->GetText(), c.rbText);
    EXPECT_EQ(p->finishProgressObj->ActiveSelf(), c.fin);
    EXPECT_EQ(p->bottomPicHolidayObj->ActiveSelf(), c.hol);
    EXPECT_EQ(p->bottomPicHolidayProgressText->GetText(), c.holText);
    if (c.noScale) {
      for (const auto& [id, row] : csvBigMapModel::dict) csvBigMapModel::scaleID.Set(id, 12);
    }
  }
}

// Shared ground for the tap tests: the full map, a player in the hall and a listener for the two
// messages that a tap can send. Requests are counted from the log line of a queue that has no
// manager behind it.
class Tap : public LevelPoint {
 protected:
  void SetUp() override {
    LevelPoint::SetUp();
    MakeMap();
    Listen(static_cast<int32_t>(PackCommand::CC_ShowHallMsg));
    Listen(static_cast<int32_t>(PackCommand::CC_HideGuideToDefult));
    Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
    // Every point well inside the view, at its normal scale; past the bounce's 0.3 s guard.
    SetContentX(0);
    engine::Runtime::RunFor(0.5);
    // Both logs are cleared last, so the counts of sounds and requests begin with the test's own
    // tap.
    engine::Audio::ClearPlayLog();
    log.Clear();
  }
  // Requests the queue logged and ignored: the map's world has no download manager.
  int Requests() const { return log.Count("no download manager, level"); }
};

// Point 2 needs level 7 and the player has 5. The tap is still felt through the sound and the
// bounce, but it must send neither a request nor a message.
TEST_F(Tap, ALockedPointOnlySoundsAndBounces) {
  CheckpointClick* locked = Point(2);
  locked->BtnClick();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_GT(locked->GetTransform().LocalScale().x, 1.0f) << "the bounce grows the point";
  EXPECT_EQ(Requests(), 0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(Tap, AClosedEventPointTellsWhereToPlay) {
  Point(100)->BtnClick();
  engine::Runtime::RunFrames(2);
  // The size is asserted before the first entry is read; exactly one also rules out a second
  // message.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]->msgid, PackCommand::CC_ShowHallMsg);
  heard[0]->ResetLocalMessage();
  // The text joins the name of slot 4 with the name of row 100, both set in MakeMap.
  EXPECT_EQ(heard[0]->ReadString(), "play in Slot Four to unlock Party");
  EXPECT_EQ(Requests(), 0);
}

TEST_F(Tap, TheGuideMaskIsTakenDownFirst) {
  guide->blackBg->SetActive(true);
  Point(1)->BtnClick();
  engine::Runtime::RunFrames(2);
  ASSERT_FALSE(heard.empty());
  // Being first in the list proves the order: the mask is taken down before anything else is sent.
  // The tap then still makes its request.
  EXPECT_EQ(heard[0]->msgid, PackCommand::CC_HideGuideToDefult);
  EXPECT_EQ(Requests(), 1);
}

TEST_F(Tap, AnIgnoredRequestLeavesTheButtonHiddenAndTheHallAsItIs) {
  CheckpointClick* open = Point(1);
  // Shown beforehand so that its disappearance can be put down to the tap. With the request
  // ignored no callback follows, and so nothing brings the button back.
  open->downLoadBtn->Object().SetActive(true);
  open->BtnClick();
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Requests(), 1);
  EXPECT_TRUE(log.Contains("level 1 ignored"));
  EXPECT_FALSE(open->downLoadBtn->Object().ActiveSelf());
  EXPECT_NE(engine::Scenes::CurrentName(), "Ready");
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtHallScene);
  // The retry button is a tap on the point.
  open->downLoadBtnClick();
  EXPECT_EQ(Requests(), 2);
}

TEST_F(Tap, UpToDateInTheHallEntersTheReadyRoomAndKeepsTheQueue) {
  // The queued entry has no bundle; its callback just shows the background. That gives entering
  // the room something to hide while the entry itself stays listed.
  mid->AddPush(ABName::None, "", "", 0, nullptr, [this] { mid->GetBlackBg()->SetActive(true); }, false, true, 3, true);
  mid->ShowPush();
  ASSERT_TRUE(mid->blackBg->ActiveSelf());
  Player::isFromLoginToHall = true;
  CheckpointClick* point = Point(1);
  // The table has no level 12, so the id and asset name are put on point 1 by hand. Its SceneName
  // is left alone, so "Game12" in the player's state must come from the id.
  point->SceneAssetName = "game12scene.respak";
  point->gameId = 12;
  point->EndWithOutDownLoad();
  EXPECT_EQ(Player::gameSceneABLocalPath, "Game/Game12/Game12Scene/game12scene.respak");
  EXPECT_FALSE(Player::isFromLoginToHall);
  EXPECT_EQ(Player::gameId, 12);
  EXPECT_EQ(Player::gameSceneName, "Game12");
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtReadyScene);
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  EXPECT_EQ(mid->pushPrefabArr.size(), 1u) << "the entry waits for the next hall";
  // The player's state changes within the call, but the scene is checked one frame later, when the
  // switch has taken place.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Scenes::CurrentName(), "Ready");
}

TEST_F(Tap, CallbacksOutsideTheHallOrAfterThePointAreIgnored) {
  CheckpointClick* point = Point(1);
  Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  // A marker value: if either callback ran its course outside the hall, it would be overwritten
  // with the level's path.
  Player::gameSceneABLocalPath = "before";
  point->EndWithOutDownLoad();
  point->DownLoadEnd();
  EXPECT_EQ(Player::gameSceneABLocalPath, "before");
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtReadyScene);

  // In the hall, the end of a download records the path and stays.
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  Player::isFromLoginToHall = true;
  // Unlike EndWithOutDownLoad, this callback does not enter the ready room. It stores the path and
  // clears the login flag, and the player stays in the hall.
  point->DownLoadEnd();
  EXPECT_EQ(Player::gameSceneABLocalPath, "Game/Game1/Game1Scene/game1scene.respak");
  EXPECT_FALSE(Player::isFromLoginToHall);
  engine::Runtime::RunFrames(1);
  EXPECT_NE(engine::Scenes::CurrentName(), "Ready");

  // A failure shows the retry button and hides the point's own view.
  point->progressModel->SetActive(true);
  point->DownLoadFail();
  EXPECT_FALSE(point->progressModel->ActiveSelf());
  EXPECT_TRUE(point->downLoadBtn->Object().ActiveSelf());

  // Callbacks that arrive once the point is gone do nothing.
  CheckpointClick::QueueCallbacks callbacks = Point(6)->MakeQueueCallbacks();
  engine::Destroy(&Point(6)->Object());
  engine::Runtime::RunFrames(1);
  Player::gameSceneABLocalPath = "kept";
  callbacks.DownLoadEnd();
  callbacks.DownLoadFail();
  callbacks.EndWithOutDownLoad();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Player::gameSceneABLocalPath, "kept");
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtHallScene);
  EXPECT_NE(engine::Scenes::CurrentName(), "Ready");
}

TEST_F(Tap, TheOwnTimeOutRunsOnlyWhileADownloadIsMarked) {
  CheckpointClick* point = Point(1);
  // Longer than the limit of 60 seconds, so a timer that ran without the mark would show the retry
  // button here.
  engine::Runtime::RunFor(61);
  EXPECT_FALSE(point->downLoadBtn->Object().ActiveSelf()) << "nothing arms it on its own";
  point->isBeganDownload = true;
  // 59 seconds stay inside the limit, and the further 1.1 bring the total to 60.1, just past it.
  engine::Runtime::RunFor(59);
  EXPECT_TRUE(point->isBeganDownload);
  engine::Runtime::RunFor(1.1);
  EXPECT_FALSE(point->isBeganDownload);
  EXPECT_EQ(point->progressText->GetText(), "Time Out");
  EXPECT_TRUE(point->downLoadBtn->Object().ActiveSelf());
  // After the time-out the timer holds exactly 60, with nothing left over from the 60.1 seconds
  // that ran.
  EXPECT_FLOAT_EQ(point->beganDownloadTimer, 60.0f);
}

class EdgeEffect : public LevelPoint {};

// The view is 900 wide, and the scale is the distance to the nearer edge divided by 120, held
// between 0 and 1. At 840 that is 60 / 120 = 0.5. The sink is 120 x (1 - scale) x the point's
// factor: a regular point at 0.5 sinks 120 x 0.5 x 1.2 = 72, and point 4 at 870 has scale 0.25 and
// sinks 120 x 0.75 x 2.0 = 180. The cases at 120 and 780 sit exactly where the effect ends.
TEST_F(EdgeEffect, PointsShrinkAndSinkOverTheLast120Units) {
  MakeMap();
  struct Case {
    int id;
    float c;  // the point's distance from the left edge of the view
    float scale;
    float sink;
  };
  // Regular 1.2, with an event point 2.0, an event point 0.5.
  const Case cases[] = {
      {1, 60, 0.5f, 72},   {4, 60, 0.5f, 120},  {100, 60, 0.5f, 30}, {1, 0, 0, 0},      {1, -40, 0, 0},
      {1, 120, 1, 0},      {1, 450, 1, 0},      {1, 780, 1, 0},      {1, 840, 0.5f, 72}, {4, 870, 0.25f, 180},
      {1, 900, 0, 0},      {1, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.id << " at " << c.c);
    CheckpointClick* p = Point(c.id);
    const float x = p->GetTransform().LocalPosition().x;
    // The content is moved rather than the point: with the point at x inside it, a content
    // position of c - x puts the point at c in the view.
    SetContentX(c.c - x);
    engine::Runtime::RunFrames(1);
    EXPECT_FLOAT_EQ(p->GetTransform().LocalScale().x, c.scale);
    // At scale 0 the height is not compared, so the 0 in the sink column of those cases makes no
    // claim.
    if (c.scale > 0) {
      EXPECT_FLOAT_EQ(p->GetTransform().LocalPosition().y, p->localDefPos.y - c.sink);
    }
  }
  // A point scaled above 1 in the middle of the view is left as it is.
  CheckpointClick* p = Point(1);
  SetContentX(450 - p->GetTransform().LocalPosition().x);
  // A tap's bounce also takes the scale above 1, so overwriting it with 1 here would cut the
  // bounce short. The scale is set after the scroll and before the frame, so the effect gets its
  // chance to change it.
  p->GetTransform().SetLocalScale({1.3f, 1.3f, 1.3f});
  engine::Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(p->GetTransform().LocalScale().x, 1.3f);
}

}  // namespace
