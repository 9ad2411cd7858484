// The four user-info messages of the hall server. Each handler reads its whole body into locals and
// only then writes the player state: a body that runs past the packet's capacity changes nothing.
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"

namespace bingo {

namespace {

using ItemPairs = std::vector<std::pair<int32_t, int32_t>>;

// Count is the width the message uses for its counter, 16 or 32 bits. A zero or negative count
// gives an empty list.
template <class Count>
ItemPairs ReadItemPairs(Package& pack, Count n) {
  ItemPairs pairs;
  // Nothing is reserved from the count, which comes from the packet: an oversized one ends at the
  // first read past the capacity, whose exception Handle catches.
  for (Count i = 0; i < n; ++i) {
    // Two separate statements fix the order, id first; as arguments of one call the two reads
    // could run in either order.
    const int32_t id = pack.ReadShort();
    const int32_t amount = pack.ReadShort();
    pairs.emplace_back(id, amount);
  }
  return pairs;
}

void RefreshUserInfo() {
  if (NetLobby* lobby = NetLobby::Instance.Get()) {
    lobby->RefreshClientUserInfoUI();
    return;
  }
  engine::Log::Warning("user info changed without a hall connection: no refresh event");
}

// Ids absent from the message disappear. If an id occurs twice, the last amount stays: (5,1) then
// (5,3) leaves 3.
void ReplaceItems(const ItemPairs& pairs) {
  Player::itemDict.clear();
  for (const auto& [id, amount] : pairs) Player::itemDict[id] = amount;
}

// Runs read (which fills locals) then apply; a read past the capacity is one log line and no change.
template <class Read, class Apply>
void Handle(const std::shared_ptr<Package>& pack, PackCommand command, Read&& read, Apply&& apply) {
  if (!pack) return;
  try {
    read(*pack);
  } catch (const std::out_of_range& e) {
    // Only a short body is caught; any other exception passes to the caller.
    engine::Log::Error(PackCommandText(command) + ": body shorter than its fields, nothing applied (" + e.what() + ")");
    return;
  }
  // Kept outside the try, so an out_of_range thrown while applying is not reported as a short
  // body.
  apply();
  RefreshUserInfo();
}

}  // namespace

void GameManager::UserInfoFromServer(const std::shared_ptr<Package>& pack) {
  int32_t iconId = 0, exp = 0, tickets = 0;
  int16_t level = 0, n = 0;
  ItemPairs pairs;
  // Both lambdas may capture the locals by reference because Handle runs them before it returns.
  Handle(
      pack, PackCommand::SC_GetUserInfo_Ret,
      [&](Package& p) {
        p.Reset();
        iconId = p.ReadInt();
        level = p.ReadShort();
        exp = p.ReadInt();
        tickets = p.ReadInt();
        n = p.ReadShort();
        pairs = ReadItemPairs(p, n);
      },
      [&] {
        // The old total must be taken before the loop changes the items. This message goes through
        // AddItem and does not clear the dictionary, unlike the two updates below.
        Player::oldItenNum = Player::GetItemTotalCount();
        for (const auto& [id, amount] : pairs) Player::AddItem(id, amount);
        Player::iconId = iconId;
        Player::level = level;
        Player::exp = exp;
        // The old ticket count is saved before the next line overwrites it.
        Player::oldTicketNum = Player::ticket;
        Player::ticket = tickets;
        // Holds the number of pairs announced by the message, not the sum of their amounts.
        Player::itemNum = n;
      });
}

void GameManager::BaseInfoUpdate(const std::shared_ptr<Package>& pack) {
  int32_t tickets = 0, n = 0;
  ItemPairs pairs;
  Handle(
      pack, PackCommand::SC_BaseUpdate_Ret,
      [&](Package& p) {
        tickets = p.ReadInt();
        // The counter is 32 bits wide here but 16 in the other item messages; reading the wrong
        // width would misalign every pair after it.
        n = p.ReadInt();
        pairs = ReadItemPairs(p, n);
      },
      [&] {
        Player::oldTicketNum = Player::ticket;
        Player::ticket = tickets;
        Player::oldItenNum = Player::GetItemTotalCount();
        ReplaceItems(pairs);
      });
}

// Replaces the items like BaseInfoUpdate but leaves the tickets and their old value alone.
void GameManager::ItemUpdate(const std::shared_ptr<Package>& pack) {
  int16_t n = 0;
  ItemPairs pairs;
  Handle(
      pack, PackCommand::SC_ItemUpdate_Ret,
      [&](Package& p) {
        n = p.ReadShort();
        pairs = ReadItemPairs(p, n);
      },
      [&] {
        Player::oldItenNum = Player::GetItemTotalCount();
        ReplaceItems(pairs);
      });
}

void GameManager::GetLevelUpMessage(const std::shared_ptr<Package>& pack) {
  int16_t level = 0;
  int32_t exp = 0;
  Handle(
      pack, PackCommand::SC_GetLevelUpMessage,
      [&](Package& p) {
        p.Reset();
        level = p.ReadShort();
        exp = p.ReadInt();
      },
      [&] {
        Player::level = level;
        Player::exp = exp;
        // Outside the game scene the flag keeps its value, while level and exp are still updated.
        if (Player::currentScene == PlayerCurrentScene::PlayerAtGameScene) Player::showLevelUpModel = true;
      });
}

}  // namespace bingo
