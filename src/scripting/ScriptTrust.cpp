#include "scripting/ScriptTrust.h"

#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"

namespace bingo {

namespace {

std::optional<DigestList>& Installed() {
  static std::optional<DigestList> list;
  return list;
}

bool KeyUsable(const std::string& key) {
  if (key.size() != 64) return false;
  auto bytes = engine::HexDecode(key);
  return bytes && bytes->size() == 32;
}

void Refuse(std::string_view reason, std::string_view name) {
  engine::Log::Error("script refused (" + std::string(reason) + "): " + std::string(name));
}

}  // namespace

void ScriptTrust::Reload() {
  Installed().reset();
  const std::string key = engine::Settings::Current().digestListPublicKey;
  if (!KeyUsable(key)) {
    engine::Log::Error("digest list public key missing or invalid");
    return;
  }
  const auto path = engine::Folders::Persistent() / kListName;
  std::string error;
  if (!engine::Exists(path)) {
    engine::Log::Warning("digest list not found: " + path.string());
    return;
  }
  // Read no more than the format allows; anything longer is refused unread.
  auto bytes = engine::ReadFile(path, &error, DigestList::kMaxBytes);
  if (!bytes) {
    engine::Log::Error("digest list refused (" + (error.empty() ? std::string("unreadable") : error) + ")");
    return;
  }
  std::string reason;
  auto list = DigestList::Parse(*bytes, key, &reason);
  if (!list) {
    engine::Log::Error("digest list refused (" + reason + ")");
    return;
  }
  Installed() = std::move(list);
}

bool ScriptTrust::HasList() { return Installed().has_value(); }

const DigestList* ScriptTrust::List() { return Installed() ? &*Installed() : nullptr; }

bool ScriptTrust::IsPrecompiled(std::string_view text) { return !text.empty() && text[0] == kPrecompiledMark; }

bool ScriptTrust::AllowFile(std::string_view relativeName, std::string_view storedBytes, std::string_view text) {
  if (!Installed()) {
    Refuse("no digest list", relativeName);
    return false;
  }
  const std::string* listed = Installed()->DigestOf(relativeName);
  if (!listed) {
    Refuse("unlisted", relativeName);
    return false;
  }
  if (*listed != engine::Sha256Hex(storedBytes)) {
    Refuse("digest mismatch", relativeName);
    return false;
  }
  if (IsPrecompiled(text)) {
    Refuse("precompiled chunk", relativeName);
    return false;
  }
  return true;
}

bool ScriptTrust::AllowText(std::string_view label, std::string_view bytes) {
  if (!Installed()) {
    Refuse("no digest list", label);
    return false;
  }
  if (!Installed()->HasDigest(engine::Sha256Hex(bytes))) {
    Refuse("digest mismatch", label);
    return false;
  }
  if (IsPrecompiled(bytes)) {
    Refuse("precompiled chunk", label);
    return false;
  }
  return true;
}

void ScriptTrust::ResetForTests() { Installed().reset(); }

}  // namespace bingo
