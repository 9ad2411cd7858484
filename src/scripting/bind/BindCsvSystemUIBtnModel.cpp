// csvSystemUIBtnModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvSystemUIBtnModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

// Publishes the button table to scripts in layers: the configuration-type constants, the nested
// record classes, the button row that carries them, and the table with its lookups. A script
// starts at csvSystemUIBtnModel, gets a row through dict or a lookup, and reaches the nested
// records through the row's properties. Because rows are shared, a script that assigns a row
// property changes what later readers of the table see.
void BindCsvSystemUIBtnModel(Bindings& b) {
  // Each string is the name scripts use and is independent of the C++ enumerator beside it.
  // Renaming an enumerator leaves scripts working as long as its string stays the same.
  b.Enum<SystemUIConfigType>("SystemUIConfigType",
                             {{"SystemUIConfigType_None", SystemUIConfigType_None},
                              {"SystemUIConfigType_DiscountMall", SystemUIConfigType_DiscountMall},
                              {"SystemUIConfigType_LimitedTimeLuckyPpackage", SystemUIConfigType_LimitedTimeLuckyPpackage},
                              {"SystemUIConfigType_DailyDiscountPackage", SystemUIConfigType_DailyDiscountPackage},
                              {"SystemUIConfigType_MonthlyDiscountPackage", SystemUIConfigType_MonthlyDiscountPackage}});
  // No constructor is bound here for this or the other record classes, so scripts take records
  // from the table instead of making them.
  b.Class<DiscountMallModel>("DiscountMallModel")
      .Property("Grade", &DiscountMallModel::Grade)
      .Property("ConsumptionWarningValue", &DiscountMallModel::ConsumptionWarningValue)
      .Property("configure", &DiscountMallModel::configure);
  b.Class<LimitedTimeLuckyPpackageModel>("LimitedTimeLuckyPpackageModel")
      .Property("Id", &LimitedTimeLuckyPpackageModel::Id)
      .Property("appearPercent", &LimitedTimeLuckyPpackageModel::appearPercent);
  b.Class<DailyDiscountPackageModel>("DailyDiscountPackageModel")
      .Property("consumptionType", &DailyDiscountPackageModel::consumptionType)
      .Property("needNum", &DailyDiscountPackageModel::needNum)
      .Property("Id", &DailyDiscountPackageModel::Id);
  b.Class<MonthlyDiscountPackageModel>("MonthlyDiscountPackageModel")
      .Property("productPackageId", &MonthlyDiscountPackageModel::productPackageId);
  // The getter for DiscountMallModelDic spells out its return type because a lambda without one
  // would return the map by value and copy it on each read. The const keeps the map read-only for
  // scripts. The three Arr members are plain properties instead, so a script can assign them.
  b.Class<SystemUIBtnModel>("SystemUIBtnModel")
      .Property("Id", &SystemUIBtnModel::Id)
      .Property("ModelPrefabName", &SystemUIBtnModel::ModelPrefabName)
      .Property("ShowPrefab", &SystemUIBtnModel::ShowPrefab)
      .Property("Name", &SystemUIBtnModel::Name)
      .Property("Type", &SystemUIBtnModel::Type)
      .Property("Appear_type", &SystemUIBtnModel::Appear_type)
      .Property("Appear_tech", &SystemUIBtnModel::Appear_tech)
      .Property("Config_type", &SystemUIBtnModel::Config_type)
      .Property("Config_load", &SystemUIBtnModel::Config_load)
      .Property("Marketingads_num", &SystemUIBtnModel::Marketingads_num)
      .Property("Openingtime", &SystemUIBtnModel::Openingtime)
      .Property("RecommendPrefabName", &SystemUIBtnModel::RecommendPrefabName)
      .Property("ShowPrefabABLocalPath", &SystemUIBtnModel::ShowPrefabABLocalPath)
      .Property("RecommendPrefabABLocalPath", &SystemUIBtnModel::RecommendPrefabABLocalPath)
      .Property("GiftPackageForActiveSysId", &SystemUIBtnModel::GiftPackageForActiveSysId)
      .Property("countDownTime", &SystemUIBtnModel::countDownTime)
      .Property("dayNum", &SystemUIBtnModel::dayNum)
      .Property("Position", &SystemUIBtnModel::Position)
      .ReadOnly("DiscountMallModelDic", [](SystemUIBtnModel& m) -> const auto& { return m.DiscountMallModelDic; })
      .Property("LimitedTimeLuckyPpackageModelArr", &SystemUIBtnModel::LimitedTimeLuckyPpackageModelArr)
      .Property("DailyDiscountPackageModelArr", &SystemUIBtnModel::DailyDiscountPackageModelArr)
      .Property("MonthlyDiscountPackageModelArr", &SystemUIBtnModel::MonthlyDiscountPackageModelArr);
  // The map is bound by its address, not from a snapshot taken at registration. The lookups are
  // bound by address too, so adding a C++ overload to one of them makes its address ambiguous and
  // needs a cast or a lambda here.
  b.Table("csvSystemUIBtnModel")
      .ReadOnlyField("dict", &csvSystemUIBtnModel::dict)
      .Function("GetItemData", &csvSystemUIBtnModel::GetItemData)
      .Function("GetDiscountMallModelWithGrade", &csvSystemUIBtnModel::GetDiscountMallModelWithGrade)
      .Function("GetDiscountMallConfigure", &csvSystemUIBtnModel::GetDiscountMallConfigure)
      .Function("GetLimitedTimeLuckyPpackageModelWithId",
                &csvSystemUIBtnModel::GetLimitedTimeLuckyPpackageModelWithId)
      .Function("GetDailyDiscountPackageModelWithConsumptionTypeAndNeedNum",
                &csvSystemUIBtnModel::GetDailyDiscountPackageModelWithConsumptionTypeAndNeedNum)
      .Function("GetMonthlyDiscountPackageModelId", &csvSystemUIBtnModel::GetMonthlyDiscountPackageModelId);
}

}  // namespace bingo::bind
