// GameAnimationManager: the game scene's step queue, made by the scripts.
#include "room/GameAnimationManager.h"
#include "room/bind/RoomBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

void BindGameAnimationManager(Bindings& b) {
  using G = GameAnimationManager;
  // index is a static field, so it lives on the class table and all managers share it: a script
  // that resets it for one queue resets it for the others too. GameAnimationModelArr belongs to
  // each object.
  b.Class<G>("GameAnimationManager")
      .Constructor([] { return std::make_shared<G>(); })
      .Property("GameAnimationModelArr", &G::GameAnimationModelArr)
      .StaticField("index", &G::index)
      .Method("AddGameAnimation", [](G& g, std::shared_ptr<MyAnimationModel> m) { g.AddGameAnimation(std::move(m)); })
      .Method("StartGameAnimation", &G::StartGameAnimation)
      .Method("BegainGameAniWithIndex", &G::BegainGameAniWithIndex);
}

}  // namespace bingo::bind
