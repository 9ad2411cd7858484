// Hall system entries (offers, gift packages, timed activities) with the offer configuration packed
// into "Config_load", and the pickers that choose an offer for the player.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

// The column holds the number; any integer is kept, only 0 to 3 carry an offer list.
enum SystemUIConfigType : std::int32_t {
  SystemUIConfigType_None = -1,
  SystemUIConfigType_DiscountMall = 0,
  SystemUIConfigType_LimitedTimeLuckyPpackage = 1,
  SystemUIConfigType_DailyDiscountPackage = 2,
  SystemUIConfigType_MonthlyDiscountPackage = 3,
};

struct DiscountMallModel {
  std::int32_t Grade = 0;
  std::int32_t ConsumptionWarningValue = 0;
  std::int32_t configure = 0;
};

struct LimitedTimeLuckyPpackageModel {
  std::int32_t Id = 0;
  std::int32_t appearPercent = 0;
};

struct DailyDiscountPackageModel {
  std::int32_t consumptionType = 0;
  float needNum = 0;
  std::int32_t Id = 0;
};

struct MonthlyDiscountPackageModel {
  std::int32_t productPackageId = 0;
};

struct SystemUIBtnModel {
  std::int32_t Id = 0;
  std::string ModelPrefabName;
  std::string ShowPrefab;
  std::string Name;
  std::int32_t Type = 0;
  std::int32_t Appear_type = 0;
  std::string Appear_tech;
  SystemUIConfigType Config_type = SystemUIConfigType_None;
  std::string Config_load;
  std::int32_t Marketingads_num = 0;
  std::int32_t Openingtime = 0;
  std::optional<std::string> RecommendPrefabName;
  std::string ShowPrefabABLocalPath;
  std::string RecommendPrefabABLocalPath;
  std::int32_t GiftPackageForActiveSysId = 0;
  float countDownTime = 0;  // written by the account record, counted down by the root object
  std::int32_t dayNum = 0;  // written by the account record
  std::int32_t Position = 0;
  engine::OrderedMap<std::int32_t, std::shared_ptr<DiscountMallModel>> DiscountMallModelDic;
  std::vector<std::shared_ptr<LimitedTimeLuckyPpackageModel>> LimitedTimeLuckyPpackageModelArr;
  std::vector<std::shared_ptr<DailyDiscountPackageModel>> DailyDiscountPackageModelArr;
  std::vector<std::shared_ptr<MonthlyDiscountPackageModel>> MonthlyDiscountPackageModelArr;
};

class csvSystemUIBtnModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<SystemUIBtnModel>> dict;

  static void ReadFromCSV(const std::string& path);
  // Appends the entries of the model's offer kind from Config_load; throws TableError on a bad piece
  // or a repeated discount-mall grade.
  static void HandleConfig_type(SystemUIBtnModel& model);
  static void HandleConfig_type(const std::shared_ptr<SystemUIBtnModel>& model) { HandleConfig_type(*model); }

  static std::shared_ptr<SystemUIBtnModel> GetItemData(std::int32_t id);
  static std::shared_ptr<DiscountMallModel> GetDiscountMallModelWithGrade(const std::shared_ptr<SystemUIBtnModel>& model,
                                                                         std::int32_t grade);
  // configure of entry 5 for the player's grade; 0 (with a warning) when there is none.
  static std::int32_t GetDiscountMallConfigure();
  static std::int32_t GetLimitedTimeLuckyPpackageModelWithId(const std::shared_ptr<SystemUIBtnModel>& model);
  static std::int32_t GetDailyDiscountPackageModelWithConsumptionTypeAndNeedNum(
      const std::shared_ptr<SystemUIBtnModel>& model);
  // Draws from every listed package; 0 for a missing entry or an empty list.
  static std::int32_t GetMonthlyDiscountPackageModelId(std::int32_t id);

  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
