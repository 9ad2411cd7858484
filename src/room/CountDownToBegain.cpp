/*
 * Runs the ready room between rounds: it takes in the server's room messages, shows the countdown
 * or join texts, and moves the player into the game scene. The message handlers copy package data
 * into GameManager and Player, and InitUI then picks the texts from that shared state. On arrival
 * the room queues its pop-up windows with MidCanvasControl; a window shown here must end in
 * CloseAndShowNext, or the queue waits behind it. hasPushScene marks that a scene switch has
 * begun, and sceneAB holds the loaded scene bundle until UnloadSceneAB closes it. Handlers added
 * in OnStart are removed in OnDestroy.
 */
#include "room/CountDownToBegain.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/csvBigMapModel.h"
#include "config/csvLevelModel.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"
#include "resources/DownLoadManager.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

// Seconds of a running round in which it can still be joined: the first ten balls.
constexpr int32_t kJoinBalls = 10;

// OnStart and OnDestroy both build their handler through this helper, so the removal names the
// same owner, label and method as the registration. Change them in one place or the two stop
// matching.
PackageEventHandler StartGameHandler(CountDownToBegain* clock) {
  return PackageEventHandler::Of(clock, "StartGame", &CountDownToBegain::StartGame);
}
PackageEventHandler PlayInfoHandler(CountDownToBegain* clock) {
  return PackageEventHandler::Of(clock, "GetPlayInfo", &CountDownToBegain::GetPlayInfo);
}

DateTime Now() { return DateTime{engine::Clock::Ticks()}; }

// Fetches the root object and logs an error with the caller's name when there is none. Callers
// return on null before they read the package or touch any state.
GameManager* Root(const char* caller) {
  GameManager* root = GameManager::Instance.Get();
  if (!root) engine::Log::Error(std::string("CountDownToBegain.") + caller + ": no root object");
  return root;
}

// Skips a text reference that is unset, so a room layout without one of the labels still works.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Posts a package without a body into the client's own queue through the hall connection. With no
// connection the command is dropped with a warning; it is not kept for later.
void PushLocal(PackCommand command) {
  if (NetLobby* lobby = NetLobby::Instance.Get()) {
    lobby->PushPackage(std::make_shared<Package>(command));
    return;
  }
  engine::Log::Warning("CountDownToBegain: no hall connection, local " + PackCommandText(command) + " not posted");
}

// Asks for the bar to be redrawn from the player's current balances. RefreshTicketAndItems, in
// contrast, shows figures the caller passes in, which is how old balances can be displayed before
// the current ones.
void RefreshUserInfo() {
  if (NetLobby* lobby = NetLobby::Instance.Get()) {
    lobby->RefreshClientUserInfoUI();
    return;
  }
  engine::Log::Warning("CountDownToBegain: no hall connection, local 1004 not posted");
}

void RefreshTicketAndItems(int32_t tickets, int32_t items) {
  if (NetLobby* lobby = NetLobby::Instance.Get()) {
    lobby->RefreshClientUserTicketAndItemUIWithOutRall(tickets, items);
    return;
  }
  engine::Log::Warning("CountDownToBegain: no hall connection, local 1011 not posted");
}

// Tells the queue that the current entry is finished. Window closes call it, and so do entries
// that find nothing they can show.
void CloseAndShowNext() {
  if (MidCanvasControl* mid = MidCanvasControl::Instance.Get()) mid->CloseAndShowNext();
}

// A window entry of the arrival: a local action at the end of the queue, over a dimmed background
// that is cleared before it shows. The queue outlives the room: an entry whose room has gone (a
// visit that ended before its turn) hands the queue on instead of leaving it stuck behind itself.
void QueueArrivalWindow(const std::string& localPath, CountDownToBegain* clock, void (CountDownToBegain::*show)()) {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning("CountDownToBegain: no pop-up queue, window \"" + localPath + "\" not queued");
    return;
  }
  // The action holds an engine::Ref instead of the raw pointer because it may run long after this
  // call; the Ref can be tested at that moment, a raw pointer could not.
  auto action = [self = engine::Ref<CountDownToBegain>(clock), show] {
    if (self) {
      (self.Get()->*show)();
      return;
    }
    engine::Log::Info("CountDownToBegain: the room of a queued window has gone; showing the next");
    CloseAndShowNext();
  };
  mid->AddPush(ABName::None, localPath, "", 0, nullptr, std::move(action), false, true, 3, true);
}

