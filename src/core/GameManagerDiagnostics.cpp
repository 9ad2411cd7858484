// The root object's error reporter (command 372 with device and player details), its hook for
// exceptions that escape everything, and the registration of this layer's component types.
#include <cstdlib>
#include <exception>
#include <mutex>

#include "core/AutoScale.h"
#include "core/ClickIntervalTime.h"
#include "core/GameBGMusic.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/LiuHaiAuto.h"
#include "core/Manager.h"
#include "core/MyDebug.h"
#include "core/ShowLog.h"
#include "core/TouchBgBtnClick.h"
#include "core/UIFade.h"
#include "core/WriteLog.h"
#include "engine/media/Audio.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Runtime.h"
#include "network/NetLobby.h"
#include "network/Player.h"

namespace bingo {

namespace {

constexpr int32_t kErrorReportCommand = 372;

const char* SceneName(PlayerCurrentScene scene) {
  switch (scene) {
    case PlayerCurrentScene::PlayerAtLoadScene: return "PlayerAtLoadScene";
    case PlayerCurrentScene::PlayerAtHallScene: return "PlayerAtHallScene";
    case PlayerCurrentScene::PlayerAtReadyScene: return "PlayerAtReadyScene";
    case PlayerCurrentScene::PlayerAtGameScene: return "PlayerAtGameScene";
  }
  return "PlayerAtLoadScene";
}

void SendReport(const std::string& report) {
  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) return;
  Package pack(kErrorReportCommand);
  pack.Write(std::string_view(report));
  lobby->SendPacket(pack);
}

void Report(const std::string& logString, const std::string& logStackTrace) {
  std::string report = GameManager::BuildErrorReport(logString, logStackTrace);
  // A warning: it never comes back here as another report.
  engine::Log::Warning("290行 发送异常信息到服务器 resultStr:" + report);
  SendReport(report);
}

std::mutex reporterMutex;

}  // namespace

std::string GameManager::BuildErrorReport(const std::string& logString, const std::string& logStackTrace) {
  std::string report = "deviceName: " + engine::Device::DeviceName() + "\ndeviceModel: " + engine::Device::DeviceModel() +
                       "\noperatingSystem:" + engine::Device::OperatingSystem() +
                       "\ngraphicsDeviceName: " + engine::Device::GraphicsDeviceName() + "\n";
  report += "Player.pid:" + std::to_string(Player::pid) + " Player.currentScene:" + SceneName(Player::currentScene) +
            " Screen.width:" + std::to_string(engine::Screen::Width()) +
            " Screen.height:" + std::to_string(engine::Screen::Height()) + " \n";
  report += logString;
  // Script errors carry their own trace in the message.
  if (logString.rfind("LuaException", 0) != 0) report += " \n" + logStackTrace;
  if (report.size() > kMaxReportBytes) {
    size_t cut = kMaxReportBytes;
    while (cut > 0 && (static_cast<unsigned char>(report[cut]) & 0xC0) == 0x80) --cut;
    report.resize(cut);
  }
  return report;
}

void GameManager::HandleMessage(const std::string& logString, const std::string& logStackTrace, engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  // The player and screen fields belong to the main thread, and frames of the hall socket are
  // written from it only: an entry of another thread is reported when the queued call runs there.
  if (engine::IsMainThread()) Report(logString, logStackTrace);
  else engine::MainThreadQueue::Post([logString, logStackTrace] { Report(logString, logStackTrace); });
}

void GameManager::InstallErrorReporter() {
  std::lock_guard lock(reporterMutex);
  if (errorReporterId_ != 0) return;
  errorReporterId_ = engine::Log::AddListener(
      [](const engine::LogEntry& e) { HandleMessage(e.message, e.stackTrace, e.type); });
}

void GameManager::RemoveErrorReporter() {
  std::lock_guard lock(reporterMutex);
  if (errorReporterId_ == 0) return;
  engine::Log::RemoveListener(errorReporterId_);
  errorReporterId_ = 0;
}

namespace {
std::string UnhandledExceptionLine(const std::string& text) { return "268行  CurrentDomain_UnhandledException  " + text; }
}  // namespace

void GameManager::CurrentDomain_UnhandledException(const std::string& text) {
  engine::Log::Info(UnhandledExceptionLine(text));
}

