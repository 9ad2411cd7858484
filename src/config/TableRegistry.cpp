#include "config/TableRegistry.h"

#include <exception>
#include <filesystem>

#include "config/ConfigFiles.h"
#include "config/ReadTableHandle.h"
#include "config/csOpeningItemsModel.h"
#include "config/csvAchievementModel.h"
#include "config/csvActiveBtnModel.h"
#include "config/CsvActivity_PiggyBankModel.h"
#include "config/csvAllVersionModel.h"
#include "config/csvAttributeModel.h"
#include "config/csvBetChangeModel.h"
#include "config/csvBigMapModel.h"
#include "config/csvBingoRateModel.h"
#include "config/csvBottomGameBtnModel.h"
#include "config/csvconfig_robot_info.h"
#include "config/csvDailyBonusModel.h"
#include "config/csvDailyChallengesModel.h"
#include "config/csvIpModel.h"
#include "config/csvItemModel.h"
#include "config/csvLevelModel.h"
#include "config/csvLotteryModel.h"
#include "config/csvMod_Activity.h"
#include "config/CsvMod_BGModel.h"
#include "config/csvMod_Rank_ScoreChange.h"
#include "config/csvMod_Rank_TournamentAwards.h"
#include "config/csvNextVersionModel.h"
#include "config/csvPetCardModel.h"
#include "config/csvPetSystemModel.h"
#include "config/csvRewardModel.h"
#include "config/csvScratchTicketModel.h"
#include "config/csvShopModel.h"
#include "config/csvSystemPlayBtnModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "config/csvUserBehaviorModel.h"
#include "config/csvVipModel.h"
#include "config/csvWinRateToolsModel.h"
#include "config/Mod_FestivalEvent.h"
#include "engine/platform/Folders.h"

namespace bingo {
namespace {

template <typename T>
TableClass Entry(std::string_view name) {
  return TableClass{name, {TableLoader{"ReadFromCSV", &T::ReadFromCSV}}, &T::Reset};
}

std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

const std::vector<TableClass>& TableRegistry::Classes() {
  static const std::vector<TableClass> classes = {
      Entry<csvAllVersionModel>("csvAllVersionModel"),
      Entry<csvIpModel>("csvIpModel"),
      Entry<csvNextVersionModel>("csvNextVersionModel"),
      Entry<csvBigMapModel>("csvBigMapModel"),
      Entry<csvLevelModel>("csvLevelModel"),
      Entry<csvBetChangeModel>("csvBetChangeModel"),
      Entry<csvBottomGameBtnModel>("csvBottomGameBtnModel"),
      Entry<csvSystemPlayBtnModel>("csvSystemPlayBtnModel"),
      Entry<csvMod_Activity>("csvMod_Activity"),
      Entry<csvActiveBtnModel>("csvActiveBtnModel"),
      Entry<CsvActivity_PiggyBankModel>("CsvActivity_PiggyBankModel"),
      Entry<csvShopModel>("csvShopModel"),
      Entry<csvSystemUIBtnModel>("csvSystemUIBtnModel"),
      Entry<csvItemModel>("csvItemModel"),
      Entry<csOpeningItemsModel>("csOpeningItemsModel"),
      Entry<csvBingoRateModel>("csvBingoRateModel"),
      Entry<csvWinRateToolsModel>("csvWinRateToolsModel"),
      Entry<csvconfig_robot_info>("csvconfig_robot_info"),
      Entry<csvUserBehaviorModel>("csvUserBehaviorModel"),
      Entry<csvMod_Rank_ScoreChange>("csvMod_Rank_ScoreChange"),
      Entry<csvMod_Rank_TournamentAwards>("csvMod_Rank_TournamentAwards"),
      Entry<csvAchievementModel>("csvAchievementModel"),
      Entry<csvAttributeModel>("csvAttributeModel"),
      Entry<csvDailyBonusModel>("csvDailyBonusModel"),
      Entry<csvDailyChallengesModel>("csvDailyChallengesModel"),
      Entry<csvLotteryModel>("csvLotteryModel"),
      Entry<csvRewardModel>("csvRewardModel"),
      Entry<csvVipModel>("csvVipModel"),
      Entry<csvPetCardModel>("csvPetCardModel"),
      Entry<csvPetSystemModel>("csvPetSystemModel"),
      Entry<csvScratchTicketModel>("csvScratchTicketModel"),
      Entry<Mod_FestivalEvent>("Mod_FestivalEvent"),
      // Its loader reads a fixed file and takes no path, so no load-list row can call it.
      TableClass{"CsvMod_BGModel", {}, &CsvMod_BGModel::Reset},
  };
  return classes;
}

const TableClass* TableRegistry::FindClass(std::string_view name) {
  for (const auto& c : Classes())
    if (c.name == name) return &c;
  return nullptr;
}

const TableLoader* TableRegistry::FindLoader(std::string_view className, std::string_view method) {
  const TableClass* c = FindClass(className);
  if (!c) return nullptr;
  for (const auto& loader : c->loaders)
    if (loader.method == method) return &loader;
  return nullptr;
}

TableLoadResult TableRegistry::LoadRow(std::string_view csvModel, std::string_view method,
                                       std::string_view tableName) {
  TableLoadResult result;
  if (csvModel.empty()) return result;
  if (!FindClass(csvModel)) {
    result.outcome = TableLoadOutcome::UnknownClass;
    return result;
  }
  const TableLoader* loader = FindLoader(csvModel, method);
  if (!loader) {
    result.outcome = TableLoadOutcome::UnknownLoader;
    return result;
  }
  if (!configfiles::IsSafeFileName(tableName)) {
    result.outcome = TableLoadOutcome::TableNameRefused;
    return result;
  }
  result.path = "/config/" + std::string(tableName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(engine::Folders::Persistent() / "config" / std::string(tableName), ec)) {
    result.outcome = TableLoadOutcome::FileMissing;
    return result;
  }
  return RunLoader(*loader, std::move(result.path));
}

TableLoadResult TableRegistry::RunLoader(const TableLoader& loader, std::string path) {
  TableLoadResult result;
  result.path = std::move(path);
  try {
    loader.load(result.path);
    result.outcome = TableLoadOutcome::Loaded;
  } catch (const TableError& e) {
    result.outcome = TableLoadOutcome::Failed;
    result.error = e;
  } catch (const std::exception& e) {
    // Out of memory on a hostile file, or any other fault of one load: that row fails, the caller
    // decides, and nothing escapes into the start-up routine.
    result.outcome = TableLoadOutcome::Failed;
    result.error = TableError(result.path, std::string("the load stopped: ") + e.what());
  } catch (...) {
    result.outcome = TableLoadOutcome::Failed;
    result.error = TableError(result.path, "the load stopped: unknown exception");
  }
  return result;
}

TableLoadResult TableRegistry::LoadRow(const CsvRow& row) {
  auto cell = [&](std::string_view column) { return row.Get(column).value_or(std::string_view{}); };
  return LoadRow(cell("CSVModel"), cell("CSVReadMethodName"), cell("TableName"));
}

void TableRegistry::ResetAll() {
  for (const auto& c : Classes()) c.reset();
  for (auto hook : ResetHooks()) hook();
  ReadTableHandle::Instance.Reset();
  CsvMgr::ResetForTests();
}

void TableRegistry::AddResetHook(void (*hook)()) {
  for (auto h : ResetHooks())
    if (h == hook) return;
  ResetHooks().push_back(hook);
}

}  // namespace bingo
