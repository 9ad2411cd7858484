// The signed digest list "digests.txt" published beside each resource version: the SHA-256 of
// every file the client may run or install, signed with the publisher's Ed25519 key.
//
//   ed25519 <128 lowercase hex digits: signature over every byte after this line's LF>
//   digest-list 1
//   version <resource version text>
//   sha256 <64 lowercase hex digits> <name>
//
// Every line ends in LF; no CR, no blank lines; a name is 1 to 1,024 bytes without NUL and appears
// once. Any deviation refuses the whole list.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bingo {

struct DigestEntry {
  std::string sha256;  // 64 lowercase hex digits
  std::string name;    // path relative to the resource root, or a script key
};

class DigestList {
 public:
  static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;
  static constexpr size_t kMaxNameBytes = 1024;

  // Verified with the raw public key (64 hex digits) and parsed; nullopt with the reason when refused.
  static std::optional<DigestList> Parse(std::string_view bytes, std::string_view publicKeyHex, std::string* reason);
  // The signed part (from "digest-list 1" on), entries sorted by name. Throws std::invalid_argument
  // for a name the reader would refuse, a malformed digest or a duplicate.
  static std::string Format(std::string_view version, std::vector<DigestEntry> entries);
  // The whole file: the signature line over body, then body.
  static std::string Assemble(std::span<const uint8_t> signature, std::string_view body);

  const std::string& Version() const { return version_; }
  // The digest listed for name, or null.
  const std::string* DigestOf(std::string_view name) const;
  bool HasDigest(std::string_view sha256) const { return digests_.count(std::string(sha256)) > 0; }
  size_t Size() const { return byName_.size(); }

 private:
  std::string version_;
  std::map<std::string, std::string, std::less<>> byName_;
  std::set<std::string> digests_;
};

}  // namespace bingo
