// Bodies of the hall server's replies, laid out as the client reads them.
#pragma once

#include <cstdint>
#include <string>

#include "devserver/AccountStore.h"
#include "network/Package.h"

namespace devserver {

// The account record of replies 101 and 153: all 44 fields in the client's reading order, the
// extension block (fields 28 to 37) only when the account's extension flag is 1.
void WriteAccountRecord(bingo::Package& pack, const Account& account, const std::string& lobbyHost, uint16_t lobbyPort);
// Reply 115: picture counts and event progress per game.
void WritePuzzleReply(bingo::Package& pack, const Account& account);
// Reply 270: the sixteen ad tuning values.
void WriteAdsSourceReply(bingo::Package& pack, const Account& account);
// The one little-endian field of the protocol (an f64), which Package has no writer for.
void WriteLittleEndianDouble(bingo::Package& pack, double value);

}  // namespace devserver
