// The root object's start steps that reach outside the root layer: the server address table, the
// analytics SDKs on a phone and the first-run funnel events; and the pause and quit notices.
#include <string>

#include "config/TableError.h"
#include "config/csvIpModel.h"
#include "core/GameManager.h"
#include "core/GameUpdate.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "network/NetLobby.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"
#include "sdk/AdsSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/UsageAnalyticsSdk.h"

namespace bingo {

namespace {

// Names the same file that ApplyServerAddressTable looks for before reading, so the two spellings
// have to change together.
constexpr const char* kServerAddressTable = "/config/Mod_Ip.csv";

// Four decimal numbers of at most three digits, each 0-255, joined by dots.
bool IsIpv4(const std::string& address) {
  int parts = 0;
  size_t at = 0;
  while (true) {
    size_t end = address.find('.', at);
    std::string part = address.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // An empty part comes from "1..2" or a trailing dot. This limit and the digit check below also
    // keep std::stoi from throwing, since it then sees one to three digits.
    if (part.empty() || part.size() > 3) return false;
    for (char c : part)
      if (c < '0' || c > '9') return false;
    if (std::stoi(part) > 255) return false;
    ++parts;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  // "1.2.3" passes every check in the loop and is refused only here.
  return parts == 4;
}

bool FirstRunNotDone() { return engine::Prefs::GetInt(PrefsKeys::kHasGetForTab) != 1; }

}  // namespace

// Each value is applied on its own, so a bad one leaves the others in force. The server base is
// set before the lobby is looked up; without a lobby only the hall host and port are lost.
void GameManager::ApplyServerAddressTable() {
  if (!engine::IsFile(engine::Folders::Persistent() / "config" / "Mod_Ip.csv")) return;
  try {
    csvIpModel::ReadFromCSV(kServerAddressTable);
  } catch (const TableError& e) {
    // The rest of the start must still run: the addresses stay as they are.
    engine::Log::Error(std::string("Mod_Ip.csv not applied: ") + e.what());
    return;
  }
  auto model = csvIpModel::GetFirstModel();
  if (!model) return;
  if (model->GameManagerHostUrl.empty())
    engine::Log::Warning("Mod_Ip.csv: empty GameManagerHostUrl, the server base stays " + HostUrl);
  else
    HostUrl = model->GameManagerHostUrl;

  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) {
    engine::Log::Warning("Mod_Ip.csv: no hall connection when the root object starts, its address is not applied");
    return;
  }
  if (model->HallIp.empty())
    engine::Log::Warning("Mod_Ip.csv: empty HallIp, the hall host stays " + lobby->host);
  else
    lobby->host = model->HallIp;
  // Port 0 or 70000 keeps the current port; 1 and 65535 are the outermost values accepted.
  if (model->HallPort < 1 || model->HallPort > 65535)
    engine::Log::Warning("Mod_Ip.csv: HallPort " + std::to_string(model->HallPort) + " is not a port, the hall port stays " +
                         std::to_string(lobby->port));
  else
    lobby->port = model->HallPort;
}

// Off a phone neither SDK is touched. Attribution gets its key and application identifier through
// Init before Start runs.
void GameManager::StartAnalytics() {
  if (!engine::Device::IsMobile()) return;
  const engine::Settings& settings = engine::Settings::Current();
  sdk::UsageAnalytics::Instance().StartTracking(settings.usageAnalyticsClientId, settings.usageAnalyticsChannel,
                                                "v" + GameUpdate::GetLocalVersionStr(), false);
  auto& attribution = sdk::Attribution::Instance();
  attribution.Init(settings.attributionDevKey, engine::Device::ApplicationIdentifier());
  attribution.Start();
}

// The first-run preference is read afresh before each event, so a change during the wait counts.
// Both events are skipped once it holds 1.
engine::Routine GameManager::StartPointRoutine() {
  co_await engine::Wait(0.5);
  if (FirstRunNotDone()) RecordPush::SF_Custom("1SecondSceneEnter");
  // An empty answer is a failed lookup: nothing is known about the addresses.
  const std::vector<std::string> addresses = engine::Device::HostAddresses();
  if (addresses.empty()) co_return;
  bool hasIpv4 = false;
  for (const auto& address : addresses) hasIpv4 = hasIpv4 || IsIpv4(address);
  if (!hasIpv4 && FirstRunNotDone()) RecordPush::SF_Custom("1LocalIPV6");
}

// Only the object held in Instance passes the notice on, so a second GameManager cannot stop or
// resume tracking again. Ads hears of it on every platform, analytics on phones only.
void GameManager::OnPause(bool paused) {
  if (Instance.Get() != this) return;
  if (engine::Device::IsMobile()) {
    if (paused)
      sdk::UsageAnalytics::Instance().StopTracking();
    else
      sdk::UsageAnalytics::Instance().ResumeTracking();
  }
  sdk::Ads::Instance().OnApplicationPause(paused);
}

// Keeps the same Instance guard as OnPause, but tells only the analytics, not Ads.
void GameManager::OnQuit() {
  if (Instance.Get() != this) return;
  if (engine::Device::IsMobile()) sdk::UsageAnalytics::Instance().StopTracking();
}

}  // namespace bingo
