#include "network/PlayerOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiMath.h"
#include "engine/base/ValueRules.h"
#include "network/Player.h"
#include "network/RecordPush.h"

namespace bingo {
namespace {

std::string BucketKey(std::int32_t bucket) { return "l_cardDict" + std::to_string(bucket); }

std::string TwoDigits(std::int64_t n) {
  if (n < 0) return "-" + TwoDigits(-n);
  std::string text = std::to_string(n);
  return text.size() < 2 ? "0" + text : text;
}

// A stored "yyyy-MM-dd", as local ticks of that day's midnight.
std::optional<std::int64_t> ParseDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  const int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  return engine::Clock::TicksOf(year, month, day);
}

}  // namespace

void PlayerOperations::AddPicNum(std::int32_t playId, std::int32_t num) { Player::pictureCountDict[playId] = num; }

void PlayerOperations::AddPic(std::int32_t playId, const std::vector<std::int32_t>& picArr) {
  auto it = Player::pictureDic.find(playId);
  if (it != Player::pictureDic.end()) {
    if (it->second.size() >= picArr.size()) return;
    it->second = picArr;
  } else {
    Player::pictureDic.emplace(playId, picArr);
  }
  AddPicNum(playId, static_cast<std::int32_t>(picArr.size()));
}

void PlayerOperations::AddSinglePic(std::int32_t playId, std::int32_t picId) {
  auto it = Player::pictureDic.find(playId);
  if (it == Player::pictureDic.end()) {
    AddPic(playId, {picId});
    return;
  }
  auto& list = it->second;
  if (std::find(list.begin(), list.end(), picId) != list.end()) return;
  list.push_back(picId);
  AddPicNum(playId, static_cast<std::int32_t>(list.size()));
}

void PlayerOperations::AddPageInfo(std::int32_t playId, std::int32_t pageNum) { Player::picturePageDic[playId] = pageNum; }

std::int32_t PlayerOperations::GetPageInfo(std::int32_t playId) {
  auto it = Player::picturePageDic.find(playId);
  return it == Player::picturePageDic.end() ? 1 : it->second;
}

std::vector<std::int32_t> PlayerOperations::GetFinshRow(std::int32_t gameId) {
  std::vector<std::int32_t> done;
  auto shape = csvBigMapModel::GetPicRowsAndColumns(gameId);
  if (!shape || shape->size() != 2) return done;
  const std::int32_t rows = (*shape)[0], cols = (*shape)[1];
  auto owned = Player::pictureDic.find(gameId);
  auto has = [&](std::int32_t id) {
    return owned != Player::pictureDic.end() &&
           std::find(owned->second.begin(), owned->second.end(), id) != owned->second.end();
  };
  for (std::int32_t r = 0; r < rows; ++r) {
    bool complete = true;
    for (std::int32_t c = 0; c < cols; ++c) {
      const std::int32_t id = engine::WrapAdd(engine::WrapMul(r, 10), c);
      engine::Log::Info("rowArr 第" + std::to_string(r) + "行，第" + std::to_string(c) + "列   id:" + std::to_string(id));
      if (!has(id)) complete = false;
    }
    if (complete) {
      engine::Log::Info("第 " + std::to_string(r) + "行 完成");
      done.push_back(r);
    }
  }
  return done;
}

void PlayerOperations::RefreshPageInfo(const std::shared_ptr<BigMapModel>& model, std::int32_t page) {
  csvBigMapModel::ApplyPage(model, page);
}

std::vector<std::int32_t>& PlayerOperations::GetPicsArr(std::int32_t playId) { return Player::pictureDic[playId]; }

std::int32_t PlayerOperations::CardBucket(std::int32_t id) {
  return static_cast<std::int32_t>(std::ceil((static_cast<float>(id) + 1.0f) / 200.0f));
}

void PlayerOperations::L_SetcardDictId(std::int32_t id) {
  const std::int32_t bucket = CardBucket(id);
  Player::l_cardCur = bucket;
  const std::string key = BucketKey(bucket);
  const std::string text = engine::Prefs::GetString(key);
  for (auto piece : engine::SplitKeepEmpty(text, '$'))
    if (!piece.empty()) Player::l_cardDict.emplace(std::string(piece), bucket);
  const std::string idText = std::to_string(id);
  if (Player::l_cardDict.count(idText) != 0) return;
  Player::l_cardDict[idText] = bucket;
  engine::Prefs::SetString(key, text + idText + "$");
}

