// The hall's arrival tasks on the current map: the player state it leaves, the handlers it keeps, the
// compensation notice through the pop-up queue, the rank award, the guide stop and the direct rank
// road; and the compensation road against the development hall server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "engine/media/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiDriver.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/ShowMapPoints3.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/DownLoadManager.h"
#include "support/DevServerFixture.h"
#include "support/HallMapWorld.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;

// A window template of that name with nothing in it.
nlohmann::json Window(const std::string& name) {
  return nlohmann::json{{"name", name}, {"transform", {{"rect", nlohmann::json::object()}}}};
}
using testsupport::MapRow;
using testsupport::Regular;

// Copies the written bytes and builds a second packet from them, so that handlers get one made the
// way a received frame is, not the packet that was being written.
std::shared_ptr<Package> Incoming(const Package& pack) {
  std::vector<uint8_t> frame = pack.GetBuffer();
  return std::make_shared<Package>(frame, static_cast<int>(frame.size()));
}

// The body is a single 32-bit number, the new ticket balance, which the hall's handlers read back.
std::shared_ptr<Package> CompensateReply(int32_t ticket) {
  Package reply(PackCommand::SC_UserCompensate_Ret);
  reply.Write(ticket);
  return Incoming(reply);
}

// The body holds one 32-bit number. The tests that use this packet look at the window and at the
// forwarded message, not at the 3.
std::shared_ptr<Package> RankAward() {
  Package award(PackCommand::SC_GetRankAward);
  award.Write(int32_t{3});
  return Incoming(award);
}

class Arrival : public testsupport::HallMapWorld {
 protected:
  // Sets the defaults that the tests rely on: twelve map points, a level 4 player who is past the
  // guide, and the bundles on disk. Nothing of the hall exists yet, so a test changes the player
  // state or the files first and then calls Arrive. The layers and the lobby are made here because
  // tests use the pop-up queue and the handler table before the hall is up.
  void SetUp() override {
    HallMapWorld::SetUp();
    std::vector<MapRow> rows;
    for (int n = 1; n <= 12; ++n) rows.push_back(Regular(n, n, n));
    ASSERT_TRUE(LoadMap(rows));
    Player::level = 4;
    Player::hasOverGuide = true;
    WriteLevelIconBundle({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    WriteMapBundle(1);
    CacheBundles(true, true);
    testsupport::BundleBuilder rank("uirank");
    // Two templates in one bundle let a test put one window up and still tell it from the award
    // that waits behind it.
    rank.AddTemplate("Rankaward", Window("Rankaward"));
    rank.AddTemplate("RankUIDisplay", Window("RankUIDisplay"));
    rank.WriteTo(persistent / "UI/UIRank/uirank.respak");
    MakeLayers();
    MakeLobby();
    // Only these three commands are recorded in heard, so a test that compares Heard() as a whole
    // says nothing about other messages.
    for (auto command : {PackCommand::CC_RefreshUserInfoShowUI, PackCommand::CC_RefreshUserTicketAndItemWithoutRall,
                         PackCommand::CC_PushRankAward})
      Listen(static_cast<int32_t>(command));
  }
  // The hall comes up; its components start in the next frame.
  void Arrive() {
    ASSERT_TRUE(MakeHall());
    engine::Runtime::RunFrames(1);
  }
  // Lists the pop-up entries in queue order. An entry without a prefab name runs a callback
  // instead of loading a window and shows up as "action"; the compensation notice is queued that
  // way.
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (const auto& model : mid->pushPrefabArr) out.push_back(model->prefabName.empty() ? "action" : model->prefabName);
    return out;
  }
  std::vector<int32_t> Heard() const {
    std::vector<int32_t> out;
    for (const auto& pack : heard) out.push_back(pack->mid);
    return out;
  }
  // Handlers of the command by operation name, in their order.
  static std::vector<std::string> HandlersOf(PackCommand command) {
    std::vector<std::string> out;
    auto& table = NetEventHandler::handlerDict();
    // Looks the command up with find, because operator[] would add an empty entry to the table
    // under test.
    auto it = table.find(static_cast<int32_t>(command));
    if (it == table.end()) return out;
    for (const auto& h : it->second) out.push_back(h.key.operation);
    return out;
  }
  // The packet goes in through the lobby's queue, as one from the network would, and is handed to
  // the handlers while frames run. The caller can check the results right after the second frame.
  void Deliver(const std::shared_ptr<Package>& pack) {
    NetLobby::Instance->PushPackage(pack);
    engine::Runtime::RunFrames(2);
  }
};

// The order of handlers matters for the compensation reply, which both the connection and the map
// handle under the same operation name. The connection comes first, so its work on the reply is
// done before the map's handler runs.
TEST_F(Arrival, TheMapHandlesItsMessagesAfterTheConnectionAndLetsGoWhenDestroyed) {
  engine::Runtime::RunFrames(1);  // the connection registers its own first
  Arrive();
  EXPECT_EQ(HandlersOf(PackCommand::SC_UserCompensate_Ret),
            (std::vector<std::string>{"GetUserCompensateRet", "GetUserCompensateRet"}));
  EXPECT_EQ(NetEventHandler::handlerDict()[141].back().key.owner, static_cast<const void*>(map));
  const PackCommand mine[] = {PackCommand::CC_RefreshHallMapPicProgress, PackCommand::SC_GetRankAward,
                              PackCommand::CC_HideGuideToDefult,
                              PackCommand::CC_RefreshMapDownLoadProgressWhenCloseMidCanvasPush};
  for (PackCommand c : mine) {
    const auto& handlers = NetEventHandler::handlerDict()[static_cast<int32_t>(c)];
    // Exactly one handler per command may belong to the map; a double registration would make it
    // answer each message twice.
    EXPECT_EQ(std::count_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.key.owner == map; }), 1)
        << static_cast<int>(c);
  }
  // Keeps the bare address for comparison only. It is not followed once the hall is destroyed.
  const void* owner = map;
  engine::Destroy(hall);
  engine::Runtime::RunFrames(1);
  // Walks the whole table and not just the commands above, so a handler left under any command
  // would show. A leftover would be called with a dead owner.
  for (const auto& [command, handlers] : NetEventHandler::handlerDict())
    for (const auto& h : handlers) EXPECT_NE(h.key.owner, owner) << command << " " << h.key.operation;
  EXPECT_EQ(HandlersOf(PackCommand::SC_UserCompensate_Ret), (std::vector<std::string>{"GetUserCompensateRet"}));
}

