// The room's round on the root layer for scripts: the game-1 loader and LuaCallVelk's reads of the
// round state. The round fields themselves are bound with the root object's other fields.
#include <vector>

#include "core/GameManager.h"
#include "core/LuaCallVelkRound.h"
#include "core/bind/CoreBindings.h"
#include "scripting/Bindings.h"
#include "scripting/Containers.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

namespace {

// The ball list goes out live (the root object's own list), or as nil without a root object.
struct BallList {
  std::vector<int32_t>* list = nullptr;
};

}  // namespace

template <>
struct Conv<BallList> {
  static const char* Name() { return "list"; }
  static void Push(lua_State* L, const BallList& v) {
    if (v.list)
      Conv<std::vector<int32_t>>::PushLive(L, v.list);
    else
      lua_pushnil(L);
  }
};

void BindGameManagerRound(Bindings& b) {
  using GM = GameManager;
  b.Class<GM, engine::Behaviour>("GameManager")
      .Method("LoadGameScene", &GM::LoadGameScene)
      .Method("LoadGameScene2", [](GM& gm) { gm.StartRoutine(gm.LoadGameScene2()); });
  b.Table("LuaCallVelk")
      .Function("GetGameStatu", [] { return LuaCallVelk::GetGameStatu(); })
      .Function("GetGameHasStartTime", [] { return LuaCallVelk::GetGameHasStartTime(); })
      .Function("GetAllBalls", [] { return BallList{LuaCallVelk::GetAllBalls()}; });
}

}  // namespace bingo
