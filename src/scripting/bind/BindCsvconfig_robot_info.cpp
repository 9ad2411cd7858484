// csvconfig_robot_info for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvconfig_robot_info.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvconfig_robot_info(Bindings& b) {
  b.Class<config_robot_info>("config_robot_info")
      .Property("name", &config_robot_info::name)
      .Property("head_url", &config_robot_info::head_url)
      .Property("head_frame", &config_robot_info::head_frame);
  // Gethead_frame is an instance operation, so scripts make an instance: csvconfig_robot_info().
  b.Class<csvconfig_robot_info>("csvconfig_robot_info")
      .Constructors<csvconfig_robot_info()>()
      .Method("Gethead_frame", &csvconfig_robot_info::Gethead_frame)
      .StaticField("dict", static_cast<const decltype(csvconfig_robot_info::dict)*>(&csvconfig_robot_info::dict))
      .Static("GetNameAll", &csvconfig_robot_info::GetNameAll);
}

}  // namespace bingo::bind
