#include "config/csvScratchTicketModel.h"

namespace bingo {

void csvScratchTicketModel::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<ScratchTicketModel>();
    model->Id = row.Int("Star_rate");
    model->Scratch_awards = row.Text("Scratch_awards");
    dict.Set(model->Id, model);
  });
}

}  // namespace bingo