// The dimmed layer that windows are parented to, or null when there is no pop-up queue. Callers
// check for null before they parent anything to it.
engine::SceneObject* BlackBg() {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  return mid ? mid->GetBlackBg().Get() : nullptr;
}

void PlayHallAudio(int32_t channel, const std::string& name) {
  if (GameManager* root = GameManager::Instance.Get()) root->PlayHallAudio(channel, name, false);
}

// The part of a reward row named name, the row's root included.
void ForEachPart(engine::SceneObject& row, const std::string& name, const std::function<void(engine::SceneObject&)>& fn) {
  // The row itself is tested separately because the descendant walk below starts beneath it.
  if (row.Name() == name) fn(row);
  row.ForEachDescendant(
      [&](engine::SceneObject& part) {
        if (part.Name() == name) fn(part);
      },
      true);
}

}  // namespace

void CountDownToBegain::OnCreate() { Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene; }

// Sets up a visit in a fixed order: shared flags are reset first, then handlers go in, then the
// request for the pictures leaves, and Arrival comes last because it may put a window on screen at
// once.
void CountDownToBegain::OnStart() {
  // 1. The level-up window's close.
  if (LevelCloseButton) LevelCloseButton->onClick.Add(this, [this] { HiddenLevelUp(); });
  // 2. A new visit: no switch prepared, no cards, nothing to join yet.
  GameManager* root = GameManager::Instance.Get();
  if (root) {
    root->hasPushGameScene = false;
    root->hasGetDataFor401 = false;
  }
  Player::hasSelectCard = false;
  Player::canJoinGame = false;
  DownLoadManager::isRestartDownload = false;
  Player::userChooseCardNum = 0;
  // 3. The round start and the picture reply.
  NetEventHandler::AddNetEvent(PackCommand::GC_NewGameStart, StartGameHandler(this));
  // Added before the request of step 5 is sent, so the reply finds its handler in place.
  NetEventHandler::AddNetEvent(PackCommand::SC_GetPlayInfomation_Ret, PlayInfoHandler(this));
  // Lets OnDestroy tell whether there is anything to remove; a room destroyed before its OnStart
  // has registered nothing.
  registered_ = true;
  // 4. The point-unlock window's close.
  if (unlockSureBtn) unlockSureBtn->onClick.Add(this, [this] { HiddenPointUnlockModel(); });
  // 5. The level's collected pictures.
  if (NetLobby* lobby = NetLobby::Instance.Get())
    lobby->SendMessageToGetPlayInformation(Player::gameId);
  else
    engine::Log::Warning("CountDownToBegain: no hall connection, the pictures are not asked for");
  // 6. The number roll's channel.
  if (root) root->StopMusic(3);
  // 7-9.
  SetBackground();
  if (AchievementCanvasControl* banners = AchievementCanvasControl::Instance.Get()) banners->ShowUserAchievement();
  Arrival();
}

// Builds the bundle path and sprite name from the level id: for gameId 3 the path is
// Game/Game3/Game3Res/game3res.respak and the sprite Game3_bg. If the sprite or the image object
// is not there, the background already in the scene stays.
void CountDownToBegain::SetBackground() {
  const std::string id = std::to_string(Player::gameId);
  const std::string path = "Game/Game" + id + "/Game" + id + "Res/game" + id + "res.respak";
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
      LuaCallVelk::GetAssetFromAB(path, "Game" + id + "_bg", engine::AssetKind::Sprite, Player::gameId, false));
  if (!sprite || !BGImageObj) return;
  if (auto* image = BGImageObj->Get<engine::Image>()) image->SetSprite(std::move(sprite));
}

