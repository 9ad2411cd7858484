// The activity pack updater. One process-wide instance, kept across scene loads; the root object
// makes a new copy of its template whenever there is none. What it carries so far: the single-instance
// rule and the progress view's widgets.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace bingo {

class CheckActiveManager : public engine::Behaviour {
 public:
  static inline engine::Ref<CheckActiveManager> Instance;

  // The progress view: fill image and percent text, set on the template.
  engine::Ref<engine::Image> progressImg;
  engine::Ref<engine::Text> progressText;

  // The first live updater becomes Instance; a later copy destroys its own object.
  void OnCreate() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();
};

}  // namespace bingo
