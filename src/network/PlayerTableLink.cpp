#include "network/PlayerTableLink.h"

#include "network/Player.h"

namespace bingo {

std::int32_t PlayerTableLink::Level() const { return Player::level; }

PlayerOfferValues PlayerTableLink::Offers() const {
  PlayerOfferValues v;
  v.userConsumptionFrequencyGrade = Player::userConsumptionFrequencyGrade;
  v.userConsumptionAmountGrade = Player::userConsumptionAmountGrade;
  v.userWorth = Player::userWorth;
  v.WarningOfConsumptionInterval = Player::WarningOfConsumptionInterval;
  v.LoginIntervalEarlyWarning = Player::LoginIntervalEarlyWarning;
  v.lastConsumePrice = Player::lastConsumePrice;
  return v;
}

bool PlayerTableLink::HasHalloweenLink(std::int32_t eventId) const {
  return Player::halloweenId_gameIdDic.count(eventId) != 0;
}

void PlayerTableLink::AddHalloweenLink(std::int32_t eventId, std::int32_t gameId) {
  Player::halloweenId_gameIdDic.emplace(eventId, gameId);
}

void PlayerTableLink::AddPageInfo(std::int32_t gameId, std::int32_t page) { Player::picturePageDic[gameId] = page; }

std::vector<std::int32_t> PlayerTableLink::Pictures(std::int32_t gameId) const {
  auto it = Player::pictureDic.find(gameId);
  return it == Player::pictureDic.end() ? std::vector<std::int32_t>{} : it->second;
}

void InstallPlayerTableLink() { TablePlayerLink::Install(std::make_shared<PlayerTableLink>()); }

}  // namespace bingo
