/*
 * Runs the loading screen from its first draw until the hall connection is open and the login
 * panel replaces it. OnStart starts StartInit, which after a second goes either to the unpack or
 * to CheckVersion; the check then leads into the update through Step1 or straight on through
 * AfterVersionCheck. These routines do not touch the bar's fill themselves: they raise
 * targetPorgressPrecent, and OnFrame moves the fill towards it. The flags checkInFlight,
 * hasBeganDownLoad, isEndLoad and halted tell OnFrame's timer when another version check must not
 * start.
 */
#include "core/LoadManager.h"

#include <cmath>

#include "config/StoragePaths.h"
#include "core/GameManager.h"
#include "core/GameUpdate.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Web.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/RecordPush.h"
#include "resources/DownloadLimits.h"
#include "resources/ResourceLinks.h"
#include "scripting/LuaBehaviourCustomStart.h"
#include "scripting/ScriptedComponents.h"
#include "sdk/PushSdk.h"

namespace bingo {

namespace {

// Padded with spaces to the same number of characters, so the label keeps its length while the
// dots cycle.
const std::vector<std::string> kDots = {"(loading   )", "(loading.  )", "(loading.. )", "(loading...)"};

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

const std::vector<std::string>& LoadManager::LoadingTips() {
  static const std::vector<std::string> tips = {
      "Wait a moment,you'll start drumbleway!",          "Play daily, lots of welfare is waiting for you.",
      "Get surprise from treasure box in the game.",     "Try amusing festival game play.",
      "Don't miss sales products.",                      "Colourful flash sale is waiting for you.",
  };
  return tips;
}

void LoadManager::Funnel(const std::string& event) {
  if (engine::Prefs::GetInt("HasGetForTab") != 1) RecordPush::SF_Custom(event);
}

void LoadManager::SetStatus(const std::string& text) { ResourceLinks::SetStatus(text); }

void LoadManager::PlaceLoadUI() {
  engine::SceneObject* group = LoadUI.Get();
  if (!group) return;
  const int width = engine::Device::ScreenWidth();
  const int height = engine::Device::ScreenHeight();
  // A zero width would divide by zero in the next step.
  if (width <= 0) return;
  // Converts the screen height to a layout 1280 units wide. A 1920x1080 screen gives 1080 * 1280 /
  // 1920 = 720, and with the default posYScale the group lands at y = -0.657 * 720 * 0.5, about
  // -237.
  const int reference = height * 1280 / width;
  auto& t = group->GetTransform();
  auto p = t.LocalPosition();
  p.y = posYScale * static_cast<float>(reference) * 0.5f;
  t.SetLocalPosition(p);
}

void LoadManager::DrawBar() {
  engine::Image* bar = loadImg.Get();
  const float fill = bar ? bar->FillAmount() : 0;
  // The fraction is cut off, not rounded: a fill of 0.876 shows 87%. An empty loadingArr leaves
  // the bare percentage and keeps the modulo away from zero.
  if (engine::Text* text = percentText.Get())
    text->SetText(std::to_string(static_cast<int>(fill * 100)) + "%" + (loadingArr.empty() ? std::string() : loadingArr[static_cast<size_t>(loadStrIndex) % loadingArr.size()]));
  engine::SceneObject* star = starImageObj.Get();
  if (!bar || !star) return;
  const float w = bar->Object().GetTransform().Size().x;
  const float s = star->GetTransform().Size().x;
  auto p = star->GetTransform().LocalPosition();
  // w * fill - w / 2 is the end of the fill measured from the middle of the bar; the rest shifts
  // the star to the left of it. With w = 1000, s = 36 and fill = 0.5 the result is 500 - 500 - 10
  // - 45 = -55.
  p.x = w * fill - w * 0.5f - s / 3.6f - 45;
  p.y = 8;
  star->GetTransform().SetLocalPosition(p);
}

void LoadManager::OnStart() {
  // The result is only logged; start-up neither waits for it nor stops on a bad status.
  sdk::PushMessaging::Instance().CheckAndFixDependencies([](sdk::DependencyStatus status) {
    if (status != sdk::DependencyStatus::Available)
      engine::Log::Error("Could not resolve all push-messaging dependencies: " +
                         std::string(sdk::DependencyStatusName(status)));
  });
  PlaceLoadUI();
  targetPorgressPrecent = 0.1f;
  if (engine::Image* bar = loadImg.Get()) bar->SetFillAmount(0.1f);
  loadingArr.clear();
  loadStrIndex = 0;
  loadStrTime = 0;
  // The first draw has no dots yet: "10%".
  DrawBar();
  StartRoutine(StartInit());
  // Must come before ShowTips2, whose loop ends at once when tipsArr is empty.
  HandleTips();
  StartRoutine(ShowTips2());
  loadingArr = kDots;
}

// Leaves the install alone while a worker is pending, because LoadLuaScriptZip's worker may still
// be extracting into it. That worker holds its own shared pointer, so the install outlives the
// loader.
void LoadManager::OnDestroy() {
  // A transaction that had not committed is dropped; the installed files stay as they were.
  if (install_ && install_->Active() && engine::Workers::Pending() == 0) install_->Abandon();
}

engine::Routine LoadManager::StartInit() {
  co_await engine::Wait(1.0);
  if (engine::Text* text = percentText.Get()) text->SetText("");
  // Until this is set, OnFrame returns before its bar code and the screen keeps the first draw
  // from OnStart.
  bNeedUpdate = true;
  loadQuene.clear();
  Player::isFromLoginToHall = true;
  Player::currentScene = PlayerCurrentScene::PlayerAtLoadScene;
  if (NeedsUnpack()) {
    SetStatus("File is being decompressed, please wait(no data usage).");
    targetPorgressPrecent = 0.78f;
    // LoadZip starts CheckVersion itself once the unpack has succeeded, so only one of the two is
    // started here.
    StartRoutine(LoadZip());
  } else {
    StartRoutine(CheckVersion());
  }
  Player::hasOverGuide = engine::Prefs::GetString("guide") == "true";
  Player::userChooseHardLevelId = engine::Prefs::GetInt("userChooseHardLevelId");
  const std::string progress = engine::Prefs::GetString("guideProgress");
  if (!progress.empty()) {
    Player::guideProgressArr.clear();
    size_t start = 0;
    // Empty parts are kept: "3,,5" gives "3", "" and "5". The last part has no comma after it and
    // ends the loop. An empty preference skips the block and leaves the array as it was.
    while (true) {
      const size_t comma = progress.find(',', start);
      Player::guideProgressArr.push_back(progress.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    engine::Log::Info("guideProgressArr count:" + std::to_string(Player::guideProgressArr.size()));
  }
}

bool LoadManager::NeedsUnpack() {
  // Tested first so that stored preferences which outlive the data folder cannot hide missing
  // files.
  if (!engine::IsFile(engine::Folders::Persistent() / "version.txt")) return true;
  if (engine::Prefs::GetString("init") != "true") return true;
  return GameUpdate::LocalVersionCompare();
}

void LoadManager::HandleTips() {
  tipIndex = 0;
  tipsArr = LoadingTips();
}

engine::Routine LoadManager::ShowTips2() {
  // Each tip stays for 3 s, so the six tips repeat after 18 s.
  while (!tipsArr.empty()) {
    if (engine::Text* tip = filePrecentText.Get())
      tip->SetText(tipsArr[static_cast<size_t>(tipIndex) % tipsArr.size()]);
    co_await engine::Wait(3.0);
    tipIndex = (tipIndex + 1) % static_cast<int32_t>(tipsArr.size());
  }
}

// Fetches the server's version.txt, compares it through a temporary file and picks the next step.
// It can run more than once, as OnFrame starts it again every 10 s while nothing else is under
// way.
engine::Routine LoadManager::CheckVersion() {
  if (GameManager* root = GameManager::Instance.Get()) {
    auto scripts = root->Object().GetAll<LuaBehaviourCustomStart>();
    // A repeated check must not attach the notice script again, so it is added only when the
    // root's first script is a different one.
    if (scripts.empty() || scripts.front()->luaScriptPath != kNoticeScript)
      LuaCallVelk::AddLuaBehaviourCustomStart(&root->Object(), kNoticeScript, {});
  } else {
    engine::Log::Warning("CheckVersion: no root object for the notice script");
  }
  Funnel("1VersionCheckStart");
  targetPorgressPrecent = 0.8f;
  canStartTimer = true;
  engine::Log::Info("LoadManager  CheckVersion");
  SetStatus("Checking Game Versions 2...");
  // Set before the first wait, so the timer cannot start a second check meanwhile. The exits below
  // clear it to allow a retry, except the update branch, where CheckAllVersionTable clears it
  // later.
  checkInFlight = true;

  const std::string url = GameManager::HostUrl + "/version.txt";
  engine::Log::Info("versionPath:" + url);
  auto request = engine::Web::Get(url, DownloadLimits::VersionFile());
  co_await request;
  if (!request->Succeeded()) {
    engine::Log::Warning(url + " " + request->Error());
    SetStatus("Failed to download the version file. Please check the network retry.");
    checkInFlight = false;
    co_return;
  }
  const std::string folder = engine::Folders::Persistent().string();
  try {
    // CompareServerVersion takes a path, so the text goes to disk under a temporary name and the
    // installed version.txt stays untouched.
    CreateFile(folder, "temp_version.txt", request->Text());
  } catch (const StorageError& e) {
    engine::Log::Error(std::string("CheckVersion: ") + e.what());
    checkInFlight = false;
    co_return;
  }
  const GameUpdate::ServerCheck check =
      GameUpdate::CompareServerVersion(StoragePaths::GetPersistentDataPathWithOutFile("temp_version.txt"));
  switch (check) {
    case GameUpdate::ServerCheck::Update:
      Step1();
      break;
    case GameUpdate::ServerCheck::BigUpdate:
      // The application itself must be replaced: the store window stays, nothing is downloaded.
      halted = true;
      checkInFlight = false;
      engine::Log::Info("CheckVersion: big update, start-up stops at the store window");
      break;
    // No further step is taken; with the flag cleared, the timer can fetch the file again.
    case GameUpdate::ServerCheck::Malformed:
      checkInFlight = false;
      break;
    // Nothing is to be fetched in either case, so start-up goes on with the installed files.
    case GameUpdate::ServerCheck::NoUpdate:
    case GameUpdate::ServerCheck::NoServerCopy:
      checkInFlight = false;
      AfterVersionCheck();
      break;
  }
  DeleteFile(folder, "temp_version.txt");
}

void LoadManager::AfterVersionCheck() {
  // InitLoadAB sets this flag after the common bundles have loaded. A later pass through the
  // loading scene in the same run therefore skips the tables and only needs the connection.
  if (GameManager::hasInitGame) {
    targetPorgressPrecent = 1;
    if (!NetLobby::hallNetHasOpen) ConnectHall();
  } else {
    InitCsvTables();
  }
}

void LoadManager::ConnectHall() {
  if (NetLobby* lobby = NetLobby::Instance.Get())
    lobby->ConnectHall();
  else
    engine::Log::Error("LoadManager: no hall connection to open");
}

bool LoadManager::InitIsSet() {
  // Read every frame while the bar moves: the store is asked again only after it may have changed.
  const std::uint64_t generation = engine::Prefs::Generation();
  // initGeneration_ starts at UINT64_MAX, so the first call reads the store.
  if (generation != initGeneration_) {
    initSet_ = engine::Prefs::GetString("init") == "true";
    initGeneration_ = generation;
  }
  return initSet_;
}

void LoadManager::OnFrame() {
  const float delta = static_cast<float>(engine::Time::Delta());
  loadStrTime += delta;
  if (loadStrTime >= 1) {
    loadStrTime = 0;
    if (!loadingArr.empty()) loadStrIndex = (loadStrIndex + 1) % static_cast<int32_t>(loadingArr.size());
  }
  // CheckVersion sets canStartTimer, so no time is counted during the first-run unpack.
  if (canStartTimer) {
    loadTime += delta;
    if (loadTime >= kRecheckSeconds) {
      loadTime = 0;
      if (!isEndLoad && !hasBeganDownLoad && !checkInFlight && !halted) StartRoutine(CheckVersion());
    }
  }
  if (!bNeedUpdate) return;
  if (engine::Text* status = statuText.Get()) status->SetText(ResourceLinks::loadShowTips);
  engine::Image* bar = loadImg.Get();
  float fill = bar ? bar->FillAmount() : 0;
  // The step is per frame, not per second: a climb of 0.7 takes 140 frames once "init" is set and
  // 1400 before that.
  if (fill < targetPorgressPrecent) fill = Clamp01(fill + (InitIsSet() ? 0.005f : 0.0005f));
  // An open hall connection overrides the target and skips the bar to 0.98, leaving only a few
  // frames to the end.
  if (NetLobby::hallNetHasOpen) {
    targetPorgressPrecent = 1;
    if (fill < 0.98f) fill = 0.98f;
  }
  if (bar) bar->SetFillAmount(fill);
  // The exact comparison works because Clamp01 cuts the last step to exactly 1.
  if (NetLobby::hallNetHasOpen && fill == 1.0f) {
    RecordPush::SF_Custom("ShowLoginBtn:");
    if (!hasPushScene) {
      // Makes the hand-over happen once, even if another frame reaches this point.
      hasPushScene = true;
      Object().SetActive(false);
      if (engine::SceneObject* login = LoginUI.Get())
        login->SetActive(true);
      else
        engine::Log::Error("LoadManager: no LoginUI to show");
    }
  }
  DrawBar();
}

void LoadManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A repeated call finds the name already registered and changes nothing.
  if (registry.Find("LoadManager")) return;
  registry.Register<LoadManager>("LoadManager", "Behaviour")
      .Field("loadImg", &LoadManager::loadImg)
      .Field("percentText", &LoadManager::percentText)
      .Field("statuText", &LoadManager::statuText)
      .Field("filePrecentText", &LoadManager::filePrecentText)
      .Field("starImageObj", &LoadManager::starImageObj)
      .Field("LoadUI", &LoadManager::LoadUI)
      .Field("LoginUI", &LoadManager::LoginUI)
      .Field("posYScale", &LoadManager::posYScale);
}

void LoadManager::ResetForTests() {}

}  // namespace bingo
