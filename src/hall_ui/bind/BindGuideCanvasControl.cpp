// GuideCanvasControl: the tutorial guide layer.
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindGuideCanvasControl(Bindings& b) {
  b.Class<GuideCanvasControl, engine::Behaviour>("GuideCanvasControl")
      .StaticProperty("Instance", [] { return GuideCanvasControl::Instance; })
      .Property("blackBg", &GuideCanvasControl::blackBg)
      .Property("NPCModel", &GuideCanvasControl::NPCModel)
      .Property("NPCSayKuangImage", &GuideCanvasControl::NPCSayKuangImage)
      .Property("SayText", &GuideCanvasControl::SayText)
      .Property("NPCPos0", &GuideCanvasControl::NPCPos0)
      .Property("NPCPos1", &GuideCanvasControl::NPCPos1)
      .Property("NPCPos2", &GuideCanvasControl::NPCPos2)
      .Property("NPCPos4", &GuideCanvasControl::NPCPos4)
      .Property("NPCPos5", &GuideCanvasControl::NPCPos5)
      .Property("isReadyToClickNext", &GuideCanvasControl::isReadyToClickNext)
      .Method("GetBlackBg", &GuideCanvasControl::GetBlackBg)
      .Method("SetTarget", [](GuideCanvasControl& g, engine::Ref<engine::SceneObject> t) { g.SetTarget(t.Get()); })
      .Method("GetTarget", [](GuideCanvasControl& g) { return engine::Ref<engine::SceneObject>(g.GetTarget()); })
      .Method("HiddenAndResetNpcModelPos", &GuideCanvasControl::HiddenAndResetNpcModelPos);
}

}  // namespace bingo::bind