// Queues windows in the order the player should see them, and shows the first one only at the end.
// The rate-us prompt and the level-up window exclude each other through showLevelUpModel, so the
// queue gets at most one of the two from a single arrival.
void CountDownToBegain::Arrival() {
  // 1. The rate-us prompt, only after a settled round and never together with the level-up window.
  if (engine::Prefs::GetInt(PrefsKeys::kHasShowEvaluate) != 1 && !Player::showLevelUpModel && Player::level >= 3 &&
      Player::hasGetSettlement && Player::CanShowEvaluate &&
      engine::Prefs::GetInt(PrefsKeys::kShowEvaluateAfterCount) == 0) {
    QueueArrivalWindow("", this, &CountDownToBegain::ShowEvaluateModel);
    RecordPush::SF_Custom("score_show");
  }
  // 2. The bar shows the balances from before the round, then rolls to the current ones.
  if (Player::hasGetSettlement) {
    // The old balances must be posted before the routine starts: WaitAndRefresh posts the current
    // ones 0.1 seconds later, and the bar needs the earlier figures as the point to roll from.
    RefreshTicketAndItems(Player::oldTicketNum, Player::oldItenNum);
    StartRoutine(WaitAndRefresh());
  }
  // 3.
  engine::Log::Info(std::string("Player.showLevelUpModel:") + (Player::showLevelUpModel ? "True" : "False"));
  // 4. The level-up window, and the map point the new level unlocks.
  if (Player::showLevelUpModel) {
    // showLevelUpModel stays true until HiddenLevelUp clears it, so a visit that ends before the
    // window is closed queues it again on the next one.
    QueueArrivalWindow("ShowLevelUp", this, &CountDownToBegain::ShowLevelUp);
    PushLocal(PackCommand::CC_GetLevelUpReward);
    // Queued behind the level-up window, so it appears when HiddenLevelUp hands the queue on.
    // Levels that unlock no map point add no second entry.
    if (csvBigMapModel::GetBigMapDataWithUnlockLevel(Player::level)) {
      QueueArrivalWindow("", this, &CountDownToBegain::ShowPointUnlockModel);
    }
  }
  // 5.
  if (Player::hasDailyTaskToShow) {
    // Cleared before the banner is requested, so the next visit does not show the same progress
    // again. It is cleared even when there is no banner canvas.
    Player::hasDailyTaskToShow = false;
    if (AchievementCanvasControl* banners = AchievementCanvasControl::Instance.Get())
      banners->ShowDailyProgressWithDownAnimation();
  }
  // 6. The queue shows once the tutorial's step "2" is done and nothing is on screen.
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid || mid->pushPrefabArr.empty()) return;
  const auto& steps = Player::guideProgressArr;
  // Returning here leaves the entries in the queue; they are not discarded, only not started by
  // this visit's arrival.
  if (std::find(steps.begin(), steps.end(), "2") == steps.end()) return;
  engine::SceneObject* bg = mid->GetBlackBg().Get();
  // An active background means a window is already up. Its close moves the queue on, so starting
  // another here would put two windows on the same layer.
  if (bg && bg->ActiveSelf()) return;
  mid->ShowPush();
}

// Looks for the ball number text on each frame until it turns up, then keeps the reference. It
// also lowers totalTimeToBegain by one each time a second has been gathered in oneSecond, stopping
// at 0.
void CountDownToBegain::OnFrame() {
  if (!bingoNumText) {
    if (engine::SceneObject* found = engine::SceneObject::FindGlobal("BingoNumText"))
      bingoNumText = found->Get<engine::Text>();
  }
  oneSecond += static_cast<float>(engine::Time::Delta());
  if (oneSecond >= 1.0f) {
    oneSecond = 0;
    totalTimeToBegain = std::max(0, totalTimeToBegain - 1);
  }
}

void CountDownToBegain::OnDestroy() {
  if (registered_) {
    NetEventHandler::RomoveNetEvent(PackCommand::GC_NewGameStart, StartGameHandler(this));
    NetEventHandler::RomoveNetEvent(PackCommand::SC_GetPlayInfomation_Ret, PlayInfoHandler(this));
    registered_ = false;
  }
  UnloadSceneAB();
}

// Closes the scene bundle held by this room, if there is one. The pointer is cleared afterwards,
// so StartGame, LoadSceneRoutine and OnDestroy can each call this without closing the same bundle
// twice.
void CountDownToBegain::UnloadSceneAB() {
  if (!sceneAB) return;
  // Objects already made from it stay.
  sceneAB->Close(false);
  sceneAB = nullptr;
}

// ---- Room messages ----

