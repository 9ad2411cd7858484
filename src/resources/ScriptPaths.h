// The confinement of paths that scripts hand to the file helpers: what writes, deletes, renames or
// makes an archive must lie inside the persistent data folder P; what only reads, inside P or the
// read-only data folder S. The path's part below the folder goes through SafeJoin, and no symbolic
// link may lie on the way (the final element included). Anything else is logged and throws
// StorageError, which the bridge raises as a Lua error, before anything is touched.
#pragma once

#include <string>
#include <string_view>

namespace bingo {

class ScriptPaths {
 public:
  // P itself is allowed unless strictlyInside is set.
  static std::string Writable(std::string_view path, std::string_view operation, bool strictlyInside = false);
  static std::string Readable(std::string_view path, std::string_view operation);
};

}  // namespace bingo
