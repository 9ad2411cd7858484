// Ed25519 key pairs and signatures for tests. Signing never lives in the client; the tools sign real
// content with a key pair of their own.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TestKeyPair {
 public:
  // A new random key pair.
  static TestKeyPair Generate();

  // The raw public key as 64 lower-case hex digits, the form of the digestListPublicKey setting.
  std::string PublicKeyHex() const;
  std::vector<std::uint8_t> Sign(std::span<const std::uint8_t> data) const;
  std::vector<std::uint8_t> Sign(std::string_view data) const;

 private:
  std::array<std::uint8_t, 32> privateKey_{};
  std::array<std::uint8_t, 32> publicKey_{};
};

}  // namespace testsupport