void CountDownToBegain::Command_RoomReq(const std::shared_ptr<Package>& pack) {
  GameManager* root = Root("Command_RoomReq");
  if (!root || !pack) return;
  pack->Reset();
  const int64_t gameUserId = pack->ReadLong();
  const int64_t workId = pack->ReadLong();
  const int64_t roomId = pack->ReadLong();
  const int32_t roundId = pack->ReadInt();
  for (int i = 0; i < 3; ++i) pack->ReadInt();
  const int32_t status = pack->ReadShort();
  std::vector<int32_t> balls;
  int32_t countDown = 0;
  // The record has two shapes. A running round (status not 0) carries a ball count, one byte per
  // ball and an int that is skipped; a waiting room carries a short with the seconds left instead.
  // Reading the wrong branch would shift the user list behind it.
  if (status != 0) {
    const int32_t n = pack->ReadInt();
    for (int32_t i = 0; i < n; ++i) balls.push_back(pack->ReadByte());
    pack->ReadInt();
  } else {
    countDown = pack->ReadShort();
  }
  const int32_t m = pack->ReadInt();
  std::vector<std::map<std::string, std::string>> users;
  for (int32_t i = 0; i < m; ++i) {
    // Each user becomes a map of strings, so the two numeric fields are converted here and readers
    // of userListArr look values up by these keys.
    std::map<std::string, std::string> user;
    user["rankNum"] = std::to_string(pack->ReadInt());
    user["nickName"] = pack->ReadString();
    user["icon"] = pack->ReadString();
    user["iconId"] = std::to_string(pack->ReadInt());
    users.push_back(std::move(user));
  }
  std::string cacheHost = pack->ReadString();
  const uint16_t cachePort = pack->ReadUShort();

  // The whole record was read: apply it.
  if (TopUI* top = TopUI::Instance.Get()) top->HiddenProgressUI();
  root->clickGameAndGetRoomTime = Now();
  Player::game_user_id = gameUserId;
  Player::gserver_workid = workId;
  Player::gserver_roomid = roomId;
  Player::roundId = roundId;
  // Must be set before InitUI, which chooses its texts by this status.
  root->gameStatu = status;
  if (status != 0)
    root->ballArr = std::move(balls);
  else
    root->readyCounyDownNum = countDown;
  root->userListArr = std::move(users);
  Player::game_cache_host = std::move(cacheHost);
  Player::game_cache_port = cachePort;
  InitUI();
  if (NetLobby* lobby = NetLobby::Instance.Get())
    lobby->RefreshUpdateRoomInformationShowUserRankList();
  else
    engine::Log::Warning("CountDownToBegain: no hall connection, local 1018 not posted");
}

// Restores the room's clock after a reconnect. The server sends the milliseconds since the waiting
// phase began, and waitTime splits them: with a waitTime of 30, 12000 ms in status 0 leaves 18
// seconds to wait, while 42000 ms in a running round means it started 12 seconds ago. Balls are
// shorts in this message, not bytes as in Command_RoomReq.
void CountDownToBegain::ReconnectToGetInfoRet(const std::shared_ptr<Package>& pack) {
  GameManager* root = Root("ReconnectToGetInfoRet");
  if (!root || !pack) return;
  pack->Reset();
  pack->ReadShort();  // isNext: the card panel's
  const int32_t status = pack->ReadShort();
  const int32_t milliseconds = pack->ReadInt();
  const int32_t n = pack->ReadShort();
  std::vector<int32_t> balls;
  for (int32_t i = 0; i < n; ++i) balls.push_back(pack->ReadShort());

  root->gameStatu = status;
  const int32_t seconds = milliseconds / 1000;
  if (status != 0)
    root->gameHasStartTime = seconds - waitTime;
  else
    root->readyCounyDownNum = waitTime - seconds;
  root->ballArr = std::move(balls);
  InitUI();
}

// Puts the room back into its waiting phase with a full waitTime on the clock. The old user list
// is dropped because it belongs to the finished round. The package is not read, so a null one is
// fine.
void CountDownToBegain::StartNewRoundOfGames(const std::shared_ptr<Package>&) {
  GameManager* root = Root("StartNewRoundOfGames");
  if (!root) return;
  root->gameStatu = 0;
  root->userListArr.clear();
  Player::canJoinGame = true;
  root->readyCounyDownNum = waitTime;
  totalTimeToBegain = waitTime;
  InitUI();
}

// Starts the round with the balls it will use and a start time of now. A player who has chosen
// cards begins the move to the game scene; one without cards stays in the room with canJoinGame
// set and may still join.
void CountDownToBegain::StartGame(const std::shared_ptr<Package>& pack) {
  GameManager* root = Root("StartGame");
  if (!root || !pack) return;
  pack->Reset();
  const int32_t n = pack->ReadInt();
  std::vector<int32_t> balls;
  for (int32_t i = 0; i < n; ++i) balls.push_back(pack->ReadByte());
  const int32_t robotFirstBingo = pack->ReadInt();

  Player::canJoinGame = true;
  root->ballArr = std::move(balls);
  Player::ballNumOfRobotFirstBingo = robotFirstBingo;
  root->gameStatu = 1;
  root->gameHasStartTime = 0;
  root->GameStartTime = Now();
  // hasPushScene makes the switch happen once: a second start message still refreshes the round
  // data but does not clear the canvases or unload the bundle again.
  if (Player::hasSelectCard && !hasPushScene) {
    GameManager::HiddenEachDontDestoryCanvasBlackBgAndDestoryAllChild();
    hasPushScene = true;
    UnloadSceneAB();
  }
}

