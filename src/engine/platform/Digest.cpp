/*
 * Computes MD5 and SHA-256 digests as hex text, converts hex both ways and checks Ed25519
 * signatures, on OpenSSL's EVP interface. Buffers, streams, files and piecewise input share one
 * path: a Hasher is made for the digest, fed through Update and closed with Finish. A failure
 * inside OpenSSL comes back as nullopt from the stream and file functions and as an empty string
 * from those that return plain text.
 */
#include "engine/platform/Digest.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

namespace engine {
namespace {

struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Incremental digest; a failed OpenSSL call makes Finish answer nullopt.
class Hasher {
 public:
  explicit Hasher(const EVP_MD* md) : ctx_(EVP_MD_CTX_new()) {
    // The null test comes first, so a failed allocation never reaches the init call and ok_ also
    // tells whether ctx_ is usable.
    ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), md, nullptr) == 1;
  }
  void Update(const void* data, std::size_t size) {
    // After a failed step ok_ stays false and later pieces are skipped. Empty pieces are skipped
    // too, so the null pointer an empty span may carry is not passed on.
    if (ok_ && size > 0) ok_ = EVP_DigestUpdate(ctx_.get(), data, size) == 1;
  }
  // Finalising ends the computation in the context, so this comes once, after the last Update.
  std::optional<std::string> Finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ok_ || EVP_DigestFinal_ex(ctx_.get(), digest, &length) != 1) return std::nullopt;
    // Only the first length bytes are filled: 16 for MD5 (32 hex digits), 32 for SHA-256 (64 hex
    // digits).
    return HexEncode(std::span<const std::uint8_t>(digest, length));
  }

 private:
  MdCtx ctx_;
  bool ok_ = false;
};

std::string DigestOf(const EVP_MD* md, std::span<const std::uint8_t> bytes) {
  Hasher hasher(md);
  hasher.Update(bytes.data(), bytes.size());
  // Even empty input has a digest, so an empty string can only mean failure.
  return hasher.Finish().value_or(std::string());
}

std::optional<std::string> DigestOfStream(const EVP_MD* md, std::istream& in) {
  Hasher hasher(md);
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually falls short and sets the fail bit, but gcount still counts its bytes,
    // so they are hashed before the loop ends. A stream of 70000 bytes gives 65536, then 4464.
    hasher.Update(buffer, static_cast<std::size_t>(in.gcount()));
  }
  // The loop also ends on errors; only a stream that reached its end counts as fully read.
  if (in.bad() || !in.eof()) return std::nullopt;
  return hasher.Finish();
}

std::optional<std::string> DigestOfFile(const EVP_MD* md, const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  auto digest = DigestOfStream(md, in);
  if (!digest && error) *error = "cannot read " + path.string();
  return digest;
}

}  // namespace

struct Sha256Stream::Impl {
  Hasher hasher{EVP_sha256()};
};

Sha256Stream::Sha256Stream() : impl_(std::make_unique<Impl>()) {}
// Deleting Impl needs its full definition, so the destructor is defined here and not in the
// header.
Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::Update(std::string_view bytes) { impl_->hasher.Update(bytes.data(), bytes.size()); }

std::string Sha256Stream::HexDigest() { return impl_->hasher.Finish().value_or(std::string()); }

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) { return DigestOf(EVP_md5(), AsBytes(bytes)); }
std::string Md5Hex(std::span<const std::uint8_t> bytes) { return DigestOf(EVP_md5(), bytes); }
std::string Sha256Hex(std::string_view bytes) { return DigestOf(EVP_sha256(), AsBytes(bytes)); }
std::string Sha256Hex(std::span<const std::uint8_t> bytes) { return DigestOf(EVP_sha256(), bytes); }

std::optional<std::string> Md5HexStream(std::istream& in) { return DigestOfStream(EVP_md5(), in); }
std::optional<std::string> Sha256HexStream(std::istream& in) { return DigestOfStream(EVP_sha256(), in); }

std::optional<std::string> Md5HexFile(const std::filesystem::path& path, std::string* error) {
  return DigestOfFile(EVP_md5(), path, error);
}
std::optional<std::string> Sha256HexFile(const std::filesystem::path& path, std::string* error) {
  return DigestOfFile(EVP_sha256(), path, error);
}

std::string HexEncode(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // 0xAF gives index 10, "a", then index 15, "f".
    out[2 * i] = kHex[bytes[i] >> 4];
    out[2 * i + 1] = kHex[bytes[i] & 15];
  }
  return out;
}

std::string HexEncode(std::string_view bytes) { return HexEncode(AsBytes(bytes)); }

std::optional<std::vector<std::uint8_t>> HexDecode(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    int high = HexValue(hex[2 * i]), low = HexValue(hex[2 * i + 1]);
    // HexValue answers -1 for a non-hex character, which must be caught before the digits are
    // combined.
    if (high < 0 || low < 0) return std::nullopt;
    // For "7f" this is 7 * 16 + 15 = 127.
    out[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return out;
}

bool VerifyEd25519(std::string_view publicKeyHex64, std::span<const std::uint8_t> data,
                   std::span<const std::uint8_t> signature) {
  // The two 64s count different things: hex digits of a 32-byte key, and raw bytes of the
  // signature.
  if (publicKeyHex64.size() != 64 || signature.size() != 64) return false;
  auto key = HexDecode(publicKeyHex64);
  if (!key) return false;
  std::unique_ptr<EVP_PKEY, PkeyFree> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()));
  if (!pkey) return false;
  MdCtx ctx(EVP_MD_CTX_new());
  // The digest argument stays null because Ed25519 does its own hashing.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  // Ed25519 is one-shot in OpenSSL: EVP_DigestVerify, not Update/Final.
  static const std::uint8_t kNothing = 0;
  // Only 1 means a valid signature; 0 and error codes both become false. Empty data may have a
  // null pointer, so kNothing lends it an address with size 0.
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.empty() ? &kNothing : data.data(),
                          data.size()) == 1;
}

bool VerifyEd25519(std::string_view publicKeyHex64, std::string_view data, std::string_view signature) {
  return VerifyEd25519(publicKeyHex64, AsBytes(data), AsBytes(signature));
}

}  // namespace engine
