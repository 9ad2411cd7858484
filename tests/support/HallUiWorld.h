// The hall-interface world for tests: the widget world with a persistent data folder of its own, the
// player state, the handler table, the bundle cache, the root object's statics and the hall-interface
// singletons and hooks reset before and after, every layer's types and binders registered as at
// start-up, a root object with four audio channels, and builders for the persistent canvases.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "network/Package.h"
#include "support/UiWorld.h"

namespace engine {
class AudioSource;
class Text;
}

namespace bingo {
class MidCanvasControl;
class NetLobby;
class NetToSever;
class TopUI;
}  // namespace bingo

namespace testsupport {

class HallUiWorld : public UiWorld {
 protected:
  void SetUp() override;
  void TearDown() override;
  static void ResetStatics();

  // The pop-up layer: "MidCanvas" with an inactive "blackBg" (an image) under it.
  bingo::MidCanvasControl* MakeMidCanvas();
  // The windows under the pop-up background, comma-separated without "(Clone)"; "" while it is hidden.
  static std::string WindowsOnScreen(const bingo::MidCanvasControl& mid);
  // The top overlay: toast "UIError/ErrorBg/ErrorText", busy overlay "ProgressBg", and the disconnect
  // panel "Disconnect" (inactive) with "Btn_quit", "Btn_reconn" (a button) and the anchors "MidPos"
  // (-0, -50) and "RightPos" (150, -50).
  bingo::TopUI* MakeTopUI();
  // A hall connection component, not connected, whose handlers record the local events below.
  bingo::NetLobby* MakeLobby();
  // Records every message of the command that the hall connection dispatches.
  void Listen(int32_t command);
  // The recorded calls of one SDK stand-in, parsed.
  static std::vector<nlohmann::json> SdkCalls(const std::string& sdkName);
  // The root object's audio channel.
  engine::AudioSource* Channel(int index) const;

  std::filesystem::path persistent;
  engine::SceneObject* root = nullptr;
  std::vector<std::shared_ptr<bingo::Package>> heard;  // in dispatch order
  std::vector<int64_t> heardFrames;

 private:
  std::filesystem::path savedPersistent_;
  std::terminate_handler savedTerminate_ = nullptr;
  std::vector<int32_t> listened_;
};

}  // namespace testsupport