TEST_F(Arrival, BackFromTheRoomTheHallResetsTheVisitState) {
  // Each flag is set to the opposite of what the hall should leave behind, so the checks after
  // Arrive can't pass on default values.
  Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  DownLoadManager::isRestartDownload = true;
  Player::IsShowInterstitialAdAfterGame = Player::AdsAfterGameWithPicReward =
      Player::IsAskUserWatchAdsAfterGameWithMuchBingo = true;
  Player::hasGetSettlement = true;
  Player::isFromHallToReady = false;
  GameManager::Instance->userListArr = {{{"name", "Ann"}}};
  // A finished daily challenge waits for this screen.
  testsupport::BundleBuilder daily("uidailyaward");
  daily.AddTemplate("UItop_chcShow", Window("UItop_chcShow"));
  daily.WriteTo(persistent / "UI/UIDailyAward/uidailyaward.respak");
  Player::hasDailyTaskToShow = true;
  Arrive();
  EXPECT_FALSE(DownLoadManager::isRestartDownload);
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtHallScene);
  EXPECT_FALSE(Player::IsShowInterstitialAdAfterGame || Player::AdsAfterGameWithPicReward ||
               Player::IsAskUserWatchAdsAfterGameWithMuchBingo);
  EXPECT_FALSE(Player::hasGetSettlement);
  EXPECT_TRUE(Player::isFromHallToReady);
  EXPECT_TRUE(GameManager::Instance->userListArr.empty());
  EXPECT_FALSE(Player::hasDailyTaskToShow);
  // The stream text after a check is printed only when it fails. The count proves one banner, and
  // the cleared flag above proves that it won't be shown again by the next hall.
  EXPECT_EQ(AchievementCanvasControl::showObjArr.size(), 1u) << "the daily banner drops in";
  // The hall music starts 0.1 s later, looping on channel 0.
  engine::Runtime::RunFor(0.2);
  ASSERT_TRUE(Channel(0)->clip);
  // Looks for a part of the clip's name, so a path or an ending around it does not matter.
  EXPECT_NE(Channel(0)->clip->name.find("Hall_music"), std::string::npos);
  EXPECT_TRUE(Channel(0)->loop);
}