std::optional<std::map<std::string, std::int32_t>> PlayerOperations::L_GetcardDictId(std::int32_t cardCur_L) {
  const std::string text = engine::Prefs::GetString(BucketKey(cardCur_L));
  if (text.empty()) return std::nullopt;
  for (auto piece : engine::SplitKeepEmpty(text, '$'))
    if (!piece.empty()) Player::l_cardDict.emplace(std::string(piece), cardCur_L);
  return Player::l_cardDict;
}

void PlayerOperations::AddGuideForLua(const std::string& guideStep) {
  if (IsGuideForContain(guideStep)) return;
  Player::guideProgressArr.push_back(guideStep);
  std::string joined;
  for (std::size_t i = 0; i < Player::guideProgressArr.size(); ++i)
    joined += (i ? "," : "") + Player::guideProgressArr[i];
  engine::Prefs::SetString("guideProgress", joined);
  RecordPush::SF_Custom("Rookie-Guide00" + guideStep);
}

bool PlayerOperations::IsGuideForContain(const std::string& guideStep) {
  const auto& steps = Player::guideProgressArr;
  return std::find(steps.begin(), steps.end(), guideStep) != steps.end();
}

void PlayerOperations::SetPlayerPrefsinfo(const std::string& key, std::int32_t v) {
  engine::Prefs::SetInt(key, v);
  // Kept for scripts of older builds, which read the hour of the last write under the empty key.
  engine::Prefs::SetInt("", engine::Clock::LocalNow().hour);
}

std::int32_t PlayerOperations::GetPlayerPrefsinfo(const std::string& key) { return engine::Prefs::GetInt(key, 0); }

void PlayerOperations::SetPlayerGuidePrefsinfo(const std::string& key, const std::string& v) {
  engine::Prefs::SetString(key, v);
}

bool PlayerOperations::IsFirstMuchBingo() {
  const engine::LocalTime now = engine::Clock::LocalNow();
  const std::string stored = engine::Prefs::GetString("IsFirstMuchBingo");
  auto day = ParseDate(stored);
  if (!day) {  // missing, empty or not a date: as on a fresh install
    engine::Prefs::SetString("IsFirstMuchBingo", now.DateText());
    return true;
  }
  const std::int64_t today = engine::Clock::TicksOf(now.year, now.month, now.day);
  return today - *day >= 86400 * engine::Clock::kTicksPerSecond;
}

void PlayerOperations::ResetMuchBingoState() {
  if (IsFirstMuchBingo()) engine::Prefs::SetString("IsFirstMuchBingo", engine::Clock::LocalNow().DateText());
}

std::string PlayerOperations::GetDate(std::int32_t date) {
  std::int64_t s = date;
  std::string sign;
  if (s < 0) {
    sign = "-";
    s = -s;
  }
  const std::int64_t days = s / 86400;
  std::string text = sign;
  if (days > 0) text += std::to_string(days) + ".";
  return text + TwoDigits((s % 86400) / 3600) + ":" + TwoDigits((s % 3600) / 60) + ":" + TwoDigits(s % 60);
}

std::string PlayerOperations::GetTime(float time) {
  auto whole = [](float v) {
    const float f = std::floor(v);
    if (!std::isfinite(f)) return std::int64_t{0};
    return static_cast<std::int64_t>(std::clamp(f, -9.0e15f, 9.0e15f));
  };
  const std::int64_t h = whole(time / 3600.0f);
  const std::int64_t m = whole(time / 60.0f - static_cast<float>(h) * 60.0f);
  const std::int64_t s = whole(time - static_cast<float>(m) * 60.0f - static_cast<float>(h) * 3600.0f);
  return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

engine::Vector2 PlayerOperations::GetScreenCoordinate(engine::Canvas* cvs, engine::SceneObject* obj) {
  if (!cvs || !obj) {
    engine::Log::Warning("GetScreenCoordinate: no canvas or no object");
    return {0, 0};
  }
  const engine::Vector3 world = obj->GetTransform().Position();
  auto local = engine::UiMath::ScreenToLocalInRect(cvs->GetTransform(), {world.x, world.y}, cvs->EffectiveCamera());
  return local.value_or(engine::Vector2{0, 0});
}

void PlayerOperations::ShowAds() {
  if (!ShowAdsHandler) {
    engine::Log::Warning("ShowAds: no rewarded-video handler is registered");
    return;
  }
  ShowAdsHandler("Reward_daily", Player::RewardVideo_Ad1_interval1);
}

}  // namespace bingo
