#include "network/CryptologyHelper.h"

#include "engine/Settings.h"

namespace bingo {

uint8_t CryptologyHelper::PacketKey() { return static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF); }

void CryptologyHelper::EncryptByteArr(std::span<uint8_t> arr) { Scramble(arr, PacketKey()); }
void CryptologyHelper::DecryptByteArr(std::span<uint8_t> arr) { Scramble(arr, PacketKey()); }

}  // namespace bingo
