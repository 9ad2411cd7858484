/*
 * Splits Challenge_type, so that "3#20" gives type 3 and num 20, and keys each record by that type
 * rather than by its Id.
 */
#include "config/csvDailyChallengesModel.h"

#include "engine/base/ValueRules.h"

namespace bingo {

void csvDailyChallengesModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<DailyChallengeModel>();
    model->Id = row.Int("Id");
    model->Name = row.Text("Name");
    auto pieces = engine::SplitKeepEmpty(row.Cell("Challenge_type"), '#');
    model->type = row.IntOf("Challenge_type", pieces[0]);
    if (pieces.size() < 2) row.Fail("Challenge_type", "needs two \"#\" pieces: type#count");
    model->num = row.IntOf("Challenge_type", pieces[1]);
    // Tested before both writes, so typeS never gets a type that dict would refuse.
    if (dict.Contains(model->type)) row.Fail("Challenge_type", "the challenge type is already in the table");
    typeS.push_back(model->type);
    dict.Add(model->type, model);
  });
}

}  // namespace bingo
