// The development signing key pair of the packer. The private key stays in its key folder (PEM, mode
// 0600); only the raw public key (64 hex digits) leaves it, as the client's digestListPublicKey setting.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

inline constexpr std::string_view kPrivateKeyFile = "digest-signing.key";
inline constexpr std::string_view kPublicKeyFile = "digest-signing.pub";

class SigningKey {
 public:
  // Reuses the pair in folder, or generates one there when the folder holds neither file. A folder
  // with only one of the two, or a key that does not match its public half, is refused.
  static std::optional<SigningKey> LoadOrCreate(const std::filesystem::path& folder, std::string* error,
                                                bool* created = nullptr);

  const std::string& PublicKeyHex() const { return publicHex_; }
  // Ed25519 signature (64 bytes); deterministic for the same key and data.
  std::vector<unsigned char> Sign(std::string_view data) const;

 private:
  struct KeyDeleter {
    void operator()(void* key) const;
  };
  std::shared_ptr<void> key_;
  std::string publicHex_;
};

}  // namespace pack
