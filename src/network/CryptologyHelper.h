// The one-byte XOR the hall server applies to bytes [4, min(len, 54)) of every frame. It is
// obfuscation the peer speaks, not protection; the byte is a setting and never goes to the log.
#pragma once

#include <cstdint>
#include <span>

namespace bingo {

struct CryptologyHelper {
  static constexpr int kScrambleBegin = 4;
  static constexpr int kScrambleEnd = 54;

  // With the packet key of the current settings.
  static void EncryptByteArr(std::span<uint8_t> arr);
  static void DecryptByteArr(std::span<uint8_t> arr);

  static void Scramble(std::span<uint8_t> arr, uint8_t key) {
    size_t end = arr.size() < static_cast<size_t>(kScrambleEnd) ? arr.size() : static_cast<size_t>(kScrambleEnd);
    for (size_t i = kScrambleBegin; i < end; ++i) arr[i] ^= key;
  }
  static uint8_t PacketKey();

  // Script files (".lua.txt"): the bytes at positions 0, 10, 20, ... XOR the scriptFileKey setting,
  // in place. One operation both ways; the content packer applies the same one.
  static void LuaFileDecrypt(std::span<uint8_t> bytes);
  static void LuaFileEncrypt(std::span<uint8_t> bytes);
};

}  // namespace bingo
