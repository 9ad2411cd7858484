// Reply 129 to the user-info request 128, filled from the account store.
#pragma once

#include "devserver/AccountStore.h"
#include "network/Package.h"

namespace devserver {

// i32 icon id; i16 level; i32 experience; i32 tickets; i16 item count; (i16 id, i16 amount) pairs.
void WriteUserInfoReply(bingo::Package& pack, const Account& account);

}  // namespace devserver