// The window is queued before the hall exists. The hall must not show it in its first frame; with
// no balance to send, nothing has to be waited for, and the queue is started by a short timer
// alone.
TEST_F(Arrival, NoBalanceSendsNothingAndShowsWhatWaitedAfterATenthOfASecond) {
  mid->AddPush(ABName::UIRankList, "UI/UIRank/uirank.respak", "Rankaward", 0, nullptr, nullptr, false, true, 3, true);
  Arrive();
  EXPECT_EQ(Player::ShowTextCompensateNum, 0);
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "");
  engine::Runtime::RunFor(0.1);
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "Rankaward");
}

// Follows one notice from the stored balance to the collect button. Coming from the login is what
// makes the hall show a notice at all; the same reply in a later hall only refreshes the user
// line.
TEST_F(Arrival, TheFirstHallQueuesTheNoticeAndCollectLetsTheQueueGoOn) {
  engine::Prefs::SetInt("compensate", 5);
  Player::isFromLoginToHall = true;
  Player::ticket = 40;
  Player::itemDict = {{4001, 2}, {2001, 1}};
  Arrive();
  EXPECT_EQ(Player::ShowTextCompensateNum, 5) << "140 went out with the balance";
  engine::Runtime::RunFor(0.2);

  // The login gift waits behind a window that is already up when the reply comes.
  mid->AddPush(ABName::UIRankList, "UI/UIRank/uirank.respak", "Rankaward", 0, nullptr, nullptr, false, true, 3, true);
  // Puts the rank window on screen before the reply arrives, so the notice has to queue up and
  // can't open at once.
  mid->ShowPush();
  heard.clear();
  Deliver(CompensateReply(45));
  EXPECT_EQ(Player::ticket, 45);
  EXPECT_FALSE(Player::isFromLoginToHall);
  engine::Runtime::RunFrames(2);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0]->mid, static_cast<int32_t>(PackCommand::CC_RefreshUserTicketAndItemWithoutRall));
  heard[0]->ResetLocalMessage();
  // The refresh carries the values from before the reply: ticket 40, although Player::ticket is
  // already 45, and 3 items, the sum of the counts 2 and 1 in itemDict.
  EXPECT_EQ(heard[0]->ReadInt(), 40);
  EXPECT_EQ(heard[0]->ReadInt(), 3);
  // The window on screen stays at the head of the queue until it is closed, so the notice is the
  // second entry.
  EXPECT_EQ(Queue(), (std::vector<std::string>{"Rankaward", "action"}));
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "Rankaward") << "the notice waits its turn";

  // Closing takes the head entry off and starts the next one, whose callback builds the notice
  // from the built-in template.
  mid->CloseAndShowNext();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "CompensateModel");
  ASSERT_TRUE(map->CompensateModel);
  EXPECT_EQ(map->CompensateModel->Find("NumText")->Get<engine::Text>()->GetText(), "x5");

  heard.clear();
  // The path shows that the notice hangs under the dimmed background, like the windows loaded from
  // bundles. Collecting has to destroy it, close its queue entry and, as nothing else waits, hide
  // the background too.
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas(Clone)/blackBg/CompensateModel(Clone)/CollectButton"));
  engine::Runtime::RunFrames(3);
  EXPECT_FALSE(map->CompensateModel);
  EXPECT_TRUE(mid->pushPrefabArr.empty());
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  // The list was cleared just before the tap, so this one refresh is the button's doing.
  EXPECT_EQ(Heard(), (std::vector<int32_t>{static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI)}));
}

TEST_F(Arrival, ALaterHallRefreshesTheUserLineAfterAFifthOfASecond) {
  engine::Prefs::SetInt("compensate", 5);
  Player::isFromLoginToHall = false;
  Arrive();
  // Lets the arrival's own timers run out, so that what is heard afterwards comes from the reply
  // alone.
  engine::Runtime::RunFor(0.5);
  heard.clear();
  // Pushes the packet directly and runs one frame instead of calling Deliver, so that the frame
  // number taken next is the one in which the reply was handled.
  NetLobby::Instance->PushPackage(CompensateReply(45));
  engine::Runtime::RunFrames(1);
  const int64_t replied = engine::Time::FrameCount();
  engine::Runtime::RunFor(0.5);
  EXPECT_TRUE(mid->pushPrefabArr.empty()) << "no notice";
  ASSERT_EQ(Heard(), (std::vector<int32_t>{static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI)}));
  // 0.2 s at 30 frames a second, and one more frame for the dispatch.
  EXPECT_EQ(heardFrames[0] - replied, 7);
}

