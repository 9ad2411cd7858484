// The splash scene: six tips drawn without repeats, a short bar, and the background load of the
// loading scene once the bar has reached 5 %.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Image;
class SceneLoad;
class SceneObject;
class Text;
}  // namespace engine

namespace bingo {

class TestAudio1 : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> loadImg;
  engine::Ref<engine::Text> percentText;
  engine::Ref<engine::Text> statuText;
  engine::Ref<engine::Text> filePrecentText;
  engine::Ref<engine::SceneObject> starImageObj;
  engine::Ref<engine::SceneObject> LoadUI;
  float targetPorgressPrecent = 0.1f;
  bool isLoadScene = false;
  float posYScale = -0.6572687f;
  std::vector<std::string> tipsArr;

  static constexpr const char* kLoadingScene = "0Loading";
  static const std::vector<std::string>& SplashTips();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void HandleTips();
  engine::Routine ShowTips2();

  // The background load of the loading scene, once requested.
  std::shared_ptr<engine::SceneLoad> sceneLoad;

  static void Register();

 private:
  void DrawBar();
};

}  // namespace bingo
