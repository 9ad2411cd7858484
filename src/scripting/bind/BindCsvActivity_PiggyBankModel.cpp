// CsvActivity_PiggyBankModel for scripts: the rows shared with the table, the static maps read-only in table order,
// the lookups.
#include "config/CsvActivity_PiggyBankModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindCsvActivity_PiggyBankModel(Bindings& b) {
  b.Class<Activity_PiggyBankModel>("Activity_PiggyBankModel")
      .Property("Phase", &Activity_PiggyBankModel::Phase)
      .Property("Coin", &Activity_PiggyBankModel::Coin)
      .Property("Reward", &Activity_PiggyBankModel::Reward)
      .Property("Goods", &Activity_PiggyBankModel::Goods)
      .Property("Price", &Activity_PiggyBankModel::Price)
      .Property("Rate", &Activity_PiggyBankModel::Rate);
  b.Table("CsvActivity_PiggyBankModel")
      .ReadOnlyField("dict", &CsvActivity_PiggyBankModel::dict)
      .Function("GetActivity_PiggyBankModel", &CsvActivity_PiggyBankModel::GetActivity_PiggyBankModel);
}

}  // namespace bingo::bind