// Stores the collected pieces under the level id in the reply, then loads pictures for the level
// the player is in now. The two ids can differ if the player has moved on before the reply
// arrives.
void CountDownToBegain::GetPlayInfo(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->Reset();
  const int32_t gameId = pack->ReadInt();
  const int32_t n = pack->ReadShort();
  std::vector<int32_t> pieces;
  for (int32_t i = 0; i < n; ++i) pieces.push_back(pack->ReadShort());
  Player::AddPic(gameId, pieces);
  LuaCallVelk::GetPicsArr(Player::gameId);
}

// ---- Texts and the tick ----

void CountDownToBegain::SetPairs(const char* left, const char* right) {
  SetText(leftText1, left);
  SetText(leftText2, left);
  SetText(rightText1, right);
  SetText(rightText2, right);
}

// Rewrites the room's texts from gameStatu and the times in GameManager, so those must be up to
// date before the call. Any status other than 0 and 1 leaves the texts as they are.
void CountDownToBegain::InitUI() {
  GameManager* root = Root("InitUI");
  if (!root) return;
  if (root->gameStatu == 0) {
    SetPairs("Round Starts in", "seconds");
    const std::string number = std::to_string(root->readyCounyDownNum);
    SetText(showTimeText, number);
    SetText(showTimeText2, number);
    // Starts the countdown that OnFrame lowers at the same number the texts show.
    totalTimeToBegain = root->readyCounyDownNum;
  } else if (root->gameStatu == 1) {
    // The limit itself still counts as joinable: with an eachBallTime of 4 the room offers joining
    // up to and including second 40, and from second 41 shows that the round must end first.
    if (root->gameHasStartTime <= kJoinBalls * eachBallTime)
      SetPairs("Join Round in", "balls");
    else
      SetPairs("Round Over after", "bingos");
  }
}

// Number of whole ball intervals passed in the round, rounded down: 11 seconds at 4 seconds a ball
// give 2. The check on eachBallTime avoids a division by zero, since the value can be set from
// scene data.
int32_t CountDownToBegain::getCurrentBallNum() const {
  GameManager* root = GameManager::Instance.Get();
  if (!root || eachBallTime <= 0) return 0;
  return root->gameHasStartTime / eachBallTime;
}

int32_t CountDownToBegain::GetSecondsFromCompareTime(const DateTime& oldTime, const DateTime& newTime) {
  const int64_t difference = std::llabs(newTime.Ticks - oldTime.Ticks);
  const int32_t seconds = static_cast<int32_t>((difference / engine::Clock::kTicksPerSecond) % 60);
  const bool exact = oldTime.Ticks + seconds * engine::Clock::kTicksPerSecond == newTime.Ticks;
  return exact ? seconds : -seconds;
}

// ---- "Ready" and "Go" ----

void CountDownToBegain::ShowReadyAnimation() { PlayReadyGo(readySp, "Ready_vioce", 2.0f); }

void CountDownToBegain::ShowGoAnimation() { PlayReadyGo(goSp, "Go_vioce", 1.0f); }

// Plays the voice, then grows the picture to three times its size while it fades out. The voice
// comes first and does not depend on the picture, so it is heard even when readyGoObj is unset.
void CountDownToBegain::PlayReadyGo(const std::shared_ptr<engine::Sprite>& sprite, const char* voice, float duration) {
  if (GameManager* root = GameManager::Instance.Get()) root->PlayAudio(2, voice, false);
  if (!readyGoObj) return;
  engine::Transform& transform = readyGoObj->GetTransform();
  engine::Image* image = readyGoObj->Get<engine::Image>();
  // A "Go" right after a "Ready" takes over the object: the older tweens must not keep writing.
  engine::Tweens::KillTarget(transform);
  if (image) engine::Tweens::KillTarget(image);
  // The previous run left the object at scale 3 and alpha 0, or partway there if it was cut off.
  // Without this reset the next picture would start large and invisible.
  transform.SetLocalScale({1, 1, 1});
  if (image) {
    image->SetAlpha(1);
    image->SetSprite(sprite);
    // Follows SetSprite because the size is taken from the sprite now assigned; "Ready" and "Go"
    // may differ in size.
    image->SetNativeSize();
  }
  readyGoObj->SetActive(true);
  engine::Tweens::Scale(transform, 3.0f, duration);
  if (image) engine::Tweens::Fade(*image, 0.0f, duration);
}