// Covers both states of the queue. With nothing on screen the award's window opens without a
// further push; with a window up it must not cover it.
TEST_F(Arrival, ARankAwardOpensAtOnceOnAnEmptyQueueAndWaitsBehindAWindow) {
  Arrive();
  engine::Runtime::RunFor(0.2);
  heard.clear();
  Deliver(RankAward());
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "Rankaward");
  engine::Runtime::RunFrames(2);
  ASSERT_EQ(Heard(), (std::vector<int32_t>{static_cast<int32_t>(PackCommand::CC_PushRankAward)}));
  // The award packet is passed on to the window with its read position back at the start of the
  // body, so the window can read it from the beginning although the map has handled it already.
  EXPECT_EQ(heard[0]->m_iPosition, Package::kBodyStart);
  mid->CloseAndShowNext();
  engine::Runtime::RunFrames(1);
  // The second half needs an empty screen again, or the window left from the first half would hide
  // a mistake.
  ASSERT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "");

  // Behind a window on screen the award waits for its turn.
  mid->AddPush(ABName::UIRankList, "UI/UIRank/uirank.respak", "RankUIDisplay", 0, nullptr, nullptr, false, true, 3, true);
  mid->ShowPush();
  Deliver(RankAward());
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "RankUIDisplay");
  mid->CloseAndShowNext();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "Rankaward");
}

// The guide starts only for a player who has not finished it, so the fixture's default is turned
// back to a beginner at level 1. The stop comes in the middle of the walk-in, when a routine is
// still moving the figure.
TEST_F(Arrival, AGuideStopHaltsTheWalkInWhereItIs) {
  Player::hasOverGuide = false;
  Player::level = 1;
  Player::exp = 0;
  ASSERT_TRUE(guide);
  Arrive();
  // Uncentred, the left edge is near at once: a second batch follows in the arrival frame, and the
  // walk-in still starts only once.
  EXPECT_TRUE(map->isLoadPointOverForLeft);
  engine::Runtime::RunFor(0.2);
  ASSERT_TRUE(guide->blackBg->ActiveSelf());
  EXPECT_EQ(Player::guideProgressArr, (std::vector<std::string>{"1"}));
  ASSERT_TRUE(guide->GetTarget());
  EXPECT_EQ(guide->GetTarget()->Name(), "IconButton");
  engine::Runtime::RunFor(0.5);
  // Takes the start point from its marker and not from the figure, which has moved on by now.
  const engine::Vector3 start = guide->NPCPos0->GetTransform().Position();
  EXPECT_NE(guide->NPCModel->GetTransform().Position(), start) << "walking in";

  // The stop goes out as a message through the lobby, so it takes effect only when frames have
  // run.
  NetLobby::Instance->HideGuideToDefult();
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(guide->blackBg->ActiveSelf());
  EXPECT_EQ(guide->NPCModel->GetTransform().Position(), start);
  // The undisturbed walk-in is finished 3.5 s after the arrival, as the next test shows. By now
  // 3.7 s and more have passed, so a routine that was still alive would have moved the figure or
  // opened the bubble.
  engine::Runtime::RunFor(3);
  EXPECT_EQ(guide->NPCModel->GetTransform().Position(), start) << "no walk-in goes on";
  EXPECT_FALSE(guide->NPCSayKuangImage->ActiveSelf());
}

// The full run without a stop: the figure ends exactly on the second marker, the bubble holds its
// whole text, and only then is the guide ready for the next click.
TEST_F(Arrival, TheWalkInEndsWithTheBubbleTyped) {
  Player::hasOverGuide = false;
  Player::level = 1;
  Player::exp = 0;
  Arrive();
  engine::Runtime::RunFor(3.5);
  EXPECT_EQ(guide->NPCModel->GetTransform().Position(), guide->NPCPos1->GetTransform().Position());
  EXPECT_EQ(guide->SayText->Get<engine::Text>()->GetText(), "Click and play!");
  EXPECT_TRUE(guide->isReadyToClickNext);
  EXPECT_TRUE(guide->NPCSayKuangImage->ActiveSelf());
}

