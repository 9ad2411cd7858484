// The tables' one way to the player state. The player state lives a layer above (network), so the
// map loader and the offer pickers reach it through this interface, which network implements and
// installs at start-up (tests install an in-memory one).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace bingo {

// The consumption profile that selects offers.
struct PlayerOfferValues {
  std::int32_t userConsumptionFrequencyGrade = 0;
  std::int32_t userConsumptionAmountGrade = 0;
  std::int32_t userWorth = 0;
  std::int32_t WarningOfConsumptionInterval = 0;
  std::int32_t LoginIntervalEarlyWarning = 0;
  double lastConsumePrice = 0;
};

class TablePlayerLink {
 public:
  virtual ~TablePlayerLink() = default;

  virtual std::int32_t Level() const = 0;
  virtual PlayerOfferValues Offers() const = 0;
  // The player's event map: event level id -> main-line game id.
  virtual bool HasHalloweenLink(std::int32_t eventId) const = 0;
  virtual void AddHalloweenLink(std::int32_t eventId, std::int32_t gameId) = 0;
  virtual void AddPageInfo(std::int32_t gameId, std::int32_t page) = 0;
  // A copy of the picture pieces owned for the level; empty when there are none.
  virtual std::vector<std::int32_t> Pictures(std::int32_t gameId) const = 0;

  static void Install(std::shared_ptr<TablePlayerLink> link);
  // Null when none is installed.
  static TablePlayerLink* Get();
};

}  // namespace bingo
