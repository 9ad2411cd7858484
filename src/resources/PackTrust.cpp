/*
 * Decides whether a pack file's bytes may be used, and turns a failed check into a logged reason
 * plus false. Fetched tests against the installed digest list itself, while Local leaves the
 * verdict to ScriptTrust.
 */
#include "resources/PackTrust.h"

#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

namespace {

bool Refuse(const std::string& reason, std::string_view name, std::string* why) {
  engine::Log::Error("pack file refused (" + reason + "): " + std::string(name));
  if (why) *why = reason;
  return false;
}

}  // namespace

bool PackTrust::Fetched(std::string_view name, std::string_view bytes, std::string* why) {
  const DigestList* list = ScriptTrust::List();
  if (!list) return Refuse("no digest list", name, why);
  // Compared before the lookup, so a list of another resource version cannot vouch for a name that
  // both versions share.
  if (list->Version() != ResourceLinks::serverVersionStr) return Refuse("list version", name, why);
  const std::string* listed = list->DigestOf(name);
  if (!listed) return Refuse("unlisted", name, why);
  if (*listed != engine::Sha256Hex(bytes)) return Refuse("digest mismatch", name, why);
  return true;
}

bool PackTrust::Local(std::string_view name, std::string_view bytes, std::string* why) {
  std::string reason;
  if (ScriptTrust::VouchesPackFile(name, bytes, &reason)) return true;
  return Refuse(reason, name, why);
}

}  // namespace bingo