TEST_F(Arrival, AMissingNoticeTemplateClosesItsEntry) {
  Arrive();
  engine::Runtime::RunFor(0.2);
  // The built-in template is gone.
  auto index = nlohmann::json::parse(std::ifstream(builtinFolder / "index.json"));
  auto& assets = index["assets"];
  assets.erase(std::remove_if(assets.begin(), assets.end(), [](const auto& a) { return a["name"] == "CompensateModel"; }),
               assets.end());
  // The temporary stream closes at the end of this statement, so the whole index is on disk before
  // Reload reads it.
  std::ofstream(builtinFolder / "index.json") << index.dump();
  engine::Resources::Reload();
  // A window of a later type waits behind the notice's entry.
  mid->AddPush(ABName::UIRankList, "UI/UIRank/uirank.respak", "RankUIDisplay", 0, nullptr, nullptr, false, true, 4, true);
  Player::isFromLoginToHall = true;
  Deliver(CompensateReply(10));
  // The notice's entry comes first, finds no template and has to close itself. If it stayed at the
  // head, the window behind it would never get its turn.
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(log.Contains("no built-in template \"CompensateModel\""));
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "RankUIDisplay") << "the queue went on";
}

// AddPrefab shows the award without the queue. It raises the dimmed background before the bundle
// is loaded, so it also has to lower it again when the load fails.
TEST_F(Arrival, TheDirectRankRoadHidesTheBackgroundWhenTheWindowCannotCome) {
  Arrive();
  engine::Runtime::RunFor(0.2);
  map->StartRoutine(map->AddPrefab(RankAward()));
  EXPECT_TRUE(mid->blackBg->ActiveSelf()) << "the background comes first";
  // Loading takes a number of frames that the test does not fix. It waits for the first child
  // under the background, but for 60 frames at most, so a failed load ends in a failed check and
  // not in a hang.
  for (int i = 0; i < 60 && mid->blackBg->ChildCount() == 0; ++i) engine::Runtime::RunFrames(1);
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "Rankaward");
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(Heard(), (std::vector<int32_t>{static_cast<int32_t>(PackCommand::CC_PushRankAward)}));
  EXPECT_TRUE(ABManager::DicContainsAB(ABName::UIRankList));

  mid->CloseAndShowNext();
  // Forgets the loaded bundle and then deletes its file. With only one of the two steps the window
  // could still come, from memory or from disk.
  ABManager::ResetForTests();
  std::filesystem::remove(persistent / "UI/UIRank/uirank.respak");
  map->StartRoutine(map->AddPrefab(RankAward()));
  EXPECT_TRUE(mid->blackBg->ActiveSelf());
  engine::Runtime::RunFrames(30);
  EXPECT_FALSE(mid->blackBg->ActiveSelf()) << "no empty dimmed screen";
  // The log must name the file, since the player sees only that the background went away again.
  EXPECT_TRUE(log.Contains("uirank.respak"));
}

// The queue belongs to the middle canvas and outlives the hall, so an entry made by the map can
// come up when the map no longer exists.
TEST_F(Arrival, ANoticeWhoseHallIsGoneClosesItsEntry) {
  Player::isFromLoginToHall = true;
  Arrive();
  engine::Runtime::RunFor(0.2);
  // A window is up when the reply comes: the notice waits behind it.
  mid->AddPush(ABName::UIRankList, "UI/UIRank/uirank.respak", "RankUIDisplay", 0, nullptr, nullptr, false, true, 3, true);
  mid->AddPush(ABName::UIRankList, "UI/UIRank/uirank.respak", "Rankaward", 0, nullptr, nullptr, false, true, 4, true);
  mid->ShowPush();
  Deliver(CompensateReply(20));
  // The notice came last but stands between the others: it goes behind the window of type 3 and
  // ahead of the one of type 4.
  ASSERT_EQ(Queue(), (std::vector<std::string>{"RankUIDisplay", "action", "Rankaward"}));
  // The player leaves the hall before the notice's turn.
  engine::Destroy(hall);
  engine::Runtime::RunFrames(1);
  mid->CloseAndShowNext();
  engine::Runtime::RunFrames(1);
  // The entry notices that its map is gone, logs it and closes itself without touching the dead
  // object, which lets the last window open.
  EXPECT_TRUE(log.Contains("the hall map is gone"));
  EXPECT_EQ(testsupport::HallUiWorld::WindowsOnScreen(*mid), "Rankaward") << "the queue went on";
}

