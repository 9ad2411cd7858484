/*
 * Decides whether the server holds a newer version of a pack than the local folder. Run downloads
 * the version file through Fetch, runs the local copy and then the server copy in the given Lua
 * environment, and compares the versions they set. Results travel through the out pointers, which
 * must stay valid until the routine ends, since it suspends while the transfer runs.
 */
#include "resources/PackVersionCheck.h"

#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "resources/DownloadLimits.h"
#include "resources/PackTrust.h"
#include "resources/VersionText.h"

namespace bingo {

namespace {

// A version file's version as a version text; nothing (logged) when it is not one.
std::optional<VersionText> VersionOf(const VersionFileRead& read, const std::string& which, const std::string& url) {
  if (!read.ok) {
    engine::Log::Warning("pack version check: the " + which + " copy of " + url + " set no version_code.version");
    return std::nullopt;
  }
  auto version = VersionText::Parse(read.version);
  if (!version)
    engine::Log::Warning("pack version check: the " + which + " copy of " + url + " has the malformed version \"" +
                         read.version.substr(0, 64) + "\"");
  return version;
}

}  // namespace

engine::Routine PackVersionCheck::Fetch(std::string url, std::string published, std::uint64_t cap, PackFetch* out) {
  auto request = engine::Web::Get(url, DownloadLimits::With(cap));
  co_await request;
  out->ok = false;
  if (!request->Succeeded()) {
    // Going over the cap gets its own text: for a version file, capped at 16 << 20, it reads "over
    // 16777216 bytes".
    out->error = request->OverCap() ? "over " + std::to_string(cap) + " bytes" : request->Error();
    co_return;
  }
  std::string why;
  // out->bytes is filled after this check, so a refused body does not reach the caller.
  if (!PackTrust::Fetched(published, request->Text(), &why)) {
    out->error = "refused (" + why + ")";
    co_return;
  }
  out->bytes = request->Text();
  out->ok = true;
}

std::filesystem::path PackVersionCheck::TempCopy(const PackPlace& place) {
  return place.folder / (std::string(PackPlaces::kTempPrefix) + PackPlaces::kVersionName);
}

engine::Routine PackVersionCheck::Run(LuaEnv* env, PushCaller caller, PackPlace place, PackCheck* out) {
  out->url = place.url + "/" + PackPlaces::kVersionName;
  // Stays the answer on the early returns below that set no other outcome, such as a version file
  // without a usable version.
  out->outcome = PackCheck::Outcome::NoResult;
  PackFetch fetched;
  co_await Fetch(out->url, place.Published(PackPlaces::kVersionName), PackTrust::kVersionFileBytes, &fetched);
  if (!fetched.ok) {
    out->outcome = PackCheck::Outcome::FetchError;
    out->error = fetched.error;
    co_return;
  }
  out->bytes = std::move(fetched.bytes);

  // The local copy: read once, checked, and run from the bytes read.
  std::optional<VersionText> local = VersionText::Parse("0.0.0");
  // The baseline for a missing, unreadable or refused local copy, so a server version above 0.0.0
  // then counts as newer.
  out->localVersion = "0.0.0";
  const std::filesystem::path localPath = place.folder / PackPlaces::kVersionName;
  if (engine::IsFile(localPath)) {
    std::string error;
    auto bytes = engine::ReadFile(localPath, &error, PackTrust::kVersionFileBytes);
    if (bytes && PackTrust::Local(place.Published(PackPlaces::kVersionName), *bytes)) {
      VersionFileRead read = VersionFile::RunText(*env, *bytes, caller);
      local = VersionOf(read, "local", out->url);
      // A local copy that passed the check but sets no usable version ends the run with NoResult;
      // it does not fall back to 0.0.0.
      if (!local) co_return;
      out->localVersion = read.version;
    } else if (!bytes) {
      engine::Log::Warning("pack version check: cannot read " + localPath.string() + ": " + error);
    }
  }

  std::string why;
  // Written before the server copy runs, so the temporary copy stays on disk when that run yields
  // no version.
  if (!engine::WriteFileAtomic(TempCopy(place), out->bytes, &why)) {
    engine::Log::Error("pack version check: cannot write the temporary copy: " + why);
    co_return;
  }
  out->server = VersionFile::RunText(*env, out->bytes, caller);
  auto server = VersionOf(out->server, "server", out->url);
  if (!server) co_return;
  out->serverVersion = out->server.version;

  // Equal versions take the else branch: 1.2.0 against 1.2.0 is NotNewer.
  if (*server > *local) {
    out->outcome = PackCheck::Outcome::Newer;
  } else {
    out->outcome = PackCheck::Outcome::NotNewer;
    std::error_code ec;
    // This overload reports through ec instead of throwing, and a failed removal leaves the
    // outcome as it is.
    std::filesystem::remove(TempCopy(place), ec);
  }
}

}  // namespace bingo
