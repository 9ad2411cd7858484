// JieSuanBaseRewardModel: a settlement reward record the scripts make.
#include "room/JieSuanBaseRewardModel.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindJieSuanBaseRewardModel(Bindings& b) {
  using J = JieSuanBaseRewardModel;
  b.Class<J>("JieSuanBaseRewardModel")
      .Constructor([] { return std::make_shared<J>(); })
      .Property("Type", &J::Type)
      .Property("Id", &J::Id)
      .Property("Num", &J::Num);
}

}  // namespace bingo::bind
