// Signs digest lists as the content publisher does, with a key pair made in the test: the signed
// "digests.txt" that the client verifies with its public-key setting.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "support/TestKeys.h"

namespace testsupport {

class DigestSigner {
 public:
  DigestSigner() : keys_(TestKeyPair::Generate()) {}

  std::string PublicKeyHex() const { return keys_.PublicKeyHex(); }
  // Lists the SHA-256 of bytes under name, replacing an earlier entry of that name.
  void Add(const std::string& name, std::string_view bytes);
  void Remove(const std::string& name) { entries_.erase(name); }
  void Clear() { entries_.clear(); }

  // The signed part as the client's own formatter writes it.
  std::string Body(const std::string& version = "1.0.0") const;
  // The whole file: the signature line over body, then body.
  std::string Sign(std::string_view body) const;
  std::string Build(const std::string& version = "1.0.0") const { return Sign(Body(version)); }
  // Writes folder/digests.txt.
  void WriteTo(const std::filesystem::path& folder, const std::string& version = "1.0.0") const;

 private:
  TestKeyPair keys_;
  std::map<std::string, std::string> entries_;
};

}  // namespace testsupport