// The hall against the development hall server: a guest logs in and comes to the hall.
class ArrivalOnServer : public Arrival {
 protected:
  // The client leaves before the server stops, and the base comes last because it takes down the
  // world that both were used in. The check covers a test that ended before there was a lobby.
  void TearDown() override {
    if (NetLobby::Instance) NetLobby::Instance->Destory();
    server.reset();
    Arrival::TearDown();
  }
  // Returns when the login reply has been handled. A failed assertion leaves only this method, so
  // a caller goes on after it. The waits pump frames in real time, because the answers come over a
  // real connection.
  void LogIn() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    // The connection registers its handlers in its first frame, and this has to happen before the
    // server can answer.
    engine::Runtime::RunFrames(1);
    NetLobby::Instance->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([] { return NetLobby::hallNetHasOpen; }));
    bool loggedIn = false;
    PackageEventHandler mark{HandlerKey{this, "loggedIn"}, [&loggedIn](const auto&) { loggedIn = true; }};
    NetEventHandler::AddNetEvent(PackCommand::SC_Login_Ret, mark);
    NetLobby::Instance->SendPacket(testsupport::GuestLogin("hall-map-guest"));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return loggedIn; }));
    // Removes the marker handler here because it writes to a flag that ends with this method; a
    // later login reply would write to dead storage.
    NetEventHandler::RomoveNetEvent(PackCommand::SC_Login_Ret, mark);
  }
  std::unique_ptr<devserver::HallServer> server;
};

TEST_F(ArrivalOnServer, TheStoredBalanceGoesToTheServerAndItsReplyBringsTheNotice) {
  LogIn();
  const int32_t before = Player::ticket;
  engine::Prefs::SetInt("compensate", 5);
  Player::isFromLoginToHall = true;
  Arrive();
  // The wait covers the whole round trip: the hall sends the balance, the server replies, and the
  // notice opens from the queue.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return map && map->CompensateModel; }));
  EXPECT_EQ(server->CountReceived(static_cast<int32_t>(PackCommand::CS_UserCompensate)), 1u);
  // The server pays back only purchases it recorded as unsettled, none for a new guest; the reply's
  // balance is the connection's to store.
  EXPECT_EQ(Player::ticket, before);
  // The stored balance is used up, so another arrival would have nothing to send. The default -1
  // tells a stored 0 from a missing entry.
  EXPECT_EQ(engine::Prefs::GetInt("compensate", -1), 0);
  // The ticket balance did not change, so the 5 can only come from the amount that was stored and
  // sent, not from a difference of balances.
  EXPECT_EQ(map->CompensateModel->Find("NumText")->Get<engine::Text>()->GetText(), "x5");
}

// The same award as in the queue tests, but sent as a frame by the server, so the connection, the
// frame decoding and the dispatch are part of the path.
TEST_F(ArrivalOnServer, ARankAwardFromTheServerOpensUnderTheDimmedBackground) {
  LogIn();
  Arrive();
  engine::Runtime::RunFor(0.2);
  Package award(PackCommand::SC_GetRankAward);
  award.Write(int32_t{4});
  ASSERT_TRUE(server->SendFrame(0, award));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return testsupport::HallUiWorld::WindowsOnScreen(*mid) == "Rankaward"; }));
  EXPECT_FLOAT_EQ(mid->blackBg->Get<engine::Image>()->GetColor().a, MidCanvasControl::kDimAlpha);
}

TEST_F(ArrivalOnServer, APictureReplyDrawsTheBadgesOfTheOpenPoints) {
  LogIn();
  Player::level = 3;
  Arrive();
  engine::Runtime::RunFrames(2);
  ASSERT_TRUE(Point(1) && Point(3) && Point(5));
  // The body is a count followed by that many entries of a 16-bit id, an 8-bit number of pieces,
  // and two more fields, 8 and 16 bits wide, left at 0. The types are spelled out because Write
  // picks the width from them.
  Package puzzle(PackCommand::SC_Puzzle_Ret);
  puzzle.Write(int32_t{3});
  for (auto [id, count] : {std::pair<int16_t, uint8_t>{1, 3}, {3, 12}, {5, 2}}) {
    puzzle.Write(id);
    puzzle.Write(count);
    puzzle.Write(uint8_t{0});
    puzzle.Write(int16_t{0});
  }
  ASSERT_TRUE(server->SendFrame(0, puzzle));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return Point(1)->RightTopProgressModel->ActiveSelf(); }));
  // Point 1 owns 3 of 12 pieces and shows the count. Point 3 owns all 12, so the finished mark
  // takes the badge's place. Point 5 also has pieces in the reply, but at level 3 it stays without
  // a badge.
  EXPECT_EQ(Point(1)->RightTopProgressText->GetText(), "3/12");
  EXPECT_FALSE(Point(3)->RightTopProgressModel->ActiveSelf());
  EXPECT_TRUE(Point(3)->finishProgressObj->ActiveSelf()) << "every piece owned";
  EXPECT_FALSE(Point(5)->RightTopProgressModel->ActiveSelf()) << "locked at 5";
}

}  // namespace
