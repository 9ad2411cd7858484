// Process-wide state of the signed-in player and of the current visit: filled by the account record
// and the server's update messages, read by every screen, read and written by the scripts. The
// initial values are the documented ones; ResetForTests restores them between tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/MathTypes.h"
#include "network/PlayerOperations.h"

namespace engine {
class Sprite;
}

namespace bingo {

enum class PlayerCurrentScene : int32_t {
  PlayerAtLoadScene = 0,
  PlayerAtHallScene = 1,
  PlayerAtReadyScene = 2,
  PlayerAtGameScene = 3,
};

struct PlayerTask {
  int32_t id = 0;
  int32_t progress = 0;
};

struct Room {
  static inline int32_t bingoNum = 0;
  static inline int32_t playerNum = 0;
  static inline int32_t cardNum = 0;

  static void ResetForTests();
};

// The script-facing operations are Player's own names (Player::AddPic, ...).
struct Player : PlayerOperations {
  // Identity and login.
  static inline int64_t pid = -1;
  static inline std::string name;
  static inline std::string iconFBId;
  static inline int32_t iconId = 0;
  static inline std::shared_ptr<engine::Sprite> UserFBIconSp;
  static inline bool isFBLogin = false;
  static inline bool isAppleIdLogin = false;
  static inline std::string frist_login_time;
  static inline std::string account;

  // Currencies, items, level.
  static inline int32_t ticket = 0;
  static inline int32_t oldTicketNum = 0;
  static inline int32_t lottery = 0;
  static inline int32_t itemNum = 0;
  static inline int32_t oldItenNum = 0;
  static inline std::map<int32_t, int32_t> itemDict;
  static inline int32_t userPassNumber = 0;
  static inline int32_t level = 0;
  static inline int32_t exp = 0;
  static inline int32_t vipLevel = 0;
  static inline int32_t vipPoint = 0;
  static inline bool showLevelUpModel = false;
  static inline double totalRechargeNum = 0;

  // Account statistics.
  static inline int32_t total_bingos = 0;
  static inline int32_t total_cards = 0;
  static inline int32_t total_puzzle = 0;
  static inline int32_t total_excellent_mark = 0;
  static inline int32_t total_use_powerup = 0;
  static inline int32_t total_open_chest = 0;
  static inline int32_t total_send_gift = 0;

  // Daily state.
  static inline bool bNovice_gift = false;
  static inline int32_t daily_award_time = 0;
  static inline std::chrono::system_clock::time_point TargetAwardTime{};
  static inline int32_t daily_ads_click = 0;

  // Navigation and the current level.
  static inline PlayerCurrentScene currentScene = PlayerCurrentScene::PlayerAtLoadScene;
  static inline bool isFromLoginToHall = false;
  static inline bool isFromHallToReady = false;
  static inline int32_t gameId = 1;
  static inline std::string gameSceneName;
  static inline std::string gameSceneABLocalPath;
  static inline int32_t maxMapPage = 1;

  // Room and round.
  static inline int64_t gserver_workid = 0;
  static inline int64_t gserver_roomid = 0;
  static inline int64_t game_user_id = 0;
  static inline int32_t roundId = 0;
  static inline std::string game_cache_host;
  static inline int32_t game_cache_port = 0;
  static inline int16_t bingo_num = 0;
  static inline bool hasSelectCard = false;
  static inline bool canJoinGame = false;
  static inline int32_t userChooseCardNum = 0;
  static inline int32_t userChooseHardLevelId = 0;
  static inline int32_t currentCompensateNum = 0;
  static inline int32_t ShowTextCompensateNum = 0;
  static inline int32_t ballNumOfRobotFirstBingo = 0;
  static inline int32_t roundNumForGame = 0;
  static inline int32_t win = 0;
  static inline int32_t winRate = 0;
  static inline std::map<int32_t, int32_t> bingoRankDict;
  static inline int32_t lastBingoRank = 0;
  static inline bool hasGetSettlement = false;

  // Hall and tasks.
  static inline bool hasOverGuide = false;
  static inline std::vector<std::string> guideProgressArr;
  static inline std::map<int32_t, int32_t> taskCompleted;
  static inline int32_t task_type = 0;
  static inline int32_t userOverNum = 0;
  static inline bool hasDailyTaskToShow = false;
  static inline std::vector<int32_t> achievementArr;
  static inline int32_t shop_tab = 1;
  static inline int32_t ad_video_type = 1;
  static inline int32_t rank_tab = 1;
  static inline bool isOpenShopWithHallTopClick = false;
  static inline bool IsShowHallNotice = false;
  static inline bool CanShowEvaluate = false;
  static inline std::string Gift;
  static inline std::string lobby_cache_host;
  static inline int32_t lobby_cache_port = 0;
  static inline bool Music_Off_ON = true;
  static inline bool Sound_Off_ON = true;
  static inline bool Voice_Off_ON = true;

