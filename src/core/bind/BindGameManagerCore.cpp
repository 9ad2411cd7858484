// GameManager for scripts: Instance, the audio channels, the number rolls, the grey image, the way
// back to the hall and the error reporter's entry points.
#include <mutex>

#include "core/GameManager.h"
#include "core/bind/CoreBindings.h"
#include "engine/ui/Text.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// GameManager's script side is spread over several binders, each opening the class under the same
// name and base and adding its own share. Keep the name and base identical across them, and look
// through the others before adding a member, since no single binder holds the full list.
void BindGameManagerCore(Bindings& b) {
  using GM = GameManager;
  b.Class<GM, engine::Behaviour>("GameManager")
      .StaticProperty("Instance", [] { return GM::Instance; })
      .Method("OpenMusic", &GM::OpenMusic)
      .Method("CloseMusic", &GM::CloseMusic)
      .Method("StopMusic", &GM::StopMusic)
      .Method("PlayHallAudio", &GM::PlayHallAudio)
      .Method("PlayAudio", &GM::PlayAudio)
      .Method("PlayAudioFromAssetBundle", &GM::PlayAudioFromAssetBundle)
      .Method("PlayEffect", [](GM&, const std::string&) {})
      .Method("BackToHall", &GM::BackToHall)
      .Method("rank_num_roll",
              [](GM& gm, int32_t original, int32_t info, engine::Text* text, const std::string& head,
                 const std::string& end) { return gm.rank_num_roll(original, info, text, head, end); })
      .Method("rank_num_rollWithMainSeq",
              [](GM& gm, engine::Sequence seq, int32_t original, int32_t info, engine::Text* text,
                 const std::string& head) { gm.rank_num_rollWithMainSeq(seq, original, info, text, head); })
      .Method("ImageGrey", [](GM& gm, engine::SceneObject* go, bool isGrey) { gm.ImageGrey(go, isGrey); })
      .Static("CurrentDomain_UnhandledException", [](const std::string& text) {
        GM::CurrentDomain_UnhandledException(text);
      });
}

// A repeated call returns without adding anything again, and a call made meanwhile on another
// thread waits until the first has finished. std::call_once counts only a run that ends normally:
// if a step throws, the next call runs the whole list again from the top.
void RegisterCoreBindings() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterEngineBindings();
    RegisterResourcesBindings();
    // The first argument names the entry, not the script class: "GameManager.core" and
    // "GameManager.social" both fill the class "GameManager". The engine and resources bindings
    // are registered ahead of these entries, and GameManager names engine::Behaviour as its base.
    Bindings::Add("GameManager.core", &BindGameManagerCore);
    Bindings::Add("GameManager.social", &BindGameManagerSocial);
    Bindings::Add("Helper", &BindHelper);
    Bindings::Add("GameNetStatu", &BindGameNetStatu);
    Bindings::Add("Bundle", &BindBundle);
    Bindings::Add("GameManager.rootFields", &BindGameManagerRoot);
    Bindings::Add("LuaCallVelk.scenes", &BindLuaCallVelkScenes);
    Bindings::Add("LuaCallVelk.rootObject", &BindLuaCallVelkRootObject);
    Bindings::Add("InputFieldScaler2", &BindInputFieldScaler2);
    Bindings::Add("GameUpdate", &BindGameUpdate);
    Bindings::Add("MyIO", &BindMyIO);
    Bindings::Add("Helper.files", &BindHelperFiles);
    Bindings::Add("LoadManager", &BindLoadManager);
    Bindings::Add("GameManager.links", &BindGameManagerLinks);
    Bindings::Add("GameManager.round", &BindGameManagerRound);
    Bindings::Add("GameManager.compensation", &BindGameManagerCompensation);
  });
}

}  // namespace bingo
