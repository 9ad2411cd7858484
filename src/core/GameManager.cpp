#include "core/GameManager.h"

#include <mutex>

#include "config/LoadJsonManager.h"
#include "core/Login.h"
#include "core/LuaCallVelkScenes.h"
#include "core/bind/CoreBindings.h"
#include "engine/media/AnimationPlayer.h"
#include "engine/media/Audio.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "network/AppleLoginBtnControl.h"
#include "network/InitFireBase.h"
#include "network/NetEventHandler.h"
#include "network/NetGame.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/PacketTest.h"
#include "network/PlayerTableLink.h"
#include "network/TA.h"
#include "network/UIDisconnect.h"
#include "network/UiHooks.h"
#include "resources/CheckActiveManager.h"
#include "resources/PackRegistry.h"
#include "resources/ResourceLinks.h"
#include "resources/StagedInstall.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/ScriptedComponents.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/HallNetworkBinders.h"
#include "scripting/bind/SocialBinders.h"

namespace bingo {

namespace {

void BindGameManager(Bindings& b) {
  b.Class<GameManager, engine::Behaviour>("GameManager").StaticProperty("Instance", [] { return GameManager::Instance; });
}

}  // namespace

void GameManager::RegisterLayers() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Component types first: the engine's own registrations run from static initialisers that a
    // static library may leave out of the link.
    engine::UiSystem::Install();
    engine::RegisterAudioTypes();
    engine::RegisterAnimationTypes();
    LoadJsonManager::Register();
    NetLobby::Register();
    NetGame::Register();
    PacketTest::Register();
    NetToSever::Register();
    UIDisconnect::Register();
    TA::Register();
    InitFireBase::Register();
    RegisterScriptedComponents();
    RegisterPackComponents();
    RegisterCoreComponents();
    RegisterRootComponents();
    AppleLoginBtnControl::Register();
    Login::Register();
    RegisterStartupComponents();
    InstallPlayerTableLink();

    // Engine types before the classes that derive from them.
    RegisterEngineBindings();
    bind::AddHallNetworkBinders();
    bind::AddSocialBinders();
    RegisterResourcesBindings();
    Bindings::Add("GameManager.root", &BindGameManager);
    RegisterCoreBindings();
  });
  // The hall session's dialogs jump through the hook set; refilled on every call because test
  // fixtures empty the set between cases.
  UiHookSet& hooks = UiHooks::Current();
  hooks.LoadHallScene = [] { LuaCallVelk::LoadHallScene(); };
  hooks.LoadReadyScene = [] { LuaCallVelk::LoadReadyScene(); };
}

void GameManager::Init() {
  RegisterLayers();
  if (bInit) return;
  // An install that a kill broke off is finished or dropped before anything reads the folder, the
  // digest list included.
  StagedInstall::Recover(engine::Folders::Persistent());
  ScriptEnv::Init();
}

std::string GameManager::GetGameVersion(int32_t id) { return ScriptEnv::GetGameVersion(id); }

void GameManager::OnCreate() {
  GameManager* live = Instance.Get();
  if (live && live != this && !live->IsMarkedForDestroy()) {
    engine::Destroy(&Object());
    return;
  }
  engine::Time::SetTargetFrameRate(30);
  Instance = this;
  engine::MarkSurvivor(&Object());
  UiHooks::Current().rootObject = &Object();
  LinkResources();
  Init();
  ScriptEnv::pushRootObject = [](lua_State* L) { Conv<engine::Ref<GameManager>>::Push(L, Instance); };
}

void GameManager::OnStart() {
  if (Instance.Get() != this) return;
  audio.clear();
  for (auto* source : Object().GetAll<engine::AudioSource>()) audio.emplace_back(source);
  ApplySoundSwitches();
  // First handlers of their commands: 135 and 169 read from the cursor as delivered.
  NetEventHandler::AddNetEvent(PackCommand::SC_GetUserInfo_Ret,
                               PackageEventHandler::Of(this, "UserInfoFromServer", &GameManager::UserInfoFromServer));
  NetEventHandler::AddNetEvent(PackCommand::SC_BaseUpdate_Ret,
                               PackageEventHandler::Of(this, "BaseInfoUpdate", &GameManager::BaseInfoUpdate));
  NetEventHandler::AddNetEvent(PackCommand::SC_ItemUpdate_Ret,
                               PackageEventHandler::Of(this, "ItemUpdate", &GameManager::ItemUpdate));
  NetEventHandler::AddNetEvent(PackCommand::SC_GetLevelUpMessage,
                               PackageEventHandler::Of(this, "GetLevelUpMessage", &GameManager::GetLevelUpMessage));
  ApplyServerAddressTable();
  StartAnalytics();
  DeleteLocalNextVersionImage(1);
  StartRoutine(StartPointRoutine());
  InstallUnhandledExceptionHook();
  InstallErrorReporter();
}

// The environment's tick comes first in the root object's frame.
void GameManager::OnFrame() {
  ScriptEnv::Tick();
  if (Instance.Get() != this) return;
  RespawnActivityUpdater();
  CountDownHallTimers(static_cast<float>(engine::Time::Delta()));
}

void GameManager::OnDestroy() {
  if (Instance.Get() != this) return;
  NetEventHandler::RomoveNetEvent(PackCommand::SC_GetUserInfo_Ret,
                                  PackageEventHandler::Of(this, "UserInfoFromServer", &GameManager::UserInfoFromServer));
  NetEventHandler::RomoveNetEvent(PackCommand::SC_BaseUpdate_Ret,
                                  PackageEventHandler::Of(this, "BaseInfoUpdate", &GameManager::BaseInfoUpdate));
  NetEventHandler::RomoveNetEvent(PackCommand::SC_ItemUpdate_Ret,
                                  PackageEventHandler::Of(this, "ItemUpdate", &GameManager::ItemUpdate));
  NetEventHandler::RomoveNetEvent(PackCommand::SC_GetLevelUpMessage,
                                  PackageEventHandler::Of(this, "GetLevelUpMessage", &GameManager::GetLevelUpMessage));
  Instance = nullptr;
  if (ResourceLinks::retryOwner.Get() == this) ResourceLinks::retryOwner = nullptr;
  ScriptEnv::pushRootObject = {};
  // Another scene object may have been put in the hook since; that one stays.
  UiHookSet& hooks = UiHooks::Current();
  if (!hooks.rootObject || hooks.rootObject.Get() == &Object()) hooks.rootObject = nullptr;
}

}  // namespace bingo
