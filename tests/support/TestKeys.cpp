/*
 * Makes random Ed25519 key pairs with OpenSSL and signs test data with them. Generate exports both
 * halves into plain 32-byte arrays, and Sign rebuilds an OpenSSL key from the private half on each
 * call, so a pair holds no OpenSSL handle. Failed OpenSSL calls end in std::runtime_error.
 */
#include "support/TestKeys.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "engine/platform/Digest.h"

namespace testsupport {
namespace {

// These deleters let unique_ptr free the OpenSSL objects on the throwing paths too.
struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

}  // namespace

TestKeyPair TestKeyPair::Generate() {
  std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
  EVP_PKEY* raw = nullptr;
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
    throw std::runtime_error("Ed25519 key generation failed");
  std::unique_ptr<EVP_PKEY, PkeyFree> key(raw);
  TestKeyPair pair;
  // OpenSSL reads the buffer sizes from these lengths and writes back the bytes it stored, 32 for
  // each half.
  std::size_t privateLength = pair.privateKey_.size(), publicLength = pair.publicKey_.size();
  if (EVP_PKEY_get_raw_private_key(key.get(), pair.privateKey_.data(), &privateLength) != 1 ||
      EVP_PKEY_get_raw_public_key(key.get(), pair.publicKey_.data(), &publicLength) != 1)
    throw std::runtime_error("Ed25519 key export failed");
  return pair;
}

std::string TestKeyPair::PublicKeyHex() const { return engine::HexEncode(std::span<const std::uint8_t>(publicKey_)); }

std::vector<std::uint8_t> TestKeyPair::Sign(std::span<const std::uint8_t> data) const {
  std::unique_ptr<EVP_PKEY, PkeyFree> key(
      EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateKey_.data(), privateKey_.size()));
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  std::vector<std::uint8_t> signature(64);
  std::size_t length = signature.size();
  // An empty span may carry a null pointer; this byte gives the call a valid address while the
  // length stays 0.
  static const std::uint8_t kNothing = 0;
  if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), signature.data(), &length, data.empty() ? &kNothing : data.data(), data.size()) != 1)
    throw std::runtime_error("Ed25519 signing failed");
  signature.resize(length);
  return signature;
}

std::vector<std::uint8_t> TestKeyPair::Sign(std::string_view data) const {
  return Sign(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

}  // namespace testsupport
