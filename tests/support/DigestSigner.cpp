/*
 * Keeps a map from names to SHA-256 digests and turns it into a signed list with the key pair made
 * at construction. Body formats the entries, and Sign signs exactly those bytes before joining the
 * signature to them.
 */
#include "support/DigestSigner.h"

#include <fstream>
#include <vector>

#include "engine/platform/Digest.h"
#include "scripting/DigestList.h"

namespace testsupport {

void DigestSigner::Add(const std::string& name, std::string_view bytes) { entries_[name] = engine::Sha256Hex(bytes); }

std::string DigestSigner::Body(const std::string& version) const {
  std::vector<bingo::DigestEntry> entries;
  // The map is ordered by name, so the order of the Add calls does not affect the list.
  for (const auto& [name, digest] : entries_) entries.push_back({digest, name});
  return bingo::DigestList::Format(version, entries);
}

std::string DigestSigner::Sign(std::string_view body) const {
  auto signature = keys_.Sign(body);
  return bingo::DigestList::Assemble(signature, body);
}

void DigestSigner::WriteTo(const std::filesystem::path& folder, const std::string& version) const {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / "digests.txt", std::ios::binary | std::ios::trunc);
  const std::string file = Build(version);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
}

}  // namespace testsupport