  // Pictures and map pages.
  static inline std::map<int32_t, std::vector<int32_t>> pictureDic;
  static inline std::map<int32_t, int32_t> pictureCountDict;
  static inline std::map<int32_t, int32_t> picturePageDic;
  static inline bool hasGetPictrueCountFromServer = false;

  // Seasonal event, pets, consumption profile.
  static inline std::map<int32_t, int32_t> halloweenId_gameIdDic;
  static inline std::map<int32_t, int32_t> gameId_HalloweenProgressDic;
  static inline std::vector<int32_t> GetPetArrInJieSuan;
  static inline int32_t CurrentPetCardRound = 0;
  static inline int32_t LoginIntervalEarlyWarning = 0;
  static inline int32_t WarningOfConsumptionInterval = 0;
  static inline int32_t userConsumptionAmountGrade = 0;
  static inline int32_t userConsumptionFrequencyGrade = 0;
  static inline int32_t userWorth = 0;
  static inline double lastConsumePrice = 0;

  // Ad tuning (reply 270).
  static inline int32_t InterstitialAdPercentOfDailyReward = 100;
  static inline int32_t InterstitialAdPercentOfBackToMainScene = 100;
  static inline int32_t InterstitialAdPercentOfGameEnd = 100;
  static inline int32_t InterstitialAdPercentOfHiddenPackage = 100;
  static inline int32_t InterstitialAdCount = 100;
  static inline int32_t InterstitialAdDistance = 100;
  static inline int32_t RewardVideoCount = 100;
  static inline int32_t RewardVideoCountForMuchBingo = 0;
  static inline int32_t RewardVideoAdPercentAfterMuchBingo_First = 100;
  static inline int32_t RewardVideoAdPercentAfterMuchBingo_Other = 100;
  static inline int32_t RewardVideoAdPercentAfterGetLevelUpReward = 100;
  static inline int32_t RewardVideoAdPercentAfterGetPicReward = 100;
  static inline int32_t RewardVideo_Ad1_Count = 100;
  static inline int32_t RewardVideo_Ad1_interval1 = 100;
  static inline int32_t RewardVideo_Ad2_Count = 100;
  static inline int32_t RewardVideo_RoundInterval2 = 100;

  // Rewarded-video state.
  static inline int32_t get_ticketForRewardVideo = 0;
  static inline int32_t get_item_numForRewardVideo = 0;
  static inline int32_t CurrentForRewardVideo_RoundInterval2 = 0;
  static inline bool IsShowBtnForRewardVideo_RoundInterval2 = false;
  static inline bool IsAskUserWatchAdsAfterGameWithMuchBingo = false;
  static inline bool AdsAfterGameWithPicReward = false;
  static inline bool IsShowInterstitialAdAfterGame = false;
  static inline std::string CurrentUseRewardPlaceId;

  // Heartbeat clock: the receive thread resets it, the hall connection's frame step advances it;
  // every access holds heart_obj.
  static inline float last_heart_time = 0;
  static inline std::mutex heart_obj;

  // Script slots.
  static inline std::function<void()> l_Action;
  static inline bool isl_ActionStart = false;
  static inline bool isl_ActionUpdate = false;
  static inline bool isColor = false;
  static inline engine::Color Color1{1, 1, 1, 1};
  static inline engine::Color Color2{1, 1, 1, 1};
  static inline engine::Color Color3{1, 1, 1, 1};
  static inline int32_t SpareInt1 = 0, SpareInt2 = 0, SpareInt3 = 0, SpareInt4 = 0, SpareInt5 = 0;
  static inline std::string SpareString1, SpareString2, SpareString3, SpareString4, SpareString5;
  static inline float SpareFloat1 = 0, SpareFloat2 = 0, SpareFloat3 = 0, SpareFloat4 = 0, SpareFloat5 = 0;
  static inline int32_t userBuy_L = 0;

  // Card-id dictionary.
  static inline std::map<std::string, int32_t> l_cardDict;
  static inline int32_t l_cardCur = 0;

  // Per-object task map; the client never makes a Player object.
  std::map<int32_t, PlayerTask> pTaskDict;

  // The device's identifier on a phone platform when it has one; otherwise a new random GUID on
  // every call.
  static std::string GetDeviceID();
  static int32_t GetItemTotalCount();
  static void AddItem(int32_t itemId, int32_t itemNum);
  static void UpdateItemDict(int32_t id, int32_t num);
  // Local time in 100-ns units since 0001-01-01 00:00.
  static int64_t GetTikc();

  // Heartbeat clock accessors that take heart_obj.
  static void ResetHeartTime();
  static float AddHeartTime(float seconds);
  static float HeartTime();

  static void ResetForTests();
};

}  // namespace bingo
