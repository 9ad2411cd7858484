/*
 * Loads robots into the class-wide dictionary by name and answers a robot's frame number from it.
 */
#include "config/csvconfig_robot_info.h"

namespace bingo {

void csvconfig_robot_info::ReadFromCSV(const std::string& path) {
  ForEachTableRow(path, [](const TableRow& row) {
    auto model = std::make_shared<config_robot_info>();
    model->name = row.Text("name");
    model->head_url = row.Text("head_url");
    model->head_frame = row.Int("head_frame");
    // Names loaded earlier also win, so a reload changes them only after Reset.
    dict.Add(model->name, model);
  });
}

std::int32_t csvconfig_robot_info::Gethead_frame(const std::string& name) const {
  auto model = dict.Get(name);
  return model ? model->head_frame : -1;
}

}  // namespace bingo
