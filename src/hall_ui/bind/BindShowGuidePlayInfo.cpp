// ShowGuidePlayInfo: the how-to-play button.
#include "hall_ui/ShowGuidePlayInfo.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindShowGuidePlayInfo(Bindings& b) {
  b.Class<ShowGuidePlayInfo, engine::Behaviour>("ShowGuidePlayInfo")
      .Property("btn", &ShowGuidePlayInfo::btn)
      .Property("btn2", &ShowGuidePlayInfo::btn2)
      .Method("BtnClick", &ShowGuidePlayInfo::BtnClick);
}

}  // namespace bingo::bind
