#include "network/Player.h"

#include "engine/base/Clock.h"
#include "engine/platform/Device.h"
#include "engine/base/Random.h"

namespace bingo {

void Room::ResetForTests() {
  bingoNum = 0;
  playerNum = 0;
  cardNum = 0;
}

std::string Player::GetDeviceID() {
  if (engine::Device::IsMobile()) {
    std::string id = engine::Device::UniqueIdentifier();
    if (id != "n/a" && !id.empty()) return id;
  }
  return engine::Guid::New();
}

int32_t Player::GetItemTotalCount() {
  int32_t total = 0;
  // Counts come from the server; wrap as a 32-bit sum rather than overflow.
  for (const auto& entry : itemDict) {
    total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(entry.second));
  }
  return total;
}

void Player::AddItem(int32_t itemId, int32_t itemNum) { itemDict[itemId] = itemNum; }

void Player::UpdateItemDict(int32_t id, int32_t num) {
  auto it = itemDict.find(id);
  if (it != itemDict.end()) it->second = num;
}

int64_t Player::GetTikc() { return engine::Clock::Ticks(); }

void Player::ResetHeartTime() {
  std::lock_guard<std::mutex> lock(heart_obj);
  last_heart_time = 0;
}

float Player::AddHeartTime(float seconds) {
  std::lock_guard<std::mutex> lock(heart_obj);
  last_heart_time += seconds;
  return last_heart_time;
}

float Player::HeartTime() {
  std::lock_guard<std::mutex> lock(heart_obj);
  return last_heart_time;
}

void Player::ResetForTests() {
  pid = -1;
  name = {};
  iconFBId = {};
  iconId = 0;
  UserFBIconSp = {};
  isFBLogin = false;
  isAppleIdLogin = false;
  frist_login_time = {};
  account = {};
  ticket = 0;
  oldTicketNum = 0;
  lottery = 0;
  itemNum = 0;
  oldItenNum = 0;
  itemDict = {};
  userPassNumber = 0;
  level = 0;
  exp = 0;
  vipLevel = 0;
  vipPoint = 0;
  showLevelUpModel = false;
  totalRechargeNum = 0;
  total_bingos = 0;
  total_cards = 0;
  total_puzzle = 0;
  total_excellent_mark = 0;
  total_use_powerup = 0;
  total_open_chest = 0;
  total_send_gift = 0;
  bNovice_gift = false;
  daily_award_time = 0;
  TargetAwardTime = std::chrono::system_clock::time_point{};
  daily_ads_click = 0;
  currentScene = PlayerCurrentScene::PlayerAtLoadScene;
  isFromLoginToHall = false;
  isFromHallToReady = false;
  gameId = 1;
  gameSceneName = {};
  gameSceneABLocalPath = {};
  maxMapPage = 1;
  gserver_workid = 0;
  gserver_roomid = 0;
  game_user_id = 0;
  roundId = 0;
  game_cache_host = {};
  game_cache_port = 0;
  bingo_num = 0;
  hasSelectCard = false;
  canJoinGame = false;
  userChooseCardNum = 0;
  userChooseHardLevelId = 0;
  currentCompensateNum = 0;
  ShowTextCompensateNum = 0;
  ballNumOfRobotFirstBingo = 0;
  roundNumForGame = 0;
  win = 0;
  winRate = 0;
  bingoRankDict = {};
  lastBingoRank = 0;
  hasGetSettlement = false;
  hasOverGuide = false;
  guideProgressArr = {};
  taskCompleted = {};
  task_type = 0;
  userOverNum = 0;
  hasDailyTaskToShow = false;
  achievementArr = {};
  shop_tab = 1;
  ad_video_type = 1;
  rank_tab = 1;
  isOpenShopWithHallTopClick = false;
  IsShowHallNotice = false;
  CanShowEvaluate = false;
  Gift = {};
  lobby_cache_host = {};
  lobby_cache_port = 0;
  Music_Off_ON = true;
  Sound_Off_ON = true;
  Voice_Off_ON = true;
  pictureDic = {};
  pictureCountDict = {};
  picturePageDic = {};
  hasGetPictrueCountFromServer = false;
  halloweenId_gameIdDic = {};
  gameId_HalloweenProgressDic = {};
  GetPetArrInJieSuan = {};
  CurrentPetCardRound = 0;
  LoginIntervalEarlyWarning = 0;
  WarningOfConsumptionInterval = 0;
  userConsumptionAmountGrade = 0;
  userConsumptionFrequencyGrade = 0;
  userWorth = 0;
  lastConsumePrice = 0;
  InterstitialAdPercentOfDailyReward = 100;
  InterstitialAdPercentOfBackToMainScene = 100;
  InterstitialAdPercentOfGameEnd = 100;
  InterstitialAdPercentOfHiddenPackage = 100;
  InterstitialAdCount = 100;
  InterstitialAdDistance = 100;
  RewardVideoCount = 100;
  RewardVideoCountForMuchBingo = 0;
  RewardVideoAdPercentAfterMuchBingo_First = 100;
  RewardVideoAdPercentAfterMuchBingo_Other = 100;
  RewardVideoAdPercentAfterGetLevelUpReward = 100;
  RewardVideoAdPercentAfterGetPicReward = 100;
  RewardVideo_Ad1_Count = 100;
  RewardVideo_Ad1_interval1 = 100;
  RewardVideo_Ad2_Count = 100;
  RewardVideo_RoundInterval2 = 100;
  get_ticketForRewardVideo = 0;
  get_item_numForRewardVideo = 0;
  CurrentForRewardVideo_RoundInterval2 = 0;
  IsShowBtnForRewardVideo_RoundInterval2 = false;
  IsAskUserWatchAdsAfterGameWithMuchBingo = false;
  AdsAfterGameWithPicReward = false;
  IsShowInterstitialAdAfterGame = false;
  CurrentUseRewardPlaceId = {};
  ResetHeartTime();
  l_Action = nullptr;
  isl_ActionStart = false;
  isl_ActionUpdate = false;
  isColor = false;
  Color1 = engine::Color{1, 1, 1, 1};
  Color2 = engine::Color{1, 1, 1, 1};
  Color3 = engine::Color{1, 1, 1, 1};
  SpareInt1 = 0;
  SpareInt2 = 0;
  SpareInt3 = 0;
  SpareInt4 = 0;
  SpareInt5 = 0;
  SpareString1 = {};
  SpareString2 = {};
  SpareString3 = {};
  SpareString4 = {};
  SpareString5 = {};
  SpareFloat1 = 0;
  SpareFloat2 = 0;
  SpareFloat3 = 0;
  SpareFloat4 = 0;
  SpareFloat5 = 0;
  userBuy_L = 0;
  l_cardDict = {};
  l_cardCur = 0;
  Room::ResetForTests();
}

}  // namespace bingo
