/*
 * Loads festival events into the static dict, keyed by Id, and extracts item ids from their
 * exchange needs on request.
 */
#include "config/Mod_FestivalEvent.h"

#include "engine/base/ValueRules.h"

namespace bingo {

void Mod_FestivalEvent::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<FestivalEventModel>();
    model->Id = row.Int("Id");
    model->Name = row.Text("Name");
    model->Task_type = row.Text("Task_type");
    model->Exchange_need = row.Text("Exchange_need");
    // The same column is kept twice: as raw text above and here split at "|" into groups, which
    // GetMod_OpeningItems reads.
    model->Exchange_needNew = row.TextList("Exchange_need", '|');
    model->Complete_awards = row.Text("Complete_awards");
    model->Sale_id = row.Text("Sale_id");
    dict.Set(model->Id, model);
  });
}

std::optional<std::vector<std::int32_t>> Mod_FestivalEvent::GetMod_OpeningItems(std::int32_t id) {
  auto model = dict.Get(id);
  if (!model) return std::nullopt;
  std::vector<std::int32_t> ids;
  // A known event without groups gives an empty list, distinct from the nullopt of an unknown
  // event.
  if (model->Exchange_needNew.empty()) return ids;
  auto pieces = engine::SplitKeepEmpty(model->Exchange_needNew[0], '#');
  // Starts at 1 because the piece before the first "#" is not an item: "5#101*2#102" gives 101 and
  // 102. A piece without "*" is parsed whole.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    std::string_view before = pieces[i].substr(0, pieces[i].find('*'));
    auto value = engine::ParseInt32(before);
    if (!value)
      throw TableError("festival event " + std::to_string(id) + ": exchange piece \"" + std::string(pieces[i]) +
                       "\" does not begin with an item id");
    ids.push_back(*value);
  }
  return ids;
}

}  // namespace bingo
