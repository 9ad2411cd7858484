/*
 * Parses and builds the signed digest list. Parse cuts off the signature line, verifies it over
 * everything behind that line, and only then walks the body into a name-to-digest map and a set of
 * digests. Writing runs the other way: Format makes the body from entries, the caller signs that
 * text, and Assemble puts the signature line in front. Both directions share the keyword constants
 * and the name and hex checks, so changing one of them changes what is written and what is
 * accepted together.
 */
#include "scripting/DigestList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Digest.h"

namespace bingo {

namespace {

bool IsLowerHex(std::string_view s, size_t length) {
  if (s.size() != length) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool ValidName(std::string_view name) {
  return !name.empty() && name.size() <= DigestList::kMaxNameBytes && name.find('\0') == std::string_view::npos &&
         name.find('\n') == std::string_view::npos && name.find('\r') == std::string_view::npos;
}

constexpr std::string_view kSignatureKeyword = "ed25519 ";
constexpr std::string_view kHeader = "digest-list 1";
constexpr std::string_view kVersionKeyword = "version ";
constexpr std::string_view kEntryKeyword = "sha256 ";

}  // namespace

std::optional<DigestList> DigestList::Parse(std::string_view bytes, std::string_view publicKeyHex,
                                            std::string* reason) {
  auto refuse = [&](const char* why) -> std::optional<DigestList> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  if (bytes.size() > kMaxBytes) return refuse("over 16 MiB");
  if (bytes.find('\r') != std::string_view::npos) return refuse("CR byte");
  const size_t firstEnd = bytes.find('\n');
  if (firstEnd == std::string_view::npos) return refuse("malformed signature line");
  std::string_view first = bytes.substr(0, firstEnd);
  // On a line shorter than the keyword the first comparison fails and short-circuits, so the
  // second substr, which would throw for a start past the end, is not reached.
  if (first.substr(0, kSignatureKeyword.size()) != kSignatureKeyword ||
      !IsLowerHex(first.substr(kSignatureKeyword.size()), 128)) {
    return refuse("malformed signature line");
  }
  auto signature = engine::HexDecode(first.substr(kSignatureKeyword.size()));
  std::string_view body = bytes.substr(firstEnd + 1);
  if (!signature || !engine::VerifyEd25519(publicKeyHex, body,
                                           std::string_view(reinterpret_cast<const char*>(signature->data()),
                                                            signature->size()))) {
    return refuse("bad signature");
  }
  // The loop below relies on this: with a final LF in place, find succeeds for each line and end
  // is never npos.
  if (body.empty() || body.back() != '\n') return refuse("missing line end");

  DigestList list;
  size_t pos = 0;
  int lineNo = 0;
  while (pos < body.size()) {
    const size_t end = body.find('\n', pos);
    std::string_view line = body.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (line.empty()) return refuse("blank line");
    if (lineNo == 1) {
      if (line != kHeader) return refuse("not a digest list of format 1");
      continue;
    }
    if (lineNo == 2) {
      // The keyword ends in a space, so a line of exactly its length carries an empty version and
      // is refused.
      if (line.substr(0, kVersionKeyword.size()) != kVersionKeyword || line.size() == kVersionKeyword.size() ||
          line.find('\0') != std::string_view::npos) {
        return refuse("malformed version line");
      }
      list.version_ = std::string(line.substr(kVersionKeyword.size()));
      continue;
    }
    if (line.substr(0, kEntryKeyword.size()) != kEntryKeyword) return refuse("unknown keyword");
    std::string_view rest = line.substr(kEntryKeyword.size());
    // 66 is the shortest entry: 64 digits, a space at index 64 and one byte of name from index 65.
    // The name runs to the end of the line, so it may itself contain spaces.
    if (rest.size() < 66 || rest[64] != ' ') return refuse("malformed entry");
    std::string_view digest = rest.substr(0, 64);
    std::string_view name = rest.substr(65);
    if (!IsLowerHex(digest, 64)) return refuse("bad hex");
    if (!ValidName(name)) return refuse("bad name");
    if (!list.byName_.emplace(std::string(name), std::string(digest)).second) return refuse("duplicate name");
    // Several names may share one digest, so this set can be smaller than byName_.
    list.digests_.insert(std::string(digest));
  }
  // A body with only the header line ends with lineNo 1 and is refused here; a version line with
  // no entries after it is accepted.
  if (lineNo < 2) return refuse("missing version line");
  return list;
}

std::string DigestList::Format(std::string_view version, std::vector<DigestEntry> entries) {
  if (version.empty() || version.find('\n') != std::string_view::npos ||
      version.find('\r') != std::string_view::npos || version.find('\0') != std::string_view::npos) {
    throw std::invalid_argument("digest list: bad version text");
  }
  // Sorting puts equal names side by side, so the loop finds a duplicate by comparing each entry
  // with its predecessor alone.
  std::sort(entries.begin(), entries.end(), [](const DigestEntry& a, const DigestEntry& b) { return a.name < b.name; });
  std::string out;
  out += kHeader;
  out += '\n';
  out += kVersionKeyword;
  out += version;
  out += '\n';
  for (size_t i = 0; i < entries.size(); ++i) {
    const DigestEntry& e = entries[i];
    if (!ValidName(e.name)) throw std::invalid_argument("digest list: bad name");
    if (!IsLowerHex(e.sha256, 64)) throw std::invalid_argument("digest list: bad digest for " + e.name);
    if (i > 0 && entries[i - 1].name == e.name) throw std::invalid_argument("digest list: duplicate " + e.name);
    out += kEntryKeyword;
    out += e.sha256;
    out += ' ';
    out += e.name;
    out += '\n';
  }
  return out;
}

std::string DigestList::Assemble(std::span<const uint8_t> signature, std::string_view body) {
  std::string out(kSignatureKeyword);
  out += engine::HexEncode(signature);
  out += '\n';
  out += body;
  return out;
}

const std::string* DigestList::DigestOf(std::string_view name) const {
  // The map's transparent std::less<> lets find take the string_view without building a string.
  // The returned pointer refers into the map, so it must not outlive the list.
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

}  // namespace bingo
