// The pack version check: the server copy of a pack's "HotfixMain.lua.txt" fetched and checked, the
// local copy read once, checked and run, the server copy written whole as the temporary copy and run
// from the checked bytes in memory, and the two versions compared. The temporary copy stays when the
// server copy is newer and goes when it is not. Running a version file stores the caller in the
// environment's global "QuilHotfix" before its globals are read.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Routine.h"
#include "resources/PackPlaces.h"
#include "scripting/LuaEnv.h"
#include "scripting/VersionFile.h"

namespace bingo {

// One checked whole-body fetch.
struct PackFetch {
  bool ok = false;
  std::string bytes;
  std::string error;  // why it failed: the transfer's error, the cap, or the refusal
};

struct PackCheck {
  enum class Outcome { FetchError, NoResult, NotNewer, Newer };
  Outcome outcome = Outcome::NoResult;
  std::string url;            // of the server copy
  std::string bytes;          // the server copy as fetched and checked: the pending version
  std::string localVersion;   // "0.0.0" without a (trusted) local copy
  std::string serverVersion;
  VersionFileRead server;     // what the server copy set
  std::string error;
};

class PackVersionCheck {
 public:
  // Fetches url with the body cap, and passes the bytes through PackTrust::Fetched under published.
  static engine::Routine Fetch(std::string url, std::string published, std::uint64_t cap, PackFetch* out);
  // The check of one pack (env: the shared environment or a component's own; caller: pushed as
  // "QuilHotfix").
  static engine::Routine Run(LuaEnv* env, PushCaller caller, PackPlace place, PackCheck* out);
  // The temporary copy's path.
  static std::filesystem::path TempCopy(const PackPlace& place);
};

}  // namespace bingo
