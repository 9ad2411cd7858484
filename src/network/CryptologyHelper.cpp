/*
 * Applies one-byte XOR keys from the current settings, in place. XOR with the same key undoes
 * itself, so each encrypt and decrypt pair shares one operation.
 */
#include "network/CryptologyHelper.h"

#include "engine/platform/Settings.h"

namespace bingo {

// Only the low byte of the setting counts: 0x1FF gives 0xFF.
uint8_t CryptologyHelper::PacketKey() { return static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF); }

void CryptologyHelper::EncryptByteArr(std::span<uint8_t> arr) { Scramble(arr, PacketKey()); }
void CryptologyHelper::DecryptByteArr(std::span<uint8_t> arr) { Scramble(arr, PacketKey()); }

// Script files.
void CryptologyHelper::LuaFileDecrypt(std::span<uint8_t> bytes) {
  const auto key = static_cast<uint8_t>(engine::Settings::Current().scriptFileKey & 0xFF);
  for (size_t i = 0; i < bytes.size(); i += 10) bytes[i] ^= key;
}
void CryptologyHelper::LuaFileEncrypt(std::span<uint8_t> bytes) { LuaFileDecrypt(bytes); }

}  // namespace bingo
