// LuaCallVelk's root-object operations for scripts: pack versions and sound.
#include "core/LuaCallVelkRootObject.h"
#include "core/bind/CoreBindings.h"
#include "scripting/Bindings.h"

namespace bingo {

// The scene and round binders fill the same LuaCallVelk table, so look for a name in all three
// before adding a function here.
void BindLuaCallVelkRootObject(Bindings& b) {
  b.Table("LuaCallVelk")
      .Function("LuaGetGameVersion", [](int32_t id) { return LuaCallVelk::LuaGetGameVersion(id); })
      .Function("ADDPlayAudio",
                [](int32_t index, std::string name, bool isloop) { LuaCallVelk::ADDPlayAudio(index, name, isloop); })
      .Function("AddPlayHallAudio",
                [](int32_t index, std::string name, bool isloop) { LuaCallVelk::AddPlayHallAudio(index, name, isloop); })
      .Function("LuaPlayAudioFromAssetBundle", [](int32_t index, std::string videoPath, std::string videoName,
                                                  bool isloop) {
        // No audio call in this binder returns anything, so a script cannot tell from the call
        // whether a sound was started. Index, names and loop flag are passed on unchanged.
        LuaCallVelk::LuaPlayAudioFromAssetBundle(index, videoPath, videoName, isloop);
      });
}

}  // namespace bingo
