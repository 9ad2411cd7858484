// The version compares of start-up and the store window of a big update.
#include "config/StoragePaths.h"
#include "core/GameUpdate.h"
#include "core/Helper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "network/UiHooks.h"
#include "resources/DownloadLimits.h"
#include "resources/ResourceLinks.h"
#include "resources/VersionText.h"

namespace bingo {

namespace {

constexpr const char* kZero = "0.0.0";

std::string VersionOrZero(std::string_view text, const std::string& what) {
  std::string_view trimmed = VersionText::Trim(text);
  if (trimmed.empty()) return kZero;
  if (!VersionText::Parse(trimmed)) {
    engine::Log::Warning(what + " is not a version text (\"" + std::string(trimmed.substr(0, 64)) +
                         "\"); it reads as 0.0.0");
    return kZero;
  }
  return std::string(trimmed);
}

bool Newer(const std::string& a, const std::string& b) {
  auto va = VersionText::Parse(a);
  auto vb = VersionText::Parse(b);
  return va && vb && *va > *vb;
}

int64_t BigVersion(const std::string& text) {
  auto v = VersionText::ParseTrimmed(text);
  return v && v->PartCount() == 3 ? v->Part(0) : 0;
}

}  // namespace

std::string GameUpdate::LocalCopyVersion(const std::string& path) {
  auto line = GetVersionInfo(path);
  return line ? VersionOrZero(*line, path) : std::string(kZero);
}

bool GameUpdate::LocalVersionCompare() {
  const std::string shippedPath = StoragePaths::GetStreamingAssetsPath("version.txt");
  engine::WebOptions options = DownloadLimits::VersionFile();
  options.timeoutSeconds = kShippedReadSeconds;
  auto request = engine::Web::Get(shippedPath, options);
  // Nothing else polls while this call waits, so it drives the web layer itself.
  while (!request->IsDone()) {
    engine::Web::Poll();
    if (!request->IsDone()) engine::Web::WaitForActivity(5);
  }
  std::string shipped = kZero;
  if (!request->Succeeded())
    engine::Log::Warning("shipped version " + shippedPath + " not read: " + request->Error());
  else
    shipped = VersionOrZero(request->Text(), "shipped version.txt");
  const std::string local = LocalCopyVersion(StoragePaths::GetPersistentDataPathWithOutFile("version.txt"));
  const bool newer = Newer(shipped, local);
  engine::Log::Info("LocalVersionCompare shipped:" + shipped + " local:" + local + (newer ? " (newer)" : ""));
  return newer;
}

GameUpdate::ServerCheck GameUpdate::CompareServerVersion(const std::string& tempVersionPath) {
  if (!engine::IsFile(tempVersionPath)) {
    engine::Log::Warning("downloaded version file missing: " + tempVersionPath);
    return ServerCheck::NoServerCopy;
  }
  std::string server = kZero;
  if (auto line = GetVersionInfo(tempVersionPath)) {
    std::string_view trimmed = VersionText::Trim(*line);
    if (!trimmed.empty()) {
      if (!VersionText::Parse(trimmed)) {
        engine::Log::Error("server version.txt is not a version text: \"" + std::string(trimmed.substr(0, 64)) + "\"");
        return ServerCheck::Malformed;
      }
      server = std::string(trimmed);
    }
  }
  const std::string localPath = StoragePaths::GetPersistentDataPathWithOutFile("version.txt");
  auto localLine = GetVersionInfo(localPath);
  // A local copy that says no version is repaired by the update, as a missing one is: its 0.0.0 must
  // not read as a big update that sends the player to the store.
  if (!engine::IsFile(localPath) || !localLine || !VersionText::ParseTrimmed(*localLine)) {
    engine::Log::Info("local version.txt missing or not a version: update to " + server);
    ResourceLinks::serverVersionStr = server;
    return ServerCheck::Update;
  }
  const std::string local = LocalCopyVersion(localPath);
  if (IsBigVersionUpdate(server, local)) {
    engine::Log::Info("big update: server " + server + ", local " + local);
    ShowBigUpdateWindow();
    return ServerCheck::BigUpdate;
  }
  if (Newer(server, local)) {
    ResourceLinks::serverVersionStr = server;
    return ServerCheck::Update;
  }
  ResourceLinks::serverVersionStr = local;
  return ServerCheck::NoUpdate;
}

bool GameUpdate::LocalVersionCompareToDownloadTempVersion(const std::string& tempVersionPath) {
  const ServerCheck check = CompareServerVersion(tempVersionPath);
  return check == ServerCheck::Update || check == ServerCheck::BigUpdate;
}

bool GameUpdate::IsBigVersionUpdate(const std::string& tempPerisitentDataVersion,
                                    const std::string& localPerisitentDataVersion) {
  return BigVersion(tempPerisitentDataVersion) > BigVersion(localPerisitentDataVersion);
}

std::string GameUpdate::GetBigVersionString(const std::string& totalVersionStr) {
  const size_t first = totalVersionStr.find('.');
  if (first == std::string::npos) return "0";
  const size_t second = totalVersionStr.find('.', first + 1);
  if (second == std::string::npos || totalVersionStr.find('.', second + 1) != std::string::npos) return "0";
  return totalVersionStr.substr(0, first);
}

bool GameUpdate::VersionCompare(const std::string&, const std::string& v2) { return v2.empty(); }

void GameUpdate::ShowBigUpdateWindow() {
  auto model = engine::Resources::Load<engine::TemplateAsset>(kBigUpdateModel);
  if (!model) {
    engine::Log::Error(std::string("built-in template ") + kBigUpdateModel + " missing: no store window");
    return;
  }
  engine::Ref<engine::SceneObject> blackBg = UiHooks::GetBlackBg();
  if (!blackBg) engine::Log::Warning("no pop-up background: the store window opens without one");
  engine::SceneObject* window = engine::Clone(model, blackBg.Get());
  if (blackBg) blackBg->SetActive(true);
  if (window) Helper::UIOpenSwoosher(&window->GetTransform());
}

}  // namespace bingo
