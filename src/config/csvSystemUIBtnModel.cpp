#include "config/csvSystemUIBtnModel.h"

#include <algorithm>

#include "config/TablePlayerLink.h"
#include "config/TableRandom.h"
#include "engine/base/Log.h"
#include "engine/base/ValueRules.h"

namespace bingo {
namespace {

std::int32_t IntPiece(std::string_view piece) {
  auto v = engine::ParseInt32(piece);
  if (!v) throw TableError("Config_load piece \"" + std::string(piece) + "\" is not an integer");
  return *v;
}

float FloatPiece(std::string_view piece) {
  auto v = engine::ParseFloat32(piece);
  if (!v) throw TableError("Config_load piece \"" + std::string(piece) + "\" is not a decimal number");
  return *v;
}

}  // namespace

void csvSystemUIBtnModel::HandleConfig_type(SystemUIBtnModel& model) {
  if (model.Config_load.empty()) return;
  const std::string_view load = model.Config_load;
  switch (model.Config_type) {
    case SystemUIConfigType_DiscountMall:
      for (auto group : engine::SplitKeepEmpty(load, '|')) {
        auto parts = engine::SplitKeepEmpty(group, '#');
        if (parts.size() != 3) continue;
        auto entry = std::make_shared<DiscountMallModel>();
        entry->ConsumptionWarningValue = IntPiece(parts[0]);
        entry->Grade = IntPiece(parts[1]);
        entry->configure = IntPiece(parts[2]);
        if (!model.DiscountMallModelDic.Add(entry->Grade, entry))
          throw TableError("Config_load repeats the discount-mall grade " + std::to_string(entry->Grade));
      }
      break;
    case SystemUIConfigType_LimitedTimeLuckyPpackage:
      for (auto group : engine::SplitKeepEmpty(load, '|')) {
        auto parts = engine::SplitKeepEmpty(group, '*');
        if (parts.size() != 2) continue;
        auto entry = std::make_shared<LimitedTimeLuckyPpackageModel>();
        entry->Id = IntPiece(parts[0]);
        entry->appearPercent = IntPiece(parts[1]);
        model.LimitedTimeLuckyPpackageModelArr.push_back(entry);
      }
      break;
    case SystemUIConfigType_DailyDiscountPackage: {
      for (auto group : engine::SplitKeepEmpty(load, '|')) {
        auto parts = engine::SplitKeepEmpty(group, '#');
        if (parts.size() != 3) continue;
        auto entry = std::make_shared<DailyDiscountPackageModel>();
        entry->consumptionType = IntPiece(parts[0]);
        entry->needNum = FloatPiece(parts[1]);
        entry->Id = IntPiece(parts[2]);
        model.DailyDiscountPackageModelArr.push_back(entry);
      }
      auto& arr = model.DailyDiscountPackageModelArr;
      std::stable_sort(arr.begin(), arr.end(), [](const auto& a, const auto& b) { return a->needNum < b->needNum; });
      break;
    }
    case SystemUIConfigType_MonthlyDiscountPackage:
      for (auto piece : engine::SplitKeepEmpty(load, '#')) {
        auto entry = std::make_shared<MonthlyDiscountPackageModel>();
        entry->productPackageId = IntPiece(piece);
        model.MonthlyDiscountPackageModelArr.push_back(entry);
      }
      break;
    default:
      break;
  }
}

void csvSystemUIBtnModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<SystemUIBtnModel>();
    model->Id = row.Int("Id");
    model->ModelPrefabName = row.Text("ModelPrefabName");
    model->ShowPrefab = row.Text("ShowPrefab");
    model->Name = row.Text("Name");
    model->Type = row.Int("Type");
    model->Appear_type = row.Int("Appear_type");
    model->Appear_tech = row.Text("Appear_tech");
    model->Config_type = static_cast<SystemUIConfigType>(row.Int("Config_type"));
    model->Config_load = row.Text("Config_load");
    model->Marketingads_num = row.Int("Marketingads_num");
    model->Openingtime = row.Int("Openingtime");
    model->ShowPrefabABLocalPath = row.Text("ShowPrefabABLocalPath");
    model->RecommendPrefabABLocalPath = row.Text("RecommendPrefabABLocalPath");
    if (auto cell = row.Cell("RecommendPrefabName"); !cell.empty()) model->RecommendPrefabName = std::string(cell);
    if (auto cell = row.Cell("Position"); !cell.empty()) model->Position = row.IntOf("Position", cell);
    if (auto cell = row.Cell("GiftPackageForActiveSysId"); !cell.empty())
      model->GiftPackageForActiveSysId = row.IntOf("GiftPackageForActiveSysId", cell);
    try {
      HandleConfig_type(*model);
    } catch (const TableError& e) {
      row.Fail("Config_load", e.reason());
    }
    dict.Set(model->Id, model);
  });
}