void GameManager::InstallUnhandledExceptionHook() {
  std::set_terminate([] {
    std::string text = "terminate called without an active exception";
    if (auto current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        text = e.what();
      } catch (...) {
        text = "unknown exception";
      }
    }
    // Another thread may hold the log, and may never let go: the last line must not wait for it.
    // When the log is free, the file logger writes, flushes and closes within the call, so the line
    // is on disk here; otherwise it goes to standard error only.
    engine::Log::WriteUnlocked(engine::LogType::Log, UnhandledExceptionLine(text));
    std::abort();
  });
}

void GameManager::ResetCoreUiForTests() {
  RemoveErrorReporter();
  clipDict.clear();
  Helper::isReadToClickBig = true;
  WriteLog::ResetForTests();
  ShowLog::instance = nullptr;
}

void GameManager::RegisterCoreComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("GameBGMusic")) return;
  if (!registry.Find("GameManager")) registry.Register<GameManager>("GameManager", "Behaviour");
  registry.Register<GameBGMusic>("GameBGMusic", "Behaviour")
      .Field("audio", &GameBGMusic::audio)
      .Field("ac", &GameBGMusic::ac);
  registry.Register<ClickIntervalTime>("ClickIntervalTime", "Behaviour")
      .Field("SetIntervalTime", &ClickIntervalTime::SetIntervalTime)
      .Field("countDownTime", &ClickIntervalTime::countDownTime)
      .Field("startTimer", &ClickIntervalTime::startTimer);
  registry.Register<TouchBgBtnClick>("TouchBgBtnClick", "Behaviour")
      .Field("UIBottom", &TouchBgBtnClick::UIBottom)
      .Field("UIBottomGameList", &TouchBgBtnClick::UIBottomGameList)
      .Field("id", &TouchBgBtnClick::id);
  registry.Register<UIFade>("UIFade", "Behaviour")
      .Field("fadeSpeed", &UIFade::fadeSpeed)
      .Field("canvasGroup", &UIFade::canvasGroup)
      .Field("alpha", &UIFade::alpha)
      .Operation("UIShow", &UIFade::UIShow)
      .Operation("UIHide", &UIFade::UIHide);
  registry.Register<LiuHaiAuto>("LiuHaiAuto", "Behaviour").Field("hasChange", &LiuHaiAuto::hasChange);
  registry.Register<AutoScale>("AutoScale", "Behaviour")
      .Field("hasChange", &AutoScale::hasChange)
      .Operation("RefreshAutoScale", &AutoScale::RefreshAutoScale);
  registry.Register<Manager>("Manager", "Behaviour");
  registry.Register<WriteLog>("WriteLog", "Behaviour");
  registry.Register<ShowLog>("ShowLog", "Behaviour").Field("inputField", &ShowLog::inputField);
#if defined(BINGO_DEV_TOOLS)
  std::vector<std::pair<std::string, int64_t>> keys{{"None", 0}};
  for (int key = static_cast<int>(engine::KeyCode::A); key <= static_cast<int>(engine::KeyCode::Z); ++key)
    keys.emplace_back(std::string(1, static_cast<char>('A' + key - static_cast<int>(engine::KeyCode::A))), key);
  registry.RegisterEnum<engine::KeyCode>(std::move(keys));
  // The console's text style is set on the component in a scene.
  if (!registry.FindRecord(typeid(engine::GuiStyle)))
    registry.RegisterRecord<engine::GuiStyle>("GuiStyle")
        .Field("fontSize", &engine::GuiStyle::fontSize)
        .Field("color", &engine::GuiStyle::color)
        .Field("richText", &engine::GuiStyle::richText)
        .Field("wordWrap", &engine::GuiStyle::wordWrap)
        .Field("alignment", &engine::GuiStyle::alignment);
  registry.Register<MyDebug>("MyDebug", "Behaviour")
      .Field("Log", &MyDebug::Log)
      .Field("isShowLog", &MyDebug::isShowLog)
      .Field("keyOpenLog", &MyDebug::keyOpenLog)
      .Field("m_scroll", &MyDebug::m_scroll)
      .Field("labelStyle", &MyDebug::labelStyle)
      .Field("m_logs", &MyDebug::m_logs);
  registry.Register<StringToClass>("StringToClass", "Behaviour");
#endif
}

}  // namespace bingo
