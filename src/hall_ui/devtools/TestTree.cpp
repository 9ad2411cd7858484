/*
 * Turns presses and releases of the space key into the animator flag "IsIdle".
 */
#if defined(BINGO_DEV_TOOLS)

#include "hall_ui/devtools/TestTree.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Input.h"

namespace bingo {

// The lookup replaces whatever the registered field held; without a player OnFrame does nothing.
void TestTree::OnStart() { ani = Object().Get<engine::AnimationPlayer>(); }

void TestTree::OnFrame() {
  if (!ani) return;
  // Written only on the frame the key changes.
  if (engine::Input::KeyDown(engine::KeyCode::Space)) ani->SetBool("IsIdle", false);
  if (engine::Input::KeyUp(engine::KeyCode::Space)) ani->SetBool("IsIdle", true);
}

void TestTree::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("TestTree")) return;
  registry.Register<TestTree>("TestTree", "Behaviour").Field("ani", &TestTree::ani);
}

}  // namespace bingo

#endif
