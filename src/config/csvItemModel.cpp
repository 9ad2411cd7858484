/*
 * Loads the item records and answers queries on their daub rates and pay-out factors. Each record
 * holds two small maps, one keyed by card count and one by state, which the getters read after
 * finding the item in dict. An unknown item gives a mild result, nullopt or -1, while a known item
 * without the requested key throws.
 */
#include "config/csvItemModel.h"

#include "engine/base/ValueRules.h"

namespace bingo {

void csvItemModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<ItemModel>();
    model->Id = row.Int("Id");
    model->Rate_type = row.Int("Rate_type");
    model->Name = row.Text("Name");
    // The keys are card counts, not positions, so GetItemOddsData accepts 1, 2, 4 and 8 only.
    model->card_DaubRate_dict.Set(1, row.Text("1card_DaubRate"));
    model->card_DaubRate_dict.Set(2, row.Text("2card_DaubRate"));
    model->card_DaubRate_dict.Set(4, row.Text("4card_DaubRate"));
    model->card_DaubRate_dict.Set(8, row.Text("8card_DaubRate"));
    model->CallCondition_1 = row.Int("CallCondition_1");
    model->CallCondition_2 = row.Int("CallCondition_2");
    model->CallCondition_3 = row.Int("CallCondition_3");
    model->CallCondition_4 = row.Int("CallCondition_4");
    model->CallCondition_5 = row.Int("CallCondition_5");
    // An empty cell keeps the default and never reaches IntList.
    if (!row.Cell("Value_AB").empty()) model->Value_AB = row.IntList("Value_AB", '#');
    model->MarkCondition_1 = row.Float("MarkCondition_1");
    model->MarkCondition_2 = row.Float("MarkCondition_2");
    model->MarkCondition_3 = row.Float("MarkCondition_3");
    model->MarkCondition_4 = row.Float("MarkCondition_4");
    // Groups are state#factor: "1#0.5|2#1.5" gives state 1 the factor 0.5 and state 2 the factor
    // 1.5.
    for (auto group : engine::SplitKeepEmpty(row.Cell("PayoutState_Factor"), '|')) {
      auto pieces = engine::SplitKeepEmpty(group, '#');
      const std::int32_t state = row.TruncatedOf("PayoutState_Factor", pieces[0]);
      if (pieces.size() < 2) row.Fail("PayoutState_Factor", "the group \"" + std::string(group) + "\" has no factor");
      const float factor = row.FloatOf("PayoutState_Factor", pieces[1]);
      // Further pieces are parsed only so that a bad number fails the row; their values are
      // dropped.
      for (std::size_t i = 2; i < pieces.size(); ++i) row.FloatOf("PayoutState_Factor", pieces[i]);
      model->PayoutState_Factor.Set(state, factor);
    }
    dict.Set(model->Id, model);
  });
}

std::optional<std::string> csvItemModel::GetItemOddsData(std::int32_t id, std::int32_t card_num) {
  auto model = dict.Get(id);
  if (!model) return std::nullopt;
  const std::string* rate = model->card_DaubRate_dict.Find(card_num);
  if (!rate)
    throw TableError("item " + std::to_string(id) + " has no daub rate for " + std::to_string(card_num) + " cards");
  return *rate;
}

// Compare the result with -1 before using it as a factor, since that value marks an unknown item.
float csvItemModel::GetPayoutState_Factorint(std::int32_t id, std::int32_t state_num) {
  auto model = dict.Get(id);
  if (!model) return -1;
  const float* factor = model->PayoutState_Factor.Find(state_num);
  if (!factor)
    throw TableError("item " + std::to_string(id) + " has no pay-out factor for state " + std::to_string(state_num));
  return *factor;
}

}  // namespace bingo
