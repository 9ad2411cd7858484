// The player operations the scripts call (pictures and pages, the card-id dictionary, tutorial
// steps, preference helpers, the once-a-day multi-bingo marker, time texts, the daily video). They
// work on Player's statics; Player takes them as its own names by deriving from this struct.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/base/MathTypes.h"

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

namespace bingo {

struct PlayerOperations {
  // Pictures and pages.
  static void AddPicNum(std::int32_t playId, std::int32_t num);
  static void AddPic(std::int32_t playId, const std::vector<std::int32_t>& picArr);
  static void AddSinglePic(std::int32_t playId, std::int32_t picId);
  static void AddPageInfo(std::int32_t playId, std::int32_t pageNum);
  static std::int32_t GetPageInfo(std::int32_t playId);
  static std::vector<std::int32_t> GetFinshRow(std::int32_t gameId);
  // Throws TableError for a page below 1 or a malformed page piece; the row is then unchanged.
  static void RefreshPageInfo(const std::shared_ptr<BigMapModel>& model, std::int32_t page);
  // The owned pieces of the game, created empty when there are none.
  static std::vector<std::int32_t>& GetPicsArr(std::int32_t playId);

  // Card-id dictionary in preference buckets of 200 ids.
  static std::int32_t CardBucket(std::int32_t id);
  static void L_SetcardDictId(std::int32_t id);
  static std::optional<std::map<std::string, std::int32_t>> L_GetcardDictId(std::int32_t cardCur_L);

  // Tutorial.
  static void AddGuideForLua(const std::string& guideStep);
  static bool IsGuideForContain(const std::string& guideStep);

  // Preference helpers.
  static void SetPlayerPrefsinfo(const std::string& key, std::int32_t v);
  static std::int32_t GetPlayerPrefsinfo(const std::string& key);
  static void SetPlayerGuidePrefsinfo(const std::string& key, const std::string& v);

  // Once a day: true on a later calendar day than the stored one (or when none is stored).
  static bool IsFirstMuchBingo();
  static void ResetMuchBingoState();

  // "[-][d.]hh:mm:ss" of a count of seconds.
  static std::string GetDate(std::int32_t date);
  // "hh:mm:ss" with at least two digits per part.
  static std::string GetTime(float time);

  // The object's world x and y taken as a screen point, as a local point of the canvas's rect, seen
  // through the canvas's camera (none for an overlay canvas). (0, 0) when either is missing or the
  // view runs parallel to the canvas.
  static engine::Vector2 GetScreenCoordinate(engine::Canvas* cvs, engine::SceneObject* obj);

  // Shows the daily rewarded video through the handler the ad manager registers.
  static void ShowAds();
  // Receives the placement and the cool-down in seconds.
  static inline std::function<void(const std::string& placement, std::int32_t coolDown)> ShowAdsHandler;
};

namespace LuaCallVelk {
inline std::vector<std::int32_t>& GetPicsArr(std::int32_t playId) { return PlayerOperations::GetPicsArr(playId); }
}  // namespace LuaCallVelk

}  // namespace bingo
