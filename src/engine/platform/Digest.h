// Digests and signatures (OpenSSL EVP). Digests are lower-case hex, the form the resource lists and the
// signed digest lists carry. Only verification lives here: keys are generated and content is signed by
// the tools, never by the client.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Md5Hex(std::string_view bytes);
std::string Md5Hex(std::span<const std::uint8_t> bytes);
std::string Sha256Hex(std::string_view bytes);
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

// Read to the end; nullopt when the stream fails before its end.
std::optional<std::string> Md5HexStream(std::istream& in);
std::optional<std::string> Sha256HexStream(std::istream& in);

// nullopt when the file cannot be opened or read.
std::optional<std::string> Md5HexFile(const std::filesystem::path& path, std::string* error = nullptr);
std::optional<std::string> Sha256HexFile(const std::filesystem::path& path, std::string* error = nullptr);

// SHA-256 of bytes that arrive in pieces, such as an archive entry while it is written out.
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  void Update(std::string_view bytes);
  // Lower-case hex of everything given so far; empty when the digest could not be computed. Ends
  // the stream: nothing more may be added.
  std::string HexDigest();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Lower-case hex, two digits per byte, high digit first.
std::string HexEncode(std::span<const std::uint8_t> bytes);
std::string HexEncode(std::string_view bytes);
// Accepts upper and lower case; nullopt for an odd length or a non-hex digit.
std::optional<std::vector<std::uint8_t>> HexDecode(std::string_view hex);

// Ed25519 verification of a signature (64 bytes) over data with a raw public key given as 64 hex digits
// (the setting digestListPublicKey). A malformed key or signature is false, never an error path of its own.
bool VerifyEd25519(std::string_view publicKeyHex64, std::span<const std::uint8_t> data,
                   std::span<const std::uint8_t> signature);
bool VerifyEd25519(std::string_view publicKeyHex64, std::string_view data, std::string_view signature);

}  // namespace engine
