// Process-wide trust store of script texts: the installed signed digest list ("digests.txt" at the
// root of the persistent data folder) verified with the setting digestListPublicKey. No script text
// runs unless it passes here; a refusal is one error line "script refused (<reason>): <name>".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scripting/DigestList.h"

namespace bingo {

class ScriptTrust {
 public:
  static constexpr const char* kListName = "digests.txt";
  // First byte of a precompiled chunk (the interpreter's signature "\x1bLua").
  static constexpr char kPrecompiledMark = '\x1b';

  // Loads and verifies the installed list (again); a refused or missing list leaves no list.
  static void Reload();
  static bool HasList();
  static const DigestList* List();

  // A file of the persistent data folder by its relative name: storedBytes as just read (the digest
  // is over them), text what would run (refused when it is a precompiled chunk).
  static bool AllowFile(std::string_view relativeName, std::string_view storedBytes, std::string_view text);
  // A text without a path, by digest: it passes when some entry carries its digest.
  static bool AllowText(std::string_view label, std::string_view bytes);

  static bool IsPrecompiled(std::string_view text);

  // Kept lists: copies of earlier installed lists in "digest-lists/<sha-256 of the list>.txt", so that
  // a pack written under an earlier resource version still reads as whole after "digests.txt" has been
  // replaced. KeepInstalled copies the installed list (unless already kept) and keeps the newest eight.
  static constexpr const char* kKeptFolder = "digest-lists";
  static constexpr size_t kKeptLists = 8;
  static void KeepInstalled();
  // A pack file already on disk: passes what the installed list or a kept list vouches for. Kept lists
  // are verified when first read in a run; a refused one is deleted. Fetched bytes never come here.
  static bool AllowPackFile(std::string_view relativeName, std::string_view storedBytes, std::string_view text);
  // The same test without the text rule and without a log line; the reason of a refusal ("no digest
  // list", "unlisted", "digest mismatch") in *reason.
  static bool VouchesPackFile(std::string_view relativeName, std::string_view storedBytes, std::string* reason);

  static void ResetForTests();
};

}  // namespace bingo
