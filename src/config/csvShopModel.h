// The shop's products, with per-system dictionaries of sale modes, directions and ladder-gift rates
// and per-page discount flags that the scripts read by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct ShopModel {
  std::int32_t Id = 0;
  std::string Content;
  std::int32_t Page_type = 0;
  std::string Product;
  std::string Discount_product;
  float Price = 0;
  std::string Discount_price;
  std::string VIP_points;
  std::string Daily_bonus;
  std::string TournamentScore;
  std::string Card_num;
  std::string Isdiscount;
  std::string Dicount_num;
  std::string Discount_sales1;
  std::string Discount_sales2;
  std::string Discount_sales3;
  std::string Discount_rate;
  std::int32_t System_id = 0;
  std::string Sale_Deriction;
  std::string Sale_Mode;
};

class csvShopModel : public csvModel {
 public:
  using TextDict = engine::OrderedMap<std::int32_t, std::string>;
  static inline engine::OrderedMap<std::int32_t, std::shared_ptr<ShopModel>> dict;
  static inline TextDict dict1;
  static inline TextDict dict2;
  static inline TextDict LuckyMode;
  static inline TextDict dayMode;
  static inline TextDict MonthMode;
  static inline TextDict SupriseMode;
  static inline TextDict LuckyDeriction;
  static inline TextDict dayDeriction;
  static inline TextDict MonthDeriction;
  static inline TextDict SupriseDeriction;
  static inline TextDict LadderGIftDeriction1;
  static inline TextDict LadderGIftDeriction2;

  // A repeated Id (so also a second load in one run) stops the load at that row, writing nothing of it.
  static void ReadFromCSV(const std::string& path);
  static void Reset();
};

}  // namespace bingo