// ---- Game scene ----

void CountDownToBegain::LoadScene() { StartRoutine(LoadSceneRoutine()); }

// Reads the game scene's bundle and enters the scene. It runs across several frames, so the root
// object is fetched again after the waits instead of reusing the pointer from the start.
engine::Routine CountDownToBegain::LoadSceneRoutine() {
  GameManager* root = Root("LoadScene");
  if (!root) co_return;
  // Applies to a round already under way; for one at second 0 the load begins at once.
  if (root->gameHasStartTime > 0) co_await engine::Wait(GameManager::kLateJoinWait);
  // Set before the read so that a StartGame arriving meanwhile does not begin a switch of its own.
  // If no bundle comes back, the flag is cleared and another attempt is possible.
  hasPushScene = true;
  std::shared_ptr<engine::Bundle> ab;
  co_await GameManager::ReadPersistentBundle(Player::gameSceneABLocalPath, &ab, "CountDownToBegain.LoadScene");
  if (!ab) {
    hasPushScene = false;
    co_return;
  }
  if (GameManager* live = GameManager::Instance.Get()) live->StopMusic(0);
  // The bundle of an earlier load is closed before the new one takes its place, since overwriting
  // sceneAB would lose the reference needed to close it. The new one stays held while the scene is
  // entered.
  UnloadSceneAB();
  sceneAB = ab;
  co_await GameManager::EnterGameScene(Player::gameSceneName);
}

// ---- Arrival windows ----

void CountDownToBegain::ShowEvaluateModel() {
  engine::SceneObject* bg = BlackBg();
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("EvaluateModel");
  if (!bg || !prefab) {
    // Nothing to close would leave the queue stuck behind this entry.
    engine::Log::Error("ShowEvaluateModel: no pop-up background or no template EvaluateModel");
    CloseAndShowNext();
    return;
  }
  bg->SetActive(true);
  engine::SceneObject* window = engine::Clone(prefab, bg);
  Helper::UIOpenSwoosher(&window->GetTransform());
}

// Fills and opens the level-up window. The rewards are those in the row of the level just
// completed: on reaching level 5 the row for level 4 is read. A missing row or template is logged
// and the window still opens, with fewer rewards listed.
void CountDownToBegain::ShowLevelUp() {
  PlayHallAudio(1, "LevelUp_effect");
  auto row = csvLevelModel::GetLevelData(Player::level - 1);
  auto rewardModel = engine::Resources::Load<engine::TemplateAsset>(kLevelUpRewardModel);
  if (!row) engine::Log::Error("ShowLevelUp: no level row for level " + std::to_string(Player::level - 1));
  if (!rewardModel) engine::Log::Error(std::string("ShowLevelUp: no template ") + kLevelUpRewardModel);

  if (row) {
    SetText(vipScoreText, "x" + std::to_string(row->Challenge_AwardsVIP));
    // Points are added once per level: the level is remembered, so showing the window again at the
    // same level repeats the text but not the addition.
    if (vipPointsAddedForLevel != Player::level) {
      Player::vipPoint += row->Challenge_AwardsVIP;
      vipPointsAddedForLevel = Player::level;
    }
  }

  if (ContentImage) {
    // Counts down so that removing a child does not shift the ones still to be visited. The VIP
    // row is part of the scene, not a clone, and has to survive for VipScoreModel below.
    for (int i = ContentImage->ChildCount() - 1; i >= 0; --i) {
      engine::SceneObject* child = ContentImage->Child(i);
      if (child->Name() != kVipRowName) engine::Destroy(child);
    }
  }

  int32_t ticketReward = 0;
  int32_t itemReward = 0;
  if (row) {
    for (const auto& rewards : row->AwardsArr) {
      for (const auto& [key, amount] : rewards) {
        if (key == 4001) ticketReward = amount;
        if (key == 4100) itemReward = amount;
        engine::Log::Info("ShowLevelUp reward key:" + std::to_string(key) + "  num:" + std::to_string(amount));
        // Checked after the two amounts are noted, so the balances shown below are right even when
        // no rows can be built.
        if (!rewardModel || !ContentImage) continue;
        engine::SceneObject* rowObj = engine::Clone(rewardModel, ContentImage.Get());
        std::shared_ptr<engine::Sprite> picture;
        // The key range decides the picture: 2500 loads the item image 2500_0, 4001 the icon 4001.
        // Keys under 2000 match neither branch, so their row keeps what the template shows.
        if (key >= 2000 && key <= 3999)
          picture = LuaCallVelk::GetItemImage(std::to_string(key) + "_0");
        else if (key >= 4000)
          picture = LuaCallVelk::GetIconImage(std::to_string(key));
        if (!picture) continue;
        ForEachPart(*rowObj, "IconImage", [&](engine::SceneObject& part) {
          if (auto* image = part.Get<engine::Image>()) {
            image->SetSprite(picture);
            image->SetNativeSize();
          }
        });
        ForEachPart(*rowObj, "NumText", [&](engine::SceneObject& part) {
          if (auto* text = part.Get<engine::Text>()) text->SetText("x" + std::to_string(amount));
        });
      }
    }
  }

  // Shows the balances as they were before the reward, which Player already includes: with 500
  // tickets and a reward of 50 the bar reads 450. Closing the window posts the full figures.
  RefreshTicketAndItems(Player::ticket - ticketReward, Player::GetItemTotalCount() - itemReward);
  // The clones were appended after the VIP row, so it is moved back to the end of the list.
  if (VipScoreModel) VipScoreModel->GetTransform().SetLastSibling();

  engine::SceneObject* bg = BlackBg();
  if (LevelUp && bg) {
    // The window belongs to the room and is only lent to the shared background, so it draws above
    // the dimming. HiddenLevelUp takes it back.
    LevelUp->GetTransform().SetParent(bg, false);
    LevelUp->SetActive(true);
    bg->SetActive(true);
  }
  if (Player::level <= 10) RecordPush::SF_Custom("UserLevel-" + std::to_string(Player::level));
}

