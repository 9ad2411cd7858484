// The tables' view of the player state: TablePlayerLink over Player's statics. Start-up installs it
// before the table step.
#pragma once

#include "config/TablePlayerLink.h"

namespace bingo {

class PlayerTableLink : public TablePlayerLink {
 public:
  std::int32_t Level() const override;
  PlayerOfferValues Offers() const override;
  bool HasHalloweenLink(std::int32_t eventId) const override;
  void AddHalloweenLink(std::int32_t eventId, std::int32_t gameId) override;
  void AddPageInfo(std::int32_t gameId, std::int32_t page) override;
  std::vector<std::int32_t> Pictures(std::int32_t gameId) const override;
};

void InstallPlayerTableLink();

}  // namespace bingo
