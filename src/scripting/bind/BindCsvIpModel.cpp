// csvIpModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/csvIpModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvIpModel(Bindings& b) {
  b.Class<IpModel>("IpModel")
      .Property("Id", &IpModel::Id)
      .Property("GameManagerHostUrl", &IpModel::GameManagerHostUrl)
      .Property("HallIp", &IpModel::HallIp)
      .Property("HallPort", &IpModel::HallPort)
      .Property("GameIp", &IpModel::GameIp)
      .Property("GamePort", &IpModel::GamePort)
      .Property("GameSlowIp", &IpModel::GameSlowIp)
      .Property("GameSlowPort", &IpModel::GameSlowPort)
      .Property("iconUrl", &IpModel::iconUrl);
  b.Table("csvIpModel")
      .ReadOnlyField("dict", &csvIpModel::dict)
      .Function("GetIpModelData", &csvIpModel::GetIpModelData)
      .Function("GetFirstModel", &csvIpModel::GetFirstModel);
}

}  // namespace bingo::bind