// Closes the level-up window and lets the rewards take effect on the bar. The queue is handed on
// last, after this window has left the shared background.
void CountDownToBegain::HiddenLevelUp() {
  PlayHallAudio(1, "Click_effect");
  Player::showLevelUpModel = false;
  if (LevelUp) {
    // Returned to the room first, because the background is cleared before the next entry shows
    // and would take the window with it.
    LevelUp->GetTransform().SetParent(&Object(), false);
    LevelUp->SetActive(false);
  }
  if (ContentImage) engine::Destroy(ContentImage.Get());
  RefreshUserInfo();
  ShowUserPetNum();
  CloseAndShowNext();
}

// Announces the card pack of the level just reached. It reads the row of the current level, while
// ShowLevelUp reads the one before. A level with no cards shows nothing.
void CountDownToBegain::ShowUserPetNum() {
  auto row = csvLevelModel::GetLevelData(Player::level);
  if (!row) {
    engine::Log::Error("ShowUserPetNum: no level row for level " + std::to_string(Player::level));
    return;
  }
  if (!PetNumForLevelUpObj || !PetNumLevelText || !PetNumCardNumText || row->Card_num <= 0) return;
  PetNumLevelText->SetText("REACH LEVEL " + std::to_string(Player::level));
  PetNumCardNumText->SetText(row->Card_num > 1 ? "Win " + std::to_string(row->Card_num) + " cards pack"
                                               : "Win 1 card pack");
  PetNumForLevelUpObj->SetActive(true);
  StartRoutine(HiddenPetNumForLevelUpObj());
}

engine::Routine CountDownToBegain::HiddenPetNumForLevelUpObj() {
  co_await engine::Wait(2.0);
  // Checked again because the object may have been destroyed during the two seconds.
  if (PetNumForLevelUpObj) PetNumForLevelUpObj->SetActive(false);
}

// Looks the map point up again when its turn comes, so it reflects the player's level at that
// time. Without a sprite the picture in the scene stays, and the title is still set.
void CountDownToBegain::ShowPointUnlockModel() {
  auto row = csvBigMapModel::GetBigMapDataWithUnlockLevel(Player::level);
  if (!row) return;
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(LuaCallVelk::GetAssetFromAB(
      row->IconAndSuoLueABPath, std::to_string(row->Id) + "_icon_0", engine::AssetKind::Sprite, 0, false));
  if (sprite && unlockPointImg) {
    unlockPointImg->SetSprite(sprite);
    unlockPointImg->SetNativeSize();
  }
  SetText(unlockTitleText, "<color=#fdc70aff>" + row->Name + "</color> game unlock!");
  engine::SceneObject* bg = BlackBg();
  if (!gamePointUnlockModel || !bg) return;
  gamePointUnlockModel->GetTransform().SetParent(bg, false);
  gamePointUnlockModel->SetActive(true);
  bg->SetActive(true);
  Helper::UIOpenSwoosher(&gamePointUnlockModel->GetTransform());
}

