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
  static void ResetForTests();
};

}  // namespace bingo