std::shared_ptr<SystemUIBtnModel> csvSystemUIBtnModel::GetItemData(std::int32_t id) { return dict.Get(id); }

std::shared_ptr<DiscountMallModel> csvSystemUIBtnModel::GetDiscountMallModelWithGrade(
    const std::shared_ptr<SystemUIBtnModel>& model, std::int32_t grade) {
  if (!model || model->Config_type != SystemUIConfigType_DiscountMall) return nullptr;
  return model->DiscountMallModelDic.Get(grade);
}

std::int32_t csvSystemUIBtnModel::GetDiscountMallConfigure() {
  const TablePlayerLink* link = TablePlayerLink::Get();
  if (!link) {
    engine::Log::Warning("GetDiscountMallConfigure: no player state, answering 0");
    return 0;
  }
  const std::int32_t grade = link->Offers().LoginIntervalEarlyWarning;
  auto entry = GetDiscountMallModelWithGrade(GetItemData(5), grade);
  if (!entry) {
    engine::Log::Warning("GetDiscountMallConfigure: no discount-mall entry 5 for grade " + std::to_string(grade) +
                         ", answering 0");
    return 0;
  }
  return entry->configure;
}

std::int32_t csvSystemUIBtnModel::GetLimitedTimeLuckyPpackageModelWithId(const std::shared_ptr<SystemUIBtnModel>& model) {
  if (!model || model->Config_type != SystemUIConfigType_LimitedTimeLuckyPpackage) return 0;
  const std::int32_t r = TableRandom::Range(1, 99);
  std::int32_t sum = 0;
  const auto& arr = model->LimitedTimeLuckyPpackageModelArr;
  for (std::size_t i = 0; i < arr.size() && i < 5; ++i) {
    sum = engine::WrapAdd(sum, arr[i]->appearPercent);
    if (sum >= r) return arr[i]->Id;
  }
  return 0;
}

std::int32_t csvSystemUIBtnModel::GetDailyDiscountPackageModelWithConsumptionTypeAndNeedNum(
    const std::shared_ptr<SystemUIBtnModel>& model) {
  if (!model || model->Config_type != SystemUIConfigType_DailyDiscountPackage) return 0;
  const TablePlayerLink* link = TablePlayerLink::Get();
  if (!link) return 0;
  const PlayerOfferValues values = link->Offers();
  for (const auto& entry : model->DailyDiscountPackageModelArr) {
    bool qualifies = false;
    switch (entry->consumptionType) {
      case 0: qualifies = static_cast<float>(values.userConsumptionFrequencyGrade) >= entry->needNum; break;
      case 1: qualifies = static_cast<float>(values.userConsumptionAmountGrade) >= entry->needNum; break;
      case 2: qualifies = static_cast<float>(values.userWorth) >= entry->needNum; break;
      case 3: qualifies = static_cast<float>(values.WarningOfConsumptionInterval) >= entry->needNum; break;
      case 4: qualifies = static_cast<float>(values.LoginIntervalEarlyWarning) >= entry->needNum; break;
      case 5: qualifies = values.lastConsumePrice >= static_cast<double>(entry->needNum); break;
      default: break;
    }
    if (qualifies) return entry->Id;
  }
  return 0;
}

std::int32_t csvSystemUIBtnModel::GetMonthlyDiscountPackageModelId(std::int32_t id) {
  auto model = GetItemData(id);
  if (!model || model->MonthlyDiscountPackageModelArr.empty()) return 0;
  const auto& arr = model->MonthlyDiscountPackageModelArr;
  const auto index = TableRandom::Range(0, static_cast<std::int32_t>(arr.size()) - 1);
  return arr[static_cast<std::size_t>(index)]->productPackageId;
}

}  // namespace bingo
