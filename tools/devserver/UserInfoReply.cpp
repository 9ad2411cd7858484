/*
 * Serialises an account into the reply package as four fixed fields, an item count and that many
 * id and amount pairs.
 */
#include "devserver/UserInfoReply.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace devserver {

void WriteUserInfoReply(bingo::Package& pack, const Account& account) {
  pack.Write(account.iconId);
  pack.Write(account.level);
  pack.Write(account.exp);
  pack.Write(account.ticket);
  // The count is 16 bits on the wire.
  const size_t n = std::min<size_t>(account.items.size(), std::numeric_limits<int16_t>::max());
  pack.Write(static_cast<int16_t>(n));
  // Stops at n, so pairs match the count.
  for (size_t i = 0; i < n; ++i) {
    pack.Write(account.items[i].first);
    pack.Write(account.items[i].second);
  }
}

}  // namespace devserver