// Mirrors HiddenLevelUp: the window goes back under the room before the queue moves on and the
// background is cleared.
void CountDownToBegain::HiddenPointUnlockModel() {
  if (gamePointUnlockModel) {
    gamePointUnlockModel->SetActive(false);
    gamePointUnlockModel->GetTransform().SetParent(&Object(), false);
  }
  CloseAndShowNext();
}

// The second half of the balance roll that Arrival starts; the short wait lets the old figures
// reach the bar before the current ones replace them.
engine::Routine CountDownToBegain::WaitAndRefresh() {
  co_await engine::Wait(0.1);
  RefreshUserInfo();
}

// ---- Registration ----

void CountDownToBegain::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A second call returns here, so the type is registered once however often this runs.
  if (registry.Find("CountDownToBegain")) return;
  using C = CountDownToBegain;
  // The strings are separate from the C++ identifiers: renaming a member does not change its
  // registered name, and anything that looks it up by string depends on the text staying as it is.
  registry.Register<C>("CountDownToBegain", "Behaviour")
      .Field("totalTimeToBegain", &C::totalTimeToBegain)
      .Field("showTimeText", &C::showTimeText)
      .Field("showTimeText2", &C::showTimeText2)
      .Field("leftText1", &C::leftText1)
      .Field("leftText2", &C::leftText2)
      .Field("rightText1", &C::rightText1)
      .Field("rightText2", &C::rightText2)
      .Field("bingoNumText", &C::bingoNumText)
      .Field("BGImageObj", &C::BGImageObj)
      .Field("oneSecond", &C::oneSecond)
      .Field("hasPushScene", &C::hasPushScene)
      .Field("UICardChoose", &C::UICardChoose)
      .Field("UIRoomInformation", &C::UIRoomInformation)
      .Field("LevelUp", &C::LevelUp)
      .Field("LevelUpBgImage", &C::LevelUpBgImage)
      .Field("LevelCloseButton", &C::LevelCloseButton)
      .Field("ContentImage", &C::ContentImage)
      .Field("VipScoreModel", &C::VipScoreModel)
      .Field("vipScoreText", &C::vipScoreText)
      .Field("gamePointUnlockModel", &C::gamePointUnlockModel)
      .Field("unlockPointImg", &C::unlockPointImg)
      .Field("unlockTitleText", &C::unlockTitleText)
      .Field("unlockSureBtn", &C::unlockSureBtn)
      .Field("readyGoObj", &C::readyGoObj)
      .Field("readySp", &C::readySp)
      .Field("goSp", &C::goSp)
      .Field("gameNetHasReconnec", &C::gameNetHasReconnec)
      .Field("eachBallTime", &C::eachBallTime)
      .Field("waitTime", &C::waitTime)
      .Field("PetNumForLevelUpObj", &C::PetNumForLevelUpObj)
      .Field("PetNumLevelText", &C::PetNumLevelText)
      .Field("PetNumCardNumText", &C::PetNumCardNumText)
      .Operation("InitUI", &C::InitUI)
      .Operation("ShowReadyAnimation", &C::ShowReadyAnimation)
      .Operation("ShowGoAnimation", &C::ShowGoAnimation)
      .Operation("LoadScene", &C::LoadScene)
      .Operation("ShowEvaluateModel", &C::ShowEvaluateModel)
      .Operation("ShowLevelUp", &C::ShowLevelUp)
      .Operation("HiddenLevelUp", &C::HiddenLevelUp)
      .Operation("ShowUserPetNum", &C::ShowUserPetNum)
      .Operation("ShowPointUnlockModel", &C::ShowPointUnlockModel)
      .Operation("HiddenPointUnlockModel", &C::HiddenPointUnlockModel);
}

// Forgets which level was already credited, so a test can go through ShowLevelUp at the same level
// and see the points added again.
void CountDownToBegain::ResetForTests() { vipPointsAddedForLevel = 0; }

}  // namespace bingo
