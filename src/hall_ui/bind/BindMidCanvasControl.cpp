// MidCanvasControl: the pop-up queue, and its entries PushModel.
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

void BindMidCanvasControl(Bindings& b) {
  b.Class<PushModel>("PushModel")
      .Property("localPath", &PushModel::localPath)
      .Property("prefabName", &PushModel::prefabName)
      .Property("msgId", &PushModel::msgId)
      .Property("showBlackBgAlph", &PushModel::showBlackBgAlph)
      .Property("type", &PushModel::type)
      .Property("clearBgBeforeShow", &PushModel::clearBgBeforeShow);
  b.Class<MidCanvasControl, engine::Behaviour>("MidCanvasControl")
      .StaticProperty("Instance", [] { return MidCanvasControl::Instance; })
      .Property("blackBg", &MidCanvasControl::blackBg)
      .Property("pushPrefabArr", &MidCanvasControl::pushPrefabArr)
      .Method("AddPush",
              [](MidCanvasControl& mid, int32_t abname, std::string localPath, std::string prefabName, int32_t msgId,
                 std::shared_ptr<Package> pack, std::function<void()> doSth, bool insertToFirst, bool showBlackBgAlph,
                 int32_t type, bool isClearBgBeforeShow) {
                mid.AddPush(static_cast<ABName>(abname), localPath, prefabName, msgId, std::move(pack),
                            std::move(doSth), insertToFirst, showBlackBgAlph, type, isClearBgBeforeShow);
              })
      .Method("ShowPush", &MidCanvasControl::ShowPush)
      .Method("CloseAndShowNext", &MidCanvasControl::CloseAndShowNext)
      .Method("DestroyAllAndHidden", &MidCanvasControl::DestroyAllAndHidden)
      .Method("Stop", &MidCanvasControl::Stop)
      .Method("HiddenBlackBg", &MidCanvasControl::HiddenBlackBg)
      .Method("GetBlackBg", &MidCanvasControl::GetBlackBg);
}

}  // namespace bingo::bind
