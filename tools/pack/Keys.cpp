/*
 * Keeps an Ed25519 key pair on disk and signs bytes with it through OpenSSL. LoadOrCreate either
 * generates the pair and writes both files, or reads both and compares them, and hands out an
 * object only when key_ and publicHex_ belong together. Sign works with the key_ set there.
 * Failures come back as an empty result, with the reason in the error text where the function
 * takes one.
 */
#include "pack/Keys.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace pack {

namespace fs = std::filesystem;

namespace {

// Returns false so that a failing bool function can report and return in one statement. A null
// error is allowed.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// The high half of a byte comes first: 0xAF gives "af".
std::string Hex(const unsigned char* bytes, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// An Ed25519 public key is 32 raw bytes, so the text has 64 digits. A key of another size gives
// nullopt.
std::optional<std::string> PublicHexOf(EVP_PKEY* key) {
  unsigned char raw[32];
  size_t size = sizeof raw;
  if (EVP_PKEY_get_raw_public_key(key, raw, &size) != 1 || size != sizeof raw) return std::nullopt;
  return Hex(raw, size);
}

// Writes the PEM through a descriptor opened with mode 0600, so the key is never readable by others,
// not even for a moment.
bool WritePrivateKey(const fs::path& path, EVP_PKEY* key, std::string* error) {
  // O_EXCL makes the call fail when the path exists, so a key already there is not overwritten.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return Fail(error, "cannot create " + path.string());
  FILE* file = ::fdopen(fd, "w");
  // Once fdopen succeeds the stream owns fd and fclose closes it; until then fd must be closed by
  // hand.
  if (!file) {
    ::close(fd);
    return Fail(error, "cannot create " + path.string());
  }
  // fflush comes before fsync, which sees just what has reached the descriptor. Each call stands
  // left of "&& ok", so the file is closed even after an earlier step failed.
  bool ok = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  ok = (std::fflush(file) == 0) && ok;
  ok = (::fsync(fd) == 0) && ok;
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) return Fail(error, "cannot write " + path.string());
  return true;
}

}  // namespace

// key_ points to void, so the type is restored here. Copies of a SigningKey share one key, freed
// with the last of them.
void SigningKey::KeyDeleter::operator()(void* key) const { EVP_PKEY_free(static_cast<EVP_PKEY*>(key)); }

std::optional<SigningKey> SigningKey::LoadOrCreate(const fs::path& folder, std::string* error, bool* created) {
  if (created) *created = false;
  std::error_code ec;
  const bool existed = fs::exists(folder, ec);
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    Fail(error, "key folder " + folder.string() + " cannot be made");
    return std::nullopt;
  }
  // Only a folder made here is narrowed; a folder the caller named keeps its mode.
  if (!existed) ::chmod(folder.c_str(), 0700);
  const fs::path privatePath = folder / kPrivateKeyFile;
  const fs::path publicPath = folder / kPublicKeyFile;
  const bool hasPrivate = fs::exists(privatePath, ec);
  const bool hasPublic = fs::exists(publicPath, ec);
  SigningKey result;
  if (!hasPrivate && !hasPublic) {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    bool ok = context && EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_keygen(context, &key) == 1;
    EVP_PKEY_CTX_free(context);
    if (!ok) {
      Fail(error, "cannot generate an Ed25519 key pair");
      return std::nullopt;
    }
    // Owned from here on, so the early returns below free the key.
    result.key_.reset(key, KeyDeleter{});
    auto hex = PublicHexOf(key);
    if (!hex || !WritePrivateKey(privatePath, key, error)) {
      if (!hex) Fail(error, "cannot read the generated public key");
      return std::nullopt;
    }
    std::ofstream out(publicPath, std::ios::binary | std::ios::trunc);
    out << *hex << "\n";
    if (!out.flush()) {
      Fail(error, "cannot write " + publicPath.string());
      return std::nullopt;
    }
    result.publicHex_ = *hex;
    if (created) *created = true;
    return result;
  }
  if (!hasPrivate || !hasPublic) {
    Fail(error, "key folder " + folder.string() + " holds only one of " + std::string(kPrivateKeyFile) + " and " +
                    std::string(kPublicKeyFile));
    return std::nullopt;
  }
  FILE* file = std::fopen(privatePath.c_str(), "r");
  if (!file) {
    Fail(error, "cannot read " + privatePath.string());
    return std::nullopt;
  }
  EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
    // Handles both cases of the test above, as EVP_PKEY_free does nothing for null.
    EVP_PKEY_free(key);
    Fail(error, privatePath.string() + " is not an Ed25519 private key");
    return std::nullopt;
  }
  result.key_.reset(key, KeyDeleter{});
  auto hex = PublicHexOf(key);
  std::ifstream in(publicPath, std::ios::binary);
  // Extraction stops at white space, so the newline stored after the digits does not disturb the
  // comparison.
  std::string listed;
  in >> listed;
  if (!hex || listed != *hex) {
    Fail(error, publicPath.string() + " does not match the private key");
    return std::nullopt;
  }
  ::chmod(privatePath.c_str(), 0600);
  result.publicHex_ = *hex;
  return result;
}

std::vector<unsigned char> SigningKey::Sign(std::string_view data) const {
  std::vector<unsigned char> signature(64);
  size_t size = signature.size();
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // The digest argument is null because Ed25519 does its own hashing; the data goes in with a
  // single call.
  bool ok = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_.get())) == 1 &&
            EVP_DigestSign(context, signature.data(), &size, reinterpret_cast<const unsigned char*>(data.data()),
                           data.size()) == 1;
  EVP_MD_CTX_free(context);
  // A failure gives an empty vector, which a caller can tell from a signature by its size.
  if (!ok || size != 64) return {};
  return signature;
}

}  // namespace pack
